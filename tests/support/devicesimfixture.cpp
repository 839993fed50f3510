/*
 * Starts the zr-devicesim server as a child process in a temporary folder, learns its ports,
 * accounts and devices from a JSON ready file, and lets a test steer it. Control calls go as
 * blocking HTTPS POSTs to the cloud port under /_sim/, through control() and post(); controlOk()
 * reduces a reply to true or false and logs a failure. File helpers work directly in a device's
 * root folder, and deviceCommand() talks plain HTTP to a device port with a newly issued token.
 * start() has to succeed before the rest is of use, and stop() undoes it, including the
 * ZANDORIL_CA_BUNDLE variable. The last failure is kept in m_error, which control() clears at the
 * start of a call.
 */
#include "devicesimfixture.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSslCertificate>
#include <QSslSocket>
#include <QTcpSocket>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The server goes with the test: a test that crashes must not leave it
// running, holding the test's output open (the runner then waits for it until
// its time-out instead of reporting the crash).
class ChildServerProcess : public QProcess {
protected:
    // Runs in the child between fork and exec. The death signal set here survives the exec, so the
    // kernel kills the server when its parent goes, even if no destructor runs in the test. The
    // kernel ties the signal to the thread that started the child, so that thread must live as
    // long as the server is needed.
    void setupChildProcess() override
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before prctl() sends no signal any more, but the child then has a new
        // parent, so its parent id no longer matches. _exit() leaves without running the exit
        // handlers copied from the test process.
        if (getppid() != m_test) // the test ended before the call above
            ::_exit(1);
    }

private:
    // Taken when the object is made, which is in the test process before the fork; getpid() in the
    // child would give the child's own id.
    const pid_t m_test = getpid();
};

// A control call waits until the server answers or is gone, however loaded
// the machine: the test's own time-out bounds it.
constexpr int kControlTimeoutMs = -1;

// Returns an empty string for a path that is refused, which callers have to check or let fail at
// open().
QString joinUnder(const QString& root, const QString& relPath)
{
    // Test helpers only write where the test says, but never outside the device folder.
    const QString clean = QDir::cleanPath(QStringLiteral("/") + relPath);
    // cleanPath() has already folded the inner steps, so "a/../b.txt" arrives here as "/b.txt" and
    // passes. A ".." that is still present would climb above the device folder.
    if (clean.contains(QStringLiteral("/../")) || clean.endsWith(QStringLiteral("/..")))
        return QString();
    // clean starts with a slash, so root and path join without a separator: "/tmp/d0" and "/b.txt"
    // give "/tmp/d0/b.txt".
    return QDir::cleanPath(root + clean);
}

} // namespace

// Builds a fault that answers a command with a given code. hasCode has to be set along with code,
// because scriptFault() sends the code only when the flag is on; that way 0 can be scripted as a
// code too.
DeviceSimFixture::Fault DeviceSimFixture::Fault::replyCode(const QString& command, int code, int count,
                                                           const QString& info)
{
    Fault f;
    f.command = command;
    f.count = count;
    f.hasCode = true;
    f.code = code;
    f.info = info;
    return f;
}

DeviceSimFixture::DeviceSimFixture() = default;

// Ending the child is not enough here: the CA variable belongs to the whole test process and has
// to be put back as well.
DeviceSimFixture::~DeviceSimFixture()
{
    stop();
}

bool DeviceSimFixture::start()
{
    return start(Options());
}

