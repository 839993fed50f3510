// The device's users and its security code, in the client's real main window
// (qrc:/main.qml with the application object) against the test device server,
// under Xvfb, driven only by clicks and keys: every road that goes through the
// four-digit code pad. Device menu > Device Manager > Users: "Set to owner",
// "Termination of right of use" and "Clear Data" from a device with no code
// (the code is set first, then the action goes on to its end), and each of
// them, and the Authorizing list's Agree, on the user it was started for while
// a list's answer comes in under it; Group: a group's Rename on the group it
// was opened for while another client's delete reloads the list under it;
// Basic information: the device renamed, the code set, changed and checked
// (unbinding the device, last).
// What each road did is checked on the device's own state. Screenshots go to
// $ZR_TEST_ARTIFACTS (e2e_users_*.png; e2e_users_failed_<step>.png when a step
// failed).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

// The window's own text for a source text, as its catalogue gives it.
QString text(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source);
}

// What the device keeps: the operate code as the client sends it.
QString digest(const QString& code)
{
    return QString::fromLatin1(QCryptographicHash::hash(code.toLocal8Bit(), QCryptographicHash::Sha1).toHex());
}

} // namespace

class TestDeviceUsers : public RoadTest {
    Q_OBJECT
public:
    TestDeviceUsers()
        : RoadTest(QStringLiteral("e2e_users_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void guardedActionSetsTheCodeFirst_data();
    void guardedActionSetsTheCodeFirst();
    void guardedActionKeepsItsUser_data();
    void guardedActionKeepsItsUser();
    void agreeKeepsItsRequest();
    void groupRenameKeepsItsGroup();
    void renameShowsEverywhere();
    void setChangeAndCheckTheCode();

private:
    // The device as the device server keeps it now.
    QJsonObject deviceState()
    {
        return m_sim.control("users/state", {{"deviceId", m_sim.deviceId(0)}}).value("data").toObject();
    }
    QJsonObject deviceUser(const QString& accessId, const char* list = "users");
    // As if that account had joined the device (1), been released (0) or
    // asked to bind it (-1).
    bool putUser(const QString& accessId, const QString& name, int isAuth)
    {
        return m_sim.control("users/put", {{"deviceId", m_sim.deviceId(0)}, {"accessId", accessId},
                                           {"markName", name}, {"isAuth", isAuth}})
                   .value("code").toInt() == 1;
    }
    // The answer to the next request of this command waits for its release.
    bool holdAnswer(const QString& command)
    {
        DeviceSimFixture::Fault hold;
        hold.command = command;
        hold.holdName = command;
        return m_sim.scriptFault(hold);
    }
    // Device menu > Device Manager, on Basic information once it shows the
    // device as it is now (the signed-in account owns it, with a security
    // code set or none).
    bool openDeviceManager(bool codeSet = false);
    // Users > the list of that kind shown.
    bool openUsers(int list);
    // Users > the list of that kind > the row of that name, selected.
    bool selectUser(int list, const QString& name);
    // Answers the alert that asks this, with OK; the alert shades the window.
    bool confirm(const QString& question);
    // The code pad shows this prompt, its digits empty, with the focus.
    QQuickItem* padAsks(const QString& prompt);
    // Types four digits into the code pad once it shows this prompt, watching
    // each digit take its cell.
    bool typeCode(const QString& prompt, const QString& code);
    // The held answer released, and taken in by the user list: the page shows
    // its selected user anew.
    bool releaseAnswer(const QString& command);
    // A success toast said this since the last one looked for.
    bool toasted(const QString& message);
    QQuickItem* codeDialog() { return qobject_cast<QQuickItem*>(m_client->find("sg_safeCodeView")); }
    // The device's user groups now, as another client reads them: name -> ids.
    QMap<QString, qint64> deviceGroups();
    // The shown cell of that object name and name (a group, a member).
    QQuickItem* cell(const char* objectName, const QString& name);
    // The rename dialog shows this name, its field with the focus.
    QQuickItem* renameAsks(const QString& name);
};

void TestDeviceUsers::initTestCase()
{
    QVERIFY(startServer());
    QVERIFY(pointClient());
    QVERIFY(startClient());
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0)));
}

