#pragma once

// The environment of a client process that a test starts: its own data folder
// and its own private runtime folder, where the single-instance guard keeps its
// block and socket. A client of the same build that a user (or another test)
// has open is then never taken for the running instance.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>

// Points the application object of this test process at the test device
// server's test service set, with dataDir as its data folder.
inline void useTestServices(const QString& dataDir, const QString& serviceHost, const QString& wsUrl)
{
    qputenv("ZR_DATA_DIR", dataDir.toUtf8());
    qputenv("ZR_SERVICE_URL", serviceHost.toUtf8());
    qputenv("ZR_SERVICE_WSURL", wsUrl.toUtf8());
}

class IsolatedClientEnv {
public:
    // config: the config.ini the client starts with.
    explicit IsolatedClientEnv(const QByteArray& config = QByteArray())
    {
        if (!m_root.isValid() || !QDir(m_root.path()).mkpath(QStringLiteral("data"))
            || !QDir(m_root.path()).mkpath(QStringLiteral("run")))
            return;
        // The runtime folder must be this user's alone, as the guard checks.
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!config.isEmpty()) {
            QFile ini(QDir(dataDir()).filePath(QStringLiteral("config.ini")));
            if (!ini.open(QIODevice::WriteOnly) || ini.write(config) != config.size())
                return;
        }
        m_ready = true;
    }

    bool isReady() const { return m_ready; }
    QString dataDir() const { return m_root.filePath(QStringLiteral("data")); }
    QString runtimeDir() const { return m_root.filePath(QStringLiteral("run")); }

    // The system environment with the two folders, offscreen, and the test set
    // of services pointed at serviceHost / wsUrl when given.
    QProcessEnvironment environment(const QString& serviceHost = QString(), const QString& wsUrl = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZR_DATA_DIR"), dataDir());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        if (!serviceHost.isEmpty())
            env.insert(QStringLiteral("ZR_SERVICE_URL"), serviceHost);
        if (!wsUrl.isEmpty())
            env.insert(QStringLiteral("ZR_SERVICE_WSURL"), wsUrl);
        return env;
    }

private:
    QTemporaryDir m_root;
    bool m_ready = false;
};
