#include "qbreakpadhttpuploader.h"

#include "qbreakpadhandler.h"
#include "utils/logcategories.h"
#include "utils/privatefile.h"
#include "utils/privatefolder.h"
#include "utils/secretmask.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaEnum>
#include <QtNetwork/QHttpMultiPart>
#include <QtNetwork/QNetworkAccessManager>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A server's answer is read only up to this size; a crash report's answer is
// an id or a line of text.
constexpr qint64 kMaxAnswerBytes = 64 * 1024;

QHttpPart textPart(const char* name, const QString& value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(QLatin1String(name)));
    part.setBody(value.toLatin1());
    return part;
}

// The file name as it may stand inside the quoted header value.
QString quotedSafe(QString name)
{
    name.remove(QLatin1Char('"'));
    name.remove(QLatin1Char('\r'));
    name.remove(QLatin1Char('\n'));
    return name;
}

} // namespace

QBreakpadHttpUploader::QBreakpadHttpUploader(QObject* parent)
    : QBreakpadHttpUploader(QUrl(), parent)
{
}

QBreakpadHttpUploader::QBreakpadHttpUploader(const QUrl& url, QObject* parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_request(url)
{
}

QBreakpadHttpUploader::~QBreakpadHttpUploader()
{
    if (m_reply) {
        qCWarning(lcCrashDump) << "m_reply is not NULL";
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    // A held file belongs to the form, which goes with the reply.
    if (m_folder >= 0)
        ::close(m_folder);
}

QString QBreakpadHttpUploader::remoteUrl() const
{
    return m_request.url().toString();
}

void QBreakpadHttpUploader::setUrl(const QUrl& url)
{
    m_request.setUrl(url);
}

bool QBreakpadHttpUploader::uploadDump(const QString& abs_file_path)
{
    if (m_file || m_reply) {
        qCWarning(lcCrashDump) << "QBreakpadHttpUploader::uploadDump - a post is still under way, not sending" << abs_file_path;
        return false;
    }
    // The dump by its folder's descriptor (the handler's held one; another
    // opened without following a link, and only as this user's), kept to the
    // end of the post: the dump is read and removed there, whatever took the
    // folder's name since. Only the client's own regular file is read, never
    // what a link or a second name reaches, and never a FIFO.
    const QFileInfo info(abs_file_path);
    const int folder = PrivateFolder::open(QString(), info.path());
    const QByteArray name = QFile::encodeName(info.fileName());
    const int fd = folder < 0 ? -1 : PrivateFile::openReadAt(folder, name);
    const int openError = errno;
    struct stat st {};
    auto* file = new QFile;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !PrivateFile::isOwn(st) ||
        !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        qCWarning(lcCrashDump) << "QBreakpadHttpUploader::uploadDump - not a dump of the client's own, not sent"
                               << abs_file_path << (fd < 0 ? QString::fromLocal8Bit(std::strerror(openError)) : QString());
        if (fd >= 0 && !file->isOpen())
            ::close(fd);
        delete file;
        if (folder >= 0)
            ::close(folder);
        return false;
    }
    m_folder = folder;
    m_name = name;
    const QString product = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();

    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(textPart("prod", product));
    form->append(textPart("ver", version));
    QHttpPart dump;
    dump.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"upload_file_minidump\"; filename=\"%1\"")
                       .arg(quotedSafe(QFileInfo(abs_file_path).fileName())));
    dump.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    dump.setBodyDevice(file);
    file->setParent(form);
    form->append(dump);
    m_file = file;

    m_request.setHeader(QNetworkRequest::UserAgentHeader, QString(product + QLatin1Char('/') + version).toLatin1());
    m_reply = m_manager->post(m_request, form);
    form->setParent(m_reply);
    connect(m_reply, &QNetworkReply::uploadProgress, this, &QBreakpadHttpUploader::onUploadProgress);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &QBreakpadHttpUploader::onError);
    connect(m_reply, &QNetworkReply::finished, this, &QBreakpadHttpUploader::onUploadFinished);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (m_reply && m_reply->bytesAvailable() > kMaxAnswerBytes) {
            qCWarning(lcCrashDump) << "QBreakpadHttpUploader - the answer is too long, post stopped.";
            m_reply->abort();
        }
    });
    return true;
}

void QBreakpadHttpUploader::onUploadProgress(qint64 sent, qint64 total)
{
    qCDebug(lcCrashDump, "upload progress: %lld/%lld", static_cast<long long>(sent), static_cast<long long>(total));
}

void QBreakpadHttpUploader::onError(QNetworkReply::NetworkError err)
{
    qCDebug(lcCrashDump) << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(err);
}

void QBreakpadHttpUploader::onUploadFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    const QString answer = QString::fromUtf8(reply->read(kMaxAnswerBytes));
    qCDebug(lcCrashDump) << "Upload finished";
    qCDebug(lcCrashDump) << "Answer: " << answer;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcCrashDump, "Upload error: %d - %s", int(reply->error()), qUtf8Printable(reply->errorString()));
    } else if (status < 200 || status > 299) {
        // A redirect or an informational answer is no acceptance: the dump stays.
        qCWarning(lcCrashDump, "Upload error: %d - %s", status, "the server did not accept the dump");
    } else {
        qCDebug(lcCrashDump) << "Upload to " << SecretMask::url(m_request.url()) << " success!";
        m_file->close();
        // By the descriptor of the folder it was read from, and only a dump's own name.
        if (QBreakpadHandler::isDumpName(QFile::decodeName(m_name)))
            ::unlinkat(m_folder, m_name.constData(), 0);
    }
    emit finished(answer);

    reply->close();
    reply->deleteLater();
    m_reply = nullptr;
    // The file belongs to the form, which goes with the reply.
    m_file = nullptr;
    ::close(m_folder);
    m_folder = -1;
    m_name.clear();
}