void TestDeviceUsers::cleanupTestCase()
{
    endRoad();
}

void TestDeviceUsers::init()
{
    // The device as new: its users as they were, and no security code; no
    // answer held, and no hold's name left released.
    QVERIFY(m_sim.clearFaults());
    QCOMPARE(m_sim.control("device/stores/reset", {{"deviceId", m_sim.deviceId(0)}}).value("code").toInt(), 1);
    QVERIFY(m_sim.clearRequests());
    // The step before's toast has gone: the same words shown again would be
    // no change to see.
    QObject* toast = m_client->find("sg_toast");
    QTRY_VERIFY_WITH_TIMEOUT(!toast->property("show").toBool(), kWait);
    m_client->toasts->shown.clear();
}

void TestDeviceUsers::cleanup()
{
    stepEnded();
    if (QTest::currentTestFailed()) {
        if (QQuickItem* dialog = codeDialog())
            QMetaObject::invokeMethod(dialog, "close");
        if (QObject* alert = m_client->find("sg_alert"))
            QMetaObject::invokeMethod(alert, "cancelAction");
    }
}

QJsonObject TestDeviceUsers::deviceUser(const QString& accessId, const char* list)
{
    for (const QJsonValue& u : deviceState().value(QLatin1String(list)).toArray()) {
        if (u.toObject().value("accessId").toString() == accessId)
            return u.toObject();
    }
    return QJsonObject();
}

bool TestDeviceUsers::openDeviceManager(bool codeSet)
{
    WindowUser& u = user();
    // From the home page, so that the manager opens anew.
    QObject* menu = m_client->find("deviceRightMenuView");
    if (!menu || !u.click(u.awaitNamed("homeEntry")) || !u.awaitNamed("homePage")
        || !u.click(u.awaitNamed("deviceButton"))
        || !QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kWait)
        || !u.click(u.awaitNamed("deviceMenu_manager")) || !u.awaitNamed("devicePage"))
        return false;
    // The owner's button that offers to set a code shows once the device's
    // details have arrived.
    return u.await([&]() -> QQuickItem* {
        QQuickItem* button = u.named("safeCodeButton");
        const char* shown = codeSet ? "btn_safe_code" : "btn_set_safe_code";
        return button && button->property("text") == text("DeviceInfoPanel", shown) ? button : nullptr;
    }) != nullptr;
}

bool TestDeviceUsers::openUsers(int list)
{
    WindowUser& u = user();
    return u.click(u.awaitNamed("userManagerTab")) && u.click(u.awaitNamed(QStringLiteral("userMenu%1").arg(list)));
}

bool TestDeviceUsers::selectUser(int list, const QString& name)
{
    WindowUser& u = user();
    if (!openUsers(list))
        return false;
    const auto cell = [&]() -> QQuickItem* {
        for (QQuickItem* c : u.allNamed("userCell")) {
            if (c->property("name").toString() == name)
                return c;
        }
        return nullptr;
    };
    if (!u.await(cell))
        return false;
    if (cell()->property("selected").toBool())
        return true;
    return u.click(cell()) && QTest::qWaitFor([&] { return cell() && cell()->property("selected").toBool(); }, kWait);
}

bool TestDeviceUsers::confirm(const QString& question)
{
    WindowUser& u = user();
    QObject* alert = m_client->find("sg_alert");
    if (!QTest::qWaitFor([&] { return alert->property("isShow").toBool() && alert->property("massage") == question; },
                         kWait)) {
        qWarning() << "no alert asks" << question << "; it says" << alert->property("massage").toString();
        return false;
    }
    QQuickItem* shade = alert->findChild<QQuickItem*>("alertShade");
    if (!shade || !shade->isVisible() || shade->width() < m_client->window->width()) {
        qWarning() << "the alert leaves the window unshaded";
        return false;
    }
    return u.click(alert->property("okButton").value<QQuickItem*>())
        && QTest::qWaitFor([&] { return !alert->property("isShow").toBool(); }, kWait);
}

