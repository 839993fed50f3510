// The public-group list, the disk choice of a new group and the member models
// against the test device server: paging by offset, creation on the chosen
// disk followed by new members, rename, delete and leave by the group named
// in the request, owner changes that reset the list, member rights and
// removal, the header's count and avatars, and a failed page that does not
// leave the list stuck.

#include "listprobe.h"
#include "pubgroupkit.h"
#include "queuedspy.h"

#include "models/pubgroup/diskmodel.h"
#include "models/pubgroup/pubgroupdetialmodel.h"
#include "models/pubgroup/pubgroupmodel.h"
#include "models/pubgroup/pubgroupusermodel.h"
#include "types/deviceinfo.h"
#include "utils/utils.h"

using namespace pubgroupkit;

namespace {

constexpr qint64 kGB = 1024LL * 1024 * 1024;

// A model of any kind on the kit's device, watched by an item-model tester.
template <typename Model>
struct Probe {
    explicit Probe(ListTestKit& kit)
        : feedback(&model)
    {
        model.setZr(kit.device());
        tester.reset(new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    Model model;
    Feedback feedback;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

struct Groups : Probe<PubGroupModel> {
    using Probe::Probe;
    bool settle()
    {
        while (model.isLoading()) {
            QSignalSpy answered(&model, &BaseModel::sg_cancelLading);
            if (!answered.wait(20000))
                return false;
        }
        return true;
    }
    bool loadAll()
    {
        for (int guard = 0; guard < 100; ++guard) {
            if (!settle())
                return false;
            if (!model.canFetchMore(QModelIndex()))
                return true;
            model.fetchMore(QModelIndex());
        }
        return false;
    }
    QStringList names() const
    {
        QStringList out;
        for (const PubGroup& g : model.rows())
            out << g.gName;
        return out;
    }
    int rowOf(const QString& name) const { return names().indexOf(name); }
    // Runs an operation and waits until its overlay ends.
    bool done(const std::function<void()>& operation)
    {
        QSignalSpy ended(&model, &BaseModel::sg_cancelLading);
        operation();
        return ended.count() > 0 || ended.wait(20000);
    }
};

// The member list of a group, as the member dialog opens it.
struct Members : Probe<PubGroupUserModel> {
    using Probe::Probe;
    // Lists the members of group gId (owned by owner) and waits for rows of them.
    bool open(int gId, const QString& owner, int rows)
    {
        model.setGroupId(gId);
        model.setUserType(1);
        model.setAccId(owner);
        model.loadData();
        return QTest::qWaitFor([&] { return model.rowCount() == rows; }, 20000);
    }
    int rowOf(const QString& accId) const
    {
        for (int row = 0; row < model.rows().size(); ++row) {
            if (model.rows().at(row).accId == accId)
                return row;
        }
        return -1;
    }
};

} // namespace

class TestPubGroupList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init();
    // A reply a failed test left held goes, so that the next counts its own.
    void cleanup() { m_kit.m_sim.releaseHeldReplies(); }

    void pagesSixtyThenOne();
    void createOnChosenDiskThenAddMembers();
    void singleDiskRowShowsUsedOverTotal();
    void noDeviceNoDiskRequest();
    void threeDisksSelectFirstThenMove();
    void reopenedTakesOnlyItsOwnDisks();
    void changesOfTheNamedGroup_data();
    void changesOfTheNamedGroup();
    void reloadKeepsTheSelectedGroup_data();
    void reloadKeepsTheSelectedGroup();
    void refusalsShowTheDevicesMessage_data();
    void refusalsShowTheDevicesMessage();
    void ownerChangeResetsEveryGroupList();
    void memberRightsAndRemoval();
    void candidatesSelectAllThroughAReload();
    void memberChangesActOnTheMemberAsked_data();
    void memberChangesActOnTheMemberAsked();
    void memberChangeAnsweredAfterTheListMovedOn_data();
    void memberChangeAnsweredAfterTheListMovedOn();
    void headerCountsAndReloadsOnMemberChange_data();
    void headerCountsAndReloadsOnMemberChange();
    void headerKeepsTheRightOfTheGroupItHolds();
    void failedPageDoesNotStickTheList();

private:
    ListTestKit m_kit;
};

void TestPubGroupList::init()
{
    QVERIFY(m_kit.reset());
}

void TestPubGroupList::pagesSixtyThenOne()
{
    for (int i = 0; i < 61; ++i)
        QVERIFY(createGroup(m_kit, QStringLiteral("g%1").arg(i, 2, 10, QLatin1Char('0'))) > 0);
    QVERIFY(m_kit.m_sim.clearRequests());
    Groups groups(m_kit);
    QSignalSpy empty(&groups.model, &BaseModel::sg_DefaultStateChange);
    QVERIFY(groups.loadAll());
    QCOMPARE(groups.model.rowCount(), 61);
    QCOMPARE(groups.model.totalNum(), qint64(61));
    QCOMPARE(groups.model.loadNum(), qint64(61));
    QList<int> offsets, sizes;
    for (const QJsonValue& r : m_kit.sent("getPubGroupList")) {
        offsets << bodyOf(r).value("offset").toInt();
        sizes << bodyOf(r).value("pageSize").toInt();
    }
    QCOMPARE(offsets, (QList<int>{0, 60}));
    QCOMPARE(sizes, (QList<int>{60, 60}));
    QVERIFY(!groups.model.canFetchMore(QModelIndex()));
    const QModelIndex first = groups.model.index(0);
    QCOMPARE(groups.model.data(first, PubGroupModel::IsOwerRole).toBool(), true);
    QCOMPARE(groups.model.data(first, PubGroupModel::SelectedRole).toBool(), false);
    QCOMPARE(empty.last().at(0).toInt(), int(BaseModel::DS_Normal));
    // A refresh with more than one page loaded asks for nothing.
    QVERIFY(m_kit.m_sim.clearRequests());
    groups.model.refershData();
    QVERIFY(!groups.model.isLoading());
    QCOMPARE(m_kit.sent("getPubGroupList").size(), 0);
}

void TestPubGroupList::createOnChosenDiskThenAddMembers()
{
    Probe<DiskModel> disks(m_kit);
    disks.model.resetData();
    QTRY_COMPARE_WITH_TIMEOUT(disks.model.rowCount(), 1, 20000);
    QVERIFY(disks.model.isCheck());
    const QVariantMap disk = disks.model.get();
    QCOMPARE(disk.size(), 12);
    const QString serial = disk.value("SerialNo").toString();
    QVERIFY(!serial.isEmpty());

    Groups groups(m_kit);
    QVERIFY(groups.loadAll());
    QCOMPARE(groups.feedback.lastState(), int(BaseModel::DS_Empty));
    QSignalSpy created(&groups.model, &PubGroupModel::rCreatePubGroup);
    QVERIFY(groups.done([&] { groups.model.createPubGroup("Trip", serial); }));
    QCOMPARE(created.size(), 1);
    const int gId = created.last().at(2).toInt();
    QVERIFY(gId > 0);
    QCOMPARE(m_kit.lastBody("createPubGroup").value("diskSerial").toString(), serial);

    QSignalSpy added(&groups.model, &PubGroupModel::rEditPubGroupMember);
    QVERIFY(groups.done([&] { groups.model.editPubGroupMember(gId, 1, {kLin, kMei}); }));
    QCOMPARE(added.size(), 1);
    QCOMPARE(groups.feedback.lastLevel(), int(ToastSuccess));
    QCOMPARE(m_kit.lastBody("editPubGroupMember").value("memberAuth").toInt(), 1);

    groups.model.resetData();
    QVERIFY(groups.loadAll());
    QCOMPARE(groups.names(), QStringList{"Trip"});
    QCOMPARE(groups.model.rows().first().diskSerial, serial);
    Members members(m_kit);
    QVERIFY(members.open(gId, m_kit.m_sim.accessId(), 3));
    QCOMPARE(members.model.data(members.model.index(1), PubGroupUserModel::AuthTypeRole).toInt(), 1);
}

void TestPubGroupList::singleDiskRowShowsUsedOverTotal()
{
    m_kit.m_session.m_type = 1;
    DeviceInfo& info = m_kit.m_session.deviceInfo();
    const DeviceInfo before = info;
    info.capacity = 1000 * kGB;
    info.userdCapacity = 400 * kGB;
    Probe<DiskModel> disks(m_kit);
    disks.model.resetData();
    info.capacity = before.capacity;
    info.userdCapacity = before.userdCapacity;
    QCOMPARE(disks.model.rowCount(), 1);
    const QModelIndex row = disks.model.index(0);
    QCOMPARE(disks.model.data(row, DiskModel::DiskNameRole).toString(), QStringLiteral("Hard Disk"));
    // Used space first, then the whole disk: 400 of 1000 are used, not free.
    QCOMPARE(disks.model.data(row, DiskModel::DiskSizeRole).toString(),
             Utils::fileSizeFormat(400 * kGB) + " / " + Utils::fileSizeFormat(1000 * kGB));
    QCOMPARE(disks.model.data(row, DiskModel::SelectedRole).toBool(), true);
    QCOMPARE(disks.model.get().value("SerialNo").toString(), QString());
    QCOMPARE(m_kit.sent("getDiskListInfo").size(), 0);
}

void TestPubGroupList::noDeviceNoDiskRequest()
{
    DeviceInfo& info = m_kit.m_session.deviceInfo();
    const QString id = info.deviceId;
    info.deviceId.clear();
    Probe<DiskModel> disks(m_kit);
    disks.model.resetData();
    info.deviceId = id;
    QCOMPARE(disks.model.rowCount(), 0);
    QVERIFY(!disks.model.isCheck());
    QCOMPARE(disks.feedback.shown.size(), 0);
    QCOMPARE(m_kit.sent("getDiskListInfo").size(), 0);
}

void TestPubGroupList::threeDisksSelectFirstThenMove()
{
    QJsonArray list;
    for (const char* name : {"A", "B", "C"})
        list.append(QJsonObject{{"name", name}, {"serialNo", QString("S-") + name}, {"capacity", 10}});
    QVERIFY(m_kit.answer("getDiskListInfo", QJsonObject{{"diskModel", 1}, {"list", list}}));
    Probe<DiskModel> disks(m_kit);
    QSignalSpy check(&disks.model, &DiskModel::isCheckChanged);
    disks.model.resetData();
    QTRY_COMPARE_WITH_TIMEOUT(disks.model.rowCount(), 3, 20000);
    QCOMPARE(disks.model.get().value("SerialNo").toString(), QStringLiteral("S-A"));
    disks.model.singleSelect(2);
    disks.model.singleSelect(2);
    disks.model.singleSelect(7);
    QCOMPARE(disks.model.get().value("SerialNo").toString(), QStringLiteral("S-C"));
    QCOMPARE(disks.model.data(disks.model.index(0), DiskModel::SelectedRole).toBool(), false);
    QCOMPARE(disks.model.data(disks.model.index(2), DiskModel::DiskIconRole).toString(),
             QStringLiteral("qrc:/compoments/file/images/disk_green@2x.png"));
}

// The dialog opened twice in quick succession: the first opening's answer,
// arriving after the second's and after the user chose a disk, is not this
// opening's. The disks are listed once and the disk chosen stays chosen.
void TestPubGroupList::reopenedTakesOnlyItsOwnDisks()
{
    QJsonArray list;
    for (const char* name : {"A", "B", "C"})
        list.append(QJsonObject{{"name", name}, {"serialNo", QString("S-") + name}, {"capacity", 10}});
    const QJsonObject disksAnswer{{"diskModel", 1}, {"list", list}};
    // The first opening's answer: the same disks, held until released.
    const QJsonObject held{{"command", "getDiskListInfo"}, {"count", 1}, {"code", 1}, {"data", disksAnswer},
                           {"holdName", "first opening"}};
    QCOMPARE(m_kit.m_sim.control("fault", held).value("code").toInt(), 1);
    Probe<DiskModel> disks(m_kit);
    disks.model.resetData();
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("first opening"), 1, 20000);

