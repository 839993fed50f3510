/*
 * Builds an order from a listing's sort type and flag, then compares entries by it: folders
 * precede files in either direction, next the column decides, and last the name.
 */
#include "listorder.h"

ListOrder ListOrder::of(int sortType, bool isSort)
{
    ListOrder order;
    order.known = true;
    // Sort type 0 or 7 gives Modified just as 3 does, so the cast only meets values the enum has.
    order.column = sortType >= Name && sortType <= Size ? Column(sortType) : Modified;
    order.ascending = isSort;
    return order;
}

int ListOrder::compareNames(const QString& a, const QString& b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    // "a.txt" and "A.txt" fold to the same name; byte 0x41 is below 0x61, so "A.txt" comes first.
    return folded != 0 ? folded : a.toUtf8().compare(b.toUtf8());
}

bool ListOrder::before(const ZrFileInfo& a, const ZrFileInfo& b) const
{
    if (a.isFile != b.isFile)
        return !a.isFile;
    qint64 left = 0;
    qint64 right = 0;
    switch (column) {
    case Name: {
        const int order = compareNames(a.name, b.name);
        return ascending ? order < 0 : order > 0;
    }
    case Size:
        left = a.fileLen;
        right = b.fileLen;
        break;
    case Created:
        left = a.createTime;
        right = b.createTime;
        break;
    case Modified:
        left = a.lastModified;
        right = b.lastModified;
        break;
    }
    if (left != right)
        return ascending ? left < right : right < left;
    return compareNames(a.name, b.name) < 0;
}
