#pragma once

// Lists of every kind against real folders of the test device server, and
// another client's changes made there while a list pages or acts: the kinds
// (where a list's files lie, how its page makes it, the commands of its pages
// and of its delete) and the folder shaped, shown, held and changed.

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
#include "models/share/sharealluserfilemodel.h"
#include "models/share/shareuserdirmodel.h"
#include "models/share/shareuserfilemodel.h"
#include "types/zrfolderinfo.h"
#include "utils/utils.h"

#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace changing {


constexpr int kWait = 20000;
constexpr int kPage = 60;

inline int s_group = 0;
inline qint64 s_label = 0;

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
inline QVariantList asked(ListTestKit& kit, void (Owner::*answer)(Args...), const std::function<bool(ZR_HANDLE)>& call)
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

inline bool pinAll(ListTestKit& kit, const QStringList& rels)
{
    for (const QString& rel : rels) {
        if (!pubgroupkit::pin(kit, rel))
            return false;
    }
    return true;
}

// The ids of rels keyed by their place, as the device service's batched
// calls take them.
inline QMap<int, qint64> keyedIds(ListTestKit& kit, const QStringList& rels)
{
    QMap<int, qint64> out;
    for (qint64 id : kit.ids(rels))
        out.insert(out.size(), id);
    return out;
}

inline bool labelAll(ListTestKit& kit, const QStringList& rels)
{
    const QMap<int, qint64> ids = keyedIds(kit, rels);
    const QVariantList r = asked(kit, &ZandorilDevice::rLabelRelate,
                                 [&](ZR_HANDLE h) {
                                     return ids.size() == rels.size() && kit.device()->labelRelate(h, ids, {int(s_label)});
                                 });
    return !r.isEmpty() && r.at(3).value<RelateLabelResp>().Success();
}

inline qint64 newLabel(ListTestKit& kit, const QString& name = QStringLiteral("many"))
{
    const QVariantList r = asked(kit, &ZandorilDevice::rLabelCreate,
                                 [&](ZR_HANDLE h) { return kit.device()->labelCreate(h, name); });
    return r.isEmpty() ? 0 : r.at(2).value<CreateLabelResp>().labelId;
}

// The recycle bin as the device lists it, last deleted first.
inline QList<ZrFileInfo> binned(ListTestKit& kit)
{
    const QVariantList r = asked(kit, &ZandorilDevice::rRecycleFilelist,
                                 [&](ZR_HANDLE h) { return kit.device()->getRecycleFilelist(h, 1, 1000); });
    return r.isEmpty() ? QList<ZrFileInfo>() : r.at(1).value<GetRecycleListResp>().list;
}

// Deletes the files into the bin, the last one first: the bin then lists
// them in the order given.
inline bool intoBin(ListTestKit& kit, const QStringList& rels)
{
    QStringList lastFirst;
    for (auto rel = rels.crbegin(); rel != rels.crend(); ++rel)
        lastFirst << *rel;
    const QMap<int, qint64> ids = keyedIds(kit, lastFirst);
    const QVariantList r = asked(kit, &ZandorilDevice::rFileDelete,
                                 [&](ZR_HANDLE h) { return ids.size() == rels.size() && kit.device()->fileDelete(h, ids, false); });
    return !r.isEmpty() && r.at(2).value<DeleteDirOrFileResp>().Success();
}

// The device's safe box has the password, as a user set it before.
inline bool boxPassword(ListTestKit& kit)
{
    QString pass = QStringLiteral("123456");
    const QJsonObject body{{"deviceId", kit.m_sim.deviceId(0)}, {"password", Utils::getSha1(pass)}};
    return kit.m_sim.control("safebox/password", body).value("code").toInt() == 1;
}

// The top of the safe box asks for the password once it knows the box has
// one; the right one opens it.
inline bool unlock(BaseListModel& list)
{
    auto& box = static_cast<SafeBoxListModel&>(list);
    if (!QTest::qWaitFor([&] { return box.safePhase() == SafeBoxListModel::SP_Verify; }, kWait))
        return false;
    box.safeAuthPassword(QStringLiteral("123456"));
    return QTest::qWaitFor([&] { return box.safePhase() == SafeBoxListModel::SP_Empty; }, kWait);
}

// The page's disk list has chosen the storage (the first page asks for it),
// and the list starts again, as the page's disk selector makes it.
inline bool storageChosen(BaseListModel& list)
{
    auto& m = static_cast<SambaListModel&>(list);
    QSignalSpy got(qobject_cast<DiskListModel*>(m.diskModel().value<QObject*>()), &DiskListModel::rGetDisk);
    m.fetchMore(QModelIndex());
    if (!got.wait(kWait))
        return false;
    m.refreshData();
    return true;
}

inline Kind kindOf(const QString& name);

// A Samba share's or a USB disk's folder (listed by name, paged by number),
// and the pictures grouped by day (paged by offset): no total from the device.
inline Kind outsideKindOf(const QString& name)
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
inline const char* const kSharer = "zr-user-0002";

