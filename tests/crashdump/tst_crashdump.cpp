// The crash-dump handler and its uploader: a real crash in a child process
// leaves a minidump that the crash library's stack walker reads back to the
// crashing function, and dumps are posted to the test device server's
// crash-report endpoint as the three-part form, deleted only once accepted.
#include "devicesimfixture.h"
#include "plantedfifo.h"

#include "crashdump/qbreakpadhandler.h"
#include "crashdump/qbreakpadhttpuploader.h"
#include "crashdump/singleton.h"
#include "storages/zandorilsdk.h"
#include "utils/utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <unistd.h>

namespace {

// Set as the application version in initTestCase() and expected back in the "ver" field and the
// user agent of a post. It is unrelated to the handler's own version text, which versionText()
// checks.
const char kVersion[] = "7.1.2";
constexpr int kToolTimeoutMs = 60000;

// Replaces whatever the file held. A short write counts as a failure, and the file is closed when
// the local object goes out of scope, so callers can hand the path on at once.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// bounded(256) excludes its limit, so the values run from 0 to 255. Zero bytes and line breaks can
// occur, so a form body handled as text would show up in the hash comparison.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Lower-case hex, the form in which the tests compare it with the "sha256" value the test server
// reports.
QString sha256(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Runs a tool to its end; its standard output, or empty (with a failure
// message in error) when it did not run or did not succeed.
QByteArray run(const QString& program, const QStringList& arguments, QString& error)
{
    QProcess process;
    process.start(program, arguments);
    // The order matters: waitForFinished() is also false when the program could not start, and the
    // exit code means something only after a normal exit. A tool still running at the timeout is
    // killed when process is destroyed.
    if (!process.waitForFinished(kToolTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error = program + " failed: " + process.errorString() + " " + QString::fromLocal8Bit(process.readAllStandardError());
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// Runs the crasher with arguments in a child process, the crash going to
// the handler even in sanitizer builds (whose sanitizer would take it as its
// own and end the process itself). Its standard error, or a failure in error.
bool crash(const QStringList& arguments, QString& out, QString& error)
{
    QProcess crasher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ASAN_OPTIONS", "TSAN_OPTIONS"}) {
        // Appended rather than set, so options already in the environment stay: "a=1" becomes
        // "a=1:handle_segv=0", and an unset variable becomes just "handle_segv=0". Without this
        // the sanitizer's own handler could take the signal.
        const QString options = env.value(QLatin1String(name));
        env.insert(QLatin1String(name), options + (options.isEmpty() ? "" : ":") + "handle_segv=0");
    }
    crasher.setProcessEnvironment(env);
    crasher.start(QStringLiteral(ZR_CRASHER_PATH), arguments);
    if (!crasher.waitForFinished(kToolTimeoutMs)) {
        error = crasher.errorString();
        return false;
    }
    // Read before the exit status is checked, so that the failure text below can include what the
    // child printed. The child's own early exits are 2 (no folder given), 3 (handler not
    // installed) and 4 (folder swap failed).
    out = QString::fromLocal8Bit(crasher.readAllStandardError());
    // Writing a dump is not enough to pass: the child must also end by the signal. A handler that
    // swallowed the crash and let the process exit normally is reported here as "no crash".
    if (crasher.exitStatus() != QProcess::CrashExit) {
        error = QStringLiteral("no crash (exit code %1): ").arg(crasher.exitCode()) + out;
        return false;
    }
    return true;
}

// Bare names, not paths, sorted by name. A folder that does not exist gives an empty list, so
// callers compare the size before they use the first entry.
QStringList dumpsIn(const QString& folder)
{
    return QDir(folder).entryList({"*.dmp"}, QDir::Files);
}

} // namespace

// The tests share one simulated server and one data folder for the whole run, while handlers,
// uploaders and dump folders are mostly local to a test. Because init() empties the server's list
// of reports, a test can compare exact post counts. Uploads finish only while the event loop runs,
// so tests start one, then wait on the finished signal or poll for the file to disappear.
class TstCrashdump : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void versionText();
    void uploadAddressKeepsOnlyValidOnes_data();
    void uploadAddressKeepsOnlyValidOnes();
    void dumpFolderFromRelativeAndAbsolutePaths_data();
    void dumpFolderFromRelativeAndAbsolutePaths();
    void dumpListHoldsOnlyDumps();
    void applicationObjectInstallsIntoItsDataFolder();

    void uploadDeletesOnlyAcceptedDumps_data();
    void uploadDeletesOnlyAcceptedDumps();
    void acceptedDumpGoesOnlyFromItsOwnFolder_data();
    void acceptedDumpGoesOnlyFromItsOwnFolder();
    void uploadOfAMissingFileSendsNothing();
    void uploadRefusesWhatIsNotItsOwnDump_data();
    void uploadRefusesWhatIsNotItsOwnDump();
    void sendDumpsPostsEveryDumpAndNothingElse();

    void crashWritesADumpTheStackWalkerReads();
    void crashAfterTheFolderWasSwappedDumpsIntoTheHeldOne();

private:
    // Asks the server afresh on each call, so the result is a snapshot: call it after the upload
    // has finished. Refused posts are listed too, with "accepted" false.
    QJsonArray posts() { return m_sim.control("crash/reports").value("data").toArray(); }
    // The query picks the server's answer: "?status=500" makes the post fail with that status, and
    // an empty query gets it accepted.
    QString reportUrl(const QString& query = QString()) const { return m_sim.cloudUrl() + "/crash/report" + query; }

    DeviceSimFixture m_sim;
    // Lives as long as the test object, because the singleton handler keeps a dump folder inside
    // it after its test has ended.
    QTemporaryDir m_data;
};

void TstCrashdump::initTestCase()
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    // The tests give the uploader only an address, so the settings for reaching the test server
    // have to come from the process-wide default. This follows start(), since the fixture supplies
    // the configuration, and precedes the first upload.
    QSslConfiguration::setDefaultConfiguration(m_sim.sslConfiguration());
    // Has to be set before ZandorilSdk::crashlog() runs:
    // applicationObjectInstallsIntoItsDataFolder() expects the dump folder below this path.
    qputenv("ZR_DATA_DIR", m_data.path().toUtf8());
}

void TstCrashdump::init()
{
    // Qt Test calls init() before each test function and again before each data row, so the posts
    // of one row are not counted in the next.
    QVERIFY(m_sim.control("crash/reports/clear").value("code").toInt() == 1);
}

void TstCrashdump::versionText()
{
    QCOMPARE(QBreakpadHandler::version(), QStringLiteral("0.4.0"));
}

void TstCrashdump::uploadAddressKeepsOnlyValidOnes_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none set") << QStringList() << "";
    QTest::newRow("one valid") << QStringList{"https://crash.example.test/submit"}
                               << "https://crash.example.test/submit";
    QTest::newRow("empty keeps the previous") << QStringList{"https://crash.example.test/submit", ""}
                                              << "https://crash.example.test/submit";
    // The second address lacks the closing bracket of its IPv6 host, which makes the QUrl invalid.
    // The handler has to ignore it rather than clear the address it already has.
    QTest::newRow("invalid keeps the previous") << QStringList{"https://crash.example.test/submit", "http://[::1"}
                                                << "https://crash.example.test/submit";
    QTest::newRow("a later valid one replaces") << QStringList{"https://a.example.test/", "https://b.example.test/"}
                                                << "https://b.example.test/";
}

void TstCrashdump::uploadAddressKeepsOnlyValidOnes()
{
    QFETCH(QStringList, set);
    QFETCH(QString, expected);
    // One handler takes the whole list in turn, so the final address shows whether a rejected one
    // left the earlier one in place.
    QBreakpadHandler handler;
    for (const QString& url : set)
        handler.setUploadUrl(QUrl(url));
    QCOMPARE(handler.uploadUrl(), expected);
}

void TstCrashdump::dumpFolderFromRelativeAndAbsolutePaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");   // %APP% the executable's folder, %TMP% a temporary folder
    QTest::newRow("relative") << "zr-test-dumps" << "%APP%/zr-test-dumps";
    // Worked through: "./" drops out, ".." cancels the first "zr-test-dumps", and the double slash
    // collapses, which leaves "zr-test-dumps/inner" below the executable's folder.
    QTest::newRow("relative, not clean") << "./zr-test-dumps/../zr-test-dumps//inner"
                                         << "%APP%/zr-test-dumps/inner";
    QTest::newRow("absolute") << "%TMP%/dumps/31319" << "%TMP%/dumps/31319";
}

