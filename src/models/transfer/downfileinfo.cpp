#include "downfileinfo.h"

#include "types/usbinfo.h"
#include "types/zrfileinfo.h"
#include "transfermapform.h"
#include "types/transferstate.h"
#include "utils/localname.h"
#include "utils/utils.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Bounds the search for a free name; a folder holding this many copies of one
// name is not a case to keep searching in.
constexpr int kMaxNumber = 100000;

#ifdef Q_OS_UNIX
// The receiving folder last found inside its save folder on this thread, and
// which directory it was then: the files of one downloaded folder land in a
// few folders, and resolving every link of the path again for each file was a
// large share of a small file's cost. Another directory under that name (a
// link put in its place among them) is checked again.
struct CheckedFolder {
    QString path;
    QString root;
    dev_t device = 0;
    ino_t inode = 0;
};
thread_local CheckedFolder t_checked;

bool directoryId(const QString& path, dev_t& device, ino_t& inode)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

bool checkedBefore(const QString& path, const QString& root)
{
    if (t_checked.path != path || t_checked.root != root)
        return false;
    dev_t device = 0;
    ino_t inode = 0;
    return directoryId(path, device, inode) && device == t_checked.device && inode == t_checked.inode;
}

void rememberChecked(const QString& path, const QString& root)
{
    CheckedFolder c;
    if (!directoryId(path, c.device, c.inode))
        return;
    c.path = path;
    c.root = root;
    t_checked = c;
}
#else
bool checkedBefore(const QString&, const QString&) { return false; }
void rememberChecked(const QString&, const QString&) {}
#endif

} // namespace

DownFileInfo DownFileInfo::fromEntry(const ZrFileInfo& e)
{
    DownFileInfo r;
    r.fileId = e.id;
    r.isFolder = !e.isFile;
    r.fileName = e.name;
    r.filePath = e.filePath;
    r.ower = e.ower;
    r.fileMd5 = e.fileMd5;
    r.fileSize = e.fileLen;
    r.fileCatetory = e.fileCatetory;
    r.groupId = static_cast<int>(e.groupId);
    r.fileState = TransferState::Waiting;
    return r;
}

DownFileInfo DownFileInfo::fromEntry(const USBInfo& e)
{
    DownFileInfo r;
    r.fileId = e.id;
    r.isFolder = !e.isFile;
    r.fileName = e.name;
    r.usbFilePath = e.filePath;
    r.filePath = e.url;
    r.fileSize = e.fileLen;
    r.fileState = TransferState::Waiting;
    return r;
}

QVariantMap DownFileInfo::toJSValue() const
{
    QVariantMap m;
    TransferMapForm::writeShared(m, *this);
    // Kept 64-bit: device ids start above 2^32.
    m.insert(QStringLiteral("fileId"), QString::number(fileId));
    m.insert(QStringLiteral("ower"), ower);
    m.insert(QStringLiteral("usbFilePath"), usbFilePath);
    m.insert(QStringLiteral("savePath"), savePath);
    m.insert(QStringLiteral("pNamePath"), pNamePath);
    m.insert(QStringLiteral("shareId"), shareId);
    m.insert(QStringLiteral("extractedCode"), extractedCode);
    return m;
}

void DownFileInfo::fromJSValue(const QVariantMap& m)
{
    if (m.isEmpty())
        return;
    TransferMapForm::readShared(m, *this);
    fileId = TransferMapForm::int64Of(m.value(QStringLiteral("fileId")));
    ower = m.value(QStringLiteral("ower")).toString();
    usbFilePath = m.value(QStringLiteral("usbFilePath")).toString();
    savePath = m.value(QStringLiteral("savePath")).toString();
    pNamePath = m.value(QStringLiteral("pNamePath")).toString();
    shareId = m.value(QStringLiteral("shareId")).toString();
    extractedCode = m.value(QStringLiteral("extractedCode")).toString();
}

QString DownFileInfo::getPUID() const
{
    if (isSubItem)
        return Utils::md5(QStringLiteral("sub:%1:%2").arg(fId).arg(fileName));
    return Utils::md5(QStringLiteral("%1%2").arg(fId).arg(fileName));
}

QString DownFileInfo::tempPrefix(const QString& accessId, const QString& deviceId)
{
    // Asked for every file of a queue, always for the same pair.
    struct Last {
        QString accessId;
        QString deviceId;
        QString prefix;
    };
    static thread_local Last last;
    if (last.prefix.isEmpty() || last.accessId != accessId || last.deviceId != deviceId) {
        last.prefix = QStringLiteral("q%1_").arg(Utils::md5(accessId + QLatin1Char('\n') + deviceId).left(12));
        last.accessId = accessId;
        last.deviceId = deviceId;
    }
    return last.prefix;
}

void DownFileInfo::getTempSavePath(QString& out) const
{
    out = tempSavePathIn(Utils::getAppTempPath());
}

QString DownFileInfo::tempSavePathIn(const QString& tempFolder) const
{
    // No folder (the client's was refused): no path, never one at the top.
    if (tempFolder.isEmpty())
        return QString();
    return tempFolder + QLatin1Char('/') + tempPrefix(accessId, deviceId) + getPUID();
}

QString DownFileInfo::localName() const
{
    return LocalName::component(fileName);
}

bool DownFileInfo::createFolderDir(QString& name, int n) const
{
    if (!QDir().mkpath(savePath))
        return false;
    const QString base = localName();
    for (int i = qMax(0, n); i < kMaxNumber; ++i) {
        const QString candidate = LocalName::numbered(base, i);
        const QString path = savePath + QLatin1Char('/') + candidate;
        if (QFileInfo::exists(path))
            continue;
        // mkdir fails when the name was taken meanwhile (another queue, another
        // program): the folder that comes back is always one made here.
        if (QDir(savePath).mkdir(candidate)) {
            name = candidate;
            return true;
        }
        if (!QFileInfo::exists(path))
            return false;
    }
    return false;
}

QString DownFileInfo::downFolderPath(const QString& folderName) const
{
    if (!isSubItem)
        return savePath;
    const QString inner = LocalName::relativePath(pNamePath);
    QString path = savePath + QLatin1Char('/') + LocalName::component(folderName);
    if (!inner.isEmpty())
        path += QLatin1Char('/') + inner;
    return path;
}

bool DownFileInfo::createDwonFolder(const QString& folderName, QString& out) const
{
    const QString path = downFolderPath(folderName);
    // A folder that cannot be made is named in out all the same (for the
    // message); errno then tells why, 0 when the system did not say.
    out = path;
    errno = 0;
    if (savePath.isEmpty())
        return false;
    if (checkedBefore(path, savePath))
        return true;
    if (!LocalName::isUnder(path, savePath))
        return false;
    if (!QDir(path).exists() && !QDir().mkpath(path))
        return false;
    rememberChecked(path, savePath);
    return true;
}

bool DownFileInfo::getNewDownFile(const QString& folder, QString& out, int n) const
{
    const QString base = localName();
    for (int i = qMax(0, n); i < kMaxNumber; ++i) {
        const QString candidate = folder + QLatin1Char('/') + LocalName::numbered(base, i);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink()) {
            out = candidate;
            return true;
        }
    }
    return false;
}
