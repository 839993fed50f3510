// User groups against the test device server: pages fetched as the view asks,
// a failed page asked again, creating, renaming and deleting groups with the
// selection that follows, the member grid with its add-member row, members
// added and removed, and the picker that never offers the signed-in user or a
// current member. Another client's delete reloads the list under an open
// dialog: the selection stays on its group, and the dialog's OK acts on the
// group (and the members) it was opened for.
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

// In milliseconds. Each wait returns as soon as its condition holds, so the full time is spent
// only when a test is failing.
constexpr int kWait = 20000;
const QString kLin = QStringLiteral("zr-user-0002");
const QString kMei = QStringLiteral("zr-user-0003");
const QString kTao = QStringLiteral("zr-user-0004");

// The simulator keeps a request's body as JSON text inside a string, so it is parsed a second time
// here. Text that does not parse gives an empty object, whose numbers then read as 0.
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

// Starts at row 1 because row 0 is the add-member row. A grid with no rows gives an empty list.
QStringList memberNames(const UserGroupDetailModel& members)
{
    QStringList names;
    for (int row = 1; row < members.rowCount(); ++row)
        names << members.data(members.index(row), UserGroupDetailModel::UserNameRole).toString();
    return names;
}

} // namespace

// Qt Test runs the private slots in the order declared, with init() and cleanup() around every
// test and every data row. A slot ending in _data supplies the rows for the test of the same name.
class TestUserGroups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagesAsTheViewAsks();
    void failedPageIsAskedAgain();
    void reloadOverAPageOnItsWay();
    void noGroups();
    void deleteMovesTheSelection_data();
    void deleteMovesTheSelection();
    void renameChangesOnlyItsRow();
    void deleteTakesTheGroupItNamed();
    void membersAddedAndRemoved();
    void pickerLeavesOutMeAndMembers();
    void pickerSelectAllThroughAReload();
    void createFromThePicker();
    void reloadKeepsTheSelectedGroup_data();
    void reloadKeepsTheSelectedGroup();
    void dialogActsOnItsGroup_data();
    void dialogActsOnItsGroup();

private:
    // Groups made on the device through the service, named g1..gN, each with Lin.
    void makeGroups(int n);
    // Groups g1, g2 and g3 with these members, on a device that lists ten a page.
    void makeGroups(const QList<QStringList>& members);
    // The device's groups now, as another client reads them: name -> members.
    QMap<QString, QStringList> deviceGroups();
    // Another client deletes the group of that name on the device.
    void deleteElsewhere(const QString& name);
    // Reads page 1 again and waits until the list has taken it in.
    void reloadAndWait(UserGroupListModel& model);
    // Fetches pages until the model has them all.
    void fetchAll(UserGroupListModel& model);
    // Built on m_sim but declared before it, so by member order it would be destroyed after it.
    // cleanup() resets it after each test, which keeps it from outliving the fixture.
    std::unique_ptr<SignedInDevice> m_dev;
    DeviceSimFixture m_sim;
};

void TestUserGroups::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, since none can run without the
    // simulator.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
}

void TestUserGroups::init()
{
    // The simulator is shared by all tests, so what an earlier one left goes first: scripted
    // faults, then the device's stores, then the page size, which some tests raise to 10.
    QVERIFY(m_sim.clearFaults());
    QCOMPARE(m_sim.control("device/stores/reset", {{"deviceId", m_sim.deviceId(0)}}).value("code").toInt(), 1);
    QCOMPARE(m_sim.control("users/config", {{"deviceId", m_sim.deviceId(0)}, {"groupPageSize", 2}})
                 .value("code").toInt(), 1);
    m_dev.reset(new SignedInDevice(m_sim));
    QVERIFY2(m_dev->start(), qPrintable(m_dev->error));
    // Signing in sends requests of its own. Clearing them last lets a test count from zero.
    QVERIFY(m_sim.clearRequests());
}

void TestUserGroups::cleanup()
{
    m_dev.reset();
}

