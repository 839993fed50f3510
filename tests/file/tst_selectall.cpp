// "Select all" on every list kind that pages, against real folders of the test
// device server. A page shows the first page of a longer list and pulls no
// more by itself; select all pages in the rest, selects every item, and the
// action that follows sends every item's id. The counts and the head box are
// true at every moment: while the rest comes in, the rows selected are the
// rows loaded and the head box is not ticked, and an action opened then waits.

#include "listids.h"
#include "listtestkit.h"
#include "pubgroupkit.h"
#include "queuedspy.h"

#include "models/file/composelistmodel.h"
#include "models/file/filelistmodel.h"
#include "models/file/labellistmodel.h"
#include "models/file/recyclelistmodel.h"
#include "models/share/shareuserfilemodel.h"

#include <QtCore/QSet>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kWait = 20000;
constexpr int kPage = 60; // the client's page, and the device's for these lists

// One kind of list: the device filled with its items, the model as its page
// sets it up, the action a page runs on the selection, and the command that
// carries the action's ids.
struct Kind {
    std::function<bool(ListTestKit&)> fill;
    std::function<BaseListModel*(ListTestKit&)> make;
    std::function<void(BaseListModel&)> act;
    QString command;
};

int s_group = 0;
qint64 s_label = 0;

// A label on n new files.
bool labelFiles(ListTestKit& kit, int n)
{
    const ZR_HANDLE h = reinterpret_cast<ZR_HANDLE>(&kit);
    QueuedSpy made(kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelCreate));
    if (!kit.device()->labelCreate(h, QStringLiteral("many")) || !made.wait(kWait))
        return false;
    s_label = made.last().at(2).value<CreateLabelResp>().labelId;
    QMap<int, qint64> ids;
    for (int i = 0; i < n; ++i) {
        const QString rel = QStringLiteral("tagged/t%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        if (!kit.write(rel))
            return false;
        ids.insert(i, kit.id(rel));
    }
    QueuedSpy related(kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelRelate));
    return s_label != 0 && kit.device()->labelRelate(h, ids, {int(s_label)}) && related.wait(kWait);
}

bool shareFiles(ListTestKit& kit, int n)
{
    for (int i = 0; i < n; ++i) {
        const QString rel = QStringLiteral("shared/s%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        const QJsonObject body{{"deviceId", kit.m_sim.deviceId(0)}, {"path", QLatin1Char('/') + rel},
                               {"owner", kit.m_sim.accessId()}};
        if (!kit.write(rel) || kit.m_sim.control("usershare/add", body).value("code").toInt() != 1)
            return false;
    }
    return true;
}

bool binFiles(ListTestKit& kit, int n)
{
    QMap<int, qint64> ids;
    for (int i = 0; i < n; ++i) {
        const QString rel = QStringLiteral("b%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        if (!kit.write(rel))
            return false;
        ids.insert(i, kit.id(rel));
    }
    QueuedSpy done(kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rFileDelete));
    return kit.device()->fileDelete(reinterpret_cast<ZR_HANDLE>(&kit), ids, false) && done.wait(kWait);
}

bool groupFiles(ListTestKit& kit, int n)
{
    s_group = pubgroupkit::createGroup(kit, QStringLiteral("many"));
    if (s_group == 0)
        return false;
    for (int i = 0; i < n; ++i) {
        const QString rel = pubgroupkit::folderOf(s_group) + QStringLiteral("/g%1.txt").arg(i, 3, 10, QLatin1Char('0'));
        if (!kit.write(rel) || !pubgroupkit::pin(kit, rel))
            return false;
    }
    return true;
}