// On failure this returns false with the reason left for errorString(). The later failure paths
// call stop(), which leaves m_error alone, so the message survives the clean-up.
bool DeviceSimFixture::start(const Options& options)
{
    // Makes a second start() a restart. It also restores the CA variable first, so the value saved
    // further down is the outer one and not the bundle of this fixture's previous server.
    stop();
    m_error.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    // The port is passed as 0, so the ports really in use are known only from this file. It lies
    // in the new temporary folder, so a file of an earlier run cannot be read by mistake.
    const QString readyFile = m_dir->filePath(QStringLiteral("ready.json"));
    QStringList args{QStringLiteral("--root"), m_dir->path(), QStringLiteral("--devices"),
                     QString::number(options.devices), QStringLiteral("--port"), QStringLiteral("0"),
                     QStringLiteral("--ready-file"), readyFile};
    if (options.sample)
        args << QStringLiteral("--sample");
    args << options.extraArgs;

    m_process = std::make_unique<ChildServerProcess>();
    // The server's error output goes straight to the test's own, while its standard output stays
    // readable here for the READY line.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(QStringLiteral(ZR_DEVICESIM_PATH), args);
    if (!m_process->waitForStarted(options.readyTimeoutMs)) {
        m_error = QStringLiteral("zr-devicesim did not start: ") + m_process->errorString();
        m_process.reset();
        return false;
    }

    // The server prints "READY" on stdout right after writing the ready file.
    const QDeadlineTimer deadline(options.readyTimeoutMs);   // never expires when negative
    // Output is gathered over several reads, so a READY that arrives in two pieces, such as "REA"
    // and "DY", is still found.
    QByteArray out;
    while (!out.contains("READY")) {
        if (m_process->state() != QProcess::Running || deadline.hasExpired()) {
            // The message is chosen before stop(), which drops m_process and with it the state
            // that tells the two cases apart.
            m_error = m_process->state() != QProcess::Running ? QStringLiteral("zr-devicesim ended before it was ready")
                                                             : QStringLiteral("zr-devicesim was not ready in time");
            stop();
            return false;
        }
        // The wait ends on new output, on the process ending or on the time-out, and the loop then
        // looks at all three again. The lower bound of 1 keeps a deadline that has just passed
        // from turning into a wait of 0 or less; -1 is passed only for a deadline without end.
        m_process->waitForReadyRead(deadline.isForever() ? -1 : int(qMax<qint64>(1, deadline.remainingTime())));
        out += m_process->readAllStandardOutput();
    }

    QFile f(readyFile);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no ready file");
        stop();
        return false;
    }
    // Text that does not parse gives an empty object, and missing keys give 0 or an empty string.
    // The check after the device loop is what turns that into an error.
    const QJsonObject ready = QJsonDocument::fromJson(f.readAll()).object();
    m_cloudUrl = ready.value(QStringLiteral("cloudUrl")).toString();
    m_wsUrl = ready.value(QStringLiteral("wsUrl")).toString();
    m_caPath = ready.value(QStringLiteral("caPath")).toString();
    m_accessId = ready.value(QStringLiteral("accessId")).toString();
    m_cloudPort = quint16(ready.value(QStringLiteral("cloudPort")).toInt());
    m_udpPort = quint16(ready.value(QStringLiteral("udpPort")).toInt());
    const QJsonObject demo = ready.value(QStringLiteral("demoAccount")).toObject();
    m_demoPhone = demo.value(QStringLiteral("phone")).toString();
    m_demoEmail = demo.value(QStringLiteral("email")).toString();
    m_demoPassword = demo.value(QStringLiteral("password")).toString();
    m_devices.clear();
    for (const QJsonValue& v : ready.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject o = v.toObject();
        Device d;
        d.id = o.value(QStringLiteral("id")).toString();
        d.sn = o.value(QStringLiteral("sn")).toString();
        d.root = o.value(QStringLiteral("root")).toString();
        d.account = o.value(QStringLiteral("account")).toString();
        d.password = o.value(QStringLiteral("password")).toString();
        d.port = quint16(o.value(QStringLiteral("port")).toInt());
        m_devices.push_back(d);
    }
    // Catches a ready file that is empty, cut short or at odds with the request: two devices asked
    // for and one listed is a failure. Later code can then rely on indexes from 0 to
    // options.devices - 1.
    if (m_cloudPort == 0 || m_caPath.isEmpty() || m_devices.size() != options.devices) {
        m_error = QStringLiteral("malformed ready file");
        stop();
        return false;
    }

    // Has to follow the parsing, as the control calls in it need m_cloudPort and m_caPath. They do
    // not need the CA variable, because sslConfiguration() reads the bundle by its path.
    if (!waitServing()) {
        stop();
        return false;
    }
    // qgetenv() returns an empty array both for an unset variable and for an empty one, so whether
    // it was set is remembered separately. m_caEnvSet is raised last and tells stop() that there
    // is something to restore.
    m_hadCaEnv = qEnvironmentVariableIsSet("ZANDORIL_CA_BUNDLE");
    m_oldCaEnv = qgetenv("ZANDORIL_CA_BUNDLE");
    qputenv("ZANDORIL_CA_BUNDLE", QFile::encodeName(m_caPath));
    m_caEnvSet = true;
    return true;
}