void TestUserGroups::makeGroups(int n)
{
    // Connected before the first createGroup(), so no answer can be missed. It collects across the
    // loop: answer i is entry i - 1.
    Recorder made(&m_dev->user(), &ZandorilUser::rCreateGroup);
    // One after the other: the device lists groups in the order they were made.
    for (int i = 1; i <= n; ++i) {
        m_dev->user().createGroup(1, QStringLiteral("g%1").arg(i), {kLin});
        // The predicate waits for exactly i answers, so group i + 1 is not sent until group i
        // exists on the device. Sent together, g2 could be made before g1 and the name checks
        // would fail.
        QVERIFY(QTest::qWaitFor([&] { made.settle(); return made.size() == i; }, kWait));
        QCOMPARE(made.at(i - 1).at(1).toInt(), 1);
    }
    QVERIFY(m_sim.clearRequests());
}

// Goes to the device directly instead of through the signed-in user. {{kLin}, {kLin, kMei}} makes
// g1 with Lin and g2 with Lin and Mei.
void TestUserGroups::makeGroups(const QList<QStringList>& members)
{
    // The page size stays at ten until the next init(). deviceGroups() and deleteElsewhere() read
    // page 1 only, so they need all groups to fit on it.
    QCOMPARE(m_sim.control("users/config", {{"deviceId", m_sim.deviceId(0)}, {"groupPageSize", 10}})
                 .value("code").toInt(), 1);
    for (int i = 0; i < members.size(); ++i) {
        const QJsonObject made = m_sim.deviceCommand(0, "createGroup",
                                                     {{"name", QStringLiteral("g%1").arg(i + 1)},
                                                      {"members", QJsonArray::fromStringList(members.at(i))}});
        QCOMPARE(made.value("code").toInt(), 1);
    }
    QVERIFY(m_sim.clearRequests());
}

// The map sorts by name, not by the device's order, and two groups of one name would leave a
// single entry. Callers compare in name order, where "Family" comes before "g3" because capitals
// sort first.
QMap<QString, QStringList> TestUserGroups::deviceGroups()
{
    QMap<QString, QStringList> groups;
    const QJsonObject page = m_sim.deviceCommand(0, "getGroupList", {{"pageNo", 1}});
    for (const QJsonValue& g : page.value("data").toObject().value("list").toArray()) {
        QStringList ids;
        for (const QJsonValue& m : g.toObject().value("members").toArray())
            ids << m.toObject().value("accessId").toString();
        groups.insert(g.toObject().value("gName").toString(), ids);
    }
    return groups;
}

void TestUserGroups::deleteElsewhere(const QString& name)
{
    const QJsonObject page = m_sim.deviceCommand(0, "getGroupList", {{"pageNo", 1}});
    for (const QJsonValue& g : page.value("data").toObject().value("list").toArray()) {
        if (g.toObject().value("gName").toString() == name) {
            // The id goes back as the same JSON value that came in, with no conversion to an
            // integer on the way. The models are not touched here; reloadAndWait() brings them the
            // change.
            const QJsonObject gone = m_sim.deviceCommand(0, "delGroup", {{"gId", g.toObject().value("gId")}});
            QCOMPARE(gone.value("code").toInt(), 1);
            return;
        }
    }
    // Reached only when no group matched, since a match returns above. It catches a misspelt name,
    // which would otherwise leave a test checking a list that never changed.
    QFAIL(qPrintable("no group " + name + " on the device"));
}

void TestUserGroups::reloadAndWait(UserGroupListModel& model)
{
    // Listening starts before reload(), so a quick answer is not lost.
    Recorder page(&m_dev->user(), &ZandorilUser::rGetGroupList);
    model.reload();
    QVERIFY(QTest::qWaitFor([&] { page.settle(); return !page.isEmpty(); }, kWait));
    // The recorder having the answer does not prove that the model has handled it. Another pass of
    // the event loop delivers what is still queued before the caller reads the rows.
    QCoreApplication::processEvents();
}

