// The transfer lists over the real list reader and database: pages of the
// queues, finished transfers and failed files, role values, selection and the
// actions handed to the queue managers, deletions keyed by row ids, answers
// meant for other lists, and real queues against the test device server
// feeding the lists; a question about the chosen tasks acts on those, by id,
// whatever finishes and reloads under it.

#include "devicesimfixture.h"
#include "queuesession.h"
#include "recorder.h"
#include "transferenv.h"

#include "../db/dbtestutil.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/qvuploadmanager.h"
#include "models/file/rowsinplace.h"
#include "models/transfer/downloadfilemodel.h"
#include "models/transfer/tsfaillistmodel.h"
#include "models/transfer/tsfinishfilemodel.h"
#include "models/transfer/uploadfilemodel.h"
#include "types/toastcode.h"
#include "types/transferstate.h"
#include "utils/languageswitch.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSemaphore>
#include <QtCore/QUrlQuery>
#include <QtCore/QScopeGuard>
#include <QtCore/QTranslator>
#include <QtGui/QDesktopServices>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

namespace {

constexpr int kWaitMs = 60000;

// Takes the URLs the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

// A list model under the item-model checker.
template <typename Model>
struct Checked {
    Checked()
        : tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
    {
    }
    Model model;
    QAbstractItemModelTester tester;
};

QStringList names(const QAbstractItemModel& m, int role)
{
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out << m.index(i, 0).data(role).toString();
    return out;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The client's catalogue of a language installed while it lives, the switch
// announced as the application object announces it.
class Speaking {
public:
    explicit Speaking(const QString& language)
    {
        if (m_catalogue.load(QStringLiteral(":/i18n/zandoril_ui_") + language))
            QCoreApplication::installTranslator(&m_catalogue);
        LanguageSwitch::announce();
    }
    ~Speaking() { QCoreApplication::removeTranslator(&m_catalogue); }
    bool isValid() const { return !m_catalogue.isEmpty(); }

private:
    QTranslator m_catalogue;
};

// Keeps the list reader's thread busy until released (or gone): the page
// requests of a reload wait behind it, as behind a slow disk.
class ReaderHold {
public:
    explicit ReaderHold(QObject* reader)
        : m_gate(std::make_shared<QSemaphore>())
    {
        const std::shared_ptr<QSemaphore> gate = m_gate;
        QMetaObject::invokeMethod(reader, [gate] { gate->acquire(); }, Qt::QueuedConnection);
    }
    ~ReaderHold() { release(); }
    void release()
    {
        if (!m_released)
            m_gate->release();
        m_released = true;
    }

private:
    std::shared_ptr<QSemaphore> m_gate;
    bool m_released = false;
};

// The names of the rows a delete, start or pause request carried, in order.
QStringList sentNames(const Recorder& sent)
{
    QStringList out;
    for (const DownFileInfo& r : sent.last().value(0).value<QList<DownFileInfo>>())
        out << r.fileName;
    return out;
}

} // namespace

class TestLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readerNeedsSession();
    void queueState_data();
    void queueState();
    void readerOnEmptyHistory();
    void folderRowsCountTheirSubRows();

    void pages_data();
    void pages();
    void reloadDropsAnswerAskedBefore();
    void rowGoneDuringReloadStaysGone();
    void queueRoles();
    void rowReports_data();
    void rowReports();
    void runningBytesNeverGoBack();
    void eleventhFinishReloads();
    void selection();
    void selectionFollowsRemovedRows();
    void actionsReachTheQueue();

    void finishRoles_data();
    void finishRoles();
    void finishDeletes();
    void windowDeleteNeverWaitsForTheLock_data();
    void windowDeleteNeverWaitsForTheLock();
    void failedDeleteKeepsRows();
    void deletesOfAnotherListAreKeyedById();
    void opening_data();
    void opening();

    void failedFilesInPages();
    void failListsTakeOnlyTheirOwnAnswers();
    void taskBeforeDirectionFindsNothing();

    void downloadQueueFeedsTheLists();
    void cutDownloadShowsWhatItHolds();
    void folderOfSmallFilesShowsItsSpeed();
    void failedUploadFolderListsItsFiles();
    void failureReadsInTheLanguageNow_data();
    void failureReadsInTheLanguageNow();

    void chosenTasksOutliveTheEleventhFinish();
    void clickDuringAReloadKeepsItsTask();
    void selectAllTakesEveryTask_data();
    void selectAllTakesEveryTask();
    void rowsLaidOverKeepTheirPlace_data();
    void rowsLaidOverKeepTheirPlace();
    void reloadKeepsTheChoice_data();
    void reloadKeepsTheChoice();
    void nothingChosenSendsNothing_data();
    void nothingChosenSendsNothing();
    void selectAllWhileTasksLeave_data();
    void selectAllWhileTasksLeave();
    void selectAllIsTheListAsItWas_data();
    void selectAllIsTheListAsItWas();
    void pageAfterFinishesAboveShowsEachTaskOnce();
    void actionsWaitForTheWholeChoice_data();
    void actionsWaitForTheWholeChoice();
    void rowsStayInPlaceAtAnyDepth_data();
    void rowsStayInPlaceAtAnyDepth();

private:
    QString accessId() { return m_session.getCurDeviceInfo().accessId; }
    QString deviceId() { return m_session.getCurDeviceInfo().deviceId; }
    // Queue rows in the current scope; returns the new ids in order.
    QList<int> addDown(int count, int state = TransferState::Paused, const QString& prefix = "d");
    QList<int> addUp(int count, int state = TransferState::Paused);
    int addDownFolder(const QString& name, int subRows, int failedSubRows, int state = TransferState::Failed);
    int addFinished(const QString& name, bool isUp, bool isFolder, qint64 createTime, const QString& filePath,
                    const QString& savePath);
    // Lets a list load as a view would (the checker asks for pages too) until
    // it holds rows and wants no more.
    template <typename Model>
    void settle(Model& m, int rows);
    template <typename Model>
    void bindQueue(Model& m);
    // Files on the device under folder, their entries as a file page gives them.
    QList<ZrFileInfo> deviceFiles(const QString& folder, int count, int size);
    // Every download's answer waits until released; a release lets go those
    // waiting then (one: the queue runs one at a time), and a download asked
    // again after a time-out waits again.
    static DeviceSimFixture::Fault fileHold();
    // The entries queued for download into a folder of that name, the queue
    // started; the folder (empty when they could not be queued).
    QString queueDownloads(const QString& folder, const QList<ZrFileInfo>& entries);
    // The file id the last download request asked for; 0 when none.
    qint64 askedFileId();
    // The download queue's tasks in the order it runs them: its table's
    // order, by creation time, then by row id.
    QStringList runOrder();
    // Lets the one download held go and waits for its finish; false when
    // what waits is a file of notFor.
    bool letOneFinish(const Recorder& finished, const QSet<qint64>& notFor = {});
    // rows rows of a list kind ("download queue", "upload queue",
    // "finished"), and that kind's model bound to them.
    bool addRowsOf(const QString& kind, int rows);
    std::unique_ptr<QAbstractListModel> listOf(const QString& kind);
    // What a list of that kind sends to delete its chosen rows, and the
    // page answers the reader gives it.
    std::unique_ptr<Recorder> deletesOf(const QString& kind);
    std::unique_ptr<Recorder> pageAnswersOf(const QString& kind);

    std::unique_ptr<TransferEnv> m_env;
    DeviceSimFixture m_sim;
    QueueSession m_session;
    std::unique_ptr<QVFinishManager> m_reader;
    std::unique_ptr<QVDownloadManager> m_down;
    std::unique_ptr<QVUploadManager> m_up;
    std::unique_ptr<DBHelp> m_db;
    int m_handle = 0;
};

void TestLists::initTestCase()
{
    zrInitResources();
    m_env.reset(new TransferEnv());
    QVERIFY(m_env->isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
    m_session.setDownloadPath(m_env->downloads());
    m_db.reset(new DBHelp(nullptr));
    m_reader.reset(new QVFinishManager(nullptr));
    QVERIFY(m_reader->init(&m_session, nullptr));
    QVERIFY(m_reader->isDevice());
    m_down.reset(new QVDownloadManager(nullptr));
    QVERIFY(m_down->init(&m_session));
    m_up.reset(new QVUploadManager(nullptr));
    QVERIFY(m_up->init(&m_session));
}

// The queues' threads log: they end before the test logger closes and frees
// its writers.
void TestLists::cleanupTestCase()
{
    m_up.reset();
    m_down.reset();
    m_reader.reset();
}

void TestLists::init()
{
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec("DROP TRIGGER IF EXISTS keep_finished"));
    for (const char* table : {"qv_upload_file", "qv_upload_sub_file", "qv_down_file", "qv_down_sub_file",
                              "qv_finish_file"})
        QVERIFY(db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies()); // a failed test may have left some
}

QList<int> TestLists::addDown(int count, int state, const QString& prefix)
{
    QList<int> ids;
    for (int i = 0; i < count; ++i) {
        DownFileInfo r;
        r.fileId = (qint64(1) << 33) + i;
        r.fileName = QStringLiteral("%1%2.txt").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
        r.accessId = accessId();
        r.deviceId = deviceId();
        r.savePath = m_env->downloads();
        r.fileState = state;
        r.fileSize = 1000 + i;
        if (!m_db->addDownFile(r))
            return {};
        ids << r.fId;
    }
    return ids;
}

QList<int> TestLists::addUp(int count, int state)
{
    QList<UploadFileInfo> rows;
    for (int i = 0; i < count; ++i) {
        UploadFileInfo r;
        r.fileName = QStringLiteral("u%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        r.filePath = m_env->root() + "/" + r.fileName;
        r.accessId = accessId();
        r.deviceId = deviceId();
        r.fileState = state;
        r.upPath = "/";
        rows << r;
    }
    if (!m_db->addUploadFile(rows))
        return {};
    RawDb db(m_env->dbPath());
    QList<int> ids;
    for (const QVariant& v : db.column("SELECT fId FROM qv_upload_file ORDER BY fId"))
        ids << v.toInt();
    return ids;
}

int TestLists::addDownFolder(const QString& name, int subRows, int failedSubRows, int state)
{
    DownFileInfo top;
    top.isFolder = true;
    top.fileName = name;
    top.accessId = accessId();
    top.deviceId = deviceId();
    top.savePath = m_env->downloads();
    top.fileState = state;
    if (!m_db->addDownFile(top))
        return -1;
    for (int i = 0; i < subRows; ++i) {
        DownFileInfo sub;
        sub.isSubItem = true;
        sub.pId = top.fId;
        sub.fileName = QStringLiteral("%1-%2.docx").arg(name).arg(i, 3, 10, QLatin1Char('0'));
        sub.savePath = m_env->downloads();
        sub.fileSize = 2048;
        sub.fileState = i < failedSubRows ? TransferState::Failed : TransferState::Waiting;
        sub.msg = i % 2 ? QString() : QStringLiteral("File not found");
        if (!m_db->addDownSubFile(sub))
            return -1;
    }
    return top.fId;
}

int TestLists::addFinished(const QString& name, bool isUp, bool isFolder, qint64 createTime,
                           const QString& filePath, const QString& savePath)
{
    FinishFileInfo r;
    r.fileName = name;
    r.isUp = isUp;
    r.isFolder = isFolder;
    r.accessId = accessId();
    r.deviceId = deviceId();
    r.filePath = filePath;
    r.savePath = savePath;
    r.fileSize = 5 * 1024 * 1024;
    r.createTime = createTime;
    if (!m_db->addFinishFile(r))
        return -1;
    RawDb db(m_env->dbPath());
    return db.value("SELECT max(fId) FROM qv_finish_file").toInt();
}

template <typename Model>
void TestLists::settle(Model& m, int rows)
{
    auto pull = [&m] {
        if (!m.canFetchMore(QModelIndex()))
            return true;
        m.fetchMore(QModelIndex());
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(pull() && m.rowCount() == rows, kWaitMs);
}

template <>
void TestLists::bindQueue(UploadFileModel& m)
{
    m.setZr(m_up.get());
    m.setZrfs(m_reader.get());
}

template <>
void TestLists::bindQueue(DownloadFileModel& m)
{
    m.setDown(m_down.get());
    m.setZrfs(m_reader.get());
}

// ---- the reader ---------------------------------------------------------------------

void TestLists::readerNeedsSession()
{
    QVFinishManager reader;
    QVERIFY(!reader.init(nullptr, m_db.get()));
    QVERIFY(reader.modeExtlink()->isExtlink());
    QVERIFY(!reader.isDevice());
}

void TestLists::queueState_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty queue") << QList<int>{} << 0;
    QTest::newRow("only running and waiting") << QList<int>{1, 2} << 0;
    QTest::newRow("only paused") << QList<int>{3, 3} << 1;
    QTest::newRow("failed and paused") << QList<int>{4, 3} << 1;
    QTest::newRow("paused and waiting") << QList<int>{3, 2} << 2;
    QTest::newRow("failed and running") << QList<int>{4, 1} << 2;
}

void TestLists::queueState()
{
    QFETCH(QList<int>, states);
    QFETCH(int, expected);
    for (int s : states) {
        QCOMPARE(addDown(1, s).size(), 1);
        QVERIFY(!addUp(1, s).isEmpty());
    }
    Recorder down(m_reader.get(), &QVFinishManager::rGetDownFileState);
    Recorder up(m_reader.get(), &QVFinishManager::rGetUpFileState);
    m_reader->getDownFileState();
    m_reader->getUpFileState();
    QTRY_COMPARE_WITH_TIMEOUT(down.size() + up.size(), 2, kWaitMs);
    QCOMPARE(down.last().value(0).toInt(), expected);
    QCOMPARE(up.last().value(0).toInt(), expected);
}

void TestLists::readerOnEmptyHistory()
{
    Recorder total(m_reader.get(), &QVFinishManager::rGetTotalNum);
    Recorder page(m_reader.get(), &QVFinishManager::rGetFinishFileList);
    Recorder deleted(m_reader.get(), &QVFinishManager::rDeleteFinishFiles);
    m_reader->getTotalNum();
    m_reader->getFinishFileList(1, 30);
    m_reader->deleteFinishFiles({});
    QTRY_COMPARE_WITH_TIMEOUT(deleted.size(), 1, kWaitMs);
    QCOMPARE(total.last(), (QVariantList{true, 0}));
    QCOMPARE(page.last().value(0).toBool(), true);
    QVERIFY(page.last().value(1).value<QList<FinishFileInfo>>().isEmpty());
    QCOMPARE(deleted.last().value(0).toBool(), true);
}

void TestLists::folderRowsCountTheirSubRows()
{
    const int a = addDownFolder("A", 0, 0);
    const int b = addDownFolder("B", 2, 0);
    const int c = addDownFolder("C", 7, 3);
    Recorder page(m_reader.get(), &QVFinishManager::rDownFileList);
    m_reader->getDownFileList(1, 30);
    QTRY_COMPARE_WITH_TIMEOUT(page.size(), 1, kWaitMs);
    QMap<int, int> nums;
    for (const DownFileInfo& r : page.last().value(1).value<QList<DownFileInfo>>())
        nums.insert(r.fId, r.num);
    QCOMPARE(nums, (QMap<int, int>{{a, 0}, {b, 2}, {c, 7}}));
}

// ---- the queue lists ------------------------------------------------------------------

void TestLists::pages_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("answers"); // rows of each page answer
    QTest::addColumn<QString>("emptyText");
    for (const char* list : {"upload", "download", "finished"}) {
        const QString empty = QString(list) == "upload" ? "No Upload Task"
            : QString(list) == "download"              ? "No Download Task"
                                                       : "No Data";
        QTest::addRow("%s: nothing", list) << list << 0 << QList<int>{0} << empty;
        QTest::addRow("%s: exactly a page", list) << list << 30 << QList<int>{30, 0} << QString();
        QTest::addRow("%s: a page and 12", list) << list << 42 << QList<int>{30, 12} << QString();
    }
}

