// More roads a tester walked, in the client's real main window (qrc:/main.qml
// with the application object) against the test device server with its
// sample folders, under Xvfb, driven only by clicks, keys, the mouse wheel and
// answered dialogs: the QR-code login with the phone's cancel, an expired code
// and a refresh (the server's controls play the phone), a public group from
// its making to a file browsed and downloaded in it, a download from a device
// reached only through the relay, and the whole window in Chinese after a
// restart. Results are checked on the device, the local disk (byte for byte)
// and the window. Screenshots go to $ZR_TEST_ARTIFACTS (e2e_walk2_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

// The size of the file fetched through the relay: large enough that it
// crosses many chunks, small enough for two shared cores.
constexpr int kRelayBytes = 100 << 20;

// Words of a text that are not in the user's language, once the names the
// device gives (allowed) and sizes, dates and numbers are taken out.
QString latinWords(QString text, QStringList allowed)
{
    // Rich text's markup is no word; longer names go first ("Samba share"
    // before "Samba"); a word with an extension is a file's name, one after a
    // slash a local path.
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    text.replace(markup, QStringLiteral(" "));
    std::sort(allowed.begin(), allowed.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : allowed)
        text.replace(name, QStringLiteral(" "));
    static const QRegularExpression sizes(QStringLiteral("\\b[0-9.]+ ?(B|KB|MB|GB|TB)\\b"));
    text.replace(sizes, QStringLiteral(" "));
    static const QRegularExpression fileNames(QStringLiteral("[^\\s]+\\.[A-Za-z0-9]{1,4}\\b"));
    text.replace(fileNames, QStringLiteral(" "));
    static const QRegularExpression paths(QStringLiteral("(^|\\s)/[^\\s]*"));
    text.replace(paths, QStringLiteral(" "));
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    for (auto it = words.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found.join(QLatin1Char(' '));
}

} // namespace

