// The folder tree of the picker against the test device server: folders
// fetched once and kept while closed, the folders being moved hidden, clicks
// ignored while a listing or a new folder is pending, "New Folder" rows named
// in place and created on the device (at the top, under an unopened, an open
// and a closed folder, in a group), refused names, outside storage by path.
#include "listtestkit.h"
#include "recorder.h"

#include "models/tree/treemodel.h"
#include "answercount.h"

class TestPickerTree : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }

    void foldersAreFetchedOnce();
    void excludedFoldersNeverAppear_data();
    void excludedFoldersNeverAppear();
    void clicksWaitForTheListing();
    void newFolderCreated_data();
    void newFolderCreated();
    void refusedNamesStayEditable_data();
    void refusedNamesStayEditable();
    void emptyRootShowsNoData();
    void rootItselfIsADestination();
    void safeBoxRootListsTheBoxsFolders();
    void outsideStorageByPath();
    void groupFolders();
    void answerForAnotherRootIsDropped();
    void creationAnsweredAfterTheTreeMovedOn_data();
    void creationAnsweredAfterTheTreeMovedOn();

private:
    struct Tree {
        explicit Tree(ZandorilDevice* zr)
            : tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
            , feedback(&model)
        {
            model.setZr(zr);
        }
        TreeModel model;
        QAbstractItemModelTester tester;
        Feedback feedback;
    };

    QVariantMap disk() const
    {
        return {{"fid", 0}, {"name", "Disk 1"}, {"serialNo", m_serial}, {"isDevice", true}, {"diskType", 0},
            {"upPath", "/Disk 1"}};
    }
    // Runs action and waits for n answers of folder listings or creations
    // (the tree takes each before the test sees it).
    template <typename Action>
    bool answers(int n, Action action)
    {
        return answerCount(m_kit.device(),
                           {"rFileDirPath", "rOutsideDir", "rSambDirPath", "rGetPubFileList", "rCreateFolder"}, n,
                           action);
    }
    bool open(Tree& t, const QVariantMap& root, const QVariantList& excluded = QVariantList())
    {
        t.model.setDiskInfo(root);
        return answers(1, [&] { t.model.resetData(excluded); });
    }
    // A click on a row; listed says whether it asks the device.
    bool click(Tree& t, int row, bool listed = false)
    {
        return answers(listed ? 1 : 0, [&] { t.model.selectWithIndex(row); });
    }
    bool addFolder(Tree& t, bool listed = false)
    {
        return answers(listed ? 1 : 0, [&] { t.model.addFolderItem(); });
    }
    bool create(Tree& t, int row, const QString& name, bool sent = true)
    {
        return answers(sent ? 1 : 0, [&] { t.model.newFolder(row, name); });
    }
    // "name/level/state" of every row, in display order.
    static QStringList rows(const TreeModel& m)
    {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i) {
            const QModelIndex at = m.index(i);
            out << QStringLiteral("%1/%2/%3")
                       .arg(m.data(at, TreeModel::FileNameRole).toString())
                       .arg(m.data(at, TreeModel::FileLevelRole).toInt())
                       .arg(m.data(at, TreeModel::DataTypeRole).toInt());
        }
        return out;
    }
    int listings() { return m_kit.sent("getFileDirPath").size(); }

    ListTestKit m_kit;
    QString m_serial;
};

void TestPickerTree::initTestCase()
{
    QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString()));
    // Answers come on the service's thread: recorded here.
    Recorder disks(m_kit.device(), &ZandorilDevice::rDisklist);
    m_kit.device()->getDisklist(ZR_HANDLE(this));
    QVERIFY(QTest::qWaitFor([&] { return !disks.isEmpty(); }, 20000));
    m_serial = disks.at(0).at(1).value<DiskListResp>().list.value(0).serialNo;
}

void TestPickerTree::init()
{
    QVERIFY(m_kit.reset());
    for (const char* dir : {"a/b/c", "a/e", "d"})
        QVERIFY(m_kit.mkdir(dir));
    QVERIFY(m_kit.write("a/file.txt"));
}

