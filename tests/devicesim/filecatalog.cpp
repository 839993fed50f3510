/*
 * Describes a device's files for replies and provides the walking, sorting, paging and copying
 * that handlers build on. An entry comes from entryAt or a folder listing, is sorted or filtered
 * by class, and becomes JSON in entryJson, which adds its share state, favourite mark and MD5. MD5
 * sums and favourites live in two process-wide stores, each behind its own mutex. Class tests go
 * by the file name's extension and never open the file.
 */
#include "filecatalog.h"

#include "devicemarks.h"
#include "simpaths.h"

#include <QtCore/QString>

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <set>

namespace sim {

namespace {

    // Takes what follows the last dot: a.tar.gz gives gz. A name whose only dot comes first, such
    // as .profile, has no extension.
    std::string lowerExt(const std::string& name)
    {
        const auto dot = name.rfind('.');
        if (dot == std::string::npos || dot == 0)
            return std::string();
        std::string ext = name.substr(dot + 1);
        for (char& c : ext)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return ext;
    }

    bool oneOf(const std::string& ext, std::initializer_list<const char*> list)
    {
        for (const char* e : list)
            if (ext == e)
                return true;
        return false;
    }

    bool isPicture(const std::string& ext)
    {
        return oneOf(ext, {"jpg", "jpeg", "png", "gif", "bmp", "webp", "heic", "tif", "tiff"});
    }

    bool isVideo(const std::string& ext)
    {
        return oneOf(ext, {"mp4", "mkv", "avi", "mov", "wmv", "flv", "m4v", "ts", "webm"});
    }

    bool isMusic(const std::string& ext)
    {
        return oneOf(ext, {"mp3", "wav", "flac", "aac", "m4a", "ogg", "wma", "ape"});
    }

    // All leaves the switch and tries each single class in turn. The recursion ends there because
    // that list does not contain All.
    bool isDocOf(const std::string& ext, DocClass c)
    {
        switch (c) {
        case DocClass::Doc:
            return oneOf(ext, {"doc", "docx", "txt", "md", "rtf", "odt", "wps"});
        case DocClass::Pdf:
            return ext == "pdf";
        case DocClass::Xls:
            return oneOf(ext, {"xls", "xlsx", "csv", "ods", "et"});
        case DocClass::Ppt:
            return oneOf(ext, {"ppt", "pptx", "odp", "dps"});
        case DocClass::Zip:
            return oneOf(ext, {"zip", "rar", "7z", "tar", "gz", "bz2", "xz"});
        case DocClass::Ebook:
            return oneOf(ext, {"epub", "mobi", "azw", "azw3"});
        case DocClass::All:
            break;
        }
        for (DocClass d : {DocClass::Doc, DocClass::Pdf, DocClass::Xls, DocClass::Ppt, DocClass::Zip, DocClass::Ebook})
            if (isDocOf(ext, d))
                return true;
        return false;
    }

    // What the device remembers of a file's MD5, and for which version.
    struct KnownMd5 {
        int64_t size = -1;
        int64_t mtimeNs = 0;
        std::string md5;
    };

    // Sums by full path, shared by all devices. A changed file overwrites its old record, so there
    // is one record per path.
    struct Md5Cache {
        std::mutex mutex;
        std::map<std::string, KnownMd5> byPath;
    };

    Md5Cache& md5Cache()
    {
        static Md5Cache c;
        return c;
    }

