// What the window says, and where, on roads a new user takes, in the client's
// real main window (qrc:/main.qml with the application object) against the
// test device server, under Xvfb, driven only by clicks, keys and the mouse
// resting: the transfer lists (a failed copy's notice over failed uploads, a
// finished row's tooltip, the bytes of a running upload through a reload),
// the failed copies' list and Escape, the safe box's first password, a
// success the device words in lower case, the buttons of Create share link,
// the device's share links page; then, switched to Chinese in Settings: that
// page's path bar at once, Qt's own file chooser, uploads that failed in
// English, the used size of the device's user, a refused security code and a
// wrong extraction code in the device's and the service's own words, asked
// for in Chinese. No count is worded without its number. Screenshots go to
// $ZR_TEST_ARTIFACTS (e2e_texts_*.png, e2e_texts_failed_<step>.png).
#include "roadclient.h"

#include "contrast.h"
#include "devicesimfixture.h"

#include <QtCore/QElapsedTimer>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
// Uploads the device refuses for want of room: more rows than the list shows
// above the copy notice.
constexpr int kRefusedUploads = 14;
// A copy failure's code the client has no words for.
constexpr int kUnknownCopyCode = 7321;

QString text(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source);
}

QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What the QML engine and Qt said during the road, besides the test's log.
QStringList g_said;
QtMessageHandler g_previous = nullptr;

void hear(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg)
        g_said << message;
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

class TestTextRoads : public RoadTest {
    Q_OBJECT
public:
    TestTextRoads()
        : RoadTest(QStringLiteral("e2e_texts_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void signInAndOpenTheDevice();
    void runningUploadNeverShowsLessAfterARefresh();
    void copyNoticeHidesNoButtonOfTheRows();
    void copyFailuresCloseOnEscape();
    void unknownCopyFailureSaysItsCode();
    void safeBoxPasswordHasTheKeyboard();
    void deviceSuccessReadsAsASentence();
    void createShareLinkAsksOkFirst();
    void linksPageInEnglish();
    void switchToChinese();
    void linksPathBarFollowsTheLanguage();
    void unknownCopyFailureSaysItsCodeInChinese() { unknownCopyFailureSaysItsCode(); }
    void picturesCountAsTheyLoad();
    void qtFileChooserSpeaksChinese();
    void failedUploadsSayWhyInChinese();
    void finishedRowTooltipAtThePointer();
    void usedSizeAndRefusedCodeInChinese();
    void wrongExtractionCodeInChinese();
    void noCountWithoutItsNumber();

private:
    bool typeCode(const QString& prompt, const QString& code);
    // The words of the first crumb of the device's share links page.
    QString linksCrumb() const;
    // Clicks the failed copy notice's Detail: the failed copies' list shows.
    bool openCopyFailures(QObject* dialog);

    // A link of the device's own with an extraction code.
    QString m_lockedShareId;
};

void TestTextRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(pointClient());
    // A copy the device ran by itself and could not finish: the notice says
    // so once the device is opened.
    const QJsonObject added = m_sim.control("copytask/add", {{"deviceId", m_sim.deviceId(0)},
                                                              {"from", "Documents/readme.txt"},
                                                              {"to", "Pictures"},
                                                              {"steps", 1},
                                                              {"fail", 1}});
    QCOMPARE(added.value("code").toInt(), 1);
    // Another, failed with a code the client has no words for.
    const QJsonObject unknown = m_sim.control("copytask/add", {{"deviceId", m_sim.deviceId(0)},
                                                                {"from", "Documents/readme.txt"},
                                                                {"to", "Pictures"},
                                                                {"steps", 1},
                                                                {"fail", 1},
                                                                {"failcode", kUnknownCopyCode}});
    QCOMPARE(unknown.value("code").toInt(), 1);
    const QJsonObject link = m_sim.control("sharelink/create", {{"deviceId", m_sim.deviceId(0)},
                                                                {"path", "/Documents"},
                                                                {"title", "Locked notes"},
                                                                {"code", "k7Q2"}});
    m_lockedShareId = link.value("data").toObject().value("shareId").toString();
    QVERIFY(!m_lockedShareId.isEmpty());
    g_previous = qInstallMessageHandler(hear);
    QVERIFY(startClient());
}

void TestTextRoads::cleanup()
{
    stepEnded();
}

void TestTextRoads::cleanupTestCase()
{
    endRoad();
    qInstallMessageHandler(g_previous);
}

bool TestTextRoads::typeCode(const QString& prompt, const QString& code)
{
    WindowUser& u = user();
    QQuickItem* pad = nullptr;
    if (!QTest::qWaitFor([&] {
            QQuickItem* shown = u.named("safeCodePrompt");
            pad = u.named("safeCodePad");
            return shown && shown->property("text") == prompt && pad && u.hasFocus(pad)
                && pad->property("num").toInt() == 0;
        }, kWait)
        || !u.ready(pad))
        return false;
    for (int i = 0; i < code.size(); ++i) {
        u.key(Qt::Key(Qt::Key_0 + code.at(i).digitValue()));
        if (i + 1 < code.size() && !QTest::qWaitFor([&] { return pad->property("num").toInt() == i + 1; }, kWait))
            return false;
    }
    return true;
}

QString TestTextRoads::linksCrumb() const
{
    const WindowUser& u = m_client->user;
    QQuickItem* crumbs = u.named(QStringLiteral("crumbList"));
    if (!crumbs)
        return QStringLiteral("(no crumbs)");
    for (QQuickItem* item : u.shown()) {
        if (item->inherits("QQuickText") && crumbs->isAncestorOf(item) && item->property("text") != QLatin1String(" > "))
            return item->property("text").toString();
    }
    return QString();
}

bool TestTextRoads::openCopyFailures(QObject* dialog)
{
    WindowUser& u = user();
    return dialog && u.click(u.awaitNamed("copyFailedText"))
        && QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, kWait)
        && u.await([&]() -> QQuickItem* {
               QQuickItem* retry = u.named("copyFailRetry");
               return retry && FilePages::inView(retry) ? retry : nullptr;
           });
}

void TestTextRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// Files the device has no room for stay in the upload list, failed, each with
// its start and delete buttons; the notice of the failed copy, over the
// list's lower right, covers none of them: every button takes its click.
void TestTextRoads::copyNoticeHidesNoButtonOfTheRows()
{
    WindowUser& u = user();
    QQuickItem* notice = u.await([&]() -> QQuickItem* {
        QQuickItem* failed = u.named("copyFailed");
        return failed ? u.named("fileCopyView") : nullptr;
    });
    QVERIFY(notice);

    DeviceSimFixture::Fault full = DeviceSimFixture::Fault::replyCode(QString(), 2014, -1);
    full.path = QStringLiteral("/netsdk/upload/create");
    QVERIFY(m_sim.scriptFault(full));
    QStringList picked;
    for (int i = 0; i < kRefusedUploads; ++i) {
        const QString path = m_local.filePath(QStringLiteral("full/file%1.bin").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(writeLocal(path, pattern(2000 + i, 'f')));
        picked << path;
    }
    QVERIFY(writeLocal(m_local.filePath("full/box/one.txt"), "one"));
    QVERIFY(writeLocal(m_local.filePath("full/box/two.txt"), "two"));
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(u.click(u.awaitNamed("uploadMenu")));
    WindowUser::answerNextChooser(picked);
    QVERIFY(u.click(u.awaitNamed("upFileEntry")));
    QVERIFY(files().pick(QString(), QStringLiteral("Documents")));
    QVERIFY(u.click(u.awaitNamed("uploadMenu")));
    WindowUser::answerNextChooser({m_local.filePath("full/box")});
    QVERIFY(u.click(u.awaitNamed("upFolderEntry")));
    QVERIFY(files().pick(QString(), QStringLiteral("Documents")));

    QVERIFY(openTransfers("ts_tab_upload"));
    QTRY_VERIFY_WITH_TIMEOUT(queueRows().size() >= 10, kWait);
    // Every row failed: each shows its start button.
    QTRY_VERIFY_WITH_TIMEOUT(u.allNamed("ts_row_start").size() == queueRows().size(), kWait);
    QVERIFY(notice->isVisible());
    QVERIFY(u.drawn());
    shot("copy_notice_over_failed_rows");
    const QRectF covered = sceneRect(notice);
    int seen = 0;
    int rowsInView = 0;
    for (QQuickItem* row : queueRows()) {
        if (!FilePages::inView(row))
            continue;
        ++rowsInView;
        for (const char* name : {"ts_row_start", "ts_row_delete"}) {
            for (QQuickItem* button : u.allNamed(QLatin1String(name))) {
                if (!row->isAncestorOf(button) || !FilePages::inView(button))
                    continue;
                ++seen;
                QVERIFY2(!sceneRect(button).intersects(covered),
                         qPrintable(QStringLiteral("%1 of %2 lies under the notice")
                                        .arg(QLatin1String(name), row->property("fileName").toString())));
            }
        }
    }
    // The list runs on past its lower edge, so rows reach the notice's height
    // unless the list ends above it; each row in view keeps both its buttons
    // in view.
    QVERIFY2(rowsInView > 0 && rowsInView < queueRows().size(), qPrintable(QString::number(rowsInView)));
    QCOMPARE(seen, 2 * rowsInView);
    QVERIFY(m_sim.clearFaults());
}

// The failed copy's notice > Detail: the copies the device could not finish,
// over the window. Escape closes the list, when it has just opened and again
// after a row was ticked. Its "Batch retry", disabled while nothing is
// ticked, is grey and legible as drawn (4.5:1 at least), unlike the blue it
// turns once a row is ticked.
void TestTextRoads::copyFailuresCloseOnEscape()
{
    WindowUser& u = user();
    QObject* dialog = m_client->find("copyFailList");
    QVERIFY(dialog);
    QVERIFY(openCopyFailures(dialog));
    QQuickItem* retry = u.awaitNamed("copyBatchTry");
    QVERIFY(retry);
    QVERIFY(!retry->isEnabled());
    QVERIFY(u.drawn());
    shot("copy_failures");
    const QImage image = m_client->window->grabWindow();
    QQuickItem* words = nullptr;
    for (QQuickItem* item : u.shown()) {
        if (item->inherits("QQuickText") && retry->isAncestorOf(item))
            words = item;
    }
    QVERIFY(words);
    const qreal scale = image.devicePixelRatio();
    const auto pixels = [scale](const QRectF& r) {
        return QRect((r.topLeft() * scale).toPoint(), (r.size() * scale).toSize());
    };
    const QRgb fill = Contrast::fillOf(image, pixels(sceneRect(retry)).adjusted(3, 3, -3, -3));
    const double legible = Contrast::ofText(image, pixels(sceneRect(words)), fill);
    QVERIFY2(legible >= 4.5, qPrintable(QStringLiteral("Batch retry disabled: %1:1 on %2")
                                            .arg(legible, 0, 'f', 2).arg(QColor(fill).name())));
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("opened").toBool(), kWait);

    QVERIFY(openCopyFailures(dialog));
    QQuickItem* rows = u.awaitNamed("copyFailRows");
    QVERIFY(rows);
    QVERIFY(u.click(u.await([&]() -> QQuickItem* {
        QQuickItem* row = u.first([&](QQuickItem* i) {
            return i->parentItem() && rows->isAncestorOf(i) && i->inherits("QQuickRectangle") && i->height() == 50;
        });
        return row && FilePages::inView(row) ? row : nullptr;
    })));
    QTRY_VERIFY_WITH_TIMEOUT(retry->isEnabled(), kWait);
    QVERIFY(u.drawn());
    const QImage ticked = m_client->window->grabWindow();
    const QRgb enabledFill = Contrast::fillOf(ticked, pixels(sceneRect(retry)).adjusted(3, 3, -3, -3));
    QVERIFY2(Contrast::ratio(fill, enabledFill) >= 1.5,
             qPrintable(QColor(fill).name() + QLatin1String(" against ") + QColor(enabledFill).name()));
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("opened").toBool(), kWait);
}

