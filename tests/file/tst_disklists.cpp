// The disk switcher's list, the All page's list over it and the peripheral
// chooser against the test device server: disks, outside storages and Samba
// shares as rows, the selected disk in every folder request, paging by offset
// with the sort choice, Samba folders listed by path, and the chooser's two
// requests one after the other.

#include "listtestkit.h"

#include "models/file/alllistmodel.h"
#include "models/file/disklistmodel.h"
#include "models/file/outsidelistmodel.h"
#include "types/toastcode.h"
#include "utils/utils.h"

namespace {

// One entry of the "list" array in a getDiskListInfo answer. Capacity and use are fixed at 1000
// and 400, which selectionAndIcons relies on when it expects the size text for 400 of 1000.
QJsonObject disk(const QString& name, const QString& serial)
{
    return {{"name", name}, {"serialNo", serial}, {"capacity", 1000}, {"userdCapacity", 400}, {"internalPath", "/"}};
}

// One entry of the "disks" array in a getSambDisks answer. A share gives its free space, not its
// used space, so the chooser has to subtract: 100 GB in all with 40 GB free must read as 60 GB
// used.
QJsonObject share(const QString& name, const QString& serial, double total, double free)
{
    return {{"name", name}, {"serialNo", serial}, {"filePath", "/storage/" + name}, {"totalSpace", total},
            {"freeSpace", free}};
}

// Keeps the order of the rows, so comparing two results checks the sorting as well as the
// contents.
QStringList namesOf(const AllListModel& list)
{
    QStringList names;
    for (const ZrFileInfo& f : list.rows())
        names << f.name;
    return names;
}

// Waits for the next sg_cancelLading, the signal the list models give when a request has been
// dealt with. The spy starts here, so a signal given before the call is missed: call this straight
// after the step that sends the request, with no event loop run in between. The signal is named by
// string so that one helper serves both AllListModel and OutsideListModel. Returns false on a
// timeout.
bool answered(QObject* model, int timeoutMs = 20000)
{
    QSignalSpy done(model, SIGNAL(sg_cancelLading()));
    return done.wait(timeoutMs);
}

} // namespace

// Runs the list models against a simulated device held in m_kit. Qt Test calls init and cleanup
// around every test, and around every data row of a test, so each starts from a reset device. A
// test first shapes the device with files, scripted answers or faults, then loads a disk list,
// puts an AllListModel over it or uses the chooser alone, and checks both the rows and the
// requests the device logged. Disks are declared before the lists that point to them, so that the
// lists are destroyed first.
class TestDiskLists : public QObject {
    Q_OBJECT

private slots:
    // If the device server does not start, Qt Test runs none of the test functions, and the
    // server's own error text is the failure message.
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    // The request log has to be empty after this, since tests compare exact request counts from
    // their first line on.
    void init() { QVERIFY(m_kit.reset()); }
    // A test that failed under a hold lets its replies go.
    void cleanup() { m_kit.m_sim.releaseHeldReplies(); }

    void freshDiskList();
    void eachKindAsksItsOwnList_data();
    void eachKindAsksItsOwnList();
    void singleDiskModelNeedsNoRequest();
    void emptyOrFailedReplyKeepsRows();
    void fewerDisksResetTheSelection();
    void selectionAndIcons();

    void allWaitsForTheDisk();
    void allPagesByOffsetWithSort();
    void allListsInTheOrderChosen_data();
    void allListsInTheOrderChosen();
    void ownRowsTakeTheirPlace_data();
    void ownRowsTakeTheirPlace();
    void renamedPastTheLoadedRowsComesWithItsPage();
    void aSortDuringALoadWins();
    void allWithoutDisksSaysSo();
    void parentModelPaths();
    void sambaFolderByPath();
    void sambaDeleteRemovesWhatWasDeleted();
    void sambaFailedPageAsksAgain();
    void sambaCopyIntoTheDevice();

    void chooserListsSharesThenOutside();
    void chooserKeepsSharesWhenOutsideFails();
    void chooserKeepsItsChoiceByIdThroughAReload_data();
    void chooserKeepsItsChoiceByIdThroughAReload();
    void chooserReopenedTakesOnlyItsOwnAnswers();
    void chooserWithNothing();

private:
    // A disk list of kind 1 with its rows loaded from the device.
    void loadDisks(DiskListModel& disks);
    // An All list of one level over disks, at folder (empty: the root).
    std::unique_ptr<AllListModel> allList(DiskListModel& disks, const QVariantMap& folder = QVariantMap());

    ListTestKit m_kit;
};

// The spy is set up before refresh so that the answer cannot slip past it. Settings that decide
// which request goes out, such as setOperType, must be made before the call. A failed check
// returns from this helper only; the calling test goes on to its own checks.
void TestDiskLists::loadDisks(DiskListModel& disks)
{
    disks.setZr(m_kit.device());
    QSignalSpy got(&disks, &DiskListModel::rGetDisk);
    disks.refresh();
    QVERIFY(got.wait(20000));
}

// The list gets the address of disks and works on that object, so disks must outlive the list.
// Nothing is requested by the helper's callers until a fetch, which leaves them room to set the
// sort or another model type first.
std::unique_ptr<AllListModel> TestDiskLists::allList(DiskListModel& disks, const QVariantMap& folder)
{
    std::unique_ptr<AllListModel> list(new AllListModel());
    list->setModelType(Common::FT_ALL);
    // An empty map must not be set as a folder: the list then stays at the root, whose folder id
    // is 0 in parentModelPaths.
    if (!folder.isEmpty())
        list->setMy(folder);
    list->setDiskModel(QVariant::fromValue<QObject*>(&disks));
    list->setZr(m_kit.device());
    return list;
}