    // The time here counts from the epoch of the library's file clock, which need not be the Unix
    // one. It serves to tell versions apart and must not be compared with the stamps deviceMd5
    // uses.
    bool versionOf(const fs::path& file, int64_t& size, int64_t& mtimeNs)
    {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec))
            return false;
        size = int64_t(fs::file_size(file, ec));
        if (ec)
            return false;
        mtimeNs = int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                              fs::last_write_time(file, ec).time_since_epoch())
                              .count());
        return !ec;
    }

    // Favourite ids grouped by device id, since ids come from each device's own table.
    struct Favourites {
        std::mutex mutex;
        std::map<std::string, std::set<int64_t>> byDevice;
    };

    Favourites& favourites()
    {
        static Favourites f;
        return f;
    }

    // The slash is part of the comparison, so /storage/a lies under /storage but /storage2 does
    // not.
    bool startsWithDir(const std::string& rel, const std::string& dir)
    {
        return rel == dir || rel.compare(0, dir.size() + 1, dir + "/") == 0;
    }

    // Visits a folder before what it holds. A folder that cannot be listed is passed over without
    // an error to the caller.
    void walk(SimDevice& dev, const std::string& rel, bool keepReserved,
        const std::function<void(const FolderEntry&)>& visit, int depth)
    {
        std::vector<FolderEntry> entries;
        // The depth limit also ends the walk when a link inside the root points back to a folder
        // above it, which listFolder shows as an ordinary folder.
        if (depth > 64 || !listFolder(dev, rel, entries))
            return;
        for (const FolderEntry& e : entries) {
            // Skips the entry together with everything below it, before it is counted or visited.
            if (!keepReserved && isReservedPath(e.rel))
                continue;
            ++dev.visited;
            visit(e);
            if (e.isDir)
                walk(dev, e.rel, keepReserved, visit, depth + 1);
        }
    }

    bool copyTree(const fs::path& from, const fs::path& to, std::string& error)
    {
        std::error_code ec;
        // Must be the first test, because is_directory follows links and would copy the target's
        // contents.
        if (fs::is_symlink(from, ec)) {
            error = "links are not copied";
            return false;
        }
        if (fs::is_directory(from, ec)) {
            fs::create_directory(to, ec);
            if (ec) {
                error = ec.message();
                return false;
            }
            for (const auto& child : fs::directory_iterator(from, ec))
                if (!copyTree(child.path(), to / child.path().filename(), error))
                    return false;
            return !ec;
        }
        // With the option none an existing target is an error and is not overwritten.
        fs::copy_file(from, to, fs::copy_options::none, ec);
        if (ec)
            error = ec.message();
        return !ec;
    }

} // namespace

// A name it does not know gives Any, so an unknown class does not narrow a list. docClassOf
// reports such a name to its caller instead.
FileClass fileClassOf(const std::string& className)
{
    // The device's class names, in UTF-8.
    if (className == "\xe5\x9b\xbe\xe7\x89\x87")
        return FileClass::Picture;
    if (className == "\xe8\xa7\x86\xe9\xa2\x91")
        return FileClass::Video;
    if (className == "\xe9\x9f\xb3\xe4\xb9\x90")
        return FileClass::Music;
    if (className == "\xe6\x96\x87\xe6\xa1\xa3")
        return FileClass::Document;
    if (className == "\xe6\x9c\x80\xe7\x88\xb1")
        return FileClass::Favourite;
    return FileClass::Any;
}

// Leaves out unchanged when it returns false.
bool docClassOf(const std::string& className, DocClass& out)
{
    static const std::map<std::string, DocClass> names = {
        {"\xe5\x85\xa8\xe9\x83\xa8", DocClass::All},
        {"DOC", DocClass::Doc},
        {"PDF", DocClass::Pdf},
        {"XLS", DocClass::Xls},
        {"PPT", DocClass::Ppt},
        {"\xe5\x8e\x8b\xe7\xbc\xa9\xe5\x8c\x85", DocClass::Zip},
        {"\xe7\x94\xb5\xe5\xad\x90\xe4\xb9\xa6", DocClass::Ebook},
    };
    auto it = names.find(className);
    if (it == names.end())
        return false;
    out = it->second;
    return true;
}

// Folders belong to Any alone. Files are sorted into classes by extension.
bool inClass(const FolderEntry& e, FileClass c)
{
    if (e.isDir)
        return c == FileClass::Any;
    const std::string ext = lowerExt(e.name);
    switch (c) {
    case FileClass::Picture:
        return isPicture(ext);
    case FileClass::Video:
        return isVideo(ext);
    case FileClass::Music:
        return isMusic(ext);
    case FileClass::Document:
        return isDocOf(ext, DocClass::All);
    // Being a favourite is kept by id and not by name, so each file passes here and the caller has
    // to ask isFavourite as well.
    case FileClass::Favourite:
    case FileClass::Any:
        return true;
    }
    return true;
}

bool inDocClass(const FolderEntry& e, DocClass c) { return !e.isDir && isDocOf(lowerExt(e.name), c); }

std::string mimeTypeOf(const std::string& name)
{
    static const std::map<std::string, std::string> types = {
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"webp", "image/webp"},
        {"mp4", "video/mp4"},
        {"mkv", "video/x-matroska"},
        {"mov", "video/quicktime"},
        {"mp3", "audio/mpeg"},
        {"flac", "audio/flac"},
        {"wav", "audio/wav"},
        {"txt", "text/plain"},
        {"md", "text/markdown"},
        {"csv", "text/csv"},
        {"pdf", "application/pdf"},
        {"zip", "application/zip"},
        {"doc", "application/msword"},
        {"epub", "application/epub+zip"},
    };
    auto it = types.find(lowerExt(name));
    // An unlisted or missing extension gets the general binary type.
    return it == types.end() ? std::string("application/octet-stream") : it->second;
}

