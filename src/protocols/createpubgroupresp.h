/*
 * Declares an answer that holds one int id and can travel in a QVariant.
 */
#pragma once

#include "apibase.h"

// The new group's id.
class CreatePubGroupResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int groupId = 0;
};

Q_DECLARE_METATYPE(CreatePubGroupResp)
