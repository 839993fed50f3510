#pragma once

#include "apibase.h"
#include "types/pubgroup.h"

#include <QtCore/QList>

class JsonReader;

// One page of the public groups.
class GetPubGroupListResp : public APIBase {
public:
    // One group object of a group reply.
    static PubGroup readGroup(JsonReader& in);

    bool from_json(const Json::Value& value) override;

    int offset = 0;
    int totalPages = 0;
    int totalNum = 0;
    QList<PubGroup> list;
};

Q_DECLARE_METATYPE(GetPubGroupListResp)
