// File operations of the device file service against real folders of the test
// device server: the copy choice by source and destination, moves that stop at
// the first refusal, folder creation by destination kind, batched deletes,
// renames, favourites, listing pages and searches, and results that never
// reach a requester which is gone.

#include "devicesession.h"
#include "devicesimfixture.h"
#include "queuedspy.h"

#include "storages/zandorildevice.h"
#include "utils/zrhandles.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

#include <future>
#include <thread>

namespace {

const char* const kGroupRoot = ".pubgroups/4";

// Reads the common part of an answer without knowing its type. The cast is unchecked, so the
// variant must hold an answer record whose APIBase part lies at its start. The reference points
// into the variant's own storage and must not outlive it.
const APIBase& answerOf(const QVariant& value)
{
    // Every answer record derives from APIBase alone.
    return *static_cast<const APIBase*>(value.constData());
}

// A recorded request carries its body as JSON text inside a JSON object, so it is parsed a second
// time here. Text that does not parse gives an empty object, whose missing keys then fail the
// comparisons.
QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}

} // namespace

// One server, one session and one service live through the whole run, while init() rebuilds the
// folders before each test. Results are taken from signals, and what really happened is read from
// the server's recorded requests and its files.
class TestFileOps : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_device.reset(); }

    void copyChoice_data();
    void copyChoice();
    void moveStopsAtFirstRefusal();
    void moveToGroupIsOneRequest();
    void createFolderByDestination_data();
    void createFolderByDestination();
    void deleteInBatches_data();
    void deleteInBatches();
    void deleteStopsAtFailedBatch();
    void renames_data();
    void renames();
    void favouritesAreFound();
    void folderPagesAndSearch();
    void diskListSetsDiskNo();
    void answerForARetiredHandleIsDropped();
    void closingServiceDropsRunningResults();

private:
    // Runs call and returns the arguments of the one result signal it causes.
    QVariantList resultOf(const char* signal, const std::function<void()>& call);
    // Asks the server for the id of a path relative to the device's root. These lookups do not
    // show up among the recorded requests: copyChoice makes them and still expects exactly one
    // request.
    qint64 id(const QString& rel) { return m_sim.fileId(0, rel); }
    QString root() const { return m_sim.deviceRoot(0); }
    // The address of the test object stands for the requester. It stays the same for the whole
    // run, unlike the handle that answerForARetiredHandleIsDropped renews.
    ZR_HANDLE handle() const { return reinterpret_cast<ZR_HANDLE>(this); }

    DeviceSimFixture m_sim;
    DeviceSession m_session;
    // Declared after the session it works on, so that it would be destroyed first even if
    // cleanupTestCase() had not already reset it.
    std::unique_ptr<ZandorilDevice> m_device;
};

void TestFileOps::initTestCase()
{
    // The order matters: the session connects to a running server, and the service is given a
    // session that is already connected.
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
    m_device.reset(new ZandorilDevice());
    QVERIFY(m_device->init(&m_session, nullptr));
    m_device->setWakeupWaitMs(0);
}

void TestFileOps::init()
{
    // A scripted fault that a failed test left unused would otherwise hit the next test, and old
    // requests would spoil its counts.
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    // Every test starts from the same folders: device files, a USB disk, a
    // Samba share and public group 4.
    QDir(root()).removeRecursively();
    QDir().mkpath(root());
    for (const char* rel :
        {"docs/a.txt", "docs/b.txt", "docs/c.txt", "storage/usb/u.txt", "storage/samba/s.txt", ".pubgroups/4/g.txt"})
        QVERIFY(m_sim.writeDeviceFile(0, rel, QByteArray("content of ") + rel));
    // These destinations start without the files to be copied, so whatever appears in them comes
    // from the command under test. Group 5 is the target for copies out of group 4.
    for (const char* dir : {"dest", "storage/usb/in", "storage/samba/in", ".pubgroups/5"})
        QVERIFY(QDir().mkpath(root() + "/" + dir));
}

QVariantList TestFileOps::resultOf(const char* signal, const std::function<void()>& call)
{
    // The spy has to exist before the call, or a quick result could be emitted with nobody
    // listening.
    QueuedSpy spy(m_device.get(), signal);
    call();
    // No signal within 20 seconds and more than one signal both give an empty list, which the
    // callers' size checks turn into a failure. Reading an element without such a check needs a
    // result to be there.
    if (!spy.wait(20000) || spy.size() != 1)
        return QVariantList();
    return spy.first();
}

