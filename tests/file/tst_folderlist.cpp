// The folder list against real folders of the test device server: paging by
// position and, while searching, by page number; selection with 64-bit keys;
// every file operation with the command it sends, the rows it changes and its
// toast; failures, refusals and answers meant for another list.

#include "listtestkit.h"
#include "recorder.h"

#include "models/file/filelistmodel.h"
#include "storages/zandorildevice.h"
#include "types/toastcode.h"
#include "utils/utils.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QJSEngine>

#include <algorithm>

namespace {

// A folder list on the kit's device service, watched by an item-model tester
// that, as an eager view, pulls the first page at once and the next one after
// every answer.
struct List {
    explicit List(ListTestKit& kit, const QVariantMap& folder = QVariantMap())
        : feedback(&model)
    {
        if (!folder.isEmpty())
            model.setMy(folder);
        model.setZr(kit.device());
        tester.reset(new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    // Waits until no page request is outstanding.
    bool settle()
    {
        while (model.isLoading()) {
            QSignalSpy answered(&model, &BaseModel::sg_cancelLading);
            if (!answered.wait(20000))
                return false;
        }
        return true;
    }
    // Pulls one more page as a view does and waits for it (and for the pages
    // the tester pulls after every answer).
    bool page()
    {
        if (!settle() || !model.canFetchMore(QModelIndex()))
            return false;
        model.fetchMore(QModelIndex());
        return settle();
    }
    bool loadAll()
    {
        if (!settle())
            return false;
        while (model.canFetchMore(QModelIndex())) {
            if (!page())
                return false;
        }
        return true;
    }
    void selectOnly(int row)
    {
        model.singleSelect(-1);
        model.singleSelect(row);
    }
    // Runs an operation and waits for its toast.
    bool toastOf(const std::function<void()>& operation)
    {
        QSignalSpy toast(&model, &BaseModel::sg_notifyStatus);
        operation();
        return toast.count() > 0 || toast.wait(20000);
    }
    int rowOf(const QString& name) const
    {
        for (int i = 0; i < model.rows().size(); ++i) {
            if (model.rows().at(i).name == name)
                return i;
        }
        return -1;
    }
    QStringList names() const
    {
        QStringList out;
        for (const ZrFileInfo& f : model.rows())
            out << f.name;
        return out;
    }

    FileListModel model;
    Feedback feedback;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

QList<qint64> offsetsOf(const QJsonArray& requests)
{
    QList<qint64> out;
    for (const QJsonValue& r : requests) {
        const QJsonObject body = QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object();
        out << qint64(body.value("offset").toDouble(-1));
    }
    return out;
}

} // namespace

class TestFolderList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init()
    {
        QVERIFY(m_kit.m_sim.releaseHeldReplies()); // a failed test may have left some
        QVERIFY(m_kit.reset());
    }

    void pagesByPosition();
    void searchPagesByNumber();
    void pageWhileLoadingWaits();
    void failedAndRefusedPages_data();
    void failedAndRefusedPages();
    void selection_data();
    void selection();
    void nextPageEmptiesSelection();
    void selectionFactsFollowEveryRowChosen();
    void selectAllAsksTheNextPageBeforeARowGoesIn_data();
    void selectAllAsksTheNextPageBeforeARowGoesIn();
    void selectAllTakesPagesInTheOrderAsked_data();
    void selectAllTakesPagesInTheOrderAsked();
    void selectAllStopsAtAFailedPageWithPagesBehindIt_data();
    void selectAllStopsAtAFailedPageWithPagesBehindIt();
    void rowMapsCarryThePath();
    void icons_data();
    void icons();
    void finishedThumbnailRefreshesItsRow();

    void newFolder();
    void renames_data();
    void renames();
    void renameAnsweredAfterTheUserMovedOn();
    void deleteAndItsRefreshRule_data();
    void deleteAndItsRefreshRule();
    void moveRemovesRows();
    void favourites_data();
    void favourites();
    void copiesOutOfTheDevice_data();
    void copiesOutOfTheDevice();
    void sharingMarksTheCarriedRows_data();
    void sharingMarksTheCarriedRows();
    void labelsAndSafeBox();
    void downloadNotQueuedEndsTheOverlay();
    void shareLinkGoesToTheClipboard();
    void nothingSelected_data();
    void nothingSelected();
    void dialogsActOnTheSelectionTheyOpenedWith_data();
    void dialogsActOnTheSelectionTheyOpenedWith();
    void renamedRowTakesItsPlace();
    void twoListsIgnoreEachOther();
    void removalsFindTheirRowsById_data();
    void removalsFindTheirRowsById();
    void listMadeAgainAtItsAddressTakesOnlyItsOwnPage();
    void newestReloadWins();
    void operationAnsweredAfterTheListMovedOn_data();
    void operationAnsweredAfterTheListMovedOn();
    void deleteAnsweredAfterARefresh();
    void listedTimeIsTheFileTime();

private:
    // A folder "docs" with files a.pdf, b.txt, c.jpg and folder sub.v1, listed.
    void makeDocs(List& list);

    ListTestKit m_kit;
};

void TestFolderList::makeDocs(List& list)
{
    for (const char* rel : {"docs/a.pdf", "docs/b.txt", "docs/c.jpg"})
        QVERIFY(m_kit.write(rel));
    QVERIFY(m_kit.mkdir("docs/sub.v1"));
    QVERIFY(list.settle());
    list.model.setMy(m_kit.folderMap("docs"));
    list.model.refreshData();
    QVERIFY(list.loadAll());
    QCOMPARE(list.model.rowCount(), 4);
    list.feedback.clear();
    m_kit.m_sim.clearRequests();
}

void TestFolderList::pagesByPosition()
{
    QVERIFY(m_kit.fill("big", 130));
    List list(m_kit, m_kit.folderMap("big"));

    QVERIFY(list.settle());
    QVERIFY(list.model.rowCount() >= 60);
    QCOMPARE(list.model.fileNum(), qint64(130));
    QVERIFY(list.loadAll());
    QCOMPARE(list.model.rowCount(), 130);
    QCOMPARE(list.model.loadFileNum(), qint64(130));
    QVERIFY(!list.model.canFetchMore(QModelIndex()));
    QCOMPARE(list.names().first(), QStringLiteral("n000.txt"));
    QCOMPARE(list.names().last(), QStringLiteral("n129.txt"));
    QCOMPARE(offsetsOf(m_kit.sent("getDirPath")), (QList<qint64>{0, 60, 120}));
    const QJsonObject body = m_kit.lastBody("getDirPath");
    QVERIFY(!body.contains("pageNo"));
    QCOMPARE(body.value("fileId").toDouble(), double(m_kit.id("big")));
    QCOMPARE(body.value("condition").toInt(), 3);

    // A refresh starts again from position 0, and the first answer replaces the rows.
    QSignalSpy reset(&list.model, &QAbstractItemModel::modelReset);
    list.model.refreshData();
    QCOMPARE(list.model.rowCount(), 0);
    QVERIFY(list.loadAll());
    QCOMPARE(list.model.rowCount(), 130);
    QCOMPARE(reset.count(), 2); // the refresh, then the first answer
    QCOMPARE(offsetsOf(m_kit.sent("getDirPath")), (QList<qint64>{0, 60, 120, 0, 60, 120}));
}

void TestFolderList::searchPagesByNumber()
{
    QVERIFY(m_kit.fill("big", 130));
    QVERIFY(m_kit.write("big/other.doc"));
    List list(m_kit);
    QVERIFY(list.settle());
    m_kit.m_sim.clearRequests();
    list.model.search(QStringLiteral("n1"));
    QVERIFY(list.loadAll());
    // n100 .. n129: one page; then a wider word.
    QCOMPARE(list.model.rowCount(), 30);
    list.model.search(QStringLiteral("N"));
    QVERIFY(list.loadAll());
    QCOMPARE(list.model.rowCount(), 130);
    QCOMPARE(list.model.fileNum(), qint64(130));
    QList<int> pages;
    for (const QJsonValue& r : m_kit.sent("findFile2"))
        pages << QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object().value("pageNo").toInt();
    QCOMPARE(pages, (QList<int>{1, 1, 2, 3}));

    // An empty keyword goes back to listing by position.
    list.model.search(QString());
    QVERIFY(list.loadAll());
    QCOMPARE(list.model.rowCount(), 1); // the root holds the folder "big"
}

void TestFolderList::pageWhileLoadingWaits()
{
    QVERIFY(m_kit.fill("big", 3));
    DeviceSimFixture::Fault slow;
    slow.command = QStringLiteral("getDirPath");
    slow.delayMs = 300;
    QVERIFY(m_kit.m_sim.scriptFault(slow));
    List list(m_kit, m_kit.folderMap("big")); // the first page goes out at once
    QVERIFY(list.model.isLoading());
    list.model.fetchMore(QModelIndex()); // one page outstanding at a time
    QVERIFY(list.settle());
    QCOMPARE(list.model.rowCount(), 3);
    QCOMPARE(m_kit.sent("getDirPath").size(), 1);
    QCOMPARE(list.feedback.shown.count(), 1);
    QCOMPARE(list.feedback.hidden.count(), 1);
}

void TestFolderList::failedAndRefusedPages_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<int>("toast");
    QTest::addColumn<int>("state"); // -1: none set

