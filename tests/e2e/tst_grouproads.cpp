// Roads through the pages that open folders in place, in the client's real
// main window (qrc:/main.qml with the application object) against the test
// device server with its sample folders, under Xvfb, driven only by clicks,
// keys and answered dialogs: every folder of every such page opens and every
// crumb of its path bar brings back a whole page; a group's owner and editors
// upload into it and make folders in it, a member who only views it is
// offered neither; files dropped on a group's page land in the folder shown
// (or are refused, with a word, where the member may only view), and its
// upload menu's picker starts at the group and refuses, with the same word,
// a group the member may only view. Screenshots go to
// $ZR_TEST_ARTIFACTS (e2e_group_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDirIterator>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <algorithm>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

// The account's fellow users on the device (the server's sample users).
const QString kLin = QStringLiteral("zr-user-0002");
// How the list of all shares names a row: with its sharer.
const QString kProjectsByLin = QStringLiteral("Projects  \u00b7  Lin");
// Between two crumbs, in what a failed step says.
const QString kStep = QStringLiteral(" > ");

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// A user sees the item: it is drawn, its centre lies inside the window and
// every clipping item above it, and the page of a stack that holds it lies
// wholly inside that stack (a page left beside its stack shows nothing).
bool onScreen(const QQuickWindow* window, QQuickItem* item)
{
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!QRectF(0, 0, window->width(), window->height()).contains(centre))
        return false;
    for (QQuickItem* up = item; up->parentItem(); up = up->parentItem()) {
        QQuickItem* parent = up->parentItem();
        if (parent->opacity() <= 0 || (parent->clip() && !sceneRect(parent).contains(centre)))
            return false;
        if (parent->inherits("QQuickStackView") && !sceneRect(parent).adjusted(-1, -1, 1, 1).contains(sceneRect(up)))
            return false;
    }
    return true;
}

// Every file of that name under the device's folder, with its size: where
// an upload went when it did not go where it was sent.
QString whereLies(const QString& root, const QString& name)
{
    QStringList found;
    QDirIterator it(root, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found << QStringLiteral("%1 (%2 bytes)").arg(QDir(root).relativeFilePath(path)).arg(QFileInfo(path).size());
    }
    return found.isEmpty() ? QStringLiteral("nowhere") : found.join(QLatin1String(", "));
}

} // namespace

class TestGroupRoads : public RoadTest {
    Q_OBJECT
public:
    TestGroupRoads()
        : RoadTest(QStringLiteral("e2e_group_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void everyFolderOpensAndEveryCrumbReturns_data();
    void everyFolderOpensAndEveryCrumbReturns();
    void groupToolsFollowTheRight_data();
    void groupToolsFollowTheRight();
    void dropAfterAPickedUploadLandsInTheGroupShown();
    void uploadMenuPickerStartsAtTheGroupShown();
    void pickerRefusesAnUploadToAGroupOnlyViewed();
    void dropOnAGroupOnlyViewedIsRefused();
    void dropWithoutTheRightToUploadIsRefusedOutsideGroups();
    void deviceRefusesAnUploadOnceTheRightIsLowered();
    void pageFollowsARightLoweredUnderIt_data();
    void pageFollowsARightLoweredUnderIt();
    void pageGoneBackToShowsARaisedRight_data();
    void pageGoneBackToShowsARaisedRight();
    void viewOnlyWordsStayToBeRead_data();
    void viewOnlyWordsStayToBeRead();

private:
    // A new empty group in which the account has the right given (0 owner,
    // 1 editor, 2 view only); its id.
    int makeGroup(const QString& name, int right);

    // A row of the page shown (a file row, or a group's or a link's line)
    // that the user sees, on a page that is wholly in its place.
    QQuickItem* rowShown(const QString& name);
    // A crumb of the path bar shown, and the whole trail from its start.
    QQuickItem* crumb(const QString& label);
    QStringList trail();
    // The search box of the page shown: the text typed, then Enter.
    bool search(const QString& text);
    // Where a walk of the table begins: the page, at its first level.
    bool enter(const QString& page);
    // The public-group page back at its list, reloaded.
    bool groupList();
    // The tool bar of the public-group page, and an item under it.
    QQuickItem* groupTool(const std::function<bool(QQuickItem*)>& match);
    // Its Upload menu and its New Folder button (null: not shown).
    QQuickItem* uploadTool()
    {
        return groupTool([](QQuickItem* i) { return i->objectName() == QLatin1String("uploadMenu"); });
    }
    QQuickItem* newFolderTool()
    {
        return groupTool([](QQuickItem* i) { return i->property("text").toString() == QLatin1String("New Folder"); });
    }
    // The group of that name opened from the list, its first page shown
    // (rows, or its empty state); what its page shows to drop on.
    QQuickItem* openGroup(const QString& name);
    // Upload › Upload files on the page shown, the chooser answered with a
    // new file of this computer at that path.
    bool uploadMenuFile(const QString& local);
    // The tool bar's New Folder clicked, the name typed in its dialog, OK.
    bool newFolderNamed(QQuickItem* button, const QString& name);
    // What the drop overlay says while files are held over the window
    // (empty: no overlay shows).
    QString dropOverlay();
    // A new group (makeGroup) opened; its id (0: not made or not shown).
    int openNewGroup(const QString& name, int right);
    // The device's folder of the group holds the file of this computer, under
    // its name (waited for; where it lies instead is logged).
    bool inGroup(int id, const QString& local);
    // A new file of this computer dropped on the page of a group the user may
    // add to, and there on the device.
    bool dropIntoGroup(const QString& group, int id, const QString& local);
    // What of the file reached the device: the requests that name it and where
    // it lies (empty: nothing).
    QString sentOf(const QString& fileName);
    // The groups the uploads the device was asked to begin go to (0: outside
    // any group), in the order asked.
    QList<int> uploadsBegunInGroups();
};

void TestGroupRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));

    // Folders two levels deep: on the disk, shared by Lin, behind a link and
    // in the family group.
    QVERIFY(m_sim.writeDeviceFile(0, "Projects/Garden/Plans/beds.txt", "tomatoes\n"));
    QCOMPARE(m_sim
                 .control("usershare/add", {{"deviceId", m_sim.deviceId(0)}, {"path", "/Projects"}, {"owner", kLin}})
                 .value("code")
                 .toInt(),
             1);
    const QJsonObject link = m_sim.control(
        "sharelink/create", {{"deviceId", m_sim.deviceId(0)}, {"path", "/Projects"}, {"title", "Project link"}});
    QVERIFY2(link.value("code").toInt() == 1, QJsonDocument(link).toJson().constData());
    const int family = groupId(QStringLiteral("Family"));
    QVERIFY(family > 0);
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral(".pubgroups/%1/Recipes/Cakes/lemon.md").arg(family),
                                  "# Lemon cake\n"));

    QVERIFY(pointClient(m_local.filePath("downloads")));
    QVERIFY(startClient());
}

