/*
 * Holds both ends of the talk between processes. The primary registers itself in the block,
 * listens on a local socket and leads each connection through the stages InitHeader, InitBody and
 * then MessageHeader and MessageBody in turn, answering a frame it accepts with one byte. The
 * sending side writes a frame and waits for that byte before it sends the next. connectionMap
 * keeps the stage, the announced length and the age of each connection. SIGTERM and SIGINT travel
 * through a socket pair into the event loop. Methods that change the block expect its lock to be
 * held.
 */
#include "singleapplicationprivate.h"

#include "instanceblock.h"
#include "logbudget.h"
#include "utils/logcategories.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDataStream>
#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QMetaMethod>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <cstddef>
#include <cstring>

#include <csignal>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

// Processes of different builds can map the same block, for instance under IgnoreVersion, so a
// field that moves must stop the compilation. From offset 16 to 144 there are at most 128 bytes
// for the user name and its closing NUL.
static_assert(sizeof(InstancesInfo) == SingleApplicationPrivate::kBlockSize, "instance block layout");
static_assert(offsetof(InstancesInfo, secondary) == 4, "instance block layout");
static_assert(offsetof(InstancesInfo, primaryPid) == 8, "instance block layout");
static_assert(offsetof(InstancesInfo, primaryUser) == 16, "instance block layout");
static_assert(offsetof(InstancesInfo, checksum) == 144, "instance block layout");

namespace {

// Fixed, so that both ends encode alike even when they run with different Qt versions.
const QDataStream::Version kStreamVersion = QDataStream::Qt_5_6;
const char kAck = '\n';

// Counts from its own first call, which gives about 0. The value means something only as a
// difference between two calls.
qint64 systemClock()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

int remaining(int msecs, const QElapsedTimer& time)
{
    // A negative wait would block for ever in the socket calls.
    return qMax(0, msecs - static_cast<int>(time.elapsed()));
}

// SIGTERM and SIGINT reach the event loop through this pair: the handler writes
// the signal number, the GUI thread reads it.
int g_quitPipe[2] = {-1, -1};
// Counts SIGTERM and SIGINT together, in the integer type that a signal handler may write.
volatile sig_atomic_t g_quitSignals = 0;

// Runs in signal context, where only async-signal-safe calls such as signal(), raise() and write()
// are allowed. Logging, Qt and the quit itself are left to onQuitSignal() in the event loop.
void onQuitSignalHandler(int signalNumber)
{
    // A client too stuck to take the quit road still ends on the third request.
    if (++g_quitSignals >= 3) {
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        // The raised signal stays blocked while its own handler runs; its default action ends the
        // process once this returns.
        return;
    }
    const char byte = static_cast<char>(signalNumber);
    const ssize_t written = ::write(g_quitPipe[0], &byte, 1);
    (void)written;
}

} // namespace

bool SingleApplication::catchQuitSignals()
{
    // The pair is made once per process, so main() and watchQuitSignals() can both call this.
    if (g_quitPipe[0] >= 0)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_quitPipe) != 0)
        return false;
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = onQuitSignalHandler;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are restarted where the system allows it, so that code
    // elsewhere does not see them fail with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return true;
}

SingleApplication::Clock SingleApplicationPrivate::clock = nullptr;
int SingleApplicationPrivate::idleMs = SingleApplicationPrivate::kIdleMs;

SingleApplicationPrivate::SingleApplicationPrivate(SingleApplication* q)
    : q_ptr(q)
{
}

SingleApplicationPrivate::~SingleApplicationPrivate()
{
    if (socket) {
        socket->close();
        delete socket;
        socket = nullptr;
    }
    // Closing the server removes its socket file.
    if (server) {
        // Comes before the block is cleared below. With primary already 0, a new launch could
        // register and bind the same path, and this close would then remove the socket file of
        // that launch.
        server->close();
        delete server;
        server = nullptr;
    }
    if (memory) {
        // A secondary leaves the block untouched. When the lock does not come in time, the primary
        // does too, since writing without it could mix with another process's change.
        if (primary && memory->lock(kLockWaitMs)) {
            auto* inst = static_cast<InstancesInfo*>(memory->data());
            inst->primary = 0;
            inst->primaryPid = -1;
            inst->primaryUser[0] = '\0';
            inst->checksum = blockChecksum();
        }
        memory->unlock();
        delete memory;
        memory = nullptr;
    }
}

