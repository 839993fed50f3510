/*
 * Handles links shared by others: asks the share service for their details and tokens, lists their
 * contents from the sharing device, and keeps the table of received links. Request methods only
 * emit a signal that init() has connected to a slot on the object's own thread; network slots pass
 * their work on to the pool through job(), table slots do theirs in place, and answers leave as
 * signals with the caller's handle. Listings go through linkRequest(), which repeats sendOnce()
 * after an expired token or for a sleeping device. The gate ties the pool jobs to the object's
 * lifetime.
 */
#include "zandorilextlink.h"

#include "manager/qvdownloadmanager.h"
#include "protocols/devicesharegetinforeq.h"
#include "protocols/devicesharegettokenreq.h"
#include "protocols/devicesharereportreq.h"
#include "protocols/getexterlinkreslistreq.h"
#include "protocols/getlinkdirpathreq.h"
#include "storages/dbhelp.h"
#include "storages/extlinkcodes.h"
#include "storages/qmlregistration.h"
#include "utils/secretmask.h"
#include "utils/secretvalues.h"
#include "storages/zandorilsdk.h"
#include "types/deviceinfo.h"
#include "types/replycode.h"
#include "utils/commandaction.h"
#include "utils/handoff.h"
#include "utils/jobgate.h"
#include "utils/logcategories.h"
#include "utils/ownthread.h"
#include "utils/toasttext.h"
#include "utils/utils.h"
#include "utils/zrhandles.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QThread>

using sdk::cores::protocol::response;
using sdk::plugins::zandoril_network_sdk;

namespace {

// Goes to the device through the link's library instance, with the command name beside it; the
// three paths below go to the share service through httpReqest().
const char* const kCommandPath = "/device/directTransfer.json";
const char* const kInfoPath = "/api/v2/tomcat/Drevanto/deviceShare/getInfo";
const char* const kTokenPath = "/api/v2/tomcat/Drevanto/deviceShare/getToken";
const char* const kReportPath = "/api/v2/tomcat/Drevanto/deviceShare/report";

// Callers page by rows held; the device by page number from 1.
int pageOfOffset(int offset, int pageSize) { return pageSize > 0 ? offset / pageSize + 1 : 1; }

} // namespace

ZandorilExtlink::ZandorilExtlink(QObject* parent)
    : ZandorilNet(nullptr)
    , Executer(parent)
    , m_gate(std::make_shared<JobGate>())
{
    // Before any request is emitted: Qt can queue a signal to another thread only if its argument
    // types are registered.
    registerZandorilMetaTypes();
    setPool(Utils::gThreadPool());
    m_thread = std::make_unique<OwnThread>(this, QStringLiteral("ZandorilExtlink"));
}

ZandorilExtlink::~ZandorilExtlink()
{
    // From the owner's thread. No job starts from here on, the thread ends
    // after the request under way, and the jobs on the pool, which use this
    // object until they report, end before the object does.
    m_gate->close();
    m_thread->end();
    m_gate->waitIdle();
}

bool ZandorilExtlink::init(Zandoril* session, QVDownloadManager* downloads, DBHelp* db)
{
    if (!session)
        return false;
    setZrNet(session);
    m_downloads = downloads;
    m_db = db;
    // The connections are made here, so a request emitted before init() is lost. Call it once: a
    // second call would connect each pair again and run each request twice.
    connect(this, &ZandorilExtlink::sDeviceShareGetInfo, this, &ZandorilExtlink::oDeviceShareGetInfo);
    connect(this, &ZandorilExtlink::sDeviceShareGetToken, this, &ZandorilExtlink::oDeviceShareGetToken);
    connect(this, &ZandorilExtlink::sDeviceShareReport, this, &ZandorilExtlink::oDeviceShareReport);
    connect(this, &ZandorilExtlink::sGetExterLinkResList, this, &ZandorilExtlink::oGetExterLinkResList);
    connect(this, &ZandorilExtlink::sGetLinkDirPath, this, &ZandorilExtlink::oGetLinkDirPath);
    connect(this, &ZandorilExtlink::sGetExtlinkList, this, &ZandorilExtlink::oGetExtlinkList);
    connect(this, &ZandorilExtlink::sAddExtlink, this, &ZandorilExtlink::oAddExtlink);
    connect(this, &ZandorilExtlink::sRemoveExtlink, this, &ZandorilExtlink::oRemoveExtlink);
    connect(this, &ZandorilExtlink::sUpdateExtlink, this, &ZandorilExtlink::oUpdateExtlink);
    if (downloads)
        connect(downloads, &QVDownloadManager::rAddDownFiles, this, &ZandorilExtlink::oAddDownFiles);
    // Before any request reaches the thread: codes an older version stored
    // move to the keychain (which may take a while to answer, so not here).
    // A database still to be opened is left to its owner, who opens it after
    // the window's first frame, before any page can ask for a link.
    if (!db || db->isOpened())
        moveStoredCodes();
    return true;
}

