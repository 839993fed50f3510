#include "models/user/cconfig.h"
#include "utils/keychaincredentialstore.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

// The keychain road against a real secret service: a private session bus with
// gnome-keyring-daemon, both children of this test. Skipped where they cannot start.
class TstKeychain : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;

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

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("ZR_DATA_DIR", (m_home.path() + "/data").toUtf8());
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()
            || QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
            QSKIP("dbus-daemon or gnome-keyring-daemon is not installed");

        // A bus of our own without service activation: nothing but the daemon
        // started below may answer for the secret service (an activated one
        // would run with the real home folder).
        QDir(m_home.path()).mkpath("bus");
        QFile busConfig(m_home.path() + "/bus.conf");
        QVERIFY(busConfig.open(QIODevice::WriteOnly));
        busConfig.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                        "<busconfig>\n  <type>session</type>\n  <listen>unix:dir=" + QFile::encodeName(m_home.path() + "/bus")
                        + "</listen>\n  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n    <allow eavesdrop=\"true\"/>\n"
                          "    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n");
        busConfig.close();
        m_bus = std::make_unique<QProcess>();
        m_bus->start("dbus-daemon", {"--config-file=" + busConfig.fileName(), "--nofork", "--print-address=1"});
        if (!m_bus->waitForStarted(5000))
            QSKIP("the session bus cannot start");
        QByteArray address;
        QTRY_VERIFY_WITH_TIMEOUT(m_bus->canReadLine() || m_bus->state() != QProcess::Running, 10000);
        address = m_bus->readLine().trimmed();
        if (address.isEmpty())
            QSKIP("the session bus gave no address");
        // Set before anything in this process touches the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        QDir(m_home.path()).mkpath("run");
        QFile::setPermissions(m_home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(address));
        env.insert("HOME", m_home.path());
        env.insert("XDG_RUNTIME_DIR", m_home.path() + "/run");
        env.insert("XDG_DATA_HOME", m_home.path() + "/share");
        m_keyring = std::make_unique<QProcess>();
        m_keyring->setProcessEnvironment(env);
        m_keyring->start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        if (!m_keyring->waitForStarted(5000))
            QSKIP("gnome-keyring-daemon cannot start");
        m_keyring->write("zr-test-keyring");
        m_keyring->closeWriteChannel();

        // The daemon is ready once it keeps a secret (its login collection is
        // made a moment after the bus name appears). Polled like QTRY_VERIFY,
        // but a daemon that never gets there skips instead of failing.
        bool ready = false;
        QElapsedTimer waited;
        waited.start();
        while (!ready && waited.elapsed() < 15000 && m_keyring->state() == QProcess::Running) {
            KeychainCredentialStore probe(QStringLiteral("zandoril-test"), 2000);
            ready = probe.write(QStringLiteral("ready-probe"), QStringLiteral("1"))
                && probe.remove(QStringLiteral("ready-probe"));
            if (!ready)
                QTest::qWait(50);
        }
        if (!ready)
            QSKIP("no secret service answered");
    }

    void cleanupTestCase()
    {
        stop(m_keyring);
        stop(m_bus);
    }

    void storeRoundTrip()
    {
        KeychainCredentialStore store(QStringLiteral("zandoril-test"));
        QVERIFY(store.isAvailable());
        QString value;
        QCOMPARE(store.read("QuorVella/password", value), CredentialStore::Result::NotFound);
        QVERIFY(store.write("QuorVella/password", "0123456789abcdef"));
        // A second store reads from the keychain, not from the first one's cache.
        KeychainCredentialStore other(QStringLiteral("zandoril-test"));
        QCOMPARE(other.read("QuorVella/password", value), CredentialStore::Result::Ok);
        QCOMPARE(value, QString("0123456789abcdef"));
        QVERIFY(store.remove("QuorVella/password"));
        KeychainCredentialStore third(QStringLiteral("zandoril-test"));
        QCOMPARE(third.read("QuorVella/password", value), CredentialStore::Result::NotFound);
    }

    void changesWithoutWaiting()
    {
        KeychainCredentialStore store(QStringLiteral("zandoril-test"));
        QObject context;
        QList<bool> answers;
        store.writeAsync("QuorVella/async", "fedcba9876543210", &context, [&answers](bool ok) { answers << ok; });
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{true}, 10000);
        QString value;
        KeychainCredentialStore other(QStringLiteral("zandoril-test"));
        QCOMPARE(other.read("QuorVella/async", value), CredentialStore::Result::Ok);
        QCOMPARE(value, QString("fedcba9876543210"));
        // The store's own cache knows the new value at once.
        QCOMPARE(store.read("QuorVella/async", value), CredentialStore::Result::Ok);
        store.removeAsync("QuorVella/async", &context, [&answers](bool ok) { answers << ok; });
        QTRY_COMPARE_WITH_TIMEOUT(answers, (QList<bool>{true, true}), 10000);
        KeychainCredentialStore third(QStringLiteral("zandoril-test"));
        QCOMPARE(third.read("QuorVella/async", value), CredentialStore::Result::NotFound);
    }

    void configMigratesIntoKeychain()
    {
        // The default store of the process is the keychain one.
        const QString hash = QCryptographicHash::hash("legacy", QCryptographicHash::Sha1).toHex();
        const QString ini = m_home.path() + "/data/config.ini";
        QDir().mkpath(m_home.path() + "/data");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[QuorVella]\naccount=dave\npassword=" + hash.toLatin1() + "\n");
        f.close();
        CConfig config;
        QVERIFY(config.canRememberPassword());
        QCOMPARE(config.passwordFull(), hash);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains(hash.toLatin1()));
        f.close();
        KeychainCredentialStore fresh;
        QString value;
        QCOMPARE(fresh.read("QuorVella/password", value), CredentialStore::Result::Ok);
        QCOMPARE(value, hash);
        config.saveAccount("dave", QString());
        KeychainCredentialStore after;
        QCOMPARE(after.read("QuorVella/password", value), CredentialStore::Result::NotFound);
    }
};

QTEST_MAIN(TstKeychain)
#include "tst_keychain.moc"