    QVERIFY(m_kit.answer("getDiskListInfo", disksAnswer));
    disks.model.resetData();
    QTRY_COMPARE_WITH_TIMEOUT(disks.model.rowCount(), 3, 20000);
    disks.model.singleSelect(2);
    QCOMPARE(disks.model.get().value("SerialNo").toString(), QStringLiteral("S-C"));

    QVERIFY(m_kit.m_sim.releaseHeldReplies("first opening"));
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 0, 20000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(disks.model.rowCount(), 3);
    QCOMPARE(disks.model.get().value("SerialNo").toString(), QStringLiteral("S-C"));
    QVERIFY(disks.model.data(disks.model.index(2), DiskModel::SelectedRole).toBool());
    QVERIFY(!disks.model.data(disks.model.index(0), DiskModel::SelectedRole).toBool());
    QVERIFY(disks.feedback.hidden.size() >= disks.feedback.shown.size());
}

void TestPubGroupList::changesOfTheNamedGroup_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("rename") << "rename";
    QTest::newRow("delete") << "delete";
    QTest::newRow("leave") << "leave";
}

void TestPubGroupList::changesOfTheNamedGroup()
{
    QFETCH(QString, change);
    const int a = createGroup(m_kit, "Alpha");
    const int b = createGroup(m_kit, "Beta");
    QVERIFY(a > 0 && b > 0);
    // Leaving needs a group someone else owns.
    QVERIFY(addMembers(m_kit, b, 1, {kLin}) && handOver(m_kit, b, kLin));
    Groups groups(m_kit);
    QVERIFY(groups.loadAll());
    QCOMPARE(groups.model.rowCount(), 2);
    // Nothing selected: nothing is sent.
    groups.model.editPubGroupName("x");
    groups.model.delPubGroup();
    groups.model.exitPubGroup();
    QCOMPARE(m_kit.sent("modifyPubGroupName").size() + m_kit.sent("delPubGroup").size()
                 + m_kit.sent("exitPubGroup").size(), 0);

    const QString name = change == "leave" ? "Beta" : "Alpha";
    groups.model.singleSelect(groups.rowOf(name), true);
    QCOMPARE(groups.model.get().value("gName").toString(), name);
    groups.feedback.clear();
    if (change == "rename") {
        QVERIFY(groups.done([&] { groups.model.editPubGroupName("Gamma"); }));
        QCOMPARE(groups.names().size(), 2);
        QVERIFY(groups.names().contains("Gamma"));
        QVERIFY(groups.feedback.toasts.isEmpty());
    } else {
        QVERIFY(groups.done([&] { change == "delete" ? groups.model.delPubGroup() : groups.model.exitPubGroup(); }));
        QCOMPARE(groups.names().size(), 1);
        QVERIFY(!groups.names().contains(name));
        QCOMPARE(groups.model.totalNum(), qint64(1));
        QCOMPARE(groups.model.selectNum(), qint64(0));
    }
    // The device did what the list shows.
    Groups again(m_kit);
    QVERIFY(again.loadAll());
    QCOMPARE(again.names().size(), groups.names().size());
    for (const QString& n : groups.names())
        QVERIFY2(again.names().contains(n), qPrintable(n));
    if (change == "leave")
        QCOMPARE(m_kit.lastBody("exitPubGroup").value("accessId").toString(), m_kit.m_sim.accessId());
}

