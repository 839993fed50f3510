#include "zandorilupgrade.h"

#include "utils/languageswitch.h"
#include "utils/logcategories.h"
#include "utils/ownfolders.h"
#include "utils/privatefile.h"
#include "utils/secretmask.h"
#include "utils/utils.h"

#include <QtCore/QDebug>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kUserAgent[] = "Zandoril Quorvella PC";
const char kPackageBase[] = "zandoril_quorvella";
const char kPackageSuffix[] = ".dmg";
const char kPartialSuffix[] = ".part";
// A stalled transfer ends after this long without a byte.
constexpr int kStallMs = 30000;
constexpr int kMaxRedirects = 5;

// Besides the system's trust store, the certificates named by
// ZANDORIL_CA_BUNDLE, as the network library trusts them.
void trustExtraCertificates(QNetworkRequest& request)
{
    static const QList<QSslCertificate> extra = [] {
        const QString bundle = qEnvironmentVariable("ZANDORIL_CA_BUNDLE");
        return bundle.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(bundle, QSsl::Pem);
    }();
    if (extra.isEmpty())
        return;
    QSslConfiguration conf = request.sslConfiguration();
    conf.addCaCertificates(extra);
    request.setSslConfiguration(conf);
}

bool isSecure(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

ZandorilUpgrade::ZandorilUpgrade(QObject* parent)
    : QObject(parent)
{
    connect(this, &ZandorilUpgrade::downloadCancel, this, &ZandorilUpgrade::cancelDownload);
    // The client's own texts are worded when read: a switch of the language
    // has them read again. An offer's notes are the service's words.
    connect(LanguageSwitch::instance(), &LanguageSwitch::switched, this, [this] {
        emit titleChanged();
        if (!m_offered)
            emit descriptionsChanged();
    });
}

ZandorilUpgrade::~ZandorilUpgrade()
{
    dropReply();
}

QString ZandorilUpgrade::title() const
{
    return tr("New Version");
}

double ZandorilUpgrade::progress() const
{
    return m_total > 0 ? m_received / m_total : 0;
}

QString ZandorilUpgrade::descriptions() const
{
    return m_offered ? m_descriptions : tr("Application Version Checking...");
}

ZandorilUpgrade* ZandorilUpgrade::setDescriptions(const QString& descriptions)
{
    if (!m_offered || m_descriptions != descriptions) {
        m_offered = true;
        m_descriptions = descriptions;
        emit descriptionsChanged();
    }
    return this;
}

ZandorilUpgrade* ZandorilUpgrade::setUrl(const QString& url)
{
    m_url = url;
    return this;
}

ZandorilUpgrade* ZandorilUpgrade::setPath(const QString& path)
{
    if (QDir(path).absolutePath() != m_dir.absolutePath())
        m_dir.setPath(path);
    return this;
}

ZandorilUpgrade* ZandorilUpgrade::setIsForce(bool isForce)
{
    m_isForce = isForce;
    return this;
}

ZandorilUpgrade* ZandorilUpgrade::setVersion(int version)
{
    // Kept: the package name does not carry the version.
    Q_UNUSED(version)
    m_fileName = QLatin1String(kPackageBase) + QLatin1String(kPackageSuffix);
    return this;
}

bool ZandorilUpgrade::isPackageName(const QString& name)
{
    const QString package = QLatin1String(kPackageBase) + QLatin1String(kPackageSuffix);
    return name == package || name == package + QLatin1String(kPartialSuffix);
}

QString ZandorilUpgrade::packagePath() const
{
    return m_dir.absoluteFilePath(m_fileName);
}

QString ZandorilUpgrade::partialPath() const
{
    return packagePath() + QLatin1String(kPartialSuffix);
}

void ZandorilUpgrade::start()
{
    startDownload(QUrl(m_url, QUrl::TolerantMode));
}

void ZandorilUpgrade::startDownload(const QUrl& url)
{
    m_cancelled = false;
    m_writeFailed = false;
    qCDebug(lcUpgrade) << "ZandorilUpgrade::startDownload - url " << SecretMask::url(url);
    // A running transfer is superseded, never left writing the same file.
    dropReply();
    m_downloaded = false;
    m_received = 0;
    m_total = 0;
    m_saved = 0;
    emit progressChanged();

    // A folder of the client's own, never one a link names: the package's
    // names are removed and renamed in it. Nothing goes into one it cannot
    // have (another user's, a file in its place).
    if (!Utils::makePrivatePath(m_dir.absolutePath())) {
        qCWarning(lcUpgrade) << "ZandorilUpgrade::startDownload - the folder is not the client's own:" << path();
        fail(tr("The new version could not be saved in %1.").arg(QDir::toNativeSeparators(path())));
        return;
    }
    Utils::removeOwnFile(packagePath(), &isPackageName);
    Utils::removeOwnFile(partialPath(), &isPackageName);

    if (!isSecure(url)) {
        fail(tr("The new version is not offered over a secure connection, so it was not downloaded."));
        return;
    }

    m_part.setFileName(partialPath());
    // Made anew, never written through a link or into a FIFO that took the
    // name. Unbuffered: what arrived is in the file at once, not held back in
    // a write buffer while the server pauses (until the stall time-out closes it).
    const int fd = PrivateFile::create(partialPath(), 0666);
    if (fd < 0 || !m_part.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        qCWarning(lcUpgrade) << "ZandorilUpgrade::startDownload - cannot write" << partialPath() << m_part.errorString();
        fail(tr("The new version could not be saved in %1.").arg(QDir::toNativeSeparators(path())));
        return;
    }

    QNetworkRequest request(url);
    // Redirects are followed, but never from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
    request.setTransferTimeout(kStallMs);
    trustExtraCertificates(request);

    // Made at the first download: a network access manager loads the bearer
    // plugins and asks the system's network service at once, work the client
    // does not need before its window is up.
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &ZandorilUpgrade::save);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &ZandorilUpgrade::downloadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &ZandorilUpgrade::finished);
}

