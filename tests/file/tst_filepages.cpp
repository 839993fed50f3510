// The device's home page and the All page, driven as a user drives them against
// the test device server: the home entries per device model and flags, the
// disk choice and "No disks", list and grid, clicks and double clicks, the
// breadcrumb, the rename dialog, the counts and the context menu. Screenshots
// of the pages go to the test artefacts.

#include "homepagehost.h"
#include "pagetestkit.h"

#include "models/file/alllistmodel.h"
#include "models/file/disklistmodel.h"
#include "storages/thumb/zandorilthumb.h"
#include "zrresources.h"

#include <QtGui/QImage>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace {

// A picture drawn here, for a real thumbnail.
QByteArray picture()
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 + x / 4, 120 + y / 6, 200 - y / 4));
    return encodedPicture(image, "JPG");
}

} // namespace

class TestFilePages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The device's and the thumbnails' jobs log: they end before the test
    // logger closes, after the page that asks them.
    void cleanupTestCase()
    {
        m_host.close();
        m_kit.end();
    }

    void homeEntries_data();
    void homeEntries();
    void allPageListsTheChosenDisk();
    void allPageShowsWhatUploadsBrought();
    void emptiedSearchBoxEndsTheSearch();
    void noDisks();
    void folderOpensOnDoubleClickOnly();
    void renameDialogHidesTheExtension_data();
    void renameDialogHidesTheExtension();
    void contextMenuFollowsTheSelection();
    void selectAllPagesUnderItsCoverAlone_data();
    void selectAllPagesUnderItsCoverAlone();

private:
    bool open();
    AllListModel* topList();
    QList<QQuickItem*> cells();
    QQuickItem* cellNamed(const QString& name);
    QPoint centreOf(QQuickItem* item) const;
    void shoot(const QString& name) { m_host.shoot(name); }
    QStringList shownIds() { return m_host.shownIds(); }
    QList<QQuickItem*> items() { return m_host.items(); }
    QQuickItem* findByType(const char* prefix);
    QQuickItem* findNamed(const QString& name);
    // Whether a visible text under item reads text.
    bool shownText(QQuickItem* item, const QString& text);
    // An object under `under` whose QML type name starts with prefix.
    QObject* findObject(const char* prefix, QObject* under);

    PageTestKit m_kit;
    HomePageHost m_host;
    QObject* m_window = nullptr;
};

void TestFilePages::initTestCase()
{
    QVERIFY2(m_kit.startPages(), qPrintable(m_kit.m_sim.errorString()));
}

void TestFilePages::init()
{
    QVERIFY(m_kit.reset());
    // The sample folder the pages show: seven entries at the root.
    for (const char* rel : {"Documents/report.pdf", "Documents/notes.txt", "Photos/lake.jpg", "budget.xlsx",
                            "holiday.mp4", "song.mp3", "archive.zip"})
        QVERIFY(m_kit.write(rel, QByteArray(2048, 'x')));
    QVERIFY(m_kit.write("beach.jpg", picture()));
}

void TestFilePages::cleanup()
{
    m_window = nullptr;
    m_host.close();
}

bool TestFilePages::open()
{
    if (!m_host.open(m_kit.device(), m_kit.thumbs()))
        return false;
    m_window = m_host.window.get();
    return true;
}

namespace {

bool isType(const QObject* o, const char* prefix)
{
    return QString::fromLatin1(o->metaObject()->className()).startsWith(QLatin1String(prefix));
}

} // namespace

QQuickItem* TestFilePages::findByType(const char* prefix)
{
    for (QQuickItem* item : items()) {
        if (isType(item, prefix) && item->isVisible())
            return item;
    }
    return nullptr;
}

