// A second launch of the client, as real processes against the test server:
// it hands its command line to the running client, gets past a peer that
// holds every connection or floods the client, and gives up on a held client
// within one bound, saying so in a window of its own in the user's language
// until the user closes it; the client starts beside a user's own client.
// Under Xvfb: the launch that gives up shows its window on the test's display.
#include "plantedfifo.h"
#include "processwindows.h"
#include "singleappkit.h"

#include "storages/singleapp/instanceblock.h"
#include "storages/zandorilsdk.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QScopeGuard>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>
#include <vector>

#include <signal.h>
#include <unistd.h>

using namespace singleapptest;

namespace {

// Holds count connections to the primary: each has announced its init
// message, and every 2 s each completes one more frame (init, then one-byte
// messages from 6 s on), so the primary never closes one for idling.
class PlaceHolder {
public:
    PlaceHolder(const QString& path, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_sockets.emplace_back(new QLocalSocket());
            m_sockets.back()->connectToServer(path);
            m_steps.push_back(0);
            if (!m_sockets.back()->waitForConnected(kWaitMs) || !step(i))
                return;
        }
        m_name = QFileInfo(path).completeBaseName();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (size_t i = 0; i < m_sockets.size(); ++i)
                step(i);
        });
        m_timer.start(2000);
    }
    bool isHolding() const { return !m_name.isEmpty(); }
    int stillOpen() const
    {
        return int(std::count_if(m_sockets.cbegin(), m_sockets.cend(), [](const std::unique_ptr<QLocalSocket>& s) {
            return s->state() == QLocalSocket::ConnectedState;
        }));
    }

private:
    bool step(size_t i)
    {
        QLocalSocket& socket = *m_sockets[i];
        if (socket.state() != QLocalSocket::ConnectedState)
            return false;
        const int n = m_steps[i]++;
        const QString name = QFileInfo(socket.fullServerName()).completeBaseName();
        const QByteArray body = initBody(name, SingleApplicationPrivate::MessageSend, 7, false);
        if (n == 0)
            return confirmedFrame(socket, header(body.size()));
        if (n == 1)
            return confirmedFrame(socket, body);
        return confirmedFrame(socket, n % 2 ? header(1) : QByteArray("x"));
    }

    std::vector<std::unique_ptr<QLocalSocket>> m_sockets;
    std::vector<int> m_steps;
    QTimer m_timer;
    QString m_name;
};

// The client up as the running instance, with folders of its own, against the
// test server: its window has asked for the newest version (or, when the
// window does not matter, its guard is up: the socket listens and the block
// is let go, so that a launch meets the client as running, never its lock).
class PrimaryClient {
public:
    explicit PrimaryClient(DeviceSimFixture& server, const QByteArray& config = kClientConfig)
        : sim(server)
        , env(config)
    {
    }
    bool start(bool window = true)
    {
        if (!env.isReady())
            return false;
        run.reset(new ClientRun(sim, env));
        const auto up = [this, window] {
            return window ? sim.requests("latest").size() == 1
                          : run->said("ZandorilSdk::main - app ") && !clientSocket(env).isEmpty();
        };
        if (!QTest::qWaitFor(up, kStartMs))
            return false;
        socket = clientSocket(env);
        return !socket.isEmpty();
    }

    DeviceSimFixture& sim;
    IsolatedClientEnv env;
    std::unique_ptr<ClientRun> run;
    QString socket;
};

// A launch's windows on the test's display.
QProcessEnvironment onDisplay()
{
    QProcessEnvironment over;
    over.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return over;
}

// The launch that gave up shows its notice, and ends once the user closes
// it: with 1, as a launch that opened nothing.
bool noticeClosed(ClientRun& launch, ProcessWindows& windows)
{
    const qint64 pid = launch.process.processId();
    return QTest::qWaitFor([&] { return !windows.shownTitles(pid).isEmpty(); }, kWaitMs)
        && launch.process.state() == QProcess::Running && windows.closeAll(pid)
        && launch.process.waitForFinished(kWaitMs);
}

} // namespace

