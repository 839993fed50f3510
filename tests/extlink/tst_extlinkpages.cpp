// The link pages in a window against the test device server: the received-links
// area with its dialogs, a link opened level by level, and a device's own-links
// page. Screenshots go to the artefacts folder.
#include "linkworld.h"

#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlPropertyMap>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace {

// The loader starts empty; load() gives it a page and reads that page back through the window's
// page property. CreateExtlinkAlert sits beside the loader, so it belongs to the window and find()
// reaches it whichever page is loaded.
const char* const kWindow = R"(
import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/compoments/extlink/Alert"
ApplicationWindow {
    width: 1000
    height: 650
    visible: true
    property var page: loader.item
    Loader {
        id: loader
        objectName: "loader"
        anchors.fill: parent
    }
    CreateExtlinkAlert { objectName: "createAlert" }
}
)";

// Fits functions written in QML, whose untyped parameters and result travel as QVariant. C++
// methods are matched by their exact argument types, so the tests invoke those directly with
// Q_ARG(int, ...) and the like.
QVariant call(QObject* object, const char* method, const QVariant& a = QVariant(), const QVariant& b = QVariant())
{
    QVariant result;
    // The number of arguments is chosen by which variants are null, not by which were passed. A 0
    // or an empty literal is not null and still goes out as an argument; a null b is dropped.
    if (!b.isNull())
        QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a), Q_ARG(QVariant, b));
    else if (!a.isNull())
        QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
    else
        QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result));
    // Stays an invalid variant when the method is not found or returns nothing; the call itself
    // does not fail the test.
    return result;
}

// Takes null and gives null for a missing property or one that holds no object, so calls can be
// nested and the end result checked once.
QObject* prop(QObject* object, const char* name)
{
    return object ? object->property(name).value<QObject*>() : nullptr;
}

// The "$FileName" of every row of a transfer list.
QStringList fileNames(QObject* object)
{
    // Null or an object that is no item model gives an empty list rather than a crash, which lets
    // the waiting macros ask again while a page is still being built.
    auto* model = qobject_cast<QAbstractItemModel*>(object);
    QStringList names;
    if (!model)
        return names;
    // Reverse lookup from the role's name to its number, because the number is the model's own
    // affair; -1 stands for a name the model does not offer.
    const int role = model->roleNames().key("$FileName", -1);
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data(role).toString();
    return names;
}

} // namespace

// The slots run in the order declared and share one LinkWorld, so links added to the table or
// deleted from the device by one test are seen by the next. Each test loads its own window. Keep
// the order in mind when adding a test that counts rows.
class TstExtlinkPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    // The services' jobs and threads log: they end before the test logger
    // closes, after what the engine made.
    void cleanupTestCase()
    {
        // The component was made with the engine in m_w, so it goes before the engine does.
        m_component.reset();
        m_w.end();
    }
    void startLinkOpensTheAddDialog();
    void addBrowseAndComeBack();
    void protectedLinkAsksForItsCode();
    void reportDialog_data();
    void reportDialog();
    void createDialog_data();
    void createDialog();
    void ownLinksPage();
    void transferEntriesShowTheQueues();

private:
    QObject* load(const QString& page);
    QObject* find(const char* name) const { return m_window->findChild<QObject*>(QLatin1String(name)); }
    void shot(const QString& name);

    LinkWorld m_w;
    // Has no code, and holds a folder and a file at its top level.
    Extlink m_open;
    // Has the code k7Q2, and holds a single file.
    Extlink m_locked;
    std::unique_ptr<QQmlComponent> m_component;
    // Owned here: create() hands the object to its caller, and cleanup() deletes it after each
    // test.
    QQuickWindow* m_window = nullptr;
    // Backs the zrTab context property. The engine does not take ownership, so this has to outlive
    // the pages that read it.
    QQmlPropertyMap m_tab;
    QString m_artifacts;
};

