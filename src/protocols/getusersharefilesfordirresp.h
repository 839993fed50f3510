/*
 * Holds a folder page read from JSON, or a bare code and message, and makes the type usable in a
 * QVariant.
 */
#pragma once

#include "apibase.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <string>

// One page of a shared folder.
class GetUserShareFilesForDirResp : public APIBase {
public:
    GetUserShareFilesForDirResp() = default;
    GetUserShareFilesForDirResp(int code, const std::string& message);

    bool from_json(const Json::Value& value) override;

    int totalPages = 0;
    int pageNo = 0;
    int fileNum = 0;
    // Filled by appending, so each reply needs a fresh object.
    QList<ZrFileInfo> list;
};

Q_DECLARE_METATYPE(GetUserShareFilesForDirResp)
