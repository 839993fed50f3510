// "Select all" while the list changes under it, against real folders of the
// test device server: another client adds a file on top, or deletes one the
// list holds, while the next page is on its way (the server holds the page
// until the change is made), in a folder, a search, group files, the recycle
// bin, the safe box, a label's files, the documents and the pictures (a list
// whose device gives no total). The gathering ends with every item
// of the list as it is now, each once, and the action that follows sends each id
// once and only ids that are there. A gathering that cannot end whole says
// so before anything is sent; a batched delete that stops part-way says how
// far it got and shows what the device holds; a page that lands after the
// user's untick keeps the user's choice.

#include "listids.h"
#include "listtestkit.h"
#include "pubgroupkit.h"
#include "recorder.h"

#include "models/file/composelistmodel.h"
#include "models/file/disklistmodel.h"
#include "models/file/doclistmodel.h"
#include "models/file/filelistmodel.h"
#include "models/file/grouplistmodel.h"
#include "models/file/labellistmodel.h"
#include "models/file/recyclelistmodel.h"
#include "models/file/safeboxlistmodel.h"
#include "models/file/usblistmodel.h"
#include "models/pubgroup/pubfilelistmodel.h"
#include "models/share/sharealluserfilemodel.h"
#include "models/share/shareuserdirmodel.h"
#include "models/share/shareuserfilemodel.h"
#include "types/pubgroup.h"
#include "types/zrfolderinfo.h"
#include "utils/utils.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <functional>
#include <memory>