class TestSingleAppHandOver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void clientHandsASecondLaunchToTheRunningOne();
    void secondLaunchGetsPastAPeerHoldingEveryConnection();
    void hostilePeerFloodLeavesTheLogBounded();
    void launchToAHeldClient_data();
    void launchToAHeldClient();
    void launchGivesUpWithinOneBound();
    void givingUpSaysSoInTheUsersLanguage_data();
    void givingUpSaysSoInTheUsersLanguage();
    void givingUpReadsOnlyTheClientsOwnSettings_data();
    void givingUpReadsOnlyTheClientsOwnSettings();
    void clientStartsBesideAUsersClient();

private:
    // One server for the whole test: each client has folders of its own.
    DeviceSimFixture m_sim;
};

void TestSingleAppHandOver::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
}

void TestSingleAppHandOver::init()
{
    // A client's window is up once it has asked for the newest version.
    QVERIFY(m_sim.clearRequests());
}

void TestSingleAppHandOver::clientHandsASecondLaunchToTheRunningOne()
{
    DeviceSimFixture& sim = m_sim;
    // Folders of its own: other clients of this build (a user's, another
    // test's) are never taken for the running one.
    IsolatedClientEnv env(kClientConfig);
    QVERIFY(env.isReady());

    ClientRun first(sim, env);
    QVERIFY(first.process.waitForStarted(kWaitMs));
    // Up with its window: the window has started the version check.
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests("latest").size() == 1, kStartMs);
    QVERIFY(first.said("ZandorilSdk::init -  primary"));

    const QString link = QStringLiteral("quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2");
    ClientRun second(sim, env, QStringList{"-a", link});
    QVERIFY(second.process.waitForFinished(kWaitMs));
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), 0);
    second.said("");
    QVERIFY2(!second.log.contains("app home dir"), second.log.constData()); // no engine, no application object

    // One line: the launch, its arguments with the code masked, and the link taken.
    QTRY_VERIFY_WITH_TIMEOUT(first.said("args extlink Ab1"), kWaitMs);
    QVERIFY(first.said("ZandorilSdk::receivedMessage - 1 \""));
    QVERIFY(first.said("<share link Ab1>"));
    QCOMPARE(first.process.state(), QProcess::Running);

    // Arguments arrive as they were given, never split again: a link whose
    // text holds " --argument <another link>" opens neither link, and what
    // follows a space in a code is no more logged than the code.
    const QString other = QStringLiteral("quorvella://s.quorvella.net/share?shareId=Cd2&code=q7W1");
    for (const QString& value : {link + " --argument " + other, link + " tail9"}) {
        ClientRun next(sim, env, QStringList{"-a", value});
        QVERIFY(next.process.waitForFinished(kWaitMs));
        QCOMPARE(next.process.exitCode(), 0);
    }
    const auto refused = [&] {
        first.said("");
        return first.log.count("args extlink not valid");
    };
    QTRY_COMPARE_WITH_TIMEOUT(refused(), 2, kWaitMs);
    QCOMPARE(first.log.count("args extlink "), 3);

    // No extraction code, nor what followed one, appears in a log line of either process.
    for (const char* secret : {"x9Z2", "q7W1", "tail9"}) {
        QVERIFY2(!first.log.contains(secret), secret);
        QVERIFY(!second.log.contains(secret));
        const QFileInfoList logs = QDir(env.dataDir() + "/logs").entryInfoList(QDir::Files);
        for (const QFileInfo& info : logs) {
            QFile file(info.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(!file.readAll().contains(secret));
        }
    }
}

