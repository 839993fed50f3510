// What the window says, and that it can be read whole, on roads a user takes
// in the client's real main window (qrc:/main.qml with the application object)
// at 1000 px against the test device server, under Xvfb, driven only by
// clicks, keys and the pointer, in English and, switched to Chinese in
// Settings, in Chinese:
// - a received share link's page says what happened to each empty level: a
//   healthy empty folder (listed, then refreshed) is empty, a listing or an
//   opening the network dropped is the network, only a link that no longer
//   opens is dead, and a link the service refuses to open for another reason
//   says the service's words (or the code it gave) and that Refresh tries
//   again, which then lists it; after a listing empties the list, its head
//   box is clear and its Download bar gone;
// - the failed files of a folder download read their reason whole in a tool
//   tip where the pointer rests on it;
// - a document's Open that fails closes its progress box and says why.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_words2_*.png,
// e2e_words2_failed_<step>.png).
#include "roadclient.h"

#include "devicesimfixture.h"
#include "manager/qvtransfertask.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
const QString kTrip = QStringLiteral("Trip link");
const QString kDocument = QStringLiteral("report.pdf");
const char kOpenPath[] = "/api/v2/netsdk/extlink/open";

// The words each language gives, word for word.
struct Words {
    const char* empty;
    const char* network;
    const char* dead;
    const char* brokeOff;
    const char* refused;      // the service's words, then what to do
    const char* refusedMute;  // no words: what failed and the code, then what to do
};
const Words kEnglish{"This folder is empty", "Network error. Check the network, then click Refresh.",
                     "The share link does not exist or is no longer valid",
                     "The connection to the device broke off. Check the network, then start the download again.",
                     "Service busy, try again later. Click Refresh to try again.",
                     "Open share link failed: the service could not carry out this request (code 5031). "
                     "Click Refresh to try again."};
const Words kChinese{"此文件夹为空", "网络异常，请检查网络后点击“刷新”。", "外链不存在或已失效",
                     "与设备的连接已中断。请检查网络，然后重新开始下载。",
                     "Service busy, try again later.请点击“刷新”重试。",
                     "打开外链失败：服务未能完成此请求（代码 5031）。请点击“刷新”重试。"};
// What the service answers when it will not open a link, for a reason of its own.
const int kBusyCode = 5030;
const char kBusyWords[] = "Service busy, try again later";
const int kMuteCode = 5031;

} // namespace