void TestLists::pages()
{
    QFETCH(QString, list);
    QFETCH(int, rows);
    QFETCH(QList<int>, answers);
    QFETCH(QString, emptyText);
    if (list == "upload")
        QCOMPARE(addUp(rows).size(), rows);
    else if (list == "download")
        QCOMPARE(addDown(rows).size(), rows);
    for (int i = 0; list == "finished" && i < rows; ++i)
        QVERIFY(addFinished(QStringLiteral("f%1").arg(i), false, false, 1000 + i, "/d", "/l") > 0);

    Recorder up(m_reader.get(), &QVFinishManager::rUpFileList);
    Recorder down(m_reader.get(), &QVFinishManager::rDownFileList);
    Recorder finished(m_reader.get(), &QVFinishManager::rGetFinishFileList);
    std::unique_ptr<QAbstractListModel> model;
    if (list == "upload") {
        auto* m = new UploadFileModel;
        bindQueue(*m);
        model.reset(m);
    } else if (list == "download") {
        auto* m = new DownloadFileModel;
        bindQueue(*m);
        model.reset(m);
    } else {
        auto* m = new TSFinishFileModel;
        m->setZr(m_reader.get());
        model.reset(m);
    }
    QSignalSpy state(model.get(), SIGNAL(sg_DefaultStateChange(int, QString)));
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    settle(*model, rows);
    QTRY_COMPARE_WITH_TIMEOUT(model->property("totalNum").toInt(), rows, kWaitMs);
    QCOMPARE(model->property("loadNum").toInt(), rows);
    const Recorder& pagesOf = list == "upload" ? up : list == "download" ? down : finished;
    auto sizeOf = [&list](const QVariant& page) {
        if (list == "upload")
            return page.value<QList<UploadFileInfo>>().size();
        if (list == "download")
            return page.value<QList<DownFileInfo>>().size();
        return page.value<QList<FinishFileInfo>>().size();
    };
    QList<int> sizes;
    for (int i = 0; i < pagesOf.size(); ++i)
        sizes << sizeOf(pagesOf.at(i).value(1));
    QCOMPARE(sizes, answers);
    QVERIFY(!state.isEmpty());
    QCOMPARE(state.last(), (QVariantList{rows ? 0 : 1, emptyText}));
    // Rows in the reader's order, none twice.
    const QStringList shown = names(*model, Qt::UserRole + 2);
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), rows);
}

void TestLists::reloadDropsAnswerAskedBefore()
{
    QCOMPARE(addDown(42).size(), 42);
    // Paged by hand here: the checker would ask for page 2 at once.
    DownloadFileModel m;
    bindQueue(m);
    m.fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 30, kWaitMs);
    const QStringList first = names(m, DownloadFileModel::FileNameRole);
    // Page 2 is on its way when the queue restarts.
    Recorder pages(m_reader.get(), &QVFinishManager::rDownFileList);
    m.fetchMore(QModelIndex());
    m.rStart();
    QTRY_COMPARE_WITH_TIMEOUT(pages.size(), 2, kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(names(m, DownloadFileModel::FileNameRole), first);
    QVERIFY(m.canFetchMore(QModelIndex()));
    settle(m, 42);
}

void TestLists::rowGoneDuringReloadStaysGone()
{
    QCOMPARE(addDown(5).size(), 5);
    Checked<DownloadFileModel> c;
    bindQueue(c.model);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 5, kWaitMs);
    const int gone = c.model.getFileData(2).value("fId").toInt();
    // A reload is read while the queue reports a row gone (the reader saw the
    // row before the queue removed it): the answer must not bring it back.
    Recorder pages(m_reader.get(), &QVFinishManager::rDownFileList);
    c.model.refershData();
    DownFileInfo r;
    r.fId = gone;
    emit m_down->rDownloadFinish(r);
    QTRY_COMPARE_WITH_TIMEOUT(pages.size(), 1, kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(c.model.rowCount(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY(c.model.getFileData(i).value("fId").toInt() != gone);
}

void TestLists::queueRoles()
{
    const int photos = addDownFolder("Photos", 7, 0, TransferState::Waiting);
    DownFileInfo failed;
    failed.fileName = "broken.mp4";
    failed.accessId = accessId();
    failed.deviceId = deviceId();
    failed.fileState = TransferState::Failed;
    failed.fileSize = 3 * 1024 * 1024;
    failed.fileWriteLen = 1024 * 1024;
    QVERIFY(m_db->addDownFile(failed));
    Checked<DownloadFileModel> c;
    bindQueue(c.model);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 2, kWaitMs);
    const QModelIndex folder = c.model.index(0, 0);
    const QModelIndex file = c.model.index(1, 0);
    QCOMPARE(c.model.getFileData(0).value("fId").toInt(), photos);
    QCOMPARE(folder.data(DownloadFileModel::FileNameRole).toString(), QString("Photos (7)"));
    QCOMPARE(folder.data(DownloadFileModel::FileTypeRole).toInt(), 5);
    QCOMPARE(file.data(DownloadFileModel::FileTypeRole).toInt(), int(Utils::getMediaType("mp4")));
    QCOMPARE(file.data(DownloadFileModel::MsgRole).toString(), QString("Unknown error"));
    QCOMPARE(file.data(DownloadFileModel::ReceiveSizeRole).toString(), Utils::fileSizeFormat(1024 * 1024));
    QCOMPARE(file.data(DownloadFileModel::FileSizeRole).toString(), Utils::fileSizeFormat(3 * 1024 * 1024));
    QCOMPARE(file.data(DownloadFileModel::StatusRole).toInt(), int(TransferState::Failed));
    QVERIFY(!c.model.index(2, 0).data(DownloadFileModel::FileNameRole).isValid());
    QVERIFY(!file.data(Qt::DisplayRole).isValid());
    QVERIFY(c.model.getFileData(2).isEmpty());
    QVERIFY(c.model.getFileData(-1).isEmpty());
    QCOMPARE(c.model.roleNames().size(), 10);
    // The state is asked after the page and answered after it.
    QTRY_COMPARE_WITH_TIMEOUT(c.model.taskState(), 2, kWaitMs);
}

void TestLists::rowReports_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QVector<int>>("roles");
    QTest::addColumn<QString>("name");
    const int st = 262, rs = 259, ws = 260, pv = 263, fs = 261, fn = 258, sp = 264, ms = 265;
    QTest::newRow("start, file") << "start" << false << QVector<int>{st, ms} << "d000.txt";
    // A folder's start moves its speed on with its files; a row that stops
    // shows what it holds then.
    QTest::newRow("start, folder") << "start" << true << QVector<int>{st, ms, rs, ws, pv, fs, fn, sp} << "F (4)";
    QTest::newRow("progress, file") << "progress" << false << QVector<int>{st, rs, ws, pv, sp} << "d000.txt";
    QTest::newRow("progress, folder") << "progress" << true << QVector<int>{st, rs, ws, pv, fs, sp} << "F (9)";
    QTest::newRow("pause, file") << "pause" << false << QVector<int>{st, ms, rs, ws, pv} << "d000.txt";
    QTest::newRow("pause, folder") << "pause" << true << QVector<int>{st, ms, rs, ws, pv, fn} << "F (4)";
    QTest::newRow("error, file") << "error" << false << QVector<int>{st, ms, rs, ws, pv} << "d000.txt";
    QTest::newRow("error, folder") << "error" << true << QVector<int>{st, ms, rs, ws, pv, fn} << "F (4)";
}

void TestLists::rowReports()
{
    QFETCH(QString, report);
    QFETCH(bool, folder);
    QFETCH(QVector<int>, roles);
    QFETCH(QString, name);
    const int fId = folder ? addDownFolder("F", 9, 0, TransferState::Waiting) : addDown(1).value(0);
    QCOMPARE(addDown(1, TransferState::Paused, "other").size(), 1);
    Checked<DownloadFileModel> c;
    bindQueue(c.model);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 2, kWaitMs);
    const int row = c.model.getFileData(0).value("fId").toInt() == fId ? 0 : 1;
    QSignalSpy changed(&c.model, &QAbstractItemModel::dataChanged);

    DownFileInfo r;
    r.fId = fId;
    r.isFolder = folder;
    r.fileState = report == "error" ? 4 : report == "pause" ? 3 : 1;
    r.fileWriteLen = 4096;
    r.fileSize = 8192;
    r.progress = 0.5f;
    r.speed = 2048;
    r.num = 4;
    r.msg = "Disk full";
    // A report about a row the list does not hold changes nothing.
    DownFileInfo stranger = r;
    stranger.fId = fId + 1000;
    if (report == "start") {
        emit m_down->rDownloadStart(stranger);
        emit m_down->rDownloadStart(r);
    } else if (report == "progress") {
        emit m_down->rDownloadProgress(stranger);
        emit m_down->rDownloadProgress(r);
    } else if (report == "pause") {
        emit m_down->rDownloadPause(stranger);
        emit m_down->rDownloadPause(r);
    } else {
        emit m_down->rDownloadError(stranger);
        emit m_down->rDownloadError(r);
    }
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kWaitMs);
    QCOMPARE(changed.last().value(0).toModelIndex().row(), row);
    QCOMPARE(changed.last().value(1).toModelIndex().row(), row);
    QCOMPARE(changed.last().value(2).value<QVector<int>>(), roles);
    const QModelIndex at = c.model.index(row, 0);
    QCOMPARE(at.data(DownloadFileModel::StatusRole).toInt(), r.fileState);
    QCOMPARE(at.data(DownloadFileModel::FileNameRole).toString(), name);
    if (report == "progress" || (report == "start" && folder))
        QCOMPARE(at.data(DownloadFileModel::SpeedRole).toString(), Utils::fileSizeFormat(2048) + "/s");
    if (report != "start" || folder)
        QCOMPARE(at.data(DownloadFileModel::WriteSizeRole).toLongLong(), qint64(4096));
    if (report == "error")
        QCOMPARE(at.data(DownloadFileModel::MsgRole).toString(), QString("Disk full"));
}

