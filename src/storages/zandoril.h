#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

#include "types/toastlevel.h"
#include "utils/zrhandles.h"

#include <functional>

namespace sdk {
namespace plugins {
class zandoril_network_sdk;
}
namespace cores {
namespace model {
struct device_info;
}
namespace protocol {
struct response;
}
} // namespace cores
} // namespace sdk

class APIBase;
class NetworkShare;
class UserInfo;
class DeviceInfo;
class ThumbI;
class DBHelp;

// Runs with the library instance that reaches the target; isLocal is true when
// that instance reaches the device on its local network.
using device_access_func = std::function<bool(sdk::plugins::zandoril_network_sdk* sdk, bool isLocal)>;

class UserI {
public:
    virtual ~UserI() = default;
};

// The gateway every service, manager and task holds to its session: library
// access for the device or a share link, connection state, current user and
// device, a few settings, transfer counters and user notifications.
class Zandoril : public UserI {
public:
    virtual bool device_online(const NetworkShare& share, const device_access_func& access) = 0;
    virtual bool connect_to(const sdk::cores::model::device_info& info, sdk::cores::protocol::response* result) = 0;
    virtual bool connect_tab(const DeviceInfo& device, sdk::cores::protocol::response* result) = 0;
    virtual bool try_connect(sdk::cores::protocol::response* result) = 0;
    virtual bool is_online() = 0;
    virtual bool is_local() = 0;
    virtual bool isLocalLogin() = 0;
    virtual QString appCookiePrefix() = 0;
    virtual QString appUrl() = 0;
    virtual QString appWsUrl() = 0;
    virtual QString appDeviceId() = 0;
    virtual int appMode() = 0;
    virtual QString downloadPath() = 0;
    virtual QString deviceUUID() { return QString(); }
    virtual void upStateChange() = 0;
    virtual void downStateChange() = 0;
    virtual void upTaskNumUpdate() = 0;
    virtual void downTaskNumUpdate() = 0;
    // The signed-in user, as a copy: the account service guards its own.
    virtual UserInfo getCurUserInfo() = 0;
    // The current device, as a copy: another thread may replace the record.
    virtual DeviceInfo getCurDeviceInfo() = 0;
    virtual void setDeviceInfo(DeviceInfo& device) { (void)device; }
    virtual int getCurrentDeviceType() = 0;
    virtual bool isPCDevice() = 0;
    virtual int netState() = 0;
    virtual bool noUploadPower() = 0;
    virtual ThumbI* thumbI() = 0;
    virtual sdk::plugins::zandoril_network_sdk* networkSdk() = 0;
    virtual void showLoading() = 0;
    virtual void cancelLading() = 0;
    virtual void notifyStatus(int code, QString message, ToastLevel level) = 0;
    virtual void wakupNotify(bool isShow) = 0;
    virtual DBHelp* db() { return nullptr; }
    // The device token's generation: it moves on each time the session fetches
    // a token. A request notes it before it is sent.
    virtual quint64 tokenGeneration() { return 0; }
    // A device refused the token of that generation. True for the first such
    // refusal while that token is current: requests sent together meet one
    // expiry, which gets one renewal. False for the rest, and for a token the
    // session has replaced since.
    virtual bool takeTokenExpiry(quint64 generation)
    {
        (void)generation;
        return true;
    }
    // Calls access with the share link's own instance, opened first when
    // needed. When it could not be opened, refusal (unless null) gets the code
    // and the words its opening failed with: ReplyCode::NetworkError when
    // unanswered.
    virtual bool extlink_device(const NetworkShare& share, const device_access_func& access, APIBase* refusal)
    {
        (void)share;
        (void)access;
        (void)refusal;
        return false;
    }
};

Q_DECLARE_METATYPE(ToastLevel)