// READY comes once every port listens, but each listener makes its workers
// (the cloud's are many) and starts taking connections later, on a thread of
// its own: on a loaded machine, and under ThreadSanitizer, seconds later. A
// session's first call, the device token from the cloud, would wait for them
// inside the library's 5 s connect time-out, which covers the TLS handshake,
// and the connection would fail (as would a device probe, within 2 s). Each
// listener is asked once here, as long as the server runs, and the server is
// ready once all of them have answered.
bool DeviceSimFixture::waitServing()
{
    // The cloud listener serves the control calls.
    if (!clearRequests())
        return false;
    // The UPnP port is not in the ready file and is asked for by a control call, which can be
    // answered because the cloud listener has just served clearRequests(). A port of 0 means that
    // the call failed.
    for (int i = 0; i < m_devices.size(); ++i) {
        const quint16 upnp = deviceUpnpPort(i);
        if (upnp == 0)
            return false;
        for (const quint16 port : {m_devices.at(i).port, upnp}) {
            if (!served(port)) {
                m_error = QStringLiteral("device port %1 did not serve").arg(port);
                return false;
            }
        }
    }
    // The answers above were recorded: tests start without them.
    return clearRequests();
}

// Returns true once the server has taken a connection and either begun a reply or closed it. The
// content of the reply does not matter, so even an HTTP error counts as served.
bool DeviceSimFixture::served(quint16 port)
{
    // A reply, or the connection closed by the server (a port that plays an
    // unreachable address), both come from a worker taking the request.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(kControlTimeoutMs))
        return false;
    socket.write("GET /_sim_ready HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray reply;
    // The first five bytes are enough to know that a worker answered. The request has to be
    // flushed before waiting for input, since no event loop runs to send it in the background.
    while (socket.state() == QAbstractSocket::ConnectedState && !reply.startsWith("HTTP/")) {
        if (!isRunning())
            return false;
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(kControlTimeoutMs);
        else
            socket.waitForReadyRead(kControlTimeoutMs);
        reply += socket.readAll();
    }
    return true;
}

// Can be called repeatedly or before start(): each step checks or resets its own state. The server
// gets 5 s to end by itself and is then killed. It is gone before m_dir is reset, as it works in
// that folder and the reset deletes it.
void DeviceSimFixture::stop()
{
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(2000);
            }
        }
        m_process.reset();
    }
    // Put back what was there before, for an outer fixture or the test itself.
    if (m_caEnvSet) {
        if (m_hadCaEnv)
            qputenv("ZANDORIL_CA_BUNDLE", m_oldCaEnv);
        else
            qunsetenv("ZANDORIL_CA_BUNDLE");
        m_caEnvSet = false;
    }
    m_devices.clear();
    m_cloudPort = 0;
    m_dir.reset();
}

bool DeviceSimFixture::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QString DeviceSimFixture::errorString() const { return m_error; }

// Gives the ending of an error message, hence the leading space. It tells a connection that failed
// by itself from one that failed because the server went down.
QString DeviceSimFixture::serverState() const
{
    // A connection the server closed: it may have ended (crashed) under the call.
    if (!m_process)
        return QStringLiteral(" (no server)");
    // No event loop runs here: a server that ended is only seen once reaped.
    if (m_process->state() != QProcess::NotRunning)
        m_process->waitForFinished(0);
    if (m_process->state() != QProcess::NotRunning)
        return QStringLiteral(" (the server still runs)");
    return m_process->exitStatus() == QProcess::CrashExit
               ? QStringLiteral(" (the server was ended by signal %1)").arg(m_process->exitCode())
               : QStringLiteral(" (the server ended with %1)").arg(m_process->exitCode());
}
QString DeviceSimFixture::cloudUrl() const { return m_cloudUrl; }
// Host and port without a scheme, the form that the Host header in post() needs too.
QString DeviceSimFixture::cloudHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_cloudPort); }
QString DeviceSimFixture::wsUrl() const { return m_wsUrl; }
QString DeviceSimFixture::caPath() const { return m_caPath; }
QString DeviceSimFixture::rootPath() const { return m_dir ? m_dir->path() : QString(); }
QString DeviceSimFixture::accessId() const { return m_accessId; }
quint16 DeviceSimFixture::udpPort() const { return m_udpPort; }
QString DeviceSimFixture::demoPhone() const { return m_demoPhone; }
QString DeviceSimFixture::demoEmail() const { return m_demoEmail; }
QString DeviceSimFixture::demoPassword() const { return m_demoPassword; }
int DeviceSimFixture::deviceCount() const { return m_devices.size(); }