// The state before a device is set: no rows and no selection, shown as -1, with get() giving an
// empty map rather than a default disk. Pages can tell "not loaded" from "loaded" by
// getInitDiskModel.
void TestDiskLists::freshDiskList()
{
    DiskListModel disks;
    // The tester watches the model for as long as it lives and turns a breach of the item-model
    // rules, such as a row count that does not fit the signals, into a test failure.
    QAbstractItemModelTester tester(&disks, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(disks.get().isEmpty());
    QCOMPARE(disks.currentSelected(), -1);
    QCOMPARE(disks.property("refreshSelected").toInt(), -1);
    QCOMPARE(disks.diskNum(), 0);
    QVERIFY(!disks.getInitDiskModel());
}

// The kind handed to setOperType picks the request and comes back as DataType in the chosen disk's
// map, so the two number columns match in every row.
void TestDiskLists::eachKindAsksItsOwnList_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("dataType");

    QTest::newRow("device disks") << 1 << "getDiskListInfo" << "Disk 1" << 1;
    QTest::newRow("outside storages") << 2 << "getOutsideDir" << "USB disk" << 2;
    QTest::newRow("Samba shares") << 3 << "getSambDisks" << "Samba share" << 3;
}

void TestDiskLists::eachKindAsksItsOwnList()
{
    QFETCH(int, kind);
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(int, dataType);

    // Both storages exist in every data row, so only the kind decides which one is listed. Without
    // these folders the device reports no storage, as chooserWithNothing shows.
    QVERIFY(m_kit.mkdir("storage/usb"));
    QVERIFY(m_kit.mkdir("storage/samba"));
    DiskListModel disks;
    QAbstractItemModelTester tester(&disks, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Has to come before loadDisks, whose refresh picks the request by this kind.
    disks.setOperType(kind);
    loadDisks(disks);
    QCOMPARE(m_kit.m_sim.requests().size(), 1); // exactly one of the three asks
    QCOMPARE(m_kit.sent(command).size(), 1);
    if (kind == 2)
        QCOMPARE(m_kit.lastBody(command).value("pathName").toString(), QString());
    QCOMPARE(disks.rowCount(), 1);
    // The first load selects row 0 by itself; no call to setCurrentSelected is needed before get()
    // gives a disk.
    QCOMPARE(disks.currentSelected(), 0);
    const QVariantMap chosen = disks.get();
    QCOMPARE(chosen.value("DiskName").toString(), name);
    QCOMPARE(chosen.value("DataType").toInt(), dataType);
    // The map has the same twelve keys for all three kinds. A key added to the model or taken from
    // it needs this number changed too.
    QCOMPARE(chosen.size(), 12);
    // Only the device's own disks mark the model as loaded; outside storages and shares leave the
    // flag unset.
    QCOMPARE(disks.getInitDiskModel(), kind == 1);
    if (kind == 2)
        QCOMPARE(chosen.value("InternalPath").toString(), QStringLiteral("/storage/usb"));
    if (kind == 3)
        QCOMPARE(chosen.value("SerialNo").toString(), QStringLiteral("SMB-") + m_kit.m_sim.deviceId(0));
}

// A session of type 1 has a single disk, which is built from the device information already held.
// The test gives that information its own numbers, 5000 in all and 1500 used, to see that they
// reach the row.
void TestDiskLists::singleDiskModelNeedsNoRequest()
{
    m_kit.m_session.m_type = 1;
    m_kit.m_session.deviceInfo().capacity = 5000;
    m_kit.m_session.deviceInfo().userdCapacity = 1500;
    DiskListModel disks;
    disks.setZr(m_kit.device());
    // The spy must be there before getDiskList, because the signal is given inside that call. It
    // carries the handle, a code and whether disks were got; the code is 1 here and 2001 in the
    // failed reply of the next test.
    QSignalSpy got(&disks, &DiskListModel::rGetDisk);
    disks.getDiskList();
    QCOMPARE(got.count(), 1); // answered at once
    QCOMPARE(got.first().at(0).value<ZR_HANDLE>(), disks.handle());
    QCOMPARE(got.first().at(1).toInt(), 1);
    QVERIFY(got.first().at(2).toBool());
    QCOMPARE(disks.get().value("SerialNo").toString(), QString());
    QCOMPARE(disks.get().value("Capacity").toLongLong(), qint64(5000));
    // What the device reports as used is shown as used.
    QCOMPARE(disks.get().value("UserdCapacity").toLongLong(), qint64(1500));
    // The role is looked up by its name instead of its enum value, so this also checks the name
    // under which views ask for the text. Used space comes first: 1500, then 5000.
    QCOMPARE(disks.data(disks.index(0), disks.roleNames().key("$DiskSize")).toString(),
             Utils::fileSizeFormat(1500) + "/" + Utils::fileSizeFormat(5000));
    QCOMPARE(disks.currentSelected(), 0);
    // Lets waiting events run once, so that a request put off to the event loop would be in the
    // log before the count is checked.
    QTest::qWait(0);
    QCOMPARE(m_kit.sent("getDiskListInfo").size(), 0);
}

// An answer without disks counts as a failure: rGetDisk reports false and the row loaded before
// stays. An error code from the device is passed on as it is, here 2001, and also leaves the row
// in place.
void TestDiskLists::emptyOrFailedReplyKeepsRows()
{
    DiskListModel disks;
    loadDisks(disks);
    QCOMPARE(disks.rowCount(), 1);
    QSignalSpy got(&disks, &DiskListModel::rGetDisk);
    QVERIFY(m_kit.answer("getDiskListInfo", QJsonObject{{"list", QJsonArray()}}));
    disks.refresh();
    QVERIFY(got.wait(20000));
    QCOMPARE(got.last().at(2).toBool(), false);
    QCOMPARE(disks.rowCount(), 1);
    QVERIFY(m_kit.fail("getDiskListInfo", 2001));
    disks.refresh();
    QVERIFY(got.wait(20000));
    QCOMPARE(got.last().at(1).toInt(), 2001);
    QCOMPARE(got.last().at(2).toBool(), false);
    QCOMPARE(disks.rowCount(), 1);
    // A reset leaves the loaded flag.
    disks.reset();
    // Unlike a bad reply, reset does empty the rows.
    QCOMPARE(disks.rowCount(), 0);
    QVERIFY(disks.getInitDiskModel());
}

// Starts with four disks and row 3 chosen, then lets the device report only two. Row 3 is outside
// 0 to 1, so the selection falls back to row 0 instead of pointing at nothing.
void TestDiskLists::fewerDisksResetTheSelection()
{
    DiskListModel disks;
    QAbstractItemModelTester tester(&disks, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m_kit.answer("getDiskListInfo",
        QJsonObject{{"list", QJsonArray{disk("A", "S-A"), disk("B", "S-B"), disk("C", "S-C"), disk("D", "S-D")}}}));
    loadDisks(disks);
    disks.setCurrentSelected(3);
    QCOMPARE(disks.get().value("SerialNo").toString(), QStringLiteral("S-D"));
    QVERIFY(m_kit.answer("getDiskListInfo", QJsonObject{{"list", QJsonArray{disk("A", "S-A"), disk("B", "S-B")}}}));
    // Set up after the first load, so that the wait below can only be met by the second answer.
    QSignalSpy got(&disks, &DiskListModel::rGetDisk);
    disks.refresh();
    QVERIFY(got.wait(20000));
    // Row 3 is gone: the first disk is taken, so the page never waits for good.
    QCOMPARE(disks.currentSelected(), 0);
    QCOMPARE(disks.get().value("SerialNo").toString(), QStringLiteral("S-A"));
    // A selection that still exists stays where it is.
    disks.setCurrentSelected(1);
    // The selection is kept by row, not by serial number: row 1 was S-B and is S-Y after this
    // answer. The peripheral chooser works differently and follows the storage's id.
    QVERIFY(m_kit.answer("getDiskListInfo", QJsonObject{{"list", QJsonArray{disk("X", "S-X"), disk("Y", "S-Y")}}}));
    disks.refresh();
    QVERIFY(got.wait(20000));
    QCOMPARE(disks.get().value("SerialNo").toString(), QStringLiteral("S-Y"));
}

// Seven disks go through the three icons twice and start a third round: rows 0, 3 and 6 share one
// icon, rows 1 and 4 the next, rows 2 and 5 the last.
void TestDiskLists::selectionAndIcons()
{
    DiskListModel disks;
    QAbstractItemModelTester tester(&disks, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QJsonArray seven;
    for (int i = 0; i < 7; ++i)
        seven.append(disk(QStringLiteral("D%1").arg(i), QStringLiteral("S%1").arg(i)));
    QVERIFY(m_kit.answer("getDiskListInfo", QJsonObject{{"list", seven}}));
    loadDisks(disks);
    QCOMPARE(disks.diskNum(), 7);
    for (int row = 0; row < 7; ++row)
        QCOMPARE(disks.data(disks.index(row), DiskListModel::DiskIconRole).toString(), DiskListModel::iconOf(row % 3));
    // The colours are checked by name too, since the loop above would also pass if iconOf gave one
    // and the same icon for every row.
    QVERIFY(DiskListModel::iconOf(0).contains("blue") && DiskListModel::iconOf(4).contains("yellow")
            && DiskListModel::iconOf(5).contains("green"));
    QCOMPARE(disks.data(disks.index(0), DiskListModel::DiskSizeRole).toString(),
             Utils::fileSizeFormat(400) + "/" + Utils::fileSizeFormat(1000));
    // Both spies start after the load, whose own signals would otherwise be counted.
    QSignalSpy changed(&disks, &DiskListModel::currentSelectedChanged);
    QSignalSpy rows(&disks, &QAbstractItemModel::dataChanged);
    // Clearing the selection is silent: neither the property signal nor dataChanged is given,
    // though get() is empty from then on. Code that clears it must not count on a view being told.
    disks.setCurrentSelected(-1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(rows.count(), 0);
    QVERIFY(disks.get().isEmpty());
    disks.setCurrentSelected(2);
    // Going from no selection to row 2 gives exactly one signal of each sort.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(rows.count(), 1);
    QVERIFY(disks.data(disks.index(2), DiskListModel::SelectedRole).toBool());
}

// A folder request needs the serial number of a disk. With a device set but no disks loaded, the
// first fetchMore therefore makes the disk list ask for its disks, and the folder is listed only
// by a later fetch.
void TestDiskLists::allWaitsForTheDisk()
{
    QVERIFY(m_kit.write("docs/a.txt"));
    DiskListModel disks;
    // No refresh here on purpose: the disk list stays empty until the All list asks for it.
    disks.setZr(m_kit.device());
    auto list = allList(disks);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    Feedback feedback(list.get());
    QSignalSpy got(&disks, &DiskListModel::rGetDisk);
    QSignalSpy my(list.get(), &FileListModel::myChanged);
    list->fetchMore(QModelIndex());
    QCOMPARE(feedback.shown.count(), 1);
    QVERIFY(got.wait(20000));
    QCOMPARE(m_kit.sent("getDirPath").size(), 0); // nothing listed without a disk
    QCOMPARE(disks.currentSelected(), 0);
    QVERIFY(my.count() >= 1);
    // The page reloads when the switcher reports the chosen disk.
    list->refreshData();
    // After refreshData the list must offer to fetch again; otherwise a view would have no reason
    // to ask and the page would stay empty.
    QVERIFY(list->canFetchMore(QModelIndex()));
    list->fetchMore(QModelIndex());
    QVERIFY(answered(list.get()));
    QCOMPARE(list->rowCount(), 1);
    const QJsonObject body = m_kit.lastBody("getDirPath");
    // The serial number in the request is that of the disk selected in the switcher, and diskNo()
    // has to give the same one.
    QCOMPARE(body.value("diskSerial").toString(), QStringLiteral("DISK-") + m_kit.m_sim.deviceId(0));
    QCOMPARE(body.value("offset").toInt(), 0);
    QCOMPARE(list->diskNo(), body.value("diskSerial").toString());
}

// With pages of 60, the 130 files take three requests: offsets 0, 60 and 120, the last bringing 10
// rows. The sort choice and the disk have to be in each of them, or the pages would not fit
// together.
void TestDiskLists::allPagesByOffsetWithSort()
{
    QVERIFY(m_kit.fill("big", 130));
    DiskListModel disks;
    loadDisks(disks);
    auto list = allList(disks, m_kit.folderMap("big"));
    // The sort is set before the tester is made, because the tester fetches by itself and the
    // first request must already carry the choice.
    list->setIsSort(true);
    list->setSortType(1);
    // The tester stands in for a view here: it calls fetchMore as long as the list offers more, so
    // the test never fetches by hand.
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 130, 20000);
    QList<int> offsets;
    for (const QJsonValue& r : m_kit.sent("getDirPath")) {
        // The log keeps each request body as text, so it has to be parsed before its fields can be
        // read.
        const QJsonObject body = QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).object();
        offsets << body.value("offset").toInt();
        QCOMPARE(body.value("isSort").toBool(), true);
        QCOMPARE(body.value("condition").toInt(), 1);
        QCOMPARE(body.value("diskSerial").toString(), list->diskNo());
    }
    // Comparing the whole list of offsets also rules out a page asked twice and a fourth request
    // after the last row.
    QCOMPARE(offsets, (QList<int>{0, 60, 120}));
    QCOMPARE(list->rowCount(), 130);
    QCOMPARE(list->fileNum(), qint64(130));
    // A new folder inside names the chosen disk too.
    list->newFolder(QStringLiteral("made"));
    QVERIFY(answered(list.get()));
    QCOMPARE(m_kit.lastBody("createDir").value("diskSerial").toString(), list->diskNo());
    QVERIFY(m_kit.exists("big/made"));
}

// The sort type is 1 for the name, 2 for the creation time, 3 for the time of change and 4 for the
// size; isSort true means ascending.
void TestDiskLists::allListsInTheOrderChosen_data()
{
    QTest::addColumn<int>("sortType");
    QTest::addColumn<bool>("isSort");
    QTest::addColumn<QStringList>("names");
    // a.txt is the newest and smallest, c.txt in between, B.txt the oldest and
    // largest; folders come first whatever the order; names go by their
    // letters whatever their case.
    QTest::newRow("name, ascending") << 1 << true << QStringList{"z", "a.txt", "B.txt", "c.txt"};
    QTest::newRow("name, descending") << 1 << false << QStringList{"z", "c.txt", "B.txt", "a.txt"};
    QTest::newRow("created, descending") << 2 << false << QStringList{"z", "a.txt", "c.txt", "B.txt"};
    QTest::newRow("changed, descending") << 3 << false << QStringList{"z", "a.txt", "c.txt", "B.txt"};
    QTest::newRow("changed, ascending") << 3 << true << QStringList{"z", "B.txt", "c.txt", "a.txt"};
    QTest::newRow("size, ascending") << 4 << true << QStringList{"z", "a.txt", "c.txt", "B.txt"};
    QTest::newRow("size, descending") << 4 << false << QStringList{"z", "B.txt", "c.txt", "a.txt"};
}

// Sizes go up from 10 to 30 bytes while the files get older by 60 seconds each. Sorting by size
// and by time of change in the same direction thus gives opposite orders, so mixing up the two
// types would be caught. Whole minutes keep the times apart even if they are stored in seconds.
void TestDiskLists::allListsInTheOrderChosen()
{
    QFETCH(int, sortType);
    QFETCH(bool, isSort);
    QFETCH(QStringList, names);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(m_kit.write("sorted/a.txt", QByteArray(10, 'a')) && m_kit.age("sorted/a.txt", now));
    QVERIFY(m_kit.write("sorted/c.txt", QByteArray(20, 'c')) && m_kit.age("sorted/c.txt", now.addSecs(-60)));
    QVERIFY(m_kit.write("sorted/B.txt", QByteArray(30, 'b')) && m_kit.age("sorted/B.txt", now.addSecs(-120)));
    QVERIFY(m_kit.mkdir("sorted/z"));
    DiskListModel disks;
    loadDisks(disks);
    auto list = allList(disks, m_kit.folderMap("sorted"));
    list->setIsSort(isSort);
    list->setSortType(sortType);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The list comes in over the event loop, so the count is awaited first; comparing the names
    // before that would look at a list still being filled.
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), names.size(), 20000);
    QCOMPARE(namesOf(*list), names);
}

