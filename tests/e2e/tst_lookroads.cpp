// How the client's real window looks on the roads a user takes, against the
// test device server under Xvfb, at the window's smallest size (1000 by 650):
// what a dialog says lies inside it, a modal shade dims everything under it,
// a disabled menu entry looks disabled, the viewers open inside the screen.
// Driven only by clicks, keys and answered dialogs, as tst_mainroad is;
// screenshots of each step go to $ZR_TEST_ARTIFACTS (lookroad_*.png).
#include "roadclient.h"

#include "contrast.h"
#include "devicesimfixture.h"

#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

} // namespace

class TestLookRoads : public RoadTest {
    Q_OBJECT
public:
    TestLookRoads()
        : RoadTest(QStringLiteral("lookroad_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void theQrPanelSaysWhatHappened();
    void signIn();
    void viewersOpenInsideTheScreen();
    void disabledMenuEntriesLookDisabled();
    void shadesDimEverythingUnderThem();
    void confirmationsShowWholeAndCentred_data();
    void confirmationsShowWholeAndCentred();

private:
    // The window as it is drawn now.
    QImage grab();
    bool switchLanguage(const char* languageButton, const QString& settingTitle);
    // Clicks the open dialog's own Cancel (in either language): the only one shown.
    bool cancelDialog();
};

void TestLookRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(pointClient(m_local.path()));
    QVERIFY(startClient());
}

void TestLookRoads::cleanup()
{
    stepEnded();
}

void TestLookRoads::cleanupTestCase()
{
    endRoad();
}

namespace {

// How bright a point is, as its grey value.
int grey(const QImage& image, const QPoint& at)
{
    return qGray(image.pixel(at));
}

// The lightest and the darkest grey value of a part of the image.
std::pair<int, int> greyRange(const QImage& image, const QRect& part)
{
    int lightest = 0;
    int darkest = 255;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    }
    return {lightest, darkest};
}

QRect sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

QQuickItem* ancestorOfType(QQuickItem* item, const char* type)
{
    for (QQuickItem* i = item; i; i = i->parentItem()) {
        if (i->inherits(type))
            return i;
    }
    return nullptr;
}

} // namespace

bool TestLookRoads::cancelDialog()
{
    WindowUser& u = user();
    return u.click(u.first([&](QQuickItem* i) {
        const QString text = i->property("text").toString();
        return WindowUser::isType(i, "SKButton")
            && (text == QLatin1String("Cancel") || text == QStringLiteral("\u53d6\u6d88"));
    }));
}

QImage TestLookRoads::grab()
{
    user().drawn();
    return m_client->window->grabWindow();
}

// The language from Settings in the user menu of the home tab, then back to
// the device's tab.
bool TestLookRoads::switchLanguage(const char* languageButton, const QString& settingTitle)
{
    WindowUser& u = user();
    return m_client->userMenu(settingTitle) && u.click(u.awaitNamed(QLatin1String(languageButton)))
        && u.click(u.awaitNamed("settingsOk")) && QTest::qWaitFor([&] { return !u.named("settingsOk"); }, kWait)
        && u.click(u.await([&] { return u.withProperty("deviceId", m_sim.deviceId(0)); }));
}

// The QR panel says what happened to the code in plain words: the phone
// cancelled the sign-in, or the code expired.
void TestLookRoads::theQrPanelSaysWhatHappened()
{
    WindowUser& u = user();
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("loginPage"), kWait);
    QQuickItem* qr = u.awaitNamed("qrCodeView");
    QVERIFY(qr);
    QTRY_VERIFY_WITH_TIMEOUT(qr->property("hasPicture").toBool(), kWait);
    QCOMPARE(m_sim.control("qr/cancel").value("code").toInt(), 1);
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("Sign-in was cancelled on the phone")); }));
    shot("qr_cancelled");
    QVERIFY(u.click(u.named("scanTimeoutView")));
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("scanTimeoutView") && qr->property("hasPicture").toBool(), kWait);
    QCOMPARE(m_sim.control("qr/expire").value("code").toInt(), 1);
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("This QR code has expired")); }));
    shot("qr_expired");
}