void ZandorilExtlink::moveStoredCodes()
{
    // Every later request is queued behind this call, so what init set is
    // handed to the thread through it.
    handoff::give(this);
    // Called by name, so the compiler does not notice when moveOutCodes is renamed or is no longer
    // invokable; only this warning at run time does.
    if (!QMetaObject::invokeMethod(this, "moveOutCodes", Qt::QueuedConnection))
        qCWarning(lcNet) << "ZandorilExtlink::moveStoredCodes - stored codes not queued for moving";
}

void ZandorilExtlink::moveOutCodes()
{
    // The other half of the give() in moveStoredCodes(); it has to come before m_db is read on
    // this thread.
    handoff::take(this);
    QList<QPair<QString, QString>> codes;
    if (!m_db || !m_db->takeOutExtlinkCodes(codes)) {
        qCWarning(lcNet) << "ZandorilExtlink::moveOutCodes - stored codes could not be moved";
        return;
    }
    for (const auto& c : qAsConst(codes))
        ExtlinkCodes::remember(c.first, c.second);
    // Only the number of codes is logged, not the codes.
    if (!codes.isEmpty())
        qCDebug(lcNet) << "ZandorilExtlink::moveOutCodes - codes moved out of the database:" << codes.size();
}

// ---- request methods (caller's thread) ---------------------------------------

void ZandorilExtlink::deviceShareGetInfo(ZR_HANDLE handle, QString shareId, QString url)
{
    // The arguments are copied into the queued call, so the caller need not keep them, and the
    // answer comes later as rDeviceShareGetInfo with the same handle.
    emit sDeviceShareGetInfo(handle, shareId, url);
}

void ZandorilExtlink::deviceShareGetToken(ZR_HANDLE handle, QString shareId, QString extractedCode)
{
    emit sDeviceShareGetToken(handle, shareId, extractedCode);
}

void ZandorilExtlink::deviceShareReport(ZR_HANDLE handle, QString shareId, QString phone, int type, QString reason)
{
    emit sDeviceShareReport(handle, shareId, phone, type, reason);
}

void ZandorilExtlink::getExterLinkResList(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize,
                                          bool isSort, int condition, QString shareId)
{
    emit sGetExterLinkResList(handle, share, offset, pageSize, isSort, condition, shareId);
}

// The answer arrives as rGetExterLinkResList, the same signal as for getExterLinkResList(),
// because both end in listing().
void ZandorilExtlink::getLinkDirPath(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool isSort,
                                     int condition, qint64 fileId)
{
    emit sGetLinkDirPath(handle, share, offset, pageSize, isSort, condition, fileId);
}

void ZandorilExtlink::getExtlinkList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition,
                                     int queryType)
{
    emit sGetExtlinkList(handle, offset, pageSize, isSort, condition, queryType);
}

void ZandorilExtlink::addExtlink(ZR_HANDLE handle, Extlink extlink)
{
    emit sAddExtlink(handle, extlink);
}

// Adding, removing and updating are answered by this class only when they fail; a change that
// succeeds sends no signal from here.
void ZandorilExtlink::removeExtlink(ZR_HANDLE handle, Extlink extlink)
{
    emit sRemoveExtlink(handle, extlink);
}

void ZandorilExtlink::updateExtlink(ZR_HANDLE handle, QString url, Extlink extlink)
{
    emit sUpdateExtlink(handle, url, extlink);
}

// Reads the table directly on the caller's thread instead of queuing, so an add or remove
// requested just before may not show yet. False also means that there is no session or no
// database.
bool ZandorilExtlink::existExtlink(const QString& url)
{
    QString accessId;
    QString deviceId;
    return scope(accessId, deviceId) && m_db->existExtlink(accessId, deviceId, url);
}