void TestGroupRoads::init()
{
    stepStarted();
}

void TestGroupRoads::cleanup()
{
    stepEnded();
}

void TestGroupRoads::cleanupTestCase()
{
    endRoad();
}

int TestGroupRoads::makeGroup(const QString& name, int right)
{
    const auto ok = [](const QJsonObject& reply) {
        if (reply.value("code").toInt() != 1)
            qWarning() << "the server refused:" << QJsonDocument(reply).toJson(QJsonDocument::Compact);
        return reply.value("code").toInt() == 1;
    };
    const QJsonObject made =
        m_sim.deviceCommand(0, "createPubGroup", {{"name", name}, {"diskSerial", "DISK-" + m_sim.deviceId(0)}});
    const int id = made.value("data").toObject().value("groupId").toInt();
    if (!ok(made))
        return 0;
    if (!m_sim.setOwnGroupRight(0, id, right)) {
        qWarning() << m_sim.errorString();
        return 0;
    }
    return id;
}

QQuickItem* TestGroupRoads::rowShown(const QString& name)
{
    WindowUser& u = user();
    return u.first([&](QQuickItem* i) {
        const bool fileRow = (WindowUser::isType(i, "CellListItem") || WindowUser::isType(i, "CellGridItem"))
                          && i->property("fileName").toString() == name;
        // The group and link lists draw their lines of their own texts.
        const bool line = !fileRow && i->property("text").toString() == name && FilePages::listOf(i)
                       && !WindowUser::isType(FilePages::listOf(i), "SKCrumbsView")
                       && FilePages::listOf(i)->objectName() != QLatin1String("crumbList");
        return (fileRow || line) && onScreen(u.window, i);
    });
}

QQuickItem* TestGroupRoads::crumb(const QString& label)
{
    WindowUser& u = user();
    return u.first([&](QQuickItem* i) {
        QQuickItem* list = FilePages::listOf(i);
        const bool crumbLink = WindowUser::isType(i, "SKIconLink") && i->property("link_txt").toString() == label;
        const bool crumbText = list && list->objectName() == QLatin1String("crumbList")
                            && i->property("text").toString() == label;
        return (crumbLink || crumbText) && onScreen(u.window, i);
    });
}

QStringList TestGroupRoads::trail()
{
    WindowUser& u = user();
    QList<QQuickItem*> crumbs;
    for (QQuickItem* i : u.shown()) {
        QQuickItem* list = FilePages::listOf(i);
        const bool crumbText = list && list->objectName() == QLatin1String("crumbList")
                            && i->metaObject()->indexOfProperty("font") >= 0
                            && i->property("text").toString() != QLatin1String(" > ");
        if ((WindowUser::isType(i, "SKIconLink") || crumbText) && onScreen(u.window, i))
            crumbs << i;
    }
    std::sort(crumbs.begin(), crumbs.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x(); });
    QStringList labels;
    for (QQuickItem* c : crumbs)
        labels << (WindowUser::isType(c, "SKIconLink") ? c->property("link_txt") : c->property("text")).toString();
    return labels;
}

bool TestGroupRoads::search(const QString& text)
{
    WindowUser& u = user();
    QQuickItem* box = u.await([&] {
        QQuickItem* field = u.withProperty("placeholderText", QStringLiteral("Please Type Search Content"));
        return onScreen(u.window, field) ? field : nullptr;
    });
    if (!u.type(box, text))
        return false;
    u.key(Qt::Key_Return);
    return true;
}

bool TestGroupRoads::enter(const QString& page)
{
    WindowUser& u = user();
    const FilePages& p = files();
    if (page == QLatin1String("all") || page == QLatin1String("all search"))
        return u.click(u.awaitNamed("homeEntry")) && p.openHomeEntry(QStringLiteral("all"))
            && (page == QLatin1String("all") || search(QStringLiteral("Garden")));
    if (page == QLatin1String("link"))
        return u.click(u.awaitNamed("homeEntry")) && u.click(u.awaitNamed("hpEntry_extlink"));
    if (page.startsWith(QLatin1String("share"))) {
        if (!u.click(u.awaitNamed("shareEntry")))
            return false;
        if (page == QLatin1String("share user"))
            return u.click(u.await([&] {
                QQuickItem* users = u.named(QStringLiteral("shareUserList"));
                return users ? u.first([&](QQuickItem* i) {
                    return users->isAncestorOf(i) && i->property("text").toString() == QLatin1String("Lin");
                })
                             : nullptr;
            }));
        // A search begins once the list it searches in shows.
        return u.click(u.awaitNamed("shareAllEntry"))
            && (page == QLatin1String("share")
                || (u.await([&] { return rowShown(kProjectsByLin); }) && search(QStringLiteral("Proj"))));
    }
    if (page == QLatin1String("group"))
        return groupList();
    if (page == QLatin1String("group search"))
        return groupList() && u.doubleClick(u.await([&] { return rowShown(QStringLiteral("Family")); }))
            && u.await([&] { return rowShown(QStringLiteral("Recipes")); }) && search(QStringLiteral("Reci"));
    qWarning() << "no such page in the walks:" << page;
    return false;
}