// Folders that a walk leaves out unless it starts inside one of them.
bool isReservedPath(const std::string& rel)
{
    return startsWithDir(rel, "/storage") || startsWithDir(rel, "/.pubgroups") || startsWithDir(rel, "/.safebox")
        || startsWithDir(rel, "/.disk2");
}

bool isFavourite(const SimDevice& dev, int64_t id)
{
    Favourites& f = favourites();
    std::lock_guard<std::mutex> lock(f.mutex);
    auto it = f.byDevice.find(dev.id);
    // Looks up with find, so a question about a device without favourites adds no empty set for
    // it.
    return it != f.byDevice.end() && it->second.count(id) > 0;
}

// Setting a mark twice or clearing one that is not set changes nothing, since the ids form a set.
void setFavourite(const SimDevice& dev, int64_t id, bool on)
{
    Favourites& f = favourites();
    std::lock_guard<std::mutex> lock(f.mutex);
    if (on)
        f.byDevice[dev.id].insert(id);
    else
        f.byDevice[dev.id].erase(id);
}

// Looks up a single entry. The existence test does not follow links, so a dangling link is found
// too; its size then comes out as 0.
bool entryAt(SimDevice& dev, const std::string& rel, FolderEntry& out)
{
    std::string norm;
    fs::path path;
    std::error_code ec;
    if (!normalizeRel(rel, norm) || !resolveUnder(dev.root, norm, path) || !fs::exists(fs::symlink_status(path, ec)))
        return false;
    const auto slash = norm.rfind('/');
    // In /docs/a.txt the last slash is at 5, so the name starts at 6. The root has no name.
    out.name = norm == "/" ? std::string() : norm.substr(slash + 1);
    out.rel = norm;
    out.isDir = fs::is_directory(path, ec);
    out.size = out.isDir ? 0 : int64_t(fs::file_size(path, ec));
    if (ec)
        out.size = 0;
    out.mtimeMs = mtimeMsOf(path);
    // The root gets id 0 and is not entered in the id table.
    out.id = norm == "/" ? 0 : dev.ids.idFor(norm);
    return true;
}

// Reads the file in pieces, so its size does not matter for memory. An empty string means that it
// could not be opened or read to the end.
std::string md5OfFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    EVP_DigestInit_ex(md, EVP_md5(), nullptr);
    char buf[1 << 14];
    bool readWhole = true;
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        // The read was interrupted by a signal before it got anything; it is tried again and does
        // not count as an error.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readWhole = false;
        if (got <= 0)
            break;
        EVP_DigestUpdate(md, buf, size_t(got));
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(md, digest, &len);
    EVP_MD_CTX_free(md);
    // Tested only after the digest context is freed, so a failed read leaks nothing and the sum of
    // half a file is not returned.
    if (!readWhole)
        return std::string();
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High four bits first: a byte 0x3f becomes "3f".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Returns the cached sum while size and time stamp are unchanged. Anything but a regular file, and
// a file above kMd5MaxBytes, gives an empty string without being read.
std::string deviceMd5(const fs::path& file)
{
    // One look at the file: listings ask this of every file of a page.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || int64_t(st.st_size) > kMd5MaxBytes)
        return std::string();
    const int64_t size = int64_t(st.st_size);
    const int64_t mtimeNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    Md5Cache& cache = md5Cache();
    const std::string key = file.string();
    {
        // The lock is released before the file is hashed, so one large file does not hold up the
        // others. Two threads may then hash the same file, and the later one stores its result
        // over the first.
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.byPath.find(key);
        if (it != cache.byPath.end() && it->second.size == size && it->second.mtimeNs == mtimeNs)
            return it->second.md5;
    }
    const std::string md5 = md5OfFile(file);
    std::lock_guard<std::mutex> lock(cache.mutex);
    // Stored with the size and time read before hashing. If the file gets a new stamp during the
    // hashing, the next call sees a mismatch and hashes again.
    cache.byPath[key] = KnownMd5{size, mtimeNs, md5};
    return md5;
}

// A string that changes with the file's version. The prefixes keep the two forms apart: a sum
// where there is one, otherwise size and time for files without one. Empty when the path is no
// regular file.
std::string fileValidator(const fs::path& file)
{
    const std::string md5 = deviceMd5(file);
    if (!md5.empty())
        return "md5:" + md5;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    if (!versionOf(file, size, mtimeNs))
        return std::string();
    return "v:" + std::to_string(size) + ":" + std::to_string(mtimeNs);
}

