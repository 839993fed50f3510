/*
 * Sends the changes a user makes in one folder of a group to the device and brings the rows into
 * line when the answers arrive. Each command carries this model's handle, and each answer slot
 * drops answers that are not its own before touching the overlay or rows. Answers to delete, move
 * and copy are offered to the batched action first through outcomeTook(); only those it does not
 * take are handled here. m_group and m_my supply the ids that are sent, so they have to be set
 * before a command is used.
 */
#include "pubfilebasemodel.h"
#include "models/file/destinationnames.h"

#include "storages/zandorildevice.h"
#include "types/zrfolderinfo.h"
#include "utils/logcategories.h"

#include <QtCore/QDateTime>

namespace {
// A change that leaves fewer rows than this of a longer folder reloads it.
constexpr int kReloadBelow = 30;
// The toast code of a delete done, as the folder list's.
constexpr int kDeleteDone = 100230;
constexpr int kCopying = 1;
// Kinds of the device's copy command: 3 from a public group.
constexpr int kFromGroup = 3;
// Icon and folder kinds of a group's folder as a destination.
constexpr int kGroupIcon = 5;
constexpr int kGroupFolder = 3;

// Where the extension of a file name starts, or -1: its last dot, when that is
// not the name's first character.
int extensionAt(const QString& name)
{
    // "a.tar.gz" gives 5, so only ".gz" counts as the extension; ".profile" has its dot at 0 and
    // gives -1.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : -1;
}
} // namespace

PubFileBaseModel::PubFileBaseModel(QObject* parent)
    : FileRowsModel(parent)
{
}

void PubFileBaseModel::bind(bool service)
{
    FileRowsModel::bind(service);
    ZandorilDevice* zr = device();
    // The answers below come from the device alone; for a thumbnail binding the base has already
    // done the work.
    if (!service || !zr)
        return;
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(zr, &ZandorilDevice::rModifyPubDirOrFile, this, &PubFileBaseModel::onModifyPubDirOrFile, how);
    connect(zr, &ZandorilDevice::rDeletePubDirOrFile, this, &PubFileBaseModel::onDeletePubDirOrFile, how);
    connect(zr, &ZandorilDevice::rMoviePubDirOrFile, this, &PubFileBaseModel::onMoviePubDirOrFile, how);
    connect(zr, &ZandorilDevice::rFileCopy, this, &PubFileBaseModel::onFileCopy, how);
    connect(zr, &ZandorilDevice::rCreatePubDir, this, &PubFileBaseModel::onCreatePubDir, how);
}

// Stores and announces the value even when it is unchanged; the rows held are neither sorted nor
// asked for again here.
void PubFileBaseModel::setIsSort(bool isSort)
{
    m_isSort = isSort;
    emit isSortChanged();
}

void PubFileBaseModel::setSortType(int sortType)
{
    m_sortType = sortType;
    emit sortTypeChanged();
}

void PubFileBaseModel::setMy(const QVariantMap& my)
{
    m_my.fromJSValue(my);
    emit myChanged();
    // parentModel() is built from m_my as well, so its bindings have to be told.
    emit parentChange();
}

void PubFileBaseModel::setGroupInfo(const QVariantMap& map)
{
    m_group.fromJsonValue(map);
    emit groupInfoChanged();
    // isAuth() and parentModel() both read m_group, so one new group map changes three properties.
    emit isAuthChanged();
    emit parentChange();
}

QVariantMap PubFileBaseModel::parentModel() const
{
    ZrFolderInfo folder;
    // Folder id 0 stands for the group's root, which is shown under the group's name and has an
    // empty path.
    const bool atRoot = m_my.id == 0;
    folder.fid = m_my.id;
    folder.name = atRoot ? m_group.gName : m_my.name;
    folder.filePath = atRoot ? QString() : m_my.filePath;
    folder.isDevice = false;
    folder.type = kGroupIcon;
    folder.diskType = kGroupFolder;
    folder.serialNo = m_group.diskSerial;
    folder.groupId = m_group.gId;
    // In group "Team" the root gives "/Team", and folder "b" with upPath "/a" gives "/Team/a/b".
    folder.upPath = QLatin1Char('/') + m_group.gName;
    if (!atRoot)
        folder.upPath += m_my.upPath + QLatin1Char('/') + m_my.name;
    const QVariantMap map = folder.toJsonValue();
    qCDebug(lcUi) << "parentModel:" << map;
    return map;
}

void PubFileBaseModel::openFileItem(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    // A copy is changed, so the row in the list keeps its own upPath.
    ZrFileInfo copy = m_rows.at(itemIndex);
    copy.mediaType();
    setCurrentSelected(itemIndex);
    // The path inside the group, without the group's name.
    copy.upPath = m_my.name.isEmpty() ? m_my.upPath : m_my.upPath + QLatin1Char('/') + m_my.name;
    // For row "c" in folder "b" with upPath "/a" the map carries "/a/b". The group's name stays
    // out because parentModel() puts it in front once such a map is set as my.
    emit openFolder(copy.toJSValue());
}

