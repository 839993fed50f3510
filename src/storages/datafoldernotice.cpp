/*
 * Shows a QML window about a refused data folder and reads its words back for the log. show
 * installs the catalogue for the system locale, hands the check's result to a new engine and loads
 * the page. words asks the loaded window for its texts, so it gives an empty list until show has
 * succeeded.
 */
#include "datafoldernotice.h"

#include "utils/logcategories.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtQml/QQmlApplicationEngine>

namespace {

const char kDataFolderNoticeUrl[] = "qrc:/compoments/main/DataFolderNoticeWindow.qml";

// As the client picks its catalogue: Chinese, else English.
QString systemCatalogue()
{
    // Only zh_CN counts as Chinese: zh_TW gives "en".
    return QLocale().name() == QLatin1String("zh_CN") ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

} // namespace

DataFolderNotice::DataFolderNotice(const Utils::DataFolderCheck& check, QObject* parent)
    : QObject(parent)
    , m_check(check)
{
}

// Defined here because the header only declares QQmlApplicationEngine, and unique_ptr needs the
// full type to delete it.
DataFolderNotice::~DataFolderNotice() = default;

bool DataFolderNotice::show()
{
    const QString catalogue = systemCatalogue();
    if (m_translator.load(QStringLiteral(":/i18n/zandoril_ui_") + catalogue))
        QCoreApplication::installTranslator(&m_translator);
    else
        qCWarning(lcApp) << "DataFolderNotice::show - no catalogue for" << catalogue;
    m_engine.reset(new QQmlApplicationEngine());
    m_engine->addImportPath(QStringLiteral(":/imports"));
    // Has to come before load: the root object gets these values while it is made.
    m_engine->setInitialProperties({{QStringLiteral("folder"), m_check.path},
                                    {QStringLiteral("reason"), int(m_check.refusal)},
                                    {QStringLiteral("cause"), m_check.cause}});
    m_engine->load(QUrl(QString::fromLatin1(kDataFolderNoticeUrl)));
    // load returns no result; a missing root object is the sign of failure.
    if (m_engine->rootObjects().isEmpty()) {
        qCCritical(lcApp) << "DataFolderNotice::show - the notice window could not be made";
        return false;
    }
    qCCritical(lcApp).noquote() << "DataFolderNotice::show -" << words().join(QStringLiteral(" | "));
    return true;
}

QStringList DataFolderNotice::words() const
{
    QStringList out;
    const QObject* window = m_engine && !m_engine->rootObjects().isEmpty() ? m_engine->rootObjects().first() : nullptr;
    if (!window)
        return out;
    out << window->property("title").toString();
    // Looked up by objectName: an item renamed in the page drops out without an error.
    for (const char* name : {"dataFolderNoticeWhy", "dataFolderNoticeWhatToDo"}) {
        if (const QObject* text = window->findChild<QObject*>(QLatin1String(name)))
            out << text->property("text").toString();
    }
    return out;
}
