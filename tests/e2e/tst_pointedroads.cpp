// Roads where a file pages' action must act on what the user pointed at, in
// the client's real main window against the test device server, driven only
// by clicks, keys and drops: a file lands in the open folder (an upload ends,
// and the page reloads by itself) between the right-click and the menu entry,
// or while the dialog the entry opened is still open; the action still acts
// on the row right-clicked, by id. A received share link's Delete deletes the
// link its question was opened for while another link comes in on top. And
// Escape closes every dialog and picker as its Cancel or close button does,
// whatever has the keyboard inside it.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_pointed_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QtTest>

#include <algorithm>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
const QString kFolder = QStringLiteral("Pointed");

QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}

} // namespace

class TestPointedRoads : public RoadTest {
    Q_OBJECT
public:
    TestPointedRoads()
        : RoadTest(QStringLiteral("e2e_pointed_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void signInAndOpenTheFolder();
    void renameWhileAFileLands();
    void menuEntryAfterAFileLanded_data();
    void menuEntryAfterAFileLanded();
    void nothingChosenSaysSoBeforeAnyDialog();
    void escapeClosesTheFilePagesDialogs_data();
    void escapeClosesTheFilePagesDialogs();
    void escapeClosesTheMemberPicker();
    void linkDeletedWhileAnotherComesOnTop();

private:
    // A file is on its way into the open folder: the device has it in place,
    // and holds its answer to the upload's end.
    bool startLanding(const QString& name);
    // The upload ends: the page reloads by itself and shows the file.
    bool land(const QString& name);
    // The context menu, opened by a right-click on the row.
    bool rightClick(const QString& row);
    // A share link of the device's file, as its owner passes it on: its address.
    QString linkAddress(const QString& title);
    // The received links' row of that title, and its delete button.
    QQuickItem* linkDeleteButton(const QString& title);
    // The titles of the received links the client keeps.
    QStringList storedLinks();
    // The row's place in the list from the top.
    int placeOf(const QString& row) { return files().rowNames().indexOf(row); }
    bool isShown(const char* name) { return m_client->find(name)->property("isShow").toBool(); }
    // Keys typed into whatever has the keyboard.
    void typeKeys(const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(user().window, ch.toLatin1());
    }

    QString m_downloads;
    int m_landed = 0;
};

void TestPointedRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.sample = true;
    QVERIFY(startServer(options));
    for (const char* name : {"a.pdf", "b.txt", "c.jpg", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt"})
        QVERIFY(m_sim.writeDeviceFile(0, kFolder + "/" + name, QByteArray("bytes of ") + name));
    m_downloads = m_local.filePath(QStringLiteral("downloads"));
    QVERIFY(pointClient(m_downloads));
    QVERIFY(startClient());
}

void TestPointedRoads::cleanup()
{
    m_sim.releaseHeldReplies();
    m_sim.clearFaults();
    stepEnded();
}

void TestPointedRoads::cleanupTestCase()
{
    endRoad();
}

bool TestPointedRoads::startLanding(const QString& name)
{
    DeviceSimFixture::Fault held;
    held.path = QStringLiteral("/netsdk/upload/finish");
    held.holdName = QStringLiteral("landing");
    const QString local = m_local.filePath(QStringLiteral("landing/") + name);
    return m_sim.scriptFault(held) && writeLocal(local, "landed")
        && user().drop(user().await([&] { return files().rows().value(0); }), {QUrl::fromLocalFile(local)})
        && QTest::qWaitFor([&] { return m_sim.heldReplies(QStringLiteral("landing")) == 1; }, kWait)
        && m_sim.deviceFileExists(0, kFolder + "/" + name);
}

bool TestPointedRoads::land(const QString& name)
{
    ++m_landed;
    return m_sim.releaseHeldReplies(QStringLiteral("landing"))
        && QTest::qWaitFor([&] { return files().row(name) != nullptr; }, kWait);
}

bool TestPointedRoads::rightClick(const QString& row)
{
    return files().selectRow(row) && user().click(files().row(row), Qt::RightButton)
        && files().menuEntry(QStringLiteral("Open"));
}

void TestPointedRoads::signInAndOpenTheFolder()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    QVERIFY(files().openFolder(kFolder));
    QVERIFY(files().shows(QStringLiteral("b.txt")));
}

// b.txt selected and Rename opened; a file lands and the list reloads; OK
// with "renamed": b.txt is renamed, and no other file.
void TestPointedRoads::renameWhileAFileLands()
{
    WindowUser& u = user();
    QVERIFY(startLanding(QStringLiteral("z-rename.txt")));
    QVERIFY(rightClick(QStringLiteral("b.txt")));
    const int before = placeOf(QStringLiteral("b.txt"));
    QVERIFY(u.click(files().menuEntry(QStringLiteral("Rename"))));
    QQuickItem* field = u.awaitNamed(QStringLiteral("renameField"));
    QVERIFY(field);
    QTRY_VERIFY_WITH_TIMEOUT(u.hasFocus(field), kWait);
    QCOMPARE(field->property("text").toString(), QStringLiteral("b"));
    typeKeys(QStringLiteral("renamed"));

    QVERIFY(land(QStringLiteral("z-rename.txt")));
    // The rows moved under the open dialog.
    QVERIFY2(placeOf(QStringLiteral("b.txt")) != before, qPrintable(files().rowNames().join(", ")));
    shot("rename_after_landing");
    QVERIFY(u.click(files().dialogYes(u.named(QStringLiteral("sg_renameView")))));

    QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, kFolder + "/renamed.txt"), kWait);
    QCOMPARE(m_sim.readDeviceFile(0, kFolder + "/renamed.txt"), QByteArray("bytes of b.txt"));
    for (const char* name : {"a.pdf", "c.jpg", "d.txt"})
        QVERIFY2(m_sim.deviceFileExists(0, kFolder + "/" + name), name);
    QVERIFY(files().shows(QStringLiteral("renamed.txt")));
}