// The database keeps a running row's bytes only now and then: a reload of the
// list, or a report of fewer bytes while the row runs on (a run resumed from
// what the other side holds), never shows fewer bytes than the row showed.
// Only a start of the row lets it show less.
void TestLists::runningBytesNeverGoBack()
{
    const int fId = addDown(1, TransferState::Running).value(0);
    QVERIFY(fId > 0);
    Checked<DownloadFileModel> c;
    bindQueue(c.model);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 1, kWaitMs);
    const auto shown = [&] { return c.model.index(0, 0).data(DownloadFileModel::WriteSizeRole).toLongLong(); };
    QSignalSpy changed(&c.model, &QAbstractItemModel::dataChanged);
    DownFileInfo r;
    r.fId = fId;
    r.fileState = TransferState::Running;
    r.fileSize = 1000;
    r.fileWriteLen = 900;
    r.progress = 0.9f;
    emit m_down->rDownloadProgress(r);
    QTRY_COMPARE_WITH_TIMEOUT(shown(), qint64(900), kWaitMs);

    Recorder pages(m_reader.get(), &QVFinishManager::rDownFileList);
    c.model.refershData();
    QTRY_COMPARE_WITH_TIMEOUT(pages.size(), 1, kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(c.model.rowCount(), 1);
    QCOMPARE(shown(), qint64(900));
    QCOMPARE(c.model.index(0, 0).data(DownloadFileModel::PValRole).toFloat(), 0.9f);

    changed.clear();
    r.fileWriteLen = 700;
    r.progress = 0.7f;
    emit m_down->rDownloadProgress(r);
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, kWaitMs);
    QCOMPARE(shown(), qint64(900));

    // The row starts again: what it shows is the new run's.
    emit m_down->rDownloadStart(r);
    r.fileWriteLen = 100;
    r.progress = 0.1f;
    emit m_down->rDownloadProgress(r);
    QTRY_COMPARE_WITH_TIMEOUT(shown(), qint64(100), kWaitMs);
}

void TestLists::eleventhFinishReloads()
{
    const QList<int> ids = addDown(15);
    Checked<DownloadFileModel> c;
    bindQueue(c.model);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 15, kWaitMs);
    c.model.multiSelect(14);
    for (int i = 0; i < 10; ++i) {
        DownFileInfo r;
        r.fId = ids.at(i);
        emit m_down->rDownloadFinish(r);
        QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 14 - i, kWaitMs);
    }
    QCOMPARE(c.model.selectNum(), 1);
    // The rows are still in the database: the reload brings them back.
    DownFileInfo eleventh;
    eleventh.fId = ids.at(10);
    emit m_down->rDownloadFinish(eleventh);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 15, kWaitMs);
    // The task chosen stays chosen, found by its id on the rows read again.
    QCOMPARE(c.model.selectNum(), 1);
    const int row = c.model.getFileData(14).value("fId").toInt() == ids.at(14) ? 14 : -1;
    QVERIFY(row >= 0 ? c.model.index(row, 0).data(DownloadFileModel::SelectedRole).toBool() : false);
    QCOMPARE(BaseModel::heldOf(c.model.selectionSnapshot()).ids(), (QVariantList{qlonglong(ids.at(14))}));
}

void TestLists::selection()
{
    QCOMPARE(addDown(4).size(), 4);
    Checked<DownloadFileModel> c;
    DownloadFileModel& m = c.model;
    m.allSelect();
    QCOMPARE(m.selectNum(), 0);
    QVERIFY(!m.isAll());
    bindQueue(m);
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 4, kWaitMs);

    m.singleSelect(2);
    QCOMPARE(m.selectNum(), 1);
    QVERIFY(m.index(2, 0).data(DownloadFileModel::SelectedRole).toBool());
    m.singleSelect(-2);
    m.singleSelect(4);
    QCOMPARE(m.selectNum(), 1);
    m.singleSelect(1);
    QCOMPARE(m.selectNum(), 1);
    QVERIFY(!m.index(2, 0).data(DownloadFileModel::SelectedRole).toBool());
    m.singleSelect(1);
    QVERIFY(!m.isCheck());
    m.multiSelect(0);
    m.multiSelect(3);
    m.multiSelect(9);
    QCOMPARE(m.selectNum(), 2);
    m.singleSelect(-1);
    QCOMPARE(m.selectNum(), 0);
    m.allSelect();
    QVERIFY(m.isAll());
    QCOMPARE(m.selectNum(), 4);
    m.allSelect();
    QCOMPARE(m.selectNum(), 0);
}

void TestLists::selectionFollowsRemovedRows()
{
    const QList<int> ids = addDown(6);
    Checked<DownloadFileModel> c;
    bindQueue(c.model);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 6, kWaitMs);
    QList<int> shownIds;
    for (int i = 0; i < 6; ++i)
        shownIds << c.model.getFileData(i).value("fId").toInt();
    c.model.multiSelect(1);
    c.model.multiSelect(4);
    // Row 2 finishes: the selected rows move up with the list.
    DownFileInfo r;
    r.fId = shownIds.at(2);
    emit m_down->rDownloadFinish(r);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 5, kWaitMs);
    QVERIFY(c.model.index(1, 0).data(DownloadFileModel::SelectedRole).toBool());
    QVERIFY(c.model.index(3, 0).data(DownloadFileModel::SelectedRole).toBool());
    QCOMPARE(c.model.selectNum(), 2);
    // A selected row finishing leaves the selection.
    r.fId = shownIds.at(4);
    emit m_down->rDownloadFinish(r);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 4, kWaitMs);
    QCOMPARE(c.model.selectNum(), 1);

    Recorder deletes(m_down.get(), &QVDownloadManager::sDeleteFiles);
    c.model.deleteSelect();
    QTRY_COMPARE_WITH_TIMEOUT(deletes.size(), 1, kWaitMs);
    const QList<DownFileInfo> sent = deletes.last().value(0).value<QList<DownFileInfo>>();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.at(0).fId, shownIds.at(1));
}

void TestLists::actionsReachTheQueue()
{
    QCOMPARE(addDown(5).size(), 5);
    Checked<DownloadFileModel> c;
    bindQueue(c.model);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 5, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(c.model.totalNum(), 5, kWaitMs);
    emit m_down->rGetTotalNum(false, 9);
    QCoreApplication::processEvents();
    QCOMPARE(c.model.totalNum(), 5);

    Recorder starts(m_down.get(), &QVDownloadManager::sStartFiles);
    Recorder pauses(m_down.get(), &QVDownloadManager::sPauseFiles);
    Recorder deletes(m_down.get(), &QVDownloadManager::sDeleteFiles);
    Recorder deleteOne(m_down.get(), &QVDownloadManager::sDeleteFile);
    QList<int> shown;
    for (int i = 0; i < 5; ++i)
        shown << c.model.getFileData(i).value("fId").toInt();
    for (int i : {3, 0, 4})
        c.model.multiSelect(i);
    c.model.pauseSelect();
    c.model.deleteSelect();
    c.model.startFile(5);
    c.model.deleteFile(-1);
    c.model.deleteFile(1);
    QTRY_COMPARE_WITH_TIMEOUT(deletes.size() + pauses.size() + deleteOne.size(), 3, kWaitMs);
    QCOMPARE(starts.size(), 0);
    auto ids = [](const Recorder& r) {
        QList<int> out;
        for (const DownFileInfo& f : r.last().value(0).value<QList<DownFileInfo>>())
            out << f.fId;
        return out;
    };
    QCOMPARE(ids(pauses), (QList<int>{shown[0], shown[3], shown[4]}));
    QCOMPARE(ids(deletes), (QList<int>{shown[4], shown[3], shown[0]}));
    QCOMPARE(deleteOne.last().value(0).value<DownFileInfo>().fId, shown[1]);
    // The queue deleted them and stopped: the list reloads from the database.
    QTRY_COMPARE_WITH_TIMEOUT(c.model.rowCount(), 1, kWaitMs);
    QCOMPARE(c.model.getFileData(0).value("fId").toInt(), shown[2]);
    QCOMPARE(c.model.selectNum(), 0);
}

// ---- finished transfers ---------------------------------------------------------------

void TestLists::finishRoles_data()
{
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<bool>("isUp");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("size");
    QTest::newRow("downloaded file") << false << false << "report.docx" << int(Utils::getMediaType("docx"))
                                     << Utils::fileSizeFormat(5 * 1024 * 1024);
    // A folder's record holds the whole folder's size.
    QTest::newRow("uploaded folder") << true << true << "Holiday" << 5 << Utils::fileSizeFormat(5 * 1024 * 1024);
    QTest::newRow("downloaded folder") << true << false << "Albums" << 5 << Utils::fileSizeFormat(5 * 1024 * 1024);
}

void TestLists::finishRoles()
{
    QFETCH(bool, isFolder);
    QFETCH(bool, isUp);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, size);
    const qint64 when = QDateTime(QDate(2023, 3, 3), QTime(14, 5, 30)).toMSecsSinceEpoch();
    QVERIFY(addFinished(name, isUp, isFolder, when, "/src/" + name, "/dst/" + name) > 0);
    Checked<TSFinishFileModel> c;
    c.model.setZr(m_reader.get());
    settle(c.model, 1);
    const QModelIndex at = c.model.index(0, 0);
    QCOMPARE(at.data(TSFinishFileModel::FileNameRole).toString(), name);
    QCOMPARE(at.data(TSFinishFileModel::FileTypeRole).toInt(), type);
    QCOMPARE(at.data(TSFinishFileModel::FileSizeRole).toString(), size);
    QCOMPARE(at.data(TSFinishFileModel::StatusRole).toBool(), isUp);
    QCOMPARE(at.data(TSFinishFileModel::DTimeRole).toString(), QString("2023-03-03 14:05"));
    QCOMPARE(at.data(TSFinishFileModel::SavePathRole).toString(), "/dst/" + name);
    QVERIFY(!at.data(Qt::DisplayRole).isValid());
    QVERIFY(!c.model.index(1, 0).data(TSFinishFileModel::FileNameRole).isValid());
}

void TestLists::windowDeleteNeverWaitsForTheLock_data()
{
    QTest::addColumn<bool>("all");
    QTest::newRow("chosen rows") << false;
    QTest::newRow("every row") << true;
}

// The window asks the reader to delete finished rows while another connection
// holds the write lock: the call returns at once and the write waits on the
// reader's thread, which answers once the lock is let go.
void TestLists::windowDeleteNeverWaitsForTheLock()
{
    QFETCH(bool, all);
    QList<FinishFileInfo> chosen;
    for (int i = 0; i < 3; ++i) {
        FinishFileInfo r;
        r.fId = addFinished(QStringLiteral("f%1").arg(i), false, false, 100 + i, "/s", "/d");
        QVERIFY(r.fId > 0);
        chosen << r;
    }
    Recorder some(m_reader.get(), &QVFinishManager::rDeleteFinishFiles);
    Recorder every(m_reader.get(), &QVFinishManager::rDeleteAll);
    const Recorder& answers = all ? every : some;
    RawDb lock(m_env->dbPath());
    QVERIFY(lock.exec("BEGIN IMMEDIATE"));
    if (all)
        m_reader->deleteAll();
    else
        m_reader->deleteFinishFiles(chosen);
    QTRY_VERIFY_WITH_TIMEOUT(DBHelp::writerWaiting(), kWaitMs);
    QCOMPARE(answers.size(), 0);
    QVERIFY(lock.exec("COMMIT"));
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, kWaitMs);
    QCOMPARE(answers.last().value(0).toBool(), true);
    QCOMPARE(lock.value("SELECT count(1) FROM qv_finish_file").toInt(), 0);
}

