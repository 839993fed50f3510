#pragma once

#include "types/deviceinfo.h"
#include "storages/zandoril.h"

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

class OwnThread;

class QThread;
class UdpWorker;

// LAN discovery by UDP broadcast. A run sends 7 bursts of one datagram per
// broadcast address, 200 ms apart, and listens for the devices' replies:
// - a LAN scan (empty accessId) reports each answering device as a DeviceInfo,
//   then its end with a default DeviceInfo and isFinish true;
// - a presence broadcast (the signed-in user's accessId) reports each answering
//   device id with the sender's IPv4 address, then rBroadcastFinsh.
// The socket, the timer and the replies live on a thread of their own; results
// leave through the signals only, from that thread.
//
// A start request while a run is under way joins it: the run restarts its 7
// bursts, carries the payloads of every requester, and every requester hears
// its own end. A port that cannot be bound ends the request at once, after
// rBroadcastError. Replies are checked (JSON object, device id format, port
// ranges) before anything is reported; others are dropped.
class ZandorilUDP : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 200;
    static constexpr int kTicks = 6; // bursts after the first one
    static constexpr int kMaxDatagram = 8192; // larger replies are dropped

    explicit ZandorilUDP(QObject* parent = nullptr);
    ~ZandorilUDP() override;

    // Where the next runs send: address empty means the broadcast address of
    // every interface; devicePort is where devices listen, localPort where the
    // replies come back (0: any free port). Defaults: every interface, 12881, 12888.
    void setBroadcastAddress(const QString& address);
    void setPorts(int localPort, int devicePort);
    // The local port the socket is bound to; 0 before the first run or after a
    // failed bind. Thread-safe.
    int boundPort() const;

    // Callable from any thread: starts (or joins) a run.
    void startBroadcast(ZR_HANDLE handle, QString accessId);

    // The datagram payload of a run (JSON text written by the JSON writer).
    static QByteArray payloadFor(const QString& accessId);
    // Whether text is a device id that a reply may carry.
    static bool isDeviceId(const QString& text);

    // Closes the socket and the timer on the discovery thread, then ends that
    // thread; from the owner's thread, idempotent. Runs start nothing later.
    void shutdown();

signals:
    void sStartBroadcast(ZR_HANDLE handle, QString accessId);
    // A presence reply; dName carries the device id.
    void rBroadcastMsg(ZR_HANDLE handle, QString dName, QString ip);
    void rBroadcastFinsh(ZR_HANDLE handle);
    void rBroadcastDeviceInfo(ZR_HANDLE handle, DeviceInfo dInfo, bool isFinish);
    // The run could not start (its end follows at once).
    void rBroadcastError(ZR_HANDLE handle, QString message);

private:
    friend class UdpWorker;

    UdpWorker* m_worker = nullptr; // lives on m_thread
    std::unique_ptr<OwnThread> m_thread;
    mutable QMutex m_lock;
    QString m_address;
    int m_localPort;
    int m_devicePort;
    int m_boundPort = 0;
};