// Each folder is listed once; closing hides all its open descendants and
// reopening shows its direct children again, closed, without a request.
void TestPickerTree::foldersAreFetchedOnce()
{
    Tree t(m_kit.device());
    QVERIFY(open(t, disk()));
    QCOMPARE(rows(t.model), (QStringList {"a/0/0", "d/0/0"}));
    QVERIFY(click(t, 0, true));
    QCOMPARE(rows(t.model), (QStringList {"a/0/1", "b/1/0", "e/1/0", "d/0/0"}));
    QVERIFY(click(t, 1, true));
    QCOMPARE(rows(t.model), (QStringList {"a/0/1", "b/1/1", "c/2/0", "e/1/0", "d/0/0"}));
    QCOMPARE(listings(), 3);

    QVERIFY(click(t, 0)); // close a
    QCOMPARE(rows(t.model), (QStringList {"a/0/0", "d/0/0"}));
    QVERIFY(click(t, 0)); // open it again: from the cache, b closed
    QCOMPARE(rows(t.model), (QStringList {"a/0/1", "b/1/0", "e/1/0", "d/0/0"}));
    QVERIFY(click(t, 1));
    QVERIFY(click(t, 2, true)); // c: listed, no sub-folders
    QCOMPARE(rows(t.model), (QStringList {"a/0/1", "b/1/1", "c/2/2", "e/1/0", "d/0/0"}));
    QVERIFY(click(t, 2)); // a further click only selects
    QCOMPARE(listings(), 4);

    // The last folder of the list closes too.
    QVERIFY(click(t, 4, true));
    QCOMPARE(rows(t.model).last(), QStringLiteral("d/0/2"));

    QVERIFY(click(t, 2));
    QVERIFY(t.model.hasSelect());
    const QVariantMap c = t.model.getSelectData();
    QCOMPARE(c.value("upPath").toString(), QStringLiteral("/a/b/c"));
    QCOMPARE(c.value("fid").toLongLong(), m_kit.id("a/b/c"));
    QCOMPARE(c.value("serialNo").toString(), m_serial);
    QCOMPARE(c.value("filePath").toString(), QString());
    QVERIFY(t.model.data(t.model.index(2), TreeModel::DataSelectRole).toBool());
    QVERIFY(!t.model.data(t.model.index(4), TreeModel::DataSelectRole).toBool());
    QCOMPARE(t.model.data(t.model.index(2), TreeModel::FileTypeRole).toInt(), 6);
}

void TestPickerTree::excludedFoldersNeverAppear_data()
{
    QTest::addColumn<bool>("asText");
    QTest::newRow("ids as numbers") << false;
    QTest::newRow("ids as text") << true;
}

// A folder cannot be chosen as the destination of its own move.
void TestPickerTree::excludedFoldersNeverAppear()
{
    QFETCH(bool, asText);
    const qint64 b = m_kit.id("a/b");
    const qint64 d = m_kit.id("d");
    Tree t(m_kit.device());
    const QVariantList excluded = asText ? QVariantList {QString::number(b), QString::number(d)}
                                         : QVariantList {double(b), double(d)};
    QVERIFY(open(t, disk(), excluded));
    QCOMPARE(rows(t.model), QStringList {"a/0/0"});
    QVERIFY(click(t, 0, true));
    QCOMPARE(rows(t.model), (QStringList {"a/0/1", "e/1/0"}));
}

void TestPickerTree::clicksWaitForTheListing()
{
    Tree t(m_kit.device());
    QVERIFY(open(t, disk()));
    QVERIFY(answers(1, [&] {
        t.model.selectWithIndex(0); // listing a: out until its answer is handled
        t.model.selectWithIndex(1);
        t.model.addFolderItem();
        QVERIFY(!t.model.isEdit());
    }));
    QCOMPARE(rows(t.model), (QStringList {"a/0/1", "b/1/0", "e/1/0", "d/0/0"}));
    QVERIFY(t.model.data(t.model.index(0), TreeModel::DataSelectRole).toBool());
    QCOMPARE(listings(), 2);

    QVERIFY(addFolder(t)); // a is open: the row goes first below it
    QVERIFY(t.model.isEdit());
    QCOMPARE(rows(t.model).at(1), QStringLiteral("New Folder/1/0"));
    QVERIFY(click(t, 4)); // clicks change nothing while a name is pending
    QVERIFY(t.model.data(t.model.index(0), TreeModel::DataSelectRole).toBool());
    QCOMPARE(rows(t.model).size(), 5);
}

void TestPickerTree::newFolderCreated_data()
{
    QTest::addColumn<int>("select");      // row to open first, -1 none
    QTest::addColumn<bool>("closeAgain"); // close it again before adding
    QTest::addColumn<int>("row");         // where the "New Folder" row shows
    QTest::addColumn<QString>("parent");  // where the folder is made
    QTest::addColumn<QStringList>("after");

    QTest::newRow("at the top") << -1 << false << 0 << QString() << QStringList {"Trip/0/0", "a/0/0", "d/0/0"};
    QTest::newRow("under a folder without sub-folders") << 1 << false << 2 << "d"
                                                        << QStringList {"a/0/0", "d/0/1", "Trip/1/0"};
    QTest::newRow("under an open folder") << 0 << false << 1 << "a"
                                          << QStringList {"a/0/1", "Trip/1/0", "b/1/0", "e/1/0", "d/0/0"};
    QTest::newRow("under a closed folder with its children known")
        << 0 << true << 1 << "a" << QStringList {"a/0/1", "Trip/1/0", "b/1/0", "e/1/0", "d/0/0"};
}