// False at once without a download manager or with an empty file list; otherwise the manager
// decides, and its later rAddDownFiles is passed on by oAddDownFiles().
bool ZandorilExtlink::addDownloadFile(ZR_HANDLE handle, const NetworkShare& share, const QString& savePath,
                                      const QList<ZrFileInfo>& files, int fileType)
{
    if (!m_downloads || files.isEmpty())
        return false;
    return m_downloads->addExtlinkDownFiles(handle, share, savePath, files, fileType);
}

void ZandorilExtlink::showLoading()
{
    if (Zandoril* zr = zrNet())
        zr->showLoading();
}

void ZandorilExtlink::cancelLading()
{
    if (Zandoril* zr = zrNet())
        zr->cancelLading();
}

// ---- pool jobs ---------------------------------------------------------------

void ZandorilExtlink::job(const std::function<void()>& work)
{
    // The job holds its own reference to the gate, so it can still ask the gate when this object
    // is gone. The work touches the object only after the pass is open, and the pass lasts until
    // the work returns, which is what waitIdle() in the destructor waits for.
    std::shared_ptr<JobGate> gate = m_gate;
    invoke([gate, work] {
        JobGate::Pass pass(*gate);
        if (pass.open())
            work();
    });
}

void ZandorilExtlink::oDeviceShareGetInfo(ZR_HANDLE handle, QString shareId, QString url)
{
    job([this, handle, shareId, url] {
        DeviceShareGetInfoResp resp;
        httpReqest(DeviceShareGetInfoReq(shareId).to_string(), "deviceShareGetInfo", kInfoPath, m_timeout, resp);
        // The outcome of the request is not tested: resp goes to the receiver either way, with
        // whatever code it holds. Only an answer for a handle retired in the meantime is dropped,
        // and this is asked after the request because that is when time has passed.
        if (!ZrHandles::isRetired(handle))
            emit rDeviceShareGetInfo(handle, resp, url);
    });
}

void ZandorilExtlink::oDeviceShareGetToken(ZR_HANDLE handle, QString shareId, QString extractedCode)
{
    job([this, handle, shareId, extractedCode] {
        DeviceShareGetTokenResp resp;
        // Registered before the request that carries the code is built, and the token and cookie
        // below before the answer is emitted. Keep that order, so that the values are known before
        // other code handles them.
        SecretValues::add(extractedCode);
        httpReqest(DeviceShareGetTokenReq(shareId, extractedCode).to_string(), "deviceShareGetToken", kTokenPath,
                   m_timeout, resp);
        SecretValues::add(resp.deviceToken, SecretValues::Origin::Peer);
        SecretValues::addCookie(resp.dcsCookie, SecretValues::Origin::Peer);
        if (!ZrHandles::isRetired(handle))
            emit rDeviceShareGetToken(handle, resp, extractedCode);
    });
}

void ZandorilExtlink::oDeviceShareReport(ZR_HANDLE handle, QString shareId, QString phone, int type, QString reason)
{
    job([this, handle, shareId, phone, type, reason] {
        DeviceShareReportResp resp;
        httpReqest(DeviceShareReportReq(shareId, phone, type, reason).to_string(), "deviceShareReport", kReportPath,
                   m_timeout, resp);
        if (!ZrHandles::isRetired(handle))
            emit rDeviceShareReport(handle, resp);
    });
}

void ZandorilExtlink::oGetExterLinkResList(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool,
                                           int, QString shareId)
{
    // Offset 40 with 20 rows a page asks for page 3 (40 / 20 + 1). The division rounds down, so
    // offset 45 also asks for page 3, which begins at row 40; a page size of 0 gives page 1.
    listing(handle, share,
            GetExterLinkResListReq(shareId, pageOfOffset(offset, pageSize), pageSize).to_string(),
            "getExterLinkResList");
}

void ZandorilExtlink::oGetLinkDirPath(ZR_HANDLE handle, NetworkShare share, int offset, int pageSize, bool, int,
                                      qint64 fileId)
{
    listing(handle, share, GetLinkDirPathReq(fileId, pageOfOffset(offset, pageSize), pageSize).to_string(),
            "getLinkDirPath");
}

void ZandorilExtlink::listing(ZR_HANDLE handle, const NetworkShare& share, const std::string& body,
                              const char* command)
{
    // The job runs after this method has returned, so command, share and body are captured as
    // copies. The result of linkRequest() need not be looked at: a failure is written into resp.
    const std::string cmd(command);
    job([this, handle, share, body, cmd] {
        GetExterLinkResListResp resp;
        linkRequest(share, body, cmd, resp);
        if (!ZrHandles::isRetired(handle))
            emit rGetExterLinkResList(handle, resp);
    });
}