// Right-click a row; a file lands and the page reloads under the open menu
// (its selection goes); then the menu entry: what it opens acts on the row
// right-clicked.
void TestPointedRoads::menuEntryAfterAFileLanded_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("row");
    QTest::newRow("share link") << "Create share link" << "c.jpg";
    QTest::newRow("delete") << "Delete" << "d.txt";
    QTest::newRow("move") << "Move" << "e.txt";
    QTest::newRow("download") << "Download" << "f.txt";
    QTest::newRow("copy") << "Copy To" << "g.txt";
}

void TestPointedRoads::menuEntryAfterAFileLanded()
{
    QFETCH(QString, entry);
    QFETCH(QString, row);
    WindowUser& u = user();
    const qint64 id = m_sim.fileId(0, kFolder + "/" + row);
    const QString landed = QStringLiteral("z-landed-%1.txt").arg(m_landed);
    QVERIFY(startLanding(landed));
    QVERIFY(rightClick(row));
    const int before = placeOf(row);
    QVERIFY(land(landed));
    QVERIFY2(placeOf(row) != before, qPrintable(files().rowNames().join(", ")));
    m_sim.clearRequests();
    QVERIFY(u.click(files().menuEntry(entry)));
    shot("entry_" + QString(QTest::currentDataTag()).replace(' ', '_'));

    if (entry == QLatin1String("Create share link")) {
        QVERIFY(u.type(u.awaitNamed(QStringLiteral("titleField")), QStringLiteral("pointed")));
        QVERIFY(u.type(u.named(QStringLiteral("codeField")), QStringLiteral("p0nt")));
        QVERIFY(u.click(u.named(QStringLiteral("okButton"))));
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("createExternalLink").size(), 1, kWait);
        const QJsonArray resources = bodyOf(m_sim.requests("createExternalLink").first()).value("resouces").toArray();
        QCOMPARE(resources.size(), 1);
        QCOMPARE(qint64(resources.first().toObject().value("resId").toDouble()), id);
    } else if (entry == QLatin1String("Delete")) {
        QObject* alert = m_client->find("sg_alert");
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), kWait);
        QCOMPARE(alert->property("massage").toString(), QStringLiteral("Move the selected items to the recycle bin? (1 selected)"));
        QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.deviceFileExists(0, kFolder + "/" + row), kWait);
    } else if (entry == QLatin1String("Move") || entry == QLatin1String("Copy To")) {
        QVERIFY(files().pick(QString(), QStringLiteral("Documents")));
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, "Documents/" + row), kWait);
        QCOMPARE(m_sim.deviceFileExists(0, kFolder + "/" + row), entry == QLatin1String("Copy To"));
    } else {
        QVERIFY(u.click(u.awaitNamed(QStringLiteral("downFolderOk"))));
        QTRY_COMPARE_WITH_TIMEOUT(readLocal(m_downloads + "/" + row), QByteArray("bytes of ") + row.toUtf8(), kWait);
    }
    // Every other file of the folder stays where it was.
    for (const char* name : {"a.pdf", "h.txt"})
        QVERIFY2(m_sim.deviceFileExists(0, kFolder + "/" + name), name);
    QVERIFY(files().settled());
}

