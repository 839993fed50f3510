#pragma once

#include <QtCore/QMap>
#include <QtCore/QtGlobal>

// What the answer of a request sent in batches carries beside the last
// batch's code, filled by the client and never read from JSON: the entries
// of every batch the device took (row to id), and how many were asked for.
// A series stops at its first refused batch: asked less done is what the
// device did not confirm.
struct BatchOutcome {
    QMap<int, qint64> done;
    int asked = 0;
};
