#pragma once

#include "apibase.h"
#include "types/extlink.h"

#include <QtCore/QList>

class JsonReader;

// One page of the device's share links.
class GetExternalLinkListResp : public APIBase {
public:
    // One link object of a link reply.
    static Extlink readLink(JsonReader& in);

    bool from_json(const Json::Value& value) override;

    QList<Extlink> list;
};

Q_DECLARE_METATYPE(GetExternalLinkListResp)
