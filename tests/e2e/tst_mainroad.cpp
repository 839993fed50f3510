// The road a new user takes, in the client's real main window (qrc:/main.qml
// with the application object, as the entry point builds them) against the
// test device server with its sample folders, under Xvfb. The window is driven
// only by clicks, keys, drops and answered dialogs; what it did is checked on
// the device's folder, the local disk and the window. Each step leans on the
// ones before it and they run in order. Screenshots of every step, and of the
// window as it was when a step failed (e2e_failed_<step>.png), go to
// $ZR_TEST_ARTIFACTS (build/artifacts under ctest). Desktop file dialogs are
// answered through the choosers' test seam (ZR_CHOOSER_ANSWER), set just
// before the click that opens the dialog.
#include "roadclient.h"

#include "devicesimfixture.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriltab.h"
#include "storages/zandoriluser.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

// Relative paths of the files under a folder, sorted.
QStringList filesUnder(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

class TestMainRoad : public RoadTest {
    Q_OBJECT
public:
    TestMainRoad()
        : RoadTest(QStringLiteral("e2e_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signIn();
    void openDevice();
    void browseSortAndSearch();
    void uploadFilesThroughTheDialogs();
    void uploadAFolderThroughTheDialogs();
    void dropIntoTheOpenFolder();
    void downloadAFileAndAFolder();
    void chooseTheDownloadFolder();
    void copyTo();
    void playAVideoAndASong();
    void createAndOpenAShareLink();
    void secondLaunchOpensACopiedAddress();
    void settings();
    void localLoginOnTheSecondDevice();
    void quitAndStartAgain();

private:
    // Picks a folder of the device's first disk in the destination picker
    // ("Storage To:", "Copy To" ...) and confirms.
    bool pickFolder(const QString& name);
};

void TestMainRoad::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 2;
    options.sample = true;
    QVERIFY(startServer(options));
    // Newest first by time is not name order, so each sort shows.
    const QDateTime now = QDateTime::currentDateTime();
    QFile older(m_sim.deviceRoot(0) + "/Documents/readme.txt");
    QVERIFY(older.open(QIODevice::ReadWrite) && older.setFileTime(now.addSecs(-3600), QFileDevice::FileModificationTime));
    QVERIFY(pointClient(m_local.filePath("downloads")));
    QVERIFY(startClient());
}

void TestMainRoad::init()
{
    stepStarted();
}

void TestMainRoad::cleanup()
{
    qunsetenv("ZR_CHOOSER_ANSWER");
    stepEnded();
}

void TestMainRoad::cleanupTestCase()
{
    endRoad();
}

bool TestMainRoad::pickFolder(const QString& name)
{
    if (!files().choose(QString(), name))
        return false;
    shot("picker_" + name.toLower());
    return files().confirmPick();
}

// The account page: phone and password typed, "remember" ticked, the login
// button clicked.
void TestMainRoad::signIn()
{
    QVERIFY(m_client->signIn(m_sim, true));
    QTRY_COMPARE_WITH_TIMEOUT(user().allNamed("deviceCell").size(), 2, kWait);
    shot("devices");
}

// A double click on the first device opens it in a tab of its own, on its
// home page with the first disk's folders.
void TestMainRoad::openDevice()
{
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    QVERIFY(files().row(QStringLiteral("Pictures")) && files().row(QStringLiteral("hello.txt")));
    shot("device_home");
}

// Folders open on a double click; a column head sorts; the search box finds
// files and, emptied, leaves the search.
void TestMainRoad::browseSortAndSearch()
{
    WindowUser& u = user();
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QTRY_VERIFY_WITH_TIMEOUT(files().row(QStringLiteral("readme.txt")) && files().row(QStringLiteral("notes.md")), kWait);
    // By name from Z to A, folders first (readme.txt is the older file: this
    // is not the order by time); a click on the column turns it.
    QTRY_COMPARE_WITH_TIMEOUT(files().rowNames(), (QStringList{"Reports", "readme.txt", "notes.md"}), kWait);
    QVERIFY(u.click(u.withText(QStringLiteral("Name"))));
    QTRY_COMPARE_WITH_TIMEOUT(files().rowNames(), (QStringList{"Reports", "notes.md", "readme.txt"}), kWait);
    QVERIFY(u.click(u.withText(QStringLiteral("Name"))));
    QTRY_COMPARE_WITH_TIMEOUT(files().rowNames(), (QStringList{"Reports", "readme.txt", "notes.md"}), kWait);
    shot("sorted");
    QVERIFY(files().backToTheRoot());

    QVERIFY(u.type(u.withProperty("placeholderText", QStringLiteral("Please Type Search Content")),
                   QStringLiteral("readme")));
    u.key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(files().row(QStringLiteral("readme.txt")), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!files().row(QStringLiteral("hello.txt")), kWait);
    shot("search");
    QVERIFY(files().backToTheRoot());
}

// Upload > Upload File: the chooser "Select File" takes two files, the picker
// "Storage To:" the device folder; both arrive byte-exact.
void TestMainRoad::uploadFilesThroughTheDialogs()
{
    WindowUser& u = user();
    const QByteArray a = pattern(300000, 'a');
    const QByteArray b = pattern(1234, 'b');
    QVERIFY(writeLocal(m_local.filePath("pick/first.bin"), a));
    QVERIFY(writeLocal(m_local.filePath("pick/second.txt"), b));

    QVERIFY(u.click(u.awaitNamed("uploadMenu")));
    WindowUser::answerNextChooser({m_local.filePath("pick/first.bin"), m_local.filePath("pick/second.txt")});
    QVERIFY(u.click(u.awaitNamed("upFileEntry")));
    QVERIFY(pickFolder(QStringLiteral("Documents")));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Documents/first.bin"), a, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Documents/second.txt"), b, kWait);
}