class TestWordRoads2 : public RoadTest {
    Q_OBJECT
public:
    TestWordRoads2()
        : RoadTest(QStringLiteral("e2e_words2_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndAddTheLinks();
    void linkPageSays_data() { linkRows(); }
    void linkPageSays();
    void failedFilesReadWhole();
    void failedOpenClosesItsBox();
    void switchToChinese();
    void linkPageSaysInChinese_data() { linkRows(); }
    void linkPageSaysInChinese() { linkPageSays(); }
    void failedFilesReadWholeInChinese() { failedFilesReadWhole(); }
    void failedOpenClosesItsBoxInChinese() { failedOpenClosesItsBox(); }

private:
    // Every request of that command (or to that path) from now on has its
    // connection dropped, until the step's end.
    bool dropEvery(const QString& command, const QString& path = QString());
    // Every opening of a link from now on is refused with that code and those
    // words, until the step's end.
    bool refuseOpenings(int code, const QString& words);
    bool chinese() const { return m_client->sdk->property("language").toString() == QLatin1String("zh_CN"); }
    const Words& words() const { return chinese() ? kChinese : kEnglish; }
    QString tag() const { return QLatin1String(chinese() ? "zh" : "en"); }
    // The address of a new link of the device's entry at path.
    QString linkAddress(const QString& title, const QString& path);

    void linkRows();
    // The received links' list, as the back button brings it.
    bool toLinkList();
    // The level of a link's contents on top, and its parts.
    QQuickItem* level();
    QQuickItem* inLevel(const QString& name);
    QQuickItem* rowText(const QString& name);
    QQuickItem* rowCheck(const QString& name);
    // A link's title or a folder's name, double-clicked.
    bool open(const QString& name);
    bool refresh();
    // The empty view's words once they are these, laid out whole inside the
    // window; null otherwise (said).
    QQuickItem* saysWhole(const QString& expected);

    // The failed folder's row on the download tab.
    QQuickItem* failedFolderRow();
    // The document's progress box while it is open.
    QObject* openBox() const;
    // Rests the pointer on the item (coming from above it), and the tool tip
    // of that name under tipRoot opens with its words whole, inside the window.
    bool tipShowsWhole(QQuickItem* item, QObject* tip, const QString& words);

    bool m_packFailed = false;
};

void TestWordRoads2::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    for (const char* file : {"Trip/a.txt", "Trip/b.txt", "Pack/one.bin", "Pack/two.bin"})
        QVERIFY(m_sim.writeDeviceFile(0, QString::fromLatin1(file), pattern(4096, file[0])));
    QVERIFY(m_sim.writeDeviceFile(0, kDocument, pattern(48 * 1024, 'p')));
    QVERIFY(QDir(m_sim.deviceRoot(0)).mkpath(QStringLiteral("Trip/empty")));
    QVERIFY(pointClient(m_local.filePath(QStringLiteral("downloads"))));
    // The retries of a broken transfer follow each other at once.
    QVTransferTask::setRetryDelayMs(20);
    QVERIFY(startClient());
    user().window->resize(1000, 700);
}

void TestWordRoads2::cleanupTestCase()
{
    endRoad();
    QVTransferTask::setRetryDelayMs(0);
}

void TestWordRoads2::init()
{
    stepStarted();
}

void TestWordRoads2::cleanup()
{
    m_sim.clearFaults();
    stepEnded();
}

bool TestWordRoads2::dropEvery(const QString& command, const QString& path)
{
    DeviceSimFixture::Fault drop;
    drop.command = command;
    drop.path = path;
    drop.drop = true;
    drop.count = -1;
    return m_sim.scriptFault(drop);
}

bool TestWordRoads2::refuseOpenings(int code, const QString& words)
{
    DeviceSimFixture::Fault refuse = DeviceSimFixture::Fault::replyCode(QString(), code, -1, words);
    refuse.path = QLatin1String(kOpenPath);
    return m_sim.scriptFault(refuse);
}

QString TestWordRoads2::linkAddress(const QString& title, const QString& path)
{
    const QJsonObject made = m_sim.control(
        "sharelink/create", {{"deviceId", m_sim.deviceId(0)}, {"path", path}, {"title", title}});
    const QString shareId = made.value("data").toObject().value("shareId").toString();
    return shareId.isEmpty() ? QString() : QStringLiteral("https://s.quorvella.net/share?shareId=") + shareId;
}

// Signed in, the user receives nine links: one of a folder, and for each
// language one to open while the network drops, one that runs out before it
// is opened and two of a folder that the service refuses to open at first.
void TestWordRoads2::signInAndAddTheLinks()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), kDocument));
    QStringList gone;
    for (const QString& title : {kTrip, QStringLiteral("Far link en"), QStringLiteral("Far link zh"),
                                 QStringLiteral("Gone link en"), QStringLiteral("Gone link zh"),
                                 QStringLiteral("Busy link en"), QStringLiteral("Busy link zh"),
                                 QStringLiteral("Mute link en"), QStringLiteral("Mute link zh")}) {
        const bool folder = title == kTrip || title.startsWith(QLatin1String("Busy"))
            || title.startsWith(QLatin1String("Mute"));
        const QString address = linkAddress(title, folder ? QStringLiteral("/Trip") : QStringLiteral("/Trip/a.txt"));
        QVERIFY2(!address.isEmpty(), qPrintable(title));
        QVERIFY(m_client->addHandedOver(address));
        QVERIFY(user().await([&] { return user().withText(title); }));
        if (title.startsWith(QLatin1String("Gone")))
            gone << address.mid(address.indexOf(QLatin1Char('=')) + 1);
    }
    for (const QString& shareId : gone)
        QCOMPARE(m_sim.control("sharelink/expire", {{"shareId", shareId}}).value("code").toInt(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!user().busy(), kWait);
}

void TestWordRoads2::linkRows()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("an empty folder, listed and refreshed") << "empty";
    QTest::newRow("a folder's listing the network dropped") << "folderDropped";
    QTest::newRow("a link's listing the network dropped") << "topDropped";
    QTest::newRow("an opening the network dropped") << "openingDropped";
    QTest::newRow("a link that no longer opens") << "dead";
    QTest::newRow("a link the service refuses with its words") << "busyRefused";
    QTest::newRow("a link the service refuses without words") << "muteRefused";
}

bool TestWordRoads2::toLinkList()
{
    WindowUser& u = user();
    // The home tab's received links, on their browser.
    if (!u.named(QStringLiteral("extlinkPage"))
        && !(u.click(u.awaitNamed(QStringLiteral("homeButton"))) && u.click(u.awaitNamed(QStringLiteral("extlinkEntry")))
             && u.click(u.awaitNamed(QStringLiteral("extlinkMenu0")))))
        return false;
    return QTest::qWaitFor([&] {
        QQuickItem* back = u.named(QStringLiteral("backButton"));
        if (back && back->isEnabled())
            u.click(back);
        return u.named(QStringLiteral("extlinkListPage")) && !u.named(QStringLiteral("extlinkFileListPage"));
    }, kWait);
}

