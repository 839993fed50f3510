// A thread lowered for background work reads back, from the kernel, the idle
// I/O class wherever this kernel lets an unprivileged thread take it, and the
// lowest best-effort level otherwise; the thread that started it keeps its own.
// The start's look at the whole database file runs so lowered: held at one of
// its reads, its own thread reads back the nice value and the I/O class.

#include "clientenv.h"
#include "devicesimfixture.h"
#include "../db/readgate.h"

#include "models/user/cconfig.h"
#include "storages/dbhelp.h"
#include "storages/zandorilsdk.h"
#include "utils/backgroundwork.h"

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
constexpr int kIoWhoProcess = 1;

pid_t thisThread()
{
    return pid_t(::syscall(SYS_gettid));
}

int ioPriorityOf(pid_t thread)
{
    return int(::syscall(SYS_ioprio_get, kIoWhoProcess, thread));
}

// The nice value of a thread of this process as the kernel shows it
// (/proc/self/task/<tid>/stat, field 19); -100 where it cannot be read.
int niceOf(pid_t thread)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(thread));
    if (!stat.open(QIODevice::ReadOnly))
        return -100;
    const QByteArray text = stat.readAll();
    // The name in parentheses may hold blanks: the fields count from its end.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    constexpr int kNiceAfterName = 19 - 3;
    bool ok = false;
    const int nice = fields.value(kNiceAfterName).toInt(&ok);
    return ok ? nice : -100;
}

// Whether a thread of this process may take the idle class here (a probe
// thread of its own, which ends with the probe).
bool idleClassAllowed()
{
    bool allowed = false;
    std::thread probe([&] {
        allowed = ::syscall(SYS_ioprio_set, kIoWhoProcess, thisThread(),
                            BackgroundWork::ioPriority(BackgroundWork::kIoClassIdle, 0))
                  == 0;
    });
    probe.join();
    return allowed;
}

int expectedIoPriority()
{
    return idleClassAllowed() ? BackgroundWork::ioPriority(BackgroundWork::kIoClassIdle, 0)
                              : BackgroundWork::ioPriority(BackgroundWork::kIoClassBestEffort,
                                                           BackgroundWork::kIoBestEffortLowest);
}
#endif

} // namespace

class TestBackgroundWork : public QObject {
    Q_OBJECT
private slots:
    void theThreadReadsBackTheIdleClass();
    void theStartsCheckRunsLowered();
};

void TestBackgroundWork::theThreadReadsBackTheIdleClass()
{
#ifndef Q_OS_LINUX
    QSKIP("I/O classes are Linux's");
#else
    const int callerBefore = ioPriorityOf(thisThread());
    int set = 0;
    int readBack = 0;
    std::thread worker([&] {
        set = BackgroundWork::lowerThisThread();
        readBack = ioPriorityOf(thisThread());
    });
    worker.join();
    QCOMPARE(readBack, set);
    const int expected = expectedIoPriority();
    QCOMPARE(readBack >> BackgroundWork::kIoClassShift, expected >> BackgroundWork::kIoClassShift);
    QCOMPARE(readBack, expected);
    QCOMPARE(ioPriorityOf(thisThread()), callerBefore);
#endif
}

// The application object's start: its look at the whole file is held at its
// first read, and the thread that reads reads back, while it is held there,
// the nice value and the I/O priority of a lowered thread; the GUI thread
// keeps its own.
void TestBackgroundWork::theStartsCheckRunsLowered()
{
#ifndef Q_OS_LINUX
    QSKIP("I/O classes are Linux's");
#else
    QTemporaryDir data;
    QVERIFY(data.isValid());
    DeviceSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    useTestServices(data.path(), sim.cloudHost(), sim.wsUrl());
    const QString path = data.filePath(QStringLiteral("quorvella.db"));
    DBHelp::setDefaultFilePath(path);
    QSettings(CConfig::filePath(), QSettings::IniFormat).setValue("Environment/App", 1);
    { DBHelp seed(0, path); }

    const int guiNice = niceOf(thisThread());
    const int guiIo = ioPriorityOf(thisThread());
    // A nice value already above the lowered one is kept (it cannot go down).
    const int expectedNice = qMax(BackgroundWork::kNice, guiNice);
    ReadGate gate;
    QVERIFY(gate.isRegistered());
    gate.arm(1);
    auto sdk = std::make_unique<ZandorilSdk>();
    const auto release = qScopeGuard([&] { gate.open(); });
    sdk->init(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(gate.isHeld(), 30000);
    const pid_t check = gate.heldThread();
    QVERIFY(check != 0 && check != thisThread());
    QCOMPARE(niceOf(check), expectedNice);
    QCOMPARE(ioPriorityOf(check), expectedIoPriority());
    QCOMPARE(niceOf(thisThread()), guiNice);
    QCOMPARE(ioPriorityOf(thisThread()), guiIo);
    gate.open();
    QTRY_VERIFY_WITH_TIMEOUT(sdk->isDBOpened(), 30000);
    QVERIFY(sdk->isInitDB());
#endif
}

QTEST_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
