// User groups against the test device server: pages fetched as the view asks,
// a failed page asked again, creating, renaming and deleting groups with the
// selection that follows, the member grid with its add-member row, members
// added and removed, and the picker that never offers the signed-in user or a
// current member.
#include "devicesimfixture.h"
#include "recorder.h"
#include "signedindevice.h"

#include "models/usergroup/deviceuserlistmodel.h"
#include "models/usergroup/usergroupdetailmodel.h"
#include "models/usergroup/usergrouplistmodel.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = 20000;
const QString kLin = QStringLiteral("zr-user-0002");
const QString kMei = QStringLiteral("zr-user-0003");

QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}

QStringList groupNames(const UserGroupListModel& model)
{
    QStringList names;
    for (const UserGroupInfo& g : model.rows())
        names << g.gName;
    return names;
}

} // namespace

class TestUserGroups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagesAsTheViewAsks();
    void failedPageIsAskedAgain();
    void noGroups();
    void deleteMovesTheSelection_data();
    void deleteMovesTheSelection();
    void renameChangesOnlyItsRow();
    void deleteTakesTheGroupItNamed();
    void membersAddedAndRemoved();
    void pickerLeavesOutMeAndMembers();
    void createFromThePicker();

private:
    // Groups made on the device through the service, named g1..gN, each with Lin.
    void makeGroups(int n);
    // Fetches pages until the model has them all.
    void fetchAll(UserGroupListModel& model);
    std::unique_ptr<SignedInDevice> m_dev;
    DeviceSimFixture m_sim;
};

void TestUserGroups::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
}

void TestUserGroups::init()
{
    QVERIFY(m_sim.clearFaults());
    QCOMPARE(m_sim.control("device/stores/reset", {{"deviceId", m_sim.deviceId(0)}}).value("code").toInt(), 1);
    QCOMPARE(m_sim.control("users/config", {{"deviceId", m_sim.deviceId(0)}, {"groupPageSize", 2}})
                 .value("code").toInt(), 1);
    m_dev.reset(new SignedInDevice(m_sim));
    QVERIFY2(m_dev->start(), qPrintable(m_dev->error));
    QVERIFY(m_sim.clearRequests());
}

void TestUserGroups::cleanup()
{
    m_dev.reset();
}

void TestUserGroups::makeGroups(int n)
{
    Recorder made(&m_dev->user(), &ZandorilUser::rCreateGroup);
    // One after the other: the device lists groups in the order they were made.
    for (int i = 1; i <= n; ++i) {
        m_dev->user().createGroup(1, QStringLiteral("g%1").arg(i), {kLin});
        QVERIFY(QTest::qWaitFor([&] { made.settle(); return made.size() == i; }, kWait));
        QCOMPARE(made.at(i - 1).at(1).toInt(), 1);
    }
    QVERIFY(m_sim.clearRequests());
}

void TestUserGroups::fetchAll(UserGroupListModel& model)
{
    for (int i = 0; i < 10 && model.canFetchMore(QModelIndex()); ++i) {
        Recorder page(&m_dev->user(), &ZandorilUser::rGetGroupList);
        model.fetchMore(QModelIndex());
        QVERIFY(QTest::qWaitFor([&] { page.settle(); return !page.isEmpty(); }, kWait));
        QCoreApplication::processEvents();
    }
}

void TestUserGroups::pagesAsTheViewAsks()
{
    makeGroups(5);
    UserGroupListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setUser(&m_dev->user());
    QVERIFY(m_sim.requests("getGroupList").isEmpty()); // nothing until the view asks
    QVERIFY(model.canFetchMore(QModelIndex()));
    QSignalSpy changes(&model, &UserGroupListModel::selectDataChange);
    fetchAll(model);
    QCOMPARE(groupNames(model), (QStringList{"g1", "g2", "g3", "g4", "g5"}));
    QVERIFY(!model.canFetchMore(QModelIndex()));
    const QJsonArray pages = m_sim.requests("getGroupList");
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bodyOf(pages.at(i)).value("pageNo").toInt(), i + 1);
    QCOMPARE(changes.size(), 3);
    QCOMPARE(model.data(model.index(0), UserGroupListModel::SelectedRole).toBool(), true);
    QCOMPARE(model.data(model.index(0), UserGroupListModel::UserNumRole).toInt(), 1);
    QCOMPARE(model.data(model.index(0), UserGroupListModel::HeadListRole).toStringList(),
             QStringList{"/static/heads/lin.png"});
    QVERIFY(model.rows().first().gId > (qint64(1) << 32)); // ids stay 64-bit
}

