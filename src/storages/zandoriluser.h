#pragma once

#include "protocols/apibase.h"
#include "protocols/authcodetokenresp.h"
#include "protocols/deviceinfo2.h"
#include "protocols/deviceuserinfo.h"
#include "protocols/getlatestresp.h"
#include "protocols/getuserinforesp.h"
#include "protocols/grouplistresp.h"
#include "storages/zandoril.h"
#include "storages/zandorilnet.h"
#include "types/deviceinfo.h"
#include "types/userinfo.h"
#include "utils/executer.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class OwnThread;
class QRCodeStateModel;
class ZandorilUDP;

namespace Json {
class Value;
}
namespace sdk {
namespace cores {
namespace model {
struct device_info;
}
} // namespace cores
} // namespace sdk

// The account service: the signed-in user and the current device, the cloud
// calls of the account and its devices, the device connection and LAN discovery.
// Lives on a thread of its own; every request method only emits its request
// signal, the slot on the service thread hands a job to the worker pool, and the
// job emits the result signal (with the caller's handle where there is one).
//
// The session state (user, device, device details, LAN map, session cookie) is
// written by jobs on pool threads and read from the GUI thread: it is guarded
// by one lock, and every read returns a copy.
class ZandorilUser : public ZandorilNet, public Executer {
    Q_OBJECT
public:
    // Replies of the cloud login chain.
    enum LoginCode {
        kVerifyComputer = 5014, // the service asks to verify this computer
        kCaptchaWrong = 5006,   // the captcha answer was wrong
    };
    // Connection results that are not the library's own code.
    enum ConnectCode {
        kConnectFailed = -1,
        kConnectFailedWithReason = -9999,
    };
    // The LAN map holds at most this many devices.
    static constexpr int kMaxLanDevices = 256;

    explicit ZandorilUser(QObject* parent = nullptr);
    ~ZandorilUser() override;

    bool init(Zandoril* session);

    // ---- Cloud login chain (no handle: the login page's model is its only client).
    void accountLogin(const QString& account, const QString& passwordSha1);
    void getAuthCodeToken(const QString& account, const QString& captchaType);
    void checkImgDotVerify(const QString& account, const QString& captchaType, const QString& dataParam);
    void sendBindDeviceCode(int vType, const QString& account, const QString& codeToken);
    void bindDeviceLogin(int vType, const QString& account, const QString& authCode);

    // ---- Device list and LAN discovery.
    void getDeviceList(ZR_HANDLE handle);
    void deviceisOnline(ZR_HANDLE handle, const QString& accessId, const QString& deviceId);
    // Presence broadcast with the signed-in user's accessId; empties the LAN map first.
    void startBroadcast(ZR_HANDLE handle);
    // LAN scan: every answering device is reported through rBroadcastDeviceInfo.
    void scanUdpDevice(ZR_HANDLE handle);

    // ---- Device connection.
    void loginDevice(ZR_HANDLE handle, DeviceInfo& device, QString& account, QString& pwd);
    void connectDevice(ZR_HANDLE handle, DeviceInfo& device);
    void connectDeviceTab(ZR_HANDLE handle, DeviceInfo& device);
    void tryConnectDevice(ZR_HANDLE handle);

    // ---- Device details: the device's own figures, copied into the current device.
    bool getDeviceInfo2(ZR_HANDLE handle);

    // ---- QR-code login (no handle, like the rest of the login chain).
    void getAppLoginUrl();
    // One state request of a QR code; the text is handed to the poller unchanged.
    void getAppLoginState(const QString& code);
    // Ends the state poller, which calls the library instance on a thread of
    // its own (see QRCodeStateModel::end); true once nothing of it runs.
    bool endLoginPolls(int msecs);
    // For an owner that keeps this service past the event loop (the
    // application's, which pages may still reach): ends the discovery thread
    // and the service's own, from the owner's thread; requests asked later run
    // nothing. The destructor does the same for any other owner.
    void endThreads();