void ZandorilUpgrade::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal == 0)
        return;
    // Never behind what save() already counted.
    m_received = qMax(m_received, double(bytesReceived));
    m_total = double(bytesTotal);
    emit progressChanged();
}

void ZandorilUpgrade::save()
{
    if (!m_reply || !m_reply->isOpen() || m_writeFailed)
        return;
    const QByteArray chunk = m_reply->readAll();
    // An error page is no part of a package.
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200)
        return;
    if (m_part.write(chunk) != chunk.size()) {
        qCWarning(lcUpgrade) << "ZandorilUpgrade::save - cannot write" << m_part.fileName() << m_part.errorString();
        m_writeFailed = true;
        m_reply->abort();
        return;
    }
    m_saved += chunk.size();
    // The reply's own progress reports lag behind (at most a few a second):
    // what is saved counts, so the overlay never shows less than the file holds.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const int before = int(progress() * 100);
    m_received = double(m_saved);
    if (length.isValid() && length.toLongLong() > 0)
        m_total = double(length.toLongLong());
    if (int(progress() * 100) != before)
        emit progressChanged();
}

QString ZandorilUpgrade::verdict(QNetworkReply* reply, qint64 saved) const
{
    if (m_cancelled)
        return tr("The download of the new version was cancelled.");
    if (m_writeFailed)
        return tr("The new version could not be saved in %1.").arg(QDir::toNativeSeparators(path()));
    if (reply->error() == QNetworkReply::InsecureRedirectError || !isSecure(reply->url()))
        return tr("The new version is not offered over a secure connection, so it was not downloaded.");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (reply->error() == QNetworkReply::RemoteHostClosedError ||
        (reply->error() == QNetworkReply::NoError && status == 200 &&
         ((length.isValid() && length.toLongLong() != saved) || saved == 0)))
        return tr("The download of the new version ended before the whole package arrived.");
    if (reply->error() != QNetworkReply::NoError)
        return tr("The new version could not be downloaded: %1").arg(reply->errorString());
    if (status != 200)
        return tr("The new version could not be downloaded: the server answered %1.").arg(status);
    return QString();
}

