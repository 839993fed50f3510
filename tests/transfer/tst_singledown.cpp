// Opening a document: the single-file fetcher and the model behind the pop-up,
// against the test device server, with the desktop's URL opener intercepted;
// links and folders put where it keeps its temporary file or makes its copy
// in a download folder on another disk.

#include "devicesimfixture.h"
#include "plantedfifo.h"
#include "queuesession.h"
#include "recorder.h"
#include "smalldisk.h"
#include "transferenv.h"

#include "manager/downloadfailure.h"
#include "manager/failurereason.h"
#include "manager/singlefiledownmanager.h"
#include "models/transfer/filedownmodel.h"
#include "types/transferstate.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtTest/QtTest>

#include <unistd.h>

#include <memory>

namespace {

constexpr int kWaitMs = 30000;

// The session a page hands the model as `zr`: a QObject that is the session.
class PageSession : public QObject, public QueueSession {
    Q_OBJECT
};

// Stands in for the desktop: records every file it is asked to open.
class Opener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

class TestSingleDown : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void downloadsAndOpens_data();
    void downloadsAndOpens();
    void failureShowsTheMessage_data();
    void failureShowsTheMessage();
    void closingRemovesTemporaryFile();
    void refusedTempFolderFailsWithWords();
    void secondFileStopsTheFirst();
    void plantedPlacesAreNotFollowed_data();
    void plantedPlacesAreNotFollowed();
    void plantedAtTheFinishIsNotRead_data();
    void plantedAtTheFinishIsNotRead();

private:
    QVariantMap entryMap(const QString& relPath);
    QString tempPathOf(const QVariantMap& entry);

    std::unique_ptr<TransferEnv> m_env;
    DeviceSimFixture m_sim;
    PageSession m_session;
    Opener m_opener;
    std::unique_ptr<SingleFileDownManager> m_manager;
};

void TestSingleDown::initTestCase()
{
    m_env.reset(new TransferEnv());
    QVERIFY(m_env->isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(static_cast<QueueSession&>(m_session).connect(m_sim));
    m_session.setDownloadPath(m_env->downloads());
    m_manager.reset(new SingleFileDownManager());
    QVERIFY(m_manager->init(&m_session));
    QDesktopServices::setUrlHandler("file", &m_opener, "open");
}

void TestSingleDown::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler("file");
    // The download's thread logs: it ends before the test logger closes and
    // frees its writers.
    m_manager.reset();
}

void TestSingleDown::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    m_opener.opened.clear();
    QDir(m_env->downloads()).removeRecursively();
    QDir().mkpath(m_env->downloads());
}

// The map form of a device file, as a file page hands it to the pop-up.
QVariantMap TestSingleDown::entryMap(const QString& relPath)
{
    QVariantMap m;
    m.insert("id", QString::number(m_sim.fileId(0, relPath)));
    m.insert("name", QFileInfo(relPath).fileName());
    m.insert("fileLen", QString::number(m_sim.readDeviceFile(0, relPath).size()));
    m.insert("ower", m_sim.accessId());
    return m;
}

void TestSingleDown::downloadsAndOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a document") << "report.pdf" << 300000 << false << "report.pdf" << true;
    QTest::newRow("its name taken: a numbered copy opens") << "report.pdf" << 300000 << true << "report(1).pdf" << true;
    QTest::newRow("an empty text file: progress 0, no division") << "empty.txt" << 0 << false << "empty.txt" << true;
    QTest::newRow("not a document: saved, not opened") << "tool.sh" << 5000 << false << "tool.sh" << false;
}

void TestSingleDown::downloadsAndOpens()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(bool, taken);
    QFETCH(QString, saved);
    QFETCH(bool, opens);
    const QByteArray content = TransferEnv::pattern(size, 3);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/" + name, content));
    if (taken) {
        QFile mine(m_env->downloads() + "/" + name);
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }

    FileDownModel model;
    model.setZr(&m_session);
    model.setDown(m_manager.get());
    Recorder progress(&model, &FileDownModel::sDownProgress);
    Recorder finished(&model, &FileDownModel::sDownFinish);
    Recorder failed(&model, &FileDownModel::sDownFail);
    model.start(entryMap("docs/" + name));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, kWaitMs);
    QCOMPARE(finished.size(), 1);
    progress.settle();
    QVERIFY(!progress.isEmpty());
    QVERIFY(progress.last().at(0).toFloat() >= 0.0f);
    if (size > 0)
        QCOMPARE(progress.last().at(0).toFloat(), 1.0f);
    else
        QCOMPARE(progress.last().at(0).toFloat(), 0.0f);

    const QString path = m_env->downloads() + "/" + saved;
    QCOMPARE(TransferEnv::readFile(path), content);
    QCOMPARE(m_opener.opened, opens ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>());
    QVERIFY(QDir(m_env->temp()).entryList(QDir::Files).isEmpty());
}

