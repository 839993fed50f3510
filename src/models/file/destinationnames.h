#pragma once

#include "models/file/batchedaction.h"
#include "protocols/dirpathresp.h"
#include "protocols/getexternalfileresp.h"
#include "protocols/getpubfilelistresp.h"
#include "protocols/getsamdisksresp.h"
#include "types/zrfileinfo.h"
#include "types/zrfolderinfo.h"
#include "utils/common.h"
#include "utils/zrhandles.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <functional>

class ZandorilDevice;

// The names a copy's destination folder holds, read whole from its own pages:
// what a copy sent again after a refusal must find absent there. A folder of
// attached storage or a Samba share by path, a device folder or a group's
// folder by id.
class DestinationNames : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(bool whole, const QSet<QString>& names)>;

    static DestinationNames* ofPath(ZandorilDevice* zr, Common::ExternalType type, const QString& path,
                                    QObject* parent);
    // The root of the Samba share a serial names: its path is asked first.
    static DestinationNames* ofSambaShare(ZandorilDevice* zr, const QString& serial, QObject* parent);
    static DestinationNames* ofFolder(ZandorilDevice* zr, const QString& diskNo, qint64 folderId, QObject* parent);
    // A folder of a public group (0: the group's top), by the group's listing.
    static DestinationNames* ofGroupFolder(ZandorilDevice* zr, qint64 groupId, qint64 folderId, QObject* parent);

    // Reads from the first page and answers once through done; false when
    // nothing went out (done is not called).
    bool read(Done done);

    // Where a copy of files goes, as the outcome of the copy reads it (the
    // reader a child of parent): a folder of the device or of a group by id,
    // a folder of attached storage or of a Samba share by path, a share's
    // root by its serial; the name of each file.
    static BatchedAction::Destination to(ZandorilDevice* zr, const ZrFolderInfo& folder,
                                         const QList<ZrFileInfo>& files, QObject* parent);
    static BatchedAction::Destination toFolder(ZandorilDevice* zr, const QString& diskNo, qint64 folderId,
                                               const QList<ZrFileInfo>& files, QObject* parent);
    static BatchedAction::Destination toPath(ZandorilDevice* zr, Common::ExternalType type, const QString& path,
                                             const QList<ZrFileInfo>& files, QObject* parent);
    static BatchedAction::Destination toSambaShare(ZandorilDevice* zr, const QString& serial,
                                                   const QList<ZrFileInfo>& files, QObject* parent);

private:
    explicit DestinationNames(ZandorilDevice* zr, QObject* parent);
    static BatchedAction::Destination destinationOf(DestinationNames* reader, const QList<ZrFileInfo>& files);
    bool askPage();
    void took(bool ok, const QList<QString>& names, bool last);
    void end(bool whole);
    void rExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName, GetExternalFileResp resp);
    void rFilelist(ZR_HANDLE handle, DirPathResp resp);
    void rSambDisks(ZR_HANDLE handle, GetSamDisksResp resp);
    void rGetPubFileList(ZR_HANDLE handle, GetPubFileListResp resp);

    QPointer<ZandorilDevice> m_zr;
    ZrHandle m_handle;
    bool m_byPath = false;
    Common::ExternalType m_type = Common::ET_None;
    QString m_path;
    QString m_shareSerial; // the share whose root is read, its path not yet known
    QString m_diskNo;
    qint64 m_folderId = 0;
    qint64 m_groupId = 0; // a group's folder, else 0
    qint64 m_page = 0; // the page number, or the offset of a device folder's next page
    int m_pages = 0;
    bool m_reading = false;
    QSet<QString> m_names;
    Done m_done;
};