// Twelve of the sixteen pairs are covered; there is no row from attached storage to attached
// storage. Where two pairs share a command, bodyKey names the field that tells them apart, such as
// isSamba for the two copies into a group.
void TestFileOps::copyChoice_data()
{
    QTest::addColumn<int>("source"); // 0 device, 1 USB disk, 2 Samba share, 3 public group
    QTest::addColumn<int>("destination"); // 0 device folder, 1 USB disk, 2 Samba share, 3 public group
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("copied"); // where the copy must appear
    QTest::addColumn<QString>("bodyKey"); // a key whose value tells the branch
    QTest::addColumn<QJsonValue>("bodyValue");

    QTest::newRow("device to USB") << 0 << 1 << "docs/a.txt"
                                   << "copyDeviceToPeripheral"
                                   << "storage/usb/in/a.txt"
                                   << "path" << QJsonValue("/storage/usb/in");
    QTest::newRow("device to Samba") << 0 << 2 << "docs/a.txt"
                                     << "copyToSamb"
                                     << "storage/samba/in/a.txt"
                                     << "diskSerial" << QJsonValue("S1");
    // An actionType of 0 asks for a copy. moveToGroupIsOneRequest sees the same command with 1 for
    // a move.
    QTest::newRow("device to group") << 0 << 3 << "docs/a.txt"
                                     << "movieFileToPub"
                                     << ".pubgroups/5/a.txt"
                                     << "actionType" << QJsonValue(0);
    // The null value means there is nothing to compare in the body; the row relies on the command
    // and the copied file.
    QTest::newRow("device to folder") << 0 << 0 << "docs/a.txt"
                                      << "copyFilesUserToUser"
                                      << "dest/a.txt"
                                      << "saveDirId" << QJsonValue();
    QTest::newRow("USB to group") << 1 << 3 << "/storage/usb/u.txt"
                                  << "copyPeripheralToPub"
                                  << ".pubgroups/5/u.txt"
                                  << "isSamba" << QJsonValue(false);
    QTest::newRow("USB to folder") << 1 << 0 << "/storage/usb/u.txt"
                                   << "copyPeripheralToDevice"
                                   << "dest/u.txt"
                                   << "diskSerial" << QJsonValue("S1");
    QTest::newRow("Samba to group") << 2 << 3 << "/storage/samba/s.txt"
                                    << "copyPeripheralToPub"
                                    << ".pubgroups/5/s.txt"
                                    << "isSamba" << QJsonValue(true);
    QTest::newRow("Samba to folder") << 2 << 0 << "/storage/samba/s.txt"
                                     << "copyFromSamb"
                                     << "dest/s.txt"
                                     << "diskSerial" << QJsonValue("S1");
    QTest::newRow("group to USB") << 3 << 1 << ".pubgroups/4/g.txt"
                                  << "copyPubToPeripheral"
                                  << "storage/usb/in/g.txt"
                                  << "isSamba" << QJsonValue(false);
    QTest::newRow("group to Samba") << 3 << 2 << ".pubgroups/4/g.txt"
                                    << "copyPubToPeripheral"
                                    << "storage/samba/in/g.txt"
                                    << "isSamba" << QJsonValue(true);
    QTest::newRow("group to group") << 3 << 3 << ".pubgroups/4/g.txt"
                                    << "pubCopyFileToPub"
                                    << ".pubgroups/5/g.txt"
                                    << "targetGroupId" << QJsonValue(5);
    // The expected 4 is the source group, which the test passes to fileCopy as its own argument;
    // the destination here is a plain folder with group id 0.
    QTest::newRow("group to folder") << 3 << 0 << ".pubgroups/4/g.txt"
                                     << "movieFileToPerson"
                                     << "dest/g.txt"
                                     << "groupId" << QJsonValue(4);
}

