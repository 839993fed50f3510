/*
 * Finds devices on the local network by sending small JSON datagrams and turning the answers into
 * signals. startBroadcast() emits a signal that is delivered to UdpWorker on the discovery thread,
 * which binds the socket, sends the first burst and leaves the others to a timer. Replies are
 * drained from the socket, parsed, and passed to the requesters of the current run or, between
 * runs, of the last one. The address, the ports and the bound port are shared between threads
 * under m_lock; the worker's other run state belongs to its own thread.
 */
#include "zandoriludp.h"

#include "models/user/cconfig.h"
#include "protocols/udpdevicereply.h"
#include "utils/logcategories.h"
#include "utils/ownthread.h"
#include "utils/utils.h"

#include <netsdk/req_proto.h>

#include <json/json.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QUdpSocket>

namespace {

// Identifies who asked. Both fields count in the comparison, so one handle that asks for a scan
// and for a presence broadcast is two requesters and gets two ends.
struct Requester {
    ZR_HANDLE handle = 0;
    QString accessId; // empty: a LAN scan
    bool isScan() const { return accessId.isEmpty(); }
    bool operator==(const Requester& o) const { return handle == o.handle && accessId == o.accessId; }
};

// The sender as IPv4 dotted text; any other sender gives the all-zero address.
QString ipv4Text(const QHostAddress& sender)
{
    bool ok = false;
    const quint32 v4 = sender.toIPv4Address(&ok);
    return QHostAddress(ok ? v4 : 0u).toString();
}

QString fallbackName(const QString& serial)
{
    // The translation context is the literal "QObject", which must match the context in the
    // translation files or the names stay untranslated.
    switch (Utils::getDeviceType(serial)) {
    case 1: return QCoreApplication::translate("QObject", "QuorVella1");
    case 2: return QCoreApplication::translate("QObject", "QuorVella2");
    case 3: return QCoreApplication::translate("QObject", "QuorVella3");
    default: return QCoreApplication::translate("QObject", "Vennidor");
    }
}

// Runs one step of the discovery thread. Whatever a datagram makes throw ends
// that step with a log line, never the process (an exception that reaches the
// event loop would).
template <typename F>
void guarded(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qCWarning(lcAccount) << "ZandorilUDP -" << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcAccount) << "ZandorilUDP -" << what << "failed";
    }
}

} // namespace

// The run state: socket, timer and requesters, touched on the discovery thread only.
class UdpWorker : public QObject {
public:
    // Socket and timer are children of the worker, so they move with it to the discovery thread;
    // without the parent they would stay on the creating thread.
    explicit UdpWorker(ZandorilUDP* owner)
        : q(owner)
        , socket(new QUdpSocket(this))
        , timer(new QTimer(this))
    {
        timer->setInterval(ZandorilUDP::kIntervalMs);
        // Never early: a run lasts at least its 6 intervals.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(socket, &QUdpSocket::readyRead, this, [this] { guarded("read", [this] { onReadyRead(); }); });
        QObject::connect(socket, &QAbstractSocket::stateChanged, this, [](QAbstractSocket::SocketState state) {
            qCDebug(lcAccount) << "ZandorilUDP::onStateChanged - " << state;
        });
        QObject::connect(timer, &QTimer::timeout, this, [this] { guarded("tick", [this] { onTimeout(); }); });
    }

    void onStartBroadcast(ZR_HANDLE handle, const QString& accessId);
    void stop()
    {
        timer->stop();
        socket->close();
    }

private:
    bool bind(int port);
    void broadcast();
    void onTimeout();
    void onReadyRead();
    void finish(const Requester& r);
    void handleReply(const QByteArray& data, const QHostAddress& sender);

    ZandorilUDP* q;
    QUdpSocket* socket;
    QTimer* timer;
    // Kept apart from the actual port because 0 means any free one: after asking for 0 the socket
    // may sit on 50000, and comparing that with 0 would rebind at every start.
    int requestedPort = -1; // the port asked for at the last successful bind
    int ticks = 0;
    QList<Requester> running;   // requesters of the run under way
    QList<Requester> finished;  // requesters of the last run: late replies go to them
    QList<QHostAddress> targets;
    quint16 devicePort = CConfig::kDefaultUdpDevicePort;
};

bool UdpWorker::bind(int port)
{
    if (socket->state() == QAbstractSocket::BoundState && requestedPort == port)
        return true;
    // A socket has to be unconnected before it can be bound to another port.
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->close();
    const bool ok = socket->bind(QHostAddress::Any, static_cast<quint16>(port));
    requestedPort = ok ? port : -1;
    // boundPort() may read this from another thread at the same moment.
    QMutexLocker locker(&q->m_lock);
    q->m_boundPort = ok ? socket->localPort() : 0;
    return ok;
}

