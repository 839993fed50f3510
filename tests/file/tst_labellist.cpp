// The label list against the test device server: labels paged, created,
// renamed and deleted (the total follows what the device confirms), the
// selection by row, a label's files taken off or put on another label, and a
// label moved into the safe box with every one of its files.

#include "listprobe.h"
#include "queuedspy.h"

#include "models/file/labellistmodel.h"
#include "types/toastcode.h"
#include "utils/utils.h"

namespace {

using Labels = ListProbe<LabelListModel>;

void tagType(LabelListModel& m) { m.setModelType(Common::FT_Tag); }

std::function<void(LabelListModel&)> filesOf(qint64 labelId)
{
    return [labelId](LabelListModel& m) {
        tagType(m);
        m.setMy(QVariantMap{{"id", QString::number(labelId)}, {"name", "L"}});
    };
}

} // namespace

class TestLabelList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init();

    void createdLabelsComeFirst();
    void createRefusals_data();
    void createRefusals();
    void selectionByRow();
    void reloadKeepsTheSelection_data();
    void reloadKeepsTheSelection();
    void reloadTakesItsOwnFirstPage();
    void renameMatchesTheLabel();
    void deleteLowersTotalByConfirmed();
    void filesLeaveTheirLabel_data();
    void filesLeaveTheirLabel();
    void labelListCountsWhatLeftTheLabel_data();
    void labelListCountsWhatLeftTheLabel();
    void labelIntoTheSafeBox();
    void labelIntoTheSafeBoxNeedsPassword();
    void emptyLabelIntoTheSafeBox();

private:
    qint64 makeLabel(const QString& name);
    bool setSafeBoxPassword();
    qint64 countOf(const Labels& labels, const QString& name) const;
    bool attach(const QStringList& files, qint64 labelId);

    ListTestKit m_kit;
};

void TestLabelList::init()
{
    QVERIFY(m_kit.reset());
    // Labels outlive a reset of the device's stores: delete them all, a page at a time.
    const ZR_HANDLE h = reinterpret_cast<ZR_HANDLE>(this);
    for (int page = 0; page < 20; ++page) {
        QueuedSpy listed(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelList));
        QVERIFY(m_kit.device()->getLabellist(h, 1, 60));
        QVERIFY(listed.wait(60000));
        QMap<int, qint64> all;
        for (const LabelInfo& l : listed.last().at(1).value<GetLabelListResp>().list)
            all.insert(all.size(), l.id);
        if (all.isEmpty())
            break;
        QueuedSpy gone(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelDelete));
        QVERIFY(m_kit.device()->labelDelete(h, all) && gone.wait(60000));
    }
    QVERIFY(m_kit.m_sim.clearRequests());
}

qint64 TestLabelList::makeLabel(const QString& name)
{
    QueuedSpy made(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelCreate));
    if (!m_kit.device()->labelCreate(reinterpret_cast<ZR_HANDLE>(this), name) || !made.wait(20000))
        return 0;
    return made.last().at(2).value<CreateLabelResp>().labelId;
}

bool TestLabelList::setSafeBoxPassword()
{
    QString pass = "123456";
    QueuedSpy set(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rSetSafetyBoxPwd));
    if (!m_kit.device()->setSafetyBoxPwd(reinterpret_cast<ZR_HANDLE>(this), QString(), Utils::getSha1(pass), 0)
        || !set.wait(20000))
        return false;
    m_kit.m_session.deviceInfo().hasSafetyBoxCode = true;
    return true;
}

qint64 TestLabelList::countOf(const Labels& labels, const QString& name) const
{
    const int row = labels.rowOf(name);
    return row < 0 ? -1 : labels.model.data(labels.model.index(row, 0), BaseListModel::FileSizeRole).toLongLong();
}

bool TestLabelList::attach(const QStringList& files, qint64 labelId)
{
    QMap<int, qint64> ids;
    for (const QString& f : files) {
        if (!m_kit.write(f))
            return false;
        ids.insert(ids.size(), m_kit.id(f));
    }
    QueuedSpy done(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelRelate));
    return m_kit.device()->labelRelate(reinterpret_cast<ZR_HANDLE>(this), ids, {int(labelId)}) && done.wait(20000)
        && done.last().at(3).value<RelateLabelResp>().Success() && m_kit.m_sim.clearRequests();
}

