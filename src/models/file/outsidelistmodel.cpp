/*
 * Lists Samba shares followed by outside folders as one set of rows with at most one chosen.
 * resetData empties the list and starts a chain: the shares are asked for first, and their answer,
 * good or bad, leads on to the outside folders, whose answer ends the reading. The choice made
 * before the reset is held in m_before and looked for again as rows arrive, by identity and not by
 * row number. Each way the chain can end goes through readingDone, which drops what was held.
 */
#include "outsidelistmodel.h"

#include "storages/zandorildevice.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

OutsideListModel::OutsideListModel(QObject* parent)
    : BaseModel(parent)
{
}

ZandorilDevice* OutsideListModel::device() const
{
    // Null when no device is set, when it has been destroyed, or when the object is of another
    // type.
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

int OutsideListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant OutsideListModel::data(const QModelIndex& index, int role) const
{
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const DiskInfo& d = m_rows.at(index.row());
    switch (role) {
    case DiskNameRole:
        return d.name;
    case DiskIconRole:
        return d.dataType == 2 ? QStringLiteral("qrc:/compoments/base/Image/fileType/type_usb@2x.png")
                               : QStringLiteral("qrc:/compoments/base/Image/fileType/type_samba@2x.png");
    case DiskSizeRole:
        return Utils::fileSizeFormat(d.userdCapacity) + QStringLiteral(" / ") + Utils::fileSizeFormat(d.capacity);
    case SelectedRole:
        return index.row() == m_chosen;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> OutsideListModel::roleNames() const
{
    QHash<int, QByteArray> names = BaseModel::roleNames();
    names.insert(DiskNameRole, "$DiskName");
    names.insert(DiskIconRole, "$DiskIcon");
    names.insert(DiskSizeRole, "$DiskSize");
    names.insert(SelectedRole, "$Selected");
    return names;
}

void OutsideListModel::setZr(QObject* zr)
{
    m_zr = zr;
    if (ZandorilDevice* service = device()) {
        // UniqueConnection keeps a device that is set twice from delivering each answer twice,
        // which would append the outside rows twice.
        const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
        connect(service, &ZandorilDevice::rOutsideDir, this, &OutsideListModel::onOutsideDir, how);
        connect(service, &ZandorilDevice::rSambDisks, this, &OutsideListModel::onSambDisks, how);
    }
    emit zrChanged();
}

void OutsideListModel::resetData()
{
    // Answers to a reading still under way are not this one's, nor is its wait.
    moveOn();
    cancelLading();
    // A reading started before the last one ended keeps what was chosen then.
    const HeldSelection now = selectionNow();
    // This must come before the rows are cleared, since the identity is read from them.
    if (!now.isEmpty())
        m_before = now;
    beginResetModel();
    m_rows.clear();
    m_chosen = -1;
    endResetModel();
    emit isCheckChanged();
    getSambDisks();
}

QVariantMap OutsideListModel::get()
{
    if (m_chosen < 0 || m_chosen >= m_rows.size())
        return QVariantMap();
    return m_rows.at(m_chosen).toSelectedMap();
}

void OutsideListModel::singleSelect(int itemIndex)
{
    if (itemIndex < 0 || itemIndex >= m_rows.size())
        return;
    setChosen(itemIndex);
}

void OutsideListModel::setChosen(int row)
{
    const int before = m_chosen;
    m_chosen = row;
    // The old row is announced only if it still exists and differs from the new one, so choosing
    // the same row again repaints it once.
    if (before >= 0 && before < m_rows.size() && before != row)
        emit dataChanged(index(before), index(before), {SelectedRole});
    if (row >= 0)
        emit dataChanged(index(row), index(row), {SelectedRole});
    emit isCheckChanged();
}

HeldSelection OutsideListModel::selectionNow() const
{
    HeldSelection now;
    if (m_chosen >= 0 && m_chosen < m_rows.size())
        now.add(m_chosen, idOfRow(m_chosen));
    return now;
}

QVariant OutsideListModel::idOfRow(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const DiskInfo& d = m_rows.at(row);
    // The kind is part of the identity, so a share and an outside folder with the same serialNo
    // text stay apart: "3:X" and "2:X".
    return QStringLiteral("%1:%2").arg(d.dataType).arg(d.serialNo);
}

void OutsideListModel::selectRows(const QList<int>& rows)
{
    setChosen(rows.isEmpty() ? -1 : rows.first());
}

void OutsideListModel::chooseAgain()
{
    if (m_chosen < 0 && !m_before.isEmpty())
        selectAgain(m_before);
}

void OutsideListModel::readingDone()
{
    chooseAgain();
    m_before = HeldSelection();
}

void OutsideListModel::getSambDisks()
{
    emit sg_showLoading();
    ZandorilDevice* zr = device();
    // When the request cannot go out, no answer will come to carry the chain on, so the outside
    // folders are asked for at once.
    if (!zr || !zr->getSambDisks(handle()))
        getOutsideDir();
}

void OutsideListModel::onSambDisks(ZR_HANDLE handle, GetSamDisksResp rsp)
{
    if (!isMine(handle, __func__))
        return;
    if (rsp.Success() && !rsp.list.isEmpty()) {
        QList<DiskInfo> rows;
        for (const SambInfo& s : rsp.list) {
            DiskInfo d;
            d.dataType = 3;
            d.name = s.name;
            d.serialNo = s.serialNo;
            d.internalPath = s.serialNo;
            d.capacity = s.totalSpace;
            // Used space is derived from total and free: 1000 in total with 400 free gives 600.
            d.userdCapacity = s.totalSpace - s.freeSpace;
            d.diskType = 0;
            rows.append(d);
        }
        beginResetModel();
        m_rows = rows;
        m_chosen = -1;
        endResetModel();
        // m_before is kept here, because the storage chosen earlier may be an outside folder that
        // is yet to be listed.
        chooseAgain();
    }
    getOutsideDir();
}

void OutsideListModel::getOutsideDir()
{
    ZandorilDevice* zr = device();
    if (zr && zr->getOutsideDir(handle(), QString()))
        return;
    // No answer will follow, so the reading is closed here; shares already listed stay, and the
    // notice appears only over an empty list.
    readingDone();
    emit sg_cancelLading();
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("Network Error"); });
}

void OutsideListModel::onOutsideDir(ZR_HANDLE handle, OutsidedirResp rsp)
{
    if (!isMine(handle, __func__))
        return;
    emit sg_cancelLading();
    if (rsp.Failed()) {
        readingDone();
        if (m_rows.isEmpty())
            setDefaultState(DS_Empty, QString::fromStdString(rsp.message));
        return;
    }
    if (!rsp.list.isEmpty()) {
        // The last row is inclusive: 3 folders after 2 shares take rows 2 to 4. An empty answer is
        // kept out above, as its range would end before it starts. Appending leaves the row number
        // of a chosen share valid.
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + rsp.list.size() - 1);
        for (const ZrFolderInfo& f : rsp.list) {
            DiskInfo d;
            d.dataType = 2;
            d.name = f.name;
            d.serialNo = f.filePath;
            d.internalPath = f.filePath;
            d.capacity = f.totalCapacity;
            d.userdCapacity = f.totalCapacity - f.freeCapacity;
            d.diskType = f.type;
            m_rows.append(d);
        }
        endInsertRows();
    }
    // Only after endInsertRows, so that the new folders can be found and chosen again.
    readingDone();
    dataCheck();
}

void OutsideListModel::dataCheck()
{
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No peripheral"); });
    else
        setDefaultState(DS_Normal, QString());
}