class TestWalkRoads2 : public RoadTest {
    Q_OBJECT
public:
    TestWalkRoads2()
        : RoadTest(QStringLiteral("e2e_walk2_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void qrLoginCancelledExpiredAndRefreshed();
    void publicGroupFromMakingToBrowsing();
    void downloadThroughTheRelay();
    void chineseAfterARestart();

private:
    QString lastQrCode() { return m_sim.control("qr/last").value("data").toObject().value("code").toString(); }
    // The state requests the login page made for a code.
    int statesAsked(const QString& code);
    // The phone scans the code shown and confirms it: the device list shows.
    bool signInWithThePhone();
    bool openDevice(int index) { return m_client->openDevice(m_sim.deviceSn(index), QStringLiteral("Documents")); }
    // The members of the device's group of that name, by name.
    QStringList groupMembers(const QString& group);
};

void TestWalkRoads2::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 2;
    options.sample = true;
    QVERIFY(startServer(options));
    // The second device is not on this network: only the relay reaches it.
    QVERIFY(m_sim.setLanReachable(1, false));
    QVERIFY(pointClient(m_local.filePath("downloads")));
    QVERIFY(startClient());
}

void TestWalkRoads2::init()
{
    stepStarted();
}

void TestWalkRoads2::cleanup()
{
    stepEnded();
}

void TestWalkRoads2::cleanupTestCase()
{
    endRoad();
}

int TestWalkRoads2::statesAsked(const QString& code)
{
    int asked = 0;
    for (const QJsonValue request : m_sim.requests(QString(), "/api/v2/oauth/v2.5/web/verifyCodeV2.json")) {
        if (request.toObject().value("query").toString().contains("code=" + code))
            ++asked;
    }
    return asked;
}

bool TestWalkRoads2::signInWithThePhone()
{
    WindowUser& u = user();
    QObject* qr = nullptr;
    if (!QTest::qWaitFor([&] { return (qr = u.named("qrCodeView")) && qr->property("hasPicture").toBool(); }, kWait))
        return false;
    const QString code = lastQrCode();
    return QTest::qWaitFor([&] { return statesAsked(code) > 0; }, kWait)
        && m_sim.control("qr/scan").value("code").toInt() == 1
        && QTest::qWaitFor([&] { return qr->property("scanOkVisible").toBool(); }, kWait)
        && m_sim.control("qr/confirm").value("code").toInt() == 1
        && QTest::qWaitFor([&] { return m_client->page() == QLatin1String("mainLayout"); }, kWait)
        && QTest::qWaitFor([&] { return u.allNamed("deviceCell").size() == 2; }, kWait);
}

QStringList TestWalkRoads2::groupMembers(const QString& group)
{
    const QJsonObject members = m_sim.deviceCommand(
        0, "getPubGroupMemList", {{"groupId", groupId(group)}, {"type", 1}, {"offset", 0}, {"pageSize", 60}});
    QStringList names;
    for (const QJsonValue m : members.value("data").toObject().value("listPath").toArray())
        names << m.toObject().value("markName").toString();
    return names;
}

// The QR panel the login page opens on. The phone cancels: the code is done
// with (an overlay says so) and a click on it brings a new code that the page
// asks after. Scanned, its "refresh" brings another; that one expires (the
// overlay says it otherwise than a cancel), a click brings a fourth, which
// the phone scans and confirms: signed in.
void TestWalkRoads2::qrLoginCancelledExpiredAndRefreshed()
{
    WindowUser& u = user();
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("loginPage"), kWait);
    QObject* qr = u.awaitNamed("qrCodeView");
    QVERIFY(qr);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("hasPicture").toBool(), kWait);
    const QString first = lastQrCode();
    QTRY_VERIFY_WITH_TIMEOUT(statesAsked(first) > 0, kWait);
    shot("qr");

    // Cancelled on the phone.
    QCOMPARE(m_sim.control("qr/cancel").value("code").toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("scanTimeoutVisible").toBool(), kWait);
    const QString cancelled = qr->property("scanTimeoutText").toString();
    QVERIFY(!cancelled.isEmpty());
    QVERIFY(!qr->property("scanOkVisible").toBool());
    shot("qr_cancelled");
    QVERIFY(u.click(u.named("scanTimeoutView")));
    QTRY_VERIFY_WITH_TIMEOUT(lastQrCode() != first, kWait);
    const QString second = lastQrCode();
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("hasPicture").toBool() && statesAsked(second) > 0, kWait);
    QVERIFY(!qr->property("scanTimeoutVisible").toBool());

    // Scanned, then refreshed from the overlay before the phone confirms.
    QCOMPARE(m_sim.control("qr/scan").value("code").toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("scanOkVisible").toBool(), kWait);
    shot("qr_scanned");
    QVERIFY(u.click(u.named("scanOkRefresh")));
    QTRY_VERIFY_WITH_TIMEOUT(lastQrCode() != second, kWait);
    const QString third = lastQrCode();
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("hasPicture").toBool() && statesAsked(third) > 0, kWait);
    QVERIFY(!qr->property("scanOkVisible").toBool());
    // The scanned code is confirmed now, too late: the page follows the new one.
    QCOMPARE(m_sim.control("qr/confirm", {{"code", second}}).value("code").toInt(), 1);

    // Expired.
    QCOMPARE(m_sim.control("qr/expire").value("code").toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("scanTimeoutVisible").toBool(), kWait);
    const QString expired = qr->property("scanTimeoutText").toString();
    QVERIFY(!expired.isEmpty());
    QVERIFY2(expired != cancelled, qPrintable(expired));
    QCOMPARE(m_client->page(), QStringLiteral("loginPage"));
    shot("qr_expired");
    QVERIFY(u.click(u.named("scanTimeoutView")));
    QTRY_VERIFY_WITH_TIMEOUT(lastQrCode() != third, kWait);

    QVERIFY(signInWithThePhone());
    shot("qr_signed_in");
}

