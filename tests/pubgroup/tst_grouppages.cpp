// The group and share tabs and the share-to dialog shown against the test
// device server under a window system: the group list with its rows, an
// opened group with its files and member header, the member and create
// dialogs, the Share tab with its users and files, and the share-to choice.
// Every page is checked for untranslated ids and saved as a screenshot.

#include "pagetestkit.h"
#include "pagehost.h"
#include "pubgroupkit.h"
#include "windowuser.h"

#include "models/pubgroup/pubfilelistmodel.h"
#include "models/pubgroup/pubgroupmodel.h"
#include "models/share/sharealluserfilemodel.h"
#include "models/share/sharefilemodel.h"
#include "models/share/shareuserlistmodel.h"
#include "storages/thumb/zandorilthumb.h"
#include "zrresources.h"


using namespace pubgroupkit;

namespace {

// A device tab's surroundings for one page: the session and the main page's
// shared dialogs.
const char* const kHost = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/compoments/base"
import "qrc:/compoments/share"
import "qrc:/compoments/device"
Window {
    width: 1000; height: 700; visible: true
    property alias page: page
    property alias shareView: shareView
    function getMediaTypeName(type) { return "other" }
    QtObject {
        id: zrSdk
        property string savePath: ""
    }
    QtObject {
        id: zrTab
        property var zrDevice: device
        property var zrThumb: thumbs
        property bool noUploadPower: false
        property bool isUpRun: false
        property bool hasUp: false
        property var deviceSize: ({ "totalSize": "1.00 TB", "userSize": "400.00 GB", "pval": 0.4 })
        function showNoUploadAlertView() {}
        function addUploadFiles(folder, urls) {}
    }
    QtObject {
        id: sg_drop_view
        property var jsonFolder: undefined
    }
    Loader { id: page; anchors.fill: parent; source: pageUrl }
    ShareFileAlertView { id: shareView; objectName: "sg_shareFileView" }
    RenameUserAlertView { id: sg_renameView }
    SKAlertView { id: sg_alert; objectName: "sg_alert" }
    SKMessage { id: sg_toast; objectName: "sg_toast" }
}
)";

} // namespace

// Each test puts its groups, files or shares on the test device server through m_kit, loads one
// page into the kHost window with open(), then finds the page's models and dialogs by objectName
// and drives them by invokeMethod or by clicks. The server is started once for the class, while
// m_kit.reset() and a new window belong to each test. Answers come asynchronously, so a row count
// has to be waited for before rows are read, selected or photographed.
class TestGroupPages : public QObject {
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

    void groupListAndAGroup();
    void groupDialogs();
    void shareTabAndChoice();
    void shareMenuActsOnTheRowItWasOpenedOn_data();
    void shareMenuActsOnTheRowItWasOpenedOn();

private:
    // The arguments after kHost supply the names its QML uses without defining them: device,
    // thumbs and pageUrl.
    bool open(const QString& url) { return m_host.openPage(kHost, m_kit.device(), m_kit.thumbs(), QUrl(url)); }
    // Searches the whole object tree under the window. Null when no window is open or nothing has
    // that name yet, so a QTRY condition can poll it while a page is still loading.
    QObject* named(const QString& name);
    // Null for a missing object and also for one of another type, since qobject_cast gives null in
    // both cases.
    template <typename Model>
    Model* model(const QString& name)
    {
        return qobject_cast<Model*>(named(name));
    }
    void shoot(const QString& name) { m_host.shoot(name, 300); }
    QStringList shownIds() { return m_host.shownIds(true); }

    // Declared before m_host and so destroyed after it: the page in the window uses the kit's
    // device and thumbnails.
    PageTestKit m_kit;
    PageHost m_host;
};

// When this fails, Qt Test runs none of the test functions, and the server's own error text is
// what gets reported.
void TestGroupPages::initTestCase()
{
    QVERIFY2(m_kit.startPages(), qPrintable(m_kit.m_sim.errorString()));
}

// A failed reset keeps the test function from running, so no test works on the groups or shares of
// the one before.
void TestGroupPages::init()
{
    QVERIFY(m_kit.reset());
}

// Runs after a failed test too, so the page is gone before the next init() resets the device under
// it.
void TestGroupPages::cleanup()
{
    m_host.close();
}

QObject* TestGroupPages::named(const QString& name)
{
    return m_host.window ? m_host.window->findChild<QObject*>(name) : nullptr;
}