// Replaces the CA list in a copy of the default configuration, so a control connection accepts
// only certificates that chain to the server's own CA. The process-wide default stays unchanged.
QSslConfiguration DeviceSimFixture::sslConfiguration() const
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setCaCertificates(QSslCertificate::fromPath(m_caPath));
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return conf;
}

// The pointer leads into m_devices and is valid until stop() or the next start() clears the list.
// An index out of range gives null, which the accessors below turn into an empty string or port 0.
const DeviceSimFixture::Device* DeviceSimFixture::device(int index) const
{
    if (index < 0 || index >= m_devices.size())
        return nullptr;
    return &m_devices[index];
}

QString DeviceSimFixture::deviceId(int index) const { auto d = device(index); return d ? d->id : QString(); }
QString DeviceSimFixture::deviceSn(int index) const { auto d = device(index); return d ? d->sn : QString(); }
quint16 DeviceSimFixture::devicePort(int index) const { auto d = device(index); return d ? d->port : 0; }
QString DeviceSimFixture::deviceRoot(int index) const { auto d = device(index); return d ? d->root : QString(); }
QString DeviceSimFixture::localAccount(int index) const { auto d = device(index); return d ? d->account : QString(); }
QString DeviceSimFixture::localPassword(int index) const { auto d = device(index); return d ? d->password : QString(); }

QString DeviceSimFixture::deviceUrl(int index) const
{
    auto d = device(index);
    return d ? QStringLiteral("http://127.0.0.1:%1").arg(d->port) : QString();
}

// Same device as deviceUrl(), but reached through the cloud address, with the device id in the
// path instead of a port of its own.
QString DeviceSimFixture::relayUrl(int index) const
{
    auto d = device(index);
    return d ? m_cloudUrl + QStringLiteral("/relay/") + d->id : QString();
}