Kind kindOf(const QString& name, int n)
{
    const auto deleteFiles = [](BaseListModel& m) { m.fileDelete(); };
    if (name == QLatin1String("folder")) {
        return {[n](ListTestKit& kit) { return kit.fill(QStringLiteral("big"), n); },
                [](ListTestKit& kit) {
                    auto* m = new FileListModel;
                    m->setMy(kit.folderMap(QStringLiteral("big")));
                    return m;
                },
                deleteFiles, QStringLiteral("deleteDirOrFile")};
    }
    if (name == QLatin1String("search")) {
        return {[n](ListTestKit& kit) { return kit.fill(QStringLiteral("big"), n) && kit.write("big/other.doc"); },
                [](ListTestKit&) {
                    auto* m = new FileListModel;
                    m->setKeyword(QStringLiteral("n"));
                    return m;
                },
                deleteFiles, QStringLiteral("deleteDirOrFile")};
    }
    if (name == QLatin1String("pictures")) {
        return {[n](ListTestKit& kit) {
                    for (int i = 0; i < n; ++i) {
                        if (!kit.write(QStringLiteral("p%1/m%2.jpg").arg(i % 3).arg(i, 3, 10, QLatin1Char('0'))))
                            return false;
                    }
                    return true;
                },
                [](ListTestKit&) {
                    auto* m = new ComposeListModel;
                    m->setModelType(Common::FT_Image);
                    return m;
                },
                deleteFiles, QStringLiteral("deleteDirOrFile")};
    }
    if (name == QLatin1String("recycle bin")) {
        return {[n](ListTestKit& kit) { return binFiles(kit, n); },
                [](ListTestKit&) {
                    auto* m = new RecycleListModel;
                    m->setModelType(Common::FT_Recycle);
                    return m;
                },
                [](BaseListModel& m) { m.fileRestore(); }, QStringLiteral("recoveryFiles")};
    }
    if (name == QLatin1String("label's files")) {
        return {[n](ListTestKit& kit) { return labelFiles(kit, n); },
                [](ListTestKit&) {
                    auto* m = new LabelListModel;
                    m->setModelType(Common::FT_Tag);
                    m->setMy(QVariantMap{{"id", QString::number(s_label)}, {"name", "many"}});
                    return m;
                },
                deleteFiles, QStringLiteral("deleteDirOrFile")};
    }
    if (name == QLatin1String("group files")) {
        return {[n](ListTestKit& kit) { return groupFiles(kit, n); },
                [](ListTestKit&) -> BaseListModel* { return groupFilesList(s_group); },
                deleteFiles, QStringLiteral("deletePubDirOrFile")};
    }
    // The files the account shares.
    return {[n](ListTestKit& kit) { return shareFiles(kit, n); },
            [](ListTestKit& kit) {
                auto* m = new ShareUserFileModel;
                m->setThumb(nullptr);
                m->setAccessId(kit.m_sim.accessId());
                return m;
            },
            deleteFiles, QStringLiteral("deleteDirOrFile")};
}

// A list as its page holds it: bound to the kit's device, asked for its first
// page as a view asks once, and nothing more.
struct Shown {
    Shown(ListTestKit& kit, const Kind& kind)
        : model(kind.make(kit))
        , feedback(model.get())
    {
        model->setZr(kit.device());
        model->fetchMore(QModelIndex());
    }
    bool settle()
    {
        return QTest::qWaitFor([&] { return !model->isLoading(); }, kWait);
    }
    bool fetchingAll() const { return model->property("fetchingAll").toBool(); }

    std::unique_ptr<BaseListModel> model;
    Feedback feedback;
};

} // namespace

class TestSelectAll : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_kit.begin(); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init() { m_kit.ready(); }

    void everyItemActedOn_data();
    void everyItemActedOn();
    void deselectingOneEndsAll();
    void failedPageEndsAll();
    void cancelLeavesNothingSelected();
    void wholeListTogglesAtOnce();
    void pageMarksOnlyItsOwnRows_data();
    void pageMarksOnlyItsOwnRows();

private:
    // A folder of n files, its first page shown, then select all: true once
    // the device holds the answer to the next page (released by hold's name).
    bool selectAllHeld(std::unique_ptr<Shown>& list, int n, const QString& hold);

    ListTestKit m_kit;
};

