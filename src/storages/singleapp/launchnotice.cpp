#include "launchnotice.h"

#include "models/user/cconfig.h"
#include "utils/logcategories.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QSettings>
#include <QtQml/QQmlApplicationEngine>

namespace {

const char kNoticeUrl[] = "qrc:/compoments/main/LaunchNoticeWindow.qml";

// The catalogue of the language the client would speak: the user's choice in config.ini, read
// without the settings store (a second launch makes and moves nothing), else
// the system's.
QString languageNow()
{
    const QSettings ini(CConfig::filePath(), QSettings::IniFormat);
    const QString stored = ini.value(QStringLiteral("Environment/Lang")).toString();
    const QString language = stored.isEmpty() ? QLocale().name() : stored;
    // As the client picks its catalogue: Chinese, else English.
    return language == QLatin1String("zh_CN") ? language : QStringLiteral("en");
}

} // namespace

LaunchNotice::LaunchNotice(QObject* parent)
    : QObject(parent)
{
}

LaunchNotice::~LaunchNotice() = default;

bool LaunchNotice::show()
{
    const QString catalogue = languageNow();
    if (m_translator.load(QStringLiteral(":/i18n/zandoril_ui_") + catalogue))
        QCoreApplication::installTranslator(&m_translator);
    else
        qCWarning(lcApp) << "LaunchNotice::show - no catalogue for" << catalogue;
    m_engine.reset(new QQmlApplicationEngine());
    m_engine->addImportPath(QStringLiteral(":/imports"));
    m_engine->load(QUrl(QString::fromLatin1(kNoticeUrl)));
    if (m_engine->rootObjects().isEmpty()) {
        qCCritical(lcApp) << "LaunchNotice::show - the notice window could not be made";
        return false;
    }
    return true;
}