// The failed copies' list: the copy the device failed with a code the client
// has no words for says that the copy failed and the code, in the window's
// language.
void TestTextRoads::unknownCopyFailureSaysItsCode()
{
    WindowUser& u = user();
    const bool chinese = m_client->sdk->property("language").toString() == QLatin1String("zh_CN");
    const QString said = (chinese ? QStringLiteral("复制失败：设备未能完成此请求（代码 %1）。")
                                  : QStringLiteral("Copy failed: the device could not carry out this request (code %1)."))
                             .arg(kUnknownCopyCode);
    QObject* dialog = m_client->find("copyFailList");
    QVERIFY(openCopyFailures(dialog));
    QQuickItem* reason = u.await([&]() -> QQuickItem* {
        QQuickItem* rows = u.named("copyFailRows");
        return rows ? u.first([&](QQuickItem* i) {
            return i->inherits("QQuickText") && rows->isAncestorOf(i) && i->property("text").toString() == said;
        })
                    : nullptr;
    });
    QVERIFY(u.drawn());
    shot(QStringLiteral("copy_unknown_code_") + (chinese ? "zh" : "en"));
    if (!reason) {
        QStringList texts;
        for (QQuickItem* i : u.shown()) {
            if (i->inherits("QQuickText") && u.named("copyFailRows")->isAncestorOf(i))
                texts << i->property("text").toString();
        }
        QFAIL(qPrintable(QStringLiteral("no row says \"%1\"; the rows say: %2").arg(said, texts.join(" | "))));
    }
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("opened").toBool(), kWait);
}