bool TestGroupRoads::groupList()
{
    WindowUser& u = user();
    if (!u.click(u.awaitNamed("publicEntry")))
        return false;
    // Up the path bar to the list when a group is open, then its refresh.
    QQuickItem* root = u.await([&] { return crumb(QStringLiteral("Groups")); });
    if (!root || (trail().size() > 1 && !u.click(root)))
        return false;
    return u.click(u.await([&] {
        return groupTool([](QQuickItem* i) { return i->property("tip_text").toString() == QLatin1String("Refresh"); });
    }));
}

QQuickItem* TestGroupRoads::groupTool(const std::function<bool(QQuickItem*)>& match)
{
    WindowUser& u = user();
    QQuickItem* tool = u.named(QStringLiteral("pubGroupTool"));
    return tool ? u.first([&](QQuickItem* i) { return tool->isAncestorOf(i) && match(i); }) : nullptr;
}

QQuickItem* TestGroupRoads::openGroup(const QString& name)
{
    WindowUser& u = user();
    if (!groupList() || !u.doubleClick(u.await([&] { return rowShown(name); })))
        return nullptr;
    QQuickItem* shown = nullptr;
    const bool settled = QTest::qWaitFor(
        [&] {
            QQuickItem* empty = u.named(QStringLiteral("pubFileEmpty"));
            shown = empty && onScreen(u.window, empty) ? empty : nullptr;
            if (!shown) {
                QQuickItem* page = u.named(QStringLiteral("pubGroupFileListPage"));
                const QList<QQuickItem*> rows = page ? FilePages::rowsUnder(page) : QList<QQuickItem*>();
                shown = !rows.isEmpty() && onScreen(u.window, rows.first()) ? rows.first() : nullptr;
            }
            return shown && !u.busy();
        },
        kWait);
    return settled ? shown : nullptr;
}

bool TestGroupRoads::uploadMenuFile(const QString& local)
{
    WindowUser& u = user();
    if (!writeLocal(local, pattern(2500, 'u')))
        return false;
    QQuickItem* menu =
        u.await([&] { return groupTool([](QQuickItem* i) { return i->objectName() == QLatin1String("uploadMenu"); }); });
    if (!u.click(menu))
        return false;
    WindowUser::answerNextChooser({local});
    return u.click(u.awaitNamed(QStringLiteral("upFileEntry")));
}

bool TestGroupRoads::newFolderNamed(QQuickItem* button, const QString& name)
{
    WindowUser& u = user();
    if (!u.click(button))
        return false;
    QQuickItem* field = u.awaitNamed("renameField");
    if (!field || !QTest::qWaitFor([&] { return u.hasFocus(field); }, kWait))
        return false;
    u.key(Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : name)
        QTest::keyClick(u.window, ch.toLatin1());
    return QTest::qWaitFor([&] { return field->property("text").toString() == name; }, kWait)
        && u.click(files().dialogYes(u.named("sg_renameView")));
}

QString TestGroupRoads::dropOverlay()
{
    WindowUser& u = user();
    QQuickItem* text = u.await([&] {
        return u.first([&](QQuickItem* i) {
            QQuickItem* area = i->parentItem();
            while (area && !WindowUser::isType(area, "SKDragDrop"))
                area = area->parentItem();
            return area && i->metaObject()->indexOfProperty("font") >= 0 && !i->property("text").toString().isEmpty();
        });
    });
    return text ? text->property("text").toString() : QString();
}

int TestGroupRoads::openNewGroup(const QString& name, int right)
{
    const int id = makeGroup(name, right);
    return id > 0 && openGroup(name) ? id : 0;
}

bool TestGroupRoads::inGroup(int id, const QString& local)
{
    const QByteArray data = readLocal(local);
    const QString name = QFileInfo(local).fileName();
    const QString there = QStringLiteral(".pubgroups/%1/").arg(id) + name;
    if (!data.isEmpty() && QTest::qWaitFor([&] { return m_sim.readDeviceFile(0, there) == data; }, kWait))
        return true;
    qWarning() << name << "lies" << whereLies(m_sim.deviceRoot(0), name);
    return false;
}

bool TestGroupRoads::dropIntoGroup(const QString& group, int id, const QString& local)
{
    QQuickItem* target = openGroup(group);
    return writeLocal(local, pattern(1300, 'g')) && user().drop(target, {QUrl::fromLocalFile(local)})
        && inGroup(id, local);
}

QString TestGroupRoads::sentOf(const QString& fileName)
{
    QStringList sent;
    for (const QJsonValue& request : m_sim.requests()) {
        const QJsonObject r = request.toObject();
        if (r.value("body").toString().contains(fileName))
            sent << r.value("path").toString() + QLatin1Char(' ') + r.value("command").toString();
    }
    const QString lies = whereLies(m_sim.deviceRoot(0), fileName);
    if (lies != QLatin1String("nowhere"))
        sent << QStringLiteral("lies ") + lies;
    return sent.join(QLatin1String(", "));
}

QList<int> TestGroupRoads::uploadsBegunInGroups()
{
    QList<int> groups;
    for (const QJsonValue& request : m_sim.requests(QString(), QStringLiteral("/netsdk/upload/create"))) {
        const QJsonObject body = QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        groups << (body.value("uploadType").toInt() == 1 ? body.value("groupId").toInt() : 0);
    }
    return groups;
}

void TestGroupRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

