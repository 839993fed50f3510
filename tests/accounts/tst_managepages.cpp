// The device management, user and group pages in the real main window under
// Xvfb, over an account service connected to a device of the test device
// server: details, rename, the reboot wait on a short clock, the users' lists
// with a bind request approved, the groups with the member picker, and the
// dialogs for the security code and renaming. Screenshots go to
// $ZR_TEST_ARTIFACTS.
#include "clientwindow.h"
#include "devicesimfixture.h"
#include "pagehost.h"
#include "queuedspy.h"
#include "signedindevice.h"
#include "tabstandin.h"

#include "models/user/devicemangermodel.h"
#include "storages/zandorilsdk.h"
#include "utils/memorycredentialstore.h"
#include "zrresources.h"

#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = 20000;
// A reboot that lasts past any test: the test brings the device back.
constexpr int kAwayMs = 600000;
// The test server's answer to an online check of a device that is away.
constexpr int kDeviceAway = 2005;
// How far apart the panel's reboot checks are; the test holds each answer
// for as long as it needs.
constexpr int kCheckMs = 20;

// The device's management page as the device's main page shows it, with the
// main page's dialogs the management pages open.
const char* const kDevicePageHost = R"(
import QtQuick 2.15
import "qrc:/compoments/device"
Item {
    DevicePage { anchors.fill: parent }
    SafeCodeAlertView { id: sg_safeCodeView }
    GroupUserAlertView { id: sg_groupView }
    RenameUserAlertView { id: sg_renameView }
}
)";

} // namespace

class TestManagePages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void infoPanelAndRename();
    void rebootWait_data();
    void rebootWait();
    void usersAndBindRequest();
    void groupsPickerAndRename();
    void safeCodeDialog();

private:
    QQuickItem* item(const QString& name) const;
    QList<QQuickItem*> items(const QString& name) const;
    void click(QQuickItem* target) const;
    void shot(const QString& name) const { PageHost::shootWindow(m_client->window, name); }
    QString toast() const { return m_client->find("sg_toast")->property("text").toString(); }
    // Asks the cloud, as the account service does for a request of the
    // test's own, until it says the device is away.
    bool deviceSeenAway();

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    MemoryCredentialStore m_store;
    std::unique_ptr<ClientWindow> m_client;
    std::unique_ptr<SignedInDevice> m_dev;
    std::unique_ptr<TabStandIn> m_tab;
    QQuickItem* m_page = nullptr;
};

void TestManagePages::initTestCase()
{
    zrInitResources();
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data, QStringLiteral("en"));
    CredentialStore::setInstance(&m_store);
}

void TestManagePages::cleanupTestCase()
{
    CredentialStore::setInstance(nullptr);
}

void TestManagePages::init()
{
    QVERIFY(m_sim.clearFaults());
    QCOMPARE(m_sim.control("device/stores/reset", {{"deviceId", m_sim.deviceId(0)}}).value("code").toInt(), 1);
    QVERIFY(m_sim.setOnline(0, true));
    m_client.reset(new ClientWindow());
    QVERIFY(m_client->show());
    m_dev.reset(new SignedInDevice(m_sim));
    QVERIFY2(m_dev->start(), qPrintable(m_dev->error));
    m_tab.reset(new TabStandIn(&m_dev->user()));
    // A context of its own under the main window's, where the shared overlays live.
    auto* context = new QQmlContext(qmlContext(m_client->window), m_tab.get());
    context->setContextProperty("zrTab", m_tab.get());
    QQmlComponent component(m_client->engine.get());
    component.setData(kDevicePageHost, QUrl("qrc:/tests/devicepagehost.qml"));
    QObject* made = component.beginCreate(context);
    QVERIFY2(made, qPrintable(component.errorString()));
    m_page = qobject_cast<QQuickItem*>(made);
    // In place of the login page: above the window's ground, under its overlays.
    auto* loader = qobject_cast<QQuickItem*>(m_client->find("root_loader"));
    loader->setProperty("active", false);
    m_page->setParentItem(loader);
    m_page->setSize(loader->size());
    component.completeCreate();
    // A connected tab holds the device's details (and so the viewer's rights)
    // before its management page opens; here the information panel asks for them.
    QTRY_VERIFY_WITH_TIMEOUT(m_dev->user().isPermission(), kWait);
    QVERIFY(m_sim.clearRequests());
}

void TestManagePages::cleanup()
{
    delete m_page;
    m_page = nullptr;
    m_client.reset();
    m_tab.reset();
    m_dev.reset();
}

