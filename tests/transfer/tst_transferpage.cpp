// The transfer page of a device tab against the test device server: tool-bar
// buttons enabled by the queue's state and totals, the selection buttons,
// confirmations before bulk deletes, how a row's state is worded, the failed
// files of a folder in their dialog, real uploads and downloads running on the
// tabs, and finished files opened through the desktop. Rendered under Xvfb;
// pictures of the three tabs and the dialog are kept.

#include "devicesimfixture.h"
#include "pagehost.h"
#include "queuesession.h"
#include "recorder.h"
#include "transferenv.h"

#include "../db/dbtestutil.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/qvuploadmanager.h"
#include "storages/qmlregistration.h"
#include "types/transferstate.h"
#include "utils/common.h"
#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTranslator>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Upper limit in milliseconds for waits on the queues' threads, the device server and the page.
// The QTRY macros stop as soon as their condition holds, so the length costs time only when a test
// fails.
constexpr int kWaitMs = 60000;

// Takes the desktop's place for file URLs: initTestCase() registers open() as their handler, so
// QDesktopServices calls it and no program starts. URLs are kept in the order they came, and
// init() empties the list so that a test counts its own from zero.
class Opener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The page inside a device tab as the page sees it: the tab's services by id,
// the shell's confirmation dialog.
const char* const kPage = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/compoments/base"
import "qrc:/compoments/transfer"
Window {
    width: 1100; height: 680; visible: true
    QtObject {
        id: zrTab
        property QtObject zrUpload: upQueue
        property QtObject zrDown: downQueue
        property QtObject zrFinish: reader
        property int upTaskNum: 3
        property int downTaskNum: 12
        property var deviceSize: ({ "userSize": "1.20 GB", "totalSize": "1.82 TB", "pval": 0.35, "pval2": 0.1 })
    }
    TransferPage { objectName: "page"; anchors.fill: parent }
    SKAlertView { id: sg_alert; objectName: "sg_alert" }
}
)";

} // namespace

// Queues, session and device server are built once in initTestCase() and shared by the tests; the
// page and the table rows are not. A test that needs rows at the start writes them to the database
// and then calls loadPage(), after which the lookups through page() and alert() may be used.
class TestTransferPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void emptyQueueOffersOnlyRefresh();
    void buttonsFollowTaskState_data();
    void buttonsFollowTaskState();
    void selectionSwapsTheButtons();
    void bulkDeletesAskFirst_data();
    void bulkDeletesAskFirst();
    void statusWording();
    void failedFolderOpensItsFiles();
    void realTransfersOnTheTabs();

private:
    bool loadPage();
    // Found by the objectName that kPage gives it. The window is dereferenced unchecked, so call
    // this and alert() only after loadPage() has returned true.
    QObject* page() const { return m_host.window->findChild<QObject*>("page"); }
    QObject* alert() const { return m_host.window->findChild<QObject*>("sg_alert"); }
    // The item of the shown tab named name (the loaded page's own items).
    QQuickItem* item(const char* name) const;
    // Searches below ts_content only. The tab buttons and badges are looked up from page() itself
    // instead.
    QList<QQuickItem*> items(const char* name) const;
    void click(QQuickItem* item);
    void showTab(int index);
    // Rows shown in the list of the shown tab.
    int rows() const;
    QString statusOf(int row) const;
    void save(const QString& name) { m_host.shoot(name, 0); }
    void addDown(const QString& name, int state, const QString& msg = QString(), bool folder = false);
    void addFailedUpFolder(const QString& name, int failed);

    // Declared first and so destroyed last, after the members that were set up while it was there.
    std::unique_ptr<TransferEnv> m_env;
    DeviceSimFixture m_sim;
    QueueSession m_session;
    Opener m_opener;
    std::unique_ptr<QVUploadManager> m_up;
    std::unique_ptr<QVDownloadManager> m_down;
    std::unique_ptr<QVFinishManager> m_reader;
    std::unique_ptr<QVFinishManager> m_appReader;
    // m_appReader holds this as a raw pointer. Members are destroyed in reverse order of
    // declaration, which would take this one before the reader, so cleanupTestCase() resets the
    // reader explicitly.
    std::unique_ptr<DBHelp> m_db;
    QTranslator m_translator;
    PageHost m_host;
    Common m_common;
    // Raised before each use, so the first batch of downloads gets handle 1.
    int m_handle = 0;
};