void TestPickerTree::newFolderCreated()
{
    QFETCH(int, select);
    QFETCH(bool, closeAgain);
    QFETCH(int, row);
    QFETCH(QString, parent);
    QFETCH(QStringList, after);
    Tree t(m_kit.device());
    QVERIFY(open(t, disk()));
    if (select >= 0)
        QVERIFY(click(t, select, true));
    if (closeAgain)
        QVERIFY(click(t, select));
    QVERIFY(addFolder(t));
    QVERIFY(t.model.isEdit());
    const QModelIndex at = t.model.index(row);
    QCOMPARE(t.model.data(at, TreeModel::EditTypeRole).toInt(), 1);
    QCOMPARE(t.model.data(at, TreeModel::FileNameRole).toString(), QStringLiteral("New Folder"));

    QVERIFY(answers(1, [&] {
        t.model.newFolder(row, QStringLiteral("  Trip "));
        QCOMPARE(t.model.data(at, TreeModel::EditTypeRole).toInt(), 2);
    }));
    QCOMPARE(rows(t.model), after);
    QCOMPARE(t.model.data(at, TreeModel::EditTypeRole).toInt(), 0);
    QVERIFY(!t.model.isEdit());
    const QString rel = parent.isEmpty() ? QStringLiteral("Trip") : parent + "/Trip";
    QVERIFY(QFileInfo(m_kit.root() + "/" + rel).isDir());
    QCOMPARE(m_kit.lastBody("createDir").value("parentId").toVariant().toLongLong(),
             parent.isEmpty() ? 0 : m_kit.id(parent));
    // The new folder is a destination like any other, and stays unselected.
    QVERIFY(!t.model.data(at, TreeModel::DataSelectRole).toBool());
    QVERIFY(click(t, row, true));
    QCOMPARE(t.model.getSelectData().value("fid").toLongLong(), m_kit.id(rel));
    QCOMPARE(t.model.getSelectData().value("upPath").toString(), "/" + rel);
    QCOMPARE(t.model.data(at, TreeModel::DataTypeRole).toInt(), 2); // listed: empty
}

void TestPickerTree::refusedNamesStayEditable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("toast");
    QTest::newRow("blanks only") << "   " << false << "Folder name cannot be empty";
    QTest::newRow("taken by a folder") << "d" << true << "a file of that name exists";
}

// A refused name keeps the row editable with a notice; a good one goes next.
void TestPickerTree::refusedNamesStayEditable()
{
    QFETCH(QString, name);
    QFETCH(bool, sent);
    QFETCH(QString, toast);
    Tree t(m_kit.device());
    QVERIFY(open(t, disk()));
    QVERIFY(addFolder(t));
    QVERIFY(create(t, 0, name, sent));
    QCOMPARE(m_kit.sent("createDir").size(), sent ? 1 : 0);
    QCOMPARE(t.model.data(t.model.index(0), TreeModel::EditTypeRole).toInt(), 1);
    QVERIFY(t.model.isEdit());
    QCOMPARE(t.feedback.lastText(), toast);
    QCOMPARE(t.feedback.lastLevel(), 0);
    QVERIFY(t.feedback.hidden.size() >= t.feedback.shown.size());

    QVERIFY(create(t, 0, QStringLiteral("Fresh")));
    QVERIFY(!t.model.isEdit());
    QVERIFY(QFileInfo(m_kit.root() + "/Fresh").isDir());
}

void TestPickerTree::emptyRootShowsNoData()
{
    QVERIFY(QDir(m_kit.root()).removeRecursively() && QDir().mkpath(m_kit.root()));
    Tree t(m_kit.device());
    QVERIFY(open(t, disk()));
    QCOMPARE(t.model.rowCount(), 0);
    QCOMPARE(t.feedback.lastState(), 1);
    QCOMPARE(t.feedback.lastStateText(), QStringLiteral("No Data"));
    QCOMPARE(t.feedback.shown.size(), 1); // the first load of a root only
    QVERIFY(addFolder(t));
    QCOMPARE(t.feedback.lastState(), 0);
}

