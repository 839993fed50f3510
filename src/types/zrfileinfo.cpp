#include "zrfileinfo.h"

#include "types/mediatypetable.h"

#include <QtCore/QDateTime>

QString ZrFileInfo::sectionName()
{
    if (sectionCache.isEmpty()) {
        const QDate day = QDateTime::fromMSecsSinceEpoch(lastModified).date();
        sectionCache = QString::number(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    }
    return sectionCache;
}

int ZrFileInfo::mediaType()
{
    if (isSamba)
        type = MediaTypeTable::Smb;
    else if (isFile)
        type = MediaTypeTable::ofName(name);
    else
        type = MediaTypeTable::Folder;
    return type;
}