// Home > Safe box, first time: its password dialog opens with the keyboard in
// the first field; the digits typed land there. Cancelled.
void TestTextRoads::safeBoxPasswordHasTheKeyboard()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(u.click(u.awaitNamed("hpEntry_safeBox")));
    QVERIFY(u.click(u.awaitNamed("startupButton")));
    QQuickItem* first = u.awaitNamed("firstPassword");
    QVERIFY(first);
    QTRY_VERIFY_WITH_TIMEOUT(u.hasFocus(first), kWait);
    shot("safe_box_password");
    for (const Qt::Key digit : {Qt::Key_1, Qt::Key_3, Qt::Key_5})
        u.key(digit);
    QTRY_COMPARE_WITH_TIMEOUT(first->property("text").toString(), QStringLiteral("135"), kWait);
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("firstPassword"), kWait);
    QVERIFY(files().openHomeEntry(QStringLiteral("all")));
}

// An upload under way: the refresh button reads the list again from the
// database, which keeps a running row's bytes only now and then; the row
// never shows fewer bytes than it showed before.
void TestTextRoads::runningUploadNeverShowsLessAfterARefresh()
{
    WindowUser& u = user();
    DeviceSimFixture::Fault slow;
    slow.path = QStringLiteral("/netsdk/upload/chunk");
    slow.delayMs = 300;
    slow.count = 40;
    QVERIFY(m_sim.scriptFault(slow));
    const QByteArray big = pattern(12 * 1024 * 1024, 'p');
    QVERIFY(writeLocal(m_local.filePath("slow/big.bin"), big));
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(u.click(u.awaitNamed("uploadMenu")));
    WindowUser::answerNextChooser({m_local.filePath("slow/big.bin")});
    QVERIFY(u.click(u.awaitNamed("upFileEntry")));
    QVERIFY(files().pick(QString(), QStringLiteral("Documents")));
    QVERIFY(openTransfers("ts_tab_upload"));
    const auto shownBytes = [&]() -> qint64 {
        for (QQuickItem* row : queueRows()) {
            if (row->property("fileName").toString() == QLatin1String("big.bin"))
                return row->property("writeSize").toLongLong();
        }
        return -1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shownBytes() >= 3 * 1024 * 1024, kWait);
    qint64 before = shownBytes();
    QVERIFY(u.click(u.named("ts_refresh")));
    QElapsedTimer watched;
    watched.start();
    while (watched.elapsed() < 2000) {
        const qint64 now = shownBytes();
        if (now >= 0) {
            QVERIFY2(now >= before, qPrintable(QStringLiteral("%1 after %2").arg(now).arg(before)));
            before = now;
        }
        QTest::qWait(20);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, "Documents/big.bin").size(), big.size(), kWait);
    QVERIFY(m_sim.clearFaults());
}

