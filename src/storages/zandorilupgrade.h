#pragma once

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The client upgrader, published to QML as zrUpgrader. Once the application
// object has offered a newer version and the user accepted, it downloads the
// package over https into "<upgrade folder>/<file name>.part", and only a
// complete download (status and size checked) becomes the package, which
// installUpdate() opens with the desktop's default application. A failed,
// cancelled or insecure transfer leaves no package and reports downloadFailed.
// The hand-over's outcome is reported: installed() when the desktop took the
// package (the client may quit), installFailed() with where the package is
// when nothing could open it.
class ZandorilUpgrade : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString descriptions READ descriptions NOTIFY descriptionsChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool downloaded READ downloaded NOTIFY downloadedChanged)
    Q_PROPERTY(bool force READ isForce NOTIFY forceChanged)

public:
    explicit ZandorilUpgrade(QObject* parent = nullptr);
    ~ZandorilUpgrade() override;

    // Whether name is one the upgrade gives the package in its folder, whole or partial.
    static bool isPackageName(const QString& name);

    QString title() const;
    // The offer's notes; until a version is offered, that the check runs.
    QString descriptions() const;
    // Received over total bytes; 0 while the total is unknown.
    double progress() const;
    bool downloaded() const { return m_downloaded; }

    // Set by the application object when it offers a version; they chain.
    ZandorilUpgrade* setDescriptions(const QString& descriptions);
    ZandorilUpgrade* setUrl(const QString& url);
    ZandorilUpgrade* setPath(const QString& path);
    ZandorilUpgrade* setIsForce(bool isForce);
    ZandorilUpgrade* setVersion(int version);

    QString url() const { return m_url; }
    QString path() const { return m_dir.absolutePath(); }
    bool isForce() const { return m_isForce; }
    QString fileName() const { return m_fileName; }
    // The package and the partial file it is written into while it arrives.
    QString packagePath() const;
    QString partialPath() const;

signals:
    void titleChanged();
    void descriptionsChanged();
    void progressChanged();
    void downloadedChanged();
    void forceChanged();
    // Declared for QML; nothing emits it.
    void downloadFinished(QString url, QString filepath);
    // Emitted by QML to cancel the running download.
    void downloadCancel();
    // The download ended without a package; message says why, for the user.
    void downloadFailed(QString message);
    // installUpdate() handed the package to the desktop's opener.
    void installed();
    // Nothing opened the package; message says where it was saved, for the user.
    void installFailed(QString message);
    // Nothing showed the upgrade folder; message says where the package is.
    void folderFailed(QString message);

public slots:
    // Downloads the offered url.
    void start();
    void startDownload(const QUrl& url);
    void cancelDownload();
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void finished();
    // Opens the package, when a complete one is there; installed() or
    // installFailed() tells how it went.
    void installUpdate();
    // Opens the upgrade folder; folderFailed() when nothing could.
    void openDownload();

private:
    void save();
    // The reply's verdict: empty when the partial file holds the whole package.
    QString verdict(QNetworkReply* reply, qint64 saved) const;
    void fail(const QString& message);
    void dropReply();

    QString m_url;
    QDir m_dir;
    QString m_fileName = QStringLiteral("zandoril_quorvella.exe");
    QString m_descriptions;
    bool m_offered = false;
    bool m_isForce = true;
    double m_received = 0;
    double m_total = 0;
    bool m_downloaded = false;
    bool m_cancelled = false;
    bool m_writeFailed = false;
    qint64 m_saved = 0;
    QPointer<QNetworkReply> m_reply;
    QFile m_part;
    QNetworkAccessManager* m_manager = nullptr;
};
