#include "cconfig.h"

#include "types/appmode.h"
#include "utils/credentialstore.h"
#include "utils/logcategories.h"
#include "utils/ownfolders.h"
#include "utils/privatefile.h"
#include "utils/utils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDebug>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSettings>
#include <QtCore/QThread>

namespace {
const char* const kEnvironment = "Environment";
const char* const kQuorVella = "QuorVella";
// Key of the remembered password hash in the credential store.
const QString kPasswordSecret = QStringLiteral("QuorVella/password");

// What is remembered of a password: its SHA-1 in lower-case hex.
QString passwordHashOf(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toLocal8Bit(), QCryptographicHash::Sha1).toHex());
}

// Where the settings layer is pointed while the one door gives no name for
// config.ini: it reaches no file (an empty name would put the layer's lock
// in the current folder), so the values stay in memory until a later save
// finds the file by name and writes them all.
const char* const kNowhere = "/dev/null/config.ini";

// config.ini as the settings layer opens it (its reads, its lock and its
// rewrite by a file beside it): by the name the one door to the client's
// folders gives it (OwnFolders::openName), asked again before each open, so
// that whatever took the data folder's name since the start receives
// nothing.
QString settingsPath()
{
    const QString name = OwnFolders::openName(CConfig::filePath());
    return name.isEmpty() ? QString::fromLatin1(kNowhere) : name;
}
} // namespace

const char* const CConfig::kDefaultAppId = "9D5167B7F97C580C79B72DD3F3454342";
const char* const CConfig::kDefaultAppKey = "22280F64BE82907B064BC6F7AA46DF33";
const char* const CConfig::kDefaultProdServiceUrl = "cloud.zandoril.example";
const char* const CConfig::kDefaultProdServiceWsUrl = "ws://push.zandoril.example:8088/ws";
const char* const CConfig::kDefaultTestServiceUrl = "test.zandoril.example";
const char* const CConfig::kDefaultTestServiceWsUrl = "ws://test.zandoril.example:8088/ws";
const QString CConfig::kPasswordPlaceholder = QString(6, QChar(0x2022));

CConfig::CConfig(QObject* parent)
    : QObject(parent)
{
    // Created owner-only before the settings layer writes to it; its atomic
    // rewrites keep the permissions of the file they replace.
    keepOwnFile();
    m_settings = new QSettings(settingsPath(), QSettings::IniFormat);
    migratePassword();
}

CConfig::~CConfig()
{
    qCDebug(lcConfig) << "CConfig::~CConfig - ";
    keepOwnFile();
    delete m_settings;
}

bool CConfig::keepOwnFile()
{
    // The settings layer opens the file by its name, to read with an open
    // that waits on a FIFO and to save through a link into what it names,
    // and so does the lock it takes beside it: before it does, both are the
    // client's own or gone.
    const QString path = filePath();
    bool made = false;
    Utils::ensurePrivateFile(path, &made);
    PrivateFile::removeUnlessRegular(path + QStringLiteral(".lock"));
    return made;
}

QString CConfig::filePath()
{
    return Utils::getAppDataPath() + QStringLiteral("config.ini");
}

void CConfig::checkThread(const char* key) const
{
    // The store belongs to the GUI thread; jobs on other threads are handed a
    // copy of what they need. A use from elsewhere is a fault worth a line.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        qCWarning(lcConfig) << "CConfig - used off the GUI thread:" << key;
}

QVariant CConfig::value(const char* group, const char* key) const
{
    checkThread(key);
    m_settings->beginGroup(QLatin1String(group));
    const QVariant v = m_settings->value(QLatin1String(key), QVariant());
    m_settings->endGroup();
    return v;
}

void CConfig::setValue(const char* group, const char* key, const QVariant& v)
{
    checkThread(key);
    aim();
    m_settings->beginGroup(QLatin1String(group));
    m_settings->setValue(QLatin1String(key), v);
    m_settings->endGroup();
    write();
}