void TestFileOps::copyChoice()
{
    QFETCH(int, source);
    QFETCH(int, destination);
    QFETCH(QString, from);
    QFETCH(QString, command);
    QFETCH(QString, copied);
    QFETCH(QString, bodyKey);
    QFETCH(QJsonValue, bodyValue);

    ZrFolderInfo to;
    to.diskType = destination;
    to.serialNo = QStringLiteral("S1");
    // The destination keeps the device's own id, which needs more than 32 bits.
    if (destination == 0)
        to.fid = id("dest");
    // Attached storage is addressed by path, a device folder by fid and a group by groupId. Fields
    // that do not belong to the row's destination are left empty or zero.
    to.filePath = destination == 1 ? "/storage/usb/in" : destination == 2 ? "/storage/samba/in" : QString();
    to.groupId = destination == 3 ? 5 : 0;
    QMap<int, qint64> ids;
    QStringList names;
    // Sources on USB or Samba are named by path, device and group files by id. The other container
    // stays empty, so a wrong branch would have nothing to send.
    if (source == 1 || source == 2)
        names << from;
    else
        ids.insert(0, id(from));

    const QVariantList result = resultOf("rFileCopy", [&] { m_device->fileCopy(handle(), source, to, 4, ids, names); });

    QCOMPARE(result.size(), 2);
    QCOMPARE(answerOf(result.at(1)).code, 1);
    // Asked for without a command name, so a stray second request of some other kind would fail
    // the count as well.
    const QJsonArray sent = m_sim.requests();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().toObject().value("command").toString(), command);
    if (!bodyValue.isUndefined() && !bodyValue.isNull())
        QCOMPARE(bodyOf(sent.first()).value(bodyKey), bodyValue);
    // USB and Samba sources start with a slash and the others do not; the fixture wants relative
    // paths, so a leading slash is cut off.
    QCOMPARE(m_sim.readDeviceFile(0, copied), m_sim.readDeviceFile(0, from.mid(from.startsWith('/') ? 1 : 0)));
    QVERIFY(m_sim.deviceFileExists(0, from.mid(from.startsWith('/') ? 1 : 0))); // a copy, not a move
}

void TestFileOps::moveStopsAtFirstRefusal()
{
    // b.txt is already in the destination: its move is refused, c.txt is never sent.
    QVERIFY(m_sim.writeDeviceFile(0, "dest/b.txt", "already here"));
    ZrFolderInfo to;
    to.fid = id("dest");
    to.serialNo = QStringLiteral("S1");
    // The map's keys are row numbers and QMap iterates in key order, so the files go out as a, b,
    // c and the refusal falls in the middle.
    const QMap<int, qint64> selection {{0, id("docs/a.txt")}, {1, id("docs/b.txt")}, {2, id("docs/c.txt")}};

    const QVariantList result = resultOf("rFileMove", [&] { m_device->fileMove(handle(), to, selection); });

    QCOMPARE(result.size(), 3);
    QVERIFY(answerOf(result.at(1)).code != 1);
    // The echo is the full selection, including c.txt, which was not sent. So the echo alone does
    // not tell which files moved.
    QCOMPARE((result.at(2).value<QMap<int, qint64>>()), selection);
    // A move into a device folder takes one request per file: a.txt succeeds, b.txt is refused,
    // and there is no third.
    QCOMPARE(m_sim.requests("movieFiles").size(), 2);
    // What moved before the refusal stays moved; a.txt is not put back. The refused b.txt must
    // neither overwrite its namesake nor leave its folder.
    QVERIFY(m_sim.deviceFileExists(0, "dest/a.txt"));
    QVERIFY(!m_sim.deviceFileExists(0, "docs/a.txt"));
    QCOMPARE(m_sim.readDeviceFile(0, "dest/b.txt"), QByteArray("already here"));
    QVERIFY(m_sim.deviceFileExists(0, "docs/b.txt"));
    QVERIFY(m_sim.deviceFileExists(0, "docs/c.txt"));
}

void TestFileOps::moveToGroupIsOneRequest()
{
    ZrFolderInfo to;
    to.diskType = 3;
    to.groupId = 5;
    const QMap<int, qint64> selection {{0, id("docs/a.txt")}, {1, id("docs/b.txt")}, {2, id("docs/c.txt")}};

    const QVariantList result = resultOf("rFileMove", [&] { m_device->fileMove(handle(), to, selection); });

    QCOMPARE(answerOf(result.at(1)).code, 1);
    // For a group all three ids travel in a single request, in contrast to the file-by-file moves
    // into a device folder.
    const QJsonArray sent = m_sim.requests("movieFileToPub");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(bodyOf(sent.first()).value("actionType").toInt(), 1);
    QCOMPARE(m_sim.requests("movieFiles").size(), 0);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        QVERIFY(m_sim.deviceFileExists(0, QString(".pubgroups/5/") + name));
        QVERIFY(!m_sim.deviceFileExists(0, QString("docs/") + name));
    }
}

