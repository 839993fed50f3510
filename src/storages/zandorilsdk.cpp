#include "zandorilsdk.h"

#include "utils/handoff.h"
#include "utils/loghandler.h"

#include "manager/downloadfile.h"
#include "media/zrdownloadfile.h"
#include "manager/networkshare.h"
#include "manager/normalfiledownmanager.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvfinishmanager.h"
#include "manager/singlefiledownmanager.h"
#include "manager/transfertypes.h"
#include "models/user/cconfig.h"
#include "storages/dbhelp.h"
#include "storages/qmlregistration.h"
#include "utils/secretmask.h"
#include "storages/tabsession.h"
#include "storages/singleapp/logbudget.h"
#include "storages/singleapp/singleapplication.h"
#include "storages/thumb/thumbinfo.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "storages/zandorilextlink.h"
#include "crashdump/qbreakpadhandler.h"
#include "crashdump/singleton.h"
#include "storages/zandorilupgrade.h"
#include "storages/zandoriluser.h"
#include "types/appmode.h"
#include "types/replycode.h"
#include "types/userinfo.h"
#include "utils/backgroundwork.h"
#include "utils/common.h"
#include "utils/counttext.h"
#include "utils/languageswitch.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"
#include "utils/utils.h"

#include <netsdk/zandoril_network_sdk.h>

#include <macdockiconhandler.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtGui/QFileOpenEvent>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QMutexLocker>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickWindow>

using sdk::plugins::zandoril_network_sdk;

namespace {

const char* const ZANDORIL_APP_VERSION = "2.6";
const int ZANDORIL_APP_TYPE = 5;
const int ZANDORIL_APP_DTYPE = 3;
const char* const ZANDORIL_APP_LANG = "zh";
const char* const ZANDORIL_APP_LOG = "";
const char* const ZANDORIL_PROD_APP_COOKIE = "nzq.sid=s%3A";
const char* const ZANDORIL_APP_COOKIE = "nzqt.sid=s%3A";
const char* const ZANDORIL_BBS = "http://bbs-test.quorvella.net:8089/?cookie=";
const char* const ZANDORIL_PROD_BBS = "https://bbs.quorvella.net/?cookie=";

QString localPathOf(const QString& path)
{
    const QUrl url(path, QUrl::TolerantMode);
    if (url.isLocalFile())
        return url.toLocalFile();
    // A plain local path is taken as it is.
    return url.scheme().isEmpty() ? path : url.toLocalFile();
}

} // namespace

ZandorilSdk::ZandorilSdk(QObject* parent)
    : QObject(parent)
{
    m_config = new CConfig(nullptr);
    m_sdk = new zandoril_network_sdk();
    m_upgrader = new ZandorilUpgrade(nullptr);

    QThreadPool::globalInstance()->setMaxThreadCount(3);

    m_appMode = m_config->appMode();
    // What jobs on other threads need of the settings, read here once: the
    // store itself is used on the GUI thread only.
    m_service.url = m_config->serviceUrl(m_appMode);
    m_service.wsUrl = m_config->serviceWsUrl(m_appMode);
    m_service.appId = m_config->appId();
    m_service.appKey = m_config->appKey();

    if (downloadPath().isEmpty())
        setDownloadPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));

    loadConfigData();

    qCDebug(lcApp) << "ZandorilSdk::ZandorilSdk - app name " << "Quorvella" << ", version " << m_version << ", upgrade "
             << m_versionCode << ", sdk." << this << ", app " << m_appMode << ", " << Utils::getAppDataPath();

    // The push channel polls once the window's first frame is out: the login
    // page has no use for it, and its first poll loads the transport library.
    m_sdk->hold_push();
    m_sdk->init(channelOption());
    m_sdk->set_observer(this);

    qCDebug(lcApp) << "ZandorilSdk::ZandorilSdk - network version "
             << QString::fromStdString(zandoril_network_sdk::version());
}

namespace {
// How long the application object waits for running requests when it goes.
constexpr int kLibraryDrainMs = 3000;
}

ZandorilSdk::~ZandorilSdk()
{
    qCDebug(lcApp) << "ZandorilSdk::~ZandorilSdk - over." << this;
    endCacheWalk();
    // It reads the database object, which goes below: told to stop now, it is
    // waited for only there, as its thread of low priority may be slow to get
    // the processor on a busy machine.
    stopDatabaseWork();
    // Pages still shown (an engine that outlives this object) lose what they read.
    if (m_context) {
        for (const QString& name : qAsConst(m_published))
            m_context->setContextProperty(name, nullptr);
    }
    // The library calls the observer on its own threads: detach before going.
    if (m_sdk)
        m_sdk->set_observer(nullptr);
    // Nothing waits on the network from here on: calls under way end
    // unanswered, a sleeping device's wait ends.
    shutdownLibraries();
    // Closed tabs free their sessions on threads of their own; those use this
    // object (account, settings) until they are gone.
    if (!TabSession::waitReleased(kLibraryDrainMs))
        qCWarning(lcApp) << "ZandorilSdk::~ZandorilSdk - a closed tab's session is still being freed.";
    // The head-image fetcher releases its task through the library instance on
    // the way out, so it goes before the instance does.
    delete m_netDown;
    m_netDown = nullptr;
    // Thumbnail downloads run through the library instances: they are released
    // while the instances still exist.
    if (m_thumb)
        m_thumb->clear();
    // The services on threads of their own end those threads as they go (each
    // after the request under way) and release their transfers through the
    // library instances on the way: they go before the instances, from here.
    // The link and device services first, as their jobs reach the queues.
    delete m_device;
    m_device = nullptr;
    delete m_extlink;
    m_extlink = nullptr;
    delete m_singleDown;
    m_singleDown = nullptr;
    delete m_down;
    m_down = nullptr;
    delete m_finish;
    m_finish = nullptr;
    // Requests already running on the shared pool, or on the QR-login poller's
    // thread (which outlives the event loop), call into the library instances:
    // they end first. Should one not end in time, the instances are left to the
    // process's end rather than freed under a running call.
    // The account service outlives this object (its thread ends with the event
    // loop, when there is one): requests it starts from now on run nothing.
    if (m_user)
        m_user->refuseJobs();
    const bool pollsEnded = !m_user || m_user->endLoginPolls(kLibraryDrainMs);
    endDatabaseWork();
    if (!pollsEnded || !Utils::gThreadPool()->waitForDone(kLibraryDrainMs)) {
        qCWarning(lcApp) << "ZandorilSdk::~ZandorilSdk - requests still running, library instances kept.";
        return;
    }
    // Objects of this thread, which the services no longer reach.
    delete m_thumb;
    m_thumb = nullptr;
    delete m_db;
    m_db = nullptr;
    delete m_comm;
    m_comm = nullptr;
    delete m_upgrader;
    m_upgrader = nullptr;
    delete m_config;
    m_config = nullptr;
    // The library instances own threads (push poll, transfers): they end here,
    // not while the process tears down the libraries they use.
    QMap<QString, zandoril_network_sdk*> extlinks;
    QList<zandoril_network_sdk*> retired;
    {
        QMutexLocker locker(&m_extlinkLock);
        extlinks.swap(m_extlinkSdks);
        retired.swap(m_extlinkRetired);
    }
    qDeleteAll(extlinks);
    qDeleteAll(retired);
    delete m_sdk;
    m_sdk = nullptr;
}

