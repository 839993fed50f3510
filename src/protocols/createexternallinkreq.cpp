/*
 * Writes a share link request: title, code and one small object per shared resource.
 */
#include "createexternallinkreq.h"

#include "jsonwriter.h"

// The initializers follow the order of the fields, not of the parameters. Title and code are both
// QString, so swapped arguments compile unnoticed.
CreateExternalLinkReq::CreateExternalLinkReq(const QString& title, const QString& extractedCode, const QList<ExtlinkResouce>& resources)
    : extractedCode(extractedCode)
    , title(title)
    , resources(resources)
{
}

Json::Value& CreateExternalLinkReq::to_json(Json::Value& value)
{
    Json::Value list; // stays null when there is nothing to send
    for (const ExtlinkResouce& res : resources) {
        Json::Value item;
        item["resType"] = res.resType;
        item["resId"] = JsonWriter::int64(res.resId);
        // The first append turns the null value into an array; two resources give two objects, in
        // list order.
        list.append(item);
    }
    value["resouces"] = list;
    value["extractedCode"] = JsonWriter::text(extractedCode);
    value["title"] = JsonWriter::text(title);
    return value;
}