void TestGroupRoads::everyFolderOpensAndEveryCrumbReturns_data()
{
    // levels: a row each level shows, in the order they open (a double click
    // on it opens the next); path: the whole path bar at the deepest level,
    // whose last crumbs are the levels'; first: a row shown once the path
    // bar's first crumb is clicked.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("first");

    const QStringList deep{"Projects", "Garden", "Plans"};
    QTest::newRow("all files") << "all" << deep << QStringList{"All", "Projects", "Garden"} << "Projects";
    QTest::newRow("all files found") << "all search" << QStringList{"Garden", "Plans", "beds.txt"}
                                     << QStringList{"All", "Results for \"Garden\"", "Garden", "Plans"} << "Projects";
    QTest::newRow("all shares") << "share" << QStringList{kProjectsByLin, "Garden", "Plans"}
                                << QStringList{"Share", "All Files", "Projects", "Garden"} << kProjectsByLin;
    QTest::newRow("a user's shares") << "share user" << deep << QStringList{"Share", "Lin", "Projects", "Garden"}
                                     << "Projects";
    QTest::newRow("shares found") << "share search" << deep << QStringList{"Search", "Proj", "Projects", "Garden"}
                                  << "Projects";
    QTest::newRow("public groups") << "group" << QStringList{"Family", "Recipes", "Cakes", "lemon.md"}
                                   << QStringList{"Groups", "Family", "Recipes", "Cakes"} << "Family";
    QTest::newRow("a group's search") << "group search" << QStringList{"Recipes", "Cakes", "lemon.md"}
                                      << QStringList{"Groups", "Family", "Results for \"Reci\"", "Recipes", "Cakes"}
                                      << "Family";
    QTest::newRow("share links") << "link" << QStringList{"Project link", "Projects", "Garden", "Plans"}
                                 << QStringList{"Share Links", "Project link", "Projects", "Garden"} << "Project link";
}

// Each page opens its folders one inside the other, by double clicks; then
// each crumb of the path bar, from the deepest back to the first, brings its
// level back whole: its rows on screen, in their place.
void TestGroupRoads::everyFolderOpensAndEveryCrumbReturns()
{
    QFETCH(QString, page);
    QFETCH(QStringList, levels);
    QFETCH(QStringList, path);
    QFETCH(QString, first);
    WindowUser& u = user();
    const QString shots = QString(page).replace(QLatin1Char(' '), QLatin1Char('_'));
    QVERIFY(enter(page));

    for (int level = 0; level + 1 < levels.size(); ++level) {
        QQuickItem* row = u.await([&] { return rowShown(levels.at(level)); });
        QVERIFY2(row, qPrintable(QStringLiteral("level %1 shows no %2; the path bar: %3")
                                     .arg(level)
                                     .arg(levels.at(level), trail().join(kStep))));
        QVERIFY(u.doubleClick(row));
    }
    QVERIFY2(u.await([&] { return rowShown(levels.last()); }), qPrintable(levels.last()));
    QTRY_COMPARE_WITH_TIMEOUT(trail().join(kStep), path.join(kStep), kWait);
    shot(shots + "_deepest");

    const int above = path.size() - levels.size();
    for (int level = levels.size() - 2; level >= 0; --level) {
        const QString label = path.at(above + level);
        QVERIFY2(u.click(u.await([&] { return crumb(label); })), qPrintable(label));
        QVERIFY2(u.await([&] { return rowShown(levels.at(level)); }),
                 qPrintable(QStringLiteral("back at %1, no %2").arg(label, levels.at(level))));
        QTRY_VERIFY_WITH_TIMEOUT(!rowShown(levels.at(level + 1)), kWait);
        // The path bar lays its crumbs out again when it next draws.
        QTRY_COMPARE_WITH_TIMEOUT(trail().join(kStep), path.mid(0, above + level + 1).join(kStep), kWait);
    }
    QVERIFY(u.click(u.await([&] { return crumb(path.first()); })));
    QVERIFY2(u.await([&] { return rowShown(first); }), qPrintable(path.first()));
    shot(shots + "_back");
}

void TestGroupRoads::groupToolsFollowTheRight_data()
{
    QTest::addColumn<int>("right");
    QTest::newRow("owner") << 0;
    QTest::newRow("editor") << 1;
    QTest::newRow("view only") << 2;
}

// An empty group opened by a member: those who may change its files (right
// below 2) are invited to drop files, get Upload and New Folder, upload a
// file into it through the destination picker and make a folder in it; a
// member who only views it is offered neither, nor invited.
void TestGroupRoads::groupToolsFollowTheRight()
{
    QFETCH(int, right);
    WindowUser& u = user();
    const FilePages& p = files();
    const QString name = QStringLiteral("Right %1").arg(right);
    const int id = makeGroup(name, right);
    QVERIFY(id > 0);
    QVERIFY(groupList());
    QVERIFY(u.doubleClick(u.await([&] { return rowShown(name); })));
    QQuickItem* empty = u.awaitNamed("pubFileEmpty");
    QVERIFY(empty);
    QTRY_VERIFY_WITH_TIMEOUT(!u.busy() && onScreen(u.window, empty), kWait);
    shot(QStringLiteral("right_%1_empty").arg(right));

    const auto upload = [&] { return uploadTool(); };
    const auto newFolder = [&] { return newFolderTool(); };
    if (right == 2) {
        QCOMPARE(empty->property("text").toString(), QStringLiteral("No files"));
        QVERIFY(!upload());
        QVERIFY(!newFolder());
        return;
    }
    QCOMPARE(empty->property("text").toString(), QStringLiteral("Drag files here to upload them"));

    // Upload › Upload files: a file of this computer, into the group's root.
    const QByteArray menu = pattern(20000, 'm');
    QVERIFY(writeLocal(m_local.filePath(QStringLiteral("right%1/menu.bin").arg(right)), menu));
    QVERIFY(u.click(u.await(upload)));
    WindowUser::answerNextChooser({m_local.filePath(QStringLiteral("right%1/menu.bin").arg(right))});
    QVERIFY(u.click(u.awaitNamed("upFileEntry")));
    QVERIFY(p.pick(name));
    // What the window said, should it not arrive.
    const QString inGroup = QStringLiteral(".pubgroups/%1/menu.bin").arg(id);
    QVERIFY2(QTest::qWaitFor([&] { return m_sim.readDeviceFile(0, inGroup) == menu; }, kWait),
             qPrintable(m_client->toasts->shown.join(QLatin1String(" | ")) + QLatin1String("; menu.bin lies ")
                        + whereLies(m_sim.deviceRoot(0), QStringLiteral("menu.bin"))));
    QVERIFY(u.await([&] { return rowShown(QStringLiteral("menu.bin")); }));

    // New Folder: named in its dialog.
    QVERIFY(newFolderNamed(u.await(newFolder), QStringLiteral("Plans")));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, QStringLiteral(".pubgroups/%1/Plans").arg(id)), kWait);
    QVERIFY(u.await([&] { return rowShown(QStringLiteral("Plans")); }));

    // The row's menu offers what changes the group's files.
    QVERIFY(u.click(rowShown(QStringLiteral("menu.bin")), Qt::RightButton));
    for (const char* entry : {"Move", "Rename", "Delete"}) {
        QQuickItem* item = p.menuEntry(QString::fromLatin1(entry));
        QVERIFY2(item && item->isEnabled(), entry);
    }
    shot(QStringLiteral("right_%1_done").arg(right));
    u.key(Qt::Key_Escape);
}

