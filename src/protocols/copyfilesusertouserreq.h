/*
 * Declares a one-way copy request that holds the file ids and their target.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Copies device files into folder saveDirId on disk diskSerial.
class CopyFilesUserToUserReq : public APIBase {
public:
    CopyFilesUserToUserReq() = default;
    CopyFilesUserToUserReq(qint64 saveDirId, const QString& diskSerial, const QList<qint64>& ids);

    // Replaces the base version, which returns true, so that parsing into this request reports
    // failure.
    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    qint64 saveDirId = 0;
    QString diskSerial;
    QList<qint64> ids;
};