namespace {

constexpr int kWait = 20000;
constexpr int kPage = 60;

int s_group = 0;
qint64 s_label = 0;

// One kind of list: where its files lie on the device, the model as its page
// sets it up, the command of its pages and the one its delete sends.
struct Kind {
    QString dir;
    std::function<BaseListModel*(ListTestKit&)> make;
    QString pageCommand;
    QString deleteCommand;
    // What a file put in the folder needs to be in the list: group files an
    // id that fits the group commands, a label's files the label.
    std::function<bool(ListTestKit&, const QStringList& rels)> mark;
    // The list's items are the folder's files deleted into the recycle bin,
    // deleted for good by its delete.
    bool bin = false;
    // What the list needs, once bound, before it shows its first page (the
    // safe box its password).
    std::function<bool(BaseListModel&)> open;
    // What the files are named with: the picture list shows pictures only.
    QString ext = QStringLiteral("txt");
    // Attached storage: its delete names the entries by path.
    bool byPath = false;
    // Another user's shared files: the list's action copies them into the
    // folder "Copies" (deleteCommand names the copy), and they stay.
    bool copies = false;
};

// The device's answer to a call made as another client (the kit's handle):
// its arguments, or none when it did not come.
template <typename Owner, typename... Args>
QVariantList asked(ListTestKit& kit, void (Owner::*answer)(Args...), const std::function<bool(ZR_HANDLE)>& call)
{
    const ZR_HANDLE mine = reinterpret_cast<ZR_HANDLE>(&kit);
    Recorder answers(kit.device(), answer);
    if (!call(mine))
        return {};
    QVariantList out;
    const bool came = QTest::qWaitFor(
        [&] {
            for (int i = 0; i < answers.size() && out.isEmpty(); ++i) {
                if (answers.at(i).at(0).value<ZR_HANDLE>() == mine)
                    out = answers.at(i);
            }
            return !out.isEmpty();
        },
        kWait);
    return came ? out : QVariantList();
}

bool pinAll(ListTestKit& kit, const QStringList& rels)
{
    for (const QString& rel : rels) {
        if (!pubgroupkit::pin(kit, rel))
            return false;
    }
    return true;
}

bool labelAll(ListTestKit& kit, const QStringList& rels)
{
    QMap<int, qint64> ids;
    for (const QString& rel : rels)
        ids.insert(ids.size(), kit.id(rel));
    const QVariantList r = asked(kit, &ZandorilDevice::rLabelRelate,
                                 [&](ZR_HANDLE h) { return kit.device()->labelRelate(h, ids, {int(s_label)}); });
    return !r.isEmpty() && r.at(3).value<RelateLabelResp>().Success();
}

qint64 newLabel(ListTestKit& kit)
{
    const QVariantList r = asked(kit, &ZandorilDevice::rLabelCreate,
                                 [&](ZR_HANDLE h) { return kit.device()->labelCreate(h, QStringLiteral("many")); });
    return r.isEmpty() ? 0 : r.at(2).value<CreateLabelResp>().labelId;
}

// The recycle bin as the device lists it, last deleted first.
QList<ZrFileInfo> binned(ListTestKit& kit)
{
    const QVariantList r = asked(kit, &ZandorilDevice::rRecycleFilelist,
                                 [&](ZR_HANDLE h) { return kit.device()->getRecycleFilelist(h, 1, 1000); });
    return r.isEmpty() ? QList<ZrFileInfo>() : r.at(1).value<GetRecycleListResp>().list;
}

// Deletes the files into the bin, the last one first: the bin then lists
// them in the order given.
bool intoBin(ListTestKit& kit, const QStringList& rels)
{
    QMap<int, qint64> ids;
    for (auto rel = rels.crbegin(); rel != rels.crend(); ++rel)
        ids.insert(ids.size(), kit.id(*rel));
    const QVariantList r = asked(kit, &ZandorilDevice::rFileDelete,
                                 [&](ZR_HANDLE h) { return kit.device()->fileDelete(h, ids, false); });
    return !r.isEmpty() && r.at(2).value<DeleteDirOrFileResp>().Success();
}

// The device's safe box has the password, as a user set it before.
bool boxPassword(ListTestKit& kit)
{
    QString pass = QStringLiteral("123456");
    const QJsonObject body{{"deviceId", kit.m_sim.deviceId(0)}, {"password", Utils::getSha1(pass)}};
    return kit.m_sim.control("safebox/password", body).value("code").toInt() == 1;
}

// The top of the safe box asks for the password once it knows the box has
// one; the right one opens it.
bool unlock(BaseListModel& list)
{
    auto& box = static_cast<SafeBoxListModel&>(list);
    if (!QTest::qWaitFor([&] { return box.safePhase() == SafeBoxListModel::SP_Verify; }, kWait))
        return false;
    box.safeAuthPassword(QStringLiteral("123456"));
    return QTest::qWaitFor([&] { return box.safePhase() == SafeBoxListModel::SP_Empty; }, kWait);
}

// The page's disk list has chosen the storage (the first page asks for it),
// and the list starts again, as the page's disk selector makes it.
bool storageChosen(BaseListModel& list)
{
    auto& m = static_cast<SambaListModel&>(list);
    QSignalSpy got(qobject_cast<DiskListModel*>(m.diskModel().value<QObject*>()), &DiskListModel::rGetDisk);
    m.fetchMore(QModelIndex());
    if (!got.wait(kWait))
        return false;
    m.refreshData();
    return true;
}

Kind kindOf(const QString& name);

// A Samba share's or a USB disk's folder (listed by name, paged by number),
// and the pictures grouped by day (paged by offset): no total from the device.
Kind outsideKindOf(const QString& name)
{
    if (name == QLatin1String("pictures by date")) {
        Kind k = kindOf(QStringLiteral("pictures")); // the same files and commands, in days
        k.make = [](ListTestKit&) -> BaseListModel* {
            auto* m = new GroupListModel;
            m->setModelType(Common::FT_Image);
            return m;
        };
        return k;
    }
    const bool usb = name == QLatin1String("USB folder");
    return {usb ? QStringLiteral("storage/usb") : QStringLiteral("storage/samba"),
            [usb](ListTestKit& kit) -> BaseListModel* {
                SambaListModel* m = usb ? new UsbListModel : new SambaListModel;
                m->setModelType(usb ? Common::FT_Usb : Common::FT_Samb);
                auto* disks = new DiskListModel(m);
                disks->setOperType(usb ? DiskListModel::OutsideStorages : DiskListModel::SambaShares);
                disks->setZr(kit.device());
                m->setDiskModel(QVariant::fromValue<QObject*>(disks));
                return m;
            },
            usb ? QStringLiteral("getUDiskPath") : QStringLiteral("getSambPath"), QStringLiteral("deleteFile"),
            nullptr, false, storageChosen, QStringLiteral("txt"), true};
}

// Another device user who shares files with the account.
const char* const kSharer = "zr-user-0002";

// Shares the files as the other user, the last one first: the share lists,
// last shared on top, then list them in the order given.
bool shareAll(ListTestKit& kit, const QStringList& rels)
{
    for (auto rel = rels.crbegin(); rel != rels.crend(); ++rel) {
        const QJsonObject body{{"deviceId", kit.m_sim.deviceId(0)}, {"path", "/" + *rel}, {"owner", kSharer}};
        if (kit.m_sim.control("usershare/add", body).value("code").toInt() != 1)
            return false;
    }
    return true;
}

// What another user shares: all shared files (the Share tab's first page),
// that user's own list, and a folder the user shares, opened. The copy is
// what the lists offer on files not the account's.
Kind shareKindOf(const QString& name)
{
    Kind k;
    k.dir = QStringLiteral("shared");
    k.deleteCommand = QStringLiteral("copyFilesUserToUser");
    k.copies = true;
    k.mark = shareAll;
    if (name == QLatin1String("shared folder")) {
        k.mark = nullptr; // its contents come with the folder
        k.make = [](ListTestKit& kit) -> BaseListModel* {
            auto* m = new ShareUserDirModel;
            m->setThumb(nullptr);
            m->setMy(kit.folderMap(QStringLiteral("shared")));
            return m;
        };
        k.pageCommand = QStringLiteral("getUserShareFilesForDir");
    } else if (name == QLatin1String("a user's shares")) {
        k.make = [](ListTestKit&) -> BaseListModel* {
            auto* m = new ShareUserFileModel;
            m->setThumb(nullptr);
            m->setAccessId(QString::fromLatin1(kSharer));
            return m;
        };
        k.pageCommand = QStringLiteral("getUserShareFile");
    } else {
        k.make = [](ListTestKit&) -> BaseListModel* {
            auto* m = new ShareAllUserFileModel;
            m->setThumb(nullptr);
            return m;
        };
        k.pageCommand = QStringLiteral("getShareFile");
    }
    return k;
}

// The copy's destination, "Copies" on the device.
ZrFolderInfo copiesFolder(ListTestKit& kit)
{
    ZrFolderInfo to;
    to.fid = kit.id(QStringLiteral("Copies"));
    to.name = QStringLiteral("Copies");
    to.serialNo = QStringLiteral("DISK-1");
    return to;
}

Kind kindOf(const QString& name)
{
    if (name.startsWith(QLatin1String("shared")) || name == QLatin1String("a user's shares"))
        return shareKindOf(name);
    if (name == QLatin1String("Samba folder") || name == QLatin1String("USB folder")
        || name == QLatin1String("pictures by date"))
        return outsideKindOf(name);
    if (name == QLatin1String("search")) {
        return {QStringLiteral("big"),
                [](ListTestKit&) {
                    auto* m = new FileListModel;
                    m->setKeyword(QStringLiteral("n"));
                    return m;
                },
                QStringLiteral("findFile2"), QStringLiteral("deleteDirOrFile"), nullptr, false, nullptr};
    }
    if (name == QLatin1String("group files")) {
        return {pubgroupkit::folderOf(s_group),
                [](ListTestKit&) {
                    auto* m = new PubFileListModel;
                    m->setThumb(nullptr);
                    PubGroup g;
                    g.gId = s_group;
                    g.gName = QStringLiteral("many");
                    g.diskSerial = QStringLiteral("DISK-1");
                    m->setGroupInfo(g.toJsonValue());
                    return m;
                },
                QStringLiteral("getPubFileList"), QStringLiteral("deletePubDirOrFile"), pinAll, false, nullptr};
    }
    if (name == QLatin1String("recycle bin")) {
        return {QStringLiteral("gone"),
                [](ListTestKit&) {
                    auto* m = new RecycleListModel;
                    m->setModelType(Common::FT_Recycle);
                    return m;
                },
                QStringLiteral("getRecycleList"), QStringLiteral("deleteRecycleFile"), intoBin, true, nullptr};
    }
    if (name == QLatin1String("safe box")) {
        return {QStringLiteral(".safebox"),
                [](ListTestKit& kit) -> BaseListModel* {
                    if (!boxPassword(kit))
                        return nullptr;
                    auto* m = new SafeBoxListModel;
                    m->setModelType(Common::FT_Safe);
                    return m;
                },
                QStringLiteral("getSafetyBoxList"), QStringLiteral("deleteDirOrFile"), nullptr, false, unlock};
    }
    if (name == QLatin1String("documents")) {
        return {QStringLiteral("docs"),
                [](ListTestKit&) {
                    auto* m = new DocListModel;
                    m->setModelType(Common::FT_Doc);
                    return m;
                },
                QStringLiteral("getDocForType"), QStringLiteral("deleteDirOrFile"), nullptr, false, nullptr};
    }
    if (name == QLatin1String("pictures")) {
        return {QStringLiteral("pics"),
                [](ListTestKit&) {
                    auto* m = new ComposeListModel;
                    m->setModelType(Common::FT_Image);
                    return m;
                },
                QStringLiteral("getFileFromClassForDate3"), QStringLiteral("deleteDirOrFile"), nullptr, false, nullptr,
                QStringLiteral("jpg")};
    }
    if (name == QLatin1String("label")) {
        return {QStringLiteral("tagged"),
                [](ListTestKit&) {
                    auto* m = new LabelListModel;
                    m->setModelType(Common::FT_Tag);
                    m->setMy(QVariantMap{{"id", QString::number(s_label)}, {"name", "many"}});
                    return m;
                },
                QStringLiteral("getFilePathForLabel2"), QStringLiteral("deleteDirOrFile"), labelAll, false, nullptr};
    }
    return {QStringLiteral("big"),
            [](ListTestKit& kit) {
                auto* m = new FileListModel;
                m->setMy(kit.folderMap(QStringLiteral("big")));
                return m;
            },
            QStringLiteral("getDirPath"), QStringLiteral("deleteDirOrFile"), nullptr, false, nullptr};
}

bool fetchingAll(const BaseListModel& m) { return m.property("fetchingAll").toBool(); }

} // namespace

