/*
 * Turns calls about accounts, devices, device users and groups into network requests and reports
 * the answers as signals. A typical request method only emits an internal signal, which init
 * connects queued to a slot on the service thread; the slot hands a job to invoke, and the job
 * sends the request, updates the kept state and then emits the result. Requests made before init
 * therefore reach no slot. The user, the device, the session cookie and the LAN map are shared
 * between threads under m_state, which is released before signals go out so that a receiver can
 * call the getters.
 */
#include "zandoriluser.h"

#include "models/user/cconfig.h"
#include "models/user/qrcodestatemodel.h"
#include "protocols/addgroupmemberreq.h"
#include "protocols/authorexteralreq.h"
#include "protocols/changedeviceownerreq.h"
#include "protocols/changeoperatecodereq.h"
#include "protocols/cleardevicedatareq.h"
#include "protocols/confirmbindreq.h"
#include "protocols/creategroupreq.h"
#include "protocols/createoperatecodereq.h"
#include "protocols/delgroupmemberreq.h"
#include "protocols/delgroupreq.h"
#include "protocols/delinvaliduserrecordreq.h"
#include "protocols/deviceinfo2resp.h"
#include "protocols/getapploginurlresp.h"
#include "protocols/getapplybindlistresp.h"
#include "protocols/getdeviceqrcoderesp.h"
#include "protocols/getgrouplistreq.h"
#include "protocols/getgroupmembersreq.h"
#include "protocols/getv2userlistreq.h"
#include "protocols/getv2userlistresp.h"
#include "protocols/setdevicenamereq.h"
#include "protocols/setuseraliasreq.h"
#include "protocols/unbindreq.h"
#include "protocols/updategroupnamereq.h"
#include "protocols/useractiviexitreq.h"
#include "protocols/usersetuploadpermissionreq.h"
#include "protocols/binddevicelgoinreq.h"
#include "protocols/checkverityimagereq.h"
#include "protocols/getauthcodetokenreq.h"
#include "protocols/getdevicelistreq.h"
#include "protocols/getdevicelistresp.h"
#include "protocols/jsonreader.h"
#include "protocols/logininforeq.h"
#include "protocols/logininforesp.h"
#include "protocols/sendbinddevicecodereq.h"
#include "protocols/setversionreq.h"
#include "protocols/zrcommands.h"
#include "utils/secretvalues.h"
#include "storages/zandoriludp.h"
#include "types/replycode.h"
#include "utils/logcategories.h"
#include "utils/ownthread.h"
#include "utils/utils.h"

#include <netsdk/types.h>
#include <netsdk/zandoril_network_sdk.h>

#include <json/json.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>
#include <QtCore/QThread>

#include <cassert>
#include <sstream>

using sdk::cores::model::device_info;
using sdk::cores::protocol::response;

namespace {

const char* const kLoginPath = "/api/v2/oauth/v2.5/web/login";
// Serves two steps, asking for a code token and checking the picture answer. They post different
// bodies under the same command name.
const char* const kAuthCodeTokenPath = "/api/v2/oauth/common/getAuthCodeToken";
const char* const kSendBindCodePath = "/api/v2/oauth/v2.5/sendBindDeviceCode";
const char* const kBindLoginPath = "/api/v2/oauth/v2.5/web/bindDeviceLogin";
const char* const kDeviceListPath = "/api/v2/tomcat/Drevanto/device/getDeviceList.json";
const char* const kIsOnlinePath = "/api/v2/tomcat/Drevanto/device/isOnline.json";
const char* const kSetVersionPath = "/api/v2/tomcat/Drevanto/user/setVersion.json";
// The query is fixed text: it asks for the 64-bit Mac version whatever machine the program runs
// on.
const char* const kLatestPath = "/api/v2/tomcat/system/versions/latest/new?version_type=mac&bit=64";
const char* const kAppLoginUrlPath = "/api/v2/oauth/v2.5/web/getCode.json";
const char* const kUserInfoPath = "/api/v2/oauth/v2.5/getUserInfo";
// Shared by the commands sent through deviceCall and by some direct apiReqest calls. The command
// name sent beside the path tells them apart, so a new command of this kind needs a name and a
// body but no path of its own.
const char* const kCommandPath = "/device/directTransfer.json";
const char* const kDeviceQrcodePath = "/api/v2/tomcat/Drevanto/device/getDeviceQrcode.json";
const char* const kSetDeviceNamePath = "/api/v2/tomcat/Drevanto/device/setDeviceName.json";
const char* const kApplyBindListPath = "/api/v2/tomcat/Drevanto/device/getApplyBindList.json";
const char* const kConfirmBindPath = "/api/v2/tomcat/Drevanto/device/confirmBind.json";
// Time-out of the device list and the online check, in seconds.
constexpr int kListTimeout = 5;

// Text crosses to the SDK and to most request fields as UTF-8 here and comes back through qtext,
// so names outside ASCII survive the round trip. A null QString becomes an empty string.
std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString qtext(const std::string& text)
{
    return QString::fromStdString(text);
}

// Firmware version of a device as a number; text that is no number counts as 0.
qint64 versionOf(const DeviceInfo& device)
{
    // "5034" gives 5034, while "5.0.34" or an empty text fails the conversion and gives 0. A
    // version of 0 lies below every limit in chooseCodeType, so an unreadable version is treated
    // as the oldest firmware.
    bool ok = false;
    const qint64 v = device.appCode.toLongLong(&ok, 10);
    return ok ? v : 0;
}

// The code type and version flag a device is connected with, by model and
// firmware version.
void chooseCodeType(int model, qint64 version, int& codeType, bool& versionFlag)
{
    // The limits are inclusive for the older type: model 1 with version 3188 gets code type 1,
    // with 3189 it gets 2. The caller may still lower a 2 when the ports it needs are not known.
    switch (model) {
    case 1:
        codeType = version <= 3188 ? 1 : 2;
        versionFlag = false;
        break;
    case 2:
        codeType = version <= 4060 ? 1 : 2;
        versionFlag = false;
        break;
    case 3:
        // This model falls back to 0, not 1, and its flag has a later limit than its code type:
        // 5031 gives 0 and false, 5033 gives 2 and false, 5034 gives 2 and true.
        codeType = version <= 5031 ? 0 : 2;
        versionFlag = version >= 5034;
        break;
    default:
        // Models without a case of their own come here, with model 0 among them. Their flag is
        // true at any version, even one that could not be read.
        codeType = version <= 100104 ? 1 : 2;
        versionFlag = true;
        break;
    }
}

// Key names of a JSON object, for log lines that must not show values.
QStringList keysOf(const Json::Value& value)
{
    QStringList keys;
    // Member names can be asked only of an object or a null value, so an array, a number or a text
    // yields an empty list.
    if (value.isObject()) {
        for (const std::string& key : value.getMemberNames())
            keys << qtext(key);
    }
    return keys;
}

} // namespace

// The meta types come first because queued connections copy their arguments into an event and can
// do so only for types Qt knows; a call with an unregistered type is dropped at run time. The
// thread of its own is made only without a parent, since Qt does not let an object with a parent
// move to another thread.
ZandorilUser::ZandorilUser(QObject* parent)
    : ZandorilNet(parent)
    , Executer(parent)
{
    qRegisterMetaType<ZR_HANDLE>("ZR_HANDLE");
    qRegisterMetaType<DeviceInfo>("DeviceInfo");
    qRegisterMetaType<QList<DeviceInfo>>("QList<DeviceInfo>");
    qRegisterMetaType<UserInfo>("UserInfo");
    qRegisterMetaType<APIBase>("APIBase");
    qRegisterMetaType<AuthCodeTokenResp>("AuthCodeTokenResp");
    qRegisterMetaType<GetLatestResp>("GetLatestResp");
    qRegisterMetaType<GetUserInfoResp>("GetUserInfoResp");
    qRegisterMetaType<DeviceUserInfo>("DeviceUserInfo");
    qRegisterMetaType<QList<DeviceUserInfo>>("QList<DeviceUserInfo>");
    qRegisterMetaType<GroupListResp>("GroupListResp");
    // The pool has to be in place before the first request slot hands a job to invoke.
    setPool(Utils::gThreadPool());
    if (!parent)
        m_thread = std::make_unique<OwnThread>(this, QStringLiteral("ZandorilUser"));
}

