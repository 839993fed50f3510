#include "downloadfile.h"

#include "utils/utils.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

namespace {
// Names taken by someone else between the check and the move are tried again
// with the next number, this many times.
constexpr int kMoveAttempts = 16;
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

bool moveToFreeName(const DownFileInfo& row, const QString& temp, const QString& folder, QString& out)
{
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