// Device Manager > Users > a bind request > Agree: the device words its
// answer in lower case ("bind request approved"); the toast reads it as a
// sentence, as it does a failure.
void TestTextRoads::deviceSuccessReadsAsASentence()
{
    WindowUser& u = user();
    QVERIFY(m_client->openDeviceManager());
    QVERIFY(u.click(u.awaitNamed("userManagerTab")));
    QVERIFY(u.click(u.awaitNamed("userMenu0")));
    QQuickItem* tao = u.await([&] {
        return u.first([](QQuickItem* i) { return i->objectName() == "userCell" && i->property("name") == "Tao"; });
    });
    QVERIFY(tao);
    QVERIFY(u.click(tao));
    const QString toast = m_client->toasts->firstAfter([&] { return u.click(u.awaitNamed("agreeButton")); });
    shot("bind_approved");
    QCOMPARE(toast, QStringLiteral("success: Bind request approved."));
}

// A file's menu > Create share link: OK stands before Cancel, as in every
// other dialog.
void TestTextRoads::createShareLinkAsksOkFirst()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(files().shows(QStringLiteral("Documents")));
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(files().selectRow(QStringLiteral("readme.txt")));
    QVERIFY(u.click(files().row(QStringLiteral("readme.txt")), Qt::RightButton));
    QVERIFY(u.click(files().menuEntry(text("AllRightMenu", "Create Extlink"))));
    QObject* dialog = m_client->find("createExtlinkAlert");
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), kWait);
    auto* content = dialog->property("contentItem").value<QQuickItem*>();
    QVERIFY(content);
    QQuickItem* ok = dialog->property("okButton").value<QQuickItem*>();
    QQuickItem* cancel =
        u.first([&](QQuickItem* i) { return i->objectName() == "cancelButton" && content->isAncestorOf(i); });
    QVERIFY(ok && cancel);
    QVERIFY(u.drawn());
    shot("create_share_link");
    const QString where =
        QStringLiteral("OK at %1, Cancel at %2").arg(sceneRect(ok).left()).arg(sceneRect(cancel).left());
    QVERIFY2(sceneRect(ok).right() <= sceneRect(cancel).left(), qPrintable(where));
    QVERIFY(u.click(cancel));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("opened").toBool(), kWait);
    QVERIFY(files().backToTheRoot());
}

// Home > Share links: the device's own links, under a path bar that starts
// at the page's name.
void TestTextRoads::linksPageInEnglish()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(u.click(u.awaitNamed("hpEntry_extlink")));
    QVERIFY(u.awaitNamed("myExtlinkPage"));
    QTRY_COMPARE_WITH_TIMEOUT(linksCrumb(), text("ExtlinkBrowser", "Extlink"), kWait);
    QCOMPARE(linksCrumb(), QStringLiteral("Share Links"));
}

// Settings > Chinese, back in the device's tab.
void TestTextRoads::switchToChinese()
{
    WindowUser& u = user();
    QVERIFY(m_client->userMenu(QStringLiteral("Setting")));
    QVERIFY(u.click(u.awaitNamed("languageChinese")));
    QVERIFY(u.click(u.awaitNamed("settingsOk")));
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("settingsOk"), kWait);
    QVERIFY(u.click(u.await([&] { return u.withProperty("deviceId", m_sim.deviceId(0)); })));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->sdk->property("language").toString(), QStringLiteral("zh_CN"), kWait);
}

// The share links page left open in English reads Chinese at once: its path
// bar starts at the page's Chinese name. Then back to the files.
void TestTextRoads::linksPathBarFollowsTheLanguage()
{
    WindowUser& u = user();
    QVERIFY(u.awaitNamed("myExtlinkPage"));
    QVERIFY(u.drawn());
    shot("links_zh");
    QCOMPARE(linksCrumb(), QStringLiteral("\u5916\u94fe"));
    QCOMPARE(linksCrumb(), text("ExtlinkBrowser", "Extlink"));
    QVERIFY(files().openHomeEntry(QStringLiteral("all")));
}