// Public › Create: a group on the first disk, two members added in the dialog
// that follows, one removed from its member dialog; a file of the All page
// copied into it, browsed there and downloaded from it: identical.
void TestWalkRoads2::publicGroupFromMakingToBrowsing()
{
    WindowUser& u = user();
    const FilePages& p = files();
    const QByteArray tune = pattern(1500000, 't');
    QVERIFY(m_sim.writeDeviceFile(0, "Music/tune.bin", tune));
    QVERIFY(openDevice(0));
    QVERIFY(u.click(u.awaitNamed("publicEntry")));
    QQuickItem* groupList = u.awaitNamed("pubGroupList");
    QVERIFY(groupList);
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("Family")); }));

    // Made on the first disk.
    QObject* create = m_client->find("addGroupAlert");
    QVERIFY(create);
    QVERIFY(u.click(u.await([&] { return u.withText(QStringLiteral("Create")); })));
    QTRY_VERIFY_WITH_TIMEOUT(create->property("isShow").toBool(), kWait);
    QVERIFY(u.type(u.awaitNamed("groupNameField"), QStringLiteral("Band")));
    QQuickItem* disk1 = u.await([&] {
        QQuickItem* name = u.withText(QStringLiteral("Disk 1"));
        return name && u.named("diskList")->isAncestorOf(name) ? name : nullptr;
    });
    QVERIFY(disk1);
    QVERIFY(u.click(disk1));
    QTRY_VERIFY_WITH_TIMEOUT(create->property("canAccept").toBool(), kWait);
    shot("group_create");
    QVERIFY(u.click(p.dialogYes(qobject_cast<QQuickItem*>(create))));
    QTRY_VERIFY_WITH_TIMEOUT(groupId(QStringLiteral("Band")) > 0, kWait);

    // Members chosen in the dialog that follows.
    QObject* add = m_client->find("addGroupUserAlert");
    QVERIFY(add);
    QTRY_VERIFY_WITH_TIMEOUT(add->property("isShow").toBool(), kWait);
    for (const char* name : {"Lin", "Mei"}) {
        QQuickItem* member = u.await([&] {
            QQuickItem* text = u.withText(QString::fromLatin1(name));
            return text && u.named("addUserList")->isAncestorOf(text) ? text : nullptr;
        });
        QVERIFY(u.click(member));
    }
    QQuickItem* addYes = p.dialogYes(qobject_cast<QQuickItem*>(add));
    QTRY_VERIFY_WITH_TIMEOUT(addYes->isEnabled(), kWait);
    shot("group_add_members");
    QVERIFY(u.click(addYes));
    QTRY_COMPARE_WITH_TIMEOUT(groupMembers(QStringLiteral("Band")), (QStringList{"Owner", "Lin", "Mei"}), kWait);
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("Band")); }));

    // One removed from the group's member dialog, after its question.
    QVERIFY(u.doubleClick(u.withText(QStringLiteral("Band"))));
    QVERIFY(u.click(u.awaitNamed("memberButton")));
    QObject* members = m_client->find("editerGroupUserAlert");
    QVERIFY(members);
    QTRY_VERIFY_WITH_TIMEOUT(members->property("isShow").toBool(), kWait);
    QQuickItem* list = u.awaitNamed("memberList");
    const auto rowOf = [&](const QString& name) -> QQuickItem* {
        for (QQuickItem* i : PageHost::itemsUnder(list)) {
            if (i->isVisible() && i->property("text").toString() == name)
                return i->parentItem();
        }
        return nullptr;
    };
    QQuickItem* mei = u.await([&] { return rowOf(QStringLiteral("Mei")); });
    QVERIFY(mei);
    QQuickItem* more = nullptr;
    for (QQuickItem* i : PageHost::itemsUnder(mei)) {
        if (i->property("text").toString() == QStringLiteral("\u2026"))
            more = i;
    }
    QVERIFY(u.click(more));
    QVERIFY(u.click(p.menuEntry(QStringLiteral("Remove"))));
    QObject* alert = m_client->find("sg_alert");
    QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), kWait);
    shot("group_remove_question");
    QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));
    QTRY_COMPARE_WITH_TIMEOUT(groupMembers(QStringLiteral("Band")), (QStringList{"Owner", "Lin"}), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!rowOf(QStringLiteral("Mei")) && rowOf(QStringLiteral("Lin")), kWait);
    shot("group_member_removed");
    QVERIFY(u.click(u.first([&](QQuickItem* i) {
        return i->objectName() == QLatin1String("alertHeadClose") && qobject_cast<QQuickItem*>(members)->isAncestorOf(i);
    })));
    QTRY_VERIFY_WITH_TIMEOUT(!members->property("isShow").toBool(), kWait);

    // A file copied into it from the All page.
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(p.openHomeEntry(QStringLiteral("all")));
    QVERIFY(p.openFolder(QStringLiteral("Music")));
    QVERIFY(p.selectRow(QStringLiteral("tune.bin")));
    QVERIFY(u.click(p.toolButton(QStringLiteral("copy"))));
    QVERIFY(p.pick(QStringLiteral("Band")));
    const QString inGroup = QStringLiteral(".pubgroups/%1/tune.bin").arg(groupId(QStringLiteral("Band")));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, inGroup).size(), tune.size(), kWait);
    QVERIFY(m_sim.readDeviceFile(0, inGroup) == tune);

    // Browsed in the group, and downloaded from there.
    QVERIFY(u.click(u.awaitNamed("publicEntry")));
    QVERIFY(u.doubleClick(u.await([&] { return u.withText(QStringLiteral("Band")); })));
    QQuickItem* groupFiles = u.await([&] { return u.named("pubGroupFileListPage"); });
    QVERIFY(groupFiles);
    QQuickItem* row = u.await([&] { return FilePages::rowUnder(groupFiles, QStringLiteral("tune.bin")); });
    QVERIFY(row);
    QTRY_VERIFY_WITH_TIMEOUT(!u.busy(), kWait);
    shot("group_browsed");
    QVERIFY(u.click(row));
    QTRY_VERIFY_WITH_TIMEOUT(FilePages::rowUnder(groupFiles, QStringLiteral("tune.bin"))->property("selected").toBool(),
                             kWait);
    QVERIFY(u.click(u.await([&] {
        QQuickItem* tools = u.named("pubFileTools");
        return tools ? u.first([&](QQuickItem* i) {
            return tools->isAncestorOf(i) && i->property("iconName").toString() == QLatin1String("download");
        }) : nullptr;
    })));
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    QTRY_COMPARE_WITH_TIMEOUT(readLocal(m_local.filePath("downloads/tune.bin")).size(), tune.size(), kWait);
    QVERIFY(readLocal(m_local.filePath("downloads/tune.bin")) == tune);
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(p.settled());
}

