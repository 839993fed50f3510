// Roads where an action of the public groups must act on what the user
// pointed at, in the client's real main window against the test device
// server, driven only by clicks, keys and answered dialogs: the session's
// upload into the group ends (and the group's page reloads by itself) while
// the rename dialog is open, or between the right-click and the menu entry;
// the group list reloads, with a group come or gone on the device, while the
// rename dialog of a group is open (an owner change made in another group's
// member dialog is answered). Each acts on the file or group it was opened
// on, by id. Screenshots go to $ZR_TEST_ARTIFACTS (e2e_grouppointed_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
const QString kGroup = QStringLiteral("Pointed");
const QString kLanding = QStringLiteral("landing");

} // namespace

class TestGroupPointed : public RoadTest {
    Q_OBJECT
public:
    TestGroupPointed()
        : RoadTest(QStringLiteral("e2e_grouppointed_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void signInAndOpenTheGroup();
    void renameWhileTheUploadsEnd();
    void menuEntryAfterTheGroupReloaded_data();
    void menuEntryAfterTheGroupReloaded();
    void groupRenameWhileTheListReloads_data();
    void groupRenameWhileTheListReloads();

private:
    // The group's file on the device's disk.
    QString inGroup(const QString& name) const { return QStringLiteral(".pubgroups/%1/").arg(m_group) + name; }
    // A file of the group, changed minutesAgo before now, with an id the group
    // commands carry whole.
    bool put(const QString& name, int minutesAgo);
    // A group of the account on the device; its id.
    int makeGroup(const QString& name);
    bool groupExists(int id, const QString& name);

    // The group's page on top, its rows in the order shown.
    QQuickItem* groupPage() { return user().named(QStringLiteral("pubGroupFileListPage")); }
    QQuickItem* fileRow(const QString& name) { return FilePages::rowUnder(groupPage(), name); }
    QStringList fileRows() { return FilePages::namesUnder(groupPage()); }
    // A line of the group list shown.
    QQuickItem* groupRow(const QString& name);
    // The group tab at its list, reloaded.
    bool groupList();
    // Upload › Upload files into the open group; the device writes the file
    // and holds its answer to the upload's end.
    bool startUpload(const QString& name);
    // The upload ends: the session's uploads are over and the page reloads
    // by itself, the file landed above the others (the newest first).
    bool endUpload(const QString& name);
    // The row right-clicked and its menu open.
    bool rightClick(QQuickItem* row);
    // Keys typed into the rename dialog's field, whatever it held.
    bool typeName(const QString& name);
    QQuickItem* renameOk() { return files().dialogYes(user().named(QStringLiteral("sg_renameView"))); }

    QString m_downloads;
    int m_group = 0;
    int m_uploads = 0;
};

void TestGroupPointed::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    m_group = makeGroup(kGroup);
    QVERIFY(m_group > 0);
    QVERIFY(m_sim.writeDeviceFile(0, inGroup(QStringLiteral("Box/.keep")), "box"));
    QVERIFY(m_sim.control("fileId/pin", {{"deviceId", m_sim.deviceId(0)},
                                         {"path", QLatin1Char('/') + inGroup(QStringLiteral("Box"))},
                                         {"id", 7000}})
                .value("code")
                .toInt()
            == 1);
    // Newest first, as the group's page lists them.
    int minutes = 10;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt", "h.txt"})
        QVERIFY(put(QString::fromLatin1(name), minutes += 10));
    m_downloads = m_local.filePath(QStringLiteral("downloads"));
    QVERIFY(pointClient(m_downloads));
    QVERIFY(startClient());
}

void TestGroupPointed::cleanup()
{
    m_sim.releaseHeldReplies();
    m_sim.clearFaults();
    stepEnded();
}

void TestGroupPointed::cleanupTestCase()
{
    endRoad();
}

bool TestGroupPointed::put(const QString& name, int minutesAgo)
{
    static int pinned = 7000;
    const QString rel = inGroup(name);
    QFile file(m_sim.deviceRoot(0) + QLatin1Char('/') + rel);
    return m_sim.writeDeviceFile(0, rel, QByteArray("bytes of ") + name.toUtf8()) && file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime)
        && m_sim.control("fileId/pin", {{"deviceId", m_sim.deviceId(0)}, {"path", QLatin1Char('/') + rel}, {"id", ++pinned}})
                   .value("code")
                   .toInt()
               == 1;
}

