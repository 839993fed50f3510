// The client started on its own data folder with something planted where it
// keeps its folders and its settings file (a link to the user's files, a FIFO,
// a folder of another user's): what it writes and removes stays in what it
// made, and a FIFO never holds its start.

#include "../db/dbtestutil.h"
#include "clientenv.h"
#include "devicesimfixture.h"
#include "plantedfifo.h"

#include "models/user/cconfig.h"
#include "storages/dbhelp.h"
#include "storages/zandorilsdk.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kStartMs = 30000;
constexpr int kFifoBoundMs = 8000;
constexpr uid_t kNobody = 65534;
// Shaped like the client's own cache names: even these are left where they are not its own.
const QString kThumbShaped = QString(40, QLatin1Char('a'));
const QString kLogShaped = QStringLiteral("zr_2001-01-01_00_00_00_log.txt");

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

struct stat lstatOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

// The user's folder elsewhere that a link points at.
class UserFolder {
public:
    UserFolder()
    {
        m_ok = m_dir.isValid() && writeFile(path("thesis.odt"), "chapter one") &&
               writeFile(path("tax-2026.pdf"), "%PDF") && writeFile(path("holiday.jpg"), "jpeg") &&
               writeFile(path(kThumbShaped), "shaped") && writeFile(path(kLogShaped), "shaped");
    }
    bool isReady() const { return m_ok; }
    QString path(const QString& name = QString()) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }
    // Every file as it was, and nothing added.
    void verifyUntouched() const
    {
        QCOMPARE(QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
                 (QStringList{kThumbShaped, "holiday.jpg", "tax-2026.pdf", "thesis.odt", kLogShaped}));
        QCOMPARE(readFile(path("thesis.odt")), QByteArray("chapter one"));
        QCOMPARE(readFile(path("holiday.jpg")), QByteArray("jpeg"));
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// The real client in its own folders, with what it writes to standard error.
class StartedClient {
public:
    StartedClient(const IsolatedClientEnv& env, const DeviceSimFixture& sim)
    {
        QProcessEnvironment e = env.environment(sim.cloudHost(), sim.wsUrl());
        e.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zandoril.*.debug=true"));
        m_process.setProcessEnvironment(e);
        m_process.start(QStringLiteral(ZR_CLIENT_PATH), QStringList());
    }
    ~StartedClient()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    QString errors()
    {
        m_errors += QString::fromUtf8(m_process.readAllStandardError());
        return m_errors;
    }
    // Once the log is set up: the settings and the folders are in use by then.
    bool hasLogged() { return errors().contains(QLatin1String("ZandorilSdk::logging - logfile")); }
    // Once the database opened and was looked at whole, or did not open.
    bool databaseSettled()
    {
        const QString text = errors();
        return text.contains(QLatin1String("DBHelp::checkIntact - ")) ||
               text.contains(QLatin1String("ZandorilSdk::reportDatabaseFailure"));
    }
    // Ends through the quit routine, so that the settings are saved on the way out.
    bool quit()
    {
        m_process.terminate();
        return m_process.waitForFinished(15000);
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QString m_errors;
};

// A database of an earlier start, with a table of the test's that the client never writes.
bool seedDatabase(const QString& path)
{
    { DBHelp seed(0, path); if (!seed.isInitDB()) return false; }
    RawDb raw(path);
    return raw.exec("CREATE TABLE kept_rows (x)") && raw.exec("INSERT INTO kept_rows VALUES (1)");
}

} // namespace

class TstAppObjectPlanted : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startOnAPlantedLogFolder_data();
    void startOnAPlantedLogFolder();
    void startOnAPlantedSettingsFile_data();
    void startOnAPlantedSettingsFile();
    void settingsSavedAfterALinkTookTheirName();
    void startOnAPlantedDatabase_data();
    void startOnAPlantedDatabase();
    void clearingTheCacheStaysInItsOwnFolders_data();
    void clearingTheCacheStaysInItsOwnFolders();
    void clearingTheCacheRemovesOnlyItsOwnNames();
    void cacheSizeCountsOnlyItsOwnFiles_data();
    void cacheSizeCountsOnlyItsOwnFiles();

private:
    // A data folder of its own for the application object of this process.
    bool useFreshData();

    DeviceSimFixture m_sim;
    std::unique_ptr<QTemporaryDir> m_data;
};

void TstAppObjectPlanted::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
}