    QTest::newRow("failed, empty list") << false << false << 2001 << int(BaseModel::DS_Error);
    QTest::newRow("failed, rows kept") << false << true << 2001 << -1;
    // A listing is not held back offline: it fails on its way, as "Network Error".
    QTest::newRow("offline, empty list") << true << false << -1 << int(BaseModel::DS_Error);
    QTest::newRow("offline, rows kept") << true << true << -1 << -1;
}

void TestFolderList::failedAndRefusedPages()
{
    QFETCH(bool, offline);
    QFETCH(bool, withRows);
    QFETCH(int, toast);
    QFETCH(int, state);

    QVERIFY(m_kit.fill("big", 200));
    DeviceSimFixture::Fault slow;
    slow.command = QStringLiteral("getDirPath");
    slow.delayMs = 300;
    if (withRows) // the first page arrives late; the next one fails
        QVERIFY(m_kit.m_sim.scriptFault(slow));
    else if (offline)
        m_kit.m_session.setOnline(false);
    else
        QVERIFY(m_kit.fail("getDirPath", 2001, "disk asleep"));
    List list(m_kit, m_kit.folderMap("big"));
    if (withRows) {
        QTRY_COMPARE(m_kit.sent("getDirPath").size(), 1);
        if (offline)
            m_kit.m_session.setOnline(false);
        else
            QVERIFY(m_kit.fail("getDirPath", 2001, "disk asleep"));
    }
    QVERIFY(list.settle());
    QTRY_COMPARE(list.feedback.toasts.count(), 1);
    const int before = list.model.rowCount();
    QCOMPARE(before, withRows ? 60 : 0);
    QCOMPARE(list.feedback.shown.count(), withRows ? 2 : 1);
    QCOMPARE(list.feedback.hidden.count(), list.feedback.shown.count());
    QCOMPARE(list.feedback.lastToast(), toast);
    QCOMPARE(list.feedback.lastLevel(), int(ToastError));
    if (state < 0) {
        QCOMPARE(list.feedback.lastState(), int(BaseModel::DS_Normal)); // from the first page
    } else {
        QCOMPARE(list.feedback.lastState(), state);
        QCOMPARE(list.feedback.lastStateText(), offline ? QStringLiteral("Network Error") : QStringLiteral("disk asleep"));
    }
    // The list may be asked again, and then pages on from where it was.
    QVERIFY(list.model.canFetchMore(QModelIndex()));
    m_kit.m_session.setOnline(true);
    QVERIFY(list.loadAll());
    QCOMPARE(list.model.rowCount(), 200);
    QCOMPARE(list.names().at(before), QStringLiteral("n%1.txt").arg(before, 3, 10, QLatin1Char('0')));
}

void TestFolderList::selection_data()
{
    QTest::addColumn<QStringList>("steps"); // "s<row>", "f<row>" (focus), "m<row>", "a", "c"
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");

    QTest::newRow("single selects") << QStringList{"s2"} << QList<int>{2} << 2;
    QTest::newRow("single twice unselects") << QStringList{"s2", "s2"} << QList<int>{} << 2;
    QTest::newRow("focus keeps a multiple selection") << QStringList{"m1", "m3", "f3"} << QList<int>{1, 3} << 3;
    QTest::newRow("focus on another row takes it alone") << QStringList{"m1", "m3", "f0"} << QList<int>{0} << 0;
    QTest::newRow("multi toggles") << QStringList{"m2", "m4", "m2"} << QList<int>{4} << 4;
    QTest::newRow("all, then all again") << QStringList{"s1", "a", "a"} << QList<int>{} << 1;
    QTest::newRow("all after some") << QStringList{"m0", "a"} << QList<int>{0, 1, 2, 3, 4} << 0;
    QTest::newRow("rows outside change nothing") << QStringList{"s1", "s9", "m-2", "s-3"} << QList<int>{1} << 1;
    QTest::newRow("minus one empties") << QStringList{"m1", "m2", "c"} << QList<int>{} << 2;
}

void TestFolderList::selection()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);

    QVERIFY(m_kit.fill("five", 5));
    List list(m_kit, m_kit.folderMap("five"));
    QVERIFY(list.loadAll());
    QSignalSpy count(&list.model, &BaseListModel::selectNumChanged);
    for (const QString& step : steps) {
        const int row = step.mid(1).toInt();
        switch (step.at(0).toLatin1()) {
        case 's': list.model.singleSelect(row); break;
        case 'f': list.model.singleSelect(row, true); break;
        case 'm': list.model.multiSelect(row); break;
        case 'a': list.model.allSelect(); break;
        case 'c': list.model.singleSelect(-1); break;
        }
    }
    const QMap<int, qint64> items = list.model.selectedItems();
    QCOMPARE(items.keys(), selected);
    for (int row : selected) {
        // The keys carry the device's 64-bit ids, which lie above 2^32 here.
        QCOMPARE(items.value(row), m_kit.id("five/" + list.model.rows().at(row).name));
        QVERIFY(items.value(row) > (qint64(1) << 32));
        QVERIFY(list.model.data(list.model.index(row), BaseListModel::SelectedRole).toBool());
    }
    QCOMPARE(list.model.currentSelected(), qint64(current));
    QCOMPARE(list.model.selectNum(), qint64(selected.size()));
    QCOMPARE(list.model.isAll(), selected.size() == 5);
    QCOMPARE(list.model.isCheck(), !selected.isEmpty());
    QVERIFY(count.count() >= 1);
}

void TestFolderList::nextPageEmptiesSelection()
{
    QVERIFY(m_kit.fill("big", 200));
    QVERIFY(m_kit.mkdir("big/zfolder"));
    DeviceSimFixture::Fault slow;
    slow.command = QStringLiteral("getDirPath");
    slow.delayMs = 300;
    slow.count = 2;
    QVERIFY(m_kit.m_sim.scriptFault(slow));
    List list(m_kit, m_kit.folderMap("big"));
    QTRY_COMPARE_WITH_TIMEOUT(list.model.rowCount(), 60, 20000);
    list.model.multiSelect(1);
    list.model.multiSelect(5);
    QCOMPARE(list.model.selectNum(), qint64(2));
    QVERIFY(list.model.selectIsFiles());
    QTRY_VERIFY_WITH_TIMEOUT(list.model.rowCount() > 60, 20000); // the next page arrives
    QCOMPARE(list.model.selectNum(), qint64(0));
    // Both answers of the selection facts hold for an empty selection.
    QVERIFY(list.model.selectIsFiles());
    QVERIFY(list.model.selectIsLoves());
    QVERIFY(list.loadAll());
    list.model.multiSelect(list.rowOf("zfolder"));
    QVERIFY(!list.model.selectIsFiles());
    QCOMPARE(list.model.getSelectFolderIds(), QVariantList{m_kit.id("big/zfolder")});
    QVERIFY(m_kit.id("big/zfolder") > (qint64(1) << 32));
}

