#pragma once

#include "common.h"
#include "privatefolder.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <functional>
#include <string>

class QThreadPool;

// Static helpers shared by the whole client. Holds no state apart from the
// shared thread pool.
class Utils {
public:
    // ---- Application folders -------------------------------------------------
    // The application-data folder, absolute, always ending with "/"; created
    // when missing. The environment variable ZR_DATA_DIR replaces the platform
    // location (tests and the demo never touch the real home through it).
    // The data folder as its name resolves (DataFolderName), without making,
    // holding or narrowing anything there (for a second launch); empty where
    // the name is refused.
    static QString dataFolderAsResolved();
    static QString getAppDataPath();
    // Why the application-data folder cannot be the client's own (the values
    // are the refusal window's, DataFolderNoticeWindow.qml).
    enum class DataFolderRefusal {
        None = 0,         // the client's own (made now, or this user's folder)
        OtherOwner = 1,   // a folder of another user's
        NotAFolder = 2,   // something other than a folder holds the name (a file)
        CannotMake = 3,   // could not be made or opened (rights, a read-only or full disk)
        OpenToOthers = 4, // a link the user made there leads to a folder that others may change
    };
    struct DataFolderCheck {
        QString path;    // absolute, without a trailing "/"
        DataFolderRefusal refusal = DataFolderRefusal::None;
        QString cause;   // OpenToOthers: the folder others may change (the one led to, or one above it)
    };
    // Makes the application-data folder the client's own (owner-only), once at
    // start, before anything is read or written there. A link the user made
    // at its name is followed to the folder it leads to where that is the
    // user's alone (DataFolderName), and never removed. Nothing is made in a
    // refused folder, and nothing there is opened.
    static DataFolderCheck claimDataFolder();
    // AppData + "/cache", no trailing "/", created when missing; "" where
    // the folder is not the client's own (another user's, a file): nothing
    // is written or removed there.
    static QString getAppCachedPath();
    static QString getAppTempPath();     // appTempPlace(), as getAppCachedPath
    static QString appTempPlace();       // getAppDataPath() + "tmp", made or not: for words naming it
    static QString appCachePlace();      // AppData + "/cache", made or not: for words naming it
    static QString getAppLogPath();      // getAppDataPath() + "logs/"
    static QString getLogname();         // log folder + "zr_<yyyy-MM-dd_hh_mm_ss>_log.txt"
    static QString getLogname(const QDateTime& when);
    static QString getDownloadPath();    // the user's download folder, absolute
    // The application-data folder and its subfolders are the user's alone (0700).
    // Creates path and every missing folder above it owner-only; true when
    // path is a folder afterwards. Use it for any folder under getAppDataPath().
    static bool makePrivatePath(const QString& path);
    // The log line that says what PrivateFolder::make found at path, where
    // it was not a folder of the client's own.
    static void reportFolder(const QString& path, PrivateFolder::Outcome outcome);