void TestSingleAppHandOver::secondLaunchGetsPastAPeerHoldingEveryConnection()
{
    PrimaryClient client(m_sim);
    QVERIFY(client.start());

    // One peer takes every place the primary serves at once and keeps each one
    // busy enough never to be closed for idling.
    PlaceHolder peer(client.socket, SingleApplicationPrivate::kMaxConnections);
    QVERIFY(peer.isHolding());

    // A user's launch with a link gets through all the same, within its own limit.
    ClientRun second(client.sim, client.env, QStringList{"-a", "quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2"});
    QTRY_VERIFY_WITH_TIMEOUT(second.process.state() == QProcess::NotRunning, kWaitMs);
    second.said("");
    QVERIFY2(second.process.exitCode() == 0, second.log.constData());
    QTRY_VERIFY_WITH_TIMEOUT(client.run->said("<share link Ab1>"), kWaitMs);
    // It took the place of one of the peer's connections, no more.
    QVERIFY(peer.stillOpen() >= SingleApplicationPrivate::kMaxConnections - 1);
    QCOMPARE(client.run->process.state(), QProcess::Running);
}

void TestSingleAppHandOver::hostilePeerFloodLeavesTheLogBounded()
{
    PrimaryClient client(m_sim);
    QVERIFY(client.start());
    ClientRun& first = *client.run;
    const QString name = QFileInfo(client.socket).completeBaseName();
    const int before = clientLog(client.env).size();

    // Thousands of launch messages, some with line breaks in them...
    QElapsedTimer flood;
    flood.start();
    QLocalSocket socket;
    QVERIFY(openChecked(socket, client.socket, name));
    const QByteArray link("quorvella://s.quorvella.net/share?shareId=F1&code=f1");
    for (int i = 0; i < 3000; ++i) {
        QByteArray message = QByteArray("zandoril\0-a\0", 12) + link + '\0';
        if (i % 2)
            message += "\n2026-01-01 Crit: forged" + QByteArray(1, '\0');
        QVERIFY(confirmedFrame(socket, header(message.size())));
        QVERIFY(confirmedFrame(socket, message));
        // The client's output is read as it comes: a full pipe would stop it.
        if (i % 20 == 0) {
            QCoreApplication::processEvents();
            first.said("");
        }
    }
    // ...and hundreds of connections the primary has to close.
    for (int i = 0; i < 300; ++i) {
        QLocalSocket bad;
        bad.connectToServer(client.socket);
        QVERIFY(bad.waitForConnected(kWaitMs));
        QVERIFY(hungUpOn(bad, header(~quint64(0))));
        if (i % 20 == 0) {
            QCoreApplication::processEvents();
            first.said("");
        }
    }

    // A launch afterwards still gets through.
    ClientRun second(client.sim, client.env, QStringList{"-a", "quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2"});
    QVERIFY(second.process.waitForFinished(kWaitMs));
    QCOMPARE(second.process.exitCode(), 0);
    // What went unlogged is counted, in a line of its own when the window ends.
    const int window = ZandorilSdk::kLaunchWindowMs;
    QTRY_VERIFY_WITH_TIMEOUT(clientLog(client.env).contains("more messages (not logged one by one)"), 3 * window);
    QTRY_VERIFY_WITH_TIMEOUT(clientLog(client.env).contains("more connections closed (not logged one by one)"),
                             3 * window);

    // Each ten seconds of the flood (however long the machine made it) left
    // ten messages and ten closed connections logged and a line for the rest,
    // and two raises of the window a second: a record or more a message before.
    const qint64 windows = flood.elapsed() / window + 2;
    const QByteArray grown = clientLog(client.env).mid(before);
    const int records = int(grown.count("\n\n2"));
    QVERIFY2(grown.count("receivedMessage") <= windows * (ZandorilSdk::kLaunchRecords + 1),
             qPrintable(QString::number(grown.count("receivedMessage"))));
    QVERIFY2(grown.count("connection closed") <= windows * (SingleApplicationPrivate::kWarningsPerWindow + 1),
             qPrintable(QString::number(grown.count("connection closed"))));
    QVERIFY2(records <= windows * 60, qPrintable(QString::number(records)));
    QVERIFY2(grown.size() <= records * 512, qPrintable(QString::number(grown.size())));
    // A message is one line of its own: nothing in it starts another.
    QVERIFY(!grown.contains("\nforged"));
    QVERIFY(!grown.contains("\n2026-01-01 Crit: forged"));
    QCOMPARE(first.process.state(), QProcess::Running);
}