// With every row chosen the facts are kept over the rows, not walked again on
// each page: they follow every change of the rows all the same.
void TestFolderList::selectionFactsFollowEveryRowChosen()
{
    List list(m_kit);
    for (const char* rel : {"docs/a.pdf", "docs/b.txt", "docs/c.jpg"})
        QVERIFY(m_kit.write(rel));
    list.model.setMy(m_kit.folderMap("docs"));
    list.model.refreshData();
    QVERIFY(list.loadAll());
    const auto chooseAll = [&] {
        list.model.allSelect();
        QTRY_VERIFY_WITH_TIMEOUT(!list.model.fetchingAll(), 20000);
        QCOMPARE(list.model.selectNum(), qint64(list.model.rowCount()));
    };
    chooseAll();
    QVERIFY(list.model.selectIsFiles());
    QVERIFY(!list.model.selectIsLoves());
    // A value of every row changes (the action lets the choice go): chosen
    // again, the rows answer as they are now.
    QVERIFY(list.toastOf([&] { list.model.fileCollect(); }));
    chooseAll();
    QVERIFY(list.model.selectIsLoves());
    QVERIFY(list.toastOf([&] { list.model.fileCancelCollect(); }));
    chooseAll();
    QVERIFY(!list.model.selectIsLoves());
    // The list read again with a folder among the rows.
    QVERIFY(m_kit.mkdir("docs/sub"));
    list.model.refreshData();
    QVERIFY(list.loadAll());
    chooseAll();
    QCOMPARE(list.model.selectNum(), qint64(4));
    QVERIFY(!list.model.selectIsFiles());
}

void TestFolderList::selectAllAsksTheNextPageBeforeARowGoesIn_data()
{
    // What the list asks of the device and puts in, in order, after the
    // first page: "ask N" a page from position N, "rows N" rows put in from row N.
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("order");
    // Up to three pages out at once, the next ones asked as one comes.
    QTest::newRow("whole pages with more behind them")
        << 250 << QStringList{"ask 60", "ask 120", "ask 180", "ask 240", "rows 60", "rows 120", "rows 180", "rows 240"};
    QTest::newRow("more pages than are out at once") << 400
        << QStringList{"ask 60", "ask 120", "ask 180", "ask 240", "rows 60", "ask 300", "rows 120", "ask 360",
                       "rows 180", "rows 240", "rows 300", "rows 360"};
    QTest::newRow("one entry behind a whole page") << 121 << QStringList{"ask 60", "ask 120", "rows 60", "rows 120"};
    QTest::newRow("a whole page ends the folder") << 120 << QStringList{"ask 60", "rows 60"};
}

void TestFolderList::selectAllAsksTheNextPageBeforeARowGoesIn()
{
    QFETCH(int, entries);
    QFETCH(QStringList, order);
    const QString dir = QStringLiteral("ahead%1").arg(entries);
    QVERIFY(m_kit.fill(dir, entries));
    FileListModel model;
    QStringList seen;
    const qint64 folder = m_kit.id(dir);
    connect(m_kit.device(), &ZandorilDevice::sFilelist, &model,
            [&](ZR_HANDLE, QString, qint64 fileId, qint64 position) {
                if (fileId == folder && model.fetchingAll())
                    seen << QStringLiteral("ask %1").arg(position);
            }, Qt::DirectConnection);
    connect(&model, &QAbstractItemModel::rowsInserted, &model, [&](const QModelIndex&, int first) {
        if (model.fetchingAll())
            seen << QStringLiteral("rows %1").arg(first);
    });
    model.setMy(m_kit.folderMap(dir));
    model.setZr(m_kit.device());
    model.fetchMore(QModelIndex());
    QTRY_VERIFY_WITH_TIMEOUT(model.rowCount() == 60 && !model.isLoading(), 20000);
    m_kit.m_sim.clearRequests();

    model.allSelect();
    // Watched from here on: as an eager view it pulls a page after each
    // answer, which is then one too many when the list left none out.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_VERIFY_WITH_TIMEOUT(!model.fetchingAll(), 20000);
    QCOMPARE(seen, order);
    // Every item once, chosen; every page asked once.
    QCOMPARE(model.rowCount(), entries);
    QCOMPARE(model.selectNum(), qint64(entries));
    QVERIFY(model.isAll());
    QList<qint64> positions;
    for (int at = 60; at < entries; at += 60)
        positions << at;
    // Pages out at once reach the device in any order.
    QList<qint64> asked = offsetsOf(m_kit.sent("getDirPath"));
    std::sort(asked.begin(), asked.end());
    QCOMPARE(asked, positions);
}

namespace {
// A folder list that pages only when asked (no eager view), its first page in.
bool firstPageIn(ListTestKit& kit, FileListModel& model, const QString& dir)
{
    model.setMy(kit.folderMap(dir));
    model.setZr(kit.device());
    model.fetchMore(QModelIndex());
    return QTest::qWaitFor([&] { return model.rowCount() == 60 && !model.isLoading(); }, 20000);
}

// The device's page answers by the position each was asked from, as they
// reach the window's thread (after the list's own intake of each).
struct PageAnswers {
    PageAnswers(ZandorilDevice* device, QObject* on)
    {
        QObject::connect(device, &ZandorilDevice::rFilelist, on, [this](ZR_HANDLE, const DirPathResp& resp) {
            QList<qint64> ids;
            for (const ZrFileInfo& f : resp.list)
                ids << f.id;
            pages.insert(resp.askedFrom, ids);
        });
    }
    bool cameFor(const QList<qint64>& positions) const
    {
        for (qint64 at : positions) {
            if (!pages.contains(at))
                return false;
        }
        return true;
    }
    QMap<qint64, QList<qint64>> pages;
};

QList<qint64> idsOf(const FileListModel& model)
{
    QList<qint64> out;
    for (const ZrFileInfo& f : model.rows())
        out << f.id;
    return out;
}

// Holds the answer to the page asked from position at under name; failing,
// a refusal is held with it, or the request is held and its answer lost.
bool holdPage(ListTestKit& kit, int at, const QString& name, const QString& failing = QString())
{
    DeviceSimFixture::Fault hold;
    hold.command = QStringLiteral("getDirPath");
    hold.bodyHas = QJsonObject{{QStringLiteral("offset"), at}};
    hold.holdName = name;
    if (failing == QLatin1String("refused")) {
        hold.hasCode = true;
        hold.code = 2001;
        hold.info = QStringLiteral("disk asleep");
    } else if (failing == QLatin1String("lost")) {
        hold.holdBefore = true;
        hold.drop = true;
        hold.count = -1; // the transport's own resend is lost as well
    }
    return kit.m_sim.scriptFault(hold);
}
} // namespace

void TestFolderList::selectAllTakesPagesInTheOrderAsked_data()
{
    // The page held back while the two asked after it answer first.
    QTest::addColumn<int>("held");
    QTest::newRow("the first of three out") << 120;
    QTest::newRow("the second of three out") << 180;
    QTest::newRow("the last of three out") << 240;
}