void TstCrashdump::dumpFolderFromRelativeAndAbsolutePaths()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    const QString app = QCoreApplication::applicationDirPath();
    // The placeholders are filled in here because the temporary folder exists only once the row
    // runs. In path only %TMP% is replaced, since the relative rows must reach the handler still
    // relative.
    path.replace("%TMP%", tmp.path());
    expected.replace("%TMP%", tmp.path()).replace("%APP%", app);
    {
        // The inner scope destroys the handler before the folder it was given is removed below.
        QBreakpadHandler handler;
        handler.setDumpPath(path);
        QCOMPARE(handler.dumpPath(), expected);
        // Nothing in the test creates this folder, so its existence shows that setDumpPath() made
        // it, inner levels included.
        QVERIFY(QFileInfo(expected).isDir());
        QCOMPARE(handler.isInstalled(), QBreakpadHandler::crashLibraryAvailable());
    }
    // The relative rows leave their folder beside the executable, outside any temporary folder.
    // For the absolute row there is nothing to remove.
    QDir(app + "/zr-test-dumps").removeRecursively();
}

void TstCrashdump::dumpListHoldsOnlyDumps()
{
    QTemporaryDir dir;
    QBreakpadHandler handler;
    QVERIFY(handler.dumpFileList().isEmpty());
    handler.sendDumps();   // no folder yet: nothing happens
    // Near misses of the pattern: "c.dmp.part" does not end in ".dmp", and "dmp" has no dot. The
    // contents are a single "x", so the listing must go by name and not look for a real dump.
    for (const char* name : {"b.dmp", "A.dmp", "notes.txt", "c.dmp.part", "dmp"})
        QVERIFY(writeFile(dir.filePath(name), "x"));
    // A folder whose name fits the pattern, so the list has to check the kind of entry as well as
    // the name.
    QVERIFY(QDir(dir.path()).mkdir("folder.dmp"));
    handler.setDumpPath(dir.path());
    // "b.dmp" was written first, so the expected order comes from sorting by name, not from
    // creation.
    QCOMPARE(handler.dumpFileList(), (QStringList{"A.dmp", "b.dmp"}));
}

