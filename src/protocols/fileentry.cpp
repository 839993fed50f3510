/*
 * Turns one JSON object of a device reply into a ZrFileInfo, with a variant for each kind of page.
 * The variants differ in the keys they read and in what they compute afterwards. Key failures are
 * left in the JsonReader, so callers must ask it whether the entry was read well.
 */
#include "fileentry.h"

#include "jsonreader.h"

// Flags are bits and can be combined: 0 computes the section key and reads publicType the normal
// way, 3 changes both.
ZrFileInfo FileEntry::readFile(JsonReader& in, int flags)
{
    ZrFileInfo f;
    in.read("fileLen", f.fileLen);
    in.read("id", f.id);
    in.read("downStatus", f.downStatus);
    in.read("status", f.status);
    in.read("name", f.name);
    in.read("isFile", f.isFile);
    in.read("fileMd5", f.fileMd5);
    in.read("size", f.size);
    if (flags & PublicTypeIntOnly) {
        // Looks the value up directly instead of through read, so a string such as "1" leaves the
        // default and marks no failure on the reader.
        const Json::Value* publicType = in.find("publicType");
        if (publicType != nullptr && publicType->isInt())
            f.publicType = publicType->asInt();
    } else {
        in.read("publicType", f.publicType);
    }
    in.read("isCollect", f.isCollect);
    in.read("videoTime", f.videoTime);
    in.read("ower", f.ower);
    in.read("lastModified", f.lastModified);
    in.read("createTime", f.createTime);
    in.read("mime_type", f.mime_type);
    in.read("labelId", f.labelId);
    // Called for its effect on the record, its result being dropped; it comes after the keys,
    // which must be in place first.
    if (!(flags & KeepSectionUnset))
        f.sectionName();
    f.mediaType();
    return f;
}

bool FileEntry::readFolder(JsonReader& in, ZrFileInfo& out)
{
    // Tested before anything else, so out stays untouched for a Samba share.
    if (in.toBool("isSamba"))
        return false;
    ZrFileInfo f;
    in.read("name", f.name);
    in.read("isFile", f.isFile);
    in.read("isHidden", f.isHidden);
    in.read("filePath", f.filePath);
    f.isSamba = false;
    in.read("parent", f.parent);
    in.read("lastModified", f.lastModified);
    in.read("fileLen", f.fileLen);
    // Ids stay 64-bit although folder pages have sent them as 32-bit numbers.
    in.read("id", f.id);
    in.read("downStatus", f.downStatus);
    in.read("publicType", f.publicType);
    in.read("isCollect", f.isCollect);
    in.read("ower", f.ower);
    in.read("createTime", f.createTime);
    in.read("labelId", f.labelId);
    in.read("mime_type", f.mime_type);
    in.read("fileMd5", f.fileMd5);
    f.mediaType();
    // The record is built locally and handed over whole. True means "not a Samba share", not that
    // every key was read.
    out = f;
    return true;
}

ZrFileInfo FileEntry::readGroupFile(JsonReader& in)
{
    ZrFileInfo f;
    readSharedKeys(in, f);
    in.read("labelId", f.labelId);
    in.read("fileCatetory", f.fileCatetory);
    in.read("groupId", f.groupId);
    f.mediaType();
    return f;
}

// Adds to a record the caller owns and computes nothing, so the caller can read its further keys
// before calling mediaType.
void FileEntry::readSharedKeys(JsonReader& in, ZrFileInfo& f)
{
    in.read("id", f.id);
    in.read("name", f.name);
    in.read("isFile", f.isFile);
    in.read("fileLen", f.fileLen);
    in.read("size", f.size);
    in.read("ower", f.ower);
    in.read("createTime", f.createTime);
    in.read("lastModified", f.lastModified);
    in.read("publicType", f.publicType);
    in.read("isCollect", f.isCollect);
    in.read("fileMd5", f.fileMd5);
    in.read("mime_type", f.mime_type);
    in.read("downStatus", f.downStatus);
    in.read("status", f.status);
}
