// Recycle bin and label commands of the device file service against the test
// device server: files deleted to the bin come back with their ids or go for
// good, permanent deletes go in batches of ten and stop at a failed batch, an
// empty selection sends nothing, and labels are made, renamed, attached,
// listed, searched, detached and deleted on their own paths.

#include "commandtest.h"

namespace {

// Builds a selection whose row numbers fall as the list goes on, so that `values()`, which follows
// the keys upwards, gives the ids back to front. The ids {7, 8, 9} get the rows 100, 99 and 98 and
// come out as 9, 8, 7. A command that took the ids in the order they were deleted, not in row
// order, would show up.
QMap<int, qint64> rowsOf(const QList<qint64>& ids)
{
    QMap<int, qint64> rows;
    for (int i = 0; i < ids.size(); ++i)
        rows.insert(100 - i, ids.at(i)); // rows in reverse: ids go out by row
    return rows;
}

} // namespace

class TestRecycleLabels : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the test functions, so none of them runs without a started
    // fixture.
    void initTestCase() { QVERIFY2(t.start(), qPrintable(t.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { t.end(); }
    // Runs before every test function and again before every data row. The tests count requests,
    // labels and bin entries from zero, so they depend on `reset()` leaving nothing over from the
    // row before.
    void init() { QVERIFY(t.reset()); }

    void binRoundTrip_data();
    void binRoundTrip();
    void binActionGoesInBatches_data();
    void binActionGoesInBatches();
    void binActionStopsAtFailedBatch_data();
    void binActionStopsAtFailedBatch();
    void emptySelectionSendsNothing_data();
    void emptySelectionSendsNothing();
    void labelLifecycle();
    void labelRefusals_data();
    void labelRefusals();
    void labelFilesByFolderSendTheSameBody();
    void offlineLeavesTheDeviceAlone_data();
    void offlineLeavesTheDeviceAlone();

private:
    // Deletes the files named into the bin and returns their ids, in order.
    QList<qint64> throwAway(const QStringList& rels);
    GetRecycleListResp bin();

    CommandTest t;
};

// Writes only the files that do not exist yet, and asks for each id while the file still stands at
// its path. The result is in the order of `rels`, whatever the rows are; an empty list means that
// the delete failed, which callers notice by comparing the size.
QList<qint64> TestRecycleLabels::throwAway(const QStringList& rels)
{
    QList<qint64> ids;
    QMap<int, qint64> rows;
    for (const QString& rel : rels) {
        if (!t.exists(rel))
            t.write(rel, "content of " + rel.toUtf8());
        ids << t.id(rel);
        // The size is read before the insert, so the rows run 0, 1, 2 and the files are deleted in
        // the order named. The "last deleted first" listing is checked against that order.
        rows.insert(rows.size(), ids.last());
    }
    const QVariantList r = t.resultOf("rFileDelete", [&] { t.device().fileDelete(t.handle(), rows, false); });
    if (r.size() != 3 || answerOf(r.at(2)).code != 1)
        return {};
    return ids;
}

// Asks the device anew on each call, so the result shows the bin after the last command. A result
// without exactly two arguments gives a default-constructed response instead of an index out of
// range, and the caller's comparison then fails.
GetRecycleListResp TestRecycleLabels::bin()
{
    const QVariantList r = t.resultOf("rRecycleFilelist", [&] { t.device().getRecycleFilelist(t.handle(), 1, 60); });
    return r.size() == 2 ? r.at(1).value<GetRecycleListResp>() : GetRecycleListResp();
}

void TestRecycleLabels::binRoundTrip_data()
{
    QTest::addColumn<QString>("action"); // restore, delete or clear
    QTest::addColumn<QList<int>>("chosen"); // positions of a.txt, docs/b.txt, docs/c.txt
    QTest::addColumn<QStringList>("back"); // where files are again afterwards
    QTest::addColumn<QStringList>("stillInBin");
    QTest::newRow("restore two") << "restore" << QList<int> {2, 0} << QStringList {"a.txt", "docs/c.txt"}
                                 << QStringList {"b.txt"};
    // `binRoundTrip()` compares this row's name to decide whether to remove the folder; a new name
    // here has to be changed there too.
    QTest::newRow("restore into a folder that went") << "restore" << QList<int> {1} << QStringList {"docs/b.txt"}
                                                     << QStringList {"c.txt", "a.txt"};
    QTest::newRow("delete one for good") << "delete" << QList<int> {1} << QStringList {}
                                         << QStringList {"c.txt", "a.txt"};
    QTest::newRow("empty the bin") << "clear" << QList<int> {} << QStringList {} << QStringList {};
}

void TestRecycleLabels::binRoundTrip()
{
    QFETCH(QString, action);
    QFETCH(QList<int>, chosen);
    QFETCH(QStringList, back);
    QFETCH(QStringList, stillInBin);
    const QList<qint64> ids = throwAway({"a.txt", "docs/b.txt", "docs/c.txt"});
    // The positions in `chosen` and `back` index this list, so it must hold all three ids before
    // the test goes on.
    QCOMPARE(ids.size(), 3);
    // The bin holds docs/b.txt while its folder is taken off the disk, so the restore has to bring
    // the folder back as well. Reading the file at its old path further down proves that it did.
    if (QTest::currentDataTag() == QByteArray("restore into a folder that went"))
        QVERIFY(QDir(t.root() + "/docs").removeRecursively());

    GetRecycleListResp listed = bin();
    QCOMPARE(listed.code, 1);
    QCOMPARE(listed.fileNum, qint64(3));
    QCOMPARE(namesOf(listed.list), (QStringList {"c.txt", "b.txt", "a.txt"})); // last deleted first
    for (const ZrFileInfo& f : listed.list) {
        QVERIFY(ids.contains(f.id)); // the ids they had on the device
        QVERIFY(f.deleteTime > 0);
    }

    // Later choices get lower rows. For {2, 0}, c.txt gets row 10 and a.txt row 9, so the ids must
    // go out as a.txt, c.txt, the reverse of the order chosen.
    QMap<int, qint64> selection;
    for (int i = 0; i < chosen.size(); ++i)
        selection.insert(10 - i, ids.at(chosen.at(i)));
    QVariantList result;
    QString command;
    if (action == "restore") {
        command = "recoveryFiles";
        result = t.resultOf("rRecycleRestoreFile", [&] { QVERIFY(t.device().recycleRestoreFile(t.handle(), selection)); });
        QCOMPARE(mapOf(result.at(1)), selection);
    } else if (action == "delete") {
        command = "deleteRecycleFile";
        result = t.resultOf("rRecycleDeleteFile", [&] { QVERIFY(t.device().recycleDeleteFile(t.handle(), selection)); });
        QCOMPARE(mapOf(result.at(1)), selection);
    } else {
        command = "oneKeyDelete";
        result = t.resultOf("rRecycleClear", [&] { QVERIFY(t.device().recycleClear(t.handle())); });
    }
    // The answer is the last argument of all three signals, so one check serves them whatever they
    // carry before it.
    QCOMPARE(answerOf(result.last()).code, 1);
    const QJsonArray requests = t.sent(command);
    // The selections here hold two ids at most, well under a batch of ten, so a second request
    // would be a repeat.
    QCOMPARE(requests.size(), 1);
    if (action == "clear") {
        // The body is compared as text: clearing names no file, and even an added field would fail
        // here.
        QCOMPARE(requests.first().toObject().value("body").toString(), QStringLiteral("{}"));
    } else {
        // JSON numbers are doubles, hence the conversion of the ids. The array is compared element
        // by element, so the order of the rows counts as well as the ids.
        QJsonArray want;
        for (qint64 id : selection.values())
            want.append(double(id));
        QCOMPARE(bodyOf(requests.first()).value("fileIds").toArray(), want);
    }

    // A restored file must have its old content and its old id. The literal list repeats the order
    // given to `throwAway()`, so that a path's position finds its id: docs/c.txt is at 2 and must
    // have `ids.at(2)`.
    for (const QString& rel : back) {
        QCOMPARE(t.m_sim.readDeviceFile(0, rel), "content of " + rel.toUtf8());
        QCOMPARE(t.id(rel), ids.at(QStringList {"a.txt", "docs/b.txt", "docs/c.txt"}.indexOf(rel)));
    }
    listed = bin();
    QCOMPARE(namesOf(listed.list), stillInBin);
}

void TestRecycleLabels::binActionGoesInBatches_data()
{
    QTest::addColumn<bool>("restore"); // else delete for good
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("batches");
    QTest::newRow("ten") << false << 10 << QList<int> {10};
    QTest::newRow("eleven") << false << 11 << QList<int> {10, 1};
    // An exact multiple of ten must end with its last full batch; a third, empty request would
    // make the count of requests differ.
    QTest::newRow("twenty") << false << 20 << QList<int> {10, 10};
    QTest::newRow("twenty-five") << false << 25 << QList<int> {10, 10, 5};
    QTest::newRow("restore of ten") << true << 10 << QList<int> {10};
    QTest::newRow("restore of twenty-five") << true << 25 << QList<int> {10, 10, 5};
}

void TestRecycleLabels::binActionGoesInBatches()
{
    QFETCH(bool, restore);
    QFETCH(int, count);
    QFETCH(QList<int>, batches);
    QStringList rels;
    for (int i = 0; i < count; ++i)
        rels << QStringLiteral("many/f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
    // With 25 files the rows run from 100 down to 76, so f24.txt is the first id expected on the
    // wire and f00.txt the last.
    const QMap<int, qint64> selection = rowsOf(throwAway(rels));
    QCOMPARE(selection.size(), count);
    QVERIFY(t.m_sim.clearRequests());

    const QVariantList result = t.resultOf(restore ? "rRecycleRestoreFile" : "rRecycleDeleteFile", [&] {
        QVERIFY(restore ? t.device().recycleRestoreFile(t.handle(), selection)
                        : t.device().recycleDeleteFile(t.handle(), selection));
    });

    QCOMPARE(result.size(), 3);
    // However many batches went out, there is one result, and it echoes the whole selection.
    QCOMPARE(mapOf(result.at(1)), selection);
    QCOMPARE(answerOf(result.at(2)).code, 1);
    const QJsonArray sent = t.sent(restore ? "recoveryFiles" : "deleteRecycleFile");
    QCOMPARE(sent.size(), batches.size());
    // Joins the batches in the order sent. Comparing the joined list with the selection shows that
    // no id is lost, repeated or moved where one batch ends and the next begins.
    QList<qint64> order;
    for (int b = 0; b < sent.size(); ++b) {
        const QJsonArray ids = bodyOf(sent.at(b)).value("fileIds").toArray();
        QCOMPARE(ids.size(), batches.at(b));
        for (const QJsonValue& id : ids)
            order << qint64(id.toDouble());
    }
    QCOMPARE(order, selection.values());
    QCOMPARE(bin().fileNum, qint64(0));
    // The bin is empty after either action, so only the file itself tells them apart: it exists
    // again after a restore and is gone after a delete.
    QCOMPARE(t.exists(rels.last()), restore);
}

void TestRecycleLabels::binActionStopsAtFailedBatch_data()
{
    QTest::addColumn<bool>("restore"); // else delete for good
    // The position decides the other columns, with 25 files in batches of 10, 10 and 5. Position
    // 15 lies in the second batch: 2 requests, 20 ids echoed, 5 never sent. Position 22 lies in
    // the third: 3 requests, all 25 echoed, none unsent.
    QTest::addColumn<int>("missing"); // the position of an id the bin does not hold
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("echoed");
    // Counts only the entries whose batch was never sent. What the failed batch left behind is
    // added in the check: for position 5 that is 15 + (10 - 5) = 20 entries still in the bin.
    QTest::addColumn<int>("leftInBin");
    QTest::newRow("first batch fails") << false << 5 << 1 << 10 << 15;
    QTest::newRow("last batch fails") << false << 22 << 3 << 25 << 0;
    QTest::newRow("restore, second batch fails") << true << 15 << 2 << 20 << 5;
}

void TestRecycleLabels::binActionStopsAtFailedBatch()
{
    QFETCH(bool, restore);
    QFETCH(int, missing);
    QFETCH(int, requests);
    QFETCH(int, echoed);
    QFETCH(int, leftInBin);
    QStringList rels;
    for (int i = 0; i < 25; ++i)
        rels << QStringLiteral("many/f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
    QList<qint64> ids = throwAway(rels);
    QCOMPARE(ids.size(), 25);
    // The file whose id is replaced here is named by no request, so it stays in the bin and
    // belongs to the count at the end.
    ids[missing] = ids.first() + 1000000; // no entry of the bin has it
    QMap<int, qint64> selection;
    // Rows rise with the position here, unlike in `rowsOf()`, so `missing` is also the place in
    // the sending order and tells which batch fails.
    for (int i = 0; i < ids.size(); ++i)
        selection.insert(i, ids.at(i));

    const QVariantList result = t.resultOf(restore ? "rRecycleRestoreFile" : "rRecycleDeleteFile", [&] {
        restore ? t.device().recycleRestoreFile(t.handle(), selection)
                : t.device().recycleDeleteFile(t.handle(), selection);
    });

    QCOMPARE(t.sent(restore ? "recoveryFiles" : "deleteRecycleFile").size(), requests);
    // The echo holds the ids of the batches that went out, the failed one included. Keys are
    // unique, so the right size together with a first key of 0 and a last key of `echoed - 1`
    // means that no row between them is missing.
    const QMap<int, qint64> sent = mapOf(result.at(1));
    QCOMPARE(sent.size(), echoed);
    QCOMPARE(sent.firstKey(), 0);
    QCOMPARE(sent.lastKey(), echoed - 1);
    QCOMPARE(answerOf(result.at(2)).code, 1004);
    QCOMPARE(QString::fromStdString(answerOf(result.at(2)).message), QStringLiteral("not in the recycle bin"));
    // The batch that failed deleted what came before its unknown id; nothing after it went out.
    QCOMPARE(bin().fileNum, qint64(leftInBin + (echoed - missing)));
}

void TestRecycleLabels::emptySelectionSendsNothing_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("command");
    QTest::newRow("permanent delete") << "rRecycleDeleteFile"
                                      << "deleteRecycleFile";
    QTest::newRow("label delete") << "rLabelDelete"
                                  << "deleteLabel";
    QTest::newRow("label detach") << "rDelLabelRelate"
                                  << "delRelateLabel2";
}

// An id list sent empty could read as "all of them": nothing goes out, and the
// one answer says nothing was left to do.
void TestRecycleLabels::emptySelectionSendsNothing()
{
    QFETCH(QString, signal);
    QFETCH(QString, command);
    // Puts one file in the bin that a delete of "all" would take; the count of 1 at the end shows
    // that it is still there.
    throwAway({"kept.txt"});
    const QMap<int, qint64> none;

    const QVariantList result = t.resultOf(qPrintable(signal), [&] {
        if (signal == "rRecycleDeleteFile")
            QVERIFY(t.device().recycleDeleteFile(t.handle(), none));
        else if (signal == "rLabelDelete")
            QVERIFY(t.device().labelDelete(t.handle(), none));
        else
            QVERIFY(t.device().delLabelRelate(t.handle(), none, 101));
    });

    QVERIFY(!result.isEmpty());
    QCOMPARE(mapOf(result.at(1)), none);
    // The place of the answer differs between these signals: index 2 for `rLabelDelete`, 3 for
    // `rDelLabelRelate`. Only `last()` fits them all.
    QCOMPARE(answerOf(result.last()).code, 1);
    QCOMPARE(t.sent(command).size(), 0);
    QCOMPARE(bin().fileNum, qint64(1));
}

// One story in which each step builds on the one before: the label is renamed before it is
// attached, so later answers must say "Seaside", and detached from one file before the deletion.
// Moving a step changes the names and counts expected after it.
void TestRecycleLabels::labelLifecycle()
{
    // notes.txt never gets a label, so the label's listing and its count of two must leave it out.
    for (const char* rel : {"trip/sea.jpg", "trip/sand.jpg", "trip/notes.txt"})
        QVERIFY(t.write(rel));

    // Made: the device answers the new label's id; "photoId" is always 0.
    QVariantList r = t.resultOf("rLabelCreate", [&] { QVERIFY(t.device().labelCreate(t.handle(), "Holiday")); });
    QCOMPARE(r.at(1).toString(), QStringLiteral("Holiday"));
    const qint64 holiday = r.at(2).value<CreateLabelResp>().labelId;
    QVERIFY(holiday > 0);
    // The default of -1 makes a missing field fail; with the usual default of 0 it would pass as a
    // sent zero.
    QCOMPARE(bodyOf(t.sent("createLabel").first()).value("photoId").toInt(-1), 0);
    r = t.resultOf("rLabelCreate", [&] { t.device().labelCreate(t.handle(), "Work"); });
    const qint64 work = r.at(2).value<CreateLabelResp>().labelId;

    // Renamed under "newName".
    r = t.resultOf("rLabelRename", [&] { QVERIFY(t.device().labelRename(t.handle(), holiday, "Seaside")); });
    QCOMPARE(answerOf(r.at(3)).code, 1);
    QVERIFY(!bodyOf(t.sent("updateLabel").first()).contains("name"));

    // Attached to two files (label ids as 32-bit integers), then listed.
    const QMap<int, qint64> pictures {{4, t.id("trip/sand.jpg")}, {2, t.id("trip/sea.jpg")}};
    r = t.resultOf("rLabelRelate", [&] {
        QVERIFY(t.device().labelRelate(t.handle(), pictures, {int(holiday), int(work)}));
    });
    QCOMPARE(answerOf(r.at(3)).code, 1);
    QCOMPARE(r.at(3).value<RelateLabelResp>().labelName, (QStringList {"Seaside", "Work"}));
    r = t.resultOf("rLabelList", [&] { t.device().getLabellist(t.handle(), 1, 60); });
    const GetLabelListResp labels = r.at(1).value<GetLabelListResp>();
    QCOMPARE(labels.labelNum, qint64(2));
    QCOMPARE(labels.list.first().name, QStringLiteral("Seaside"));
    QCOMPARE(labels.list.first().fileNum, qint64(2));
    r = t.resultOf("rLabelFilelist", [&] { t.device().getLabelFilelist(t.handle(), holiday, 1, 60); });
    QCOMPARE(r.at(1).toLongLong(), holiday);
    // The listing has an order of its own: sand.jpg comes first although the selection has sea.jpg
    // in the lower row.
    QCOMPARE(namesOf(r.at(2).value<GetLabelFileListResp>().list), (QStringList {"sand.jpg", "sea.jpg"}));

    // Searched: labels by name, files of a label by name.
    r = t.resultOf("rSearchLabellist", [&] { t.device().searchLabellist(t.handle(), "SIDE", 1, 60); });
    // "SIDE" has to find "Seaside", so the search ignores case and matches inside a name. "Work"
    // does not match, which leaves one.
    QCOMPARE(r.at(2).value<FindLabelResp>().list.size(), 1);
    r = t.resultOf("rSearchLabelFilelist", [&] { t.device().searchLabelFilelist(t.handle(), holiday, "sea", 1, 60); });
    // The text is matched against file names, not the label's: "Seaside" contains "sea" too, yet
    // sand.jpg stays out.
    QCOMPARE(namesOf(r.at(3).value<FindLabelFileResp>().list), QStringList {"sea.jpg"});

    // Detached from one file.
    r = t.resultOf("rDelLabelRelate", [&] {
        QVERIFY(t.device().delLabelRelate(t.handle(), {{0, t.id("trip/sea.jpg")}}, holiday));
    });
    QCOMPARE(r.at(3).value<DelRelateLabelResp>().labelName, QStringLiteral("Seaside"));
    r = t.resultOf("rLabelFilelist", [&] { t.device().getLabelFilelist(t.handle(), holiday, 1, 60); });
    QCOMPARE(namesOf(r.at(2).value<GetLabelFileListResp>().list), QStringList {"sand.jpg"});

    // Deleted, with one result per label.
    const QMap<int, qint64> both {{1, work}, {0, holiday}};
    r = t.resultOf("rLabelDelete", [&] { QVERIFY(t.device().labelDelete(t.handle(), both)); });
    QCOMPARE(mapOf(r.at(1)), both);
    const DeleteLabelResp deleted = r.at(2).value<DeleteLabelResp>();
    QCOMPARE(deleted.deleteLabels.size(), 2);
    // Results come in row order: holiday has row 0 and comes first, though `work` is written first
    // in the map.
    QCOMPARE(deleted.deleteLabels.first().labelId, holiday);
    QCOMPARE(deleted.deleteLabels.first().isDelete, 1);
    r = t.resultOf("rLabelList", [&] { t.device().getLabellist(t.handle(), 1, 60); });
    QCOMPARE(r.at(1).value<GetLabelListResp>().labelNum, qint64(0));
    QVERIFY(t.exists("trip/sea.jpg")); // labels go, files stay
}

void TestRecycleLabels::labelRefusals_data()
{
    // The text is parsed by the test: its start picks the command and its ending the label or file
    // used. A new row has to fit those checks, since anything that starts with neither "create"
    // nor "rename" is taken as an attach.
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("code");
    QTest::newRow("name taken") << "create Holiday" << 1005;
    QTest::newRow("no name") << "create" << 1006;
    QTest::newRow("rename onto a taken name") << "rename to Work" << 1005;
    QTest::newRow("rename an unknown label") << "rename unknown" << 1004;
    QTest::newRow("attach to a file that is gone") << "attach gone" << 1004;
    QTest::newRow("attach an unknown label") << "attach unknown" << 1004;
}

void TestRecycleLabels::labelRefusals()
{
    QFETCH(QString, step);
    QFETCH(int, code);
    QVERIFY(t.write("a.txt"));
    // Both names exist before the step under test, so "Holiday" is taken for the create and "Work"
    // for the rename.
    QVariantList r = t.resultOf("rLabelCreate", [&] { t.device().labelCreate(t.handle(), "Holiday"); });
    const qint64 holiday = r.at(2).value<CreateLabelResp>().labelId;
    t.resultOf("rLabelCreate", [&] { t.device().labelCreate(t.handle(), "Work"); });
    // The id is read now because the "gone" step removes the file before it is used.
    const qint64 file = t.id("a.txt");

    if (step.startsWith("create")) {
        // Cuts off "create " with its seven characters: "create Holiday" gives "Holiday", and
        // plain "create" is shorter than that and gives an empty name.
        r = t.resultOf("rLabelCreate", [&] { t.device().labelCreate(t.handle(), step.mid(7)); });
    } else if (step.startsWith("rename")) {
        const qint64 label = step.endsWith("unknown") ? holiday + 1000 : holiday;
        r = t.resultOf("rLabelRename", [&] { t.device().labelRename(t.handle(), label, "Work"); });
    } else {
        // Removed straight from the disk and not by a command, so the test still holds an id whose
        // file no longer exists.
        if (step.endsWith("gone"))
            QVERIFY(QFile::remove(t.root() + "/a.txt"));
        const int label = int(step.endsWith("unknown") ? holiday + 1000 : holiday);
        r = t.resultOf("rLabelRelate", [&] { t.device().labelRelate(t.handle(), {{0, file}}, {label}); });
    }
    QCOMPARE(answerOf(r.last()).code, code);
    QVERIFY(!answerOf(r.last()).message.empty());
}

// The folder of getLabelFilelist2 is not sent; it travels back with the answer.
void TestRecycleLabels::labelFilesByFolderSendTheSameBody()
{
    QVariantList r = t.resultOf("rLabelCreate", [&] { t.device().labelCreate(t.handle(), "Holiday"); });
    const qint64 label = r.at(2).value<CreateLabelResp>().labelId;
    QList<qint64> dirs;
    // The first id does not fit in 32 bits; cut to that width it would come back as 705032711. The
    // second is small, so the two calls differ in nothing but the folder.
    for (qint64 dir : {qint64(5000000007), qint64(77)}) {
        r = t.resultOf("rLabelFilelist2", [&] { t.device().getLabelFilelist2(t.handle(), label, dir, 2, 30); });
        QCOMPARE(r.size(), 6);
        dirs << r.at(2).toLongLong();
        QCOMPARE(r.at(3).toLongLong(), qint64(2));
        QCOMPARE(r.at(4).toLongLong(), qint64(30));
        QCOMPARE(answerOf(r.at(5)).code, 1);
    }
    QCOMPARE(dirs, (QList<qint64> {5000000007, 77}));
    const QJsonArray sent = t.sent("getFilePathForLabel2");
    QCOMPARE(sent.size(), 2);
    // Equal bodies for two different folders prove that the folder is not sent.
    QCOMPARE(bodyOf(sent.at(0)), bodyOf(sent.at(1)));
}

void TestRecycleLabels::offlineLeavesTheDeviceAlone_data()
{
    QTest::addColumn<QString>("method");
    // Also decides what the call must return: false for an empty signal, true for a named one.
    QTest::addColumn<QString>("signal"); // empty: gated, no result
    QTest::newRow("recycleClear") << "recycleClear" << "";
    QTest::newRow("recycleRestoreFile") << "recycleRestoreFile" << "";
    QTest::newRow("recycleDeleteFile") << "recycleDeleteFile" << "";
    QTest::newRow("labelDelete") << "labelDelete" << "";
    QTest::newRow("getRecycleFilelist") << "getRecycleFilelist" << "rRecycleFilelist";
    QTest::newRow("getLabellist") << "getLabellist" << "rLabelList";
}

// Offline, the gated commands refuse at once and the bin keeps what it held;
// the listings go out and fail in the bridge.
void TestRecycleLabels::offlineLeavesTheDeviceAlone()
{
    QFETCH(QString, method);
    QFETCH(QString, signal);
    const QList<qint64> ids = throwAway({"a.txt"});
    // The delete above needed the device online and left requests behind; they must go, because
    // the check below counts requests of every kind.
    QVERIFY(t.m_sim.clearRequests());
    t.m_session.setOnline(false);
    const QMap<int, qint64> rows {{0, ids.first()}};
    // The spy is set up before the call so that an early result is not missed. Gated rows have no
    // signal to name; they get a valid one that is never looked at.
    QueuedSpy results(&t.device(), signal.isEmpty() ? "rRecycleClear" : qPrintable(signal));

    bool sent = false;
    if (method == "recycleClear")
        sent = t.device().recycleClear(t.handle());
    else if (method == "recycleRestoreFile")
        sent = t.device().recycleRestoreFile(t.handle(), rows);
    else if (method == "recycleDeleteFile")
        sent = t.device().recycleDeleteFile(t.handle(), rows);
    else if (method == "labelDelete")
        sent = t.device().labelDelete(t.handle(), rows);
    else if (method == "getRecycleFilelist")
        sent = t.device().getRecycleFilelist(t.handle(), 1, 60);
    else
        sent = t.device().getLabellist(t.handle(), 1, 60);

    // A gated command reports its refusal by returning false. The listings return true, and their
    // failure arrives later with the signal as code -1.
    QCOMPARE(sent, !signal.isEmpty());
    if (sent) {
        QVERIFY(results.wait(20000));
        QCOMPARE(answerOf(results.first().last()).code, -1);
    }
    // Waits for running jobs before counting, since a job still under way could send its request
    // after the count was taken.
    QVERIFY(QTest::qWaitFor([this] { return t.device().runningJobs() == 0; }, 20000));
    QCOMPARE(t.m_sim.requests().size(), 0);
    // The listing of the bin needs the device online again. One entry left shows that no clear,
    // restore or delete got through.
    t.m_session.setOnline(true);
    QCOMPARE(bin().fileNum, qint64(1));
}

// Runs the tests under a `QCoreApplication`, with an event loop but no display. The moc output is
// included below because the class with `Q_OBJECT` is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestRecycleLabels)
#include "tst_recyclelabels.moc"
