/*
 * Serves download tasks to a view, keeps a selection of them and sends commands on them to the
 * device. A derived list passes its role numbers to the constructor, answers the remaining roles
 * in taskData and fills m_rows itself. Command answers run through answered, which ends the
 * loading display and, on success, reads the list again. Selection changes made here end in
 * selectionChanged, so m_gathering, the rows and the counts are told together.
 */
#include "smartdownbasemodel.h"

#include "storages/zandorildevice.h"
#include "types/zrfolderinfo.h"
#include "utils/common.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QFileInfo>

SmartDownBaseModel::SmartDownBaseModel(const TaskRoles& roles, QObject* parent)
    : BaseModel(parent)
    , m_roles(roles)
{
    // The two connections form a chain: a change in m_gathering's fetching emits
    // fetchingAllChanged, which in turn emits isAllChanged, so a bound isAll is read again.
    connect(&m_gathering, &AllGathering::fetchingChanged, this, &BaseModel::fetchingAllChanged);
    connect(this, &BaseModel::fetchingAllChanged, this, &SmartDownBaseModel::isAllChanged);
}

ZandorilDevice* SmartDownBaseModel::device() const
{
    return qobject_cast<ZandorilDevice*>(m_zr.data());
}

int SmartDownBaseModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant SmartDownBaseModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !inList(index.row()))
        return QVariant();
    const SmartDownInfo& task = m_rows.at(index.row());
    // Compared one by one because m_roles is filled at run time, while case labels need constants.
    // A number that matches none of the five goes to taskData.
    if (role == m_roles.icon)
        return iconOf(task);
    if (role == m_roles.name)
        return task.fileName;
    if (role == m_roles.size)
        return Utils::fileSizeFormat(task.size);
    if (role == m_roles.status)
        return task.status;
    if (role == m_roles.selected)
        return m_selected.contains(index.row());
    return taskData(task, role);
}

QHash<int, QByteArray> SmartDownBaseModel::roleNames() const
{
    return {
        { m_roles.icon, "$FileIcon" },
        { m_roles.name, "$FileName" },
        { m_roles.size, "$FileSize" },
        { m_roles.status, "$Status" },
        { m_roles.selected, "$Selected" },
    };
}

void SmartDownBaseModel::setZr(QObject* zr)
{
    m_zr = zr;
    emit zrChanged();
    // An object that is not a ZandorilDevice, or null, still becomes the property's value, but
    // nothing is connected.
    ZandorilDevice* service = device();
    if (!service)
        return;
    // Setting the same service again must not connect twice, or one answer would run its slot
    // twice. The slot is virtual, so the call lands in the derived list's override.
    connect(service, &ZandorilDevice::rBtGetTaskList, this, &SmartDownBaseModel::onBtGetTaskList,
            Qt::UniqueConnection);
    connect(service, &ZandorilDevice::rBtAddTask, this, &SmartDownBaseModel::onBtAddTask, Qt::UniqueConnection);
    connect(service, &ZandorilDevice::rBtOperateTask, this, &SmartDownBaseModel::onBtOperateTask,
            Qt::UniqueConnection);
    connect(service, &ZandorilDevice::rBtDeleteTask, this, &SmartDownBaseModel::onBtDeleteTask, Qt::UniqueConnection);
}

int SmartDownBaseModel::iconOf(const SmartDownInfo& task)
{
    // Other tasks go by the last extension of their name: "film.mkv" is looked up as "mkv",
    // "a.tar.gz" as "gz".
    if (task.isFile == 0)
        return Common::MT_Folder;
    return int(Utils::getMediaType(QFileInfo(task.fileName).suffix()));
}

QString SmartDownBaseModel::statusTextOf(int status)
{
    switch (status) {
    case 0: return tr("Waiting");
    case 1: return tr("Download BT");
    case 3: return tr("Pause");
    case 4: return tr("Moving");
    default: return tr("Finish");
    }
}

QString SmartDownBaseModel::exceptionTextOf(int exception)
{
    // Codes 1 to 9 name a failure; every other number, 0 included, reads as Finish.
    switch (exception) {
    case 1: return tr("Network exception");
    case 2: return tr("Download BT Failed");
    case 3: return tr("Capacity is not enough");
    case 4: return tr("Download failed");
    case 5: return tr("Move failed");
    case 6: return tr("Path failed");
    case 7: return tr("No copyright");
    case 8: return tr("No resources");
    case 9: return tr("Connect failed");
    default: return tr("Finish");
    }
}

void SmartDownBaseModel::emitCounts()
{
    emit fileNumChanged();
    emit isAllChanged();
    emit selectNumChanged();
    emit isCheckChanged();
}

void SmartDownBaseModel::emptyCheck()
{
    // Judges by the rows held now, so it has to run after m_rows has taken its new content.
    if (m_rows.isEmpty())
        setDefaultState(DS_Empty, [] { return tr("No File"); });
    else
        setDefaultState(DS_Normal, QString());
}

// A failed list: a toast over rows, else the error placeholder.
void SmartDownBaseModel::failed(const APIBase& reply)
{
    const QString message = QString::fromStdString(reply.message);
    if (m_rows.isEmpty())
        setDefaultState(DS_Error, message);
    else
        notifyStatus(reply.code, message, ToastError);
}

