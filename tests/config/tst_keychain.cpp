/*
 * Checks that secrets written through one credential store can be read and deleted through the
 * keychain itself, and that a password in an old config file moves there. The set-up points the
 * process at a data directory inside the private keyring's home, then starts the service, which
 * all three tests share. Each test makes its claim through a newly built store, so an answer held
 * in another store's memory cannot pass for a kept one. Each also ends with its entry gone.
 */
#include "privatekeyring.h"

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
    PrivateKeyring m_keyring;

private slots:
    void initTestCase()
    {
        qputenv("ZR_DATA_DIR", (m_keyring.home() + "/data").toUtf8());
        const QString why = m_keyring.start();
        // An empty string means the service started; otherwise the text is the reason, and a skip
        // here skips every test of the class.
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
    }

    void cleanupTestCase() { m_keyring.stop(); }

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
        // Again a new store, so NotFound shows that the removal reached the keychain and not just
        // the first store's cache.
        KeychainCredentialStore third(QStringLiteral("zandoril-test"));
        QCOMPARE(third.read("QuorVella/password", value), CredentialStore::Result::NotFound);
    }

    void changesWithoutWaiting()
    {
        KeychainCredentialStore store(QStringLiteral("zandoril-test"));
        QObject context;
        QList<bool> answers;
        store.writeAsync("QuorVella/async", "fedcba9876543210", &context, [&answers](bool ok) { answers << ok; });
        // Runs the event loop until the answer is in; comparing the whole list checks the value
        // and the number of answers together.
        QTRY_COMPARE_WITH_TIMEOUT(answers, QList<bool>{true}, 10000);
        QString value;
        KeychainCredentialStore other(QStringLiteral("zandoril-test"));
        QCOMPARE(other.read("QuorVella/async", value), CredentialStore::Result::Ok);
        QCOMPARE(value, QString("fedcba9876543210"));
        // The store's own cache knows the new value at once.
        QCOMPARE(store.read("QuorVella/async", value), CredentialStore::Result::Ok);
        store.removeAsync("QuorVella/async", &context, [&answers](bool ok) { answers << ok; });
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QTRY_COMPARE_WITH_TIMEOUT(answers, (QList<bool>{true, true}), 10000);
        KeychainCredentialStore third(QStringLiteral("zandoril-test"));
        QCOMPARE(third.read("QuorVella/async", value), CredentialStore::Result::NotFound);
    }

    void configMigratesIntoKeychain()
    {
        // The default store of the process is the keychain one.
        const QString hash = QCryptographicHash::hash("legacy", QCryptographicHash::Sha1).toHex();
        const QString ini = m_keyring.home() + "/data/config.ini";
        QDir().mkpath(m_keyring.home() + "/data");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Group and key together give QuorVella/password, the name the entry is read under below.
        f.write("[QuorVella]\naccount=dave\npassword=" + hash.toLatin1() + "\n");
        f.close();
        // Built only after the file is written and closed, so it finds the old password there.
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
        // A null password drops the kept one. Nothing is waited for before the next read, so the
        // entry must be gone when this call returns.
        config.saveAccount("dave", QString());
        KeychainCredentialStore after;
        QCOMPARE(after.read("QuorVella/password", value), CredentialStore::Result::NotFound);
    }
};

QTEST_MAIN(TstKeychain)
#include "tst_keychain.moc"