void ZandorilSdk::shutdownLibraries()
{
    QList<zandoril_network_sdk*> instances;
    {
        QMutexLocker locker(&m_extlinkLock);
        instances = m_extlinkSdks.values() + m_extlinkRetired;
    }
    if (m_sdk)
        instances.append(m_sdk);
    for (zandoril_network_sdk* instance : qAsConst(instances))
        instance->shutdown();
    for (ZandorilNet* service : std::initializer_list<ZandorilNet*>{m_user, m_device, m_extlink}) {
        if (service)
            service->endWaits();
    }
}

sdk::cores::zandoril::zandoril_channel_option ZandorilSdk::channelOption()
{
    sdk::cores::zandoril::zandoril_channel_option option;
    option.ws_url = appWsUrl().toStdString();
    option.log_path = ZANDORIL_APP_LOG;
    option.app_url = ("https://" + appUrl()).toStdString();
    option.version = ZANDORIL_APP_VERSION;
    option.app_type = ZANDORIL_APP_TYPE;
    option.app_device_type = ZANDORIL_APP_DTYPE;
    option.language = serviceLanguage();
    option.app_id = m_service.appId.toStdString();
    option.app_key = m_service.appKey.toStdString();
    return option;
}

std::string ZandorilSdk::serviceLanguage() const
{
    // The service's and the devices' own words (a refusal, a wrong code)
    // reach the user as they wrote them: in the user's language, not always
    // in Chinese.
    return m_chinese.load() ? ZANDORIL_APP_LANG : "en";
}

void ZandorilSdk::loadConfigData()
{
    m_newTips.fromJsonString(m_config->NewTips());
    deviceUUID();
}

void ZandorilSdk::init(QQmlApplicationEngine* engine)
{
    emit isInitDBChanged();
    m_engine = engine;
    m_context = engine ? engine->rootContext() : nullptr;

    auto publish = [this](const char* name, QObject* object) {
        m_published.append(QString::fromLatin1(name));
        if (m_context)
            m_context->setContextProperty(QString::fromLatin1(name), object);
    };

    publish("mousePosition", &m_cursorPos);
    publish("zrSdk", this);
    publish("zrUpgrader", m_upgrader);

    m_comm = new Common(nullptr);
    publish("zrComm", m_comm);

    m_user = new ZandorilUser(nullptr);
    m_user->init(this);
    publish("zrUserMgr", m_user);
    // The account service outlives this object (pages may still ask it), but
    // not the event loop: its threads end here, by the one that made them.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        ZandorilUser* user = m_user;
        connect(app, &QCoreApplication::aboutToQuit, this, [user] { user->endThreads(); }, Qt::DirectConnection);
    }

    m_thumb = new ZandorilThumb(nullptr);
    m_thumb->init(this, Utils::getAppCachedPath());
    publish("zrThumb", m_thumb);

    m_down = new QVDownloadManager(nullptr);
    m_down->init(this);
    publish("zrDown", m_down);

    m_netDown = new NormalFileDownManager(nullptr);
    m_netDown->init(networkSdk());
    publish("zrNetDown", m_netDown);

    m_singleDown = new SingleFileDownManager(nullptr);
    m_singleDown->init(this);
    publish("zrSingleDown", m_singleDown);

    m_device = new ZandorilDevice(nullptr);
    m_device->init(this, m_down);
    publish("zrDevice", m_device);

    // Opened after the first frame (startAfterFirstFrame), or by its first user.
    m_db = new DBHelp(0, DBHelp::OpenAt::FirstUse);

    m_extlink = new ZandorilExtlink(nullptr);
    m_extlink->init(this, m_down, m_db);
    publish("zrExtlink", m_extlink);

    m_finish = new QVFinishManager(nullptr);
    m_finish->init(this, m_db);
    m_finish->modeExtlink();
    publish("zrFinish", m_finish);

    connect(m_user, &ZandorilNet::rLogoutChange, this, &ZandorilSdk::onLogoutChange);
    connect(m_device, &ZandorilNet::rLogoutChange, this, &ZandorilSdk::onLogoutChange);
    connect(m_device, &ZandorilNet::rTokenExpireChange, this, &ZandorilSdk::onTokenExpireChange);
    connect(m_user, &ZandorilNet::rTokenExpireChange, this, &ZandorilSdk::onTokenExpireChange);
    connect(m_user, &ZandorilUser::rGetLastVersion, this, &ZandorilSdk::onGetLastVersion, Qt::QueuedConnection);

    registerModels();
    platformRelation();

    if (!engine) {
        startAfterFirstFrame();
        return;
    }
    connect(engine, &QQmlApplicationEngine::objectCreated, this, [this](QObject* object, const QUrl&) {
        auto* window = qobject_cast<QQuickWindow*>(object);
        if (!window) {
            // A root that is no window shows nothing to wait for.
            if (object)
                QTimer::singleShot(0, this, &ZandorilSdk::startAfterFirstFrame);
            return;
        }
        // frameSwapped may come from the render thread: the start runs here.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(window, &QQuickWindow::frameSwapped, this, [this, once] {
            disconnect(*once);
            startAfterFirstFrame();
        }, Qt::QueuedConnection);
    });
}