class TestAllChanges : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init()
    {
        QVERIFY(m_kit.m_sim.releaseHeldReplies());
        QVERIFY(m_kit.reset());
    }

    void everyItemOnceUnderAChange_data();
    void everyItemOnceUnderAChange();
    void changeUnderTheReadingAgain_data();
    void changeUnderTheReadingAgain();
    void pageBringingHeldEntriesAddsNoRow();
    void keepsChangingIsSaidBeforeAnythingIsSent();
    void failedPageSaysAllStopped_data();
    void failedPageSaysAllStopped();
    void untickWhileGatheringIsKept();
    void partlyDoneDeleteSaysHowFarAndReadsAgain();
    void moveStoppedPartWayReadsAgain();

private:
    // n files in the kind's folder, each a second older than the one before:
    // listed newest first, they come in name order.
    bool fill(const Kind& k, int n);
    static QString nameOf(int i, const QString& ext = QStringLiteral("txt"))
    {
        return QStringLiteral("n%1.%2").arg(i, 3, 10, QLatin1Char('0')).arg(ext);
    }
    // The ids of the files the device holds in the kind's folder now.
    QSet<qint64> onDevice(const Kind& k);
    // The same by path, as attached storage names them.
    QHash<QString, qint64> pathsOnDevice(const Kind& k);
    // The ids the kind's deletes named, each as often as it was sent (paths
    // are looked up in paths, taken before the delete).
    QList<qint64> sentIds(const Kind& k, const QHash<QString, qint64>& paths);
    // The list as its page holds it, its first page in.
    std::unique_ptr<BaseListModel> shown(const Kind& k);
    // A folder of n files, shown.
    std::unique_ptr<BaseListModel> folderShown(int n)
    {
        const Kind k = kindOf(QStringLiteral("folder"));
        return fill(k, n) ? shown(k) : nullptr;
    }
    // Holds the kind's next page before the device lists it (hold's name).
    bool holdNextPage(const Kind& k, const QString& hold);
    // Holds each of the kind's next n pages, named h0, h1, ...
    bool holdPages(const Kind& k, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (!holdNextPage(k, QStringLiteral("h%1").arg(i)))
                return false;
        }
        return true;
    }
    bool waitHeld(const QString& hold)
    {
        return QTest::qWaitFor([&] { return m_kit.m_sim.heldReplies(hold) == 1; }, kWait);
    }
    // Another client's changes: a new file on top of the folder (the newest,
    // first by name too), and a file the list holds deleted.
    bool addOnTop(const Kind& k, const QString& name);
    bool deleteOne(const Kind& k, const QString& name);

    ListTestKit m_kit;
};