void TestLists::finishDeletes()
{
    QList<int> ids;
    for (int i = 0; i < 12; ++i)
        ids << addFinished(QStringLiteral("f%1").arg(i), i % 2, false, 1000 - i, "/s", "/d");
    Checked<TSFinishFileModel> c;
    TSFinishFileModel& m = c.model;
    m.setZr(m_reader.get());
    settle(m, 12);
    QTRY_COMPARE_WITH_TIMEOUT(m.totalNum(), 12, kWaitMs);
    Recorder sent(m_reader.get(), &QVFinishManager::sDeleteFinishFiles);

    m.deleteItem(12);
    m.deleteItem(0);
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 11, kWaitMs);
    QCOMPARE(m.index(0, 0).data(TSFinishFileModel::FileNameRole).toString(), QString("f1"));
    QTRY_COMPARE_WITH_TIMEOUT(m.totalNum(), 11, kWaitMs);

    // Rows 2, 5 and 9 go in the order 9, 5, 2.
    for (int i : {5, 2, 9})
        m.multiSelect(i);
    const QStringList gone{m.index(9, 0).data(TSFinishFileModel::FileNameRole).toString(),
                           m.index(5, 0).data(TSFinishFileModel::FileNameRole).toString(),
                           m.index(2, 0).data(TSFinishFileModel::FileNameRole).toString()};
    m.deleteSelect();
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 8, kWaitMs);
    QStringList sentNames;
    for (const FinishFileInfo& r : sent.last().value(0).value<QList<FinishFileInfo>>())
        sentNames << r.fileName;
    QCOMPARE(sentNames, gone);
    for (const QString& g : gone)
        QVERIFY(!names(m, TSFinishFileModel::FileNameRole).contains(g));
    QCOMPARE(m.selectNum(), 0);
    RawDb db(m_env->dbPath());
    QCOMPARE(db.value("SELECT count(1) FROM qv_finish_file").toInt(), 8);

    QSignalSpy state(&m, &TSFinishFileModel::sg_DefaultStateChange);
    m.clearAll();
    settle(m, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!state.isEmpty(), kWaitMs);
    QCOMPARE(state.last(), (QVariantList{1, QString("No Data")}));
    QCOMPARE(db.value("SELECT count(1) FROM qv_finish_file").toInt(), 0);
}

void TestLists::failedDeleteKeepsRows()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(addFinished(QStringLiteral("f%1").arg(i), false, false, 100 - i, "/s", "/d") > 0);
    Checked<TSFinishFileModel> c;
    c.model.setZr(m_reader.get());
    settle(c.model, 3);
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec("CREATE TRIGGER keep_finished BEFORE DELETE ON qv_finish_file "
                    "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    Recorder answers(m_reader.get(), &QVFinishManager::rDeleteFinishFiles);
    Recorder cleared(m_reader.get(), &QVFinishManager::rDeleteAll);
    c.model.deleteItem(1);
    c.model.allSelect();
    c.model.deleteSelect();
    c.model.clearAll();
    QTRY_COMPARE_WITH_TIMEOUT(answers.size() + cleared.size(), 3, kWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(answers.at(0).value(0).toBool(), false);
    QCOMPARE(c.model.rowCount(), 3);
    QCOMPARE(c.model.selectNum(), 3);
}

void TestLists::deletesOfAnotherListAreKeyedById()
{
    for (int i = 0; i < 8; ++i)
        QVERIFY(addFinished(QStringLiteral("f%1").arg(i), false, false, 100 - i, "/s", "/d") > 0);
    // Two lists on one reader (a page and the one that replaced it): each
    // answer removes exactly the rows its request named, from both lists.
    Checked<TSFinishFileModel> a;
    Checked<TSFinishFileModel> b;
    a.model.setZr(m_reader.get());
    b.model.setZr(m_reader.get());
    settle(a.model, 8);
    settle(b.model, 8);
    b.model.multiSelect(6);
    a.model.deleteItem(3);
    b.model.deleteItem(5);
    b.model.deleteSelect();
    QTRY_COMPARE_WITH_TIMEOUT(a.model.rowCount() + b.model.rowCount(), 10, kWaitMs);
    const QStringList left{"f0", "f1", "f2", "f4", "f7"};
    QCOMPARE(names(a.model, TSFinishFileModel::FileNameRole), left);
    QCOMPARE(names(b.model, TSFinishFileModel::FileNameRole), left);
    QCOMPARE(b.model.selectNum(), 0);
}

void TestLists::opening_data()
{
    QTest::addColumn<bool>("isUp");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<bool>("location");
    QTest::addColumn<QString>("expected");
    QTest::newRow("downloaded file") << false << false << false << "/home/u/Downloads/a.txt";
    QTest::newRow("downloaded file's folder") << false << false << true << "/home/u/Downloads";
    QTest::newRow("uploaded folder's location") << true << true << true << "/home/u/Pictures/Trip";
    QTest::newRow("uploaded file") << true << false << false << "/home/u/Pictures/b.jpg";
}

void TestLists::opening()
{
    QFETCH(bool, isUp);
    QFETCH(bool, isFolder);
    QFETCH(bool, location);
    QFETCH(QString, expected);
    const QString local = isUp ? (isFolder ? "/home/u/Pictures/Trip" : "/home/u/Pictures/b.jpg") : "/elsewhere";
    const QString saved = isUp ? "/Device/Trip" : "/home/u/Downloads/a.txt";
    QVERIFY(addFinished("x", isUp, isFolder, 1, local, saved) > 0);
    Checked<TSFinishFileModel> c;
    c.model.setZr(m_reader.get());
    settle(c.model, 1);
    UrlCatcher catcher;
    c.model.openFile(-1);
    c.model.openLocation(1);
    location ? c.model.openLocation(0) : c.model.openFile(0);
    QCOMPARE(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(expected)}));
}

// ---- failed files ---------------------------------------------------------------------

void TestLists::failedFilesInPages()
{
    const int folder = addDownFolder("Big", 130, 120);
    DownloadFileModel queue;
    bindQueue(queue);
    queue.fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(queue.rowCount(), 1, kWaitMs);

    Checked<TSFailListModel> c;
    TSFailListModel& m = c.model;
    QSignalSpy zrChanged(&m, &TSFailListModel::zrChanged);
    m.setZr(m_reader.get());
    m.setZr(m_reader.get());
    QCOMPARE(zrChanged.size(), 1);
    m.setIsDown(true);
    m.setTask(queue.getFileData(0));
    QCOMPARE(m.task().value("fId").toInt(), folder);
    QSignalSpy busy(&m, &TSFailListModel::sg_showLoading);
    QSignalSpy idle(&m, &TSFailListModel::sg_cancelLading);
    Recorder answers(m_reader.get(), &QVFinishManager::rGetDownloadFailFiles);
    m.resetData();
    settle(m, 120);
    QList<int> sizes;
    for (int i = 0; i < answers.size(); ++i)
        sizes << answers.at(i).value(1).value<QList<DownFileInfo>>().size();
    QCOMPARE(sizes, (QList<int>{50, 50, 20}));
    QCOMPARE(busy.size(), 3);
    QCOMPARE(idle.size(), 3);
    QCOMPARE(m.index(0, 0).data(TSFailListModel::FileNameRole).toString(), QString("Big-000.docx"));
    QCOMPARE(m.index(0, 0).data(TSFailListModel::FileTypeRole).toInt(), int(Utils::getMediaType("docx")));
    QCOMPARE(m.index(0, 0).data(TSFailListModel::FileSizeRole).toString(), Utils::fileSizeFormat(2048));
    QCOMPARE(m.index(0, 0).data(TSFailListModel::ErrorMsgRole).toString(), QString("File not found"));
    QCOMPARE(m.index(1, 0).data(TSFailListModel::ErrorMsgRole).toString(), QString());

    // Retried meanwhile: nothing failed is left.
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec("UPDATE qv_down_sub_file SET fileState = 2"));
    QSignalSpy state(&m, &TSFailListModel::sg_DefaultStateChange);
    m.resetData();
    settle(m, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!state.isEmpty(), kWaitMs);
    QCOMPARE(state.last(), (QVariantList{1, QString("No Data")}));
}

void TestLists::failListsTakeOnlyTheirOwnAnswers()
{
    // A download folder and an upload folder with the same row id, and a
    // second download folder: three dialogs of three device pages.
    const int down = addDownFolder("Down", 3, 3);
    const int other = addDownFolder("Other", 5, 5);
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec("INSERT INTO qv_upload_file (fId, isFolder, name, accessId, deviceId, fileState) "
                    "VALUES (?, 1, 'Up', ?, ?, 4)",
                    {down, accessId(), deviceId()}));
    for (int i = 0; i < 2; ++i)
        QVERIFY(db.exec("INSERT INTO qv_upload_sub_file (pId, name, fileState, msg) VALUES (?, ?, 4, 'no')",
                        {down, QStringLiteral("up%1.bin").arg(i)}));
    Checked<TSFailListModel> a, b, u;
    for (auto* m : {&a.model, &b.model, &u.model})
        m->setZr(m_reader.get());
    auto open = [](TSFailListModel& m, bool isDown, int fId) {
        m.setIsDown(isDown);
        m.setTask({{"fId", fId}, {"isFolder", true}});
        m.resetData();
        if (m.canFetchMore(QModelIndex()))
            m.fetchMore(QModelIndex());
    };
    open(a.model, true, down);
    open(b.model, true, other);
    open(u.model, false, down);
    QTRY_VERIFY_WITH_TIMEOUT(a.model.rowCount() == 3 && b.model.rowCount() == 5 && u.model.rowCount() == 2,
                             kWaitMs);
    QVERIFY(!a.model.canFetchMore(QModelIndex()));
    // Reopened on another folder while its first page is still on its way.
    Recorder answers(m_reader.get(), &QVFinishManager::rGetDownloadFailFiles);
    open(a.model, true, other);
    open(a.model, true, down);
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(a.model.rowCount(), 3, kWaitMs);
    QCOMPARE(b.model.rowCount(), 5);
    QCOMPARE(a.model.index(0, 0).data(TSFailListModel::FileNameRole).toString(), QString("Down-000.docx"));
}

void TestLists::taskBeforeDirectionFindsNothing()
{
    const int folder = addDownFolder("Late", 2, 2);
    Checked<TSFailListModel> c;
    c.model.setZr(m_reader.get());
    c.model.setTask({{"fId", folder}});
    c.model.setIsDown(true);
    QCOMPARE(c.model.task().value("fId").toInt(), 0);
    QSignalSpy state(&c.model, &TSFailListModel::sg_DefaultStateChange);
    c.model.resetData();
    settle(c.model, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!state.isEmpty(), kWaitMs);
}

// ---- real queues ----------------------------------------------------------------------