int TestGroupPointed::makeGroup(const QString& name)
{
    const QJsonObject made =
        m_sim.deviceCommand(0, "createPubGroup", {{"name", name}, {"diskSerial", "DISK-" + m_sim.deviceId(0)}});
    return made.value("code").toInt() == 1 ? made.value("data").toObject().value("groupId").toInt() : 0;
}

bool TestGroupPointed::groupExists(int id, const QString& name)
{
    return groupId(name) == id;
}

QQuickItem* TestGroupPointed::groupRow(const QString& name)
{
    WindowUser& u = user();
    QQuickItem* list = u.named(QStringLiteral("pubGroupList"));
    return list ? u.first([&](QQuickItem* i) {
        return list->isAncestorOf(i) && i->property("text").toString() == name && FilePages::inView(i);
    })
                : nullptr;
}

bool TestGroupPointed::groupList()
{
    WindowUser& u = user();
    if (!u.click(u.awaitNamed(QStringLiteral("publicEntry"))))
        return false;
    // Up the path bar to the list when a group is open.
    QQuickItem* stack = u.awaitNamed(QStringLiteral("pubGroupStack"));
    if (!stack)
        return false;
    if (stack->property("depth").toInt() > 1) {
        // The path bar's first crumb, drawn as a link or as a text of its list.
        QQuickItem* root = u.await([&] {
            return u.first([](QQuickItem* i) {
                QQuickItem* list = FilePages::listOf(i);
                const bool link = WindowUser::isType(i, "SKIconLink") && i->property("link_txt") == QLatin1String("Groups");
                const bool text = list && list->objectName() == QLatin1String("crumbList")
                               && i->property("text") == QLatin1String("Groups");
                return (link || text) && i->isVisible();
            });
        });
        if (!u.click(root))
            return false;
    }
    return QTest::qWaitFor([&] { return groupRow(kGroup) && !u.named(QStringLiteral("pubGroupFileListPage")); }, kWait);
}

bool TestGroupPointed::startUpload(const QString& name)
{
    WindowUser& u = user();
    DeviceSimFixture::Fault held;
    held.path = QStringLiteral("/netsdk/upload/finish");
    held.holdName = kLanding;
    const QString local = m_local.filePath(QStringLiteral("uploads/") + name);
    if (!m_sim.scriptFault(held) || !writeLocal(local, "landed"))
        return false;
    QQuickItem* tool = u.awaitNamed(QStringLiteral("pubGroupTool"));
    QQuickItem* upload = tool ? u.await([&] {
        return u.first([&](QQuickItem* i) {
            return tool->isAncestorOf(i) && i->objectName() == QLatin1String("uploadMenu");
        });
    })
                              : nullptr;
    if (!u.click(upload))
        return false;
    WindowUser::answerNextChooser({local});
    return u.click(u.awaitNamed(QStringLiteral("upFileEntry"))) && files().pick(kGroup)
        && QTest::qWaitFor([&] { return m_sim.heldReplies(kLanding) == 1; }, kWait)
        && m_sim.deviceFileExists(0, inGroup(name));
}

bool TestGroupPointed::endUpload(const QString& name)
{
    ++m_uploads;
    return m_sim.releaseHeldReplies(kLanding) && QTest::qWaitFor([&] { return fileRow(name) != nullptr; }, kWait);
}

bool TestGroupPointed::rightClick(QQuickItem* row)
{
    return user().click(row, Qt::RightButton) && files().menuEntry(QStringLiteral("Download"));
}

bool TestGroupPointed::typeName(const QString& name)
{
    WindowUser& u = user();
    QQuickItem* field = u.awaitNamed(QStringLiteral("renameField"));
    if (!field || !QTest::qWaitFor([&] { return u.hasFocus(field); }, kWait))
        return false;
    u.key(Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : name)
        QTest::keyClick(u.window, ch.toLatin1());
    return QTest::qWaitFor([&] { return field->property("text").toString() == name; }, kWait);
}

void TestGroupPointed::signInAndOpenTheGroup()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    QVERIFY(groupList());
    QVERIFY(user().doubleClick(groupRow(kGroup)));
    QVERIFY(user().await([&] { return fileRow(QStringLiteral("h.txt")); }));
    QCOMPARE(fileRows().mid(0, 3), (QStringList{"Box", "a.txt", "b.txt"}));
}