    // ---- Profile and version report.
    void getUserInfo(ZR_HANDLE handle);
    void setVersion(ZR_HANDLE handle, QString version);
    void getLastVersion(ZR_HANDLE handle);

    // ---- Managing the current device. Operate codes are given as typed; only
    // their digest (operateCodeDigest) leaves the client.
    void getDeviceQrcode(ZR_HANDLE handle);
    void setDeviceName(ZR_HANDLE handle, const QString& deviceName);
    // Another session renamed one of the account's devices: the current
    // device takes the name when it is that one, and rDeviceRenamed tells
    // whoever lists it. Any thread.
    void takeDeviceName(const QString& deviceId, const QString& deviceName);
    void deviceReboot(ZR_HANDLE handle);
    bool createOperateCode(ZR_HANDLE handle, const QString& operateCode);
    bool changeOperateCode(ZR_HANDLE handle, const QString& oldOperateCode, const QString& newOperateCode);
    bool clearDeviceData(ZR_HANDLE handle, const QString& operateCode);
    void userActiviExit(ZR_HANDLE handle, bool isDelData);

    // ---- The current device's users and bind requests.
    bool getV2UserList(ZR_HANDLE handle, int userType);
    void getApplyBindList(ZR_HANDLE handle);
    void confirmBind(ZR_HANDLE handle, const QString& otherAccessId, const QString& deviceId, bool isAllow);
    bool setUserAlias(ZR_HANDLE handle, const QString& alias, const QString& accessId);
    bool unBind(ZR_HANDLE handle, const QString& delAccessId, const QString& operateCode);
    void changeDeviceOwner(ZR_HANDLE handle, const QString& accessId, const QString& operateCode);
    bool delInvalidUserRecord(ZR_HANDLE handle, const QString& accessId, const QString& operateCode);
    void authorExteral(ZR_HANDLE handle, const QString& userId, int type);
    void userSetUploadPermission(ZR_HANDLE handle, const QString& userId, int uploadPermission, qint64 limitCapacity);

    // ---- User groups of the current device.
    void createGroup(ZR_HANDLE handle, const QString& name, const QStringList& members);
    void getGroupList(ZR_HANDLE handle, int pageNo);
    void delGroup(ZR_HANDLE handle, qint64 gId);
    void updateGroupName(ZR_HANDLE handle, qint64 gId, const QString& gName);
    void getGroupMembers(ZR_HANDLE handle, qint64 gId, int pageNo);
    void addGroupMember(ZR_HANDLE handle, qint64 gId, const QStringList& accessIds);
    void delGroupMember(ZR_HANDLE handle, qint64 gId, const QStringList& accessIds);

    // Lower-case hex SHA-1 of an operate code's local 8-bit bytes.
    static QString operateCodeDigest(const QString& code);

    // ---- State (any thread; reads are copies).
    UserInfo getCurrentUserInfo() const;
    void setUserInfo(const UserInfo& user);
    // Also hands accessId, commId and cookie to the network library.
    void setSDKUserInfo(const UserInfo& user);
    DeviceInfo getCurrentDeviceInfo() const;
    void setDeviceInfo(DeviceInfo& device);
    void resetDeviceInfo();
    DeviceInfo2 getCurrentDeviceInfo2() const;
    // Signed out and no device; the LAN map, device details and cookie stay.
    void clear();
    QString getCurrentDeviceUUID() const { return m_deviceUUID; }
    int getCurrentDeviceType() const;
    QString getCurrentDeviceColor() const;
    bool isPCDevice() const;
    bool isPermission() const;
    bool hasSetDeviceSafeCode() const;
    bool hasSafeSetPwd() const;
    bool is_login() const;     // any login (cloud or local)
    bool isUserLogin() const;  // a cloud-account login
    bool isLocalLogin();
    bool isLocalNetwork();
    bool is_online();
    int netState();
    Zandoril* getCurZr() const { return zrNet(); }
    bool getUdpDeviceIp(const QString& deviceId, QString& ip) const;
    QString getShortSessionId() const;
    QString sessionCookie() const;
    ZandorilUDP* udp() const { return m_udp.get(); }