void TestUserGroups::failedPageIsAskedAgain()
{
    makeGroups(3);
    UserGroupListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setUser(&m_dev->user());
    {
        Recorder first(&m_dev->user(), &ZandorilUser::rGetGroupList);
        model.fetchMore(QModelIndex()); // page 1 of 2
        QVERIFY(QTest::qWaitFor([&] { first.settle(); return !first.isEmpty(); }, kWait));
        QCoreApplication::processEvents();
    }
    QCOMPARE(model.rowCount(), 2);
    m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getGroupList", 5050));
    Recorder page(&m_dev->user(), &ZandorilUser::rGetGroupList);
    model.fetchMore(QModelIndex());
    QVERIFY(QTest::qWaitFor([&] { page.settle(); return !page.isEmpty(); }, kWait));
    QCoreApplication::processEvents();
    QVERIFY(!model.fetching());
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(model.canFetchMore(QModelIndex()));
    fetchAll(model);
    QCOMPARE(groupNames(model), (QStringList{"g1", "g2", "g3"}));
    const QJsonArray pages = m_sim.requests("getGroupList");
    QCOMPARE(bodyOf(pages.last()).value("pageNo").toInt(), 2);
}

void TestUserGroups::noGroups()
{
    UserGroupListModel groups;
    UserGroupDetailModel members;
    QAbstractItemModelTester tester(&members, QAbstractItemModelTester::FailureReportingMode::QtTest);
    groups.setUser(&m_dev->user());
    members.setUserGroup(&groups);
    QSignalSpy states(&members, &UserGroupDetailModel::sg_DefaultStateChange);
    fetchAll(groups);
    QCOMPARE(groups.rowCount(), 0);
    QCOMPARE(members.rowCount(), 0);
    QCOMPARE(states.last().at(0).toInt(), 1);
    QCOMPARE(states.last().at(1).toString(), QStringLiteral("No Group"));
    QCOMPARE(groups.getCruUserName(), QString());
    groups.deleteGroup(); // nothing selected: nothing sent
    QTest::qWait(100);
    QVERIFY(m_sim.requests("delGroup").isEmpty());
}

void TestUserGroups::deleteMovesTheSelection_data()
{
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("select");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("selected");
    QTest::newRow("the only one") << 1 << 0 << QStringList() << QString();
    QTest::newRow("the last row") << 3 << 2 << QStringList{"g1", "g2"} << "g2";
    QTest::newRow("the middle") << 3 << 1 << QStringList{"g1", "g3"} << "g3";
}

void TestUserGroups::deleteMovesTheSelection()
{
    QFETCH(int, groups);
    QFETCH(int, select);
    QFETCH(QStringList, left);
    QFETCH(QString, selected);
    QCOMPARE(m_sim.control("users/config", {{"deviceId", m_sim.deviceId(0)}, {"groupPageSize", 10}})
                 .value("code").toInt(), 1);
    makeGroups(groups);
    UserGroupListModel model;
    UserGroupDetailModel members;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setUser(&m_dev->user());
    members.setUserGroup(&model);
    fetchAll(model);
    const int pages = m_sim.requests("getGroupList").size();
    model.selectIndex(select);
    QSignalSpy toasts(&model, &UserGroupListModel::sg_notifyStatus);
    model.deleteGroup();
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
    QCOMPARE(groupNames(model), left);
    QCOMPARE(model.getCruUserName(), selected);
    QCOMPARE(members.rowCount(), left.isEmpty() ? 0 : 2);
    QCOMPARE(m_sim.requests("getGroupList").size(), pages); // no reload after a delete
}

void TestUserGroups::renameChangesOnlyItsRow()
{
    makeGroups(2);
    UserGroupListModel model;
    model.setUser(&m_dev->user());
    fetchAll(model);
    const int pages = m_sim.requests("getGroupList").size();
    model.selectIndex(1);
    QSignalSpy toasts(&model, &UserGroupListModel::sg_notifyStatus);
    model.renameGroup("Family");
    model.selectIndex(0); // the answer comes with another group selected
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(groupNames(model), (QStringList{"g1", "Family"}));
    QCOMPARE(m_sim.requests("getGroupList").size(), pages);
}

void TestUserGroups::deleteTakesTheGroupItNamed()
{
    QCOMPARE(m_sim.control("users/config", {{"deviceId", m_sim.deviceId(0)}, {"groupPageSize", 10}})
                 .value("code").toInt(), 1);
    makeGroups(3);
    UserGroupListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setUser(&m_dev->user());
    fetchAll(model);
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("delGroup");
    held.holdName = QStringLiteral("delete");
    QVERIFY(m_sim.scriptFault(held));
    model.selectIndex(1);
    QSignalSpy toasts(&model, &UserGroupListModel::sg_notifyStatus);
    model.deleteGroup();
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("delete"), 1, kWait);
    model.selectIndex(0); // the answer comes with another group selected
    QVERIFY(m_sim.releaseHeldReplies("delete"));
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
    QCOMPARE(groupNames(model), (QStringList{"g1", "g3"}));
    QCOMPARE(model.getCruUserName(), QStringLiteral("g1"));
}