void TestLists::downloadQueueFeedsTheLists()
{
    const QList<ZrFileInfo> entries = deviceFiles("lists", 3, 200000);
    QCOMPARE(entries.size(), 3);
    QStringList files;
    for (const ZrFileInfo& f : entries)
        files << f.name;
    Checked<DownloadFileModel> queue;
    bindQueue(queue.model);
    Checked<TSFinishFileModel> done;
    done.model.setZr(m_reader.get());
    Recorder stopped(m_down.get(), &QVDownloadManager::rStop);
    Recorder finished(m_down.get(), &QVDownloadManager::rDownloadFinish);
    // The first file is held a moment: the list shows the queue running.
    DeviceSimFixture::Fault hold;
    hold.path = "/netsdk/file";
    hold.delayMs = 1500;
    QVERIFY(m_sim.scriptFault(hold));
    const QString save = m_env->downloads() + "/lists";
    QDir().mkpath(save);
    QVERIFY(m_down->addDownFiles(++m_handle, save, entries));
    m_down->start();
    auto running = [&queue] {
        for (int i = 0; i < queue.model.rowCount(); ++i) {
            if (queue.model.index(i, 0).data(DownloadFileModel::StatusRole).toInt() == TransferState::Running)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(queue.model.rowCount() == 3 && running(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 3 && !m_down->isRun() && stopped.size() > 0, kWaitMs);
    // Every row left the list; it shows the empty queue.
    QTRY_COMPARE_WITH_TIMEOUT(queue.model.rowCount(), 0, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(queue.model.totalNum(), 0, kWaitMs);
    QCOMPARE(queue.model.taskState(), 0);

    // The history was read while it was empty: each finish comes in, with
    // no refresh.
    QTRY_COMPARE_WITH_TIMEOUT(done.model.rowCount(), 3, kWaitMs);
    QStringList shown = names(done.model, TSFinishFileModel::FileNameRole);
    std::sort(shown.begin(), shown.end());
    QCOMPARE(shown, files);
    for (int i = 0; i < 3; ++i) {
        const QString path = done.model.index(i, 0).data(TSFinishFileModel::SavePathRole).toString();
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    }
    UrlCatcher catcher;
    done.model.openLocation(0);
    QCOMPARE(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(save)}));
}

// A download cut part-way holds the bytes that came: its row says so while
// its retry waits, once the user paused it, and in the list read anew (as
// after a restart), in the list and in the database alike.
void TestLists::cutDownloadShowsWhatItHolds()
{
    const int size = 3 * 1024 * 1024;
    const qint64 cut = 1200007;
    const QString rel = QStringLiteral("lists/cut.bin");
    QVERIFY(m_sim.writeDeviceFile(0, rel, TransferEnv::pattern(size, 3)));
    ZrFileInfo f;
    f.id = m_sim.fileId(0, rel);
    f.name = QStringLiteral("cut.bin");
    f.isFile = true;
    f.fileLen = size;
    f.filePath = "/" + rel;
    DeviceSimFixture::Fault fault;
    fault.path = "/netsdk/file";
    fault.cutAfterBytes = cut;
    QVERIFY(m_sim.scriptFault(fault));
    QVTransferTask::setRetryDelayMs(600000);
    // The row goes, its retry with it, however the test ends.
    const auto restore = qScopeGuard([this] {
        m_down->allDelete();
        QVTransferTask::setRetryDelayMs(20);
    });

    Checked<DownloadFileModel> queue;
    bindQueue(queue.model);
    const auto shown = [](const DownloadFileModel& m) {
        return m.rowCount() == 1 ? m.index(0, 0).data(DownloadFileModel::WriteSizeRole).toLongLong() : -1;
    };
    const auto state = [](const DownloadFileModel& m) {
        return m.rowCount() == 1 ? m.index(0, 0).data(DownloadFileModel::StatusRole).toInt() : -1;
    };
    RawDb db(m_env->dbPath());
    const auto stored = [&db] { return db.value("SELECT fileWriteLen FROM qv_down_file").toLongLong(); };
    const QString save = m_env->downloads() + "/lists";
    QDir().mkpath(save);
    QVERIFY(m_down->addDownFiles(++m_handle, save, {f}));

    // Its retry waits.
    QTRY_COMPARE_WITH_TIMEOUT(shown(queue.model), cut, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(stored(), cut, kWaitMs);
    QCOMPARE(state(queue.model), int(TransferState::Running));
    {
        Checked<DownloadFileModel> meanwhile;
        bindQueue(meanwhile.model);
        QTRY_COMPARE_WITH_TIMEOUT(shown(meanwhile.model), cut, kWaitMs);
    }
    // Paused by the user.
    queue.model.pauseFile(0);
    QTRY_COMPARE_WITH_TIMEOUT(state(queue.model), int(TransferState::Paused), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(db.value("SELECT fileState FROM qv_down_file").toInt(), int(TransferState::Paused),
                              kWaitMs);
    QCOMPARE(shown(queue.model), cut);
    QCOMPARE(stored(), cut);
    // Read anew.
    Checked<DownloadFileModel> after;
    bindQueue(after.model);
    QTRY_COMPARE_WITH_TIMEOUT(shown(after.model), cut, kWaitMs);
    QCOMPARE(after.model.index(0, 0).data(DownloadFileModel::ReceiveSizeRole).toString(), Utils::fileSizeFormat(cut));
    QCOMPARE(after.model.index(0, 0).data(DownloadFileModel::PValRole).toFloat(), float(double(cut) / size));
}

// A folder of small files, each of which the device answers after 400 ms:
// every file comes in one piece, too soon for a speed of its own, and the
// folder's row shows the speed of its last seconds while it runs.
void TestLists::folderOfSmallFilesShowsItsSpeed()
{
    for (int i = 0; i < 6; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("speed/f%1.bin").arg(i), TransferEnv::pattern(8000 + i, i)));
    ZrFileInfo folder;
    folder.id = m_sim.fileId(0, "speed");
    folder.name = QStringLiteral("speed");
    folder.isFile = false;
    folder.filePath = QStringLiteral("/speed");
    DeviceSimFixture::Fault slow;
    slow.path = "/netsdk/file";
    slow.count = -1;
    slow.delayMs = 400;
    QVERIFY(m_sim.scriptFault(slow));

    Checked<DownloadFileModel> queue;
    bindQueue(queue.model);
    QStringList speeds;
    connect(&queue.model, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex& from, const QModelIndex&, const QVector<int>& roles) {
                if (roles.contains(DownloadFileModel::SpeedRole))
                    speeds << from.data(DownloadFileModel::SpeedRole).toString();
            });
    Recorder finished(m_down.get(), &QVDownloadManager::rDownloadFinish);
    const QString save = m_env->downloads() + "/speedy";
    QDir().mkpath(save);
    QVERIFY(m_down->addDownFiles(++m_handle, save, {folder}));
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 1 && !m_down->isRun(), kWaitMs);
    QVERIFY(!speeds.isEmpty());
    QVERIFY2(speeds.count(Utils::fileSizeFormat(0) + "/s") < speeds.size(), qPrintable(speeds.join(", ")));
    QCOMPARE(QDir(save + "/speed").entryList(QDir::Files).size(), 6);
}

void TestLists::failedUploadFolderListsItsFiles()
{
    const QString folder = m_env->root() + "/upfolder";
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < 3; ++i) {
        QFile f(folder + QStringLiteral("/part%1.bin").arg(i));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(TransferEnv::pattern(3000 + i, 40 + i));
    }
    // The device refuses two of the three files: full.
    DeviceSimFixture::Fault full = DeviceSimFixture::Fault::replyCode(QString(), 2014, 2);
    full.path = "/netsdk/upload/create";
    QVERIFY(m_sim.scriptFault(full));

    Checked<UploadFileModel> queue;
    bindQueue(queue.model);
    Recorder stopped(m_up.get(), &QVUploadManager::rStop);
    ZrFolderInfo dest;
    dest.serialNo = "DISK-" + m_sim.deviceId(0);
    dest.upPath = "/";
    QVERIFY(m_up->addUpFiles(dest, {QUrl::fromLocalFile(folder)}, true));
    QTRY_VERIFY_WITH_TIMEOUT(stopped.size() > 0 && !m_up->isRun(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(queue.model.rowCount() == 1
                                 && queue.model.index(0, 0).data(UploadFileModel::StatusRole).toInt() == 4,
                             kWaitMs);
    QCOMPARE(queue.model.index(0, 0).data(UploadFileModel::FileTypeRole).toInt(), 5);
    QTRY_COMPARE_WITH_TIMEOUT(queue.model.taskState(), 1, kWaitMs);

    Checked<TSFailListModel> fails;
    fails.model.setZr(m_reader.get());
    fails.model.setIsDown(false);
    fails.model.setTask(queue.model.getFileData(0));
    fails.model.resetData();
    settle(fails.model, 2);
    for (int i = 0; i < 2; ++i)
        QCOMPARE(fails.model.index(i, 0).data(TSFailListModel::ErrorMsgRole).toString(),
                 QString("Capacity is full"));
}

// A download and an upload that failed while the client spoke one language
// read in the language of the moment: in lists read anew from the database (as
// after a restart), and at once when the language switches back. A reason an
// older version stored as words shows as it was stored.
void TestLists::failureReadsInTheLanguageNow_data()
{
    QTest::addColumn<QString>("failedIn");
    QTest::addColumn<QString>("readIn");
    QTest::newRow("failed in Chinese, read in English") << "zh_CN" << "en";
    QTest::newRow("failed in English, read in Chinese") << "en" << "zh_CN";
}

void TestLists::failureReadsInTheLanguageNow()
{
    QFETCH(QString, failedIn);
    QFETCH(QString, readIn);
    const char* gone = "The file is no longer on the device. Refresh the folder to see what it holds now.";
    const char* missing = "File does not exist";
    const QString older = QStringLiteral("\u4e0e\u8bbe\u5907\u7684\u8fde\u63a5\u5df2\u4e2d\u65ad\u3002");
    const auto words = [&](const QString& language) {
        const Speaking speaking(language);
        return QStringList{QCoreApplication::translate("DownloadFailure", gone),
                           QCoreApplication::translate("QVUploadTask", missing), older};
    };
    const QStringList saidThen = words(failedIn);
    const QStringList saidNow = words(readIn);
    QVERIFY(saidThen.first() != saidNow.first() && saidThen.at(1) != saidNow.at(1));

    // The failures happen: a file the device no longer has, a file no longer
    // on this computer; and a row of an older version.
    QList<ZrFileInfo> entries = deviceFiles("lang", 1, 1000);
    QCOMPARE(entries.size(), 1);
    entries[0].id += 1000000;
    QVERIFY(addDown(1, TransferState::Failed, "older").size() == 1);
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec(QStringLiteral("UPDATE qv_down_file SET msg = '%1'").arg(older)));
    QCOMPARE(addUp(1).size(), 1);
    {
        const Speaking speaking(failedIn);
        QVERIFY(speaking.isValid());
        Recorder downStopped(m_down.get(), &QVDownloadManager::rStop);
        Recorder upStopped(m_up.get(), &QVUploadManager::rStop);
        QVERIFY(m_down->addDownFiles(++m_handle, m_env->downloads(), entries));
        m_down->start();
        m_up->allStart();
        QTRY_VERIFY_WITH_TIMEOUT(downStopped.size() > 0 && !m_down->isRun() && upStopped.size() > 0
                                     && !m_up->isRun(),
                                 kWaitMs);
    }
    const auto reasons = [](const QAbstractItemModel& m, int role) {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i) {
            if (m.index(i, 0).data(TransferQueueModel::StatusRole).toInt() == TransferState::Failed)
                out << m.index(i, 0).data(role).toString();
        }
        out.sort();
        return out;
    };
    const auto expected = [](const QStringList& said, bool down) {
        QStringList out = down ? QStringList{said.at(0), said.at(2)} : QStringList{said.at(1)};
        out.sort();
        return out;
    };

    std::unique_ptr<Speaking> speaking(new Speaking(readIn));
    Checked<DownloadFileModel> down;
    bindQueue(down.model);
    Checked<UploadFileModel> up;
    bindQueue(up.model);
    settle(down.model, 2);
    settle(up.model, 1);
    QCOMPARE(reasons(down.model, DownloadFileModel::MsgRole), expected(saidNow, true));
    QCOMPARE(reasons(up.model, UploadFileModel::MsgRole), expected(saidNow, false));

    // Back to the language of the failure, the lists left open: they say so.
    QSignalSpy downChanged(&down.model, &QAbstractItemModel::dataChanged);
    QSignalSpy upChanged(&up.model, &QAbstractItemModel::dataChanged);
    speaking.reset();
    speaking.reset(new Speaking(failedIn));
    QCOMPARE(downChanged.size(), 1);
    QCOMPARE(upChanged.size(), 1);
    QCOMPARE(downChanged.first().at(2).value<QVector<int>>(), QVector<int>{DownloadFileModel::MsgRole});
    QCOMPARE(reasons(down.model, DownloadFileModel::MsgRole), expected(saidThen, true));
    QCOMPARE(reasons(up.model, UploadFileModel::MsgRole), expected(saidThen, false));
}

// ---- the chosen tasks ----------------------------------------------------------------------

QList<ZrFileInfo> TestLists::deviceFiles(const QString& folder, int count, int size)
{
    QList<ZrFileInfo> entries;
    for (int i = 0; i < count; ++i) {
        const QString rel = QStringLiteral("%1/file%2.bin").arg(folder).arg(i, 2, 10, QLatin1Char('0'));
        if (!m_sim.writeDeviceFile(0, rel, TransferEnv::pattern(size + i, i)))
            return {};
        ZrFileInfo f;
        f.id = m_sim.fileId(0, rel);
        f.name = QFileInfo(rel).fileName();
        f.isFile = true;
        f.fileLen = size + i;
        f.filePath = "/" + rel;
        entries << f;
    }
    return entries;
}

DeviceSimFixture::Fault TestLists::fileHold()
{
    DeviceSimFixture::Fault hold;
    hold.path = QStringLiteral("/netsdk/file");
    hold.hold = true;
    hold.count = -1;
    return hold;
}

QString TestLists::queueDownloads(const QString& folder, const QList<ZrFileInfo>& entries)
{
    const QString save = m_env->downloads() + "/" + folder;
    if (!QDir().mkpath(save) || !m_down->addDownFiles(++m_handle, save, entries))
        return QString();
    m_down->start();
    return save;
}

QStringList TestLists::runOrder()
{
    RawDb db(m_env->dbPath());
    QStringList out;
    for (const QVariant& v : db.column("SELECT fileName FROM qv_down_file ORDER BY createTime, fId"))
        out << v.toString();
    return out;
}

qint64 TestLists::askedFileId()
{
    const QJsonArray asked = m_sim.requests(QString(), QStringLiteral("/netsdk/file"));
    if (asked.isEmpty())
        return 0;
    const QUrlQuery query(asked.last().toObject().value("query").toString());
    return query.queryItemValue(QStringLiteral("id")).toLongLong();
}