void TestSingleAppHandOver::launchToAHeldClient_data()
{
    QTest::addColumn<int>("heldMs"); // -1: until the launch has ended
    // Hung: the launch fails, says so, and starts no client of its own.
    QTest::newRow("hung") << -1;
    // Busy (a loaded machine, a page loading on its window): the launch
    // waits, and its link opens.
    QTest::newRow("busy for half a second") << 500;
}

// A running client that does not answer at once (stopped, as a hung or busy
// one would be) when a second launch hands it a link.
void TestSingleAppHandOver::launchToAHeldClient()
{
    QFETCH(int, heldMs);
    DeviceSimFixture& sim = m_sim;
    IsolatedClientEnv env(kClientConfig);
    QVERIFY(env.isReady());
    ClientRun first(sim, env);
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests("latest").size() == 1, kStartMs);

    const auto pid = static_cast<pid_t>(first.process.processId());
    QVERIFY(::kill(pid, SIGSTOP) == 0);
    ClientRun second(sim, env, QStringList{"-a", "quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2"},
                     onDisplay());
    if (heldMs < 0) {
        ProcessWindows windows;
        QVERIFY(windows.isReady());
        QTRY_VERIFY_WITH_TIMEOUT(second.said("did not take"), kWaitMs);
        QVERIFY(noticeClosed(second, windows));
        QVERIFY(::kill(pid, SIGCONT) == 0);
    } else {
        // Held from when the launch is about to hand its arguments over.
        QTRY_VERIFY_WITH_TIMEOUT(second.said("ZandorilSdk::main - app"), kWaitMs);
        QTest::qWait(heldMs);
        QVERIFY(::kill(pid, SIGCONT) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(second.process.state(), QProcess::NotRunning, kWaitMs);
    }
    second.said("");
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    if (heldMs < 0) {
        QCOMPARE(second.process.exitCode(), 1);
        QVERIFY2(second.log.contains("did not take"), second.log.constData());
        QVERIFY(!second.log.contains("app home dir"));
        QVERIFY(!second.log.contains("x9Z2"));
        QCOMPARE(sim.requests("latest").size(), 1);
    } else {
        QVERIFY2(second.process.exitCode() == 0, second.log.constData());
        QTRY_VERIFY_WITH_TIMEOUT(first.said("args extlink Ab1"), kWaitMs);
        QCOMPARE(first.process.state(), QProcess::Running);
    }
}

// The running client, held, answers a second launch's connection late (4 s,
// as a busy one would) and then hangs: the launch gives up once its one bound
// for the whole hand-over (5 s) has passed, not after a second bound for the
// message on top of the one the connection took.
void TestSingleAppHandOver::launchGivesUpWithinOneBound()
{
    const int handOverMs = 5000;   // the client's bound for a second launch
    PrimaryClient client(m_sim);
    // The running instance with its socket: its window plays no part here.
    QVERIFY(client.start(false));
    const auto pid = static_cast<pid_t>(client.run->process.processId());
    QVERIFY(::kill(pid, SIGSTOP) == 0);
    // What the held client's socket answers: the connection after 4 s, then nothing.
    ScriptedPrimary held(client.socket, 0, 4000, true);
    QVERIFY(held.isListening());

    ClientRun second(client.sim, client.env, QStringList{"-a", "quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2"},
                     onDisplay());
    // From when the launch is about to hand its arguments over to when it
    // gives up (its notice then waits for the user).
    QTRY_VERIFY_WITH_TIMEOUT(second.said("ZandorilSdk::main - app"), kWaitMs);
    QElapsedTimer handOver;
    handOver.start();
    QTRY_VERIFY_WITH_TIMEOUT(second.said("did not take"), 3 * handOverMs);
    const qint64 took = handOver.elapsed();
    ProcessWindows windows;
    QVERIFY(windows.isReady());
    QVERIFY(noticeClosed(second, windows));
    QVERIFY(::kill(pid, SIGCONT) == 0);
    second.said("");
    QCOMPARE(held.connections, 1);
    QVERIFY(held.messages.isEmpty());   // its first frame never acknowledged, it never went
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), 1);
    QVERIFY2(second.log.contains("did not take"), second.log.constData());
    // Well short of the connection's 4 s and a whole bound more.
    QVERIFY2(took < handOverMs + 2500, qPrintable(QStringLiteral("the launch gave up after %1 ms").arg(took)));
}