void TestUserGroups::fetchAll(UserGroupListModel& model)
{
    // The limit of ten rounds ends the loop if a model goes on offering more, for example when
    // each page fails. Five groups at two a page take three rounds.
    for (int i = 0; i < 10 && model.canFetchMore(QModelIndex()); ++i) {
        // A fresh recorder each round, so that "not empty" means this round's answer and not an
        // earlier one.
        Recorder page(&m_dev->user(), &ZandorilUser::rGetGroupList);
        model.fetchMore(QModelIndex());
        QVERIFY(QTest::qWaitFor([&] { page.settle(); return !page.isEmpty(); }, kWait));
        QCoreApplication::processEvents();
    }
}

void TestUserGroups::pagesAsTheViewAsks()
{
    // With the page size of 2 from init(), five groups come as pages of 2, 2 and 1.
    makeGroups(5);
    UserGroupListModel model;
    // Checks the model's signals and indexes against the item model rules whenever it changes, and
    // reports a breach as a failure of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setUser(&m_dev->user());
    QVERIFY(m_sim.requests("getGroupList").isEmpty()); // nothing until the view asks
    QVERIFY(model.canFetchMore(QModelIndex()));
    // Connected after setUser(), so only signals from the fetching are counted: one for each of
    // the three pages, as checked below.
    QSignalSpy changes(&model, &UserGroupListModel::selectDataChange);
    fetchAll(model);
    QCOMPARE(groupNames(model), (QStringList{"g1", "g2", "g3", "g4", "g5"}));
    QVERIFY(!model.canFetchMore(QModelIndex()));
    const QJsonArray pages = m_sim.requests("getGroupList");
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(bodyOf(pages.at(i)).value("pageNo").toInt(), i + 1);
    QCOMPARE(changes.size(), 3);
    // Nothing was selected by hand; the first row becomes the selection once the list is filled.
    QCOMPARE(model.data(model.index(0), UserGroupListModel::SelectedRole).toBool(), true);
    // makeGroups(int) puts Lin alone in each group, hence one user and one head picture.
    QCOMPARE(model.data(model.index(0), UserGroupListModel::UserNumRole).toInt(), 1);
    QCOMPARE(model.data(model.index(0), UserGroupListModel::HeadListRole).toStringList(),
             QStringList{"/static/heads/lin.png"});
    // An id cut to 32 bits could not exceed 4294967296, so a value above it shows that no step on
    // the way narrowed it.
    QVERIFY(model.rows().first().gId > (qint64(1) << 32)); // ids stay 64-bit
}

void TestUserGroups::failedPageIsAskedAgain()
{
    // At two a page, g1 and g2 are page 1 and g3 is alone on page 2, the page that will fail.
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
    // Scripted only after page 1 is in, so that it hits the request for page 2. It spoils one
    // answer; the next request for the page goes through.
    m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getGroupList", 5050));
    Recorder page(&m_dev->user(), &ZandorilUser::rGetGroupList);
    model.fetchMore(QModelIndex());
    QVERIFY(QTest::qWaitFor([&] { page.settle(); return !page.isEmpty(); }, kWait));
    QCoreApplication::processEvents();
    // After a failure the model must have ended its fetch, kept its rows and still offer more. If
    // it stayed in the fetching state, the view could not ask again.
    QVERIFY(!model.fetching());
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(model.canFetchMore(QModelIndex()));
    fetchAll(model);
    QCOMPARE(groupNames(model), (QStringList{"g1", "g2", "g3"}));
    const QJsonArray pages = m_sim.requests("getGroupList");
    // The last request is for page 2, not 3: the page counter must not move on when a page fails,
    // or g3 would be skipped.
    QCOMPARE(bodyOf(pages.last()).value("pageNo").toInt(), 2);
}