void TestPubGroupList::reloadKeepsTheSelectedGroup_data()
{
    QTest::addColumn<bool>("clickedMeanwhile"); // the group is clicked while the reload is under way
    QTest::addColumn<bool>("arrives");          // a group comes in on top, else the one above goes
    QTest::newRow("selected before, one arrives") << false << true;
    QTest::newRow("selected before, one goes") << false << false;
    QTest::newRow("clicked meanwhile, one arrives") << true << true;
}

// The list reloads in place (as when the user comes back to it from a group)
// while rows change on the device: the group selected, before the reload or
// while it is under way, is the one selected after it, wherever it now is.
void TestPubGroupList::reloadKeepsTheSelectedGroup()
{
    QFETCH(bool, clickedMeanwhile);
    QFETCH(bool, arrives);
    const int beta = createGroup(m_kit, "Beta");
    QVERIFY(beta > 0 && createGroup(m_kit, "Gamma") > 0 && createGroup(m_kit, "Delta") > 0);
    Groups groups(m_kit);
    QVERIFY(groups.loadAll());
    QCOMPARE(groups.names(), (QStringList{"Beta", "Delta", "Gamma"}));
    if (!clickedMeanwhile)
        groups.model.singleSelect(groups.rowOf("Delta"), false);

    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getPubGroupList");
    held.holdName = QStringLiteral("page");
    QVERIFY(m_kit.m_sim.scriptFault(held));
    if (arrives) {
        QVERIFY(createGroup(m_kit, "Alpha") > 0);
    } else {
        Recorder gone(m_kit.device(), &ZandorilDevice::rDelPubGroup);
        m_kit.device()->delPubGroup(reinterpret_cast<ZR_HANDLE>(this), {beta});
        QVERIFY(QTest::qWaitFor([&] { return !gone.isEmpty(); }, 20000));
    }
    groups.model.refershData();
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("page"), 1, 20000);
    // The rows stay until the page comes.
    QCOMPARE(groups.names(), (QStringList{"Beta", "Delta", "Gamma"}));
    if (clickedMeanwhile)
        groups.model.singleSelect(groups.rowOf("Delta"), false);
    QCOMPARE(groups.model.get().value("gName").toString(), QStringLiteral("Delta"));

    QSignalSpy paged(&groups.model, &PubGroupModel::loadNumChanged);
    QVERIFY(m_kit.m_sim.releaseHeldReplies("page"));
    QVERIFY(paged.count() > 0 || paged.wait(20000));
    QCOMPARE(groups.names(),
             arrives ? (QStringList{"Alpha", "Beta", "Delta", "Gamma"}) : (QStringList{"Delta", "Gamma"}));
    QCOMPARE(groups.model.get().value("gName").toString(), QStringLiteral("Delta"));
    QCOMPARE(groups.model.selectNum(), qint64(1));
    for (int row = 0; row < groups.model.rowCount(); ++row)
        QCOMPARE(groups.model.data(groups.model.index(row), PubGroupModel::SelectedRole).toBool(),
                 groups.names().at(row) == "Delta");
}

