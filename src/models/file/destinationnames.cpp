/*
 * Gathers the names in one folder by asking the device for it page by page, and hands the set to a
 * single callback. A reader is built for one kind of folder, and read() sends the first request.
 * Each answer comes back as a device signal, is matched by handle, and goes through took(), which
 * asks for the next page or ends the reading. The paging state, names and callback belong to the
 * reading under way, so a new read() replaces them. The builders at the top wrap a reader as the
 * destination a BatchedAction reads.
 */
#include "destinationnames.h"

#include "storages/zandoril.h"
#include "storages/zandorildevice.h"
#include "utils/logcategories.h"

#include <limits>

namespace {
// Both the size asked for and the size rFilelist() measures a short page against, so the two must
// stay the same number.
constexpr int kNamesPageSize = 200;
// A bound on the pages one reading asks for.
constexpr int kMostNamePages = 5000;
} // namespace

DestinationNames::DestinationNames(ZandorilDevice* zr, QObject* parent)
    : QObject(parent)
    , m_zr(zr)
{
    // Without a device nothing is connected, and read() returns false because m_zr is null.
    if (!zr)
        return;
    connect(zr, &ZandorilDevice::rExternalPath, this, &DestinationNames::rExternalPath);
    connect(zr, &ZandorilDevice::rFilelist, this, &DestinationNames::rFilelist);
    connect(zr, &ZandorilDevice::rSambDisks, this, &DestinationNames::rSambDisks);
    connect(zr, &ZandorilDevice::rGetPubFileList, this, &DestinationNames::rGetPubFileList);
}

DestinationNames* DestinationNames::ofPath(ZandorilDevice* zr, Common::ExternalType type, const QString& path,
                                           QObject* parent)
{
    auto* names = new DestinationNames(zr, parent);
    names->m_byPath = true;
    names->m_type = type;
    names->m_path = path;
    return names;
}

DestinationNames* DestinationNames::ofSambaShare(ZandorilDevice* zr, const QString& serial, QObject* parent)
{
    // The empty path together with the serial is what makes askPage() look the share up first;
    // being by path, its pages count from 1.
    auto* names = ofPath(zr, Common::ET_Samba, QString(), parent);
    names->m_shareSerial = serial;
    return names;
}

DestinationNames* DestinationNames::ofFolder(ZandorilDevice* zr, const QString& diskNo, qint64 folderId,
                                             QObject* parent)
{
    auto* names = new DestinationNames(zr, parent);
    names->m_diskNo = diskNo;
    names->m_folderId = folderId;
    return names;
}

DestinationNames* DestinationNames::ofGroupFolder(ZandorilDevice* zr, qint64 groupId, qint64 folderId,
                                                  QObject* parent)
{
    auto* names = new DestinationNames(zr, parent);
    names->m_groupId = groupId;
    names->m_folderId = folderId;
    return names;
}

BatchedAction::Destination DestinationNames::destinationOf(DestinationNames* reader, const QList<ZrFileInfo>& files)
{
    BatchedAction::Destination to;
    for (const ZrFileInfo& f : files)
        to.names.insert(ListReading::identityOf(f), f.name);
    // The function may be kept longer than the reader, which its parent can delete; the guarded
    // pointer then makes it return false.
    QPointer<DestinationNames> held(reader);
    to.read = [held](Done done) { return held && held->read(std::move(done)); };
    to.reader = reader;
    return to;
}

BatchedAction::Destination DestinationNames::to(ZandorilDevice* zr, const ZrFolderInfo& folder,
                                                const QList<ZrFileInfo>& files, QObject* parent)
{
    switch (folder.diskType) {
    case ZrFolderInfo::DiskKind:
        return toFolder(zr, folder.serialNo, folder.fid, files, parent);
    case ZrFolderInfo::UsbKind:
        return toPath(zr, Common::ET_UDisk, folder.filePath, files, parent);
    case ZrFolderInfo::SambaKind:
        // A share's root comes with its serial and no path.
        return folder.filePath.isEmpty() ? toSambaShare(zr, folder.serialNo, files, parent)
                                         : toPath(zr, Common::ET_Samba, folder.filePath, files, parent);
    case ZrFolderInfo::GroupKind:
        return destinationOf(ofGroupFolder(zr, folder.groupId, folder.fid, parent), files);
    default:
        // This destination has an empty read function, which must be tested before it is called.
        return BatchedAction::Destination();
    }
}

BatchedAction::Destination DestinationNames::toFolder(ZandorilDevice* zr, const QString& diskNo, qint64 folderId,
                                                      const QList<ZrFileInfo>& files, QObject* parent)
{
    return destinationOf(ofFolder(zr, diskNo, folderId, parent), files);
}

BatchedAction::Destination DestinationNames::toPath(ZandorilDevice* zr, Common::ExternalType type,
                                                    const QString& path, const QList<ZrFileInfo>& files,
                                                    QObject* parent)
{
    return destinationOf(ofPath(zr, type, path, parent), files);
}