void TestSingleDown::failureShowsTheMessage_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("gone from the device") << "404" << 1 << DownloadFailure::ofCode(404);
    // 200 with the first 1000 bytes and a Content-Length to match.
    QTest::newRow("a short answer, the device keeping no MD5")
        << "short200" << 17 * 1024 * 1024 << DownloadFailure::incomplete(1000, 17 * 1024 * 1024);
    QTest::newRow("a short answer, the device naming an MD5")
        << "short200" << 300000 << DownloadFailure::checkFailed();
}

void TestSingleDown::failureShowsTheMessage()
{
    QFETCH(QString, fault);
    QFETCH(int, size);
    QFETCH(QString, message);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/gone.doc", TransferEnv::pattern(size, 8)));
    QVariantMap entry = entryMap("docs/gone.doc");
    if (fault == "404") {
        entry.insert("id", QString::number(m_sim.fileId(0, "docs/gone.doc") + 777777)); // no such file
    } else {
        DeviceSimFixture::Fault lie;
        lie.path = "/netsdk/file";
        lie.range = fault;
        QVERIFY(m_sim.scriptFault(lie));
    }

    FileDownModel model;
    model.setZr(&m_session);
    model.setDown(m_manager.get());
    Recorder failed(&model, &FileDownModel::sDownFail);
    Recorder finished(&model, &FileDownModel::sDownFinish);
    model.start(entry);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWaitMs);
    QCOMPARE(failed.at(0).at(0).toString(), FailureReason::shown(message));
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 1); // no retry outside the queue
    QCOMPARE(finished.size(), 0);
    QVERIFY(m_opener.opened.isEmpty());
    QCOMPARE(QDir(m_env->downloads()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// A temporary folder that is not the client's own (another user's took its
// name) is not written, and no path elsewhere stands in for it: the pop-up
// says which folder, before anything is asked of the device.
void TestSingleDown::refusedTempFolderFailsWithWords()
{
    QVERIFY(m_sim.writeDeviceFile(0, "docs/refused.pdf", TransferEnv::pattern(5000, 3)));
    const QVariantMap entry = entryMap("docs/refused.pdf");
    const QString tempFolder = m_env->temp();
    const QByteArray native = QFile::encodeName(tempFolder);
    const QStringList before = QDir(tempFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
    QVERIFY(m_sim.clearRequests());

    FileDownModel model;
    model.setZr(&m_session);
    model.setDown(m_manager.get());
    Recorder failed(&model, &FileDownModel::sDownFail);
    model.start(entry);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWaitMs);
    QVERIFY(::chown(native.constData(), ::geteuid(), ::getegid()) == 0);
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("The temporary folder \"%1\" is not the client's own (another user's, or a file), so "
                            "nothing is downloaded there. Remove it, then start the download again.")
                 .arg(QDir::toNativeSeparators(tempFolder)));
    QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 0);
    QCOMPARE(QDir(tempFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

void TestSingleDown::closingRemovesTemporaryFile()
{
    QVERIFY(m_sim.writeDeviceFile(0, "docs/slow.pdf", TransferEnv::pattern(400000)));
    // The device holds its answer: the pop-up is closed meanwhile.
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/file";
    hold.delayMs = 30000;
    QVERIFY(m_sim.scriptFault(hold));

    FileDownModel model;
    model.setZr(&m_session);
    model.setDown(m_manager.get());
    Recorder paused(m_manager.get(), &SingleFileDownManager::rDownPause);
    Recorder failed(&model, &FileDownModel::sDownFail);
    Recorder finished(&model, &FileDownModel::sDownFinish);
    QVariantMap entry = entryMap("docs/slow.pdf");
    model.start(entry);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size() == 1 &&
                                 QDir(m_env->temp()).entryList(QDir::Files).size() == 1,
                             kWaitMs);
    model.pause();
    QTRY_COMPARE_WITH_TIMEOUT(paused.size(), 1, kWaitMs);
    QCOMPARE(failed.size(), 0);
    QVERIFY(QDir(m_env->temp()).entryList(QDir::Files).isEmpty());
    QCOMPARE(finished.size(), 0);
    QVERIFY(m_opener.opened.isEmpty());
    QVERIFY(!QFileInfo::exists(m_env->downloads() + "/slow.pdf"));
}

void TestSingleDown::secondFileStopsTheFirst()
{
    QVERIFY(m_sim.writeDeviceFile(0, "docs/first.pdf", TransferEnv::pattern(200000, 1)));
    const QByteArray second = TransferEnv::pattern(150000, 2);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/second.pdf", second));
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/file";
    hold.delayMs = 30000; // the first never arrives by itself
    QVERIFY(m_sim.scriptFault(hold));

    FileDownModel model;
    model.setZr(&m_session);
    model.setDown(m_manager.get());
    Recorder paused(m_manager.get(), &SingleFileDownManager::rDownPause);
    Recorder finished(&model, &FileDownModel::sDownFinish);
    model.start(entryMap("docs/first.pdf"));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests(QString(), "/netsdk/file").size(), 1, kWaitMs);
    model.start(entryMap("docs/second.pdf"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWaitMs);
    QCOMPARE(paused.size(), 1);
    QCOMPARE(TransferEnv::readFile(m_env->downloads() + "/second.pdf"), second);
    QVERIFY(!QFileInfo::exists(m_env->downloads() + "/first.pdf"));
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl::fromLocalFile(m_env->downloads() + "/second.pdf")});
}