bool SmartDownBaseModel::operate(int operate, int scope, const QString& downId, bool isDeleteFile)
{
    ZandorilDevice* zr = device();
    // Checked before showLoading: the loading display is ended by the device's answer, and without
    // a service none would come.
    if (!zr)
        return false;
    showLoading();
    zr->btOperateTask(handle(), operate, scope, downId, isDeleteFile);
    return true;
}

bool SmartDownBaseModel::deleteTasks(const QStringList& downIds, bool isDeleteFile)
{
    ZandorilDevice* zr = device();
    // An empty list of ids sends no command and shows no loading.
    if (!zr || downIds.isEmpty())
        return false;
    showLoading();
    zr->btDeleteTask(handle(), downIds, isDeleteFile);
    return true;
}

void SmartDownBaseModel::selectionChanged(int first, int last)
{
    // Comes before the signals, since isAllChanged makes bindings read isAll, whose value comes
    // from m_gathering.
    m_gathering.check();
    // On an empty list the callers pass 0 and -1; no row is reported then, but the counts still
    // are.
    if (last >= first)
        emit dataChanged(index(first), index(last), { m_roles.selected });
    emit isAllChanged();
    emit selectNumChanged();
    emit isCheckChanged();
}

void SmartDownBaseModel::allSelect()
{
    m_gathering.toggle();
}

void SmartDownBaseModel::singleSelect(int itemIndex, bool isFocus)
{
    if (itemIndex != -1 && !inList(itemIndex))
        return;
    // Choosing a selected row again clears the selection, unless isFocus is set. With rows 1 and 3
    // selected, singleSelect(3) leaves nothing selected, while singleSelect(3, true) leaves row 3
    // alone.
    const bool wasSelected = !isFocus && m_selected.contains(itemIndex);
    m_selected.clear();
    if (itemIndex != -1 && !wasSelected)
        m_selected.insert(itemIndex, m_rows.at(itemIndex).downId);
    // The whole list is reported, because rows anywhere in it may have lost their selection.
    selectionChanged(0, m_rows.size() - 1);
}

void SmartDownBaseModel::multiSelect(int itemIndex)
{
    if (!inList(itemIndex))
        return;
    if (m_selected.contains(itemIndex))
        m_selected.remove(itemIndex);
    else
        m_selected.insert(itemIndex, m_rows.at(itemIndex).downId);
    selectionChanged(itemIndex, itemIndex);
}

void SmartDownBaseModel::addTaskSource(QVariantMap value, QString source)
{
    ZandorilDevice* zr = device();
    if (!zr)
        return;
    ZrFolderInfo folder;
    folder.fromJsonValue(value);
    showLoading();
    zr->btAddTask(handle(), source, 0, folder.serialNo, folder.fid, folder.filePath);
}

void SmartDownBaseModel::deleteSelect(bool isDeleteFile)
{
    // Asks chosen() rather than chosenIds(), so the notice appears only when nothing was chosen.
    // If tasks were chosen but none is still held, deleteTasks gets an empty list and sends
    // nothing.
    if (chosen().isEmpty()) {
        notifyNothingSelected();
        return;
    }
    deleteTasks(chosenIds(), isDeleteFile);
}

QStringList SmartDownBaseModel::chosenIds() const
{
    QStringList downIds;
    for (const HeldItem& item : chosen().items) {
        const QString downId = item.id.toString();
        if (holdsTask(downId))
            downIds.append(downId);
        else
            qCInfo(lcUi) << metaObject()->className() << "- task" << downId << "left the list; not acted on";
    }
    return downIds;
}

HeldSelection SmartDownBaseModel::selectionNow() const
{
    HeldSelection now;
    // QMap iterates by ascending key, so the items are added in row order whatever order they were
    // selected in.
    for (auto it = m_selected.cbegin(); it != m_selected.cend(); ++it) {
        if (inList(it.key()))
            now.add(it.key(), it.value());
    }
    return now;
}

QVariant SmartDownBaseModel::idOfRow(int row) const
{
    return inList(row) ? QVariant(m_rows.at(row).downId) : QVariant();
}

void SmartDownBaseModel::selectRows(const QList<int>& rows)
{
    // Built afresh from the rows as they are now, so each key is paired with the downId that row
    // currently holds.
    m_selected.clear();
    for (int row : rows) {
        if (inList(row))
            m_selected.insert(row, m_rows.at(row).downId);
    }
    selectionChanged(0, m_rows.size() - 1);
}

void SmartDownBaseModel::answered(ZR_HANDLE handle, const APIBase& reply, const char* slot)
{
    // An answer for another handle must leave before cancelLading, or it would end the loading of
    // a request still out. The slot argument only names the caller for this check.
    if (!isMine(handle, slot))
        return;
    cancelLading();
    // A command's answer brings no tasks, so its effect shows only once the list is read again. On
    // failure the rows stay and the message goes out as a toast.
    if (reply.Success())
        refershData();
    else
        notifyStatus(reply.code, QString::fromStdString(reply.message), ToastError);
}

void SmartDownBaseModel::onBtAddTask(ZR_HANDLE handle, APIBase dataRsp)
{
    answered(handle, dataRsp, "onBtAddTask");
}

void SmartDownBaseModel::onBtOperateTask(ZR_HANDLE handle, APIBase respData)
{
    answered(handle, respData, "onBtOperateTask");
}

void SmartDownBaseModel::onBtDeleteTask(ZR_HANDLE handle, APIBase dataRsp)
{
    answered(handle, dataRsp, "onBtDeleteTask");
}