void ZandorilSdk::startAfterFirstFrame()
{
    if (m_startedAfterFrame)
        return;
    m_startedAfterFrame = true;
    if (m_sdk)
        m_sdk->resume_push();
    if (!m_db)
        return;
    if (!m_db->open()) {
        databaseChecked();
        return;
    }
    if (m_extlink)
        m_extlink->moveStoredCodes();
    startDatabaseWork();
}

void ZandorilSdk::startDatabaseWork()
{
    DBHelp* db = m_db;
    const QString tempFolder = Utils::getAppTempPath();
    m_dbWork.reset(QThread::create([this, db, tempFolder] {
        // The whole file is read, which on a long history and a cold disk
        // takes a while: the window keeps the processor and the disk (nice
        // 10, the idle I/O class, or the lowest best-effort level where the
        // kernel refuses idle). The thread ends with the work.
        BackgroundWork::lowerThisThread();
        // To the file's end, however long it takes; quitting stops it.
        db->checkIntact();
        QMetaObject::invokeMethod(this, &ZandorilSdk::databaseChecked, Qt::QueuedConnection);
        if (db->isInitDB() && !m_dbWorkStop.load())
            QVDownloadManager::removeLeftTemp(*db, tempFolder, &m_dbWorkStop);
    }));
    m_dbWork->setObjectName(QStringLiteral("database start"));
    m_dbWork->start(QThread::LowestPriority);
}

void ZandorilSdk::databaseChecked()
{
    m_dbChecked = true;
    reportDatabaseFailure();
    emit isInitDBChanged();
}

void ZandorilSdk::stopDatabaseWork()
{
    if (!m_dbWork)
        return;
    m_dbWorkStop = true;
    if (m_db)
        m_db->stopIntactCheck();
}

void ZandorilSdk::endDatabaseWork()
{
    if (!m_dbWork)
        return;
    stopDatabaseWork();
    m_dbWork->wait();
    m_dbWork.reset();
}

// ---- start-up arguments, other launches, Dock ------------------------------

ZandorilSdk* ZandorilSdk::platformRelation()
{
    MacDockIconHandler* dock = MacDockIconHandler::instance();
    connect(dock, &MacDockIconHandler::dockIconClicked, this, &ZandorilSdk::macosDockIconActivated);
    connect(dock, &MacDockIconHandler::dockIconQuit, this, &ZandorilSdk::macosDockIconQuit);

    auto* app = qobject_cast<SingleApplication*>(QCoreApplication::instance());
    if (app) {
        connect(app, &SingleApplication::instanceStarted, this, &ZandorilSdk::instanceStarted);
        connect(app, &SingleApplication::receivedMessage, this, &ZandorilSdk::receivedMessage);
    }
    qCDebug(lcApp) << "ZandorilSdk::init - " << (app && app->isPrimary() ? "primary" : "second") << ", "
             << (app ? app->instanceId() : 0) << ", " << QCoreApplication::organizationName() << " - "
             << QCoreApplication::applicationName();
    qCDebug(lcApp) << "ZandorilSdk::init - args: " << SecretMask::arguments(QCoreApplication::arguments());

    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);

    if (!m_parserReady) {
        m_parserReady = true;
        m_parser.addHelpOption();
        m_parser.addVersionOption();
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("a"), QStringLiteral("argument")},
                                              QCoreApplication::translate("main", "app run arguments."),
                                              QStringLiteral("argument"), QStringLiteral("inif")));
    }
    parseStartup(QCoreApplication::arguments());
    return this;
}

bool ZandorilSdk::parseStartup(const QStringList& arguments)
{
    QString outcome;
    const bool parsed = readStartup(arguments, &outcome);
    qCDebug(lcApp) << "ZandorilSdk::parseStartup -" << outcome;
    return parsed;
}

bool ZandorilSdk::readStartup(const QStringList& arguments, QString* outcome)
{
    const QString option = QStringLiteral("argument");
    auto refuse = [this] { emit extraExtlinkRefused(tr("The share link could not be opened: its address is not valid.")); };
    if (!m_parser.parse(arguments)) {
        *outcome = QStringLiteral("args parse error ") + m_parser.errorText();
        // A link on a command line that is not taken must not vanish unseen.
        for (const QString& argument : arguments.mid(1)) {
            if (argument.contains(QLatin1String("/share"))) {
                refuse();
                break;
            }
        }
        return false;
    }
    *outcome = QStringLiteral("args parse %1 : %2")
                   .arg(m_parser.isSet(option) ? QStringLiteral("true") : QStringLiteral("false"),
                        SecretMask::arguments(m_parser.values(option)));
    const QString value = m_parser.value(option);
    if (value.contains(QLatin1String("/share"))) {
        const ExtlinkUrl link = ExtlinkUrl::from(value);
        // A value that is no valid link keeps the link that was waiting.
        if (link.valid()) {
            m_extraExtlink = link;
            *outcome += QStringLiteral(", args extlink ") + link.shareId;
            emit extraExtlinkChanged();
        } else {
            *outcome += QStringLiteral(", args extlink not valid.");
            refuse();
        }
    }
    return true;
}

// Zero bytes cannot occur inside a process argument, so they end each one.
QByteArray ZandorilSdk::launchMessage(const QStringList& arguments)
{
    QByteArray message;
    for (const QString& argument : arguments)
        message += argument.toUtf8() + '\0';
    return message;
}