void TstExtlinkPages::initTestCase()
{
    zrInitResources();
    QVERIFY2(m_w.start(), qPrintable(m_w.sim.errorString()));
    m_w.engine->addImportPath(QStringLiteral(":/imports"));
    QVERIFY(m_w.sim.writeDeviceFile(0, "Holiday photos/beach.jpg", QByteArray(3000, 'b')));
    QVERIFY(m_w.sim.writeDeviceFile(0, "Holiday photos/Day two/map.pdf", "map"));
    // 21 bytes long; the download test waits for a saved file of just that size.
    QVERIFY(m_w.sim.writeDeviceFile(0, "Trip notes.txt", "hello from the device"));
    // Made before the locked link. The device's list shows the newest first, so there this one is
    // row 1 and "Family recipes" row 0.
    m_open = m_w.createLink("Summer trip", "", {"Holiday photos", "Trip notes.txt"});
    m_locked = m_w.createLink("Family recipes", "k7Q2", {"Trip notes.txt"});
    QVERIFY(!m_open.shareId.isEmpty() && !m_locked.shareId.isEmpty());
    m_tab.insert("zrDevice", QVariant::fromValue<QObject*>(m_w.device.get()));
    // A typed null pointer reads as null in QML, where a key that was not set would read as
    // undefined.
    m_tab.insert("zrThumb", QVariant::fromValue<QObject*>(nullptr));
    m_w.engine->rootContext()->setContextProperty("zrTab", &m_tab);
    // The environment variable wins; without it the pictures go to "artifacts" under the working
    // directory.
    m_artifacts = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::current().filePath("artifacts"));
    QVERIFY(QDir().mkpath(m_artifacts));
}

// Runs after a failed test too, and after one that ended before a window was made, hence the null
// check. Deleting the window takes the page with it, while the stored links stay.
void TstExtlinkPages::cleanup()
{
    if (m_window)
        delete m_window;
    m_window = nullptr;
}

// Builds a fresh window around one page, named by its path below qrc:/compoments/. Gives null when
// the window does not compile, is not exposed in time, or the loader has no item; the callers
// verify the result before using it.
QObject* TstExtlinkPages::load(const QString& page)
{
    m_component.reset(new QQmlComponent(m_w.engine.get()));
    // The text has no file of its own; this address is the base for relative paths and the name
    // shown in error messages.
    m_component->setData(kWindow, QUrl("qrc:/extlinkprobe/Window.qml"));
    m_window = qobject_cast<QQuickWindow*>(m_component->create());
    if (!m_window) {
        qWarning() << m_component->errorString();
        return nullptr;
    }
    QObject* loader = find("loader");
    loader->setProperty("source", QUrl("qrc:/compoments/" + page));
    // Visibility checks and grabbed pictures need a window that is really on screen.
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    return prop(m_window, "page");
}

// A failing check in here marks the test as failed but returns from this helper alone, so the
// calling test runs on.
void TstExtlinkPages::shot(const QString& name)
{
    // In English, as the client shows it; the checks above read the source texts.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/i18n/zandoril_ui_en")));
    QCoreApplication::installTranslator(&english);
    // Installing a translator does not change texts already shown; this evaluates the translated
    // bindings again.
    m_w.engine->retranslate();
    QTest::qWait(300);   // pictures load asynchronously
    const QImage image = m_window->grabWindow();
    // Undone before the picture is checked: a failing check returns at once, and the window would
    // stay in English while the caller goes on comparing source texts.
    QCoreApplication::removeTranslator(&english);
    m_w.engine->retranslate();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QDir(m_artifacts).filePath(name)));
}

void TstExtlinkPages::startLinkOpensTheAddDialog()
{
    const QString appLink = "quorvella://s.quorvella.net/share?shareId=" + m_open.shareId;
    // Parsed before the page exists, so the link has to wait in the SDK object until the page
    // loads and collects it.
    QVERIFY(m_w.sdk->parseStartup({"zandoril", "-a", appLink}));
    QObject* page = load("extlink/ExtlinkPage.qml");
    QVERIFY(page);
    QObject* add = prop(page, "addAlert");
    QTRY_VERIFY(add->property("opened").toBool());
    // The dialog shows the web address: the scheme becomes https, while host, path and shareId
    // stay as they were.
    QCOMPARE(add->property("text").toString(), "https://s.quorvella.net/share?shareId=" + m_open.shareId);
    // Taking the link empties the store, so a page loaded later does not open the dialog for it
    // again.
    QVERIFY(m_w.sdk->extraExtlink().value("shareId").toString().isEmpty());
    shot("extlink_add_dialog.png");

    // Another launch hands a second link while the area is open.
    QMetaObject::invokeMethod(add, "close");
    QTRY_VERIFY(!add->property("opened").toBool());
    QVERIFY(m_w.sdk->parseStartup({"zandoril", "-a", appLink + "&code=k7Q2"}));
    // The page is already loaded, so the second link is collected through this call instead of at
    // loading.
    call(page, "switchExtlinkAdd");
    QTRY_VERIFY(add->property("opened").toBool());
    QVERIFY(add->property("text").toString().endsWith("&code=k7Q2"));
}