// Home > Pictures: the device gives no total of its pictures, so the count
// under the list reads what was loaded, with "+" while more may come; the
// words of the count follow its number. Then back to the files.
void TestTextRoads::picturesCountAsTheyLoad()
{
    WindowUser& u = user();
    QVERIFY(files().openHomeEntry(QStringLiteral("photo")));
    QQuickItem* count = u.await([&] {
        return u.first([](QQuickItem* i) {
            return i->inherits("QQuickText") && i->parentItem() && WindowUser::isType(i->parentItem(), "CellStatusBar")
                && i->isVisible();
        });
    });
    QVERIFY(count);
    shot("pictures_count_zh");
    // "共8项，已加载8项，已选择0项", or "共60+项…" while more may come.
    static const QRegularExpression words(
        QStringLiteral("^\u5171\\d+\\+?\u9879\uff0c\u5df2\u52a0\u8f7d\\d+\u9879\uff0c\u5df2\u9009\u62e9\\d+\u9879$"));
    QVERIFY2(words.match(count->property("text").toString()).hasMatch(), qPrintable(count->property("text").toString()));
    QVERIFY(files().openHomeEntry(QStringLiteral("all")));
}

// Upload > Upload File opens the desktop's own chooser: its words ("Look in",
// "File name") are Chinese too. Cancelled.
void TestTextRoads::qtFileChooserSpeaksChinese()
{
    WindowUser& u = user();
    qunsetenv("ZR_CHOOSER_ANSWER");
    QVERIFY(u.click(u.awaitNamed("uploadMenu")));
    QVERIFY(u.click(u.awaitNamed("upFileEntry")));
    QFileDialog* chooser = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((chooser = [] {
                                 for (QWidget* w : QApplication::topLevelWidgets()) {
                                     if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                                         return d;
                                 }
                                 return static_cast<QFileDialog*>(nullptr);
                             }()) != nullptr,
                             kWait);
    auto* lookIn = chooser->findChild<QLabel*>(QStringLiteral("lookInLabel"));
    auto* fileName = chooser->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    QVERIFY(lookIn && fileName);
    chooser->grab().save(qEnvironmentVariable("ZR_TEST_ARTIFACTS", QStringLiteral("."))
                         + QStringLiteral("/e2e_texts_chooser_zh.png"));
    const QString words = lookIn->text() + fileName->text();
    chooser->reject();
    QVERIFY2(!words.contains(QLatin1String("Look in")) && !words.contains(QLatin1String("File name")),
             qPrintable(words));
    const auto chinese = [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; };
    QVERIFY2(std::any_of(words.cbegin(), words.cend(), chinese), qPrintable(words));
}