bool TestAllChanges::fill(const Kind& k, int n)
{
    const QDateTime newest = QDateTime::currentDateTimeUtc();
    QStringList rels;
    for (int i = 0; i < n; ++i) {
        rels << k.dir + "/" + nameOf(i, k.ext);
        if (!m_kit.write(rels.last()) || !m_kit.age(rels.last(), newest.addSecs(-i)))
            return false;
    }
    return !k.mark || k.mark(m_kit, rels);
}

QSet<qint64> TestAllChanges::onDevice(const Kind& k)
{
    QSet<qint64> out;
    if (k.bin) {
        for (const ZrFileInfo& f : binned(m_kit))
            out.insert(f.id);
        return out;
    }
    for (qint64 id : pathsOnDevice(k))
        out.insert(id);
    return out;
}

QHash<QString, qint64> TestAllChanges::pathsOnDevice(const Kind& k)
{
    QHash<QString, qint64> out;
    for (const QString& name : QDir(m_kit.root() + "/" + k.dir).entryList(QDir::Files))
        out.insert("/" + k.dir + "/" + name, m_kit.id(k.dir + "/" + name));
    return out;
}

QList<qint64> TestAllChanges::sentIds(const Kind& k, const QHash<QString, qint64>& paths)
{
    const QJsonArray sent = m_kit.sent(k.deleteCommand);
    if (!k.byPath)
        return numbersIn(sent);
    QList<qint64> out;
    for (const QJsonValue& r : sent) {
        const QByteArray body = r.toObject().value("body").toString().toUtf8();
        for (const QJsonValue& path : QJsonDocument::fromJson(body).object().value("fileNames").toArray())
            out << paths.value(path.toString(), -1);
    }
    return out;
}