bool TestLists::letOneFinish(const Recorder& finished, const QSet<qint64>& notFor)
{
    const int before = finished.size();
    if (!QTest::qWaitFor([&] { return m_sim.heldReplies() >= 1; }, kWaitMs))
        return false;
    if (notFor.contains(askedFileId())) {
        qWarning("letOneFinish - a chosen file is the one the queue runs");
        return false;
    }
    return m_sim.releaseHeldReplies() && QTest::qWaitFor([&] { return finished.size() == before + 1; }, kWaitMs);
}

// A running download queue, the 12th and the 14th of its 15 tasks chosen and
// the delete question opened: eleven finish under it (the eleventh reloads
// the list, which then holds none chosen), the 12th runs. OK deletes exactly
// those two, the running one's temporary file with it, and nothing else: the
// others finish, the finished list holds no chosen one.
void TestLists::chosenTasksOutliveTheEleventhFinish()
{
    const QList<ZrFileInfo> entries = deviceFiles("chosen", 15, 30000);
    QCOMPARE(entries.size(), 15);
    // The queue runs one file at a time, in its list's order; each answer
    // waits until the test lets it go.
    QVERIFY(m_sim.scriptFault(fileHold()));

    Checked<DownloadFileModel> queue;
    bindQueue(queue.model);
    Recorder finished(m_down.get(), &QVDownloadManager::rDownloadFinish);
    Recorder deletes(m_down.get(), &QVDownloadManager::sDeleteFiles);
    const QString save = queueDownloads("chosen", entries);
    QVERIFY(!save.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(queue.model.rowCount() == 15 && m_sim.heldReplies() >= 1, kWaitMs);
    const QStringList order = runOrder();
    QCOMPARE(order.size(), 15);

    const QStringList shown = names(queue.model, DownloadFileModel::FileNameRole);
    queue.model.multiSelect(shown.indexOf(order.at(11)));
    queue.model.multiSelect(shown.indexOf(order.at(13)));
    const QVariant question = queue.model.selectionSnapshot();
    QVERIFY(queue.model.holdsRows(question));
    const QList<DownFileInfo> chosen = BaseModel::heldOf(question).records<DownFileInfo>();
    QCOMPARE(chosen.size(), 2);
    const QStringList chosenNames{order.at(11), order.at(13)};
    QSet<qint64> chosenFiles;
    for (const DownFileInfo& r : chosen) {
        QVERIFY(chosenNames.contains(r.fileName));
        chosenFiles.insert(r.fileId);
    }

    for (int i = 0; i < 11; ++i)
        QVERIFY2(letOneFinish(finished, chosenFiles), qPrintable(QString::number(i)));
    // The eleventh finish read the list again: the four left, the two chosen
    // still chosen.
    QTRY_COMPARE_WITH_TIMEOUT(sorted(names(queue.model, DownloadFileModel::FileNameRole)), sorted(order.mid(11)),
                              kWaitMs);
    QCOMPARE(queue.model.selectNum(), 2);
    QStringList stillChosen;
    for (int row = 0; row < queue.model.rowCount(); ++row) {
        if (queue.model.index(row, 0).data(DownloadFileModel::SelectedRole).toBool())
            stillChosen << queue.model.index(row, 0).data(DownloadFileModel::FileNameRole).toString();
    }
    QCOMPARE(sorted(stillChosen), sorted(chosenNames));
    // The twelfth, chosen, runs and has its temporary file.
    const DownFileInfo running = chosen.at(0).fileName == order.at(11) ? chosen.at(0) : chosen.at(1);
    const QString temp = running.tempSavePathIn(m_env->temp());
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies() >= 1 && QFileInfo::exists(temp), kWaitMs);
    QCOMPARE(askedFileId(), running.fileId);

    QSignalSpy toasts(&queue.model, &BaseModel::sg_notifyStatus);
    queue.model.actOn(BaseModel::heldOf(question), [&] { queue.model.deleteSelect(); });
    QTRY_COMPARE_WITH_TIMEOUT(deletes.size(), 1, kWaitMs);
    QCOMPARE(sorted(sentNames(deletes)), sorted(chosenNames));
    QVERIFY(toasts.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(temp), kWaitMs);

    // The others run on and finish.
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 13 && !m_down->isRun() && queue.model.rowCount() == 0, kWaitMs);
    QCOMPARE(deletes.size(), 1);
    RawDb db(m_env->dbPath());
    QTRY_COMPARE_WITH_TIMEOUT(db.value("SELECT count(1) FROM qv_down_file").toInt(), 0, kWaitMs);
    QStringList done;
    for (const QVariant& v : db.column("SELECT fileName FROM qv_finish_file ORDER BY fileName"))
        done << v.toString();
    QStringList others = order;
    others.removeAll(order.at(11));
    others.removeAll(order.at(13));
    others.sort();
    QCOMPARE(done, others);
    QCOMPARE(QDir(save).entryList(QDir::Files, QDir::Name), others);
    for (const ZrFileInfo& f : entries) {
        if (others.contains(f.name))
            QCOMPARE(TransferEnv::readFile(save + "/" + f.name), m_sim.readDeviceFile(0, "chosen/" + f.name));
    }
}

// The eleventh finish reloads the list; a task clicked while the reload is
// read stays the chosen one when the new rows come, wherever they put it, and
// a question opened then deletes that task.
void TestLists::clickDuringAReloadKeepsItsTask()
{
    const QList<ZrFileInfo> entries = deviceFiles("clicked", 14, 2000);
    QCOMPARE(entries.size(), 14);
    QVERIFY(m_sim.scriptFault(fileHold()));
    Checked<DownloadFileModel> queue;
    bindQueue(queue.model);
    Recorder finished(m_down.get(), &QVDownloadManager::rDownloadFinish);
    Recorder deletes(m_down.get(), &QVDownloadManager::sDeleteFiles);
    QVERIFY(!queueDownloads("clicked", entries).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(queue.model.rowCount() == 14 && m_sim.heldReplies() >= 1, kWaitMs);
    for (int i = 0; i < 10; ++i)
        QVERIFY(letOneFinish(finished));
    QTRY_COMPARE_WITH_TIMEOUT(queue.model.rowCount(), 4, kWaitMs);

    // The eleventh finishes; the list's reload waits on the reader.
    ReaderHold reader(m_reader.get());
    QVERIFY(letOneFinish(finished));
    QCoreApplication::processEvents();
    const QStringList before = names(queue.model, DownloadFileModel::FileNameRole);
    QCOMPARE(before.size(), 4); // the eleventh still shows, on top: it ran
    queue.model.singleSelect(2);
    const QString clicked = before.at(2);
    reader.release();
    QTRY_COMPARE_WITH_TIMEOUT(sorted(names(queue.model, DownloadFileModel::FileNameRole)), sorted(before.mid(1)),
                              kWaitMs);
    QCOMPARE(queue.model.selectNum(), 1);
    QStringList selected;
    for (int row = 0; row < queue.model.rowCount(); ++row) {
        if (queue.model.index(row, 0).data(DownloadFileModel::SelectedRole).toBool())
            selected << queue.model.index(row, 0).data(DownloadFileModel::FileNameRole).toString();
    }
    QCOMPARE(selected, QStringList{clicked});

    const QVariant question = queue.model.selectionSnapshot();
    queue.model.actOn(BaseModel::heldOf(question), [&] { queue.model.deleteSelect(); });
    QTRY_COMPARE_WITH_TIMEOUT(deletes.size(), 1, kWaitMs);
    QCOMPARE(sentNames(deletes), QStringList{clicked});
    m_down->allPause();
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QTRY_VERIFY_WITH_TIMEOUT(!m_down->isRun(), kWaitMs);
}

bool TestLists::addRowsOf(const QString& kind, int rows)
{
    if (kind == QLatin1String("download queue"))
        return addDown(rows).size() == rows;
    if (kind == QLatin1String("upload queue"))
        return addUp(rows).size() == rows;
    for (int i = 0; i < rows; ++i) {
        if (addFinished(QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0')), i % 2, false, 100000 - i, "/s", "/d")
            < 0)
            return false;
    }
    return true;
}

std::unique_ptr<QAbstractListModel> TestLists::listOf(const QString& kind)
{
    if (kind == QLatin1String("download queue")) {
        auto m = std::make_unique<DownloadFileModel>();
        bindQueue(*m);
        return m;
    }
    if (kind == QLatin1String("upload queue")) {
        auto m = std::make_unique<UploadFileModel>();
        bindQueue(*m);
        return m;
    }
    auto m = std::make_unique<TSFinishFileModel>();
    m->setZr(m_reader.get());
    return m;
}

std::unique_ptr<Recorder> TestLists::deletesOf(const QString& kind)
{
    if (kind == QLatin1String("download queue"))
        return std::make_unique<Recorder>(m_down.get(), &QVDownloadManager::sDeleteFiles);
    if (kind == QLatin1String("upload queue"))
        return std::make_unique<Recorder>(m_up.get(), &QVUploadManager::sDeleteUpFiles);
    return std::make_unique<Recorder>(m_reader.get(), &QVFinishManager::sDeleteFinishFiles);
}

std::unique_ptr<Recorder> TestLists::pageAnswersOf(const QString& kind)
{
    if (kind == QLatin1String("download queue"))
        return std::make_unique<Recorder>(m_reader.get(), &QVFinishManager::rDownFileList);
    if (kind == QLatin1String("upload queue"))
        return std::make_unique<Recorder>(m_reader.get(), &QVFinishManager::rUpFileList);
    return std::make_unique<Recorder>(m_reader.get(), &QVFinishManager::rGetFinishFileList);
}

namespace {

// A transfer list's selection as its page and status bar read it.
struct ListFigures {
    explicit ListFigures(QAbstractListModel* m)
        : model(m)
    {
    }
    QAbstractListModel* model;
    int selectNum() const { return model->property("selectNum").toInt(); }
    bool isAll() const { return model->property("isAll").toBool(); }
    int shownSelected(int role) const
    {
        int n = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            n += model->index(row, 0).data(role).toBool() ? 1 : 0;
        return n;
    }
    // Asks for the next page, as a view scrolled down does.
    void readMore() const
    {
        if (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
    }
};

int selectedRoleOf(const QString& kind)
{
    return kind == QLatin1String("finished") ? int(TSFinishFileModel::SelectedRole)
                                             : int(TransferQueueModel::SelectedRole);
}

// The names of the rows chosen.
QSet<QString> chosenNames(const QAbstractListModel& m, const QString& kind)
{
    const int nameRole = kind == QLatin1String("finished") ? int(TSFinishFileModel::FileNameRole)
                                                           : int(TransferQueueModel::FileNameRole);
    QSet<QString> out;
    for (int row = 0; row < m.rowCount(); ++row) {
        if (m.index(row, 0).data(selectedRoleOf(kind)).toBool())
            out.insert(m.index(row, 0).data(nameRole).toString());
    }
    return out;
}

// Runs a function on each emission of a signal named by SIGNAL().
class OnSignal : public QObject {
    Q_OBJECT
public:
    OnSignal(QObject* sender, const char* signal, std::function<void()> run)
        : m_run(std::move(run))
    {
        connect(sender, signal, this, SLOT(fire()));
    }
private slots:
    void fire() { m_run(); }

private:
    std::function<void()> m_run;
};

// How many rows the last delete request of a list carried.
int sentCount(const Recorder& sent, const QString& kind)
{
    const QVariant rows = sent.last().value(0);
    if (kind == QLatin1String("download queue"))
        return rows.value<QList<DownFileInfo>>().size();
    if (kind == QLatin1String("upload queue"))
        return rows.value<QList<UploadFileInfo>>().size();
    return rows.value<QList<FinishFileInfo>>().size();
}

} // namespace

void TestLists::selectAllTakesEveryTask_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("download queue") << QStringLiteral("download queue");
    QTest::newRow("upload queue") << QStringLiteral("upload queue");
    QTest::newRow("finished") << QStringLiteral("finished");
}

// A list of 75 rows shows its first page of 30; "select all" chooses all 75
// (those not read yet too), the counts are true at each change, and the
// action that follows goes out for the 75.
void TestLists::selectAllTakesEveryTask()
{
    QFETCH(QString, kind);
    constexpr int kRows = 75;
    QVERIFY(addRowsOf(kind, kRows));
    const std::unique_ptr<QAbstractListModel> list = listOf(kind);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ListFigures f(list.get());
    const int selectedRole = selectedRoleOf(kind);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 30, kWaitMs);

    // Chosen are tasks, shown or not: the count never misses a row shown
    // chosen, never counts more tasks than there are, and "all" is ticked
    // only with every task chosen.
    QStringList untrue;
    const auto check = [&] {
        const int shown = f.shownSelected(selectedRole);
        if (f.selectNum() < shown || f.selectNum() > kRows)
            untrue << QStringLiteral("selected %1, %2 shown chosen").arg(f.selectNum()).arg(shown);
        if (f.isAll() && (f.selectNum() != kRows || shown != list->rowCount()))
            untrue << QStringLiteral("all ticked with %1 of %2 chosen").arg(f.selectNum()).arg(kRows);
    };
    const OnSignal counts(list.get(), SIGNAL(selectNumChanged()), check);
    const OnSignal ticks(list.get(), SIGNAL(isAllChanged()), check);

    QVERIFY(QMetaObject::invokeMethod(list.get(), "allSelect"));
    QTRY_VERIFY2_WITH_TIMEOUT(f.isAll(), qPrintable(QStringLiteral("%1 chosen of %2 shown")
                                                        .arg(f.selectNum())
                                                        .arg(list->rowCount())),
                              kWaitMs);
    QCOMPARE(f.selectNum(), kRows);
    // The rows read after show chosen as they come.
    QTRY_VERIFY_WITH_TIMEOUT((f.readMore(), list->rowCount() == kRows), kWaitMs);
    QCOMPARE(f.shownSelected(selectedRole), kRows);
    QVERIFY(f.isAll());
    QVERIFY2(untrue.isEmpty(), qPrintable(untrue.join("; ")));

    const std::unique_ptr<Recorder> sent = deletesOf(kind);
    QVERIFY(QMetaObject::invokeMethod(list.get(), "deleteSelect"));
    QTRY_COMPARE_WITH_TIMEOUT(sent->size(), 1, kWaitMs);
    QCOMPARE(sentCount(*sent, kind), kRows);
}

void TestLists::rowsLaidOverKeepTheirPlace_data()
{
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<int>>("page1");
    // The rows that must never have been removed: they stay where a view has them.
    QTest::addColumn<QList<int>>("staying");
    QTest::newRow("same rows") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
    QTest::newRow("rows no longer read go") << QList<int>{1, 2, 3, 4, 5} << QList<int>{1, 2, 3}
                                            << QList<int>{1, 2, 3};
    QTest::newRow("a row gone above") << QList<int>{1, 2, 3, 4} << QList<int>{1, 3, 4, 5} << QList<int>{1, 3, 4};
    QTest::newRow("new rows on top") << QList<int>{3, 4} << QList<int>{1, 2, 3, 4} << QList<int>{3, 4};
    QTest::newRow("new rows between") << QList<int>{1, 4} << QList<int>{1, 2, 3, 4} << QList<int>{1, 4};
    QTest::newRow("sorted anew: one task moves") << QList<int>{1, 2, 3, 4} << QList<int>{1, 3, 2, 4}
                                                 << QList<int>{1, 3, 4};
    QTest::newRow("two swap places") << QList<int>{1, 2, 3, 4} << QList<int>{2, 1, 3, 4} << QList<int>{2, 3, 4};
    QTest::newRow("none left") << QList<int>{1, 2} << QList<int>{} << QList<int>{};
    QTest::newRow("none shown") << QList<int>{} << QList<int>{7, 8} << QList<int>{};
    QTest::newRow("a task twice") << QList<int>{1, 1, 2} << QList<int>{1, 2} << QList<int>{1, 2};
    QTest::newRow("read twice") << QList<int>{1, 2} << QList<int>{1, 2, 1} << QList<int>{1, 2};
    // A list read as deep as 75 rows; the third task paused sinks to the
    // foot of the waiting ones, the fifth finished: the other 73 stay.
    QList<int> deep;
    for (int id = 1; id <= 75; ++id)
        deep << id;
    QList<int> sunk = deep;
    sunk.removeAll(3);
    sunk.removeAll(5);
    sunk.insert(60, 3);
    QList<int> others = deep;
    others.removeAll(3);
    others.removeAll(5);
    QTest::newRow("deep: one sinks, one goes") << deep << sunk << others;
}

// The rows read again are laid over the rows shown: the result is what was
// read (each task once), the moves told match the rows at each step, and
// rows still there, but for the fewest whose order changed, are never
// removed.
void TestLists::rowsLaidOverKeepTheirPlace()
{
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, page1);
    QFETCH(QList<int>, staying);
    QList<int> rows = shown;
    QList<int> removed;
    int sizeBefore = 0;
    int told = 0;
    RowMoves moves;
    moves.beginRemove = [&](int first, int last) {
        QVERIFY(first >= 0 && first <= last && last < rows.size());
        sizeBefore = rows.size();
        told = last - first + 1;
        removed << rows.mid(first, told);
    };
    moves.endRemove = [&] { QCOMPARE(rows.size(), sizeBefore - told); };
    moves.beginInsert = [&](int first, int last) {
        QVERIFY(first >= 0 && first <= rows.size() && first <= last);
        sizeBefore = rows.size();
        told = last - first + 1;
    };
    moves.endInsert = [&] { QCOMPARE(rows.size(), sizeBefore + told); };
    layOverRows(rows, page1, [](int id) { return id; }, moves);
    QList<int> once; // each task once, where the read first has it
    for (int id : page1) {
        if (!once.contains(id))
            once << id;
    }
    QCOMPARE(rows, once);
    for (int id : staying)
        QVERIFY2(removed.count(id) == qMax(0, shown.count(id) - 1), qPrintable(QString::number(id)));
}