QStringList ZandorilSdk::launchArguments(const QByteArray& message)
{
    // A launch of the client has a handful of arguments; the channel bounds the bytes.
    constexpr int kMaxArguments = 64;
    QStringList arguments;
    int from = 0;
    while (from < message.size() && arguments.size() < kMaxArguments) {
        int end = message.indexOf('\0', from);
        if (end < 0)
            end = message.size();
        arguments << QString::fromUtf8(message.constData() + from, end - from);
        from = end + 1;
    }
    return arguments;
}

void ZandorilSdk::receivedMessage(quint32 instanceId, QByteArray message)
{
    takeArguments(instanceId, launchArguments(message));
}

int ZandorilSdk::s_launchRecords = ZandorilSdk::kLaunchRecords;

void ZandorilSdk::setLaunchLogRecords(int records)
{
    s_launchRecords = records;
}

void ZandorilSdk::takeArguments(quint32 instanceId, const QStringList& arguments)
{
    raiseSoon();
    QString outcome;
    readStartup(arguments, &outcome);
    // One line a message, a few a window: any process of the user can send
    // thousands. The line is quoted, so no text in it starts another.
    if (!m_launchLog) {
        m_launchLog = new LogBudget(s_launchRecords, kLaunchWindowMs, this);
        connect(m_launchLog, &LogBudget::refused, this, [](qint64 count) {
            qCDebug(lcApp) << "ZandorilSdk::receivedMessage -" << count << "more messages (not logged one by one)";
        });
    }
    if (lcApp().isDebugEnabled() && m_launchLog->take())
        qCDebug(lcApp) << "ZandorilSdk::receivedMessage -" << instanceId << SecretMask::arguments(arguments) << outcome;
}

void ZandorilSdk::raiseSoon()
{
    if (!m_raiseGap) {
        m_raiseGap = new QTimer(this);
        m_raiseGap->setSingleShot(true);
        m_raiseGap->setInterval(kRaiseGapMs);
        connect(m_raiseGap, &QTimer::timeout, this, [this] {
            if (!m_raiseWaiting)
                return;
            m_raiseWaiting = false;
            raiseSoon();
        });
    }
    if (m_raiseGap->isActive()) {
        m_raiseWaiting = true;
        return;
    }
    emit raiseWindow();
    m_raiseGap->start();
}

bool ZandorilSdk::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FileOpen)
        return QObject::eventFilter(watched, event);
    qCDebug(lcApp) << "ZandorilSdk::eventFilter - call. ";
    auto* fileEvent = static_cast<QFileOpenEvent*>(event);
    if (!fileEvent->url().isEmpty()) {
        const QString url = fileEvent->url().toString();
        qCDebug(lcApp) << "ZandorilSdk::eventFilter - url " << SecretMask::argument(url);
        takeArguments(0, QStringList{QDir::toNativeSeparators(QCoreApplication::applicationFilePath()),
                                     QStringLiteral("--argument"), url});
    } else if (!fileEvent->file().isEmpty()) {
        qCDebug(lcApp) << "ZandorilSdk::eventFilter - file " << fileEvent->file();
    }
    return false;
}

void ZandorilSdk::instanceStarted()
{
    qCDebug(lcApp) << "ZandorilSdk::instanceStarted - ";
    emit raiseWindow();
}

void ZandorilSdk::macosDockIconActivated()
{
    emit raiseWindow();
}

void ZandorilSdk::macosDockIconQuit()
{
    qCDebug(lcApp) << "ZandorilSdk::macosDockIconQuit - ";
    emit quitWindow();
}

ZandorilSdk* ZandorilSdk::registerModels()
{
    qRegisterMetaType<ToastLevel>("ToastLevel");
    registerZandorilQmlTypes();
    return this;
}

// ---- properties -----------------------------------------------------------

QString ZandorilSdk::title() const
{
    QString text = tr("Quorvella");
    if (m_appMode != AppMode::Production)
        text += QStringLiteral("_test");
    return text;
}

QString ZandorilSdk::version() const
{
    if (m_appMode == AppMode::Test)
        return m_version;
    return m_version.left(m_version.lastIndexOf(QLatin1Char('.')));
}

// A read is a use: it opens the file if the first frame has not yet.
bool ZandorilSdk::isInitDB() const
{
    return m_db && m_db->open();
}

bool ZandorilSdk::isDBOpened() const
{
    return m_db && m_db->isOpened() && m_dbChecked;
}

QString ZandorilSdk::initDBMessage() const
{
    return isInitDB() || !m_db ? QString() : m_db->initFailureMessage();
}

int ZandorilSdk::downTaskNum() const
{
    return m_down ? m_down->taskNum() : 0;
}

QString ZandorilSdk::downloadPath()
{
    QMutexLocker locker(&m_settingsLock);
    if (!m_downloadPath.isEmpty())
        return m_downloadPath;
    // Read once, on the GUI thread (the constructor asks first).
    if (onGuiThread())
        m_downloadPath = m_config->downloadPath();
    if (m_downloadPath.isEmpty())
        m_downloadPath = Utils::getDownloadPath();
    return m_downloadPath;
}

void ZandorilSdk::applyDownloadPath(const QString& localPath)
{
    m_config->setDownloadPath(localPath);
    {
        QMutexLocker locker(&m_settingsLock);
        m_downloadPath = localPath;
    }
    emit downloadPathChanged();
}

bool ZandorilSdk::onGuiThread() const
{
    return QThread::currentThread() == thread();
}

void ZandorilSdk::setDownloadPath(const QString& path)
{
    qCDebug(lcApp) << "ZandorilSdk::setDownloadPath - " << path;
    if (path == downloadPath())
        return;
    const QString local = localPathOf(path);
    if (!checkPathPermission(local)) {
        applyDownloadPath(Utils::getDownloadPath());
        emit sg_notifyStatus(1, tr("The path has no permission to write"), ToastInfo);
        return;
    }
    applyDownloadPath(local);
}

bool ZandorilSdk::checkPathPermission(const QString& dir)
{
    return Utils::checkPathPermission(dir);
}