std::unique_ptr<BaseListModel> TestAllChanges::shown(const Kind& k)
{
    std::unique_ptr<BaseListModel> m(k.make(m_kit));
    if (!m)
        return nullptr;
    m->setZr(m_kit.device());
    if (k.open && !k.open(*m))
        return nullptr;
    // As a view does: after a reload it pulls the first page again.
    BaseListModel* model = m.get();
    QObject::connect(model, &QAbstractItemModel::modelReset, model, [model] {
        QTimer::singleShot(0, model, [model] {
            if (model->canFetchMore(QModelIndex()))
                model->fetchMore(QModelIndex());
        });
    });
    m->fetchMore(QModelIndex());
    if (!QTest::qWaitFor([&] { return !m->isLoading() && m->rowCount() > 0; }, kWait))
        return nullptr;
    return m;
}

bool TestAllChanges::holdNextPage(const Kind& k, const QString& hold)
{
    DeviceSimFixture::Fault f;
    f.command = k.pageCommand;
    f.holdBefore = true;
    f.holdName = hold;
    return m_kit.m_sim.scriptFault(f);
}

bool TestAllChanges::addOnTop(const Kind& k, const QString& name)
{
    const QString rel = k.dir + "/" + name;
    return m_kit.write(rel) && m_kit.age(rel, QDateTime::currentDateTimeUtc().addSecs(60))
        && (!k.mark || k.mark(m_kit, {rel}));
}

bool TestAllChanges::deleteOne(const Kind& k, const QString& name)
{
    if (!k.bin)
        return QFile::remove(m_kit.root() + "/" + k.dir + "/" + name);
    QMap<int, qint64> ids;
    for (const ZrFileInfo& f : binned(m_kit)) {
        if (f.name == name)
            ids.insert(0, f.id);
    }
    const QVariantList r = asked(m_kit, &ZandorilDevice::rRecycleDeleteFile,
                                 [&](ZR_HANDLE h) { return ids.size() == 1 && m_kit.device()->recycleDeleteFile(h, ids); });
    return !r.isEmpty() && r.at(2).value<RecycleDeleteFileResp>().Success();
}

void TestAllChanges::everyItemOnceUnderAChange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("added");
    for (const char* kind : {"folder", "search", "group files", "recycle bin", "safe box", "label", "documents",
                             "pictures", "Samba folder", "USB folder", "pictures by date", "shared files",
                             "a user's shares", "shared folder"}) {
        QTest::addRow("%s, a file added on top", kind) << kind << true;
        QTest::addRow("%s, a listed file deleted", kind) << kind << false;
    }
}

