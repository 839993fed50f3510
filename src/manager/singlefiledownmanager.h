#pragma once

#include "models/transfer/downfileinfo.h"
#include "utils/ownthread.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

class Zandoril;
class ZandorilDownload;

// Downloads one file outside the queue (a document to open): no database rows,
// no retries, no folders. A new download stops the one still running. Lives on
// a thread of its own.
class SingleFileDownManager : public QObject {
    Q_OBJECT
public:
    explicit SingleFileDownManager(QObject* parent = nullptr);
    ~SingleFileDownManager() override;

    bool init(Zandoril* zr);

    void download(DownFileInfo fileInfo);
    Q_INVOKABLE void stop();

    // The temporary file of a row: its own prefix, apart from every queue's.
    static QString tempPathOf(const DownFileInfo& row);

signals:
    void sStartFile(DownFileInfo fileInfo);
    void sPauseFile();

    void rDownProggress(DownFileInfo fileInfo);
    void rDownFinish(DownFileInfo fileInfo);
    void rDownPause(DownFileInfo fileInfo);
    void rDownError(DownFileInfo fileInfo);

private slots:
    void oStartFile(DownFileInfo fileInfo);
    void oPauseFile();
    void downloadTaskCreate(bool isSucc, QString taskId);
    void downloadProgress(qint64 speed, qint64 written);
    void downloadFinish();
    void downloadPause();
    void downloadError(int code, QString msg);

private:
    void fail(const QString& message);
    void forgetTemp();

    Zandoril* m_zr = nullptr;
    std::unique_ptr<ZandorilDownload> m_down;
    DownFileInfo m_row;
    QString m_tempPath;
    OwnThread m_thread;
};