qint64 SingleApplicationPrivate::now()
{
    return clock ? clock() : systemClock();
}

QString SingleApplicationPrivate::getUsername()
{
    QString name;
#ifdef Q_OS_UNIX
    // The account database is asked by effective user id; USER, which anyone can set in the
    // environment, is used only when that gives no name.
    if (const passwd* pw = ::getpwuid(::geteuid()))
        name = QString::fromLocal8Bit(pw->pw_name);
#endif
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name;
}

// Processes meet only when they compute the same name, so each input and the order of the inputs
// matter: unless IgnoreVersion is set, two versions get two names and each runs a primary of its
// own. The same name serves the block, the users file and the socket.
QString SingleApplicationPrivate::blockServerNameFor(SingleApplication::Options options, const QStringList& appData)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData("SingleApplication", 17);
    hash.addData(QCoreApplication::applicationName().toUtf8());
    hash.addData(QCoreApplication::organizationName().toUtf8());
    hash.addData(QCoreApplication::organizationDomain().toUtf8());
    if (!appData.isEmpty())
        hash.addData(appData.join(QString()).toUtf8());
    if (!options.testFlag(SingleApplication::IgnoreVersion))
        hash.addData(QCoreApplication::applicationVersion().toUtf8());
    if (!options.testFlag(SingleApplication::IgnorePath))
        hash.addData(QCoreApplication::applicationFilePath().toUtf8());
    if (options.testFlag(SingleApplication::ScopeUser))
        hash.addData(getUsername().toUtf8());
    // The digest of 32 bytes becomes 44 base64 characters. The name is used as a file name, where
    // a '/' would begin a subfolder.
    return QString::fromLatin1(hash.result().toBase64()).replace(QLatin1Char('/'), QLatin1Char('_'));
}

void SingleApplicationPrivate::genBlockServerName()
{
    blockServerName = blockServerNameFor(options, appDataList);
}

// Covers the 144 bytes before the checksum field, padding and the unused rest of the user name
// included. Any change to these bytes needs a new checksum before the lock is given up, or later
// launches take the block for a broken one.
quint16 SingleApplicationPrivate::blockChecksumOf(const InstancesInfo* info)
{
    return qChecksum(reinterpret_cast<const char*>(info), offsetof(InstancesInfo, checksum));
}

quint16 SingleApplicationPrivate::blockChecksum() const
{
    return blockChecksumOf(static_cast<const InstancesInfo*>(memory->constData()));
}

void SingleApplicationPrivate::initializeMemoryBlock()
{
    auto* inst = static_cast<InstancesInfo*>(memory->data());
    inst->primary = 0;
    inst->secondary = 0;
    inst->primaryPid = -1;
    inst->primaryUser[0] = '\0';
    inst->checksum = blockChecksum();
}