// 130 files, the first page shown; select all, and the change lands while
// page 2 is on its way. Every file the device holds now is selected, once;
// the head box and the counts say so; the delete then sends each id once
// and empties the folder (the bin: its delete is for good); another user's
// shared files are copied, each once.
void TestAllChanges::everyItemOnceUnderAChange()
{
    QFETCH(QString, kind);
    QFETCH(bool, added);
    if (kind == QLatin1String("group files"))
        QVERIFY((s_group = pubgroupkit::createGroup(m_kit, QStringLiteral("many"))) != 0);
    if (kind == QLatin1String("label"))
        QVERIFY((s_label = newLabel(m_kit)) != 0);
    const Kind k = kindOf(kind);
    const int files = 2 * kPage + 10;
    QVERIFY(fill(k, files));
    std::unique_ptr<BaseListModel> list = shown(k);
    QVERIFY(list);
    BaseListModel& m = *list;
    QCOMPARE(idsOf(m).size(), kPage);
    Feedback feedback(&m);

    QVERIFY(holdNextPage(k, QStringLiteral("next")));
    m.allSelect();
    QVERIFY(waitHeld(QStringLiteral("next")));
    QVERIFY(added ? addOnTop(k, QStringLiteral("n-new.") + k.ext) : deleteOne(k, nameOf(10, k.ext)));
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("next")));
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && !m.isLoading(), kWait);

    const QHash<QString, qint64> paths = pathsOnDevice(k);
    const QSet<qint64> there = onDevice(k);
    QCOMPARE(there.size(), files + (added ? 1 : -1));
    const QList<qint64> ids = idsOf(m);
    const QSet<qint64> listed(ids.cbegin(), ids.cend());
    QVERIFY2(listed == there && ids.size() == there.size(),
             qPrintable(QStringLiteral("%1 rows: %2 listed twice, %3 on the device never listed, %4 listed but gone")
                            .arg(ids.size())
                            .arg(ids.size() - listed.size())
                            .arg((there - listed).size())
                            .arg((listed - there).size())));
    QCOMPARE(m.selectNum(), qint64(there.size()));
    QCOMPARE(k.byPath ? m.loadFileNum() : m.fileNum(), qint64(there.size()));
    QVERIFY2(m.isAll(), qPrintable(feedback.lastText()));
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QVERIFY(!k.copies || m_kit.mkdir(QStringLiteral("Copies")));
    m_kit.m_sim.clearRequests();
    feedback.clear();
    m.actOn(BaseModel::heldOf(m.selectionSnapshot()), [&] {
        if (k.copies)
            m.fileCopyTo(copiesFolder(m_kit).toJsonValue());
        else
            k.bin ? m.fileDeletePermanently() : m.fileDelete();
    });
    if (k.copies) {
        const QDir copies(m_kit.root() + QStringLiteral("/Copies"));
        QTRY_COMPARE_WITH_TIMEOUT(feedback.lastText(), QStringLiteral("Copy to success"), kWait);
        QCOMPARE(copies.entryList(QDir::Files).size(), there.size());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(onDevice(k).isEmpty(), kWait);
    }
    const QList<qint64> sent = sentIds(k, paths);
    for (qint64 id : there)
        QVERIFY2(sent.count(id) == 1, qPrintable(QString::number(id)));
    QTRY_COMPARE_WITH_TIMEOUT(idsOf(m).size(), k.copies ? there.size() : 0, kWait);
    QVERIFY2(feedback.lastLevel() != int(ToastError), qPrintable(feedback.lastText()));
}

void TestAllChanges::changeUnderTheReadingAgain_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"Samba folder", "USB folder", "pictures by date", "pictures"})
        QTest::newRow(kind) << kind;
}

