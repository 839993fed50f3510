// The single-instance guard across real processes: a helper program built
// around the guard plays the client's launches.
#include "devicesimfixture.h"

#include "storages/singleapp/singleapplicationprivate.h"

#include <QtCore/QDataStream>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QSharedMemory>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QtTest>

#include <memory>
#include <vector>

namespace {

const int kWaitMs = 15000;

// One launch of the helper; killed when the test leaves.
class Launch {
public:
    explicit Launch(const QStringList& args = QStringList(), const QStringList& env = QStringList())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : env)
            environment.insert(name, QStringLiteral("1"));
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

QByteArray header(qint64 length)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    stream << static_cast<quint64>(length);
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

} // namespace

class TestSingleApp : public QObject {
    Q_OBJECT
private slots:
    void checksumIsTheX25Crc();
    void secondLaunchHandsItsCommandLine_data();
    void secondLaunchHandsItsCommandLine();
    void simultaneousLaunchesElectOnePrimary();
    void killedPrimaryDoesNotBlockTheNextLaunch();
    void damagedBlockIsTakenOverAfterFiveSeconds();
    void peerMessagesAreChecked_data();
    void peerMessagesAreChecked();
    void clientHandsASecondLaunchToTheRunningOne();
};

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
    // Held by the test, the block outlives the primary, as with another process attached.
    QSharedMemory block(first.blockName());
    QVERIFY2(block.attach(), qPrintable(block.errorString()));
    first.process.kill();
    QVERIFY(first.process.waitForFinished(kWaitMs));

    QVERIFY(block.lock());
    auto* info = static_cast<InstancesInfo*>(block.data());
    QCOMPARE(info->primary, quint8(1));
    info->checksum ^= 0x5A5A;
    QVERIFY(block.unlock());

    // Each clock reading of this launch lies a second after the last one.
    Launch next(QStringList(), QStringList{"ZR_HELPER_FAST_CLOCK"});
    QTRY_VERIFY_WITH_TIMEOUT(next.has("primary"), kWaitMs);
    QVERIFY(QString::fromUtf8(next.process.readAllStandardError())
                .contains("inconsistent state from more than 5s. Assuming primary instance failure."));

    QVERIFY(block.lock());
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
    socket.connectToServer(primary.blockName());
    QVERIFY(socket.waitForConnected(kWaitMs));
    const QByteArray body = shortBody ? QByteArray("abc")
                                      : initBody(primary.blockName() + nameSuffix,
                                                 SingleApplicationPrivate::MessageSend, 7, breakChecksum);
    QVERIFY(confirmedFrame(socket, header(body.size())));
    if (!accepted) {
        socket.write(body);
        socket.flush();
        // The primary hangs up without an acknowledgement.
        QVERIFY(socket.waitForDisconnected(kWaitMs) || socket.state() == QLocalSocket::UnconnectedState);
        QVERIFY(socket.readAll().isEmpty());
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
    // A copy of its own: the instance name follows the executable's path, so
    // other tests that start the client do not meet this one.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString client = dir.filePath("zandoril");
    QVERIFY(QFile::copy(QStringLiteral(ZR_CLIENT_PATH), client));
    QVERIFY(QDir(dir.path()).mkpath("data"));
    QFile ini(dir.filePath("data/config.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Environment]\nApp=1\n");
    ini.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZR_DATA_DIR", dir.filePath("data"));
    env.insert("ZR_SERVICE_URL", sim.cloudHost());
    env.insert("ZR_SERVICE_WSURL", sim.wsUrl());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_QUICK_BACKEND", "software");
    auto start = [&](QProcess& process, const QStringList& args) {
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(client, args);
        return process.waitForStarted(kWaitMs);
    };

    QProcess first;
    QByteArray firstLog;
    auto firstSaid = [&](const char* text) {
        firstLog += first.readAll();
        return firstLog.contains(text);
    };
    QVERIFY(start(first, QStringList()));
    // Up with its window: the window has started the version check.
    QTRY_VERIFY_WITH_TIMEOUT(sim.requests("latest").size() == 1, 30000);
    QVERIFY(firstSaid("ZandorilSdk::init -  primary"));

    const QString link = QStringLiteral("quorvella://s.quorvella.net/share?shareId=Ab1&code=x9Z2");
    QProcess second;
    QVERIFY(start(second, QStringList{"-a", link}));
    QVERIFY(second.waitForFinished(kWaitMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QByteArray secondLog = second.readAll();
    QVERIFY2(!secondLog.contains("app home dir"), secondLog.constData()); // no engine, no application object

    QTRY_VERIFY_WITH_TIMEOUT(firstSaid("ZandorilSdk::parseStartup - args extlink"), kWaitMs);
    QVERIFY(firstSaid("ZandorilSdk::receivedMessage -  1"));
    QVERIFY(firstSaid("<share link Ab1>"));
    QCOMPARE(first.state(), QProcess::Running);

    // The extraction code appears in no log line of either process.
    QVERIFY(!firstLog.contains("x9Z2"));
    QVERIFY(!secondLog.contains("x9Z2"));
    const QFileInfoList logs = QDir(dir.filePath("data/logs")).entryInfoList(QDir::Files);
    for (const QFileInfo& info : logs) {
        QFile file(info.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("x9Z2"));
    }

    first.kill();
    QVERIFY(first.waitForFinished(kWaitMs));
}

QTEST_GUILESS_MAIN(TestSingleApp)
#include "tst_singleapp.moc"
