/*
 * Reads a page of share links, handing each element to readLink, which needs a reader placed on
 * one link object.
 */
#include "getexternallinklistresp.h"

#include "jsonreader.h"

bool GetExternalLinkListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.readEach("linkList", list, [](JsonReader& e) { return readLink(e); });
    return in.ok();
}

Extlink GetExternalLinkListResp::readLink(JsonReader& in)
{
    Extlink link;
    link.createdDate = in.toInt64("createTime");
    // The creation time doubles as oid, so two links with the same createTime get the same oid;
    // the reply's id goes to fileId.
    link.oid = link.createdDate;
    in.read("shareId", link.shareId);
    in.read("name", link.title);
    // The number becomes decimal text, so 42 is kept as "42".
    link.userId = QString::number(in.toInt("userId"));
    in.read("exterurl", link.url);
    in.read("extracode", link.code);
    in.read("id", link.fileId);
    in.read("userVisitTime", link.userVisitTime);
    in.read("resVisitTime", link.resVisitTime);
    return link;
}