void TstCrashdump::applicationObjectInstallsIntoItsDataFolder()
{
    ZandorilSdk::crashlog();
    QBreakpadHandler* handler = Singleton<QBreakpadHandler>::instance();
    // Two calls must return the same object: the path and state checked below are those of the
    // handler that crashlog() set up.
    QCOMPARE(handler, Singleton<QBreakpadHandler>::instance());
    const QString expected = QDir(m_data.path()).absoluteFilePath("crashes/31319");
    QCOMPARE(handler->dumpPath(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(handler->isInstalled(), QBreakpadHandler::crashLibraryAvailable());
}

void TstCrashdump::uploadDeletesOnlyAcceptedDumps_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << "" << true;
    QTest::newRow("server error") << "?status=500" << false;
    QTest::newRow("refused") << "?status=403" << false;
    // A redirect is not an error status, so an uploader that only looked for errors would delete a
    // dump nobody had stored.
    QTest::newRow("a redirect is no acceptance") << "?status=302" << false;
}

void TstCrashdump::uploadDeletesOnlyAcceptedDumps()
{
    QFETCH(QString, query);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    // 49159 bytes, not a multiple of 1024, so a lost or padded last block would change both the
    // size and the hash compared below.
    const QByteArray dump = randomBytes(48 * 1024 + 7);
    const QString path = dir.filePath("9a1c3e52-0b7d-4c1e-a4b2-5f0e2d6c7b81.dmp");
    QVERIFY(writeFile(path, dump));

    QBreakpadHttpUploader uploader(QUrl(reportUrl(query)));
    QCOMPARE(uploader.remoteUrl(), reportUrl(query));
    // The spy has to be connected before the upload starts. uploadDump() only begins the post, and
    // the result arrives through the event loop that finished.wait() runs.
    QSignalSpy finished(&uploader, &QBreakpadHttpUploader::finished);
    QVERIFY(uploader.uploadDump(path));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    // Checked as soon as the signal has arrived, so an accepted dump must already be deleted by
    // the time finished is emitted.
    QCOMPARE(QFileInfo::exists(path), !accepted);
    if (accepted)
        QCOMPARE(finished.first().first().toString(), QStringLiteral("CrashID=bp-1"));

    const QJsonArray received = posts();
    // A refused post reaches the server as well, so there is exactly one entry in every row, and
    // the field checks below hold for failures too.
    QCOMPARE(received.size(), 1);
    const QJsonObject post = received.first().toObject();
    QCOMPARE(post.value("accepted").toBool(), accepted);
    QCOMPARE(post.value("prod").toString(), QCoreApplication::applicationName());
    QCOMPARE(post.value("ver").toString(), QString::fromLatin1(kVersion));
    // The whole array is compared, so an additional form field fails the test just as a missing
    // one does.
    QCOMPARE(post.value("fields").toArray(), (QJsonArray{"prod", "upload_file_minidump", "ver"}));
    QCOMPARE(post.value("fileName").toString(), QFileInfo(path).fileName());
    QCOMPARE(post.value("contentType").toString(), QStringLiteral("application/octet-stream"));
    QCOMPARE(post.value("size").toInt(), dump.size());
    QCOMPARE(post.value("sha256").toString(), sha256(dump));
    QCOMPARE(post.value("userAgent").toString(), QCoreApplication::applicationName() + "/" + kVersion);

    // Idle again: a second dump goes through the same uploader.
    const QString second = dir.filePath("second.dmp");
    QVERIFY(writeFile(second, "second"));
    // Goes to the same address with the same query, so its outcome matches the first. The return
    // value shows that a failed post also leaves the uploader ready for another.
    QVERIFY(uploader.uploadDump(second));
    QVERIFY(finished.wait(20000));
    QCOMPARE(QFileInfo::exists(second), !accepted);
}

void TstCrashdump::acceptedDumpGoesOnlyFromItsOwnFolder_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("a link to the user's folder") << "link";
    QTest::newRow("a folder of another user's") << "other user";
}