// ---- the link's own library instance -----------------------------------------

bool ZandorilExtlink::linkRequest(const NetworkShare& share, const std::string& body, const std::string& command,
                                  APIBase& result)
{
    // One fresh instance after an expired token; wake-up repeats as the device
    // service does them (at most kMaxWakeupRetries).
    bool renewed = false;
    // Each pass sends once and then returns, renews the instance or counts a wake-up. Renewal and
    // wake-ups are counted apart, so the request is sent at most 2 + kMaxWakeupRetries times: the
    // first try, one renewal and the wake-up repeats.
    for (int wakeups = 0;;) {
        int code = 0;
        const Reach reach = sendOnce(share, body, command, result, code);
        if (reach == Reach::Answered && code == ReplyCode::DeviceTokenExpired && !renewed) {
            // sendOnce() has asked the session to let go of the expired instance, so the next pass
            // can open a new one.
            renewed = true;
            continue;
        }
        if (reach == Reach::Answered && code == ReplyCode::DeviceAsleep && wakeups < kMaxWakeupRetries) {
            ++wakeups;
            // Paired with the false below on each wake-up, so the notice ends before the request
            // is repeated. The wait blocks a pool thread, not the caller.
            zrNet()->wakupNotify(true);
            const int waitMs = wakeupWaitMs();
            if (waitMs > 0)
                QThread::msleep(static_cast<unsigned long>(waitMs));
            zrNet()->wakupNotify(false);
            continue;
        }
        if (reach == Reach::NotAnswered) {
            // The network failed, not the link: it may well list once it is back.
            setNetworkError(result);
            return false;
        }
        if (reach == Reach::NotOpened) {
            refusedOpening(result);
            return false;
        }
        // The renewed instance was told the same. sendOnce() writes no reply into result for this
        // code, so the failure is filled in here.
        if (code == ReplyCode::DeviceTokenExpired) {
            result.code = kLinkInvalid;
            result.message = tr("extlink not existed or invalid").toStdString();
            return false;
        }
        // True means that the device answered, not that it agreed: other codes, such as
        // DeviceAsleep after the last repeat, are left in result for the receiver.
        return true;
    }
}

void ZandorilExtlink::refusedOpening(APIBase& result)
{
    // Only the service's answers that the link is gone make it dead (and a
    // session that keeps no link instances, which has no answer to give); a
    // busy or otherwise refusing service says so in its own words (or its
    // code), and the link may well open on the next try.
    if (result.code == ReplyCode::LinkNotFound || result.code == ReplyCode::LinkExpired
        || result.code == ReplyCode::Success) {
        result.code = kLinkInvalid;
        result.message = tr("extlink not existed or invalid").toStdString();
        return;
    }
    // Only the text is replaced; result.code stays as the service gave it. The action named is the
    // token request, not the listing, since opening the link is what was refused.
    result.message = ToastText::ofFailure(result.code, QString::fromStdString(result.message),
                                          ToastText::Answerer::Service, CommandAction::shown("deviceShareGetToken"))
                         .toStdString();
}