void TestGroupPages::groupListAndAGroup()
{
    const int family = createGroup(m_kit, "Family");
    // Lin gets right 1 (editor) and Mei right 2 (browse only). With the owner they make the three
    // members the header has to count further down.
    QVERIFY(family > 0 && addMembers(m_kit, family, 1, {kLin}) && addMembers(m_kit, family, 2, {kMei}));
    QVERIFY(createGroup(m_kit, "Holiday photos") > 0);
    // Two files and one folder: the three rows the opened group must show.
    QVERIFY(m_kit.write(folderOf(family) + "/Trip plan.md", QByteArray(300, 't')));
    QVERIFY(m_kit.write(folderOf(family) + "/budget.xlsx", QByteArray(5000, 'b')));
    QVERIFY(m_kit.mkdir(folderOf(family) + "/Recipes"));

    QVERIFY(open("qrc:/compoments/pubgroup/PubGroupPage.qml"));
    auto* groups = model<PubGroupModel>("pubGroupModel");
    QVERIFY(groups);
    QTRY_COMPARE_WITH_TIMEOUT(groups->rowCount(), 2, 20000);
    // An empty list is the pass. The check waits for the rows, so that the texts in the row items
    // are covered as well.
    QCOMPARE(shownIds(), QStringList());
    shoot("pubgroup-list");

    // Open the family group as a double click does.
    const int row = groups->rows().at(0).gName == "Family" ? 0 : 1;
    // get() returns the selected group, so the selection must come before openGroup. The row was
    // looked up by name, as the test does not rely on the order of the two groups.
    groups->singleSelect(row, true);
    QObject* page = named("pubGroupPage");
    // An untyped QML function takes its parameters as QVariant; with any other argument type
    // invokeMethod finds no match and returns false.
    QVERIFY(QMetaObject::invokeMethod(page, "openGroup", Q_ARG(QVariant, groups->get())));
    // The files page comes up only after openGroup, so its model may not exist yet. The lookup is
    // repeated inside the condition, and the && keeps rowCount() from being called on null.
    PubFileListModel* files = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((files = model<PubFileListModel>("pubFileModel")) && files->rowCount() == 3, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(named("pubGroupMembers")->property("totalNum").toInt() == 3, 20000);
    QCOMPARE(shownIds(), QStringList());
    shoot("pubgroup-files");
    // Files dropped on the tab go into the group shown.
    QCOMPARE(page->property("dropFolder").toMap().value("groupId").toInt(), family);

    // Back to the list: it reloads in place, and drops go to no group.
    QVERIFY(QMetaObject::invokeMethod(page, "back"));
    // current holds the page object on show. It is polled by name because the switch need not be
    // complete when back() returns.
    QTRY_COMPARE_WITH_TIMEOUT(page->property("current").value<QObject*>()->objectName(),
                              QStringLiteral("pubGroupListPage"), 20000);
    // An undefined QML value arrives as an invalid QVariant. A leftover map, even an empty one,
    // would fail here.
    QVERIFY(!page->property("dropFolder").isValid());
}

// The dialogs are shown one after the other on the same page. The first two are ended with
// finish(false) before the next one opens, so that each id check and screenshot has a single
// dialog; the last goes with the window in cleanup().
void TestGroupPages::groupDialogs()
{
    const int family = createGroup(m_kit, "Family");
    QVERIFY(family > 0 && addMembers(m_kit, family, 1, {kLin}));
    QVERIFY(open("qrc:/compoments/pubgroup/PubGroupPage.qml"));
    QObject* members = named("editerGroupUserAlert");
    QVERIFY(members);
    QVERIFY(QMetaObject::invokeMethod(members, "show", Q_ARG(QVariant, family), Q_ARG(QVariant, m_kit.m_sim.accessId()),
                                      Q_ARG(QVariant, true)));
    // The owner and Lin. The base class is enough for the cast, as only the row count is read.
    QTRY_COMPARE_WITH_TIMEOUT(model<QAbstractItemModel>("memberModel")->rowCount(), 2, 20000);
    QCOMPARE(shownIds(), QStringList());
    shoot("pubgroup-members");
    QVERIFY(QMetaObject::invokeMethod(members, "finish", Q_ARG(QVariant, false)));

    QObject* create = named("addGroupAlert");
    QVERIFY(QMetaObject::invokeMethod(create, "show"));
    QTRY_COMPARE_WITH_TIMEOUT(model<QAbstractItemModel>("diskModel")->rowCount(), 1, 20000);
    QCOMPARE(shownIds(), QStringList());
    shoot("pubgroup-create");
    QVERIFY(QMetaObject::invokeMethod(create, "finish", Q_ARG(QVariant, false)));

    QObject* add = named("addGroupUserAlert");
    QVERIFY(QMetaObject::invokeMethod(add, "showUser", Q_ARG(QVariant, family)));
    // Members are left out of the candidates: with the owner and Lin in the group, Mei is the one
    // user left to add.
    QTRY_COMPARE_WITH_TIMEOUT(model<QAbstractItemModel>("addUserModel")->rowCount(), 1, 20000);
    QCOMPARE(shownIds(), QStringList());
    shoot("pubgroup-addmember");
}

void TestGroupPages::shareTabAndChoice()
{
    // A trailing slash marks a folder to create; the other entries are written as files.
    for (const char* rel : {"Documents/notes.md", "Pictures/lake.jpg", "Films/"}) {
        const QString r = QString::fromLatin1(rel);
        QVERIFY(r.endsWith('/') ? m_kit.mkdir(r) : m_kit.write(r, QByteArray(4096, 'n')));
        // The share is named by an absolute path without a trailing slash: "Films/" becomes
        // "/Films".
        QString path = "/" + r;
        if (path.endsWith('/'))
            path.chop(1);
        // notes.md is shared by Lin and the other two entries by the account, which gives two rows
        // in the user list and three in the list of all shares.
        const QJsonObject body{{"deviceId", m_kit.m_sim.deviceId(0)}, {"path", path},
                               {"owner", r.startsWith("Doc") ? QString(kLin) : m_kit.m_sim.accessId()}};
        QCOMPARE(m_kit.m_sim.control("usershare/add", body).value("code").toInt(), 1);
    }
    QVERIFY(open("qrc:/compoments/share/SharePage.qml"));
    auto* users = model<ShareUserListModel>("shareUserModel");
    QVERIFY(users);
    QTRY_COMPARE_WITH_TIMEOUT(users->rowCount(), 2, 20000);
    QObject* right = named("shareRight");
    // item is null until the right side has loaded, and ml may be null after that. Both are tested
    // in one condition so that the cast below reads a finished page.
    QTRY_VERIFY_WITH_TIMEOUT(right->property("item").value<QObject*>()
                                 && right->property("item").value<QObject*>()->property("ml").value<QObject*>(),
                             20000);
    auto* all = qobject_cast<BaseListModel*>(
        right->property("item").value<QObject*>()->property("ml").value<QObject*>());
    QVERIFY(all);
    QTRY_COMPARE_WITH_TIMEOUT(all->rowCount(), 3, 20000);
    QCOMPARE(shownIds(), QStringList());
    shoot("share-all");

    users->singleSelect(0);
    QTRY_VERIFY_WITH_TIMEOUT(named("shareUserDataView") != nullptr, 20000);
    auto* mine = qobject_cast<BaseListModel*>(named("shareUserDataView")->property("ml").value<QObject*>());
    // Row 0 may be Lin with one share or the account with two. The test does not settle which, so
    // one row or more is enough.
    QTRY_VERIFY_WITH_TIMEOUT(mine->rowCount() > 0, 20000);
    shoot("share-user");

    QObject* dialog = m_host.window->property("shareView").value<QObject*>();
    QVERIFY(QMetaObject::invokeMethod(dialog, "show"));
    QVERIFY(QMetaObject::invokeMethod(dialog, "choose", Q_ARG(QVariant, false)));
    auto* candidates = model<ShareFileModel>("shareCandidates");
    QTRY_VERIFY_WITH_TIMEOUT(candidates->rowCount() == 3, 20000);
    // Ticked before the screenshot, so that it shows a chosen row beside unchosen ones.
    candidates->multiSelect(1);
    QCOMPARE(shownIds(), QStringList());
    shoot("share-choose-users");
}

// entry is the English source text of the menu entry, translated before it is searched for;
// command is the request the server must have received exactly once.
void TestGroupPages::shareMenuActsOnTheRowItWasOpenedOn_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("command");
    QTest::newRow("delete, asked first") << "Delete" << "deleteDirOrFile";
    QTest::newRow("cancel share, at once") << "Cancel share" << "shareFileToCancel";
}

