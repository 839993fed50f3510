#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Copies device files to folder path of the Samba share diskSerial.
class CopyToSambReq : public APIBase {
public:
    CopyToSambReq() = default;
    CopyToSambReq(const QString& diskSerial, const QString& path, const QList<qint64>& ids);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QString diskSerial;
    QString path;
    QList<qint64> ids;
};
