/*
 * Gives the shared storage list its USB side: the texts, the loading view of a delete, the copy
 * request and the handling of copy answers. Those answers arrive by two signals, rFileCopy and
 * rUsbCopyToDisk, both connected in bindCopyResults and both checked against this list's handle
 * before use.
 */
#include "usblistmodel.h"

#include "protocols/replywords.h"
#include "storages/zandorildevice.h"
#include "types/toastcode.h"

namespace {

constexpr int kCopyDone = 100270;

} // namespace

UsbListModel::UsbListModel(QObject* parent)
    : SambaListModel(parent)
{
}

QString UsbListModel::noStorageText() const { return tr("Usb no plug in"); }

QString UsbListModel::noPermissionText() const { return tr("Usb without permission"); }

void UsbListModel::deleteStarted()
{
    // Shown on the device object, so deleteEnded has to end it there too and not on the list.
    if (ZandorilDevice* zr = device())
        zr->showLoading();
}

void UsbListModel::deleteEnded()
{
    if (ZandorilDevice* zr = device())
        zr->cancelLading();
}

bool UsbListModel::sendCopyToDisk(qint64 saveDirId, const QString& diskSerial, const QStringList& paths)
{
    ZandorilDevice* zr = device();
    // False when there is no device or the request was not sent; startCopy then knows that no
    // answer will come.
    return zr && zr->usbCopyToDisk(opHandle(), saveDirId, diskSerial, paths);
}

void UsbListModel::onFileCopy(ZR_HANDLE handle, APIBase resp)
{
    if (!isMine(handle, "UsbListModel::onFileCopy"))
        return;
    cancelLading();
    // What the device did of a refused copy is read at its destination.
    const QString failure = QString::fromStdString(resp.message);
    // A batched action that takes the answer ends the handling here; the toasts and the state
    // change below serve the other copies.
    if (batched().answered(BatchedAction::Answer::ofIds(resp, {}, {}, resp.code, failure)))
        return;
    if (resp.Failed())
        return toastFailure(resp.code, QString::fromStdString(resp.message));
    stateChanged(OT_UsbCopyToDisk);
    toastSuccess(kCopyDone, tr("Operation Successfully."));
}

void UsbListModel::rUsbCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames,
                                  CopyUsbToDeviceResp rsp)
{
    Q_UNUSED(saveDirId)
    Q_UNUSED(fileNames)
    Q_UNUSED(diskSerial)
    if (!isMine(handle, "UsbListModel::rUsbCopyToDisk"))
        return;
    copiedToDisk(rsp, ReplyWords::ofFailed(rsp), OT_UsbCopyToDisk);
}

void UsbListModel::bindCopyResults()
{
    // The copy answer is this list's own, not the folder list's.
    ZandorilDevice* zr = device();
    // Left connected, the folder list's slot would handle the same answer a second time. Call this
    // only with a device set, as zr is used unchecked.
    disconnect(zr, &ZandorilDevice::rFileCopy, this, &FileListModel::onFileCopy);
    const auto how = Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection);
    connect(zr, &ZandorilDevice::rFileCopy, this, &UsbListModel::onFileCopy, how);
    connect(zr, &ZandorilDevice::rUsbCopyToDisk, this, &UsbListModel::rUsbCopyToDisk, how);
}
