#include "secretmask.h"

#include <netsdk/req_proto.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <json/value.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

const char* const kMask = "***";

// A key as every spelling of it reads: lower case, without "_" and "-"
// ("access_token", "accessToken" and "Access-Token" are one key).
std::string folded(const std::string& key)
{
    std::string out;
    for (const unsigned char c : key) {
        if (c != '_' && c != '-')
            out += char(std::tolower(c));
    }
    return out;
}

struct SecretKey {
    const char* name;
    // "code" is one only where its value is text: result codes use it too.
    bool textOnly;
};

// The one list of keys whose values are secrets, in the client's, the
// library's and the headers' spellings, folded.
const std::vector<SecretKey>& secretKeys()
{
    static const std::vector<SecretKey> keys = {
        {"password", false}, {"passwd", false}, {"pass", false}, {"pwd", false}, {"old", false},
        {"oldpwd", false}, {"newpwd", false}, {"pwdhash", false}, {"passwordhash", false},
        {"operatecode", false}, {"oldoperatecode", false}, {"newoperatecode", false},
        {"safetyboxpwd", false}, {"safeboxpwd", false},
        {"codeparam", false}, {"captcha", false}, {"authcode", false}, {"verifycode", false},
        {"extracode", false}, {"extractedcode", false}, {"sharecode", false},
        {"cookie", false}, {"dcscookie", false}, {"sessioncookie", false},
        {"codetoken", false}, {"devicetoken", false}, {"token", false}, {"accesstoken", false},
        {"sharetoken", false}, {"authorization", false},
        {"devicekey", false}, {"appkey", false},
        {"code", true},
    };
    return keys;
}

const SecretKey* findKey(const std::string& key)
{
    const std::string name = folded(key);
    for (const SecretKey& k : secretKeys()) {
        if (name == k.name)
            return &k;
    }
    return nullptr;
}

// ---- addresses whose query carries a share link ----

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

bool isAsciiLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeChar(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(u) || (u >= '0' && u <= '9') || u == '+' || u == '.' || u == '-';
}

bool endsAddress(QChar c)
{
    return c.isSpace() || c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('<')
           || c == QLatin1Char('>');
}

// Every address in the line ("scheme://..."; one in quotes runs to the
// closing quote, as Qt's own messages quote one with its blanks decoded, any
// other to a blank) whose query carries a share link keeps only its site and
// page. Each character is looked at a bounded number of times.
QString maskNestedLinks(const QString& line)
{
    constexpr int kMaxScheme = 32;
    const QLatin1String separator("://");
    QString out;
    int done = 0;
    for (int from = 0, p = 0; (p = line.indexOf(separator, from)) >= 0; from = p + separator.size()) {
        int start = p;
        while (start > 0 && p - start < kMaxScheme && isSchemeChar(line.at(start - 1)))
            --start;
        while (start < p && !isAsciiLetter(line.at(start).unicode()))
            ++start;
        if (start == p)
            continue;
        const QChar before = start > 0 ? line.at(start - 1) : QChar();
        int end = -1;
        if (before == QLatin1Char('\'') || before == QLatin1Char('"'))
            end = line.indexOf(before, p + separator.size());
        if (end < 0) {
            end = p + separator.size();
            while (end < line.size() && !endsAddress(line.at(end)))
                ++end;
        }
        int query = p + separator.size();
        while (query < end && line.at(query) != QLatin1Char('?'))
            ++query;
        int queryEnd = query;
        while (queryEnd < end && line.at(queryEnd) != QLatin1Char('#'))
            ++queryEnd;
        if (query < end && carriesNestedShareLink(line.mid(query + 1, queryEnd - query - 1))) {
            out += line.midRef(done, query + 1 - done);
            out += QLatin1String(kMask);
            done = queryEnd;
        }
        p = qMax(p, end - int(separator.size()));
    }
    return done == 0 ? line : out + line.midRef(done);
}

// ---- a line as the masking reads it ----