void TestFolderList::selectAllTakesPagesInTheOrderAsked()
{
    QFETCH(int, held);
    const int entries = 400;
    QVERIFY(m_kit.fill(QStringLiteral("inorder"), entries));
    FileListModel model;
    QVERIFY(firstPageIn(m_kit, model, QStringLiteral("inorder")));
    const QList<qint64> firstPage = idsOf(model);
    PageAnswers answers(m_kit.device(), &model);
    m_kit.m_sim.clearRequests();
    QVERIFY(holdPage(m_kit, held, QStringLiteral("held page")));

    model.allSelect();
    QList<qint64> before;
    for (int at = 60; at < held; at += 60)
        before << at;
    QTRY_VERIFY_WITH_TIMEOUT(answers.cameFor(before + QList<qint64>{held + 60, held + 120}), 20000);
    // The answers behind the held page wait for it: no row of theirs is in.
    QCOMPARE(model.rowCount(), held);
    QVERIFY(model.fetchingAll());
    QCOMPARE(model.selectNum(), qint64(held));

    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("held page")));
    QTRY_VERIFY_WITH_TIMEOUT(!model.fetchingAll() && !model.isLoading(), 20000);
    // The rows are the device's pages in the order of their positions, each
    // item once, every one chosen; each page was asked once.
    QList<qint64> expected = firstPage;
    for (const QList<qint64>& page : qAsConst(answers.pages))
        expected += page;
    QCOMPARE(idsOf(model), expected);
    QCOMPARE(QSet<qint64>(expected.begin(), expected.end()).size(), entries);
    QCOMPARE(model.selectNum(), qint64(entries));
    QVERIFY(model.isAll());
    QList<qint64> asked = offsetsOf(m_kit.sent(QStringLiteral("getDirPath")));
    std::sort(asked.begin(), asked.end());
    QCOMPARE(asked, (QList<qint64>{60, 120, 180, 240, 300, 360}));
}

void TestFolderList::selectAllStopsAtAFailedPageWithPagesBehindIt_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("words"); // how the words begin
    QTest::newRow("refused, first of three out")
        << "refused" << 120 << "Select all stopped: 120 of 400 items are selected. Disk asleep.";
    QTest::newRow("refused, last of three out")
        << "refused" << 240 << "Select all stopped: 240 of 400 items are selected. Disk asleep.";
    QTest::newRow("answer lost, first of three out")
        << "lost" << 120 << "Select all stopped: 120 of 400 items are selected.";
    QTest::newRow("answer lost, second of three out")
        << "lost" << 180 << "Select all stopped: 180 of 400 items are selected.";
}

void TestFolderList::selectAllStopsAtAFailedPageWithPagesBehindIt()
{
    QFETCH(QString, failing);
    QFETCH(int, held);
    QFETCH(QString, words);
    const int entries = 400;
    QVERIFY(m_kit.fill(QStringLiteral("failing"), entries));
    FileListModel model;
    Feedback feedback(&model);
    QVERIFY(firstPageIn(m_kit, model, QStringLiteral("failing")));
    PageAnswers answers(m_kit.device(), &model);
    QVERIFY(holdPage(m_kit, held, QStringLiteral("failing page"), failing));

    model.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(answers.cameFor({held + 60, held + 120}), 20000);
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("failing page")));
    QTRY_VERIFY_WITH_TIMEOUT(!model.fetchingAll() && !model.isLoading(), 20000);
    // "All" stops at the failed page; the pages that answered behind it are
    // not taken in, so no hole is left in the rows.
    QCOMPARE(model.rowCount(), held);
    QCOMPARE(model.selectNum(), qint64(held));
    QVERIFY(!model.isAll());
    QVERIFY2(feedback.lastText().startsWith(words), qPrintable(feedback.lastText()));
    QCOMPARE(feedback.lastLevel(), int(ToastError));

    // The list goes on from the failed page's position, as a view asks.
    QVERIFY(m_kit.m_sim.clearFaults());
    m_kit.m_sim.clearRequests();
    while (model.canFetchMore(QModelIndex())) {
        model.fetchMore(QModelIndex());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoading(), 20000);
    }
    QCOMPARE(offsetsOf(m_kit.sent(QStringLiteral("getDirPath"))).value(0, -1), qint64(held));
    const QList<qint64> ids = idsOf(model);
    QCOMPARE(ids.size(), entries);
    QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), entries);
    QCOMPARE(model.selectNum(), qint64(held));
}

void TestFolderList::rowMapsCarryThePath()
{
    QVERIFY(m_kit.write("docs/a.txt"));
    List atRoot(m_kit);
    QVERIFY(atRoot.loadAll());
    QVariantMap folder = atRoot.model.get(0);
    QCOMPARE(folder.value("name").toString(), QStringLiteral("docs"));
    QCOMPARE(folder.value("upPath").toString(), QString()); // the root has no name
    QCOMPARE(folder.value("id").toString(), QString::number(m_kit.id("docs")));
    QCOMPARE(atRoot.model.get(-1), folder); // row 0 is current from the start

    folder.insert("upPath", QStringLiteral("/Disk 1"));
    List inDocs(m_kit, folder);
    QVERIFY(inDocs.loadAll());
    const QVariantMap file = inDocs.model.get(0);
    QCOMPARE(file.value("upPath").toString(), QStringLiteral("/Disk 1/docs"));
    QCOMPARE(file.value("fileLen").toString(), QStringLiteral("1"));
    QVERIFY(inDocs.model.get(5).isEmpty());
    inDocs.model.setCurrentSelected(7);
    QVERIFY(inDocs.model.get(-1).isEmpty());
}

void TestFolderList::icons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<int>("type");

    QTest::newRow("folder named like a picture") << "x.jpg" << false << int(Common::MT_Folder);
    QTest::newRow("several dots") << "a.tar.zip" << true << int(Common::MT_ZIP);
    QTest::newRow("no dot") << "README" << true << int(Common::MT_Unknown);
    QTest::newRow("ends in a dot") << "odd." << true << int(Common::MT_Unknown);
    QTest::newRow("document") << "a.pdf" << true << int(Common::MT_PDF);
}

void TestFolderList::icons()
{
    QFETCH(QString, name);
    QFETCH(bool, isFile);
    QFETCH(int, type);

    FileListModel model;
    ZrFileInfo f;
    f.name = name;
    f.isFile = isFile;
    QCOMPARE(model.getThumb(f), Utils::getThumbUrlDefault(Common::MediaType(type)));
}

void TestFolderList::finishedThumbnailRefreshesItsRow()
{
    for (const char* rel : {"pics/a.jpg", "pics/b.jpg"})
        QVERIFY(m_kit.write(rel));
    List list(m_kit, m_kit.folderMap("pics"));
    QVERIFY(list.loadAll());
    QSignalSpy changed(&list.model, &QAbstractItemModel::dataChanged);
    const ZrFileInfo second = list.model.rows().at(1);
    ThumbInfo info;
    info.fileId = second.id;
    info.fileMd5 = second.fileMd5;
    list.model.rThumbFinished(info, 2001, QStringLiteral("failed")); // a failure changes nothing
    QCOMPARE(changed.count(), 0);
    list.model.rThumbFinished(info, 1, QStringLiteral("ok"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.first().at(2).value<QVector<int>>(), QVector<int>{BaseListModel::FileThumbUrlRole});
}

void TestFolderList::newFolder()
{
    List list(m_kit);
    makeDocs(list);
    list.model.singleSelect(1);
    const qint64 total = list.model.fileNum();
    QVERIFY(list.toastOf([&] { list.model.newFolder(QStringLiteral("fresh")); }));
    QCOMPARE(list.feedback.lastToast(), 100210);
    // The total counts the new folder, so it never reads below the rows loaded.
    QCOMPARE(list.model.fileNum(), total + 1);
    QCOMPARE(list.model.loadFileNum(), list.model.fileNum());
    QVERIFY(m_kit.exists("docs/fresh"));
    QCOMPARE(list.model.rows().first().name, QStringLiteral("fresh"));
    QCOMPARE(list.model.rows().first().id, m_kit.id("docs/fresh"));
    QCOMPARE(list.model.rows().first().editType, 1);
    QCOMPARE(list.model.selectNum(), qint64(0));
    QCOMPARE(m_kit.lastBody("createDir").value("parentId").toDouble(), double(m_kit.id("docs")));

    // A name the device refuses: its message, as information for a clash.
    QVERIFY(m_kit.fail("createDir", 2021, "name taken"));
    QVERIFY(list.toastOf([&] { list.model.newFolder(QStringLiteral("fresh")); }));
    QCOMPARE(list.feedback.lastToast(), 100211);
    QCOMPARE(list.feedback.lastText(), QStringLiteral("name taken"));
    QCOMPARE(list.feedback.lastLevel(), int(ToastInfo));
    QCOMPARE(list.model.rowCount(), 5);
    QCOMPARE(list.model.fileNum(), total + 1);
}

void TestFolderList::renames_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent"); // empty: nothing goes out
    QTest::addColumn<QString>("command");

    QTest::newRow("file keeps its extension") << "a.pdf" << "report" << "report.pdf" << "modifyFile2";
    QTest::newRow("old name without extension") << "a.pdf" << "a" << "" << "modifyFile2";
    QTest::newRow("folder name with a dot") << "sub.v1" << "sub2" << "sub2" << "modifyDir";
    QTest::newRow("only dot first") << ".hidden" << "shown" << "shown" << "modifyFile2";
}