QString ZandorilSdk::savePath()
{
    if (m_savePath.isEmpty()) {
        m_savePath = m_config->downloadPath();
        if (m_savePath.isEmpty())
            m_savePath = Utils::getDownloadPath();
    }
    return m_savePath;
}

void ZandorilSdk::setSavePath(QString path, bool isDefault)
{
    if (path == m_savePath)
        return;
    const QString local = localPathOf(path);
    if (!checkPathPermission(local)) {
        m_savePath = Utils::getDownloadPath();
        emit savePathChanged();
        emit sg_notifyStatus(1, tr("The path has no permission to write"), ToastInfo);
        return;
    }
    m_savePath = local;
    emit savePathChanged();
    if (isDefault)
        applyDownloadPath(local);
}

bool ZandorilSdk::defaultPath()
{
    if (m_defaultPath == 0)
        m_defaultPath = m_config->defaultPath();
    return m_defaultPath == 2;
}

void ZandorilSdk::setDefaultPath(bool isDefault)
{
    m_defaultPath = isDefault ? 2 : 1;
    m_config->setDefaultPath(m_defaultPath);
    emit defaultPathChanged();
}

QString ZandorilSdk::bbsUrl()
{
    const QString base = QString::fromLatin1(m_appMode == AppMode::Test ? ZANDORIL_BBS : ZANDORIL_PROD_BBS);
    // The session cookie travels only over https and is never logged.
    QString url = base;
    if (base.startsWith(QLatin1String("https://")) && m_user)
        url += QString::fromLatin1(Utils::urlEncode(m_user->getCurrentUserInfo().cookie));
    qCDebug(lcApp) << "ZandorilSdk::bbsUrl - " << base;
    return url;
}

void ZandorilSdk::setIsLocalLogin(bool value)
{
    m_isLocalLogin = value;
    emit isLocalLoginChanged();
}

bool ZandorilSdk::isReadLocalAcountInfo()
{
    if (!m_isReadLocalAcountInfo)
        m_isReadLocalAcountInfo = m_config->isReadLocalAcountInfo();
    return m_isReadLocalAcountInfo;
}

void ZandorilSdk::setIsReadLocalAcountInfo(bool value)
{
    m_isReadLocalAcountInfo = value;
    emit isReadLocalAcountInfoChange();
    m_config->setIsReadLocalAcountInfo(value);
}

void ZandorilSdk::setExtraExtlink(const QVariantMap&)
{
    m_extraExtlink.clear();
}

// ---- language -------------------------------------------------------------

ZandorilSdk* ZandorilSdk::loadLanguage(QTranslator* translator)
{
    m_translator = translator;
    const QLocale locale;
    const QString stored = m_config->appLanguage();
    qCDebug(lcApp) << "ZandorilSdk::loadLanguage - system language " << locale << ", name " << locale.name() << ", "
             << locale.language() << stored;
    // Until the user picks a language the client follows the system's: the
    // start-up switch stores nothing, so a later change of the system's
    // language is followed at the next start.
    switchLanguage(stored.isEmpty() ? locale.name() : stored);
    emit languageChanged();
    return this;
}

void ZandorilSdk::setLanguage(const QString& language)
{
    if (language == m_language) {
        // The same language, picked while the client followed the system's:
        // from now on it is the user's choice.
        if (m_config->appLanguage().isEmpty() && !m_language.isEmpty())
            m_config->setAppLanguage(m_language);
        return;
    }
    switchLanguage(language);
    m_config->setAppLanguage(m_language);
    emit languageChanged();
}

void ZandorilSdk::switchLanguage(const QString& language)
{
    if (!m_translator)
        return;
    // The catalogue the window speaks: Chinese, else English.
    const QString shown = language == QLatin1String("zh_CN") ? language : QStringLiteral("en");
    const QString baseName = QStringLiteral("zandoril_ui_") + shown;
    qCDebug(lcApp) << "ZandorilSdk::setLanguage - langBaseName " << baseName;
    if (!m_translator->load(QStringLiteral(":/i18n/") + baseName)) {
        qCWarning(lcApp) << "ZandorilSdk::setLanguage - language file load failed." << baseName;
        return;
    }
    qCDebug(lcApp) << "ZandorilSdk::setLanguage - switch to " << language;
    switchQtLanguage(language == QLatin1String("zh_CN") ? language : QString());
    // Before the texts are worded again: counts in them group as the
    // catalogue shown does, whatever the system's locale ("C" groups none).
    CountText::setLanguage(shown);
    // Installed last, so searched first.
    QCoreApplication::installTranslator(m_translator);
    if (m_engine)
        m_engine->retranslate();
    m_language = language;
    m_chinese = language == QLatin1String("zh_CN");
    const std::string asked = serviceLanguage();
    if (m_sdk)
        m_sdk->set_language(asked);
    {
        QMutexLocker locker(&m_extlinkLock);
        for (zandoril_network_sdk* instance : qAsConst(m_extlinkSdks))
            instance->set_language(asked);
    }
    // Texts the models worded themselves follow too.
    LanguageSwitch::announce();
}

void ZandorilSdk::switchQtLanguage(const QString& language)
{
    // A translator goes out of the application's list as it is deleted.
    m_qtTranslator.reset();
    if (language.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + language, folder)) {
        qCWarning(lcApp) << "ZandorilSdk::switchQtLanguage - Qt's catalogue not found in" << folder << "for"
                         << language;
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    m_qtTranslator = std::move(translator);
}

// ---- session interface ----------------------------------------------------

bool ZandorilSdk::device_online(const NetworkShare& share, const device_access_func& access)
{
    return extlink_device(share, access, nullptr);
}

bool ZandorilSdk::connect_to(const sdk::cores::model::device_info&, sdk::cores::protocol::response* result)
{
    // The application object has no device connection of its own.
    if (result) {
        result->code = ReplyCode::NetworkError;
        result->info = tr("Network Error").toStdString();
    }
    return false;
}