QQuickItem* TestDeviceUsers::padAsks(const QString& prompt)
{
    WindowUser& u = user();
    QQuickItem* dialog = codeDialog();
    QQuickItem* pad = nullptr;
    const bool asked = QTest::qWaitFor([&] {
        QQuickItem* shown = u.named("safeCodePrompt");
        pad = u.named("safeCodePad");
        return dialog->property("opacity").toReal() == 1 && shown && shown->property("text") == prompt && pad
            && u.hasFocus(pad) && pad->property("num").toInt() == 0;
    }, kWait);
    if (!asked)
        qWarning() << "the code pad does not ask" << prompt;
    return asked ? pad : nullptr;
}

bool TestDeviceUsers::typeCode(const QString& prompt, const QString& code)
{
    WindowUser& u = user();
    QQuickItem* pad = padAsks(prompt);
    if (!pad || !u.ready(pad))
        return false;
    for (int i = 0; i < code.size(); ++i) {
        u.key(Qt::Key(Qt::Key_0 + code.at(i).digitValue()));
        // The last digit ends the entry: the pad may already be reset for the next.
        if (i + 1 < code.size() && !QTest::qWaitFor([&] { return pad->property("num").toInt() == i + 1; }, kWait)) {
            qWarning() << "digit" << i + 1 << "of" << prompt << "shows no dot";
            return false;
        }
    }
    return true;
}

bool TestDeviceUsers::releaseAnswer(const QString& command)
{
    QQuickItem* panel = user().named("userInfoPanel");
    QObject* users = panel ? panel->property("model").value<QObject*>() : nullptr;
    if (!users)
        return false;
    QSignalSpy shown(users, SIGNAL(userInfoChanged()));
    if (!QTest::qWaitFor([&] { return m_sim.heldReplies(command) == 1; }, kWait)) {
        qWarning() << "no answer to" << command << "is held";
        return false;
    }
    if (!m_sim.releaseHeldReplies(command))
        return false;
    return shown.wait(kWait);
}

bool TestDeviceUsers::toasted(const QString& message)
{
    const QString entry = QStringLiteral("success: ") + message;
    if (!QTest::qWaitFor([&] { return m_client->toasts->shown.contains(entry); }, kWait)) {
        qWarning() << "the toasts said" << m_client->toasts->shown << "but not" << entry;
        return false;
    }
    m_client->toasts->shown.clear();
    return true;
}

// Each action that needs the security code, asked for on a device without one:
// the Tip asks for a code, the code is typed twice and the device takes it;
// that ends the first click. Asked again, the action goes (its question, the
// code once more) to its result on the device.
void TestDeviceUsers::guardedActionSetsTheCodeFirst_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessId");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("done");

    QTest::newRow("Set to owner") << 1 << "Lin" << "zr-user-0002" << "setOwnerButton"
                                  << text("UserInfoView", "Are you sure set this user ower ?")
                                  << text("V2UserListModel", "Change ower user success");
    QTest::newRow("Termination of right of use") << 1 << "Lin" << "zr-user-0002" << "unbindUserButton"
                                                 << text("UserInfoView", "Are you sure unbind user ?")
                                                 << text("V2UserListModel", "Unbind user success");
    QTest::newRow("Clear Data") << 2 << "Mei" << "zr-user-0003" << "clearDataButton"
                                << text("UserInfoView", "Are you sure clear current user data ?")
                                << text("V2UserListModel", "Delete user data success");
}