// Called with the block locked and its primary field 0. The entry and its checksum are finished
// before the socket exists, so a launch that comes early finds the primary in the block and keeps
// trying to connect until its timeout.
void SingleApplicationPrivate::startPrimary()
{
    auto* inst = static_cast<InstancesInfo*>(memory->data());
    inst->primary = 1;
    inst->primaryPid = QCoreApplication::applicationPid();
    const QByteArray user = getUsername().toUtf8();
    // The whole field is cleared and at most its size less one is copied, so the name always ends
    // with a NUL; a longer name is cut by bytes.
    std::memset(inst->primaryUser, 0, sizeof(inst->primaryUser));
    std::memcpy(inst->primaryUser, user.constData(),
                static_cast<size_t>(qMin<int>(user.size(), int(sizeof(inst->primaryUser)) - 1)));
    inst->checksum = blockChecksum();
    instanceNumber = 0;
    primary = true;
    // Before the socket shows this instance to others: a termination asked
    // from then on takes the quit road.
    watchQuitSignals();

    warnings = new LogBudget(kWarningsPerWindow, kWarningWindowMs, this);
    QObject::connect(warnings, &LogBudget::refused, this, [](qint64 count) {
        qCWarning(lcSingleApp) << "SingleApplication:" << count << "more connections closed (not logged one by one)";
    });

    server = new QLocalServer();
    // Under the user scope only this user may connect; the folder is this user's alone anyway.
    server->setSocketOptions(options.testFlag(SingleApplication::ScopeUser) ? QLocalServer::UserAccessOption
                                                                              : QLocalServer::WorldAccessOption);
    server->setMaxPendingConnections(kMaxConnections);
    QObject::connect(server, &QLocalServer::newConnection, this,
                     &SingleApplicationPrivate::slotConnectionEstablished);
    listen();
    // A failed listen() does not undo the election: the process stays primary and tries again
    // every kListenRetryMs for as long as the server is not listening.
    listenWatch = new QTimer(this);
    listenWatch->setInterval(kListenRetryMs);
    QObject::connect(listenWatch, &QTimer::timeout, this, [this] {
        if (!server->isListening())
            listen();
    });
    listenWatch->start();
}

QString SingleApplicationPrivate::socketPath() const
{
    return folder + QLatin1Char('/') + blockServerName + QStringLiteral(".socket");
}

bool SingleApplicationPrivate::listen()
{
    // A socket file left by an ended primary goes first; only this user can
    // have put it into the private folder.
    QLocalServer::removeServer(socketPath());
    if (server->listen(socketPath()))
        return true;
    // Static, so that the repeated tries of the timer leave one warning and not one for each try.
    static bool told = false;
    if (!told)
        qCWarning(lcSingleApp) << "SingleApplication: later launches cannot reach this one:" << server->errorString();
    told = true;
    return false;
}

void SingleApplicationPrivate::watchQuitSignals()
{
    // Does nothing on a second call. When the signals cannot be caught no notifier is made, and
    // SIGTERM and SIGINT keep the action they had.
    if (quitNotifier || !SingleApplication::catchQuitSignals())
        return;
    // A request that came before this point waits in the pair and is read
    // once the event loop runs.
    quitNotifier = new QSocketNotifier(g_quitPipe[1], QSocketNotifier::Read, this);
    QObject::connect(quitNotifier, &QSocketNotifier::activated, this, &SingleApplicationPrivate::onQuitSignal);
}

void SingleApplicationPrivate::releaseQuitSignals()
{
    if (g_quitPipe[0] < 0)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    // The default actions are back by now. A signal caught earlier, whose number still waits in
    // the pair, is raised again and ends the process as it would have done without the handler.
    // MSG_DONTWAIT is needed because the pair is usually empty, and a plain read would block.
    char byte = 0;
    if (::recv(g_quitPipe[1], &byte, 1, MSG_DONTWAIT) == 1)
        ::raise(byte);
}

void SingleApplicationPrivate::onQuitSignal()
{
    char byte = 0;
    // One byte is one signal. Should more wait, the notifier fires again for the next.
    if (::read(g_quitPipe[1], &byte, 1) != 1)
        return;
    qCInfo(lcSingleApp) << "SingleApplication: asked to end by signal" << int(byte);
    // During start-up (a local event loop waiting on something before the
    // application's own loop runs) the request waits for that loop.
    if (!looping) {
        // One number is kept: a second signal before exec() replaces the first, and exec() then
        // makes a single request of them.
        pendingQuitSignal = byte;
        return;
    }
    takeQuitRequest(byte);
}