// Page 2 is on its way when a member change reloads the list: page 2's late
// answer is no page 1, and the list stays g1, g2, with g3 and g4 to come.
void TestUserGroups::reloadOverAPageOnItsWay()
{
    makeGroups(4);
    UserGroupListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setUser(&m_dev->user());
    // One recorder for the whole test, counting answers in order of arrival: 1 is the first page,
    // 2 the reload's page, 3 the held page 2.
    Recorder pages(&m_dev->user(), &ZandorilUser::rGetGroupList);
    model.fetchMore(QModelIndex());
    QVERIFY(QTest::qWaitFor([&] { pages.settle(); return pages.size() == 1; }, kWait));
    QCoreApplication::processEvents();
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getGroupList");
    held.holdName = QStringLiteral("page 2");
    QVERIFY(m_sim.scriptFault(held));
    model.fetchMore(QModelIndex());
    // Waits until the simulator really holds page 2. Reloading sooner could let the hold catch the
    // reload's answer instead.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("page 2"), 1, kWait);

    model.reload();
    QVERIFY(QTest::qWaitFor([&] { pages.settle(); return pages.size() == 2; }, kWait));
    QCoreApplication::processEvents();
    QCOMPARE(groupNames(model), (QStringList{"g1", "g2"}));
    QVERIFY(m_sim.releaseHeldReplies("page 2"));
    QVERIFY(QTest::qWaitFor([&] { pages.settle(); return pages.size() == 3; }, kWait));
    QCoreApplication::processEvents();
    // The late page must neither be appended, which would show g3 and g4 already, nor replace the
    // rows just read.
    QCOMPARE(groupNames(model), (QStringList{"g1", "g2"}));
    QVERIFY(model.canFetchMore(QModelIndex()));
    // Page 2 has to be asked for again, because its first answer was dropped. Each name then
    // appears once.
    fetchAll(model);
    QCOMPARE(groupNames(model), (QStringList{"g1", "g2", "g3", "g4"}));
}

void TestUserGroups::noGroups()
{
    UserGroupListModel groups;
    UserGroupDetailModel members;
    QAbstractItemModelTester tester(&members, QAbstractItemModelTester::FailureReportingMode::QtTest);
    groups.setUser(&m_dev->user());
    members.setUserGroup(&groups);
    // Connected before the fetch, since it is the empty first page that puts the grid into its "No
    // Group" state.
    QSignalSpy states(&members, &UserGroupDetailModel::sg_DefaultStateChange);
    fetchAll(groups);
    QCOMPARE(groups.rowCount(), 0);
    // Without a group the add-member row is missing too, as there is nothing to add a member to.
    QCOMPARE(members.rowCount(), 0);
    QCOMPARE(states.last().at(0).toInt(), 1);
    QCOMPARE(states.last().at(1).toString(), QStringLiteral("No Group"));
    QCOMPARE(groups.getCruUserName(), QString());
    groups.deleteGroup(); // nothing selected: nothing sent
    // There is no signal to wait for when nothing should happen, so a request sent by mistake gets
    // a moment to reach the simulator.
    QTest::qWait(100);
    QVERIFY(m_sim.requests("delGroup").isEmpty());
}

