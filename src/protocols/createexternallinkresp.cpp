#include "createexternallinkresp.h"

#include "getexternallinklistresp.h"
#include "jsonreader.h"

bool CreateExternalLinkResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    // Anything but an object leaves the link at its defaults.
    const Json::Value* info = in.find("extLinkInfo");
    if (info == nullptr || !info->isObject())
        return in.ok();
    JsonReader e(*info);
    link = GetExternalLinkListResp::readLink(e);
    return in.ok() && e.ok();
}
