#include "secretmask.h"

#include <netsdk/req_proto.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <json/value.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <vector>

namespace {

const char* const kMask = "***";

std::string lower(const std::string& s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The keys whose values are secrets, in lower case ("code" apart: it is one
// only where its value is text).
const std::set<std::string>& secretKeys()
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
    return keys;
}

// The secret keys and "code", longer first, so that "codetoken" is not read
// as "code" and the rest.
const std::vector<std::string>& lineKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out(secretKeys().cbegin(), secretKeys().cend());
        out.emplace_back("code");
        std::stable_sort(out.begin(), out.end(),
                         [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        return out;
    }();
    return keys;
}

// A percent sign, encoded again any number of times ("%", "%25", "%2525").
const QLatin1String kPercent("%(?:25)*");

// One character of a key as a line may hold it: itself, or percent-encoded.
QString keyCharPattern(char c)
{
    if (!std::isalpha(static_cast<unsigned char>(c)))
        return QRegularExpression::escape(QString(QLatin1Char(c)));
    QString pattern = QStringLiteral("(?:") + QLatin1Char(c);
    for (const char letter : {char(std::tolower(c)), char(std::toupper(c))})
        pattern += QLatin1Char('|') + kPercent + QString::number(int(static_cast<unsigned char>(letter)), 16);
    return pattern + QLatin1Char(')');
}

QString keysPattern()
{
    QStringList alternatives;
    for (const std::string& key : lineKeys()) {
        QString chars;
        for (const char c : key)
            chars += keyCharPattern(c);
        alternatives << chars;
    }
    return QStringLiteral("(?:") + alternatives.join(QLatin1Char('|')) + QLatin1Char(')');
}

// key=value: the key starts a word (after anything but a letter, a digit or
// "_", or after a percent-encoded character such as "%26" for "&"); the value
// runs to the first character that ends a query value, plain or encoded.
const QRegularExpression& pairPattern()
{
    static const QRegularExpression pattern = [] {
        const QString start = QStringLiteral("(?:(?<![A-Za-z0-9_%])|(?<=%[0-9A-Fa-f]{2})|(?<=%25[0-9A-Fa-f]{2})"
                                             "|(?<=%2525[0-9A-Fa-f]{2}))");
        const QString separator = QStringLiteral("(?:\\s*=\\s*|") + kPercent + QStringLiteral("3[Dd])");
        // What ends a value, encoded: controls, blank " # & ' ( ) , ; < > [ \ ] { }.
        const QString endCodes =
            QStringLiteral("(?:[01][0-9A-Fa-f]|2[0236789Cc]|3[BbCcEe]|5[BbCcDd]|7[BbDd])");
        const QString value = QStringLiteral("(?:[^\\s&;#'\"<>,()\\[\\]{}%\\\\]|%(?!(?:25)*") + endCodes
                              + QStringLiteral(")(?:25)*[0-9A-Fa-f]{2}|%(?![0-9A-Fa-f]{2}))+");
        QRegularExpression re(start + QLatin1Char('(') + keysPattern() + separator + QStringLiteral(")(") + value
                                  + QLatin1Char(')'),
                              QRegularExpression::CaseInsensitiveOption);
        re.optimize();
        return re;
    }();
    return pattern;
}

// An address in a line, its query captured: one in quotes runs to the
// closing quote (Qt's own messages quote an address with its blanks
// decoded), any other to a blank.
const std::vector<QRegularExpression>& addressPatterns()
{
    static const std::vector<QRegularExpression> patterns = [] {
        const QString scheme = QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://");
        std::vector<QRegularExpression> out;
        for (const QChar quote : {QLatin1Char('\''), QLatin1Char('"')}) {
            const QString q = QRegularExpression::escape(QString(quote));
            out.emplace_back(q + scheme + QStringLiteral("[^?") + q + QStringLiteral("]*\\?([^#") + q
                             + QStringLiteral("]*)") + q);
        }
        out.emplace_back(QStringLiteral("\\b") + scheme + QStringLiteral("[^\\s'\"<>?]*\\?([^\\s'\"<>#]*)"));
        return out;
    }();
    return patterns;
}

// A query that carries a share link inside one of its values (its "shareId",
// in whatever encoding): the link's text there may hold its code under a
// translated label ("Code:" and a line break, when the link is shared to a
// site), which no key names. A share link's own query is not one: its keys
// name its code.
bool carriesNestedShareLink(const QString& query)
{
    for (const QString& item : query.split(QLatin1Char('&'))) {
        const QString key = QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8());
        if (key.compare(QLatin1String("shareId"), Qt::CaseInsensitive) == 0)
            return false;
    }
    QString form = query;
    for (int round = 0; round < 4; ++round) {
        if (form.contains(QLatin1String("shareid="), Qt::CaseInsensitive))
            return true;
        const QString decoded = QUrl::fromPercentEncoding(form.toUtf8());
        if (decoded == form)
            break;
        form = decoded;
    }
    return false;
}

// "key": value, a JSON member: a text value (inside its quotes, group 2)
// for every key, a bare value (a number, true...; group 3) for every key but
// "code".
const QRegularExpression& jsonPattern()
{
    static const QRegularExpression pattern = [] {
        QRegularExpression re(QStringLiteral("(\"") + keysPattern()
                                  + QStringLiteral("\"\\s*:\\s*)(?:\"((?:[^\"\\\\]|\\\\.)*)\"|([^\\s,}\\]\"]+))"),
                              QRegularExpression::CaseInsensitiveOption);
        re.optimize();
        return re;
    }();
    return pattern;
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
    return secretKeys().count(lower(key)) != 0;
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

QString SecretMask::line(const QString& text)
{
    const bool pairs = text.contains(QLatin1Char('=')) || text.contains(QLatin1Char('%'));
    const bool members = text.contains(QLatin1Char('"')) && text.contains(QLatin1Char(':'));
    if (!pairs && !members)
        return text;
    QString out = text;
    if (text.contains(QLatin1String("://"))) {
        // An address whose query carries a share link keeps its site and
        // page, as the client's own lines do.
        for (const QRegularExpression& pattern : addressPatterns()) {
            QString kept;
            int done = 0;
            auto addresses = pattern.globalMatch(out);
            while (addresses.hasNext()) {
                const QRegularExpressionMatch address = addresses.next();
                if (!carriesNestedShareLink(address.captured(1)))
                    continue;
                kept += out.midRef(done, address.capturedStart(1) - done);
                kept += QLatin1String(kMask);
                done = address.capturedEnd(1);
            }
            if (done > 0)
                out = kept + out.midRef(done);
        }
    }
    // Each match's part that secret() names (a capture group; 0: none)
    // becomes the mask.
    const auto mask = [&out](const QRegularExpression& pattern,
                             const std::function<int(const QRegularExpressionMatch&)>& secret) {
        QString masked;
        int done = 0;
        auto matches = pattern.globalMatch(out);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const int group = secret(match);
            if (group == 0)
                continue;
            masked += out.midRef(done, match.capturedStart(group) - done);
            masked += QLatin1String(kMask);
            done = match.capturedEnd(group);
        }
        if (done > 0)
            out = masked + out.midRef(done);
    };
    if (pairs)
        mask(pairPattern(), [](const QRegularExpressionMatch&) { return 2; });
    if (members) {
        mask(jsonPattern(), [](const QRegularExpressionMatch& match) {
            if (match.capturedStart(2) >= 0)
                return 2;
            const bool isCode = match.captured(1).startsWith(QLatin1String("\"code\""), Qt::CaseInsensitive);
            return isCode ? 0 : 3;
        });
    }
    return out;
}

QString SecretMask::arguments(const QStringList& arguments)
{
    QStringList shown;
    for (const QString& argument : arguments)
        shown << SecretMask::argument(argument);
    return shown.join(QLatin1Char(' '));
}
