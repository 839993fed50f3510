#include "extlinkurl.h"

#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

const char* const ExtlinkUrl::kShareDomain = "quorvella.net";

namespace {
// A link never holds white space or control characters: text that does (a
// link with more words behind it) is no link, whatever it starts with.
bool plainText(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.isSpace() || ch.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
} // namespace

ExtlinkUrl ExtlinkUrl::from(const QString& text)
{
    QString link = text;
    if (link.endsWith(QLatin1Char('/')))
        link.chop(1);
    const QString decoded = QUrl::fromPercentEncoding(link.toUtf8());
    QUrl url(decoded, QUrl::TolerantMode);
    const QString hostSuffix = QLatin1Char('.') + QLatin1String(kShareDomain);
    // The https form is the address "Create share link" copies: it opens the
    // same link as the app's own scheme.
    const bool scheme = url.scheme() == QLatin1String("quorvella") || url.scheme() == QLatin1String("https");
    ExtlinkUrl result;
    if (!plainText(decoded) || !url.isValid() || !url.hasQuery() || !scheme
        || url.path(QUrl::FullyDecoded) != QLatin1String("/share")
        || !url.host(QUrl::FullyDecoded).endsWith(hostSuffix))
        return result;
    const QUrlQuery query(url);
    result.shareId = query.queryItemValue(QStringLiteral("shareId"), QUrl::FullyDecoded);
    result.code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    url.setScheme(QStringLiteral("https"));
    result.url = url.toString();
    return result;
}

void ExtlinkUrl::clear()
{
    shareId.clear();
    code.clear();
    url.clear();
}

QVariantMap ExtlinkUrl::toJsonValue() const
{
    QVariantMap map;
    map.insert(QStringLiteral("shareId"), shareId);
    map.insert(QStringLiteral("code"), code);
    map.insert(QStringLiteral("url"), url);
    return map;
}

void ExtlinkUrl::fromJsonValue(const QVariantMap& map)
{
    if (map.isEmpty())
        return;
    shareId = map.value(QStringLiteral("shareId")).toString();
    code = map.value(QStringLiteral("code")).toString();
    url = map.value(QStringLiteral("url")).toString();
}