// The order matters: the session is connected and has its download folder before any manager's
// init() receives a pointer to it, and the resources are registered before the translator reads
// its catalogue from them.
void TestTransferPage::initTestCase()
{
    m_env.reset(new TransferEnv());
    QVERIFY(m_env->isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
    m_session.setDownloadPath(m_env->downloads());
    m_session.setNetState(1);
    m_db.reset(new DBHelp(nullptr));
    m_up.reset(new QVUploadManager(nullptr));
    QVERIFY(m_up->init(&m_session));
    m_down.reset(new QVDownloadManager(nullptr));
    QVERIFY(m_down->init(&m_session));
    m_reader.reset(new QVFinishManager(nullptr));
    QVERIFY(m_reader->init(&m_session, nullptr));
    // The second of two finish readers. m_reader gets no database and reaches the page as
    // zrTab.zrFinish, by way of "reader"; this one gets m_db, is switched by modeExtlink() and
    // becomes the context property "zrFinish". loadPage() must not swap them.
    m_appReader.reset(new QVFinishManager(nullptr));
    QVERIFY(m_appReader->init(&m_session, m_db.get()));
    m_appReader->modeExtlink();
    // The slot is found by its name at run time, so renaming Opener::open breaks this without a
    // compile error.
    QDesktopServices::setUrlHandler("file", &m_opener, "open");
    zrInitResources();
    registerZandorilQmlTypes();
    // The tests compare English wording. The translator is installed before any page is created,
    // so the page's texts are translated from their first evaluation.
    QVERIFY(m_translator.load(QStringLiteral(":/i18n/zandoril_ui_en")));
    QCoreApplication::installTranslator(&m_translator);
}

void TestTransferPage::cleanupTestCase()
{
    // The page's context holds raw pointers to the managers, so the page goes before they do.
    m_host.close();
    // m_opener dies with the test object; the registration must not outlive it.
    QDesktopServices::unsetUrlHandler("file");
    // The queues' threads log: they end before the test logger closes and
    // frees its writers.
    m_appReader.reset();
    m_reader.reset();
    m_down.reset();
    m_up.reset();
}

// Runs before each test function and again before each of its data rows. The page is closed first,
// so that no page is showing the tables while they are emptied, and faults left by a test that
// failed halfway are dropped.
void TestTransferPage::init()
{
    m_host.close();
    QVERIFY(m_sim.clearFaults());
    RawDb db(m_env->dbPath());
    // Sub-file rows refer to their folder by pId, so the parent and sub tables are emptied
    // together; otherwise old sub files could attach to a new folder that gets the same id.
    for (const char* table : {"qv_upload_file", "qv_upload_sub_file", "qv_down_file", "qv_down_sub_file",
                              "qv_finish_file"})
        QVERIFY(db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    m_opener.opened.clear();
}

// The context properties are set before create(), because kPage binds upQueue, downQueue and
// reader while it is being built. True means the window is exposed as well, which the simulated
// mouse clicks and the laying out of rows depend on.
bool TestTransferPage::loadPage()
{
    QQmlContext* context = m_host.prepare();
    context->setContextProperty("upQueue", m_up.get());
    context->setContextProperty("downQueue", m_down.get());
    context->setContextProperty("reader", m_reader.get());
    context->setContextProperty("zrFinish", m_appReader.get());
    context->setContextProperty("zrComm", &m_common);
    return m_host.create(kPage, QUrl("qrc:/compoments/main/TransferHost.qml")) && m_host.exposed();
}

// Walks the visual tree: the rows of a list are not its object children.
QList<QQuickItem*> TestTransferPage::items(const char* name) const
{
    return PageHost::itemsNamed(page()->findChild<QQuickItem*>("ts_content"), QLatin1String(name));
}

// Gives null when nothing has the name yet, so a wait that may run before the tab is built has to
// test the pointer first. Look items up again after changing tabs rather than keeping the pointer.
QQuickItem* TestTransferPage::item(const char* name) const
{
    const QList<QQuickItem*> all = items(name);
    return all.isEmpty() ? nullptr : all.first();
}

// A failed QVERIFY returns from this helper only: the failure is recorded, but the calling test
// goes on to its next line.
void TestTransferPage::click(QQuickItem* item)
{
    QVERIFY(item);
    QVERIFY(item->isVisible());
    // mouseClick() wants window coordinates. A 40 by 20 item whose corner is at (100, 50) in the
    // scene is clicked at (120, 60).
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_host.quickWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// index is 0 for uploads, 1 for downloads and 2 for finished files. Waiting for currentTab keeps
// the caller from looking up items of the tab being left.
void TestTransferPage::showTab(int index)
{
    static const char* const kTabs[] = {"ts_tab_upload", "ts_tab_download", "ts_tab_finish"};
    click(page()->findChild<QQuickItem*>(kTabs[index]));
    QTRY_COMPARE(page()->property("currentTab").toInt(), index);
}

int TestTransferPage::rows() const
{
    // The rows the view has made, not its model's count: a view makes the
    // rows its model gained when it next lays itself out.
    auto* list = item("ts_list");
    auto* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    // Not 0: a wait for an empty list must not succeed because the list itself is absent.
    if (!content)
        return -1;
    int made = 0;
    for (QQuickItem* child : content->childItems()) {
        const QString type = QString::fromLatin1(child->metaObject()->className());
        // QML appends a generated suffix to the class name of a type, so only the start can be
        // compared. The check leaves out other children of the content item, such as a highlight
        // or a header.
        const bool row = type.startsWith(QLatin1String("TS_QueueCell")) || type.startsWith(QLatin1String("TS_FinishCell"));
        if (child->isVisible() && row)
            ++made;
    }
    return made;
}

QString TestTransferPage::statusOf(int row) const
{
    QList<QQuickItem*> texts = items("ts_status_text");
    // The visual tree need not list delegates from top to bottom, so they are ordered by their
    // height in the scene. Row 0 is thus the topmost one on screen.
    std::sort(texts.begin(), texts.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
    // A row not made yet reads as empty text, so QTRY_COMPARE can go on polling while the view
    // fills.
    if (row >= texts.size())
        return QString();
    // The text as shown, without the markup of the link.
    QString t = texts.at(row)->property("text").toString();
    // Tags go before the entities are decoded; the other way round, a decoded "less than" sign
    // could pass for the start of a tag and take text with it. The ampersand is decoded last so
    // that nothing is decoded twice.
    t.remove(QRegularExpression("<[^>]*>"));
    return t.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
}

// Adds a row for the connected device, whose ids are taken from the session. With 2 of 7 MiB
// written, the stored progress is 2/7, about 0.29.
void TestTransferPage::addDown(const QString& name, int state, const QString& msg, bool folder)
{
    DownFileInfo r;
    r.fileName = name;
    r.isFolder = folder;
    r.accessId = m_session.getCurDeviceInfo().accessId;
    r.deviceId = m_session.getCurDeviceInfo().deviceId;
    r.savePath = m_env->downloads();
    r.fileState = state;
    r.msg = msg;
    r.fileSize = 7 * 1024 * 1024;
    r.fileWriteLen = state == TransferState::Running ? 0 : 2 * 1024 * 1024;
    r.progress = 2.0f / 7;
    QVERIFY(m_db->addDownFile(r));
}

// Writes a folder in state 4 (failed) with its failed files straight into the tables. The folder's
// createTime of 1 makes it older than the rows statusWording() adds, which start at 11.
void TestTransferPage::addFailedUpFolder(const QString& name, int failed)
{
    RawDb db(m_env->dbPath());
    QVERIFY(db.exec("INSERT INTO qv_upload_file (isFolder, name, filePath, accessId, deviceId, fileState, fileSize, "
                    "fileWriteLen, createTime, msg) VALUES (1, ?, ?, ?, ?, 4, 0, 0, 1, '')",
                    {name, m_env->root() + "/" + name, m_session.getCurDeviceInfo().accessId,
                     m_session.getCurDeviceInfo().deviceId}));
    // The folder just inserted has the highest id, provided nothing else inserts an upload in
    // between; its files need that id as their pId.
    const int fId = db.value("SELECT max(fId) FROM qv_upload_file").toInt();
    for (int i = 0; i < failed; ++i)
        QVERIFY(db.exec("INSERT INTO qv_upload_sub_file (pId, name, filePath, fileState, fileSize, createTime, msg) "
                        "VALUES (?, ?, ?, 4, ?, ?, 'Capacity is full')",
                        {fId, QStringLiteral("holiday-%1.jpg").arg(i), m_env->root() + "/x", 1536000 + i, i}));
}

// ---- tool bars --------------------------------------------------------------------------

void TestTransferPage::emptyQueueOffersOnlyRefresh()
{
    QVERIFY(loadPage());
    // The null test comes first because the tab's content may not exist at the first polls.
    QTRY_VERIFY_WITH_TIMEOUT(item("ts_empty") && item("ts_empty")->isVisible(), kWaitMs);
    QCOMPARE(item("ts_empty")->property("text").toString(), QString("No Upload Task"));
    // The bulk buttons stay in place on an empty queue and are merely disabled, so both properties
    // are checked.
    for (const char* name : {"ts_all_start", "ts_all_pause", "ts_all_delete"}) {
        QVERIFY2(item(name)->isVisible(), name);
        QVERIFY2(!item(name)->isEnabled(), name);
    }
    QVERIFY(item("ts_refresh")->isEnabled());
    QCOMPARE(item("ts_status_counts")->property("text").toString(),
             QString("Total 0 items, loaded 0, selected 0"));
    // The badges follow the tab's counts.
    int badges = 0;
    for (QQuickItem* b : page()->findChildren<QQuickItem*>("ts_badge"))
        badges += b->isVisible() ? 1 : 0;
    // Two badges show although the queues are empty: they take their numbers from zrTab in kPage,
    // where upTaskNum is 3 and downTaskNum is 12.
    QCOMPARE(badges, 2);
}

void TestTransferPage::buttonsFollowTaskState_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<bool>("startAll");
    QTest::addColumn<bool>("pauseAll");
    // State 2 is waiting, 3 paused and 4 failed. Waiting tasks can be paused, paused ones started,
    // and a mixed queue offers both.
    QTest::newRow("paused only: start") << QList<int>{3, 4} << true << false;
    QTest::newRow("waiting only: pause") << QList<int>{2} << false << true;
    QTest::newRow("both kinds: both") << QList<int>{2, 3} << true << true;
}

void TestTransferPage::buttonsFollowTaskState()
{
    QFETCH(QList<int>, states);
    QFETCH(bool, startAll);
    QFETCH(bool, pauseAll);
    int n = 0;
    for (int s : states)
        addDown(QStringLiteral("file%1.bin").arg(++n), s, "Disk full");
    QVERIFY(loadPage());
    showTab(1);
    // Wait for the rows before judging the buttons: on a list still loading, a disabled button
    // would match an expected false too early.
    QTRY_COMPARE_WITH_TIMEOUT(rows(), states.size(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(item("ts_all_start")->isEnabled(), startAll, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(item("ts_all_pause")->isEnabled(), pauseAll, kWaitMs);
    QVERIFY(item("ts_all_delete")->isEnabled());
    QVERIFY(!item("ts_empty")->isVisible());
}

void TestTransferPage::selectionSwapsTheButtons()
{
    addDown("one.bin", 3);
    addDown("two.bin", 3);
    QVERIFY(loadPage());
    showTab(1);
    QTRY_COMPARE_WITH_TIMEOUT(rows(), 2, kWaitMs);
    // The delete buttons serve as handles to the rows: two parents up from a button is the cell it
    // belongs to.
    QList<QQuickItem*> cells = items("ts_row_delete");
    QCOMPARE(cells.size(), 2);
    // A click on the row (left of its buttons) selects it alone.
    QQuickItem* row = cells.first()->parentItem()->parentItem();
    QTest::mouseClick(m_host.quickWindow(), Qt::LeftButton, Qt::NoModifier,
                      row->mapToScene(QPointF(300, row->height() / 2)).toPoint());
    QTRY_VERIFY(item("ts_start")->isVisible());
    QVERIFY(item("ts_pause")->isVisible() && item("ts_delete")->isVisible());
    QVERIFY(!item("ts_all_start")->isVisible());
    QTRY_COMPARE(item("ts_status_counts")->property("text").toString(),
                 QString("Total 2 items, loaded 2, selected 1"));
    // The same click again takes the selection back, and the buttons for the whole queue return.
    QTest::mouseClick(m_host.quickWindow(), Qt::LeftButton, Qt::NoModifier,
                      row->mapToScene(QPointF(300, row->height() / 2)).toPoint());
    QTRY_VERIFY(item("ts_all_start")->isVisible());
    QVERIFY(!item("ts_start")->isVisible());
}

// tab is an index for showTab(). The 3 in the questions about a selection is the number of rows
// the test adds to each list.
void TestTransferPage::bulkDeletesAskFirst_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("question");
    QTest::newRow("all downloads") << 1 << "ts_all_delete" << false
                                   << "Are you sure you want to delete all the download tasks?";
    QTest::newRow("selected downloads") << 1 << "ts_delete" << true
                                        << "Are you sure you want to delete 3 selected download tasks?";
    QTest::newRow("all finished") << 2 << "ts_clear_all" << false << "Are you sure you want to clear all the tasks?";
    QTest::newRow("selected finished") << 2 << "ts_clear_select" << true
                                       << "Are you sure you want to clear 3 selected tasks?";
}

void TestTransferPage::bulkDeletesAskFirst()
{
    QFETCH(int, tab);
    QFETCH(QString, button);
    QFETCH(bool, select);
    QFETCH(QString, question);
    // Both lists are filled whatever the tab, so one body serves all four cases.
    for (int i = 0; i < 3; ++i) {
        addDown(QStringLiteral("q%1.bin").arg(i), 3);
        FinishFileInfo f;
        f.fileName = QStringLiteral("done%1.bin").arg(i);
        f.accessId = m_session.getCurDeviceInfo().accessId;
        f.deviceId = m_session.getCurDeviceInfo().deviceId;
        // For a finished file savePath includes the file name, whereas addDown() stores just the
        // folder.
        f.savePath = m_env->downloads() + "/" + f.fileName;
        f.createTime = 1000 + i;
        QVERIFY(m_db->addFinishFile(f));
    }
    QVERIFY(loadPage());
    showTab(tab);
    QTRY_COMPARE_WITH_TIMEOUT(rows(), 3, kWaitMs);
    if (select)
        click(item("ts_all_check"));
    // item() takes a plain C string; this array keeps the characters alive for the calls below.
    const QByteArray name = button.toLatin1();
    QTRY_VERIFY(item(name.constData())->isVisible());
    QTRY_VERIFY(item(name.constData())->isEnabled());
    // Declined: nothing goes.
    click(item(name.constData()));
    QTRY_VERIFY(alert()->property("isShow").toBool());
    QCOMPARE(alert()->property("massage").toString(), question);
    // The dialog's own function is called by name in place of a click on its button.
    // invokeMethod() returns false if there is no such function, which fails the test.
    QVERIFY(QMetaObject::invokeMethod(alert(), "cancelAction"));
    QTRY_VERIFY(!alert()->property("isShow").toBool());
    // Lets events queued by the declined dialog run first; a deletion still pending there would
    // otherwise escape the count of 3.
    QCoreApplication::processEvents();
    QCOMPARE(rows(), 3);
    // Confirmed: every row goes.
    click(item(name.constData()));
    QTRY_VERIFY(alert()->property("isShow").toBool());
    QVERIFY(QMetaObject::invokeMethod(alert(), "confirmAction"));
    QTRY_COMPARE_WITH_TIMEOUT(rows(), 0, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(item("ts_empty")->isVisible(), kWaitMs);
}

// ---- rows ---------------------------------------------------------------------------------

void TestTransferPage::statusWording()
{
    RawDb db(m_env->dbPath());
    int created = 10;
    // Adds one file with the next createTime, from 11 upwards, so that rows in the same state have
    // a definite order.
    auto upRow = [&](const QString& name, int state, qint64 written, const QString& msg) {
        QVERIFY(db.exec("INSERT INTO qv_upload_file (isFolder, name, filePath, accessId, deviceId, fileState, "
                        "fileSize, fileWriteLen, createTime, msg) VALUES (0, ?, ?, ?, ?, ?, 9000, ?, ?, ?)",
                        {name, m_env->root() + "/" + name, m_session.getCurDeviceInfo().accessId,
                         m_session.getCurDeviceInfo().deviceId, state, written, ++created, msg}));
    };
    upRow("starting.mov", 1, 0, "");
    upRow("queued.txt", 2, 0, "");
    upRow("held.txt", 3, 100, "");
    upRow("refused.pdf", 4, 100, "Capacity is full");
    // Older than the others: first of the failed rows.
    addFailedUpFolder("Holiday", 3);
    upRow("unwanted.txt", 3, 0, "");
    // Its tab closed while it ran.
    upRow("interrupted.txt", 3, 100, TransferState::PausedOnClose);
    QVERIFY(loadPage());
    QTRY_COMPARE_WITH_TIMEOUT(rows(), 7, kWaitMs);
    // Rows come by state, then by creation time. The three paused ones are held.txt (13),
    // unwanted.txt (15) and interrupted.txt (16), at 2 to 4; of the failed ones Holiday (1) is at
    // 5 and refused.pdf (14) at 6.
    QTRY_COMPARE(statusOf(0), QString("Preparing the file"));
    QCOMPARE(statusOf(1), QString("Waiting"));
    QCOMPARE(statusOf(2), QString("Paused"));
    QCOMPARE(statusOf(3), QString("Paused"));
    QCOMPARE(statusOf(4), QString("Paused when its tab was closed"));
    // A failed folder offers a link to its files' reasons, while a failed file shows its own
    // message.
    QCOMPARE(statusOf(5), QString("Upload failed, Detail>"));
    // The kept source text reads as the catalogue words it, as in the failed-copy list.
    QCOMPARE(statusOf(6), QString("Upload failed, Storage is full"));
    int startButtons = 0;
    for (QQuickItem* b : items("ts_row_start"))
        startButtons += b->isVisible() ? 1 : 0;
    // The three paused and two failed rows can be started; the running and the waiting one cannot.
    QCOMPARE(startButtons, 5);
    save("transfer_upload_states");

    // Sorted as in statusOf(), so index 3 is unwanted.txt, the paused file with nothing written.
    QList<QQuickItem*> deletes = items("ts_row_delete");
    std::sort(deletes.begin(), deletes.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
    // A row deleted from its action column goes without a question.
    click(deletes.at(3));
    QTRY_COMPARE_WITH_TIMEOUT(rows(), 6, kWaitMs);
    QVERIFY(!alert()->property("isShow").toBool());
}

void TestTransferPage::failedFolderOpensItsFiles()
{
    addFailedUpFolder("Holiday", 3);
    QVERIFY(loadPage());
    QTRY_COMPARE_WITH_TIMEOUT(rows(), 1, kWaitMs);
    click(item("ts_status"));
    QObject* dialog = page()->property("failDialog").value<QObject*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    // The number in the title is that of the failed files, here the three added above.
    QCOMPARE(dialog->property("title").toString(), QString("Holiday (3)"));
    QObject* fails = dialog->property("failModel").value<QObject*>();
    auto* list = qobject_cast<QAbstractItemModel*>(fails);
    QVERIFY(list);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 3, kWaitMs);
    // The table holds "Capacity is full"; the model gives the catalogue's wording for it.
    QCOMPARE(list->index(0, 0).data(Qt::UserRole + 4).toString(), QString("Storage is full"));
    save("transfer_failed_files");
}

// ---- real transfers -------------------------------------------------------------------

void TestTransferPage::realTransfersOnTheTabs()
{
    // Uploads held after their first chunks, so they are seen running, with
    // progress, for as long as the steps below take.
    const QString local = m_env->root() + "/photos";
    QDir(local).removeRecursively();
    QVERIFY(QDir().mkpath(local));
    QList<QUrl> urls;
    // IMG_2040 to IMG_2043, each one byte longer than the one before. The file closes at the end
    // of each turn, so its bytes are written out before the upload is queued.
    for (int i = 0; i < 4; ++i) {
        const QString path = local + QStringLiteral("/IMG_%1.jpg").arg(2040 + i);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(TransferEnv::pattern(3 * 1024 * 1024 + i, i));
        urls << QUrl::fromLocalFile(path);
    }
    // Spaced out, so that each one's progress is reported (reports closer
    // together are taken as one).
    DeviceSimFixture::Fault firstChunks;
    firstChunks.path = "/netsdk/upload/chunk";
    firstChunks.count = 3;
    firstChunks.delayMs = 400;
    QVERIFY(m_sim.scriptFault(firstChunks));
    // Same path as firstChunks and scripted after it: three chunk requests are slowed by 400 ms,
    // and those that follow are held under a name until releaseHeldReplies() is called with it.
    DeviceSimFixture::Fault heldChunks;
    heldChunks.path = firstChunks.path;
    heldChunks.count = -1;
    heldChunks.holdName = QStringLiteral("page uploads");
    QVERIFY(m_sim.scriptFault(heldChunks));
    addFailedUpFolder("Holiday", 2);
    QVERIFY(loadPage());
    // Connected before the files are added, so that the earliest progress reports are counted.
    Recorder progress(m_up.get(), &QVUploadManager::rUploadProgress);
    ZrFolderInfo dest;
    dest.serialNo = "DISK-" + m_sim.deviceId(0);
    dest.upPath = "/";
    QVERIFY(m_up->addUpFiles(dest, urls, true));
    // Five rows: the four photos and the failed folder. The running upload stands at the top, so
    // row 0 is the one that shows a speed.
    QTRY_VERIFY_WITH_TIMEOUT(progress.size() >= 3 && rows() == 5, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(statusOf(0).endsWith("/s"), kWaitMs);
    save("transfer_upload");

    // Downloads of device files, one at a time, the others waiting.
    QList<ZrFileInfo> entries;
    for (int i = 0; i < 3; ++i) {
        const QString rel = QStringLiteral("Movies/clip-%1.mp4").arg(i);
        QVERIFY(m_sim.writeDeviceFile(0, rel, TransferEnv::pattern(2 * 1024 * 1024 + i, 9 + i)));
        ZrFileInfo e;
        e.id = m_sim.fileId(0, rel);
        e.name = QFileInfo(rel).fileName();
        e.isFile = true;
        // Must equal the length of the file written to the device above, hence the same
        // expression.
        e.fileLen = 2 * 1024 * 1024 + i;
        e.filePath = "/" + rel;
        entries << e;
    }
    // The first download is held, the others wait behind it.
    DeviceSimFixture::Fault heldFile;
    heldFile.path = "/netsdk/file";
    heldFile.count = -1;
    heldFile.holdName = QStringLiteral("page downloads");
    // Scripted before the downloads are added, or the first could finish before it is seen.
    QVERIFY(m_sim.scriptFault(heldFile));
    showTab(1);
    QVERIFY(m_down->addDownFiles(++m_handle, m_env->downloads(), entries));
    m_down->start();
    QTRY_COMPARE_WITH_TIMEOUT(rows(), 3, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(statusOf(1) == "Waiting", kWaitMs);
    save("transfer_download");

    // Everything ends; the finished tab lists it.
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies(heldChunks.holdName) && m_sim.releaseHeldReplies(heldFile.holdName));
    Recorder upStops(m_up.get(), &QVUploadManager::rStop);
    QTRY_VERIFY_WITH_TIMEOUT(!m_up->isRun() && !m_down->isRun() && m_down->taskNum() == 0, kWaitMs * 2);
    // The failed folder is the one upload task left; it was never started again.
    QTRY_COMPARE_WITH_TIMEOUT(m_up->taskNum(), 1, kWaitMs);
    showTab(2);
    // Four uploads and three downloads.
    QTRY_COMPARE_WITH_TIMEOUT(rows(), 7, kWaitMs);
    save("transfer_finished");
    QTRY_VERIFY(item("ts_status_counts")->property("text").toString().startsWith("Total 7 items,"));

    // The open button opens the folder of a downloaded file; a double click the file.
    QList<QQuickItem*> opens = items("ts_row_open");
    std::sort(opens.begin(), opens.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
    click(opens.first());
    QTRY_COMPARE(m_opener.opened.size(), 1);
    const QString first = m_opener.opened.first().toLocalFile();
    QVERIFY2(QFileInfo(first).isDir(), qPrintable(first));
    QQuickItem* row = opens.first()->parentItem()->parentItem();
    // One double click must open exactly one more URL, and the file it names has to exist on disk.
    QTest::mouseDClick(m_host.quickWindow(), Qt::LeftButton, Qt::NoModifier,
                       row->mapToScene(QPointF(300, row->height() / 2)).toPoint());
    QTRY_COMPARE(m_opener.opened.size(), 2);
    QVERIFY(QFileInfo(m_opener.opened.last().toLocalFile()).isFile());
}

// Makes a GUI application object, which the windows here need; a guiless main would not do.
QTEST_MAIN(TestTransferPage)
#include "tst_transferpage.moc"
