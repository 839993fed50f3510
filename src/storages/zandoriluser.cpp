#include "zandoriluser.h"

#include "protocols/setversionreq.h"
#include "utils/utils.h"

#include <netsdk/types.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QThread>

#include <cassert>

ZandorilUser::ZandorilUser(QObject* parent)
    : ZandorilNet(parent)
    , Executer(parent)
{
    qRegisterMetaType<ZR_HANDLE>("ZR_HANDLE");
    qRegisterMetaType<DeviceInfo>("DeviceInfo");
    qRegisterMetaType<APIBase>("APIBase");
    qRegisterMetaType<GetLatestResp>("GetLatestResp");
    setPool(Utils::gThreadPool());
    if (!parent) {
        m_thread = new QThread();
        m_thread->setObjectName(QStringLiteral("ZandorilUser"));
        moveToThread(m_thread);
        m_thread->start();
        // The service outlives the event loop; its thread must not.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QThread* thread = m_thread;
            QObject::connect(
                app, &QCoreApplication::aboutToQuit, thread,
                [thread] {
                    thread->quit();
                    thread->wait();
                },
                Qt::DirectConnection);
        }
    }
}

ZandorilUser::~ZandorilUser()
{
    if (m_thread) {
        m_thread->quit();
        if (m_thread != QThread::currentThread())
            m_thread->wait();
        m_thread->deleteLater();
    }
}

bool ZandorilUser::init(Zandoril* session)
{
    assert(session);
    if (!session)
        return false;
    m_deviceUUID = session->deviceUUID();
    setZrNet(session);
    connect(this, &ZandorilUser::sConnectDevice, this, &ZandorilUser::oConnectDevice, Qt::QueuedConnection);
    connect(this, &ZandorilUser::sSetVersion, this, &ZandorilUser::oSetVersion, Qt::QueuedConnection);
    connect(this, &ZandorilUser::sGetLastVersion, this, &ZandorilUser::oGetLastVersion, Qt::QueuedConnection);
    return true;
}

void ZandorilUser::clear()
{
    m_user = UserInfo();
    m_device = DeviceInfo();
}

void ZandorilUser::setDeviceInfo(DeviceInfo& device)
{
    m_device = device;
    emit rDeviceInfoChange();
}

void ZandorilUser::resetDeviceInfo()
{
    m_device = DeviceInfo();
    emit rResetViewData();
}

int ZandorilUser::getCurrentDeviceType()
{
    return Utils::getDeviceType(m_device.deviceSN);
}

void ZandorilUser::connectDevice(ZR_HANDLE handle, DeviceInfo& device)
{
    emit sConnectDevice(handle, device);
}

void ZandorilUser::setVersion(ZR_HANDLE handle, QString version)
{
    emit sSetVersion(handle, version);
}

void ZandorilUser::getLastVersion(ZR_HANDLE handle)
{
    emit sGetLastVersion(handle);
}

void ZandorilUser::oConnectDevice(ZR_HANDLE handle, DeviceInfo device)
{
    Zandoril* session = zrNet();
    invoke([this, handle, device, session] {
        (void)handle;
        sdk::cores::model::device_info info;
        info.device_id = device.deviceId.toStdString();
        info.access_id = device.accessId.toStdString();
        info.device_sn = device.deviceSN.toStdString();
        sdk::cores::protocol::response result;
        const bool ok = session && session->connect_to(info, &result);
        emit rConnectState(ok ? 1 : result.code, QString::fromStdString(result.info), false);
    });
}

void ZandorilUser::oSetVersion(ZR_HANDLE handle, QString version)
{
    invoke([this, handle, version] {
        SetVersionReq request;
        request.pcVersion = version.toStdString();
        APIBase record;
        httpReqest(request.to_string(), "setVersion",
                   "/api/v2/tomcat/Drevanto/user/setVersion.json", record);
        emit rSetVersion(handle, record);
    });
}

void ZandorilUser::oGetLastVersion(ZR_HANDLE handle)
{
    invoke([this, handle] {
        GetLatestResp record;
        httpGet("", "latest", "/api/v2/tomcat/system/versions/latest/new?version_type=mac&bit=64", record);
        emit rGetLastVersion(handle, record);
    });
}
