#pragma once

#include "models/transfer/downfileinfo.h"

#include <netsdk/types.h>

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cerrno>
#include <map>

#include <sys/stat.h>

// What the queue's download task and the single-file fetcher do alike: ask the
// library for a row's file, and move the finished temporary file to a free
// local name.
namespace DownloadFile {

// The library's record for the row's file written to localPath from offset:
// by id for device and share-link files, by address for outside storages.
sdk::cores::model::down_file_info record(const DownFileInfo& row, const QString& localPath, qint64 offset);

// Removes a file of the temporary folder's by the folder's descriptor: never
// in a folder that took its name since, and only names the queues and the
// fetcher give their files there. True when it is gone.
bool removeOwn(const QString& path);
// Removes several such files of one folder under one open of it.
bool removeOwn(const QStringList& paths);

// A temporary file's bytes are kept only together with the validator of the
// remote version they belong to, in a small file beside it.
QString validatorPath(const QString& temp);
// The validator kept for temp; "" when there is none (or none usable).
// present, when given, tells whether anything is there in the side file's
// place, readable or not (a link, a FIFO: neither is read).
QString readValidator(const QString& temp, bool* present = nullptr);
// Keeps validator for temp ("" removes what was kept). Safe on any thread.
void keepValidator(const QString& temp, const QString& validator);
// Removes temp and what is kept beside it, and a copy of it a killed run was
// making in a download folder; a second name of a placed file takes the
// queue's mark off that file first. folder: the one the row downloads to,
// where the row is known; a copy elsewhere is not its row's and stays.
void removeTemp(const QString& temp, const QString& folder = QString());
// Takes the queue's mark off every placed file whose second name lies in
// folder, for a sweep of the folder that does not know the queue's names.
void unmarkPlaced(const QString& folder);
// The library's digest of a temporary file's first bytes as it wrote them,
// kept beside it with their count in one small file: a resume continues those
// bytes only while they still have it. Written as a whole (renamed over), so
// that the count and the digest never come from two different moments.
QString digestPath(const QString& temp);
// Keeps the digest of temp's first done bytes. Safe on any thread.
void keepDigest(const QString& temp, qint64 done, const QString& digest);
// Whether text can be a kept digest: short printable text without spaces
// (the library names its form; one it does not know checks nothing).
bool isKeptDigest(const QString& text);

// What a resume continues from: the first offset bytes of the temporary file,
// checked against digest (the client's own digest of them) before the library
// asks for more; digest empty: taken as they are, to be checked whole against
// the device's MD5 when the file is finished.
struct Kept {
    qint64 offset = 0;
    QString digest;
};
// The bytes of temp a resume continues from, of the version validator names:
// those the kept digest covers; without one, all of them where the device
// names the version by its MD5. None (the transfer starts again from the
// first byte) for bytes of an unknown version, more bytes than fileSize, or
// bytes that nothing could check.
Kept resumeFrom(const QString& temp, qint64 fileSize, const QString& validator);
// The same with the validator kept beside temp: the bytes the row holds here.
qint64 keptBytes(const QString& temp, qint64 fileSize);
// Whether name is one of the download queues' temporary files or a side file
// of one; base, when given, receives the temporary file's own name.
bool isTempName(const QString& name, QString* base = nullptr);
// The same for the single-file fetcher's, which no run leaves to the next.
bool isSingleTempName(const QString& name, QString* base = nullptr);
// The device's MD5 a validator names ("" when it names none).
QString md5Of(const QString& validator);
// Whether text is an MD5 as the device writes one (32 hexadecimal digits).
bool isMd5(const QString& text);

// What a finished download must be: the size and, where the device knows it,
// the MD5 of the version its answer named. The validator of a version the row
// was not made for replaces what the listing said (an MD5 of an older version
// no longer applies). size -1: the answer named a version by MD5 alone.
// changed: the version named is another than the row's by what both say of
// it (another MD5, another size); a version named by size and time says
// nothing of an MD5 the listing gave.
struct Expected {
    qint64 size = -1;
    QString md5;
    bool changed = false;
};
Expected expected(const DownFileInfo& row, const QString& validator);
// The size a "v:<size>:<time>" validator names; -1 for any other.
qint64 sizeOf(const QString& validator);

// Moves temp to the first free name of the row in folder (name, name(1), ...),
// never over anything that is there; a name taken meanwhile moves on to the
// next. A folder on another disk gets a copy made under a hidden name first,
// so no partial file ever carries a final name. out receives the path; on
// failure error receives the system's errno, kPartInTheWay where something
// that cannot be removed holds that hidden name (partPath). With remember, temp stays until
// the row is let go (dropPlacedTemp), as a second name of the placed file
// (a hard link) or, where the folder cannot have one (another disk), beside a
// note of where the copy went, written before it got its name: placedBefore
// finds the file either way.
// The descriptor a placed file was marked through, kept until its row is let
// go: the mark comes off through it then, with no second open by name.
class MarkedFile {
public:
    MarkedFile() = default;
    explicit MarkedFile(int fd) : m_fd(fd) {}
    MarkedFile(MarkedFile&& other) noexcept;
    MarkedFile& operator=(MarkedFile&& other) noexcept;
    MarkedFile(const MarkedFile&) = delete;
    MarkedFile& operator=(const MarkedFile&) = delete;
    ~MarkedFile();
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
// With remember, marked (where given) receives the descriptor of a file placed
// under its mark, for dropPlacedTemp.
bool moveToFreeName(const DownFileInfo& row, const QString& temp, const QString& folder, QString& out,
                    int* error = nullptr, bool remember = false, MarkedFile* marked = nullptr);
// Where an earlier run put this very row's file (the file temp is a second
// name of, or the one a note names: same row, same name, and the file there
// still the one it put, by size and time) when it stopped before the row was
// let go: placing is done once. held: temp's own lstat.
bool placedBefore(const DownFileInfo& row, const QString& temp, const struct stat& held, const QString& folder,
                  QString& out);
QString placedPath(const QString& temp);
// A folder on another disk gets the file as a copy under a hidden name of
// temp's own first (partPath), made anew there, and which file that is and
// where is noted beside temp (copyNotePath) before a byte is copied: a run
// killed while it copies leaves the note, by which removeTemp and the start
// sweep remove that very file and nothing else.
QString partName(const QString& temp);
QString partPath(const QString& temp, const QString& folder);
QString copyNotePath(const QString& temp);
// What holds a copy's hidden name and cannot go (a folder that holds
// something, one of another user's): the system's word for it.
constexpr int kPartInTheWay = EISDIR;
// How much later than noted a placed file's change time may be and still be
// the placing's own (giving it its name changes it once more); any later
// change is someone else's, and the file no longer passes for the one placed.
constexpr qint64 kPlacingMs = 2000;
// The temporary name of a placed file whose row was let go; its mark comes off
// through marked where that holds the file, else by temp's name.
void dropPlacedTemp(const QString& temp, MarkedFile marked = MarkedFile());
// The marked descriptors of placed files whose rows are not let go yet, by
// temporary name; past kMaxHeld a file is let go by its name instead.
class MarkedFiles {
public:
    static constexpr size_t kMaxHeld = 256;
    void hold(const QString& temp, MarkedFile file);
    MarkedFile take(const QString& temp);
    void clear() { m_files.clear(); }

private:
    std::map<QString, MarkedFile> m_files;
};
// What a kill while a side file was written left beside temp: looked for by
// the attempt that finds something there (removeTemp and the start's sweep
// remove it too), not at every placed file's end.
void removeHalfWrittenSides(const QString& temp);
// The validator and digest kept beside temp, and what a kill left of them.
void removeKeptSides(const QString& temp);

// Removes the folder name in parent and, inside it, the folders of each
// relative path of inner, the deepest first, while they hold nothing: only
// folders of this user's, by descriptor, never through a link. For a folder
// the client made, whose download placed nothing there.
void removeEmptyFolders(const QString& parent, const QString& name, const QSet<QString>& inner);

// Test seam for the copy to another disk: copy even on one disk, and write
// through another call (a full disk); and a file system that keeps no
// extended attributes. Process-wide; default-built restores.
struct CopySeam {
    bool alwaysCopy = false;
    long (*write)(int fd, const void* data, unsigned long size) = nullptr;
    bool noAttributes = false;
};
void setCopySeam(const CopySeam& seam);

} // namespace DownloadFile