// A row the list changes or makes itself (a rename, a new folder) goes where
// the order chosen puts it, with the model's move signals: the rows read as a
// fresh listing of the device gives them, in every order.
void TestDiskLists::ownRowsTakeTheirPlace_data()
{
    QTest::addColumn<int>("sortType");
    QTest::addColumn<bool>("isSort");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("name"); // the new name, or the new folder's

    // Two directions, three sort types and three operations make 18 data rows.
    for (const bool ascending : {true, false}) {
        const char* const way = ascending ? "ascending" : "descending";
        for (int sortType : {1, 3, 4}) {
            const QString column = sortType == 1 ? "name" : sortType == 3 ? "changed" : "size";
            // By name, E.txt is the last of the files in ascending order and becomes the first as
            // Ab, so the row has to move.
            QTest::addRow("rename a file, by %s, %s", qPrintable(column), way)
                << sortType << ascending << "rename" << "Ab";
            // Among the folders a, f and Z, the first becomes Mid and belongs between f and Z when
            // sorted by name.
            QTest::addRow("rename a folder, by %s, %s", qPrintable(column), way)
                << sortType << ascending << "renameFolder" << "Mid";
            // By name the new folder also belongs in the middle: a, f, new, Z. Simply adding it at
            // either end would be wrong.
            QTest::addRow("new folder, by %s, %s", qPrintable(column), way)
                << sortType << ascending << "folder" << "new";
        }
    }
}