// Upload > Upload Folder: one folder lands whole in the picked device folder.
void TestMainRoad::uploadAFolderThroughTheDialogs()
{
    WindowUser& u = user();
    QVERIFY(writeLocal(m_local.filePath("album/trip/one.txt"), "one"));
    QVERIFY(writeLocal(m_local.filePath("album/trip/inner/two.txt"), "two"));

    QVERIFY(u.click(u.awaitNamed("uploadMenu")));
    WindowUser::answerNextChooser({m_local.filePath("album/trip")});
    QVERIFY(u.click(u.awaitNamed("upFolderEntry")));
    QVERIFY(pickFolder(QStringLiteral("Pictures")));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Pictures/trip/one.txt"), QByteArray("one"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Pictures/trip/inner/two.txt"), QByteArray("two"), kWait);
}

// Files dropped on an open folder go into that folder, and show in it once
// their upload has ended.
void TestMainRoad::dropIntoTheOpenFolder()
{
    WindowUser& u = user();
    const QByteArray c = pattern(50000, 'c');
    QVERIFY(writeLocal(m_local.filePath("drop/dropped.bin"), c));
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(u.drop(u.await([&] { return files().row(QStringLiteral("readme.txt")); }),
                   {QUrl::fromLocalFile(m_local.filePath("drop/dropped.bin"))}));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Documents/dropped.bin"), c, kWait);
    QVERIFY(!m_sim.deviceFileExists(0, "storage/Documents/dropped.bin"));
    QTRY_VERIFY_WITH_TIMEOUT(files().row(QStringLiteral("dropped.bin")), kWait);
    shot("dropped");
    QVERIFY(files().backToTheRoot());
}

