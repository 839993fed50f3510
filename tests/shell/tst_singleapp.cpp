// The single-instance guard across real processes: a helper program built
// around the guard plays the client's launches.
#include "clientenv.h"
#include "devicesimfixture.h"

#include "storages/singleapp/instanceblock.h"
#include "storages/singleapp/singleapplicationprivate.h"
#include "storages/zandorilsdk.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDataStream>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QtTest>

#include <memory>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kWaitMs = 15000;

// The private runtime folder the helpers of the running test share; a fresh
// one per test function, so launches of different tests never meet.
QString g_runtime;

// One launch of the helper; killed when the test leaves. env: variables set to
// "1", or NAME=VALUE.
class Launch {
public:
    explicit Launch(const QStringList& args = QStringList(), const QStringList& env = QStringList())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), g_runtime);
        for (const QString& name : env) {
            const int eq = name.indexOf(QLatin1Char('='));
            if (eq < 0)
                environment.insert(name, QStringLiteral("1"));
            else
                environment.insert(name.left(eq), name.mid(eq + 1));
        }
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZR_SINGLEAPP_HELPER), args);
    }
    ~Launch()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kWaitMs);
        }
    }
    QList<QByteArray> lines()
    {
        out += process.readAllStandardOutput();
        QList<QByteArray> result = out.split('\n');
        result.removeAll(QByteArray());
        return result;
    }
    bool has(const QByteArray& line) { return lines().contains(line); }
    QByteArray lineWith(const QByteArray& prefix)
    {
        for (const QByteArray& line : lines()) {
            if (line.startsWith(prefix))
                return line;
        }
        return QByteArray();
    }
    QString blockName() { return QString::fromLatin1(lineWith("name ").mid(5)); }
    QList<QByteArray> messages()
    {
        QList<QByteArray> result;
        for (const QByteArray& line : lines()) {
            if (line.startsWith("message "))
                result << line;
        }
        return result;
    }
    bool finishedWith(int code)
    {
        return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == code;
    }

    QProcess process;
    QByteArray out;
};

QByteArray helperPath()
{
    return QFileInfo(QStringLiteral(ZR_SINGLEAPP_HELPER)).canonicalFilePath().toUtf8();
}

QString socketPath(const QString& name)
{
    return g_runtime + QLatin1Char('/') + name + QStringLiteral(".socket");
}

// The block server name of the helper, learnt without starting a guard.
QString helperBlockName()
{
    Launch probe(QStringList(), QStringList{"ZR_HELPER_NAME_ONLY"});
    if (!probe.process.waitForFinished(kWaitMs))
        return QString();
    return probe.blockName();
}

// Where Qt's own shared-memory key files for a key would lie: the places other
// local users can reach.
QStringList sharedTempKeyFiles(const QString& key)
{
    QString letters;
    for (const QChar ch : key) {
        if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))
            letters += ch;
    }
    const QString tail = letters + QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return QStringList{QDir::tempPath() + QStringLiteral("/qipc_sharedmemory_") + tail,
                       QDir::tempPath() + QStringLiteral("/qipc_systemsem_") + tail,
                       QDir::tempPath() + QLatin1Char('/') + key};
}

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// The client with its own data and runtime folders, against the test server.
class ClientRun {
public:
    ClientRun(const DeviceSimFixture& sim, const IsolatedClientEnv& env, const QStringList& args = QStringList())
    {
        process.setProcessEnvironment(env.environment(sim.cloudHost(), sim.wsUrl()));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ZR_CLIENT_PATH), args);
    }
    ~ClientRun()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
            process.kill();
            process.waitForFinished(kWaitMs);
        }
    }
    bool said(const char* text)
    {
        log += process.readAll();
        return log.contains(text);
    }

    QProcess process;
    QByteArray log;
};

const QByteArray kClientConfig("[Environment]\nApp=1\n");

QByteArray initBody(const QString& name, quint8 type, quint32 instanceId, bool breakChecksum)
{
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    stream << name.toLatin1() << type << instanceId;
    quint16 checksum = qChecksum(body.constData(), static_cast<uint>(body.size()));
    if (breakChecksum)
        checksum ^= 1;
    stream << checksum;
    return body;
}