void TstExtlinkPages::addBrowseAndComeBack()
{
    QObject* page = load("extlink/ExtlinkPage.qml");
    QVERIFY(page);
    QObject* browser = prop(prop(page, "content"), "item");
    QVERIFY(browser);
    QObject* tool = prop(browser, "tool");
    QObject* nav = prop(browser, "nav");
    QObject* add = prop(page, "addAlert");
    // An empty string that is not null, so call() still passes it as the one argument.
    call(browser, "openAdd", QStringLiteral(""));
    QTRY_VERIFY(add->property("opened").toBool());
    QCOMPARE(add->property("okEnabled").toBool(), false);
    // Blanks and a line break around the address, as a paste may bring them, must neither disable
    // the button nor keep the link from being added.
    add->setProperty("text", "  " + m_open.url + "\n");
    QCOMPARE(add->property("okEnabled").toBool(), true);
    call(add, "confirm");
    QObject* list = prop(browser, "linkList");
    QObject* linkModel = prop(list, "model");
    // Exactly one row: this relies on the table being empty so far, as the test before closes its
    // dialog without confirming.
    QTRY_COMPARE_WITH_TIMEOUT(linkModel->property("loadNum").toLongLong(), 1, LinkWorld::kWaitMs);
    QCOMPARE(tool->findChild<QQuickItem*>("addButton")->isVisible(), true);
    QCOMPARE(tool->findChild<QQuickItem*>("reportButton")->isVisible(), false);
    shot("extlink_list.png");

    // Open the link: its title becomes a crumb, the tools change.
    QMetaObject::invokeMethod(linkModel, "singleSelect", Q_ARG(int, 0), Q_ARG(bool, true));
    // get() hands out the selected row as a map, so the selection has to come first; openLink
    // takes that map.
    QVariantMap link;
    QMetaObject::invokeMethod(linkModel, "get", Q_RETURN_ARG(QVariantMap, link));
    QMetaObject::invokeMethod(list, "openLink", Q_ARG(QVariant, link));
    QCOMPARE(call(nav, "names").toStringList(), (QStringList{"Extlink", "Summer trip"}));
    QObject* stack = prop(browser, "stack");
    // Read after openLink, since the current item changes with each level that is opened.
    QObject* contents = prop(stack, "currentItem");
    QObject* fileModel = prop(contents, "model");
    // The two entries are the folder "Holiday photos" in row 0 and "Trip notes.txt" in row 1; the
    // rows used below follow from that.
    QTRY_COMPARE_WITH_TIMEOUT(fileModel->property("loadFileNum").toLongLong(), 2, LinkWorld::kWaitMs);
    QCOMPARE(tool->findChild<QQuickItem*>("addButton")->isVisible(), false);
    QCOMPARE(tool->findChild<QQuickItem*>("reportButton")->isVisible(), true);
    QMetaObject::invokeMethod(fileModel, "singleSelect", Q_ARG(int, 1));
    QTRY_VERIFY(contents->findChild<QQuickItem*>("downBar")->isVisible());
    shot("extlink_contents.png");

    // A folder, back one level, then the first crumb.
    QMetaObject::invokeMethod(fileModel, "openFileItem", Q_ARG(int, 0));
    QCOMPARE(call(nav, "names").toStringList(), (QStringList{"Extlink", "Summer trip", "Holiday photos"}));
    // The folder has an item of its own on the stack; the earlier contents item still stands for
    // the level above.
    QObject* inFolder = prop(prop(browser, "stack"), "currentItem");
    // The folder "Day two" and beach.jpg; the map.pdf inside "Day two" is not counted.
    QTRY_COMPARE_WITH_TIMEOUT(prop(inFolder, "model")->property("loadFileNum").toLongLong(), 2, LinkWorld::kWaitMs);
    shot("extlink_folder.png");
    call(browser, "back");
    QCOMPARE(call(nav, "names").toStringList(), (QStringList{"Extlink", "Summer trip"}));
    // The list of links and the link's top level; the folder's item is gone again.
    QCOMPARE(stack->property("depth").toInt(), 2);
    // Invoked on the navigation bar in place of a mouse click; crumb 0 is the root, whatever the
    // depth.
    QMetaObject::invokeMethod(nav, "crumbClicked", Q_ARG(int, 0));
    QCOMPARE(call(nav, "names").toStringList(), QStringList{"Extlink"});
    QCOMPARE(stack->property("depth").toInt(), 1);
    QCOMPARE(tool->findChild<QQuickItem*>("addButton")->isVisible(), true);
}