QQuickItem* TestManagePages::item(const QString& name) const
{
    const QList<QQuickItem*> found = items(name);
    return found.isEmpty() ? nullptr : found.first();
}

QList<QQuickItem*> TestManagePages::items(const QString& name) const
{
    return PageHost::itemsNamed(m_client->window->contentItem(), name);
}

void TestManagePages::click(QQuickItem* target) const
{
    QVERIFY(target);
    const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_client->window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

void TestManagePages::infoPanelAndRename()
{
    QQuickItem* panel = item("deviceInfoPanel");
    QVERIFY(panel);
    auto* model = panel->property("model").value<DeviceMangerModel*>();
    QVERIFY(model);
    QTRY_COMPARE_WITH_TIMEOUT(model->deviceInfo().property("SSId").toString(), QStringLiteral("home"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(item("deviceQrImage")->property("text").toString().contains(m_sim.deviceSn(0)), kWait);
    QVERIFY(item("restartButton")->isVisible());
    QVERIFY(item("safeCodeButton")->isVisible());
    shot("accounts_manage_info");

    click(item("renameButton"));
    QQuickItem* edit = item("deviceNameEdit");
    QTRY_VERIFY(edit->hasActiveFocus());
    edit->setProperty("text", QString());
    for (const QChar ch : QStringLiteral("Study"))
        QTest::keyClick(m_client->window, ch.toLatin1());
    QTest::keyClick(m_client->window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(model->deviceInfo().property("deviceName").toString(), QStringLiteral("Study"), kWait);
    QCOMPARE(item("deviceNameText")->property("text").toString(), QStringLiteral("Study"));
}

void TestManagePages::rebootWait_data()
{
    QTest::addColumn<int>("awayChecks");
    QTest::addColumn<bool>("comesBack");
    QTest::addColumn<QString>("ending");
    QTest::newRow("back after the first check") << 1 << true << "Altheron restart complete";
    QTest::newRow("back at the last check") << 4 << true << "Altheron restart complete";
    QTest::newRow("still away after five checks") << 5 << false << "Please wait while the device is being rebooted";
}

// The device stays away until the test brings it back, and each check the
// panel makes is held at the server until the test has done so: the panel's
// clock only spaces the checks, it decides nothing.
void TestManagePages::rebootWait()
{
    QFETCH(int, awayChecks);
    QFETCH(bool, comesBack);
    QFETCH(QString, ending);
    QCOMPARE(m_sim.control("users/config", {{"deviceId", m_sim.deviceId(0)}, {"rebootMs", kAwayMs}})
                 .value("code").toInt(), 1);
    // The reboot's answer waits until the device is seen away.
    DeviceSimFixture::Fault rebootHeld;
    rebootHeld.command = QStringLiteral("reboot");
    rebootHeld.hold = true;
    QVERIFY(m_sim.scriptFault(rebootHeld));
    QQuickItem* panel = item("deviceInfoPanel");
    panel->setProperty("firstCheckMs", kCheckMs);
    panel->setProperty("nextCheckMs", kCheckMs);
    QObject* alert = m_client->find("sg_alert");
    click(item("restartButton"));
    QTRY_VERIFY(alert->property("isShow").toBool());
    QMetaObject::invokeMethod(alert, "confirmAction");
    QVERIFY2(deviceSeenAway(), "the device never went away");

    // From here on every check is the panel's.
    QVERIFY(m_sim.clearRequests());
    if (comesBack) {
        DeviceSimFixture::Fault checkHeld;
        checkHeld.command = QStringLiteral("isOnline");
        checkHeld.hold = true;
        checkHeld.count = awayChecks;
        QVERIFY(m_sim.scriptFault(checkHeld));
    }
    QVERIFY(m_sim.releaseHeldReplies());
    for (int check = 1; comesBack && check <= awayChecks; ++check) {
        // The check was asked and answered "away"; the next is asked only
        // once this answer is out.
        QVERIFY(QTest::qWaitFor(
            [&] { return m_sim.requests("isOnline").size() == check && m_sim.heldReplies() == 1; }, kWait));
        if (check == awayChecks)
            QVERIFY(m_sim.setOnline(0, true));
        QVERIFY(m_sim.releaseHeldReplies());
    }
    QTRY_VERIFY_WITH_TIMEOUT(alert->property("massage").toString() == ending && alert->property("isShow").toBool(),
                             kWait);
    QCOMPARE(m_sim.requests("isOnline").size(), comesBack ? awayChecks + 1 : 5);
}

bool TestManagePages::deviceSeenAway()
{
    ZandorilUser& user = m_dev->user();
    QueuedSpy online(&user, "rDeviceisOnline");
    const ZR_HANDLE mine = reinterpret_cast<ZR_HANDLE>(this);
    return QTest::qWaitFor(
        [&] {
            online.clear();
            user.deviceisOnline(mine, m_sim.accessId(), m_sim.deviceId(0));
            return online.wait(kWait) && online.first().at(0).value<ZR_HANDLE>() == mine
                && online.first().at(1).toInt() == kDeviceAway;
        },
        kWait);
}

void TestManagePages::usersAndBindRequest()
{
    click(item("userManagerTab"));
    QTRY_VERIFY_WITH_TIMEOUT(items("userCell").size() == 2, kWait);
    QTRY_VERIFY(item("exteralSwitch"));
    shot("accounts_manage_users");
    click(item("userMenu0"));
    QTRY_VERIFY_WITH_TIMEOUT(item("agreeButton") && item("agreeButton")->isVisible(), kWait);
    shot("accounts_manage_bind_request");
    click(item("agreeButton"));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("confirmBind").size(), 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(item("userPlaceholder")->isVisible(), kWait); // no request left
    click(item("userMenu1"));
    QTRY_COMPARE_WITH_TIMEOUT(items("userCell").size(), 3, kWait);
}

void TestManagePages::groupsPickerAndRename()
{
    m_dev->user().createGroup(1, "Family", {"zr-user-0002"});
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("createGroup").size(), 1, kWait);
    click(item("userManagerTab"));
    QTRY_VERIFY(item("groupTab"));
    click(item("groupTab"));
    QTRY_COMPARE_WITH_TIMEOUT(items("groupCell").size(), 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(items("memberCell").size(), 2, kWait);
    shot("accounts_manage_groups");

    click(item("createGroupButton"));
    QObject* picker = item("sg_groupView");
    QVERIFY(picker);
    QTRY_VERIFY(picker->property("isShow").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(items("pickerList").first()->property("count").toInt(), 1, kWait);
    QVERIFY(!item("pickerButtons")->property("enableYes").toBool());
    shot("accounts_group_picker");
    QMetaObject::invokeMethod(picker, "finish", Q_ARG(QVariant, false));

    // Reserved characters keep the rename dialog open.
    QObject* rename = item("sg_renameView");
    QMetaObject::invokeMethod(rename, "show", Q_ARG(QVariant, "Family"), Q_ARG(QVariant, 2), Q_ARG(QVariant, "Rename"));
    QTRY_VERIFY(rename->property("isShow").toBool());
    QCOMPARE(item("renameField")->property("text").toString(), QStringLiteral("Family"));
    item("renameField")->setProperty("text", "Fam/ily");
    shot("accounts_rename_dialog");
    QMetaObject::invokeMethod(rename, "finish", Q_ARG(QVariant, true));
    QTRY_COMPARE(toast(), QStringLiteral("Cannot contain [\\/:*?\"<>|]"));
    QVERIFY(rename->property("isShow").toBool());
    QCOMPARE(item("renameField")->property("maximumLength").toInt(), 20);
}

void TestManagePages::safeCodeDialog()
{
    QObject* dialog = item("sg_safeCodeView");
    QVERIFY(dialog);
    QMetaObject::invokeMethod(dialog, "show", Q_ARG(QVariant, 0), Q_ARG(QVariant, ""));
    QTRY_VERIFY(dialog->property("isShow").toBool());
    QCOMPARE(item("safeCodePrompt")->property("text").toString(), QStringLiteral("Input a new security code"));
    shot("accounts_safe_code");
    // A confirmation that differs asks for the new code again.
    QMetaObject::invokeMethod(dialog, "entered", Q_ARG(QVariant, "1234"));
    QCOMPARE(item("safeCodePrompt")->property("text").toString(), QStringLiteral("Please input the security code again"));
    QMetaObject::invokeMethod(dialog, "entered", Q_ARG(QVariant, "4321"));
    QCOMPARE(item("safeCodePrompt")->property("text").toString(), QStringLiteral("Input a new security code"));
    QTRY_COMPARE(toast(), QStringLiteral("The two security codes are inconsistent. Please retry"));
}

QTEST_MAIN(TestManagePages)
#include "tst_managepages.moc"
