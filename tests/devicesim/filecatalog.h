// What the file commands of a device know beyond the folder itself: which
// entries are favourites, the kinds of file (pictures, videos, music,
// documents) the device lists by class name, the JSON form of an entry, pages
// of a list, and recursive copies. Outside storages ("/storage/usb",
// "/storage/sd", "/storage/samba") and public groups ("/.pubgroups/<gid>") are
// plain folders of the device folder, kept out of its own listings.
#pragma once

#include "devicefolder.h"
#include "simstate.h"

#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

namespace sim {

enum class FileClass { Any, Picture, Video, Music, Document, Favourite };
enum class DocClass { All, Doc, Pdf, Xls, Ppt, Zip, Ebook };

// The class a device class-name text stands for ("" or unknown: Any).
FileClass fileClassOf(const std::string& className);
bool docClassOf(const std::string& className, DocClass& out);
bool inClass(const FolderEntry& e, FileClass c);
bool inDocClass(const FolderEntry& e, DocClass c);
std::string mimeTypeOf(const std::string& name);

// Outside storages, public groups and the safe box, and everything under them.
bool isReservedPath(const std::string& rel);

// Favourites of a device, by entry id (ids follow an entry through renames).
bool isFavourite(const SimDevice& dev, int64_t id);
void setFavourite(const SimDevice& dev, int64_t id, bool on);

// The entry at rel, or false when there is none under the root.
bool entryAt(SimDevice& dev, const std::string& rel, FolderEntry& out);
// Every entry under fromRel (not fromRel itself), depth first, reserved
// folders left out unless fromRel lies inside one.
void walkEntries(SimDevice& dev, const std::string& fromRel, const std::function<void(const FolderEntry&)>& visit);

// Lower-case hex MD5 of a file's content; "" when it cannot be read.
std::string md5OfFile(const fs::path& file);
// The MD5 the device keeps of a file: that of its content up to kMd5MaxBytes
// (remembered by path, size and modification time), "" for a larger file, of
// which the device keeps none.
constexpr int64_t kMd5MaxBytes = 16 * 1024 * 1024;
std::string deviceMd5(const fs::path& file);
// The validator of a file's present content (ETag, If-Range): "md5:<hex>"
// where the device keeps an MD5, else "v:<size>:<modification time in ns>";
// "" when the file cannot be read.
std::string fileValidator(const fs::path& file);

// The JSON of one entry with every key a file list reads.
Json::Value entryJson(SimDevice& dev, const std::string& owner, const FolderEntry& e);

// The columns a client sorts a folder by, as its "condition" names them. The
// device keeps no creation time apart from the last change.
enum class SortBy { Name = 1, Created = 2, Modified = 3, Size = 4 };
// The column of a "condition" value; anything else is the last change.
SortBy sortByOf(int64_t condition);

// Folders first, then by the column, ascending or descending within each
// group; entries the column does not tell apart stay in ascending name order.
// Names compare without regard to case, as the device lists them.
void sortEntries(std::vector<FolderEntry>& entries, SortBy by, bool ascending);

// One page (numbered from 1; 0 counts as 1) of entries as
// {"fileNum","totalPages","pageNo","listPath"}.
Json::Value pageOf(SimDevice& dev, const std::string& owner, const std::vector<FolderEntry>& entries, int64_t pageNo,
    int64_t pageSize);
// The same page form for the entries from index first on (requests that page by
// offset: "offset" is the number of entries the client already holds).
Json::Value pageFrom(SimDevice& dev, const std::string& owner, const std::vector<FolderEntry>& entries, int64_t first,
    int64_t pageSize);

// A name in dir that is free: "a.txt", "a (1).txt", ... Empty when none is.
std::string freeNameIn(const fs::path& dir, const std::string& name);

// Copies (or moves) the entry at fromRel into the folder toDirRel under a free
// name; false with a reason when a path is refused or the copy fails.
bool copyEntry(SimDevice& dev, const std::string& fromRel, const std::string& toDirRel, bool move, std::string& newRel,
    std::string& error);

} // namespace sim