// Shares the files as the other user, the last one first: the share lists,
// last shared on top, then list them in the order given.
inline bool shareAll(ListTestKit& kit, const QStringList& rels)
{
    for (auto rel = rels.crbegin(); rel != rels.crend(); ++rel) {
        const QJsonObject body{{"deviceId", kit.m_sim.deviceId(0)}, {"path", "/" + *rel}, {"owner", kSharer}};
        if (kit.m_sim.control("usershare/add", body).value("code").toInt() != 1)
            return false;
    }
    return true;
}

// The account's own shares: its delete deletes the files.
inline bool shareOwn(ListTestKit& kit, const QStringList& rels)
{
    for (auto rel = rels.crbegin(); rel != rels.crend(); ++rel) {
        const QJsonObject body{{"deviceId", kit.m_sim.deviceId(0)}, {"path", "/" + *rel}, {"owner", kit.m_sim.accessId()}};
        if (kit.m_sim.control("usershare/add", body).value("code").toInt() != 1)
            return false;
    }
    return true;
}

// What another user shares: all shared files (the Share tab's first page),
// that user's own list, and a folder the user shares, opened. The copy is
// what the lists offer on files not the account's.
inline Kind shareKindOf(const QString& name)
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
inline ZrFolderInfo copiesFolder(ListTestKit& kit)
{
    ZrFolderInfo to;
    to.fid = kit.id(QStringLiteral("Copies"));
    to.name = QStringLiteral("Copies");
    to.serialNo = QStringLiteral("DISK-1");
    return to;
}