void TestDiskLists::ownRowsTakeTheirPlace()
{
    QFETCH(int, sortType);
    QFETCH(bool, isSort);
    QFETCH(QString, operation);
    QFETCH(QString, name);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int age = 0;
    // The size is read before age is raised: b.txt gets 10 bytes and is 60 seconds old, C.txt 11
    // and 120, d.txt 12 and 180, E.txt 13 and 240. No two files tie in any of the orders, and
    // E.txt stands at one end of the files in each.
    for (const char* rel : {"place/b.txt", "place/C.txt", "place/d.txt", "place/E.txt"}) {
        QVERIFY(m_kit.write(rel, QByteArray(10 + age, 'x')));
        QVERIFY(m_kit.age(rel, now.addSecs(-60 * ++age)));
    }
    for (const char* rel : {"place/f", "place/Z", "place/a"})
        QVERIFY(m_kit.mkdir(rel));
    DiskListModel disks;
    loadDisks(disks);
    auto list = allList(disks, m_kit.folderMap("place"));
    list->setIsSort(isSort);
    list->setSortType(sortType);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 7, 20000);

    QSignalSpy toast(list.get(), &BaseModel::sg_notifyStatus);
    if (operation == "folder") {
        list->newFolder(name);
    } else {
        const QString old = operation == "rename" ? "E.txt" : "a";
        // The rename applies to the selected row, found here by name because its position depends
        // on the order under test. The 0 passed to fileRename is not a row of the list.
        list->singleSelect(namesOf(*list).indexOf(old));
        list->fileRename(0, name);
    }
    QVERIFY(toast.wait(20000));
    QCOMPARE(toast.last().at(2).toInt(), int(ToastSuccess));

    // A second list reads the folder anew from the device after the change. Its order is the
    // measure for the first list, so no expected names have to be written out for the 18 cases.
    auto fresh = allList(disks, m_kit.folderMap("place"));
    fresh->setIsSort(isSort);
    fresh->setSortType(sortType);
    QAbstractItemModelTester freshTester(fresh.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Four files and three folders make 7 rows; only a new folder adds an eighth.
    QTRY_COMPARE_WITH_TIMEOUT(fresh->rowCount(), operation == "folder" ? 8 : 7, 20000);
    QCOMPARE(namesOf(*list), namesOf(*fresh));
}