void SingleApplicationPrivate::takeQuitRequest(int signalNumber)
{
    ++quitRequests;
    // Without a receiver the signal would go nowhere, so the first request already quits.
    // isSignalConnected() is protected in QObject; the friend declaration in SingleApplication
    // makes it callable here.
    const bool handled = q_ptr->isSignalConnected(QMetaMethod::fromSignal(&SingleApplication::quitRequested));
    if (quitRequests == 1 && handled)
        emit q_ptr->quitRequested(signalNumber);
    else
        QCoreApplication::quit();
}

void SingleApplicationPrivate::startSecondary()
{
    auto* inst = static_cast<InstancesInfo*>(memory->data());
    // The first secondary gets number 1, since 0 is the primary's. The count is not lowered when a
    // secondary ends, so a number is not given out twice until the block is initialised again.
    inst->secondary += 1;
    inst->checksum = blockChecksum();
    instanceNumber = inst->secondary;
}

bool SingleApplicationPrivate::connectToPrimary(int msecs, ConnectionType connectionType)
{
    QElapsedTimer time;
    time.start();
    if (!socket)
        socket = new QLocalSocket();
    if (socket->state() == QLocalSocket::ConnectedState)
        return true;

    // Each round begins with a sleep of some milliseconds, so a socket that is not there yet is
    // tried again without spinning. At least one attempt is made, even with msecs 0.
    for (;;) {
        randomSleep();
        if (socket->state() != QLocalSocket::ConnectingState)
            socket->connectToServer(socketPath(), QIODevice::ReadWrite);
        if (socket->state() == QLocalSocket::ConnectingState)
            socket->waitForConnected(remaining(msecs, time));
        if (socket->state() == QLocalSocket::ConnectedState) {
            if (writeConfirmedMessage(remaining(msecs, time), initMessage(connectionType)))
                return true;
            // A primary whose places are all taken gives a new connection the
            // place of the one idle the longest, which may be this one: another
            // connection, while the time lasts.
            if (!closedByPrimary())
                return false;
            // Returns the socket to its unconnected state, from which the next round can call
            // connectToServer() again.
            socket->abort();
        }
        if (time.elapsed() >= msecs)
            return false;
    }
}

// The fields stand in the order in which readInitMessageBody() takes them out. The name takes 4
// bytes of length and 44 characters, the type 1, the instance number 4 and the checksum 2, which
// makes 55 bytes; the checksum covers the 53 before it.
QByteArray SingleApplicationPrivate::initMessage(ConnectionType connectionType) const
{
    QByteArray initMsg;
    QDataStream writeStream(&initMsg, QIODevice::WriteOnly);
    writeStream.setVersion(kStreamVersion);
    writeStream << blockServerName.toLatin1();
    writeStream << static_cast<quint8>(connectionType);
    writeStream << instanceNumber;
    const quint16 checksum = qChecksum(initMsg.constData(), static_cast<uint>(initMsg.length()));
    writeStream << checksum;
    return initMsg;
}

bool SingleApplicationPrivate::deliverMessage(int msecs, const QByteArray& msg)
{
    QElapsedTimer time;
    time.start();
    for (;;) {
        // A connection kept from an earlier message is used again without a new init message:
        // after a body the primary waits for the next header.
        if (!connectToPrimary(remaining(msecs, time), MessageSend))
            return false;
        // One bound for the whole hand-over: what the connection took is gone
        // from the message's time, so a client that answers the connection
        // late and then hangs is given up on within msecs, not twice that.
        if (writeConfirmedMessage(remaining(msecs, time), msg))
            return true;
        // Closed before the primary took it (never after: the primary
        // acknowledges a message before it acts on it), so it goes again.
        if (!closedByPrimary() || time.elapsed() >= msecs)
            return false;
        socket->abort();
    }
}

// Tells a broken connection from a silent one. After silence the primary may still take what was
// sent, so sending it again could deliver it twice; only a broken connection is worth another try.
bool SingleApplicationPrivate::closedByPrimary() const
{
    return socket && socket->state() != QLocalSocket::ConnectedState;
}

