#pragma once

#include "apibase.h"
#include "smartdowninfo.h"

#include <QtCore/QList>

// The running tasks, or one page of the finished ones.
class BTGetTaskListResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int totalPages = 0;
    int totalNum = 0;
    QList<SmartDownInfo> list;
};

Q_DECLARE_METATYPE(BTGetTaskListResp)