// The dump folder taken by something else while the dump is on its way (a
// link, another user's folder under the same name): the accepted dump's
// removal reaches nothing there.
void TstCrashdump::acceptedDumpGoesOnlyFromItsOwnFolder()
{
    QFETCH(QString, planted);
    QTemporaryDir dir;
    const QString folder = dir.filePath("crashes");
    const QString name = "9a1c3e52-0b7d-4c1e-a4b2-5f0e2d6c7b81.dmp";
    QVERIFY(QDir().mkdir(folder) && writeFile(folder + "/" + name, randomBytes(4096)));
    // Braces are needed here: with parentheses and the empty argument list of reportUrl(), the
    // line would declare a function instead of creating an uploader.
    QBreakpadHttpUploader uploader{QUrl(reportUrl())};
    QSignalSpy finished(&uploader, &QBreakpadHttpUploader::finished);
    QVERIFY(uploader.uploadDump(folder + "/" + name));

    // No event loop has run since uploadDump() returned, so the uploader cannot have handled the
    // reply yet. The swap therefore falls between the start of the post and the removal of the
    // dump.
    QVERIFY(QDir().rename(folder, folder + ".gone"));
    const QString user = dir.filePath("user");
    QVERIFY(QDir().mkdir(user));
    // Where the user's file really lies: behind the link in the first row, directly in the newly
    // made folder in the second. Either way the dump's old path now leads to it.
    const QString there = planted == "link" ? user : folder;
    if (planted == "link")
        QVERIFY(QFile::link(user, folder));
    else
        QVERIFY(QDir().mkdir(folder));
    QVERIFY(writeFile(there + "/" + name, "the user's"));
    // Ownership changes only after the file is in place. Giving a folder away needs the privilege
    // to do so; without it chown() fails, and so does this row.
    if (planted != "link")
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
    QVERIFY(finished.wait(20000));

    // Confirms that the server accepted the dump. Had it refused, the user's file would survive
    // simply because no removal was due, and the check below would prove nothing.
    QCOMPARE(finished.first().first().toString(), QStringLiteral("CrashID=bp-1"));
    QFile kept(there + "/" + name);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the user's"));
}