// A list whose device gives no total, gathered whole; another client puts a
// file on top while page 2 of the reading again that is to confirm it is on
// its way (the page brings the last entry of page 1 again, the new file is
// above it). No entry is held twice, and "all" holds only for what the
// device holds now; else the user is told before anything is sent.
void TestAllChanges::changeUnderTheReadingAgain()
{
    QFETCH(QString, kind);
    const Kind k = kindOf(kind);
    const int files = 2 * kPage + 10;
    std::unique_ptr<BaseListModel> list = fill(k, files) ? shown(k) : nullptr;
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    // Pages 2 and 3 of the gathering, then pages 1 and 2 read again.
    constexpr int kHolds = 4;
    QVERIFY(holdPages(k, kHolds));
    m.allSelect();
    for (int i = 0; i < kHolds; ++i) {
        const QString hold = QStringLiteral("h%1").arg(i);
        QVERIFY2(waitHeld(hold), qPrintable(hold));
        if (i == kHolds - 1)
            QVERIFY(addOnTop(k, QStringLiteral("n-new.") + k.ext));
        QVERIFY(m_kit.m_sim.releaseHeldReplies(hold));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && !m.isLoading(), kWait);

    const QSet<qint64> there = onDevice(k);
    QCOMPARE(there.size(), files + 1);
    const QList<qint64> ids = idsOf(m);
    const QSet<qint64> listed(ids.cbegin(), ids.cend());
    QCOMPARE(listed.size(), ids.size());
    if (m.isAll()) {
        QVERIFY2(listed == there, qPrintable(QStringLiteral("%1 on the device never listed").arg((there - listed).size())));
        QCOMPARE(m.selectNum(), qint64(there.size()));
    } else {
        QCOMPARE(feedback.lastText(), QStringLiteral("The list changed while all its items were loading: %1 items are "
                                                     "selected. Check them before you act on them.")
                                          .arg(m.selectNum()));
    }
}

// Scrolling on after another client put a file on top: the entry the page
// brings again is no second row, and the next page asks on from where the
// device's listing is.
void TestAllChanges::pageBringingHeldEntriesAddsNoRow()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = folderShown(100);
    QVERIFY(list);
    auto& m = static_cast<FileListModel&>(*list);
    QVERIFY(addOnTop(k, QStringLiteral("n-new.txt")));
    m.fetchMore(QModelIndex());
    QTRY_VERIFY_WITH_TIMEOUT(!m.isLoading(), kWait);
    const QList<qint64> ids = idsOf(m);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), ids.size());
    QCOMPARE(ids.size(), 100); // the new file sits above the rows held: a refresh shows it
    QCOMPARE(m.fileNum(), qint64(101));
    QVERIFY(!m.canFetchMore(QModelIndex()));
    QCOMPARE(m_kit.lastBody(QStringLiteral("getDirPath")).value("offset").toInt(), kPage);
}

// A folder that changes at every gathering: gathered again a bounded number
// of times, then the user is told, before anything is sent, and the head box
// does not claim "all".
void TestAllChanges::keepsChangingIsSaidBeforeAnythingIsSent()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = folderShown(100);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    constexpr int kHolds = 8;
    QVERIFY(holdPages(k, kHolds));
    m_kit.m_sim.clearRequests();
    m.allSelect();
    int changes = 0;
    for (int i = 0; i < kHolds && fetchingAll(m); ++i) {
        const QString hold = QStringLiteral("h%1").arg(i);
        QVERIFY(QTest::qWaitFor([&] { return m_kit.m_sim.heldReplies(hold) == 1 || !fetchingAll(m); }, kWait));
        if (m_kit.m_sim.heldReplies(hold) == 1)
            QVERIFY(addOnTop(k, QStringLiteral("n-new%1.txt").arg(i)) && ++changes);
        QVERIFY(m_kit.m_sim.releaseHeldReplies(hold));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && !m.isLoading(), kWait);
    QVERIFY(changes > 1);
    const QString said = QStringLiteral("The list changed while all its items were loading: %1 of %2 items are "
                                        "selected. Check them before you act on them.")
                             .arg(m.selectNum())
                             .arg(m.fileNum());
    QCOMPARE(feedback.lastText(), said);
    QVERIFY(!m.isAll());
    // Three gatherings of two pages, the first one's first page shown before.
    QVERIFY(m_kit.sent(QStringLiteral("getDirPath")).size() <= 5);
    QCOMPARE(m_kit.sent(QStringLiteral("deleteDirOrFile")).size(), 0);
}

// Page 2 fails under select all: "all" ends with words that say so, with
// the device's reason and what is selected (a list with no device total
// cannot say of how many).
void TestAllChanges::failedPageSaysAllStopped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("folder") << "folder" << "Select all stopped: 60 of 99 items are selected. Disk asleep.";
    QTest::newRow("pictures") << "pictures" << "Select all stopped: 60 items are selected. Disk asleep.";
    QTest::newRow("Samba folder") << "Samba folder" << "Select all stopped: 60 items are selected. Disk asleep.";
    QTest::newRow("USB folder") << "USB folder" << "Select all stopped: 60 items are selected. Disk asleep.";
    QTest::newRow("pictures by date") << "pictures by date"
                                      << "Select all stopped: 60 items are selected. Disk asleep.";
}