QByteArray header(quint64 length)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    stream << length;
    return bytes;
}

// Writes one frame and waits for the primary's acknowledgement byte.
bool confirmedFrame(QLocalSocket& socket, const QByteArray& frame)
{
    socket.write(frame);
    socket.flush();
    if (!socket.waitForReadyRead(kWaitMs))
        return false;
    return socket.read(1) == "\n";
}

// A connection to the primary that has passed its init message.
bool openChecked(QLocalSocket& socket, const QString& path, const QString& name)
{
    socket.connectToServer(path);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    const QByteArray body = initBody(name, SingleApplicationPrivate::MessageSend, 7, false);
    return confirmedFrame(socket, header(body.size())) && confirmedFrame(socket, body);
}

QString clientSocket(const IsolatedClientEnv& env)
{
    const QStringList sockets = QDir(env.runtimeDir()).entryList(QStringList{"*.socket"}, QDir::System);
    return sockets.size() == 1 ? env.runtimeDir() + "/" + sockets.first() : QString();
}

QByteArray clientLog(const IsolatedClientEnv& env)
{
    QByteArray all;
    for (const QFileInfo& info : QDir(env.dataDir() + "/logs").entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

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

// Plays a running primary on the socket: acknowledges every frame, but closes
// the first `dropFirst` connections when their init message arrives, without
// an acknowledgement. Records the messages that arrive. lateMs: the first frame
// of each connection is acknowledged that late (a busy client); holdMessages:
// the frames after the init message are taken and never acknowledged (a
// client that hangs once it has taken the connection).
class ScriptedPrimary {
public:
    ScriptedPrimary(const QString& path, int dropFirst, int lateMs = 0, bool holdMessages = false)
        : m_dropFirst(dropFirst)
        , m_lateMs(lateMs)
        , m_holdMessages(holdMessages)
    {
        QLocalServer::removeServer(path);
        m_server.listen(path);
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                const int number = ++connections;
                auto frames = std::make_shared<int>(0);
                auto length = std::make_shared<quint64>(0);
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [=] {
                    for (;;) {
                        const bool inHeader = *frames % 2 == 0;
                        const qint64 need = inHeader ? 8 : qint64(*length);
                        if (socket->bytesAvailable() < need || (need == 0 && !inHeader))
                            return;
                        const QByteArray frame = socket->read(need);
                        if (inHeader) {
                            QDataStream stream(frame);
                            stream >> *length;
                        } else if (*frames == 1 && number <= m_dropFirst) {
                            socket->abort();
                            return;
                        } else if (*frames > 1) {
                            messages << frame;
                        }
                        ++*frames;
                        if (m_holdMessages && *frames > 2)
                            continue;
                        if (*frames == 1 && m_lateMs > 0) {
                            QTimer::singleShot(m_lateMs, socket, [socket] {
                                socket->write("\n");
                                socket->flush();
                            });
                            continue;
                        }
                        socket->write("\n");
                        socket->flush();
                    }
                });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool isListening() const { return m_server.isListening(); }

    int connections = 0;
    QList<QByteArray> messages;

private:
    QLocalServer m_server;
    int m_dropFirst;
    int m_lateMs;
    bool m_holdMessages;
};

// The client up as the running instance, with folders of its own, against the
// test server: its window has asked for the newest version.
class PrimaryClient {
public:
    PrimaryClient()
        : env(kClientConfig)
    {
    }
    bool start()
    {
        if (!sim.start() || !env.isReady())
            return false;
        run.reset(new ClientRun(sim, env));
        if (!QTest::qWaitFor([this] { return sim.requests("latest").size() == 1; }, 30000))
            return false;
        socket = clientSocket(env);
        return !socket.isEmpty();
    }

    DeviceSimFixture sim;
    IsolatedClientEnv env;
    std::unique_ptr<ClientRun> run;
    QString socket;
};

// Writes bytes the primary must refuse: it hangs up without an acknowledgement.
bool hungUpOn(QLocalSocket& socket, const QByteArray& bytes)
{
    socket.write(bytes);
    socket.flush();
    const bool closed = socket.waitForDisconnected(kWaitMs) || socket.state() == QLocalSocket::UnconnectedState;
    return closed && socket.readAll().isEmpty();
}

} // namespace

class TestSingleApp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void checksumIsTheX25Crc();
    void secondLaunchHandsItsCommandLine_data();
    void secondLaunchHandsItsCommandLine();
    void simultaneousLaunchesElectOnePrimary();
    void killedPrimaryDoesNotBlockTheNextLaunch();
    void damagedBlockIsTakenOverAfterFiveSeconds();
    void peerMessagesAreChecked_data();
    void peerMessagesAreChecked();
    void clientHandsASecondLaunchToTheRunningOne();

    void guardLivesInThePrivateRuntimeFolder();
    void unopenableGuardDoesNotStopTheClient_data();
    void unopenableGuardDoesNotStopTheClient();
    void oversizedAnnouncementsAreRefused_data();
    void oversizedAnnouncementsAreRefused();
    void idleConnectionFloodIsBounded();
    void secondLaunchGetsPastAPeerHoldingEveryConnection();
    void launchDroppedBeforeItsMessageTriesAgain();
    void hostilePeerFloodLeavesTheLogBounded();
    void launchToAHeldClient_data();
    void launchToAHeldClient();
    void launchGivesUpWithinOneBound();
    void terminationTakesTheQuitRoad_data();
    void terminationTakesTheQuitRoad();
    void clientStartsBesideAUsersClient();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void TestSingleApp::init()
{
    m_runtime.reset(new QTemporaryDir());
    QVERIFY(m_runtime->isValid());
    g_runtime = m_runtime->path();
}

void TestSingleApp::cleanup()
{
    m_runtime.reset();
    g_runtime.clear();
}

void TestSingleApp::checksumIsTheX25Crc()
{
    // The block and the init message rely on this exact CRC.
    QCOMPARE(qChecksum("123456789", 9), quint16(0x906E));
    InstancesInfo info{};
    info.primary = 1;
    info.secondary = 2;
    info.primaryPid = 77;
    const quint16 before = SingleApplicationPrivate::blockChecksumOf(&info);
    info.checksum = 0xFFFF; // the stored checksum is not part of its own input
    QCOMPARE(SingleApplicationPrivate::blockChecksumOf(&info), before);
    info.primaryUser[126] = 'x';
    QVERIFY(SingleApplicationPrivate::blockChecksumOf(&info) != before);
}

void TestSingleApp::secondLaunchHandsItsCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("emptyMessage");
    QTest::addColumn<QByteArray>("expected"); // after the program path; empty: nothing arrives

    QTest::newRow("link") << QStringList{"-a", "quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2"} << false
                          << QByteArray(" -a quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2");
    QTest::newRow("no arguments") << QStringList() << false << QByteArray("");
    QTest::newRow("empty words kept") << QStringList{"--argument", "", "b"} << false
                                      << QByteArray(" --argument  b");
    // Zero bytes leave the body frame unacknowledged: nothing is delivered.
    QTest::newRow("empty message") << QStringList() << true << QByteArray();
}

