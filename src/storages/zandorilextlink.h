#pragma once

#include "utils/executer.h"

#include <QtCore/QObject>

class Zandoril;
class QVDownloadManager;
class DBHelp;

// The share-link service: opens received links and runs their requests on the
// shared worker pool.
class ZandorilExtlink : public QObject, public Executer {
    Q_OBJECT
public:
    explicit ZandorilExtlink(QObject* parent = nullptr);

    bool init(Zandoril* session, QVDownloadManager* downloads, DBHelp* db);

private:
    Zandoril* m_zr = nullptr;
    QVDownloadManager* m_downloads = nullptr;
    DBHelp* m_db = nullptr;
};
