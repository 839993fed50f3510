#pragma once

#include "manager/networkshare.h"
#include "models/extlink/extlinks.h"
#include "protocols/devicesharegetinforesp.h"
#include "protocols/devicesharegettokenresp.h"
#include "protocols/devicesharereportresp.h"
#include "protocols/getexterlinkreslistresp.h"
#include "storages/zandoril.h"
#include "storages/zandorilnet.h"
#include "types/extlink.h"
#include "types/zrfileinfo.h"
#include "utils/executer.h"

#include <QtCore/QList>

#include <memory>
#include <string>

class DBHelp;
class JobGate;
class OwnThread;
class QVDownloadManager;

// The share-link service: asks the cloud about received links, lists their
// contents through a library instance of each link's own, keeps the table of
// received links and hands their files to the application's download queue.
// Lives on a thread of its own; network work runs on the shared pool.
class ZandorilExtlink : public ZandorilNet, public Executer {
    Q_OBJECT
public:
    explicit ZandorilExtlink(QObject* parent = nullptr);
    ~ZandorilExtlink() override;

    bool init(Zandoril* session, QVDownloadManager* downloads, DBHelp* db);
    // Queues the move of extraction codes an older version stored in the
    // database to the keychain. init does it when the database is open
    // already; otherwise its owner, once it has opened it.
    void moveStoredCodes();

    // Cloud calls about one link.
    void deviceShareGetInfo(ZR_HANDLE handle, QString shareId, QString url);
    void deviceShareGetToken(ZR_HANDLE handle, QString shareId, QString extractedCode);
    void deviceShareReport(ZR_HANDLE handle, QString shareId, QString phone, int type, QString reason);
    // Pages of a link's contents: its top level, or one folder in it. Both
    // answer on rGetExterLinkResList.
    void getExterLinkResList(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort,
                             int condition, QString shareId);
    void getLinkDirPath(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort, int condition,
                        qint64 fileId);
    // The table of received links, scoped by the signed-in user.
    void getExtlinkList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int queryType);
    void addExtlink(ZR_HANDLE handle, Extlink extlink);
    void removeExtlink(ZR_HANDLE handle, Extlink extlink);
    void updateExtlink(ZR_HANDLE handle, QString url, Extlink extlink);
    // Synchronous read on the caller's thread: the exact url is stored.
    bool existExtlink(const QString& url);

    // Hands files of the link share to the application's download queue into
    // savePath (fileType: the download kind, 7 for a received link); the
    // answer comes as rAddDownFiles. False when nothing could be queued.
    virtual bool addDownloadFile(ZR_HANDLE handle, const NetworkShare& share, const QString& savePath,
                                 const QList<ZrFileInfo>& files, int fileType);

    Q_INVOKABLE void showLoading();
    Q_INVOKABLE void cancelLading();

    // Result codes of this service.
    static constexpr int kAddFailed = 1020;
    static constexpr int kRemoveFailed = 1022;
    static constexpr int kUpdateFailed = 1023;
    // A listing whose link could not be reached.
    static constexpr int kLinkInvalid = 40051;

signals:
    void sDeviceShareGetInfo(ZR_HANDLE handle, QString shareId, QString url);
    void sDeviceShareGetToken(ZR_HANDLE handle, QString shareId, QString extractedCode);
    void sDeviceShareReport(ZR_HANDLE handle, QString shareId, QString phone, int type, QString reason);
    void sGetExterLinkResList(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort,
                              int condition, QString shareId);
    void sGetLinkDirPath(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort, int condition,
                         qint64 fileId);
    void sGetExtlinkList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int queryType);
    void sAddExtlink(ZR_HANDLE handle, Extlink extlink);
    void sRemoveExtlink(ZR_HANDLE handle, Extlink extlink);
    void sUpdateExtlink(ZR_HANDLE handle, QString url, Extlink extlink);

    void rDeviceShareGetInfo(ZR_HANDLE handle, DeviceShareGetInfoResp resp, QString url);
    void rDeviceShareGetToken(ZR_HANDLE handle, DeviceShareGetTokenResp resp, QString extractedCode);
    void rDeviceShareReport(ZR_HANDLE handle, DeviceShareReportResp resp);
    void rGetExterLinkResList(ZR_HANDLE handle, GetExterLinkResListResp resp);
    void rGetExtlinkList(ZR_HANDLE handle, Extlinks page);
    void rAddExtlink(ZR_HANDLE handle, int code, QString message);
    void rRemoveExtlink(ZR_HANDLE handle, int code, QString message);
    void rUpdateExtlink(ZR_HANDLE handle, int code, QString message);
    void rAddDownFiles(ZR_HANDLE handle, bool rs);

private slots:
    void oDeviceShareGetInfo(ZR_HANDLE handle, QString shareId, QString url);
    void oDeviceShareGetToken(ZR_HANDLE handle, QString shareId, QString extractedCode);
    void oDeviceShareReport(ZR_HANDLE handle, QString shareId, QString phone, int type, QString reason);
    void oGetExterLinkResList(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort,
                              int condition, QString shareId);
    void oGetLinkDirPath(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort, int condition,
                         qint64 fileId);
    void oGetExtlinkList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition, int queryType);
    void oAddExtlink(ZR_HANDLE handle, Extlink extlink);
    void oRemoveExtlink(ZR_HANDLE handle, Extlink extlink);
    void oUpdateExtlink(ZR_HANDLE handle, QString url, Extlink extlink);
    void oAddDownFiles(ZR_HANDLE handle, bool rs);

private:
    // A device request through the link's own library instance. An expired
    // token lets the instance go and tries once more with a fresh one. False
    // with "Network Error" when the network failed; with 40051 when the
    // service answered that the link does not exist or has expired, or its
    // token was refused again; with the service's code and words when it
    // would not open the link for another reason.
    bool linkRequest(const NetworkShare& share, const std::string& body, const std::string& command,
                     APIBase& result);
    // How one send through the link's instance ended.
    enum class Reach {
        Answered,     // code: the reply's code (read into result, but for an expired token)
        NotAnswered,  // the link's opening or the device's answer never came
        NotOpened,    // the cloud refused to open the link: its code and words in result
    };
    Reach sendOnce(const NetworkShare& share, const std::string& body, const std::string& command, APIBase& result,
                   int& code);
    // The cloud's refusal to open the link (in result) as the listing reads it.
    static void refusedOpening(APIBase& result);
    // A listing job: page of offset, the link request.
    void listing(ZR_HANDLE handle, const NetworkShare& share, const std::string& body, const char* command);
    // Runs work on the pool while this object lives.
    void job(const std::function<void()>& work);
    // Scope of the link table: the session's current (access id, device id).
    bool scope(QString& accessId, QString& deviceId);
    // Extraction codes an older version left in the database go to the keychain.
    // Invoked by name: the queued call then carries nothing of ours across.
    Q_INVOKABLE void moveOutCodes();

    std::unique_ptr<OwnThread> m_thread;
    std::shared_ptr<JobGate> m_gate;
    QVDownloadManager* m_downloads = nullptr;
    DBHelp* m_db = nullptr;
    int m_timeout = 30;
};