bool TstAppObjectPlanted::useFreshData()
{
    m_data = std::make_unique<QTemporaryDir>();
    if (!m_data->isValid())
        return false;
    useTestServices(m_data->path(), m_sim.cloudHost(), m_sim.wsUrl());
    DBHelp::setDefaultFilePath(m_data->filePath("quorvella.db"));
    QSettings settings(CConfig::filePath(), QSettings::IniFormat);
    settings.setValue("Environment/App", 1);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void TstAppObjectPlanted::startOnAPlantedLogFolder_data()
{
    QTest::addColumn<QString>("plant");
    QTest::newRow("a link to the user's folder") << "link";
    QTest::newRow("a folder of another user's") << "other user";
}

// "logs" taken by a link to the user's documents, or by another user's
// folder: the client neither cleans nor writes there, and says so.
void TstAppObjectPlanted::startOnAPlantedLogFolder()
{
    QFETCH(QString, plant);
    if (plant == "other user" && ::geteuid() != 0)
        QSKIP("only root can hand a folder to another user");
    IsolatedClientEnv env("[Environment]\nApp=1\n");
    QVERIFY(env.isReady());
    UserFolder user;
    QVERIFY(user.isReady());
    const QString logs = env.dataDir() + "/logs";
    if (plant == "link") {
        QVERIFY(QFile::link(user.path(), logs));
    } else {
        QVERIFY(QDir().mkpath(logs));
        QVERIFY(writeFile(logs + "/theirs.txt", "theirs"));
        QVERIFY(::chown(QFile::encodeName(logs).constData(), kNobody, kNobody) == 0);
    }

    StartedClient client(env, m_sim);
    QTRY_VERIFY_WITH_TIMEOUT(client.hasLogged(), kStartMs);
    QVERIFY(client.quit());

    user.verifyUntouched();
    const QString errors = client.errors();
    QVERIFY2(errors.contains("not the client's own") && errors.contains(logs), qPrintable(errors));
    const struct stat st = lstatOf(logs);
    if (plant == "link") {
        // A fresh folder of the client's own took the link's place, and the log is there.
        QVERIFY2(S_ISDIR(st.st_mode) && st.st_uid == ::geteuid(), "the log folder is not the client's own");
        const QStringList written = QDir(logs).entryList({"zr_*_log.txt"}, QDir::Files);
        QCOMPARE(written.size(), 1);
        QVERIFY(readFile(logs + "/" + written.first()).contains("not the client's own"));
    } else {
        QCOMPARE(QDir(logs).entryList(QDir::Files), QStringList{"theirs.txt"});
        QVERIFY(::chown(QFile::encodeName(logs).constData(), ::geteuid(), ::getegid()) == 0);
    }
}

void TstAppObjectPlanted::startOnAPlantedSettingsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("a link to the user's notes") << "link" << "config.ini";
    QTest::newRow("a second name of the user's notes") << "hard link" << "config.ini";
    QTest::newRow("a FIFO") << "fifo" << "config.ini";
    QTest::newRow("a FIFO where the settings take their lock") << "fifo" << "config.ini.lock";
}

// config.ini taken by something other than the client's own file: the start
// does not wait, the user's file stays as it was, and the settings go into a
// fresh owner-only file.
void TstAppObjectPlanted::startOnAPlantedSettingsFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    IsolatedClientEnv env;
    QVERIFY(env.isReady());
    UserFolder user;
    QVERIFY(user.isReady());
    const QString notes = user.path("notes.txt");
    QVERIFY(writeFile(notes, "my notes\n"));
    const int notesMode = int(lstatOf(notes).st_mode & 07777);
    const QString config = env.dataDir() + "/config.ini";
    PlantedEntry planted(kind, notes, env.dataDir() + "/" + name, kFifoBoundMs);
    QVERIFY(planted.made());

    StartedClient client(env, m_sim);
    QTRY_VERIFY_WITH_TIMEOUT(client.hasLogged(), kStartMs);
    QVERIFY(client.quit());
    QVERIFY2(!planted.waitedOn(), "the client waited on a FIFO");

    QCOMPARE(readFile(notes), QByteArray("my notes\n"));
    QCOMPARE(int(lstatOf(notes).st_mode & 07777), notesMode);
    const struct stat st = lstatOf(config);
    QVERIFY2(S_ISREG(st.st_mode) && st.st_nlink == 1, "config.ini is not a file of the client's own");
    QCOMPARE(int(st.st_mode & 0777), 0600);
    QCOMPARE(QSettings(config, QSettings::IniFormat).value("Environment/App").toInt(), 2);
    if (name == "config.ini")
        QVERIFY2(client.errors().contains("not the client's own"), qPrintable(client.errors()));
}