// The list's selection went in a reload: the tool bar's action, called with
// nothing chosen, says so and opens no dialog to fill in.
void TestPointedRoads::nothingChosenSaysSoBeforeAnyDialog()
{
    QObject* panel = user().ofType("PG_DataPanel");
    QVERIFY(panel);
    QVERIFY(files().selectRow(QStringLiteral("h.txt")));
    QVERIFY(QMetaObject::invokeMethod(panel, "refresh"));
    QTRY_COMPARE_WITH_TIMEOUT(files().selectedNames(), QStringList(), kWait);
    QVERIFY(files().settled());
    const QString said = m_client->toasts->firstAfter([&] {
        return QMetaObject::invokeMethod(panel, "fileCreateExtlink");
    });
    QCOMPARE(said, QStringLiteral("info: Nothing selected."));
    QVERIFY(!user().named(QStringLiteral("titleField")));
}

// Each dialog of the file pages, opened by clicks, closes on Escape with the
// keyboard in a field of its own where it has one, and nothing is sent.
void TestPointedRoads::escapeClosesTheFilePagesDialogs_data()
{
    QTest::addColumn<QString>("opener");  // a menu entry on h.txt, or the page's button
    QTest::addColumn<QString>("shown");   // the dialog's object name, or a control in it
    QTest::addColumn<QString>("field");   // its field that takes the keyboard first, if any
    QTest::newRow("rename") << "Rename" << "sg_renameView" << "renameField";
    QTest::newRow("new folder") << "button:New Folder" << "sg_renameView" << "renameField";
    QTest::newRow("delete question") << "Delete" << "sg_alert" << "";
    QTest::newRow("move picker") << "Move" << "pickerOk" << "";
    QTest::newRow("copy picker") << "Copy To" << "pickerOk" << "";
    QTest::newRow("download question") << "Download" << "downFolderOk" << "";
    QTest::newRow("share link") << "Create share link" << "titleField" << "titleField";
}

void TestPointedRoads::escapeClosesTheFilePagesDialogs()
{
    QFETCH(QString, opener);
    QFETCH(QString, shown);
    QFETCH(QString, field);
    WindowUser& u = user();
    const QStringList rows = files().rowNames();
    if (opener.startsWith(QLatin1String("button:"))) {
        QVERIFY(u.click(u.await([&] { return u.withText(opener.mid(7)); })));
    } else {
        QVERIFY(rightClick(QStringLiteral("h.txt")));
        QVERIFY(u.click(files().menuEntry(opener)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(u.named(shown), kWait);
    // The menu has gone, as it has by the time a user reaches for a key.
    QTRY_VERIFY_WITH_TIMEOUT(!u.first([](QQuickItem* i) { return i->inherits("QQuickMenuItem"); }), kWait);
    if (!field.isEmpty()) {
        QQuickItem* f = u.awaitNamed(field);
        QVERIFY(f);
        if (!u.hasFocus(f))
            QVERIFY(u.click(f));
        QTRY_VERIFY_WITH_TIMEOUT(u.hasFocus(f), kWait);
        typeKeys(QStringLiteral("x"));
    }
    QVERIFY(u.drawn());
    m_sim.clearRequests();
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!u.named(shown), kWait);
    shot("escaped_" + QString(QTest::currentDataTag()).replace(' ', '_'));
    // Nothing was sent, and the window takes clicks again.
    QVERIFY(files().settled());
    QCOMPARE(files().rowNames(), rows);
    QVERIFY(files().selectRow(QStringLiteral("g.txt")));
}

// The device's user groups: Create Group opens the member picker; Escape closes it.
void TestPointedRoads::escapeClosesTheMemberPicker()
{
    WindowUser& u = user();
    QObject* menu = m_client->find("deviceRightMenuView");
    QVERIFY(menu);
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(u.awaitNamed("homePage"));
    QVERIFY(u.click(u.awaitNamed("deviceButton")));
    QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), kWait);
    QVERIFY(u.click(u.awaitNamed("deviceMenu_manager")));
    QVERIFY(u.click(u.awaitNamed("userManagerTab")));
    QVERIFY(u.click(u.awaitNamed("groupTab")));
    QVERIFY(u.click(u.awaitNamed("createGroupButton")));
    QTRY_VERIFY_WITH_TIMEOUT(isShown("sg_groupView"), kWait);
    QVERIFY(u.drawn());
    shot("member_picker");
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown("sg_groupView"), kWait);
    // Gone for good: the button opens it again.
    QVERIFY(u.click(u.awaitNamed("createGroupButton")));
    QTRY_VERIFY_WITH_TIMEOUT(isShown("sg_groupView"), kWait);
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!isShown("sg_groupView"), kWait);
}