// Creates missing parent folders and replaces an existing file. It writes to the disk behind the
// server's back, without a control call, so it also works on a device that is set offline.
bool DeviceSimFixture::writeDeviceFile(int index, const QString& relPath, const QByteArray& data)
{
    auto d = device(index);
    if (!d)
        return false;
    const QString path = joinUnder(d->root, relPath);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// An empty result can mean an empty file, a missing one, a refused path or an index out of range;
// deviceFileExists() helps to tell them apart.
QByteArray DeviceSimFixture::readDeviceFile(int index, const QString& relPath) const
{
    auto d = device(index);
    if (!d)
        return QByteArray();
    QFile f(joinUnder(d->root, relPath));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool DeviceSimFixture::deviceFileExists(int index, const QString& relPath) const
{
    auto d = device(index);
    const QString path = d ? joinUnder(d->root, relPath) : QString();
    return !path.isEmpty() && QFileInfo::exists(path);
}

// Returns 0 on failure, also when the text is not a number. A double is exact only up to 2^53:
// 9007199254740993 sent as a JSON number would come back as 9007199254740992.
qint64 DeviceSimFixture::fileId(int index, const QString& relPath)
{
    const QJsonObject r = control(QStringLiteral("fileId"),
                                  {{QStringLiteral("deviceId"), deviceId(index)}, {QStringLiteral("path"), relPath}});
    if (r.value(QStringLiteral("code")).toInt() != 1)
        return 0;
    // The id travels as text too, so no precision is lost in a double.
    return r.value(QStringLiteral("data")).toObject().value(QStringLiteral("idText")).toString().toLongLong();
}

QString DeviceSimFixture::issueToken(int index)
{
    const QJsonObject r = control(QStringLiteral("token"), {{QStringLiteral("deviceId"), deviceId(index)}});
    return r.value(QStringLiteral("data")).toObject().value(QStringLiteral("token")).toString();
}

bool DeviceSimFixture::scriptFault(const Fault& fault)
{
    // These fields are sent with each fault, at their default values if the test left them alone.
    // The ones added below are sent only when set, so the server can tell an absent field from an
    // empty or zero one.
    QJsonObject o{{QStringLiteral("command"), fault.command},
                  {QStringLiteral("path"), fault.path},
                  {QStringLiteral("count"), fault.count},
                  {QStringLiteral("info"), fault.info},
                  {QStringLiteral("delayMs"), fault.delayMs},
                  {QStringLiteral("drop"), fault.drop},
                  {QStringLiteral("cutAfter"), double(fault.cutAfterBytes)},
                  {QStringLiteral("hugeArray"), double(fault.hugeArrayBytes)},
                  {QStringLiteral("nestDepth"), fault.nestDepth},
                  {QStringLiteral("trickleMs"), fault.trickleMs},
                  {QStringLiteral("range"), fault.range},
                  {QStringLiteral("hold"), fault.hold},
                  {QStringLiteral("holdName"), fault.holdName},
                  {QStringLiteral("holdBefore"), fault.holdBefore},
                  {QStringLiteral("actFirst"), fault.actFirst}};
    // A negative index leaves deviceId out, so the fault names no device. An index past the end is
    // refused here, before a request is made, instead of sending an empty id.
    if (fault.deviceIndex >= 0) {
        if (!device(fault.deviceIndex)) {
            m_error = QStringLiteral("no such device");
            return false;
        }
        o.insert(QStringLiteral("deviceId"), deviceId(fault.deviceIndex));
    }
    if (!fault.bodyHas.isEmpty())
        o.insert(QStringLiteral("bodyHas"), fault.bodyHas);
    if (fault.hasCode)
        o.insert(QStringLiteral("code"), fault.code);
    // JSON strings hold text, so raw bytes travel as hex: the two bytes 0x00 0xff become "00ff".
    if (fault.hasRaw)
        o.insert(QStringLiteral("rawHex"), QString::fromLatin1(fault.raw.toHex()));
    return controlOk(QStringLiteral("fault"), o);
}

bool DeviceSimFixture::setHostileDiscoveryReply(const QByteArray& datagram)
{
    return controlOk(QStringLiteral("udp/raw"), {{QStringLiteral("hex"), QString::fromLatin1(datagram.toHex())}});
}

bool DeviceSimFixture::clearFaults() { return controlOk(QStringLiteral("faults/clear"), {}); }

// Returns -1 when the call fails, so a test that polls for a count does not take a failed call for
// "nothing held yet".
int DeviceSimFixture::heldReplies(const QString& name)
{
    const QJsonObject r = control(QStringLiteral("faults/held"), {{QStringLiteral("name"), name}});
    return r.value(QStringLiteral("code")).toInt() == 1
        ? r.value(QStringLiteral("data")).toObject().value(QStringLiteral("held")).toInt()
        : -1;
}

bool DeviceSimFixture::releaseHeldReplies(const QString& name)
{
    return controlOk(QStringLiteral("faults/release"), {{QStringLiteral("name"), name}});
}

// A failed call gives an empty array as well. A test that expects no requests should therefore
// also look at errorString(), which control() leaves empty when the exchange itself worked.
QJsonArray DeviceSimFixture::requests(const QString& command, const QString& path)
{
    const QJsonObject r = control(QStringLiteral("requests"),
                                  {{QStringLiteral("command"), command}, {QStringLiteral("path"), path}});
    return r.value(QStringLiteral("data")).toArray();
}

bool DeviceSimFixture::clearRequests() { return controlOk(QStringLiteral("requests/clear"), {}); }

bool DeviceSimFixture::pushEvent(const QString& kind, int code, const QString& message, const QString& data,
                                 const QString& accessId)
{
    return controlOk(QStringLiteral("push"), {{QStringLiteral("kind"), kind},
                                              {QStringLiteral("code"), code},
                                              {QStringLiteral("message"), message},
                                              {QStringLiteral("data"), data},
                                              {QStringLiteral("accessId"), accessId}});
}

bool DeviceSimFixture::setLanReachable(int index, bool reachable)
{
    return controlOk(QStringLiteral("device/lan"),
                     {{QStringLiteral("deviceId"), deviceId(index)}, {QStringLiteral("reachable"), reachable}});
}

bool DeviceSimFixture::setOnline(int index, bool online)
{
    return controlOk(QStringLiteral("device/online"),
                     {{QStringLiteral("deviceId"), deviceId(index)}, {QStringLiteral("online"), online}});
}

bool DeviceSimFixture::restartDevice(int index)
{
    return controlOk(QStringLiteral("device/restart"), {{QStringLiteral("deviceId"), deviceId(index)}});
}

// A negative index sends an empty body that names no device; otherwise the call is limited to the
// device with that id.
bool DeviceSimFixture::expireTokens(int index)
{
    QJsonObject o;
    if (index >= 0)
        o.insert(QStringLiteral("deviceId"), deviceId(index));
    return controlOk(QStringLiteral("tokens/expire"), o);
}

bool DeviceSimFixture::createShareLink(const QString& shareId, const QString& code, int deviceIndex)
{
    return controlOk(QStringLiteral("share/create"), {{QStringLiteral("shareId"), shareId},
                                                      {QStringLiteral("code"), code},
                                                      {QStringLiteral("deviceId"), deviceId(deviceIndex)}});
}

// Uses the same control name as setUpnpReachable(), but without the "reachable" field, so it only
// asks. A failed call gives 0.
quint16 DeviceSimFixture::deviceUpnpPort(int index)
{
    const QJsonObject r = control(QStringLiteral("device/upnp"), {{QStringLiteral("deviceId"), deviceId(index)}});
    return quint16(r.value(QStringLiteral("data")).toObject().value(QStringLiteral("port")).toInt());
}

bool DeviceSimFixture::setUpnpReachable(int index, bool reachable)
{
    return controlOk(QStringLiteral("device/upnp"),
                     {{QStringLiteral("deviceId"), deviceId(index)}, {QStringLiteral("reachable"), reachable}});
}

bool DeviceSimFixture::setAppKey(const QString& appId, const QString& appKey)
{
    return controlOk(QStringLiteral("app/key"), {{QStringLiteral("appId"), appId}, {QStringLiteral("appKey"), appKey}});
}

bool DeviceSimFixture::setPollHold(int ms)
{
    return controlOk(QStringLiteral("push/hold"), {{QStringLiteral("ms"), ms}});
}

// A control call has succeeded when its reply carries code 1; an empty object from a failed
// connection reads as code 0 and so fails too.
bool DeviceSimFixture::controlOk(const QString& name, const QJsonObject& body)
{
    const QJsonObject r = control(name, body);
    if (r.value(QStringLiteral("code")).toInt() == 1)
        return true;
    // control() cleared m_error before the call, so text found here belongs to this call and
    // describes a failed exchange. If it is empty, the server did answer but refused, and its own
    // info text is used.
    if (m_error.isEmpty())
        m_error = name + QStringLiteral(": ") + r.value(QStringLiteral("info")).toString();
    // Said where it happens: the tests check the result alone.
    qWarning().noquote() << "DeviceSimFixture -" << name << "failed:" << m_error;
    return false;
}

QJsonObject DeviceSimFixture::control(const QString& name, const QJsonObject& body)
{
    // A blocking one-shot HTTPS request: no event loop runs, so no test code is
    // re-entered while the control call is under way.
    m_error.clear();
    // Without this check a call after stop() would try to connect to port 0.
    if (!isRunning()) {
        m_error = QStringLiteral("server not running");
        return QJsonObject();
    }
    QSslSocket socket;
    socket.setSslConfiguration(sslConfiguration());
    socket.setPeerVerifyName(QStringLiteral("127.0.0.1"));
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_cloudPort);
    if (!socket.waitForEncrypted(kControlTimeoutMs)) {
        m_error = QStringLiteral("control connection failed: ") + socket.errorString() + serverState();
        return QJsonObject();
    }
    // A name may contain a slash: "udp/raw" is posted to /_sim/udp/raw. The reply comes back as it
    // is, and judging its code is left to the caller.
    return post(socket, cloudHost(), "/_sim/" + name.toUtf8(), QByteArray(), body);
}

// Sends a command as a client would, past the control interface. An empty object means that no
// token was issued or the exchange failed. The path goes into the request line unchanged, so it
// has to be in URL form already.
QJsonObject DeviceSimFixture::deviceCommand(int index, const QString& command, const QJsonObject& body,
                                            const QString& path)
{
    const QString token = issueToken(index);
    if (token.isEmpty())
        return QJsonObject();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), devicePort(index));
    if (!socket.waitForConnected(kControlTimeoutMs)) {
        m_error = QStringLiteral("device connection failed: ") + socket.errorString();
        return QJsonObject();
    }
    // Each header ends with its own line break, because post() puts this block between its own
    // headers without adding one.
    const QByteArray headers = "X-Zr-Cmd: " + command.toUtf8() + "\r\nX-Zr-Device-Token: " + token.toUtf8() + "\r\n";
    return post(socket, QStringLiteral("127.0.0.1:%1").arg(devicePort(index)), path.toUtf8(), headers, body);
}

