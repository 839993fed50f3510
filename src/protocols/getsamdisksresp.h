/*
 * Holds the share list of a reply and makes the type usable in a QVariant.
 */
#pragma once

#include "apibase.h"
#include "sambinfo.h"

#include <QtCore/QList>

// The Samba shares the device knows.
class GetSamDisksResp : public APIBase {
public:
    static constexpr const char* f_infos = "disks";

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    // Filled by appending, so each reply needs a fresh object.
    QList<SambInfo> list;
};

Q_DECLARE_METATYPE(GetSamDisksResp)
