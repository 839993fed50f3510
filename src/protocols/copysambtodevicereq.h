#pragma once

#include "apibase.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Copies Samba entries (full paths) into device folder saveDirId on disk diskSerial.
class CopySambToDeviceReq : public APIBase {
public:
    CopySambToDeviceReq() = default;
    CopySambToDeviceReq(qint64 saveDirId, const QString& diskSerial, const QStringList& fileNames);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 saveDirId = 0;
    QString diskSerial;
    QStringList fileNames;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const CopySambToDeviceReq& record);