void TstExtlinkPages::protectedLinkAsksForItsCode()
{
    QObject* page = load("extlink/ExtlinkPage.qml");
    QVERIFY(page);
    QObject* browser = prop(prop(page, "content"), "item");
    QObject* check = prop(page, "checkAlert");
    call(prop(browser, "linkList"), "addExtlink", m_locked.url);
    QTRY_VERIFY_WITH_TIMEOUT(check->property("opened").toBool(), LinkWorld::kWaitMs);
    QObject* code = prop(check, "codeField");
    QCOMPARE(code->property("text").toString(), QString());
    QCOMPARE(check->property("okEnabled").toBool(), false);
    QObject* linkModel = prop(prop(browser, "linkList"), "model");
    // Counted relative to the start, because links from earlier tests remain in the table. With
    // one link listed, the refused code must leave 1 and the right one make it 2.
    const qint64 listed = linkModel->property("loadNum").toLongLong();
    auto* message = check->findChild<QQuickItem*>("codeMessage");
    QVERIFY(message);

    // A wrong code: the prompt stays open with the cloud's answer, and the
    // right one is typed into the same prompt.
    code->setProperty("text", "zz99");
    call(check, "confirm");
    QTRY_VERIFY_WITH_TIMEOUT(!check->property("message").toString().isEmpty(), LinkWorld::kWaitMs);
    QVERIFY(check->property("opened").toBool());
    QVERIFY(message->isVisible());
    QCOMPARE(linkModel->property("loadNum").toLongLong(), listed);
    shot("extlink_check_refused.png");

    // Seven characters go in and the field keeps the first four, so "k7Q2xyz" becomes the right
    // code.
    code->setProperty("text", "k7Q2xyz");
    QCOMPARE(code->property("text").toString(), QString("k7Q2"));
    shot("extlink_check_dialog.png");
    call(check, "confirm");
    QTRY_COMPARE_WITH_TIMEOUT(linkModel->property("loadNum").toLongLong(), listed + 1, LinkWorld::kWaitMs);
    QTRY_VERIFY(!check->property("opened").toBool());
    // The refusal of the first attempt must not linger once the right code was taken.
    QCOMPARE(check->property("message").toString(), QString());
    QObject* feedback = prop(prop(browser, "linkList"), "feedback");
    QTRY_COMPARE(feedback->property("lastToast").toString(), QString("Add extlink url ok."));
}

// "enabled" is whether the OK button can be pressed, "taken" whether confirming sends the report.
// They differ for a phone number that is filled in but not accepted: the button asks for content,
// the number is checked on confirming.
void TstExtlinkPages::reportDialog_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("taken");
    QTest::newRow("mainland mobile") << "13912345678" << "spam" << true << true;
    QTest::newRow("other country") << "4915112345678" << "spam" << true << false;
    // Eleven digits starting with 1 like the accepted row, but with 2 as the second digit where
    // that one has 3, so length alone does not pass.
    QTest::newRow("second digit outside the ranges") << "12012345678" << "spam" << true << false;
    QTest::newRow("no reason") << "13912345678" << "" << false << false;
    QTest::newRow("no phone") << "" << "spam" << false << false;
}

void TstExtlinkPages::reportDialog()
{
    QFETCH(QString, phone);
    QFETCH(QString, reason);
    QFETCH(bool, enabled);
    QFETCH(bool, taken);
    QObject* page = load("extlink/ExtlinkPage.qml");
    QVERIFY(page);
    QObject* report = prop(page, "reportAlert");
    call(report, "showEmpty");
    QCOMPARE(prop(report, "typeBox")->property("currentIndex").toInt(), 0);
    prop(report, "phoneField")->setProperty("text", phone);
    prop(report, "reasonArea")->setProperty("text", reason);
    prop(report, "typeBox")->setProperty("currentIndex", 3);
    QCOMPARE(report->property("okEnabled").toBool(), enabled);
    // Has to exist before confirm(), or the signal would be missed.
    QueuedSpy reported(report, "reported");
    // Called for the rows with a disabled button as well, so the dialog has to refuse by itself
    // and not lean on the button.
    call(report, "confirm");
    // The result is not checked: a refused row lets the whole 200 ms pass, and the count below
    // tells the two cases apart.
    reported.wait(200);
    QCOMPARE(reported.size(), taken ? 1 : 0);
    // The box counts from 0 and the report's type from 1, so index 3 chosen above arrives as type
    // 4.
    if (taken)
        QCOMPARE(reported.first().at(1).toInt(), 4);
    else if (enabled)
        QCOMPARE(report->property("refusal").toString(), QString("input correct content"));
    QCOMPARE(report->property("opened").toBool(), !taken);
    // One picture is enough for all rows, and this row leaves the dialog open with its refusal
    // showing.
    if (QTest::currentDataTag() == QLatin1String("other country"))
        shot("extlink_report_dialog.png");
}

