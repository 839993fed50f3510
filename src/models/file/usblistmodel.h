#pragma once

#include "models/file/sambalistmodel.h"
#include "protocols/copyusbtodeviceresp.h"

// One folder of a USB disk or SD card plugged into the device: the Samba list's
// twin, told apart by its copy requests and answers, its texts, a check box
// that leaves the current row alone, and a delete shown by the session's
// loading view.
class UsbListModel : public SambaListModel {
    Q_OBJECT
public:
    Q_INVOKABLE explicit UsbListModel(QObject* parent = nullptr);

public slots:
    void onFileCopy(ZR_HANDLE handle, APIBase resp);
    void rUsbCopyToDisk(ZR_HANDLE handle, qint64 saveDirId, QString diskSerial, QList<QString> fileNames,
                        CopyUsbToDeviceResp rsp);

protected:
    int copySourceKind() const override { return 1; }
    bool currentFollowsCheck() const override { return false; }
    bool sendCopyToDisk(qint64 saveDirId, const QString& diskSerial, const QStringList& paths) override;
    void bindCopyResults() override;
    QString noStorageText() const override;
    QString noPermissionText() const override;
    void deleteStarted() override;
    void deleteEnded() override;
};