// Past the rows held, while more are to come, a renamed row's place is not
// known yet: it leaves, and comes back with the page that holds its place.
void TestDiskLists::renamedPastTheLoadedRowsComesWithItsPage()
{
    // Ten files more than one page holds, so the end of the folder is still unknown when the
    // rename happens.
    QVERIFY(m_kit.fill("many", 70));
    DiskListModel disks;
    loadDisks(disks);
    auto list = allList(disks, m_kit.folderMap("many"));
    list->setIsSort(true);
    list->setSortType(1);
    // A view that pulls one page only (an item-model tester would pull all).
    list->fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 60, 20000);
    QVERIFY(list->canFetchMore(QModelIndex()));

    QSignalSpy toast(list.get(), &BaseModel::sg_notifyStatus);
    QSignalSpy removed(list.get(), &QAbstractItemModel::rowsRemoved);
    // The row is noted before the rename, since the name can no longer be looked up afterwards.
    const int at = namesOf(*list).indexOf("n005.txt");
    list->singleSelect(at);
    list->fileRename(0, QStringLiteral("z"));
    QVERIFY(toast.wait(20000));
    // One removal at exactly that row: the list takes out the single row and does not reload the
    // rest.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(1).toInt(), at);
    QCOMPARE(list->rowCount(), 59);
    QVERIFY(!namesOf(*list).contains("n005.txt"));
    QVERIFY(!namesOf(*list).contains("z.txt"));
    // The count of loaded files has to fall with the row. On the device, too, only 59 of the
    // loaded files now stand before the next one, so a page asked from 60 would skip a file and
    // the 70 rows below would never be reached.
    QCOMPARE(list->loadFileNum(), qint64(59));

    list->fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 70, 20000);
    QCOMPARE(namesOf(*list).last(), QStringLiteral("z.txt"));
    // The row must come from the page alone; a copy put in by the rename as well would show up
    // twice.
    QCOMPARE(namesOf(*list).count("z.txt"), 1);
}

// A sort asked while the first page is out goes out at once; the older
// answer, when it comes, is dropped and the rows keep the newer order.
void TestDiskLists::aSortDuringALoadWins()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(m_kit.write("sorted/a.txt", QByteArray(10, 'a')) && m_kit.age("sorted/a.txt", now));
    QVERIFY(m_kit.write("sorted/b.txt", QByteArray(30, 'b')) && m_kit.age("sorted/b.txt", now.addSecs(-120)));
    DiskListModel disks;
    loadDisks(disks);
    // The fault holds back the reply to one getDirPath, the first. It has to be set before the
    // list exists, as the tester made on the list may already fetch.
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getDirPath");
    held.hold = true;
    QVERIFY(m_kit.m_sim.scriptFault(held));
    auto list = allList(disks, m_kit.folderMap("sorted"));
    list->setIsSort(true);
    list->setSortType(1);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    list->fetchMore(QModelIndex());
    // Waits until the first request is really held at the device. Were the second sent earlier, it
    // might be the one to be held.
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies(), 1, 20000);

    // The name column clicked again: descending.
    list->setIsSort(false);
    list->refreshData();
    list->fetchMore(QModelIndex());
    // These two rows can only come from the second request, as the first reply is still held.
    QTRY_COMPARE_WITH_TIMEOUT(list->rowCount(), 2, 20000);
    QVERIFY(m_kit.m_sim.releaseHeldReplies());
    // First the job of the late reply has to end, then the events it posted are delivered. Only
    // then has the older answer had its chance to change the rows, and the check below means
    // something.
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 0, 20000);
    QCoreApplication::sendPostedEvents();
    QStringList listed;
    for (const ZrFileInfo& f : list->rows())
        listed << f.name;
    // Descending by name. The late ascending answer would have given a.txt first.
    QCOMPARE(listed, (QStringList{"b.txt", "a.txt"}));
    QCOMPARE(m_kit.lastBody("getDirPath").value("isSort").toBool(), false);
}

// The All list asks for the disks itself and gets an empty answer. It must end in an error state
// with words, and not keep waiting for a disk that will not come.
void TestDiskLists::allWithoutDisksSaysSo()
{
    DiskListModel disks;
    disks.setZr(m_kit.device());
    auto list = allList(disks);
    Feedback feedback(list.get());
    QVERIFY(m_kit.answer("getDiskListInfo", QJsonObject{{"list", QJsonArray()}}));
    QSignalSpy got(&disks, &DiskListModel::rGetDisk);
    list->fetchMore(QModelIndex());
    QVERIFY(got.wait(20000));
    QCOMPARE(feedback.lastState(), int(BaseModel::DS_Error));
    QCOMPARE(feedback.lastStateText(), QStringLiteral("No disks"));
    // Each time the loading sign was shown it has to be hidden again, or the page would look busy
    // for good.
    QCOMPARE(feedback.hidden.count(), feedback.shown.count());
}