// The road of the fault: Upload › Upload files › the group in the picker
// puts the file in the group; the uploads' end reloads the lists, the home
// tab's hidden All page among them. A file then dropped on the group's page
// goes into the group, as its overlay says, not to the All page's disk.
void TestGroupRoads::dropAfterAPickedUploadLandsInTheGroupShown()
{
    WindowUser& u = user();
    const QString name = QStringLiteral("Drops");
    const int id = openNewGroup(name, 1);
    QVERIFY(id > 0);

    const QString picked = m_local.filePath(QStringLiteral("drops/picked.bin"));
    QVERIFY(uploadMenuFile(picked));
    QVERIFY(files().pick(name));
    QVERIFY(inGroup(id, picked));
    // The group's page shows it once the uploads have ended.
    QQuickItem* row = u.await([&] { return rowShown(QStringLiteral("picked.bin")); });
    QVERIFY(row);

    const QString dropped = m_local.filePath(QStringLiteral("drops/dropped.bin"));
    QVERIFY(writeLocal(dropped, pattern(4000, 'd')));
    QVERIFY(u.dragOver(row, {QUrl::fromLocalFile(dropped)}));
    const QString overlay = dropOverlay();
    shot("drop_overlay");
    QVERIFY(u.release());
    QVERIFY2(inGroup(id, dropped), qPrintable(QStringLiteral("the overlay said \"%1\"").arg(overlay)));
    QCOMPARE(overlay, QStringLiteral("Drag and upload files to the Drops"));
    QVERIFY(u.await([&] { return rowShown(QStringLiteral("dropped.bin")); }));
}

// Upload › Upload files on a group's page: the destination picker opens on
// that group, shown in its list of roots, and its OK puts the file there.
void TestGroupRoads::uploadMenuPickerStartsAtTheGroupShown()
{
    WindowUser& u = user();
    const QString name = QStringLiteral("Picker start");
    const int id = openNewGroup(name, 1);
    QVERIFY(id > 0);

    const QString started = m_local.filePath(QStringLiteral("start/started.bin"));
    QVERIFY(uploadMenuFile(started));
    // The picker chooses its root once it has them all.
    QQuickItem* chosen = u.await([&] {
        return u.first([](QQuickItem* i) { return WindowUser::isType(i, "SKFDiskCell") && i->property("selected").toBool(); });
    });
    QVERIFY(chosen);
    QCOMPARE(chosen->property("diskName").toString(), name);
    // Where the user sees it, below the disks.
    QVERIFY(u.await([&] {
        return u.first([&](QQuickItem* i) {
            return WindowUser::isType(i, "SKFDiskCell") && i->property("diskName").toString() == name
                && i->property("selected").toBool() && FilePages::inView(i);
        });
    }));
    shot("picker_start");
    QVERIFY(files().confirmPick());
    QVERIFY(inGroup(id, started));
}

// Upload › Upload files on a group's page, then, in the picker, a group the
// member may only view (its root, then a folder in it): OK says in the picker
// that it cannot go there, the picker stays open, offers no New Folder there,
// and nothing reaches the device. The group the member may add to, chosen
// next, takes the file, and only that group's upload was begun.
void TestGroupRoads::pickerRefusesAnUploadToAGroupOnlyViewed()
{
    WindowUser& u = user();
    const FilePages& p = files();
    const QString viewed = QStringLiteral("Picked, only viewed");
    const QString added = QStringLiteral("Picked, added to");
    const int viewedId = makeGroup(viewed, 2);
    QVERIFY(viewedId > 0);
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral(".pubgroups/%1/Album/cover.txt").arg(viewedId), "cover\n"));
    const int addedId = openNewGroup(added, 1);
    QVERIFY(addedId > 0);

    const QString local = m_local.filePath(QStringLiteral("picked/refusedfirst.bin"));
    QVERIFY(m_sim.clearRequests());
    QVERIFY(uploadMenuFile(local));
    ToastLog pickerSaid(m_client->find("pickerToast"));
    QQuickItem* newFolder = u.awaitNamed(QStringLiteral("pickerNewFolder"));
    QVERIFY(newFolder);
    for (const QString& folder : {QString(), QStringLiteral("Album")}) {
        const QString where = folder.isEmpty() ? viewed : viewed + kStep + folder;
        QVERIFY2(p.choose(viewed, folder), qPrintable(where));
        const QString said = pickerSaid.firstAfter([&] { return u.click(u.awaitNamed(QStringLiteral("pickerOk"))); });
        shot(folder.isEmpty() ? QStringLiteral("picker_view_only") : QStringLiteral("picker_view_only_folder"));
        QVERIFY2(said == QStringLiteral("info: You can only view this group, not upload to it."),
                 qPrintable(QStringLiteral("%1: the picker said \"%2\"; the window: %3; refusedfirst.bin lies %4")
                                .arg(where, said, m_client->toasts->shown.join(QLatin1String(" | ")),
                                     whereLies(m_sim.deviceRoot(0), QStringLiteral("refusedfirst.bin")))));
        QVERIFY2(u.named(QStringLiteral("pickerOk")), qPrintable(where + QStringLiteral(": the picker closed")));
        QVERIFY2(!newFolder->isEnabled(), qPrintable(where));
        QCOMPARE(sentOf(QStringLiteral("refusedfirst.bin")), QString());
    }

    QVERIFY(p.choose(added));
    QVERIFY(newFolder->isEnabled());
    QVERIFY(p.confirmPick());
    QVERIFY(inGroup(addedId, local));
    QCOMPARE(uploadsBegunInGroups(), QList<int>{addedId});
    QVERIFY(!m_sim.deviceFileExists(0, QStringLiteral(".pubgroups/%1/refusedfirst.bin").arg(viewedId)));
    QVERIFY(!m_sim.deviceFileExists(0, QStringLiteral(".pubgroups/%1/Album/refusedfirst.bin").arg(viewedId)));
}