// Changes the group in up to three steps: right 0 sends nothing, right 1 adds the second user and
// hands the group over, and another value then sets this account's right as well. The user is made
// a member before becoming the owner. The && chain sends a step only after the one before was
// accepted; a failure leaves the earlier steps in effect.
bool DeviceSimFixture::setOwnGroupRight(int index, int gId, int right)
{
    if (right == 0)
        return true;
    const QString lin = QStringLiteral("zr-user-0002");
    const auto ok = [&](const QString& step, const QJsonObject& reply) {
        if (reply.value(QStringLiteral("code")).toInt() == 1)
            return true;
        m_error = step + QStringLiteral(" refused: ") + QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
        return false;
    };
    const QString me = accessId();
    return ok(QStringLiteral("editPubGroupMember"),
              deviceCommand(index, QStringLiteral("editPubGroupMember"),
                            {{"gId", gId}, {"memberAuth", 1}, {"accessIds", QJsonArray{lin}}}))
        && ok(QStringLiteral("changePubGroupOwner"),
              deviceCommand(index, QStringLiteral("changePubGroupOwner"), {{"gId", gId}, {"fromUser", me}, {"toUser", lin}}))
        && (right == 1
            || ok(QStringLiteral("pubgroup/right"),
                  control(QStringLiteral("pubgroup/right"),
                          {{"deviceId", deviceId(index)}, {"gId", gId}, {"accessId", me}, {"right", right}})));
}