// Signed in with the account, the device opened, the window at its smallest.
void TestLookRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QTRY_COMPARE_WITH_TIMEOUT(user().allNamed("deviceCell").size(), 1, kWait);
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    m_client->window->resize(m_client->window->minimumSize());
    QTRY_COMPARE_WITH_TIMEOUT(m_client->window->size(), QSize(1000, 650), kWait);
    QVERIFY(files().settled());
    shot("device");
}

// The picture viewer and the player open whole inside the screen that shows
// the main window, the main window low on it, and also after the user left
// them partly below the screen's edge the time before.
void TestLookRoads::viewersOpenInsideTheScreen()
{
    WindowUser& u = user();
    const FilePages& f = files();
    QQuickWindow* main = m_client->window;
    const QRect area = main->screen()->availableGeometry();
    const QPoint low(area.left() + 100, area.bottom() + 1 - main->frameGeometry().height());
    main->setFramePosition(low);
    QTRY_COMPARE_WITH_TIMEOUT(main->framePosition(), low, kWait);
    const auto where = [&](QWindow* w) {
        return QStringLiteral("%1 at %2,%3 %4x%5 on %6,%7 %8x%9")
            .arg(w->objectName()).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
            .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    };
    // Opens the file of that row twice: the second time after the window was
    // dragged down past the screen's edge and closed.
    const auto openTwice = [&](const QString& folder, const QString& file, const char* window) {
        QVERIFY(f.openFolder(folder));
        QQuickWindow* shown = nullptr;
        for (int time = 0; time < 2; ++time) {
            QVERIFY(u.doubleClick(u.await([&] { return f.row(file); })));
            shown = qobject_cast<QQuickWindow*>(main->findChild<QObject*>(QLatin1String(window)));
            QVERIFY(shown);
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            // Its size once the window has settled it (the player a moment after it shows).
            QTRY_COMPARE_WITH_TIMEOUT(shown->size(), QSize(980, 670), kWait);
            QVERIFY2(area.contains(shown->frameGeometry()), qPrintable(where(shown)));
            if (time == 0) {
                const QPoint dragged(area.left() + 50, area.bottom() - 300);
                shown->setFramePosition(dragged);
                QTRY_COMPARE_WITH_TIMEOUT(shown->framePosition(), dragged, kWait);
                shown->close();
                QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), kWait);
            }
        }
        PageHost::shootWindow(shown, QStringLiteral("lookroad_") + QLatin1String(window));
        shown->close();
        QVERIFY(f.backToTheRoot());
    };
    openTwice(QStringLiteral("Pictures"), QStringLiteral("Family.jpg"), "picturePreview");
    if (QTest::currentTestFailed())
        return;
    openTwice(QStringLiteral("Videos"), QStringLiteral("Test pattern.mp4"), "videoPlayer");
    if (QTest::currentTestFailed())
        return;
    main->setFramePosition(area.topLeft());
    QTRY_COMPARE_WITH_TIMEOUT(main->framePosition(), area.topLeft(), kWait);
}