void TstCrashdump::uploadOfAMissingFileSendsNothing()
{
    QTemporaryDir dir;
    QBreakpadHttpUploader uploader{QUrl(reportUrl())};
    QSignalSpy finished(&uploader, &QBreakpadHttpUploader::finished);
    QVERIFY(!uploader.uploadDump(dir.filePath("gone.dmp")));
    // A post under way takes no second one.
    QVERIFY(writeFile(dir.filePath("a.dmp"), "a"));
    QVERIFY(writeFile(dir.filePath("b.dmp"), "b"));
    QVERIFY(uploader.uploadDump(dir.filePath("a.dmp")));
    // The event loop has not run between the two calls, so the first post is certainly still under
    // way. The refusal is immediate and queues nothing: one signal and one post follow, and b.dmp
    // stays.
    QVERIFY(!uploader.uploadDump(dir.filePath("b.dmp")));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(posts().size(), 1);
    QVERIFY(QFileInfo::exists(dir.filePath("b.dmp")));
}

void TstCrashdump::uploadRefusesWhatIsNotItsOwnDump_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a file outside") << "link";
    QTest::newRow("a second name of a file outside") << "hard link";
    QTest::newRow("a FIFO") << "fifo";
}

// Something other than a dump of the client's own under a dump's name: the
// post is refused at once, nothing of a file outside is sent, and nothing
// waits on a FIFO.
void TstCrashdump::uploadRefusesWhatIsNotItsOwnDump()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // In the same temporary folder as the dump path, hence on the same file system, which a hard
    // link requires.
    const QString outside = dir.filePath("user.txt");
    QVERIFY(writeFile(outside, "the user's"));
    QVERIFY(QDir(dir.path()).mkdir("crashes"));
    const QString path = dir.filePath("crashes/9a1c3e52-0b7d-4c1e-a4b2-5f0e2d6c7b81.dmp");
    PlantedEntry entry(kind, outside, path, 5000);
    // Without this check an entry that could not be created would make uploadDump() fail for a
    // missing file, and the test would pass for the wrong reason.
    QVERIFY(entry.made());
    QBreakpadHttpUploader uploader{QUrl(reportUrl())};
    QSignalSpy finished(&uploader, &QBreakpadHttpUploader::finished);

    QVERIFY(!uploader.uploadDump(path));

    QVERIFY2(!entry.waitedOn(), "the uploader waited on a FIFO");
    // Gives anything queued by the refused call a chance to run, so that a late finished signal
    // would be counted below.
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 0);
    QCOMPARE(posts().size(), 0);
    QFile kept(outside);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the user's"));
}

void TstCrashdump::sendDumpsPostsEveryDumpAndNothingElse()
{
    QTemporaryDir dir;
    const QMap<QString, QByteArray> dumps{{"one.dmp", randomBytes(3000)}, {"two.dmp", randomBytes(70000)}};
    for (auto it = dumps.begin(); it != dumps.end(); ++it)
        QVERIFY(writeFile(dir.filePath(it.key()), it.value()));
    for (const char* name : {"notes.txt", "three.dmp.part"})
        QVERIFY(writeFile(dir.filePath(name), "not a dump"));
    QBreakpadHandler handler;
    handler.setDumpPath(dir.path());
    // No upload address: nothing is sent.
    handler.sendDumps();
    handler.setUploadUrl(QUrl(reportUrl()));
    // One call has to get both dumps sent, although a single uploader refuses a second post while
    // one is under way.
    handler.sendDumps();
    // Waits for the files to go rather than for the posts to arrive, because deletion comes last.
    // After that the server's list is complete.
    QTRY_VERIFY_WITH_TIMEOUT(handler.dumpFileList().isEmpty(), 20000);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"notes.txt", "three.dmp.part"}));
    const QJsonArray received = posts();
    // The count is checked before the map is built, since a dump posted twice would collapse into
    // one key there. The map also makes the comparison independent of the order of arrival.
    QCOMPARE(received.size(), 2);
    QMap<QString, QString> sent;
    for (const QJsonValue& post : received)
        sent.insert(post.toObject().value("fileName").toString(), post.toObject().value("sha256").toString());
    QCOMPARE(sent, (QMap<QString, QString>{{"one.dmp", sha256(dumps["one.dmp"])}, {"two.dmp", sha256(dumps["two.dmp"])}}));
}

