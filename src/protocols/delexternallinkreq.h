#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>

// Deletes share links by their ids on the device.
class DelExternalLinkReq : public APIBase {
public:
    DelExternalLinkReq() = default;
    explicit DelExternalLinkReq(const QList<qint64>& exterLinkIds);

    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> exterLinkIds;
};