ZandorilUser::~ZandorilUser()
{
    // From the owner's thread. No job starts from here on, the thread ends
    // after the request under way, and the jobs on the pool, which use this
    // object until they report, end before it does.
    refuseJobs();
    if (m_thread)
        m_thread->end();
    closeJobs();
    // The poller's destructor ends its thread first (after a request under way).
    delete m_qrPoller;
    m_udp.reset();
}

// Ends the discovery and the service's own thread, so queued requests no longer reach their slots
// there. Jobs on the pool and the QR-code poller are not ended here: the destructor closes the
// former, and endLoginPolls or the destructor ends the latter.
void ZandorilUser::endThreads()
{
    if (m_udp)
        m_udp->shutdown();
    if (m_thread)
        m_thread->end();
}

// Must succeed before any request is made, because the signal connections, the UDP object and the
// poller come into being here. It may be called again: the key, the machine name and the session
// are taken anew, while the helpers and connections are made once.
bool ZandorilUser::init(Zandoril* session)
{
    assert(session && "0 != zr");
    // In a build with NDEBUG the assert above is gone, and this check is what keeps a null session
    // from being used.
    if (!session)
        return false;
    m_deviceUUID = session->deviceUUID();
    // The device key is a secret: only whether there is one is logged.
    qCDebug(lcAccount) << "ZandorilUser::init - device key" << (m_deviceUUID.isEmpty() ? "none" : "set");
    m_machineName = Utils::getMachineName();
    setZrNet(session);
    // The guard also covers connectSignals. Connecting a second time would run every slot twice
    // and so send every request twice.
    if (!m_udp) {
        m_udp.reset(new ZandorilUDP(nullptr));
        const CConfig config;
        // The address and the ports are set before connectSignals and before any run can start, so
        // that the first broadcast already uses the configured values.
        m_udp->setBroadcastAddress(config.udpBroadcastAddress());
        m_udp->setPorts(config.udpLocalPort(), config.udpDevicePort());
        connect(m_udp.get(), &ZandorilUDP::rBroadcastMsg, this, &ZandorilUser::onBroadcastMsg);
        connect(m_udp.get(), &ZandorilUDP::rBroadcastFinsh, this, &ZandorilUser::onBroadcastFinsh);
        connect(m_udp.get(), &ZandorilUDP::rBroadcastDeviceInfo, this, &ZandorilUser::onBroadcastDeviceInfo);
        connect(m_udp.get(), &ZandorilUDP::rBroadcastError, this, &ZandorilUser::onBroadcastError);
        connectSignals();
    }
    // Held by a plain pointer and without a parent, so this object owns it and the destructor
    // deletes it.
    if (!m_qrPoller) {
        m_qrPoller = new QRCodeStateModel();
        m_qrPoller->init(session);
        connect(m_qrPoller, &QRCodeStateModel::rGetAppLoginState, this, &ZandorilUser::onGetAppLoginState);
    }
    return true;
}

void ZandorilUser::connectSignals()
{
    // The service lives on its own thread: every request crosses to it queued,
    // in the order the requests were made.
    const auto queued = Qt::QueuedConnection;
    connect(this, &ZandorilUser::sAccountLogin, this, &ZandorilUser::onAccountLogin, queued);
    connect(this, &ZandorilUser::sGetAuthCodeToken, this, &ZandorilUser::onGetAuthCodeToken, queued);
    connect(this, &ZandorilUser::sCheckImgDotVerify, this, &ZandorilUser::onCheckImgDotVerify, queued);
    connect(this, &ZandorilUser::sSendBindDeviceCode, this, &ZandorilUser::onSendBindDeviceCode, queued);
    connect(this, &ZandorilUser::sBindDeviceLogin, this, &ZandorilUser::onBindDeviceLogin, queued);
    connect(this, &ZandorilUser::sGetDeviceList, this, &ZandorilUser::onGetDeviceList, queued);
    connect(this, &ZandorilUser::sDeviceisOnline, this, &ZandorilUser::onDeviceisOnline, queued);
    connect(this, &ZandorilUser::sLoginDevice, this, &ZandorilUser::onLoginDevice, queued);
    connect(this, &ZandorilUser::sConnectDevice, this, &ZandorilUser::onConnectDevice, queued);
    connect(this, &ZandorilUser::sConnectDeviceTab, this, &ZandorilUser::onConnectDeviceTab, queued);
    connect(this, &ZandorilUser::sTryConnectDevice, this, &ZandorilUser::onTryConnectDevice, queued);
    connect(this, &ZandorilUser::sGetDeviceInfo2, this, &ZandorilUser::onGetDeviceInfo2, queued);
    connect(this, &ZandorilUser::sSetVersion, this, &ZandorilUser::onSetVersion, queued);
    connect(this, &ZandorilUser::sGetLastVersion, this, &ZandorilUser::onGetLastVersion, queued);
    connect(this, &ZandorilUser::sGetAppLoginUrl, this, &ZandorilUser::onGetAppLoginUrl, queued);
    connect(this, &ZandorilUser::sGetUserInfo, this, &ZandorilUser::onGetUserInfo, queued);
    connect(this, &ZandorilUser::sGetDeviceQrcode, this, &ZandorilUser::onGetDeviceQrcode, queued);
    connect(this, &ZandorilUser::sSetDeviceName, this, &ZandorilUser::onSetDeviceName, queued);
    connect(this, &ZandorilUser::sDeviceReboot, this, &ZandorilUser::onDeviceReboot, queued);
    connect(this, &ZandorilUser::sCreateOperateCode, this, &ZandorilUser::onCreateOperateCode, queued);
    connect(this, &ZandorilUser::sChangeOperateCode, this, &ZandorilUser::onChangeOperateCode, queued);
    connect(this, &ZandorilUser::sClearDeviceData, this, &ZandorilUser::onClearDeviceData, queued);
    connect(this, &ZandorilUser::sUserActiviExit, this, &ZandorilUser::onUserActiviExit, queued);
    connect(this, &ZandorilUser::sGetV2UserList, this, &ZandorilUser::onGetV2UserList, queued);
    connect(this, &ZandorilUser::sGetApplyBindList, this, &ZandorilUser::onGetApplyBindList, queued);
    connect(this, &ZandorilUser::sConfirmBind, this, &ZandorilUser::onConfirmBind, queued);
    connect(this, &ZandorilUser::sSetUserAlias, this, &ZandorilUser::onSetUserAlias, queued);
    connect(this, &ZandorilUser::sUnBind, this, &ZandorilUser::onUnBind, queued);
    connect(this, &ZandorilUser::sChangeDeviceOwner, this, &ZandorilUser::onChangeDeviceOwner, queued);
    connect(this, &ZandorilUser::sDelInvalidUserRecord, this, &ZandorilUser::onDelInvalidUserRecord, queued);
    connect(this, &ZandorilUser::sAuthorExteral, this, &ZandorilUser::onAuthorExteral, queued);
    connect(this, &ZandorilUser::sUserSetUploadPermission, this, &ZandorilUser::onUserSetUploadPermission, queued);
    connect(this, &ZandorilUser::sCreateGroup, this, &ZandorilUser::onCreateGroup, queued);
    connect(this, &ZandorilUser::sGetGroupList, this, &ZandorilUser::onGetGroupList, queued);
    connect(this, &ZandorilUser::sDelGroup, this, &ZandorilUser::onDelGroup, queued);
    connect(this, &ZandorilUser::sUpdateGroupName, this, &ZandorilUser::onUpdateGroupName, queued);
    connect(this, &ZandorilUser::sGetGroupMembers, this, &ZandorilUser::onGetGroupMembers, queued);
    connect(this, &ZandorilUser::sAddGroupMember, this, &ZandorilUser::onAddGroupMember, queued);
    connect(this, &ZandorilUser::sDelGroupMember, this, &ZandorilUser::onDelGroupMember, queued);
}

// ---- request methods ------------------------------------------------------

void ZandorilUser::accountLogin(const QString& account, const QString& passwordSha1)
{
    emit sAccountLogin(account, passwordSha1);
}

// First step of the picture verification. The reply's cookie is kept, and checkImgDotVerify
// depends on it, so the reply has to be in before that call is made.
void ZandorilUser::getAuthCodeToken(const QString& account, const QString& captchaType)
{
    emit sGetAuthCodeToken(account, captchaType);
}

