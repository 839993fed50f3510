// The application object's start with its local database: the look at the
// whole file runs on a thread of its own while the GUI thread goes on, to the
// file's end however long that takes, and stops when the client quits; a
// damaged file is reported as at any start, and the download queues'
// leftovers without a row are removed in the background.

#include "clientenv.h"
#include "clientwindow.h"
#include "dbtestutil.h"
#include "readgate.h"
#include "devicesimfixture.h"
#include "zrresources.h"

#include "manager/downloadfile.h"
#include "models/transfer/downfileinfo.h"
#include "models/user/cconfig.h"
#include "storages/dbhelp.h"
#include "storages/zandorilsdk.h"
#include "utils/utils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QScopeGuard>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <sys/xattr.h>

namespace {

struct Line {
    QString text;
    bool onGuiThread = false;
};

QMutex g_mutex;
QList<Line> g_lines;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_mutex);
        g_lines.append({message, QThread::currentThread() == QCoreApplication::instance()->thread()});
    }
    if (g_previous)
        g_previous(type, context, message);
}

// The lines logged so far that contain text.
QList<Line> linesWith(const QString& text)
{
    QMutexLocker lock(&g_mutex);
    QList<Line> out;
    for (const Line& l : qAsConst(g_lines)) {
        if (l.text.contains(text))
            out.append(l);
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

class TstDbStart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void damagedFileFoundOffTheGuiThread();
    void windowTellsOfADamagedFile_data();
    void windowTellsOfADamagedFile();
    void quittingEndsTheCheckAtOnce();
    void leftoversGoInTheBackground();

private:
    QString dbPath() const { return m_data.filePath(QStringLiteral("quorvella.db")); }
    // A file whose schema reads well and one of whose tables has a damaged page.
    void writeDamagedFile();
    // A file of many records (thousands of pages).
    void writeRecordsFile();

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
};

void TstDbStart::initTestCase()
{
    zrInitResources();
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    useTestServices(m_data.path(), m_sim.cloudHost(), m_sim.wsUrl());
    DBHelp::setDefaultFilePath(dbPath());
    QSettings settings(CConfig::filePath(), QSettings::IniFormat);
    settings.setValue("Environment/App", 1);
}

void TstDbStart::init()
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(dbPath() + QLatin1String(suffix));
    QDir(Utils::getAppTempPath()).removeRecursively();
    g_lines.clear();
    g_previous = qInstallMessageHandler(collect);
}

void TstDbStart::cleanup()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

// A damaged page of a table is found by the look at the whole file alone. The
// window learns of it as of any failed start, with what to do, and the look
// itself ran on a thread of its own: the GUI thread never waited for it.
void TstDbStart::writeDamagedFile()
{
    DBHelp seed(0, dbPath());
    RawDb raw(dbPath());
    for (int i = 0; i < 400; ++i)
        QVERIFY(raw.exec("INSERT INTO qv_finish_file (fileName, filePath) VALUES (?, ?)",
                         {QString(200, QChar('a' + i % 26)), QString::number(i)}));
    QVERIFY(raw.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    const int page = raw.value("select rootpage from sqlite_master where name = 'qv_finish_file'").toInt();
    const int pageSize = raw.value("pragma page_size").toInt();
    QVERIFY(page > 1 && pageSize > 0);
    QFile f(dbPath());
    QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(qint64(page - 1) * pageSize));
    QVERIFY(f.write(QByteArray(64, char(0x7f))) == 64);
}

// A damaged page of a table is found by the look at the whole file alone. The
// window learns of it as of any failed start, with what to do, and the look
// itself ran on a thread of its own: the GUI thread never waited for it.
void TstDbStart::damagedFileFoundOffTheGuiThread()
{
    writeDamagedFile();
    if (QTest::currentTestFailed())
        return;

    ZandorilSdk sdk;
    QSignalSpy told(&sdk, &ZandorilSdk::isInitDBChanged);
    sdk.init(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(sdk.isDBOpened(), 20000);
    QVERIFY(!told.isEmpty());
    QVERIFY(!sdk.isInitDB());
    const QString message = sdk.initDBMessage();
    QVERIFY2(message.contains(dbPath()) && message.contains("damaged"), qPrintable(message));

    int found = 0;
    for (const Line& l : linesWith(QStringLiteral("damaged"))) {
        if (!l.text.startsWith(QLatin1String("DBHelp")))
            continue;
        ++found;
        QVERIFY2(!l.onGuiThread, qPrintable(l.text));
    }
    QVERIFY(found > 0);
}

void TstDbStart::writeRecordsFile()
{
    DBHelp seed(0, dbPath());
    RawDb raw(dbPath());
    QVERIFY(addFinishedRecords(raw, 100000));
}

void TstDbStart::windowTellsOfADamagedFile_data()
{
    QTest::addColumn<bool>("late");
    QTest::newRow("damage the look meets at once") << false;
    QTest::newRow("damage at the end of a long look on a slow disk") << true;
}

// In the window: the warning says what is wrong with the file and what to do,
// and its button ends the client; the version check never starts. Damage the
// look at the whole file meets only near its end, after its disk stalled for
// seconds, is told as damage met at once is.
void TstDbStart::windowTellsOfADamagedFile()
{
    QFETCH(bool, late);
    constexpr int kPageSize = 4096;
    constexpr double kAt = 0.95;
    constexpr int kStallMs = 5000;
    ReadGate gate;
    QVERIFY(gate.isRegistered());
    if (late) {
        writeRecordsFile();
        if (QTest::currentTestFailed())
            return;
        int before = 0;
        QVERIFY(damagePageOfWalk(gate, dbPath(), kAt, kPageSize, &before) > 1);
        QVERIFY(before > 1000);
        // The disk stalls for seconds a little before the damaged page.
        gate.arm(before - 20);
    } else {
        writeDamagedFile();
        if (QTest::currentTestFailed())
            return;
    }
    ClientWindow client;
    // A failure below leaves no look held while the client ends.
    const auto release = qScopeGuard([&] { gate.open(); });
    QVERIFY(client.load());
    if (late) {
        QTRY_VERIFY_WITH_TIMEOUT(gate.isHeld(), 30000);
        QTest::qWait(kStallMs);
        QVERIFY(!client.sdk->isDBOpened());
        gate.open();
    }
    QTRY_VERIFY_WITH_TIMEOUT(client.sdk->isDBOpened(), 30000);
    QVERIFY(!client.sdk->isInitDB());
    QObject* alert = client.find("sg_alert");
    QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), 10000);
    const QString message = alert->property("massage").toString();
    QCOMPARE(message, client.sdk->initDBMessage());
    QVERIFY2(message.contains(dbPath()) && message.contains("damaged"), qPrintable(message));
    QSignalSpy quit(client.engine.get(), &QQmlEngine::quit);
    QMetaObject::invokeMethod(alert, "confirmAction");
    QCOMPARE(quit.size(), 1);
    QCOMPARE(m_sim.requests("latest").size(), 0);
}

