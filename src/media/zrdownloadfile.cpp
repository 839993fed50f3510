#include "zrdownloadfile.h"

#include "storages/zandoril.h"
#include "types/userinfo.h"
#include "utils/handoff.h"
#include "utils/logcategories.h"
#include "utils/privatefile.h"
#include "utils/utils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QMetaObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <fcntl.h>
#include <unistd.h>

ZrDownloadFile::ZrDownloadFile(Zandoril* zr, FileI* owner, QObject* parent)
    : ZandorilDownload(parent)
    , m_gateway(zr)
    , m_owner(owner)
{
    init(zr);
}

ZrDownloadFile::~ZrDownloadFile()
{
    stop();
}

bool ZrDownloadFile::isCacheName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^(usb_)?[0-9a-f]{40}$|^[0-9a-f]{40}_(usb_)?[0-9]+$"));
    return pattern.match(name).hasMatch();
}

QString ZrDownloadFile::segmentName(const ZrFileInfo& info, qint64 start)
{
    const QString identity = (info.isUsb ? info.url : info.fileMd5) + QLatin1Char('/') + info.name;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1).toHex());
    return hash + (info.isUsb ? QStringLiteral("_usb_") : QStringLiteral("_")) + QString::number(start);
}

sdk::cores::model::down_file_info ZrDownloadFile::request(const ZrFileInfo& info, qint64 start, const QString& user)
{
    sdk::cores::model::down_file_info record;
    record.offset = start;
    if (info.isUsb) {
        record.type = 1;
        record.path = QUrl::toPercentEncoding(info.filePath).toStdString();
        record.url = Utils::fromUnicode(info.url);
        return record;
    }
    record.type = 0;
    // The whole 64-bit id: device ids run past 32 bits.
    record.file_id = info.id;
    record.owner = Utils::fromUnicode(info.ower.isEmpty() ? user : info.ower);
    record.kind = 2;
    record.file_md5 = Utils::fromUnicode(info.fileMd5);
    record.file_category = info.fileCatetory;
    record.share_id = Utils::fromUnicode(info.shareId);
    record.share_code = Utils::fromUnicode(info.extractedCode);
    return record;
}

bool ZrDownloadFile::start(const ZrFileInfo& info, qint64 start, const QString& saveFolder)
{
    m_fileInfo = info;
    m_start.store(start);
    m_end.store(start);
    m_failed.store(false);
    m_name = segmentName(info, start);
    m_fName = saveFolder + QLatin1Char('/') + m_name;
    {
        QWriteLocker locker(&m_lock);
        if (m_file.isOpen())
            m_file.close();
        m_file.setFileName(m_fName);
        // Written from its first byte into a file made anew: never through a
        // link, never into a FIFO put where it goes.
        const int fd = PrivateFile::create(m_fName, 0600, O_RDWR);
        if (fd < 0 || !m_file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            if (fd >= 0)
                ::close(fd);
            qCWarning(lcMedia) << "ZrDownloadFile::start - cannot open the segment file" << m_fName << m_file.errorString();
        }
    }
    QString user;
    if (!info.isUsb && info.ower.isEmpty() && m_gateway)
        user = m_gateway->getCurUserInfo().accessId;
    sdk::cores::model::down_file_info record = request(info, start, user);
    return ZandorilDownload::start(record, true);
}

bool ZrDownloadFile::stop()
{
    // The task goes first, so that an append under way ends before the file closes.
    ZandorilDownload::stop();
    QWriteLocker locker(&m_lock);
    if (m_file.isOpen())
        m_file.close();
    m_stopped.store(true);
    return true;
}

bool ZrDownloadFile::contain(qint64 pos) const
{
    return pos >= m_start.load() && pos < m_end.load();
}

qint64 ZrDownloadFile::remain(qint64 pos) const
{
    return m_end.load() - pos;
}

qint64 ZrDownloadFile::get(void* buf, qint64 len, qint64 pos)
{
    const qint64 n = qMin(len, remain(pos));
    if (n <= 0)
        return -1;
    return fread(buf, n, pos - m_start.load());
}

qint64 ZrDownloadFile::fwrite(const void* data, qint64 len, qint64 pos)
{
    Q_UNUSED(pos)
    QWriteLocker locker(&m_lock);
    if (!m_file.isOpen())
        return -2;
    if (m_failed.load())
        return -4;
    const qint64 end = m_end.load();
    if (!m_file.seek(end - m_start.load()))
        return -3;
    const qint64 written = m_file.write(static_cast<const char*>(data), len);
    if (written != len) {
        // Whatever part of the chunk landed lies beyond the stored end and is
        // never read; the next chunk would belong further on, so the segment
        // stops here.
        locker.unlock();
        fail("a chunk could not be written whole");
        return -4;
    }
    m_end.store(end + len);
    return len;
}

qint64 ZrDownloadFile::fread(void* buf, qint64 len, qint64 pos)
{
    QReadLocker locker(&m_lock);
    if (!m_file.isOpen())
        return -2;
    if (!m_file.seek(pos))
        return -3;
    const qint64 n = m_file.read(static_cast<char*>(buf), len);
    if (n != len)
        qCWarning(lcMedia) << "ZrDownloadFile::fread - short read" << n << "of" << len << "at" << pos;
    return n;
}

long long ZrDownloadFile::on_stream(const void* data, long long length, long long offset)
{
    if (length <= 0 || m_failed.load())
        return 0;
    // The library delivers one download in order from its start; a chunk that
    // does not continue the stored bytes would be placed at the wrong offset.
    if (offset != m_end.load()) {
        fail("a chunk does not continue the stored bytes");
        return 0;
    }
    if (fwrite(data, length, offset) == length && m_onAppend)
        m_onAppend();
    return length;
}

void ZrDownloadFile::on_progress(long long total, long long done)
{
    Q_UNUSED(total)
    Q_UNUSED(done)
}

void ZrDownloadFile::on_status(int status, const std::string& msg, int errCode)
{
    qCDebug(lcMedia) << "ZrDownloadFile::on_status - " << m_name << status << errCode << QString::fromStdString(msg);
    // Any status but the finish ends the download: its bytes will never come,
    // and a read waiting for them must not wait on.
    if (status != sdk::cores::zandoril::DOWNLOAD_FINISHED && !m_stopped.load())
        fail("the download ended unfinished");
}

void ZrDownloadFile::fail(const char* why)
{
    if (m_failed.exchange(true))
        return;
    qCWarning(lcMedia) << "ZrDownloadFile - segment" << m_name << "stops at" << m_end.load() << ":" << why;
    // A read waiting for the bytes this segment will not bring looks again.
    if (m_onAppend)
        m_onAppend();
    // Called on the library's thread, inside its callback: the task is released
    // from the segment's own thread.
    handoff::queuedCall(this, [this] { stop(); });
}