void TestSingleAppHandOver::givingUpSaysSoInTheUsersLanguage_data()
{
    QTest::addColumn<QByteArray>("choice"); // config.ini's line of the user's language
    QTest::addColumn<QString>("system");    // the system's language
    QTest::addColumn<QString>("title");

    const QString english = QStringLiteral("Quorvella is not responding");
    const QString chinese = QStringLiteral("Quorvella \u672a\u54cd\u5e94");
    QTest::newRow("English chosen") << QByteArray("Lang=en\n") << "zh_CN.UTF-8" << english;
    QTest::newRow("Chinese chosen") << QByteArray("Lang=zh_CN\n") << "en_GB.UTF-8" << chinese;
    QTest::newRow("none chosen, a Chinese system") << QByteArray() << "zh_CN.UTF-8" << chinese;
}

// The running client holds the block and its socket but answers nothing
// (stopped): a second launch with a link gives up, and says so in a window
// titled in the language the client would speak, which stays until the user
// closes it; the launch then ends with 1 and has opened nothing.
void TestSingleAppHandOver::givingUpSaysSoInTheUsersLanguage()
{
    QFETCH(QByteArray, choice);
    QFETCH(QString, system);
    QFETCH(QString, title);
    ProcessWindows windows;
    QVERIFY(windows.isReady());
    PrimaryClient client(m_sim, kClientConfig + choice);
    QVERIFY(client.start(false));
    const auto pid = static_cast<pid_t>(client.run->process.processId());
    QVERIFY(::kill(pid, SIGSTOP) == 0);

    QProcessEnvironment over = onDisplay();
    over.insert(QStringLiteral("LC_ALL"), system);
    over.insert(QStringLiteral("LANG"), system);
    ClientRun second(client.sim, client.env, QStringList{"-a", "quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2"},
                     over);
    QTRY_VERIFY_WITH_TIMEOUT(second.said("did not take"), kWaitMs);
    const qint64 launch = second.process.processId();
    QTRY_COMPARE_WITH_TIMEOUT(windows.shownTitles(launch), QStringList{title}, kWaitMs);
    // It waits for the user.
    QCOMPARE(second.process.state(), QProcess::Running);
    QVERIFY(windows.closeAll(launch));
    QVERIFY(second.process.waitForFinished(kWaitMs));
    QVERIFY(::kill(pid, SIGCONT) == 0);
    QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.process.exitCode(), 1);
    QVERIFY(!second.said("x9Z2"));
}

void TestSingleAppHandOver::givingUpReadsOnlyTheClientsOwnSettings_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("a FIFO at the settings file") << "fifo";
    QTest::newRow("a link at the settings file to a file elsewhere") << "link";
    QTest::newRow("a second name of a file elsewhere at the settings file") << "hard link";
    QTest::newRow("the data folder renamed away") << "no data folder";
}