void TestPubGroupList::refusalsShowTheDevicesMessage_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a member renames") << "rename";
    QTest::newRow("a member deletes") << "delete";
    QTest::newRow("the owner leaves") << "leave";
}

// The device's rules refuse what the user may not do; the list keeps its rows.
void TestPubGroupList::refusalsShowTheDevicesMessage()
{
    QFETCH(QString, change);
    const int g = createGroup(m_kit, "Ours");
    QVERIFY(g > 0);
    if (change != "leave")
        QVERIFY(addMembers(m_kit, g, 1, {kLin}) && handOver(m_kit, g, kLin));
    Groups groups(m_kit);
    QVERIFY(groups.loadAll());
    groups.model.singleSelect(0);
    groups.feedback.clear();
    QVERIFY(groups.done([&] {
        if (change == "rename")
            groups.model.editPubGroupName("Mine now");
        else if (change == "delete")
            groups.model.delPubGroup();
        else
            groups.model.exitPubGroup();
    }));
    QCOMPARE(groups.feedback.lastLevel(), int(ToastError));
    QVERIFY(groups.feedback.lastToast() != 1);
    QVERIFY(!groups.feedback.lastText().isEmpty());
    QCOMPARE(groups.names(), QStringList{"Ours"});
    QCOMPARE(groups.model.totalNum(), qint64(1));
}