// The code is optional, but one that is given needs four letters or digits: "abc" fails by length,
// "ab!d" by its punctuation.
void TstExtlinkPages::createDialog_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("taken");
    QTest::newRow("no code") << "" << true;
    QTest::newRow("four letters and digits") << "aB3d" << true;
    QTest::newRow("three characters") << "abc" << false;
    QTest::newRow("punctuation") << "ab!d" << false;
}

void TstExtlinkPages::createDialog()
{
    QFETCH(QString, code);
    QFETCH(bool, taken);
    // The page itself is not used; loading it builds the window that holds the dialog.
    QVERIFY(load("extlink/ExtlinkPage.qml"));
    QObject* create = find("createAlert");
    call(create, "showEmpty");
    // The title is still empty here.
    QCOMPARE(create->property("okEnabled").toBool(), false);
    prop(create, "titleField")->setProperty("text", "Photos for grandma");
    prop(create, "codeField")->setProperty("text", code);
    QueuedSpy created(create, "created");
    call(create, "confirm");
    created.wait(200);
    QCOMPARE(created.size(), taken ? 1 : 0);
    QCOMPARE(create->property("refusal").toString(), taken ? QString() : QString("input correct extractedCode"));
    if (QTest::currentDataTag() == QLatin1String("four letters and digits"))
        QVERIFY(!create->property("opened").toBool());
}

void TstExtlinkPages::ownLinksPage()
{
    QObject* page = load("file/Page/ExtlinkPage.qml");
    QVERIFY(page);
    QObject* tool = prop(page, "tool");
    QObject* linkModel = prop(prop(page, "linkList"), "model");
    // Both links from initTestCase; the rows used below and the count of one left at the end rest
    // on there being no others.
    QTRY_VERIFY_WITH_TIMEOUT(linkModel->property("loadNum").toLongLong() >= 2, LinkWorld::kWaitMs);
    QCOMPARE(tool->findChild<QQuickItem*>("addButton")->isVisible(), false);
    QCOMPARE(tool->findChild<QQuickItem*>("reportButton")->isVisible(), false);
    shot("extlink_own_list.png");

    // Share: the dialog shows the address and the code.
    QMetaObject::invokeMethod(linkModel, "operateShare", Q_ARG(int, 0));
    // Looked up from the window by object name, since the page is not asked for it through a
    // property.
    QObject* share = find("shareExtlinkAlert");
    QTRY_VERIFY(share->property("opened").toBool());
    // Row 0 is the link made last, so row 1, opened further down, is "Summer trip" with its two
    // entries.
    QCOMPARE(share->property("link").toMap().value("title").toString(), QString("Family recipes"));
    shot("extlink_share_dialog.png");
    QMetaObject::invokeMethod(share, "close");

    // Open a link: no context menu and no download bar on one's own link.
    QMetaObject::invokeMethod(linkModel, "singleSelect", Q_ARG(int, 1), Q_ARG(bool, true));
    QVariantMap link;
    QMetaObject::invokeMethod(linkModel, "get", Q_RETURN_ARG(QVariantMap, link));
    QMetaObject::invokeMethod(prop(page, "linkList"), "openLink", Q_ARG(QVariant, link));
    QObject* contents = prop(prop(page, "stack"), "currentItem");
    QObject* fileModel = prop(contents, "model");
    QTRY_COMPARE_WITH_TIMEOUT(fileModel->property("loadFileNum").toLongLong(), 2, LinkWorld::kWaitMs);
    QMetaObject::invokeMethod(fileModel, "singleSelect", Q_ARG(int, 1));
    QCOMPARE(contents->findChild<QQuickItem*>("downBar")->isVisible(), false);
    QCOMPARE(tool->findChild<QQuickItem*>("reportButton")->isVisible(), false);

    // Delete the other link on the device.
    call(page, "back");
    // Row 0 is "Family recipes". "Summer trip" has to survive, as the next test opens it and
    // downloads from it. The row number travels as a QVariant because askRemove is called as a QML
    // function.
    QMetaObject::invokeMethod(prop(page, "linkList"), "askRemove", Q_ARG(QVariant, 0));
    QTRY_COMPARE(linkModel->property("loadNum").toLongLong(), 1);
    QTRY_COMPARE(prop(prop(page, "linkList"), "feedback")->property("lastToast").toString(),
                 QString("Delete Extlink Successful."));
}

