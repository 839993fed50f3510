#pragma once

// The ids a list holds and the ids that went out: what the "select all"
// tests compare.

#include "models/file/filelistmodel.h"
#include "models/file/grouplistmodel.h"
#include "models/file/medialistmodel.h"
#include "models/file/sambalistmodel.h"
#include "models/pubgroup/filerowsmodel.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

// The ids of a list's rows (its files), in row order: the entries of
// attached storage, the files of every day of a list grouped by date.
inline QList<qint64> idsOf(BaseListModel& m)
{
    QList<ZrFileInfo> rows;
    if (auto* storage = qobject_cast<SambaListModel*>(&m)) {
        for (const USBInfo& e : storage->entries())
            rows << e.toFileInfo();
    } else if (auto* days = qobject_cast<GroupListModel*>(&m)) {
        for (int day = 0; day < days->rowCount(); ++day)
            rows += days->section(day)->rows();
    } else if (auto* files = qobject_cast<FileListModel*>(&m)) {
        rows = files->rows();
    } else if (auto* group = qobject_cast<FileRowsModel*>(&m)) {
        rows = group->rows();
    }
    QList<qint64> out;
    for (const ZrFileInfo& f : rows)
        out << f.id;
    return out;
}

// The whole numbers in the bodies of requests, each as often as it was sent.
inline QList<qint64> numbersIn(const QJsonArray& requests)
{
    static const QRegularExpression number(QStringLiteral("(?<![0-9.])[0-9]+(?![0-9.])"));
    QList<qint64> out;
    for (const QJsonValue& r : requests) {
        auto it = number.globalMatch(r.toObject().value(QStringLiteral("body")).toString());
        while (it.hasNext())
            out << it.next().captured().toLongLong();
    }
    return out;
}
