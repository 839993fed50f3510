// The client started on a data folder it cannot make its own: it makes
// nothing there, opens nothing there (its settings could name another server,
// a FIFO there would hold the start), says so in a window in the user's
// language, and ends with 1 when asked to. A data folder the user moved
// elsewhere and linked to is the user's: the client starts on it as it was,
// and the link stays.
#include "plantedfifo.h"
#include "singleappkit.h"

#include "storages/dbhelp.h"

#include <QtCore/QDirIterator>
#include <QtCore/QSettings>
#include <QtTest/QtTest>

#include <memory>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace singleapptest;

namespace {

// Not this user: the folder's owner in the rows that need one.
const uid_t kOtherUid = 65534;

// Everything below root as lstat sees it: each name with its kind, rights,
// owner and size.
QStringList tree(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        out << QStringLiteral("%1 %2 %3 %4").arg(path.mid(root.size())).arg(st.st_mode, 0, 8).arg(st.st_uid).arg(
                   qint64(st.st_size));
    }
    out.sort();
    return out;
}

bool giveAway(const QString& path, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    return ::chown(native.constData(), kOtherUid, kOtherUid) == 0 && ::chmod(native.constData(), mode) == 0;
}

} // namespace

class TestDataFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void refusedFolderIsNeverUsed_data();
    void refusedFolderIsNeverUsed();
    void linkedFolderIsTheUsers_data();
    void linkedFolderIsTheUsers();

private:
    DeviceSimFixture m_sim;
};

void TestDataFolder::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
}

void TestDataFolder::init()
{
    QVERIFY(m_sim.clearRequests());
}

void TestDataFolder::refusedFolderIsNeverUsed_data()
{
    QTest::addColumn<QString>("place");     // what holds the data folder's name
    QTest::addColumn<bool>("byDefault");    // the platform's place, not ZR_DATA_DIR
    QTest::addColumn<QString>("system");    // the system's language
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("why");       // a piece of the reason's words

    const QString english = QStringLiteral("Quorvella cannot use its data folder");
    const QString chinese = QStringLiteral("Quorvella \u65e0\u6cd5\u4f7f\u7528\u5176\u6570\u636e\u6587\u4ef6\u5939");
    const QString otherUser = QStringLiteral("belongs to another user");
    const QString otherUserZh = QStringLiteral("\u5c5e\u4e8e\u5176\u4ed6\u7528\u6237");
    QTest::newRow("another user's folder, a FIFO for its settings")
        << "other fifo" << false << "en_GB.UTF-8" << english << otherUser;
    QTest::newRow("another user's folder open to all, its settings naming a server")
        << "other open" << false << "zh_CN.UTF-8" << chinese << otherUserZh;
    QTest::newRow("another user's folder at the platform's place")
        << "other fifo" << true << "en_GB.UTF-8" << english << otherUser;
    QTest::newRow("a file has the folder's name")
        << "file" << false << "zh_CN.UTF-8" << chinese << QStringLiteral("\u4e0d\u662f\u6587\u4ef6\u5939");
    QTest::newRow("under a file, the folder cannot be made")
        << "under file" << false << "en_GB.UTF-8" << english << QStringLiteral("could not be made or opened");
    // The user's link at the data folder's name, to a folder that is not the
    // user's alone: refused, and the link stays.
    QTest::newRow("a link to another user's folder") << "link to other" << false << "en_GB.UTF-8" << english
                                                      << otherUser;
    QTest::newRow("a link to a folder others may write")
        << "link to open" << false << "zh_CN.UTF-8" << chinese
        << QStringLiteral("\u5176\u4ed6\u7528\u6237\u53ef\u4ee5\u66f4\u6539");
    QTest::newRow("a link to a folder under one others may write, not sticky")
        << "link under open" << false << "en_GB.UTF-8" << english << QStringLiteral("other users may change");
}

