#pragma once

#include <netsdk/req_proto.h>

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>
#include <string>

// Lists one page of a group's members; the sender sets the page.
class GetGroupMembersReq : public sdk::cores::protocol::req_proto {
public:
    Json::Value& to_json(Json::Value& value) override;

    qint64 gId = 0;
    int pageNo = 1;
};
