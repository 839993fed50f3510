// The client ended by a signal, as a real process against the test server:
// at any point of its start it takes the window's quit road and lets go of
// its single-instance guard.
#include "singleappkit.h"

#include "storages/singleapp/singleapplicationprivate.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>

#include <cstring>

#include <signal.h>

using namespace singleapptest;

class TestSingleAppQuit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void terminationTakesTheQuitRoad_data();
    void terminationTakesTheQuitRoad();

private:
    // One server for the whole test: each client has folders of its own.
    DeviceSimFixture m_sim;
};

void TestSingleAppQuit::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
}

void TestSingleAppQuit::init()
{
    // A client's window is up once it has asked for the newest version.
    QVERIFY(m_sim.clearRequests());
}

void TestSingleAppQuit::terminationTakesTheQuitRoad_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("when"); // 0 its first line, 1 its instance up (window loading), 2 its window up
    QTest::newRow("SIGTERM") << int(SIGTERM) << 2;
    QTest::newRow("SIGINT") << int(SIGINT) << 2;
    QTest::newRow("SIGTERM during start-up") << int(SIGTERM) << 1;
    // Its first line comes after the signals are taken, before anything else.
    QTest::newRow("SIGTERM as it starts") << int(SIGTERM) << 0;
    QTest::newRow("SIGINT as it starts") << int(SIGINT) << 0;
}

void TestSingleAppQuit::terminationTakesTheQuitRoad()
{
    QFETCH(int, signalNumber);
    QFETCH(int, when);
    DeviceSimFixture& sim = m_sim;
    IsolatedClientEnv env(kClientConfig);
    QVERIFY(env.isReady());
    ClientRun client(sim, env);
    if (when == 0) {
        // Read as it comes, not polled: the signal follows the line at once.
        while (!client.said("ZandorilSdk::main - "))
            QVERIFY2(client.process.waitForReadyRead(kStartMs), client.log.constData());
    } else if (when == 1) {
        // The instance's socket is up before the window loads (the first
        // start stores no language any more to wait for).
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(env.runtimeDir()).entryList(QStringList{"*.socket"}, QDir::System).isEmpty(), kStartMs);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(sim.requests("latest").size() == 1, kStartMs);
    }
    if (when > 0) {
        const QStringList sockets = QDir(env.runtimeDir()).entryList(QStringList{"*.socket"}, QDir::System);
        client.said("");
        QVERIFY2(sockets.size() == 1, client.log.right(6000).constData());
    }

    QVERIFY(::kill(static_cast<pid_t>(client.process.processId()), signalNumber) == 0);
    // A quit asked for before the window is up is taken once the window has
    // started (the event loop runs from then on).
    QVERIFY(client.process.waitForFinished(when == 2 ? kWaitMs : kStartMs + kWaitMs));
    // The window's quit routine ran: release, logout, the event loop's end.
    client.said("");
    // A client that crashed: its exit code is the signal that ended it.
    if (client.process.exitStatus() != QProcess::NormalExit)
        qWarning().noquote() << "client ended by signal" << client.process.exitCode() << ", its last words:"
                             << client.log.right(4000);
    QCOMPARE(client.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.process.exitCode(), 0);
    QVERIFY2(client.said("ZandorilSdk::release - "), client.log.constData());
    QVERIFY(client.said("ZandorilSdk::~ZandorilSdk - over."));
    // The window went before the application object its bindings read.
    QVERIFY2(!client.log.contains("TypeError"), client.log.constData());

    // The guard let go: no socket left, the block names no primary.
    QVERIFY(QDir(env.runtimeDir()).entryList(QStringList{"*.socket"}, QDir::System).isEmpty());
    const QStringList blocks = QDir(env.runtimeDir()).entryList(QStringList{"*.block"}, QDir::Files);
    QCOMPARE(blocks.size(), 1);
    const QString name = blocks.first().chopped(int(sizeof(".block") - 1));
    QFile blockFile(env.runtimeDir() + "/" + name + ".block");
    QVERIFY(blockFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = blockFile.readAll();
    QCOMPARE(bytes.size(), int(sizeof(InstancesInfo)));
    InstancesInfo info;
    memcpy(&info, bytes.constData(), sizeof(info));
    QCOMPARE(info.checksum, SingleApplicationPrivate::blockChecksumOf(&info));
    QCOMPARE(info.primary, quint8(0));
    QCOMPARE(info.primaryPid, qint64(-1));
}

QTEST_GUILESS_MAIN(TestSingleAppQuit)
#include "tst_singleappquit.moc"