// Works on a socket that is already connected, plain or encrypted, and blocks until the server
// closes it. The HTTP status is not looked at, since callers judge the "code" in the body. The
// body is parsed exactly as received, so the reply must not be chunked.
QJsonObject DeviceSimFixture::post(QAbstractSocket& socket, const QString& host, const QByteArray& path,
                                   const QByteArray& headers, const QJsonObject& body)
{
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // "Connection: close" is what ends the read loop below, which does not evaluate the reply's
    // length. The length sent is counted in UTF-8 bytes, not characters: an "é" in the payload
    // counts as 2.
    QByteArray req = "POST " + path + " HTTP/1.1\r\nHost: " + host.toUtf8() +
                     "\r\nContent-Type: application/json\r\n" + headers +
                     "Connection: close\r\nContent-Length: " + QByteArray::number(payload.size()) + "\r\n\r\n" + payload;
    socket.write(req);
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(kControlTimeoutMs);
        else
            socket.waitForReadyRead(kControlTimeoutMs);
        reply += socket.readAll();
    }
    // Data that arrived together with the close is still in the socket's buffer after the loop has
    // ended.
    reply += socket.readAll();
    const int split = reply.indexOf("\r\n\r\n");
    if (split < 0) {
        m_error = QStringLiteral("reply incomplete");
        return QJsonObject();
    }
    QJsonParseError err{};
    // The blank line that ends the headers is four bytes long: found at 120, it puts the start of
    // the body at 124.
    const QJsonDocument doc = QJsonDocument::fromJson(reply.mid(split + 4), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        m_error = QStringLiteral("reply is not JSON");
        return QJsonObject();
    }
    return doc.object();
}