void TestFolderList::renames()
{
    QFETCH(QString, row);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, command);

    for (const char* rel : {"docs/a.pdf", "docs/b.txt", "docs/c.jpg", "docs/.hidden"})
        QVERIFY(m_kit.write(rel));
    QVERIFY(m_kit.mkdir("docs/sub.v1"));
    List list(m_kit, m_kit.folderMap("docs"));
    QVERIFY(list.loadAll());
    list.feedback.clear();
    m_kit.m_sim.clearRequests();
    const int at = list.rowOf(row);
    QVERIFY(at >= 0);
    list.model.singleSelect(at);
    if (sent.isEmpty()) {
        list.model.fileRename(0, typed);
        QCOMPARE(list.feedback.toasts.count(), 0);
        QCOMPARE(list.feedback.shown.count(), 0);
        QCOMPARE(m_kit.sent(command).size(), 0);
        return;
    }
    QVERIFY(list.toastOf([&] { list.model.fileRename(0, typed); }));
    QCOMPARE(list.feedback.lastToast(), 100220);
    // The row, wherever the order puts it now.
    const int now = list.rowOf(sent);
    QVERIFY(now >= 0);
    QCOMPARE(list.model.rows().at(now).filePath, QStringLiteral("/docs/") + sent);
    QCOMPARE(list.rowOf(row), -1);
    QVERIFY(m_kit.exists("docs/" + sent));
    QVERIFY(!m_kit.exists("docs/" + row));
    QCOMPARE(m_kit.sent(command).size(), 1);
}

// The answer finds its row by the file's id, not by the row current when it
// arrives.
void TestFolderList::renameAnsweredAfterTheUserMovedOn()
{
    List list(m_kit);
    makeDocs(list);
    DeviceSimFixture::Fault slow;
    slow.command = QStringLiteral("modifyFile2");
    slow.delayMs = 300;
    QVERIFY(m_kit.m_sim.scriptFault(slow));
    const int at = list.rowOf("b.txt");
    list.model.singleSelect(at);
    QSignalSpy toast(&list.model, &BaseModel::sg_notifyStatus);
    list.model.fileRename(0, QStringLiteral("renamed"));
    list.model.singleSelect(list.rowOf("a.pdf")); // the user moved on meanwhile
    QVERIFY(toast.wait(20000));
    QCOMPARE(list.feedback.lastToast(), 100220);
    QCOMPARE(list.rowOf("b.txt"), -1);
    QVERIFY(list.rowOf("renamed.txt") >= 0);
    QVERIFY(list.rowOf("a.pdf") >= 0);
    QCOMPARE(list.feedback.hidden.count(), list.feedback.shown.count());
}

void TestFolderList::deleteAndItsRefreshRule_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("refreshed");

    QTest::newRow("60 rows stay, no refresh") << 100 << 60 << 3 << false;
    QTest::newRow("few rows left of more, refresh") << 100 << 40 << 35 << true;
    QTest::newRow("whole folder loaded, no refresh") << 10 << 10 << 4 << false;
}