void ZandorilUser::checkImgDotVerify(const QString& account, const QString& captchaType, const QString& dataParam)
{
    emit sCheckImgDotVerify(account, captchaType, dataParam);
}

// Takes the token that a successful rCheckImgDotVerify or rAuthCodeToken delivered. The code the
// user then receives goes to bindDeviceLogin, which completes the login.
void ZandorilUser::sendBindDeviceCode(int vType, const QString& account, const QString& codeToken)
{
    emit sSendBindDeviceCode(vType, account, codeToken);
}

void ZandorilUser::bindDeviceLogin(int vType, const QString& account, const QString& authCode)
{
    emit sBindDeviceLogin(vType, account, authCode);
}

void ZandorilUser::getDeviceList(ZR_HANDLE handle)
{
    emit sGetDeviceList(handle);
}

void ZandorilUser::deviceisOnline(ZR_HANDLE handle, const QString& accessId, const QString& deviceId)
{
    emit sDeviceisOnline(handle, accessId, deviceId);
}

// Looks on the LAN for devices of the signed-in user. Unlike the requests above it runs in the
// caller's thread up to the UDP object. The map is emptied first, so that getUdpDeviceIp does not
// answer with addresses of an earlier run.
void ZandorilUser::startBroadcast(ZR_HANDLE handle)
{
    QString accessId;
    {
        // The access id is copied under the same lock, and the lock is gone before the signal
        // below or the UDP object is reached.
        QMutexLocker locker(&m_state);
        m_lanMap.clear();
        accessId = m_user.accessId;
    }
    if (accessId.isEmpty()) {
        // Nobody to look for: the run ends at once, as an empty one would.
        qCDebug(lcAccount) << "ZandorilUser::startBroadcast - nobody signed in.";
        emit rBroadcastFinsh(handle);
        return;
    }
    if (m_udp)
        m_udp->startBroadcast(handle, accessId);
}

// Starts a run that is tied to no user, so it also works while nobody is signed in. The LAN map is
// not emptied here: replies are added to what an earlier run left.
void ZandorilUser::scanUdpDevice(ZR_HANDLE handle)
{
    if (m_udp)
        m_udp->startBroadcast(handle, QString());
}

// The arguments are copied into the queued event. The caller's objects are not written to although
// they are passed by plain reference, and may go away as soon as this returns; the outcome comes
// with rLoginDevice.
void ZandorilUser::loginDevice(ZR_HANDLE handle, DeviceInfo& device, QString& account, QString& pwd)
{
    emit sLoginDevice(handle, device, account, pwd);
}

void ZandorilUser::connectDevice(ZR_HANDLE handle, DeviceInfo& device)
{
    emit sConnectDevice(handle, device);
}

void ZandorilUser::connectDeviceTab(ZR_HANDLE handle, DeviceInfo& device)
{
    emit sConnectDeviceTab(handle, device);
}

void ZandorilUser::tryConnectDevice(ZR_HANDLE handle)
{
    emit sTryConnectDevice(handle);
}

void ZandorilUser::setVersion(ZR_HANDLE handle, QString version)
{
    emit sSetVersion(handle, version);
}

void ZandorilUser::getLastVersion(ZR_HANDLE handle)
{
    emit sGetLastVersion(handle);
}

// ---- cloud login chain ----------------------------------------------------

int ZandorilUser::loginWith(const std::string& body, const std::string& command, const std::string& path,
                            QString& message)
{
    // Shared by the password login and the code login. The user is stored here and handed to the
    // SDK before the caller emits its result, so a receiver of that signal already finds the new
    // user through the getters. On failure the kept user stays as it was, and the code and message
    // still go back to the caller.
    LoginInfoResp reply;
    const bool answered = httpReqest(body, command, path, reply);
    // An answer alone is not enough: the service may answer and refuse, and then the reply's user
    // must not replace the kept one.
    if (answered && reply.Success()) {
        UserInfo user = reply.user;
        // The session cookie is the one the transport carried beside the reply.
        user.cookie = qtext(reply.cookie);
        setSDKUserInfo(user);
    }
    message = qtext(reply.message);
    return reply.code;
}

void ZandorilUser::onAccountLogin(QString account, QString passwordSha1)
{
    invoke([this, account, passwordSha1] {
        LoginInfoReq request(utf8(m_deviceUUID), utf8(account), utf8(passwordSha1));
        QString message;
        const int code = loginWith(request.to_string(), "login", kLoginPath, message);
        emit rAccountLogin(code, message);
    });
}

void ZandorilUser::onGetAuthCodeToken(QString account, QString captchaType)
{
    invoke([this, account, captchaType] {
        GetAuthCodeTokenReq request(utf8(m_deviceUUID), utf8(account), utf8(captchaType));
        AuthCodeTokenResp reply;
        // Both copies of the cookie are set before rAuthCodeToken is emitted. The kept one serves
        // getShortSessionId, the SDK's one goes out with the requests, and a receiver may start
        // the next step straight from its slot.
        if (httpReqest(request.to_string(), "getAuthCodeToken", kAuthCodeTokenPath, reply)) {
            const QString cookie = qtext(reply.cookie);
            {
                QMutexLocker locker(&m_state);
                m_sessionCookie = cookie;
            }
            // The verification's later requests go out with this cookie.
            setSDKCookie(cookie);
            // Registered before the signal, so that lines logged by receivers can already be
            // masked.
            SecretValues::add(qtext(reply.codeToken));
        }
        emit rAuthCodeToken(reply);
    });
}

// Second step of the verification. The key comes from the cookie kept by onGetAuthCodeToken, and
// the token handed on is the one sendBindDeviceCode needs; it is empty unless the reply is a
// success.
void ZandorilUser::onCheckImgDotVerify(QString account, QString captchaType, QString dataParam)
{
    invoke([this, account, captchaType, dataParam] {
        // The answer travels encrypted with the session id the service gave.
        QString codeParam;
        if (!Utils::aesEncrypt(getShortSessionId(), dataParam, codeParam))
            qCWarning(lcAccount) << "ZandorilUser::checkImgDotVerify - the answer could not be encrypted.";
        // The answer, and the Base64 text it is sent as.
        SecretValues::add(dataParam);
        SecretValues::add(codeParam);
        // Another login or cookie change may have replaced the SDK's user record since the token
        // was asked for. The cookie is put back so that the request belongs to the same session
        // the answer was encrypted for.
        setSDKCookie(sessionCookie());
        CheckVerityImageReq request(utf8(account), utf8(m_deviceUUID), utf8(captchaType), utf8(codeParam));
        AuthCodeTokenResp reply;
        httpReqest(request.to_string(), "getAuthCodeToken", kAuthCodeTokenPath, reply);
        const QString token = reply.Success() ? qtext(reply.codeToken) : QString();
        SecretValues::add(token);
        emit rCheckImgDotVerify(reply.code, qtext(reply.message), token);
    });
}

void ZandorilUser::onSendBindDeviceCode(int vType, QString account, QString codeToken)
{
    invoke([this, vType, account, codeToken] {
        SendBindDeviceCodeReq request(vType, utf8(account), utf8(codeToken));
        APIBase reply;
        httpReqest(request.to_string(), "sendBindDeviceCode", kSendBindCodePath, reply);
        emit rSendBindDeviceCode(reply.code, qtext(reply.message));
    });
}

// Last step of the code login. The machine name read in init goes along in the form built by
// bindDeviceName, and loginWith stores the user on success.
void ZandorilUser::onBindDeviceLogin(int vType, QString account, QString authCode)
{
    invoke([this, vType, account, authCode] {
        // The code is registered before the request is built, so that it is already masked if the
        // transport logs the body.
        SecretValues::add(authCode);
        BindDeviceLgoinReq request(vType, utf8(account), utf8(authCode), utf8(m_deviceUUID));
        request.deviceName = utf8(bindDeviceName(m_machineName));
        QString message;
        const int code = loginWith(request.to_string(), "bindDeviceLogin", kBindLoginPath, message);
        emit rBindDeviceLogin(code, message);
    });
}

QString ZandorilUser::bindDeviceName(const QString& machineName)
{
    // Kept: the service lists this computer under this name.
    QString name = QStringLiteral("PC") + QStringLiteral("-Mac");
    // A machine name "studio" gives "PC-Mac-studio"; without a name the result is "PC-Mac", with
    // no dash at its end.
    if (!machineName.isEmpty())
        name += QLatin1Char('-') + machineName;
    return name;
}