QQuickItem* TestFilePages::findNamed(const QString& name)
{
    for (QQuickItem* item : items()) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

bool TestFilePages::shownText(QQuickItem* item, const QString& text)
{
    const QList<QQuickItem*> all = PageHost::itemsUnder(item);
    return std::any_of(all.cbegin(), all.cend(), [&](QQuickItem* i) {
        return i->isVisible() && i->property("text").toString() == text;
    });
}

QObject* TestFilePages::findObject(const char* prefix, QObject* under)
{
    for (QObject* o : under->findChildren<QObject*>()) {
        if (isType(o, prefix))
            return o;
    }
    return nullptr;
}

AllListModel* TestFilePages::topList()
{
    QQuickItem* view = findByType("AllDataView");
    return view ? qobject_cast<AllListModel*>(view->property("ml").value<QObject*>()) : nullptr;
}

QList<QQuickItem*> TestFilePages::cells()
{
    QList<QQuickItem*> out;
    for (QQuickItem* item : items()) {
        if ((isType(item, "CellListItem") || isType(item, "CellGridItem")) && item->isVisible())
            out << item;
    }
    return out;
}

QQuickItem* TestFilePages::cellNamed(const QString& name)
{
    for (QQuickItem* cell : cells()) {
        if (cell->property("fileName").toString() == name)
            return cell;
    }
    return nullptr;
}

QPoint TestFilePages::centreOf(QQuickItem* item) const
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void TestFilePages::homeEntries_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<bool>("pcDevice");
    QTest::addColumn<QString>("flags"); // flags turned off
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("all on") << 0 << false << "{}" << QStringList{};
    QTest::newRow("single-disk model") << 1 << false << "{}" << QStringList{"safeBox", "samba"};
    QTest::newRow("computer device") << 0 << true << "{}" << QStringList{"smartDown"};
    QTest::newRow("no share links, no pictures") << 0 << false << R"({"extlink": false, "photo": false})"
                                                  << QStringList{"photo", "extlink"};
}

void TestFilePages::homeEntries()
{
    QFETCH(int, deviceType);
    QFETCH(bool, pcDevice);
    QFETCH(QString, flags);
    QFETCH(QStringList, hidden);

    QVERIFY(open());
    QObject* session = m_window->property("session").value<QObject*>();
    QVariantMap menu = session->property("menuType").toMap();
    const QVariantMap off = QJsonDocument::fromJson(flags.toUtf8()).toVariant().toMap();
    for (auto it = off.cbegin(); it != off.cend(); ++it)
        menu[it.key()] = it.value();
    session->setProperty("deivceType", deviceType);
    session->setProperty("isPCDevice", pcDevice);
    session->setProperty("menuType", menu);
    session->setProperty("isUsbPlug", true);
    const QStringList keys{"all", "photo", "video", "audio", "doc", "tag", "collection", "safeBox", "extlink",
                           "recycle", "smartDown", "samba", "usb"};
    for (const QString& key : keys) {
        QQuickItem* entry = findNamed("hpEntry_" + key);
        QVERIFY2(entry, qPrintable(key));
        QCOMPARE(entry->isVisible(), !hidden.contains(key));
    }
    QVERIFY(shownText(findNamed("hpEntry_usb"), QStringLiteral("Plugged in")));
    QVERIFY(findNamed("hpEntry_all")->property("selected").toBool());
    QVERIFY2(shownIds().isEmpty(), qPrintable(shownIds().join(", ")));
    if (QTest::currentDataTag() == QLatin1String("all on"))
        shoot("home_page");
}

void TestFilePages::allPageListsTheChosenDisk()
{
    QVERIFY(open());
    // The first fetch finds no disk, the disk list loads, the switcher picks
    // the first disk and the page reloads with it.
    QTRY_VERIFY_WITH_TIMEOUT(topList() && topList()->rowCount() == 7, 20000);
    QCOMPARE(m_kit.lastBody("getDirPath").value("diskSerial").toString(), QStringLiteral("DISK-") + m_kit.m_sim.deviceId(0));
    QTRY_VERIFY(cells().size() == 7);
    QVERIFY(cellNamed("Documents"));
    QCOMPARE(cellNamed("Documents")->property("fileSize").toString(), QStringLiteral("--"));
    auto* button = findByType("DiskButton");
    QVERIFY(button);
    QTRY_COMPARE(button->property("text").toString(), QStringLiteral("Disk 1"));
    auto* status = findByType("CellStatusBar");
    QVERIFY(status);
    QTRY_COMPARE(status->property("loadNum").toLongLong(), qint64(7));
    QVERIFY2(shownIds().isEmpty(), qPrintable(shownIds().join(", ")));
    shoot("all_page_list");

    // The grid shows the same rows; the list itself is not asked again.
    const int listed = m_kit.sent("getDirPath").size();
    auto* viewStyle = findByType("PG_MenuPanel");
    QVERIFY(viewStyle);
    viewStyle->setProperty("isGrid", true);
    QTRY_VERIFY(cells().size() == 7 && QString(cells().first()->metaObject()->className()).startsWith("CellGridItem"));
    QCOMPARE(m_kit.sent("getDirPath").size(), listed);
    // The picture's thumbnail arrives and replaces its type icon.
    QTRY_VERIFY_WITH_TIMEOUT(cellNamed("beach.jpg")->property("isThumb").toBool(), 20000);
    QVERIFY(!cellNamed("budget.xlsx")->property("isThumb").toBool());
    auto* window = qobject_cast<QQuickWindow*>(m_window);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(cellNamed("beach.jpg")));
    QTRY_COMPARE(topList()->selectNum(), qint64(1));
    QTRY_COMPARE(status->property("selectNum").toLongLong(), qint64(1));
    shoot("all_page_grid");
}