// The selection keeps its row number if a group moves up into it: with row 1 of g1, g2, g3
// deleted, row 1 is g3. If the last row goes, it steps back: row 2 deleted gives row 1, g2.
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
    // Ten a page, so that all the groups of a row arrive in one fetch and paging plays no part in
    // the result.
    QCOMPARE(m_sim.control("users/config", {{"deviceId", m_sim.deviceId(0)}, {"groupPageSize", 10}})
                 .value("code").toInt(), 1);
    makeGroups(groups);
    UserGroupListModel model;
    UserGroupDetailModel members;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setUser(&m_dev->user());
    members.setUserGroup(&model);
    fetchAll(model);
    // A baseline, not a fixed number, so the check at the end does not depend on how many pages
    // the first load took.
    const int pages = m_sim.requests("getGroupList").size();
    model.selectIndex(select);
    QSignalSpy toasts(&model, &UserGroupListModel::sg_notifyStatus);
    model.deleteGroup();
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
    QCOMPARE(groupNames(model), left);
    QCOMPARE(model.getCruUserName(), selected);
    // Each remaining group has Lin only, so its grid has two rows: the add-member row and Lin. The
    // grid must follow the selection without being told.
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
    // If the answer were applied to whatever is selected when it arrives, row 0 would become
    // "Family" and g2 would keep its name.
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
    // Only when the answer is held is it certain that the request has left, naming g2. The
    // selection is moved after that, and the answer is let go last.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("delete"), 1, kWait);
    model.selectIndex(0); // the answer comes with another group selected
    QVERIFY(m_sim.releaseHeldReplies("delete"));
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
    QCOMPARE(groupNames(model), (QStringList{"g1", "g3"}));
    // The deleted row was not the selected one, so the selection stays on g1 instead of moving to
    // a neighbour.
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
    // The add-member row, Lin and Mei.
    QCOMPARE(members.rowCount(), 3);
    QCOMPARE(members.data(members.index(0), UserGroupDetailModel::DataTypeRole).toInt(), 1);
    QCOMPARE(members.data(members.index(1), UserGroupDetailModel::UserNameRole).toString(), QStringLiteral("Lin"));

    // The add-member row offers the picker every current member.
    QSignalSpy alert(&members, &UserGroupDetailModel::showUserAlert);
    members.multiSelect(0);
    QCOMPARE(alert.size(), 1);
    // One entry for each grid row, so members start at index 1 here just as they do in the grid.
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

    // Stands for the object that the QML picker hands over: the chosen ids under "userIds".
    QJSValue data = m_dev->engine().newObject();
    data.setProperty("userIds", m_dev->engine().toScriptValue(QStringList{kMei}));
    members.addUser(data);
    // Two rows again, the add-member row and Mei. The group stayed selected while it was empty, or
    // the added member would have had no group to go to.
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
    // allSelect() is a toggle: with every row ticked already, a second call clears them all.
    picker.allSelect();
    QVERIFY(!picker.isCheck());

    QJSValue ids = m_dev->engine().toScriptValue(QStringList{kLin});
    // The ids passed in are left out of the list. Lin was the only user on offer, so no row
    // remains.
    picker.loadData(ids);
    QVERIFY(done.wait(kWait));
    QCOMPARE(picker.rowCount(), 0);

    // Connected after the empty load above, so the "No User" found below can only come from the
    // failed one.
    QSignalSpy states(&picker, &DeviceUserListModel::sg_DefaultStateChange);
    m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getV2UserList", 5050));
    picker.loadData();
    // The loading signal has to come on failure as well, or the page would go on showing that it
    // is loading.
    QVERIFY(done.wait(kWait));
    QCOMPARE(states.last().at(1).toString(), QStringLiteral("No User"));
}

// Every user of the picker ticked and held by its OK; another client's
// change (a user joins, a ticked one is released) and a reading again land
// before the answer. The OK still names the users ticked, by id; a select
// all afterwards takes the users the device lists now, each once.
void TestUserGroups::pickerSelectAllThroughAReload()
{
    // Writes one user record to the device and tells whether it was accepted. The name is the last
    // four characters of the id, so "zr-user-0004" is called "0004". With isAuth 1 the picker
    // offers the user, with 0 it does not.
    auto put = [&](const QString& accessId, int isAuth) {
        return m_sim.control("users/put", {{"deviceId", m_sim.deviceId(0)}, {"accessId", accessId},
                                           {"markName", accessId.right(4)}, {"isAuth", isAuth}})
                   .value("code").toInt() == 1;
    };
    QVERIFY(put(kTao, 1));
    DeviceUserListModel picker;
    QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_dev->adopt(&picker);
    picker.setUser(&m_dev->user());
    QSignalSpy done(&picker, &DeviceUserListModel::sg_cancelLading);
    auto userIds = [](const QJSValue& data) { return data.property("userIds").toVariant().toStringList(); };
    picker.loadData();
    QVERIFY(done.wait(kWait));
    QCOMPARE(picker.rowCount(), 2);
    picker.allSelect();
    QVERIFY(picker.isAll());
    // Taken before the list changes. It has to carry the ids themselves, since row 1 will soon be
    // another user.
    const QVariant held = picker.selectionSnapshot();
    const QStringList ticked = userIds(picker.getSelectData());
    QCOMPARE(ticked, (QStringList{kLin, kTao}));

    const QString joined = QStringLiteral("zr-user-0042");
    QVERIFY(put(joined, 1));
    // One user joins and one leaves, so the count is 2 before and after. Only the ids can show
    // whether ticks were kept by row or by user.
    QVERIFY(put(kTao, 0));
    picker.loadData();
    QVERIFY(done.wait(kWait));
    QCOMPARE(picker.rowCount(), 2);
    QJSValue answer;
    // actOn() puts the held selection in force while the lambda runs. The answer therefore still
    // names Tao, who is no longer in any row.
    picker.actOn(BaseModel::heldOf(held), [&] { answer = picker.getSelectData(); });
    QCOMPARE(userIds(answer), ticked);

    picker.allSelect();
    QVERIFY(picker.isAll());
    // Tao must not slip back in from the held selection, and Lin, ticked before and after the
    // reload, must not be listed twice.
    QCOMPARE(userIds(picker.getSelectData()), (QStringList{kLin, joined}));
}