void TestDeviceUsers::guardedActionSetsTheCodeFirst()
{
    QFETCH(int, list);
    QFETCH(QString, name);
    QFETCH(QString, accessId);
    QFETCH(QString, button);
    QFETCH(QString, question);
    QFETCH(QString, done);
    WindowUser& u = user();
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).toLower().replace(' ', '_');

    QVERIFY(openDeviceManager());
    QVERIFY(selectUser(list, name));
    const QJsonObject before = deviceUser(accessId);
    QVERIFY(!before.isEmpty());
    QVERIFY(u.click(u.awaitNamed(button)));
    shot(tag + "_tip");
    QVERIFY(confirm(text("UserInfoView", "Device set safe code tip")));
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input new safe code"), "2468"));
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input confirm safe code"), "2468"));
    // The device answers with no text of its own: the client says it.
    QVERIFY(toasted(text("SKMessage", "Operation Successfully.")));
    QTRY_COMPARE_WITH_TIMEOUT(deviceState().value("operateCode").toString(), digest("2468"), kWait);

    // Setting the code was all the first click did; the second goes on.
    QObject* alert = m_client->find("sg_alert");
    QVERIFY(!alert->property("isShow").toBool());
    QCOMPARE(deviceUser(accessId), before);
    QVERIFY(u.click(u.awaitNamed(button)));
    shot(tag + "_question");
    QVERIFY(confirm(question));
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input safe code"), "2468"));
    QVERIFY(toasted(done));
    shot(tag + "_done");

    const QJsonObject me = deviceUser(m_sim.accessId());
    const QJsonObject them = deviceUser(accessId);
    if (button == QLatin1String("setOwnerButton")) {
        QCOMPARE(them.value("permission").toInt(), 1);
        QCOMPARE(me.value("permission").toInt(), 0);
        // The page is rebuilt for a user who no longer manages the device.
        QVERIFY(u.await([&] { return u.named("userMenu1") ? nullptr : u.named("userMenu0"); }));
        QVERIFY(u.await([&] { return u.withProperty("name", name); }));
    } else if (button == QLatin1String("unbindUserButton")) {
        QCOMPARE(them.value("isAuth").toInt(), 0);
        QCOMPARE(me.value("permission").toInt(), 1);
    } else {
        QVERIFY(them.isEmpty());
    }
    QCOMPARE(m_sim.requests("createOperateCode").size(), 1);
}

// Set to owner, Termination of right of use and Clear Data on a user who is
// not the first of the list: the other list's answer, held by the device
// server, comes in while the code pad is open. The user the action was
// started for is the one it acts on, and the others keep what they had.
void TestDeviceUsers::guardedActionKeepsItsUser_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("done");

    QTest::newRow("Set to owner") << "setOwnerButton" << 1
                                  << text("UserInfoView", "Are you sure set this user ower ?")
                                  << text("V2UserListModel", "Change ower user success");
    QTest::newRow("Termination of right of use") << "unbindUserButton" << 1
                                                 << text("UserInfoView", "Are you sure unbind user ?")
                                                 << text("V2UserListModel", "Unbind user success");
    QTest::newRow("Clear Data") << "clearDataButton" << 2
                                << text("UserInfoView", "Are you sure clear current user data ?")
                                << text("V2UserListModel", "Delete user data success");
}

void TestDeviceUsers::guardedActionKeepsItsUser()
{
    QFETCH(QString, button);
    QFETCH(int, list);
    QFETCH(QString, question);
    QFETCH(QString, done);
    WindowUser& u = user();
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).toLower().replace(' ', '_');
    const QString lin = QStringLiteral("zr-user-0002");
    const QString mei = QStringLiteral("zr-user-0003");
    const QString kai = QStringLiteral("zr-user-0005");

    // Authorized: Owner, Lin, Kai; Unlocked: Lin, Mei for Clear Data.
    QCOMPARE(m_sim.control("users/operateCode", {{"deviceId", m_sim.deviceId(0)}, {"operateCode", digest("2468")}})
                 .value("code").toInt(), 1);
    QVERIFY(putUser(kai, "Kai", 1));
    if (list == 2)
        QVERIFY(putUser(lin, "Lin", 0));
    const QString chosen = list == 2 ? mei : kai;
    const QString name = list == 2 ? "Mei" : "Kai";
    QVERIFY(openDeviceManager(true));
    QVERIFY(holdAnswer("getApplyBindList"));
    QVERIFY(selectUser(list, name));
    const QJsonObject linBefore = deviceUser(lin);
    const QJsonObject me = deviceUser(m_sim.accessId());

    QVERIFY(u.click(u.awaitNamed(button)));
    QVERIFY(confirm(question));
    QVERIFY(padAsks(text("SafeCodeAlertView", "Input safe code")));
    QVERIFY(releaseAnswer("getApplyBindList"));
    shot(tag + "_answer_under_the_pad");
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input safe code"), "2468"));
    QVERIFY(toasted(done));
    shot(tag + "_kept");

    const QJsonObject them = deviceUser(chosen);
    if (button == QLatin1String("setOwnerButton")) {
        QCOMPARE(them.value("permission").toInt(), 1);
        QCOMPARE(deviceUser(m_sim.accessId()).value("permission").toInt(), 0);
    } else if (button == QLatin1String("unbindUserButton")) {
        QCOMPARE(them.value("isAuth").toInt(), 0);
        QCOMPARE(deviceUser(m_sim.accessId()), me);
    } else {
        QVERIFY(them.isEmpty());
    }
    QCOMPARE(deviceUser(lin), linBefore);
}