void TestLabelList::createdLabelsComeFirst()
{
    QVERIFY(makeLabel("old") != 0);
    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    QCOMPARE(labels.names(), QStringList{"old"});
    QCOMPARE(labels.model.fileNum(), qint64(1));
    QVERIFY(!labels.model.isFileModel());

    QVERIFY(labels.toastOf([&] { labels.model.newLabel("fresh"); }));
    QCOMPARE(labels.feedback.lastToast(), 100270);
    QCOMPARE(labels.names(), (QStringList{"fresh", "old"}));
    QCOMPARE(labels.model.fileNum(), qint64(2));
    QCOMPARE(m_kit.sent("getLabelList2").size(), 1); // no reload
    const QVariantMap first = labels.model.get(0);
    QCOMPARE(first.value("name").toString(), QStringLiteral("fresh"));
    QVERIFY(first.value("id").toString().toLongLong() != 0);
    QCOMPARE(labels.model.data(labels.model.index(0, 0), BaseListModel::FileThumbUrlRole).toUrl(),
             QUrl("qrc:/compoments/base/Image/fileType/type_label@2x.png"));
}

void TestLabelList::createRefusals_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("level");
    QTest::newRow("name refused: a note") << 2004 << int(ToastInfo);
    QTest::newRow("other failure: an error") << 4009 << int(ToastError);
}

void TestLabelList::createRefusals()
{
    QFETCH(int, code);
    QFETCH(int, level);
    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    QVERIFY(m_kit.fail("createLabel", code, "no"));
    QVERIFY(labels.toastOf([&] { labels.model.newLabel("x"); }));
    QCOMPARE(labels.feedback.lastToast(), code);
    QCOMPARE(labels.feedback.lastLevel(), level);
    QCOMPARE(labels.model.rowCount(), 0);
    QCOMPARE(labels.feedback.shown.count(), labels.feedback.hidden.count());
}

void TestLabelList::selectionByRow()
{
    QVERIFY(makeLabel("a") && makeLabel("b") && makeLabel("c"));
    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    labels.model.singleSelect(1);
    QCOMPARE(labels.model.selectNum(), qint64(1));
    labels.model.singleSelect(1, true); // right click keeps it
    QCOMPARE(labels.model.selectNum(), qint64(1));
    labels.model.singleSelect(1); // a second click deselects
    QCOMPARE(labels.model.selectNum(), qint64(0));
    labels.model.singleSelect(7); // beyond the rows: nothing
    QCOMPARE(labels.model.selectNum(), qint64(0));
    labels.model.allSelect();
    QVERIFY(labels.model.isAll());
    QCOMPARE(labels.model.getSelectIds().size(), 3);
    labels.model.multiSelect(0);
    QVERIFY(!labels.model.isAll());
    QVERIFY(!labels.model.data(labels.model.index(0, 0), BaseListModel::SelectedRole).toBool());
    labels.model.allSelect();
    labels.model.allSelect();
    QCOMPARE(labels.model.selectNum(), qint64(0));
}

// The label list read again (back from a label's page) keeps the labels
// selected before and while it runs, found again by id in the rows that come;
// a selected label that is gone stays unselected, and a current label that is
// gone leaves no current row.
void TestLabelList::reloadKeepsTheSelection_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("during");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("current");
    QTest::newRow("selected before") << QStringList{"b"} << QStringList() << QStringList{"b"} << "b";
    QTest::newRow("selected while it runs") << QStringList() << QStringList{"c"} << QStringList{"c"} << "c";
    QTest::newRow("both") << QStringList{"b"} << QStringList{"c"} << QStringList{"b", "c"} << "c";
    QTest::newRow("a label gone") << QStringList{"b", "a"} << QStringList() << QStringList{"b"} << "";
}

