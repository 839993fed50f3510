/*
 * Declares the disk list reply, readable and writable as JSON; a default-built one has diskModel 1
 * and no disks.
 */
#pragma once

#include "apibase.h"
#include "diskinfo.h"

#include <QtCore/QList>

// The device's internal disks.
class DiskListResp : public APIBase {
public:
    DiskListResp() = default;
    DiskListResp(int code, const std::string& message);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    int diskModel = 1;
    QList<DiskInfo> list;
};

Q_DECLARE_METATYPE(DiskListResp)
