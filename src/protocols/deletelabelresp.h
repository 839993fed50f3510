#pragma once

#include "apibase.h"
#include "labelresult.h"

#include <QtCore/QList>
#include <iosfwd>

// What became of each label asked to be deleted.
class DeleteLabelResp : public APIBase {
public:
    bool from_json(const Json::Value& value) override;

    QList<LabelResult> deleteLabels;
};

Q_DECLARE_METATYPE(DeleteLabelResp)

// Log form: writes nothing.
std::ostream& operator<<(std::ostream& out, const DeleteLabelResp& record);