void CConfig::removeValue(const char* group, const char* key)
{
    checkThread(key);
    aim();
    m_settings->beginGroup(QLatin1String(group));
    m_settings->remove(QLatin1String(key));
    m_settings->endGroup();
    write();
}

void CConfig::migratePassword()
{
    aim();
    m_settings->beginGroup(QLatin1String(kQuorVella));
    const bool found = m_settings->contains(QStringLiteral("password"));
    const QString old = m_settings->value(QStringLiteral("password")).toString();
    if (found)
        m_settings->remove(QStringLiteral("password"));
    m_settings->endGroup();
    if (!found)
        return;
    write();
    if (old.isEmpty())
        return;
    // Made on the GUI thread: the keychain is not waited for here.
    keepPassword(old, this, [](bool kept) {
        if (!kept)
            qCDebug(lcConfig) << "CConfig::migratePassword - no keychain, the remembered password is dropped";
    });
}

void CConfig::keepPassword(const QString& hash, QObject* context, std::function<void(bool kept)> done)
{
    // Marked until the keychain confirms it, so that a later start can tell a
    // write that never came through from a keychain that holds nothing yet.
    setValue(kQuorVella, "PasswordNotKept", true);
    QPointer<CConfig> self(this);
    CredentialStore::instance()->writeAsync(kPasswordSecret, hash, context, [self, done](bool ok) {
        if (ok && self)
            self->removeValue(kQuorVella, "PasswordNotKept");
        done(ok);
    });
}

void CConfig::sync()
{
    aim();
    write();
}

void CConfig::aim()
{
    const bool made = keepOwnFile();
    // The file made anew (what held its name was set aside or removed, or
    // the data folder was made and held anew) or named anew: the layer would
    // write only the changes it has not written yet into it, so the store
    // starts over there with everything it holds. Done before a change, so
    // that the store let go has nothing left to write by its old name.
    const QString path = settingsPath();
    if (made || path != m_settings->fileName()) {
        // Taken first: stores of one name share what they read, and a new
        // one reads the file again.
        QVariantMap held;
        for (const QString& key : m_settings->allKeys())
            held.insert(key, m_settings->value(key));
        delete m_settings;
        m_settings = new QSettings(path, QSettings::IniFormat);
        for (auto it = held.constBegin(); it != held.constEnd(); ++it)
            m_settings->setValue(it.key(), it.value());
    }
}

void CConfig::write()
{
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        qCWarning(lcConfig) << "CConfig::sync - the settings could not be written; they are kept until the next "
                               "save:"
                            << filePath();
}

// ---- Environment --------------------------------------------------------------

int CConfig::appMode()
{
    const int mode = value(kEnvironment, "App").toInt();
    if (mode == 0) {
        setValue(kEnvironment, "App", int(AppMode::Production));
        return AppMode::Production;
    }
    return mode;
}

QString CConfig::appLanguage()
{
    return value(kEnvironment, "Lang").toString();
}

void CConfig::setAppLanguage(QString language)
{
    setValue(kEnvironment, "Lang", language);
}

QString CConfig::downloadPath() const
{
    return value(kEnvironment, "DownPath").toString();
}

void CConfig::setDownloadPath(QString path)
{
    setValue(kEnvironment, "DownPath", path);
}

int CConfig::defaultPath() const
{
    return value(kEnvironment, "DefaultPath").toInt();
}

void CConfig::setDefaultPath(int v)
{
    setValue(kEnvironment, "DefaultPath", v);
}

int CConfig::checkInterval() const
{
    return value(kEnvironment, "Check").toInt();
}

void CConfig::setCheckInterval(int v)
{
    setValue(kEnvironment, "Check", v);
}

QString CConfig::deviceUUID()
{
    QString uuid = value(kEnvironment, "DeviceUUID").toString();
    if (uuid.isEmpty()) {
        uuid = Utils::getUUID();
        setValue(kEnvironment, "DeviceUUID", uuid);
    }
    return uuid;
}

void CConfig::setDeviceUUID(QString uuid)
{
    setValue(kEnvironment, "DeviceUUID", uuid);
}