void TestLists::reloadKeepsTheChoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("change");
    QTest::newRow("download queue, refresh") << QStringLiteral("download queue") << QStringLiteral("refresh");
    QTest::newRow("upload queue, another upload queued")
        << QStringLiteral("upload queue") << QStringLiteral("queued");
    QTest::newRow("finished, refresh") << QStringLiteral("finished") << QStringLiteral("refresh");
    QTest::newRow("finished, a transfer finishes") << QStringLiteral("finished") << QStringLiteral("finish");
}

// A list of 45 rows read to its end, the 4th and the 41st chosen (the second
// on the second page); the list is read again: both stay chosen, found by
// their ids, and as many rows show as before, read in one answer. The rows
// keep their place (no reset), so a view scrolled down stays where it was.
void TestLists::reloadKeepsTheChoice()
{
    QFETCH(QString, kind);
    QFETCH(QString, change);
    constexpr int kRows = 45;
    QVERIFY(addRowsOf(kind, kRows));
    const std::unique_ptr<QAbstractListModel> list = listOf(kind);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ListFigures f(list.get());
    const int selectedRole = selectedRoleOf(kind);
    QTRY_VERIFY_WITH_TIMEOUT((f.readMore(), list->rowCount() == kRows), kWaitMs);
    QVERIFY(QMetaObject::invokeMethod(list.get(), "multiSelect", Q_ARG(int, 3)));
    QVERIFY(QMetaObject::invokeMethod(list.get(), "multiSelect", Q_ARG(int, 40)));
    const QSet<QString> chosen = chosenNames(*list, kind);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(f.selectNum(), 2);
    const int nameRole = kind == QLatin1String("finished") ? int(TSFinishFileModel::FileNameRole)
                                                           : int(TransferQueueModel::FileNameRole);
    const QPersistentModelIndex eleventh = list->index(10, 0);
    const QString eleventhName = eleventh.data(nameRole).toString();
    QSignalSpy resets(list.get(), &QAbstractItemModel::modelReset);
    // The list's pages as the reader answers them: every row shown, read again at once.
    const std::unique_ptr<Recorder> pages = pageAnswersOf(kind);

    int rows = kRows;
    if (change == QLatin1String("refresh")) {
        QVERIFY(QMetaObject::invokeMethod(list.get(), "refershData"));
    } else if (change == QLatin1String("queued")) {
        QVERIFY(addUp(1).size() == kRows + 1);
        emit m_up->rAddUpFiles(true);
        rows = kRows + 1;
    } else {
        QVERIFY(addFinished(QStringLiteral("newest"), false, false, 200000, "/s", "/d") > 0);
        QVFinishManager::announceFinish(accessId(), deviceId());
        rows = kRows + 1;
    }
    QTRY_VERIFY_WITH_TIMEOUT(pages->size() >= 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), rows, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(f.shownSelected(selectedRole), 2, kWaitMs);
    QCOMPARE(pages->size(), 1);
    QCOMPARE(f.selectNum(), 2);
    QCOMPARE(chosenNames(*list, kind), chosen);
    QCOMPARE(resets.count(), 0);
    QVERIFY(eleventh.isValid());
    QCOMPARE(eleventh.data(nameRole).toString(), eleventhName);
}

void TestLists::nothingChosenSendsNothing_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("upload queue") << "upload";
    QTest::newRow("download queue") << "download";
    QTest::newRow("finished transfers") << "finished";
}

