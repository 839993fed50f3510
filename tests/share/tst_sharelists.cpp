// Sharing between the device's users against the test device server: the
// share-to picker (groups first, never the signed-in user, groups expanded
// into their members) whose answer reaches the share request of a file list;
// the lists of shared files (all users, one user, a shared folder, a search)
// with their pages, cancel share, delete and copy; and the list of sharing
// users with its one selection.

#include "listprobe.h"

#include "models/file/filelistmodel.h"
#include "models/share/sharealluserfilemodel.h"
#include "models/share/sharefilemodel.h"
#include "models/share/sharesearchfilemodel.h"
#include "models/share/shareuserdirmodel.h"
#include "models/share/shareuserfilemodel.h"
#include "models/share/shareuserlistmodel.h"
#include "types/zrfolderinfo.h"

#include <QtQml/QJSEngine>

namespace {

// These two ids are accounts the test device server knows by itself:
// pickerAnswerReachesTheShareCall scripts no user list and still expects exactly these two, in
// this order, as the members of the device's group.
const char* const kLin = "zr-user-0002";
const char* const kMei = "zr-user-0003";

// Holds a model that isn't driven through ListProbe, together with the listener for its feedback
// and Qt's consistency checker. The device is set before the checker is attached, so the checker
// watches everything the test does afterwards, and an inconsistent row signal or index fails the
// running test.
template <typename Model>
struct Probe {
    explicit Probe(ListTestKit& kit)
        : feedback(&model)
    {
        model.setZr(kit.device());
        tester.reset(new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    // Must stay the first member: feedback and tester are given its address, and since members are
    // destroyed in reverse order, both are gone before the model is.
    Model model;
    Feedback feedback;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// Builds one userList entry for a scripted reply. The picture path is made from the name, so each
// differently named user has a different picture.
QJsonObject user(const QString& id, const QString& name)
{
    return QJsonObject{{"accessId", id}, {"markName", name}, {"headImg", "/static/heads/" + name + ".png"}};
}

} // namespace

// Runs the share models against one device server that is started once and reset before each test
// function and each data row. A test first puts files, shares or scripted replies on the server,
// then drives a model as the interface would, waits for its signals or rows, and finally checks
// both what the model shows and which requests the server received. The waits matter because the
// models answer through the event loop; a spy is therefore set up before the call it watches.
class TestShareLists : public QObject {
    Q_OBJECT

private slots:
    // If the server doesn't start, QtTest runs none of the test functions, so they need no check
    // of their own for it.
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init() { QVERIFY(m_kit.reset()); }

    void pickerExpandsGroupsAndLeavesOutSelf();
    void pickerKeepsWhatWasTickedThroughAReload();
    void pickerAnswerReachesTheShareCall_data();
    void pickerAnswerReachesTheShareCall();
    void allFilesPageByNumber();
    void oneUsersListAndItsRights();
    void cancelShareDeleteAndCopy_data();
    void cancelShareDeleteAndCopy();
    void sharedFolderAndSearch();
    void sharingUsersSelectOnce();

private:
    // Shares each path as owner (the signed-in account when empty).
    bool share(const QStringList& paths, const QString& owner = QString());

    // Shared by all the tests, so scripted replies, failures and recorded requests would leak from
    // one into the next without the reset in init().
    ListTestKit m_kit;
};

// Creates what is missing, a folder for a path ending in a slash and otherwise a file holding its
// own path as content, then gives it an id and registers the share. It stops at the first path
// that fails. The request record is cleared last, so sent() and lastBody() see only what the test
// itself causes afterwards.
bool TestShareLists::share(const QStringList& paths, const QString& owner)
{
    for (const QString& p : paths) {
        if (!m_kit.exists(p) && !(p.endsWith('/') ? m_kit.mkdir(p) : m_kit.write(p, p.toUtf8())))
            return false;
        QString rel = p;
        if (rel.endsWith('/'))
            rel.chop(1);
        // Copies between users carry the ids in 32-bit fields.
        static int next = 2000;
        // The counter is static and goes on across calls and tests: the first path gets 2001, the
        // next 2002, and no id is handed out twice in one run.
        m_kit.m_sim.control("fileId/pin", {{"deviceId", m_kit.m_sim.deviceId(0)}, {"path", "/" + rel}, {"id", ++next}});
        const QJsonObject body{{"deviceId", m_kit.m_sim.deviceId(0)},
                               {"path", "/" + rel},
                               {"owner", owner.isEmpty() ? m_kit.m_sim.accessId() : owner}};
        // Only code 1 counts as success; a reply without a code reads as 0 and so fails too.
        if (m_kit.m_sim.control("usershare/add", body).value("code").toInt() != 1)
            return false;
    }
    return m_kit.m_sim.clearRequests();
}

void TestShareLists::pickerExpandsGroupsAndLeavesOutSelf()
{
    // Group members travel as access ids of the listed users.
    const QJsonArray members{kLin, kMei, "zr-user-0009"};
    // The signed-in user stands first in the reply, so a picker that forgot to leave it out would
    // show it at once. One group and four users less the account give the four rows Family, Lin,
    // Mei and Ann.
    const QJsonObject reply{{"userList", QJsonArray{user(m_kit.m_sim.accessId(), "Me"), user(kLin, "Lin"),
                                                    user(kMei, "Mei"), user("zr-user-0009", "Ann")}},
                            {"groupList", QJsonArray{QJsonObject{{"gId", 4}, {"gName", "Family"}, {"members", members}}}}};
    QVERIFY(m_kit.answer("getShareUserAndGroupList", reply));
    Probe<ShareFileModel> picker(m_kit);
    picker.model.loadData();
    picker.model.loadData(); // still under way: no second request
    QTRY_COMPARE_WITH_TIMEOUT(picker.model.rowCount(), 4, 20000);
    QCOMPARE(m_kit.sent("getShareUserAndGroupList").size(), 1);
    QCOMPARE(picker.model.data(picker.model.index(0), ShareFileModel::UserNameRole).toString(), QStringLiteral("Family"));
    // A group row carries one picture for each member, here three.
    QCOMPARE(picker.model.data(picker.model.index(0), ShareFileModel::UserHeadsRole).toStringList().size(), 3);
    QCOMPARE(picker.model.data(picker.model.index(1), ShareFileModel::UserNameRole).toString(), QStringLiteral("Lin"));
    QCOMPARE(picker.model.data(picker.model.index(2), ShareFileModel::UserNameRole).toString(), QStringLiteral("Mei"));
    QVERIFY(!picker.model.isCheck());
    // Ticked out of order on purpose: Lin's row first, then the group above it. The answer below
    // follows the rows and not the ticks, so the group's three members come before Lin. Row 9 lies
    // past the last row, 3, and must change nothing.
    picker.model.multiSelect(1);
    picker.model.multiSelect(0);
    picker.model.multiSelect(9);
    QVERIFY(picker.model.isCheck());
    // A member chosen directly and through the group is listed twice.
    QCOMPARE(picker.model.getSelectData().value("accessIds").toStringList(),
             (QStringList{kLin, kMei, "zr-user-0009", kLin}));
    picker.model.clearAllSelect();
    QVERIFY(!picker.model.isCheck());
    QCOMPARE(picker.model.getSelectData().value("accessIds").toStringList(), QStringList());
    // A failed fetch keeps the candidates.
    QVERIFY(m_kit.fail("getShareUserAndGroupList", 1001, "busy"));
    picker.model.loadData();
    QTRY_COMPARE_WITH_TIMEOUT(picker.feedback.lastState(), int(BaseModel::DS_Error), 20000);
    QCOMPARE(picker.model.rowCount(), 4);
}

// The dialog opened again shows the candidates of before until the device's
// answer comes; what the user ticked meanwhile stays ticked in the answer's
// rows, by id, wherever they now are.
void TestShareLists::pickerKeepsWhatWasTickedThroughAReload()
{
    const QJsonObject lin = user(kLin, "Lin");
    const QJsonObject mei = user(kMei, "Mei");
    QVERIFY(m_kit.answer("getShareUserAndGroupList", QJsonObject{{"userList", QJsonArray{lin, mei}}}));
    Probe<ShareFileModel> picker(m_kit);
    picker.model.loadData();
    QTRY_COMPARE_WITH_TIMEOUT(picker.model.rowCount(), 2, 20000);

    // Opened again: a group has come, listed above the users.
    const QJsonObject family{{"gId", 4}, {"gName", "Family"}, {"members", QJsonArray{kLin}}};
    // Replaces the first scripted reply. The picker goes from two rows to three, and Mei moves
    // from row 1 to row 2.
    QVERIFY(m_kit.answer("getShareUserAndGroupList",
                         QJsonObject{{"userList", QJsonArray{lin, mei}}, {"groupList", QJsonArray{family}}}));
    QSignalSpy reset(&picker.model, &QAbstractItemModel::modelReset);
    picker.model.loadData();
    // Nothing since loadData() has run the event loop, so the answer can't have arrived and the
    // tick lands on the old rows.
    picker.model.multiSelect(1); // Mei, still on the second row
    QVERIFY(reset.wait(20000));
    QCOMPARE(picker.model.data(picker.model.index(2), ShareFileModel::UserNameRole).toString(), QStringLiteral("Mei"));
    QCOMPARE(picker.model.data(picker.model.index(2), ShareFileModel::SelectedRole).toBool(), true);
    // Lin now stands on the row that was ticked; a selection kept by row number would wrongly tick
    // Lin here.
    QCOMPARE(picker.model.data(picker.model.index(1), ShareFileModel::SelectedRole).toBool(), false);
    QVERIFY(picker.model.isCheck());
    QCOMPARE(picker.model.getSelectData().value("accessIds").toStringList(), QStringList{kMei});
}

void TestShareLists::pickerAnswerReachesTheShareCall_data()
{
    QTest::addColumn<bool>("toAll");
    QTest::newRow("chosen users") << false;
    QTest::newRow("everybody") << true;
}

// Follows a choice from the picker through the file list to the request the device receives, then
// reads the result back through the list of shared files. No reply is scripted, so the server's
// own users and group are used.
void TestShareLists::pickerAnswerReachesTheShareCall()
{
    QFETCH(bool, toAll);
    QVERIFY(m_kit.write("Docs/plan.txt"));
    QVERIFY(m_kit.write("Docs/list.txt"));
    Probe<ShareFileModel> picker(m_kit);
    picker.model.loadData();
    QTRY_VERIFY_WITH_TIMEOUT(picker.model.rowCount() > 0, 20000);
    QVERIFY(!picker.model.isPending());
    // The device's own group and its users: the group expands to everyone but the account.
    picker.model.multiSelect(0);
    QVariantMap choice = picker.model.getSelectData();
    if (toAll)
        picker.model.clearAllSelect();
    // Read after the possible clear: for everybody the answer names no access ids, and isPublic
    // alone has to decide which command is sent.
    choice = picker.model.getSelectData();
    choice["isPublic"] = toAll;

    ListProbe<FileListModel> files(m_kit, [&](FileListModel& m) { m.setMy(m_kit.folderMap("Docs")); });
    QVERIFY(files.loadAll());
    files.model.allSelect();
    QJSEngine engine;
    QSignalSpy ended(&files.model, &BaseModel::sg_cancelLading);
    // fileSharing() takes a script value, as QML would pass it. The engine that makes the value
    // has to outlive the call.
    files.model.fileSharing(engine.toScriptValue(choice));
    // Checks the count instead of calling wait(), so it also passes when the signal was already
    // emitted during fileSharing().
    QTRY_VERIFY_WITH_TIMEOUT(ended.size() > 0, 20000);
    const QString command = toAll ? "shareFileToAll" : "shareFileToUsers";
    // Both files travel in a single request.
    QCOMPARE(m_kit.sent(command).size(), 1);
    const QJsonObject body = m_kit.lastBody(command);
    QCOMPARE(body.value("fileIds").toArray().size(), 2);
    if (!toAll) {
        QStringList ids;
        for (const QJsonValue& v : body.value("accessIds").toArray())
            ids << v.toString();
        QCOMPARE(ids, (QStringList{kLin, kMei}));
        QVERIFY(!ids.contains(m_kit.m_sim.accessId()));
    }
    // The device now lists them as the account's shares.
    ListProbe<ShareAllUserFileModel> all(m_kit);
    QVERIFY(all.loadAll());
    QCOMPARE(all.model.rowCount(), 2);
}

// Loads 121 files shared by Lin and one folder shared by Mei, enough to need several pages, and
// checks that the pages join into one list without gaps or repeats.
void TestShareLists::allFilesPageByNumber()
{
    QStringList paths;
    // The number is padded to three digits, s000 to s120, so the names sort in the order of their
    // numbers.
    for (int i = 0; i < 121; ++i)
        paths << QStringLiteral("many/s%1.txt").arg(i, 3, 10, QLatin1Char('0'));
    QVERIFY(share(paths, kLin));
    QVERIFY(share({"Album/"}, kMei));
    ListProbe<ShareAllUserFileModel> all(m_kit);
    QVERIFY(all.loadAll());
    QCOMPARE(all.model.rowCount(), 122);
    QCOMPARE(all.model.fileNum(), qint64(122));
    QList<int> pages;
    for (const QJsonValue& r : m_kit.sent("getShareFile")) {
        pages << bodyOf(r).value("pageNo").toInt();
        // Checked on every page, since a later page asked with another condition would not
        // continue the same list.
        QCOMPARE(bodyOf(r).value("condition").toInt(), 5);
    }
    QCOMPARE(pages, (QList<int>{1, 2, 3}));
    // Looked up by name, since the test doesn't fix the folder's place among the 122 rows.
    const int album = all.rowOf("Album");
    QVERIFY(album >= 0);
    QCOMPARE(all.model.data(all.model.index(album), BaseListModel::FileSizeRole).toString(), QStringLiteral("--"));
    QCOMPARE(all.model.data(all.model.index(album), BaseListModel::FileIconRole).toInt(), int(Common::MT_Folder));
    QCOMPARE(all.model.data(all.model.index(album), BaseListModel::UserNameRole).toString(), QStringLiteral("Mei"));
    // The row shows when it was shared: today.
    QVERIFY(all.model.data(all.model.index(album), BaseListModel::FileTimeRole)
                .toString()
                .startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
    // Changing the direction alone reloads nothing.
    QVERIFY(m_kit.m_sim.clearRequests());
    all.model.setIsSort(true);
    QCOMPARE(all.model.rowCount(), 122);
    QCOMPARE(m_kit.sent("getShareFile").size(), 0);
    // No row is selected, so the call ends in a message to the user.
    all.model.fileDownload("/nowhere");
    QCOMPARE(all.feedback.lastText(), QStringLiteral("not selected item."));
}

void TestShareLists::oneUsersListAndItsRights()
{
    QVERIFY(share({"mine/a.txt", "mine/b.txt"}));
    QVERIFY(share({"lins/c.txt"}, kLin));
    // Without an access id there is nobody to ask about, and the view must not be told that more
    // can be fetched.
    ListProbe<ShareUserFileModel> nobody(m_kit);
    QVERIFY(!nobody.model.canFetchMore(QModelIndex()));
    // The same model is its own list for the account, with two files, and someone else's for Lin,
    // with one; isSelf() has to tell them apart.
    for (const QString& who : {m_kit.m_sim.accessId(), QString(kLin)}) {
        ListProbe<ShareUserFileModel> list(m_kit, [&](ShareUserFileModel& m) { m.setAccessId(who); });
        QVERIFY(list.loadAll());
        QCOMPARE(list.model.isSelf(), who == m_kit.m_sim.accessId());
        QCOMPARE(list.model.rowCount(), who == kLin ? 1 : 2);
        QCOMPARE(m_kit.lastBody("getUserShareFile").value("accessId").toString(), who);
    }
}

void TestShareLists::cancelShareDeleteAndCopy_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("cancel share") << "cancel";
    QTest::newRow("delete") << "delete";
    QTest::newRow("copy") << "copy";
    QTest::newRow("cancel refused") << "cancel refused";
}

// Selects rows 0, 4 and 7 of eight and runs one operation on them. Cancel and delete take the rows
// out of the list; a copy and a refused cancel leave all eight.
void TestShareLists::cancelShareDeleteAndCopy()
{
    QFETCH(QString, operation);
    QStringList paths;
    for (int i = 0; i < 8; ++i)
        paths << QStringLiteral("s/f%1.txt").arg(i);
    QVERIFY(share(paths));
    QVERIFY(m_kit.mkdir("Copies"));
    // 1999 lies just below the first id share() hands out, so the destination can't collide with a
    // shared file.
    m_kit.m_sim.control("fileId/pin", {{"deviceId", m_kit.m_sim.deviceId(0)}, {"path", "/Copies"}, {"id", 1999}});
    ListProbe<ShareUserFileModel> list(m_kit, [&](ShareUserFileModel& m) { m.setAccessId(m_kit.m_sim.accessId()); });
    QVERIFY(list.loadAll());
    QCOMPARE(list.model.rowCount(), 8);
    // The names are kept before the operation, because row numbers shift once rows are removed.
    const QStringList chosen{list.names().at(0), list.names().at(4), list.names().at(7)};
    list.model.singleSelect(0);
    list.model.multiSelect(4);
    list.model.multiSelect(7);
    list.model.singleSelect(4, true); // a right click keeps the selection
    QCOMPARE(list.model.selectNum(), qint64(3));
    QSignalSpy removed(&list.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy ended(&list.model, &BaseModel::sg_cancelLading);
    if (operation == "cancel refused")
        QVERIFY(m_kit.fail("shareFileToCancel", 1001, "refused"));
    if (operation.startsWith("cancel")) {
        list.model.fileCancelShare();
    } else if (operation == "delete") {
        list.model.fileDelete();
    } else {
        ZrFolderInfo target;
        target.fid = m_kit.id("Copies");
        target.serialNo = "DISK-1";
        list.model.fileCopyTo(target.toJsonValue());
    }
    QVERIFY(ended.wait(20000));
    // A refused cancel reads the list again before it says what it did, and
    // a copy reads its destination first, under the list's cover.
    if (operation == "cancel refused" || operation == "copy")
        QTRY_VERIFY_WITH_TIMEOUT(!list.feedback.toasts.isEmpty() && !list.model.isLoading(), 20000);
    if (operation == "copy" || operation == "cancel refused") {
        QCOMPARE(list.model.rowCount(), 8);
        QCOMPARE(list.feedback.lastLevel(), int(operation == "copy" ? ToastSuccess : ToastError));
        // A finished copy drops the selection, while a refused cancel keeps the three rows
        // selected even though the list was read again.
        QCOMPARE(list.model.selectNum(), qint64(operation == "copy" ? 0 : 3));
        return;
    }
    // Each row is removed on its own, from the bottom up: 7, then 4, then 0. Going upwards keeps
    // the numbers of the rows still to be removed valid.
    QCOMPARE(removed.size(), 3);
    QCOMPARE(removed.at(0).at(1).toInt(), 7);
    QCOMPARE(removed.at(2).at(1).toInt(), 0);
    for (const QString& n : chosen)
        QVERIFY(list.rowOf(n) < 0);
    QCOMPARE(list.model.selectNum(), qint64(0));
    QCOMPARE(list.model.fileNum(), qint64(8)); // the total is the device's to tell
    // Only delete takes the file off the device; cancelling a share leaves it in place.
    for (const QString& n : chosen)
        QCOMPARE(m_kit.exists("s/" + n), operation != "delete");
}

void TestShareLists::sharedFolderAndSearch()
{
    QVERIFY(m_kit.mkdir("Trip"));
    // The folder listing carries the id in a 32-bit field.
    QVERIFY(m_kit.m_sim.control("fileId/pin", {{"deviceId", m_kit.m_sim.deviceId(0)}, {"path", "/Trip"}, {"id", 777}})
                .value("code")
                .toInt()
            == 1);
    QVERIFY(share({"Trip/"}, kLin));
    // The pictures get no share of their own, so they are reached only through the shared folder.
    QVERIFY(m_kit.write("Trip/day1.jpg") && m_kit.write("Trip/day2.jpg"));
    QVERIFY(share({"notes/trip list.txt"}));
    QVERIFY(m_kit.m_sim.clearRequests());
    ListProbe<ShareAllUserFileModel> all(m_kit);
    QVERIFY(all.loadAll());
    QSignalSpy opened(&all.model, &ShareBaseModel::openFolder);
    all.model.openFileItem(all.rowOf("Trip"));
    QCOMPARE(opened.size(), 1);
    // The map sent with openFolder is passed on unchanged, as it is all the folder's list needs to
    // load.
    ListProbe<ShareUserDirModel> dir(m_kit, [&](ShareUserDirModel& m) { m.setMy(opened.last().at(0).toMap()); });
    QVERIFY(dir.loadAll());
    QCOMPARE(dir.model.rowCount(), 2);
    QVERIFY(!dir.model.isSelf());
    QList<ZrFileInfo> pictures;
    QCOMPARE(dir.model.previews(pictures, Common::MT_Image), 2);

    ListProbe<ShareSearchFileModel> search(m_kit);
    // With no key set yet, a view asking for more must not start a search.
    search.model.fetchMore(QModelIndex());
    QCOMPARE(m_kit.sent("findShareFile").size(), 0);
    search.model.setKeyValue("trip");
    search.model.refreshData();
    QVERIFY(search.loadAll());
    QStringList found = search.names();
    found.sort();
    // The search ignores case and matches names, not paths: day1.jpg inside Trip isn't found.
    // Sorting puts the capital T first.
    QCOMPARE(found, (QStringList{"Trip", "trip list.txt"}));
}

void TestShareLists::sharingUsersSelectOnce()
{
    QVERIFY(share({"a.txt"}, kLin));
    QVERIFY(share({"b.txt"}, kMei));
    Probe<ShareUserListModel> users(m_kit);
    users.model.fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(users.model.rowCount(), 2, 20000);
    QSignalSpy chosen(&users.model, &ShareUserListModel::selectData);
    users.model.singleSelect(1);
    // A second click on the selected user must not announce it again, so one signal is expected
    // for two calls.
    users.model.singleSelect(1);
    QCOMPARE(chosen.size(), 1);
    // Compared with the model's own row, since the test doesn't fix which of the two users comes
    // second.
    QCOMPARE(chosen.last().at(0).toString(), users.model.rows().at(1).accessId);
    QCOMPARE(chosen.last().at(1).toString(), users.model.rows().at(1).markName);
    // Row -1 clears the selection without a signal; the next real selection is announced again,
    // making two in all.
    users.model.singleSelect(-1);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(users.model.data(users.model.index(1), ShareUserListModel::SelectedRole).toBool(), false);
    users.model.singleSelect(0);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(m_kit.lastBody("getShareUserList").value("fileType").toInt(), 2);
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included below,
// after the class is complete.
QTEST_MAIN(TestShareLists)
#include "tst_sharelists.moc"