void TestDataFolder::refusedFolderIsNeverUsed()
{
    QFETCH(QString, place);
    QFETCH(bool, byDefault);
    QFETCH(QString, system);
    QFETCH(QString, title);
    QFETCH(QString, why);
    if (place.startsWith(QLatin1String("other")) && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");

    IsolatedClientEnv env;
    QVERIFY(env.isReady());
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment over;
    over.insert(QStringLiteral("LC_ALL"), system);
    over.insert(QStringLiteral("LANG"), system);
    QString folder = env.dataDir();
    if (byDefault) {
        over.insert(QStringLiteral("ZR_DATA_DIR"), QString());
        over.insert(QStringLiteral("HOME"), home.path());
        over.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("share")));
        folder = home.filePath(QStringLiteral("share/zandoril/zandoril"));
        QVERIFY(QDir().mkpath(folder));
    }

    // What another user keeps there: settings that name a server, or a FIFO
    // that holds whoever opens it until the test lets it go.
    std::unique_ptr<PlantedFifo> fifo;
    const QString ini = folder + QStringLiteral("/config.ini");
    QString watched = folder;
    QString shown = folder;   // the folder the words name
    QString cause;            // the folder others may change, named too
    QString linked;           // where the user's link at the name leads
    if (place.startsWith(QLatin1String("link"))) {
        QVERIFY(QDir(folder).removeRecursively());
        linked = home.filePath(place == QLatin1String("link under open") ? QStringLiteral("open/data")
                                                                          : QStringLiteral("data"));
        QVERIFY(QDir().mkpath(linked));
        QFile file(linked + QStringLiteral("/config.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Environment]\nApp=1\nServiceUrl=" + m_sim.cloudHost().toUtf8() + "\n");
        file.close();
        const QByteArray native = QFile::encodeName(linked);
        if (place == QLatin1String("link to other")) {
            QVERIFY(giveAway(linked, 0755));
            shown = linked;
        } else if (place == QLatin1String("link to open")) {
            QVERIFY(::chmod(native.constData(), 0777) == 0);
            cause = linked;
        } else {
            cause = home.filePath(QStringLiteral("open"));
            QVERIFY(::chmod(QFile::encodeName(cause).constData(), 0777) == 0);
        }
        QVERIFY(QFile::link(linked, folder));
        watched = home.path();
    } else if (place == QLatin1String("other fifo")) {
        fifo.reset(new PlantedFifo(ini, kWaitMs));
        QVERIFY(fifo->made());
        QVERIFY(giveAway(folder, 0755));
    } else if (place == QLatin1String("other open")) {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Environment]\nApp=1\nServiceUrl=" + m_sim.cloudHost().toUtf8() + "\n");
        file.close();
        QVERIFY(giveAway(ini, 0666));
        QVERIFY(giveAway(folder, 0777));
    } else {
        const QString taken = env.dataDir() + QStringLiteral("/zandoril");
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("someone's data\n");
        file.close();
        folder = place == QLatin1String("under file") ? taken + QStringLiteral("/data") : taken;
        over.insert(QStringLiteral("ZR_DATA_DIR"), folder);
    }
    const QStringList before = tree(watched);

    ClientRun client(m_sim, env, QStringList(), over);
    QTRY_VERIFY2_WITH_TIMEOUT(client.said("DataFolderNotice::show - "), client.log.constData(), kStartMs);
    // The words as the window shows them, in the system's language: the
    // user's own choice lies in the refused folder.
    const QString said = QString::fromUtf8(client.log);
    const int at = said.indexOf(QStringLiteral("DataFolderNotice::show - "));
    const QString words = said.mid(at, said.indexOf(QLatin1Char('\n'), at) - at);
    QVERIFY2(words.contains(title), qPrintable(words));
    QVERIFY2(words.contains(why), qPrintable(words));
    QVERIFY2(words.contains(shown), qPrintable(words));
    QVERIFY2(cause.isEmpty() || words.contains(cause), qPrintable(words));
    QVERIFY2(client.said("main - the data folder is refused"), client.log.constData());

    // It waits for the user; a quit asked by signal ends it at once.
    QCOMPARE(client.process.state(), QProcess::Running);
    QVERIFY(::kill(static_cast<pid_t>(client.process.processId()), SIGTERM) == 0);
    QVERIFY2(client.process.waitForFinished(kWaitMs), client.log.constData());
    client.said("");
    QCOMPARE(client.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(client.process.exitCode(), 1);

    // Nothing made, changed or opened there, and nothing went to any server.
    QCOMPARE(tree(watched), before);
    if (fifo)
        QVERIFY2(!fifo->released(), "the client waited on the FIFO in the refused folder");
    QVERIFY2(m_sim.requests().isEmpty(), client.log.constData());
    QVERIFY2(!client.said("ZandorilSdk::init"), client.log.constData());
    if (!linked.isEmpty())
        QCOMPARE(QFileInfo(folder).symLinkTarget(), linked);
}