QString CConfig::appId() const
{
    const QString stored = value(kEnvironment, "AppId").toString();
    return stored.isEmpty() ? QString::fromLatin1(kDefaultAppId) : stored;
}

QString CConfig::appKey() const
{
    const QString stored = value(kEnvironment, "AppKey").toString();
    return stored.isEmpty() ? QString::fromLatin1(kDefaultAppKey) : stored;
}

QString CConfig::serviceUrl(int mode) const
{
    if (mode == AppMode::Production) {
        const QString stored = value(kEnvironment, "ServiceUrl").toString();
        return stored.isEmpty() ? QString::fromLatin1(kDefaultProdServiceUrl) : stored;
    }
    QString v = value(kEnvironment, "TestServiceUrl").toString();
    if (v.isEmpty())
        v = qEnvironmentVariable("ZR_SERVICE_URL");
    return v.isEmpty() ? QString::fromLatin1(kDefaultTestServiceUrl) : v;
}

QString CConfig::serviceWsUrl(int mode) const
{
    if (mode == AppMode::Production) {
        const QString stored = value(kEnvironment, "ServiceWsUrl").toString();
        return stored.isEmpty() ? QString::fromLatin1(kDefaultProdServiceWsUrl) : stored;
    }
    QString v = value(kEnvironment, "TestServiceWsUrl").toString();
    if (v.isEmpty())
        v = qEnvironmentVariable("ZR_SERVICE_WSURL");
    return v.isEmpty() ? QString::fromLatin1(kDefaultTestServiceWsUrl) : v;
}

QString CConfig::udpBroadcastAddress() const
{
    return value(kEnvironment, "UdpBroadcastAddress").toString();
}

namespace {
// A stored port when it is one (0 lets the system choose a free local port);
// the given default otherwise.
int portOr(const QVariant& stored, int fallback)
{
    bool ok = false;
    const int port = stored.toInt(&ok);
    return ok && port >= 0 && port <= 65535 ? port : fallback;
}
} // namespace

int CConfig::udpLocalPort() const
{
    return portOr(value(kEnvironment, "UdpLocalPort"), kDefaultUdpLocalPort);
}

int CConfig::udpDevicePort() const
{
    const int port = portOr(value(kEnvironment, "UdpDevicePort"), kDefaultUdpDevicePort);
    return port > 0 ? port : kDefaultUdpDevicePort;
}

qint64 CConfig::positiveOr(const QString& key, qint64 fallback)
{
    // As every reader of the file: the settings layer's open would wait on a
    // FIFO there and follow a link, so the name is the client's own file first.
    keepOwnFile();
    const QSettings settings(settingsPath(), QSettings::IniFormat);
    bool ok = false;
    const qint64 v = settings.value(QLatin1String(kEnvironment) + QLatin1Char('/') + key).toLongLong(&ok);
    return ok && v > 0 ? v : fallback;
}

qint64 CConfig::thumbMaxBytes()
{
    return positiveOr(QStringLiteral("ThumbMaxBytes"), kDefaultThumbMaxBytes);
}

qint64 CConfig::thumbCacheMaxBytes()
{
    return positiveOr(QStringLiteral("ThumbCacheMaxBytes"), kDefaultThumbCacheMaxBytes);
}

// ---- QuorVella ----------------------------------------------------------------

QString CConfig::account() const
{
    return value(kQuorVella, "account").toString();
}

void CConfig::saveAccount(QString account, QString password)
{
    setValue(kQuorVella, "account", account);
    CredentialStore* store = CredentialStore::instance();
    if (password.isEmpty()) {
        removeValue(kQuorVella, "PasswordNotKept");
        store->remove(kPasswordSecret);
        return;
    }
    // The form still shows the placeholder: the remembered hash stays.
    if (password == kPasswordPlaceholder && !passwordFull().isEmpty())
        return;
    const QString hash = passwordHashOf(password);
    if (store->write(kPasswordSecret, hash)) {
        removeValue(kQuorVella, "PasswordNotKept");
        return;
    }
    setValue(kQuorVella, "PasswordNotKept", true);
    qCDebug(lcConfig) << "CConfig::saveAccount - no keychain, the password is not remembered";
}