void UdpWorker::onStartBroadcast(ZR_HANDLE handle, const QString& accessId)
{
    QString address;
    int localPort = 0;
    {
        // The settings are copied and the lock released before bind(), which takes the same
        // non-recursive mutex and would otherwise deadlock.
        QMutexLocker locker(&q->m_lock);
        address = q->m_address;
        localPort = q->m_localPort;
        devicePort = static_cast<quint16>(q->m_devicePort);
    }
    const Requester requester{handle, accessId};
    if (!bind(localPort)) {
        qCWarning(lcAccount) << "ZandorilUDP::UDP Bind Port error:" << localPort << socket->errorString();
        emit q->rBroadcastError(handle, ZandorilUDP::tr("The local network cannot be searched: port %1 is in use.")
                                            .arg(localPort));
        // This requester never enters the running list, so its end has to be sent here, after the
        // error.
        finish(requester);
        return;
    }
    targets.clear();
    const QHostAddress given(address);
    // Text that does not parse gives a null address, and the run falls back to the interfaces as
    // if no address were set.
    if (!address.isEmpty() && !given.isNull()) {
        targets << given;
    } else {
        if (!address.isEmpty())
            qCWarning(lcAccount) << "ZandorilUDP::startBroadcast - not an address:" << address;
        for (const QNetworkInterface& nif : QNetworkInterface::allInterfaces()) {
            for (const QNetworkAddressEntry& entry : nif.addressEntries()) {
                // Entries without a broadcast address, such as IPv6 ones, are null and left out.
                if (!entry.broadcast().isNull())
                    targets << entry.broadcast();
            }
        }
    }
    // Asking again with the same handle and id only restarts the bursts; that requester still
    // hears one end.
    if (!running.contains(requester))
        running << requester;
    // Every requester gets a whole run of bursts from its own start.
    ticks = 0;
    broadcast();
    // Starting an active timer restarts its interval, so the next burst comes a full 200 ms after
    // the one just sent.
    timer->start();
}

void UdpWorker::broadcast()
{
    // Equal payloads are sent once: two scans and one presence request make two payloads, which
    // over three targets is six datagrams per burst.
    QList<QByteArray> payloads;
    for (const Requester& r : qAsConst(running)) {
        const QByteArray payload = ZandorilUDP::payloadFor(r.accessId);
        if (!payloads.contains(payload))
            payloads << payload;
    }
    for (const QByteArray& payload : qAsConst(payloads)) {
        for (const QHostAddress& target : qAsConst(targets))
            socket->writeDatagram(payload, target, devicePort);
    }
}

void UdpWorker::onTimeout()
{
    qCDebug(lcAccount) << "ZandorilUDP::onTimeout - tick" << ticks;
    ++ticks;
    broadcast();
    // With kTicks at 6, timeouts 1 to 5 return here and the sixth, about 1200 ms after the start,
    // sends the seventh burst and ends the run.
    if (ticks < ZandorilUDP::kTicks)
        return;
    timer->stop();
    ticks = 0;
    // The lists are switched before any end is emitted. A directly connected receiver that starts
    // again from its slot thus begins a new run instead of joining this one, and replies to the
    // last burst still find their requesters.
    finished = running;
    running.clear();
    for (const Requester& r : qAsConst(finished))
        finish(r);
}

void UdpWorker::finish(const Requester& r)
{
    if (r.isScan())
        emit q->rBroadcastDeviceInfo(r.handle, DeviceInfo(), true);
    else
        emit q->rBroadcastFinsh(r.handle);
}

void UdpWorker::onReadyRead()
{
    // Reads until the socket is empty, because readyRead is not emitted again while datagrams are
    // left pending.
    while (socket->hasPendingDatagrams()) {
        // One byte above the limit is read so that an oversized datagram shows: cut to 8193 bytes
        // it fails the check below, while cut to 8192 it would pass for a complete one.
        const QNetworkDatagram datagram = socket->receiveDatagram(ZandorilUDP::kMaxDatagram + 1);
        QByteArray data = datagram.data();
        if (data.size() > ZandorilUDP::kMaxDatagram)
            continue;
        // Keeps only the text before the first NUL, so a sender may include a C string's
        // terminator.
        const int nul = data.indexOf('\0');
        if (nul >= 0)
            data.truncate(nul);
        // One hostile datagram never keeps the others from being read.
        guarded("reply", [&] { handleReply(data, datagram.senderAddress()); });
    }
}