void TestAllChanges::failedPageSaysAllStopped()
{
    QFETCH(QString, kind);
    QFETCH(QString, words);
    const Kind k = kindOf(kind);
    QVERIFY(fill(k, 99));
    std::unique_ptr<BaseListModel> list = shown(k);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    QVERIFY(m_kit.fail(k.pageCommand, 2001, QStringLiteral("disk asleep")));
    m.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && !m.isLoading(), kWait);
    QCOMPARE(m.selectNum(), qint64(kPage));
    QVERIFY(!m.isAll());
    QCOMPARE(feedback.lastText(), words);
    QCOMPARE(feedback.lastLevel(), int(ToastError));
}

// The user unticks a row while page 2 is on its way: "all" ends there, and
// the page that lands keeps what the user left ticked.
void TestAllChanges::untickWhileGatheringIsKept()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = folderShown(2 * kPage + 10);
    QVERIFY(list);
    BaseListModel& m = *list;
    QVERIFY(holdNextPage(k, QStringLiteral("next")));
    m.allSelect();
    QVERIFY(waitHeld(QStringLiteral("next")));
    m.multiSelect(3);
    QCOMPARE(m.selectNum(), qint64(kPage - 1));
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("next")));
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 2 * kPage, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!m.isLoading(), kWait);
    QCOMPARE(m.selectNum(), qint64(kPage - 1));
    for (int row = 0; row < kPage; ++row)
        QCOMPARE(m.selectedItems().contains(row), row != 3);
    QVERIFY(!m.isAll());
}

// 25 files selected, one of them deleted meanwhile by another client: the
// device takes the first batch of ten and refuses the second. The toast says
// how many went and how many did not, and the list then shows what the
// device holds.
void TestAllChanges::partlyDoneDeleteSaysHowFarAndReadsAgain()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = folderShown(25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    m.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && m.isAll(), kWait);
    const QVariant held = m.selectionSnapshot();
    QVERIFY(deleteOne(k, QStringLiteral("n015.txt")));
    m.actOn(BaseModel::heldOf(held), [&] { m.fileDelete(); });
    QTRY_COMPARE_WITH_TIMEOUT(feedback.lastLevel(), int(ToastError), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("10 of 25 items deleted, 15 not deleted (1004)."));
    QCOMPARE(m_kit.sent(QStringLiteral("deleteDirOrFile")).size(), 2); // the stop at a refused batch stays
    const QSet<qint64> there = onDevice(k);
    QTRY_VERIFY_WITH_TIMEOUT(!m.isLoading() && m.rowCount() == there.size(), kWait);
    const QList<qint64> ids = idsOf(m);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()), there);
    QCOMPARE(m.fileNum(), qint64(there.size()));
}

// Five files moved one by one; another client deleted the third meanwhile:
// the device moves two and refuses the third. The list then shows what the
// folder holds, not the two that went nor the one that is gone.
void TestAllChanges::moveStoppedPartWayReadsAgain()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = folderShown(5);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    QVERIFY(m_kit.mkdir(QStringLiteral("dest")));
    m.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && m.isAll(), kWait);
    const QVariant held = m.selectionSnapshot();
    QVERIFY(deleteOne(k, QStringLiteral("n002.txt")));
    ZrFolderInfo to;
    to.fid = m_kit.id(QStringLiteral("dest"));
    m.actOn(BaseModel::heldOf(held), [&] { m.fileMove(to.toJsonValue()); });
    QTRY_COMPARE_WITH_TIMEOUT(feedback.lastLevel(), int(ToastError), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("File not found."));
    QVERIFY(m_kit.exists(QStringLiteral("dest/n000.txt")) && m_kit.exists(QStringLiteral("dest/n001.txt")));
    const QSet<qint64> there = onDevice(k);
    QCOMPARE(there.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!m.isLoading() && m.rowCount() == there.size(), kWait);
    const QList<qint64> ids = idsOf(m);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()), there);
}

QTEST_MAIN(TestAllChanges)
#include "tst_allchanges.moc"
