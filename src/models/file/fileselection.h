#pragma once

#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMetaType>

// A list's selection as it stood at one moment: each selected row's place then
// mapped to its id (the form every request and answer of an operation
// carries), and copies of the selected records in the same order (none for
// lists of labels). A dialog that acts on the selection takes one when it
// opens, and its answer acts on that, whatever the list did meanwhile.
struct FileSelection {
    QMap<int, qint64> items;
    QList<ZrFileInfo> files;

    bool isEmpty() const { return items.isEmpty(); }
    QList<qint64> ids() const { return items.values(); }
    QStringList paths() const
    {
        QStringList out;
        for (const ZrFileInfo& f : files)
            out << f.filePath;
        return out;
    }
};

Q_DECLARE_METATYPE(FileSelection)