// The uploads refused in English, read now in Chinese: a file's row and the
// folder's failed files say why in the client's own Chinese words; Escape
// closes the failed files.
void TestTextRoads::failedUploadsSayWhyInChinese()
{
    WindowUser& u = user();
    const QString full = QStringLiteral("\u5b58\u50a8\u7a7a\u95f4\u5df2\u6ee1");
    QVERIFY(openTransfers("ts_tab_upload"));
    const auto failedFolder = [&]() -> QQuickItem* {
        for (QQuickItem* row : queueRows()) {
            if (row->property("fileType").toInt() == 5 && row->property("status").toInt() == 4)
                return row;
        }
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!queueRows().isEmpty(), kWait);
    // A file's row: the failure and why, apart by the Chinese comma.
    QQuickItem* first = queueRows().first();
    QQuickItem* said =
        u.first([&](QQuickItem* i) { return i->objectName() == "ts_status_text" && first->isAncestorOf(i); });
    QVERIFY(said);
    QTRY_COMPARE_WITH_TIMEOUT(said->property("text").toString(),
                              text("transfer", "Upload failed") + QStringLiteral("\uff0c") + full, kWait);
    // The mouse wheel down over the list until the folder's row is there, then
    // until it shows with the list at rest.
    QQuickItem* list = FilePages::listOf(queueRows().first());
    QVERIFY(list);
    QVERIFY(QTest::qWaitFor([&] {
        if (failedFolder())
            return true;
        if (!list->property("moving").toBool()) {
            files().turnWheel(list, true);
            u.drawn();
        }
        return false;
    }, kWait));
    const auto rowsSaid = [&] {
        QStringList said;
        for (QQuickItem* row : queueRows())
            said << QStringLiteral("%1 type %2 status %3 y %4")
                        .arg(row->property("fileName").toString())
                        .arg(row->property("fileType").toInt())
                        .arg(row->property("status").toInt())
                        .arg(row->y());
        return said.join(QStringLiteral("; "));
    };
    QVERIFY2(files().scrollIntoView(failedFolder), qPrintable(rowsSaid()));
    QQuickItem* folder = failedFolder();
    QVERIFY(folder && FilePages::inView(folder));
    QQuickItem* status =
        u.first([&](QQuickItem* i) { return i->objectName() == "ts_status" && folder->isAncestorOf(i); });
    QVERIFY(status);
    QVERIFY(u.click(status));
    QQuickItem* failed = u.awaitNamed("ts_fail_list");
    QVERIFY(failed);
    QQuickItem* reason = u.await([&] {
        return u.first([&](QQuickItem* i) {
            return i->inherits("QQuickText") && failed->isAncestorOf(i) && !i->property("text").toString().isEmpty()
                && i->property("color") == QVariant(QColor("#FF3B30"));
        });
    });
    QVERIFY(reason);
    shot("failed_details_zh");
    QCOMPARE(reason->property("text").toString(), full);
    // Escape closes the list, as it does every dialog.
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!failed->isVisible() || !u.named("ts_fail_list"), kWait);
}

// The Finished list: the mouse rests on a row; its tooltip shows where the
// pointer is, each line's label and value apart by the Chinese colon.
void TestTextRoads::finishedRowTooltipAtThePointer()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.awaitNamed("ts_tab_finish")));
    QQuickItem* row = u.await([&] {
        return u.first([](QQuickItem* i) {
            return WindowUser::isType(i, "TS_FinishCell") && i->property("fileName").toString() == "big.bin";
        });
    });
    QVERIFY(row);
    QVERIFY(u.ready(row));
    const QPoint at = row->mapToScene(QPointF(row->width() / 3, row->height() / 2)).toPoint();
    QTest::mouseMove(u.window, at - QPoint(0, int(row->height())));
    QTest::mouseMove(u.window, at);
    QObject* tip = row->findChild<QObject*>(QStringLiteral("ts_finish_tip"));
    QVERIFY(tip);
    QTRY_VERIFY_WITH_TIMEOUT(tip->property("opened").toBool(), kWait);
    QVERIFY(u.drawn());
    shot("finished_tooltip_zh");
    auto* content = tip->property("contentItem").value<QQuickItem*>();
    QVERIFY(content);
    const QRectF shown = sceneRect(content->parentItem() ? content->parentItem() : content);
    const QString where = QStringLiteral("pointer %1,%2, tooltip %3,%4")
                              .arg(at.x()).arg(at.y()).arg(shown.left()).arg(shown.top());
    QVERIFY2(shown.top() >= at.y() && shown.top() <= at.y() + 40, qPrintable(where));
    QVERIFY2(shown.left() >= at.x() && shown.left() <= at.x() + 40, qPrintable(where));
    const QStringList lines = tip->property("text").toString().split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), text("TS_FinishCell", "fileName") + QStringLiteral("\uff1a") + QStringLiteral("big.bin"));
    QTest::mouseMove(u.window, QPoint(1, 1));
}