void TstCrashdump::crashWritesADumpTheStackWalkerReads()
{
    if (!QBreakpadHandler::crashLibraryAvailable())
        QSKIP(ZR_CRASHLIB_MISSING);
    const QString tools = QStringLiteral(ZR_CRASHLIB_TOOLS);
    if (tools.isEmpty())
        QSKIP("the crash library's prebuilt tools do not run on this machine");

    QTemporaryDir dir;
    const QString folder = dir.filePath("dumps");
    QString err;
    QString error;
    // The "dumps" folder does not exist yet; the handler in the child creates it when it is given
    // the path.
    QVERIFY2(crash({folder}, err, error), qPrintable(error));
    const QStringList dumps = dumpsIn(folder);
    QCOMPARE(dumps.size(), 1);
    const QString dump = QDir(folder).filePath(dumps.first());
    QVERIFY2(err.contains("Succeed to write minidump, dump path: " + dump), qPrintable(err));

    // Symbols of the crashing program, filed where the stack walker looks:
    // <store>/<module>/<id>/<module>.sym, from the "MODULE os arch id name" line.
    const QByteArray symbols = run(tools + "/dump_syms", {QStringLiteral(ZR_CRASHER_PATH)}, error);
    QVERIFY2(!symbols.isEmpty(), qPrintable(error));
    // The first line has five parts separated by spaces, so index 3 is the id and index 4 the
    // module name. The size check guards both accesses and also fails if the name itself contains
    // a space.
    const QList<QByteArray> module = symbols.left(symbols.indexOf('\n')).split(' ');
    QCOMPARE(module.size(), 5);
    const QString name = QString::fromUtf8(module[4]);
    const QString store = dir.filePath("symbols");
    QVERIFY(QDir().mkpath(store + "/" + name + "/" + module[3]));
    QVERIFY(writeFile(store + "/" + name + "/" + module[3] + "/" + name + ".sym", symbols));

    const QString walk = QString::fromUtf8(run(tools + "/minidump_stackwalk", {dump, store}, error));
    QVERIFY2(!walk.isEmpty(), qPrintable(error));
    QVERIFY2(walk.contains("Crash reason:  SIGSEGV"), qPrintable(walk.left(2000)));
    // The crashed thread's top frame is the function that crashed.
    const int crashed = walk.indexOf("(crashed)");
    QVERIFY(crashed > 0);
    // The text starts at "(crashed)", so section 0 is the rest of that heading line and section 1
    // is the line after it, which holds frame 0.
    const QString top = walk.mid(crashed).section('\n', 1, 1);
    QVERIFY2(top.contains(" 0  " + name + "!zrCrashOnPurpose(int)"), qPrintable(top));

    // The real dump goes to the server like any other, and is gone once accepted.
    QBreakpadHandler handler;
    handler.setDumpPath(folder);
    handler.setUploadUrl(QUrl(reportUrl()));
    // Read before sendDumps(), because an accepted upload deletes the file and leaves nothing to
    // hash. The lambda closes the file again before the upload starts.
    const QByteArray bytes = [&] {
        QFile f(dump);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    handler.sendDumps();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(dump), 20000);
    QCOMPARE(posts().first().toObject().value("sha256").toString(), sha256(bytes));
}

// Once the handler is installed, its folder is renamed away and a link to
// the user's folder takes its name: the crash's dump is written into the
// folder the handler holds, and nothing into the user's.
void TstCrashdump::crashAfterTheFolderWasSwappedDumpsIntoTheHeldOne()
{
    if (!QBreakpadHandler::crashLibraryAvailable())
        QSKIP(ZR_CRASHLIB_MISSING);
    QTemporaryDir dir;
    const QString folder = dir.filePath("dumps");
    const QString user = dir.filePath("user");
    // Created before the child runs so that the link resolves. A handler that wrote by path would
    // then succeed in here, and the dump would show in the listing below.
    QVERIFY(QDir().mkdir(user));
    QString err;
    QString error;
    // The second folder makes the child do the swap between installing the handler and crashing.
    QVERIFY2(crash({folder, user}, err, error), qPrintable(error));
    QVERIFY2(QFileInfo(folder).isSymLink(), "the folder's name was not swapped");
    QCOMPARE(dumpsIn(user), QStringList());
    // The same folder the handler was installed with, now under the name the child gave it. The
    // dump has to be here, so a crash that wrote nothing does not pass.
    QCOMPARE(dumpsIn(folder + ".held").size(), 1);
    QVERIFY2(err.contains("Succeed to write minidump"), qPrintable(err));
}

QTEST_MAIN(TstCrashdump)
#include "tst_crashdump.moc"
