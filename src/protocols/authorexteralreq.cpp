/*
 * Writes the user id and the type number into the request JSON.
 */
#include "authorexteralreq.h"

#include "jsonwriter.h"

Json::Value& AuthorExteralReq::to_json(Json::Value& value)
{
    value["userId"] = userId;
    value["type"] = type;
    return value;
}