// In a file's context menu an entry that cannot be chosen looks unlike one
// that can, and both stay legible: the one in the text colour, the other in
// a lighter grey.
void TestLookRoads::disabledMenuEntriesLookDisabled()
{
    WindowUser& u = user();
    const FilePages& f = files();
    QVERIFY(f.selectRow(QStringLiteral("hello.txt")));
    QVERIFY(f.addToSelection(QStringLiteral("Documents")));
    QVERIFY(u.click(f.row(QStringLiteral("hello.txt")), Qt::RightButton));
    const auto entry = [&](const QString& text) {
        return u.await([&]() -> QQuickItem* {
            QQuickItem* item =
                u.first([&](QQuickItem* i) { return WindowUser::isType(i, "MenuBaseItem") && i->property("text") == text; });
            QQuickItem* menuList = item ? item->parentItem() : nullptr;
            // Laid out inside the menu.
            if (!item || !menuList || item->mapToItem(menuList, QPointF(0, item->height())).y() > menuList->height() + 1)
                return nullptr;
            return item;
        });
    };
    QQuickItem* open = entry(QStringLiteral("Open"));
    QQuickItem* rename = entry(QStringLiteral("Rename"));
    QVERIFY(open && rename);
    QVERIFY(open->isEnabled());
    QVERIFY(!rename->isEnabled());
    const QImage image = grab();
    shot("menu");
    const double enabled = Contrast::ofPart(image, sceneRect(open));
    const double disabled = Contrast::ofPart(image, sceneRect(rename));
    qInfo("contrast of an enabled entry %.2f, of a disabled one %.2f", enabled, disabled);
    // Readable text (4.5:1) both, and a disabled entry clearly paler.
    QVERIFY2(enabled >= 4.5, qPrintable(QString::number(enabled)));
    QVERIFY2(disabled >= 4.5, qPrintable(QString::number(disabled)));
    QVERIFY2(enabled >= 1.8 * disabled, qPrintable(QStringLiteral("%1 against %2").arg(enabled).arg(disabled)));
    // A click beside the menu closes it (on the tab bar's empty part).
    QTest::mouseClick(m_client->window, Qt::LeftButton, Qt::NoModifier, QPoint(700, 12));
    QTRY_VERIFY_WITH_TIMEOUT(!u.first([](QQuickItem* i) { return WindowUser::isType(i, "MenuBaseItem"); }), kWait);
}

