#pragma once

#include "apibase.h"

#include <QtCore/QString>

// The newest client version the service offers.
class GetLatestResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QString update_url;
    QString version_name;
    int version_code = 0;
    QString descriptions;
    bool is_force = false;
};

Q_DECLARE_METATYPE(GetLatestResp)