// The kind of destination picks the command. On attached storage no folder is made this way, and
// the empty command marks those rows.
void TestFileOps::createFolderByDestination_data()
{
    QTest::addColumn<int>("diskType");
    QTest::addColumn<QString>("command"); // empty: nothing is sent
    QTest::newRow("device disk") << 0 << "createDir";
    QTest::newRow("public group") << 3 << "createPubDir";
    QTest::newRow("USB disk") << 1 << "";
    QTest::newRow("Samba share") << 2 << "";
}

void TestFileOps::createFolderByDestination()
{
    QFETCH(int, diskType);
    QFETCH(QString, command);
    ZrFolderInfo to;
    to.diskType = diskType;
    to.fid = diskType == 0 ? id("dest") : 0;
    to.groupId = diskType == 3 ? 4 : 0;
    to.serialNo = QStringLiteral("S1");
    if (diskType == 3) // group folders are made by the public-group commands' handler
        QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("createPubDir", 1)));

    const QVariantList result = resultOf("rCreateFolder", [&] { m_device->createFolder(handle(), to, "Album"); });

    QCOMPARE(result.size(), 2);
    const CreateDirResp answer = result.at(1).value<CreateDirResp>();
    // Without a request there is still one result, with code 0 and an empty name, so a requester
    // can tell this from a created folder, which has code 1.
    if (command.isEmpty()) {
        QCOMPARE(answer.code, 0);
        QCOMPARE(answer.dirName, QString());
        QCOMPARE(m_sim.requests().size(), 0);
        return;
    }
    QCOMPARE(answer.code, 1);
    QCOMPARE(answer.dirName, QStringLiteral("Album"));
    QCOMPARE(answer.parentId, to.fid);
    QCOMPARE(answer.groupId, to.groupId);
    QCOMPARE(m_sim.requests(command).size(), 1);
    // The group row got a scripted reply, so the folder on disk, its id and backNewName are
    // checked for the device disk alone.
    if (diskType == 0) {
        QVERIFY(QFileInfo(root() + "/dest/Album").isDir());
        QCOMPARE(answer.dirId, id("dest/Album"));
        QCOMPARE(answer.backNewName, QStringLiteral("Album"));
    }
}

void TestFileOps::deleteInBatches_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("batches");
    // An empty selection is expected to cause one request, not none; the 0 stands for its missing
    // ids.
    QTest::newRow("none") << 0 << QList<int> {0};
    QTest::newRow("ten") << 10 << QList<int> {10};
    QTest::newRow("eleven") << 11 << QList<int> {10, 1};
    QTest::newRow("twenty") << 20 << QList<int> {10, 10};
    QTest::newRow("twenty-five") << 25 << QList<int> {10, 10, 5};
}