// Every modal dialog dims the whole window by the one shade of the theme:
// the pages, the tab bar and the floating copy notice under it alike; no
// word of the page peeks out beside the safe box's first dialog.
void TestLookRoads::shadesDimEverythingUnderThem()
{
    WindowUser& u = user();
    const FilePages& f = files();
    QQuickItem* notice = u.await([&] {
        QQuickItem* failed = u.named(QStringLiteral("copyFailed"));
        return failed ? failed->parentItem() : nullptr;
    });
    QVERIFY(notice);
    const QRect noticeRect = sceneRect(notice);
    const QPoint noticePoint(noticeRect.right() - 5, noticeRect.center().y());
    const QPoint tabBar(700, 12);
    const QPoint list(960, 580);
    // Dimmed by the theme's shade (black at 0.3): a grey value falls to 0.7 of
    // what it was, wherever it is.
    const auto dimmed = [&](const QImage& before, const QImage& after, const QPoint& at) {
        const double ratio = double(grey(after, at)) / std::max(1, grey(before, at));
        return qAbs(ratio - 0.7) < 0.04;
    };
    const auto check = [&](const char* name, const std::function<bool()>& open, const std::function<bool()>& close) {
        QVERIFY(f.selectRow(QStringLiteral("hello.txt")));
        const QImage before = grab();
        QVERIFY2(open(), name);
        QImage after;
        const bool allDimmed = QTest::qWaitFor([&] {
            after = grab();
            return dimmed(before, after, noticePoint) && dimmed(before, after, tabBar) && dimmed(before, after, list);
        }, 5000);
        shot(QStringLiteral("shade_") + QLatin1String(name));
        QVERIFY2(allDimmed, qPrintable(QStringLiteral("%1: notice %2 -> %3, tab bar %4 -> %5, list %6 -> %7")
                                           .arg(QLatin1String(name))
                                           .arg(grey(before, noticePoint)).arg(grey(after, noticePoint))
                                           .arg(grey(before, tabBar)).arg(grey(after, tabBar))
                                           .arg(grey(before, list)).arg(grey(after, list))));
        QVERIFY2(close(), name);
    };
    // The picker of Copy To, the question where downloads go, the choice of
    // users to share with.
    check("copy_to", [&] { return u.click(f.toolButton(QStringLiteral("copy"))) && u.awaitNamed("pickerOk"); }, [&] { return cancelDialog(); });
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("pickerOk"), kWait);
    check("save", [&] { return u.click(f.toolButton(QStringLiteral("download"))) && u.awaitNamed("downFolderOk"); },
          [&] { return cancelDialog(); });
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("downFolderOk"), kWait);
    check("share", [&] { return u.click(f.toolButton(QStringLiteral("share"))) && u.awaitNamed("shareFileAlert"); },
          [&] { return cancelDialog(); });
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("shareFileAlert"), kWait);

    // The safe box's first password: its welcome line runs out beside the
    // dialog, under the shade like the rest.
    QVERIFY(u.click(u.awaitNamed("hpEntry_safeBox")));
    QQuickItem* startup = u.awaitNamed("startupButton");
    QVERIFY(startup);
    QQuickItem* welcome = u.withText(QStringLiteral("Welcome to the safe box"));
    QVERIFY(welcome);
    const QRect welcomeRect = sceneRect(welcome);
    // The dialog is 380 wide in the window's middle: the line's end beside it.
    const QRect beside(QPoint(m_client->window->width() / 2 + 190 + 2, welcomeRect.top()),
                       QPoint(std::max(welcomeRect.right(), m_client->window->width() / 2 + 190 + 12), welcomeRect.bottom()));
    const QImage before = grab();
    QVERIFY(u.click(startup));
    QVERIFY(u.awaitNamed("firstPassword"));
    QImage after;
    const bool allDimmed = QTest::qWaitFor([&] {
        after = grab();
        return dimmed(before, after, noticePoint) && dimmed(before, after, tabBar);
    }, 5000);
    shot("shade_safe_box");
    QVERIFY2(allDimmed, qPrintable(QStringLiteral("notice %1 -> %2, tab bar %3 -> %4")
                                       .arg(grey(before, noticePoint)).arg(grey(after, noticePoint))
                                       .arg(grey(before, tabBar)).arg(grey(after, tabBar))));
    // Beside the dialog only the shaded page: no letter of the line peeks out.
    const auto [lightest, darkest] = greyRange(after, beside);
    QVERIFY2(lightest - darkest <= 8, qPrintable(QStringLiteral("beside the dialog greys from %1 to %2")
                                                    .arg(darkest).arg(lightest)));
    QVERIFY(cancelDialog());
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("firstPassword"), kWait);
    QVERIFY(f.openHomeEntry(QStringLiteral("all")) && f.shows(QStringLiteral("Documents")));
}

void TestLookRoads::confirmationsShowWholeAndCentred_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("labels");     // the home menu's entry of labels
    QTest::addColumn<QString>("countColumn"); // the label list's third column
    QTest::newRow("en") << "en" << "Tag" << "Number";
    QTest::newRow("zh_CN") << "zh_CN" << QStringLiteral("\u6807\u7b7e") << QStringLiteral("\u6570\u91cf");
}

