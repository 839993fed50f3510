#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Copies device files to folder path of a USB disk or SD card.
class CopyToPeripheralReq : public APIBase {
public:
    CopyToPeripheralReq() = default;
    CopyToPeripheralReq(const QString& path, const QList<qint64>& ids);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QString path;
    QList<qint64> ids;
};