// A member who may only view a group drops a file on its page: the overlay
// and a toast say it cannot go there, and nothing is sent. A file dropped
// next on a group the member may add to lands: one queued before it would
// have been sent first.
void TestGroupRoads::dropOnAGroupOnlyViewedIsRefused()
{
    WindowUser& u = user();
    const QString refusal = QStringLiteral("You can only view this group, not upload to it.");
    const QString viewed = QStringLiteral("Look only");
    const QString added = QStringLiteral("Look and add");
    const int viewedId = makeGroup(viewed, 2);
    const int addedId = makeGroup(added, 1);
    QVERIFY(viewedId > 0 && addedId > 0);
    QQuickItem* empty = openGroup(viewed);
    QVERIFY(empty);
    QCOMPARE(empty->property("text").toString(), QStringLiteral("No files"));

    const QString refused = m_local.filePath(QStringLiteral("look/refused.bin"));
    QVERIFY(writeLocal(refused, pattern(1500, 'r')));
    QVERIFY(m_sim.clearRequests());
    m_client->toasts->shown.clear();
    QVERIFY(u.dragOver(empty, {QUrl::fromLocalFile(refused)}));
    const QString overlay = dropOverlay();
    shot("view_only_overlay");
    QVERIFY(u.release());
    const QString said = QStringLiteral("info: ") + refusal;
    QVERIFY2(QTest::qWaitFor([&] { return m_client->toasts->shown.contains(said); }, kWait),
             qPrintable(QStringLiteral("toasts: %1; refused.bin lies %2")
                            .arg(m_client->toasts->shown.join(QLatin1String(" | ")),
                                 whereLies(m_sim.deviceRoot(0), QStringLiteral("refused.bin")))));
    QCOMPARE(overlay, refusal);

    QVERIFY(dropIntoGroup(added, addedId, m_local.filePath(QStringLiteral("look/allowed.bin"))));
    QCOMPARE(sentOf(QStringLiteral("refused.bin")), QString());
}

// The device lets the user upload nothing: a file dropped on a folder of its
// disk is refused with the device's notice and nothing is sent, as its Upload
// menu is; a group the user may add to still takes a drop, as its Upload menu
// still opens.
void TestGroupRoads::dropWithoutTheRightToUploadIsRefusedOutsideGroups()
{
    WindowUser& u = user();
    const FilePages& p = files();
    const QString name = QStringLiteral("No right");
    const int id = makeGroup(name, 1);
    QVERIFY(id > 0);
    const auto uploadRight = [&](int permission) {
        const QJsonObject fields{{"uploadPermission", permission}};
        return m_sim.control("device/detail", {{"deviceId", m_sim.deviceId(0)}, {"fields", fields}})
                   .value("code")
                   .toInt()
            == 1;
    };
    QObject* session = m_client->find("mainPage")->property("session").value<QObject*>();
    QVERIFY(session);
    // The home tab asks the device for its details again.
    const auto home = [&](bool noRight) {
        return u.click(u.awaitNamed(QStringLiteral("homeEntry")))
            && QTest::qWaitFor([&] { return session->property("noUploadPower").toBool() == noRight; }, kWait);
    };
    QVERIFY(uploadRight(2));
    QVERIFY(home(true));
    QVERIFY(p.openHomeEntry(QStringLiteral("all")));
    QVERIFY(p.backToTheRoot());
    QVERIFY(p.openFolder(QStringLiteral("Documents")));

    const QString refused = m_local.filePath(QStringLiteral("noright/noright.bin"));
    QVERIFY(writeLocal(refused, pattern(1200, 'n')));
    QVERIFY(m_sim.clearRequests());
    QVERIFY(u.drop(u.await([&] { return p.row(QStringLiteral("readme.txt")); }), {QUrl::fromLocalFile(refused)}));
    QObject* alert = m_client->find("sg_alert");
    QVERIFY2(QTest::qWaitFor([&] { return alert->property("isShow").toBool(); }, kWait),
             qPrintable(QStringLiteral("toasts: %1; noright.bin lies %2")
                            .arg(m_client->toasts->shown.join(QLatin1String(" | ")),
                                 whereLies(m_sim.deviceRoot(0), QStringLiteral("noright.bin")))));
    QCOMPARE(alert->property("massage").toString(),
             QStringLiteral("You do not have the permission to perform this operation. If you want to continue the "
                            "operation, contact the owner."));
    shot("no_right_drop");
    QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));

    QVERIFY(dropIntoGroup(name, id, m_local.filePath(QStringLiteral("noright/ingroup.bin"))));
    QCOMPARE(sentOf(QStringLiteral("noright.bin")), QString());

    QVERIFY(uploadRight(0));
    QVERIFY(home(false));
}