void TestUserGroups::membersAddedAndRemoved()
{
    m_dev->user().createGroup(1, "Both", {kLin, kMei});
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("createGroup").size(), 1, kWait);
    UserGroupListModel groups;
    UserGroupDetailModel members;
    QAbstractItemModelTester tester(&members, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_dev->adopt(&members);
    groups.setUser(&m_dev->user());
    members.setUserGroup(&groups);
    fetchAll(groups);
    QCOMPARE(members.rowCount(), 3);
    QCOMPARE(members.data(members.index(0), UserGroupDetailModel::DataTypeRole).toInt(), 1);
    QCOMPARE(members.data(members.index(1), UserGroupDetailModel::UserNameRole).toString(), QStringLiteral("Lin"));

    // The add-member row offers the picker every current member.
    QSignalSpy alert(&members, &UserGroupDetailModel::showUserAlert);
    members.multiSelect(0);
    QCOMPARE(alert.size(), 1);
    QCOMPARE(alert.first().at(0).value<QJSValue>().toVariant().toStringList(), (QStringList{"", kLin, kMei}));
    QVERIFY(!members.isCheck());

    // Two ticked members leave in one request, in row order.
    members.multiSelect(2);
    members.setSelect(1);
    QCOMPARE(members.selectNum(), 2);
    QVERIFY(!members.isAll()); // the add-member row is never ticked
    QCOMPARE(members.getCruUserName(), QStringLiteral("Lin"));
    QSignalSpy toasts(&groups, &UserGroupListModel::sg_notifyStatus);
    members.deleteUser();
    QVERIFY(toasts.wait(kWait));
    const QJsonObject body = bodyOf(m_sim.requests("delGroupMember").at(0));
    QCOMPARE(body.value("accessIds").toArray(), (QJsonArray{kLin, kMei}));
    QTRY_COMPARE_WITH_TIMEOUT(members.rowCount(), 0, kWait); // reloaded: no members, no rows
    QCOMPARE(members.selectNum(), 0);

    QJSValue data = m_dev->engine().newObject();
    data.setProperty("userIds", m_dev->engine().toScriptValue(QStringList{kMei}));
    members.addUser(data);
    QTRY_COMPARE_WITH_TIMEOUT(members.rowCount(), 2, kWait);
    QCOMPARE(members.data(members.index(1), UserGroupDetailModel::UserNameRole).toString(), QStringLiteral("Mei"));

    // A member's alias, then the grid again.
    members.multiSelect(1);
    members.renameUser("Meimei");
    QTRY_COMPARE_WITH_TIMEOUT(members.data(members.index(1), UserGroupDetailModel::UserNameRole).toString(),
                              QStringLiteral("Meimei"), kWait);
}

void TestUserGroups::pickerLeavesOutMeAndMembers()
{
    DeviceUserListModel picker;
    QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_dev->adopt(&picker);
    picker.setUser(&m_dev->user());
    QSignalSpy done(&picker, &DeviceUserListModel::sg_cancelLading);
    picker.loadData();
    QVERIFY(done.wait(kWait));
    QCOMPARE(picker.rowCount(), 1); // Lin: the account is left out, released Mei is no user to pick
    QCOMPARE(bodyOf(m_sim.requests("getV2UserList").last()).value("userType").toInt(), 2);
    picker.allSelect();
    QVERIFY(picker.isAll());
    QCOMPARE(picker.getSelectData().property("userIds").toVariant().toStringList(), QStringList{kLin});
    picker.allSelect();
    QVERIFY(!picker.isCheck());

    QJSValue ids = m_dev->engine().toScriptValue(QStringList{kLin});
    picker.loadData(ids);
    QVERIFY(done.wait(kWait));
    QCOMPARE(picker.rowCount(), 0);

    QSignalSpy states(&picker, &DeviceUserListModel::sg_DefaultStateChange);
    m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getV2UserList", 5050));
    picker.loadData();
    QVERIFY(done.wait(kWait));
    QCOMPARE(states.last().at(1).toString(), QStringLiteral("No User"));
}

void TestUserGroups::createFromThePicker()
{
    UserGroupListModel groups;
    m_dev->adopt(&groups);
    groups.setUser(&m_dev->user());
    fetchAll(groups);
    QJSValue data = m_dev->engine().newObject();
    data.setProperty("groupName", "Kids");
    data.setProperty("userIds", m_dev->engine().toScriptValue(QStringList{kLin}));
    QSignalSpy toasts(&groups, &UserGroupListModel::sg_notifyStatus);
    groups.createGroup(data);
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
    QTRY_COMPARE_WITH_TIMEOUT(groupNames(groups), QStringList{"Kids"}, kWait);
    const QJsonObject body = bodyOf(m_sim.requests("createGroup").at(0));
    QCOMPARE(body.value("name").toString(), QStringLiteral("Kids"));
    QCOMPARE(body.value("members").toArray(), QJsonArray{kLin});
}

QTEST_MAIN(TestUserGroups)
#include "tst_usergroups.moc"