void TestFolderList::deleteAndItsRefreshRule()
{
    QFETCH(int, entries);
    QFETCH(int, loaded);
    QFETCH(int, deleted);
    QFETCH(bool, refreshed);

    QVERIFY(m_kit.fill("big", entries));
    List list(m_kit, m_kit.folderMap("big"));
    QVERIFY(list.settle());
    while (list.model.rowCount() > loaded)
        list.model.removeItem(list.model.rows().last().id);
    for (int row = 0; row < deleted; ++row)
        list.model.multiSelect(row);
    QSignalSpy reset(&list.model, &QAbstractItemModel::modelReset);
    QVERIFY(list.toastOf([&] { list.model.fileDelete(); }));
    QCOMPARE(list.feedback.lastToast(), 100230);
    for (int i = 0; i < deleted; ++i)
        QVERIFY(!m_kit.exists(QStringLiteral("big/n%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
    QCOMPARE(reset.count() > 0, refreshed);
    QVERIFY(list.settle());
    QCOMPARE(list.model.fileNum(), qint64(entries - deleted));
    // After a refresh the rest is paged in again from the start.
    QCOMPARE(list.model.rowCount(), refreshed ? entries - deleted : loaded - deleted);
    // Deleted in batches of 10 ids at most.
    QCOMPARE(m_kit.sent("deleteDirOrFile").size(), (deleted + 9) / 10);
}

void TestFolderList::moveRemovesRows()
{
    List list(m_kit);
    makeDocs(list);
    QVERIFY(m_kit.mkdir("dest"));
    list.model.multiSelect(list.rowOf("a.pdf"));
    list.model.multiSelect(list.rowOf("c.jpg"));
    ZrFolderInfo to;
    to.fid = m_kit.id("dest");
    QVERIFY(list.toastOf([&] { list.model.fileMove(to.toJsonValue()); }));
    QCOMPARE(list.feedback.lastToast(), 100240);
    QVERIFY(m_kit.exists("dest/a.pdf") && m_kit.exists("dest/c.jpg"));
    QStringList left = list.names();
    left.sort();
    QCOMPARE(left, (QStringList{"b.txt", "sub.v1"}));
    QCOMPARE(list.model.fileNum(), qint64(2)); // the total follows the rows that left
    QCOMPARE(list.model.selectNum(), qint64(0));
    QCOMPARE(list.feedback.hidden.count(), list.feedback.shown.count());

    list.selectOnly(0);
    QVERIFY(m_kit.fail("movieFiles", 1007, "refused"));
    QVERIFY(list.toastOf([&] { list.model.fileMove(to.toJsonValue()); }));
    QCOMPARE(list.feedback.lastToast(), 100241);
    QCOMPARE(list.feedback.lastText(), QStringLiteral("Refused."));
    QCOMPARE(list.model.rowCount(), 2);
    QCOMPARE(list.model.selectNum(), qint64(1)); // a failure keeps the selection
}

void TestFolderList::favourites_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("removed");

    QTest::newRow("all-files page clears the heart") << int(Common::FT_ALL) << false;
    QTest::newRow("favourites page drops the rows") << int(Common::FT_Love) << true;
}

void TestFolderList::favourites()
{
    QFETCH(int, page);
    QFETCH(bool, removed);

    List list(m_kit);
    makeDocs(list);
    list.model.setModelType(Common::FileType(page));
    const int at = list.rowOf("b.txt");
    list.model.singleSelect(at);
    QVERIFY(list.toastOf([&] { list.model.fileCollect(); }));
    QCOMPARE(list.feedback.lastToast(), 100260);
    QVERIFY(list.model.data(list.model.index(at), BaseListModel::FileIsLoveRole).toBool());
    list.selectOnly(at);
    QVERIFY(list.model.selectIsLoves());
    QVERIFY(list.toastOf([&] { list.model.fileCancelCollect(); }));
    QCOMPARE(list.feedback.lastToast(), 100260);
    QCOMPARE(list.rowOf("b.txt") < 0, removed);
    if (!removed)
        QVERIFY(!list.model.data(list.model.index(at), BaseListModel::FileIsLoveRole).toBool());
    QCOMPARE(m_kit.sent("MyLove2").size(), 2);
}

void TestFolderList::copiesOutOfTheDevice_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("storage");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("command");

    QTest::newRow("USB disk by path") << 2 << "usb" << "/storage/usb" << "copyDeviceToPeripheral";
    QTest::newRow("Samba share by serial") << 3 << "samba" << "SMB" << "copyToSamb";
}

void TestFolderList::copiesOutOfTheDevice()
{
    QFETCH(int, kind);
    QFETCH(QString, storage);
    QFETCH(QString, target);
    QFETCH(QString, command);

    QVERIFY(m_kit.mkdir("storage/" + storage));
    List list(m_kit);
    makeDocs(list);
    if (target == QLatin1String("SMB"))
        target = QStringLiteral("SMB-") + m_kit.m_sim.deviceId(0);
    list.model.singleSelect(list.rowOf("a.pdf"));
    QVERIFY(list.toastOf([&] { list.model.fileCopyTo2(kind, target); }));
    QCOMPARE(list.feedback.lastToast(), int(ToastCode::Success));
    QCOMPARE(m_kit.sent(command).size(), 1);
    QCOMPARE(list.model.selectNum(), qint64(0));
    QCOMPARE(list.feedback.hidden.count(), list.feedback.shown.count());
}

void TestFolderList::sharingMarksTheCarriedRows_data()
{
    QTest::addColumn<bool>("isPublic");
    QTest::addColumn<int>("publicType");
    QTest::addColumn<QString>("command");

    QTest::newRow("with everybody") << true << 0 << "shareFileToAll";
    QTest::newRow("with chosen users") << false << 2 << "shareFileToUsers";
}

void TestFolderList::sharingMarksTheCarriedRows()
{
    QFETCH(bool, isPublic);
    QFETCH(int, publicType);
    QFETCH(QString, command);

    List list(m_kit);
    makeDocs(list);
    QJSEngine engine;
    QJSValue data = engine.newObject();
    data.setProperty("isPublic", isPublic);
    QJSValue users = engine.newArray(1);
    users.setProperty(0, QStringLiteral("zr-user-0002"));
    data.setProperty("accessIds", users);
    const int a = list.rowOf("a.pdf");
    const int c = list.rowOf("c.jpg");
    list.model.singleSelect(a);
    QSignalSpy toast(&list.model, &BaseModel::sg_notifyStatus);
    list.model.fileSharing(data);
    list.model.singleSelect(c); // the answer marks what the request carried
    QVERIFY(toast.wait(20000));
    QCOMPARE(list.feedback.lastToast(), int(ToastCode::Success));
    QCOMPARE(list.model.rows().at(a).publicType, publicType);
    QCOMPARE(list.model.rows().at(c).publicType, 1);
    QVERIFY(list.model.data(list.model.index(a), BaseListModel::FileIsShareRole).toBool());
    QCOMPARE(m_kit.sent(command).size(), 1);
    if (!isPublic)
        QCOMPARE(m_kit.lastBody(command).value("accessIds").toArray().first().toString(),
                 QStringLiteral("zr-user-0002"));
}

void TestFolderList::labelsAndSafeBox()
{
    List list(m_kit);
    makeDocs(list);
    // Without a safe-box password nothing is sent, even with nothing selected.
    list.model.fileMoveToSafeBox();
    QCOMPARE(list.feedback.lastToast(), -1);
    QCOMPARE(m_kit.sent("addToSafetyBox").size(), 0);

    Recorder created(m_kit.device(), &ZandorilDevice::rLabelCreate);
    m_kit.device()->labelCreate(ZR_HANDLE(&created), QStringLiteral("work"));
    QTRY_COMPARE_WITH_TIMEOUT((created.settle(), created.size()), 1, 20000);
    const qint64 label = created.last().at(2).value<CreateLabelResp>().labelId;
    QVERIFY(label > 0);
    const int b = list.rowOf("b.txt");
    list.model.singleSelect(b);
    QVERIFY(list.toastOf([&] { list.model.fileAddToLabel({int(label)}); }));
    QCOMPARE(list.feedback.lastToast(), int(ToastCode::Success));
    QVERIFY(list.model.data(list.model.index(b), BaseListModel::FileIsLabelRole).toBool());
    list.selectOnly(b);
    QVERIFY(list.toastOf([&] { list.model.fileAddToLabel({int(label) + 1000}); }));
    QCOMPARE(list.feedback.lastText(), QStringLiteral("No such label."));
    // Detaching removes the rows: the list shows the label's files then.
    list.selectOnly(b);
    QVERIFY(list.toastOf([&] { list.model.fileDelFromLabel(label); }));
    QCOMPARE(list.feedback.lastToast(), int(ToastCode::Success));
    QCOMPARE(list.rowOf("b.txt"), -1);
    QCOMPARE(m_kit.sent("relateLabel3").size(), 2);

    m_kit.m_session.deviceInfo().hasSafetyBoxCode = true;
    list.selectOnly(list.rowOf("c.jpg"));
    QVERIFY(list.toastOf([&] { list.model.fileMoveToSafeBox(); }));
    QCOMPARE(list.feedback.lastToast(), 100250);
    QVERIFY(!m_kit.exists("docs/c.jpg"));
    QCOMPARE(list.rowOf("c.jpg"), -1);
}

void TestFolderList::downloadNotQueuedEndsTheOverlay()
{
    List list(m_kit);
    makeDocs(list);
    list.model.allSelect();
    list.model.fileDownload(QDir::tempPath());
    // The queue did not take the files: an error, never a success.
    QCOMPARE(list.feedback.lastToast(), 303);
    QCOMPARE(list.feedback.lastLevel(), int(ToastError));
}

void TestFolderList::shareLinkGoesToTheClipboard()
{
    List list(m_kit);
    makeDocs(list);
    const QJsonObject link{{"exterurl", "https://share.example/s/abc?shareId=abc"}, {"extracode", "x7k2"}};
    QVERIFY(m_kit.answer("createExternalLink", QJsonObject{{"extLinkInfo", link}}));
    list.model.singleSelect(list.rowOf("a.pdf"));
    QVERIFY(list.toastOf([&] { list.model.fileCreateExtlink(QStringLiteral("Report"), QStringLiteral("x7k2")); }));
    QCOMPARE(list.feedback.lastToast(), int(ToastCode::Success));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://share.example/s/abc?shareId=abc&code=x7k2"));
}

void TestFolderList::nothingSelected_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("toast");

    QTest::newRow("delete") << "delete" << int(ToastCode::NothingSelected);
    QTest::newRow("collect") << "collect" << int(ToastCode::NothingSelected);
    QTest::newRow("copy to USB") << "usb" << int(ToastCode::NothingSelected);
    QTest::newRow("copy to a folder") << "copy" << 1;
    QTest::newRow("download") << "download" << 1;
    QTest::newRow("rename outside the list") << "rename" << int(ToastCode::NothingSelected);
    // A link of nothing, or a move of nothing, is never asked for.
    QTest::newRow("share link") << "link" << int(ToastCode::NothingSelected);
    QTest::newRow("move") << "move" << int(ToastCode::NothingSelected);
    // A dialog opened with nothing selected acts on nothing, whatever is
    // selected when it is answered.
    QTest::newRow("dialog opened with nothing selected") << "held" << int(ToastCode::NothingSelected);
}

