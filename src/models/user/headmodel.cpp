/*
 * Gathers the current user and device from the account service into one script object. The
 * service's signals all lead to build(), which reads everything anew, so no slot has to work out
 * what changed. Only the answer to getUserInfo() is checked for this model's handle; the other
 * signals concern every listener.
 */
#include "headmodel.h"

#include "models/user/scriptobject.h"
#include "storages/zandoriluser.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>

HeadModel::HeadModel(QObject* parent)
    : QObject(parent)
{
}

QObject* HeadModel::user() const
{
    return m_user.data();
}

void HeadModel::setUser(QObject* user)
{
    auto* service = qobject_cast<ZandorilUser*>(user);
    Q_ASSERT(service);
    if (!service)
        return;
    // Without this, setting the same service again would run each slot twice per signal.
    if (m_user)
        disconnect(m_user, nullptr, this, nullptr);
    m_user = service;
    connect(service, &ZandorilUser::rConnectState, this, &HeadModel::onConnectState);
    connect(service, &ZandorilUser::rResetViewData, this, &HeadModel::onResetViewData);
    connect(service, &ZandorilUser::rDeviceInfoChange, this, &HeadModel::onDeviceInfoChange);
    connect(service, &ZandorilUser::rGetUserInfo, this, &HeadModel::onGetUserInfo);
    emit userChanged();
    build();
}

void HeadModel::getUserInfo()
{
    // A local login has no cloud profile to ask for.
    if (!m_user || m_user->isLocalLogin())
        return;
    m_user->getUserInfo(m_handle.value());
}

void HeadModel::onConnectState(ZR_HANDLE, DeviceInfo, int, QString, bool)
{
    build();
}

void HeadModel::onResetViewData()
{
    build();
}

void HeadModel::onDeviceInfoChange()
{
    build();
}

void HeadModel::onGetUserInfo(ZR_HANDLE handle, GetUserInfoResp dataResp)
{
    if (!m_handle.owns(handle)) {
        qCDebug(lcAccount) << handle << " ZR_MYSELF is not me" << this;
        return;
    }
    // A failed refresh leaves the object as it was. After a good one, build() reads the user from
    // the service, not from dataResp.
    if (dataResp.Failed())
        return;
    build();
}

void HeadModel::build()
{
    if (!m_user)
        return;
    const DeviceInfo device = m_user->getCurrentDeviceInfo();
    const UserInfo user = m_user->getCurrentUserInfo();
    // An empty serial number stands for no current device: the type is then -1 and the name empty,
    // while the user's fields are still filled in.
    const bool hasDevice = !device.deviceSN.isEmpty();
    m_userInfo = scriptObject(this, {
                                        {QStringLiteral("deviceType"), hasDevice ? m_user->getCurrentDeviceType() : -1},
                                        {QStringLiteral("deviceName"), hasDevice ? device.deviceOwnerName : QString()},
                                        {QStringLiteral("headImg"), user.wxAvatar},
                                        {QStringLiteral("userName"), user.wxUserName},
                                        {QStringLiteral("userSize"), QStringLiteral("--")},
                                        {QStringLiteral("hasSetDevice"), hasDevice},
                                    });
    emit userInfoChanged();
}
