#include "downloadfile.h"

#include "utils/localname.h"
#include "utils/utils.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <cstdio>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {
// Names taken by someone else between the check and the move are tried again
// with the next number, this many times.
constexpr int kMoveAttempts = 16;
// A validator is short printable text (the library refuses longer ones).
constexpr int kMaxValidator = 128;
const char* const kMd5Validator = "md5:";
constexpr int kMd5Digits = 32;

bool isPrintable(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}
// Renames from to to only when no entry of that name exists; false when the
// name is taken or the system cannot tell (the caller then takes the long way).
bool moveIfFree(const QString& from, const QString& to)
{
#ifdef Q_OS_LINUX
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       RENAME_NOREPLACE) == 0;
#else
    Q_UNUSED(from)
    Q_UNUSED(to)
    return false;
#endif
}
} // namespace

namespace DownloadFile {

sdk::cores::model::down_file_info record(const DownFileInfo& row, const QString& localPath, qint64 offset)
{
    sdk::cores::model::down_file_info info;
    if (row.usbFilePath.isEmpty()) {
        info.type = 0;
        info.file_id = row.fileId;
        info.kind = 2;
        info.file_category = row.fileCatetory;
        info.owner = Utils::fromUnicode(row.ower.isEmpty() ? row.accessId : row.ower);
        info.file_md5 = Utils::fromUnicode(row.fileMd5);
        info.share_id = Utils::fromUnicode(row.shareId);
        info.share_code = Utils::fromUnicode(row.extractedCode);
    } else {
        info.type = 1;
        info.path = QUrl::toPercentEncoding(row.usbFilePath).toStdString();
        info.url = Utils::fromUnicode(row.filePath);
    }
    info.save_path = Utils::fromUnicode(localPath);
    info.offset = offset;
    info.share_kind = 0;
    return info;
}

QString validatorPath(const QString& temp)
{
    return temp + QStringLiteral(".v");
}

QString readValidator(const QString& temp, bool* present)
{
    QFile file(validatorPath(temp));
    const bool opened = file.open(QIODevice::ReadOnly);
    if (present)
        *present = opened;
    if (!opened)
        return QString();
    const QString text = QString::fromLatin1(file.read(kMaxValidator + 1));
    if (text.isEmpty() || text.size() > kMaxValidator || !isPrintable(text))
        return QString();
    return text;
}

void keepValidator(const QString& temp, const QString& validator)
{
    const QString path = validatorPath(temp);
    if (validator.isEmpty() || validator.size() > kMaxValidator || !isPrintable(validator)) {
        QFile::remove(path);
        return;
    }
    // Written beside and renamed over, without a disk sync (one per file was
    // most of a small file's time): a validator lost in a crash only makes
    // the next run fetch the file from its first byte, and one that no longer
    // names the held bytes is refused by the device's range check.
    const QString side = path + QStringLiteral(".new");
    QFile file(side);
    const QByteArray text = validator.toLatin1();
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    file.close();
    if (!written || ::rename(QFile::encodeName(side).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(side);
        QFile::remove(path);
    }
}

void removeTemp(const QString& temp)
{
    QFile::remove(temp);
    QFile::remove(validatorPath(temp));
}

bool isMd5(const QString& text)
{
    if (text.size() != kMd5Digits)
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (!(u >= '0' && u <= '9') && !(u >= 'a' && u <= 'f') && !(u >= 'A' && u <= 'F'))
            return false;
    }
    return true;
}

QString md5Of(const QString& validator)
{
    if (!validator.startsWith(QLatin1String(kMd5Validator)))
        return QString();
    const QString md5 = validator.mid(int(qstrlen(kMd5Validator)));
    return isMd5(md5) ? md5.toLower() : QString();
}

bool moveToFreeName(const DownFileInfo& row, const QString& temp, const QString& folder, QString& out)
{
    // The plain name first, in one call that never replaces what is there
    // (a file, a folder, a link): the usual case needs no look before it.
    const QString plain = folder + QLatin1Char('/') + LocalName::numbered(row.localName(), 0);
    if (moveIfFree(temp, plain)) {
        out = plain;
        return true;
    }
    for (int n = 0; n < kMoveAttempts; ++n) {
        QString path;
        if (!row.getNewDownFile(folder, path, n))
            return false;
        // rename never replaces a file: one that appeared meanwhile makes it
        // fail, and the next number is tried.
        if (QFile::rename(temp, path)) {
            out = path;
            return true;
        }
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return false;
    }
    return false;
}

} // namespace DownloadFile
