#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

class QSettings;

// The settings store over "config.ini" in the application-data folder. Every
// accessor opens its group, reads or writes one key and closes the group, so
// all stores of the process see the same values at once.
//
// The remembered password hash lives in the system keychain
// (CredentialStore), never in the file; a value left in the file by an older
// version moves there (or is dropped when no keychain answers) on construction.
class CConfig : public QObject {
    Q_OBJECT
public:
    // Built-in service settings, used while "Environment" holds none.
    static const char* const kDefaultAppId;
    static const char* const kDefaultAppKey;
    static const char* const kDefaultProdServiceUrl;    // host[:port], no scheme
    static const char* const kDefaultProdServiceWsUrl;
    static const char* const kDefaultTestServiceUrl;
    static const char* const kDefaultTestServiceWsUrl;
    // What the login form shows in place of a remembered password.
    static const QString kPasswordPlaceholder;

    explicit CConfig(QObject* parent = nullptr);
    ~CConfig() override;

    // The file behind the store (getAppDataPath() + "config.ini").
    static QString filePath();

    // ---- Environment ----
    int appMode();                   // 0/missing reads as 2 and 2 is written back
    QString appLanguage();
    void setAppLanguage(QString language);
    QString downloadPath() const;
    void setDownloadPath(QString path);
    int defaultPath() const;
    void setDefaultPath(int value);
    int checkInterval() const;
    void setCheckInterval(int value);
    // This computer's key for the service: random, made on first use and stored.
    QString deviceUUID();
    void setDeviceUUID(QString uuid);

    // Service set: mode 2 production, any other the test set. A stored value
    // wins; for the test set the environment variables ZR_SERVICE_URL and
    // ZR_SERVICE_WSURL come next; then the built-in defaults.
    QString appId() const;
    QString appKey() const;
    QString serviceUrl(int mode) const;     // host[:port] without scheme
    QString serviceWsUrl(int mode) const;   // full push URL

    // LAN discovery: where the broadcasts go (empty: the broadcast address of
    // every interface), the local port replies come back to, and the port the
    // devices listen on.
    static const int kDefaultUdpLocalPort = 12881;
    static const int kDefaultUdpDevicePort = 12888;
    QString udpBroadcastAddress() const;
    int udpLocalPort() const;
    int udpDevicePort() const;

    // Thumbnails: the largest small or medium picture fetched (a larger one
    // is given up), and the size the thumbnail cache is kept under, the least
    // recently used pictures going first. Keys "ThumbMaxBytes" and
    // "ThumbCacheMaxBytes"; a missing or unusable value gives the default.
    // Read from any thread (a fresh read of the file).
    static constexpr qint64 kDefaultThumbMaxBytes = 8 * 1024 * 1024;
    static constexpr qint64 kDefaultThumbCacheMaxBytes = 512LL * 1024 * 1024;
    static qint64 thumbMaxBytes();
    static qint64 thumbCacheMaxBytes();

    // ---- QuorVella ----
    QString account() const;
    void saveAccount(QString account, QString password);
    // saveAccount without waiting on the keychain: the account is written at
    // once, the password's hash when the keychain answers. done then runs on
    // context's thread with the hash now remembered ("" for none) and whether
    // the keychain kept what was asked (a removal included).
    void saveAccountAsync(QString account, QString password, QObject* context,
                          std::function<void(QString hash, bool kept)> done);
    // How the user last signed in on the login page (LoginMode).
    enum LoginMode { LoginByQrCode = 0, LoginByPassword = 1 };
    int loginMode() const;
    void setLoginMode(int mode);
    QString passwordShow() const;    // placeholder when a password is remembered, else ""
    QString passwordFull() const;    // the remembered hash, or ""
    bool canRememberPassword() const;   // false when no keychain answers
    // Whether the last password given to the keychain was never confirmed kept
    // (its write failed, or is unanswered still): what the login page tells
    // apart from a keychain that simply holds no password yet.
    bool passwordNotKept() const;
    // The remembered hash ("" when none) and whether a keychain answered,
    // read without waiting: done runs later on context's thread. What the
    // login page shows at start, which must not wait on a keychain starting up.
    void readPassword(QObject* context, std::function<void(QString hash, bool keychain)> done) const;
    QString lastIp() const;
    QString lastDevId() const;
    void saveLastDevice(QString ip, QString deviceId);
    QString fileSort();
    void setFileSort(QString value);
    QString MenuType();
    void setMenuType(QString value);
    QString NewTips();
    void setNewTips(QString value);
    bool isReadLocalAcountInfo();
    void setIsReadLocalAcountInfo(bool value);

    // Writes pending changes to the file now; every change is written at once.
    void sync();

private:
    // config.ini and the settings layer's lock beside it as the client's own
    // (or gone); true when config.ini was made anew now.
    static bool keepOwnFile();
    // The store pointed at config.ini by the name the one door gives now.
    void aim();
    // Writes what the store holds, with a line where it cannot.
    void write();
    // A positive value of key in [Environment], read afresh; fallback otherwise.
    static qint64 positiveOr(const QString& key, qint64 fallback);
    void checkThread(const char* key) const;
    QVariant value(const char* group, const char* key) const;
    void setValue(const char* group, const char* key, const QVariant& value);
    void removeValue(const char* group, const char* key);
    // Writes the password's hash to the keychain without waiting; done runs
    // on context's thread with whether it was kept.
    void keepPassword(const QString& hash, QObject* context, std::function<void(bool kept)> done);
    void migratePassword();

    QSettings* m_settings;
};