// A link that takes the settings file's name while the client runs: the next
// save makes a fresh file, never writes through it.
void TstAppObjectPlanted::settingsSavedAfterALinkTookTheirName()
{
    QVERIFY(useFreshData());
    UserFolder user;
    QVERIFY(user.isReady());
    const QString notes = user.path("notes.txt");
    QVERIFY(writeFile(notes, "my notes\n"));
    {
        CConfig config;
        QVERIFY(QFile::remove(CConfig::filePath()));
        QVERIFY(QFile::link(notes, CConfig::filePath()));
        config.setAppLanguage("en");
        QCoreApplication::processEvents();
    }
    QCOMPARE(readFile(notes), QByteArray("my notes\n"));
    QVERIFY(S_ISREG(lstatOf(CConfig::filePath()).st_mode));
    QCOMPARE(QSettings(CConfig::filePath(), QSettings::IniFormat).value("Environment/Lang").toString(),
             QStringLiteral("en"));
}

void TstAppObjectPlanted::startOnAPlantedDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    // The database file itself: a fresh one takes its place.
    QTest::newRow("a link to the user's notes") << "link" << "quorvella.db";
    QTest::newRow("a link to a file the user has not made") << "dangling link" << "quorvella.db";
    QTest::newRow("a second name of the user's notes") << "hard link" << "quorvella.db";
    QTest::newRow("a FIFO") << "fifo" << "quorvella.db";
    QTest::newRow("a folder of the user's") << "folder" << "quorvella.db";
    // A side file beside the database of an earlier start, which stays.
    QTest::newRow("the log beside it, a link to the user's notes") << "link" << "quorvella.db-wal";
    QTest::newRow("the log's index, a link to the user's notes") << "link" << "quorvella.db-shm";
    QTest::newRow("the journal, a FIFO") << "fifo" << "quorvella.db-journal";
}

// quorvella.db, or a file SQLite keeps beside it, taken by something other
// than the client's own file: the start does not wait, the user's file stays
// as it was, and the client works on a database of its own.
void TstAppObjectPlanted::startOnAPlantedDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    IsolatedClientEnv env("[Environment]\nApp=1\n");
    QVERIFY(env.isReady());
    UserFolder user;
    QVERIFY(user.isReady());
    const QString notes = user.path("notes.txt");
    QVERIFY(writeFile(notes, "my notes\n"));
    QVERIFY(::chmod(QFile::encodeName(notes).constData(), 0644) == 0);
    const QString db = env.dataDir() + "/quorvella.db";
    const bool sideFile = name != "quorvella.db";
    if (sideFile)
        QVERIFY(seedDatabase(db));
    const QString planted = env.dataDir() + "/" + name;
    std::unique_ptr<PlantedEntry> entry;
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(planted) && writeFile(planted + "/mine.txt", "mine"));
    } else {
        entry.reset(new PlantedEntry(kind == "dangling link" ? "link" : kind,
                                     kind == "dangling link" ? user.path("later.txt") : notes, planted, kFifoBoundMs));
        QVERIFY(entry->made());
    }

    StartedClient client(env, m_sim);
    QTRY_VERIFY_WITH_TIMEOUT(client.databaseSettled(), kStartMs);
    QVERIFY(client.quit());
    QVERIFY2(!entry || !entry->waitedOn(), "the client waited on a FIFO");

    QCOMPARE(readFile(notes), QByteArray("my notes\n"));
    QCOMPARE(int(lstatOf(notes).st_mode & 07777), 0644);
    QCOMPARE(int(lstatOf(notes).st_nlink), 1);
    QVERIFY(!QFile::exists(user.path("later.txt")));
    const QString errors = client.errors();
    QVERIFY2(errors.contains("not the client's own") && errors.contains(planted), qPrintable(errors));
    QVERIFY2(!errors.contains("did not open"), qPrintable(errors));
    const struct stat st = lstatOf(db);
    QVERIFY2(S_ISREG(st.st_mode) && st.st_nlink == 1, "quorvella.db is not a file of the client's own");
    QCOMPARE(int(st.st_mode & 0777), 0600);
    RawDb raw(db);
    QCOMPARE(raw.count("qv_app"), 1);
    // The rows of the earlier start are there, or the earlier file was not.
    QCOMPARE(raw.count("kept_rows"), sideFile ? 1 : 0);
    if (kind == "folder") {
        // Set aside whole, beside the database.
        const QStringList aside = QDir(env.dataDir()).entryList({"quorvella.db?*"}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(env.dataDir() + "/" + aside.first() + "/mine.txt"), QByteArray("mine"));
    }
}

