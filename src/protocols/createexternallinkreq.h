/*
 * Declares the share link request, filled at once by the constructor or field by field after the
 * default one.
 */
#pragma once

#include "apibase.h"
#include "types/extlinkresouce.h"

#include <QtCore/QList>
#include <QtCore/QString>

// Creates a share link for chosen files and folders.
class CreateExternalLinkReq : public APIBase {
public:
    CreateExternalLinkReq() = default;
    CreateExternalLinkReq(const QString& title, const QString& extractedCode, const QList<ExtlinkResouce>& resources);

    Json::Value& to_json(Json::Value& value) override;

    QString extractedCode;
    QString title;
    // Each entry pairs a type with an id, and to_json sends both.
    QList<ExtlinkResouce> resources;
};