// ---- device list ------------------------------------------------------------

void ZandorilUser::onGetDeviceList(ZR_HANDLE handle)
{
    invoke([this, handle] {
        GetDeviceListReq request;
        GetDeviceListResp reply;
        httpReqest(request.to_string(), "getDeviceList", kDeviceListPath, kListTimeout, reply);
        if (reply.Failed())
            reply.list.clear();
        emit rGetDeviceList(handle, reply.code, qtext(reply.message), reply.list);
    });
}

// Asks about the device named by the arguments, not the current one, and so calls the SDK directly
// with both ids. The device id goes back with each result, which lets a receiver match answers
// when several devices are asked at once.
void ZandorilUser::onDeviceisOnline(ZR_HANDLE handle, QString accessId, QString deviceId)
{
    Zandoril* session = zrNet();
    invoke([this, handle, accessId, deviceId, session] {
        // A missing session or SDK takes the same way as a request that got no answer: it ends in
        // NetworkError, so the caller always hears back.
        sdk::plugins::zandoril_network_sdk* sdk = session ? session->networkSdk() : nullptr;
        response reply;
        if (sdk && sdk->http_req("{}", "isOnline", utf8(accessId), utf8(deviceId), kIsOnlinePath, kListTimeout,
                                 &reply)) {
            emit rDeviceisOnline(handle, reply.code, qtext(reply.info), deviceId);
            return;
        }
        emit rDeviceisOnline(handle, ReplyCode::NetworkError, tr("Network Error"), deviceId);
    });
}

// ---- LAN discovery relay ----------------------------------------------------
// Presence replies and the end of a run are handled here, on the service thread,
// in the order they came: a receiver of rBroadcastFinsh finds every reply of
// the run in the LAN map.

void ZandorilUser::onBroadcastMsg(ZR_HANDLE handle, QString dName, QString ip)
{
    Q_UNUSED(handle)
    if (!ZandorilUDP::isDeviceId(dName))
        return;
    // When the map is full, a new device is dropped but a known one may still change its address.
    // This bounds the memory that replies from the network can take up; a second reply from the
    // same device replaces its address and adds no entry.
    QMutexLocker locker(&m_state);
    if (m_lanMap.size() >= kMaxLanDevices && !m_lanMap.contains(dName))
        return;
    m_lanMap.insert(dName, ip);
}

void ZandorilUser::onBroadcastFinsh(ZR_HANDLE handle)
{
    emit rBroadcastFinsh(handle);
}

void ZandorilUser::onBroadcastDeviceInfo(ZR_HANDLE handle, DeviceInfo dInfo, bool isFinish)
{
    emit rBroadcastDeviceInfo(handle, dInfo, isFinish);
}

void ZandorilUser::onBroadcastError(ZR_HANDLE handle, QString message)
{
    emit rBroadcastError(handle, message);
}

// ---- device connection ------------------------------------------------------

device_info ZandorilUser::connectRecord(const DeviceInfo& d)
{
    device_info info;
    info.device_id = utf8(d.deviceId);
    info.access_id = utf8(d.accessId);
    info.device_sn = utf8(d.deviceSN);
    info.ip = utf8(d.locationIp);
    info.port = utf8(d.port);
    info.local_state = d.localState;
    info.protocol = d.protocol;
    info.upnp_state = d.upnpState;
    info.real_ip = utf8(d.realIp);
    info.upnp_port = utf8(d.upnpPort);
    info.download_port = utf8(d.downloadPort);
    info.small_pic_port = utf8(d.smallPicPort);
    info.ws_port = utf8(d.wsPort);
    info.local_hport = utf8(d.local_hport);
    info.local_hsport = utf8(d.local_hsport);
    info.local_wsport = utf8(d.local_wsport);
    info.local_wssport = utf8(d.local_wssport);
    info.local_udpport = utf8(d.local_udpport);
    info.upnp_hport = utf8(d.upnp_hport);
    info.upnp_hsport = utf8(d.upnp_hsport);
    info.upnp_wsport = utf8(d.upnp_wsport);
    info.upnp_wssport = utf8(d.upnp_wssport);
    info.local_login = false;
    // The model comes from the serial number, not from a field of the device, so a record without
    // a serial number is judged by whatever getDeviceType gives for it.
    const int model = Utils::getDeviceType(d.deviceSN);
    chooseCodeType(model, versionOf(d), info.codeType, info.version_flag);
    // Without both local ports the newest code type cannot be used.
    if (info.codeType == 2 && (d.local_hport.isEmpty() || d.local_hsport.isEmpty()))
        info.codeType = model == 3 ? 0 : 1;
    return info;
}

// Starts from connectRecord and then overrides what a login with an account on the device itself
// needs. The code type is 2 whatever the firmware or the ports gave, so these lines must come
// after connectRecord.
device_info ZandorilUser::loginRecord(const DeviceInfo& d, const QString& account, const QString& pwd)
{
    device_info info = connectRecord(d);
    const int model = Utils::getDeviceType(d.deviceSN);
    info.codeType = 2;
    info.local_login = true;
    info.account = utf8(account);
    info.password = utf8(pwd);
    // Set anew instead of kept: true for model 0 at any version and for model 3 from 5034 on,
    // false otherwise.
    info.version_flag = model == 0 || (model == 3 && versionOf(d) >= 5034);
    return info;
}

// Connects with the record from connectRecord and makes the device the current one only on
// success, before the signal, so that getCurrentDeviceInfo already gives it to receivers. The last
// argument of rConnectState is false here and true for a reconnect by onTryConnectDevice.
void ZandorilUser::onConnectDevice(ZR_HANDLE handle, DeviceInfo device)
{
    Zandoril* session = zrNet();
    invoke([this, handle, device, session] {
        const device_info info = connectRecord(device);
        response reply;
        if (session && session->connect_to(info, &reply)) {
            {
                QMutexLocker locker(&m_state);
                m_device = device;
            }
            emit rConnectState(handle, device, 1, tr("Connect Success"), false);
            return;
        }
        // There are three ways to fail. Without a reply code the general text is kept; with one,
        // the code becomes kConnectFailedWithReason and the reply's own text is passed on; a login
        // elsewhere is told by rLogoutChange first and then reported with an empty message, so the
        // user is not told twice.
        int code = kConnectFailed;
        QString message = tr("Connect fail");
        if (reply.code == ReplyCode::LoggedInElsewhere) {
            message.clear();
            emit rLogoutChange(ReplyCode::LoggedInElsewhere, qtext(reply.info));
        } else if (reply.code != 0) {
            code = kConnectFailedWithReason;
            message = qtext(reply.info);
        }
        emit rConnectState(handle, device, code, message, false);
    });
}

void ZandorilUser::onConnectDeviceTab(ZR_HANDLE handle, DeviceInfo device)
{
    Zandoril* session = zrNet();
    invoke([this, handle, device, session] {
        qCDebug(lcAccount) << "ZandorilUser::connectDeviceTab - " << device.deviceId;
        response reply;
        const bool ok = session && session->connect_tab(device, &reply);
        qCDebug(lcAccount) << "ZandorilUser::connectDeviceTab - " << ok << reply.code;
        {
            QMutexLocker locker(&m_state);
            m_device = device;
        }
        emit rConnectState(handle, device, 1, tr("Connect Success"), false);
    });
}

// Reconnects with what the session already holds, so no device is passed in. After a local login
// the reply carries fresh account and device data, which is merged into a copy of the current
// device; otherwise the current device is reported unchanged.
void ZandorilUser::onTryConnectDevice(ZR_HANDLE handle)
{
    Zandoril* session = zrNet();
    invoke([this, handle, session] {
        response reply;
        if (session && session->try_connect(&reply)) {
            DeviceInfo device = getCurrentDeviceInfo();
            if (session->isLocalLogin()) {
                QString data = qtext(reply.data);
                // Runs before the lock is taken, because parseLoginData reads and stores the user
                // through methods that lock m_state themselves.
                parseLoginData(data, device);
                QMutexLocker locker(&m_state);
                m_device = device;
            }
            emit rConnectState(handle, device, 1, tr("Connect Success"), true);
            return;
        }
        // A login elsewhere is announced by rLogoutChange and keeps the plain kConnectFailed;
        // another non-zero code becomes kConnectFailedWithReason. The message text is the same in
        // all cases, and only the code tells them apart.
        int code = kConnectFailed;
        if (reply.code == ReplyCode::LoggedInElsewhere)
            emit rLogoutChange(ReplyCode::LoggedInElsewhere, qtext(reply.info));
        else if (reply.code != 0)
            code = kConnectFailedWithReason;
        emit rConnectState(handle, getCurrentDeviceInfo(), code, tr("Connect fail"), true);
    });
}