void TestPubGroupList::ownerChangeResetsEveryGroupList()
{
    const int g = createGroup(m_kit, "Handed");
    QVERIFY(g > 0 && addMembers(m_kit, g, 1, {kLin}));
    Groups groups(m_kit);
    QVERIFY(groups.loadAll());
    QCOMPARE(groups.model.data(groups.model.index(0), PubGroupModel::IsOwerRole).toBool(), true);

    Members members(m_kit);
    QVERIFY(members.open(g, m_kit.m_sim.accessId(), 2));
    // The owner's row shows as manager and is never the one handed the group.
    QCOMPARE(members.model.data(members.model.index(0), PubGroupUserModel::AuthTypeRole).toInt(), 0);
    members.model.changePubGroupOwner();
    QCOMPARE(m_kit.sent("changePubGroupOwner").size(), 0);
    members.model.singleSelect(1);
    QCOMPARE(members.model.get().value("accId").toString(), QString(kLin));
    QSignalSpy changed(&members.model, &PubGroupUserModel::rChangePubGroupOwner);
    QSignalSpy reset(&groups.model, &QAbstractItemModel::modelReset);
    members.model.changePubGroupOwner();
    QVERIFY(changed.wait(20000));
    QVERIFY(reset.count() > 0 || reset.wait(20000));
    QVERIFY(groups.loadAll());
    QCOMPARE(groups.model.rowCount(), 1);
    QCOMPARE(groups.model.data(groups.model.index(0), PubGroupModel::IsOwerRole).toBool(), false);
    const QJsonObject body = m_kit.lastBody("changePubGroupOwner");
    QCOMPARE(body.value("fromUser").toString(), m_kit.m_sim.accessId());
    QCOMPARE(body.value("toUser").toString(), QString(kLin));
}

