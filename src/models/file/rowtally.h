#pragma once

#include "types/zrfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>

class QAbstractItemModel;

// What a list's selection asks of every chosen row on each change (all plain
// files? all loved?) and what a page asks of every held row (which ids are
// held), counted over the rows once and kept while the rows stay as they
// were: rows appended at the end are added to the counts, any other change
// announced by the model (a reset, a removal, a move, a changed value) lets
// the counts go, and the next question counts again. So a list whose every
// row is chosen answers in the time of a page, not of all its rows.
class RowTally : public QObject {
public:
    // rows: the model's own rows, read when counted; selectedRole: the role
    // of a change that touches the selection alone, which keeps the counts.
    RowTally(QAbstractItemModel* model, const QList<ZrFileInfo>& rows, int selectedRole);

    // Rows that are no plain file of the device (a folder, a Samba entry).
    int notFiles() const;
    // Rows that are not loved.
    int unloved() const;
    // The ids of the rows told apart by their id.
    const QSet<qint64>& ids() const;
    // A row told apart by its id (a device's file), not by its path.
    static bool keyedById(const ZrFileInfo& row) { return row.id != 0 && !row.isUsb && !row.isSamba; }

private:
    void count() const;
    void add(const ZrFileInfo& row) const;
    void appended(int first, int last);
    void forget() { m_counted = false; }

    const QList<ZrFileInfo>& m_rows;
    mutable bool m_counted = false;
    mutable int m_rowsCounted = 0;
    mutable int m_notFiles = 0;
    mutable int m_unloved = 0;
    mutable QSet<qint64> m_ids;
};