// The account's own shares: a row right-clicked, then the list reloads under
// the open menu (its selection goes); the menu's entry acts on the row it was
// opened on, by id, and on no other.
void TestGroupPages::shareMenuActsOnTheRowItWasOpenedOn()
{
    QFETCH(QString, entry);
    QFETCH(QString, command);
    // File ids by name. The request is judged by the ids in its body, which hold whatever row a
    // file has after the reload.
    QMap<QString, qint64> ids;
    for (const char* name : {"c.txt", "b.txt", "a.txt"}) {
        const QString rel = QStringLiteral("mine/") + QString::fromLatin1(name);
        QVERIFY(m_kit.write(rel));
        const QJsonObject body{
            {"deviceId", m_kit.m_sim.deviceId(0)}, {"path", "/" + rel}, {"owner", m_kit.m_sim.accessId()}};
        QCOMPARE(m_kit.m_sim.control("usershare/add", body).value("code").toInt(), 1);
        ids.insert(QString::fromLatin1(name), m_kit.id(rel));
    }
    QVERIFY(open("qrc:/compoments/share/SharePage.qml"));
    WindowUser u(m_host.quickWindow());
    auto* users = model<ShareUserListModel>("shareUserModel");
    QTRY_COMPARE_WITH_TIMEOUT(users->rowCount(), 1, 20000);
    users->singleSelect(0);
    QQuickItem* view = u.await([&] { return u.named(QStringLiteral("shareUserDataView")); });
    QVERIFY(view);
    auto* list = qobject_cast<BaseListModel*>(view->property("ml").value<QObject*>());
    // A lookup instead of a stored pointer: the reload below may replace the row items, and a kept
    // pointer would then dangle.
    const auto row = [&](const QString& name) { return u.withProperty("fileName", name); };
    QVERIFY(u.await([&] { return row(QStringLiteral("c.txt")); }));

    QVERIFY(u.click(row(QStringLiteral("b.txt")), Qt::RightButton));
    // The entry as the catalogue words it.
    const QString text = QCoreApplication::translate("ShareRightMenu", entry.toUtf8().constData());
    const auto menuEntry = [&] {
        // Matching the class by name through the meta-object avoids a private Qt header.
        return u.first([&](QQuickItem* i) { return i->inherits("QQuickMenuItem") && i->property("text") == text; });
    };
    QVERIFY(u.await(menuEntry));
    // The tool bar's refresh, as the list can reload while the menu is open.
    QSignalSpy paged(list, &BaseListModel::loadFileNumChanged);
    QVERIFY(QMetaObject::invokeMethod(view, "refreshData"));
    // The list had its three rows before the refresh too, so the row count alone proves nothing;
    // the signal shows that a page was read again.
    QTRY_VERIFY_WITH_TIMEOUT(list->rowCount() == 3 && !paged.isEmpty(), 20000);
    // Confirms the situation under test: with b.txt still selected, an entry that acts on the
    // selection would pass as well.
    QCOMPARE(list->selectNum(), qint64(0));
    // From here the log holds only what the menu entry causes, which the count of one below
    // depends on.
    QVERIFY(m_kit.m_sim.clearRequests());
    QVERIFY(u.click(u.await(menuEntry)));
    // Delete only opens the host window's alert, and its request goes out after OK. Cancel share
    // has no such step.
    if (entry == QLatin1String("Delete")) {
        QObject* alert = m_host.window->findChild<QObject*>(QStringLiteral("sg_alert"));
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), 20000);
        QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.sent(command).size(), 1, 20000);
    const QString body = m_kit.sent(command).first().toObject().value("body").toString();
    QVERIFY2(body.contains(QString::number(ids.value("b.txt"))), qPrintable(body));
    for (const char* other : {"a.txt", "c.txt"})
        QVERIFY2(!body.contains(QString::number(ids.value(other))), qPrintable(body));
    // The row leaves the list some time after the request is seen, so its absence is polled; the
    // two other files must still be there.
    QTRY_VERIFY_WITH_TIMEOUT(!row(QStringLiteral("b.txt")), 20000);
    QVERIFY(row(QStringLiteral("a.txt")) && row(QStringLiteral("c.txt")));
}

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// at the end of that same file.
QTEST_MAIN(TestGroupPages)
#include "tst_grouppages.moc"