void walkEntries(SimDevice& dev, const std::string& fromRel, const std::function<void(const FolderEntry&)>& visit)
{
    // A walk that starts inside a reserved folder keeps reserved entries; otherwise it would skip
    // everything it finds there.
    walk(dev, fromRel, isReservedPath(fromRel), visit, 0);
}

// Writes one row of a file list. Besides formatting it asks the share store, the favourites and
// the MD5 cache, and a file not yet cached is read in full, so callers with long lists should
// convert only the page they send.
Json::Value entryJson(SimDevice& dev, const std::string& owner, const FolderEntry& e)
{
    Json::Value o(Json::objectValue);
    const auto slash = e.rel.rfind('/');
    o["id"] = Json::Int64(e.id);
    o["name"] = e.name;
    o["isFile"] = !e.isDir;
    o["isHidden"] = !e.name.empty() && e.name[0] == '.';
    o["isSamba"] = startsWithDir(e.rel, "/storage/samba");
    o["filePath"] = e.rel;
    // The parent of /docs/a.txt is /docs. For /a.txt the slash is at 0 and the cut would give an
    // empty string, hence the special case.
    o["parent"] = slash == 0 ? std::string("/") : e.rel.substr(0, slash);
    o["lastModified"] = Json::Int64(e.mtimeMs);
    // The change time stands in for the creation time, which FolderEntry does not carry;
    // sortEntries treats Created the same way.
    o["createTime"] = Json::Int64(e.mtimeMs);
    o["fileLen"] = Json::Int64(e.size);
    // The same number as fileLen, but sent as a string.
    o["size"] = std::to_string(e.size);
    o["downStatus"] = 0;
    o["status"] = 0;
    o["publicType"] = publicTypeOf(dev, e.id);
    o["isCollect"] = isFavourite(dev, e.id) ? 1 : 0;
    o["ower"] = owner;
    o["labelId"] = 0;
    o["mime_type"] = e.isDir ? std::string() : mimeTypeOf(e.name);
    fs::path file;
    // resolveUnder fills file during the test, so deviceMd5 is reached only with a path checked to
    // lie under the root.
    o["fileMd5"] = e.isDir || !resolveUnder(dev.root, e.rel, file) ? std::string() : deviceMd5(file);
    o["videoTime"] = 0;
    o["fileCatetory"] = 0;
    o["groupId"] = 0;
    return o;
}

// Maps a request's number to a sort key; a number that names none sorts by change time.
SortBy sortByOf(int64_t condition)
{
    switch (condition) {
    case int64_t(SortBy::Name):
        return SortBy::Name;
    case int64_t(SortBy::Created):
        return SortBy::Created;
    case int64_t(SortBy::Size):
        return SortBy::Size;
    default:
        return SortBy::Modified;
    }
}

void sortEntries(std::vector<FolderEntry>& entries, SortBy by, bool ascending)
{
    // Names in the device's order: letters without regard to case (Unicode case
    // folding); names that differ only in case by their bytes, so that the
    // order is total. Each name is read as text once, not at every comparison.
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(entries.size());
    // The index travels with each name, so the sort moves small pairs while the entries stay in
    // place for the comparisons to read.
    for (size_t i = 0; i < entries.size(); ++i)
        keys.emplace_back(QString::fromUtf8(entries[i].name.data(), int(entries[i].name.size())), i);
    const auto byName = [&](const std::pair<QString, size_t>& a, const std::pair<QString, size_t>& b) {
        const int folded = QString::compare(a.first, b.first, Qt::CaseInsensitive);
        return folded != 0 ? folded : entries[a.second].name.compare(entries[b.second].name);
    };
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& ka, const auto& kb) {
        const FolderEntry& a = entries[ka.second];
        const FolderEntry& b = entries[kb.second];
        // Folders come before files in both directions; ascending orders only within each group.
        if (a.isDir != b.isDir)
            return a.isDir;
        int64_t left = 0;
        int64_t right = 0;
        switch (by) {
        case SortBy::Name: {
            const int order = byName(ka, kb);
            return ascending ? order < 0 : order > 0;
        }
        case SortBy::Size:
            left = a.size;
            right = b.size;
            break;
        case SortBy::Created:
        case SortBy::Modified:
            left = a.mtimeMs;
            right = b.mtimeMs;
            break;
        }
        if (left != right)
            return ascending ? left < right : right < left;
        // Equal sizes or times fall back to the name, always ascending: two files of 10 bytes, a
        // and b, stay in that order even when sizes descend.
        return byName(ka, kb) < 0;
    });
    std::vector<FolderEntry> sorted;
    sorted.reserve(entries.size());
    // Entries are moved out only now, because the comparisons above read them through the indexes.
    for (const auto& key : keys)
        sorted.push_back(std::move(entries[key.second]));
    entries.swap(sorted);
}

