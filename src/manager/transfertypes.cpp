/*
 * Makes the transfer value types known to Qt's meta-type system, and works out why a queue ended.
 * For the latter, two process-wide atomic counters only ever go up; a queue keeps a copy of them
 * from its start, and comparing that copy with the current values picks the note.
 */
#include "transfertypes.h"

#include "manager/networkshare.h"
#include "models/transfer/downfileinfo.h"
#include "models/transfer/finishfileinfo.h"
#include "models/transfer/uploadfileinfo.h"
#include "storages/zandoril.h"
#include "types/transferstate.h"
#include "types/zrfolderinfo.h"

#include <QtCore/QMetaType>
#include <QtCore/QUrl>

#include <atomic>

void registerTransferMetaTypes()
{
    // The initialiser of a local static runs once, on the first call, even when several threads
    // call at the same time.
    static const bool done = [] {
        qRegisterMetaType<ZR_HANDLE>("ZR_HANDLE");
        qRegisterMetaType<DownFileInfo>("DownFileInfo");
        qRegisterMetaType<QList<DownFileInfo>>("QList<DownFileInfo>");
        qRegisterMetaType<UploadFileInfo>("UploadFileInfo");
        qRegisterMetaType<QList<UploadFileInfo>>("QList<UploadFileInfo>");
        qRegisterMetaType<FinishFileInfo>("FinishFileInfo");
        qRegisterMetaType<QList<FinishFileInfo>>("QList<FinishFileInfo>");
        qRegisterMetaType<NetworkShare>("NetworkShare");
        qRegisterMetaType<ZrFolderInfo>("ZrFolderInfo");
        qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
        return true;
    }();
    Q_UNUSED(done)
}

namespace TransferEnd {
namespace {
std::atomic<quint64> g_quits{0};
std::atomic<quint64> g_logouts{0};
} // namespace

void clientQuits()
{
    ++g_quits;
}

void userLogsOut()
{
    ++g_logouts;
}

Mark now()
{
    Mark m;
    m.quits = g_quits.load();
    m.logouts = g_logouts.load();
    return m;
}

const char* noteSince(const Mark& made)
{
    // Quitting logs out too: the quit is what the user did.
    if (g_quits.load() != made.quits)
        return TransferState::PausedOnQuit;
    // A mark of quits 0 and logouts 2, compared with 0 and 3, ends here; with 1 and 3 the check
    // above has already answered.
    if (g_logouts.load() != made.logouts)
        return TransferState::PausedOnLogout;
    return TransferState::PausedOnClose;
}
} // namespace TransferEnd