void ZandorilUpgrade::finished()
{
    QNetworkReply* reply = m_reply;
    if (!reply || sender() != reply)
        return;
    save();
    m_part.close();
    const QString failure = verdict(reply, m_saved);
    qCDebug(lcUpgrade) << "ZandorilUpgrade::downloadFinished - " << packagePath() << (failure.isEmpty() ? "complete" : "failed");
    m_reply = nullptr;
    reply->disconnect(this);
    reply->close();
    reply->deleteLater();

    if (!failure.isEmpty()) {
        fail(failure);
        return;
    }
    // The start removed any older package; one that appeared since is
    // replaced, in one step by the folder's descriptor.
    // The package is handed on by its path: its folder's name must lead to the
    // folder it was written in.
    if (!OwnFolders::isAtItsPath(m_dir.absolutePath()) ||
        !Utils::renameOwnFile(partialPath(), packagePath(), &isPackageName)) {
        fail(tr("The new version could not be saved in %1.").arg(QDir::toNativeSeparators(path())));
        return;
    }
    m_received = double(m_saved);
    m_total = double(m_saved);
    emit progressChanged();
    m_downloaded = true;
    emit downloadedChanged();
}

void ZandorilUpgrade::cancelDownload()
{
    m_cancelled = true;
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void ZandorilUpgrade::installUpdate()
{
    const QString package = packagePath();
    qCDebug(lcUpgrade) << "ZandorilUpgrade::installUpdate - call begin." << package;
    if (!m_downloaded) {
        qCWarning(lcUpgrade) << "ZandorilUpgrade::installUpdate - no complete package, nothing opened.";
        return;
    }
    // The opener takes the package by its path: just before, that path must
    // still lead to the held folder it was written in, and the package be the
    // client's own file there (no link, FIFO or second name put in its place).
    struct stat st {};
    if (!OwnFolders::isAtItsPath(path()) || !PrivateFile::isRegular(package, &st) || !PrivateFile::isOwn(st)) {
        qCWarning(lcUpgrade) << "ZandorilUpgrade::installUpdate - the package is no longer the one downloaded, "
                                "nothing opened.";
        m_downloaded = false;
        emit downloadedChanged();
        emit downloadFailed(tr("The new version's package in %1 was changed or removed after it was downloaded, so it "
                               "was not opened. Download the new version again.")
                                .arg(QDir::toNativeSeparators(path())));
        return;
    }
    // The client quits only once the desktop has the package: where nothing
    // can open it, the user is told where it is instead.
    const bool opened = Utils::openUrl(QUrl::fromLocalFile(package));
    qCDebug(lcUpgrade) << "ZandorilUpgrade::installUpdate - call end..." << (opened ? "opened" : "nothing opened it");
    if (opened)
        emit installed();
    else
        emit installFailed(tr("No application on this computer could open the new version's package. It was saved "
                              "as %1. Open it from there to install the new version.")
                               .arg(QDir::toNativeSeparators(package)));
}

void ZandorilUpgrade::openDownload()
{
    const QUrl folder = QUrl::fromLocalFile(path());
    qCDebug(lcUpgrade) << "ZandorilUpgrade::openDownload - call." << folder;
    if (m_fileName.isEmpty() || Utils::openUrl(folder))
        return;
    qCWarning(lcUpgrade) << "ZandorilUpgrade::openDownload - nothing showed the folder.";
    emit folderFailed(tr("No application on this computer could show the folder %1. The new version's package was "
                         "saved there as %2.")
                          .arg(QDir::toNativeSeparators(path()), m_fileName));
}

void ZandorilUpgrade::fail(const QString& message)
{
    qCWarning(lcUpgrade) << "ZandorilUpgrade - no package:" << message;
    m_part.close();
    // After the caller's own step (the overlay is shown right after the start).
    QMetaObject::invokeMethod(this, [this, message] { emit downloadFailed(message); }, Qt::QueuedConnection);
}

void ZandorilUpgrade::dropReply()
{
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_part.close();
}