// Device Manager in Chinese: the user's used size follows a Chinese colon;
// a security code the device refuses is told in the device's own words
// (code 1012 means nothing of itself), in Chinese: the client asks the device
// for the user's language.
void TestTextRoads::usedSizeAndRefusedCodeInChinese()
{
    WindowUser& u = user();
    QVERIFY(m_client->openDeviceManager());
    const QString used = text("DeviceUserView", "user_size") + QStringLiteral("\uff1a");
    QQuickItem* line = u.await([&] {
        return u.first([&](QQuickItem* i) {
            return i->inherits("QQuickText") && i->property("text").toString().startsWith(used);
        });
    });
    shot("used_size_zh");
    QVERIFY2(line, qPrintable(u.texts().join(QStringLiteral(" | "))));

    QQuickItem* button = u.await([&]() -> QQuickItem* {
        QQuickItem* b = u.named("safeCodeButton");
        return b && b->property("text") == text("DeviceInfoPanel", "btn_set_safe_code") ? b : nullptr;
    });
    QVERIFY(u.click(button));
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input new safe code"), "1357"));
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input confirm safe code"), "1357"));
    QQuickItem* change = u.await([&]() -> QQuickItem* {
        QQuickItem* b = u.named("safeCodeButton");
        return b && b->property("text") == text("DeviceInfoPanel", "btn_safe_code") ? b : nullptr;
    });
    QVERIFY(change);
    QObject* toast = m_client->find("sg_toast");
    QTRY_VERIFY_WITH_TIMEOUT(!toast->property("show").toBool(), kWait);
    QVERIFY(u.click(change));
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input old safe code"), "0000"));
    QVERIFY(typeCode(text("SafeCodeAlertView", "Input new safe code"), "2468"));
    const QString said = m_client->toasts->firstAfter(
        [&] { return typeCode(text("SafeCodeAlertView", "Input confirm safe code"), "2468"); });
    shot("refused_code_zh");
    QCOMPARE(said, QStringLiteral("error: \u5b89\u5168\u7801\u9519\u8bef"));
}

// Home tab > Share links > Add: a link that asks for its extraction code, and
// a wrong code typed: the service's refusal reads Chinese, in the toast and
// under the code; the right code then opens it.
void TestTextRoads::wrongExtractionCodeInChinese()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.awaitNamed("homeButton")));
    QVERIFY(u.click(u.awaitNamed("extlinkEntry")));
    QVERIFY(u.click(u.awaitNamed("addButton")));
    QQuickItem* address = u.awaitNamed("urlArea");
    QVERIFY(address);
    QVERIFY(u.type(address, QStringLiteral("https://s.quorvella.net/share?shareId=") + m_lockedShareId));
    QObject* add = m_client->find("addExtlinkAlert");
    QVERIFY(add);
    QVERIFY(u.click(add->property("okButton").value<QQuickItem*>()));
    QObject* check = m_client->find("checkExtlinkAlert");
    QVERIFY(check);
    QTRY_VERIFY_WITH_TIMEOUT(check->property("opened").toBool(), kWait);
    QQuickItem* code = check->property("codeField").value<QQuickItem*>();
    QVERIFY(code);
    QVERIFY(u.type(code, QStringLiteral("zzzz")));
    const QString wrong = QStringLiteral("\u63d0\u53d6\u7801\u9519\u8bef");
    const QString said = m_client->toasts->firstAfter(
        [&] { return u.click(check->property("okButton").value<QQuickItem*>()); });
    shot("wrong_code_zh");
    QCOMPARE(said, QStringLiteral("info: ") + wrong);
    QTRY_COMPARE_WITH_TIMEOUT(check->property("message").toString(), wrong, kWait);
    QVERIFY(check->property("opened").toBool());
    // The wrong code is selected, the keyboard still in its field: the right
    // one is typed over it.
    QTRY_VERIFY_WITH_TIMEOUT(u.hasFocus(code), kWait);
    u.key(Qt::Key_A, Qt::ControlModifier);
    for (const char c : {'k', '7', 'Q', '2'})
        QTest::keyClick(u.window, c);
    QTRY_COMPARE_WITH_TIMEOUT(code->property("text").toString(), QStringLiteral("k7Q2"), kWait);
    QVERIFY(u.click(check->property("okButton").value<QQuickItem*>()));
    QTRY_VERIFY_WITH_TIMEOUT(!check->property("opened").toBool(), kWait);
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("Locked notes")); }));
}

// No count of the road was worded without its number (Qt says so when the
// number a counted text is given is not one).
void TestTextRoads::noCountWithoutItsNumber()
{
    const QStringList counts = g_said.filter(QStringLiteral("must be a number"));
    QVERIFY2(counts.isEmpty(), qPrintable(counts.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestTextRoads)
#include "tst_textroads.moc"
