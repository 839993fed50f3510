// The single-instance guard across real processes: a helper program built
// around the guard plays the client's launches. The client's own launches are
// tested in tst_singleapphandover.cpp and tst_singleappquit.cpp.
#include "singleappkit.h"

#include "storages/singleapp/instanceblock.h"
#include "storages/singleapp/singleapplicationprivate.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace singleapptest;

namespace {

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

    void guardLivesInThePrivateRuntimeFolder();
    void unopenableGuardDoesNotStopTheClient_data();
    void unopenableGuardDoesNotStopTheClient();
    void oversizedAnnouncementsAreRefused_data();
    void oversizedAnnouncementsAreRefused();
    void idleConnectionFloodIsBounded();
    void launchDroppedBeforeItsMessageTriesAgain();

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

    // An empty message waits out its whole time for an acknowledgement that
    // never comes: a short one.
    Launch second(args, emptyMessage ? QStringList{"ZR_HELPER_EMPTY_MESSAGE", "ZR_HELPER_SEND_MS=300"} : QStringList());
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

QTEST_GUILESS_MAIN(TestSingleApp)
#include "tst_singleapp.moc"
