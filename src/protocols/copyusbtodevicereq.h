#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Copies USB disk or SD card entries (full paths) into device folder saveDirId on disk diskSerial.
class CopyUsbToDeviceReq : public APIBase {
public:
    CopyUsbToDeviceReq() = default;
    CopyUsbToDeviceReq(qint64 saveDirId, const QString& diskSerial, const QStringList& fileNames);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 saveDirId = 0;
    QString diskSerial;
    QStringList fileNames;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CopyUsbToDeviceReq& record);