void TestPubGroupList::memberRightsAndRemoval()
{
    const int g = createGroup(m_kit, "Family");
    QVERIFY(g > 0 && addMembers(m_kit, g, 1, {kLin, kMei}));
    Members members(m_kit);
    QVERIFY(members.open(g, m_kit.m_sim.accessId(), 3));
    const int lin = 1;
    members.model.singleSelect(lin);
    members.feedback.clear();
    QSignalSpy ended(&members.model, &BaseModel::sg_cancelLading);
    members.model.editPubGroupMember(2);
    QVERIFY(ended.wait(20000));
    QCOMPARE(members.model.data(members.model.index(lin), PubGroupUserModel::AuthTypeRole).toInt(), 2);
    // The changed row is the answer; no toast.
    QVERIFY(members.feedback.toasts.isEmpty());
    QCOMPARE(members.model.rowCount(), 3);

    members.feedback.clear();
    members.model.delPubGroupMember();
    QVERIFY(ended.wait(20000));
    QCOMPARE(members.model.rowCount(), 2);
    QCOMPARE(members.model.selectNum(), 0);
    QVERIFY(!members.model.isCheck());
    QVERIFY(members.feedback.toasts.isEmpty());

    // The users who can still be added: everyone on the device but the members.
    Probe<PubGroupUserModel> candidates(m_kit);
    candidates.model.setGroupId(g);
    candidates.model.loadData();
    QTRY_VERIFY_WITH_TIMEOUT(candidates.model.rowCount() > 0, 20000);
    QStringList ids;
    for (const PubGroupUserInfo& u : candidates.model.rows())
        ids << u.accId;
    QVERIFY(ids.contains(kLin));
    QVERIFY(!ids.contains(kMei));
    // Each shows when the user joined the device, never the epoch.
    for (const PubGroupUserInfo& u : candidates.model.rows())
        QVERIFY2(u.createTime > 0, qPrintable(u.accId));
    QVERIFY(!candidates.model.isCheck());
    candidates.model.allSelect();
    QVERIFY(candidates.model.isAll());
    QCOMPARE(candidates.model.getSelectData().value("userIds").toStringList(), ids);
    QCOMPARE(m_kit.lastBody("getPubGroupMemList").value("pageSize").toInt(), 200);
}

// The users who can be added, all ticked and held by the dialog's OK;
// another client adds one of them to the group and the list is read again
// before the answer. The OK still names the users ticked, by id; a select
// all afterwards takes the users the list holds now, each once.
void TestPubGroupList::candidatesSelectAllThroughAReload()
{
    const int g = createGroup(m_kit, "Family");
    QVERIFY(g > 0);
    Probe<PubGroupUserModel> candidates(m_kit);
    candidates.model.setGroupId(g);
    auto ids = [&] {
        QStringList out;
        for (const PubGroupUserInfo& u : candidates.model.rows())
            out << u.accId;
        return out;
    };
    auto read = [&] {
        QSignalSpy ended(&candidates.model, &BaseModel::sg_cancelLading);
        candidates.model.loadData();
        return ended.wait(20000);
    };
    QVERIFY(read());
    const QStringList before = ids();
    QVERIFY(before.contains(kLin) && before.contains(kMei));
    candidates.model.allSelect();
    QVERIFY(candidates.model.isAll());
    const QVariant held = candidates.model.selectionSnapshot();

    QVERIFY(addMembers(m_kit, g, 1, {kMei}));
    QVERIFY(read());
    QStringList now = ids();
    QCOMPARE(now.size(), before.size() - 1);
    QVERIFY(!now.contains(kMei));
    QVariantMap answer;
    candidates.model.actOn(BaseModel::heldOf(held), [&] { answer = candidates.model.getSelectData(); });
    QCOMPARE(answer.value("userIds").toStringList(), before);

    candidates.model.allSelect();
    QVERIFY(candidates.model.isAll());
    QCOMPARE(candidates.model.getSelectData().value("userIds").toStringList(), now);
}

// A change answered after the selection moved on acts on the member it named;
// nothing more is sent while it is under way.
void TestPubGroupList::memberChangesActOnTheMemberAsked_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("right") << "editPubGroupMember";
    QTest::newRow("removal") << "delPubGroupMember";
}