    // Reads a device's login data into the current user and device.
    void parseLoginData(QString& data, DeviceInfo& device);

    // The library's connection record of a device: for connecting (code type
    // by model and firmware version) and for a local-account login.
    static sdk::cores::model::device_info connectRecord(const DeviceInfo& device);
    static sdk::cores::model::device_info loginRecord(const DeviceInfo& device, const QString& account,
                                                      const QString& pwd);
    // The device name a bind-code login registers this computer under.
    static QString bindDeviceName(const QString& machineName);

    static QString jsonToString(const Json::Value& value);
    static bool stringToJson(const std::string& text, Json::Value& value);

signals:
    void rAccountLogin(int code, QString message);
    void rAuthCodeToken(AuthCodeTokenResp rsp);
    void rCheckImgDotVerify(int code, QString message, QString codeToken);
    void rSendBindDeviceCode(int code, QString message);
    void rBindDeviceLogin(int code, QString message);
    void rGetDeviceList(ZR_HANDLE handle, int code, QString message, QList<DeviceInfo> devList);
    void rDeviceisOnline(ZR_HANDLE handle, int code, QString message, QString deviceId);
    void rBroadcastFinsh(ZR_HANDLE handle);
    void rBroadcastDeviceInfo(ZR_HANDLE handle, DeviceInfo dInfo, bool isFinish);
    void rBroadcastError(ZR_HANDLE handle, QString message);
    void rLoginDevice(ZR_HANDLE handle, int code, QString message);
    void rConnectState(ZR_HANDLE handle, DeviceInfo dInfo, int code, QString message, bool isTry);
    void rDeviceInfoChange();
    void rDeviceInfo2(ZR_HANDLE handle, int code, QString message);
    void rResetViewData();
    void rSetVersion(ZR_HANDLE handel, APIBase resp);
    void rGetLastVersion(ZR_HANDLE handle, GetLatestResp resp);
    void rGetAppLoginUrl(int code, QString message, QString url);
    void rGetAppLoginState(int code, QString message);
    void rGetUserInfo(ZR_HANDLE handle, GetUserInfoResp dataResp);

    void rDeviceQrcode(ZR_HANDLE handle, QString qrcodeUrl);
    void rSetDeviceName(ZR_HANDLE handle, int code, QString message);
    // A device of the account has a new name (renamed here, or by another
    // session that told this one through takeDeviceName).
    void rDeviceRenamed(QString deviceId, QString deviceName);
    void rDeviceReboot(ZR_HANDLE handle, int code, QString message);
    void rCreateOperateCode(ZR_HANDLE handle, int code, QString message);
    void rChangeOperateCode(ZR_HANDLE handle, int code, QString message);
    void rClearDeviceData(ZR_HANDLE handle, int code, QString message);
    void rUserActiviExit(ZR_HANDLE handle, int code, QString message);

    void rV2UserList(ZR_HANDLE handle, int code, QString message, QList<DeviceUserInfo> list);
    void rApplyBindList(ZR_HANDLE handle, int code, QString message, QList<DeviceUserInfo> list);
    void rConfirmBind(ZR_HANDLE handle, int code, QString message);
    void rSetUserAlias(ZR_HANDLE handle, int code, QString message, QString alias);
    void rUnBind(ZR_HANDLE handle, int code, QString message);
    void rChangeDeviceOwner(ZR_HANDLE handle, int code, QString message);
    void rDelInvalidUserRecord(ZR_HANDLE handle, int code, QString message);
    void rAuthorExteral(ZR_HANDLE handle, int code, QString message, int type);
    void rUserSetUploadPermission(ZR_HANDLE handle, APIBase resp);

    void rCreateGroup(ZR_HANDLE handle, int code, QString message);
    void rGetGroupList(ZR_HANDLE handle, GroupListResp dataRsp);
    void rDelGroup(ZR_HANDLE handle, int code, QString message);
    void rUpdateGroupName(ZR_HANDLE handle, int code, QString message, QString newName);
    void rGetGroupMembers(ZR_HANDLE handle, int code, QString message);
    void rAddGroupMember(ZR_HANDLE handle, int code, QString message);
    void rDelGroupMember(ZR_HANDLE handle, int code, QString message);

