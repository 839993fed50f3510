#include "utils/keychaincredentialstore.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>

#include <memory>

// A keychain whose service is still starting, as on a desktop session that
// starts it on first use: a private session bus starts the secret service on
// demand, and the "service" it starts never takes its name. The store's read
// must neither hold the thread nor turn the event loop under its caller.
class TstKeychainWait : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_bus;

    bool writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            QSKIP("dbus-daemon is not installed");
        QVERIFY(QDir(m_home.path()).mkpath("bus") && QDir(m_home.path()).mkpath("services"));
        // Never registers; gone by itself after a while, whatever becomes of the bus.
        const QByteArray exec = "Exec=/usr/bin/timeout 30 /usr/bin/tail -f /dev/null\n";
        for (const char* name : {"org.freedesktop.secrets", "org.kde.kwalletd5", "org.kde.kwalletd"})
            QVERIFY(writeFile(m_home.path() + "/services/" + name + ".service",
                              QByteArray("[D-BUS Service]\nName=") + name + "\n" + exec));
        QVERIFY(writeFile(
            m_home.path() + "/bus.conf",
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig>\n  <type>session</type>\n"
            "  <listen>unix:dir=" + QFile::encodeName(m_home.path() + "/bus") + "</listen>\n"
            "  <servicedir>" + QFile::encodeName(m_home.path() + "/services") + "</servicedir>\n"
            "  <auth>EXTERNAL</auth>\n  <limit name=\"service_start_timeout\">60000</limit>\n"
            "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n"));
        m_bus = std::make_unique<QProcess>();
        m_bus->start("dbus-daemon", {"--config-file=" + m_home.path() + "/bus.conf", "--nofork", "--print-address=1"});
        if (!m_bus->waitForStarted(5000))
            QSKIP("the session bus cannot start");
        QTRY_VERIFY_WITH_TIMEOUT(m_bus->canReadLine() || m_bus->state() != QProcess::Running, 10000);
        const QByteArray address = m_bus->readLine().trimmed();
        if (address.isEmpty())
            QSKIP("the session bus gave no address");
        // Before anything in this process touches the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qputenv("HOME", m_home.path().toUtf8());
    }

    void cleanupTestCase()
    {
        // The keychain thread must not see its bus go.
        KeychainHome::end();
        if (m_bus) {
            m_bus->terminate();
            if (!m_bus->waitForFinished(5000))
                m_bus->kill();
            m_bus->waitForFinished(5000);
        }
    }

    void startingKeychainNeverHoldsTheCaller()
    {
        KeychainCredentialStore store(QStringLiteral("zandoril-test"), 1000);
        // Runs at the next turn of any event loop, a local one included.
        bool turned = false;
        QTimer::singleShot(0, this, [&turned] { turned = true; });
        int answers = 0;
        CredentialStore::Result result = CredentialStore::Result::Ok;
        QString secret = QStringLiteral("unset");
        QObject context;
        store.readAsync(QStringLiteral("QuorVella/password"), &context,
                        [&](CredentialStore::Result r, const QString& s) {
                            ++answers;
                            result = r;
                            secret = s;
                        });
        QVERIFY2(!turned, "the read turned the event loop under its caller");
        QCOMPARE(answers, 0);
        // No answer within the store's limit: no keychain, reported once.
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 15000);
        QCOMPARE(result, CredentialStore::Result::Failed);
        QVERIFY(secret.isEmpty());
        // What is known now answers later calls at once.
        QVERIFY(!store.isAvailable());
        QString again;
        QCOMPARE(store.read(QStringLiteral("QuorVella/password"), again), CredentialStore::Result::Failed);
        QCOMPARE(answers, 1);
    }

    // A write the keychain never answers (one waiting on a prompt no one sees)
    // holds nobody either, and ends as not kept.
    void unansweredWriteNeverHoldsTheCaller()
    {
        KeychainCredentialStore store(QStringLiteral("zandoril-test"), 1000);
        bool turned = false;
        QTimer::singleShot(0, this, [&turned] { turned = true; });
        QList<bool> answers;
        QObject context;
        store.writeAsync(QStringLiteral("QuorVella/password"), QStringLiteral("0123"), &context,
                         [&answers](bool ok) { answers << ok; });
        QVERIFY2(!turned, "the write turned the event loop under its caller");
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{false}, 15000);
        QVERIFY(!store.isAvailable());
        // A later change is answered at once, as not kept.
        store.removeAsync(QStringLiteral("QuorVella/password"), &context, [&answers](bool ok) { answers << ok; });
        QTRY_COMPARE(answers, (QList<bool>{false, false}));
    }
};

QTEST_MAIN(TstKeychainWait)
#include "tst_keychainwait.moc"
