#pragma once

// A small response record used to watch what the bridge hands to a record:
// every field type a record reads, a list that writes null when empty, and a
// count of the texts handed to from().

#include "protocols/apibase.h"
#include "protocols/jsonreader.h"
#include "protocols/jsonwriter.h"

#include <QtCore/QList>
#include <QtCore/QString>

class ProbeRecord : public APIBase {
public:
    bool from(const std::string& text) override
    {
        ++fromCalls;
        return APIBase::from(text);
    }
    bool from_json(const Json::Value& value) override
    {
        JsonReader r(value);
        r.read("id", id);
        r.read("name", name);
        r.read("flag", flag);
        r.read("count", count);
        r.readList("ids", ids);
        return r.ok();
    }
    Json::Value& to_json(Json::Value& value) override
    {
        value["id"] = JsonWriter::int64(id);
        value["name"] = JsonWriter::text(name);
        value["flag"] = flag;
        value["count"] = count;
        value["ids"] = JsonWriter::list(ids);
        return value;
    }

    qint64 id = 0;
    QString name;
    bool flag = false;
    int count = 0;
    QList<qint64> ids;
    int fromCalls = 0;
};