// The owner lowers the member's right to view only while the member's page of
// the group still offers Upload: a file the member drops there is refused by
// the device at its first request, nothing of it is sent or kept, and its row
// in the upload list fails, once, saying why.
void TestGroupRoads::deviceRefusesAnUploadOnceTheRightIsLowered()
{
    WindowUser& u = user();
    const QString name = QStringLiteral("Lowered under the page");
    const int id = makeGroup(name, 1);
    QVERIFY(id > 0);
    QQuickItem* empty = openGroup(name);
    QVERIFY(empty);
    QVERIFY(groupTool([](QQuickItem* i) { return i->objectName() == QLatin1String("uploadMenu") && i->isVisible(); }));
    // Lin, the owner now, lowers it on the device; the page shown does not know.
    const QJsonObject viewOnly{{"deviceId", m_sim.deviceId(0)}, {"gId", id}, {"accessId", m_sim.accessId()}, {"right", 2}};
    QCOMPARE(m_sim.control("pubgroup/right", viewOnly).value("code").toInt(), 1);

    const QString local = m_local.filePath(QStringLiteral("lowered/lowered.bin"));
    QVERIFY(writeLocal(local, pattern(1700, 'l')));
    QVERIFY(m_sim.clearRequests());
    QVERIFY(u.drop(empty, {QUrl::fromLocalFile(local)}));
    QVERIFY(openTransfers("ts_tab_upload"));
    QQuickItem* row = nullptr;
    const bool failed = QTest::qWaitFor(
        [&] {
            row = nullptr;
            for (QQuickItem* shown : queueRows()) {
                if (shown->property("fileName").toString() == QLatin1String("lowered.bin"))
                    row = shown;
            }
            return row && row->property("failed").toBool();
        },
        kWait);
    shot("device_refused");
    QVERIFY2(failed, qPrintable(QStringLiteral("lowered.bin: %1; the window: %2")
                                    .arg(sentOf(QStringLiteral("lowered.bin")),
                                         m_client->toasts->shown.join(QLatin1String(" | ")))));
    QCOMPARE(row->property("msg").toString(), QStringLiteral("No permission"));
    QQuickItem* said =
        u.first([&](QQuickItem* i) { return i->objectName() == "ts_status_text" && row->isAncestorOf(i); });
    QVERIFY(said);
    QVERIFY2(said->property("text").toString().contains(QStringLiteral("No permission")),
             qPrintable(said->property("text").toString()));
    QCOMPARE(uploadsBegunInGroups(), QList<int>{id});
    QCOMPARE(m_sim.requests(QString(), QStringLiteral("/netsdk/upload/chunk")).size(), 0);
    QCOMPARE(whereLies(m_sim.deviceRoot(0), QStringLiteral("lowered.bin")), QStringLiteral("nowhere"));
}

// The owner lowers the member's right to view only while the member has the
// group's page open with its tools. The page learns it from the device when
// it refreshes, when a folder of it opens, or when the device refuses a new
// folder or a dropped file for the right: Upload and New Folder go, the
// window says why, and a file dropped next is refused on the page with the
// same words (its overlay says so too) and never sent.
void TestGroupRoads::pageFollowsARightLoweredUnderIt_data()
{
    QTest::addColumn<QString>("learns");
    QTest::newRow("refresh") << "refresh";
    QTest::newRow("a folder opened") << "folder";
    QTest::newRow("a new folder refused") << "new folder";
    QTest::newRow("a dropped file refused") << "drop";
}

void TestGroupRoads::pageFollowsARightLoweredUnderIt()
{
    QFETCH(QString, learns);
    WindowUser& u = user();
    const QString refusal = QStringLiteral("You can only view this group, not upload to it.");
    const QString name = QStringLiteral("Lowered, ") + learns;
    const int id = makeGroup(name, 1);
    QVERIFY(id > 0);
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral(".pubgroups/%1/Inner/kept.txt").arg(id), "kept\n"));
    QVERIFY(openGroup(name));
    const auto upload = [&] { return uploadTool(); };
    const auto newFolder = [&] { return newFolderTool(); };
    QVERIFY(u.await(upload) && newFolder());
    const QJsonObject viewOnly{{"deviceId", m_sim.deviceId(0)}, {"gId", id}, {"accessId", m_sim.accessId()}, {"right", 2}};
    QCOMPARE(m_sim.control("pubgroup/right", viewOnly).value("code").toInt(), 1);
    // Words shown before have gone: the same shown again are seen.
    QTRY_VERIFY_WITH_TIMEOUT(!m_client->find("sg_toast")->property("show").toBool(), kWait);
    m_client->toasts->shown.clear();

    QString shown = QStringLiteral("Inner");
    if (learns == QLatin1String("refresh")) {
        QVERIFY(u.click(groupTool([](QQuickItem* i) { return i->property("tip_text").toString() == QLatin1String("Refresh"); })));
    } else if (learns == QLatin1String("folder")) {
        QVERIFY(u.doubleClick(u.await([&] { return rowShown(QStringLiteral("Inner")); })));
        shown = QStringLiteral("kept.txt");
        QVERIFY(u.await([&] { return rowShown(shown); }));
    } else if (learns == QLatin1String("new folder")) {
        QVERIFY(newFolderNamed(newFolder(), QStringLiteral("Denied")));
    } else {
        const QString first = m_local.filePath(QStringLiteral("lowered/first-%1.bin").arg(id));
        QVERIFY(writeLocal(first, pattern(1600, 'f')));
        QVERIFY(u.drop(u.await([&] { return rowShown(shown); }), {QUrl::fromLocalFile(first)}));
    }
    const bool followed = QTest::qWaitFor([&] { return !upload() && !newFolder() && !u.busy(); }, kWait);
    shot(QStringLiteral("lowered_") + QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY2(followed, qPrintable(QStringLiteral("the page kept its tools; the window: %1")
                                      .arg(m_client->toasts->shown.join(QLatin1String(" | ")))));
    QTRY_VERIFY2_WITH_TIMEOUT(m_client->toasts->shown.contains(QStringLiteral("info: ") + refusal),
                              qPrintable(m_client->toasts->shown.join(QLatin1String(" | "))), kWait);
    QVERIFY(!m_sim.deviceFileExists(0, QStringLiteral(".pubgroups/%1/Denied").arg(id)));

    const QString refused = m_local.filePath(QStringLiteral("lowered/refused-%1.bin").arg(id));
    QVERIFY(writeLocal(refused, pattern(1400, 'r')));
    QVERIFY(m_sim.clearRequests());
    QVERIFY(u.dragOver(u.await([&] { return rowShown(shown); }), {QUrl::fromLocalFile(refused)}));
    const QString overlay = dropOverlay();
    // The words said once the tools went show again for the drop.
    QCOMPARE(m_client->toasts->firstAfter([&] { return u.release(); }), QStringLiteral("info: ") + refusal);
    QCOMPARE(overlay, refusal);
    QCOMPARE(sentOf(QFileInfo(refused).fileName()), QString());
}