// Download from the selection's tool bar into the download folder of the
// settings: a file and a whole folder arrive byte-exact, and nothing twice
// when the folder is paused part-way and resumed.
void TestMainRoad::downloadAFileAndAFolder()
{
    WindowUser& u = user();
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(files().selectRow(QStringLiteral("readme.txt")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    shot("download_file");
    // Where the question says the files go.
    QQuickItem* shownPath = u.awaitNamed("downFolderPath");
    QVERIFY(shownPath);
    const QString downloads = shownPath->property("text").toString();
    QVERIFY(QFileInfo(downloads).isDir());
    const QStringList before = filesUnder(downloads);
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    QTRY_COMPARE_WITH_TIMEOUT(readLocal(downloads + "/readme.txt"), m_sim.readDeviceFile(0, "Documents/readme.txt"),
                              kWait);
    QVERIFY(files().backToTheRoot());

    // The folder's first file waits on the way; the folder is paused there
    // from the transfer page and resumed.
    DeviceSimFixture::Fault held;
    held.path = QStringLiteral("/netsdk/file");
    held.hold = true;
    QVERIFY(m_sim.scriptFault(held));
    QVERIFY(files().selectRow(QStringLiteral("Documents")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(), 1, kWait);
    QVERIFY(u.click(u.awaitNamed("transferEntry")));
    QVERIFY(u.click(u.awaitNamed("ts_tab_download")));
    QVERIFY(u.click(u.awaitNamed("ts_row_pause")));
    QVERIFY(u.awaitNamed("ts_row_start"));
    shot("download_paused");
    QVERIFY(m_sim.releaseHeldReplies());
    // The row redraws as the held answer arrives: the user finds its button again.
    QVERIFY(QTest::qWaitFor([&] { return u.click(u.named("ts_row_start")); }, kWait));
    const QStringList onDevice = filesUnder(m_sim.deviceRoot(0) + "/Documents");
    QStringList expected = before;
    expected << "readme.txt";
    for (const QString& name : onDevice)
        expected << "Documents/" + name;
    expected.sort();
    QTRY_COMPARE_WITH_TIMEOUT(filesUnder(downloads), expected, kWait);
    for (const QString& name : onDevice)
        QCOMPARE(readLocal(downloads + "/Documents/" + name), m_sim.readDeviceFile(0, "Documents/" + name));
    QVERIFY(u.click(u.named("homeEntry")));
    QVERIFY(files().shows(QStringLiteral("Documents")));
}

// The save dialog's "Change" opens the folder chooser "Select Download Path": the
// folder selected there, not entered, is where the file goes.
void TestMainRoad::chooseTheDownloadFolder()
{
    WindowUser& u = user();
    const QString picked = m_local.filePath("picked");
    QVERIFY(QDir().mkpath(picked));
    QVERIFY(files().selectRow(QStringLiteral("hello.txt")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    WindowUser::answerNextChooser({picked});
    QVERIFY(u.click(u.await([&] { return u.withText(QStringLiteral("Change")); })));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->sdk->savePath(), picked, kWait);
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    QTRY_COMPARE_WITH_TIMEOUT(readLocal(picked + "/hello.txt"), m_sim.readDeviceFile(0, "hello.txt"), kWait);
}

// Copy To from the selection's tool bar: the picked folder gets a copy, the
// original stays.
void TestMainRoad::copyTo()
{
    WindowUser& u = user();
    QVERIFY(files().selectRow(QStringLiteral("hello.txt")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("copy"))));
    QVERIFY(pickFolder(QStringLiteral("Pictures")));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Pictures/hello.txt"), m_sim.readDeviceFile(0, "hello.txt"),
                              kWait);
    QVERIFY(m_sim.deviceFileExists(0, "hello.txt"));
    QVERIFY(files().openFolder(QStringLiteral("Pictures")));
    QTRY_VERIFY_WITH_TIMEOUT(files().row(QStringLiteral("hello.txt")), kWait);
    shot("copied");
    QVERIFY(files().backToTheRoot());
}

// A video plays until its picture is not black; a song until its position moves.
void TestMainRoad::playAVideoAndASong()
{
    WindowUser& u = user();
    QVERIFY(files().openFolder(QStringLiteral("Videos")));
    QVERIFY(u.doubleClick(u.await([&] { return files().row(QStringLiteral("Test pattern.mp4")); })));
    auto* player = qobject_cast<QQuickWindow*>(m_client->window->findChild<QObject*>("videoPlayer"));
    QVERIFY(player);
    QTRY_VERIFY_WITH_TIMEOUT(player->isVisible(), kWait);
    QObject* media = player->findChild<QObject*>("mediaPlayer");
    QVERIFY(media);
    QTRY_VERIFY_WITH_TIMEOUT(media->property("position").toLongLong() > 0, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 const QImage frame = player->grabWindow();
                                 for (int y = 0; y < frame.height(); y += 8)
                                     for (int x = 0; x < frame.width(); x += 8)
                                         if (qGray(frame.pixel(x, y)) > 40)
                                             return true;
                                 return false;
                             }()),
                             kWait);
    PageHost::shootWindow(player, QStringLiteral("e2e_video"));
    player->close();
    QVERIFY(files().backToTheRoot());

    QVERIFY(files().openFolder(QStringLiteral("Music")));
    QVERIFY(u.doubleClick(u.await([&] { return files().row(QStringLiteral("Scale.mp3")); })));
    QTRY_VERIFY_WITH_TIMEOUT(player->isVisible(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(media->property("position").toLongLong() >= 1, kWait);
    PageHost::shootWindow(player, QStringLiteral("e2e_music"));
    player->close();
    QVERIFY(files().backToTheRoot());
}

// A link made from the selection's tool bar shows on the device's link page,
// and opening it lists what it shares.
void TestMainRoad::createAndOpenAShareLink()
{
    WindowUser& u = user();
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(files().selectRow(QStringLiteral("notes.md")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("link"))));
    QVERIFY(u.type(u.awaitNamed("titleField"), QStringLiteral("trip notes")));
    shot("link_create");
    QVERIFY(u.click(u.named("okButton")));
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("titleField"), kWait);
    QVERIFY(files().backToTheRoot());

    QVERIFY(u.click(u.awaitNamed("hpEntry_extlink")));
    QQuickItem* link = u.await([&] { return u.withText(QStringLiteral("trip notes")); });
    QVERIFY(link);
    shot("links");
    QVERIFY(u.doubleClick(link));
    QTRY_VERIFY_WITH_TIMEOUT(u.withText(QStringLiteral("notes.md")), kWait);
    shot("link_open");
    QVERIFY(u.click(u.awaitNamed("hpEntry_all")));
    QVERIFY(files().shows(QStringLiteral("Documents")));
}