// A list with rows and nothing chosen: a question would not open (the list
// says so first), and its answer, or the delete called straight, sends nothing
// and says so once.
void TestLists::nothingChosenSendsNothing()
{
    QFETCH(QString, list);
    QVERIFY(!addUp(3).isEmpty());
    QCOMPARE(addDown(3).size(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(addFinished(QStringLiteral("f%1").arg(i), false, false, 100 - i, "/s", "/d") > 0);
    Recorder upDeletes(m_up.get(), &QVUploadManager::sDeleteUpFiles);
    Recorder downDeletes(m_down.get(), &QVDownloadManager::sDeleteFiles);
    Recorder finishDeletes(m_reader.get(), &QVFinishManager::sDeleteFinishFiles);
    std::unique_ptr<BaseModel> model;
    std::function<void()> deleteSelect;
    if (list == "upload") {
        auto* m = new UploadFileModel;
        bindQueue(*m);
        deleteSelect = [m] { m->deleteSelect(); };
        model.reset(m);
    } else if (list == "download") {
        auto* m = new DownloadFileModel;
        bindQueue(*m);
        deleteSelect = [m] { m->deleteSelect(); };
        model.reset(m);
    } else {
        auto* m = new TSFinishFileModel;
        m->setZr(m_reader.get());
        deleteSelect = [m] { m->deleteSelect(); };
        model.reset(m);
    }
    settle(*model, 3);

    QSignalSpy toasts(model.get(), &BaseModel::sg_notifyStatus);
    const QVariant question = model->selectionSnapshot();
    QVERIFY(!model->holdsRows(question));
    QCOMPARE(toasts.size(), 1);
    model->actOn(BaseModel::heldOf(question), deleteSelect);
    deleteSelect();
    QCOMPARE(toasts.size(), 3);
    for (const QList<QVariant>& toast : toasts) {
        QCOMPARE(toast.at(0).toInt(), int(ToastCode::NothingSelected));
        QCOMPARE(toast.at(2).toInt(), int(ToastInfo));
    }
    // A request is its signal, emitted by the call itself.
    upDeletes.settle();
    downDeletes.settle();
    finishDeletes.settle();
    QCOMPARE(upDeletes.size() + downDeletes.size() + finishDeletes.size(), 0);
}

namespace {

// The fIds of the rows a request to the queue or the reader carried.
QSet<int> sentIds(const Recorder& sent, const QString& kind)
{
    QSet<int> out;
    const QVariant rows = sent.last().value(0);
    if (kind.startsWith(QLatin1String("download")))
        for (const DownFileInfo& r : rows.value<QList<DownFileInfo>>())
            out.insert(r.fId);
    else if (kind.startsWith(QLatin1String("upload")))
        for (const UploadFileInfo& r : rows.value<QList<UploadFileInfo>>())
            out.insert(r.fId);
    else
        for (const FinishFileInfo& r : rows.value<QList<FinishFileInfo>>())
            out.insert(r.fId);
    return out;
}

QSet<int> idsIn(RawDb& db, const char* table)
{
    QSet<int> out;
    for (const QVariant& v : db.column(QStringLiteral("SELECT fId FROM %1").arg(QLatin1String(table))))
        out.insert(v.toInt());
    return out;
}

} // namespace

void TestLists::selectAllWhileTasksLeave_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("download queue, six downloads finish") << QStringLiteral("download queue");
    QTest::newRow("upload queue, six tasks deleted one by one") << QStringLiteral("upload queue");
}

// A queue of 75 shows its first 30 rows; the view asks for more and "select
// all" is clicked while the reader is busy, and six tasks leave the queue
// from its top before it answers (they finish, or their row's Delete is
// clicked). Every task left in the queue is chosen, each once, the head box
// ticks, the list read to its end shows each of them once, and Delete sends
// exactly those.
void TestLists::selectAllWhileTasksLeave()
{
    QFETCH(QString, kind);
    constexpr int kTasks = 75;
    constexpr int kLeaving = 6;
    const bool downloads = kind == QLatin1String("download queue");
    Recorder finished(m_down.get(), &QVDownloadManager::rDownloadFinish);
    if (downloads) {
        QVERIFY(m_sim.scriptFault(fileHold()));
        const QList<ZrFileInfo> entries = deviceFiles("leaving", kTasks, 500);
        QCOMPARE(entries.size(), kTasks);
        QVERIFY(!queueDownloads("leaving", entries).isEmpty());
    } else {
        QCOMPARE(addUp(kTasks).size(), kTasks);
    }
    const std::unique_ptr<QAbstractListModel> list = listOf(kind);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ListFigures f(list.get());
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 30, kWaitMs);
    if (downloads)
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies() >= 1, kWaitMs);

    // The reader busy: the next page, as the view scrolls, and "select all"
    // wait behind it.
    ReaderHold reader(m_reader.get());
    f.readMore();
    QVERIFY(QMetaObject::invokeMethod(list.get(), "allSelect"));
    for (int i = 0; i < kLeaving; ++i) {
        if (downloads) {
            QVERIFY2(letOneFinish(finished), qPrintable(QString::number(i)));
        } else {
            QVERIFY(QMetaObject::invokeMethod(list.get(), "deleteFile", Q_ARG(int, 0)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 30 - i - 1, kWaitMs);
    }
    if (downloads)
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies() >= 1, kWaitMs); // the seventh runs, held
    reader.release();

    RawDb db(m_env->dbPath());
    const QSet<int> queued = idsIn(db, downloads ? "qv_down_file" : "qv_upload_file");
    QCOMPARE(queued.size(), kTasks - kLeaving);
    QTRY_VERIFY2_WITH_TIMEOUT(f.isAll() && f.selectNum() == queued.size(),
                              qPrintable(QStringLiteral("%1 chosen of %2 queued, all %3")
                                             .arg(f.selectNum())
                                             .arg(queued.size())
                                             .arg(f.isAll())),
                              kWaitMs);
    // Read to its end, the list shows every task left, each once.
    QTRY_VERIFY_WITH_TIMEOUT((f.readMore(), !list->canFetchMore(QModelIndex())), kWaitMs);
    QSet<int> shown;
    for (int row = 0; row < list->rowCount(); ++row) {
        QVariantMap task;
        QVERIFY(QMetaObject::invokeMethod(list.get(), "getFileData", Q_RETURN_ARG(QVariantMap, task), Q_ARG(int, row)));
        shown.insert(task.value("fId").toInt());
    }
    QCOMPARE(list->rowCount(), queued.size());
    QCOMPARE(shown, queued);
    const std::unique_ptr<Recorder> sent = deletesOf(kind);
    QVERIFY(QMetaObject::invokeMethod(list.get(), "deleteSelect"));
    QTRY_COMPARE_WITH_TIMEOUT(sent->size(), 1, kWaitMs);
    QCOMPARE(sentCount(*sent, kind), queued.size());
    QCOMPARE(sentIds(*sent, kind), queued);
    if (downloads) {
        QVERIFY(m_sim.clearFaults());
        QVERIFY(m_sim.releaseHeldReplies());
        QTRY_VERIFY_WITH_TIMEOUT(!m_down->isRun(), kWaitMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(idsIn(db, downloads ? "qv_down_file" : "qv_upload_file"), QSet<int>(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 0, kWaitMs);
    QCOMPARE(f.selectNum(), 0);
}

void TestLists::selectAllIsTheListAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("upload queue, another upload queued") << QStringLiteral("upload queue");
    QTest::newRow("finished, five transfers finish") << QStringLiteral("finished");
}

// "Select all" on a list of 75 that shows 30, every one chosen; then new rows
// come in (uploads queued, transfers finished) and the list is read again.
// The 75 stay chosen, the new rows are not, the head box no longer ticks, and
// Delete sends exactly the 75.
void TestLists::selectAllIsTheListAsItWas()
{
    QFETCH(QString, kind);
    constexpr int kRows = 75;
    constexpr int kNew = 5;
    QVERIFY(addRowsOf(kind, kRows));
    RawDb db(m_env->dbPath());
    const char* table = kind == QLatin1String("finished") ? "qv_finish_file" : "qv_upload_file";
    const QSet<int> before = idsIn(db, table);
    const std::unique_ptr<QAbstractListModel> list = listOf(kind);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ListFigures f(list.get());
    const int selectedRole = selectedRoleOf(kind);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 30, kWaitMs);
    QVERIFY(QMetaObject::invokeMethod(list.get(), "allSelect"));
    QTRY_VERIFY_WITH_TIMEOUT(f.isAll() && f.selectNum() == kRows, kWaitMs);

    if (kind == QLatin1String("finished")) {
        for (int i = 0; i < kNew; ++i)
            QVERIFY(addFinished(QStringLiteral("new%1").arg(i), false, false, 200000 + i, "/s", "/d") > 0);
        QVFinishManager::announceFinish(accessId(), deviceId());
    } else {
        QVERIFY(addUp(kNew).size() == kRows + kNew);
        emit m_up->rAddUpFiles(true);
    }
    // The new rows come in (on top of the finished list, at the foot of
    // the queue), not chosen.
    QTRY_VERIFY_WITH_TIMEOUT(!f.isAll(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT((f.readMore(), list->rowCount() == kRows + kNew), kWaitMs);
    QCOMPARE(f.selectNum(), kRows);
    QCOMPARE(f.shownSelected(selectedRole), kRows);
    QVERIFY(!f.isAll());

    const std::unique_ptr<Recorder> sent = deletesOf(kind);
    QVERIFY(QMetaObject::invokeMethod(list.get(), "deleteSelect"));
    QTRY_COMPARE_WITH_TIMEOUT(sent->size(), 1, kWaitMs);
    QCOMPARE(sentIds(*sent, kind), before);
    QTRY_COMPARE_WITH_TIMEOUT(idsIn(db, table).size(), kNew, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), kNew, kWaitMs);
    QCOMPARE(f.selectNum(), 0);
}

// The finished list of 75 shows 30; the view asks for more while the reader
// is busy, and five transfers finish before it reads: the page, read on from
// the rows shown, brings the last five of them again. Each task is shown
// once, and once the finishes are announced the list read to its end holds
// all 80.
void TestLists::pageAfterFinishesAboveShowsEachTaskOnce()
{
    constexpr int kRows = 75;
    constexpr int kNew = 5;
    const QString kind = QStringLiteral("finished");
    QVERIFY(addRowsOf(kind, kRows));
    const std::unique_ptr<QAbstractListModel> list = listOf(kind);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ListFigures f(list.get());
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 30, kWaitMs);
    const std::unique_ptr<Recorder> pages = pageAnswersOf(kind);
    {
        ReaderHold reader(m_reader.get());
        f.readMore();
        for (int i = 0; i < kNew; ++i)
            QVERIFY(addFinished(QStringLiteral("new%1").arg(i), false, false, 200000 + i, "/s", "/d") > 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(pages->size() >= 1, kWaitMs);
    QStringList shown = names(*list, TSFinishFileModel::FileNameRole);
    QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size());

    QVFinishManager::announceFinish(accessId(), deviceId());
    QTRY_VERIFY_WITH_TIMEOUT((f.readMore(), list->rowCount() == kRows + kNew && !list->canFetchMore(QModelIndex())),
                             kWaitMs);
    shown = names(*list, TSFinishFileModel::FileNameRole);
    QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), kRows + kNew);
}

void TestLists::actionsWaitForTheWholeChoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("download queue") << QStringLiteral("download queue");
    QTest::newRow("upload queue") << QStringLiteral("upload queue");
    QTest::newRow("finished") << QStringLiteral("finished");
}

// "Select all" on a list of 75 that shows 30, the reader slow to answer: a
// question opened meanwhile is refused (the list says it is still loading),
// and so is the Delete called straight; nothing goes out. Once every task is
// there, the question holds all 75 and Delete sends them.
void TestLists::actionsWaitForTheWholeChoice()
{
    QFETCH(QString, kind);
    constexpr int kRows = 75;
    QVERIFY(addRowsOf(kind, kRows));
    const std::unique_ptr<QAbstractListModel> list = listOf(kind);
    auto* model = qobject_cast<BaseModel*>(list.get());
    QVERIFY(model);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 30, kWaitMs);
    const std::unique_ptr<Recorder> sent = deletesOf(kind);

    ReaderHold reader(m_reader.get());
    QVERIFY(QMetaObject::invokeMethod(list.get(), "allSelect"));
    QSignalSpy toasts(model, &BaseModel::sg_notifyStatus);
    const QVariant early = model->selectionSnapshot();
    QVERIFY2(!model->holdsRows(early), qPrintable(QStringLiteral("a question on %1 of %2")
                                                      .arg(model->heldCount(early))
                                                      .arg(kRows)));
    QVERIFY(QMetaObject::invokeMethod(list.get(), "deleteSelect"));
    QCOMPARE(toasts.size(), 2);
    for (const QList<QVariant>& toast : toasts)
        QCOMPARE(toast.at(1).toString(), QStringLiteral("Still loading all items. Try again once they are loaded."));
    sent->settle();
    QCOMPARE(sent->size(), 0);

    reader.release();
    QTRY_VERIFY_WITH_TIMEOUT(!model->fetchingAll() && ListFigures(list.get()).selectNum() == kRows, kWaitMs);
    const QVariant question = model->selectionSnapshot();
    QVERIFY(model->holdsRows(question));
    QCOMPARE(model->heldCount(question), kRows);
    model->actOn(BaseModel::heldOf(question), [&] { QMetaObject::invokeMethod(list.get(), "deleteSelect"); });
    QTRY_COMPARE_WITH_TIMEOUT(sent->size(), 1, kWaitMs);
    QCOMPARE(sentCount(*sent, kind), kRows);
}

void TestLists::rowsStayInPlaceAtAnyDepth_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("change");
    QTest::newRow("download queue, the eleventh of its top tasks deleted")
        << QStringLiteral("download queue") << QStringLiteral("eleven deleted");
    QTest::newRow("upload queue, refresh") << QStringLiteral("upload queue") << QStringLiteral("refresh");
    QTest::newRow("finished, a transfer finishes") << QStringLiteral("finished") << QStringLiteral("finish");
}

// A list of 75 read to its end, a view on its 51st row: the list is read
// again (every eleventh task gone, Refresh, a transfer that finished). The
// row stays the same task and no row that is still there leaves the view,
// read again in one answer.
void TestLists::rowsStayInPlaceAtAnyDepth()
{
    QFETCH(QString, kind);
    QFETCH(QString, change);
    constexpr int kRows = 75;
    QVERIFY(addRowsOf(kind, kRows));
    const std::unique_ptr<QAbstractListModel> list = listOf(kind);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const ListFigures f(list.get());
    QTRY_VERIFY_WITH_TIMEOUT((f.readMore(), list->rowCount() == kRows), kWaitMs);
    const int nameRole = kind == QLatin1String("finished") ? int(TSFinishFileModel::FileNameRole)
                                                           : int(TransferQueueModel::FileNameRole);
    const QPersistentModelIndex pointed = list->index(50, 0);
    const QString pointedName = pointed.data(nameRole).toString();
    QStringList left;
    QObject::connect(list.get(), &QAbstractItemModel::rowsAboutToBeRemoved,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             left << list->index(row, 0).data(nameRole).toString();
                     });
    const std::unique_ptr<Recorder> pages = pageAnswersOf(kind);

    QStringList gone;
    int rows = kRows;
    if (change == QLatin1String("eleven deleted")) {
        Recorder finishes(m_down.get(), &QVDownloadManager::rDownloadFinish);
        for (int i = 0; i < 11; ++i) {
            gone << list->index(0, 0).data(nameRole).toString();
            QVERIFY(QMetaObject::invokeMethod(list.get(), "deleteFile", Q_ARG(int, 0)));
            QTRY_COMPARE_WITH_TIMEOUT(finishes.size(), i + 1, kWaitMs);
            // The tenth removal is the last one by one: the eleventh reads the list again.
            if (i < 10)
                QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), kRows - i - 1, kWaitMs);
        }
        rows = kRows - 11;
    } else if (change == QLatin1String("refresh")) {
        QVERIFY(QMetaObject::invokeMethod(list.get(), "refershData"));
    } else {
        QVERIFY(addFinished(QStringLiteral("newest"), false, false, 200000, "/s", "/d") > 0);
        QVFinishManager::announceFinish(accessId(), deviceId());
        rows = kRows + 1;
    }
    QTRY_VERIFY_WITH_TIMEOUT(pages->size() >= 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), rows, kWaitMs);
    QCoreApplication::processEvents();
    QVERIFY(pointed.isValid());
    QCOMPARE(pointed.data(nameRole).toString(), pointedName);
    QCOMPARE(sorted(left), sorted(gone));
    QCOMPARE(pages->size(), 1);
}

QTEST_MAIN(TestLists)
#include "tst_lists.moc"
