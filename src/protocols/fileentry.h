#pragma once

#include "types/zrfileinfo.h"

class JsonReader;

// The ways in which device replies read one file object into a ZrFileInfo.
class FileEntry {
public:
    // What the pages that read a file entry this way do differently.
    enum Flag {
        KeepSectionUnset = 0x1,   // the date-section key is left to its first use
        PublicTypeIntOnly = 0x2,  // publicType only from a JSON integer; another type reads 0 and fails nothing
    };

    // File entry of search, media-group, document, recycle-bin, label-file and
    // safe-box lists: keys read into a default record, then its section key and
    // media type computed.
    static ZrFileInfo readFile(JsonReader& in, int flags = 0);
    // Folder entry of a folder page. False when the entry is a Samba share, which a
    // folder page skips (nothing else of it is read).
    static bool readFolder(JsonReader& in, ZrFileInfo& out);
    // File entry of public-group and share-link resource pages: the file keys
    // with category and group, then its media type computed (no section key).
    static ZrFileInfo readGroupFile(JsonReader& in);
    // The keys that group, link-resource and share pages all carry, from "id" to
    // "status"; the caller reads its own and computes the media type.
    static void readSharedKeys(JsonReader& in, ZrFileInfo& f);
};