// Quitting while the look at the whole file is under way stops it where it
// is: the application object's end waits for no long look, and nothing is
// reported of the part it did not read. The look is held at one of its reads
// until it is told to stop, so that no disk or load decides the outcome.
void TstDbStart::quittingEndsTheCheckAtOnce()
{
    writeRecordsFile();
    if (QTest::currentTestFailed())
        return;
    const int pages = int(QFileInfo(dbPath()).size() / 4096);
    ReadGate gate;
    QVERIFY(gate.isRegistered());
    gate.arm(100);
    auto sdk = std::make_unique<ZandorilSdk>();
    const auto release = qScopeGuard([&] { gate.open(); });
    sdk->init(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(gate.isHeld(), 30000);
    // Let go once told to stop, from a thread of its own: the GUI thread is
    // in the object's end by then.
    std::atomic<bool> gone{false};
    std::thread opener([&] {
        while (!gone && linesWith(QStringLiteral("DBHelp::checkIntact - told to stop")).isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        gate.open();
    });
    const auto join = qScopeGuard([&] {
        gone = true;
        opener.join();
    });
    sdk.reset();
    QVERIFY2(gate.reads() < pages / 4, qPrintable(QStringLiteral("%1 of %2").arg(gate.reads()).arg(pages)));
    QCOMPARE(linesWith(QStringLiteral("DBHelp::checkIntact - not looked at whole")).size(), 1);
    QVERIFY(linesWith(QStringLiteral("DBHelp::checkIntact - whole")).isEmpty());
    QVERIFY(linesWith(QStringLiteral("DBHelp::checkIntact - the file is damaged")).isEmpty());
}

// The second name of a placed file whose row's end was written, left by a run
// killed before it dropped it, goes after the start's check, on the start's
// own thread; the user's file stays, with no mark of the queue, and so does a
// file of a row still queued.
void TstDbStart::leftoversGoInTheBackground()
{
    { DBHelp seed(0, dbPath()); }
    const QString temp = Utils::getAppTempPath();
    QTemporaryDir downloads;
    QVERIFY(downloads.isValid());
    DownFileInfo gone;
    gone.fId = 31;
    gone.fileName = "left.bin";
    gone.accessId = "a";
    gone.deviceId = "d";
    const QString goneTemp = gone.tempSavePathIn(temp);
    QVERIFY(writeFile(goneTemp, QByteArray(100000, 'l')));
    QString placed;
    QVERIFY(DownloadFile::moveToFreeName(gone, goneTemp, downloads.path(), placed, nullptr, true));
    DownFileInfo queued = gone;
    queued.fId = 32;
    queued.fileName = "queued.bin";
    RawDb raw(dbPath());
    QVERIFY(raw.exec("INSERT INTO qv_down_file (fId, fileName, accessId, deviceId, fileState, createTime) "
                     "VALUES (32, 'queued.bin', 'a', 'd', 3, 1)"));
    const QString queuedTemp = queued.tempSavePathIn(temp);
    QVERIFY(writeFile(queuedTemp, "partial"));

    ZandorilSdk sdk;
    sdk.init(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(goneTemp), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(sdk.isDBOpened(), 20000);
    QVERIFY(sdk.isInitDB());
    QVERIFY(QFile::exists(queuedTemp));
    QCOMPARE(QFile(placed).size(), qint64(100000));
    QCOMPARE(::listxattr(QFile::encodeName(placed).constData(), nullptr, 0), ssize_t(0));
    // The line follows the last file removed: the file going says the work
    // is under way, the line that it ended.
    const QString said = QStringLiteral("QVDownloadManager::removeLeftTemp - removed");
    QTRY_COMPARE_WITH_TIMEOUT(linesWith(said).size(), 1, 20000);
    QVERIFY(!linesWith(said).first().onGuiThread);
}

QTEST_MAIN(TstDbStart)
#include "tst_dbstart.moc"