void TestFilePages::allPageShowsWhatUploadsBrought()
{
    QVERIFY(open());
    QTRY_VERIFY_WITH_TIMEOUT(topList() && topList()->rowCount() == 7, 20000);
    QObject* session = m_window->property("session").value<QObject*>();
    QVERIFY(session);
    // Uploads run and put a file into the folder shown; the list learns of it
    // when they stop.
    session->setProperty("isUpRun", true);
    QVERIFY(m_kit.write("uploaded.txt", QByteArray(100, 'u')));
    session->setProperty("hasUp", true);
    session->setProperty("isUpRun", false);
    QTRY_VERIFY_WITH_TIMEOUT(topList()->rowCount() == 8 && cellNamed("uploaded.txt"), 20000);
    // Uploads that stop without one finished bring nothing to show: no reload.
    QSignalSpy reloads(topList(), &QAbstractItemModel::modelReset);
    session->setProperty("hasUp", false);
    session->setProperty("isUpRun", true);
    session->setProperty("isUpRun", false);
    QCOMPARE(reloads.count(), 0);
}

void TestFilePages::emptiedSearchBoxEndsTheSearch()
{
    QVERIFY(open());
    QTRY_VERIFY_WITH_TIMEOUT(topList() && topList()->rowCount() == 7, 20000);
    auto* window = qobject_cast<QQuickWindow*>(m_window);
    QQuickItem* input = findByType("BaseInput");
    QVERIFY(input);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(input));
    QTRY_VERIFY(input->hasActiveFocus());
    for (char key : QByteArray("beach"))
        QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(topList() && topList()->property("keyword").toString() == "beach"
                                 && topList()->rowCount() == 1,
                             20000);
    QObject* trail = findObject("BreadcrumbNavHelper", m_window);
    QVERIFY(trail);
    QVERIFY(trail->property("isSearch").toBool());
    QCOMPARE(trail->property("count").toInt(), 2);
    shoot("all_page_search");

    // The user empties the box: the search and its crumb go, the folder shows again.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(input));
    QTRY_VERIFY(input->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTRY_VERIFY_WITH_TIMEOUT(topList() && topList()->property("keyword").toString().isEmpty()
                                 && topList()->rowCount() == 7,
                             20000);
    QTRY_VERIFY(!trail->property("isSearch").toBool());
    QCOMPARE(trail->property("count").toInt(), 1);
}

void TestFilePages::noDisks()
{
    QVERIFY(m_kit.answer("getDiskListInfo", QJsonObject{{"list", QJsonArray()}}));
    QVERIFY(open());
    QTRY_VERIFY_WITH_TIMEOUT(m_kit.sent("getDiskListInfo").size() == 1, 20000);
    QQuickItem* empty = nullptr;
    QTRY_VERIFY((empty = findByType("SKDefaultView")));
    QTRY_COMPARE(empty->property("text").toString(), QStringLiteral("No disks"));
    QTRY_VERIFY(!findByType("SKLoadView"));
    QCOMPARE(m_kit.sent("getDirPath").size(), 0);
}

void TestFilePages::folderOpensOnDoubleClickOnly()
{
    QVERIFY(open());
    QTRY_VERIFY_WITH_TIMEOUT(cellNamed("Documents"), 20000);
    auto* window = qobject_cast<QQuickWindow*>(m_window);
    AllListModel* root = topList();
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(cellNamed("Documents")));
    QTRY_VERIFY_WITH_TIMEOUT(topList() != root && topList()->rowCount() == 2, 20000);
    QTest::qWait(100); // no late click selects another row of the first level
    // The level left keeps nothing chosen (coming back up shows no stale
    // tick); its current row is still the folder opened.
    QCOMPARE(root->selectNum(), qint64(0));
    QCOMPARE(root->rows().at(int(root->currentSelected())).name, QStringLiteral("Documents"));
    QTRY_VERIFY(cellNamed("report.pdf"));
    auto* bar = findByType("PG_BreadCAndDiskPanel");
    QVERIFY(bar);
    QObject* trail = bar->property("pathM").value<QObject*>();
    QCOMPARE(trail->property("count").toInt(), 2);
    // The disk switcher shows only at the first level.
    QVERIFY(!findByType("DiskButton"));
    shoot("all_page_folder");
    QMetaObject::invokeMethod(trail, "pop");
    QTRY_COMPARE(trail->property("count").toInt(), 1);
    QTRY_VERIFY(cellNamed("Documents"));
    QTRY_VERIFY(findByType("DiskButton"));
}