// "report.pdf" renamed to "summary" becomes "summary.pdf". A folder "v1.2" renamed to "v2" becomes
// just "v2", since a dot in a folder's name starts no extension.
QString PubFileBaseModel::renamedName(const ZrFileInfo& file, const QString& newName)
{
    const int dot = file.isFile ? extensionAt(file.name) : -1;
    return dot < 0 ? newName : newName + file.name.mid(dot);
}

// Cuts at the same dot from which renamedName() keeps the rest, so an unchanged offer gives the
// old name back: "report.pdf" offers "report" and is sent as "report.pdf". A snapshot without
// files gives an empty string.
QString PubFileBaseModel::editableName(const QVariant& held) const
{
    const QList<ZrFileInfo> files = heldOf(held).records<ZrFileInfo>();
    if (files.isEmpty())
        return QString();
    const ZrFileInfo& f = files.first();
    const int dot = f.isFile ? extensionAt(f.name) : -1;
    return dot < 0 ? f.name : f.name.left(dot);
}

void PubFileBaseModel::newFolder(QString name)
{
    // A blank name would make a folder nobody can see or type.
    if (name.trimmed().isEmpty() || !device())
        return;
    // Shown only after the checks, because without a command no answer would come to close it.
    showLoading();
    device()->createPubDir(handle(), m_group.gId, m_my.id, name, m_group.diskSerial, false);
}

void PubFileBaseModel::fileRename(QString newName)
{
    const QList<ZrFileInfo> picked = acting().files;
    if (picked.isEmpty() || newName.trimmed().isEmpty() || !device())
        return;
    const ZrFileInfo& file = picked.first();
    const QString name = renamedName(file, newName);
    qCDebug(lcUi) << "--------newName:" << name;
    showLoading();
    // Kept by id, not by row, because rows may have moved by the time onModifyPubDirOrFile() looks
    // for the file.
    m_renameId = file.id;
    device()->modifyPubDirOrFile(handle(), m_group.gId, m_renameId, name);
}

void PubFileBaseModel::fileDelete()
{
    if (acting().isEmpty() || !device())
        return;
    startDelete(
        keysOfIds(acting().items),
        [this](ZandorilDevice& zr, const BatchedAction::Items& keys) {
            // Taken anew at each send, so the ids match the very command whose answer will remove
            // them.
            m_deleteIds = idsOfKeys(keys).values();
            zr.deletePubDirOrFile(handle(), m_group.gId, m_deleteIds);
            return true;
        },
        [this](ZandorilDevice&) { showLoading(); });
}

QVariantList PubFileBaseModel::getSelectFolderIds()
{
    QVariantList ids;
    for (const ZrFileInfo& f : acting().files) {
        if (!f.isFile)
            ids << f.id;
    }
    return ids;
}

void PubFileBaseModel::fileMove(qint64 targetId, QString serialNo)
{
    Q_UNUSED(serialNo) // a move stays inside the group
    if (acting().isEmpty() || !device())
        return;
    const auto send = [this, targetId](const BatchedAction::Items& keys) {
        // The device is looked up at each send because the action may call this after fileMove()
        // has returned; false reports that nothing was sent.
        if (!device())
            return false;
        showLoading();
        device()->moviePubDirOrFile(handle(), m_group.gId, targetId, idsOfKeys(keys).values());
        return true;
    };
    batched().start(BatchedAction::Moved, keysOfIds(acting().items), send);
}

void PubFileBaseModel::fileCopyTo(QVariantMap folderMap)
{
    const FileSelection picked = acting();
    if (picked.isEmpty() || !device())
        return;
    ZrFolderInfo target;
    target.fromJsonValue(folderMap);
    // The target is captured by value, as the local one is gone once fileCopyTo() returns.
    const auto send = [this, target](const BatchedAction::Items& keys) {
        if (!device())
            return false;
        showLoading();
        device()->fileCopy(handle(), kFromGroup, target, m_group.gId, idsOfKeys(keys), QStringList());
        return true;
    };
    batched().start(BatchedAction::Copied, keysOfIds(picked.items), send, BatchedAction::StaysOnce,
                    DestinationNames::to(device(), target, picked.files, this));
}

// Closes the overlay on success too, which is why the create and rename answers do not close it
// themselves. True means the refusal has been reported and the caller must stop.
bool PubFileBaseModel::failed(const APIBase& resp)
{
    cancelLading();
    if (resp.Success())
        return false;
    notifyStatus(resp.code, QString::fromStdString(resp.message), ToastError);
    emit changeRefused();
    return true;
}