// The owner raises a member's right from viewing to editing while the member
// has a folder of the group open. Back on the group's page by the path bar
// (its crumb, or its back button), the page shows the right the device gives
// now: Upload and New Folder are there, without a Refresh, and a New Folder
// made there lands on the device.
void TestGroupRoads::pageGoneBackToShowsARaisedRight_data()
{
    QTest::addColumn<bool>("byCrumb");
    QTest::newRow("its crumb") << true;
    QTest::newRow("the back button") << false;
}

void TestGroupRoads::pageGoneBackToShowsARaisedRight()
{
    QFETCH(bool, byCrumb);
    WindowUser& u = user();
    // First in the list (by name, newest first), with no scrolling to it.
    const QString name = QStringLiteral("A raised right, ") + QTest::currentDataTag();
    const int id = makeGroup(name, 2);
    QVERIFY(id > 0);
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral(".pubgroups/%1/Inner/kept.txt").arg(id), "kept\n"));
    QVERIFY(openGroup(name));
    const auto upload = [&] { return uploadTool(); };
    const auto newFolder = [&] { return newFolderTool(); };
    QVERIFY(u.doubleClick(u.await([&] { return rowShown(QStringLiteral("Inner")); })));
    QVERIFY(u.await([&] { return rowShown(QStringLiteral("kept.txt")); }));
    QVERIFY(!upload() && !newFolder());
    const QJsonObject editor{{"deviceId", m_sim.deviceId(0)}, {"gId", id}, {"accessId", m_sim.accessId()}, {"right", 1}};
    QCOMPARE(m_sim.control("pubgroup/right", editor).value("code").toInt(), 1);

    QVERIFY(u.click(byCrumb ? u.await([&] { return crumb(name); }) : u.awaitNamed(QStringLiteral("pubGroupBack"))));
    QVERIFY(u.await([&] { return rowShown(QStringLiteral("Inner")); }));
    const bool followed = QTest::qWaitFor([&] { return upload() && newFolder() && !u.busy(); }, kWait);
    shot(QStringLiteral("raised_back_by_") + (byCrumb ? QStringLiteral("crumb") : QStringLiteral("button")));
    QVERIFY2(followed, qPrintable(QStringLiteral("the page shows no Upload or New Folder; trail %1")
                                      .arg(trail().join(kStep))));
    QCOMPARE(trail(), (QStringList{QStringLiteral("Groups"), name}));
    QVERIFY(newFolderNamed(newFolder(), QStringLiteral("Made")));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, QStringLiteral(".pubgroups/%1/Made").arg(id)), kWait);
}

// The words that say a member may only view a group stay on the screen long
// enough to read them (a toast's time, 3 s) each time they are said: a file
// dropped and refused soon after the same words came up for a folder opened
// (the page learnt that the right was lowered), or soon after an earlier
// refused drop, still shows them 3 s from the drop.
void TestGroupRoads::viewOnlyWordsStayToBeRead_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("after a folder opened") << "folder";
    QTest::newRow("after a refused drop") << "drop";
}

void TestGroupRoads::viewOnlyWordsStayToBeRead()
{
    QFETCH(QString, before);
    WindowUser& u = user();
    const QString refusal = QStringLiteral("You can only view this group, not upload to it.");
    const QString name = QStringLiteral("A view-only word, ") + before;
    const int id = makeGroup(name, before == QLatin1String("folder") ? 1 : 2);
    QVERIFY(id > 0);
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral(".pubgroups/%1/Inner/kept.txt").arg(id), "kept\n"));
    QVERIFY(openGroup(name));
    QVERIFY(u.await([&] { return rowShown(QStringLiteral("Inner")); }));
    QObject* toast = m_client->find("sg_toast");
    QVERIFY(toast);
    // Words shown before have gone.
    QTRY_VERIFY_WITH_TIMEOUT(!toast->property("show").toBool(), kWait);
    const auto saysIt = [&] { return toast->property("show").toBool() && toast->property("text").toString() == refusal; };
    const auto drop = [&](const QString& file, const QString& onRow) {
        const QString local = m_local.filePath(QStringLiteral("words/%1-%2").arg(id).arg(file));
        return writeLocal(local, pattern(1100, 'w')) && u.drop(u.await([&] { return rowShown(onRow); }), {QUrl::fromLocalFile(local)});
    };
    QString shown = QStringLiteral("Inner");
    if (before == QLatin1String("folder")) {
        const QJsonObject viewOnly{{"deviceId", m_sim.deviceId(0)}, {"gId", id}, {"accessId", m_sim.accessId()}, {"right", 2}};
        QCOMPARE(m_sim.control("pubgroup/right", viewOnly).value("code").toInt(), 1);
        QVERIFY(u.doubleClick(u.await([&] { return rowShown(QStringLiteral("Inner")); })));
        shown = QStringLiteral("kept.txt");
    } else {
        QVERIFY(drop(QStringLiteral("first.bin"), shown));
    }
    QVERIFY2(QTest::qWaitFor(saysIt, kWait), qPrintable(m_client->toasts->shown.join(QLatin1String(" | "))));
    // Half their time later the user drops a file: refused, the words again.
    QTest::qWait(1500);
    QVERIFY(drop(QStringLiteral("second.bin"), shown));
    QElapsedTimer since;
    since.start();
    QVERIFY(u.drawn());
    shot(QStringLiteral("view_only_words_after_") + before);
    // Read for 2.5 s from the drop: the words are there all the while.
    while (since.elapsed() < 2500) {
        QVERIFY2(saysIt(), qPrintable(QStringLiteral("the words went %1 ms after the drop; the window said: %2")
                                          .arg(since.elapsed())
                                          .arg(m_client->toasts->shown.join(QLatin1String(" | ")))));
        QTest::qWait(50);
    }
    QCOMPARE(sentOf(QStringLiteral("second.bin")), QString());
}

QTEST_MAIN(TestGroupRoads)
#include "tst_grouproads.moc"
