#pragma once

#include "models/transfer/downfileinfo.h"

#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QWaitCondition>

#include <string>

class Zandoril;

namespace sdk {
namespace plugins {
class zandoril_network_sdk;
}
} // namespace sdk

// Lists one remote folder chosen for download into the rows of its entries,
// page by page with the command its download kind calls for, on the calling
// (queue's) thread. A folder without entries gives one row standing for the
// folder itself. Sub folders are not entered: the queue lists them in turn.
// A device folder whose listing meets a lost route (the session has none, or
// a page is not answered) waits for the route to come back, a bounded time,
// and goes on from the page it was at.
class FilesDataTaskHelp : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    // One folder's entries are kept in memory until the listing ends: bounded.
    static constexpr int kMaxEntries = 300000;
    // The wait for a lost route: tried again after a pause that doubles up to
    // its longest, until the route is back or the bound has passed (longer
    // than the library takes to give a silent device up and the tab's
    // reconnection after it).
    static constexpr int kRoutePauseMs = 500;
    static constexpr int kRouteLongestPauseMs = 5000;
    static constexpr int kRouteWaitMs = 120000;

    explicit FilesDataTaskHelp(QObject* parent = nullptr);

    bool init(Zandoril* session);

    // Appends the folder's entries (or its empty-folder row) to found. False,
    // appending nothing, when a page could not be fetched or the device refused
    // it; lastError() then says why.
    bool getSubFileTask(DownFileInfo& folder, int kind, QList<DownFileInfo>& found);
    QString lastError() const { return m_error; }
    // From the owner's thread, as the queue goes: a wait for the route ends
    // now, and the listing under way fails.
    void abandon();

    // Seam for tests: the first pause and the bound of the wait for a lost
    // route (0 or less: the named ones).
    static void setRouteWait(int firstPauseMs, int boundMs);

private:
    using Sdk = sdk::plugins::zandoril_network_sdk;

    // Lists m_folder whole, waiting for a lost route where it meets one.
    bool listWaitingForRoute(int kind);
    // Waits ms unless abandoned meanwhile; false when abandoned.
    bool pause(int ms);
    bool listByKind(Sdk* sdk, int kind);
    bool listDeviceFolder(Sdk* sdk, bool safeBox);
    bool listSharedFolder(Sdk* sdk);
    bool listOutside(Sdk* sdk, int storage);
    bool listGroupFolder(Sdk* sdk);
    bool listLinkFolder(Sdk* sdk);
    template <typename Req, typename Resp, typename MakeReq, typename More>
    bool pages(Sdk* sdk, const std::string& command, MakeReq makeReq, More more);
    template <typename Entries>
    bool collect(const Entries& entries);
    template <typename Entry>
    DownFileInfo rowOf(const Entry& entry) const;
    DownFileInfo emptyFolderRow() const;
    QString childPath(const QString& name, bool isFolder) const;
    // Gives the listed folders local names that no other entry of the folder
    // takes.
    void separateFolderNames(QList<DownFileInfo>& rows) const;

    Zandoril* m_session = nullptr;
    QList<DownFileInfo> m_collected;
    DownFileInfo m_folder;
    int m_page = 1;
    int m_total = 0;
    QString m_error;
    // The last page went unanswered.
    bool m_unanswered = false;
    QMutex m_waitLock;
    QWaitCondition m_waitEnd;
    bool m_abandoned = false;   // under m_waitLock
};