QQuickItem* TestWordRoads2::level()
{
    return user().named(QStringLiteral("extlinkFileListPage"));
}

QQuickItem* TestWordRoads2::inLevel(const QString& name)
{
    QQuickItem* page = level();
    return page ? user().first([&](QQuickItem* i) { return i->objectName() == name && page->isAncestorOf(i); })
                : nullptr;
}

QQuickItem* TestWordRoads2::rowText(const QString& name)
{
    QQuickItem* list = inLevel(QStringLiteral("fileList"));
    return list ? user().first([&](QQuickItem* i) {
        return i->inherits("QQuickText") && i->property("text").toString() == name && list->isAncestorOf(i);
    })
                : nullptr;
}

QQuickItem* TestWordRoads2::rowCheck(const QString& name)
{
    QQuickItem* text = rowText(name);
    // The check box of the row that shows the name: under the row, as the text is.
    for (QQuickItem* row = text ? text->parentItem() : nullptr; row; row = row->parentItem()) {
        QQuickItem* box = user().first(
            [&](QQuickItem* i) { return i->objectName() == QLatin1String("rowCheck") && row->isAncestorOf(i); });
        if (box)
            return box;
    }
    return nullptr;
}

bool TestWordRoads2::open(const QString& name)
{
    WindowUser& u = user();
    QQuickItem* before = level();
    // A row of the level on top, or of the links' list (the crumbs may still
    // hold the same words while they go).
    QQuickItem* item = u.await([&]() -> QQuickItem* {
        if (before)
            return rowText(name);
        QQuickItem* links = u.named(QStringLiteral("linkList"));
        return links ? u.first([&](QQuickItem* i) {
            return i->inherits("QQuickText") && i->property("text").toString() == name && links->isAncestorOf(i);
        })
                     : nullptr;
    });
    return u.doubleClick(item) && QTest::qWaitFor([&] { return level() && level() != before; }, kWait);
}

bool TestWordRoads2::refresh()
{
    return user().click(user().awaitNamed(QStringLiteral("refreshButton")));
}

QQuickItem* TestWordRoads2::saysWhole(const QString& expected)
{
    WindowUser& u = user();
    QQuickItem* label = nullptr;
    const bool said = QTest::qWaitFor([&] {
        QQuickItem* view = inLevel(QStringLiteral("emptyView"));
        label = view ? u.first([&](QQuickItem* i) { return i->inherits("QQuickText") && view->isAncestorOf(i); })
                     : nullptr;
        return label && !u.busy() && label->property("text").toString() == expected;
    }, kWait);
    if (!said) {
        qWarning() << "the empty view says" << (label ? label->property("text").toString() : QStringLiteral("nothing"))
                   << "instead of" << expected;
        return nullptr;
    }
    u.drawn();
    const QRectF shown = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
    const QRectF window(0, 0, u.window->width(), u.window->height());
    const bool whole = !label->property("truncated").toBool()
        && label->property("contentWidth").toReal() <= label->width() + 0.5
        && label->property("contentHeight").toReal() <= label->height() + 0.5 && window.contains(shown);
    if (!whole) {
        qWarning() << "cut: truncated" << label->property("truncated") << "content"
                   << label->property("contentWidth") << "x" << label->property("contentHeight") << "in" << shown
                   << "window" << window;
        return nullptr;
    }
    return label;
}

