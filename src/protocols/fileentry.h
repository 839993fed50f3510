#pragma once

#include "types/zrfileinfo.h"

class JsonReader;

// The two ways in which device replies read one file object into a ZrFileInfo.
class FileEntry {
public:
    // File entry of search, media-group, document, recycle-bin and safe-box lists:
    // keys read into a default record, then its section key and media type computed.
    static ZrFileInfo readFile(JsonReader& in);
    // Folder entry of a folder page. False when the entry is a Samba share, which a
    // folder page skips (nothing else of it is read).
    static bool readFolder(JsonReader& in, ZrFileInfo& out);
};