    void sAccountLogin(QString account, QString passwordSha1);
    void sGetAuthCodeToken(QString account, QString captchaType);
    void sCheckImgDotVerify(QString account, QString captchaType, QString dataParam);
    void sSendBindDeviceCode(int vType, QString account, QString codeToken);
    void sBindDeviceLogin(int vType, QString account, QString authCode);
    void sGetDeviceList(ZR_HANDLE handle);
    void sDeviceisOnline(ZR_HANDLE handle, QString accessId, QString deviceId);
    void sLoginDevice(ZR_HANDLE handle, DeviceInfo device, QString account, QString pwd);
    void sConnectDevice(ZR_HANDLE handle, DeviceInfo device);
    void sConnectDeviceTab(ZR_HANDLE handle, DeviceInfo device);
    void sTryConnectDevice(ZR_HANDLE handle);
    void sGetDeviceInfo2(ZR_HANDLE handle);
    void sSetVersion(ZR_HANDLE handel, QString version);
    void sGetLastVersion(ZR_HANDLE handle);
    void sGetAppLoginUrl();
    void sGetUserInfo(ZR_HANDLE handle);
    void sGetDeviceQrcode(ZR_HANDLE handle);
    void sSetDeviceName(ZR_HANDLE handle, QString deviceName);
    void sDeviceReboot(ZR_HANDLE handle);
    void sCreateOperateCode(ZR_HANDLE handle, QString operateCode);
    void sChangeOperateCode(ZR_HANDLE handle, QString oldOperateCode, QString newOperateCode);
    void sClearDeviceData(ZR_HANDLE handle, QString operateCode);
    void sUserActiviExit(ZR_HANDLE handle, bool isDelData);
    void sGetV2UserList(ZR_HANDLE handle, int userType);
    void sGetApplyBindList(ZR_HANDLE handle);
    void sConfirmBind(ZR_HANDLE handle, QString otherAccessId, QString deviceId, bool isAllow);
    void sSetUserAlias(ZR_HANDLE handle, QString alias, QString accessId);
    void sUnBind(ZR_HANDLE handle, QString delAccessId, QString operateCode);
    void sChangeDeviceOwner(ZR_HANDLE handle, QString accessId, QString operateCode);
    void sDelInvalidUserRecord(ZR_HANDLE handle, QString accessId, QString operateCode);
    void sAuthorExteral(ZR_HANDLE handle, QString userId, int type);
    void sUserSetUploadPermission(ZR_HANDLE handle, QString userId, int uploadPermission, qint64 limitCapacity);
    void sCreateGroup(ZR_HANDLE handle, QString name, QStringList members);
    void sGetGroupList(ZR_HANDLE handle, int pageNo);
    void sDelGroup(ZR_HANDLE handle, qint64 gId);
    void sUpdateGroupName(ZR_HANDLE handle, qint64 gId, QString gName);
    void sGetGroupMembers(ZR_HANDLE handle, qint64 gId, int pageNo);
    void sAddGroupMember(ZR_HANDLE handle, qint64 gId, QStringList accessIds);
    void sDelGroupMember(ZR_HANDLE handle, qint64 gId, QStringList accessIds);

private slots:
    void onAccountLogin(QString account, QString passwordSha1);
    void onGetAuthCodeToken(QString account, QString captchaType);
    void onCheckImgDotVerify(QString account, QString captchaType, QString dataParam);
    void onSendBindDeviceCode(int vType, QString account, QString codeToken);
    void onBindDeviceLogin(int vType, QString account, QString authCode);
    void onGetDeviceList(ZR_HANDLE handle);
    void onDeviceisOnline(ZR_HANDLE handle, QString accessId, QString deviceId);
    void onLoginDevice(ZR_HANDLE handle, DeviceInfo device, QString account, QString pwd);
    void onConnectDevice(ZR_HANDLE handle, DeviceInfo device);
    void onConnectDeviceTab(ZR_HANDLE handle, DeviceInfo device);
    void onTryConnectDevice(ZR_HANDLE handle);
    void onGetDeviceInfo2(ZR_HANDLE handle);
    void onSetVersion(ZR_HANDLE handel, QString version);
    void onGetLastVersion(ZR_HANDLE handle);
    void onGetAppLoginUrl();
    void onGetUserInfo(ZR_HANDLE handle);
    void onGetDeviceQrcode(ZR_HANDLE handle);
    void onSetDeviceName(ZR_HANDLE handle, QString deviceName);
    void onDeviceReboot(ZR_HANDLE handle);
    void onCreateOperateCode(ZR_HANDLE handle, QString operateCode);
    void onChangeOperateCode(ZR_HANDLE handle, QString oldOperateCode, QString newOperateCode);
    void onClearDeviceData(ZR_HANDLE handle, QString operateCode);
    void onUserActiviExit(ZR_HANDLE handle, bool isDelData);
    void onGetV2UserList(ZR_HANDLE handle, int userType);
    void onGetApplyBindList(ZR_HANDLE handle);
    void onConfirmBind(ZR_HANDLE handle, QString otherAccessId, QString deviceId, bool isAllow);
    void onSetUserAlias(ZR_HANDLE handle, QString alias, QString accessId);
    void onUnBind(ZR_HANDLE handle, QString delAccessId, QString operateCode);
    void onChangeDeviceOwner(ZR_HANDLE handle, QString accessId, QString operateCode);
    void onDelInvalidUserRecord(ZR_HANDLE handle, QString accessId, QString operateCode);
    void onAuthorExteral(ZR_HANDLE handle, QString userId, int type);
    void onUserSetUploadPermission(ZR_HANDLE handle, QString userId, int uploadPermission, qint64 limitCapacity);
    void onCreateGroup(ZR_HANDLE handle, QString name, QStringList members);
    void onGetGroupList(ZR_HANDLE handle, int pageNo);
    void onDelGroup(ZR_HANDLE handle, qint64 gId);
    void onUpdateGroupName(ZR_HANDLE handle, qint64 gId, QString gName);
    void onGetGroupMembers(ZR_HANDLE handle, qint64 gId, int pageNo);
    void onAddGroupMember(ZR_HANDLE handle, qint64 gId, QStringList accessIds);
    void onDelGroupMember(ZR_HANDLE handle, qint64 gId, QStringList accessIds);