// Sends two frames, the length as 8 bytes and then the message. The length is acknowledged first,
// so a primary that refuses it closes the connection before any of the body is sent. Both waits
// share the one limit of msecs.
bool SingleApplicationPrivate::writeConfirmedMessage(int msecs, const QByteArray& msg)
{
    QElapsedTimer time;
    time.start();
    QByteArray header;
    QDataStream headerStream(&header, QIODevice::WriteOnly);
    headerStream.setVersion(kStreamVersion);
    headerStream << static_cast<quint64>(msg.size());
    if (!writeConfirmedFrame(remaining(msecs, time), header))
        return false;
    return writeConfirmedFrame(remaining(msecs, time), msg);
}

bool SingleApplicationPrivate::writeConfirmedFrame(int msecs, const QByteArray& msg)
{
    socket->write(msg);
    socket->flush();
    // Fails on the timeout and also, sooner, when the primary closes the connection; callers tell
    // the two apart with closedByPrimary().
    if (socket->waitForReadyRead(msecs)) {
        // One frame is answered by one byte, so taking exactly one keeps the next wait from ending
        // on an old answer.
        socket->read(1);
        return true;
    }
    return false;
}

void SingleApplicationPrivate::writeAck(QLocalSocket* sock)
{
    // Out at once: what the receiver of the message does next must not hold it back.
    sock->putChar(kAck);
    sock->flush();
}

void SingleApplicationPrivate::readMessageHeader(QLocalSocket* sock, ConnectionStage nextStage)
{
    if (!connectionMap.contains(sock))
        return;
    // An incomplete header is left in the socket's buffer, and the next readyRead tries again.
    if (sock->bytesAvailable() < static_cast<qint64>(sizeof(quint64)))
        return;
    QDataStream headerStream(sock->read(sizeof(quint64)));
    headerStream.setVersion(kStreamVersion);
    quint64 msgLen = 0;
    headerStream >> msgLen;
    // Nothing a peer announces is buffered beyond what a launch can need.
    const quint64 limit = nextStage == InitBody ? kMaxInitBytes : kMaxMessageBytes;
    if (msgLen > limit) {
        dropConnection(sock, "announced length over the limit");
        return;
    }
    // Stage and length are stored before the acknowledgement, because the peer sends its next
    // frame as soon as it has that.
    ConnectionInfo& info = connectionMap[sock];
    info.stage = nextStage;
    info.msgLen = msgLen;
    touch(sock);
    writeAck(sock);
}

void SingleApplicationPrivate::dropConnection(QLocalSocket* sock, const char* why)
{
    if (!warnings || warnings->take())
        qCWarning(lcSingleApp) << "SingleApplication: connection closed:" << why;
    // Taken out of the map before abort(), so that handlers running while the socket closes find
    // no entry and deliver nothing from it.
    connectionMap.remove(sock);
    sock->abort();
    // Deleted later, not here: this can be called from a signal of the socket itself or of the
    // timer it owns, and both are still in use then.
    sock->deleteLater();
}

// Marks progress in two ways: a running number, by which makeRoom() compares connections without a
// clock, and a restart of the idle timer. It must be called only for a connection in the map,
// since the [] would add an entry for any other.
void SingleApplicationPrivate::touch(QLocalSocket* sock)
{
    connectionMap[sock].lastFrame = ++frames;
    if (auto* idle = sock->findChild<QTimer*>())
        idle->start();
}

void SingleApplicationPrivate::makeRoom()
{
    // The connection that has completed no frame for the longest time: a
    // launch in progress completes one every few milliseconds.
    QLocalSocket* idlest = nullptr;
    // Begins with the largest 64-bit value, so that any real number is below it. With last frames
    // 12, 7 and 30, the connection with 7 is dropped.
    quint64 last = ~quint64(0);
    for (auto it = connectionMap.cbegin(); it != connectionMap.cend(); ++it) {
        if (it.value().lastFrame < last) {
            last = it.value().lastFrame;
            idlest = it.key();
        }
    }
    if (idlest)
        dropConnection(idlest, "its place went to a new connection");
}

