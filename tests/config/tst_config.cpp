/*
 * Drives CConfig on a throwaway folder and checks both what its getters return and what ends up in
 * config.ini. The init slot points ZR_DATA_DIR at the folder and installs an in-memory credential
 * store before a test builds its first CConfig, since both are process-wide state the stores pick
 * up. Tests then plant a file or an odd entry at the settings name, act through one or more
 * stores, and compare the getters, the raw file text, the permissions and the credential store.
 * Text is read back by a small parser here rather than through CConfig, so a mistake shared by its
 * reader and writer would still show. Cleanup detaches the credential store before freeing it.
 */
#include "plantedfifo.h"

#include "models/user/cconfig.h"
#include "utils/memorycredentialstore.h"
#include "utils/utils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

#include <sys/stat.h>

// Every test runs on a fresh data folder and a fresh in-memory keychain.
class TstConfig : public QObject {
    Q_OBJECT

private:
    // Owns the folder named by ZR_DATA_DIR; resetting it deletes the folder with all a test left
    // inside.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owned here, while CredentialStore is handed only the raw pointer, so the pointer has to be
    // withdrawn before this is reset.
    std::unique_ptr<MemoryCredentialStore> m_store;

    // Built from the temporary folder and not from CConfig::filePath(), so the tests do not depend
    // on the path logic they check.
    QString iniPath() const { return m_dir->path() + "/config.ini"; }