void TestLabelList::reloadKeepsTheSelection()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, during);
    QFETCH(QStringList, after);
    QFETCH(QString, current);
    const qint64 a = makeLabel("a");
    QVERIFY(a && makeLabel("b") && makeLabel("c"));
    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    QCOMPARE(labels.names(), (QStringList{"a", "b", "c"}));
    labels.model.singleSelect(-1);
    for (const QString& name : before)
        labels.model.multiSelect(labels.rowOf(name));
    // Another client deletes "a": the rows the reload brings move up by one.
    QueuedSpy gone(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelDelete));
    QVERIFY(m_kit.device()->labelDelete(reinterpret_cast<ZR_HANDLE>(this), {{0, a}}) && gone.wait(20000));

    labels.model.resetData();
    for (const QString& name : during)
        labels.model.multiSelect(labels.rowOf(name));
    QVERIFY(labels.model.isLoading());
    QVERIFY(labels.settle());
    QCOMPARE(labels.names(), (QStringList{"b", "c"}));
    QStringList selected;
    for (int row = 0; row < labels.model.rowCount(); ++row) {
        if (labels.model.data(labels.model.index(row, 0), BaseListModel::SelectedRole).toBool())
            selected << labels.names().at(row);
    }
    QCOMPARE(selected, after);
    QCOMPARE(labels.model.selectNum(), qint64(after.size()));
    QCOMPARE(labels.model.isCheck(), true);
    QCOMPARE(labels.model.currentSelected(), qint64(labels.rowOf(current)));
}

// A page still out when the list is read again is no longer its own: its
// answer, come first, neither replaces the rows nor joins them.
void TestLabelList::reloadTakesItsOwnFirstPage()
{
    QStringList names;
    for (int i = 0; i < BaseListModel::kPageSize + 1; ++i) {
        names << QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(makeLabel(names.last()));
    }
    // The answers wait in turn: page 1, page 2, and page 1 read again.
    DeviceSimFixture& sim = m_kit.m_sim;
    for (const char* name : {"page 1", "page 2", "reload"}) {
        DeviceSimFixture::Fault hold;
        hold.command = QStringLiteral("getLabelList2");
        hold.holdName = QString::fromLatin1(name);
        QVERIFY(sim.scriptFault(hold));
    }
    Labels labels(m_kit, tagType);
    if (!labels.model.isLoading())
        labels.model.fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(sim.heldReplies("page 1"), 1, 20000);
    QVERIFY(sim.releaseHeldReplies("page 1"));
    QTRY_COMPARE_WITH_TIMEOUT(labels.model.rowCount(), BaseListModel::kPageSize, 20000);
    if (!labels.model.isLoading())
        labels.model.fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(sim.heldReplies("page 2"), 1, 20000);

    labels.model.resetData();
    QTRY_COMPARE_WITH_TIMEOUT(sim.heldReplies("reload"), 1, 20000);
    QVERIFY(sim.releaseHeldReplies("page 2"));
    QTRY_COMPARE_WITH_TIMEOUT(sim.heldReplies("page 2"), 0, 20000);
    QVERIFY(sim.releaseHeldReplies("reload"));
    QVERIFY(labels.loadAll());
    QCOMPARE(labels.names(), names);
}

void TestLabelList::renameMatchesTheLabel()
{
    QVERIFY(makeLabel("a") && makeLabel("b"));
    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    const QStringList before = labels.names();
    labels.selectOnly(0);
    QVERIFY(labels.toastOf([&] { labels.model.renameLabel("renamed"); }));
    QCOMPARE(labels.feedback.lastToast(), 100271);
    QCOMPARE(labels.names().at(0), QStringLiteral("renamed"));

    // The current row moves to another label before the answer comes: the
    // label the device renamed shows its name, found by id, and only it.
    labels.selectOnly(0);
    QVERIFY(labels.toastOf([&] {
        labels.model.renameLabel("again");
        labels.model.setCurrentSelected(1);
    }));
    QCOMPARE(labels.feedback.lastToast(), 100271);
    QCOMPARE(labels.names().at(0), QStringLiteral("again"));
    QCOMPARE(labels.names().at(1), before.at(1));

    // Under a dialog's snapshot: the label selected when it opened, whatever
    // is selected when its answer comes.
    labels.selectOnly(1);
    const HeldSelection held = labels.model.selectionSnapshot().value<HeldSelection>();
    labels.selectOnly(0);
    QVERIFY(labels.toastOf([&] { labels.model.actOn(held, [&] { labels.model.renameLabel("held"); }); }));
    QCOMPARE(labels.feedback.lastToast(), 100271);
    QCOMPARE(labels.names(), (QStringList{"again", "held"}));

    labels.model.singleSelect(-1);
    labels.model.setCurrentSelected(-1);
    labels.model.renameLabel("none");
    QCOMPARE(labels.feedback.lastToast(), int(ToastCode::NothingSelected));
}