void TstExtlinkPages::transferEntriesShowTheQueues()
{
    QObject* page = load("extlink/ExtlinkPage.qml");
    QVERIFY(page);
    QObject* browser = prop(prop(page, "content"), "item");
    QObject* list = prop(browser, "linkList");
    QObject* linkModel = prop(list, "model");
    call(list, "addExtlink", m_open.url);
    QTRY_VERIFY_WITH_TIMEOUT(linkModel->property("loadNum").toLongLong() >= 1, LinkWorld::kWaitMs);
    // The table keeps the links of the tests before: open this one by its title.
    QVariantMap link;
    // Selects row after row until the title matches. The map starts empty, so the first row is
    // looked at in any case; when no row matches, the loop ends with the last one and the
    // comparison below fails.
    for (int row = 0; row < linkModel->property("loadNum").toInt() && link.value("title") != m_open.title; ++row) {
        QMetaObject::invokeMethod(linkModel, "singleSelect", Q_ARG(int, row), Q_ARG(bool, true));
        QMetaObject::invokeMethod(linkModel, "get", Q_RETURN_ARG(QVariantMap, link));
    }
    QCOMPARE(link.value("title").toString(), m_open.title);
    QMetaObject::invokeMethod(list, "openLink", Q_ARG(QVariant, link));
    QObject* fileModel = prop(prop(prop(browser, "stack"), "currentItem"), "model");
    QTRY_COMPARE_WITH_TIMEOUT(fileModel->property("loadFileNum").toLongLong(), 2, LinkWorld::kWaitMs);

    // The device holds the file back a while: the download entry shows it running.
    DeviceSimFixture::Fault slow;
    // Applies to the file transfer alone, so listings still answer at once. Without the 3 seconds
    // the small file could be finished before the queue is looked at.
    slow.path = QStringLiteral("/netsdk/file");
    slow.delayMs = 3000;
    QVERIFY(m_w.sim.scriptFault(slow));
    // Removed with its contents when the test returns, so the download has to be over by then.
    QTemporaryDir save;
    QMetaObject::invokeMethod(fileModel, "singleSelect", Q_ARG(int, 1));
    QMetaObject::invokeMethod(fileModel, "fileDownload", Q_ARG(QString, save.path()));
    QTRY_VERIFY_WITH_TIMEOUT(m_w.sdk->property("downTaskNum").toInt() > 0, LinkWorld::kWaitMs);
    call(page, "select", 1);
    // Selecting another entry swaps the content item, so it is read again after each select().
    QObject* downloads = prop(prop(page, "content"), "item");
    QCOMPARE(downloads->objectName(), QString("extlinkDownloads"));
    QTRY_COMPARE_WITH_TIMEOUT(fileNames(prop(downloads, "tsModel")), QStringList{"Trip notes.txt"}, LinkWorld::kWaitMs);
    // Enabled once the queue's total, asked after the rows, is in.
    QTRY_VERIFY_WITH_TIMEOUT(downloads->findChild<QQuickItem*>("ts_all_delete")->property("enabled").toBool(),
                             LinkWorld::kWaitMs);
    shot("extlink_downloads.png");

    // Done: it leaves the queue and is listed among the finished transfers.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(save.filePath("Trip notes.txt")).size(), qint64(21), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(fileNames(prop(downloads, "tsModel")).isEmpty(), LinkWorld::kWaitMs);
    call(page, "select", 2);
    QObject* finished = prop(prop(page, "content"), "item");
    QCOMPARE(finished->objectName(), QString("extlinkFinished"));
    // Asks whether the name is among the rows, so other finished transfers do not disturb it.
    QTRY_VERIFY_WITH_TIMEOUT(fileNames(prop(finished, "tsModel")).contains("Trip notes.txt"), LinkWorld::kWaitMs);
    shot("extlink_finished.png");
    call(page, "select", 0);
    QCOMPARE(prop(prop(page, "content"), "item")->objectName(), QString("extExtlinkPage"));
}

QTEST_MAIN(TstExtlinkPages)
#include "tst_extlinkpages.moc"
