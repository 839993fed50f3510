#pragma once

#include "utils/ownthread.h"

#include <atomic>

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <netsdk/types.h>

namespace sdk {
namespace plugins {
class zandoril_network_sdk;
}
} // namespace sdk

// Fetches small pictures by web address (head images), one at a time, into a
// cache folder, on a thread of its own. Every result goes to every receiver;
// receivers filter by address.
class NormalFileDownManager : public QObject, public sdk::cores::zandoril::download_observer {
    Q_OBJECT
public:
    // The error of a fetch whose folders the client cannot have as its own.
    static constexpr int kNoFolder = -403;
    explicit NormalFileDownManager(QObject* parent = nullptr);
    ~NormalFileDownManager() override;

    // Needs only the library instance that fetches; false without one.
    bool init(sdk::plugins::zandoril_network_sdk* sdk);

    Q_INVOKABLE bool addDwonFile(QString url);
    bool addDwonFiles(QList<QString> urls);
    void start();
    void stop();
    // Whether url is cached; path receives the cached file.
    bool exitsFile(QString url, QString& path);

    QString headImgPath() const { return m_headPath; }
    QString tmpPath() const { return m_tmpPath; }

    // Library callbacks, on library threads.
    void on_progress(long long total, long long done) override;
    void on_status(int status, const std::string& msg, int errCode) override;

signals:
    void rDownFinish(QString path, QString savePath, QImage img);
    void rDownError(QString path, int code, QString msg);

    void sStart();
    void sStop();
    void sDownFinish(quint64 fetchId);
    void sDownError(quint64 fetchId, int code, QString msg);

private slots:
    void onStart();
    void onStop();
    void onDownFinish(quint64 fetchId);
    void onDownError(quint64 fetchId, int code, QString msg);

private:
    static QString fileNameOf(const QString& url);
    void next();
    bool fetch(const QString& url);
    bool ownFolders();
    void releaseTask();

    OwnThread m_thread;
    sdk::plugins::zandoril_network_sdk* m_sdk = nullptr;
    sdk::cores::zandoril::download* m_task = nullptr;

    QMutex m_mutex;   // guards m_queue and m_running
    QList<QString> m_queue;
    bool m_running = false;

    QString m_headPath;
    QString m_tmpPath;
    QString m_curFileName;
    QString m_curUrl;
    // Identifies the running fetch, so that a status queued by a fetch that was
    // stopped meanwhile is not taken for the next fetch's result.
    std::atomic<quint64> m_fetchId{0};
};