void TestSingleApp::secondLaunchHandsItsCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(bool, emptyMessage);
    QFETCH(QByteArray, expected);

    Launch primary;
    QTRY_VERIFY_WITH_TIMEOUT(primary.has("primary"), kWaitMs);

    Launch second(args, emptyMessage ? QStringList{"ZR_HELPER_EMPTY_MESSAGE"} : QStringList());
    QVERIFY(second.process.waitForFinished(kWaitMs));
    QVERIFY(second.finishedWith(0));
    QCOMPARE(second.lineWith("secondary "), QByteArray(emptyMessage ? "secondary 1 0" : "secondary 1 1"));
    QVERIFY(!second.has("primary"));

    if (emptyMessage) {
        // A later launch still gets through, so the first one really delivered nothing.
        Launch third(QStringList{"later"});
        QVERIFY(third.process.waitForFinished(kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(primary.messages().size(), 1, kWaitMs);
        QCOMPARE(primary.messages().first(), "message 2 " + helperPath() + " later");
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(primary.messages().size(), 1, kWaitMs);
        QCOMPARE(primary.messages().first(), "message 1 " + helperPath() + expected);
    }
    // With secondaries allowed and no notification asked, no start is announced.
    QVERIFY(!primary.has("started"));
    QCOMPARE(primary.process.state(), QProcess::Running);
}

void TestSingleApp::simultaneousLaunchesElectOnePrimary()
{
    const int count = 4;
    std::vector<std::unique_ptr<Launch>> launches;
    for (int i = 0; i < count; ++i)
        launches.emplace_back(new Launch(QStringList{QStringLiteral("n%1").arg(i)}));

    Launch* primary = nullptr;
    QSet<QByteArray> secondaries;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            int decided = 0;
            for (auto& launch : launches) {
                if (launch->has("primary") || !launch->lineWith("secondary ").isEmpty())
                    ++decided;
            }
            return decided == count;
        }(),
        kWaitMs);
    for (auto& launch : launches) {
        if (launch->has("primary")) {
            QVERIFY2(!primary, "two primaries");
            primary = launch.get();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(launch->finishedWith(0), kWaitMs);
            secondaries.insert(launch->lineWith("secondary "));
        }
    }
    QVERIFY(primary);
    QCOMPARE(secondaries, (QSet<QByteArray>{"secondary 1 1", "secondary 2 1", "secondary 3 1"}));
    QTRY_COMPARE_WITH_TIMEOUT(primary->messages().size(), count - 1, kWaitMs);
}