ZandorilExtlink::Reach ZandorilExtlink::sendOnce(const NetworkShare& share, const std::string& body,
                                                 const std::string& command, APIBase& result, int& code)
{
    Zandoril* zr = zrNet();
    if (!zr)
        return Reach::NotOpened;
    // Set once an instance was handed over. It tells a device that did not reply from a link that
    // could not be opened, as extlink_device() returns false for both.
    bool reached = false;
    const QString shareId = share.shareId();
    const device_access_func access = [&](zandoril_network_sdk* sdk, bool) -> bool {
        if (!sdk)
            return false;
        reached = true;
        qCDebug(lcNet).noquote() << "ZandorilExtlink::apiReqest -" << QString::fromStdString(command) << shareId
                                 << SecretMask::qbody(body);
        response reply;
        const bool answered = sdk->api_req(body, command, kCommandPath, m_timeout, &reply);
        qCDebug(lcNet).noquote() << "ZandorilExtlink::apiReqest -" << QString::fromStdString(command) << "answered"
                                 << answered << "code" << reply.code << QString::fromStdString(reply.info)
                                 << SecretMask::qbody(reply.data);
        if (!answered)
            return false;
        // From here on the lambda returns true, even for an expired token: the device did reply,
        // and code carries what it said. False is left for no instance and no reply.
        code = reply.code;
        if (code == ReplyCode::DeviceTokenExpired) {
            // Only the application object keeps link instances.
            if (auto* app = dynamic_cast<ZandorilSdk*>(zr))
                app->extlink_release(shareId, sdk);
            return true;
        }
        result.setShare(share.kind(), shareId.toStdString(), share.code().toStdString());
        takeReply(reply, result, false, command);
        return true;
    };
    // Starts as Success, so a session that fills in no reason leaves Success behind, which
    // refusedOpening() treats as a dead link.
    APIBase refusal(ReplyCode::Success, std::string());
    if (zr->extlink_device(share, access, &refusal))
        return Reach::Answered;
    if (reached || refusal.code == ReplyCode::NetworkError)
        return Reach::NotAnswered;
    // Copied only when the link was not opened, so that refusedOpening() can judge the service's
    // own code and words.
    result.code = refusal.code;
    result.message = refusal.message;
    return Reach::NotOpened;
}

// ---- the table of received links (service thread) -----------------------------

bool ZandorilExtlink::scope(QString& accessId, QString& deviceId)
{
    // Rows are looked up by the current access id and device id together. The table slots call
    // this first and go on with && or ||, so m_db is not used when it is null; on false both
    // strings stay as they were.
    Zandoril* zr = zrNet();
    if (!zr || !m_db)
        return false;
    const DeviceInfo device = zr->getCurDeviceInfo();
    accessId = device.accessId;
    deviceId = device.deviceId;
    return true;
}

void ZandorilExtlink::oGetExtlinkList(ZR_HANDLE handle, int offset, int pageSize, bool isSort, int condition,
                                      int queryType)
{
    Extlinks page(offset, pageSize, isSort, condition, queryType);
    QString accessId;
    QString deviceId;
    // A failed read is logged but still answered below with the rows read so far, so the receiver
    // is not left waiting.
    if (!scope(accessId, deviceId) || !m_db->getExtlinkList(accessId, deviceId, page))
        qCWarning(lcNet) << "ZandorilExtlink::oGetExtlinkList - read failed, rows read:" << page.list.size();
    // Codes are not in the table: the keychain has them, or they are asked
    // for again when the link is opened.
    for (Extlink& link : page.list) {
        // Only links marked as having a code, and lacking it in the row, are looked up.
        if (link.code.isEmpty() && link.extractedCode)
            link.code = ExtlinkCodes::code(link.shareId);
    }
    emit rGetExtlinkList(handle, page);
}

void ZandorilExtlink::oAddExtlink(ZR_HANDLE handle, Extlink extlink)
{
    QString accessId;
    QString deviceId;
    // Done before the table is written and whether or not that succeeds, since the table does not
    // hold the code.
    ExtlinkCodes::remember(extlink.shareId, extlink.code);
    if (!scope(accessId, deviceId) || !m_db->addExtlink(accessId, deviceId, extlink))
        emit rAddExtlink(handle, kAddFailed, QStringLiteral("addExtlink error"));
}

void ZandorilExtlink::oRemoveExtlink(ZR_HANDLE handle, Extlink extlink)
{
    QString accessId;
    QString deviceId;
    if (!scope(accessId, deviceId) || !m_db->removeExtlink(accessId, deviceId, extlink))
        emit rRemoveExtlink(handle, kRemoveFailed, QStringLiteral("removeExtlink error"));
}

void ZandorilExtlink::oUpdateExtlink(ZR_HANDLE handle, QString url, Extlink extlink)
{
    QString accessId;
    QString deviceId;
    // As when adding, the code is remembered under the share id first, so a failed update still
    // leaves it stored.
    ExtlinkCodes::remember(extlink.shareId, extlink.code);
    if (!scope(accessId, deviceId) || !m_db->updateExtlink(accessId, deviceId, url, extlink))
        emit rUpdateExtlink(handle, kUpdateFailed, QStringLiteral("updateExlink error"));
}

// Passes the manager's answer on unchanged, so that receivers need to connect to this object only.
void ZandorilExtlink::oAddDownFiles(ZR_HANDLE handle, bool rs)
{
    emit rAddDownFiles(handle, rs);
}