// Signs in to the device itself with an account of its own, not through the cloud. The reply's
// data completes a copy of the given device, and that copy becomes the current device before
// success is reported.
void ZandorilUser::onLoginDevice(ZR_HANDLE handle, DeviceInfo device, QString account, QString pwd)
{
    Zandoril* session = zrNet();
    invoke([this, handle, device, account, pwd, session] {
        // A device bound to a local account takes no other account name.
        if (!device.localAT.isEmpty() && device.localAT != account) {
            emit rLoginDevice(handle, kConnectFailed, tr("Login faile acount or pwd error"));
            return;
        }
        const device_info info = loginRecord(device, account, pwd);
        response reply;
        if (session && session->connect_to(info, &reply)) {
            DeviceInfo current = device;
            QString data = qtext(reply.data);
            parseLoginData(data, current);
            {
                QMutexLocker locker(&m_state);
                m_device = current;
            }
            emit rLoginDevice(handle, 1, tr("Connect Success"));
            return;
        }
        // The range only chooses the text: 2601 to 2603 give the account or password message, 2600
        // or 2604 the general one. The reply's code is passed on unchanged either way.
        const bool refused = reply.code >= 2601 && reply.code <= 2603;
        emit rLoginDevice(handle, reply.code,
                          refused ? tr("Login faile acount or pwd error") : tr("Local acount login faile"));
    });
}

// The returned true means only that the request was queued. Success or failure comes with
// rDeviceInfo2; the same holds for the other request methods here that return true.
bool ZandorilUser::getDeviceInfo2(ZR_HANDLE handle)
{
    emit sGetDeviceInfo2(handle);
    return true;
}

void ZandorilUser::onGetDeviceInfo2(ZR_HANDLE handle)
{
    invoke([this, handle] {
        DeviceInfo2Resp reply;
        apiReqest("{}", ZrCommands::GetDeviceInfo2.name, ZrCommands::GetDeviceInfo2.path, reply);
        // The details are stored first, then rDeviceInfoChange tells views to read them again, and
        // rDeviceInfo2 ends the request. After a failure only the last is emitted and the old
        // details stay.
        if (reply.Success()) {
            takeDeviceDetails(reply.info);
            emit rDeviceInfoChange();
        }
        emit rDeviceInfo2(handle, reply.code, QString::fromStdString(reply.message));
    });
}

// Keeps the details whole for getCurrentDeviceInfo2 and copies the shared fields into the current
// device under the same lock, so a reader never meets a half-updated device. The ids, the serial
// number and the ports other than those in the reply are not touched.
void ZandorilUser::takeDeviceDetails(const DeviceInfo2& details)
{
    QMutexLocker locker(&m_state);
    m_deviceInfo2 = details;
    DeviceInfo& d = m_device;
    d.devicePermission = details.devicePermission;
    d.locationIp = details.locationIp;
    d.appCode = details.appCode;
    d.userNum = details.userNum;
    d.capacity = details.capacity;
    d.userSize = details.userSize;
    d.residualCapacity = details.residualCapacity;
    d.userdCapacity = details.userdCapacity;
    d.hasOperateCode = details.hasOperateCode;
    d.hasSafetyBoxCode = details.hasSafetyBoxCode;
    d.appName = details.appName;
    d.mac = details.mac;
    d.ssid = details.ssid;
    d.diskModel = details.diskModel;
    d.diskNum = details.diskNum;
    d.mountStatus = details.mountStatus;
    d.uploadPermission = details.uploadPermission;
    d.isUploadFile = details.isUploadFile;
    d.limitCapacity = details.limitCapacity;
}

// Reads the account and device data that a local login returns. The user goes straight into the
// shared state, while the device is only filled in for the caller, who stores it. Empty or
// unreadable data changes neither. Must not be called with m_state held, since it locks it.
void ZandorilUser::parseLoginData(QString& data, DeviceInfo& device)
{
    if (data.isEmpty())
        return;
    Json::Value root;
    if (!stringToJson(utf8(data), root) || !root.isObject()) {
        // The data may carry tokens: its size only.
        qCDebug(lcAccount) << "---on_localLoginInfo: parse json data error: data:" << data.size() << "bytes";
        return;
    }
    // Only the key names are logged: the data carries account details.
    qCDebug(lcAccount) << "ZandorilUser::parseLoginData - keys" << keysOf(root);
    JsonReader in(root);
    // A section that is missing or is no object is skipped as a whole, so its fields keep the
    // values they had.
    auto isObject = [&in](const char* key) { return in.has(key) && in.find(key)->isObject(); };
    if (isObject("userModel")) {
        JsonReader u = in.object("userModel");
        // Begins with the current user, because the data fills in only three fields: the cookie,
        // the other ids and the contact fields have to survive.
        UserInfo user = getCurrentUserInfo();
        u.read("accessId", user.accessId);
        u.read("avatar", user.wxAvatar);
        u.read("userName", user.wxUserName);
        setUserInfo(user);
    }
    if (isObject("deviceModel")) {
        JsonReader d = in.object("deviceModel");
        d.read("accessId", device.accessId);
        d.read("applyHeadImg", device.applyHeadImg);
        d.read("deviceId", device.deviceId);
        d.read("deviceOwnerName", device.deviceOwnerName);
        d.read("deviceSN", device.deviceSN);
        d.read("port", device.port);
        d.read("localAT", device.localAT);
        d.read("appCode", device.appCode);
        d.read("atoCode", device.atoCode);
        d.read("isDefault", device.isDefault);
        d.read("online", device.online);
        d.read("devicePermission", device.devicePermission);
        d.read("isShare", device.isShare);
        d.read("lastLauncherCode", device.lastLauncherCode);
        d.read("type", device.type);
        d.read("experienceTime", device.experienceTime);
        d.read("reqDate", device.reqDate);
    }
    if (!in.ok())
        qCDebug(lcAccount) << "ZandorilUser::parseLoginData - values of another type read as empty.";
}

// ---- version report ---------------------------------------------------------

void ZandorilUser::onSetVersion(ZR_HANDLE handle, QString version)
{
    invoke([this, handle, version] {
        SetVersionReq request;
        request.pcVersion = version.toStdString();
        // Filled by the request whether or not it succeeds, and passed on whole: the receiver
        // reads code and message from it.
        APIBase record;
        httpReqest(request.to_string(), "setVersion", kSetVersionPath, record);
        emit rSetVersion(handle, record);
    });
}

void ZandorilUser::onGetLastVersion(ZR_HANDLE handle)
{
    invoke([this, handle] {
        GetLatestResp record;
        httpGet("", "latest", kLatestPath, record);
        emit rGetLastVersion(handle, record);
    });
}

// ---- device calls ---------------------------------------------------------

void ZandorilUser::deviceCall(const std::string& body, const std::string& command,
                              const std::function<void(int, QString)>& done)
{
    APIBase reply;
    apiReqest(body, command, kCommandPath, reply);
    done(reply.code, qtext(reply.message));
}

// For calls about the current device that go through the service and not to the device. The
// service learns which device is meant from the two ids passed beside the path, which come from
// one copy and so belong together. The request may take up to 30 seconds.
bool ZandorilUser::deviceCloudCall(const std::string& body, const std::string& command, const std::string& path,
                                   APIBase& reply)
{
    const DeviceInfo device = getCurrentDeviceInfo();
    return httpReqest(body, command, utf8(device.accessId), utf8(device.deviceId), path, 30, reply);
}

// The operate code never goes into a request as typed: requests carry its SHA-1 digest in lower
// case. Both forms are registered before the caller can build and send a request, so that log
// lines can be masked from the start.
QString ZandorilUser::operateCodeDigest(const QString& code)
{
    QString typed = code;
    const QString digest = Utils::getSha1(typed).toLower();
    SecretValues::add(code);
    SecretValues::add(digest);
    return digest;
}

// ---- QR-code login ------------------------------------------------------------

void ZandorilUser::getAppLoginUrl()
{
    emit sGetAppLoginUrl();
}

