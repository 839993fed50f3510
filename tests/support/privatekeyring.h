#pragma once

// A real secret service for one test process: a private session bus with
// gnome-keyring-daemon, both children of the test, in a folder of their own.
// start() points this process at the bus; it must run before anything here
// touches the session bus. Where they cannot start, start() says why and the
// test skips.

#include "utils/keychaincredentialstore.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

class PrivateKeyring {
public:
    ~PrivateKeyring() { stop(); }

    // Empty when the keychain keeps secrets; otherwise why it cannot.
    QString start()
    {
        if (!m_home.isValid())
            return QStringLiteral("no temporary folder");
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()
            || QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
            return QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed");

        // A bus of our own without service activation: nothing but the daemon
        // started below may answer for the secret service (an activated one
        // would run with the real home folder).
        QDir(m_home.path()).mkpath("bus");
        QFile busConfig(m_home.path() + "/bus.conf");
        if (!busConfig.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the bus configuration");
        busConfig.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                        "<busconfig>\n  <type>session</type>\n  <listen>unix:dir="
                        + QFile::encodeName(m_home.path() + "/bus")
                        + "</listen>\n  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n    <allow eavesdrop=\"true\"/>\n"
                          "    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
        busConfig.close();
        m_bus = std::make_unique<QProcess>();
        m_bus->start("dbus-daemon", {"--config-file=" + busConfig.fileName(), "--nofork", "--print-address=1"});
        if (!m_bus->waitForStarted(5000))
            return QStringLiteral("the session bus cannot start");
        if (!QTest::qWaitFor([this] { return m_bus->canReadLine() || m_bus->state() != QProcess::Running; }, 10000))
            return QStringLiteral("the session bus gave no address in time");
        const QByteArray address = m_bus->readLine().trimmed();
        if (address.isEmpty())
            return QStringLiteral("the session bus gave no address");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QDir(m_home.path()).mkpath("run");
        QFile::setPermissions(m_home.path() + "/run",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(address));
        env.insert("HOME", m_home.path());
        env.insert("XDG_RUNTIME_DIR", m_home.path() + "/run");
        env.insert("XDG_DATA_HOME", m_home.path() + "/share");
        m_keyring = std::make_unique<QProcess>();
        m_keyring->setProcessEnvironment(env);
        m_keyring->start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        if (!m_keyring->waitForStarted(5000))
            return QStringLiteral("gnome-keyring-daemon cannot start");
        m_keyring->write("zr-test-keyring");
        m_keyring->closeWriteChannel();

        // The daemon is ready once it keeps a secret (its login collection is
        // made a moment after the bus name appears). A daemon that never gets
        // there makes the test skip, not fail.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 15000 && m_keyring->state() == QProcess::Running) {
            KeychainCredentialStore probe(QStringLiteral("zandoril-test"), 2000);
            if (probe.write(QStringLiteral("ready-probe"), QStringLiteral("1"))
                && probe.remove(QStringLiteral("ready-probe")))
                return QString();
            QTest::qWait(50);
        }
        return QStringLiteral("no secret service answered");
    }

    // Ends this process's keychain thread first: it must not see its bus go.
    void stop()
    {
        KeychainHome::end();
        stop(m_keyring);
        stop(m_bus);
    }

    QString home() const { return m_home.path(); }

private:
    static void stop(std::unique_ptr<QProcess>& process)
    {
        if (!process)
            return;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
        process.reset();
    }

    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
};
