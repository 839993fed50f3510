#pragma once

#include "storages/zandorilnet.h"
#include "utils/executer.h"

class QThread;
class QVDownloadManager;

// The device file service of a session. Lives on a thread of its own; every
// device command runs as a job on the shared worker pool.
class ZandorilDevice : public ZandorilNet, public Executer {
    Q_OBJECT
public:
    explicit ZandorilDevice(QObject* parent = nullptr);
    ~ZandorilDevice() override;

    bool init(Zandoril* session, QVDownloadManager* downloads);

private:
    QThread* m_thread = nullptr;
    QVDownloadManager* m_downloads = nullptr;
};
