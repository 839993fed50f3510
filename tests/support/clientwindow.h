#pragma once

// The client against the test device server, for tests of the whole client:
//   pointClientAt(sim, dataDir[, language])
//                                 its data folder, service addresses, the test
//                                 service set and the language (call once,
//                                 before any application object is made)
//   ClientWindow                  the application object and the main window
//                                 as the entry point builds them, minus the
//                                 event loop; quitting is observed, not done;
//                                 show() loads it in the language of config.ini
// Header-only: the test links zandoril_core.

#include "devicesimfixture.h"

#include "storages/dbhelp.h"
#include "storages/zandorilsdk.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>

inline void pointClientAt(const DeviceSimFixture& sim, const QTemporaryDir& data, const QString& language = QString())
{
    qputenv("ZR_DATA_DIR", data.path().toUtf8());
    qputenv("ZR_SERVICE_URL", sim.cloudHost().toUtf8());
    qputenv("ZR_SERVICE_WSURL", sim.wsUrl().toUtf8());
    DBHelp::setDefaultFilePath(data.filePath(QStringLiteral("quorvella.db")));
    QSettings settings(data.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Environment/App"), 1);
    if (!language.isEmpty())
        settings.setValue(QStringLiteral("Environment/Lang"), language);
    settings.sync();
}

class ClientWindow {
public:
    ClientWindow() = default;
    ClientWindow(const ClientWindow&) = delete;
    ClientWindow& operator=(const ClientWindow&) = delete;
    ~ClientWindow()
    {
        QCoreApplication::removeTranslator(&translator);
        engine.reset();
        sdk.reset();
    }

    bool load()
    {
        engine.reset(new QQmlApplicationEngine());
        QObject::disconnect(engine.get(), &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
        sdk.reset(new ZandorilSdk(nullptr));
        sdk->init(engine.get());
        engine->addImportPath(QStringLiteral(":/imports"));
        engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
        window = engine->rootObjects().isEmpty() ? nullptr
                                                 : qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        return window != nullptr;
    }
    QObject* find(const char* name) const { return window->findChild<QObject*>(QLatin1String(name)); }
    // Loads the window with the language config.ini names, as the entry
    // point does, and waits until it shows.
    bool show()
    {
        if (!load())
            return false;
        loadLanguage();
        return QTest::qWaitForWindowExposed(window);
    }
    // The object name of the page the window's loader shows (login, main layout).
    QString page() const
    {
        QObject* loaded = find("root_loader")->property("item").value<QObject*>();
        return loaded ? loaded->objectName() : QString();
    }
    // The language config.ini names, loaded as the entry point loads it.
    void loadLanguage() { sdk->loadLanguage(&translator); }

    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<ZandorilSdk> sdk;
    QQuickWindow* window = nullptr;
    QTranslator translator;
};