bool TestSelectAll::selectAllHeld(std::unique_ptr<Shown>& list, int n, const QString& hold)
{
    const Kind k = kindOf(QStringLiteral("folder"), n);
    if (!k.fill(m_kit))
        return false;
    list.reset(new Shown(m_kit, k));
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getDirPath");
    held.holdName = hold;
    if (!list->settle() || !m_kit.m_sim.scriptFault(held))
        return false;
    list->model->allSelect();
    return QTest::qWaitFor([&] { return m_kit.m_sim.heldReplies(hold) == 1; }, kWait);
}

void TestSelectAll::everyItemActedOn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("items");
    for (const char* kind : {"folder", "search", "pictures", "recycle bin", "label's files", "group files", "shares"})
        QTest::newRow(kind) << kind << 99;
    QTest::newRow("folder, three pages") << "folder" << 2 * kPage + 10;
}

// 99 items, the first page shown: select all, then the action. Every item is
// selected and acted on, and the counts and the head box say so.
void TestSelectAll::everyItemActedOn()
{
    QFETCH(QString, kind);
    QFETCH(int, items);
    const Kind k = kindOf(kind, items);
    QVERIFY(k.fill(m_kit));
    Shown list(m_kit, k);
    QVERIFY(list.settle());
    BaseListModel& m = *list.model;
    QCOMPARE(m.rowCount(), kPage);
    QVERIFY(m.canFetchMore(QModelIndex()));

    m.allSelect();
    // While the rest comes in: the rows selected are the rows loaded, the
    // head box is not ticked, and an action opened now says it waits.
    if (list.fetchingAll()) {
        QCOMPARE(m.selectNum(), qint64(m.rowCount()));
        QVERIFY(!m.isAll());
        list.feedback.clear();
        QVERIFY(!m.holdsRows(m.selectionSnapshot()));
        QCOMPARE(list.feedback.lastText(), QStringLiteral("Still loading all items. Try again once they are loaded."));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!list.fetchingAll() && !m.isLoading(), kWait);
    QCOMPARE(m.rowCount(), items);
    QCOMPARE(m.loadFileNum(), qint64(items));
    QCOMPARE(m.selectNum(), qint64(items));
    QVERIFY(m.isAll());
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);

    const QList<qint64> ids = idsOf(m);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), items);
    const QVariant held = m.selectionSnapshot();
    QCOMPARE(m.heldCount(held), items);
    m_kit.m_sim.clearRequests();
    m.actOn(BaseModel::heldOf(held), [&] { k.act(m); });
    // The service may send the ids in several requests.
    const auto notActedOn = [&] {
        const QList<qint64> sentList = numbersIn(m_kit.sent(k.command));
        const QSet<qint64> sent(sentList.cbegin(), sentList.cend());
        return int(std::count_if(ids.cbegin(), ids.cend(), [&](qint64 id) { return !sent.contains(id); }));
    };
    QTRY_COMPARE_WITH_TIMEOUT(notActedOn(), 0, kWait);
}

// A row deselected while the rest comes in ends "all": the rows that come
// later are not selected, and the head box never ticks.
void TestSelectAll::deselectingOneEndsAll()
{
    std::unique_ptr<Shown> list;
    QVERIFY(selectAllHeld(list, 2 * kPage + 10, QStringLiteral("second")));
    BaseListModel& m = *list->model;
    QVERIFY(list->fetchingAll());
    m.multiSelect(3);
    QCOMPARE(m.selectNum(), qint64(kPage - 1));
    QVERIFY(!list->fetchingAll());
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("second")));
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 2 * kPage, kWait);
    QVERIFY(list->settle());
    QVERIFY(!m.selectedItems().contains(kPage)); // a row of the page after
    QVERIFY(!m.isAll());
    QCOMPARE(m_kit.sent(QStringLiteral("getDirPath")).size(), 2); // no third page was asked for
}