void UdpWorker::handleReply(const QByteArray& data, const QHostAddress& sender)
{
    UdpDeviceReply reply;
    if (!reply.read(data))
        return;
    const QString ip = ipv4Text(sender);
    // After a run its requesters stay reachable, so a device may still be reported after the end
    // signal. Once a new run starts, replies go to that run's requesters alone.
    const QList<Requester>& recipients = running.isEmpty() ? finished : running;
    for (const Requester& r : recipients) {
        if (!r.isScan()) {
            emit q->rBroadcastMsg(r.handle, reply.deviceId, ip);
            continue;
        }
        // A scan result carries ports, so a reply without them is of use to presence requesters
        // only.
        if (!reply.hasPortInfo)
            continue;
        DeviceInfo device;
        device.deviceId = reply.deviceId;
        device.deviceSN = reply.deviceSn;
        device.locationIp = ip;
        device.protocol = reply.protocol;
        device.localState = 1;
        device.local_hport = reply.hport;
        device.local_hsport = reply.hsport;
        device.local_wsport = reply.wsport;
        device.local_wssport = reply.wssport;
        device.deviceOwnerName = reply.deviceName;
        if (device.deviceOwnerName.isEmpty())
            device.deviceOwnerName = fallbackName(device.deviceSN);
        qCDebug(lcAccount) << "ZandorilUDP::onReadyRead - " << device.deviceSN << device.deviceOwnerName << ip
                 << device.local_hport << device.local_hsport << device.protocol;
        // Nothing is merged here: a device that answers several of the seven bursts is reported
        // once per answer, and receivers have to recognise repeats by deviceId.
        emit q->rBroadcastDeviceInfo(r.handle, device, false);
    }
}

// ---- ZandorilUDP ------------------------------------------------------------

ZandorilUDP::ZandorilUDP(QObject* parent)
    : QObject(parent)
    , m_localPort(CConfig::kDefaultUdpLocalPort)
    , m_devicePort(CConfig::kDefaultUdpDevicePort)
{
    // Queued signals copy their arguments through the meta-type system; an unregistered type would
    // keep them from being delivered across threads.
    qRegisterMetaType<ZR_HANDLE>("ZR_HANDLE");
    qRegisterMetaType<DeviceInfo>("DeviceInfo");
    // Created without a parent, since Qt cannot move an object that has one to another thread; the
    // destructor therefore deletes it by hand.
    m_worker = new UdpWorker(this);
    // Connected before the thread starts: the worker's thread reads the
    // connection's functor, made here.
    connect(this, &ZandorilUDP::sStartBroadcast, m_worker,
            [this](ZR_HANDLE handle, QString accessId) {
                guarded("start", [&] { m_worker->onStartBroadcast(handle, accessId); });
            });
    m_thread = std::make_unique<OwnThread>(m_worker, QStringLiteral("ZandorilUDP"));
}

ZandorilUDP::~ZandorilUDP()
{
    qCDebug(lcAccount) << "ZandorilUDP::~ZandorilUDP";
    // The thread must have ended before the worker is deleted, or it could still be running one of
    // the worker's handlers.
    shutdown();
    delete m_worker;
}

void ZandorilUDP::shutdown()
{
    // Socket and timer are closed on their own thread, then the thread ends.
    if (m_thread)
        m_thread->end([this] { m_worker->stop(); });
}

void ZandorilUDP::setBroadcastAddress(const QString& address)
{
    QMutexLocker locker(&m_lock);
    m_address = address.trimmed();
}

void ZandorilUDP::setPorts(int localPort, int devicePort)
{
    QMutexLocker locker(&m_lock);
    // The local port is clamped, so -5 becomes 0 (any free port) and 70000 becomes 65535. An
    // invalid device port takes the default instead, because 0 is no port to send to.
    m_localPort = qBound(0, localPort, 65535);
    m_devicePort = devicePort > 0 && devicePort <= 65535 ? devicePort : CConfig::kDefaultUdpDevicePort;
}

int ZandorilUDP::boundPort() const
{
    QMutexLocker locker(&m_lock);
    return m_boundPort;
}

void ZandorilUDP::startBroadcast(ZR_HANDLE handle, QString accessId)
{
    // From any other thread this is queued and returns before anything is sent; the settings are
    // read when the worker handles it.
    emit sStartBroadcast(handle, accessId);
}

QByteArray ZandorilUDP::payloadFor(const QString& accessId)
{
    // Created explicitly as an object, because a default Json::Value is null: a scan then sends an
    // empty object.
    Json::Value payload(Json::objectValue);
    if (!accessId.isEmpty())
        payload["accessId"] = accessId.toStdString();
    return QByteArray::fromStdString(sdk::cores::protocol::proto::json_to_string(payload));
}

bool ZandorilUDP::isDeviceId(const QString& text)
{
    return UdpDeviceReply::isDeviceId(text);
}