void TestUserGroups::createFromThePicker()
{
    UserGroupListModel groups;
    m_dev->adopt(&groups);
    groups.setUser(&m_dev->user());
    fetchAll(groups);
    QJSValue data = m_dev->engine().newObject();
    // The picker's "groupName" and "userIds" go out in the request as "name" and "members", as the
    // last checks show.
    data.setProperty("groupName", "Kids");
    data.setProperty("userIds", m_dev->engine().toScriptValue(QStringList{kLin}));
    QSignalSpy toasts(&groups, &UserGroupListModel::sg_notifyStatus);
    groups.createGroup(data);
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
    // The success toast may come before the list has been read again, so the new row is waited
    // for.
    QTRY_COMPARE_WITH_TIMEOUT(groupNames(groups), QStringList{"Kids"}, kWait);
    const QJsonObject body = bodyOf(m_sim.requests("createGroup").at(0));
    QCOMPARE(body.value("name").toString(), QStringLiteral("Kids"));
    QCOMPARE(body.value("members").toArray(), QJsonArray{kLin});
}

// g2 selected, its members in the grid; another client deletes a group and
// the list reads page 1 again. The highlight and the grid stay on g2 where it
// moved; when g2 itself is gone, they go together to the group in its place.
void TestUserGroups::reloadKeepsTheSelectedGroup_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("a group above") << "g1" << "g2" << 0 << QStringList{"Lin", "Mei"};
    QTest::newRow("the selected group") << "g2" << "g3" << 1 << QStringList{"Mei"};
}

void TestUserGroups::reloadKeepsTheSelectedGroup()
{
    QFETCH(QString, deleted);
    QFETCH(QString, selected);
    QFETCH(int, row);
    QFETCH(QStringList, members);
    makeGroups({{kLin}, {kLin, kMei}, {kMei}});
    UserGroupListModel groups;
    UserGroupDetailModel grid;
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    groups.setUser(&m_dev->user());
    grid.setUserGroup(&groups);
    fetchAll(groups);
    groups.selectIndex(1);
    QCOMPARE(memberNames(grid), (QStringList{"Lin", "Mei"}));

    deleteElsewhere(deleted);
    reloadAndWait(groups);
    QCOMPARE(groups.rowCount(), 2);
    QCOMPARE(groups.getCruUserName(), selected);
    QCOMPARE(groups.currentIndex(), row);
    // Looks at every row, so that a highlight left behind on the old row fails as surely as one
    // missing from the new row.
    for (int r = 0; r < groups.rowCount(); ++r)
        QCOMPARE(groups.data(groups.index(r), UserGroupListModel::SelectedRole).toBool(), r == row);
    QCOMPARE(memberNames(grid), members);
}