// With 55 bytes announced and 40 there, this is false and the bytes stay buffered until more
// arrive. It is also false for a connection already dropped, so callers may use the map entry
// after a true result.
bool SingleApplicationPrivate::isFrameComplete(QLocalSocket* sock)
{
    if (!connectionMap.contains(sock))
        return false;
    // Compared unsigned: a peer may announce any 64-bit length.
    return static_cast<quint64>(sock->bytesAvailable()) >= connectionMap[sock].msgLen;
}

void SingleApplicationPrivate::readInitMessageBody(QLocalSocket* sock)
{
    if (!isFrameComplete(sock))
        return;
    const QByteArray msgBytes = sock->read(static_cast<qint64>(connectionMap[sock].msgLen));
    QDataStream readStream(msgBytes);
    readStream.setVersion(kStreamVersion);

    QByteArray latin1Name;
    readStream >> latin1Name;
    quint8 connTypeValue = NoType;
    readStream >> connTypeValue;
    quint32 instanceId = 0;
    readStream >> instanceId;
    quint16 msgChecksum = 0;
    readStream >> msgChecksum;

    const int nul = latin1Name.indexOf('\0');
    const QString receivedName = QString::fromLatin1(nul >= 0 ? latin1Name.left(nul) : latin1Name);
    // The sender's checksum is the last 2 bytes and does not cover itself: of 55 bytes the first
    // 53 are summed. The size test keeps the subtraction from going below zero.
    const quint16 actualChecksum =
        msgBytes.size() >= 2 ? qChecksum(msgBytes.constData(), static_cast<uint>(msgBytes.size() - 2)) : 0;
    // The stream status is Ok only when the message was long enough for all four fields. The name
    // must be this primary's own, so a process of another build or scope is refused.
    const bool valid = readStream.status() == QDataStream::Ok && receivedName == blockServerName
                       && msgChecksum == actualChecksum && msgBytes.size() >= 2;
    if (!valid) {
        // close() sets off the aboutToClose handler; the stage is still InitBody at that point, so
        // nothing left in the buffer is passed on as a message.
        sock->close();
        return;
    }

    ConnectionInfo& info = connectionMap[sock];
    info.instanceId = instanceId;
    info.stage = MessageHeader;
    touch(sock);
    const auto connectionType = static_cast<ConnectionType>(connTypeValue);
    // MessageSend and unknown types fall through: they are acknowledged like the others, but a
    // connection made just to send a message does not count as a started instance.
    if (connectionType == NewLaunch
        || (connectionType == SecondaryLaunch && options.testFlag(SingleApplication::NotifySecondary)))
        emit q_ptr->instanceStarted();
    writeAck(sock);
}

void SingleApplicationPrivate::slotConnectionEstablished()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* nextConnSocket = server->nextPendingConnection())
        acceptConnection(nextConnSocket);
}