inline Kind kindOf(const QString& name)
{
    if (name.startsWith(QLatin1String("shared")) || name == QLatin1String("a user's shares"))
        return shareKindOf(name);
    // The account's own shares: its delete deletes the files.
    if (name == QLatin1String("my shares")) {
        Kind k = shareKindOf(QStringLiteral("a user's shares"));
        k.deleteCommand = QStringLiteral("deleteDirOrFile");
        k.copies = false;
        k.mark = shareOwn;
        k.make = [](ListTestKit& kit) -> BaseListModel* {
            auto* m = new ShareUserFileModel;
            m->setThumb(nullptr);
            m->setAccessId(kit.m_sim.accessId());
            return m;
        };
        return k;
    }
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
                [](ListTestKit&) -> BaseListModel* { return groupFilesList(s_group); },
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

inline bool fetchingAll(const BaseListModel& m) { return m.property("fetchingAll").toBool(); }

// The test device server with a session, and the kinds' folders shaped and
// changed as another client does.
class ChangingLists {
public:
protected:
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
    // The kind's list of n files, shown, with every item chosen by select all.
    std::unique_ptr<BaseListModel> allChosen(const Kind& k, int n)
    {
        std::unique_ptr<BaseListModel> list = fill(k, n) ? shown(k) : nullptr;
        if (!list)
            return nullptr;
        list->allSelect();
        if (!QTest::qWaitFor([&] { return !fetchingAll(*list) && !list->isLoading(); }, kWait) || !list->isAll())
            return nullptr;
        return list;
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

    // The folder a copy to "USB", "Samba" (a share's root, by its serial or
    // picked), "Samba folder" (picked), "disk" or "group" goes into, made;
    // empty when it could not be.
    QString copyFolder(const QString& to);
    // Copies the chosen files of m into dest, a folder made by copyFolder.
    void copyInto(BaseListModel& m, const QVariant& held, const QString& to, const QString& dest);
    // The command a copy of device files to there sends.
    static QString copyCommand(const QString& to)
    {
        return to == QLatin1String("USB")      ? QStringLiteral("copyDeviceToPeripheral")
            : to.startsWith(QLatin1String("Samba")) ? QStringLiteral("copyToSamb")
            : to == QLatin1String("group")          ? QStringLiteral("movieFileToPub")
                                                    : QStringLiteral("copyFilesUserToUser");
    }
    // The device copies in order, stopping at a file it does not find, or
    // checks every file first.
    bool copiesInOrder(bool on)
    {
        const QJsonObject order{{"deviceId", m_kit.m_sim.deviceId(0)}, {"on", on}};
        return m_kit.m_sim.control(QStringLiteral("device/copiesInOrder"), order).value("code").toInt() == 1;
    }

    // Every file of the kind's folder a favourite, as another client makes it.
    bool favourAll(const Kind& k)
    {
        QMap<int, qint64> ids;
        for (qint64 id : onDevice(k))
            ids.insert(ids.size(), id);
        const QVariantList r = asked(m_kit, &ZandorilDevice::rFileCollect,
                                     [&](ZR_HANDLE h) { return m_kit.device()->fileCollect(h, ids, true); });
        return !r.isEmpty() && r.at(3).value<MyLoveResp>().Success();
    }

    // The table of everyItemOnce(): the kinds, each with a file added on top
    // and with a listed file deleted.
    static void addChanges(const std::vector<const char*>& kinds)
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("added");
        for (const char* kind : kinds) {
            QTest::addRow("%s, a file added on top", kind) << kind << true;
            QTest::addRow("%s, a listed file deleted", kind) << kind << false;
        }
    }
    void everyItemOnce();

    ListTestKit m_kit;
};

inline QString ChangingLists::copyFolder(const QString& to)
{
    if (to == QLatin1String("group")) {
        if (s_group == 0 && (s_group = pubgroupkit::createGroup(m_kit, QStringLiteral("many"))) == 0)
            return QString();
        const QString dest = pubgroupkit::folderOf(s_group) + QStringLiteral("/dest");
        return m_kit.mkdir(dest) && pubgroupkit::pin(m_kit, dest) ? dest : QString();
    }
    const QString dest = to == QLatin1String("USB")   ? QStringLiteral("storage/usb/dest")
        : to == QLatin1String("Samba folder picked") ? QStringLiteral("storage/samba/dest")
        : to.startsWith(QLatin1String("Samba"))      ? QStringLiteral("storage/samba")
                                                     : QStringLiteral("Copies");
    return m_kit.mkdir(dest) ? dest : QString();
}

inline void ChangingLists::copyInto(BaseListModel& m, const QVariant& held, const QString& to, const QString& dest)
{
    ZrFolderInfo folder = copiesFolder(m_kit);
    if (to == QLatin1String("group")) {
        folder.fid = m_kit.id(dest);
        folder.name = QStringLiteral("dest");
        folder.groupId = s_group;
        folder.diskType = ZrFolderInfo::GroupKind;
    } else if (to.endsWith(QLatin1String("picked"))) { // a share, or its folder, as the picker gives it
        folder.fid = 0;
        folder.name = dest.section(QLatin1Char('/'), -1);
        folder.serialNo = QStringLiteral("SMB-") + m_kit.m_sim.deviceId(0);
        folder.filePath = "/" + dest;
        folder.diskType = ZrFolderInfo::SambaKind;
    }
    m.actOn(BaseModel::heldOf(held), [&] {
        if (to == QLatin1String("USB"))
            m.fileCopyTo2(2, "/" + dest);
        else if (to == QLatin1String("Samba")) // the root of the share its serial names
            m.fileCopyTo2(3, QStringLiteral("SMB-") + m_kit.m_sim.deviceId(0));
        else
            m.fileCopyTo(folder.toJsonValue());
    });
}

inline bool ChangingLists::fill(const Kind& k, int n)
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

inline QSet<qint64> ChangingLists::onDevice(const Kind& k)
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

inline QHash<QString, qint64> ChangingLists::pathsOnDevice(const Kind& k)
{
    QStringList rels;
    for (const QString& name : QDir(m_kit.root() + "/" + k.dir).entryList(QDir::Files))
        rels << k.dir + "/" + name;
    const QList<qint64> ids = m_kit.ids(rels);
    QHash<QString, qint64> out;
    for (int i = 0; i < rels.size(); ++i)
        out.insert("/" + rels.at(i), ids.value(i, 0));
    return out;
}

inline QList<qint64> ChangingLists::sentIds(const Kind& k, const QHash<QString, qint64>& paths)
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

inline std::unique_ptr<BaseListModel> ChangingLists::shown(const Kind& k)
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

inline bool ChangingLists::holdNextPage(const Kind& k, const QString& hold)
{
    DeviceSimFixture::Fault f;
    f.command = k.pageCommand;
    f.holdBefore = true;
    f.holdName = hold;
    return m_kit.m_sim.scriptFault(f);
}

inline bool ChangingLists::addOnTop(const Kind& k, const QString& name)
{
    const QString rel = k.dir + "/" + name;
    return m_kit.write(rel) && m_kit.age(rel, QDateTime::currentDateTimeUtc().addSecs(60))
        && (!k.mark || k.mark(m_kit, {rel}));
}

inline bool ChangingLists::deleteOne(const Kind& k, const QString& name)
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

// A test of lists changing under "select all": the server and the session
// started once, each function on an empty device with no reply held, and
// everyItemOnce() over the kinds the test names.
class ChangingListsTest : public QObject, public ChangingLists {
    Q_OBJECT

public:
    explicit ChangingListsTest(std::vector<const char*> kinds)
        : m_kinds(std::move(kinds))
    {
    }

private slots:
    void initTestCase() { m_kit.begin(); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init() { m_kit.ready(); }

    void everyItemOnceUnderAChange_data() { addChanges(m_kinds); }
    void everyItemOnceUnderAChange() { everyItemOnce(); }

private:
    std::vector<const char*> m_kinds;
};

// 130 files, the first page shown; select all, and the change lands while
// page 2 is on its way. Every file the device holds now is selected, once;
// the head box and the counts say so; the delete then sends each id once
// and empties the folder (the bin: its delete is for good); another user's
// shared files are copied, each once.
inline void ChangingLists::everyItemOnce()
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

} // namespace changing
