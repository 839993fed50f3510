#pragma once

#include <QtCore/QtGlobal>

// What became of one label asked to be deleted.
struct LabelResult {
    LabelResult() = default;
    LabelResult(qint64 labelId, int isDelete)
        : labelId(labelId)
        , isDelete(isDelete)
    {
    }

    qint64 labelId = 0;
    int isDelete = 0;
};
