#include "secretmask.h"

#include <netsdk/req_proto.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <json/value.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

const char* const kMask = "***";

std::string lower(const std::string& s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

void maskValue(Json::Value& value, int depth)
{
    if (depth > 64)
        return;
    if (value.isObject()) {
        for (const auto& name : value.getMemberNames()) {
            Json::Value& child = value[name];
            if (lower(name) == "code") {
                if (child.isString())
                    child = kMask;
                continue;
            }
            if (SecretMask::isSecretKey(name) && !child.isNull()) {
                child = kMask;
                continue;
            }
            maskValue(child, depth + 1);
        }
    } else if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            maskValue(value[i], depth + 1);
    }
}

} // namespace

bool SecretMask::isSecretKey(const std::string& key)
{
    static const std::set<std::string> keys = {
        "password", "passwd", "pass", "pwd", "old", "oldpwd", "newpwd", "pwdhash",
        "operatecode", "oldoperatecode", "newoperatecode",
        "safetyboxpwd", "safeboxpwd",
        "codeparam", "captcha", "authcode", "verifycode",
        "extracode", "extractedcode", "sharecode",
        "cookie", "dcscookie", "codetoken", "devicetoken", "token",
        "devicekey", "appkey", "app_key",
    };
    return keys.count(lower(key)) != 0;
}

std::string SecretMask::body(const std::string& text)
{
    if (text.empty())
        return text;
    Json::Value value;
    if (!sdk::cores::protocol::proto::json_from_string(text, value))
        return "<" + std::to_string(text.size()) + " bytes, not JSON>";
    maskValue(value, 0);
    return sdk::cores::protocol::proto::json_to_string(value);
}

QString SecretMask::qbody(const std::string& text)
{
    return QString::fromStdString(body(text));
}

QString SecretMask::argument(const QString& argument)
{
    // The forms a parser could read: the text as given and each percent-decoding
    // of it, since a link may arrive encoded once or more ("%73hare", "%2573hare").
    QStringList forms{argument};
    for (int round = 0; round < 4; ++round) {
        const QString decoded = QUrl::fromPercentEncoding(forms.last().toUtf8());
        if (decoded == forms.last())
            break;
        forms << decoded;
    }
    static const QRegularExpression pair(QStringLiteral("([A-Za-z_]+)\\s*=\\s*[^&;#\\s]"));
    bool secret = false;
    QString shareId;
    for (const QString& form : forms) {
        // Key=value pairs anywhere in the text, whether or not it reads as a URL.
        auto pairs = pair.globalMatch(form);
        while (pairs.hasNext()) {
            const std::string key = pairs.next().captured(1).toStdString();
            if (lower(key) == "code" || isSecretKey(key))
                secret = true;
        }
        const QString link = form.mid(qMax(0, form.indexOf(QLatin1Char('=')) + 1));
        for (const QString& candidate : {form, link}) {
            const QUrl url(candidate, QUrl::TolerantMode);
            if (url.hasQuery() && shareId.isEmpty())
                shareId = QUrlQuery(url).queryItemValue(QStringLiteral("shareId"), QUrl::FullyDecoded);
        }
    }
    return secret ? QStringLiteral("<share link %1>").arg(shareId) : argument;
}

QString SecretMask::arguments(const QStringList& arguments)
{
    QStringList shown;
    for (const QString& argument : arguments)
        shown << SecretMask::argument(argument);
    return shown.join(QLatin1Char(' '));
}
