/*
 * Declares a request that names its place by path text alone, with no disk serial or parent id.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QStringList>
#include <string>

// Creates a chain of folders on outside storage.
class CreateExternalDirsReq : public APIBase {
public:
    CreateExternalDirsReq() = default;
    CreateExternalDirsReq(const std::string& externalPath, const QStringList& folderNames);

    bool from_json(const Json::Value& value) override;
    Json::Value& to_json(Json::Value& value) override;

    std::string externalPath;
    // Kept in the caller's order, duplicates included.
    QStringList folderNames;
};