void TestPubGroupList::memberChangesActOnTheMemberAsked()
{
    QFETCH(QString, command);
    const int g = createGroup(m_kit, "Family");
    QVERIFY(g > 0 && addMembers(m_kit, g, 1, {kLin, kMei}));
    Members members(m_kit);
    QVERIFY(members.open(g, m_kit.m_sim.accessId(), 3));
    QVERIFY(m_kit.m_sim.clearRequests());
    DeviceSimFixture::Fault held;
    held.command = command;
    held.holdName = QStringLiteral("member");
    QVERIFY(m_kit.m_sim.scriptFault(held));

    members.model.singleSelect(members.rowOf(kLin));
    QSignalSpy ended(&members.model, &BaseModel::sg_cancelLading);
    if (command == QLatin1String("editPubGroupMember"))
        members.model.editPubGroupMember(2);
    else
        members.model.delPubGroupMember();
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.sent(command).size(), 1, 20000);
    members.model.singleSelect(members.rowOf(kMei));
    members.model.editPubGroupMember(2);
    members.model.delPubGroupMember();
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("member")));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 0, 20000);
    QCOMPARE(m_kit.sent("editPubGroupMember").size() + m_kit.sent("delPubGroupMember").size(), 1);
    QCOMPARE(m_kit.lastBody(command).value("accessIds").toArray(), (QJsonArray {kLin}));

    const int mei = members.rowOf(kMei);
    QVERIFY(mei >= 0);
    QCOMPARE(members.model.data(members.model.index(mei), PubGroupUserModel::AuthTypeRole).toInt(), 1);
    QCOMPARE(members.model.get().value("accId").toString(), QString(kMei));
    if (command == QLatin1String("editPubGroupMember")) {
        QCOMPARE(members.model.rowCount(), 3);
        const QModelIndex lin = members.model.index(members.rowOf(kLin));
        QCOMPARE(members.model.data(lin, PubGroupUserModel::AuthTypeRole).toInt(), 2);
    } else {
        QCOMPARE(members.model.rowCount(), 2);
        QCOMPARE(members.rowOf(kLin), -1);
    }
}

void TestPubGroupList::memberChangeAnsweredAfterTheListMovedOn_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("otherGroup"); // the dialog opens for another group meanwhile, else the same again
    QTest::addColumn<int>("refusal");     // the device's code; 0: done
    QTest::addColumn<int>("rows");        // the list opened again
    QTest::newRow("right, the same group again") << "editPubGroupMember" << false << 0 << 3;
    QTest::newRow("removal, another group") << "delPubGroupMember" << true << 0 << 2;
    QTest::newRow("refused removal, the same group again") << "delPubGroupMember" << false << 4005 << 3;
}

// The member dialog opens again while a change is on its way: the change's
// answer still ends its overlay and tells a refusal, and touches a row only in
// the group it was sent for.
void TestPubGroupList::memberChangeAnsweredAfterTheListMovedOn()
{
    QFETCH(QString, command);
    QFETCH(bool, otherGroup);
    QFETCH(int, refusal);
    QFETCH(int, rows);
    const int g = createGroup(m_kit, "Family");
    const int other = createGroup(m_kit, "Friends");
    QVERIFY(g > 0 && other > 0);
    QVERIFY(addMembers(m_kit, g, 1, {kLin, kMei}) && addMembers(m_kit, other, 1, {kLin}));
    const QString owner = m_kit.m_sim.accessId();
    Members members(m_kit);
    QVERIFY(members.open(g, owner, 3));
    QVERIFY(m_kit.m_sim.clearRequests());
    DeviceSimFixture::Fault held;
    held.command = command;
    held.holdName = QStringLiteral("member");
    if (refusal != 0) {
        held.hasCode = true;
        held.code = refusal;
        held.info = QStringLiteral("busy");
    }
    QVERIFY(m_kit.m_sim.scriptFault(held));
    members.model.singleSelect(members.rowOf(kLin));
    members.feedback.clear();
    const bool edit = command == QLatin1String("editPubGroupMember");
    if (edit)
        members.model.editPubGroupMember(2);
    else
        members.model.delPubGroupMember();
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("member"), 1, 20000);
    QVERIFY(members.open(otherGroup ? other : g, owner, rows));

    QSignalSpy ended(&members.model, &BaseModel::sg_cancelLading);
    // The release spins an event loop: the answer may be in before it returns.
    QVERIFY(m_kit.m_sim.releaseHeldReplies("member"));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
    QCOMPARE(members.feedback.hidden.count(), members.feedback.shown.count());
    if (refusal != 0) {
        QCOMPARE(members.feedback.lastLevel(), int(ToastError));
        QCOMPARE(members.feedback.lastToast(), refusal);
        // The device's own words, as a sentence.
        QCOMPARE(members.feedback.lastText(), QStringLiteral("Busy."));
    } else {
        QVERIFY(members.feedback.toasts.isEmpty());
    }
    QCOMPARE(members.model.rowCount(), rows);
    const int lin = members.rowOf(kLin);
    if (otherGroup) {
        QVERIFY(lin >= 0); // still a member of the other group, with its right
        QCOMPARE(members.model.data(members.model.index(lin), PubGroupUserModel::AuthTypeRole).toInt(), 1);
    } else if (edit) {
        QCOMPARE(members.model.data(members.model.index(lin), PubGroupUserModel::AuthTypeRole).toInt(), 2);
    }
    // The change is over: the next one goes out.
    members.model.singleSelect(members.rowOf(otherGroup ? kLin : kMei));
    members.model.editPubGroupMember(2);
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.sent("editPubGroupMember").size(), edit ? 2 : 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 2, 20000);
}