// Goes down two folders the way a page does: the map of a row, from get(), is the folder of the
// next list. The path grows along the way and starts with the disk's name; at the root it ends
// with a slash, further down it does not.
void TestDiskLists::parentModelPaths()
{
    QVERIFY(m_kit.mkdir("A/B"));
    DiskListModel disks;
    loadDisks(disks);
    auto root = allList(disks);
    QVariantMap atRoot = root->parentModel();
    QCOMPARE(atRoot.value("fid").toLongLong(), qint64(0));
    QCOMPARE(atRoot.value("serialNo").toString(), root->diskNo());
    QCOMPARE(atRoot.value("upPath").toString(), QStringLiteral("/Disk 1/"));

    root->fetchMore(QModelIndex());
    QVERIFY(answered(root.get()));
    const QVariantMap a = root->get(0);
    auto levelA = allList(disks, a);
    levelA->fetchMore(QModelIndex());
    QVERIFY(answered(levelA.get()));
    const QVariantMap b = levelA->get(0);
    // This level is never fetched: parentModel answers from the folder map alone.
    auto levelB = allList(disks, b);
    const QVariantMap inB = levelB->parentModel();
    QCOMPARE(inB.value("upPath").toString(), QStringLiteral("/Disk 1/A/B"));
    // The folder id stays whole: the device's ids lie above 32 bits.
    QCOMPARE(inB.value("fid").toLongLong(), m_kit.id("A/B"));
    // Makes sure the check above can fail at all: an id that fits in 32 bits would come through a
    // narrowing unharmed.
    QVERIFY(m_kit.id("A/B") > (qint64(1) << 32));
}

// A Samba folder is asked for by path, not by folder id. The names cover the ways an ending can be
// missing: "odd." has a dot with nothing after it, README has no dot, and both must get the icon
// for unknown files.
void TestDiskLists::sambaFolderByPath()
{
    QVERIFY(m_kit.write("storage/samba/movie.mkv"));
    QVERIFY(m_kit.write("storage/samba/odd."));
    QVERIFY(m_kit.write("storage/samba/README"));
    QVERIFY(m_kit.mkdir("storage/samba/dir"));
    DiskListModel disks;
    loadDisks(disks);
    auto list = allList(disks, QVariantMap{{"name", "Samba share"}, {"filePath", "/storage/samba"}, {"isSamba", true}});
    // Replaces the type that allList sets. It has to be done before the tester or a fetch, while
    // no request has gone out.
    list->setModelType(Common::FT_Samb);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    list->fetchMore(QModelIndex());
    QVERIFY(answered(list.get()));
    QCOMPARE(m_kit.lastBody("getSambPath").value("pathName").toString(), QStringLiteral("/storage/samba"));
    QCOMPARE(list->rowCount(), 4);
    QCOMPARE(list->fileNum(), qint64(4));
    QVERIFY(!list->canFetchMore(QModelIndex()));
    const QHash<QString, Common::MediaType> icons{{"movie.mkv", Common::MT_Video},
                                                  {"odd.", Common::MT_Unknown},
                                                  {"README", Common::MT_Unknown},
                                                  {"dir", Common::MT_Folder}};
    for (int row = 0; row < list->rowCount(); ++row) {
        // The icon is looked up by the row's name, so the test does not depend on the order in
        // which the share lists its files.
        const ZrFileInfo& f = list->rows().at(row);
        QVERIFY(f.isUsb);
        QCOMPARE(list->data(list->index(row), BaseListModel::FileThumbUrlRole).toUrl(),
                 Utils::getThumbUrlDefault(icons.value(f.name)));
    }
    // A Samba folder has no search: nothing goes out, and the list is not stuck.
    list->search(QStringLiteral("mov"));
    // Empties the log so that the count below covers only what the fetch with a search word set
    // sends.
    m_kit.m_sim.clearRequests();
    list->fetchMore(QModelIndex());
    QTest::qWait(0);
    QCOMPARE(m_kit.m_sim.requests().size(), 0);
    // An empty search word brings back the plain listing, which is read again from the device.
    list->search(QString());
    list->fetchMore(QModelIndex());
    QVERIFY(answered(list.get()));
    QCOMPARE(list->rowCount(), 4);
}

// Another client removed 2.txt and 3.txt after the list was read: the folder
// is read before the first request, which names 1.txt alone. The list shows
// what is there, and the words say what became of each.
void TestDiskLists::sambaDeleteRemovesWhatWasDeleted()
{
    for (const char* rel : {"storage/samba/1.txt", "storage/samba/2.txt", "storage/samba/3.txt"})
        QVERIFY(m_kit.write(rel));
    DiskListModel disks;
    loadDisks(disks);
    auto list = allList(disks, QVariantMap{{"filePath", "/storage/samba"}, {"isSamba", true}});
    list->setModelType(Common::FT_Samb);
    QAbstractItemModelTester tester(list.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    Feedback feedback(list.get());
    list->fetchMore(QModelIndex());
    QVERIFY(answered(list.get()));
    // A share gives no total: "all" holds once it has been read again.
    list->allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!list->fetchingAll() && list->isAll(), 20000);
    // Removed directly in the device's folder, so the list still holds and selects all three files
    // when the delete begins.
    QVERIFY(QFile::remove(m_kit.root() + "/storage/samba/2.txt"));
    QVERIFY(QFile::remove(m_kit.root() + "/storage/samba/3.txt"));
    // Earlier toasts are dropped, since the wait below would take any of them for the answer to
    // the delete.
    feedback.clear();
    list->fileDelete();
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !list->isLoading(), 20000);
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(feedback.lastToast(), int(ToastCode::Success));
    // The three chosen files are split into 1 deleted by this request and 2 found gone beforehand.
    QCOMPARE(feedback.lastText(), QStringLiteral("3 chosen: 1 deleted, 2 were already gone."));
    const QJsonArray paths = m_kit.lastBody("deleteFile").value("fileNames").toArray();
    QCOMPARE(paths.size(), 1);
    QCOMPARE(paths.first().toString(), QStringLiteral("/storage/samba/1.txt"));
}

