#pragma once

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QVariant>

// What a list's menu or dialog acts on: the items chosen when it opened, in
// row order, each with its place then, its id and a copy of its record. The
// id is what an operation sends and what finds the item again after the rows
// changed: a 64-bit number (a qlonglong, exact) or a text (an account id, a
// link's address). The record is the list's own type in a QVariant
// (ZrFileInfo, Extlink, DeviceUserInfo...), or nothing where ids suffice.
struct HeldItem {
    int row = -1; // its place when taken: a hint only, rows move
    QVariant id;
    QVariant record;
};

struct HeldSelection {
    QList<HeldItem> items;
    // Taken while "select all" was still paging in the rest of the list: not
    // every item it stands for is here, so nothing acts on it.
    bool partial = false;

    void add(int row, const QVariant& id, const QVariant& record = QVariant())
    {
        items.append(HeldItem{row, id, record});
    }
    bool isEmpty() const { return items.isEmpty(); }
    int size() const { return items.size(); }
    QVariantList ids() const
    {
        QVariantList out;
        for (const HeldItem& item : items)
            out << item.id;
        return out;
    }
    // The records of type T, in row order; another type is left out.
    template <typename T>
    QList<T> records() const
    {
        QList<T> out;
        for (const HeldItem& item : items) {
            if (item.record.userType() == qMetaTypeId<T>())
                out << item.record.value<T>();
        }
        return out;
    }
};

Q_DECLARE_METATYPE(HeldSelection)
