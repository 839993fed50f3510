// What the tests of the single-instance guard share: the frames a peer
// speaks to a running instance, a scripted running instance, and the client
// run as a process of its own.
#pragma once

#include "clientenv.h"
#include "devicesimfixture.h"

#include "storages/singleapp/singleapplicationprivate.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QtTest>

#include <memory>

#include <signal.h>

namespace singleapptest {

const int kWaitMs = 15000;
// A client's start, up to its window, on a loaded machine.
const int kStartMs = 30000;

const QByteArray kClientConfig("[Environment]\nApp=1\n");

// The client with its own data and runtime folders, against the test server.
class ClientRun {
public:
    // over: variables set over the client's environment (QT_QPA_PLATFORM=xcb
    // puts its windows on the test's display).
    ClientRun(const DeviceSimFixture& sim, const IsolatedClientEnv& env, const QStringList& args = QStringList(),
              const QProcessEnvironment& over = QProcessEnvironment())
    {
        QProcessEnvironment environment = env.environment(sim.cloudHost(), sim.wsUrl());
        for (const QString& name : over.keys())
            environment.insert(name, over.value(name));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(ZR_CLIENT_PATH), args);
    }
    ~ClientRun()
    {
        if (process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
            process.kill();
            process.waitForFinished(kWaitMs);
        }
    }
    bool said(const char* text)
    {
        log += process.readAll();
        return log.contains(text);
    }

    QProcess process;
    QByteArray log;
};

inline QByteArray initBody(const QString& name, quint8 type, quint32 instanceId, bool breakChecksum)
{
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    stream << name.toLatin1() << type << instanceId;
    quint16 checksum = qChecksum(body.constData(), static_cast<uint>(body.size()));
    if (breakChecksum)
        checksum ^= 1;
    stream << checksum;
    return body;
}

inline QByteArray header(quint64 length)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_6);
    stream << length;
    return bytes;
}

// Writes one frame and waits for the primary's acknowledgement byte.
inline bool confirmedFrame(QLocalSocket& socket, const QByteArray& frame)
{
    socket.write(frame);
    socket.flush();
    if (!socket.waitForReadyRead(kWaitMs))
        return false;
    return socket.read(1) == "\n";
}

// A connection to the primary that has passed its init message.
inline bool openChecked(QLocalSocket& socket, const QString& path, const QString& name)
{
    socket.connectToServer(path);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    const QByteArray body = initBody(name, SingleApplicationPrivate::MessageSend, 7, false);
    return confirmedFrame(socket, header(body.size())) && confirmedFrame(socket, body);
}

// Writes bytes the primary must refuse: it hangs up without an acknowledgement.
inline bool hungUpOn(QLocalSocket& socket, const QByteArray& bytes)
{
    socket.write(bytes);
    socket.flush();
    const bool closed = socket.waitForDisconnected(kWaitMs) || socket.state() == QLocalSocket::UnconnectedState;
    return closed && socket.readAll().isEmpty();
}

inline QString clientSocket(const IsolatedClientEnv& env)
{
    const QStringList sockets = QDir(env.runtimeDir()).entryList(QStringList{"*.socket"}, QDir::System);
    return sockets.size() == 1 ? env.runtimeDir() + "/" + sockets.first() : QString();
}

inline QByteArray clientLog(const IsolatedClientEnv& env)
{
    QByteArray all;
    for (const QFileInfo& info : QDir(env.dataDir() + "/logs").entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

// Plays a running primary on the socket: acknowledges every frame, but closes
// the first `dropFirst` connections when their init message arrives, without
// an acknowledgement. Records the messages that arrive. lateMs: the first frame
// of each connection is acknowledged that late (a busy client); holdMessages:
// the frames after the init message are taken and never acknowledged (a
// client that hangs once it has taken the connection).
class ScriptedPrimary {
public:
    ScriptedPrimary(const QString& path, int dropFirst, int lateMs = 0, bool holdMessages = false)
        : m_dropFirst(dropFirst)
        , m_lateMs(lateMs)
        , m_holdMessages(holdMessages)
    {
        QLocalServer::removeServer(path);
        m_server.listen(path);
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                const int number = ++connections;
                auto frames = std::make_shared<int>(0);
                auto length = std::make_shared<quint64>(0);
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [=] {
                    for (;;) {
                        const bool inHeader = *frames % 2 == 0;
                        const qint64 need = inHeader ? 8 : qint64(*length);
                        if (socket->bytesAvailable() < need || (need == 0 && !inHeader))
                            return;
                        const QByteArray frame = socket->read(need);
                        if (inHeader) {
                            QDataStream stream(frame);
                            stream >> *length;
                        } else if (*frames == 1 && number <= m_dropFirst) {
                            socket->abort();
                            return;
                        } else if (*frames > 1) {
                            messages << frame;
                        }
                        ++*frames;
                        if (m_holdMessages && *frames > 2)
                            continue;
                        if (*frames == 1 && m_lateMs > 0) {
                            QTimer::singleShot(m_lateMs, socket, [socket] {
                                socket->write("\n");
                                socket->flush();
                            });
                            continue;
                        }
                        socket->write("\n");
                        socket->flush();
                    }
                });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool isListening() const { return m_server.isListening(); }

    int connections = 0;
    QList<QByteArray> messages;

private:
    QLocalServer m_server;
    int m_dropFirst;
    int m_lateMs;
    bool m_holdMessages;
};

} // namespace singleapptest