void TestSingleApp::killedPrimaryDoesNotBlockTheNextLaunch()
{
    {
        Launch first;
        QTRY_VERIFY_WITH_TIMEOUT(first.has("primary"), kWaitMs);
        first.process.kill(); // no teardown: the block stays marked as owned
        QVERIFY(first.process.waitForFinished(kWaitMs));
    }
    Launch next(QStringList{"again"});
    QTRY_VERIFY_WITH_TIMEOUT(next.has("primary"), kWaitMs);

    // And it serves later launches.
    Launch third(QStringList{"hello"});
    QVERIFY(third.process.waitForFinished(kWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(next.messages().value(0), "message 1 " + helperPath() + " hello", kWaitMs);
}

void TestSingleApp::damagedBlockIsTakenOverAfterFiveSeconds()
{
    Launch first;
    QTRY_VERIFY_WITH_TIMEOUT(first.has("primary"), kWaitMs);
    // Held open by the test, the block outlives the primary, as with another process attached.
    InstanceBlock block(g_runtime, first.blockName(), SingleApplicationPrivate::kBlockSize);
    bool fresh = true;
    QVERIFY2(block.open(&fresh, kWaitMs), qPrintable(block.errorString()));
    QVERIFY(!fresh);
    QVERIFY(block.unlock());
    first.process.kill();
    QVERIFY(first.process.waitForFinished(kWaitMs));

    QVERIFY(block.lock(kWaitMs));
    auto* info = static_cast<InstancesInfo*>(block.data());
    QCOMPARE(info->primary, quint8(1));
    info->checksum ^= 0x5A5A;
    QVERIFY(block.unlock());

    // Each clock reading of this launch lies a second after the last one.
    Launch next(QStringList(), QStringList{"ZR_HELPER_FAST_CLOCK"});
    QTRY_VERIFY_WITH_TIMEOUT(next.has("primary"), kWaitMs);
    QVERIFY(QString::fromUtf8(next.process.readAllStandardError())
                .contains("inconsistent state from more than 5s. Assuming primary instance failure."));

    QVERIFY(block.lock(kWaitMs));
    const bool consistent = SingleApplicationPrivate::blockChecksumOf(info) == info->checksum;
    const quint8 primaryFlag = info->primary;
    const qint64 pid = info->primaryPid;
    const quint32 secondaries = info->secondary;
    QVERIFY(block.unlock());
    QVERIFY(consistent);
    QCOMPARE(primaryFlag, quint8(1));
    QCOMPARE(pid, next.process.processId());
    QCOMPARE(secondaries, 0u);
}

void TestSingleApp::peerMessagesAreChecked_data()
{
    QTest::addColumn<QString>("nameSuffix");
    QTest::addColumn<bool>("breakChecksum");
    QTest::addColumn<bool>("shortBody");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("valid") << QString() << false << false << true;
    QTest::newRow("other name") << QStringLiteral("x") << false << false << false;
    QTest::newRow("wrong checksum") << QString() << true << false << false;
    QTest::newRow("short body") << QString() << false << true << false;
}

void TestSingleApp::peerMessagesAreChecked()
{
    QFETCH(QString, nameSuffix);
    QFETCH(bool, breakChecksum);
    QFETCH(bool, shortBody);
    QFETCH(bool, accepted);

    Launch primary;
    QTRY_VERIFY_WITH_TIMEOUT(primary.has("primary"), kWaitMs);

    QLocalSocket socket;
    socket.connectToServer(socketPath(primary.blockName()));
    QVERIFY(socket.waitForConnected(kWaitMs));
    const QByteArray body = shortBody ? QByteArray("abc")
                                      : initBody(primary.blockName() + nameSuffix,
                                                 SingleApplicationPrivate::MessageSend, 7, breakChecksum);
    QVERIFY(confirmedFrame(socket, header(body.size())));
    if (!accepted) {
        QVERIFY(hungUpOn(socket, body));
    } else {
        QVERIFY(confirmedFrame(socket, body));
        QVERIFY(confirmedFrame(socket, header(5)));
        QVERIFY(confirmedFrame(socket, "hello"));
        // The same connection carries later messages without a new init.
        QVERIFY(confirmedFrame(socket, header(3)));
        QVERIFY(confirmedFrame(socket, "two"));
    }

    // A regular launch afterwards shows what reached the primary before it.
    Launch later(QStringList{"end"});
    QVERIFY(later.process.waitForFinished(kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(primary.lineWith("message ").size() > 0 && primary.messages().last().endsWith(" end"),
                             kWaitMs);
    const QList<QByteArray> expected = accepted
                                           ? QList<QByteArray>{"message 7 hello", "message 7 two",
                                                               "message 1 " + helperPath() + " end"}
                                           : QList<QByteArray>{"message 1 " + helperPath() + " end"};
    QCOMPARE(primary.messages(), expected);
    QVERIFY(!primary.has("started"));
}

void TestSingleApp::clientHandsASecondLaunchToTheRunningOne()
{
    DeviceSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    // Folders of its own: other clients of this build (a user's, another
    // test's) are never taken for the running one.
    IsolatedClientEnv env(kClientConfig);
    QVERIFY(env.isReady());

    ClientRun first(sim, env);
    QVERIFY(first.process.waitForStarted(kWaitMs));
    // Up with its window: the window has started the version check.
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests("latest").size() == 1, 30000);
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

void TestSingleApp::guardLivesInThePrivateRuntimeFolder()
{
    const QString name = helperBlockName();
    QVERIFY(!name.isEmpty());
    // Left by earlier runs of an older guard, if any.
    for (const QString& path : sharedTempKeyFiles(name))
        QFile::remove(path);
    Launch primary;
    QTRY_VERIFY_WITH_TIMEOUT(primary.has("primary"), kWaitMs);
    QCOMPARE(primary.blockName(), name);

    // Block and socket in the user's own folder, closed to everyone else...
    const mode_t block = modeOf(g_runtime + "/" + name + ".block");
    QVERIFY(S_ISREG(block));
    QCOMPARE(block & 0777, mode_t(0600));
    QVERIFY(S_ISSOCK(modeOf(socketPath(name))));
    // ...and nothing in the shared temporary folder, where another user could
    // have put a block, a lock or a socket of that name first.
    for (const QString& path : sharedTempKeyFiles(name))
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));

    // A launch that quits through its normal road takes its socket with it.
    Launch quitter(QStringList{"quit"});
    QVERIFY(quitter.process.waitForFinished(kWaitMs));
    QVERIFY(primary.process.waitForFinished(kWaitMs));
    QVERIFY(primary.finishedWith(0));
    QVERIFY(!QFileInfo::exists(socketPath(name)));
}

void TestSingleApp::unopenableGuardDoesNotStopTheClient_data()
{
    QTest::addColumn<QString>("spoil"); // what stands in the guard's way
    QTest::addColumn<bool>("rootOnly");

    QTest::newRow("runtime folder of another user") << QStringLiteral("folder-owner") << true;
    QTest::newRow("runtime folder open to others") << QStringLiteral("folder-link") << false;
    QTest::newRow("block is a folder") << QStringLiteral("block-folder") << false;
    QTest::newRow("block is a link") << QStringLiteral("block-link") << false;
    QTest::newRow("socket place taken") << QStringLiteral("socket-folder") << false;
}

void TestSingleApp::unopenableGuardDoesNotStopTheClient()
{
    QFETCH(QString, spoil);
    QFETCH(bool, rootOnly);
    if (rootOnly && ::geteuid() != 0)
        QSKIP("only root can hand a folder to another user");

    const QString name = helperBlockName();
    QVERIFY(!name.isEmpty());
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    if (spoil == "folder-owner") {
        QVERIFY(::chown(QFile::encodeName(g_runtime).constData(), 65534, 65534) == 0);
    } else if (spoil == "folder-link") {
        // A runtime folder reached through a link that others may replace.
        const QString link = elsewhere.filePath("run");
        QVERIFY(QFile::link(g_runtime, link));
        g_runtime = link;
    } else if (spoil == "block-folder") {
        QVERIFY(QDir(g_runtime).mkdir(name + ".block"));
    } else if (spoil == "block-link") {
        QVERIFY(QFile::link(elsewhere.filePath("target"), g_runtime + "/" + name + ".block"));
    } else if (spoil == "socket-folder") {
        QVERIFY(QDir(g_runtime).mkpath(name + ".socket/x"));
    }

    // The client runs anyway and says why it keeps its guard elsewhere or none.
    Launch launch(QStringList{"a"});
    QTRY_VERIFY_WITH_TIMEOUT(launch.has("primary"), kWaitMs);
    QCOMPARE(launch.process.state(), QProcess::Running);
    const QString warnings = QString::fromUtf8(launch.process.readAllStandardError());
    QVERIFY2(warnings.contains("SingleApplication:") || warnings.contains("QStandardPaths:"), qPrintable(warnings));
    QVERIFY(!QFileInfo::exists(elsewhere.filePath("target")));
    if (spoil == "folder-owner")
        QVERIFY(::chown(QFile::encodeName(g_runtime).constData(), ::geteuid(), ::getegid()) == 0);
}

void TestSingleApp::oversizedAnnouncementsAreRefused_data()
{
    QTest::addColumn<bool>("initFrame");   // the announcement opens the init message
    QTest::addColumn<quint64>("length");   // announced length
    QTest::addColumn<bool>("accepted");

    QTest::newRow("init frame of 1 KiB + 1") << true << quint64(1025) << false;
    QTest::newRow("message of 64 KiB") << false << quint64(64 * 1024) << true;
    QTest::newRow("message of 64 KiB + 1") << false << quint64(64 * 1024 + 1) << false;
    QTest::newRow("message of 2^63 bytes") << false << (quint64(1) << 63) << false;
    QTest::newRow("message of 2^64 - 1 bytes") << false << ~quint64(0) << false;
}

void TestSingleApp::oversizedAnnouncementsAreRefused()
{
    QFETCH(bool, initFrame);
    QFETCH(quint64, length);
    QFETCH(bool, accepted);

    Launch primary;
    QTRY_VERIFY_WITH_TIMEOUT(primary.has("primary"), kWaitMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath(primary.blockName()));
    QVERIFY(socket.waitForConnected(kWaitMs));
    if (!initFrame) {
        const QByteArray body = initBody(primary.blockName(), SingleApplicationPrivate::MessageSend, 7, false);
        QVERIFY(confirmedFrame(socket, header(body.size())));
        QVERIFY(confirmedFrame(socket, body));
    }

    if (!accepted) {
        // The primary hangs up instead of waiting to buffer it.
        QVERIFY(hungUpOn(socket, header(length)));
    } else {
        QVERIFY(confirmedFrame(socket, header(length)));
        QVERIFY2(confirmedFrame(socket, QByteArray(int(length), 'm')), primary.process.readAllStandardError().constData());
        QTRY_COMPARE_WITH_TIMEOUT(primary.messages().value(0), "message 7 " + QByteArray(int(length), 'm'), kWaitMs);
    }
    // The primary serves later launches as before.
    Launch later(QStringList{"end"});
    QVERIFY(later.process.waitForFinished(kWaitMs));
    QCOMPARE(later.lineWith("secondary "), QByteArray("secondary 1 1"));
    QTRY_VERIFY_WITH_TIMEOUT(primary.messages().value(accepted ? 1 : 0).endsWith(" end"), kWaitMs);
}

void TestSingleApp::idleConnectionFloodIsBounded()
{
    // Few descriptors, and connections that say nothing closed after 200 ms.
    Launch primary(QStringList(), QStringList{"ZR_HELPER_NOFILE=64", "ZR_HELPER_IDLE_MS=200"});
    QTRY_VERIFY_WITH_TIMEOUT(primary.has("primary"), kWaitMs);
    const QString path = socketPath(primary.blockName());

    // More idle connections than the primary has descriptors.
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    for (int i = 0; i < 100; ++i) {
        flood.emplace_back(new QLocalSocket());
        flood.back()->connectToServer(path);
        QVERIFY(flood.back()->waitForConnected(kWaitMs));
    }
    // The primary lets none of them stay...
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(flood.cbegin(), flood.cend(),
                                         [](const std::unique_ptr<QLocalSocket>& socket) {
                                             return socket->state() == QLocalSocket::UnconnectedState;
                                         }),
                             kWaitMs);
    // ...and still takes a later launch's arguments while the flood sockets stay open here.
    Launch later(QStringList{"after"});
    QVERIFY(later.process.waitForFinished(kWaitMs));
    QCOMPARE(later.lineWith("secondary "), QByteArray("secondary 1 1"));
    QTRY_COMPARE_WITH_TIMEOUT(primary.messages().value(0), "message 1 " + helperPath() + " after", kWaitMs);
    QCOMPARE(primary.process.state(), QProcess::Running);
}

void TestSingleApp::secondLaunchGetsPastAPeerHoldingEveryConnection()
{
    PrimaryClient client;
    QVERIFY2(client.start(), qPrintable(client.sim.errorString()));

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

void TestSingleApp::launchDroppedBeforeItsMessageTriesAgain()
{
    // A primary that closes the launch's first connection before acknowledging
    // its init message (as it does to the connection idle the longest when a
    // new one needs its place), and serves the next one.
    const QString name = helperBlockName();
    QVERIFY(!name.isEmpty());
    InstanceBlock block(g_runtime, name, SingleApplicationPrivate::kBlockSize);
    bool fresh = false;
    QVERIFY2(block.open(&fresh, kWaitMs), qPrintable(block.errorString()));
    auto* info = static_cast<InstancesInfo*>(block.data());
    *info = InstancesInfo{};
    info->primary = 1;
    info->primaryPid = QCoreApplication::applicationPid();
    info->checksum = SingleApplicationPrivate::blockChecksumOf(info);
    QVERIFY(block.unlock());
    ScriptedPrimary primary(socketPath(name), 1);
    QVERIFY(primary.isListening());

    Launch second(QStringList{"again"});
    QTRY_VERIFY_WITH_TIMEOUT(second.process.state() == QProcess::NotRunning, kWaitMs);
    QCOMPARE(second.lineWith("secondary "), QByteArray("secondary 1 1"));
    QCOMPARE(primary.connections, 2);
    // Delivered once, on the second connection.
    QCOMPARE(primary.messages, QList<QByteArray>{helperPath() + " again"});
}

void TestSingleApp::hostilePeerFloodLeavesTheLogBounded()
{
    PrimaryClient client;
    QVERIFY2(client.start(), qPrintable(client.sim.errorString()));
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

void TestSingleApp::launchToAHeldClient_data()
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
void TestSingleApp::launchToAHeldClient()
{
    QFETCH(int, heldMs);
    DeviceSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    IsolatedClientEnv env(kClientConfig);
    QVERIFY(env.isReady());
    ClientRun first(sim, env);
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests("latest").size() == 1, 30000);

    const auto pid = static_cast<pid_t>(first.process.processId());
    QVERIFY(::kill(pid, SIGSTOP) == 0);
    ClientRun second(sim, env, QStringList{"-a", "quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2"});
    if (heldMs < 0) {
        QVERIFY(second.process.waitForFinished(kWaitMs));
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
void TestSingleApp::launchGivesUpWithinOneBound()
{
    const int handOverMs = 5000;   // the client's bound for a second launch
    PrimaryClient client;
    QVERIFY2(client.start(), qPrintable(client.sim.errorString()));
    const auto pid = static_cast<pid_t>(client.run->process.processId());
    QVERIFY(::kill(pid, SIGSTOP) == 0);
    // What the held client's socket answers: the connection after 4 s, then nothing.
    ScriptedPrimary held(client.socket, 0, 4000, true);
    QVERIFY(held.isListening());

    ClientRun second(client.sim, client.env, QStringList{"-a", "quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2"});
    // From when the launch is about to hand its arguments over.
    QTRY_VERIFY_WITH_TIMEOUT(second.said("ZandorilSdk::main - app"), kWaitMs);
    QElapsedTimer handOver;
    handOver.start();
    QTRY_VERIFY_WITH_TIMEOUT(second.process.state() == QProcess::NotRunning, 3 * handOverMs);
    const qint64 took = handOver.elapsed();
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

void TestSingleApp::terminationTakesTheQuitRoad_data()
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

void TestSingleApp::terminationTakesTheQuitRoad()
{
    QFETCH(int, signalNumber);
    QFETCH(int, when);
    DeviceSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    IsolatedClientEnv env(kClientConfig);
    QVERIFY(env.isReady());
    ClientRun client(sim, env);
    if (when == 0) {
        // Read as it comes, not polled: the signal follows the line at once.
        while (!client.said("ZandorilSdk::main - "))
            QVERIFY2(client.process.waitForReadyRead(30000), client.log.constData());
    } else if (when == 1) {
        // The instance's socket is up before the window loads (the first
        // start stores no language any more to wait for).
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(env.runtimeDir()).entryList(QStringList{"*.socket"}, QDir::System).isEmpty(), 30000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(sim.requests("latest").size() == 1, 30000);
    }
    if (when > 0) {
        const QStringList sockets = QDir(env.runtimeDir()).entryList(QStringList{"*.socket"}, QDir::System);
        client.said("");
        QVERIFY2(sockets.size() == 1, client.log.right(6000).constData());
    }

    QVERIFY(::kill(static_cast<pid_t>(client.process.processId()), signalNumber) == 0);
    QVERIFY(client.process.waitForFinished(kWaitMs));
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

void TestSingleApp::clientStartsBesideAUsersClient()
{
    DeviceSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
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
    QTRY_VERIFY_WITH_TIMEOUT((userLog += user.readAll()).contains("ZandorilSdk::main - app "), 30000);

    // The test's client comes up as a client of its own all the same.
    IsolatedClientEnv env(kClientConfig);
    QVERIFY(env.isReady());
    ClientRun client(sim, env);
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests("latest").size() == 1, 30000);
    QVERIFY2(client.said("ZandorilSdk::init -  primary"), client.log.constData());

    // A launch that handed itself over has ended already (waitForFinished
    // then answers false).
    user.terminate();
    QVERIFY(user.waitForFinished(kWaitMs) || user.state() == QProcess::NotRunning);
}

QTEST_GUILESS_MAIN(TestSingleApp)
#include "tst_singleapp.moc"
