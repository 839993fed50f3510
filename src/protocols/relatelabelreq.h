/*
 * Declares the request that links a list of files to a list of labels.
 */
#pragma once

#include "apibase.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>
#include <iosfwd>

// Attaches files to labels.
class RelateLabelReq : public APIBase {
public:
    RelateLabelReq() = default;
    // Labels come first; both lists have the same type, so swapped arguments still compile.
    RelateLabelReq(const QList<qint64>& labelIds, const QList<qint64>& fileIds);

    Json::Value& to_json(Json::Value& value) override;

    QList<qint64> labelIds;
    QList<qint64> fileIds;
};

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const RelateLabelReq& record);