bool ZandorilSdk::connect_tab(const DeviceInfo& device, sdk::cores::protocol::response*)
{
    emit switchTab(device.toJSValue());
    return true;
}

bool ZandorilSdk::try_connect(sdk::cores::protocol::response* result)
{
    return connect_to(sdk::cores::model::device_info(), result);
}

bool ZandorilSdk::is_online()
{
    return m_sdk && m_networkState != sdk::cores::zandoril::NONE;
}

bool ZandorilSdk::is_local()
{
    return m_networkState == sdk::cores::zandoril::LOCAL_LAN || m_networkState == sdk::cores::zandoril::UPNP_LAN;
}

QString ZandorilSdk::appCookiePrefix()
{
    return QString::fromLatin1(m_appMode == AppMode::Production ? ZANDORIL_PROD_APP_COOKIE : ZANDORIL_APP_COOKIE);
}

QString ZandorilSdk::appUrl()
{
    return m_service.url;
}

QString ZandorilSdk::appWsUrl()
{
    return m_service.wsUrl;
}

QString ZandorilSdk::appDeviceId()
{
    return m_user ? m_user->getCurrentDeviceInfo().deviceId : QString();
}

QString ZandorilSdk::deviceUUID()
{
    QMutexLocker locker(&m_settingsLock);
    // Read (and made, on a first start) by the constructor, on the GUI thread.
    if (m_deviceUUID.isEmpty() && onGuiThread())
        m_deviceUUID = m_config->deviceUUID();
    return m_deviceUUID;
}

void ZandorilSdk::upStateChange()
{
    emit isUpRunChanged();
    emit isTSRunChanged();
}

void ZandorilSdk::downStateChange()
{
    emit isDwonRunChanged();
    emit isTSRunChanged();
}

void ZandorilSdk::upTaskNumUpdate()
{
    emit upTaskNumChanged();
    emit hasTaskNumChanged();
}

void ZandorilSdk::downTaskNumUpdate()
{
    emit downTaskNumChanged();
    emit hasTaskNumChanged();
}

UserInfo ZandorilSdk::getCurUserInfo()
{
    return m_user ? m_user->getCurrentUserInfo() : UserInfo();
}

DeviceInfo ZandorilSdk::getCurDeviceInfo()
{
    // Link jobs ask from pool threads while a sign-out replaces the record on
    // the GUI thread: the copy is taken under the lock.
    QMutexLocker locker(&m_extlinkDeviceLock);
    if (m_extlinkDevice.accessId.isEmpty() && m_user) {
        m_extlinkDevice.accessId = m_user->getCurrentUserInfo().accessId;
        if (!m_extlinkDevice.accessId.isEmpty())
            m_extlinkDevice.deviceId = m_appMode == AppMode::Test ? QStringLiteral("extlink_virtual_deviceId_test")
                                                      : QStringLiteral("extlink_virtual_deviceId");
    }
    return m_extlinkDevice;
}

void ZandorilSdk::setDeviceInfo(DeviceInfo& device)
{
    if (m_user)
        m_user->setDeviceInfo(device);
}

int ZandorilSdk::getCurrentDeviceType()
{
    return m_user ? m_user->getCurrentDeviceType() : 0;
}

ThumbI* ZandorilSdk::thumbI()
{
    return m_thumb;
}

void ZandorilSdk::showLoading()
{
    emit sg_showLoading();
}

void ZandorilSdk::cancelLading()
{
    emit sg_cancelLading();
}

void ZandorilSdk::notifyStatus(int code, QString message, ToastLevel level)
{
    emit sg_notifyStatus(code, ToastText::of(code, message, level), level);
}

void ZandorilSdk::wakupNotify(bool isShow)
{
    emit sg_wakupNotify(isShow);
}

bool ZandorilSdk::extlink_device(const NetworkShare& share, const device_access_func& access, APIBase* refusal)
{
    const QString shareId = share.shareId();
    // The extraction code is a secret: only the share id is logged.
    qCDebug(lcApp) << "ZandorilSdk::extlink_device - " << shareId;
    zandoril_network_sdk* instance = nullptr;
    std::shared_ptr<QMutex> opening;
    {
        QMutexLocker locker(&m_extlinkLock);
        instance = m_extlinkSdks.value(shareId, nullptr);
        if (!instance) {
            std::shared_ptr<QMutex>& slot = m_extlinkOpening[shareId];
            if (!slot)
                slot = std::make_shared<QMutex>();
            opening = slot;
        }
    }
    if (!instance) {
        // One instance per share id, even when several jobs open the same link
        // at once; opening goes to the network, so only jobs for the same link wait.
        QMutexLocker openLocker(opening.get());
        {
            QMutexLocker locker(&m_extlinkLock);
            instance = m_extlinkSdks.value(shareId, nullptr);
        }
        if (!instance) {
            auto* created = new zandoril_network_sdk();
            created->init(channelOption());
            sdk::cores::model::extlink_info info;
            info.code = share.code().toStdString();
            info.share_id = shareId.toStdString();
            sdk::cores::protocol::response result;
            if (!created->extlink_device(info, &result)) {
                qCDebug(lcApp) << "ZandorilSdk::extlink_device - switch_device failed." << result.code << ", "
                         << QString::fromStdString(result.info);
                delete created;
                if (refusal) {
                    refusal->code = result.code;
                    refusal->message = result.info;
                }
                return false;
            }
            qCDebug(lcApp) << "ZandorilSdk::extlink_device - switch_device ok." << shareId;
            QMutexLocker locker(&m_extlinkLock);
            m_extlinkSdks.insert(shareId, created);
            instance = created;
        }
    }
    return access ? access(instance, false) : false;
}

void ZandorilSdk::extlink_release(const QString& shareId, zandoril_network_sdk* instance)
{
    QMutexLocker locker(&m_extlinkLock);
    if (!instance || m_extlinkSdks.value(shareId, nullptr) != instance)
        return;
    qCDebug(lcApp) << "ZandorilSdk::extlink_release - " << shareId;
    m_extlinkSdks.remove(shareId);
    m_extlinkRetired.append(instance);
}

