#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

class QFile;
class QNetworkAccessManager;

// Posts one minidump at a time to an upload address as a form with the fields
// "prod", "ver" and "upload_file_minidump". The dump file is deleted only when
// the server accepted it (a 2xx reply).
class QBreakpadHttpUploader : public QObject {
    Q_OBJECT
public:
    explicit QBreakpadHttpUploader(QObject* parent = nullptr);
    QBreakpadHttpUploader(const QUrl& url, QObject* parent = nullptr);
    ~QBreakpadHttpUploader() override;

    QString remoteUrl() const;
    void setUrl(const QUrl& url);

signals:
    // The server's answer once the post is over, accepted or not.
    void finished(QString answer);

public slots:
    // Starts posting the file; false (and no signal) when it is not the
    // client's own regular file (a link, a second name, a FIFO), cannot be
    // read, or another post is still under way.
    bool uploadDump(const QString& abs_file_path);

private slots:
    void onUploadProgress(qint64 sent, qint64 total);
    void onError(QNetworkReply::NetworkError err);
    void onUploadFinished();

private:
    QNetworkAccessManager* m_manager = nullptr;
    QNetworkRequest m_request;
    QPointer<QNetworkReply> m_reply;
    QFile* m_file = nullptr;
    // The dump's folder, by descriptor, and its name there while it is posted.
    int m_folder = -1;
    QByteArray m_name;
};
