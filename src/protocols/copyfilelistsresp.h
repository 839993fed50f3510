#pragma once

#include "apibase.h"

// The pending copy tasks: counts and whether any has failed.
class CopyFileListsResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    int totalPages = 0;
    int fileNum = 0;
    int mvfileNum = 0;
    bool isError = false;
};

Q_DECLARE_METATYPE(CopyFileListsResp)