void TestPubGroupList::headerCountsAndReloadsOnMemberChange_data()
{
    QTest::addColumn<int>("others");
    QTest::addColumn<int>("heads");
    QTest::newRow("owner and one") << 1 << 2;
    QTest::newRow("owner and two") << 2 << 3;
}

void TestPubGroupList::headerCountsAndReloadsOnMemberChange()
{
    QFETCH(int, others);
    QFETCH(int, heads);
    const QStringList all{kLin, kMei};
    const int g = createGroup(m_kit, "Header");
    QVERIFY(g > 0 && addMembers(m_kit, g, 2, all.mid(0, others)));
    PubGroupDetialModel header;
    header.setZr(m_kit.device());
    Groups groups(m_kit);
    QVERIFY(groups.loadAll());
    groups.model.singleSelect(0);
    header.setGroupInfo(groups.model.get());
    QSignalSpy counted(&header, &PubGroupDetialModel::userInfoChanged);
    QSignalSpy right(&header, &PubGroupDetialModel::memberAuthorityChanged);
    header.loadData();
    QVERIFY(counted.wait(20000));
    QTRY_COMPARE_WITH_TIMEOUT(right.size(), 1, 20000);
    QCOMPARE(header.userInfo().value("totalNum").toInt(), others + 1);
    QCOMPARE(header.userInfo().value("urls").toStringList().size(), heads);
    QVERIFY(header.isOwer());
    QCOMPARE(header.memberAuthority(), 0);
    // A member change made by another model reloads the header.
    counted.clear();
    // Adding waits in an event loop, where the reload may already come in.
    QVERIFY(addMembers(m_kit, g, 1, {all.at(0)}));
    QTRY_VERIFY_WITH_TIMEOUT(!counted.isEmpty(), 20000);
}

// The header asks the right in a group the account owns; that answer is held
// while the header is given a group the account may only view, whose answer
// comes first. The late answer belongs to the group before: the right held
// stays the one of the group held.
void TestPubGroupList::headerKeepsTheRightOfTheGroupItHolds()
{
    const int owned = createGroup(m_kit, "Owned, answered late");
    const int viewed = createGroup(m_kit, "Viewed, answered first");
    QVERIFY(owned > 0 && viewed > 0);
    QVERIFY2(m_kit.m_sim.setOwnGroupRight(0, viewed, 2), qPrintable(m_kit.m_sim.errorString()));
    PubGroupDetialModel header;
    header.setZr(m_kit.device());
    // Connected after the header: the header has each answer before it is counted.
    QueuedSpy answers(m_kit.device(), "rGetPubGroupDetail");
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getPubGroupDetail");
    held.holdName = QStringLiteral("owned");
    QVERIFY(m_kit.m_sim.scriptFault(held));
    header.setGroupInfo({{"gId", owned}, {"memberAuthority", 0}});
    header.loadData();
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("owned"), 1, 20000);

    header.setGroupInfo({{"gId", viewed}, {"memberAuthority", 1}});
    header.loadData();
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 20000);
    QCOMPARE(header.memberAuthority(), 2);
    QVERIFY(m_kit.m_sim.releaseHeldReplies("owned"));
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 20000);
    QCOMPARE(header.memberAuthority(), 2);
}

void TestPubGroupList::failedPageDoesNotStickTheList()
{
    QVERIFY(createGroup(m_kit, "Later") > 0);
    QVERIFY(m_kit.fail("getPubGroupList", 1001, "device busy"));
    Groups groups(m_kit);
    groups.model.fetchMore(QModelIndex()); // the view's first page (its tester may have asked already)
    QVERIFY(groups.settle());
    QCOMPARE(groups.feedback.lastState(), int(BaseModel::DS_Error));
    QCOMPARE(groups.feedback.lastStateText(), QStringLiteral("device busy"));
    QCOMPARE(groups.model.rowCount(), 0);
    // The reset that follows is not refused as if the failed one were still under way.
    QSignalSpy reset(&groups.model, &QAbstractItemModel::modelReset);
    groups.model.resetData();
    QCOMPARE(reset.size(), 1);
    QVERIFY(groups.loadAll());
    QCOMPARE(groups.names(), QStringList{"Later"});
    QCOMPARE(groups.feedback.lastState(), int(BaseModel::DS_Normal));
}

QTEST_MAIN(TestPubGroupList)
#include "tst_pubgrouplist.moc"
