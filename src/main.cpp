#include "storages/datafoldernotice.h"
#include "storages/singleapp/launchnotice.h"
#include "storages/singleapp/singleapplication.h"
#include "storages/zandorilsdk.h"
#include "utils/logcategories.h"
#include "utils/loghandler.h"
#include "utils/utils.h"
#include "zrresources.h"

#include <QtCore/QDebug>
#include <QtCore/QSharedPointer>
#include <QtCore/QTranslator>
#include <QtNetwork/QSslSocket>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickWindow>

#include <clocale>
#include <memory>

namespace {
// How long a second launch waits for the running client to take its arguments.
// A busy machine, or a window in the middle of loading a page, keeps the
// running client from answering for a while; a launch that gave up sooner
// would lose the link it was started with.
const int kHandOverMs = 5000;
} // namespace

int main(int argc, char* argv[])
{
    // Before anything starts: a quit asked for at once ends the client as a
    // later one does, through the window's quit routine.
    SingleApplication::catchQuitSignals();
    setlocale(LC_NUMERIC, "C");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    qCDebug(lcApp) << "ZandorilSdk::main - ";
    QCoreApplication::setOrganizationName(QStringLiteral("zandoril"));

    SingleApplication app(argc, argv, true, SingleApplication::ScopeUser, 1000);
    // Start-up arguments may carry a share link's extraction code: only their number is logged.
    qCDebug(lcApp) << "ZandorilSdk::main - app " << app.instanceId() << ", args: " << QCoreApplication::arguments().size();

    if (app.isSecondary()) {
        // The running instance raises its window and takes these arguments,
        // as a list: an argument is never split at its spaces.
        if (!app.sendMessage(ZandorilSdk::launchMessage(QCoreApplication::arguments()), kHandOverMs)) {
            // Nothing opens: no second client, and no link dropped without a
            // word: the user who opened it sees why, until dismissing it.
            qCCritical(lcApp) << "ZandorilSdk::main - the running client did not take this launch's arguments; "
                           "nothing was opened.";
            zrInitResources();
            LaunchNotice notice;
            if (notice.show())
                app.exec();
            return 1;
        }
        return 0;
    }
    zrInitResources();

    // A data folder the client cannot make its own is never used: nothing is
    // read from it (its settings could name another server, a FIFO there would
    // hold the start) nor made in it. The user is told, and the client ends.
    const Utils::DataFolderCheck dataFolder = Utils::claimDataFolder();
    if (dataFolder.refusal != Utils::DataFolderRefusal::None) {
        // Standard error only, in UTF-8 and masked: there is no log folder.
        qInstallMessageHandler(&LogHandler::messageOutput);
        qCCritical(lcApp) << "main - the data folder is refused, the client ends:" << dataFolder.path
                          << "reason" << int(dataFolder.refusal);
        DataFolderNotice notice(dataFolder);
        // SIGTERM and SIGINT end the event loop (nothing is connected to the
        // quit request here).
        if (notice.show())
            app.exec();
        return 1;
    }

    qCDebug(lcApp) << "main - app home dir: " << Utils::getAppDataPath();

    // The application object is made first and goes last: the engine's pages
    // and context properties use it until the engine is gone.
    QSharedPointer<ZandorilSdk> zrSdk(new ZandorilSdk(nullptr));
    auto owned = std::make_unique<QQmlApplicationEngine>();
    QQmlApplicationEngine& engine = *owned;
    zrSdk->init(&engine);

    // Records before this line went to standard error only.
    ZandorilSdk::logging();

    engine.addImportPath(QStringLiteral(":/imports"));

    QTranslator translator;
    zrSdk->loadLanguage(&translator);

    const QUrl url(QStringLiteral("qrc:/main.qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [url](QObject* object, const QUrl& objectUrl) {
            if (!object && objectUrl == url)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    engine.load(url);
    // Asking for the TLS library loads and sets it up, tens of milliseconds:
    // its versions are logged once the window has shown its first frame.
    auto logTls = [] {
        qCDebug(lcApp) << "main - QSslSocket: " << QSslSocket::sslLibraryBuildVersionString() << ", "
                       << QSslSocket::supportsSsl() << ", " << QSslSocket::sslLibraryVersionString();
    };
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (window) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(window, &QQuickWindow::frameSwapped, &app, [once, logTls] {
            QObject::disconnect(*once);
            logTls();
        }, Qt::QueuedConnection);
    } else {
        logTls();
    }
    // SIGTERM and SIGINT take the window's quit routine, as the tray's Quit does,
    // so the guard's block and socket are released on the way out.
    QObject::connect(&app, &SingleApplication::quitRequested, zrSdk.data(), &ZandorilSdk::quitWindow);
    const int status = app.exec();
    // The window goes first (its bindings read the services), then the engine
    // with what is left of its objects (closed tabs hand their sessions over to
    // be freed), then the application object, which waits for those.
    qDeleteAll(engine.rootObjects());
    owned.reset();
    zrSdk.reset();
    return status;
}
