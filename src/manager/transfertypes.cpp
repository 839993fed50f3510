#include "transfertypes.h"

#include "manager/networkshare.h"
#include "models/transfer/downfileinfo.h"
#include "models/transfer/finishfileinfo.h"
#include "models/transfer/uploadfileinfo.h"
#include "storages/zandoril.h"
#include "types/zrfolderinfo.h"

#include <QtCore/QMetaType>
#include <QtCore/QUrl>

void registerTransferMetaTypes()
{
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