    // ---- Files ----------------------------------------------------------------
    // Whether a name is one the client gives the files of a folder of its own.
    using OwnName = std::function<bool(const QString& name)>;
    // Removes every file directly in dir under a name of the client's own
    // (subfolders and other names stay) and returns the number of such files
    // listed. Files in use (below) and those whose absolute path is in keep
    // stay. dir is entered only as the client's own folder, by descriptor,
    // never through a link (reached from the data folder when under it).
    static int clearFiles(const QString& dir, const OwnName& own, const QSet<QString>& keep = QSet<QString>());
    // Removes the file at path, or renames it (into another of its folders
    // too), in the client's own folder by that folder's descriptor (PrivateFolder::removeOwn), for a name own
    // calls the client's; true when done.
    static bool removeOwnFile(const QString& path, const OwnName& own);
    // Removes the files at paths, all in one folder, under one open of it.
    static bool removeOwnFiles(const QStringList& paths, const OwnName& own);
    static bool renameOwnFile(const QString& from, const QString& to, const OwnName& own);
    // Bytes of the regular files directly in dir that clearFiles(dir, own, keep) would remove.
    static qint64 filesSize(const QString& dir, const OwnName& own, const QSet<QString>& keep = QSet<QString>());
    // Files being written right now (the current log file, partial files of
    // running transfers and upgrades): cache clearing leaves them alone.
    // Thread-safe.
    static void setFileInUse(const QString& path, bool inUse);
    static bool isFileInUse(const QString& path);
    static bool deleteFile(const QString& path);   // true when the file is gone
    static qint64 lnkSize(const QString& path);    // 0 for a missing file
    // Whether a file can be created in dir: creates and removes a uniquely named
    // temporary file there; never touches any other file.
    static bool checkPathPermission(const QString& dir);
    // Creates path (when missing) readable and writable by the owner only, and
    // narrows the permissions of an existing file of the client's own to the
    // same. Anything else at path (a link, a FIFO, a second name of a file
    // elsewhere, another user's file) gives way to a fresh file, with a log
    // line; its folder is made as the client's own (PrivateFolder::make).
    // made, when given, tells whether the file was made anew now.
    static bool ensurePrivateFile(const QString& path, bool* made = nullptr);

    // ---- Identifiers --------------------------------------------------------
    static QString getMachineName();
    static QString getMacAddress();    // first up, running, non-loopback interface; "" when none
    static QString getMacUUID();       // lower-case hex MD5 of getMacAddress()
    static QString getUUID();          // 32 lower-case hex digits, random
    static QString geneDeviceUUID();   // "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}", random
    static QString extlinkShareId(const QString& url);

    // ---- Text conversions ---------------------------------------------------
    static std::string fromUnicode(const QString& text);   // UTF-8
    static std::string QStrToStr(const QString& text);     // local 8-bit
    static QString StrToQStr(const std::string& text);     // local 8-bit
    static QByteArray urlEncode(const QString& text);

    // ---- System -------------------------------------------------------------
    // The one worker pool every service runs its requests on: 2 x the ideal
    // thread count, alive for the whole process.
    static QThreadPool* gThreadPool();
    static QString clipboardText();
    static void setClipboard(const QString& text);
    static bool openUrl(const QUrl& url);

    // ---- Digests, encryption, QR codes ----------------------------------------
    static QString stringMd5(const QString& text);   // "" for ""
    static QString md5(const QString& text);         // the network library's md5
    static QString getSha1(QString& text);           // 40 upper-case hex digits
    // A file of the client's own folders through the one door (never a link
    // nor a FIFO); "" where it cannot be read whole.
    static QString fileMd5(const QString& path);
    // The first size bytes of the file fd holds (read from its start, the
    // descriptor's offset left as it is); "" where fewer can be read.
    static QString fileMd5(int fd, qint64 size);
    // Resumable: drift carries the digest state (hex), offset the bytes hashed.
    static QString fileMd5(const QString& path, QString& drift, qint64& offset);
    static bool aesEncrypt(const QString& key, const QString& text, QString& out);
    static bool aesDecrypt(const QString& key, const QString& text, QString& out);
    static bool qrEncode(const QString& text, QImage& image, int scale);

    // ---- Formatting -----------------------------------------------------------
    static QString fileSizeFormat(qint64 size);
    static QString dateTimeFormat(qint64 ms, QString format);
    static qint64 nowMs();
    static QString nowMsFormat(const char* format);

    static Common::MediaType getMediaType(const QString& suffix);
    static QString getMediaTypeName(int type);
    static QUrl getThumbUrlDefault(Common::MediaType type);
    static std::string getFileTypeClassName(Common::FileType type);
    static std::string getDocTypeClassName(Common::DocType type);

    static bool isMobileNumber(QString& text);
    static bool isValidateEmail(QString& text);

    // ---- Device model from the serial number ------------------------------------
    static int getDeviceType(const QString& serial);
    static bool isDeviceJXP(const QString& serial);
    static QString getDeviceIcon(const QString& serial);
    static QString getDeviceColor(QString& serial);
};