// Shares are paged by page number. The number may only move on when a page has arrived: after the
// failed second page the next request must ask for page 2 again, or its files would be missing
// from the 70. No item-model tester is used, as it would fetch pages by itself and upset the order
// of steps.
void TestDiskLists::sambaFailedPageAsksAgain()
{
    QVERIFY(m_kit.fill("storage/samba", 70));
    DiskListModel disks;
    loadDisks(disks);
    auto list = allList(disks, QVariantMap{{"filePath", "/storage/samba"}, {"isSamba", true}});
    list->setModelType(Common::FT_Samb);
    Feedback feedback(list.get());
    list->fetchMore(QModelIndex());
    QVERIFY(answered(list.get()));
    QVERIFY(m_kit.fail("getSambPath", 2001));
    // This request meets the scripted failure, which counts for one request only; the fetch after
    // it gets a normal answer.
    list->fetchMore(QModelIndex());
    QVERIFY(answered(list.get()));
    QCOMPARE(feedback.lastToast(), int(ToastCode::Failure));
    QCOMPARE(feedback.lastText(), QStringLiteral("Refused."));
    QVERIFY(list->canFetchMore(QModelIndex()));
    list->fetchMore(QModelIndex());
    QVERIFY(answered(list.get()));
    QCOMPARE(m_kit.lastBody("getSambPath").value("pageNo").toInt(), 2);
    QCOMPARE(list->rowCount(), 70);
}

void TestDiskLists::sambaCopyIntoTheDevice()
{
    QVERIFY(m_kit.write("storage/samba/s.txt"));
    QVERIFY(m_kit.mkdir("dest"));
    DiskListModel disks;
    loadDisks(disks);
    auto list = allList(disks, QVariantMap{{"filePath", "/storage/samba"}, {"isSamba", true}});
    list->setModelType(Common::FT_Samb);
    Feedback feedback(list.get());
    list->fetchMore(QModelIndex());
    QVERIFY(answered(list.get()));
    // With nothing selected the call answers at once with a toast and sends nothing, which the
    // single copyFromSamb at the end confirms.
    list->fileCopyTo2(m_kit.id("dest"), list->diskNo());
    QCOMPARE(feedback.lastToast(), int(ToastCode::NothingSelected));
    list->singleSelect(0);
    list->fileCopyTo2(m_kit.id("dest"), list->diskNo());
    QVERIFY(answered(list.get()));
    QCOMPARE(feedback.lastToast(), int(ToastCode::Success));
    // Looks in the device's own folder, so the success toast alone is not taken as proof of the
    // copy.
    QVERIFY(m_kit.exists("dest/s.txt"));
    QCOMPARE(m_kit.sent("copyFromSamb").size(), 1);
}

// One resetData starts both requests in turn, and the loading signal is given once both are in:
// all three rows are there right after the wait. Shares come first, the outside storage last.
void TestDiskLists::chooserListsSharesThenOutside()
{
    QVERIFY(m_kit.mkdir("storage/usb"));
    // A double, because 100 times this value would overflow a 32-bit int.
    const double gb = 1024.0 * 1024 * 1024;
    QVERIFY(m_kit.answer("getSambDisks",
        QJsonObject{{"disks", QJsonArray{share("films", "SMB-1", 100 * gb, 40 * gb), share("music", "SMB-2", gb, gb)}}}));
    OutsideListModel chooser;
    QAbstractItemModelTester tester(&chooser, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Feedback feedback(&chooser);
    chooser.setZr(m_kit.device());
    chooser.resetData();
    QVERIFY(answered(&chooser));
    QCOMPARE(chooser.rowCount(), 3);
    QCOMPARE(chooser.data(chooser.index(0), OutsideListModel::DiskNameRole).toString(), QStringLiteral("films"));
    QCOMPARE(chooser.data(chooser.index(2), OutsideListModel::DiskNameRole).toString(), QStringLiteral("USB disk"));
    QVERIFY(chooser.data(chooser.index(0), OutsideListModel::DiskIconRole).toString().contains("type_samba"));
    QVERIFY(chooser.data(chooser.index(2), OutsideListModel::DiskIconRole).toString().contains("type_usb"));
    // Used space is worked out from total and free: 100 GB less 40 GB is 60 GB. The chooser puts
    // spaces around the slash, the disk switcher does not.
    QCOMPARE(chooser.data(chooser.index(0), OutsideListModel::DiskSizeRole).toString(),
             Utils::fileSizeFormat(qint64(60 * gb)) + " / " + Utils::fileSizeFormat(qint64(100 * gb)));
    QCOMPARE(feedback.lastState(), int(BaseModel::DS_Normal));
    // The outside request goes out after the share answer, never before.
    const QJsonArray all = m_kit.m_sim.requests();
    QCOMPARE(all.at(0).toObject().value("command").toString(), QStringLiteral("getSambDisks"));
    QCOMPARE(all.at(1).toObject().value("command").toString(), QStringLiteral("getOutsideDir"));

    // Unlike the disk switcher, the chooser selects nothing on its own; the user has to pick a
    // row.
    QVERIFY(!chooser.isCheck());
    QVERIFY(chooser.get().isEmpty());
    chooser.singleSelect(0);
    chooser.singleSelect(0); // no toggling
    QVERIFY(chooser.isCheck());
    QVariantMap chosen = chooser.get();
    QCOMPARE(chosen.value("DataType").toInt(), 3);
    QCOMPARE(chosen.value("DiskType").toInt(), 0);
    // For a share the map gives the serial number as InternalPath, whereas an outside storage
    // gives its real path, as checked at the end.
    QCOMPARE(chosen.value("InternalPath").toString(), chosen.value("SerialNo").toString());
    // Choosing another row takes the mark off the first, so at most one storage is chosen.
    chooser.singleSelect(2);
    QVERIFY(!chooser.data(chooser.index(0), OutsideListModel::SelectedRole).toBool());
    chosen = chooser.get();
    QCOMPARE(chosen.value("DataType").toInt(), 2);
    QCOMPARE(chosen.value("InternalPath").toString(), QStringLiteral("/storage/usb"));
}

// Shares already listed outlive a failed outside request. No state is set either, as a page-wide
// message would stand in place of usable rows; chooserWithNothing shows the other case, with no
// rows to keep.
void TestDiskLists::chooserKeepsSharesWhenOutsideFails()
{
    QVERIFY(m_kit.answer("getSambDisks", QJsonObject{{"disks", QJsonArray{share("a", "S1", 10, 5), share("b", "S2", 10, 5)}}}));
    QVERIFY(m_kit.fail("getOutsideDir", 2001, "busy"));
    OutsideListModel chooser;
    Feedback feedback(&chooser);
    chooser.setZr(m_kit.device());
    chooser.resetData();
    QVERIFY(answered(&chooser));
    QCOMPARE(chooser.rowCount(), 2);
    QVERIFY(feedback.states.isEmpty());
}

// The chooser read again with a storage chosen: the choice follows the
// storage wherever it now is, and goes where it is gone; OK never takes the
// storage that came to stand at its old row.
void TestDiskLists::chooserKeepsItsChoiceByIdThroughAReload_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("sharesThen"); // the shares the second reading lists
    QTest::addColumn<QString>("expected"); // the storage chosen after it; empty: none
    // The USB disk moves from row 2 to row 3, and music now stands at row 2.
    QTest::newRow("a share comes in on top of the USB disk chosen")
        << "USB disk" << QStringList {"new", "films", "music"} << "USB disk";
    // The choice moves up from row 1 to row 0, while the USB disk takes row 1.
    QTest::newRow("the share above the one chosen is gone") << "music" << QStringList {"music"} << "music";
    // Row 0 is films before and music after. A choice kept by row would silently switch to music;
    // here nothing may stay chosen.
    QTest::newRow("the share chosen is gone") << "films" << QStringList {"music"} << "";
}

