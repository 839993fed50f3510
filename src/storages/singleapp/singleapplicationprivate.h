#pragma once

#include "singleapplication.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QStringList>

class InstanceBlock;
class LogBudget;
class QLocalServer;
class QLocalSocket;
class QSocketNotifier;
class QTimer;

// The instance block: 152 bytes, native byte order.
struct InstancesInfo {
    quint8 primary;
    quint32 secondary;
    qint64 primaryPid;
    char primaryUser[128];
    quint16 checksum;
};

struct ConnectionInfo {
    quint64 msgLen = 0;
    quint32 instanceId = 0;
    quint8 stage = 0;
    // When the connection last completed a frame, in the order of the
    // primary's connections (a larger number is more recent).
    quint64 lastFrame = 0;
};

class SingleApplicationPrivate : public QObject {
    Q_OBJECT
public:
    enum ConnectionType : quint8 {
        NoType = 0,
        NewLaunch = 1,
        SecondaryLaunch = 2,
        MessageSend = 3,
    };
    enum ConnectionStage : quint8 {
        InitHeader = 0,
        InitBody = 1,
        MessageHeader = 2,
        MessageBody = 3,
    };
    static constexpr int kBlockSize = 152;
    static constexpr int kInconsistentMs = 5000;
    // Another process holds the block's lock for a few reads and writes only.
    static constexpr int kLockWaitMs = 10000;
    // What one peer may announce: an init message carries a 44-character name
    // and 11 bytes more; a message is a command line.
    static constexpr int kMaxInitBytes = 1024;
    static constexpr int kMaxMessageBytes = 64 * 1024;
    // Connections served at once: a new one takes the place of the one that
    // has completed no frame for the longest time.
    static constexpr int kMaxConnections = 16;
    static constexpr int kIdleMs = 5000;
    // Warnings about peers' connections: at most this many each window.
    static constexpr int kWarningsPerWindow = 10;
    static constexpr int kWarningWindowMs = 10000;
    // A server that stopped listening (a failed accept closes it) listens again.
    static constexpr int kListenRetryMs = 2000;

    explicit SingleApplicationPrivate(SingleApplication* q);
    ~SingleApplicationPrivate() override;

    // The name of the block, the local server and the identity check for this
    // process under the given options and user data.
    static QString blockServerNameFor(SingleApplication::Options options, const QStringList& appData);
    static QString getUsername();
    static quint16 blockChecksumOf(const InstancesInfo* info);
    static qint64 now();

    void genBlockServerName();
    void initializeMemoryBlock();
    quint16 blockChecksum() const;
    QString socketPath() const;
    void startPrimary();
    void startSecondary();
    bool connectToPrimary(int msecs, ConnectionType connectionType);
    // sendMessage's road: msg as a confirmed message on a connection of type
    // MessageSend, on a new connection while msecs last if the primary closed
    // one before it took msg; msecs bounds the whole road.
    bool deliverMessage(int msecs, const QByteArray& msg);
    QByteArray initMessage(ConnectionType connectionType) const;
    // The last frame went unacknowledged because the primary closed the connection.
    bool closedByPrimary() const;
    bool writeConfirmedMessage(int msecs, const QByteArray& msg);
    bool writeConfirmedFrame(int msecs, const QByteArray& msg);
    void writeAck(QLocalSocket* sock);
    void readMessageHeader(QLocalSocket* sock, ConnectionStage nextStage);
    bool isFrameComplete(QLocalSocket* sock);
    void readInitMessageBody(QLocalSocket* sock);
    static void randomSleep();
    void addAppData(const QString& data);
    QStringList appData() const;
    // SIGTERM and SIGINT become quitRequested on the GUI thread.
    void watchQuitSignals();
    // A secondary ends by the default action of a quit signal, also of one
    // that came while it was starting.
    static void releaseQuitSignals();
    void takeQuitRequest(int signalNumber);

    SingleApplication* q_ptr;
    InstanceBlock* memory = nullptr;
    QLocalSocket* socket = nullptr;
    QLocalServer* server = nullptr;
    quint32 instanceNumber = 0;
    QString blockServerName;
    SingleApplication::Options options;
    QMap<QLocalSocket*, ConnectionInfo> connectionMap;
    QStringList appDataList;
    // The private runtime folder that holds block and socket.
    QString folder;
    bool primary = false;
    QTimer* listenWatch = nullptr;
    QSocketNotifier* quitNotifier = nullptr;
    int quitRequests = 0;
    // Whether the application's event loop runs, and a quit request that came
    // before it did (its signal number).
    bool looping = false;
    int pendingQuitSignal = 0;
    quint64 frames = 0;
    LogBudget* warnings = nullptr;

    static SingleApplication::Clock clock;
    static int idleMs;

public slots:
    void slotConnectionEstablished();
    void slotDataAvailable(QLocalSocket* dataSocket, quint32 instanceId);
    void slotClientConnectionClosed(QLocalSocket* closedSocket, quint32 instanceId);

private:
    void acceptConnection(QLocalSocket* sock);
    bool listen();
    void dropConnection(QLocalSocket* sock, const char* why);
    // A frame of the connection was complete: it is in use.
    void touch(QLocalSocket* sock);
    void makeRoom();
    void onQuitSignal();
};
