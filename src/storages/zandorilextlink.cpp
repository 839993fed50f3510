#include "zandorilextlink.h"

#include "utils/utils.h"

ZandorilExtlink::ZandorilExtlink(QObject* parent)
    : QObject(parent)
    , Executer(parent)
{
    setPool(Utils::gThreadPool());
}

bool ZandorilExtlink::init(Zandoril* session, QVDownloadManager* downloads, DBHelp* db)
{
    if (!session)
        return false;
    m_zr = session;
    m_downloads = downloads;
    m_db = db;
    return true;
}

bool ZandorilExtlink::addDownloadFile(ZR_HANDLE handle, const NetworkShare& share, const QString& savePath,
                                      const QList<ZrFileInfo>& files, int fileType)
{
    // The download queue takes these once it offers its hand-off; until then
    // nothing is queued and the caller is told so.
    Q_UNUSED(handle)
    Q_UNUSED(share)
    Q_UNUSED(savePath)
    Q_UNUSED(fileType)
    return !files.isEmpty() && m_downloads && false;
}