void TestFileOps::deleteInBatches()
{
    QFETCH(int, count);
    QFETCH(QList<int>, batches);
    QMap<int, qint64> selection;
    for (int i = 0; i < count; ++i) {
        const QString rel = QStringLiteral("many/f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(m_sim.writeDeviceFile(0, rel, "x"));
        // For 25 files the keys run from 100 down to 76, so f24 has the lowest key and must be
        // sent first. Sending in order of insertion would put f00 first and fail the order check.
        selection.insert(100 - i, id(rel)); // rows in reverse: ids go out by row
    }

    const QVariantList result
        = resultOf("rFileDelete", [&] { QVERIFY(m_device->fileDelete(handle(), selection, false)); });

    QCOMPARE(result.size(), 3);
    QCOMPARE((result.at(1).value<QMap<int, qint64>>()), selection);
    QCOMPARE(answerOf(result.at(2)).code, 1);
    const QJsonArray sent = m_sim.requests("deleteDirOrFile");
    QCOMPARE(sent.size(), batches.size());
    QList<qint64> order;
    for (int b = 0; b < sent.size(); ++b) {
        const QJsonValue ids = bodyOf(sent.at(b)).value("fileIds");
        if (batches.at(b) == 0) {
            QVERIFY(ids.isNull()); // an empty batch is sent as null
            continue;
        }
        QCOMPARE(ids.toArray().size(), batches.at(b));
        // The ids need more than 32 bits, so they are read as doubles, which hold whole numbers
        // exactly up to 2^53; toInt() would not do.
        for (const QJsonValue& id : ids.toArray())
            order << qint64(id.toDouble());
    }
    // QMap::values() lists the ids by ascending key, so this compares the joined batches with row
    // order across the batch borders.
    QCOMPARE(order, selection.values());
    for (int i = 0; i < count; ++i)
        QVERIFY(!m_sim.deviceFileExists(0, QStringLiteral("many/f%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
}

// The failing batch is the first of three, so one request is all the device may see, and the
// fifteen files of rows 10 to 24 must be untouched.
void TestFileOps::deleteStopsAtFailedBatch()
{
    QMap<int, qint64> selection;
    for (int i = 0; i < 25; ++i) {
        const QString rel = QStringLiteral("many/f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(m_sim.writeDeviceFile(0, rel, "x"));
        selection.insert(i, id(rel));
    }
    // The sixth file is already gone: the device refuses the first batch.
    QVERIFY(QFile::remove(root() + "/many/f05.txt"));

    const QVariantList result = resultOf("rFileDelete", [&] { m_device->fileDelete(handle(), selection, false); });

    QCOMPARE(m_sim.requests("deleteDirOrFile").size(), 1);
    const QMap<int, qint64> sent = result.at(1).value<QMap<int, qint64>>();
    // Here the echo holds just the batch that was sent, rows 0 to 9, and not the whole selection
    // as fileMove gives back.
    QCOMPARE(sent.size(), 10);
    QCOMPARE(sent.firstKey(), 0);
    QCOMPARE(sent.lastKey(), 9);
    QVERIFY(answerOf(result.at(2)).code != 1);
    for (int i = 10; i < 25; ++i)
        QVERIFY(m_sim.deviceFileExists(0, QStringLiteral("many/f%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
}

void TestFileOps::renames_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("after"); // where the entry is afterwards
    QTest::newRow("file") << "docs/a.txt" << false << "renamed.txt" << 1 << "docs/renamed.txt";
    QTest::newRow("folder") << "docs" << true << "papers" << 1 << "papers";
    // The refused row expects the entry where it was, so "after" repeats "from" and the checks on
    // place and id serve this row too.
    QTest::newRow("onto an existing name") << "docs/a.txt" << false << "b.txt" << 1005 << "docs/a.txt";
    // A name from outside never leaves the folder it is given in.
    QTest::newRow("path in the name") << "docs/a.txt" << false << "../../evil.txt" << 1 << "docs/evil.txt";
}

void TestFileOps::renames()
{
    QFETCH(QString, from);
    QFETCH(bool, folder);
    QFETCH(QString, newName);
    QFETCH(int, code);
    QFETCH(QString, after);
    // Taken before the rename, because afterwards the old path no longer leads to the entry.
    const qint64 fileId = id(from);

    // Files and folders have separate calls and signals, but the arguments line up: the id at 1,
    // the name at 2 and the answer at 4. One set of checks therefore serves both.
    const QVariantList result = resultOf(folder ? "rDirRename" : "rFileRename", [&] {
        if (folder)
            m_device->dirRename(handle(), fileId, newName, false);
        else
            m_device->fileRename(handle(), fileId, newName, false);
    });

    QCOMPARE(result.size(), 5);
    QCOMPARE(result.at(1).toLongLong(), fileId);
    // The name comes back as it was asked for. For "../../evil.txt" the echo keeps the dots,
    // although the entry ends up as docs/evil.txt.
    QCOMPARE(result.at(2).toString(), newName);
    QCOMPARE(answerOf(result.at(4)).code, code);
    QVERIFY(m_sim.deviceFileExists(0, after));
    QCOMPARE(id(after), fileId); // the id follows the entry
}

void TestFileOps::favouritesAreFound()
{
    const QMap<int, qint64> selection {{0, id("docs/a.txt")}, {1, id("docs/c.txt")}};
    QVariantList result = resultOf("rFileCollect", [&] { m_device->fileCollect(handle(), selection, true); });
    QCOMPARE(answerOf(result.at(3)).code, 1);

    // Asks for page 1 with 60 rows, far more than the two favourites, so one call returns them
    // all.
    result = resultOf("rSearchCollectFilelist", [&] { m_device->searchCollectFilelist(handle(), "", 1, 60); });
    SearchDirPathResp found = result.at(2).value<SearchDirPathResp>();
    QCOMPARE(found.code, 1);
    QStringList names;
    for (const ZrFileInfo& f : found.list)
        names << f.name;
    // Sorted so that the test does not depend on the order in which favourites are returned.
    names.sort();
    QCOMPARE(names, (QStringList {"a.txt", "c.txt"}));

    // This result is not looked at, but resultOf still waits for it, so the search that follows
    // starts after the mark has been removed.
    result = resultOf("rFileCollect", [&] { m_device->fileCollect(handle(), {{0, id("docs/a.txt")}}, false); });
    result = resultOf("rSearchCollectFilelist", [&] { m_device->searchCollectFilelist(handle(), "", 1, 60); });
    found = result.at(2).value<SearchDirPathResp>();
    QCOMPARE(found.list.size(), 1);
    QCOMPARE(found.list.first().name, QStringLiteral("c.txt"));
    QCOMPARE(found.list.first().isCollect, 1);
}

void TestFileOps::folderPagesAndSearch()
{
    // Three digits of padding make name order equal number order, which lets the checks on the
    // first and last name below work.
    for (int i = 0; i < 130; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("big/n%1.txt").arg(i, 3, 10, QLatin1Char('0')), "x"));
    QStringList seen;
    // The folder list pages by position: the offset is the number of rows held
    // (here by name, ascending).
    for (qint64 offset = 0; offset <= 120; offset += 60) {
        const QVariantList result
            = resultOf("rFilelist", [&] { m_device->getFilelist(handle(), "", id("big"), offset, 60, true, 1); });
        const DirPathResp answer = result.at(1).value<DirPathResp>();
        QCOMPARE(answer.code, 1);
        QCOMPARE(answer.totalPages, qint64(3));
        // 130 files at 60 a page make three pages: offsets 0 and 60 return full pages, offset 120
        // the remaining 10.
        QCOMPARE(answer.list.size(), offset < 120 ? 60 : 10);
        for (const ZrFileInfo& f : answer.list)
            seen << f.name;
    }
    QCOMPARE(seen.size(), 130);
    QCOMPARE(seen.first(), QStringLiteral("n000.txt"));
    QCOMPARE(seen.last(), QStringLiteral("n129.txt"));

    // The capital N is searched among lower-case names. The match is on "n12" as a run, so
    // n012.txt and n112.txt do not count.
    const QVariantList found
        = resultOf("rSearchFilelist", [&] { m_device->searchFilelist(handle(), "", 0, "N12", false, 1, 60); });
    QCOMPARE(found.at(1).toString(), QStringLiteral("N12"));
    const DirPathResp hits = found.at(3).value<DirPathResp>();
    QCOMPARE(hits.list.size(), 10); // n120 .. n129, whatever the case
}

void TestFileOps::diskListSetsDiskNo()
{
    // The service is shared by all tests, so this start value depends on no other test here
    // calling getDisklist. The last step below leaves the number empty again.
    QCOMPARE(m_device->diskNo(), QString());
    // The scripted refusal is used up by one request; the next getDisklist gets the server's real
    // answer without the fault being cleared.
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getDiskListInfo", 2001)));
    resultOf("rDisklist", [&] { m_device->getDisklist(handle()); });
    QCOMPARE(m_device->diskNo(), QString()); // a failed list keeps what there was

    const QVariantList result = resultOf("rDisklist", [&] { m_device->getDisklist(handle()); });
    const DiskListResp disks = result.at(1).value<DiskListResp>();
    QCOMPARE(disks.code, 1);
    QCOMPARE(disks.list.size(), 1);
    QVERIFY(!disks.list.first().serialNo.isEmpty());
    // The first disk in the list supplies the number that the service remembers.
    QCOMPARE(m_device->diskNo(), disks.list.first().serialNo);

    // A device that answers with no disks empties the cache.
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getDiskListInfo", 1)));
    // Here the code is 1, so the empty list is a valid answer and replaces the remembered number.
    // The refusal with 2001 above left it alone.
    const QVariantList none = resultOf("rDisklist", [&] { m_device->getDisklist(handle()); });
    QCOMPARE(none.at(1).value<DiskListResp>().code, 1);
    QCOMPARE(m_device->diskNo(), QString());
}

// A requester that moved on (or is gone) retires its handle: the answer to
// what it asked before reaches nobody, the answer to its new request does.
void TestFileOps::answerForARetiredHandleIsDropped()
{
    ZrHandle requester;
    // A copy of the old value is kept because renew() changes what value() returns; the first
    // request has to go out under the old one.
    const ZR_HANDLE h = requester.value();
    // The first answer is held until the requester has moved on.
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getDirPath");
    held.holdName = QStringLiteral("retired");
    QVERIFY(m_sim.scriptFault(held));
    QueuedSpy results(m_device.get(), "rFilelist");

    m_device->getFilelist(h, "", 0, 1, 60, false, 0);
    // Waiting until the server holds the reply makes sure the handle is renewed while its request
    // is still under way.
    QTRY_COMPARE(m_sim.heldReplies(held.holdName), 1);
    requester.renew();
    m_device->getFilelist(requester.value(), "", 0, 1, 60, false, 0);
    // The second request must have arrived before the held reply is let go, so that both answers
    // belong to the same stretch of time.
    QTRY_COMPARE(m_sim.requests("getDirPath").size(), 2);
    QVERIFY(m_sim.releaseHeldReplies(held.holdName));

    QTRY_COMPARE(m_device->runningJobs(), 0); // both answers are in
    results.settle();
    // Checked after both jobs have ended, so a first answer that wrongly got through would make
    // this 2. The handle at position 0 then shows which request was answered.
    QCOMPARE(results.size(), 1); // only the new request's
    QCOMPARE(results.first().at(0).value<ZR_HANDLE>(), requester.value());
}

// A service going away while its requests are under way: no result is
// delivered and nothing it owned is touched after it is gone.
void TestFileOps::closingServiceDropsRunningResults()
{
    // A separate service is used because this test destroys it, while m_device has to last for the
    // other tests. It is a plain pointer so that the moment of deletion is explicit.
    auto* service = new ZandorilDevice();
    service->init(&m_session, nullptr);
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getDirPath");
    held.holdName = QStringLiteral("closing");
    // One held reply for each of the three requests below, so that all of them are unfinished when
    // the service is deleted.
    held.count = 3;
    QVERIFY(m_sim.scriptFault(held));
    int delivered = 0;
    QObject receiver;
    // The receiver lives in the test thread and the connection is queued, so a result would raise
    // the counter only when this thread handles its events, which it does explicitly at the end.
    connect(
        service, &ZandorilDevice::rFilelist, &receiver, [&delivered] { ++delivered; }, Qt::QueuedConnection);
    for (int i = 0; i < 3; ++i)
        service->getFilelist(handle(), "", 0, 1, 60, false, 0);
    QTRY_COMPARE(m_sim.heldReplies(held.holdName), 3);

    // The answers come while the service goes, once its thread has ended
    // (no result is taken from then on); the deletion waits for the jobs.
    std::promise<void> threadEnded;
    // Fetched beforehand, since the service cannot be asked for its thread once its deletion has
    // begun.
    QThread* home = service->thread();
    // A direct connection runs in the ending thread itself. A queued call could not be relied on
    // here, because the test thread is busy in the delete.
    connect(home, &QThread::finished, home, [&threadEnded] { threadEnded.set_value(); }, Qt::DirectConnection);
    bool released = false;
    // The release needs a thread of its own: the delete below blocks until the jobs end, and the
    // jobs are waiting for the held replies. Nothing between here and join() may return early,
    // because destroying a std::thread that is still joinable ends the program.
    std::thread releaser([&] {
        threadEnded.get_future().wait();
        released = m_sim.releaseHeldReplies(held.holdName);
    });
    delete service;
    // After the join, released can be read without a race, and the promise and the flag, which the
    // thread uses by reference, are no longer needed by it.
    releaser.join();
    QVERIFY(released);

    // Gives a result that was queued for the receiver its chance to arrive; without this the
    // counter would stay 0 whatever the service had done.
    QCoreApplication::processEvents();
    QCOMPARE(delivered, 0);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc include after it
// supplies the code for the Q_OBJECT class defined above.
QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_fileops.moc"