    // Gives the raw bytes on disk, past any values a store still holds in memory, which is why
    // callers usually sync first. A file that cannot be opened reads as empty.
    QByteArray fileText() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Value of key in [group] as the file holds it ("<missing>" when absent).
    QString fileValue(const QString& group, const QString& key) const
    {
        // Empty until the first header, so a key standing before any [group] matches only an empty
        // group name.
        QString current;
        const QList<QByteArray> lines = fileText().split('\n');
        for (const QByteArray& raw : lines) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith('[') && line.endsWith(']')) {
                current = line.mid(1, line.size() - 2);
                continue;
            }
            // Splits at the first "=" only, so a value that itself ends in "==" stays whole. Lines
            // without "=" give -1 and lines with an empty name give 0, and both are passed over.
            const int eq = line.indexOf('=');
            if (eq > 0 && current == group && line.left(eq) == key) {
                QString value = line.mid(eq + 1);
                // The settings layer quotes values holding "=" and the like.
                if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                    value = value.mid(1, value.size() - 2);
                // The first match wins if a key stands twice in a group.
                return value;
            }
        }
        // Differs from an empty string on purpose: a key present with no value returns "", and
        // tests for a removed secret need to tell the two apart.
        return QStringLiteral("<missing>");
    }

    // Replaces the whole file. The text is flushed when f closes on return, so a CConfig built
    // afterwards sees all of it. A failed open is recorded as a test failure but returns only from
    // this helper.
    void writeIni(const QByteArray& text)
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // The form in which passwords are expected back from the store: 40 lower-case hex digits over
    // the local 8-bit encoding of the text.
    static QString sha1Lower(const QString& text)
    {
        return QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Sha1).toHex();
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so rows share
    // nothing through the folder or the credential store.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("ZR_DATA_DIR", m_dir->path().toUtf8());
        // Clears what the calling shell or an earlier serviceSettings row set; otherwise the
        // built-in defaults could not be tested.
        qunsetenv("ZR_SERVICE_URL");
        qunsetenv("ZR_SERVICE_WSURL");
        m_store = std::make_unique<MemoryCredentialStore>();
        CredentialStore::setInstance(m_store.get());
    }
    void cleanup()
    {
        // Withdrawn first, so that CredentialStore is not left holding a pointer to a freed
        // object.
        CredentialStore::setInstance(nullptr);
        m_store.reset();
        m_dir.reset();
    }

    void firstStartWritesModeAndKey()
    {
        QVERIFY(!QFile::exists(iniPath()));
        {
            CConfig config;
            QCOMPARE(CConfig::filePath(), Utils::getAppDataPath() + "config.ini");
            QCOMPARE(config.appMode(), 2);
            const QString key = config.deviceUUID();
            QVERIFY2(QRegularExpression("^[0-9a-f]{32}$").match(key).hasMatch(), qPrintable(key));
            // The file is read directly below, so pending values have to be written out before
            // that.
            config.sync();
            QCOMPARE(fileValue("Environment", "App"), QString("2"));
            QCOMPARE(fileValue("Environment", "DeviceUUID"), key);
            // Made once: a second store on the same file gives the same key.
            CConfig other;
            QCOMPARE(other.deviceUUID(), key);
        }
        // Qt reports the current user's rights in a second set of bits, 0x0700, beside the
        // owner's, 0x7000. The mask drops them and keeps owner, group and others: a 0600 file of
        // our own reads as 0x6600, and 0x6600 & 0x7077 is 0x6000, read and write for the owner
        // alone.
        QCOMPARE(QFile::permissions(iniPath()) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Plays two installations in one test by running the fixture's cleanup and init by hand in the
    // middle.
    void deviceKeyIsRandomPerInstallation()
    {
        QString first;
        {
            // Scoped so that the first store is gone before its folder and credential store are
            // taken away.
            CConfig config;
            first = config.deviceUUID();
        }
        cleanup();
        init();
        CConfig config;
        QVERIFY(config.deviceUUID() != first);
    }

    void existingFileNarrowedToOwner()
    {
        writeIni("[Environment]\nApp=1\n");
        // Mode 0644, which the group and others can read, so the check below passes only if the
        // store itself narrowed the file.
        QVERIFY(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        CConfig config;
        config.setAppLanguage("en");
        config.sync();
        QCOMPARE(QFile::permissions(iniPath()) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Narrowing must not cost the contents: App=1 was in the file before and would read as 2
        // had the file been started anew.
        QCOMPARE(config.appMode(), 1);
    }

    void settingsNameTakenBySomethingElse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("aside"); // where what held the name goes ("": nowhere, it went as a name)
        QTest::newRow("an empty folder") << "folder" << "config.ini.aside-1";
        QTest::newRow("a folder holding a file") << "full folder" << "config.ini.aside-1";
        QTest::newRow("a link to a file elsewhere") << "link" << "";
    }

    // Something other than the client's own file holds the settings file's
    // name: as with the database, a folder is set aside whole under a new
    // name, a link goes as a name (what it names stays as it was), and the
    // settings are saved in a fresh file of the client's own.
    void settingsNameTakenBySomethingElse()
    {
        QFETCH(QString, kind);
        QFETCH(QString, aside);
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString other = elsewhere.filePath("other.ini");
        if (kind == "link") {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Environment]\nApp=1\n");
            f.close();
            // Creates a symbolic link at the settings name that points to the other file.
            QVERIFY(QFile::link(other, iniPath()));
        } else {
            // Makes a folder named config.ini, so no file can be opened for writing under that
            // name until it has been moved.
            QVERIFY(QDir().mkpath(iniPath()));
            if (kind == "full folder") {
                QFile f(iniPath() + "/kept.txt");
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("someone's");
            }
        }
        {
            // The store ends with this block, so the checks below look at what it left on disk.
            CConfig config;
            config.setAppLanguage("zh_CN");
            config.sync();
            QCOMPARE(config.appLanguage(), QString("zh_CN"));
        }
        // isFile() follows links and would be true for a link to a regular file as well, hence the
        // separate isSymLink() check.
        QVERIFY(QFileInfo(iniPath()).isFile());
        QVERIFY(!QFileInfo(iniPath()).isSymLink());
        QCOMPARE(fileValue("Environment", "Lang"), QString("zh_CN"));
        QCOMPARE(QFile::permissions(iniPath()) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Had the save gone through the link, the other file would now hold Lang=zh_CN. Its bytes
        // must be exactly those written above.
        if (kind == "link") {
            QFile f(other);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("[Environment]\nApp=1\n"));
        } else {
            QVERIFY(QFileInfo(m_dir->filePath(aside)).isDir());
            if (kind == "full folder") {
                QFile f(m_dir->filePath(aside) + "/kept.txt");
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), QByteArray("someone's"));
            }
        }
    }

    void thumbLimitsReadOnlyTheOwnFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a file elsewhere") << "link";
        // A hard link is a regular file to every type check; only its link count, 2 instead of 1,
        // sets it apart. This row therefore needs a different test in the code than the symbolic
        // link does.
        QTest::newRow("a second name of a file elsewhere") << "hard link";
        // Opening a FIFO for reading blocks until a writer comes, so a plain open would hang the
        // caller instead of failing.
        QTest::newRow("a FIFO") << "fifo";
    }

    // The thumbnail limits are read afresh off the file, on the cache's
    // thread: something other than the client's own file at its name gives
    // the defaults at once, and nothing it names is read or changed.
    void thumbLimitsReadOnlyTheOwnFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString other = elsewhere.filePath("other.ini");
        // These limits are what a read that followed the planted name would give back: 20000 and
        // 30000 in place of the defaults.
        const QByteArray otherText = "[Environment]\nThumbMaxBytes=20000\nThumbCacheMaxBytes=30000\n";
        {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(otherText) == otherText.size());
        }
        PlantedEntry entry(kind, other, iniPath(), 5000);
        QVERIFY(entry.made());

        // Both are static calls with no CConfig alive, so the answer comes from the file alone and
        // not from values a store loaded earlier.
        QCOMPARE(CConfig::thumbMaxBytes(), CConfig::kDefaultThumbMaxBytes);
        QCOMPARE(CConfig::thumbCacheMaxBytes(), CConfig::kDefaultThumbCacheMaxBytes);

        QVERIFY2(!entry.waitedOn(), "the read waited on a FIFO");
        QFile o(other);
        QVERIFY(o.open(QIODevice::ReadOnly));
        // Byte for byte the same, so the reads neither rewrote the file nor added a key to it.
        QCOMPARE(o.readAll(), otherText);
    }

    void plantedWhileRunningLosesNoValue_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a file elsewhere") << "link";
        QTest::newRow("a second name of a file elsewhere") << "hard link";
        QTest::newRow("a FIFO") << "fifo";
    }

    // While the client runs, something else takes config.ini's name: the next
    // change is saved with every value the store holds, in a file of the
    // client's own, and what was planted (or what it names) is left as it was.
    void plantedWhileRunningLosesNoValue()
    {
        QFETCH(QString, kind);
        // Values in two groups, of which the test changes none itself. They can be in the saved
        // file only if the store carries them over from memory, as the original file is removed
        // below.
        writeIni("[Environment]\nApp=1\nDeviceUUID=0123456789abcdef0123456789abcdef\nDownPath=/home/u/Downloads\n"
                 "TestServiceUrl=127.0.0.1:4000\n[QuorVella]\naccount=13800000000\n");
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString other = elsewhere.filePath("other.ini");
        const QByteArray otherText = "[Environment]\nLang=de\n";
        {
            QFile f(other);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(otherText) == otherText.size());
        }
        CConfig config;
        // Shows that the store has loaded the file before the file is taken away.
        QCOMPARE(config.account(), QString("13800000000"));
        // Frees the name: neither a link nor a FIFO can be created where an entry already exists.
        QVERIFY(QFile::remove(iniPath()));
        PlantedEntry entry(kind, other, iniPath(), 5000);
        QVERIFY(entry.made());

        // No sync() follows, so the setter itself has to bring the file to disk before it returns.
        config.setAppLanguage("zh_CN");

        QVERIFY2(!entry.waitedOn(), "the save waited on a FIFO");
        struct stat st {};
        // lstat() does not follow links, so S_ISREG rules out the symbolic link and the FIFO, and
        // a link count of 1 rules out the second name of the other file.
        QVERIFY(::lstat(QFile::encodeName(iniPath()).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
                st.st_nlink == 1);
        const QSettings saved(iniPath(), QSettings::IniFormat);
        QCOMPARE(saved.value("Environment/App").toInt(), 1);
        QCOMPARE(saved.value("Environment/DeviceUUID").toString(), QString("0123456789abcdef0123456789abcdef"));
        QCOMPARE(saved.value("Environment/DownPath").toString(), QString("/home/u/Downloads"));
        QCOMPARE(saved.value("Environment/TestServiceUrl").toString(), QString("127.0.0.1:4000"));
        QCOMPARE(saved.value("QuorVella/account").toString(), QString("13800000000"));
        // The other file says "de", so this also shows that its values were not merged in.
        QCOMPARE(saved.value("Environment/Lang").toString(), QString("zh_CN"));
        QFile o(other);
        QVERIFY(o.open(QIODevice::ReadOnly));
        QCOMPARE(o.readAll(), otherText);
    }

    void swappedDataFolderRedirectsNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("a change saved") << "save";
        QTest::newRow("a store made afterwards") << "new store";
        QTest::newRow("a fresh read off the store") << "thumb read";
    }

    // Once the client started, the data folder is renamed away and a link to
    // another folder takes its name: the settings are still read from and
    // saved into the folder the client holds, and nothing reaches the other.
    void swappedDataFolderRedirectsNothing()
    {
        QFETCH(QString, operation);
        // A subfolder is used because the test renames the data folder, and m_dir itself has to
        // stay in place to be cleaned up.
        const QString data = m_dir->filePath("data");
        const QString away = data + ".away";
        const QString other = m_dir->filePath("other");
        const QByteArray otherText = "[Environment]\nLang=de\nThumbMaxBytes=20000\n";
        QVERIFY(QDir().mkpath(other));
        {
            QFile f(other + "/config.ini");
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(otherText) == otherText.size());
        }
        // Overrides what init() set and must come before the first CConfig, which would otherwise
        // settle on m_dir. The next init() sets the variable again.
        qputenv("ZR_DATA_DIR", data.toUtf8());
        QVERIFY(QDir().mkpath(data));
        {
            QFile f(data + "/config.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Environment]\nLang=en\nThumbMaxBytes=1000\n");
        }
        CConfig config;
        // Confirms that the client has taken up the real folder before the swap; a first use after
        // the swap would be a different case.
        QCOMPARE(config.appLanguage(), QString("en"));
        QVERIFY(QDir().rename(data, away));
        // From here on the path in ZR_DATA_DIR leads to the other folder. Code that resolves it
        // anew would read Lang=de and a limit of 20000, while code that keeps to the held folder
        // reads "en" and 1000.
        QVERIFY(QFile::link(other, data));

        QString expectLang = "en";
        if (operation == "save") {
            config.setAppLanguage("zh_CN");
            expectLang = "zh_CN";
        } else if (operation == "new store") {
            // Built after the swap, yet it must find the held folder and not look the name up
            // again. The menu type is set so that this store has something to save as well.
            CConfig later;
            QCOMPARE(later.appLanguage(), QString("en"));
            later.setMenuType("list");
        } else {
            QCOMPARE(CConfig::thumbMaxBytes(), qint64(1000));
        }

        // Hidden and system entries are listed too, so a lock or temporary file left in the other
        // folder would fail the test just as a settings file would.
        QCOMPARE(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"config.ini"});
        QFile o(other + "/config.ini");
        QVERIFY(o.open(QIODevice::ReadOnly));
        QCOMPARE(o.readAll(), otherText);
        // Read under the folder's new name. Only the "save" row changed the language, so the other
        // two still expect "en".
        QCOMPARE(QSettings(away + "/config.ini", QSettings::IniFormat).value("Environment/Lang").toString(),
                 expectLang);
        // Removes only the link, not the folder it points to.
        QVERIFY(QFile::remove(data));
    }

    // The rows fix the rule for App: whatever does not read as a nonzero number becomes 2, while a
    // nonzero one is kept even if it is neither 1 nor 2, as 3 shows.
    void appMode_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("after");
        QTest::newRow("test set stays") << QByteArray("1") << 1 << "1";
        QTest::newRow("zero becomes 2") << QByteArray("0") << 2 << "2";
        QTest::newRow("text becomes 2") << QByteArray("abc") << 2 << "2";
        QTest::newRow("other value kept") << QByteArray("3") << 3 << "3";
        QTest::newRow("empty becomes 2") << QByteArray("") << 2 << "2";
    }
    void appMode()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, mode);
        QFETCH(QString, after);
        writeIni("[Environment]\nApp=" + stored + "\n");
        CConfig config;
        QCOMPARE(config.appMode(), mode);
        config.sync();
        // The corrected mode has to be written back and not just returned: a stored 0 must leave
        // "2" in the file.
        QCOMPARE(fileValue("Environment", "App"), after);
    }

    // Each row names the group and key expected on disk, so renaming one in the store, which would
    // lose users' existing settings, fails here.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("Lang") << "Environment" << "Lang" << "zh_CN";
        QTest::newRow("DownPath") << "Environment" << "DownPath" << "/home/u/Downloads";
        QTest::newRow("DefaultPath") << "Environment" << "DefaultPath" << "2";
        QTest::newRow("Check") << "Environment" << "Check" << "30";
        QTest::newRow("DeviceUUID") << "Environment" << "DeviceUUID" << "0123abcd";
        QTest::newRow("FileSort") << "QuorVella" << "FileSort" << "name";
        // Ends in "==", which the settings layer writes in quotes, so this row also relies on
        // fileValue() taking them off.
        QTest::newRow("NewTips") << "QuorVella" << "NewTips" << "eyJhIjp0cnVlfQ==";
        QTest::newRow("IsReadLocalCountInfo") << "QuorVella" << "IsReadLocalCountInfo" << "true";
        QTest::newRow("lastIp") << "QuorVella" << "lastIp" << "192.168.1.9";
        QTest::newRow("lastDevId") << "QuorVella" << "lastDevId" << "dev42";
    }
    // Sets and reads one value through its own accessors, then looks for it in the file. A row
    // whose key has no branch leaves back empty and fails the first comparison.
    void roundTrip()
    {
        QFETCH(QString, group);
        QFETCH(QString, key);
        QFETCH(QString, value);
        CConfig config;
        QString back;
        if (key == "Lang") {
            config.setAppLanguage(value);
            back = config.appLanguage();
        } else if (key == "DownPath") {
            config.setDownloadPath(value);
            back = config.downloadPath();
        } else if (key == "DefaultPath") {
            config.setDefaultPath(value.toInt());
            back = QString::number(config.defaultPath());
        } else if (key == "Check") {
            config.setCheckInterval(value.toInt());
            back = QString::number(config.checkInterval());
        } else if (key == "DeviceUUID") {
            config.setDeviceUUID(value);
            back = config.deviceUUID();
        } else if (key == "FileSort") {
            config.setFileSort(value);
            back = config.fileSort();
        } else if (key == "NewTips") {
            config.setNewTips(value);
            back = config.NewTips();
        } else if (key == "IsReadLocalCountInfo") {
            config.setIsReadLocalAcountInfo(true);
            back = config.isReadLocalAcountInfo() ? "true" : "false";
        } else if (key == "lastIp") {
            // One call stores address and device id together. The other argument is filler, and
            // the lastDevId row checks that half.
            config.saveLastDevice(value, "other");
            back = config.lastIp();
        } else if (key == "lastDevId") {
            config.saveLastDevice("10.0.0.1", value);
            back = config.lastDevId();
        }
        QCOMPARE(back, value);
        config.sync();
        QCOMPARE(fileValue(group, key), value);
    }

    // Numbers fall back to 0 both for unreadable text, as with DefaultPath, and for an absent key,
    // as with Check; absent texts read as empty and the flag as false.
    void missingValuesReadEmpty()
    {
        writeIni("[Environment]\nDefaultPath=notanumber\n");
        CConfig config;
        QCOMPARE(config.defaultPath(), 0);
        QCOMPARE(config.checkInterval(), 0);
        QCOMPARE(config.appLanguage(), QString());
        QCOMPARE(config.downloadPath(), QString());
        QVERIFY(!config.isReadLocalAcountInfo());
        QCOMPARE(config.MenuType(), QString());
        QCOMPARE(config.account(), QString());
        QCOMPARE(config.passwordShow(), QString());
    }

    void menuTypeStoredAsBase64()
    {
        // Non-ASCII letters, a space and "=" are all characters an INI file may escape or quote;
        // base64 leaves only plain ASCII in the file.
        const QString menu = QString::fromUtf8("列表 view=grid");
        CConfig config;
        config.setMenuType(menu);
        QCOMPARE(config.MenuType(), menu);
        config.sync();
        const QString stored = fileValue("QuorVella", "MenuType");
        QVERIFY2(QRegularExpression("^[A-Za-z0-9+/=]+$").match(stored).hasMatch(), qPrintable(stored));
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(stored.toLatin1())), menu);
    }

    // Two stores open at once on the same file must see each other's changes straight away, with
    // no sync() in between, and this goes for the remembered password too.
    void storesShareValues()
    {
        CConfig app;
        CConfig login;
        app.setAppLanguage("en");
        QCOMPARE(login.appLanguage(), QString("en"));
        login.saveAccount("user@example.com", "secret1");
        QCOMPARE(app.account(), QString("user@example.com"));
        QCOMPARE(app.passwordFull(), sha1Lower("secret1"));
    }

    void savingAccount()
    {
        CConfig config;
        // An account without a password is remembered by name alone, with no placeholder to
        // suggest a stored one.
        config.saveAccount("alice", QString());
        QCOMPARE(config.account(), QString("alice"));
        QCOMPARE(config.passwordShow(), QString());
        QCOMPARE(config.passwordFull(), QString());

        config.saveAccount("alice", "pa55word");
        const QString hash = sha1Lower("pa55word");
        QCOMPARE(hash.size(), 40);
        QCOMPARE(config.passwordFull(), hash);
        // The placeholder tells nothing about the secret.
        const QString shown = config.passwordShow();
        QCOMPARE(shown, CConfig::kPasswordPlaceholder);
        // The text shown in the form must not be a piece of the hash, or displaying it would give
        // part of the hash away.
        QVERIFY(!hash.contains(shown));

        // The form sends its placeholder back unchanged: the hash stays.
        config.saveAccount("alice", shown);
        QCOMPARE(config.passwordFull(), hash);
        // The first characters of the hash are just another password now.
        config.saveAccount("alice", hash.left(6));
        QCOMPARE(config.passwordFull(), sha1Lower(hash.left(6)));
        config.saveAccount("alice", "other");
        QCOMPARE(config.passwordFull(), sha1Lower("other"));
        // Clearing the password forgets it.
        config.saveAccount("alice", QString());
        QCOMPARE(config.passwordFull(), QString());
        // The entry has to be gone from the credential store, not kept with an empty value.
        QVERIFY(!m_store->contains("QuorVella/password"));

        config.saveAccount("alice", "pa55word");
        config.sync();
        const QByteArray text = fileText();
        // Searches the whole text, so the hash is caught under any key or group, not just under
        // "password".
        QVERIFY2(!text.contains(hash.toLatin1()), text.constData());
        QCOMPARE(fileValue("QuorVella", "password"), QString("<missing>"));
        QCOMPARE(fileValue("QuorVella", "account"), QString("alice"));
    }

    void savingWithoutWaiting_data()
    {
        QTest::addColumn<bool>("keychain");
        QTest::addColumn<QString>("before");   // the password remembered before, "" for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");    // the password remembered after, "" for none
        QTest::addColumn<bool>("kept");
        QTest::newRow("a new password") << true << "" << "pa55word" << "pa55word" << true;
        QTest::newRow("the placeholder keeps what is remembered")
            << true << "old" << CConfig::kPasswordPlaceholder << "old" << true;
        QTest::newRow("an empty password forgets") << true << "old" << "" << "" << true;
        QTest::newRow("no keychain keeps nothing") << false << "" << "pa55word" << "" << false;
    }
    void savingWithoutWaiting()
    {
        QFETCH(bool, keychain);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, kept);
        CConfig config;
        if (!before.isEmpty())
            config.saveAccount("alice", before);
        // Switched only after the earlier password was saved, so that a row could have something
        // remembered and then lose the keychain.
        m_store->setAvailable(keychain);
        QObject context;
        int answers = 0;
        QString hash;
        // Starts as the opposite of the expected answer, so the comparison below cannot pass
        // unless the callback has set it.
        bool keptAnswer = !kept;
        config.saveAccountAsync("bob", typed, &context, [&](QString h, bool k) {
            ++answers;
            hash = h;
            keptAnswer = k;
        });
        // The account is there at once; the keychain's answer comes later.
        QCOMPARE(config.account(), QString("bob"));
        // The callback must not run inside the call itself, even when the answer is already known,
        // as with no keychain. QTRY_COMPARE then runs the event loop until it arrives.
        QCOMPARE(answers, 0);
        QTRY_COMPARE(answers, 1);
        QCOMPARE(keptAnswer, kept);
        QCOMPARE(hash, after.isEmpty() ? QString() : sha1Lower(after));
        // Brought back so that the next line can see what was really stored and not just an
        // unavailable keychain.
        m_store->setAvailable(true);
        // With a keychain, the stored hash must equal the one the callback reported. Without one,
        // whatever was remembered before must be untouched, which for the last row is nothing.
        QCOMPARE(config.passwordFull(), keychain ? hash : (before.isEmpty() ? QString() : sha1Lower(before)));
        config.sync();
        QVERIFY(!fileText().contains(sha1Lower(typed).toLatin1()));
    }

    void loginModeRoundTrip()
    {
        CConfig config;
        QCOMPARE(config.loginMode(), int(CConfig::LoginByQrCode));
        config.setLoginMode(CConfig::LoginByPassword);
        // A temporary second store does the reading, so the mode must have gone beyond the object
        // it was set on.
        QCOMPARE(CConfig().loginMode(), int(CConfig::LoginByPassword));
        config.setLoginMode(7);   // anything else is the QR code
        QCOMPARE(CConfig().loginMode(), int(CConfig::LoginByQrCode));
    }

    // With no keychain the account name is still kept, but the password is dropped rather than
    // falling back to the file.
    void noKeychainRemembersNothing()
    {
        m_store->setAvailable(false);
        CConfig config;
        QVERIFY(!config.canRememberPassword());
        config.saveAccount("bob", "hunter2");
        QCOMPARE(config.account(), QString("bob"));
        QCOMPARE(config.passwordShow(), QString());
        QCOMPARE(config.passwordFull(), QString());
        config.sync();
        QVERIFY(!fileText().contains(sha1Lower("hunter2").toLatin1()));
    }

    void oldPasswordMigrates_data()
    {
        QTest::addColumn<bool>("keychain");
        QTest::newRow("keychain answers") << true;
        QTest::newRow("no keychain") << false;
    }
    void oldPasswordMigrates()
    {
        QFETCH(bool, keychain);
        const QString hash = sha1Lower("legacy");
        // The older layout, with the password's hash standing in the settings file itself.
        writeIni("[Environment]\nApp=1\n\n[QuorVella]\naccount=carol\npassword=" + hash.toLatin1() + "\n");
        m_store->setAvailable(keychain);
        CConfig config;
        // The file has lost the secret at once, whatever the keychain said.
        QCOMPARE(fileValue("QuorVella", "password"), QString("<missing>"));
        QVERIFY(!fileText().contains(hash.toLatin1()));
        QCOMPARE(config.account(), QString("carol"));
        QCOMPARE(config.appMode(), 1);
        // Without a keychain the old password is given up, since the file may not keep it and
        // there is nowhere else to put it.
        QCOMPARE(config.passwordFull(), keychain ? hash : QString());
        QCOMPARE(config.passwordShow(), keychain ? CConfig::kPasswordPlaceholder : QString());
        m_store->setAvailable(true);
        // False in the "no keychain" row even now that the store answers again, so the hash was
        // not held back for a later try.
        QCOMPARE(m_store->contains("QuorVella/password"), keychain);
        // A second store finds nothing left to move and keeps the migrated value.
        CConfig again;
        QCOMPARE(again.passwordFull(), keychain ? hash : QString());
    }

    // The rows fix the order in which an address is chosen: a stored value first, then for the
    // test set (mode 1) the environment, then the built-in default. Mode 2 passes over the
    // environment.
    void serviceSettings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QByteArray>("envUrl");
        QTest::addColumn<QByteArray>("envWs");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("ws");
        QTest::newRow("prod defaults") << QByteArray() << QByteArray() << QByteArray() << 2
                                       << QString(CConfig::kDefaultProdServiceUrl)
                                       << QString(CConfig::kDefaultProdServiceWsUrl);
        QTest::newRow("test defaults") << QByteArray() << QByteArray() << QByteArray() << 1
                                       << QString(CConfig::kDefaultTestServiceUrl)
                                       << QString(CConfig::kDefaultTestServiceWsUrl);
        QTest::newRow("env for test set") << QByteArray() << QByteArray("127.0.0.1:4431")
                                          << QByteArray("https://127.0.0.1:4431/push") << 1 << "127.0.0.1:4431"
                                          << "https://127.0.0.1:4431/push";
        QTest::newRow("env ignored for prod") << QByteArray() << QByteArray("127.0.0.1:4431")
                                              << QByteArray("https://127.0.0.1:4431/push") << 2
                                              << QString(CConfig::kDefaultProdServiceUrl)
                                              << QString(CConfig::kDefaultProdServiceWsUrl);
        QTest::newRow("stored beats env")
            << QByteArray("TestServiceUrl=10.1.1.1:80\nTestServiceWsUrl=ws://10.1.1.1:81/ws\n")
            << QByteArray("127.0.0.1:4431") << QByteArray("https://127.0.0.1:4431/push") << 1 << "10.1.1.1:80"
            << "ws://10.1.1.1:81/ws";
        QTest::newRow("stored prod") << QByteArray("ServiceUrl=svc.example:8443\nServiceWsUrl=ws://svc.example/ws\n")
                                     << QByteArray() << QByteArray() << 2 << "svc.example:8443"
                                     << "ws://svc.example/ws";
    }
    void serviceSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QByteArray, envUrl);
        QFETCH(QByteArray, envWs);
        QFETCH(int, mode);
        QFETCH(QString, url);
        QFETCH(QString, ws);
        // Rows with an empty ini leave just the group header, so the file exists but has no
        // address in it.
        writeIni("[Environment]\n" + ini);
        if (!envUrl.isEmpty())
            qputenv("ZR_SERVICE_URL", envUrl);
        if (!envWs.isEmpty())
            qputenv("ZR_SERVICE_WSURL", envWs);
        CConfig config;
        // The mode is passed in, so the result does not hang on the App value, which these files
        // do not set.
        QCOMPARE(config.serviceUrl(mode), url);
        QCOMPARE(config.serviceWsUrl(mode), ws);
    }

    void appIdAndKey()
    {
        {
            // Scoped so that the store is gone before cleanup() deletes its folder.
            CConfig config;
            QCOMPARE(config.appId(), QString(CConfig::kDefaultAppId));
            QCOMPARE(config.appKey(), QString(CConfig::kDefaultAppKey));
            // The built-in id and key are 32 upper-case hex digits, unlike the generated device
            // key, which is lower-case.
            QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(config.appId()).hasMatch());
            QVERIFY(QRegularExpression("^[0-9A-F]{32}$").match(config.appKey()).hasMatch());
        }
        cleanup();
        init();
        writeIni("[Environment]\nAppId=AAAA\nAppKey=BBBB\n");
        CConfig config;
        // Stored values replace the defaults just as they stand; four letters are accepted
        // although the defaults have 32 digits.
        QCOMPARE(config.appId(), QString("AAAA"));
        QCOMPARE(config.appKey(), QString("BBBB"));
    }
};

// Supplies main() with an application object, which the waiting checks need to have queued
// callbacks delivered.
QTEST_MAIN(TstConfig)
#include "tst_config.moc"
