#pragma once

#include "singleapplication.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QStringList>

class QLocalServer;
class QLocalSocket;
class QSharedMemory;

// The instance block in shared memory: 152 bytes, native byte order.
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
    static const int kBlockSize = 152;
    static const int kInconsistentMs = 5000;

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
    void startPrimary();
    void startSecondary();
    bool connectToPrimary(int msecs, ConnectionType connectionType);
    bool writeConfirmedMessage(int msecs, const QByteArray& msg);
    bool writeConfirmedFrame(int msecs, const QByteArray& msg);
    void writeAck(QLocalSocket* sock);
    void readMessageHeader(QLocalSocket* sock, ConnectionStage nextStage);
    bool isFrameComplete(QLocalSocket* sock);
    void readInitMessageBody(QLocalSocket* sock);
    static void randomSleep();
    void addAppData(const QString& data);
    QStringList appData() const;

    SingleApplication* q_ptr;
    QSharedMemory* memory = nullptr;
    QLocalSocket* socket = nullptr;
    QLocalServer* server = nullptr;
    quint32 instanceNumber = 0;
    QString blockServerName;
    SingleApplication::Options options;
    QMap<QLocalSocket*, ConnectionInfo> connectionMap;
    QStringList appDataList;

    static SingleApplication::Clock clock;

public slots:
    void slotConnectionEstablished();
    void slotDataAvailable(QLocalSocket* dataSocket, quint32 instanceId);
    void slotClientConnectionClosed(QLocalSocket* closedSocket, quint32 instanceId);
};