void TestFolderList::nothingSelected()
{
    QFETCH(QString, operation);
    QFETCH(int, toast);

    List list(m_kit);
    makeDocs(list);
    list.model.setCurrentSelected(9);
    m_kit.m_sim.clearRequests();
    if (operation == "delete")
        list.model.fileDelete();
    else if (operation == "collect")
        list.model.fileCollect();
    else if (operation == "usb")
        list.model.fileCopyTo2(2, QStringLiteral("/storage/usb"));
    else if (operation == "copy")
        list.model.fileCopyTo(ZrFolderInfo().toJsonValue());
    else if (operation == "download")
        list.model.fileDownload(QDir::tempPath());
    else if (operation == "link")
        list.model.fileCreateExtlink(QStringLiteral("t"), QString());
    else if (operation == "move")
        list.model.fileMove(ZrFolderInfo().toJsonValue());
    else if (operation == "held") {
        const QVariant none = list.model.selectionSnapshot();
        list.model.singleSelect(0);
        list.model.actOn(none.value<HeldSelection>(), [&] { list.model.fileDelete(); });
    } else
        list.model.fileRename(0, QStringLiteral("x"));
    QCOMPARE(list.feedback.lastToast(), toast);
    QCOMPARE(list.feedback.lastLevel(), int(ToastInfo));
    QCOMPARE(list.feedback.shown.count(), 0);
    QTest::qWait(0);
    QCOMPARE(m_kit.m_sim.requests().size(), 0);
}

// A dialog takes the selection when it opens; the list reloads under it (its
// selection empties, its rows come anew); the answer acts on the file
// selected at the start, named by its id in the request.
void TestFolderList::dialogsActOnTheSelectionTheyOpenedWith_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("command");

    QTest::newRow("create share link") << "link" << "createExternalLink";
    QTest::newRow("share to users") << "share" << "shareFileToUsers";
    QTest::newRow("move picker") << "move" << "movieFiles";
    QTest::newRow("copy picker") << "copy" << "copyFilesUserToUser";
    QTest::newRow("copy to USB") << "usb" << "copyDeviceToPeripheral";
    QTest::newRow("labels") << "label" << "relateLabel3";
    QTest::newRow("delete confirmation") << "delete" << "deleteDirOrFile";
    QTest::newRow("move to safe box confirmation") << "safebox" << "addToSafetyBox";
}

void TestFolderList::dialogsActOnTheSelectionTheyOpenedWith()
{
    QFETCH(QString, operation);
    QFETCH(QString, command);

    List list(m_kit);
    makeDocs(list);
    QVERIFY(m_kit.mkdir("target"));
    QVERIFY(m_kit.mkdir("storage/usb"));
    m_kit.m_session.deviceInfo().hasSafetyBoxCode = true;
    const qint64 picked = m_kit.id("docs/b.txt");
    list.selectOnly(list.rowOf("b.txt"));
    const QVariant held = list.model.selectionSnapshot();

    // The folder reloads under the open dialog.
    list.model.refreshData();
    QVERIFY(list.loadAll());
    QCOMPARE(list.model.selectNum(), qint64(0));
    m_kit.m_sim.clearRequests();
    list.feedback.clear();

    ZrFolderInfo target;
    target.fid = m_kit.id("target");
    const auto answer = [&] {
        if (operation == "link")
            list.model.fileCreateExtlink(QStringLiteral("trip"), QString());
        else if (operation == "share") {
            QJSEngine engine;
            QJSValue users = engine.newObject();
            users.setProperty("isPublic", false);
            users.setProperty("accessIds", engine.toScriptValue(QStringList {m_kit.m_sim.accessId()}));
            list.model.fileSharing(users);
        } else if (operation == "move")
            list.model.fileMove(target.toJsonValue());
        else if (operation == "copy")
            list.model.fileCopyTo(target.toJsonValue());
        else if (operation == "usb")
            list.model.fileCopyTo2(2, QStringLiteral("/storage/usb"));
        else if (operation == "label")
            list.model.fileAddToLabel({1});
        else if (operation == "delete")
            list.model.fileDelete();
        else
            list.model.fileMoveToSafeBox();
    };
    QVERIFY(list.toastOf([&] { list.model.actOn(held.value<HeldSelection>(), answer); }));
    const QJsonArray sent = m_kit.sent(command);
    QCOMPARE(sent.size(), 1);
    const QString body = sent.first().toObject().value("body").toString();
    QVERIFY2(body.contains(QString::number(picked)), qPrintable(body));
    QVERIFY2(!body.contains(QLatin1String("null")), qPrintable(body));
}

// A renamed row moves to where the listing's order puts it (newest change
// first: the top of the files), with the model's move signals, and the rows
// read as the device lists them afterwards.
void TestFolderList::renamedRowTakesItsPlace()
{
    List list(m_kit);
    for (const char* rel : {"docs/a.pdf", "docs/b.txt", "docs/c.jpg"})
        QVERIFY(m_kit.write(rel));
    QVERIFY(m_kit.mkdir("docs/sub"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(m_kit.age("docs/a.pdf", now.addSecs(-60)));
    QVERIFY(m_kit.age("docs/b.txt", now.addSecs(-120)));
    QVERIFY(m_kit.age("docs/c.jpg", now.addSecs(-180)));
    list.model.setMy(m_kit.folderMap("docs"));
    list.model.refreshData();
    QVERIFY(list.loadAll());
    QCOMPARE(list.names(), (QStringList {"sub", "a.pdf", "b.txt", "c.jpg"}));
    list.selectOnly(list.rowOf("c.jpg"));
    QSignalSpy moved(&list.model, &QAbstractItemModel::rowsMoved);

    QVERIFY(list.toastOf([&] { list.model.fileRename(0, QStringLiteral("d")); }));
    QCOMPARE(list.feedback.lastToast(), 100220);
    QCOMPARE(list.names(), (QStringList {"sub", "d.jpg", "a.pdf", "b.txt"}));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(list.model.selectNum(), qint64(0));

    // The device lists them so.
    List fresh(m_kit, m_kit.folderMap("docs"));
    QVERIFY(fresh.loadAll());
    QCOMPARE(fresh.names(), list.names());
}

void TestFolderList::twoListsIgnoreEachOther()
{
    QVERIFY(m_kit.fill("one", 3));
    QVERIFY(m_kit.fill("two", 5));
    List first(m_kit, m_kit.folderMap("one"));
    List second(m_kit, m_kit.folderMap("two"));
    QVERIFY(first.settle());
    QVERIFY(second.settle());
    QCOMPARE(first.model.rowCount(), 3);
    QCOMPARE(second.model.rowCount(), 5);
    first.feedback.clear();
    second.model.singleSelect(0);
    QVERIFY(second.toastOf([&] { second.model.fileDelete(); }));
    QCOMPARE(first.model.rowCount(), 3);
    QCOMPARE(first.feedback.toasts.count(), 0);
    QCOMPARE(second.model.rowCount(), 4);
}

// An operation answered after a new folder took the top row: the files it
// carried leave the list, found by id, not the rows now at their old places.
void TestFolderList::removalsFindTheirRowsById_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("delete") << "deleteDirOrFile";
    QTest::newRow("move") << "movieFiles";
    QTest::newRow("into the safe box") << "addToSafetyBox";
}

void TestFolderList::removalsFindTheirRowsById()
{
    QFETCH(QString, command);
    List list(m_kit);
    makeDocs(list);
    QVERIFY(m_kit.mkdir("dest"));
    m_kit.m_session.deviceInfo().hasSafetyBoxCode = true;
    list.model.multiSelect(list.rowOf("a.pdf"));
    list.model.multiSelect(list.rowOf("c.jpg"));
    DeviceSimFixture::Fault held;
    held.command = command;
    held.holdName = QStringLiteral("operation");
    QVERIFY(m_kit.m_sim.scriptFault(held));

    QSignalSpy toasts(&list.model, &BaseModel::sg_notifyStatus);
    if (command == QLatin1String("deleteDirOrFile")) {
        list.model.fileDelete();
    } else if (command == QLatin1String("movieFiles")) {
        ZrFolderInfo to;
        to.fid = m_kit.id("dest");
        list.model.fileMove(to.toJsonValue());
    } else {
        list.model.fileMoveToSafeBox();
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.sent(command).size(), 1, 20000);
    QVERIFY(list.toastOf([&] { list.model.newFolder(QStringLiteral("new")); }));
    QCOMPARE(list.rowOf("new"), 0);
    toasts.clear();
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("operation")));
    QVERIFY(!toasts.isEmpty() || toasts.wait(20000));
    QCOMPARE(toasts.last().at(2).toInt(), int(ToastSuccess));

    QStringList left = list.names();
    left.sort();
    QCOMPARE(left, (QStringList {"b.txt", "new", "sub.v1"}));
    QVERIFY(m_kit.exists("docs/b.txt"));
    QVERIFY(!m_kit.exists("docs/a.pdf") && !m_kit.exists("docs/c.jpg"));
}