void TestLabelList::deleteLowersTotalByConfirmed()
{
    const qint64 a = makeLabel("a");
    QVERIFY(a && makeLabel("b") && makeLabel("c"));
    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    QCOMPARE(labels.model.fileNum(), qint64(3));
    // Another client deletes "a" first: the device confirms two of three.
    QueuedSpy gone(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rLabelDelete));
    QVERIFY(m_kit.device()->labelDelete(reinterpret_cast<ZR_HANDLE>(this), {{0, a}}));
    QVERIFY(gone.wait(20000));
    labels.model.allSelect();
    QVERIFY(labels.toastOf([&] { labels.model.deleteLabel(); }));
    QCOMPARE(labels.feedback.lastToast(), 100272);
    QCOMPARE(labels.model.fileNum(), qint64(1));
    QCOMPARE(labels.names(), QStringList{"a"});
    QCOMPARE(labels.model.selectNum(), qint64(0));

    labels.model.deleteLabel();
    QCOMPARE(labels.feedback.lastToast(), int(ToastCode::NothingSelected));
}

void TestLabelList::filesLeaveTheirLabel_data()
{
    QTest::addColumn<bool>("takeOff");
    QTest::newRow("taken off") << true;
    QTest::newRow("put on another label") << false;
}

void TestLabelList::filesLeaveTheirLabel()
{
    QFETCH(bool, takeOff);
    const qint64 label = makeLabel(takeOff ? "L1" : "L2");
    const qint64 other = makeLabel(takeOff ? "M1" : "M2");
    QVERIFY(label && other);
    QVERIFY(attach({"f1.txt", "f2.txt", "f3.txt"}, label));
    Labels files(m_kit, filesOf(label));
    QVERIFY(files.model.isFileModel());
    QVERIFY(files.loadAll());
    QCOMPARE(files.model.rowCount(), 3);
    QCOMPARE(files.model.fileNum(), qint64(3));
    const int row = files.rowOf("f2.txt");
    files.selectOnly(row);
    QVERIFY(files.toastOf([&] {
        if (takeOff)
            files.model.fileDelFromLabel(other); // always this page's label
        else
            files.model.fileAddToLabel({int(other)});
    }));
    QCOMPARE(files.feedback.lastToast(), int(ToastCode::Success));
    QCOMPARE(files.model.rowCount(), 2);
    QVERIFY(!files.names().contains("f2.txt"));
    QCOMPARE(files.model.fileNum(), qint64(2));
    if (takeOff)
        QCOMPARE(qint64(m_kit.lastBody("delRelateLabel2").value("labelId").toDouble()), label);
}

// What an operation on a label's file page does to the counts of the label
// list under it: files taken off the label, deleted or moved into the safe box
// count out by the rows that went, at once; a file moved to another folder
// keeps its label. Files put on another label count there as the device
// counts them (read again: the answer does not say which were new to it).
void TestLabelList::labelListCountsWhatLeftTheLabel_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("otherCount");
    QTest::newRow("taken off") << "takeOff" << qint64(1) << qint64(1);
    QTest::newRow("deleted") << "delete" << qint64(1) << qint64(1);
    QTest::newRow("moved into the safe box") << "safeBox" << qint64(1) << qint64(1);
    QTest::newRow("moved to a folder") << "move" << qint64(3) << qint64(1);
    QTest::newRow("put on another label") << "attach" << qint64(3) << qint64(3);
}