// With nothing selected a device root is the destination itself; a cleared
// tree offers nothing.
// The safe box's root (a move inside the box) lists the box's own folders,
// each a safe-box folder, never the disk's; its sub-folders come from the box.
void TestPickerTree::safeBoxRootListsTheBoxsFolders()
{
    for (const char* dir : {".safebox/Letters/Old", ".safebox/Receipts"})
        QVERIFY(m_kit.mkdir(dir));
    QVariantMap box = disk();
    box["name"] = QStringLiteral("SafeBox Disk");
    box["isSafeBox"] = true;
    box["upPath"] = QStringLiteral("/SafeBox Disk");
    Tree t(m_kit.device());
    QVERIFY(open(t, box));
    QCOMPARE(rows(t.model), (QStringList {"Letters/0/0", "Receipts/0/0"}));
    QVERIFY(click(t, 0, true));
    QCOMPARE(rows(t.model), (QStringList {"Letters/0/1", "Old/1/0", "Receipts/0/0"}));
    QVERIFY(click(t, 1, true));
    const QVariantMap old = t.model.getSelectData();
    QCOMPARE(old.value("name").toString(), QStringLiteral("Old"));
    QVERIFY(old.value("isSafeBox").toBool());
    QCOMPARE(qint64(old.value("fid").toLongLong()), m_kit.id(".safebox/Letters/Old"));
}

void TestPickerTree::rootItselfIsADestination()
{
    Tree t(m_kit.device());
    QSignalSpy selectable(&t.model, &TreeModel::hasSelectChanged);
    QVERIFY(open(t, disk()));
    QVERIFY(t.model.hasSelect());
    QVERIFY(t.model.hasNewFolder());
    QCOMPARE(t.model.getSelectData().value("upPath").toString(), QStringLiteral("/Disk 1"));
    t.model.clearData();
    QVERIFY(!t.model.hasSelect());
    QVERIFY(!t.model.hasNewFolder());
    QCOMPARE(t.model.rowCount(), 0);
    QVERIFY(t.model.getSelectData().isEmpty());
    QVERIFY(selectable.size() >= 2);
}

// USB disks and Samba shares list by path and offer no "New Folder".
void TestPickerTree::outsideStorageByPath()
{
    QVERIFY(m_kit.mkdir("storage/usb/photos/2020") && m_kit.mkdir("storage/samba/music"));
    Tree usb(m_kit.device());
    QVERIFY(open(usb, {{"name", "USB disk"}, {"filePath", "/storage/usb"}, {"isDevice", true}, {"diskType", 1}}));
    QVERIFY(!usb.model.hasNewFolder());
    QCOMPARE(rows(usb.model), QStringList {"photos/0/0"});
    QVERIFY(click(usb, 0, true));
    QCOMPARE(rows(usb.model), (QStringList {"photos/0/1", "2020/1/0"}));
    QVERIFY(addFolder(usb));
    QVERIFY(!usb.model.isEdit());
    QVERIFY(click(usb, 1, true));
    const QVariantMap folder = usb.model.getSelectData();
    QCOMPARE(folder.value("filePath").toString(), QStringLiteral("/storage/usb/photos/2020"));
    QCOMPARE(folder.value("diskType").toInt(), 1);
    QCOMPARE(folder.value("upPath").toString(), QStringLiteral("/photos/2020"));

    Tree smb(m_kit.device());
    QVERIFY(open(smb, {{"name", "Samba share"}, {"filePath", "/storage/samba"}, {"isDevice", true}, {"diskType", 2}}));
    QCOMPARE(rows(smb.model), QStringList {"music/0/0"});
    QCOMPARE(smb.model.getSelectData().value("name").toString(), QStringLiteral("Samba share"));
}