void CConfig::saveAccountAsync(QString account, QString password, QObject* context,
                               std::function<void(QString hash, bool kept)> done)
{
    setValue(kQuorVella, "account", account);
    CredentialStore* store = CredentialStore::instance();
    if (password.isEmpty()) {
        removeValue(kQuorVella, "PasswordNotKept");
        store->removeAsync(kPasswordSecret, context, [done](bool ok) { done(QString(), ok); });
        return;
    }
    const QString hash = passwordHashOf(password);
    QPointer<CConfig> self(this);
    auto write = [self, hash, context, done]() {
        if (self)
            self->keepPassword(hash, context, [hash, done](bool ok) { done(ok ? hash : QString(), ok); });
        else
            done(QString(), false);
    };
    if (password != kPasswordPlaceholder) {
        write();
        return;
    }
    // The form still shows the placeholder: the remembered hash stays.
    readPassword(context, [write, done](QString stored, bool keychain) {
        if (!stored.isEmpty())
            done(stored, keychain);
        else
            write();
    });
}

bool CConfig::passwordNotKept() const
{
    return value(kQuorVella, "PasswordNotKept").toBool();
}

QString CConfig::passwordShow() const
{
    return passwordFull().isEmpty() ? QString() : kPasswordPlaceholder;
}

QString CConfig::passwordFull() const
{
    QString secret;
    if (CredentialStore::instance()->read(kPasswordSecret, secret) != CredentialStore::Result::Ok)
        return QString();
    return secret;
}

void CConfig::readPassword(QObject* context, std::function<void(QString hash, bool keychain)> done) const
{
    CredentialStore::instance()->readAsync(kPasswordSecret, context,
                                           [done](CredentialStore::Result result, const QString& secret) {
                                               done(result == CredentialStore::Result::Ok ? secret : QString(),
                                                    result != CredentialStore::Result::Failed);
                                           });
}

bool CConfig::canRememberPassword() const
{
    return CredentialStore::instance()->isAvailable();
}

int CConfig::loginMode() const
{
    return value(kQuorVella, "LoginMode").toInt() == LoginByPassword ? LoginByPassword : LoginByQrCode;
}

void CConfig::setLoginMode(int mode)
{
    setValue(kQuorVella, "LoginMode", mode == LoginByPassword ? LoginByPassword : LoginByQrCode);
}

QString CConfig::lastIp() const
{
    return value(kQuorVella, "lastIp").toString();
}

QString CConfig::lastDevId() const
{
    return value(kQuorVella, "lastDevId").toString();
}

void CConfig::saveLastDevice(QString ip, QString deviceId)
{
    setValue(kQuorVella, "lastIp", ip);
    setValue(kQuorVella, "lastDevId", deviceId);
}

QString CConfig::fileSort()
{
    return value(kQuorVella, "FileSort").toString();
}

void CConfig::setFileSort(QString v)
{
    setValue(kQuorVella, "FileSort", v);
}

QString CConfig::MenuType()
{
    const QByteArray stored = value(kQuorVella, "MenuType").toString().toLatin1();
    return QString::fromUtf8(QByteArray::fromBase64(stored));
}

void CConfig::setMenuType(QString v)
{
    setValue(kQuorVella, "MenuType", QString::fromLatin1(v.toUtf8().toBase64()));
}

QString CConfig::NewTips()
{
    return value(kQuorVella, "NewTips").toString();
}

void CConfig::setNewTips(QString v)
{
    setValue(kQuorVella, "NewTips", v);
}

bool CConfig::isReadLocalAcountInfo()
{
    return value(kQuorVella, "IsReadLocalCountInfo").toBool();
}

void CConfig::setIsReadLocalAcountInfo(bool v)
{
    setValue(kQuorVella, "IsReadLocalCountInfo", v);
}