// The https address a link's Copy gives, on the command line of a second
// launch (handed over as the single-instance channel hands it): the window
// offers it on the received links page, and it opens with its code.
void TestMainRoad::secondLaunchOpensACopiedAddress()
{
    WindowUser& u = user();
    // A link of another account's folder, as its owner would pass it on.
    const QString code = QStringLiteral("k7Q2");
    const QJsonObject made = m_sim.control("sharelink/create", {{"deviceId", m_sim.deviceId(1)},
                                                                {"path", "/Documents"},
                                                                {"title", "Passed on"},
                                                                {"code", code}});
    const QString shareId = made.value("data").toObject().value("shareId").toString();
    QVERIFY2(!shareId.isEmpty(), QJsonDocument(made).toJson().constData());
    const QString copied = QStringLiteral("https://s.quorvella.net/share?shareId=%1&code=%2").arg(shareId, code);
    QVERIFY(m_client->addHandedOver(copied));
    // Opened with the code the address carries: nobody was asked for it.
    const auto tokenAsked = [&] {
        for (const QJsonValue request : m_sim.requests("deviceShareGetToken")) {
            const QJsonObject body =
                QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
            if (body.value("shareId").toString() == shareId)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(tokenAsked(), kWait);
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("Passed on")); }));
    QTRY_VERIFY_WITH_TIMEOUT(!user().busy(), kWait);
    shot("link_from_second_launch_added");
    // Back to where the walk goes on: the device list, then the device's tab.
    QVERIFY(u.click(u.awaitNamed("devicesEntry")));
    QVERIFY(u.await([&] { return u.allNamed("deviceCell").size() == 2 ? u.named("deviceCell") : nullptr; }));
    QVERIFY(u.click(u.withProperty("deviceId", m_sim.deviceId(0))));
    QVERIFY(files().shows(QStringLiteral("Documents")));
}