// A group root lists its folders by group and id; a new folder is a group folder.
void TestPickerTree::groupFolders()
{
    Recorder made(m_kit.device(), &ZandorilDevice::rCreatePubGroup);
    m_kit.device()->createPubGroup(ZR_HANDLE(this), QStringLiteral("Family"), m_serial);
    QVERIFY(QTest::qWaitFor([&] { return !made.isEmpty(); }, 20000));
    const CreatePubGroupResp group = made.at(0).at(1).value<CreatePubGroupResp>();
    QCOMPARE(group.code, 1);
    const qint64 gId = group.groupId;
    const QString albums = QStringLiteral(".pubgroups/%1/albums").arg(gId);
    QVERIFY(m_kit.mkdir(albums));
    // Group folder ids are 32-bit on the wire.
    QCOMPARE(m_kit.m_sim.control("fileId/pin", {{"deviceId", m_kit.m_sim.deviceId(0)}, {"path", "/" + albums},
                                                {"id", 7100}}).value("code").toInt(), 1);

    Tree t(m_kit.device());
    QVERIFY(open(t, {{"name", "Family"}, {"groupId", gId}, {"serialNo", m_serial}, {"isDevice", true},
                        {"diskType", 3}, {"type", 5}}));
    QCOMPARE(rows(t.model), QStringList {"albums/0/0"});
    QVERIFY(click(t, 0, true));
    QVERIFY(addFolder(t));
    QCOMPARE(rows(t.model), (QStringList {"albums/0/1", "New Folder/1/0"}));
    QVERIFY(create(t, 1, QStringLiteral("2024")));
    QVERIFY(!t.model.isEdit());
    QVERIFY(QFileInfo(m_kit.root() + "/" + albums + "/2024").isDir());
    QCOMPARE(m_kit.sent("createPubDir").size(), 1);
    QCOMPARE(m_kit.lastBody("createPubDir").value("parentId").toInt(), 7100);
    QVERIFY(click(t, 1, true));
    const QVariantMap folder = t.model.getSelectData();
    QCOMPARE(folder.value("groupId").toLongLong(), gId);
    QCOMPARE(folder.value("diskType").toInt(), 3);
    QCOMPARE(folder.value("upPath").toString(), QStringLiteral("/albums/2024"));
}

// Another root chosen while the first one's listing is on its way: that
// listing never shows under the new root, which lists its own.
void TestPickerTree::answerForAnotherRootIsDropped()
{
    Tree t(m_kit.device());
    QVariantMap first = disk();
    QVariantMap second = disk();
    second.insert("fid", m_kit.id("a"));
    second.insert("name", "a");
    for (const char* hold : {"first root", "second root"}) {
        DeviceSimFixture::Fault held;
        held.command = QStringLiteral("getFileDirPath");
        held.holdName = QString::fromLatin1(hold);
        QVERIFY(m_kit.m_sim.scriptFault(held));
    }
    t.model.setDiskInfo(first);
    t.model.resetData({});
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("first root"), 1, 20000);
    t.model.setDiskInfo(second);
    t.model.resetData({});
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("second root"), 1, 20000);

    QVERIFY(m_kit.m_sim.releaseHeldReplies("first root"));
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 1, 20000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(rows(t.model), QStringList());
    QVERIFY(answers(1, [&] { QVERIFY(m_kit.m_sim.releaseHeldReplies("second root")); }));
    QCOMPARE(rows(t.model), (QStringList {"b/0/0", "e/0/0"}));
}

void TestPickerTree::creationAnsweredAfterTheTreeMovedOn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toast"); // empty: made, no toast
    QTest::addColumn<QStringList>("after");
    QTest::newRow("made") << "Trip" << QString() << QStringList {"Two/0/0", "Trip/0/0", "a/0/0", "d/0/0"};
    QTest::newRow("name taken") << "d" << "a file of that name exists" << QStringList {"Two/0/0", "a/0/0", "d/0/0"};
}

// The tree is listed afresh while a new folder is being made, and a folder is
// made in the new tree: the first creation's answer still ends its overlay
// and tells a refusal, and leaves the rows of the new tree alone.
void TestPickerTree::creationAnsweredAfterTheTreeMovedOn()
{
    QFETCH(QString, name);
    QFETCH(QString, toast);
    QFETCH(QStringList, after);
    Tree t(m_kit.device());
    QVERIFY(open(t, disk()));
    QVERIFY(addFolder(t));
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("createDir");
    held.holdName = QStringLiteral("creation");
    QVERIFY(m_kit.m_sim.scriptFault(held));
    t.model.newFolder(0, name);
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("creation"), 1, 20000);

    QVERIFY(answers(1, [&] { t.model.resetData({}); }));
    QVERIFY(addFolder(t));
    QVERIFY(create(t, 0, QStringLiteral("Two")));
    QCOMPARE(rows(t.model), after);
    t.feedback.clear();
    QVERIFY(answers(1, [&] { QVERIFY(m_kit.m_sim.releaseHeldReplies("creation")); }));

    QCOMPARE(t.feedback.hidden.count(), 1);
    QCOMPARE(t.feedback.toasts.count(), toast.isEmpty() ? 0 : 1);
    if (!toast.isEmpty())
        QCOMPARE(t.feedback.lastText(), toast);
    QCOMPARE(rows(t.model), after);
    QCOMPARE(t.model.data(t.model.index(0), TreeModel::EditTypeRole).toInt(), 0);
    QVERIFY(QFileInfo(m_kit.root() + "/Two").isDir());
}

QTEST_MAIN(TestPickerTree)
#include "tst_pickertree.moc"