// The second device answers only through the service's relay: its tab opens
// and a file of it downloads whole, every byte through the relay.
void TestWalkRoads2::downloadThroughTheRelay()
{
    WindowUser& u = user();
    const QByteArray big = pattern(kRelayBytes, 'r');
    QVERIFY(m_sim.writeDeviceFile(1, "Videos/far.bin", big));
    QVERIFY(openDevice(1));
    const FilePages& p = files();
    QVERIFY(p.openFolder(QStringLiteral("Videos")));
    QVERIFY(p.selectRow(QStringLiteral("far.bin")));
    m_sim.clearRequests();
    QVERIFY(u.click(p.toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    const QString local = m_local.filePath("downloads/far.bin");
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(local).size(), qint64(big.size()), 4 * kWait);
    QTRY_VERIFY_WITH_TIMEOUT(readLocal(local) == big, kWait);
    // Nothing came from the device's own address.
    int relayed = 0;
    for (const QJsonValue r : m_sim.requests(QString(), "/netsdk/file")) {
        QCOMPARE(r.toObject().value("role").toString(), QStringLiteral("relay"));
        ++relayed;
    }
    QVERIFY(relayed > 0);
    shot("relay_downloaded");
}

// Settings › Chinese: the pages left open behind the settings (a folder, a
// label search, the shares, a group) turn Chinese at once; then the client
// quits and starts again: the login page, the device list and the pages of a
// device (its files, labels, Samba, shares, public groups, transfers) and the
// settings speak Chinese. The only Latin words left are names the device or
// the account gives and what the user typed.
void TestWalkRoads2::chineseAfterARestart()
{
    // Names the device and the account give, which stay as they are.
    QStringList names{m_sim.deviceSn(0), m_sim.deviceSn(1), "Device 1", "Device 2", "Owner", "Lin", "Mei", "Tao",
                      "Family", "Band", "Holiday", "Work", "Samba", "Shared", "Media share", "Samba share", "Disk 1",
                      "Disk 2", "Demo User", "USB", "Altheron", "APP", "Holi", "Videos",
                      // The language's own name, which its button shows in every language.
                      "English"};
    QStringList english;
    const auto look = [&](const QString& page) {
        WindowUser& v = user();
        QVERIFY(QTest::qWaitFor([&] { return !v.busy(); }, kWait) && v.drawn());
        // The rows show names from the device.
        for (QQuickItem* row : FilePages::rowsUnder(v.window->contentItem()))
            names << row->property("fileName").toString();
        for (const QString& text : v.texts()) {
            const QString words = latinWords(text, names);
            if (!words.isEmpty())
                english << QStringLiteral("%1: \"%2\" (%3)").arg(page, text, words);
        }
        v.shot(QStringLiteral("e2e_walk2_chinese_") + page);
    };
    const auto tab = [&](int index) {
        WindowUser& v = user();
        return v.click(v.await([&] { return v.withProperty("deviceId", m_sim.deviceId(index)); }));
    };

    // Left open: the second device's shares over its folder, the first
    // device's group over a label search.
    WindowUser& u = user();
    const FilePages& p = files();
    QVERIFY(u.click(u.awaitNamed("shareEntry")));
    QTRY_VERIFY_WITH_TIMEOUT(!u.busy() && !FilePages::rowsUnder(u.window->contentItem()).isEmpty(), kWait);
    QVERIFY(tab(0));
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(p.openHomeEntry(QStringLiteral("tag")));
    QVERIFY(u.type(u.withProperty("placeholderText", QStringLiteral("Please Type Search Content")),
                   QStringLiteral("Holi")));
    u.key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(p.rowNames(), QStringList{"Holiday"}, kWait);
    QVERIFY(u.click(u.awaitNamed("publicEntry")));
    QVERIFY(u.doubleClick(u.await([&] { return u.withText(QStringLiteral("Family")); })));
    QVERIFY(u.await([&] { return u.named("pubGroupFileListPage"); }));
    // What an earlier toast said has been read: it has gone.
    QTRY_VERIFY_WITH_TIMEOUT(!m_client->find("sg_toast")->property("show").toBool(), kWait);

    QVERIFY(m_client->userMenu(QStringLiteral("Setting")));
    QVERIFY(u.click(u.awaitNamed("languageChinese")));
    QVERIFY(u.click(u.named("settingsOk")));
    QCOMPARE(QSettings(m_data.filePath("config.ini"), QSettings::IniFormat).value("Environment/Lang").toString(),
             QStringLiteral("zh_CN"));
    QVERIFY(tab(0));
    QVERIFY(u.await([&] { return u.named("pubGroupFileListPage"); }));
    look("live_group");
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QTRY_COMPARE_WITH_TIMEOUT(p.rowNames(), QStringList{"Holiday"}, kWait);
    look("live_label_search");
    QVERIFY(tab(1));
    QTRY_VERIFY_WITH_TIMEOUT(!u.busy() && !FilePages::rowsUnder(u.window->contentItem()).isEmpty(), kWait);
    look("live_share");
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("far.bin")), kWait);
    look("live_files");

    QVERIFY(startClient());
    WindowUser& v = user();
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("loginPage"), kWait);
    QVERIFY(v.await([&] { return v.named("qrCodeView"); }));
    look("login");
    QVERIFY(signInWithThePhone());
    look("devices");
    QVERIFY(openDevice(0));
    look("files");
    const FilePages& q = files();
    for (const char* entry : {"tag", "samba"}) {
        QVERIFY(q.openHomeEntry(QString::fromLatin1(entry)));
        look(QString::fromLatin1(entry));
    }
    QVERIFY(v.click(v.awaitNamed("shareEntry")));
    QTRY_VERIFY_WITH_TIMEOUT(!v.busy() && !FilePages::rowsUnder(v.window->contentItem()).isEmpty(), kWait);
    look("share");
    QVERIFY(v.click(v.awaitNamed("publicEntry")));
    QVERIFY(v.await([&] { return v.withText(QStringLiteral("Family")); }));
    look("groups");
    QVERIFY(v.doubleClick(v.withText(QStringLiteral("Family"))));
    QVERIFY(v.await([&] { return v.named("pubGroupFileListPage"); }));
    look("group");
    QVERIFY(v.click(v.awaitNamed("transferEntry")));
    QVERIFY(v.awaitNamed("ts_tab_download"));
    look("transfers");
    QVERIFY(m_client->userMenu(QStringLiteral("设置")));
    QVERIFY(v.awaitNamed("settingsOk"));
    look("settings");
    QVERIFY2(english.isEmpty(), qPrintable(english.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWalkRoads2)
#include "tst_walkroads2.moc"