// First step of the QR-code login. The URL stays empty unless the reply is a success, so a
// receiver can tell by it whether there is a code to show. The cookie that came with the code
// becomes the kept session cookie.
void ZandorilUser::onGetAppLoginUrl()
{
    invoke([this] {
        GetAppLoginUrlResp reply;
        QString url;
        if (!httpGet("", "getCode", kAppLoginUrlPath, reply)) {
            emit rGetAppLoginUrl(reply.code, tr("Network Error"), url);
            return;
        }
        if (reply.Success()) {
            const QString cookie = qtext(reply.cookie);
            if (cookie.isEmpty())
                qCDebug(lcAccount) << "ZandorilUser::getAppLoginUrl - no session cookie with the code";
            SecretValues::addCookie(cookie);
            // The lock lasts to the end of this block and is free again when the signal goes out.
            QMutexLocker locker(&m_state);
            m_sessionCookie = cookie;
            url = qtext(reply.loginUrl);
        }
        emit rGetAppLoginUrl(reply.code, qtext(reply.message), url);
    });
}

// Goes straight to the poller and not through a queued request of this class. The result returns
// by the poller's signal to onGetAppLoginState. Before init there is no poller, and the call does
// nothing.
void ZandorilUser::getAppLoginState(const QString& code)
{
    if (m_qrPoller)
        m_qrPoller->getAppLoginState(code);
}

// True when nothing is left to wait for, which includes the case that init never ran.
bool ZandorilUser::endLoginPolls(int msecs)
{
    return !m_qrPoller || m_qrPoller->end(msecs);
}

// Completes the QR-code login: on success the user is stored and handed to the SDK before the
// result is passed on, the same order as in loginWith. Any other code is only passed on.
void ZandorilUser::onGetAppLoginState(int code, QString message, UserInfo userInfo)
{
    invoke([this, code, message, userInfo] {
        if (code == ReplyCode::Success)
            setSDKUserInfo(userInfo);
        emit rGetAppLoginState(code, message);
    });
}

// ---- profile ------------------------------------------------------------------

void ZandorilUser::getUserInfo(ZR_HANDLE handle)
{
    emit sGetUserInfo(handle);
}

// The whole reply goes out in both cases, so a receiver has to check it for success before using
// the user in it.
void ZandorilUser::onGetUserInfo(ZR_HANDLE handle)
{
    invoke([this, handle] {
        GetUserInfoResp reply;
        httpReqest("{}", "getUserInfo", kUserInfoPath, 30, reply);
        if (reply.Success()) {
            // Only the profile's own fields change: ids and the cookie stay.
            QMutexLocker locker(&m_state);
            m_user.wxUserName = reply.user.wxUserName;
            m_user.wxAvatar = reply.user.wxAvatar;
            m_user.phone = reply.user.phone;
            m_user.email = reply.user.email;
        }
        emit rGetUserInfo(handle, reply);
    });
}

// ---- device management --------------------------------------------------------

void ZandorilUser::getDeviceQrcode(ZR_HANDLE handle)
{
    emit sGetDeviceQrcode(handle);
}

// Any failure is reported as an empty URL; the signal carries no code or message.
void ZandorilUser::onGetDeviceQrcode(ZR_HANDLE handle)
{
    invoke([this, handle] {
        GetDeviceQrcodeResp reply;
        deviceCloudCall("{}", "getDeviceQrcode", kDeviceQrcodePath, reply);
        emit rDeviceQrcode(handle, reply.Success() ? reply.qrcodeUrl : QString());
    });
}

void ZandorilUser::setDeviceName(ZR_HANDLE handle, const QString& deviceName)
{
    emit sSetDeviceName(handle, deviceName);
}

void ZandorilUser::onSetDeviceName(ZR_HANDLE handle, QString deviceName)
{
    invoke([this, handle, deviceName] {
        // The device the request names: the name is its, whatever is current by the answer.
        const QString deviceId = getCurrentDeviceInfo().deviceId;
        SetDeviceNameReq request;
        request.deviceName = utf8(deviceName);
        APIBase reply;
        deviceCloudCall(request.to_string(), "setDeviceName", kSetDeviceNamePath, reply);
        if (reply.Success())
            takeDeviceName(deviceId, deviceName);
        emit rSetDeviceName(handle, reply.code, qtext(reply.message));
    });
}

// The user may have switched devices while the request ran. If A was renamed and B is current by
// now, B keeps its name and rDeviceInfoChange is not emitted, but rDeviceRenamed still names A so
// that lists can follow. Without an id there is nothing to match, and nothing is emitted.
void ZandorilUser::takeDeviceName(const QString& deviceId, const QString& deviceName)
{
    if (deviceId.isEmpty())
        return;
    bool current = false;
    {
        // The lock ends with this block; the result of the comparison is carried out in a flag so
        // that the signals can follow unlocked.
        QMutexLocker locker(&m_state);
        if (m_device.deviceId == deviceId) {
            m_device.deviceOwnerName = deviceName;
            current = true;
        }
    }
    if (current)
        emit rDeviceInfoChange();
    emit rDeviceRenamed(deviceId, deviceName);
}

void ZandorilUser::deviceReboot(ZR_HANDLE handle)
{
    emit sDeviceReboot(handle);
}

// The lambda given to deviceCall turns code and message into this command's own signal and adds
// the caller's handle. The other device commands below work the same way.
void ZandorilUser::onDeviceReboot(ZR_HANDLE handle)
{
    invoke([this, handle] {
        deviceCall("{}", "reboot", [this, handle](int c, QString m) { emit rDeviceReboot(handle, c, m); });
    });
}

bool ZandorilUser::createOperateCode(ZR_HANDLE handle, const QString& operateCode)
{
    emit sCreateOperateCode(handle, operateCode);
    return true;
}

void ZandorilUser::onCreateOperateCode(ZR_HANDLE handle, QString operateCode)
{
    invoke([this, handle, operateCode] {
        CreateOperateCodeReq request;
        request.operateCode = utf8(operateCodeDigest(operateCode));
        deviceCall(request.to_string(), "createOperateCode",
                   [this, handle](int c, QString m) { emit rCreateOperateCode(handle, c, m); });
    });
}

bool ZandorilUser::changeOperateCode(ZR_HANDLE handle, const QString& oldOperateCode, const QString& newOperateCode)
{
    emit sChangeOperateCode(handle, oldOperateCode, newOperateCode);
    return true;
}

// Both codes are hashed in the same way, so the device can compare the old one with the digest it
// was given when the code was created.
void ZandorilUser::onChangeOperateCode(ZR_HANDLE handle, QString oldOperateCode, QString newOperateCode)
{
    invoke([this, handle, oldOperateCode, newOperateCode] {
        ChangeOperateCodeReq request;
        request.oldOperateCode = utf8(operateCodeDigest(oldOperateCode));
        request.newOperateCode = utf8(operateCodeDigest(newOperateCode));
        deviceCall(request.to_string(), "changeOperateCode",
                   [this, handle](int c, QString m) { emit rChangeOperateCode(handle, c, m); });
    });
}

bool ZandorilUser::clearDeviceData(ZR_HANDLE handle, const QString& operateCode)
{
    emit sClearDeviceData(handle, operateCode);
    return true;
}

// The operate code goes along as its digest, so the device decides whether the command is allowed;
// here it is not compared with anything.
void ZandorilUser::onClearDeviceData(ZR_HANDLE handle, QString operateCode)
{
    invoke([this, handle, operateCode] {
        ClearDeviceDataReq request;
        request.operateCode = utf8(operateCodeDigest(operateCode));
        deviceCall(request.to_string(), "clearDeviceData",
                   [this, handle](int c, QString m) { emit rClearDeviceData(handle, c, m); });
    });
}

void ZandorilUser::userActiviExit(ZR_HANDLE handle, bool isDelData)
{
    emit sUserActiviExit(handle, isDelData);
}

void ZandorilUser::onUserActiviExit(ZR_HANDLE handle, bool isDelData)
{
    invoke([this, handle, isDelData] {
        UserActiviExitReq request;
        request.isDelData = isDelData;
        deviceCall(request.to_string(), "userActiviExit",
                   [this, handle](int c, QString m) { emit rUserActiviExit(handle, c, m); });
    });
}

// ---- device users and bind requests ---------------------------------------------

bool ZandorilUser::getV2UserList(ZR_HANDLE handle, int userType)
{
    emit sGetV2UserList(handle, userType);
    return true;
}