void TstAppObjectPlanted::clearingTheCacheStaysInItsOwnFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("made"); // the start makes it, as a folder of the client's own
    QTest::newRow("cache") << "cache" << true;
    QTest::newRow("cache/thumbs") << "cache/thumbs" << true;
    QTest::newRow("cache/thumbs/small") << "cache/thumbs/small" << true;
    QTest::newRow("cache/medias") << "cache/medias" << false;
    QTest::newRow("logs") << "logs" << false;
    QTest::newRow("crashes") << "crashes" << false;
    QTest::newRow("appver") << "appver" << false;
    QTest::newRow("tmp") << "tmp" << true;
    QTest::newRow("headImg") << "headImg" << true;
}

// A folder of the client's (one that the cache clearing empties, or that
// the start makes) is a link to the user's folder: the folders the start
// makes are its own again, and the user's files stay.
void TstAppObjectPlanted::clearingTheCacheStaysInItsOwnFolders()
{
    QFETCH(QString, folder);
    QFETCH(bool, made);
    QVERIFY(useFreshData());
    UserFolder user;
    QVERIFY(user.isReady());
    const QString planted = m_data->filePath(folder);
    QVERIFY(QDir().mkpath(QFileInfo(planted).path()));
    QVERIFY(QFile::link(user.path(), planted));
    {
        ZandorilSdk sdk;
        sdk.init(nullptr);
        sdk.clearCached();
    }
    user.verifyUntouched();
    if (made) {
        const struct stat st = lstatOf(planted);
        QVERIFY2(S_ISDIR(st.st_mode) && st.st_uid == ::geteuid(), "the folder is not the client's own");
    }
}

// Only what the client names as its own goes from its folders; a user's file
// there, or a folder, stays.
void TstAppObjectPlanted::clearingTheCacheRemovesOnlyItsOwnNames()
{
    QVERIFY(useFreshData());
    const QString small = m_data->filePath("cache/thumbs/small");
    const QString logs = m_data->filePath("logs");
    QVERIFY(QDir().mkpath(small + "/folder") && QDir().mkpath(logs));
    QVERIFY(writeFile(small + "/" + kThumbShaped, "thumb") && writeFile(small + "/notes.txt", "mine"));
    QVERIFY(writeFile(logs + "/" + kLogShaped, "log") && writeFile(logs + "/notes.txt", "mine"));
    {
        ZandorilSdk sdk;
        sdk.init(nullptr);
        sdk.clearCached();
    }
    QCOMPARE(QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"folder", "notes.txt"}));
    QCOMPARE(QDir(logs).entryList(QDir::Files), QStringList{"notes.txt"});
}

void TstAppObjectPlanted::cacheSizeCountsOnlyItsOwnFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("where");
    QTest::newRow("a link to the user's big folder") << "folder link" << "cache/thumbs/small";
    QTest::newRow("a link to the user's big folder, deep in the cache") << "folder link" << "cache/medias/a/b";
    QTest::newRow("a link to the user's big file") << "file link" << "cache/thumbs/medium";
}

// The size that Settings shows and "Clear" frees counts the files in the
// cache's own folders: what a link there names (a big folder of the user's,
// or the whole disk) is not the cache's.
void TstAppObjectPlanted::cacheSizeCountsOnlyItsOwnFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, where);
    QVERIFY(useFreshData());
    QTemporaryDir user;
    QVERIFY(user.isValid());
    const QByteArray big(4 * 1024 * 1024, 'b');
    QVERIFY(QDir().mkpath(user.filePath("videos")) && writeFile(user.filePath("videos/film.mkv"), big));
    const QString own = m_data->filePath("cache/thumbs/small/" + kThumbShaped);
    QVERIFY(QDir().mkpath(QFileInfo(own).path()) && writeFile(own, QByteArray(1000, 't')));
    const QString folder = m_data->filePath(where);
    QVERIFY(QDir().mkpath(folder));
    const QString planted = folder + "/planted";
    QVERIFY(QFile::link(user.filePath(kind == "folder link" ? "videos" : "videos/film.mkv"), planted));

    ZandorilSdk sdk;
    sdk.init(nullptr);
    QSignalSpy changed(&sdk, &ZandorilSdk::cachedSizeChanged);
    sdk.calcCached();
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(sdk.cachedSize(), 1000.0);
    QCOMPARE(readFile(user.filePath("videos/film.mkv")), big);
}

QTEST_MAIN(TstAppObjectPlanted)
#include "tst_appobject_planted.moc"