// Authorizing: two requests, the second selected; the users' answer, held by
// the device server, comes in before Agree. Agree approves the request
// selected; the other still asks.
void TestDeviceUsers::agreeKeepsItsRequest()
{
    WindowUser& u = user();
    QVERIFY(putUser("zr-user-0005", "Kai", -1));
    QVERIFY(openDeviceManager());
    QVERIFY(holdAnswer("getV2UserList"));
    QVERIFY(selectUser(0, "Kai"));
    QVERIFY(releaseAnswer("getV2UserList"));
    QVERIFY(u.click(u.awaitNamed("agreeButton")));
    QVERIFY(toasted("Bind request approved."));

    QCOMPARE(deviceUser("zr-user-0005").value("isAuth").toInt(), 1);
    QVERIFY(deviceUser("zr-user-0004").isEmpty());
    QCOMPARE(deviceUser("zr-user-0004", "requests").value("markName").toString(), QStringLiteral("Tao"));
}

QMap<QString, qint64> TestDeviceUsers::deviceGroups()
{
    QMap<QString, qint64> groups;
    const QJsonObject page = m_sim.deviceCommand(0, "getGroupList", {{"pageNo", 1}});
    for (const QJsonValue& g : page.value("data").toObject().value("list").toArray())
        groups.insert(g.toObject().value("gName").toString(), g.toObject().value("gId").toVariant().toLongLong());
    return groups;
}

QQuickItem* TestDeviceUsers::cell(const char* objectName, const QString& name)
{
    for (QQuickItem* c : user().allNamed(QLatin1String(objectName))) {
        if (c->property("name").toString() == name)
            return c;
    }
    return nullptr;
}

QQuickItem* TestDeviceUsers::renameAsks(const QString& name)
{
    WindowUser& u = user();
    QObject* dialog = m_client->find("sg_renameView");
    QQuickItem* field = nullptr;
    const bool asked = QTest::qWaitFor([&] {
        field = u.named("renameField");
        return dialog->property("opacity").toReal() == 1 && field && field->property("text") == name
            && u.hasFocus(field);
    }, kWait);
    if (!asked)
        qWarning() << "the rename dialog does not ask for" << name;
    return asked ? field : nullptr;
}