void TestFilePages::renameDialogHidesTheExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("file") << "budget.xlsx" << "budget";
    QTest::newRow("folder") << "Documents" << "Documents";
    QTest::newRow("only dot first") << ".profile" << ".profile";
}

void TestFilePages::renameDialogHidesTheExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    QVERIFY(m_kit.write(".profile"));
    QVERIFY(open());
    QTRY_VERIFY_WITH_TIMEOUT(cellNamed(name), 20000);
    auto* window = qobject_cast<QQuickWindow*>(m_window);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(cellNamed(name)));
    QTRY_COMPARE(topList()->selectNum(), qint64(1));
    auto* panel = findByType("PG_DataPanel");
    QVERIFY(panel);
    QMetaObject::invokeMethod(panel, "fileRename");
    // The main page's name dialog, with the name it offers to change.
    QObject* dialog = m_window->property("renameView").value<QObject*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("isShow").toBool());
    QObject* field = dialog->property("field").value<QObject*>();
    QCOMPARE(field->property("text").toString(), shown);
    QCOMPARE(field->property("maximumLength").toInt(), 40);
    if (QTest::currentDataTag() == QLatin1String("file"))
        shoot("rename_dialog");
    // With two rows selected the page says so and opens nothing.
    QMetaObject::invokeMethod(dialog, "finish", Q_ARG(QVariant, false));
    QVERIFY(!dialog->property("isShow").toBool());
    topList()->allSelect();
    QVERIFY(topList()->selectNum() > 1);
    QObject* toast = m_window->property("toast").value<QObject*>();
    QMetaObject::invokeMethod(panel, "fileRename");
    QCOMPARE(toast->property("text").toString(), QStringLiteral("Please select only one item to rename."));
    QVERIFY(!dialog->property("isShow").toBool());
}

void TestFilePages::contextMenuFollowsTheSelection()
{
    QVERIFY(open());
    QTRY_VERIFY_WITH_TIMEOUT(cellNamed("budget.xlsx"), 20000);
    auto* window = qobject_cast<QQuickWindow*>(m_window);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, centreOf(cellNamed("budget.xlsx")));
    QObject* menu = nullptr;
    QTRY_VERIFY((menu = findObject("AllRightMenu", findByType("AllDataView"))) && menu->property("opened").toBool());
    QVERIFY(menu->property("renameEnabled").toBool());
    QVERIFY(menu->property("filesOnly").toBool());
    // The tool bar hides while the context menu is open.
    QVERIFY(!findByType("AllPopupMenu"));
    // No entry's text is cut, the longest included.
    const int entries = menu->property("count").toInt();
    QVERIFY(entries > 10);
    for (int i = 0; i < entries; ++i) {
        QQuickItem* entry = nullptr;
        QVERIFY(QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i)));
        auto* text = entry ? entry->property("contentItem").value<QQuickItem*>() : nullptr;
        if (text && entry->isVisible() && text->property("text").isValid())
            QVERIFY2(!text->property("truncated").toBool(), qPrintable(text->property("text").toString()));
    }
    shoot("all_page_context_menu");
    QMetaObject::invokeMethod(menu, "diss");
    QTRY_VERIFY(findByType("AllPopupMenu"));

    // A folder joins the selection: favourites and labels go from the bar.
    int folder = 0;
    while (topList()->rows().at(folder).isFile)
        ++folder;
    topList()->multiSelect(folder);
    auto* bar = findByType("AllPopupMenu");
    QTRY_VERIFY(bar->property("isHiddenLove").toBool());
}

void TestFilePages::selectAllPagesUnderItsCoverAlone_data()
{
    QTest::addColumn<bool>("grid");
    QTest::newRow("list") << false;
    QTest::newRow("grid") << true;
}