    void onBroadcastMsg(ZR_HANDLE handle, QString dName, QString ip);
    void onBroadcastFinsh(ZR_HANDLE handle);
    void onBroadcastDeviceInfo(ZR_HANDLE handle, DeviceInfo dInfo, bool isFinish);
    void onBroadcastError(ZR_HANDLE handle, QString message);
    void onGetAppLoginState(int code, QString message, UserInfo userInfo);

private:
    // A device command whose result is its code and message.
    void deviceCall(const std::string& body, const std::string& command,
                    const std::function<void(int, QString)>& done);
    // A cloud call about the current device.
    bool deviceCloudCall(const std::string& body, const std::string& command, const std::string& path,
                         APIBase& reply);
    // Sends a login-reply record and, on success, signs the reply's user in.
    int loginWith(const std::string& body, const std::string& command, const std::string& path, QString& message);
    // The current device takes the detail figures of a device-information reply.
    void takeDeviceDetails(const DeviceInfo2& details);
    // Gives the library a user record carrying only the session cookie.
    void setSDKCookie(const QString& cookie);
    void connectSignals();

    std::unique_ptr<OwnThread> m_thread;   // none when given a parent
    QString m_deviceUUID;
    QString m_machineName;
    std::unique_ptr<ZandorilUDP> m_udp;
    QRCodeStateModel* m_qrPoller = nullptr;

    mutable QMutex m_state;
    UserInfo m_user;
    DeviceInfo m_device;
    DeviceInfo2 m_deviceInfo2;
    QHash<QString, QString> m_lanMap;
    QString m_sessionCookie;
};
