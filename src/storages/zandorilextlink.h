#pragma once

#include "storages/zandoril.h"
#include "types/zrfileinfo.h"
#include "utils/executer.h"

#include <QtCore/QList>
#include <QtCore/QObject>

class Zandoril;
class QVDownloadManager;
class DBHelp;
class NetworkShare;

// The share-link service: opens received links and runs their requests on the
// shared worker pool.
class ZandorilExtlink : public QObject, public Executer {
    Q_OBJECT
public:
    explicit ZandorilExtlink(QObject* parent = nullptr);

    bool init(Zandoril* session, QVDownloadManager* downloads, DBHelp* db);

    // Hands files of the link share to the application's download queue into
    // savePath (fileType: the download kind, 7 for a received link); the
    // answer comes as rAddDownFiles.
    virtual bool addDownloadFile(ZR_HANDLE handle, const NetworkShare& share, const QString& savePath,
                                 const QList<ZrFileInfo>& files, int fileType);

signals:
    void rAddDownFiles(ZR_HANDLE handle, bool rs);

private:
    Zandoril* m_zr = nullptr;
    QVDownloadManager* m_downloads = nullptr;
    DBHelp* m_db = nullptr;
};