// Each road starts at the received links' list, in the window's language: the
// page says what happened, whole at 1000 px.
void TestWordRoads2::linkPageSays()
{
    QFETCH(QString, road);
    WindowUser& u = user();
    QCOMPARE(u.window->width(), 1000);
    QVERIFY(toLinkList());
    if (road == QLatin1String("empty")) {
        QVERIFY(open(kTrip));
        QVERIFY(open(QStringLiteral("Trip")));
        QVERIFY(open(QStringLiteral("empty")));
        QVERIFY(saysWhole(QString::fromUtf8(words().empty)));
        QVERIFY(refresh());
        QVERIFY(saysWhole(QString::fromUtf8(words().empty)));
    } else if (road == QLatin1String("folderDropped")) {
        QVERIFY(open(kTrip));
        QVERIFY(open(QStringLiteral("Trip")));
        // Every row ticked, one by one: the head box shows it, the Download bar is up.
        for (const char* name : {"a.txt", "b.txt", "empty"})
            QVERIFY(u.click(u.await([&] { return rowCheck(QLatin1String(name)); })));
        QQuickItem* head = inLevel(QStringLiteral("selectAll"));
        QVERIFY(head);
        QTRY_VERIFY_WITH_TIMEOUT(head->property("checked").toBool(), kWait);
        QVERIFY(inLevel(QStringLiteral("downBar")));
        QVERIFY(dropEvery(QStringLiteral("getLinkDirPath")));
        QVERIFY(refresh());
        QVERIFY(saysWhole(QString::fromUtf8(words().network)));
        QVERIFY2(!head->property("checked").toBool(), "the head box of an empty list stays ticked");
        QVERIFY2(!inLevel(QStringLiteral("downBar")), "the Download bar stays over an empty list");
    } else if (road == QLatin1String("topDropped")) {
        QVERIFY(open(kTrip));
        QVERIFY(u.await([&] { return rowText(QStringLiteral("Trip")); }));
        QVERIFY(dropEvery(QStringLiteral("getExterLinkResList")));
        QVERIFY(refresh());
        QVERIFY(saysWhole(QString::fromUtf8(words().network)));
    } else if (road == QLatin1String("openingDropped")) {
        QVERIFY(dropEvery(QString(), QLatin1String(kOpenPath)));
        QVERIFY(open(QStringLiteral("Far link ") + tag()));
        QVERIFY(saysWhole(QString::fromUtf8(words().network)));
        QVERIFY(!m_sim.requests(QString(), QLatin1String(kOpenPath)).isEmpty());
    } else if (road == QLatin1String("busyRefused")) {
        QVERIFY(refuseOpenings(kBusyCode, QLatin1String(kBusyWords)));
        QVERIFY(open(QStringLiteral("Busy link ") + tag()));
        QVERIFY(saysWhole(QString::fromUtf8(words().refused)));
    } else if (road == QLatin1String("muteRefused")) {
        QVERIFY(refuseOpenings(kMuteCode, QString()));
        QVERIFY(open(QStringLiteral("Mute link ") + tag()));
        QVERIFY(saysWhole(QString::fromUtf8(words().refusedMute)));
    } else {
        QVERIFY(open(QStringLiteral("Gone link ") + tag()));
        QVERIFY(saysWhole(QString::fromUtf8(words().dead)));
    }
    shot(QStringLiteral("link_%1_%2").arg(road, tag()));
    // Once the network is back, or the service opens the link, Refresh lists
    // the level again.
    if (road.endsWith(QLatin1String("Dropped")) || road.endsWith(QLatin1String("Refused"))) {
        QVERIFY(m_sim.clearFaults());
        QVERIFY(refresh());
        QTRY_VERIFY_WITH_TIMEOUT(rowText(road == QLatin1String("folderDropped") ? QStringLiteral("a.txt")
                                         : road == QLatin1String("openingDropped") ? QStringLiteral("a.txt")
                                                                                   : QStringLiteral("Trip")),
                                 kWait);
        QVERIFY(!inLevel(QStringLiteral("emptyView")));
    }
}

QQuickItem* TestWordRoads2::failedFolderRow()
{
    // The folder's row names it with its count of files: "Pack (2)".
    for (QQuickItem* row : queueRows()) {
        if (row->property("fileName").toString().startsWith(QLatin1String("Pack"))
            && row->property("fileType").toInt() == 5 && row->property("status").toInt() == 4)
            return row;
    }
    return nullptr;
}

QObject* TestWordRoads2::openBox() const
{
    for (QObject* o : m_client->window->findChildren<QObject*>()) {
        if (WindowUser::isType(o, "DocDownView") && o->property("opened").toBool())
            return o;
    }
    return nullptr;
}

bool TestWordRoads2::tipShowsWhole(QQuickItem* item, QObject* tip, const QString& words)
{
    WindowUser& u = user();
    if (!item || !tip || !u.ready(item))
        return false;
    const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(u.window, at - QPoint(0, 60));
    QTest::mouseMove(u.window, at);
    if (!QTest::qWaitFor([&] { return tip->property("opened").toBool(); }, kWait)) {
        qWarning() << "no tool tip opened";
        return false;
    }
    u.drawn();
    auto* content = tip->property("contentItem").value<QQuickItem*>();
    if (tip->property("text").toString() != words || !content) {
        qWarning() << "the tip says" << tip->property("text").toString();
        return false;
    }
    const QRectF shown = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
    const QRectF window(0, 0, u.window->width(), u.window->height());
    if (content->property("truncated").toBool() || !window.contains(shown)) {
        qWarning() << "the tip is cut:" << shown << "in" << window;
        return false;
    }
    return true;
}