int ZandorilSdk::extlinkInstanceCount()
{
    QMutexLocker locker(&m_extlinkLock);
    return m_extlinkSdks.size();
}

// ---- observer -------------------------------------------------------------

void ZandorilSdk::on_status(int code, const std::string& msg, int)
{
    qCDebug(lcApp) << "ZandorilSdk::on_status - code " << code << ", " << QString::fromStdString(msg);
}

void ZandorilSdk::on_network_status(sdk::cores::zandoril::network_status status, const std::string&)
{
    qCDebug(lcApp) << "ZandorilSdk::on_network_status - status " << int(status);
}

void ZandorilSdk::on_ws_response(const std::string& data)
{
    // Push payloads may carry tokens: only their size is logged.
    qCDebug(lcApp) << "ZandorilSdk::on_ws_response - data " << data.size() << "bytes";
}

// ---- QML operations -------------------------------------------------------

void ZandorilSdk::clearNewTip(int index)
{
    m_newTips.setColumValue(index, false);
    emit newTipsChanged();
    m_config->setNewTips(m_newTips.toJsonString());
}

void ZandorilSdk::getLastVesion()
{
    if (m_user)
        m_user->getLastVersion(m_handle.value());
}

void ZandorilSdk::getDeviceInfo()
{
}

namespace {
// How deep the cache's size walk goes: the cache's own folders are two levels deep.
constexpr int kCacheDepth = 8;
} // namespace

qint64 ZandorilSdk::calCachedSize(const QString& dir, const std::atomic<bool>* stop)
{
    const PrivateFolder::Descriptor fd(PrivateFolder::open(Utils::getAppDataPath(), dir));
    return fd.isOpen() ? PrivateFolder::filesSize(fd.get(), kCacheDepth, stop) : 0;
}

namespace {
// The temporary folder's own names: the download queues' and the single-file
// fetcher's files with what is kept beside them, and the files named by an MD5
// (the account's fetches, the head pictures).
bool isTempFolderName(const QString& name)
{
    return DownloadFile::isTempName(name) || DownloadFile::isSingleTempName(name) ||
           DownloadFile::isMd5(name.section(QLatin1Char('.'), 0, 0));
}
} // namespace

QVector<ZandorilSdk::CacheFolder> ZandorilSdk::cacheFolders()
{
    const QString cache = Utils::getAppCachedPath();
    const QString temp = Utils::getAppTempPath();
    const QString sep = QDir::separator();
    const QString data = Utils::getAppDataPath();
    QVector<CacheFolder> folders;
    // A folder refused (another user's) has no path, and nothing in it is the cache's.
    if (!cache.isEmpty())
        folders = {{cache + sep + "medias", &ZrDownloadFile::isCacheName},
                   {cache + sep + "thumbs/small", &ThumbInfo::isCacheName},
                   {cache + sep + "thumbs/medium", &ThumbInfo::isCacheName},
                   {cache + sep + "thumbs/original", &ThumbInfo::isCacheName}};
    folders.append({data + "logs", &LogHandler::isLogName});
    folders.append({data + "crashes", &QBreakpadHandler::isDumpName});
    folders.append({data + "appver", &ZandorilUpgrade::isPackageName});
    if (!temp.isEmpty())
        folders.append({temp, &isTempFolderName});
    return folders;
}

void ZandorilSdk::calcCached()
{
    qCDebug(lcApp) << "ZandorilSdk::calcCached - call.";
    // The walk's time grows with the cache and its disk: off the GUI thread.
    if (m_cacheWalk) {
        m_cacheWalkAgain = true;
        return;
    }
    const QString dir = Utils::getAppCachedPath();
    m_cacheWalk.reset(QThread::create([this, dir] {
        const qint64 size = calCachedSize(dir, &m_cacheWalkStop);
        if (!m_cacheWalkStop.load())
            handoff::queuedCall(this, [this, size] { cacheCounted(size); });
    }));
    m_cacheWalk->setObjectName(QStringLiteral("cache size"));
    m_cacheWalk->start(QThread::LowPriority);
}

void ZandorilSdk::cacheCounted(qint64 size)
{
    // Posted last by the walk: its thread is at its end.
    if (m_cacheWalk) {
        m_cacheWalk->wait();
        m_cacheWalk.reset();
    }
    if (m_cacheWalkAgain) {
        m_cacheWalkAgain = false;
        calcCached();
        return;
    }
    if (double(size) != m_cachedSize) {
        m_cachedSize = double(size);
        emit cachedSizeChanged();
        qCDebug(lcApp) << "ZandorilSdk::calcCached - over changed.";
    } else {
        qCDebug(lcApp) << "ZandorilSdk::calcCached - over.";
    }
}

void ZandorilSdk::endCacheWalk()
{
    if (!m_cacheWalk)
        return;
    m_cacheWalkStop = true;
    m_cacheWalk->wait();
    m_cacheWalk.reset();
}

void ZandorilSdk::clearCached()
{
    qCDebug(lcApp) << "ZandorilSdk::clearCached - call.";
    // A placed download's second name shares the user's file: the queue's
    // mark comes off that file before the name goes.
    DownloadFile::unmarkPlaced(Utils::getAppTempPath());
    for (const CacheFolder& folder : cacheFolders())
        Utils::clearFiles(folder.path, folder.own);
    qCDebug(lcApp) << "ZandorilSdk::clearCached - over.";
    calcCached();
}

void ZandorilSdk::logging()
{
    LogHandler::logging();
}

void ZandorilSdk::reportDatabaseFailure()
{
    // The reason in one line of the log file, beside the driver's own lines.
    if (!m_db || !m_db->isOpened() || m_db->isInitDB())
        return;
    qCWarning(lcApp) << "ZandorilSdk::reportDatabaseFailure - the local database did not open:" << m_db->filePath()
                     << m_db->initError();
}

void ZandorilSdk::loggingRemove()
{
    LogHandler::loggingRemove();
}