// A list destroyed while its page is on the way, and another made at the
// same address for another folder: the old page never reaches the new list.
void TestFolderList::listMadeAgainAtItsAddressTakesOnlyItsOwnPage()
{
    QVERIFY(m_kit.fill("old", 3));
    QVERIFY(m_kit.fill("new", 2));
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getDirPath");
    held.holdName = QStringLiteral("old page");
    QVERIFY(m_kit.m_sim.scriptFault(held));

    alignas(FileListModel) unsigned char place[sizeof(FileListModel)];
    auto* first = new (place) FileListModel;
    first->setMy(m_kit.folderMap("old"));
    first->setZr(m_kit.device());
    first->fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.sent("getDirPath").size(), 1, 20000);
    first->~FileListModel();

    auto* second = new (place) FileListModel;
    QCOMPARE(static_cast<void*>(second), static_cast<void*>(place));
    second->setMy(m_kit.folderMap("new"));
    second->setZr(m_kit.device());
    QSignalSpy answered(second, &BaseModel::sg_cancelLading);
    second->fetchMore(QModelIndex());
    QVERIFY(answered.wait(20000));
    QCOMPARE(second->rowCount(), 2);

    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("old page")));
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 0, 20000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(second->rowCount(), 2);
    for (const ZrFileInfo& f : second->rows())
        QVERIFY2(m_kit.exists("new/" + f.name), qPrintable(f.name));
    second->~FileListModel();
}

// A reload asked while a page is out (another folder, a refresh after an
// upload) goes out at once; the older answer, when it comes, is dropped.
void TestFolderList::newestReloadWins()
{
    QVERIFY(m_kit.fill("one", 3));
    QVERIFY(m_kit.fill("two", 5));
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getDirPath");
    held.hold = true;
    QVERIFY(m_kit.m_sim.scriptFault(held));
    List list(m_kit, m_kit.folderMap("one"));
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies(), 1, 20000);

    list.model.setMy(m_kit.folderMap("two"));
    list.model.refreshData();
    QTRY_COMPARE_WITH_TIMEOUT(list.model.rowCount(), 5, 20000);
    QVERIFY(m_kit.m_sim.releaseHeldReplies());
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 0, 20000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(list.model.rowCount(), 5);
    QCOMPARE(list.model.fileNum(), qint64(5));
    QVERIFY(!list.model.isLoading());
}

namespace {

// A held reply of the device: the fault that holds it, by name.
DeviceSimFixture::Fault heldReply(const QString& command, const QString& name)
{
    DeviceSimFixture::Fault hold;
    hold.command = command;
    hold.holdName = name;
    return hold;
}

} // namespace

void TestFolderList::operationAnsweredAfterTheListMovedOn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("done");
    QTest::addColumn<bool>("sessionOverlay"); // the tab-wide overlay, else the list's

    QTest::newRow("delete") << "deleteDirOrFile" << 100230 << true;
    QTest::newRow("move") << "movieFiles" << 100240 << false;
}

// An operation is under way when the list renews its pages (a reload while a
// page is out): its answer still ends the overlay it raised, toasts, and
// takes its row out by id, and the counts follow the rows.
void TestFolderList::operationAnsweredAfterTheListMovedOn()
{
    QFETCH(QString, command);
    QFETCH(int, done);
    QFETCH(bool, sessionOverlay);
    List list(m_kit);
    makeDocs(list);
    QVERIFY(m_kit.mkdir("dest"));
    const qint64 gone = list.model.rows().at(list.rowOf("b.txt")).id;
    list.selectOnly(list.rowOf("b.txt"));
    const int shownBefore = m_kit.m_session.m_loadingShown;
    const int hiddenBefore = m_kit.m_session.m_loadingHidden;
    QVERIFY(m_kit.m_sim.scriptFault(heldReply(command, "operation")));

    if (sessionOverlay) {
        list.model.fileDelete();
    } else {
        ZrFolderInfo to;
        to.fid = m_kit.id("dest");
        list.model.fileMove(to.toJsonValue());
    }
    QTRY_COMPARE(m_kit.m_sim.heldReplies("operation"), 1);
    // The list reloads; a page is out when it reloads once more and moves on.
    QVERIFY(m_kit.m_sim.scriptFault(heldReply("getDirPath", "page")));
    list.model.refreshData();
    list.model.fetchMore(QModelIndex());
    QTRY_COMPARE(m_kit.m_sim.heldReplies("page"), 1);
    list.model.refreshData();
    list.model.fetchMore(QModelIndex());
    QVERIFY(list.settle());
    QSignalSpy toast(&list.model, &BaseModel::sg_notifyStatus);

    QVERIFY(m_kit.m_sim.releaseHeldReplies("operation"));

    QVERIFY(toast.count() > 0 || toast.wait(20000));
    QCOMPARE(toast.last().at(0).toInt(), done);
    QVERIFY(m_kit.m_sim.releaseHeldReplies("page"));
    QVERIFY(list.settle());
    if (sessionOverlay) {
        QCOMPARE(m_kit.m_session.m_loadingShown, shownBefore + 1);
        QCOMPARE(m_kit.m_session.m_loadingHidden, hiddenBefore + 1);
    }
    QCOMPARE(list.feedback.hidden.count(), list.feedback.shown.count());
    for (const ZrFileInfo& f : list.model.rows())
        QVERIFY(f.id != gone);
    QCOMPARE(list.model.rowCount(), 3);
    QCOMPARE(list.model.fileNum(), qint64(3));
}

// A delete whose answer comes after a refresh that no longer lists its row:
// the total stays what the device said.
void TestFolderList::deleteAnsweredAfterARefresh()
{
    QVERIFY(m_kit.fill("many", 41));
    List list(m_kit, m_kit.folderMap("many"));
    QVERIFY(list.settle());
    QCOMPARE(list.model.rowCount(), 41);
    list.selectOnly(0);
    QVERIFY(m_kit.m_sim.scriptFault(heldReply("deleteDirOrFile", "delete")));
    list.model.fileDelete();
    QTRY_COMPARE(m_kit.m_sim.heldReplies("delete"), 1);
    list.model.refreshData();
    list.model.fetchMore(QModelIndex());
    QVERIFY(list.settle());
    QCOMPARE(list.model.rowCount(), 40);
    QCOMPARE(list.model.fileNum(), qint64(40));

    QVERIFY(list.toastOf([&] { QVERIFY(m_kit.m_sim.releaseHeldReplies("delete")); }));

    QCOMPARE(list.feedback.lastToast(), 100230);
    QVERIFY(list.settle());
    QCOMPARE(list.model.rowCount(), 40);
    QCOMPARE(list.model.fileNum(), qint64(40));
}

// A file changed at 10:00:00.000 is listed with that time, and shown at
// 10:00 (not a millisecond before, which shows as 09:59).
void TestFolderList::listedTimeIsTheFileTime()
{
    const QDateTime ten(QDate(2026, 3, 2), QTime(10, 0, 0), Qt::UTC);
    QVERIFY(m_kit.write("times/ten.txt"));
    QVERIFY(m_kit.age("times/ten.txt", ten));
    List list(m_kit, m_kit.folderMap("times"));
    QVERIFY(list.settle());
    QCOMPARE(list.model.rowCount(), 1);

    QCOMPARE(list.model.rows().first().lastModified, ten.toMSecsSinceEpoch());
    QCOMPARE(list.model.data(list.model.index(0), FileListModel::FileTimeRole).toString(),
             ten.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QTEST_MAIN(TestFolderList)
#include "tst_folderlist.moc"
