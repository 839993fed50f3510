// Runs the QML widget tests with the client's resources, types and imports.
#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>

#include "storages/qmlregistration.h"
#include "zrresources.h"

class WidgetTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        zrInitResources();
        registerZandorilQmlTypes();
    }
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral(":/imports")); }
};

QUICK_TEST_MAIN_WITH_SETUP(qmlshell_widgets, WidgetTestSetup)
#include "tst_widgets.moc"