void ZandorilSdk::messageOutput(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    LogHandler::messageOutput(type, context, message);
}

void ZandorilSdk::logout()
{
    qCDebug(lcApp) << "ZandorilSdk::logout - ";
    // The tabs going with this session pause their transfers for this reason.
    TransferEnd::userLogsOut();
    stopAllTask();
    if (m_user)
        m_user->clear();
    if (m_thumb)
        m_thumb->clear();
    m_networkState = sdk::cores::zandoril::NONE;
    m_isLocalLogin = false;
    {
        // The share-link record belongs to the user who signed out.
        QMutexLocker locker(&m_extlinkDeviceLock);
        m_extlinkDevice = DeviceInfo();
    }
    sdk::cores::model::user_info empty;
    m_sdk->set_user_info(empty);
}

void ZandorilSdk::release()
{
    qCDebug(lcApp) << "ZandorilSdk::release - ";
    TransferEnd::clientQuits();
    logout();
}

void ZandorilSdk::loginDevice(QVariantMap value, QString account, QString)
{
    // The password is never logged.
    qCDebug(lcApp) << "ZandorilSdk::loginDevice - " << account;
    emit switchLocal(value);
}

void ZandorilSdk::reConnect()
{
    if (is_online() || !m_user)
        return;
    DeviceInfo device = m_user->getCurrentDeviceInfo();
    if (device.deviceId.isEmpty())
        return;
    qCDebug(lcApp) << "ZandorilSdk::reConnect - on_network_status";
    showLoading();
    m_user->connectDevice(m_handle.value(), device);
}

void ZandorilSdk::tryConnect()
{
    qCDebug(lcApp) << "ZandorilSdk::tryConnect - try" << m_tryConnectNum;
    if (m_connecting)
        return;
    if (m_tryConnectNum >= 3) {
        m_tryConnectNum = 0;
        emit sg_deviceConnectFail();
        return;
    }
    qCDebug(lcApp) << "ZandorilSdk::tryConnect - try" << m_tryConnectNum;
    m_connecting = true;
    ++m_tryConnectNum;
}

void ZandorilSdk::resetDeviceInfo()
{
    if (m_user)
        m_user->resetDeviceInfo();
    emit resetViewData();
}

void ZandorilSdk::stopAllTask()
{
}

void ZandorilSdk::showNoUploadAlertView()
{
    const DeviceInfo& device = getCurDeviceInfo();
    if (device.uploadPermission == 2) {
        emit rNoUploadAlertTip(0);
    } else if (device.uploadPermission == 1 && device.userSize >= device.limitCapacity * (qint64(1) << 30)) {
        emit rNoUploadAlertTip(static_cast<int>(device.limitCapacity));
    }
}

void ZandorilSdk::appReport()
{
    qCDebug(lcApp) << "ZandorilSdk::appReport - " << m_isLocalLogin;
    if (m_isLocalLogin || !m_user)
        return;
    m_user->setVersion(m_handle.value(), m_version);
}

void ZandorilSdk::addUploadFiles(QVariantMap, QList<QUrl>)
{
    // Uploads belong to a device session; the application object has none.
    qCDebug(lcApp) << "ZandorilSdk::addUploadFiles - not supported without a device session.";
}

void ZandorilSdk::goUploadFiles()
{
    qCDebug(lcApp) << "ZandorilSdk::goUploadFiles - not supported without a device session.";
}

// ---- notices from the services --------------------------------------------

bool ZandorilSdk::isUserLogin()
{
    return m_user && !m_user->getCurrentUserInfo().accessId.isEmpty();
}

void ZandorilSdk::onLogoutChange(int code, QString message)
{
    qCDebug(lcApp) << "ZandorilSdk::onLogoutChange - code" << code << ", message" << message;
    if (code == ReplyCode::SignedInElsewhere || code == ReplyCode::LoggedInElsewhere)
        message = tr("Your account is logged in somewhere else");
    emit rLogoutChange(code, message);
}

void ZandorilSdk::onGetLastVersion(ZR_HANDLE handle, GetLatestResp record)
{
    if (!m_handle.owns(handle)) {
        qCDebug(lcUpgrade) << handle << " ZR_MYSELF is not me" << this;
        return;
    }
    // A failed or unanswered check offers nothing.
    if (!record.Success())
        return;
    qCDebug(lcUpgrade) << "-----newCode:" << record.version_code << "   oldCode:" << m_versionCode << record.descriptions;
    if (m_versionCode >= record.version_code)
        return;
    m_upgrader->setDescriptions(record.descriptions)
        ->setUrl(record.update_url)
        ->setPath(Utils::getAppDataPath() + QStringLiteral("appver"))
        ->setIsForce(record.is_force)
        ->setVersion(record.version_code);
    // A second offer in the same run must not start two downloads.
    connect(this, &ZandorilSdk::startUpgradeDown, m_upgrader, &ZandorilUpgrade::start, Qt::UniqueConnection);
    connect(this, &ZandorilSdk::installUpdate, m_upgrader, &ZandorilUpgrade::installUpdate, Qt::UniqueConnection);
    qCDebug(lcUpgrade) << "ZandorilSdk::onGetLastVersion - down url " << SecretMask::url(QUrl(record.update_url));
    emit rUpgradChange(record.descriptions, record.update_url, record.is_force);
}

void ZandorilSdk::crashlog()
{
    // The folder is named by the client's version code.
    const QString path = Utils::getAppDataPath() + QStringLiteral("crashes/") + QString::number(kClientVersionCode);
    qCDebug(lcCrashDump) << "ZandorilSdk::crashlog - " << path;
    // A folder of the client's own: the dumps are posted and removed from it.
    if (!Utils::makePrivatePath(path))
        return;
    Singleton<QBreakpadHandler>::instance()->setDumpPath(path);
}

void ZandorilSdk::onTokenExpireChange()
{
    if (isUserLogin()) {
        tryConnect();
        return;
    }
    emit rTokenExpire(getCurDeviceInfo().toJSValue());
}