void TestFilePages::selectAllPagesUnderItsCoverAlone()
{
    QFETCH(bool, grid);
    const char* viewType = grid ? "CellGridView" : "CellListView";
    const char* cellType = grid ? "CellGridItem" : "CellListItem";
    // Beside the seven entries of the root, three pages of 60 in all: the
    // gathering asks two more after the first.
    constexpr int kRootEntries = 7;
    constexpr int kMore = 125;
    for (int i = 0; i < kMore; ++i)
        QVERIFY(m_kit.write(QStringLiteral("more-%1.txt").arg(i, 3, 10, QLatin1Char('0'))));
    QVERIFY(open());
    QTRY_VERIFY_WITH_TIMEOUT(topList() && topList()->rowCount() == 60, 20000);
    if (grid) {
        QQuickItem* viewStyle = findByType("PG_MenuPanel");
        QVERIFY(viewStyle);
        viewStyle->setProperty("isGrid", true);
        QTRY_VERIFY(findByType("CellGridView"));
    }
    QQuickItem* view = findByType("AllDataView");
    QQuickItem* cover = findNamed("allLoading");
    QVERIFY(view && cover);
    QQuickItem* busy = nullptr;
    for (QQuickItem* item : PageHost::itemsUnder(view)) {
        if (isType(item, "SKLoadView"))
            busy = item;
    }
    QVERIFY(busy);
    QTRY_VERIFY(!busy->isVisible());
    QQuickItem* rows = nullptr;
    QQuickItem* status = nullptr;
    for (QQuickItem* item : PageHost::itemsUnder(view)) {
        if (isType(item, viewType) && item->isVisible())
            rows = item;
        if (isType(item, "CellStatusBar"))
            status = item;
    }
    QVERIFY(rows && status);
    QQuickItem* bar = nullptr;
    for (QQuickItem* item : PageHost::itemsUnder(rows)) {
        if (isType(item, "SKScrollBar"))
            bar = item;
    }
    QVERIFY(bar);
    // The user had scrolled down the first page.
    QTRY_VERIFY(rows->property("contentHeight").toReal() > rows->height() + 200);
    rows->setProperty("contentY", 200.0);
    // The rows in sight, by name: where each shows, and whether it is ticked.
    const auto inSight = [&] {
        const QRectF port = rows->mapRectToScene(QRectF(0, 0, rows->width(), rows->height()));
        QMap<QString, QPair<QPointF, bool>> out;
        for (QQuickItem* cell : PageHost::itemsUnder(rows)) {
            if (!isType(cell, cellType) || !cell->isVisible())
                continue;
            const QRectF at = cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height()));
            if (at.intersects(port))
                out.insert(cell->property("fileName").toString(), {at.topLeft(), cell->property("selected").toBool()});
        }
        return out;
    };
    QTRY_VERIFY(!inSight().isEmpty());
    const auto before = inSight();
    const qreal barAt = bar->property("position").toReal();
    const qreal barSize = bar->property("size").toReal();
    QVERIFY(barSize < 1);

    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getDirPath");
    held.hold = true;
    QVERIFY(m_kit.m_sim.scriptFault(held));
    AllListModel* list = topList();
    list->allSelect();
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies(), 1, 20000);
    // The cover says how far select all has come; a busy ring of every page
    // under it would only cost a frame per page.
    QVERIFY(cover->isVisible());
    QVERIFY(!busy->isVisible());
    // Nor do the rows under it take each page in: the view has let go of the
    // list, and shows the same rows in the same places, ticked, the scroll
    // bar as it was.
    QTRY_VERIFY(rows->property("model").value<QObject*>() != list);
    QVERIFY(rows->property("model").value<QObject*>());
    const auto under = inSight();
    QCOMPARE(under.keys(), before.keys());
    for (auto it = under.cbegin(); it != under.cend(); ++it) {
        QCOMPARE(it.value().first, before.value(it.key()).first);
        QVERIFY2(it.value().second, qPrintable(it.key()));
    }
    QCOMPARE(bar->property("position").toReal(), barAt);
    QCOMPARE(bar->property("size").toReal(), barSize);
    shoot(grid ? "select_all_cover_grid" : "select_all_cover");
    QVERIFY(m_kit.m_sim.clearFaults());
    QVERIFY(m_kit.m_sim.releaseHeldReplies());
    QTRY_VERIFY_WITH_TIMEOUT(!list->fetchingAll(), 20000);
    QCOMPARE(list->rowCount(), kRootEntries + kMore);
    QCOMPARE(list->selectNum(), qint64(kRootEntries + kMore));
    QVERIFY(!cover->isVisible());
    QVERIFY(!busy->isVisible());
    // The rows are back, where the user left them, and the counts read the list.
    QTRY_COMPARE(rows->property("count").toInt(), kRootEntries + kMore);
    QTRY_COMPARE(rows->property("contentY").toReal(), 200.0);
    QCOMPARE(status->property("selectNum").toInt(), kRootEntries + kMore);
    QCOMPARE(status->property("loadNum").toInt(), kRootEntries + kMore);
}

QTEST_MAIN(TestFilePages)
#include "tst_filepages.moc"