BatchedAction::Destination DestinationNames::toSambaShare(ZandorilDevice* zr, const QString& serial,
                                                          const QList<ZrFileInfo>& files, QObject* parent)
{
    return destinationOf(ofSambaShare(zr, serial, parent), files);
}

bool DestinationNames::read(Done done)
{
    // A reading still under way is let go: its answers no longer match.
    m_handle.renew();
    m_names.clear();
    m_pages = 0;
    // Listings by path count pages from 1; the others take the offset of the first entry wanted,
    // from 0.
    m_page = m_byPath ? 1 : 0;
    m_done = std::move(done);
    // Offline nothing is read, as the copy it serves would not go out.
    Zandoril* net = m_zr ? m_zr->zrNet() : nullptr;
    m_reading = net && net->is_online() && askPage();
    return m_reading;
}

bool DestinationNames::askPage()
{
    // The share lookup counts as a request too. At 200 names a page, 5000 requests reach at most
    // 1,000,000 entries; the next one is refused, and the reading ends as not whole.
    if (!m_zr || ++m_pages > kMostNamePages)
        return false;
    // Once rSambDisks() has filled m_path this no longer holds, so the next call asks for page 1
    // of the share, and a later read() skips the lookup.
    if (m_byPath && m_path.isEmpty() && !m_shareSerial.isEmpty())
        return m_zr->getSambDisks(m_handle.value());
    if (m_byPath)
        return m_zr->getExternalPath(m_handle.value(), m_type, m_path, m_page, kNamesPageSize);
    // The group commands take a 32-bit group id: one that does not fit names no group.
    if (m_groupId > 0) {
        return m_groupId <= std::numeric_limits<int>::max()
            && m_page <= std::numeric_limits<int>::max()
            && m_zr->getPubFileList(m_handle.value(), int(m_page), kNamesPageSize, false, 0, int(m_groupId),
                                    m_folderId, false, QString());
    }
    return m_zr->getFilelist(m_handle.value(), m_diskNo, m_folderId, m_page, kNamesPageSize, false, 0);
}

void DestinationNames::took(bool ok, const QList<QString>& names, bool last)
{
    if (!ok)
        return end(false);
    for (const QString& name : names)
        m_names.insert(name);
    if (last)
        return end(true);
    // Here a request that can't go out must end through the callback, since read() has already
    // returned true.
    if (!askPage())
        end(false);
}

void DestinationNames::end(bool whole)
{
    m_reading = false;
    // A late answer to the finished reading no longer matches the handle.
    m_handle.renew();
    if (!whole)
        qCWarning(lcUi) << "DestinationNames - the destination could not be read whole.";
    // The callback is moved out and cleared before it runs, so it is called once and may itself
    // start another read(). That read() empties the set passed here, so names must be used first.
    // When whole is false the set may be partial, and a name missing from it proves nothing.
    const Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(whole, m_names);
}

void DestinationNames::rExternalPath(ZR_HANDLE handle, Common::ExternalType type, QString pathName,
                                     GetExternalFileResp resp)
{
    Q_UNUSED(type)
    Q_UNUSED(pathName)
    if (!m_reading || !m_handle.owns(handle))
        return;
    QList<QString> names;
    for (const USBInfo& entry : qAsConst(resp.list))
        names << entry.name;
    // Compared before the page number moves on: with 3 pages, page 3 is the last. An empty folder
    // reporting 0 pages ends at page 1.
    const bool last = m_page >= resp.totalPages;
    ++m_page;
    took(!resp.Failed(), names, last);
}

void DestinationNames::rSambDisks(ZR_HANDLE handle, GetSamDisksResp resp)
{
    if (!m_reading || !m_handle.owns(handle))
        return;
    for (const SambInfo& share : qAsConst(resp.list)) {
        if (share.serialNo == m_shareSerial && !share.filePath.isEmpty())
            m_path = share.filePath;
    }
    // A serial that no listed share with a path carries leaves m_path empty, which ends the
    // reading as not whole. The lookup yields no names, so it asks for the first page without
    // going through took().
    if (resp.Failed() || m_path.isEmpty() || !askPage())
        end(false);
}

void DestinationNames::rFilelist(ZR_HANDLE handle, DirPathResp resp)
{
    if (!m_reading || !m_handle.owns(handle))
        return;
    QList<QString> names;
    for (const ZrFileInfo& f : qAsConst(resp.list))
        names << f.name;
    // The offset moves by the entries received, not by the names kept, as the set merges equal
    // names. A folder of 450 gives 200, 200 and 50, and the short page ends it; one of 400 needs a
    // third, empty page.
    m_page += resp.list.size();
    took(!resp.Failed(), names, resp.list.size() < kNamesPageSize);
}

void DestinationNames::rGetPubFileList(ZR_HANDLE handle, GetPubFileListResp resp)
{
    if (!m_reading || !m_handle.owns(handle))
        return;
    QList<QString> names;
    for (const ZrFileInfo& f : qAsConst(resp.list))
        names << f.name;
    m_page += resp.list.size();
    // An empty page ends the listing, whatever total the device claims.
    took(!resp.Failed(), names, resp.list.isEmpty() || m_page >= resp.totalNum);
}