// Settings from the user menu of the home tab: the cache size shows, the
// language switches the whole window at once (the device tab behind included),
// and "Browse" chooses the download folder that the next download uses.
void TestMainRoad::settings()
{
    WindowUser& u = user();
    QVERIFY(m_client->userMenu(QStringLiteral("Setting")));
    QQuickItem* size = u.awaitNamed("cachedSize");
    QVERIFY(size);
    QTRY_VERIFY(size->property("text").toString().contains(QRegularExpression("^[0-9.]+ ?[KMGT]?B$")));
    shot("settings");

    QVERIFY(u.click(u.named("languageChinese")));
    QTRY_VERIFY(u.withText(QStringLiteral("设置")));
    for (const char* english : {"Setting", "Download Path", "Browse", "Languages"})
        QVERIFY2(!u.texts().contains(english), english);
    shot("settings_chinese");
    QVERIFY(u.click(u.named("settingsOk")));
    QVERIFY(u.click(u.withProperty("deviceId", m_sim.deviceId(0))));
    QTRY_VERIFY(u.withText(QStringLiteral("全部")));
    shot("device_chinese");
    QVERIFY(m_client->userMenu(QStringLiteral("设置")));
    QVERIFY(u.click(u.awaitNamed("languageEnglish")));
    QTRY_VERIFY(u.withText(QStringLiteral("Setting")));
    QCOMPARE(QSettings(m_data.filePath("config.ini"), QSettings::IniFormat).value("Environment/Lang").toString(),
             QStringLiteral("en"));

    const QString chosen = m_local.filePath("chosen");
    QVERIFY(QDir().mkpath(chosen));
    WindowUser::answerNextChooser({chosen});
    QVERIFY(u.click(u.named("browseButton")));
    QTRY_COMPARE_WITH_TIMEOUT(u.named("downloadPathField")->property("text").toString(), chosen, kWait);
    QCOMPARE(QSettings(m_data.filePath("config.ini"), QSettings::IniFormat).value("Environment/DownPath").toString(),
             chosen);
    QVERIFY(u.click(u.named("settingsOk")));
    QTRY_VERIFY(!u.named("settingsOk"));

    // The next download goes there.
    QVERIFY(u.click(u.withProperty("deviceId", m_sim.deviceId(0))));
    QVERIFY(files().selectRow(QStringLiteral("hello.txt")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    QTRY_COMPARE_WITH_TIMEOUT(readLocal(chosen + "/hello.txt"), m_sim.readDeviceFile(0, "hello.txt"), kWait);
}

// Signed out, the client finds the second device on the local network and
// signs in to it with its local account: a wrong password is refused with
// the message for it, the right one opens the device.
void TestMainRoad::localLoginOnTheSecondDevice()
{
    WindowUser& u = user();
    // The question of the logout, answered with its own OK.
    QVERIFY(m_client->userMenu(QStringLiteral("Logout")));
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("Do you want to exit the current account?")); }));
    shot("logout_question");
    QVERIFY(u.click(m_client->find("sg_alert")->property("okButton").value<QQuickItem*>()));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("loginPage"), kWait);

    QVERIFY(u.click(u.awaitNamed("localAccountLink")));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("mainLayout"), kWait);
    // The first time, a note says what an offline account is; it fades out
    // and takes clicks until it has gone.
    QVERIFY(u.click(u.awaitNamed("localInfoKnow")));
    QTRY_VERIFY(!u.named("localAcountInfo"));
    QQuickItem* cell = u.await([&] {
        for (QQuickItem* c : u.allNamed("localDeviceCell")) {
            const QQuickItem* shownCell = c->parentItem();
            for (QQuickItem* i : PageHost::itemsUnder(const_cast<QQuickItem*>(shownCell))) {
                if (i->property("text").toString() == m_sim.deviceSn(1))
                    return c;
            }
        }
        return static_cast<QQuickItem*>(nullptr);
    });
    QVERIFY(cell);
    shot("local_devices");
    QVERIFY(u.click(cell));
    QVERIFY(u.type(u.awaitNamed("localAccountField"), m_sim.localAccount(1)));
    QVERIFY(u.type(u.named("localPasswordField"), QStringLiteral("not-the-password")));
    QVERIFY(u.click(u.named("localLoginButton")));
    QTRY_VERIFY_WITH_TIMEOUT(u.first([](QQuickItem* i) {
                                 return i->property("text").toString().contains(QLatin1String("incorrect"));
                             }),
                             kWait);
    shot("local_refused");
    // The wrong password goes with the field's clear button.
    QQuickItem* password = u.named("localPasswordField");
    QVERIFY(u.click(u.first([&](QQuickItem* i) {
        return WindowUser::isType(i, "SKIconButton") && password->isAncestorOf(i);
    })));
    QTRY_VERIFY(password->property("text").toString().isEmpty());
    QVERIFY(u.type(password, m_sim.localPassword(1)));
    QCOMPARE(u.named("localAccountField")->property("text").toString(), m_sim.localAccount(1));
    QCOMPARE(password->property("text").toString(), m_sim.localPassword(1));
    QVERIFY(u.click(u.named("localLoginButton")));
    QVERIFY(u.awaitNamed("homePage"));
    QVERIFY(u.await([&] { return files().row(QStringLiteral("Documents")); }));
    shot("local_device");
    // Signed in, with what the device's login reply said of the user and itself.
    ZandorilTab* tab = nullptr;
    for (ZandorilTab* t : m_client->window->findChildren<ZandorilTab*>()) {
        if (t->userService() && t->userService()->getCurrentDeviceInfo().deviceId == m_sim.deviceId(1))
            tab = t;
    }
    QVERIFY(tab);
    QVERIFY(tab->userService()->is_login());
    QCOMPARE(tab->userService()->getCurrentUserInfo().accessId, m_sim.accessId());
    QVERIFY(!tab->userService()->getCurrentUserInfo().wxUserName.isEmpty());
    QCOMPARE(tab->userService()->getCurrentDeviceInfo().localAT, m_sim.localAccount(1));
    QCOMPARE(tab->userService()->getCurrentDeviceInfo().atoCode, QStringLiteral("1"));
}

// Quit and start again: the login page comes back with the account that was
// remembered, and one click signs in without typing the password.
void TestMainRoad::quitAndStartAgain()
{
    QVERIFY(startClient());
    WindowUser& u = user();
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("loginPage"), kWait);
    QQuickItem* account = u.awaitNamed("accountField");
    QVERIFY(account);
    QCOMPARE(account->property("text").toString(), m_sim.demoPhone());
    QVERIFY(u.named("rememberBox")->property("checked").toBool());
    shot("remembered");
    QVERIFY(u.click(u.named("loginButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("mainLayout"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(u.allNamed("deviceCell").size(), 2, kWait);
}

QTEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