// b.txt right-clicked and Rename opened; the session's upload into the group
// ends meanwhile and the page reloads with the file on top; OK with
// "renamed": b.txt is renamed on the device's disk, and no other file.
void TestGroupPointed::renameWhileTheUploadsEnd()
{
    WindowUser& u = user();
    QVERIFY(startUpload(QStringLiteral("upload-rename.txt")));
    const int before = fileRows().indexOf(QStringLiteral("b.txt"));
    QVERIFY(rightClick(fileRow(QStringLiteral("b.txt"))));
    QVERIFY(u.click(files().menuEntry(QStringLiteral("Rename"))));
    QVERIFY(typeName(QStringLiteral("renamed")));
    // The dialog shows a text file's picture, not a folder's.
    QCOMPARE(u.awaitNamed(QStringLiteral("renameIcon"))->property("source").toUrl().fileName(),
             QStringLiteral("type_txt@2x.png"));

    QVERIFY(endUpload(QStringLiteral("upload-rename.txt")));
    QVERIFY2(fileRows().indexOf(QStringLiteral("b.txt")) != before, qPrintable(fileRows().join(", ")));
    shot("rename_after_the_upload");
    QVERIFY(u.click(renameOk()));

    const QString renamed = inGroup(QStringLiteral("renamed.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, renamed), kWait);
    QCOMPARE(m_sim.readDeviceFile(0, renamed), QByteArray("bytes of b.txt"));
    QVERIFY(!m_sim.deviceFileExists(0, inGroup(QStringLiteral("b.txt"))));
    for (const char* name : {"a.txt", "c.txt", "upload-rename.txt"})
        QVERIFY2(m_sim.deviceFileExists(0, inGroup(QString::fromLatin1(name))), name);
    QVERIFY(u.await([&] { return fileRow(QStringLiteral("renamed.txt")); }));
}

// A row right-clicked; the upload ends and the page reloads under the open
// menu (its selection goes); then the menu entry: what it opens acts on the
// row right-clicked.
void TestGroupPointed::menuEntryAfterTheGroupReloaded_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("row");
    QTest::newRow("delete") << "Delete" << "c.txt";
    QTest::newRow("move") << "Move" << "d.txt";
    QTest::newRow("download") << "Download" << "e.txt";
    QTest::newRow("rename") << "Rename" << "f.txt";
}

void TestGroupPointed::menuEntryAfterTheGroupReloaded()
{
    QFETCH(QString, entry);
    QFETCH(QString, row);
    WindowUser& u = user();
    const QString landed = QStringLiteral("upload-%1.txt").arg(m_uploads);
    QVERIFY(startUpload(landed));
    const int before = fileRows().indexOf(row);
    QVERIFY(rightClick(fileRow(row)));
    QVERIFY(endUpload(landed));
    QVERIFY2(fileRows().indexOf(row) != before, qPrintable(fileRows().join(", ")));
    QVERIFY(files().menuEntry(entry));
    QVERIFY(u.click(files().menuEntry(entry)));
    shot("entry_" + QString(QTest::currentDataTag()));

    if (entry == QLatin1String("Delete")) {
        QObject* alert = m_client->find("sg_alert");
        QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), kWait);
        QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));
        QTRY_VERIFY2_WITH_TIMEOUT(!m_sim.deviceFileExists(0, inGroup(row)),
                                  qPrintable(m_client->toasts->shown.join(QLatin1String(" | "))), kWait);
    } else if (entry == QLatin1String("Move")) {
        QVERIFY(files().pick(QString(), QStringLiteral("Box")));
        const QString moved = inGroup(QStringLiteral("Box/") + row);
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, moved), kWait);
        QVERIFY(!m_sim.deviceFileExists(0, inGroup(row)));
    } else if (entry == QLatin1String("Download")) {
        QVERIFY(u.click(u.awaitNamed(QStringLiteral("downFolderOk"))));
        QTRY_COMPARE_WITH_TIMEOUT(readLocal(m_downloads + QLatin1Char('/') + row),
                                  QByteArray("bytes of ") + row.toUtf8(), kWait);
    } else {
        QVERIFY(typeName(QStringLiteral("named")));
        QVERIFY(u.click(renameOk()));
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.readDeviceFile(0, inGroup(QStringLiteral("named.txt"))),
                                  QByteArray("bytes of ") + row.toUtf8(), kWait);
    }
    // Every other file of the group stays where it was.
    for (const char* name : {"a.txt", "g.txt", "h.txt"})
        QVERIFY2(m_sim.deviceFileExists(0, inGroup(QString::fromLatin1(name))), name);
}