// Group: g2 selected, its rename dialog open, when another client deletes g1
// and the list reloads under the dialog (the answer to a member's new alias,
// held by the device server, comes in). OK renames g2 on the device, g3 (now
// in g2's old row) keeps its name, and the highlight and the member grid stay
// on the renamed group.
void TestDeviceUsers::groupRenameKeepsItsGroup()
{
    WindowUser& u = user();
    const QString lin = QStringLiteral("zr-user-0002");
    const QString mei = QStringLiteral("zr-user-0003");
    const QList<QStringList> members{{lin}, {lin, mei}, {mei}};
    for (int i = 0; i < members.size(); ++i) {
        QCOMPARE(m_sim.deviceCommand(0, "createGroup", {{"name", QStringLiteral("g%1").arg(i + 1)},
                                                        {"members", QJsonArray::fromStringList(members.at(i))}})
                     .value("code").toInt(), 1);
    }
    const QMap<QString, qint64> made = deviceGroups();
    QCOMPARE(QStringList(made.keys()), (QStringList{"g1", "g2", "g3"}));

    QVERIFY(openDeviceManager());
    QVERIFY(u.click(u.awaitNamed("userManagerTab")));
    QVERIFY(u.click(u.awaitNamed("groupTab")));
    QVERIFY(u.click(u.await([&] { return cell("groupCell", "g2"); })));
    QVERIFY(u.await([&] { return cell("memberCell", "Mei"); }));

    // A member's new alias: its answer waits on the device server.
    QVERIFY(holdAnswer("setUserAlias"));
    QVERIFY(u.click(cell("memberCell", "Lin"), Qt::RightButton));
    QVERIFY(u.click(u.awaitNamed("memberMenu_rename")));
    QVERIFY(renameAsks("Lin"));
    for (const QChar ch : QStringLiteral("Lina"))
        QTest::keyClick(u.window, ch.toLatin1());
    u.key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies("setUserAlias"), 1, kWait);

    QVERIFY(u.click(u.await([&] { return cell("groupCell", "g2"); }), Qt::RightButton));
    QVERIFY(u.click(u.awaitNamed("groupMenu_rename")));
    QQuickItem* field = renameAsks("g2");
    QVERIFY(field);
    // Meanwhile another client deletes g1, and the alias's answer reloads the list.
    QCOMPARE(m_sim.deviceCommand(0, "delGroup", {{"gId", made.value("g1")}}).value("code").toInt(), 1);
    QVERIFY(m_sim.releaseHeldReplies("setUserAlias"));
    QTRY_VERIFY_WITH_TIMEOUT(!cell("groupCell", "g1") && cell("groupCell", "g3"), kWait);
    shot("group_reloaded_under_rename");
    QVERIFY(u.hasFocus(field));
    for (const QChar ch : QStringLiteral("Family"))
        QTest::keyClick(u.window, ch.toLatin1());
    u.key(Qt::Key_Return);

    QTRY_COMPARE_WITH_TIMEOUT(QStringList(deviceGroups().keys()), (QStringList{"Family", "g3"}), kWait);
    QCOMPARE(deviceGroups().value("Family"), made.value("g2"));
    QQuickItem* renamed = u.await([&] { return cell("groupCell", "Family"); });
    QVERIFY(renamed);
    QVERIFY(renamed->property("selected").toBool());
    QVERIFY(!cell("groupCell", "g3")->property("selected").toBool());
    QStringList grid;
    for (QQuickItem* c : u.allNamed("memberCell")) {
        if (!c->property("isAdd").toBool())
            grid << c->property("name").toString();
    }
    grid.sort();
    QCOMPARE(grid, (QStringList{"Lina", "Mei"}));
    shot("group_renamed");

    // Lina stayed ticked through both reloads: the tool bar's Delete User
    // takes her out of the renamed group.
    QVERIFY(cell("memberCell", "Lina")->property("selected").toBool());
    QVERIFY(u.click(u.awaitNamed("memberTools_delete")));
    QTRY_VERIFY_WITH_TIMEOUT(!cell("memberCell", "Lina") && cell("memberCell", "Mei"), kWait);
    const QJsonObject page = m_sim.deviceCommand(0, "getGroupList", {{"pageNo", 1}});
    QStringList left;
    for (const QJsonValue& g : page.value("data").toObject().value("list").toArray()) {
        QStringList ids;
        for (const QJsonValue& m : g.toObject().value("members").toArray())
            ids << m.toObject().value("accessId").toString();
        left << g.toObject().value("gName").toString() + ": " + ids.join(',');
    }
    QCOMPARE(left, (QStringList{"Family: " + mei, "g3: " + mei}));
}

