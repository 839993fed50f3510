#pragma once

#include "models/file/heldselection.h"
#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QMap>

// A file list's view of a held selection: each item's place then mapped to
// its 64-bit id (the form every request and answer of a file operation
// carries), and copies of the file records in the same order (none for lists
// of labels).
struct FileSelection {
    QMap<int, qint64> items;
    QList<ZrFileInfo> files;

    FileSelection() = default;
    explicit FileSelection(const HeldSelection& held)
        : files(held.records<ZrFileInfo>())
    {
        for (const HeldItem& item : held.items)
            items.insert(item.row, item.id.toLongLong());
    }

    // The held form: the items in row order, each with its file where the
    // list keeps files.
    HeldSelection held() const
    {
        HeldSelection out;
        int i = 0;
        for (auto it = items.cbegin(); it != items.cend(); ++it, ++i)
            out.add(it.key(), qlonglong(it.value()), i < files.size() ? QVariant::fromValue(files.at(i)) : QVariant());
        return out;
    }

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