void TestSingleDown::plantedPlacesAreNotFollowed_data()
{
    QTest::addColumn<QString>("place");   // the temporary file, or the copy to another disk
    QTest::addColumn<QString>("kind");    // what is put there
    QTest::addColumn<bool>("opens");
    QTest::newRow("a link to a file outside as the temporary file") << "temporary" << "link" << true;
    QTest::newRow("a second name of a file outside as the temporary file") << "temporary" << "hard link" << true;
    QTest::newRow("a link to a file outside as the copy to another disk") << "copy" << "link" << true;
    QTest::newRow("an empty folder as the temporary file: removed") << "temporary" << "empty folder" << true;
    QTest::newRow("a folder holding a file as the temporary file: named") << "temporary" << "full folder" << false;
}

// Something other than the file the fetcher makes, where it keeps the
// document's temporary file or, for a download folder on another disk, where
// it copies the document first: a link goes and the file it named stays as it
// was, an empty folder goes, and the document opens as a file of its own; a
// folder that holds something fails the document at once, naming it.
void TestSingleDown::plantedPlacesAreNotFollowed()
{
    QFETCH(QString, place);
    QFETCH(QString, kind);
    QFETCH(bool, opens);
    std::unique_ptr<SmallDisk> disk;
    QString folder = m_env->downloads();
    if (place == "copy") {
        disk.reset(new SmallDisk(m_env->root() + "/otherdisk", 8));
        if (!disk->mounted())
            QSKIP("No small disk could be mounted for the download folder here.");
        folder = disk->path();
    }
    m_session.setDownloadPath(folder);
    const QByteArray content = TransferEnv::pattern(120000, 4);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/linked.pdf", content));
    const QVariantMap entry = entryMap("docs/linked.pdf");
    const QString temp = tempPathOf(entry);
    // The copy is made under a hidden name of the temporary file's own.
    const QString planted = place == "copy" ? folder + "/." + QFileInfo(temp).fileName() + ".part" : temp;
    const QString outside = m_env->root() + "/outside.txt";
    const QByteArray outsideText = "a file of the user's, outside the client's folders";
    QVERIFY(TransferEnv::writeFile(outside, outsideText));
    if (kind.endsWith("link")) {
        QVERIFY(PlantedEntry(kind, outside, planted, 0).made());
    } else {
        QVERIFY(QDir().mkpath(planted));
        if (kind == "full folder")
            QVERIFY(TransferEnv::writeFile(planted + "/kept.txt", "someone's"));
    }

    FileDownModel model;
    model.setZr(&m_session);
    model.setDown(m_manager.get());
    Recorder finished(&model, &FileDownModel::sDownFinish);
    Recorder failed(&model, &FileDownModel::sDownFail);
    model.start(entry);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, kWaitMs);
    m_session.setDownloadPath(m_env->downloads());
    QCOMPARE(TransferEnv::readFile(outside), outsideText);
    const QString path = folder + "/linked.pdf";
    if (!opens) {
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.at(0).at(0).toString(),
                 QStringLiteral("\"%1\" is in the way of the download's temporary file. Remove it, then start "
                                "the download again.")
                     .arg(QDir::toNativeSeparators(temp)));
        QCOMPARE(m_sim.requests(QString(), "/netsdk/file").size(), 0);
        QCOMPARE(TransferEnv::readFile(planted + "/kept.txt"), QByteArray("someone's"));
        QVERIFY(!QFileInfo::exists(path));
        QDir(planted).removeRecursively();
        return;
    }
    QCOMPARE(finished.size(), 1);
    QVERIFY2(!QFileInfo(path).isSymLink(), "the document was placed as a link");
    QCOMPARE(TransferEnv::readFile(path), content);
    QCOMPARE(m_opener.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"linked.pdf"});
    QCOMPARE(QDir(m_env->temp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

// The map's temporary file, as the fetcher names it for the session's device.
QString TestSingleDown::tempPathOf(const QVariantMap& entry)
{
    DownFileInfo row;
    row.fileId = entry.value("id").toLongLong();
    row.fileName = entry.value("name").toString();
    row.accessId = m_session.getCurDeviceInfo().accessId;
    row.deviceId = m_session.getCurDeviceInfo().deviceId;
    return SingleFileDownManager::tempPathOf(row);
}

void TestSingleDown::plantedAtTheFinishIsNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::newRow("a link to a copy of the document outside") << "link" << 120000;
    QTest::newRow("a second name of a copy of the document outside") << "hard link" << 120000;
    QTest::newRow("a FIFO, the document empty") << "fifo" << 0;
}

// While the device's answer is on its way, the temporary file's name is
// taken from the file the library writes: by a link or a second name of a
// file outside that holds the very document, or by a FIFO. The finish reads
// the size and the digest from the file written, never through the name:
// the outside file is neither taken for the document nor placed, the FIFO is
// never waited on, and the pop-up says what is in the way.
void TestSingleDown::plantedAtTheFinishIsNotRead()
{
    QFETCH(QString, kind);
    QFETCH(int, size);
    const QByteArray content = TransferEnv::pattern(size, 6);
    QVERIFY(m_sim.writeDeviceFile(0, "docs/late.pdf", content));
    const QVariantMap entry = entryMap("docs/late.pdf");
    const QString temp = tempPathOf(entry);
    const QString outside = m_env->root() + "/outside.pdf";
    QVERIFY(TransferEnv::writeFile(outside, content));
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/file";
    hold.hold = true;
    QVERIFY(m_sim.scriptFault(hold));

    FileDownModel model;
    model.setZr(&m_session);
    model.setDown(m_manager.get());
    Recorder finished(&model, &FileDownModel::sDownFinish);
    Recorder failed(&model, &FileDownModel::sDownFail);
    model.start(entry);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies() == 1 && QFileInfo::exists(temp), kWaitMs);
    QVERIFY(QFile::remove(temp));
    PlantedEntry planted(kind, outside, temp, kWaitMs / 2);
    QVERIFY(planted.made());
    QVERIFY(m_sim.releaseHeldReplies());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, kWaitMs);
    QVERIFY2(!planted.waitedOn(), "the finish waited on the FIFO at the temporary file's name");
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), FailureReason::shown(DownloadFailure::inTheWay(temp)));
    QCOMPARE(TransferEnv::readFile(outside), content);
    QVERIFY(m_opener.opened.isEmpty());
    QCOMPARE(QDir(m_env->downloads()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_MAIN(TestSingleDown)
#include "tst_singledown.moc"