// At the window's smallest size, in both languages, the question of deleting
// a label and of deleting a file shows whole inside its dialog, above its
// buttons, and the dialog stands in the window's middle. The label list
// heads its file counts as counts.
void TestLookRoads::confirmationsShowWholeAndCentred()
{
    QFETCH(QString, language);
    QFETCH(QString, countColumn);
    WindowUser& u = user();
    const FilePages& f = files();
    if (language == QLatin1String("zh_CN"))
        QVERIFY(switchLanguage("languageChinese", QStringLiteral("Setting")));
    const QRectF window(0, 0, m_client->window->width(), m_client->window->height());
    const auto inside = [&](QQuickItem* text, qreal textHeight, QQuickItem* dialog, QQuickItem* buttons) {
        const QRectF shown = text->mapRectToScene(QRectF(0, 0, text->width(), textHeight));
        const QRectF box = dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height()));
        const QRectF bar = buttons->mapRectToScene(QRectF(0, 0, buttons->width(), buttons->height()));
        const QString where = QStringLiteral("text %1..%2, dialog %3..%4 centred at %5,%6, buttons from %7")
                                  .arg(shown.top()).arg(shown.bottom()).arg(box.top()).arg(box.bottom())
                                  .arg(box.center().x()).arg(box.center().y()).arg(bar.top());
        qInfo().noquote() << where;
        return box.contains(shown) && shown.bottom() <= bar.top() && window.contains(box)
            && qAbs(box.center().x() - window.center().x()) <= 1 && qAbs(box.center().y() - window.center().y()) <= 1;
    };

    // A label: made from the empty list's invitation when there is none.
    QVERIFY(f.openHomeEntry(QStringLiteral("tag")));
    QVERIFY(u.await([&]() -> QQuickItem* {
        return f.rows().isEmpty() ? u.named(QStringLiteral("noLabels")) : f.rows().first();
    }));
    if (f.rows().isEmpty()) {
        QVERIFY(u.click(u.named(QStringLiteral("noLabels"))));
        QQuickItem* yes = u.await([&] {
            return u.first([](QQuickItem* i) { return i->metaObject()->indexOfProperty("yesButton") >= 0; });
        });
        QVERIFY(yes);
        QVERIFY(u.click(yes->property("yesButton").value<QQuickItem*>()));
    }
    QVERIFY(u.await([&]() -> QQuickItem* { return f.rows().isEmpty() ? nullptr : f.rows().first(); }));
    QVERIFY(u.withText(countColumn));
    QVERIFY(!u.withText(language == QLatin1String("en") ? QStringLiteral("Size") : QStringLiteral("\u5927\u5c0f")));
    QVERIFY(u.click(f.rows().first()));
    QVERIFY(u.click(f.toolButton(QStringLiteral("delete"))));
    // The question in the dialog's own words.
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/zandoril_ui_") + language));
    const QString question = catalogue.translate("PG_DataPanel", "Are you sure delete %1 labels?").arg(1);
    QQuickItem* body = u.await([&] { return u.withText(question); });
    QVERIFY2(body, qPrintable(question));
    QQuickItem* dialog = ancestorOfType(body, "QQuickPopupItem");
    QVERIFY(dialog);
    QQuickItem* buttons = u.first([&](QQuickItem* i) {
        return dialog->isAncestorOf(i) && i->metaObject()->indexOfProperty("yesButton") >= 0;
    });
    QVERIFY(buttons);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->opacity(), 1.0, kWait);
    shot(QStringLiteral("label_delete_") + language);
    QVERIFY(inside(body, body->implicitHeight(), dialog, buttons));
    QVERIFY(cancelDialog());
    QTRY_VERIFY_WITH_TIMEOUT(!u.withText(question), kWait);

    // A file of the disk, to the recycle bin: the window's alert asks.
    QVERIFY(f.openHomeEntry(QStringLiteral("all")));
    QVERIFY(f.selectRow(QStringLiteral("hello.txt")));
    QVERIFY(u.click(f.toolButton(QStringLiteral("delete"))));
    QObject* alert = m_client->find("sg_alert");
    QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), kWait);
    const QString asked = alert->property("massage").toString();
    QQuickItem* message = u.withText(asked);
    QVERIFY(message);
    shot(QStringLiteral("file_delete_") + language);
    QVERIFY(inside(message, message->property("contentHeight").toReal(), message->parentItem(),
                   alert->property("okButton").value<QQuickItem*>()));
    QVERIFY(u.click(alert->property("cancelButton").value<QQuickItem*>()));
    QTRY_VERIFY_WITH_TIMEOUT(!alert->property("isShow").toBool(), kWait);
}

QTEST_MAIN(TestLookRoads)
#include "tst_lookroads.moc"