void SingleApplicationPrivate::acceptConnection(QLocalSocket* nextConnSocket)
{
    // Bounded: a flood of connections can neither take every descriptor nor
    // keep a launch out by holding every place.
    if (connectionMap.size() >= kMaxConnections)
        makeRoom();
    connectionMap.insert(nextConnSocket, ConnectionInfo());
    // What exceeds this stays with the system and holds the peer back. The buffer must not be
    // smaller than the longest length readMessageHeader() accepts, or such a frame could never be
    // complete.
    nextConnSocket->setReadBufferSize(kMaxMessageBytes);
    // A child of the socket, so it ends with it, and touch() finds it by that kinship. This is why
    // touch() is called only after the timer exists; that call also starts it.
    auto* idle = new QTimer(nextConnSocket);
    idle->setSingleShot(true);
    idle->setInterval(idleMs);
    QObject::connect(idle, &QTimer::timeout, this,
                     [nextConnSocket, this]() { dropConnection(nextConnSocket, "no complete frame in time"); });
    touch(nextConnSocket);

    // aboutToClose comes while the buffer can still be read, which lets a complete last message be
    // delivered even if the peer has gone.
    QObject::connect(nextConnSocket, &QLocalSocket::aboutToClose, this, [nextConnSocket, this]() {
        const ConnectionInfo info = connectionMap.value(nextConnSocket);
        slotClientConnectionClosed(nextConnSocket, info.instanceId);
    });
    QObject::connect(nextConnSocket, &QLocalSocket::disconnected, nextConnSocket, &QLocalSocket::deleteLater);
    // The socket is already being destroyed here, so the pointer serves only as the key to remove.
    QObject::connect(nextConnSocket, &QLocalSocket::destroyed, this,
                     [nextConnSocket, this]() { connectionMap.remove(nextConnSocket); });
    QObject::connect(nextConnSocket, &QLocalSocket::readyRead, this, [nextConnSocket, this]() {
        // Handlers emit signals to the application, and a receiver may run an event loop in which
        // the socket is deleted; the QPointer then turns null and ends the loop.
        QPointer<QLocalSocket> alive(nextConnSocket);
        // Frames that arrived together are read one after the other.
        qint64 before = -1;
        while (alive && connectionMap.contains(nextConnSocket) && alive->bytesAvailable() > 0
               && alive->bytesAvailable() != before) {
            // A round that consumes nothing has met an incomplete frame, and the loop ends until
            // more bytes come. An 8-byte header and a 55-byte body that arrive together give 63,
            // then 55, then 0.
            before = alive->bytesAvailable();
            // A copy and not a reference, because the handlers below can remove the entry from the
            // map.
            const ConnectionInfo info = connectionMap.value(nextConnSocket);
            switch (info.stage) {
            case InitHeader:
                readMessageHeader(nextConnSocket, InitBody);
                break;
            case InitBody:
                readInitMessageBody(nextConnSocket);
                break;
            case MessageHeader:
                readMessageHeader(nextConnSocket, MessageBody);
                break;
            case MessageBody:
                slotDataAvailable(nextConnSocket, info.instanceId);
                break;
            default:
                return;
            }
        }
    });
}

void SingleApplicationPrivate::slotDataAvailable(QLocalSocket* dataSocket, quint32 instanceId)
{
    if (!isFrameComplete(dataSocket))
        return;
    const QByteArray message = dataSocket->read(static_cast<qint64>(connectionMap[dataSocket].msgLen));
    // Acknowledged before the signal, so the sender's short timeout does not depend on how long
    // the receiver works.
    writeAck(dataSocket);
    // Back to waiting for a header, so one connection can carry several messages in turn.
    connectionMap[dataSocket].stage = MessageHeader;
    touch(dataSocket);
    // Comes last: the receiver may do anything, even let the connection be deleted, and nothing
    // here touches the socket afterwards.
    emit q_ptr->receivedMessage(instanceId, message);
}

void SingleApplicationPrivate::slotClientConnectionClosed(QLocalSocket* closedSocket, quint32 instanceId)
{
    // Only a message body is delivered: bytes of an unchecked init message are
    // never passed on as a message.
    if (connectionMap.value(closedSocket).stage == MessageBody && closedSocket->bytesAvailable() > 0)
        slotDataAvailable(closedSocket, instanceId);
}

void SingleApplicationPrivate::randomSleep()
{
    // The upper bound is exclusive, so the sleep lasts 8 to 17 ms. It spreads processes started at
    // the same moment and paces the loops that retry the lock and the connection.
    QThread::msleep(QRandomGenerator::global()->bounded(8u, 18u));
}

void SingleApplicationPrivate::addAppData(const QString& data)
{
    // The list is hashed in the order of the calls, so processes that should share a block must
    // add the same data in the same order.
    appDataList.push_back(data);
}

QStringList SingleApplicationPrivate::appData() const
{
    return appDataList;
}