Json::Value pageOf(
    SimDevice& dev, const std::string& owner, const std::vector<FolderEntry>& entries, int64_t pageNo, int64_t pageSize)
{
    // Clamped here as well as in pageFrom, because the offset is computed from these values: page
    // 3 at size 60 starts at row 120.
    pageSize = std::clamp<int64_t>(pageSize, 1, 1000);
    pageNo = std::max<int64_t>(pageNo, 1);
    Json::Value data = pageFrom(dev, owner, entries, (pageNo - 1) * pageSize, pageSize);
    data["pageNo"] = Json::Int64(pageNo);
    return data;
}

// Totals describe the whole list, while entryJson runs for the rows of the page alone. A start
// past the end gives an empty list with the totals still set.
Json::Value pageFrom(
    SimDevice& dev, const std::string& owner, const std::vector<FolderEntry>& entries, int64_t first, int64_t pageSize)
{
    pageSize = std::clamp<int64_t>(pageSize, 1, 1000);
    first = std::max<int64_t>(first, 0);
    const int64_t total = int64_t(entries.size());
    Json::Value data(Json::objectValue);
    data["fileNum"] = Json::Int64(total);
    data["totalPages"] = Json::Int64((total + pageSize - 1) / pageSize);
    // A start inside a page reports that page: row 130 at size 60 gives 130 / 60 + 1 = 3.
    data["pageNo"] = Json::Int64(first / pageSize + 1);
    Json::Value list(Json::arrayValue);
    for (int64_t i = first; i < total && i < first + pageSize; ++i)
        list.append(entryJson(dev, owner, entries[size_t(i)]));
    data["listPath"] = list;
    return data;
}

// Numbers go before the last extension: a taken a.txt becomes a (1).txt, and .profile becomes
// .profile (1). Links count as taken even when dangling. Empty when all numbers up to 9999 are in
// use.
std::string freeNameIn(const fs::path& dir, const std::string& name)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(dir / name, ec)))
        return name;
    const auto dot = name.rfind('.');
    const bool hasExt = dot != std::string::npos && dot != 0;
    const std::string stem = hasExt ? name.substr(0, dot) : name;
    const std::string ext = hasExt ? name.substr(dot) : std::string();
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = stem + " (" + std::to_string(n) + ")" + ext;
        if (!fs::exists(fs::symlink_status(dir / candidate, ec)))
            return candidate;
    }
    return std::string();
}

bool copyEntry(SimDevice& dev, const std::string& fromRel, const std::string& toDirRel, bool move, std::string& newRel,
    std::string& error)
{
    std::string from, toDir;
    fs::path src, dstDir;
    std::error_code ec;
    if (!normalizeRel(fromRel, from) || from == "/" || !resolveUnder(dev.root, from, src)
        || !fs::exists(fs::symlink_status(src, ec))) {
        error = "source not found";
        return false;
    }
    if (!normalizeRel(toDirRel, toDir) || !resolveUnder(dev.root, toDir, dstDir) || !fs::is_directory(dstDir, ec)) {
        error = "target folder not found";
        return false;
    }
    // Covers the folder itself and everything below it. Without this, copying /a into /a/b would
    // have copyTree walk into its own output.
    if (startsWithDir(toDir, from)) {
        error = "cannot copy a folder into itself";
        return false;
    }
    // A taken name is avoided and not reported, so copying a file into its own folder gives a
    // numbered copy beside it.
    const std::string name = freeNameIn(dstDir, src.filename().string());
    if (name.empty()) {
        error = "no free name";
        return false;
    }
    // Handed to moveEntry so that the id follows the entry. A copy is a new entry and gets its id
    // when it is first looked up.
    if (move)
        return moveEntry(dev, from, toDir, name, newRel, error);
    newRel = joinRel(toDir, name);
    fs::path dst;
    if (!resolveUnder(dev.root, newRel, dst) || !copyTree(src, dst, error))
        return false;
    return true;
}

} // namespace sim