void PubFileBaseModel::onCreatePubDir(ZR_HANDLE handle, CreatePubDirResp resp)
{
    // isMine() has to come first: failed() would otherwise close this list's overlay and show a
    // toast for another list's answer.
    if (!isMine(handle, "PubFileBaseModel::onCreatePubDir") || failed(resp))
        return;
    ZrFileInfo folder;
    folder.newFolder(m_my.id, resp.dirName, resp.dirId);
    folder.groupId = m_group.gId;
    // The new folder goes on top without a reload. This shifts every row index by one, so the
    // selection is cleared below.
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.prepend(folder);
    endInsertRows();
    // The device lists it among the rows held: its next page starts one later.
    ++m_loadNum;
    singleSelect(-1);
    setFileNum(m_fileNum + 1);
    emit loadFileNumChanged();
}

void PubFileBaseModel::onModifyPubDirOrFile(ZR_HANDLE handle, APIBase resp, QString newFileName)
{
    if (!isMine(handle, "PubFileBaseModel::onModifyPubDirOrFile") || failed(resp))
        return;
    // If the row is no longer held, nothing is renamed here and only the selection is cleared.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).id == m_renameId) {
            m_rows[row].name = newFileName;
            emit dataChanged(index(row), index(row), {FileNameRole});
            break;
        }
    }
    singleSelect(-1);
}

void PubFileBaseModel::filesGone(const QList<qint64>& ids)
{
    // Ids that are not among the rows do not count, so the paging position and total drop only by
    // what was really removed.
    const int removed = removeIds(ids);
    // They left the device's listing too: its next page starts as many earlier.
    m_loadNum = qMax(0, m_loadNum - removed);
    dataCheck();
    singleSelect(-1);
    setFileNum(m_fileNum - removed);
    emit loadFileNumChanged();
    // With 40 of 100 files held, deleting 15 leaves 25 rows against a total of 85, so the list
    // reloads. A folder of 25 held in full does not reload after losing 5, since rows and total
    // both stand at 20.
    if (m_fileNum != m_rows.size() && m_rows.size() <= kReloadBelow)
        refreshData();
}

// Takes over the folder, group and sort of the given list without emitting their change signals. A
// list of another kind passes on only what the base copies.
void PubFileBaseModel::settleLike(const BaseListModel& shown)
{
    FileRowsModel::settleLike(shown);
    if (const auto* list = qobject_cast<const PubFileBaseModel*>(&shown)) {
        m_my = list->m_my;
        m_group = list->m_group;
        m_isSort = list->m_isSort;
        m_sortType = list->m_sortType;
    }
}

void PubFileBaseModel::onDeletePubDirOrFile(ZR_HANDLE handle, APIBase resp)
{
    if (!isMine(handle, "PubFileBaseModel::onDeletePubDirOrFile"))
        return;
    cancelLading();
    // The device checks every entry first: a refusal deleted none of them.
    const QString failure = QString::fromStdString(resp.message);
    // A running action gets the answer before failed() does, so a refusal it takes raises no
    // second toast from here.
    if (outcomeTook(BatchedAction::Answer::ofIds(resp, {}, {}, resp.code, failure).checkedFirst()) || failed(resp))
        return;
    filesGone(m_deleteIds);
    // Said as a folder's delete says it.
    notifyStatus(kDeleteDone, tr("Operation Successfully."), ToastSuccess);
}

bool PubFileBaseModel::outcomeTook(const BatchedAction::Answer& answer)
{
    // False leaves the whole answer to the calling slot. When the action takes it, failed() is not
    // reached, so changeRefused is emitted here.
    if (!batched().answered(answer))
        return false;
    if (answer.refused)
        emit changeRefused();
    return true;
}

void PubFileBaseModel::onMoviePubDirOrFile(ZR_HANDLE handle, APIBase resp, QList<qint64> rmFileIds)
{
    if (!isMine(handle, "PubFileBaseModel::onMoviePubDirOrFile"))
        return;
    cancelLading();
    // One entry at a time: the answer names those moved before a refusal.
    QMap<int, qint64> moved;
    // The size is read before the insert, so the ids are numbered from 0 in the answer's order: 70
    // and 71 become 0 to 70 and 1 to 71.
    for (qint64 id : qAsConst(rmFileIds))
        moved.insert(moved.size(), id);
    if (outcomeTook(BatchedAction::Answer::ofIds(resp, {}, moved, resp.code, QString::fromStdString(resp.message))))
        return;
    if (!failed(resp)) {
        filesGone(rmFileIds);
        return;
    }
    // What moved before the failure has left this folder; the rest stays.
    removeIds(rmFileIds);
    singleSelect(-1);
}

void PubFileBaseModel::onFileCopy(ZR_HANDLE handle, APIBase resp)
{
    if (!isMine(handle, "PubFileBaseModel::onFileCopy"))
        return;
    // Closed before the outcome is worked out, because an answer the action takes returns early.
    cancelLading();
    // What the device did of a refused copy is read at its destination.
    const QString failure = QString::fromStdString(resp.message);
    if (outcomeTook(BatchedAction::Answer::ofIds(resp, {}, {}, resp.code, failure)) || failed(resp))
        return;
    // A copy takes nothing out of this folder, so the rows, total and paging position stay and
    // only the selection is dropped.
    notifyStatus(kCopying, tr("Copying file"), ToastInfo);
    singleSelect(-1);
}