// One character of a line as it reads once its encodings are undone
// (percent- and entity-encoding, any number of times; backslash escapes as
// qDebug and JSON write them; full-width forms), and the part of the line it
// was read from.
struct Unit {
    char32_t c = 0;
    int from = 0;
    int to = 0;
    quint8 depth = 0;    // the backslashes before a quote
    bool noise = false;  // no character a key or a separator is made of: NUL, an invalid byte...
};

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The number written in hexadecimal digits at i, `digits` of them; -1 where
// there are fewer.
int hexAt(const QString& s, int i, int digits)
{
    if (i + digits > s.size())
        return -1;
    int value = 0;
    for (int k = i; k < i + digits; ++k) {
        const int digit = hexValue(s.at(k));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Where a run of `unit` repeated from i ends ("25" after "%", "amp;" after "&").
int skipRepeats(const QString& s, int i, QLatin1String unit)
{
    while (s.midRef(i, unit.size()) == unit)
        i += unit.size();
    return i;
}

char32_t halfWidth(char32_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)   // full-width ASCII
        return c - 0xFEE0;
    if (c == 0x3000 || c == 0xA0)
        return ' ';
    return c;
}

bool isNoise(char32_t c)
{
    return c == 0 || c == 0xFFFD || c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF;
}

// "%XX" at i, with any number of "25" after the "%": the byte, its end in
// *end; -1 where none is written there.
int percentByte(const QString& s, int i, int* end)
{
    if (i >= s.size() || s.at(i) != QLatin1Char('%'))
        return -1;
    const int digits = skipRepeats(s, i + 1, QLatin1String("25"));
    const int byte = hexAt(s, digits, 2);
    if (byte >= 0) {
        *end = digits + 2;
        return byte;
    }
    if (digits == i + 1)
        return -1;
    *end = digits;   // the last "25" was the byte: a percent sign
    return '%';
}

int utf8Length(int lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// A percent-encoded character at u.from (a UTF-8 sequence of escapes read
// whole); false where the "%" encodes nothing.
bool readPercent(const QString& s, Unit& u)
{
    int end = 0;
    const int lead = percentByte(s, u.from, &end);
    if (lead < 0)
        return false;
    u.to = end;
    if (lead < 0x80) {
        u.c = char32_t(lead);
        return true;
    }
    const int length = utf8Length(lead);
    char32_t c = char32_t(lead & (0x7F >> length));
    int at = end;
    for (int k = 1; k < length; ++k) {
        const int next = percentByte(s, at, &end);
        if (next < 0x80 || next > 0xBF) {
            u.noise = true;
            return true;
        }
        c = (c << 6) | char32_t(next & 0x3F);
        at = end;
    }
    u.noise = length == 0;
    u.c = c;
    u.to = at;
    return true;
}

// An entity at u.from ("&#61;", "&#x3D;", "&quot;", and "&amp;" before
// any of them any number of times); false where the "&" starts none.
bool readEntity(const QString& s, Unit& u)
{
    static const std::pair<QLatin1String, char32_t> kNamed[] = {
        {QLatin1String("quot;"), '"'}, {QLatin1String("apos;"), '\''},  {QLatin1String("equals;"), '='},
        {QLatin1String("colon;"), ':'}, {QLatin1String("nbsp;"), ' '},  {QLatin1String("lt;"), '<'},
        {QLatin1String("gt;"), '>'},
    };
    const int body = skipRepeats(s, u.from + 1, QLatin1String("amp;"));
    if (s.midRef(body, 1) == QLatin1String("#")) {
        const bool hex = s.midRef(body + 1, 1).compare(QLatin1String("x"), Qt::CaseInsensitive) == 0;
        int k = body + (hex ? 2 : 1);
        char32_t c = 0;
        const int first = k;
        for (; k < s.size() && k - first < 7; ++k) {
            const int digit = hexValue(s.at(k));
            if (digit < 0 || (!hex && digit > 9))
                break;
            c = c * (hex ? 16 : 10) + char32_t(digit);
        }
        if (k > first && s.midRef(k, 1) == QLatin1String(";")) {
            u.c = c;
            u.to = k + 1;
            return true;
        }
    }
    for (const auto& named : kNamed) {
        if (s.midRef(body, named.first.size()).compare(named.first, Qt::CaseInsensitive) == 0) {
            u.c = named.second;
            u.to = body + named.first.size();
            return true;
        }
    }
    if (body == u.from + 1)
        return false;
    u.c = '&';   // the last "amp;" was the character
    u.to = body;
    return true;
}

// A run of backslashes at u.from before a quote, "uXXXX" or "xXX" (as many
// as escaping took, once or more): that character. False for a run before
// anything else; u.to is then the run's end.
bool readEscape(const QString& s, Unit& u)
{
    int run = u.from;
    while (run < s.size() && s.at(run) == QLatin1Char('\\'))
        ++run;
    u.to = run;
    if (run >= s.size())
        return false;
    const QChar next = s.at(run);
    if (next == QLatin1Char('"') || next == QLatin1Char('\'')) {
        u.c = next.unicode();
        u.depth = quint8(qMin(run - u.from, 255));
        u.to = run + 1;
        return true;
    }
    const bool unicode = next == QLatin1Char('u');
    const int code = unicode || next == QLatin1Char('x') ? hexAt(s, run + 1, unicode ? 4 : 2) : -1;
    if (code < 0)
        return false;
    u.c = char32_t(code);
    // qDebug writes a byte that is no text (an invalid one) as "\xHH".
    u.noise = !unicode && code >= 0x80;
    u.to = run + (unicode ? 5 : 3);
    return true;
}

// The character that starts at i (i inside the line). Read from where the
// one before it ended, so that a line is read in one pass, in no more memory
// than the character itself.
Unit unitAt(const QString& s, int i)
{
    Unit u;
    u.from = i;
    u.to = i + 1;
    u.c = s.at(i).unicode();
    // A run of backslashes that escapes nothing reads as one character.
    if (u.c == '%')
        readPercent(s, u);
    else if (u.c == '&')
        readEntity(s, u);
    else if (u.c == '\\')
        readEscape(s, u);
    u.c = halfWidth(u.c);
    u.noise = u.noise || isNoise(u.c);
    return u;
}

// The character at k, where the line has one there.
bool peek(const QString& s, int k, Unit& u)
{
    if (k >= s.size())
        return false;
    u = unitAt(s, k);
    return true;
}

// ---- keys, separators and values ----

bool isWord(const Unit& u)
{
    return !u.noise && (isAsciiLetter(u.c) || (u.c >= '0' && u.c <= '9') || u.c == '_');
}

bool isQuote(const Unit& u)
{
    return !u.noise && (u.c == '"' || u.c == '\'');
}

// What may stand around a separator: blanks, in any encoding ("+" in a form).
bool isPadding(const Unit& u)
{
    return u.noise || u.c == ' ' || u.c == '\t' || u.c == '\r' || u.c == '\n' || u.c == '+';
}

// What ends a value that is not in quotes.
bool endsValue(const Unit& u)
{
    static const char32_t kEnds[] = {'&', ';', ',', '#', '\'', '"', '<', '>', '(', ')', '[', ']', '{', '}', '\\'};
    return !u.noise && (u.c <= ' ' || std::find(std::begin(kEnds), std::end(kEnds), u.c) != std::end(kEnds));
}

// The keys as a tree of letters, so that one walk from a character finds
// every key that starts there.
struct KeyTree {
    struct Node {
        std::array<int, 26> next;
        const SecretKey* key = nullptr;
        Node() { next.fill(-1); }
    };
    std::vector<Node> nodes{1};
    size_t longest = 0;

    KeyTree()
    {
        for (const SecretKey& key : secretKeys()) {
            int node = 0;
            for (const char* c = key.name; *c; ++c) {
                const int letter = *c - 'a';
                if (nodes[size_t(node)].next[size_t(letter)] < 0) {
                    nodes[size_t(node)].next[size_t(letter)] = int(nodes.size());
                    nodes.emplace_back();
                }
                node = nodes[size_t(node)].next[size_t(letter)];
            }
            nodes[size_t(node)].key = &key;
            longest = std::max(longest, std::strlen(key.name));
        }
    }
};

const KeyTree& keyTree()
{
    static const KeyTree tree;
    return tree;
}

// A value found: the part of the line to mask, and where to read on.
struct Value {
    int from = 0;
    int to = 0;
    int resume = 0;
};

int skipPadding(const QString& s, int k)
{
    Unit u;
    while (peek(s, k, u) && isPadding(u))
        k = u.to;
    return k;
}

// An authorization scheme before its credentials stays readable.
int skipScheme(const QString& s, int k)
{
    static const char* const kSchemes[] = {"bearer", "basic", "digest"};
    int end = k;
    std::string word;
    Unit u;
    while (word.size() < 8 && peek(s, end, u) && isAsciiLetter(u.c) && !u.noise) {
        word += char(std::tolower(int(u.c)));
        end = u.to;
    }
    if (std::find_if(std::begin(kSchemes), std::end(kSchemes), [&](const char* scheme) { return word == scheme; })
        == std::end(kSchemes))
        return k;
    const int credentials = skipPadding(s, end);
    return credentials > end && peek(s, credentials, u) && !endsValue(u) ? credentials : k;
}

bool isInteger(const QString& s, int from, int to)
{
    Unit u;
    if (peek(s, from, u) && u.c == '-')
        from = u.to;
    if (from >= to)
        return false;
    for (int k = from; k < to; k = u.to) {
        u = unitAt(s, k);
        if (u.c < '0' || u.c > '9')
            return false;
    }
    return true;
}

// The value after a key that ends at k: the key's closing quote, "=" or
// ":" with blanks around, and a value in quotes (to the quote that closes
// it at the same escaping, or to the line's end) or up to what ends a value.
bool valueAfter(const QString& s, int k, const SecretKey& key, Value& value)
{
    Unit u;
    if (peek(s, k, u) && isQuote(u))
        k = u.to;
    k = skipPadding(s, k);
    if (!peek(s, k, u) || u.noise || (u.c != '=' && u.c != ':'))
        return false;
    const bool colon = u.c == ':';
    k = u.to;
    if (colon && peek(s, k, u) && u.c == ':')   // a scope, as in "Class::method"
        return false;
    k = skipPadding(s, k);
    Unit open;
    if (!peek(s, k, open))
        return false;
    if (isQuote(open)) {
        Unit close;
        int at = open.to;
        while (peek(s, at, close) && !(isQuote(close) && close.c == open.c && close.depth == open.depth))
            at = close.to;
        const bool closed = at < s.size();
        if (at == open.to)
            return false;
        value = {open.to, at, closed ? close.to : at};
        return true;
    }
    const int from = skipScheme(s, k);
    int to = from;
    while (peek(s, to, u) && !endsValue(u))
        to = u.to;
    if (to == from || (key.textOnly && colon && isInteger(s, from, to)))
        return false;
    value = {from, to, to};
    return true;
}

// The longest key that starts at i and is followed by a value. What is no
// part of a spelling ("_", "-", an invalid byte) inside a key is passed over.
bool keyValueAt(const QString& s, int i, Value& value)
{
    const KeyTree& tree = keyTree();
    size_t skipped = 0;
    bool found = false;
    int node = 0;
    Unit u;
    for (int j = i; peek(s, j, u);) {
        if (j > i && (u.noise || u.c == '_' || u.c == '-')) {
            if (++skipped > tree.longest)
                break;
            j = u.to;
            continue;
        }
        if (u.noise || !isAsciiLetter(u.c))
            break;
        node = tree.nodes[size_t(node)].next[size_t(std::tolower(int(u.c)) - 'a')];
        if (node < 0)
            break;
        j = u.to;
        const SecretKey* key = tree.nodes[size_t(node)].key;
        if (key && valueAfter(s, j, *key, value))
            found = true;
    }
    return found;
}

// Every value of a secret key in the line, in whatever form it holds it,
// becomes the mask. Each character is read a bounded number of times.
QString maskValues(const QString& line)
{
    QString out;
    int done = 0;
    bool afterWord = false;
    for (int i = 0; i < line.size();) {
        const Unit u = unitAt(line, i);
        Value value;
        if (!afterWord && !u.noise && isAsciiLetter(u.c) && keyValueAt(line, i, value)) {
            out += line.midRef(done, value.from - done);
            out += QLatin1String(kMask);
            done = value.to;
            i = value.resume;
            afterWord = false;
            continue;
        }
        afterWord = isWord(u);
        i = u.to;
    }
    return done == 0 ? line : out + line.midRef(done);
}

// Whether the line has anything a key's value could follow.
bool maySeparate(const QString& line)
{
    for (const QChar c : line) {
        switch (c.unicode()) {
        case '=': case ':': case '%': case '&': case '\\': case 0xFF1D: case 0xFF1A:
            return true;
        default:
            break;
        }
    }
    return false;
}

void maskValue(Json::Value& value, int depth)
{
    if (depth > 64)
        return;
    if (value.isObject()) {
        for (const auto& name : value.getMemberNames()) {
            Json::Value& child = value[name];
            if (const SecretKey* key = findKey(name)) {
                if (key->textOnly ? child.isString() : !child.isNull())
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
    const SecretKey* found = findKey(key);
    return found && !found->textOnly;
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
            if (findKey(key))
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
    if (!maySeparate(text))
        return text;
    return maskValues(maskNestedLinks(text));
}

QString SecretMask::arguments(const QStringList& arguments)
{
    QStringList shown;
    for (const QString& argument : arguments)
        shown << SecretMask::argument(argument);
    return shown.join(QLatin1Char(' '));
}