// A folder whose every file breaks off: its row fails; Detail> lists its
// files, whose reason the column cuts; where the pointer rests on one, the
// reason reads whole.
void TestWordRoads2::failedFilesReadWhole()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.await([&] { return u.withProperty("deviceId", m_sim.deviceId(0)); })));
    // Once: the folder fails in the language of the moment, and reads in the
    // language of each moment after.
    if (!m_packFailed) {
        QVERIFY(dropEvery(QString(), QStringLiteral("/netsdk/file")));
        QVERIFY(u.click(u.awaitNamed("homeEntry")));
        QVERIFY(files().openHomeEntry(QStringLiteral("all")));
        QVERIFY(files().selectRow(QStringLiteral("Pack")));
        QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
        QVERIFY(u.click(u.awaitNamed("downFolderOk")));
        m_packFailed = true;
    }
    QVERIFY(openTransfers("ts_tab_download"));
    QTRY_VERIFY_WITH_TIMEOUT(failedFolderRow(), kWait);
    QVERIFY(m_sim.clearFaults());
    QQuickItem* folder = failedFolderRow();
    QQuickItem* status =
        u.first([&](QQuickItem* i) { return i->objectName() == "ts_status" && folder->isAncestorOf(i); });
    QVERIFY(u.click(status));
    QObject* dialog = m_client->find("sg_failTask");
    QVERIFY(dialog);
    // The first file's reason, in its column.
    QQuickItem* reason = u.await([&] {
        QQuickItem* list = u.named(QStringLiteral("ts_fail_list"));
        return list ? u.first([&](QQuickItem* i) {
            return i->inherits("QQuickText") && list->isAncestorOf(i)
                && i->property("text").toString() == QString::fromUtf8(words().brokeOff);
        })
                    : nullptr;
    });
    QVERIFY2(reason, "no file's reason shows");
    QVERIFY(u.ready(reason));
    QVERIFY(reason->property("truncated").toBool());
    QObject* tip = reason->parentItem()->findChild<QObject*>(QStringLiteral("ts_fail_reason_tip"));
    QVERIFY2(tip, "no tool tip for the reason");
    QVERIFY(tipShowsWhole(reason, tip, QString::fromUtf8(words().brokeOff)));
    shot(QStringLiteral("failed_files_tip_") + tag());
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("opened").toBool(), kWait);
}

// A document's Open whose transfer breaks off: its progress box goes, and the
// toast says why; nothing was saved.
void TestWordRoads2::failedOpenClosesItsBox()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.await([&] { return u.withProperty("deviceId", m_sim.deviceId(0)); })));
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(files().openHomeEntry(QStringLiteral("all")));
    QVERIFY(files().shows(kDocument));
    QVERIFY(dropEvery(QString(), QStringLiteral("/netsdk/file")));
    QVERIFY(u.click(files().row(kDocument), Qt::RightButton));
    QQuickItem* open = files().menuEntry(QCoreApplication::translate("AllRightMenu", "Open"));
    QVERIFY(open);
    const QString toast = m_client->toasts->firstAfter([&] {
        // The box shows until the answer; a loaded machine may bring both
        // between two looks, so the answer's toast counts as well.
        return u.click(open)
            && QTest::qWaitFor([&] { return openBox() || !m_client->toasts->shown.isEmpty(); }, kWait);
    });
    QCOMPARE(toast, QStringLiteral("error: ") + QString::fromUtf8(words().brokeOff));
    QTRY_VERIFY2_WITH_TIMEOUT(!openBox(), "the progress box stays, promising to open the file", kWait);
    QVERIFY(u.drawn());
    shot(QStringLiteral("open_failed_") + tag());
    QVERIFY(!QFileInfo::exists(QDir(m_local.filePath(QStringLiteral("downloads"))).filePath(kDocument)));
    // The window takes clicks again.
    QVERIFY(files().selectRow(kDocument));

}

void TestWordRoads2::switchToChinese()
{
    WindowUser& u = user();
    // The last English toast has gone: what shows next is said in Chinese.
    QTRY_VERIFY_WITH_TIMEOUT(!m_client->find("sg_toast")->property("show").toBool(), kWait);
    QVERIFY(m_client->userMenu(QStringLiteral("Setting")));
    QVERIFY(u.click(u.awaitNamed("languageChinese")));
    QVERIFY(u.click(u.awaitNamed("settingsOk")));
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("settingsOk"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_client->sdk->property("language").toString(), QStringLiteral("zh_CN"), kWait);
}

QTEST_MAIN(TestWordRoads2)
#include "tst_wordroads2.moc"
