#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Adds files to the favourites (isCollect true) or removes them.
class MyLoveReq : public APIBase {
public:
    MyLoveReq() = default;
    MyLoveReq(const QMap<int, qint64>& selection, bool isCollect);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> fileIds;
    bool isCollect = false;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const MyLoveReq& record);