// Basic information › rename › Return: the device's tab, its menu and the
// home tab's device list name it so at once, without a search again.
void TestDeviceUsers::renameShowsEverywhere()
{
    WindowUser& u = user();
    QVERIFY(openDeviceManager());
    const int listed = m_sim.requests("getDeviceList").size();
    QVERIFY(u.click(u.named("renameButton")));
    QQuickItem* edit = u.awaitNamed("deviceNameEdit");
    QVERIFY(edit && QTest::qWaitFor([&] { return u.hasFocus(edit); }, kWait));
    for (const QChar ch : QStringLiteral("Study"))
        QTest::keyClick(u.window, ch.toLatin1());
    u.key(Qt::Key_Return);
    QVERIFY(toasted(text("SKMessage", "Operation Successfully.")));
    QCOMPARE(m_sim.requests("setDeviceName").size(), 1);

    const auto tab = [&] {
        return u.first([&](QQuickItem* i) {
            return WindowUser::isType(i, "SKTabButton2") && i->property("deviceId") == m_sim.deviceId(0);
        });
    };
    QVERIFY(tab());
    QCOMPARE(tab()->property("text").toString(), QStringLiteral("Study"));
    QQuickItem* named = u.awaitNamed("deviceNameText");
    QVERIFY(named && QTest::qWaitFor([&] { return named->property("text") == "Study"; }, kWait));
    shot("renamed");

    QObject* menu = m_client->find("deviceRightMenuView");
    QVERIFY(u.click(u.awaitNamed("deviceButton")));
    QVERIFY(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kWait));
    QCOMPARE(u.awaitNamed("deviceMenuName")->property("text").toString(), QStringLiteral("Study"));
    // A press outside closes the menu; the device's name takes no click.
    QVERIFY(u.click(named));
    QVERIFY(QTest::qWaitFor([&] { return !menu->property("opened").toBool(); }, kWait));

    QVERIFY(u.click(u.awaitNamed("homeButton")));
    QQuickItem* cell = u.await([&]() -> QQuickItem* {
        for (QQuickItem* c : u.allNamed("deviceCell")) {
            if (c->property("serial") == m_sim.deviceSn(0))
                return c;
        }
        return nullptr;
    });
    QVERIFY(cell);
    QCOMPARE(cell->property("name").toString(), QStringLiteral("Study"));
    shot("renamed_in_the_list");
    QCOMPARE(m_sim.requests("getDeviceList").size(), listed);
    QVERIFY(u.click(tab()));
    QVERIFY(u.awaitNamed("deviceInfoPanel"));
}

// Basic information: the code set (a confirmation that differs asks again),
// changed (old, new, new again), then checked to unbind the device. Last: the
// unbound device leaves the window.
void TestDeviceUsers::setChangeAndCheckTheCode()
{
    WindowUser& u = user();
    QVERIFY(openDeviceManager());
    QVERIFY(u.click(u.named("safeCodeButton")));
    const QString newCode = text("SafeCodeAlertView", "Input new safe code");
    const QString again = text("SafeCodeAlertView", "Input confirm safe code");
    QVERIFY(typeCode(newCode, "1111"));
    QVERIFY(typeCode(again, "2222"));
    QVERIFY(typeCode(newCode, "1357"));
    QVERIFY(typeCode(again, "1357"));
    QVERIFY(toasted(text("SKMessage", "Operation Successfully.")));
    QTRY_COMPARE_WITH_TIMEOUT(deviceState().value("operateCode").toString(), digest("1357"), kWait);

    // The next success says the same: the user sees this one go first.
    QObject* toast = m_client->find("sg_toast");
    QTRY_VERIFY_WITH_TIMEOUT(!toast->property("show").toBool(), kWait);
    m_client->toasts->shown.clear();
    QQuickItem* change = u.await([&]() -> QQuickItem* {
        QQuickItem* b = u.named("safeCodeButton");
        return b && b->property("text") == text("DeviceInfoPanel", "btn_safe_code") ? b : nullptr;
    });
    QVERIFY(u.click(change));
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input old safe code"), "1357"));
    QVERIFY(typeCode(newCode, "2468"));
    QVERIFY(typeCode(again, "2468"));
    QVERIFY(toasted(text("SKMessage", "Operation Successfully.")));
    QTRY_COMPARE_WITH_TIMEOUT(deviceState().value("operateCode").toString(), digest("2468"), kWait);
    shot("code_changed");

    QVERIFY(u.click(u.named("unbindButton")));
    QVERIFY(confirm(text("DeviceInfoPanel", "Device unbind alert tip")));
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input safe code"), "2468"));
    QVERIFY(confirm(text("DeviceInfoPanel", "Device unbind success")));
    const QJsonArray cleared = m_sim.requests("clearDeviceData");
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(cleared.at(0).toObject().value("body").toString().toUtf8())
                 .object().value("operateCode").toString(),
             digest("2468"));
}

QTEST_MAIN(TestDeviceUsers)
#include "tst_deviceusers.moc"