QString TestPointedRoads::linkAddress(const QString& title)
{
    const QJsonObject made = m_sim.control(
        "sharelink/create", {{"deviceId", m_sim.deviceId(0)}, {"path", "/" + kFolder + "/a.pdf"}, {"title", title}});
    const QString shareId = made.value("data").toObject().value("shareId").toString();
    return shareId.isEmpty() ? QString() : QStringLiteral("https://s.quorvella.net/share?shareId=") + shareId;
}

QQuickItem* TestPointedRoads::linkDeleteButton(const QString& title)
{
    QQuickItem* name = user().withText(title);
    if (!name)
        return nullptr;
    // The button of the row that shows the title: under their nearest common
    // item there is no other row's button.
    const QList<QQuickItem*> buttons = user().allNamed(QStringLiteral("deleteButton"));
    for (QQuickItem* button : buttons) {
        QQuickItem* common = button->parentItem();
        while (common && !common->isAncestorOf(name))
            common = common->parentItem();
        const auto under = std::count_if(buttons.begin(), buttons.end(),
                                         [&](QQuickItem* b) { return common && common->isAncestorOf(b); });
        if (common && under == 1)
            return button;
    }
    return nullptr;
}

QStringList TestPointedRoads::storedLinks()
{
    QStringList titles;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("road_links"));
        db.setDatabaseName(m_data.filePath(QStringLiteral("quorvella.db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT title FROM qv_extlink_list ORDER BY title"), db);
            while (q.next())
                titles << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("road_links"));
    return titles;
}

// The received links show two; the lower one's Delete opens its question.
// Meanwhile a second launch hands over a third link's address, which the user
// adds: it goes in on top. OK deletes the link the question was opened for,
// from the list and from what the client keeps; the others stay.
void TestPointedRoads::linkDeletedWhileAnotherComesOnTop()
{
    WindowUser& u = user();
    QStringList addresses;
    for (const char* title : {"Older link", "Newer link", "Handed link"}) {
        addresses << linkAddress(QLatin1String(title));
        QVERIFY2(!addresses.last().isEmpty(), title);
    }
    for (int i = 0; i < 2; ++i)
        QVERIFY(m_client->addHandedOver(addresses.at(i)));
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("Older link")); }));
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("Newer link")); }));
    QTRY_VERIFY_WITH_TIMEOUT(!u.busy(), kWait);

    QObject* alert = m_client->find("sg_alert");
    QVERIFY(u.click(linkDeleteButton(QStringLiteral("Older link"))));
    QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), kWait);
    QVERIFY(m_client->addHandedOver(addresses.at(2)));
    QVERIFY(u.await([&] { return u.withText(QStringLiteral("Handed link")); }));
    QTRY_COMPARE_WITH_TIMEOUT(storedLinks(), (QStringList{"Handed link", "Newer link", "Older link"}), kWait);
    shot("link_delete_question_after_a_link_came");

    QVERIFY(alert->property("isShow").toBool());
    QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));
    const auto shown = [&] {
        QStringList titles;
        for (const char* title : {"Handed link", "Newer link", "Older link"}) {
            if (u.withText(QLatin1String(title)))
                titles << QLatin1String(title);
        }
        return titles;
    };
    QTRY_COMPARE_WITH_TIMEOUT(shown().size(), 2, kWait);
    QCOMPARE(shown(), (QStringList{"Handed link", "Newer link"}));
    QTRY_COMPARE_WITH_TIMEOUT(storedLinks(), (QStringList{"Handed link", "Newer link"}), kWait);
    shot("link_deleted");
}

QTEST_MAIN(TestPointedRoads)
#include "tst_pointedroads.moc"