void TestLabelList::labelListCountsWhatLeftTheLabel()
{
    QFETCH(QString, operation);
    QFETCH(qint64, count);
    QFETCH(qint64, otherCount);
    const qint64 label = makeLabel("L");
    const qint64 other = makeLabel("M");
    QVERIFY(label && other);
    QVERIFY(attach({"f1.txt", "f2.txt", "f3.txt"}, label));
    QVERIFY(attach({"g1.txt"}, other));
    QVERIFY(m_kit.mkdir("elsewhere"));
    QVERIFY(setSafeBoxPassword());
    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    QCOMPARE(countOf(labels, "L"), qint64(3));
    // The same device's label list in another tab (a service of its own) is
    // that tab's: nothing here changes it.
    ZandorilDevice otherTab;
    otherTab.setWakeupWaitMs(0);
    QVERIFY(otherTab.init(&m_kit.m_session, nullptr));
    Labels elsewhere(m_kit, tagType, &otherTab);
    QVERIFY(elsewhere.loadAll());
    const int asked = m_kit.sent("getLabelList2").size();

    Labels files(m_kit, filesOf(label));
    QVERIFY(files.loadAll());
    files.model.singleSelect(-1);
    files.model.multiSelect(files.rowOf("f1.txt"));
    files.model.multiSelect(files.rowOf("f2.txt"));
    QVERIFY(files.toastOf([&] {
        if (operation == "takeOff")
            files.model.fileDelFromLabel(0);
        else if (operation == "delete")
            files.model.fileDelete();
        else if (operation == "safeBox")
            files.model.fileMoveToSafeBox();
        else if (operation == "attach")
            files.model.fileAddToLabel({int(other)});
        else
            files.model.fileMove(m_kit.folderMap("elsewhere"));
    }));
    QCOMPARE(files.feedback.lastLevel(), int(ToastSuccess));
    QCOMPARE(files.model.rowCount(), 1);
    if (operation == "attach") {
        QTRY_COMPARE_WITH_TIMEOUT(countOf(labels, "M"), otherCount, 20000);
        QVERIFY(labels.settle());
    } else {
        // At once, without asking the device again.
        QCOMPARE(m_kit.sent("getLabelList2").size(), asked);
    }
    QCOMPARE(countOf(labels, "L"), count);
    QCOMPARE(countOf(labels, "M"), otherCount);
    QVERIFY(elsewhere.settle());
    QCOMPARE(countOf(elsewhere, "L"), qint64(3));
    QCOMPARE(countOf(elsewhere, "M"), qint64(1));
    // What the device counts, read again.
    labels.model.refreshData();
    QVERIFY(labels.loadAll());
    QCOMPARE(countOf(labels, "L"), count);
    QCOMPARE(countOf(labels, "M"), otherCount);
}

void TestLabelList::labelIntoTheSafeBox()
{
    const qint64 label = makeLabel("trip");
    QVERIFY(makeLabel("stay"));
    QStringList names;
    for (int i = 0; i < 63; ++i)
        names << QStringLiteral("t%1.txt").arg(i, 2, 10, QLatin1Char('0'));
    QVERIFY(attach(names, label));
    QVERIFY(setSafeBoxPassword());

    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    QCOMPARE(countOf(labels, "trip"), qint64(63));
    labels.selectOnly(labels.rowOf("trip"));
    // The label list is read again meanwhile: the count is the label's, by its id.
    QVERIFY(labels.toastOf([&] {
        labels.model.fileMoveToSafeBox();
        labels.model.resetData();
    }));
    QCOMPARE(labels.feedback.lastToast(), int(ToastCode::Success));
    QCOMPARE(labels.feedback.lastLevel(), int(ToastSuccess));
    QVERIFY(labels.settle());
    // Every file of the label, not only the first page's.
    for (const QString& name : names)
        QVERIFY2(m_kit.exists(".safebox/trip/" + name), qPrintable(name));
    QCOMPARE(countOf(labels, "trip"), qint64(0));
    QCOMPARE(countOf(labels, "stay"), qint64(0));
    // Every overlay shown has ended (the reload's answer ends one it did not show).
    QVERIFY(labels.feedback.hidden.count() >= labels.feedback.shown.count());
    // The device counts the same.
    labels.model.refreshData();
    QVERIFY(labels.loadAll());
    QCOMPARE(countOf(labels, "trip"), qint64(0));
}

// A label with no files: its folder is made in the safe box, and the move ends
// with its toast all the same.
void TestLabelList::emptyLabelIntoTheSafeBox()
{
    QVERIFY(makeLabel("bare"));
    QVERIFY(setSafeBoxPassword());
    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    labels.selectOnly(0);
    QVERIFY(labels.toastOf([&] { labels.model.fileMoveToSafeBox(); }));
    QCOMPARE(labels.feedback.lastLevel(), int(ToastSuccess));
    QVERIFY(m_kit.exists(".safebox/bare"));
    QCOMPARE(m_kit.sent("movieFiles").size(), 0);
    QCOMPARE(labels.feedback.shown.count(), labels.feedback.hidden.count());
}

void TestLabelList::labelIntoTheSafeBoxNeedsPassword()
{
    QVERIFY(makeLabel("trip"));
    Labels labels(m_kit, tagType);
    QVERIFY(labels.loadAll());
    labels.selectOnly(0);
    labels.model.fileMoveToSafeBox();
    QCOMPARE(labels.feedback.lastToast(), -1);
    QVERIFY(labels.settle());
    QCOMPARE(m_kit.sent("createDir").size(), 0);
}

QTEST_MAIN(TestLabelList)
#include "tst_labellist.moc"
