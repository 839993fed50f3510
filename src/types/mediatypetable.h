#pragma once

#include <QtCore/QString>

// The table from file extension to media type that decides every entry's icon,
// thumbnail and viewer. Read-only after start-up, so every thread may use it.
class MediaTypeTable {
public:
    enum : int {
        Smb = 4,
        Folder = 5,
        Unknown = 22, // no extension
        Other = 23, // an extension the table does not know
    };

    // Media type of a suffix (without the dot, any case): 6 to 21 from the table,
    // Unknown for an empty suffix, Other for any other.
    static int ofSuffix(const QString& suffix);
    // Media type of a file name by the text after its last ".".
    static int ofName(const QString& name);
    static int size();
};
