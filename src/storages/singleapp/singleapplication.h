#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>

class SingleApplicationPrivate;

// The application class of the client: one primary process per build and user.
// While it is constructed it elects the process primary or secondary through an
// instance block that every process of the same build and user opens; the
// primary serves a local socket on which later processes hand it messages
// (their command lines). Block and socket live in the user's private runtime
// folder, so no other local user can take them first; when they cannot be
// used, the process runs on as a primary of its own and logs why.
// A widgets application rather than a plain GUI one: on Linux desktops the
// tray icon and its menu are drawn through Qt Widgets.
class SingleApplication : public QApplication {
    Q_OBJECT
public:
    enum Mode {
        ScopeUser = 1 << 0,
        ScopeSystem = 1 << 1,
        NotifySecondary = 1 << 2,
        IgnoreVersion = 1 << 3,
        IgnorePath = 1 << 4,
    };
    Q_DECLARE_FLAGS(Options, Mode)

    // Returns in a primary or an allowed secondary; otherwise the process ends
    // here (0 after notifying the primary, 1 when the primary did not answer).
    SingleApplication(int& argc, char** argv, bool allowSecondary = false, Options options = ScopeUser,
                      int timeout = 1000, const QString& userData = QString());
    ~SingleApplication() override;

    // Takes SIGTERM and SIGINT from now on, before anything else is made: a
    // request that comes while the client starts waits and takes the same
    // quit road as a later one. Called first thing in main(); a primary takes
    // them in any case. False when the signals could not be taken.
    static bool catchQuitSignals();

    // Runs the event loop. A quit requested (SIGTERM, SIGINT) before it ran is
    // taken as soon as it runs.
    int exec();

    bool isPrimary() const;
    bool isSecondary() const;
    quint32 instanceId() const;
    qint64 primaryPid() const;
    QString primaryUser() const;
    QString currentUser() const;
    QStringList userData() const;

    // Secondary only: hands message to the primary; true when the connection
    // and both frames of the message were acknowledged within timeout ms, all
    // together. A connection the primary closes before it took the message is
    // made again while the timeout lasts. False at once in the primary.
    bool sendMessage(const QByteArray& message, int timeout = 100);

    // Milliseconds of a monotonic clock; the election measures how long the
    // block has stayed inconsistent with it. Null restores the system clock.
    using Clock = qint64 (*)();
    static void setClock(Clock clock);
    // How long a connection to the primary may go without completing a frame
    // before the primary closes it (5000 ms unless set).
    static void setIdleTimeout(int msecs);

signals:
    void instanceStarted();
    void receivedMessage(quint32 instanceId, QByteArray message);
    // The primary was asked to end (SIGTERM or SIGINT): the receiver takes the
    // normal quit road. Unconnected, the event loop simply ends; a second
    // request ends it whatever the receiver does.
    void quitRequested(int signalNumber);

private:
    void runUnguarded(const QString& why);

    SingleApplicationPrivate* d_ptr;
    friend class SingleApplicationPrivate;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SingleApplication::Options)