// Calls apiReqest itself because deviceCall would pass on only code and message, while the list is
// needed too. After a failure the list is emptied before it is handed on.
void ZandorilUser::onGetV2UserList(ZR_HANDLE handle, int userType)
{
    invoke([this, handle, userType] {
        GetV2UserListReq request;
        request.userType = userType;
        GetV2UserListResp reply;
        apiReqest(request.to_string(), "getV2UserList", kCommandPath, reply);
        if (reply.Failed())
            reply.list.clear();
        emit rV2UserList(handle, reply.code, qtext(reply.message), reply.list);
    });
}

void ZandorilUser::getApplyBindList(ZR_HANDLE handle)
{
    emit sGetApplyBindList(handle);
}

// Goes through the service by deviceCloudCall, like confirmBind, whereas the user list above comes
// by a device command.
void ZandorilUser::onGetApplyBindList(ZR_HANDLE handle)
{
    invoke([this, handle] {
        GetApplyBindListResp reply;
        deviceCloudCall("{}", "getApplyBindList", kApplyBindListPath, reply);
        if (reply.Failed())
            reply.list.clear();
        emit rApplyBindList(handle, reply.code, qtext(reply.message), reply.list);
    });
}

void ZandorilUser::confirmBind(ZR_HANDLE handle, const QString& otherAccessId, const QString& deviceId, bool isAllow)
{
    emit sConfirmBind(handle, otherAccessId, deviceId, isAllow);
}

// The body names the device the caller gives, while deviceCloudCall adds the ids of the current
// device beside the path.
void ZandorilUser::onConfirmBind(ZR_HANDLE handle, QString otherAccessId, QString deviceId, bool isAllow)
{
    invoke([this, handle, otherAccessId, deviceId, isAllow] {
        ConfirmBindReq request;
        request.otherAccessId = utf8(otherAccessId);
        request.deviceId = utf8(deviceId);
        request.isAllow = isAllow;
        APIBase reply;
        deviceCloudCall(request.to_string(), "confirmBind", kConfirmBindPath, reply);
        emit rConfirmBind(handle, reply.code, qtext(reply.message));
    });
}

bool ZandorilUser::setUserAlias(ZR_HANDLE handle, const QString& alias, const QString& accessId)
{
    emit sSetUserAlias(handle, alias, accessId);
    return true;
}

// The alias goes back with the result, so a receiver can show the new name on success without
// having kept it. The type in authorExteral and the name in updateGroupName go back for the same
// reason.
void ZandorilUser::onSetUserAlias(ZR_HANDLE handle, QString alias, QString accessId)
{
    invoke([this, handle, alias, accessId] {
        SetUserAliasReq request;
        request.alias = utf8(alias);
        request.accessId = utf8(accessId);
        deviceCall(request.to_string(), "setUserAlias",
                   [this, handle, alias](int c, QString m) { emit rSetUserAlias(handle, c, m, alias); });
    });
}

bool ZandorilUser::unBind(ZR_HANDLE handle, const QString& delAccessId, const QString& operateCode)
{
    emit sUnBind(handle, delAccessId, operateCode);
    return true;
}

void ZandorilUser::onUnBind(ZR_HANDLE handle, QString delAccessId, QString operateCode)
{
    invoke([this, handle, delAccessId, operateCode] {
        UnBindReq request;
        request.delAccessId = utf8(delAccessId);
        request.operateCode = utf8(operateCodeDigest(operateCode));
        deviceCall(request.to_string(), "unBind", [this, handle](int c, QString m) { emit rUnBind(handle, c, m); });
    });
}

void ZandorilUser::changeDeviceOwner(ZR_HANDLE handle, const QString& accessId, const QString& operateCode)
{
    emit sChangeDeviceOwner(handle, accessId, operateCode);
}

// The access id given here is sent in the request's field changer.
void ZandorilUser::onChangeDeviceOwner(ZR_HANDLE handle, QString accessId, QString operateCode)
{
    invoke([this, handle, accessId, operateCode] {
        ChangeDeviceOwnerReq request;
        request.changer = utf8(accessId);
        request.operateCode = utf8(operateCodeDigest(operateCode));
        deviceCall(request.to_string(), "changeDeviceOwner",
                   [this, handle](int c, QString m) { emit rChangeDeviceOwner(handle, c, m); });
    });
}

bool ZandorilUser::delInvalidUserRecord(ZR_HANDLE handle, const QString& accessId, const QString& operateCode)
{
    emit sDelInvalidUserRecord(handle, accessId, operateCode);
    return true;
}

void ZandorilUser::onDelInvalidUserRecord(ZR_HANDLE handle, QString accessId, QString operateCode)
{
    invoke([this, handle, accessId, operateCode] {
        DelInvalidUserRecordReq request;
        request.accessId = utf8(accessId);
        request.operateCode = utf8(operateCodeDigest(operateCode));
        deviceCall(request.to_string(), "delInvalidUserRecord",
                   [this, handle](int c, QString m) { emit rDelInvalidUserRecord(handle, c, m); });
    });
}

void ZandorilUser::authorExteral(ZR_HANDLE handle, const QString& userId, int type)
{
    emit sAuthorExteral(handle, userId, type);
}

void ZandorilUser::onAuthorExteral(ZR_HANDLE handle, QString userId, int type)
{
    invoke([this, handle, userId, type] {
        AuthorExteralReq request;
        request.userId = utf8(userId);
        request.type = type;
        deviceCall(request.to_string(), "authorExteral",
                   [this, handle, type](int c, QString m) { emit rAuthorExteral(handle, c, m, type); });
    });
}

void ZandorilUser::userSetUploadPermission(ZR_HANDLE handle, const QString& userId, int uploadPermission, qint64 limitCapacity)
{
    emit sUserSetUploadPermission(handle, userId, uploadPermission, limitCapacity);
}

// The signal passes on the whole reply and not code and message apart, so this does not go through
// deviceCall.
void ZandorilUser::onUserSetUploadPermission(ZR_HANDLE handle, QString userId, int uploadPermission, qint64 limitCapacity)
{
    invoke([this, handle, userId, uploadPermission, limitCapacity] {
        UserSetUploadPermissionReq request;
        request.accessId = userId;
        request.uploadPermission = uploadPermission;
        request.limitCapacity = limitCapacity;
        APIBase reply;
        apiReqest(request.to_string(), "userSetUploadPermission", kCommandPath, reply);
        emit rUserSetUploadPermission(handle, reply);
    });
}

// ---- user groups ------------------------------------------------------------------

void ZandorilUser::createGroup(ZR_HANDLE handle, const QString& name, const QStringList& members)
{
    emit sCreateGroup(handle, name, members);
}

void ZandorilUser::onCreateGroup(ZR_HANDLE handle, QString name, QStringList members)
{
    invoke([this, handle, name, members] {
        CreateGroupReq request;
        request.name = utf8(name);
        request.members = members;
        deviceCall(request.to_string(), "createGroup",
                   [this, handle](int c, QString m) { emit rCreateGroup(handle, c, m); });
    });
}

void ZandorilUser::getGroupList(ZR_HANDLE handle, int pageNo)
{
    emit sGetGroupList(handle, pageNo);
}

// The reply object itself is the result, with the list emptied after a failure. The page number is
// passed through as given.
void ZandorilUser::onGetGroupList(ZR_HANDLE handle, int pageNo)
{
    invoke([this, handle, pageNo] {
        GetGroupListReq request;
        request.pageNo = pageNo;
        GroupListResp reply;
        apiReqest(request.to_string(), "getGroupList", kCommandPath, reply);
        if (reply.Failed())
            reply.list.clear();
        emit rGetGroupList(handle, reply);
    });
}

void ZandorilUser::delGroup(ZR_HANDLE handle, qint64 gId)
{
    emit sDelGroup(handle, gId);
}

void ZandorilUser::onDelGroup(ZR_HANDLE handle, qint64 gId)
{
    invoke([this, handle, gId] {
        DelGroupReq request;
        request.gId = gId;
        deviceCall(request.to_string(), "delGroup", [this, handle](int c, QString m) { emit rDelGroup(handle, c, m); });
    });
}

void ZandorilUser::updateGroupName(ZR_HANDLE handle, qint64 gId, const QString& gName)
{
    emit sUpdateGroupName(handle, gId, gName);
}

