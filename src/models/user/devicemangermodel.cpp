/*
 * Turns device actions into requests to the account service and its answers into signals, and
 * keeps one script object of the current device's details. Requests carry this model's handle;
 * isMine() drops answers with a foreign one before anything is changed or shown. The operate code,
 * reboot and unbind requests raise a busy signal, which their result slots take down again, except
 * after an accepted reboot. Until setUser() has supplied a service, requests return quietly.
 * Details are read from the service on each rebuild, not taken from the answers.
 */
#include "devicemangermodel.h"

#include "models/user/scriptobject.h"
#include "storages/zandoriluser.h"
#include "utils/languageswitch.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QDebug>

DeviceMangerModel::DeviceMangerModel(QObject* parent)
    : QObject(parent)
{
    // The network state is worded here: a language switch words it again.
    connect(LanguageSwitch::instance(), &LanguageSwitch::switched, this, [this] {
        // Before the first build, and without a QML engine, the object is undefined and holds no
        // text to word again.
        if (!m_deviceInfo.isUndefined())
            setDeviceInfo();
    });
}

void DeviceMangerModel::setZr(QObject* zr)
{
    if (m_zr == zr)
        return;
    m_zr = zr;
    emit zrChanged();
}

QObject* DeviceMangerModel::user() const
{
    return m_user.data();
}

void DeviceMangerModel::setUser(QObject* user)
{
    auto* service = qobject_cast<ZandorilUser*>(user);
    Q_ASSERT(service && "0 != user");
    if (!service)
        return;
    // Cuts every connection from the old service, so its late answers no longer arrive. Setting
    // the same service again passes here too; without this each slot would run twice per signal.
    if (m_user)
        disconnect(m_user, nullptr, this, nullptr);
    m_user = service;
    connect(service, &ZandorilUser::rDeviceInfo2, this, &DeviceMangerModel::onDeviceInfo2);
    connect(service, &ZandorilUser::rDeviceQrcode, this, &DeviceMangerModel::onDeviceQrcode);
    connect(service, &ZandorilUser::rSetDeviceName, this, &DeviceMangerModel::onSetDeviceName);
    connect(service, &ZandorilUser::rCreateOperateCode, this, &DeviceMangerModel::onCreateOperateCode);
    connect(service, &ZandorilUser::rChangeOperateCode, this, &DeviceMangerModel::onChangeOperateCode);
    connect(service, &ZandorilUser::rDeviceReboot, this, &DeviceMangerModel::onDeviceReboot);
    connect(service, &ZandorilUser::rDeviceisOnline, this, &DeviceMangerModel::onDeviceisOnline);
    connect(service, &ZandorilUser::rClearDeviceData, this, &DeviceMangerModel::onClearDeviceData);
    connect(service, &ZandorilUser::rUserActiviExit, this, &DeviceMangerModel::onUserActiviExit);
    // Shows what the service already holds, without a request. isJXP() reads the same service, so
    // its change is announced as well.
    setDeviceInfo();
    emit isJXPChanged();
}

bool DeviceMangerModel::isJXP() const
{
    // The prefix test is case-sensitive: "JXP01" matches, "jxp01" does not.
    return m_user && m_user->getCurrentDeviceInfo().deviceSN.startsWith(QLatin1String("JXP"));
}

bool DeviceMangerModel::isMine(ZR_HANDLE handle) const
{
    // The service's signals reach every object connected to it, so only the handle tells whose
    // request was answered. A foreign answer is normal, hence just a debug line.
    if (m_handle.owns(handle))
        return true;
    qCDebug(lcAccount) << handle << " ZR_MYSELF is not me" << this;
    return false;
}

QString DeviceMangerModel::netStateText(bool online, int netState)
{
    // Being offline outranks the state: (false, 1) gives "None", (true, 1) "Local", and (true, 2),
    // like any other value, "Remote".
    if (!online)
        return tr("None");
    return netState == 1 ? tr("Local") : tr("Remote");
}

void DeviceMangerModel::setDeviceInfo()
{
    if (!m_user)
        return;
    const DeviceInfo d = m_user->getCurrentDeviceInfo();
    const QString used = Utils::fileSizeFormat(d.userdCapacity);
    const QString total = Utils::fileSizeFormat(d.capacity);
    qCDebug(lcAccount) << "DeviceMangerModel::setDeviceInfo -" << used << total;
    // Each call builds a new object, so pages learn of changes through deviceInfoChanged, not
    // through the object they hold. Here "deviceName" is deviceOwnerName, the field
    // setDeviceName() compares with; "ownerName" is a different one.
    m_deviceInfo = scriptObject(
        this, {
                  {QStringLiteral("devicePermission"), d.devicePermission},
                  {QStringLiteral("hasOperateCode"), d.hasOperateCode},
                  {QStringLiteral("deviceName"), d.deviceOwnerName},
                  {QStringLiteral("deviceType"), m_user->getCurrentDeviceType()},
                  {QStringLiteral("progressSize"), used + QLatin1Char('/') + total},
                  {QStringLiteral("pval"), double(d.getPval())},
                  {QStringLiteral("pval2"), double(d.getPval2())},
                  {QStringLiteral("headUrl"), d.applyHeadImg},
                  {QStringLiteral("userName"), d.applyUserName},
                  {QStringLiteral("deviceColor"), m_user->getCurrentDeviceColor()},
                  {QStringLiteral("userSize"), Utils::fileSizeFormat(d.userSize)},
                  {QStringLiteral("deviceSize"), total},
                  {QStringLiteral("ownerName"), d.ownerName},
                  {QStringLiteral("deviceSN"), d.deviceSN},
                  {QStringLiteral("appCode"), d.appCode},
                  {QStringLiteral("appName"), d.appName},
                  {QStringLiteral("SSId"), d.ssid},
                  {QStringLiteral("netState"), netStateText(m_user->is_online(), m_user->netState())},
                  {QStringLiteral("locationIp"), d.locationIp},
                  {QStringLiteral("mac"), d.mac},
                  {QStringLiteral("atoCode"), d.atoCode},
              });
    emit deviceInfoChanged();
}

