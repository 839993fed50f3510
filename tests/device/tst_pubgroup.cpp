// Public-group commands of the device file service against the test device
// server's groups (rights: 0 manager, the owner; 1 editor; 2 browse only):
// a group's life from creation to deletion with its members and owner, the
// refusals of its rules, moves one entry at a time that report the ids moved,
// renames and deletes of entries, the folder of createPubDir that travels back
// with its answer, ids of 32-bit fields that must fit, empty selections that
// send nothing, and nothing gated while offline.

#include "commandtest.h"

namespace {

// Two users the device knows besides the account under test. Once both have joined a group, its
// candidate list is empty, so tests can count on three users in all.
const char* const kLin = "zr-user-0002";
const char* const kMei = "zr-user-0003";

// Keeps the order of the answer, so comparing the result with a list of names checks the sorting
// as well as the content.
QStringList groupNames(const GetPubGroupListResp& r)
{
    QStringList names;
    for (const PubGroup& g : r.list)
        names << g.gName;
    return names;
}

} // namespace

class TestPubGroup : public QObject {
    Q_OBJECT

private slots:
    // One device server serves the whole run. If it does not start, Qt Test skips the test
    // functions and reports the server's own error text.
    void initTestCase() { QVERIFY2(t.start(), qPrintable(t.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { t.end(); }
    // Qt Test calls this before every test function and every data row. The exact counts of groups
    // and requests below rely on it, as does the reuse of the name "Family".
    void init() { QVERIFY(t.reset()); }

    void groupLifecycle();
    void groupRules_data();
    void groupRules();
    void groupListPagesByOffset();
    void movesOneEntryAtATime_data();
    void movesOneEntryAtATime();
    void entriesRenamedAndDeleted();
    void createdFolderTravelsBack_data();
    void createdFolderTravelsBack();
    void groupIdsMustFit_data();
    void groupIdsMustFit();
    void emptySelectionsSendNothing_data();
    void emptySelectionsSendNothing();
    void offlineStillSends();

private:
    // Returns the new group's id, or 0 when the signal does not arrive with its two arguments.
    // Tests that use the id later may check it with g > 0 first.
    int createGroup(const QString& name)
    {
        const QVariantList r = t.resultOf("rCreatePubGroup", [&] { t.device().createPubGroup(t.handle(), name, "DISK-1"); });
        return r.size() == 2 ? r.at(1).value<CreatePubGroupResp>().groupId : 0;
    }
    // Result code of a call whose answer is the signal's second argument. Further arguments, such
    // as an echoed name or right, are allowed and ignored. A missing answer gives 0, which differs
    // from the 1 of success, so a comparison with 1 fails.
    int answer(const char* signal, const std::function<void()>& call)
    {
        const QVariantList r = t.resultOf(signal, call);
        return r.size() >= 2 ? answerOf(r.at(1)).code : 0;
    }
    // The defaults ask for the first 60 groups, unsorted and of either ownership. isSort reverses
    // the order by name, and queryType 1 keeps the groups the account owns. The fixed 0 between
    // them travels as "condition".
    GetPubGroupListResp groups(int offset = 0, int pageSize = 60, bool isSort = false, int queryType = 0)
    {
        const QVariantList r = t.resultOf("rGetPubGroupList", [&] {
            t.device().getPubGroupList(t.handle(), offset, pageSize, isSort, 0, queryType);
        });
        return r.size() == 2 ? r.at(1).value<GetPubGroupListResp>() : GetPubGroupListResp();
    }
    // Type 1 lists the members of the group, type 2 the users of the device who could still be
    // added. The two lists complement each other: removing Mei from a full group makes the second
    // grow from 0 to 1.
    QList<PubGroupUserInfo> members(int gId, int type = 1)
    {
        const QVariantList r = t.resultOf("rGetPubGroupMemList", [&] {
            t.device().getPubGroupMemList(t.handle(), 0, 60, type, gId);
        });
        return r.size() == 2 ? r.at(1).value<GetPubGroupMemListResp>().list : QList<PubGroupUserInfo>();
    }
    // Relative to the server's root and without a leading slash, as write, mkdir, id and exists
    // take it here. Callers put the slash in front for absolute paths and for pin.
    QString folderOf(int gId) const { return QStringLiteral(".pubgroups/%1").arg(gId); }

    CommandTest t;
};

void TestPubGroup::groupLifecycle()
{
    const QString me = t.m_sim.accessId();
    const int g = createGroup("Family");
    QVERIFY(g > 0);
    // Creating a group also makes its folder on the device's disk, named after the id. The entry
    // tests below write straight into that folder.
    QVERIFY(QFileInfo(t.root() + "/" + folderOf(g)).isDir());

    GetPubGroupListResp listed = groups();
    // Checks the request itself: offset 0 with a page size of 60 also goes out as page number 1,
    // so pages are counted from one while offsets start at zero.
    QCOMPARE(bodyOf(t.sent("getPubGroupList").first()),
        (QJsonObject {{"offset", 0}, {"pageNo", 1}, {"pageSize", 60}, {"isSort", false}, {"condition", 0},
            {"queryType", 0}}));
    QCOMPARE(listed.list.size(), 1);
    QCOMPARE(listed.list.first().gId, g);
    QCOMPARE(listed.list.first().ower, me);
    QCOMPARE(listed.list.first().userName, QStringLiteral("Owner"));
    QCOMPARE(listed.list.first().memberAuthority, 0);

    // Renamed: the new name is echoed.
    QVariantList r = t.resultOf("rModifyPubGroupName", [&] { t.device().modifyPubGroupName(t.handle(), g, "Kin"); });
    QCOMPARE(answerOf(r.at(1)).code, 1);
    QCOMPARE(r.at(2).toString(), QStringLiteral("Kin"));
    // The echoed name alone would not show that the device stored it, so the name is read back
    // through a second command.
    r = t.resultOf("rGetPubGroupDetail", [&] { t.device().getPubGroupDetail(t.handle(), g); });
    QCOMPARE(r.at(1).value<GetPubGroupDetailResp>().group.gName, QStringLiteral("Kin"));

    // Members added as editors, one made browse-only: the right asked for is echoed.
    r = t.resultOf("rEditPubGroupMember", [&] { t.device().editPubGroupMember(t.handle(), g, 1, {kLin, kMei}); });
    QCOMPARE(answerOf(r.at(1)).code, 1);
    QCOMPARE(r.at(2).toInt(), 1);
    // The command that adds members also changes the right of an existing one. Mei is already in
    // the group, and the list below still has three entries, not four.
    QCOMPARE(answer("rEditPubGroupMember", [&] { t.device().editPubGroupMember(t.handle(), g, 2, {kMei}); }), 1);
    QList<PubGroupUserInfo> list = members(g);
    QCOMPARE(list.size(), 3);
    // The owner comes first with right 0, then Lin as an editor, then Mei, now at right 2.
    QCOMPARE(list.at(0).accId, me);
    QCOMPARE(list.at(0).memberAuthority, 0);
    QCOMPARE(list.at(1).markName, QStringLiteral("Lin"));
    QCOMPARE(list.at(1).memberAuthority, 1);
    QCOMPARE(list.at(2).memberAuthority, 2);
    QVERIFY(list.at(2).createTime > 0);
    QCOMPARE(members(g, 2).size(), 0); // every user of the device is in

    // A member removed, the group handed to Lin, and left.
    QCOMPARE(answer("rDelPubGroupMember", [&] { t.device().delPubGroupMember(t.handle(), g, {kMei}); }), 1);
    QCOMPARE(members(g, 2).size(), 1);
    QCOMPARE(answer("rChangePubGroupOwner", [&] { t.device().changePubGroupOwner(t.handle(), g, me, kLin); }), 1);
    // The account is still a member after the handover, so the group stays in its list, but with
    // Lin as owner and the account's own right gone from 0 to 1.
    listed = groups();
    QCOMPARE(listed.list.first().ower, QString(kLin));
    QCOMPARE(listed.list.first().memberAuthority, 1);
    // Possible only after the handover: groupRules shows that an owner who tries to leave is
    // refused with 1007.
    QCOMPARE(answer("rExitPubGroup", [&] { t.device().exitPubGroup(t.handle(), g, me); }), 1);
    QCOMPARE(groups().list.size(), 0);

    // A group of one's own, deleted with its folder.
    const int mine = createGroup("Mine");
    // Gives the folder some content, so the deletion has to remove a folder that is not empty.
    QVERIFY(t.write(folderOf(mine) + "/a.txt"));
    QCOMPARE(answer("rDelPubGroup", [&] { t.device().delPubGroup(t.handle(), {mine}); }), 1);
    QCOMPARE(bodyOf(t.sent("delPubGroup").first()).value("gIds").toArray(), (QJsonArray {mine}));
    QVERIFY(!QFileInfo::exists(t.root() + "/" + folderOf(mine)));
}

void TestPubGroup::groupRules_data()
{
    // The text steers groupRules, which matches it whole or by its beginning or end. A new or
    // reworded step needs its branch there, otherwise it falls into the last one, which hands the
    // group to Mei.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "create unnamed" << 1006 << "a group needs a name";
    QTest::newRow("rename a group that is not there") << "rename unknown" << 1004 << "no such group";
    QTest::newRow("rename as an editor") << "rename handed over" << 1007 << "not allowed in this group";
    QTest::newRow("delete as an editor") << "delete handed over" << 1007 << "only the owner deletes a group";
    QTest::newRow("add a user the device does not know") << "add stranger" << 1004 << "no such user";
    QTest::newRow("make a member the owner by right") << "add as manager" << 1007
                                                      << "a member is an editor (1) or browses only (2)";
    QTest::newRow("remove the owner") << "remove owner" << 1007 << "the owner is not removed";
    QTest::newRow("the owner leaves") << "owner leaves" << 1007 << "the owner hands the group over first";
    QTest::newRow("hand over to a non-member") << "hand to Mei" << 1004 << "the new owner must be another member";
}

void TestPubGroup::groupRules()
{
    QFETCH(QString, step);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QString me = t.m_sim.accessId();
    const int g = createGroup("Family");
    // Lin has to be a member before the group can be handed to him or her, since handing over to a
    // non-member is refused with 1004.
    QCOMPARE(answer("rEditPubGroupMember", [&] { t.device().editPubGroupMember(t.handle(), g, 1, {kLin}); }), 1);
    // Turns the account into an editor for the two rows whose step ends this way, so that its
    // rename or delete is tried without the owner's right.
    if (step.endsWith("handed over"))
        QCOMPARE(answer("rChangePubGroupOwner", [&] { t.device().changePubGroupOwner(t.handle(), g, me, kLin); }), 1);
    ZandorilDevice& d = t.device();
    const ZR_HANDLE h = t.handle();

    // The first argument is skipped in the checks and the second holds the answer, whichever
    // signal the branch waits for. The unknown group is g + 50, an id nothing in this test has
    // created.
    QVariantList r;
    if (step == "create unnamed")
        r = t.resultOf("rCreatePubGroup", [&] { d.createPubGroup(h, "", "DISK-1"); });
    else if (step.startsWith("rename"))
        r = t.resultOf("rModifyPubGroupName", [&] { d.modifyPubGroupName(h, step.endsWith("unknown") ? g + 50 : g, "X"); });
    else if (step.startsWith("delete"))
        r = t.resultOf("rDelPubGroup", [&] { d.delPubGroup(h, {g}); });
    else if (step == "add stranger")
        r = t.resultOf("rEditPubGroupMember", [&] { d.editPubGroupMember(h, g, 1, {"zr-user-9999"}); });
    else if (step == "add as manager")
        r = t.resultOf("rEditPubGroupMember", [&] { d.editPubGroupMember(h, g, 0, {kMei}); });
    else if (step == "remove owner")
        r = t.resultOf("rDelPubGroupMember", [&] { d.delPubGroupMember(h, g, {me}); });
    else if (step == "owner leaves")
        r = t.resultOf("rExitPubGroup", [&] { d.exitPubGroup(h, g, me); });
    else
        r = t.resultOf("rChangePubGroupOwner", [&] { d.changePubGroupOwner(h, g, me, kMei); });

    QCOMPARE(answerOf(r.at(1)).code, code);
    // Several rows share a code, for example 1007 for five different rules, so the message is what
    // shows that the intended rule refused the call.
    QCOMPARE(QString::fromStdString(answerOf(r.at(1)).message), message);
}

void TestPubGroup::groupListPagesByOffset()
{
    // Created out of alphabetical order, so a list in order of creation would not pass for one
    // sorted by name.
    for (const char* name : {"Cats", "Alps", "Beach"})
        QVERIFY(createGroup(name) > 0);
    const QString me = t.m_sim.accessId();
    // A fourth group in which the account is a member but not the owner. It separates the list of
    // all groups from the one of owned groups.
    const int handed = createGroup("Dunes");
    QCOMPARE(answer("rEditPubGroupMember", [&] { t.device().editPubGroupMember(t.handle(), handed, 1, {kLin}); }), 1);
    QCOMPARE(answer("rChangePubGroupOwner", [&] { t.device().changePubGroupOwner(t.handle(), handed, me, kLin); }), 1);

    QCOMPARE(groupNames(groups()), (QStringList {"Alps", "Beach", "Cats", "Dunes"}));
    // The offset counts groups, not pages. Offset 1 with size 2 skips Alps and gives Beach and
    // Cats, whereas skipping a whole page of two would give Cats and Dunes.
    const GetPubGroupListResp second = groups(1, 2);
    QCOMPARE(groupNames(second), (QStringList {"Beach", "Cats"}));
    QCOMPARE(second.offset, 1);
    // The total covers the whole list of four groups, not the two on this page.
    QCOMPARE(second.totalNum, 4);
    QCOMPARE(groupNames(groups(0, 60, true)), (QStringList {"Dunes", "Cats", "Beach", "Alps"}));
    QCOMPARE(groupNames(groups(0, 60, false, 1)), (QStringList {"Alps", "Beach", "Cats"})); // owned only
}

void TestPubGroup::movesOneEntryAtATime_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("refused"); // position of an entry whose name the target holds; -1 none
    // Counts the refused request too, while "moved" does not: with three entries and the second
    // refused, two requests go out and one entry moves.
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("code");
    QTest::newRow("three") << 3 << -1 << 3 << 3 << 1;
    QTest::newRow("the second refused") << 3 << 1 << 2 << 1 << 1005;
    // With nothing to move the signal still comes, with code 0 and no ids. The test checks the
    // signal's size first, so this 0 is a real answer and not a missing one.
    QTest::newRow("none") << 0 << -1 << 0 << 0 << 0;
}

void TestPubGroup::movesOneEntryAtATime()
{
    QFETCH(int, entries);
    QFETCH(int, refused);
    QFETCH(int, requests);
    QFETCH(int, moved);
    QFETCH(int, code);
    const int g = createGroup("Family");
    QVERIFY(t.mkdir(folderOf(g) + "/Album"));
    const qint64 album = t.id(folderOf(g) + "/Album");
    QList<qint64> ids;
    for (int i = 0; i < entries; ++i) {
        const QString rel = folderOf(g) + QStringLiteral("/p%1.jpg").arg(i);
        QVERIFY(t.write(rel));
        ids << t.id(rel);
        // A file of the same name already in the target folder is what makes the device refuse
        // this entry with 1005.
        if (i == refused)
            QVERIFY(t.write(folderOf(g) + QStringLiteral("/Album/p%1.jpg").arg(i), "already here"));
    }

    const QVariantList r = t.resultOf("rMoviePubDirOrFile", [&] {
        t.device().moviePubDirOrFile(t.handle(), g, album, ids);
    });

    QCOMPARE(r.size(), 3);
    QCOMPARE(answerOf(r.at(1)).code, code);
    // The moved ids are a prefix of the selection, because the run stops at the first refusal. In
    // the second row that is the id of p0.jpg alone, and p2.jpg is never asked for.
    QCOMPARE(r.at(2).value<QList<qint64>>(), ids.mid(0, moved));
    const QJsonArray sent = t.sent("moviePubDirOrFile");
    QCOMPARE(sent.size(), requests);
    for (int i = 0; i < sent.size(); ++i) {
        QCOMPARE(qint64(bodyOf(sent.at(i)).value("movieFileId").toDouble()), ids.at(i));
        QCOMPARE(qint64(bodyOf(sent.at(i)).value("targetId").toDouble()), album);
        QCOMPARE(bodyOf(sent.at(i)).value("groupId").toInt(), g);
    }
    // Entries from position "moved" onwards are still at their old place. With one moved, p0.jpg
    // is gone while p1.jpg and p2.jpg remain.
    for (int i = 0; i < entries; ++i)
        QCOMPARE(t.exists(folderOf(g) + QStringLiteral("/p%1.jpg").arg(i)), i >= moved);
}

void TestPubGroup::entriesRenamedAndDeleted()
{
    const int g = createGroup("Family");
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        QVERIFY(t.write(folderOf(g) + "/" + name));
    // Fixes the id of a.txt at a small value, as the ids the device gives by itself may lie above
    // 2^32, like that of b.txt below.
    QVERIFY(t.pin("/" + folderOf(g) + "/a.txt", 72000));

    // The entry's id goes whole, below 2^31 or above 2^32.
    QVariantList r = t.resultOf("rModifyPubDirOrFile", [&] {
        t.device().modifyPubDirOrFile(t.handle(), g, 72000, "first.txt");
    });
    QCOMPARE(answerOf(r.at(1)).code, 1);
    QCOMPARE(r.at(2).toString(), QStringLiteral("first.txt"));
    // A rename keeps the id. The last step of this test depends on it, deleting first.txt by
    // 72000.
    QCOMPARE(t.id(folderOf(g) + "/first.txt"), qint64(72000));
    const qint64 wide = t.id(folderOf(g) + "/b.txt");
    // Guards the case itself: with a smaller id the second rename would not show that the high
    // bits survive the trip.
    QVERIFY(wide > (qint64(1) << 32));
    r = t.resultOf("rModifyPubDirOrFile", [&] {
        t.device().modifyPubDirOrFile(t.handle(), g, wide, "second.txt");
    });
    QCOMPARE(answerOf(r.at(1)).code, 1);
    QCOMPARE(t.sent("modifyPubDirOrFile").size(), 2);
    QCOMPARE(qint64(bodyOf(t.sent("modifyPubDirOrFile").last()).value("fileId").toDouble()), wide);
    QVERIFY(!t.exists(folderOf(g) + "/b.txt"));
    QVERIFY(t.exists(folderOf(g) + "/second.txt"));

    // Deleted all in one request.
    const QList<qint64> both {t.id(folderOf(g) + "/second.txt"), t.id(folderOf(g) + "/c.txt")};
    QCOMPARE(answer("rDeletePubDirOrFile", [&] { t.device().deletePubDirOrFile(t.handle(), g, both); }), 1);
    // Unlike the moves, which take one request per entry, a delete carries all its ids together.
    QCOMPARE(t.sent("deletePubDirOrFile").size(), 1);
    QVERIFY(!t.exists(folderOf(g) + "/second.txt"));
    QVERIFY(!t.exists(folderOf(g) + "/c.txt"));
    QVERIFY(t.exists(folderOf(g) + "/first.txt"));

    // Handed over, the account stays an editor: it still changes the group's entries.
    const QString me = t.m_sim.accessId();
    QCOMPARE(answer("rEditPubGroupMember", [&] { t.device().editPubGroupMember(t.handle(), g, 1, {kLin}); }), 1);
    QCOMPARE(answer("rChangePubGroupOwner", [&] { t.device().changePubGroupOwner(t.handle(), g, me, kLin); }), 1);
    QCOMPARE(answer("rDeletePubDirOrFile", [&] { t.device().deletePubDirOrFile(t.handle(), g, {72000}); }), 1);
    QVERIFY(!t.exists(folderOf(g) + "/first.txt"));
}

void TestPubGroup::createdFolderTravelsBack_data()
{
    // Chooses the parent id: 73000, or 5000000001, which does not fit into 32 bits and would
    // become 705032705 if cut.
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("code");
    QTest::newRow("the device refuses") << true << 2008;
    QTest::newRow("the device refuses a parent above 2^32") << false << 2008;
}

// The answer of createPubDir tells where the folder belongs, failed or not.
void TestPubGroup::createdFolderTravelsBack()
{
    QFETCH(bool, fits);
    QFETCH(int, code);
    const qint64 parent = fits ? 73000 : 5000000001LL;
    // The scripted reply decides the outcome, so neither group 7 nor the parent folder has to be
    // set up for this test.
    QVERIFY(t.m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("createPubDir", 2008, 1, "name taken")));

    const QVariantList r = t.resultOf("rCreatePubDir", [&] {
        t.device().createPubDir(t.handle(), 7, parent, "Album", "DISK-1", true);
    });

    const CreatePubDirResp created = r.at(1).value<CreatePubDirResp>();
    QCOMPARE(created.code, code);
    // The scripted refusal names no folder, parent or group, yet the answer must carry the values
    // of the call, so that a receiver can tell which folder failed.
    QCOMPARE(created.dirName, QStringLiteral("Album"));
    QCOMPARE(created.parentId, parent);
    QCOMPARE(created.groupId, qint64(7));
    // The parent's id is sent whole, wide or not.
    QCOMPARE(t.sent("createPubDir").size(), 1);
    QCOMPARE(qint64(bodyOf(t.sent("createPubDir").first()).value("parentId").toDouble()), parent);
}

void TestPubGroup::groupIdsMustFit_data()
{
    // The operation selects the call in groupIdsMustFit, and the command is the name under which
    // its request would be found. Copy and move into a group share one command.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("command");
    QTest::newRow("copy into a group") << "copy"
                                       << "movieFileToPub";
    QTest::newRow("copy from a USB disk into a group") << "copy from USB"
                                                       << "copyPeripheralToPub";
    QTest::newRow("move into a group") << "move"
                                       << "movieFileToPub";
    QTest::newRow("new folder in a group") << "folder"
                                           << "createPubDir";
}

// A group id beyond 32 bits is refused, never cut to the id of another group.
void TestPubGroup::groupIdsMustFit()
{
    QFETCH(QString, operation);
    QFETCH(QString, command);
    QVERIFY(t.write("docs/a.txt"));
    QVERIFY(t.write("storage/usb/u.txt"));
    ZrFolderInfo to;
    to.diskType = 3;
    to.groupId = (qint64(1) << 32) + 5; // group 5, were it cut to 32 bits
    const QMap<int, qint64> files {{0, t.id("docs/a.txt")}};

    // Run twice with different targets. It captures by reference, so the later changes to the
    // target's group and folder take effect in the second run.
    const auto run = [&] {
        if (operation == "copy")
            return t.resultOf("rFileCopy", [&] { t.device().fileCopy(t.handle(), 0, to, 0, files, {}); });
        // A USB source is named by its path, so the map of file ids stays empty here.
        if (operation == "copy from USB")
            return t.resultOf("rFileCopy", [&] { t.device().fileCopy(t.handle(), 1, to, 0, {}, {"/storage/usb/u.txt"}); });
        if (operation == "move")
            return t.resultOf("rFileMove", [&] { t.device().fileMove(t.handle(), to, files); });
        return t.resultOf("rCreateFolder", [&] { t.device().createFolder(t.handle(), to, "Album"); });
    };
    const QVariantList r = run();

    QCOMPARE(answerOf(r.at(1)).code, -2);
    // The message says what the user can do about it.
    QVERIFY(QString::fromStdString(answerOf(r.at(1)).message).contains(QLatin1String("Choose another group")));
    // The refusal comes before anything is sent, and the checks below confirm that the source is
    // still there and no folder for group 5 has appeared.
    QCOMPARE(t.sent(command).size(), 0);
    QVERIFY(t.exists("docs/a.txt"));
    QVERIFY(!QFileInfo::exists(t.root() + "/.pubgroups/5"));

    // Only the group id is held to 32 bits: a group that fits, with a folder
    // id above 2^32 as the target, is asked.
    to.groupId = 5;
    to.fid = 5000000001LL;
    // The result is not looked at, since this test has not created group 5. What matters is that
    // the request goes out, and with the first run having sent none, the count is exactly one.
    run();
    QCOMPARE(t.sent(command).size(), 1);
    const QJsonObject body = bodyOf(t.sent(command).first());
    // The target folder's id travels under a different key depending on the command, so the key is
    // chosen to match the operation.
    const char* const folderKey = operation == "folder" ? "parentId" : operation == "copy from USB" ? "saveDirId"
                                                                                                   : "targetId";
    QCOMPARE(qint64(body.value(folderKey).toDouble()), to.fid);
}

void TestPubGroup::emptySelectionsSendNothing_data()
{
    // The command also yields the name of the awaited signal in the test, so it must be spelled
    // exactly as it is sent.
    QTest::addColumn<QString>("command");
    QTest::newRow("delPubGroup") << "delPubGroup";
    QTest::newRow("delPubGroupMember") << "delPubGroupMember";
    QTest::newRow("deletePubDirOrFile") << "deletePubDirOrFile";
}

void TestPubGroup::emptySelectionsSendNothing()
{
    QFETCH(QString, command);
    // A group with a second member and a file, so that anything an empty selection removed by
    // mistake would show in the checks at the end.
    const int g = createGroup("Family");
    QVERIFY(t.write(folderOf(g) + "/a.txt"));
    QCOMPARE(answer("rEditPubGroupMember", [&] { t.device().editPubGroupMember(t.handle(), g, 1, {kLin}); }), 1);

    // Builds the signal's name from the command: "delPubGroup" gets a capital first letter and an
    // "r" in front, giving "rDelPubGroup". The temporary string lives until the whole call has
    // returned, so the pointer stays valid while waiting.
    const int code = answer(qPrintable("r" + command.left(1).toUpper() + command.mid(1)), [&] {
        if (command == "delPubGroup")
            t.device().delPubGroup(t.handle(), {});
        else if (command == "delPubGroupMember")
            t.device().delPubGroupMember(t.handle(), g, {});
        else
            t.device().deletePubDirOrFile(t.handle(), g, {});
    });

    // An empty selection counts as done and answers 1 without a request.
    QCOMPARE(code, 1);
    QCOMPARE(t.sent(command).size(), 0);
    QCOMPARE(groups().list.size(), 1);
    QCOMPARE(members(g).size(), 2);
    QVERIFY(t.exists(folderOf(g) + "/a.txt"));
}

void TestPubGroup::offlineStillSends()
{
    // With the session offline the caller still gets its answer, with code -1, and the device
    // records no request of any kind. The -1 differs from the -2 of a group id that does not fit.
    t.m_session.setOnline(false);
    const QVariantList r = t.resultOf("rCreatePubGroup", [&] { t.device().createPubGroup(t.handle(), "Family", "D"); });
    QCOMPARE(answerOf(r.at(1)).code, -1);
    QCOMPARE(t.m_sim.requests().size(), 0);
}

// Runs with a core application, giving signals an event loop without a display. The moc file is
// included after it because the Q_OBJECT class is defined in this source file rather than in a
// header.
QTEST_GUILESS_MAIN(TestPubGroup)
#include "tst_pubgroup.moc"
