#pragma once

// Shared pieces of the device-command tests: one device of the test device
// server, a session connected to it and a device file service bound to that
// session, with the ways to read what went out and what came back.

#include "devicesession.h"
#include "devicesimfixture.h"
#include "queuedspy.h"

#include "protocols/apibase.h"
#include "storages/zandorildevice.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMutex>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

// Every answer record derives from APIBase alone, so the base sits at the
// start of the stored value.
inline const APIBase& answerOf(const QVariant& value) { return *static_cast<const APIBase*>(value.constData()); }

inline QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}

inline QMap<int, qint64> mapOf(const QVariant& value) { return value.value<QMap<int, qint64>>(); }

inline QStringList namesOf(const QList<ZrFileInfo>& list)
{
    QStringList names;
    for (const ZrFileInfo& f : list)
        names << f.name;
    return names;
}

inline QString pathOf(const QJsonValue& request) { return request.toObject().value("path").toString(); }

// A session that keeps every device record stored into it, as a device tab's
// account service replaces its current record.
class RecordingSession : public DeviceSession {
public:
    void setDeviceInfo(DeviceInfo& device) override
    {
        QMutexLocker locker(&m_storedLock);
        m_stored.append(device);
    }
    QList<DeviceInfo> stored()
    {
        QMutexLocker locker(&m_storedLock);
        return m_stored;
    }

private:
    QMutex m_storedLock;
    QList<DeviceInfo> m_stored;
};

class CommandTest {
public:
    bool start(DeviceSimFixture::Options options = DeviceSimFixture::Options())
    {
        if (!m_sim.start(options) || !m_session.connect(m_sim))
            return false;
        m_device.reset(new ZandorilDevice());
        m_device->setWakeupWaitMs(0);
        return m_device->init(&m_session, nullptr);
    }

    // Before each test: no faults, no recorded requests, online, an empty device folder.
    bool reset()
    {
        m_session.setOnline(true);
        QDir(root()).removeRecursively();
        const QJsonObject forgot = m_sim.control("device/stores/reset", {{"deviceId", m_sim.deviceId(0)}});
        return forgot.value("code").toInt() == 1 && QDir().mkpath(root()) && m_sim.clearFaults()
            && m_sim.clearRequests();
    }

    // Runs call and returns the arguments of the one result signal it causes
    // (empty when none came, or more than one).
    QVariantList resultOf(const char* signal, const std::function<void()>& call)
    {
        QueuedSpy spy(m_device.get(), signal);
        call();
        if (!spy.wait(20000))
            return QVariantList();
        // A second result would come from the same job: wait for the jobs to end.
        (void)QTest::qWaitFor([this] { return m_device->runningJobs() == 0; }, 20000);
        spy.settle();
        return spy.size() == 1 ? spy.first() : QVariantList();
    }

    bool write(const QString& rel, const QByteArray& data = QByteArray("x")) { return m_sim.writeDeviceFile(0, rel, data); }
    bool exists(const QString& rel) const { return m_sim.deviceFileExists(0, rel); }
    bool mkdir(const QString& rel) const { return QDir().mkpath(root() + "/" + rel); }
    qint64 id(const QString& rel) { return m_sim.fileId(0, rel); }
    // Gives an entry an id that fits a 32-bit field of the wire.
    bool pin(const QString& rel, qint64 smallId)
    {
        return m_sim.control("fileId/pin", {{"deviceId", m_sim.deviceId(0)}, {"path", rel}, {"id", smallId}})
                   .value("code")
                   .toInt()
            == 1;
    }
    QJsonArray sent(const QString& command) { return m_sim.requests(command); }
    QString root() const { return m_sim.deviceRoot(0); }
    ZR_HANDLE handle() const { return reinterpret_cast<ZR_HANDLE>(this); }
    ZandorilDevice& device() { return *m_device; }

    // Ends the device service, which waits for its jobs under way. From the
    // test's cleanupTestCase: a job ending later logs while the test logger
    // closes and frees its writers.
    void end() { m_device.reset(); }

    DeviceSimFixture m_sim;
    RecordingSession m_session;
    std::unique_ptr<ZandorilDevice> m_device;
};