// ---- requests -----------------------------------------------------------------

void DeviceMangerModel::getDeviceDtail()
{
    if (m_user)
        m_user->getDeviceInfo2(handle());
}

void DeviceMangerModel::getShareQrCode()
{
    if (!m_user)
        return;
    // A local login is answered on the spot through the signal that also brings the cloud's
    // answer, so a page handles both alike. Serial number JXP01 gives a text ending in
    // "?shareDevice=JXP01".
    if (m_user->isLocalLogin()) {
        emit rDeviceQrcode(QLatin1String(kLocalShareBase) + QStringLiteral("?shareDevice=")
                           + m_user->getCurrentDeviceInfo().deviceSN);
        return;
    }
    m_user->getDeviceQrcode(handle());
}

void DeviceMangerModel::setDeviceName(QString newName)
{
    // An unchanged name sends no request, so no toast follows either.
    if (!m_user || newName == m_user->getCurrentDeviceInfo().deviceOwnerName)
        return;
    m_user->setDeviceName(handle(), newName);
}

void DeviceMangerModel::setSafeCode(QString code)
{
    if (!m_user)
        return;
    // The busy signal goes out before the request: an answer delivered during the call could
    // otherwise take it down before it was raised.
    emit sg_showLoading();
    m_user->createOperateCode(handle(), code);
}

void DeviceMangerModel::modifySafeCode(QString oldCode, QString newCode)
{
    if (!m_user)
        return;
    emit sg_showLoading();
    m_user->changeOperateCode(handle(), oldCode, newCode);
}

void DeviceMangerModel::reboot()
{
    if (!m_user)
        return;
    emit sg_showLoading();
    m_user->deviceReboot(handle());
}

void DeviceMangerModel::checkIsOnline()
{
    if (!m_user)
        return;
    // Both ids come from one copy of the record, so they belong to the same device.
    const DeviceInfo d = m_user->getCurrentDeviceInfo();
    m_user->deviceisOnline(handle(), d.accessId, d.deviceId);
}

void DeviceMangerModel::unBindDevice(QString safeCode)
{
    if (!m_user)
        return;
    emit sg_showLoading();
    m_user->clearDeviceData(handle(), safeCode);
}

void DeviceMangerModel::unBindUserDevice(bool isDelData)
{
    if (!m_user)
        return;
    emit sg_showLoading();
    m_user->userActiviExit(handle(), isDelData);
}

// ---- results ------------------------------------------------------------------

void DeviceMangerModel::onDeviceInfo2(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle))
        return;
    // Rebuilt whatever the code says, and before the signal, so a handler of rDeviceInfo2 already
    // reads the new object.
    setDeviceInfo();
    emit rDeviceInfo2(code, message);
}

void DeviceMangerModel::onDeviceQrcode(ZR_HANDLE handle, QString qrUrl)
{
    if (!isMine(handle))
        return;
    setDeviceInfo();
    emit rDeviceQrcode(qrUrl);
}

void DeviceMangerModel::onSetDeviceName(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle))
        return;
    if (code == 1) {
        // The new name is not put into the details here; it shows once the answer to this request
        // rebuilds them.
        getDeviceDtail();
        toast(code, message, ToastSuccess);
    } else {
        toast(code, message, ToastError);
    }
}

void DeviceMangerModel::onCreateOperateCode(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle))
        return;
    // Comes before the branch, so that success and failure both end the busy state.
    emit sg_cancelLading();
    if (code == 1) {
        getDeviceDtail();
        toast(code, message, ToastSuccess);
    } else {
        toast(code, message, ToastError);
    }
    // Codes other than 1 are folded into 0: a code of 500 reaches rSetSafeCode as 0, and only the
    // toast call gets the 500.
    emit rSetSafeCode(code == 1 ? 1 : 0);
}

void DeviceMangerModel::onChangeOperateCode(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle))
        return;
    emit sg_cancelLading();
    toast(code, message, code == 1 ? ToastSuccess : ToastError);
}

void DeviceMangerModel::onDeviceReboot(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle))
        return;
    if (code == 1) {
        // The busy indicator stays on until the panel's wait ends.
        toast(1, tr("Device is rebooting"), ToastInfo);
        emit rReboot();
        return;
    }
    // After a refusal no wait follows, so the busy state has to end here.
    emit sg_cancelLading();
    toast(code, message, ToastError);
}

void DeviceMangerModel::onDeviceisOnline(ZR_HANDLE handle, int code, QString message, QString)
{
    if (!isMine(handle))
        return;
    emit rIsOnline(code, message);
}

void DeviceMangerModel::onClearDeviceData(ZR_HANDLE handle, int code, QString message)
{
    if (!isMine(handle))
        return;
    // Success brings no toast; rUnBindDevice alone reports it.
    emit sg_cancelLading();
    if (code == 1)
        emit rUnBindDevice();
    else
        toast(code, message, ToastError);
}

void DeviceMangerModel::onUserActiviExit(ZR_HANDLE handle, int code, QString message)
{
    // Both ways of unbinding end alike for the page. The handle is checked in the called slot.
    onClearDeviceData(handle, code, message);
}
