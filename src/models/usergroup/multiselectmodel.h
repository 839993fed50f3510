#pragma once

#include "models/file/basemodel.h"

#include <QtCore/QSet>

// A list whose rows can be ticked: the selected row numbers, with the three
// properties a page binds (all ticked, how many, any), told together. What is
// ticked is held by id (idOfRow) for a menu or dialog, and ticked again by id
// when the rows are replaced.
class MultiSelectModel : public BaseModel {
    Q_OBJECT
    Q_PROPERTY(bool isAll READ isAll NOTIFY isAllChanged)
    Q_PROPERTY(int selectNum READ selectNum NOTIFY selectNumChanged)
    Q_PROPERTY(bool isCheck READ isCheck NOTIFY isCheckChanged)
public:
    using BaseModel::BaseModel;

    bool isAll() const;
    int selectNum() const { return m_selected.size(); }
    bool isCheck() const { return !m_selected.isEmpty(); }
    // Selected rows in ascending order.
    QList<int> selectedRows() const;
    bool isSelected(int row) const { return m_selected.contains(row); }

signals:
    void isAllChanged();
    void selectNumChanged();
    void isCheckChanged();

protected:
    void toggle(int row);
    void select(int row) { m_selected.insert(row); }
    void clearSelection() { m_selected.clear(); }
    void emitSelection();

    // The ticked rows that have an id, each with heldRecord(row).
    HeldSelection selectionNow() const override;
    void selectRows(const QList<int>& rows) override;
    // The copy of row's record a snapshot keeps; none by default.
    virtual QVariant heldRecord(int row) const
    {
        Q_UNUSED(row)
        return QVariant();
    }

private:
    QSet<int> m_selected;
};