// A page that fails under select all: paging stops, the rows loaded stay
// selected, the head box is not ticked, and the failure is said.
void TestSelectAll::failedPageEndsAll()
{
    const Kind k = kindOf(QStringLiteral("folder"), 99);
    QVERIFY(k.fill(m_kit));
    Shown list(m_kit, k);
    QVERIFY(list.settle());
    BaseListModel& m = *list.model;
    QVERIFY(m_kit.fail(QStringLiteral("getDirPath"), 2001, QStringLiteral("disk asleep")));
    list.feedback.clear();
    m.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!list.fetchingAll(), kWait);
    QVERIFY(list.settle());
    QCOMPARE(m.rowCount(), kPage);
    QCOMPARE(m.selectNum(), qint64(kPage));
    QVERIFY(!m.isAll());
    QCOMPARE(list.feedback.lastLevel(), int(ToastError));
    QCOMPARE(m_kit.sent(QStringLiteral("getDirPath")).size(), 2);
    // The next select all pages on from there.
    m.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!list.fetchingAll() && m.isAll(), kWait);
    QCOMPARE(m.selectNum(), qint64(99));
}

void TestSelectAll::cancelLeavesNothingSelected()
{
    std::unique_ptr<Shown> list;
    QVERIFY(selectAllHeld(list, 99, QStringLiteral("rest")));
    BaseListModel& m = *list->model;
    QVERIFY(QMetaObject::invokeMethod(&m, "cancelAll"));
    QVERIFY(!list->fetchingAll());
    QCOMPARE(m.selectNum(), qint64(0));
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("rest")));
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 99, kWait);
    QCOMPARE(m.selectNum(), qint64(0));
}

// A list that holds every item already: select all selects at once, again
// selects nothing; nothing is asked of the device.
void TestSelectAll::wholeListTogglesAtOnce()
{
    const Kind k = kindOf(QStringLiteral("folder"), 5);
    QVERIFY(k.fill(m_kit));
    Shown list(m_kit, k);
    QVERIFY(list.settle());
    BaseListModel& m = *list.model;
    m_kit.m_sim.clearRequests();
    m.allSelect();
    QVERIFY(!list.fetchingAll());
    QCOMPARE(m.selectNum(), qint64(5));
    QVERIFY(m.isAll());
    m.allSelect();
    QCOMPARE(m.selectNum(), qint64(0));
    QVERIFY(!m.isAll());
    QCOMPARE(m_kit.sent(QStringLiteral("getDirPath")).size(), 0);
}

void TestSelectAll::pageMarksOnlyItsOwnRows_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"folder", "search", "recycle bin", "label's files"})
        QTest::newRow(kind) << kind;
}

// Four pages, the first shown, then select all: each page that comes in is
// marked selected by itself. No page marks the rows before it again, which
// a view would redraw and which would cost every page the whole list.
void TestSelectAll::pageMarksOnlyItsOwnRows()
{
    QFETCH(QString, kind);
    const int items = 3 * kPage + 10;
    const Kind k = kindOf(kind, items);
    QVERIFY(k.fill(m_kit));
    Shown list(m_kit, k);
    QVERIFY(list.settle());
    BaseListModel& m = *list.model;
    m.allSelect();
    QCOMPARE(m.selectNum(), qint64(kPage));
    QStringList marked; // "first-last" of every change of the rows' selection from here
    QObject scope;
    connect(&m, &QAbstractItemModel::dataChanged, &scope,
            [&](const QModelIndex& top, const QModelIndex& bottom, const QVector<int>& roles) {
                if (roles.isEmpty() || roles.contains(BaseListModel::SelectedRole))
                    marked << QStringLiteral("%1-%2").arg(top.row()).arg(bottom.row());
            });
    QTRY_VERIFY_WITH_TIMEOUT(!list.fetchingAll() && !m.isLoading(), kWait);
    QCOMPARE(m.rowCount(), items);
    QCOMPARE(m.selectNum(), qint64(items));
    QVERIFY(m.isAll());
    const QStringList pages{QStringLiteral("60-119"), QStringLiteral("120-179"), QStringLiteral("180-189")};
    QCOMPARE(marked, pages);
    const QList<qint64> ids = idsOf(m);
    const QList<qint64> chosen = m.selectedItems().values();
    QCOMPARE(QSet<qint64>(chosen.cbegin(), chosen.cend()), QSet<qint64>(ids.cbegin(), ids.cend()));
}

QTEST_MAIN(TestSelectAll)
#include "tst_selectall.moc"