// Each of the group pages' dialogs, opened on g2 (or on g2's member Mei),
// while another client deletes g1 and the list reloads under it: OK acts on
// g2, and g3, now in g2's old row, is untouched.
void TestUserGroups::dialogActsOnItsGroup_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("after"); // the device's groups, each "name: members"
    QTest::newRow("rename") << "rename" << QStringList{"Family: " + kLin + "," + kMei, "g3: " + kLin + "," + kMei};
    QTest::newRow("delete") << "delete" << QStringList{"g3: " + kLin + "," + kMei};
    QTest::newRow("add members") << "add members"
                                 << QStringList{"g2: " + kLin + "," + kMei + "," + kTao, "g3: " + kLin + "," + kMei};
    QTest::newRow("remove members") << "remove members" << QStringList{"g2: " + kLin, "g3: " + kLin + "," + kMei};
}

void TestUserGroups::dialogActsOnItsGroup()
{
    QFETCH(QString, action);
    QFETCH(QStringList, after);
    // g2 and g3 have the same members on purpose. An action that hit g3 by its row number would
    // succeed there without an error, and only the device's final state would give it away.
    makeGroups({{kLin}, {kLin, kMei}, {kLin, kMei}});
    UserGroupListModel groups;
    UserGroupDetailModel grid;
    QAbstractItemModelTester tester(&groups, QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_dev->adopt(&grid);
    groups.setUser(&m_dev->user());
    grid.setUserGroup(&groups);
    fetchAll(groups);
    groups.selectIndex(1);

    // The dialog opens: it holds what it was opened on.
    const HeldSelection group = BaseModel::heldOf(groups.selectionSnapshot());
    // Row 0 is the add-member row and row 1 is Lin, so Mei is row 2.
    grid.setSelect(2); // Mei
    const HeldSelection member = BaseModel::heldOf(grid.selectionSnapshot());
    QCOMPARE(groups.heldRows(groups.selectionSnapshot()).value(0).toMap().value("gName").toString(),
             QStringLiteral("g2"));
    QCOMPARE(grid.heldRows(grid.selectionSnapshot()).value(0).toMap().value("markName").toString(),
             QStringLiteral("Mei"));

    deleteElsewhere("g1");
    reloadAndWait(groups);
    // g3 now sits in row 1, where g2 was when the dialog opened.
    QCOMPARE(groupNames(groups), (QStringList{"g2", "g3"}));

    // Watched on the group list for all four actions, as the results of adding and removing
    // members are also announced there.
    QSignalSpy toasts(&groups, &UserGroupListModel::sg_notifyStatus);
    if (action == "rename") {
        groups.actOn(group, [&] { groups.renameGroup("Family"); });
    } else if (action == "delete") {
        groups.actOn(group, [&] { groups.deleteGroup(); });
    } else if (action == "add members") {
        QJSValue data = m_dev->engine().newObject();
        data.setProperty("userIds", m_dev->engine().toScriptValue(QStringList{kTao}));
        // The hold is on the list although the call is the grid's: the group that receives the
        // members is the list's selection.
        groups.actOn(group, [&] { grid.addUser(data); });
    } else {
        // Here the users matter too, so the grid's own snapshot is used, the one taken with Mei
        // ticked.
        grid.actOn(member, [&] { grid.deleteUser(); });
    }
    QVERIFY(toasts.wait(kWait));
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
    QStringList now;
    // Read from the device and not from the models, so the check covers what was really done and
    // to which group.
    const QMap<QString, QStringList> onDevice = deviceGroups();
    for (auto it = onDevice.cbegin(); it != onDevice.cend(); ++it)
        now << it.key() + ": " + it.value().join(',');
    QCOMPARE(now, after);
    // The list shows it on the group it was done to, still selected.
    const QString g2 = action == "rename" ? QStringLiteral("Family") : QStringLiteral("g2");
    // Skipped after a delete, because g2 no longer exists. The list may catch up after the toast,
    // hence the wait.
    if (action != "delete")
        QTRY_COMPARE_WITH_TIMEOUT(groups.getCruUserName(), g2, kWait);
}

// The test class is declared in this .cpp, so its generated meta-object code has to be included
// below. Without it the slots could not be found and the program would not link.
QTEST_MAIN(TestUserGroups)
#include "tst_usergroups.moc"