void TestDiskLists::chooserKeepsItsChoiceByIdThroughAReload()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, sharesThen);
    QFETCH(QString, expected);
    // The serial number is made from the name, so a share listed in both readings keeps its id
    // whatever its row.
    const auto shares = [](const QStringList& names) {
        QJsonArray list;
        for (const QString& name : names)
            list.append(share(name, "SMB-" + name, 100, 40));
        return QJsonObject{{"disks", list}};
    };
    const auto names = [](const OutsideListModel& m) {
        QStringList out;
        for (int row = 0; row < m.rowCount(); ++row)
            out << m.data(m.index(row), OutsideListModel::DiskNameRole).toString();
        return out;
    };
    QVERIFY(m_kit.mkdir("storage/usb"));
    QVERIFY(m_kit.answer("getSambDisks", shares({"films", "music"})));
    OutsideListModel chooser;
    QAbstractItemModelTester tester(&chooser, QAbstractItemModelTester::FailureReportingMode::QtTest);
    chooser.setZr(m_kit.device());
    chooser.resetData();
    QVERIFY(answered(&chooser));
    QCOMPARE(names(chooser), (QStringList {"films", "music", "USB disk"}));
    chooser.singleSelect(names(chooser).indexOf(chosen));
    QCOMPARE(chooser.get().value("DiskName").toString(), chosen);

    QVERIFY(m_kit.answer("getSambDisks", shares(sharesThen)));
    chooser.resetData();
    QVERIFY(answered(&chooser));
    QCOMPARE(names(chooser), QStringList(sharesThen) << "USB disk");
    // With nothing chosen get() is empty and its DiskName reads as an empty string, which matches
    // the empty expected name.
    QCOMPARE(chooser.get().value("DiskName").toString(), expected);
    QCOMPARE(chooser.isCheck(), !expected.isEmpty());
    // Checks the mark on every row, so a leftover mark on the old row would show even when get()
    // is right. An empty expected name matches no row, so then all must be unmarked.
    for (int row = 0; row < chooser.rowCount(); ++row)
        QCOMPARE(chooser.data(chooser.index(row), OutsideListModel::SelectedRole).toBool(),
                 names(chooser).at(row) == expected);
}

// Read again while its first reading is under way: the first reading's
// answers are not this one's, and the storages are listed once.
void TestDiskLists::chooserReopenedTakesOnlyItsOwnAnswers()
{
    QVERIFY(m_kit.mkdir("storage/usb"));
    // Only the outside reply of the first reading is held, under a name by which it can be counted
    // and released later. The second reading's requests go through.
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getOutsideDir");
    held.holdName = QStringLiteral("first reading");
    QVERIFY(m_kit.m_sim.scriptFault(held));
    OutsideListModel chooser;
    QAbstractItemModelTester tester(&chooser, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Feedback feedback(&chooser);
    chooser.setZr(m_kit.device());
    chooser.resetData();
    // The first reading is now between its two answers: the shares are in and the outside request
    // is waiting at the device.
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("first reading"), 1, 20000);
    chooser.resetData();
    QVERIFY(answered(&chooser));
    QCOMPARE(chooser.rowCount(), 1);
    // The row is chosen before the late answer is let go, to see that it neither adds the USB disk
    // again nor drops the choice.
    chooser.singleSelect(0);

    QVERIFY(m_kit.m_sim.releaseHeldReplies("first reading"));
    // The late job must have ended and its events been delivered before the rows are checked, or
    // an unwanted second row might come too late to be seen.
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 0, 20000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(chooser.rowCount(), 1);
    QCOMPARE(chooser.get().value("DiskName").toString(), QStringLiteral("USB disk"));
    // The loading sign may be hidden more often than shown with two readings overlapping, but
    // never less often, or it would stay on.
    QVERIFY(feedback.hidden.size() >= feedback.shown.size());
}

// No storage folder is made, so both answers are empty. That is an empty state with its own words,
// not an error.
void TestDiskLists::chooserWithNothing()
{
    OutsideListModel chooser;
    Feedback feedback(&chooser);
    chooser.setZr(m_kit.device());
    chooser.resetData();
    QVERIFY(answered(&chooser));
    QCOMPARE(chooser.rowCount(), 0);
    QCOMPARE(feedback.lastState(), int(BaseModel::DS_Empty));
    QCOMPARE(feedback.lastStateText(), QStringLiteral("No peripheral"));

    // A failed outside reply with no rows shows its message.
    QVERIFY(m_kit.fail("getOutsideDir", 2001, "storage asleep"));
    chooser.resetData();
    QVERIFY(answered(&chooser));
    QCOMPARE(feedback.lastStateText(), QStringLiteral("storage asleep"));
}

// The test class is declared in a source file, so its meta-object code has to be included here at
// the end, after the class; without it the program would not link.
QTEST_MAIN(TestDiskLists)
#include "tst_disklists.moc"
