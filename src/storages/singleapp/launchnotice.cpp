#include "launchnotice.h"

#include "utils/logcategories.h"
#include "utils/privatefile.h"
#include "utils/privatefolder.h"
#include "utils/utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtQml/QQmlApplicationEngine>

namespace {

const char kNoticeUrl[] = "qrc:/compoments/main/LaunchNoticeWindow.qml";
// The settings file's name in the data folder (CConfig::filePath).
const char kSettingsName[] = "config.ini";
// What is read of the settings file at most.
constexpr qint64 kMaxSettings = 256 * 1024;

// The value of key in group of INI text as the settings store writes it ("" when absent).
QString iniValue(const QByteArray& text, const QByteArray& group, const QByteArray& key)
{
    bool inGroup = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            inGroup = line.mid(1, line.size() - 2).trimmed() == group;
            continue;
        }
        const int eq = line.indexOf('=');
        if (!inGroup || eq < 0 || line.left(eq).trimmed() != key)
            continue;
        QByteArray value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value);
    }
    return QString();
}

// The catalogue of the language the client would speak: the user's choice in
// config.ini, read without the settings store and without making or holding
// anything (a second launch makes and moves nothing): in the data folder its
// name resolves to, opened as a folder of this user's and never through a
// link, and only as the client's own file there (a FIFO there is never
// waited on, a link, a second name of a file elsewhere or another user's
// file never read); else the system's.
QString languageNow()
{
    QByteArray text;
    const QString folder = Utils::dataFolderAsResolved();
    const PrivateFolder::Descriptor data(folder.isEmpty() ? -1 : PrivateFolder::open(QString(), folder));
    if (!data.isOpen() || !PrivateFile::readOwnAt(data.get(), kSettingsName, kMaxSettings, text))
        text.clear();
    const QString stored = iniValue(text, "Environment", "Lang");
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