// The list of groups resets itself when an owner change made in a group's
// member dialog is answered. That answer comes (held until then) while the
// rename dialog of another group is open, and the device has a group more
// (or one fewer) above that one by then: OK renames the group the dialog was
// opened on, and no other.
void TestGroupPointed::groupRenameWhileTheListReloads_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("other"); // a group that comes, or (made before) goes
    QTest::addColumn<bool>("comes");
    QTest::newRow("a group comes above") << "Olive" << "Lemon" << true;
    QTest::newRow("a group above goes") << "Quince" << "Nutmeg" << false;
}

void TestGroupPointed::groupRenameWhileTheListReloads()
{
    QFETCH(QString, target);
    QFETCH(QString, other);
    QFETCH(bool, comes);
    WindowUser& u = user();
    const auto entry = [&](const char* menu, const char* text) {
        return files().menuEntry(QCoreApplication::translate(menu, text));
    };
    const QString handed = target + QStringLiteral(" handed");
    const int id = makeGroup(target);
    const int handedId = makeGroup(handed);
    QVERIFY(id > 0 && handedId > 0);
    const QJsonObject lin{{"gId", handedId}, {"memberAuth", 1}, {"accessIds", QJsonArray{QStringLiteral("zr-user-0002")}}};
    QCOMPARE(m_sim.deviceCommand(0, "editPubGroupMember", lin).value("code").toInt(), 1);
    const int otherId = comes ? 0 : makeGroup(other);
    QVERIFY(comes || otherId > 0);
    QVERIFY(groupList());
    QVERIFY(u.click(u.await([&] {
        QQuickItem* tool = u.named(QStringLiteral("pubGroupTool"));
        return tool ? u.first([&](QQuickItem* i) {
            return tool->isAncestorOf(i) && i->property("tip_text").toString() == QLatin1String("Refresh");
        })
                    : nullptr;
    })));
    QVERIFY(u.await([&] { return groupRow(handed); }));

    // The other group's members: Lin is made its owner; the device's answer waits.
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("changePubGroupOwner");
    held.holdName = QStringLiteral("owner");
    QVERIFY(m_sim.scriptFault(held));
    QVERIFY(u.click(groupRow(handed), Qt::RightButton));
    QVERIFY(u.click(entry("PubGroupRightMenu", "Manager")));
    QQuickItem* members = u.awaitNamed(QStringLiteral("editerGroupUserAlert"));
    QVERIFY(members);
    QQuickItem* linRow = u.await([&] {
        QQuickItem* list = u.named(QStringLiteral("memberList"));
        return list ? u.first([&](QQuickItem* i) { return list->isAncestorOf(i) && i->property("text") == "Lin"; })
                    : nullptr;
    });
    QVERIFY(u.click(linRow, Qt::RightButton));
    QVERIFY(u.click(entry("PubUserAuthRightMenu", "Manager")));
    QObject* alert = m_client->find("sg_alert");
    QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), kWait);
    QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(QStringLiteral("owner")), 1, kWait);
    QVERIFY(u.click(u.first([&](QQuickItem* i) {
        return members->isAncestorOf(i) && i->objectName() == QLatin1String("alertHeadClose");
    })));
    QTRY_VERIFY_WITH_TIMEOUT(!u.named(QStringLiteral("memberList")), kWait);

    if (comes)
        QVERIFY(makeGroup(other) > 0);
    else
        QCOMPARE(m_sim.deviceCommand(0, "delPubGroup", {{"gIds", QJsonArray{otherId}}}).value("code").toInt(), 1);
    QVERIFY(u.click(groupRow(target), Qt::RightButton));
    QVERIFY(u.click(entry("PubGroupRightMenu", "Rename")));
    const QString renamed = target + QStringLiteral(" renamed");
    QVERIFY(typeName(renamed));
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("owner")));
    // The list has reset itself and shows the groups as the device has them now.
    QTRY_VERIFY_WITH_TIMEOUT((groupRow(other) != nullptr) == comes && groupRow(target), kWait);
    shot("group_rename_" + QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(u.click(renameOk()));

    QTRY_VERIFY_WITH_TIMEOUT(groupExists(id, renamed), kWait);
    QCOMPARE(groupId(handed), handedId);
    QCOMPARE(groupId(kGroup), m_group);
    QCOMPARE(groupId(other) > 0, comes);
    QVERIFY(u.await([&] { return groupRow(renamed); }));
}

QTEST_MAIN(TestGroupPointed)
#include "tst_grouppointed.moc"