void ZandorilUser::onUpdateGroupName(ZR_HANDLE handle, qint64 gId, QString gName)
{
    invoke([this, handle, gId, gName] {
        UpdateGroupNameReq request;
        request.gId = gId;
        request.gName = utf8(gName);
        deviceCall(request.to_string(), "updateGroupName",
                   [this, handle, gName](int c, QString m) { emit rUpdateGroupName(handle, c, m, gName); });
    });
}

void ZandorilUser::getGroupMembers(ZR_HANDLE handle, qint64 gId, int pageNo)
{
    emit sGetGroupMembers(handle, gId, pageNo);
}

void ZandorilUser::onGetGroupMembers(ZR_HANDLE handle, qint64 gId, int pageNo)
{
    invoke([this, handle, gId, pageNo] {
        GetGroupMembersReq request;
        request.gId = gId;
        request.pageNo = pageNo;
        deviceCall(request.to_string(), "getGroupMembers",
                   [this, handle](int c, QString m) { emit rGetGroupMembers(handle, c, m); });
    });
}

void ZandorilUser::addGroupMember(ZR_HANDLE handle, qint64 gId, const QStringList& accessIds)
{
    emit sAddGroupMember(handle, gId, accessIds);
}

void ZandorilUser::onAddGroupMember(ZR_HANDLE handle, qint64 gId, QStringList accessIds)
{
    invoke([this, handle, gId, accessIds] {
        AddGroupMemberReq request;
        request.gId = gId;
        request.accessIds = accessIds;
        deviceCall(request.to_string(), "addGroupMember",
                   [this, handle](int c, QString m) { emit rAddGroupMember(handle, c, m); });
    });
}

void ZandorilUser::delGroupMember(ZR_HANDLE handle, qint64 gId, const QStringList& accessIds)
{
    emit sDelGroupMember(handle, gId, accessIds);
}

void ZandorilUser::onDelGroupMember(ZR_HANDLE handle, qint64 gId, QStringList accessIds)
{
    invoke([this, handle, gId, accessIds] {
        DelGroupMemberReq request;
        request.gId = gId;
        request.accessIds = accessIds;
        deviceCall(request.to_string(), "delGroupMember",
                   [this, handle](int c, QString m) { emit rDelGroupMember(handle, c, m); });
    });
}

// ---- state ----------------------------------------------------------------

UserInfo ZandorilUser::getCurrentUserInfo() const
{
    QMutexLocker locker(&m_state);
    return m_user;
}

// Changes only the state kept here. The SDK goes on with its earlier user until setSDKUserInfo is
// called.
void ZandorilUser::setUserInfo(const UserInfo& user)
{
    QMutexLocker locker(&m_state);
    m_user = user;
}

// Registers the cookie for masking first, then stores the user, then hands its two ids and the
// cookie to the SDK for later requests. Without a session or SDK only the kept user changes.
void ZandorilUser::setSDKUserInfo(const UserInfo& user)
{
    SecretValues::addCookie(user.cookie);
    setUserInfo(user);
    sdk::cores::model::user_info record;
    record.access_id = utf8(user.accessId);
    record.comm_id = utf8(user.commId);
    record.cookie = utf8(user.cookie);
    if (Zandoril* session = zrNet()) {
        if (auto* sdk = session->networkSdk())
            sdk->set_user_info(record);
    }
}

// Hands the SDK a record with nothing but a cookie, for requests made before there is a user. The
// kept user and the kept session cookie are left alone.
void ZandorilUser::setSDKCookie(const QString& cookie)
{
    SecretValues::addCookie(cookie);
    sdk::cores::model::user_info record;
    record.cookie = utf8(cookie);
    if (Zandoril* session = zrNet()) {
        if (auto* sdk = session->networkSdk())
            sdk->set_user_info(record);
    }
}

DeviceInfo ZandorilUser::getCurrentDeviceInfo() const
{
    QMutexLocker locker(&m_state);
    return m_device;
}

// Makes a device current and tells views to read it again. The block ends the lock before the
// signal, since a directly connected receiver will usually ask for the device at once.
void ZandorilUser::setDeviceInfo(DeviceInfo& device)
{
    {
        QMutexLocker locker(&m_state);
        m_device = device;
    }
    emit rDeviceInfoChange();
}

// Leaves no current device. It announces rResetViewData and not rDeviceInfoChange, so receivers
// can tell an emptied state from a changed device.
void ZandorilUser::resetDeviceInfo()
{
    {
        QMutexLocker locker(&m_state);
        m_device = DeviceInfo();
    }
    emit rResetViewData();
}

DeviceInfo2 ZandorilUser::getCurrentDeviceInfo2() const
{
    QMutexLocker locker(&m_state);
    return m_deviceInfo2;
}

// Resets user and device in one locked step, so no reader sees the one gone and the other still
// there. No signal is emitted: views have to be told by the caller.
void ZandorilUser::clear()
{
    QMutexLocker locker(&m_state);
    // The session's cookies stay held by the log's masking: a late line may still carry them.
    m_user = UserInfo();
    m_device = DeviceInfo();
}

// Worked out from the serial number at each call, by the same function that connectRecord uses, so
// it cannot fall out of step with the current device.
int ZandorilUser::getCurrentDeviceType() const
{
    return Utils::getDeviceType(getCurrentDeviceInfo().deviceSN);
}

QString ZandorilUser::getCurrentDeviceColor() const
{
    return getCurrentDeviceInfo().getDeviceColor();
}

bool ZandorilUser::isPCDevice() const
{
    return getCurrentDeviceInfo().deviceSN.startsWith(QLatin1String("JXP"));
}

bool ZandorilUser::isPermission() const
{
    return getCurrentDeviceInfo().devicePermission > 0;
}

bool ZandorilUser::hasSetDeviceSafeCode() const
{
    return getCurrentDeviceInfo().hasOperateCode;
}

bool ZandorilUser::hasSafeSetPwd() const
{
    return getCurrentDeviceInfo().hasSafetyBoxCode;
}

// Asks for the access id, where isUserLogin asks for the cookie. The two can differ: a local login
// fills in the access id through parseLoginData but brings no cookie.
bool ZandorilUser::is_login() const
{
    return !getCurrentUserInfo().accessId.isEmpty();
}

bool ZandorilUser::isUserLogin() const
{
    return !getCurrentUserInfo().cookie.isEmpty();
}

bool ZandorilUser::isLocalLogin()
{
    return zrNet() && zrNet()->isLocalLogin();
}

bool ZandorilUser::isLocalNetwork()
{
    return zrNet() && zrNet()->is_local();
}

bool ZandorilUser::is_online()
{
    return zrNet() && zrNet()->is_online();
}

// 0 stands for no session as well as for whatever the session itself reports as 0.
int ZandorilUser::netState()
{
    return zrNet() ? zrNet()->netState() : 0;
}

// Answers from the replies gathered since startBroadcast last emptied the map. When the device is
// not there, ip keeps the value the caller gave it, so the result has to be checked.
bool ZandorilUser::getUdpDeviceIp(const QString& deviceId, QString& ip) const
{
    QMutexLocker locker(&m_state);
    const auto it = m_lanMap.constFind(deviceId);
    if (it == m_lanMap.constEnd())
        return false;
    ip = it.value();
    return true;
}

QString ZandorilUser::sessionCookie() const
{
    QMutexLocker locker(&m_state);
    return m_sessionCookie;
}

// Takes the part of the session cookie between the prefix and the first dot. With the prefix "s="
// a cookie "s=abc.def" gives "abc"; without a dot all that follows the prefix is taken.
// onCheckImgDotVerify uses it as the encryption key.
QString ZandorilUser::getShortSessionId() const
{
    QString cookie = sessionCookie();
    if (Zandoril* session = zrNet())
        cookie.remove(session->appCookiePrefix(), Qt::CaseSensitive);
    // value(0) gives an empty text where indexing an empty list would fail.
    return cookie.split(QLatin1Char('.'), Qt::KeepEmptyParts).value(0);
}

QString ZandorilUser::jsonToString(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the writer put everything on one line.
    builder["indentation"] = "";
    return qtext(Json::writeString(builder, value));
}

// False means the text is no valid JSON; the parser's message is not handed on. True says nothing
// about the kind of value, so a caller that needs an object has to check for one, as
// parseLoginData does.
bool ZandorilUser::stringToJson(const std::string& text, Json::Value& value)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
}