void TestDataFolder::linkedFolderIsTheUsers_data()
{
    QTest::addColumn<mode_t>("above");   // the rights of the folder above the one linked to
    QTest::newRow("under a folder of the user's") << mode_t(0755);
    QTest::newRow("under a folder others may write, sticky") << mode_t(01777);
}

// The user moved the data folder to another disk and put a link to it at its
// name: the client starts on it with what an earlier run left there (the
// language, this computer's key, the account, the download folder, a queued
// download), writes its log there, and the link is still the link.
void TestDataFolder::linkedFolderIsTheUsers()
{
    QFETCH(mode_t, above);
    IsolatedClientEnv env;
    QVERIFY(env.isReady());
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    const QString moved = disk.filePath(QStringLiteral("moved"));
    const QString folder = moved + QStringLiteral("/zandoril");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(::chmod(QFile::encodeName(moved).constData(), above) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    const QString downloads = disk.filePath(QStringLiteral("Downloads"));
    const QByteArray settings = "[Environment]\nApp=1\nLang=zh_CN\nDeviceUUID=0123456789abcdef0123456789abcdef\n"
                                "DownPath=" + QFile::encodeName(downloads) + "\n[QuorVella]\naccount=13800000000\n";
    {
        QFile ini(folder + QStringLiteral("/config.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly) && ini.write(settings) == settings.size());
    }
    const QString dbPath = folder + QStringLiteral("/quorvella.db");
    {
        DBHelp db(0, dbPath);
        QVERIFY(db.isInitDB());
        DownFileInfo row;
        row.fileId = 42;
        row.fileName = QStringLiteral("report.pdf");
        row.accessId = QStringLiteral("a1");
        row.deviceId = QStringLiteral("d1");
        row.savePath = downloads;
        row.fileSize = 1000;
        QVERIFY(db.addDownFile(row));
    }
    QVERIFY(QDir(env.dataDir()).removeRecursively());
    QVERIFY(QFile::link(folder, env.dataDir()));

    ClientRun client(m_sim, env);
    QTRY_VERIFY2_WITH_TIMEOUT(client.said("main - app home dir:"), client.log.constData(), kStartMs);
    QTRY_VERIFY2_WITH_TIMEOUT(!clientLog(env).isEmpty(), client.log.constData(), kStartMs);
    QVERIFY(::kill(static_cast<pid_t>(client.process.processId()), SIGTERM) == 0);
    QVERIFY2(client.process.waitForFinished(kWaitMs), client.log.constData());
    client.said("");
    const QByteArray log = clientLog(env);

    // It used the folder as it was: its language, its database, its log.
    QVERIFY2(log.contains("zandoril_ui_zh_CN"), log.constData());
    QVERIFY2(log.contains(QFile::encodeName(dbPath)), log.constData());
    QVERIFY(!QDir(folder + QStringLiteral("/logs")).entryList(QDir::Files).isEmpty());
    // The link stays the user's link, and what the folder held is still there.
    QCOMPARE(QFileInfo(env.dataDir()).symLinkTarget(), folder);
    const QSettings kept(folder + QStringLiteral("/config.ini"), QSettings::IniFormat);
    QCOMPARE(kept.value(QStringLiteral("Environment/Lang")).toString(), QStringLiteral("zh_CN"));
    QCOMPARE(kept.value(QStringLiteral("Environment/DeviceUUID")).toString(),
             QStringLiteral("0123456789abcdef0123456789abcdef"));
    QCOMPARE(kept.value(QStringLiteral("Environment/DownPath")).toString(), downloads);
    QCOMPARE(kept.value(QStringLiteral("QuorVella/account")).toString(), QStringLiteral("13800000000"));
    DBHelp db(0, dbPath);
    int queued = -1;
    QVERIFY(db.getDownFileTotalNum(QStringLiteral("a1"), QStringLiteral("d1"), queued));
    QCOMPARE(queued, 1);
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