// While the running client answers nothing, something else takes the name of
// its settings file: a FIFO that no one writes, or a link or a second name of
// a file elsewhere that chooses Chinese; or the data folder itself is renamed
// away. A second launch that gives up reads neither: it never waits on the
// FIFO, reads nothing through the link, makes no data folder, and says so in
// the system's language (English), until the user closes its window.
void TestSingleAppHandOver::givingUpReadsOnlyTheClientsOwnSettings()
{
    QFETCH(QString, planted);
    ProcessWindows windows;
    QVERIFY(windows.isReady());
    PrimaryClient client(m_sim, kClientConfig);
    QVERIFY(client.start(false));
    const auto pid = static_cast<pid_t>(client.run->process.processId());
    QVERIFY(::kill(pid, SIGSTOP) == 0);
    const auto resume = qScopeGuard([pid] { ::kill(pid, SIGCONT); });

    const QString settings = client.env.dataDir() + "/config.ini";
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString chosen = elsewhere.filePath("config.ini");
    QFile other(chosen);
    QVERIFY(other.open(QIODevice::WriteOnly));
    QVERIFY(other.write(kClientConfig + "Lang=zh_CN\n") > 0);
    other.close();
    const QString data = client.env.dataDir();
    const QString away = data + ".away";
    const auto putBack = qScopeGuard([&] {
        if (QFileInfo::exists(away))
            QDir().rename(away, data);
    });
    std::unique_ptr<PlantedFifo> fifo;
    if (planted == "no data folder") {
        QVERIFY(QDir().rename(data, away));
    } else if (planted == "fifo") {
        QVERIFY(QFile::remove(settings));
        fifo = std::make_unique<PlantedFifo>(settings, kWaitMs / 2);
        QVERIFY(fifo->made());
    } else if (planted == "link") {
        QVERIFY(QFile::remove(settings));
        QVERIFY(QFile::link(chosen, settings));
    } else {
        QVERIFY(QFile::remove(settings));
        QVERIFY(::link(QFile::encodeName(chosen).constData(), QFile::encodeName(settings).constData()) == 0);
    }

    QProcessEnvironment over = onDisplay();
    over.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    over.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    ClientRun second(client.sim, client.env, QStringList{"-a", "quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2"},
                     over);
    QTRY_VERIFY_WITH_TIMEOUT(second.said("did not take"), kWaitMs);
    const qint64 launch = second.process.processId();
    QTRY_COMPARE_WITH_TIMEOUT(windows.shownTitles(launch), QStringList{QStringLiteral("Quorvella is not responding")},
                              kWaitMs);
    if (fifo)
        QVERIFY2(!fifo->released(), "the launch waited on the FIFO until it was let go");
    QVERIFY(windows.closeAll(launch));
    QVERIFY(second.process.waitForFinished(kWaitMs));
    QCOMPARE(second.process.exitCode(), 1);
    if (planted == "no data folder")
        QVERIFY2(!QFileInfo::exists(data), "the second launch made a data folder");
}

void TestSingleAppHandOver::clientStartsBesideAUsersClient()
{
    DeviceSimFixture& sim = m_sim;
    // A user's client of this very build, in the session's own runtime folder.
    QTemporaryDir userData;
    QVERIFY(userData.isValid());
    QProcess user;
    QProcessEnvironment userEnv = QProcessEnvironment::systemEnvironment();
    userEnv.insert("ZR_DATA_DIR", userData.path());
    userEnv.insert("QT_QPA_PLATFORM", "offscreen");
    userEnv.insert("QT_QUICK_BACKEND", "software");
    user.setProcessEnvironment(userEnv);
    user.setProcessChannelMode(QProcess::MergedChannels);
    user.start(QStringLiteral(ZR_CLIENT_PATH), QStringList());
    QVERIFY(user.waitForStarted(kWaitMs));
    QByteArray userLog;
    // Up, whether it runs or handed itself to a client the user already had open.
    QTRY_VERIFY_WITH_TIMEOUT((userLog += user.readAll()).contains("ZandorilSdk::main - app "), kStartMs);

    // The test's client comes up as a client of its own all the same.
    IsolatedClientEnv env(kClientConfig);
    QVERIFY(env.isReady());
    ClientRun client(sim, env);
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests("latest").size() == 1, kStartMs);
    QVERIFY2(client.said("ZandorilSdk::init -  primary"), client.log.constData());

    // A launch that handed itself over has ended already (waitForFinished
    // then answers false).
    user.terminate();
    QVERIFY(user.waitForFinished(kWaitMs) || user.state() == QProcess::NotRunning);
}

QTEST_GUILESS_MAIN(TestSingleAppHandOver)
#include "tst_singleapphandover.moc"
