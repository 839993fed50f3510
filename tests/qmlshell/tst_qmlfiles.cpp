// Every QML file the client ships: each one compiles without an error or a
// warning from the QML engine, and the main window comes up, with the
// application object published as the client publishes it, without one.
//
// Files that use types later work builds are listed in kNotBuiltYet; the test
// fails when a listed file compiles, so the list only ever shrinks.

#include "clientenv.h"
#include "devicesimfixture.h"

#include "storages/dbhelp.h"
#include "storages/qmlregistration.h"
#include "storages/zandorilsdk.h"
#include "zrresources.h"

#include <QtCore/QDirIterator>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Pages whose types are not built yet: "file" -> the type they wait for.
const QMap<QString, QString> kNotBuiltYet{};

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
    if (g_previous)
        g_previous(type, context, message);
}

class WarningCollector {
public:
    WarningCollector()
    {
        g_warnings.clear();
        g_previous = qInstallMessageHandler(collect);
    }
    ~WarningCollector() { qInstallMessageHandler(g_previous); }
    QString all() const { return g_warnings.join(QLatin1Char('\n')); }
};

QStringList shippedQmlFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/"), QStringList{QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Qt's own resources (its controls' styles) are not ours to check.
        if (!path.startsWith(QLatin1String(":/qt-project.org")))
            files << path.mid(2);
    }
    files.sort();
    return files;
}

} // namespace

class TstQmlFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyFileCompiles_data();
    void everyFileCompiles();
    void mainWindowComesUpWithoutWarnings();

private:
    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
};

void TstQmlFiles::initTestCase()
{
    zrInitResources();
    // The types every page may use, as the application object registers them.
    registerZandorilQmlTypes();
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    useTestServices(m_data.path(), m_sim.cloudHost(), m_sim.wsUrl());
    DBHelp::setDefaultFilePath(m_data.filePath("quorvella.db"));
    QSettings ini(m_data.filePath("config.ini"), QSettings::IniFormat);
    ini.setValue("Environment/App", 1);
    // Discovery replies on a free port: other tests bring up clients at the same time.
    ini.setValue("Environment/UdpLocalPort", 0);
    ini.sync();
    // The listed pages must still exist: a page that went away leaves the list.
    const QStringList files = shippedQmlFiles();
    for (auto it = kNotBuiltYet.cbegin(); it != kNotBuiltYet.cend(); ++it)
        QVERIFY2(files.contains(it.key()), qPrintable(it.key() + " is listed but not shipped"));
}

void TstQmlFiles::everyFileCompiles_data()
{
    QTest::addColumn<QString>("file");
    const QStringList files = shippedQmlFiles();
    QVERIFY(files.contains(QStringLiteral("main.qml")));
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void TstQmlFiles::everyFileCompiles()
{
    QFETCH(QString, file);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(":/imports"));

    WarningCollector warnings;
    QQmlComponent component(&engine);
    QFile source(QStringLiteral(":/") + file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QStringList parts = file.split(QLatin1Char('/'));
    if (source.readAll().contains("pragma Singleton") && parts.first() == QLatin1String("imports")) {
        // A singleton is reached through its module, as the pages reach it.
        const QString module = parts.mid(1, parts.size() - 2).join(QLatin1Char('.'));
        const QString type = QFileInfo(file).baseName();
        component.setData(QStringLiteral("import QtQml 2.15\nimport %1 1.0\nQtObject { property var probe: %2 }\n")
                              .arg(module, type)
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/probe/Singleton.qml")));
        std::unique_ptr<QObject> probe(component.create());
        QVERIFY2(probe && probe->property("probe").value<QObject*>(), qPrintable(component.errorString()));
    } else {
        component.loadUrl(QUrl(QStringLiteral("qrc:/") + file));
    }
    const QString errors = component.errorString();
    const bool clean = component.isReady() && g_warnings.isEmpty();
    if (kNotBuiltYet.contains(file)) {
        QVERIFY2(!clean, qPrintable(file + " compiles now: take it off the list of pages not built yet"));
        return;
    }
    QVERIFY2(component.isReady(), qPrintable(errors));
    QVERIFY2(g_warnings.isEmpty(), qPrintable(warnings.all()));
}

void TstQmlFiles::mainWindowComesUpWithoutWarnings()
{
    WarningCollector warnings;
    {
        QQmlApplicationEngine engine;
        // Quitting is observed, not performed.
        QObject::disconnect(&engine, &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
        std::unique_ptr<ZandorilSdk> sdk(new ZandorilSdk(nullptr));
        sdk->init(&engine);
        engine.addImportPath(QStringLiteral(":/imports"));
        engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Signed in: the main layout with its home tab and navigation.
        QMetaObject::invokeMethod(window, "login");
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QObject*>(QStringLiteral("tabBar")), 10000);
        QCoreApplication::processEvents();
        // Torn down as the client goes: window, application object, engine.
        qDeleteAll(engine.rootObjects());
        sdk.reset();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(warnings.all()));
}

QTEST_MAIN(TstQmlFiles)
#include "tst_qmlfiles.moc"
