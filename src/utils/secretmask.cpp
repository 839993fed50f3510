#include "secretmask.h"

#include "secretvalues.h"

#include <netsdk/req_proto.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <json/value.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace {

const char* const kMask = "***";

// Characters the scanner read for the line at hand (each time it read them),
// counted while some thread asks for that cost (SecretMask::line with reads).
std::atomic<int> g_counting{0};
thread_local qint64 t_reads = 0;

// Where a secret's name may stand in a longer key.
enum class Reach {
    Word,       // only as a whole word ("old"; "threshold" and "isOld" are none)
    Part,       // also as the last part of a compound ("userPass", "USER_PASS"; not "bypass")
    Anywhere,   // also at the end of any word ("csrftoken", "newpassword", "新密码")
};

// Which values of the key are secrets.
enum class Numbers {
    Secret,           // all of them
    TextAfterColon,   // "code": a number after ":" or "," is a result code, after "=" a link's code
    Text,             // "errCode": a number is a result code wherever it stands
};

struct SecretKey {
    const char* name;   // folded: lower case, without "_" and "-" (UTF-8)
    Reach reach;
    Numbers numbers;
};

// The one list of names whose values are secrets, in the client's, the
// library's, the headers' and the Chinese texts' spellings, folded. A longer
// key that ends with one of them is one too, as far as its reach allows.
const std::vector<SecretKey>& secretKeys()
{
    constexpr Reach any = Reach::Anywhere;
    constexpr Numbers all = Numbers::Secret;
    static const std::vector<SecretKey> keys = {
        {"password", any, all}, {"passwd", any, all}, {"pwd", any, all}, {"pass", Reach::Part, all},
        {"old", Reach::Word, all}, {"oldpwd", any, all}, {"newpwd", any, all}, {"pwdhash", any, all},
        {"passwordhash", any, all}, {"operatecode", any, all}, {"oldoperatecode", any, all},
        {"newoperatecode", any, all}, {"safetyboxpwd", any, all}, {"safeboxpwd", any, all},
        {"codeparam", any, all}, {"captcha", any, all}, {"authcode", any, all}, {"verifycode", any, all},
        {"extracode", any, all}, {"extractcode", any, all}, {"extractioncode", any, all},
        {"extractedcode", any, all}, {"sharecode", any, all},
        {"cookie", any, all}, {"dcscookie", any, all}, {"sessioncookie", any, all},
        {"codetoken", any, all}, {"devicetoken", any, all}, {"token", any, all}, {"accesstoken", any, all},
        {"sharetoken", any, all}, {"authorization", any, all}, {"devicekey", any, all}, {"appkey", any, all},
        {"apikey", any, all}, {"secret", Reach::Part, all}, {"sign", Reach::Part, all}, {"sessionid", any, all},
        {"code", Reach::Part, Numbers::TextAfterColon},
        // password, extraction code, verification code, security (operate) code, in Simplified and
        // Traditional characters; passphrase
        {u8"密码", any, all}, {u8"提取码", any, all}, {u8"验证码", any, all}, {u8"安全码", any, all},
        {u8"密碼", any, all}, {u8"提取碼", any, all}, {u8"驗證碼", any, all}, {u8"安全碼", any, all},
        {u8"口令", any, all},
    };
    return keys;
}

// A cookie's value runs on through its "; name=value" pairs.
bool holdsPairs(const SecretKey& key)
{
    const size_t length = std::strlen(key.name);
    return length >= 6 && std::strcmp(key.name + length - 6, "cookie") == 0;
}

bool isAsciiLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

// Cyrillic and Greek letters that look like a Latin one, and that letter:
// a key spelt with them ("p\u0430ssword") reads as the key.
char32_t latinLookalike(char32_t c)
{
    static const std::pair<char32_t, char> kLookalikes[] = {
        {0x0391, 'a'}, {0x0392, 'b'}, {0x0395, 'e'}, {0x0396, 'z'}, {0x0397, 'h'}, {0x0399, 'i'}, {0x039A, 'k'},
        {0x039C, 'm'}, {0x039D, 'n'}, {0x039F, 'o'}, {0x03A1, 'p'}, {0x03A4, 't'}, {0x03A5, 'y'}, {0x03A7, 'x'},
        {0x03B1, 'a'}, {0x03B9, 'i'}, {0x03BA, 'k'}, {0x03BD, 'v'}, {0x03BF, 'o'}, {0x03C1, 'p'}, {0x03C5, 'u'},
        {0x0405, 's'}, {0x0406, 'i'}, {0x0408, 'j'}, {0x0410, 'a'}, {0x0412, 'b'}, {0x0415, 'e'}, {0x041A, 'k'},
        {0x041C, 'm'}, {0x041D, 'h'}, {0x041E, 'o'}, {0x0420, 'p'}, {0x0421, 'c'}, {0x0422, 't'}, {0x0425, 'x'},
        {0x0430, 'a'}, {0x0435, 'e'}, {0x043E, 'o'}, {0x0440, 'p'}, {0x0441, 'c'}, {0x0443, 'y'}, {0x0445, 'x'},
        {0x0455, 's'}, {0x0456, 'i'}, {0x0458, 'j'}, {0x04BB, 'h'}, {0x0501, 'd'}, {0x051B, 'q'}, {0x051D, 'w'},
    };
    const auto it = std::lower_bound(std::begin(kLookalikes), std::end(kLookalikes), std::make_pair(c, '\0'),
                                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return it != std::end(kLookalikes) && it->first == c ? char32_t(it->second) : c;
}

// Every character of a line passes here: below the look-alikes it takes no call.
inline char32_t folded(char32_t c)
{
    if (c < 0x0391)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    return c <= 0x051D ? latinLookalike(c) : c;
}

// A line with parts of it replaced by the mask, built as the scan goes.
class MaskedLine {
public:
    explicit MaskedLine(const QString& line) : m_line(line) {}
    // The line as it is up to `from`, then the mask in place of what runs to `to`.
    void mask(int from, int to)
    {
        if (!m_masked)
            m_out.reserve(m_line.size() + 16);   // one allocation for the usual line
        m_masked = true;
        m_out.append(m_line.constData() + m_done, from - m_done);
        m_out += QLatin1String(kMask);
        m_done = to;
    }
    // Where the line is taken as it is from.
    int done() const { return m_done; }
    QString result()
    {
        if (!m_masked)
            return m_line;
        m_out.append(m_line.constData() + m_done, m_line.size() - m_done);
        return m_out;
    }

private:
    const QString& m_line;
    QString m_out;
    int m_done = 0;
    bool m_masked = false;
};

// ---- addresses ----

// A query that carries a share link inside one of its values (its "shareId",
// in whatever encoding): the link's text there may hold its code under a
// translated label ("Code:" and a line break, when the link is shared to a
// site), which no key names. A share link's own query is not one: its keys
// name its code.
// A key named plainly is read where it stands; one with an escape in it is
// decoded first.
bool namesShareId(QStringView item)
{
    const QLatin1String shareId("shareId");
    const int equals = int(item.indexOf(QLatin1Char('=')));
    const QStringView key = equals < 0 ? item : item.left(equals);
    if (!key.contains(QLatin1Char('%')))
        return key.compare(shareId, Qt::CaseInsensitive) == 0;
    return QUrl::fromPercentEncoding(key.toUtf8()).compare(shareId, Qt::CaseInsensitive) == 0;
}

bool carriesNestedShareLink(QStringView query)
{
    for (int from = 0; from <= query.size();) {
        int to = int(query.indexOf(QLatin1Char('&'), from));
        if (to < 0)
            to = int(query.size());
        if (namesShareId(query.mid(from, to - from)))
            return false;
        from = to + 1;
    }
    const QLatin1String nested("shareid=");
    if (query.contains(nested, Qt::CaseInsensitive))
        return true;
    // Decoded again only where something is encoded.
    if (!query.contains(QLatin1Char('%')))
        return false;
    QString form = query.toString();
    for (int round = 0; round < 3; ++round) {
        const QString decoded = QUrl::fromPercentEncoding(form.toUtf8());
        if (decoded == form)
            break;
        form = decoded;
        if (form.contains(nested, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isSchemeChar(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(u) || isAsciiDigit(u) || u == '+' || u == '.' || u == '-';
}

bool endsAddress(QChar c)
{
    return c.isSpace() || c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('<')
           || c == QLatin1Char('>');
}

bool endsAuthority(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('\\');
}

bool isPort(const QString& line, int from, int to)
{
    for (int k = from; k < to; ++k) {
        if (!isAsciiDigit(line.at(k).unicode()))
            return false;
    }
    return to > from;
}

// The password of an address's user part ("user:password@host"): the part of
// the line between its ":" and its "@", or an empty range. A password typed
// with a "/" in it runs on past that "/" to an "@" before the query, unless
// the ":" gave a port ("host:8080/p/@x").
std::pair<int, int> userPassword(const QString& line, int authority, int end)
{
    int colon = -1;
    int at = -1;
    int slash = -1;
    for (int k = authority; k < end; ++k) {
        const QChar c = line.at(k);
        if (c == QLatin1Char('@'))
            at = k;
        else if (c == QLatin1Char(':') && colon < 0 && at < 0 && slash < 0)
            colon = k;
        else if (c == QLatin1Char('/') && colon >= 0 && at < 0 && slash < 0 && !isPort(line, colon + 1, k))
            slash = k;
        else if (endsAuthority(c) && (slash < 0 || at >= 0 || c != QLatin1Char('/')))
            break;
    }
    return colon >= 0 && at > colon + 1 ? std::make_pair(colon + 1, at) : std::make_pair(0, 0);
}

// Every address in the line ("scheme://..."; one in quotes runs to the
// closing quote, as Qt's own messages quote one with its blanks decoded, any
// other to a blank): the password of its user part becomes the mask, and
// where its query carries a share link it keeps only its site and page. Each
// character is looked at a bounded number of times.
QString maskAddresses(const QString& line)
{
    constexpr int kMaxScheme = 32;
    const QLatin1String separator("://");
    MaskedLine masked(line);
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
        const auto password = userPassword(line, p + separator.size(), end);
        if (password.second > password.first)
            masked.mask(password.first, password.second);
        int query = qMax(p + int(separator.size()), masked.done());
        while (query < end && line.at(query) != QLatin1Char('?'))
            ++query;
        int queryEnd = query;
        while (queryEnd < end && line.at(queryEnd) != QLatin1Char('#'))
            ++queryEnd;
        if (query < end && carriesNestedShareLink(QStringView(line).mid(query + 1, queryEnd - query - 1)))
            masked.mask(query + 1, queryEnd);
        p = qMax(p, end - int(separator.size()));
    }
    return masked.result();
}

// ---- a line as the masking reads it ----

// One character of a line as it reads once its encodings are undone
// (percent- and entity-encoding, any number of times; backslash escapes as
// qDebug and JSON write them; full-width forms; surrogate pairs), and the
// part of the line it was read from.
struct Unit {
    char32_t c = 0;
    int from = 0;
    int to = 0;
    quint8 depth = 0;    // the backslashes before a quote
    bool noise = false;  // no character a key or a separator is made of: NUL, an invalid byte, an invisible one...
};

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

// Characters that show nothing: format characters, and the other code
// points that a text may ignore by default (joiners, variation selectors,
// fillers, tags); NUL and an invalid byte.
bool isNoise(char32_t c)
{
    if (c < 0xAD)
        return c == 0;
    static const std::pair<char32_t, char32_t> kIgnorable[] = {
        {0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x2065, 0x2065},
        {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0xFFFD, 0xFFFD},
        {0xE0000, 0xE0FFF},
    };
    for (const auto& range : kIgnorable) {
        if (c >= range.first && c <= range.second)
            return true;
    }
    if (c >= 0x2070 && c < 0xFEFF)   // no format character in between (CJK text, most symbols)
        return false;
    return QChar::category(uint(c)) == QChar::Other_Format;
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

void countRead(const Unit& u)
{
    if (g_counting.load(std::memory_order_relaxed) > 0)
        t_reads += u.to - u.from;
}

Unit encodedUnitAt(const QString& s, int i)
{
    Unit u;
    u.from = i;
    u.to = i + 1;
    const QChar first = s.at(i);
    u.c = first.unicode();
    // A run of backslashes that escapes nothing reads as one character.
    if (u.c == '%')
        readPercent(s, u);
    else if (u.c == '&')
        readEntity(s, u);
    else if (u.c == '\\')
        readEscape(s, u);
    else if (first.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
        u = {QChar::surrogateToUcs4(first, s.at(i + 1)), i, i + 2};
    u.c = halfWidth(u.c);
    u.noise = u.noise || isNoise(u.c);
    countRead(u);
    return u;
}

// The character that starts at i (i inside the line). Read from where the
// one before it ended, so that a line is read in one pass, in no more memory
// than the character itself.
inline Unit unitAt(const QString& s, int i)
{
    const char16_t c = s.at(i).unicode();
    if (c == 0 || c >= 0x80 || c == '%' || c == '&' || c == '\\')
        return encodedUnitAt(s, i);
    Unit u;   // most of a line: a character as it stands
    u.c = c;
    u.from = i;
    u.to = i + 1;
    countRead(u);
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

bool is(const Unit& u, char32_t c)
{
    return !u.noise && u.c == c;
}

// ---- keys, separators and values ----

bool isWord(const Unit& u)
{
    return !u.noise && (isAsciiLetter(u.c) || isAsciiDigit(u.c) || u.c == '_');
}

// Typographic quotes open and close with different signs.
constexpr char32_t kOpenDouble = 0x201C;
constexpr char32_t kCloseDouble = 0x201D;
constexpr char32_t kOpenSingle = 0x2018;
constexpr char32_t kCloseSingle = 0x2019;

bool isQuote(const Unit& u)
{
    return !u.noise
           && (u.c == '"' || u.c == '\'' || u.c == kOpenDouble || u.c == kCloseDouble || u.c == kOpenSingle
               || u.c == kCloseSingle);
}

bool closes(const Unit& open, const Unit& close)
{
    if (!isQuote(close) || close.depth != open.depth)
        return false;
    if (open.c == kOpenDouble)
        return close.c == kCloseDouble || close.c == kOpenDouble;
    if (open.c == kOpenSingle)
        return close.c == kCloseSingle || close.c == kOpenSingle;
    return close.c == open.c;
}

// What may stand around a separator: blanks, in any encoding ("+" in a form).
bool isPadding(const Unit& u)
{
    return u.noise || u.c == ' ' || u.c == '\t' || u.c == '\r' || u.c == '\n' || u.c == '+';
}

// What ends a value that is not in quotes.
bool endsValue(const Unit& u)
{
    static const char32_t kEnds[] = {'&', ';', ',', '#', '\'', '"', '<', '>', '(', ')', '[', ']', '{', '}', '\\',
                                     0x3001, 0x3002};
    return !u.noise && (u.c <= ' ' || std::find(std::begin(kEnds), std::end(kEnds), u.c) != std::end(kEnds));
}

// The keys as a tree of characters, so that one walk from a character finds
// every key that starts there.
struct KeyTree {
    struct Node {
        std::array<int, 26> letters;                   // a to z
        std::vector<std::pair<char32_t, int>> others;  // any other character
        const SecretKey* key = nullptr;
        Node() { letters.fill(-1); }
    };
    std::vector<Node> nodes{1};
    int longest = 0;

    KeyTree()
    {
        for (const SecretKey& key : secretKeys()) {
            const QVector<uint> name = QString::fromUtf8(key.name).toUcs4();
            int node = 0;
            for (const uint c : name) {
                int child = next(node, c);
                if (child < 0) {
                    child = int(nodes.size());
                    link(node, c, child);
                    nodes.emplace_back();
                }
                node = child;
            }
            nodes[size_t(node)].key = &key;
            longest = std::max(longest, int(name.size()));
        }
    }
    // The node after `node` by the folded character c; -1 where none.
    int next(int node, char32_t c) const
    {
        const Node& n = nodes[size_t(node)];
        if (c >= 'a' && c <= 'z')
            return n.letters[size_t(c - 'a')];
        for (const auto& other : n.others) {
            if (other.first == c)
                return other.second;
        }
        return -1;
    }
    void link(int node, char32_t c, int child)
    {
        Node& n = nodes[size_t(node)];
        if (c >= 'a' && c <= 'z')
            n.letters[size_t(c - 'a')] = child;
        else
            n.others.emplace_back(c, child);
    }
};

const KeyTree& keyTree()
{
    static const KeyTree tree;
    return tree;
}

// Where a key starts within a word.
enum class At {
    WordStart,   // no word character before it
    Part,        // a part of a compound: after "_", a digit, or a camelCase step
    Inside,      // anywhere else inside a word
};

bool isLower(const Unit& u)
{
    return !u.noise && u.c >= 'a' && u.c <= 'z';
}

bool isUpper(const Unit& u)
{
    return !u.noise && u.c >= 'A' && u.c <= 'Z';
}

At positionOf(const QString& s, const Unit& before, const Unit& u)
{
    if (!isWord(before))
        return At::WordStart;
    if (before.c == '_' || isAsciiDigit(before.c))
        return At::Part;
    if (!isUpper(u))
        return At::Inside;
    if (isLower(before))
        return At::Part;
    Unit next;   // the last capital of a run before a lower-case one: "HTTPToken"
    return peek(s, u.to, next) && isLower(next) ? At::Part : At::Inside;
}

// A key found at a place in a word: which values of it are secrets there.
struct Found {
    const SecretKey* key = nullptr;
    Numbers numbers = Numbers::Secret;
};

bool reaches(const SecretKey& key, At at)
{
    switch (key.reach) {
    case Reach::Anywhere: return true;
    case Reach::Part: return at != At::Inside;
    case Reach::Word: return at == At::WordStart;
    }
    return false;
}

// Every key that starts at i and may stand there: accept(found, its end) for
// each, shortest first, while accept says to go on. What is no part of a
// spelling ("_", "-", an invisible character) inside a key is passed over.
template <typename Accept>
void walkKeys(const KeyTree& tree, const QString& s, int i, At at, Accept accept)
{
    int skipped = 0;
    int node = 0;
    Unit u;
    for (int j = i; peek(s, j, u);) {
        if (j > i && (u.noise || u.c == '_' || u.c == '-')) {
            if (++skipped > tree.longest)
                return;
            j = u.to;
            continue;
        }
        if (u.noise || (node = tree.next(node, folded(u.c))) < 0)
            return;
        j = u.to;
        const SecretKey* key = tree.nodes[size_t(node)].key;
        if (key && reaches(*key, at)) {
            const bool numbersKept = key->numbers == Numbers::TextAfterColon && at != At::WordStart;
            if (!accept(Found{key, numbersKept ? Numbers::Text : key->numbers}, j))
                return;
        }
    }
}

bool startsKey(const KeyTree& tree, const Unit& u)
{
    return !u.noise && tree.next(0, folded(u.c)) >= 0;
}

// The secret key that a whole key names, by the rules of a line ("newPassword",
// "refresh_token"; digits may end it); none where it names none.
Found findKey(const std::string& name)
{
    const QString key = QString::fromStdString(name);
    Found found;
    Unit before;
    for (int i = 0; i < key.size() && !found.key;) {
        const Unit u = unitAt(key, i);
        if (startsKey(keyTree(), u)) {
            walkKeys(keyTree(), key, i, positionOf(key, before, u), [&](const Found& f, int end) {
                while (end < key.size() && isAsciiDigit(key.at(end).unicode()))
                    ++end;
                if (end == key.size())
                    found = f;
                return true;
            });
        }
        before = u;
        i = u.to;
    }
    return found;
}

// What the word a key starts in stands after: the first name of a pair as
// qDebug writes one ('("key", value)', "QPair(key,value)"), or an element's
// name ("<key>value</key>").
struct Context {
    bool pair = false;
    bool element = false;
    bool cell = false;   // a table's cell: "| key | value |"
};

Context contextOf(const Unit& before, const Unit& beforeThat)
{
    const bool pair = (isQuote(before) && is(beforeThat, '('))
                      || (is(before, '(') && (isWord(beforeThat) || is(beforeThat, '(')));
    const bool cell = is(before, '|') || (is(before, ' ') && is(beforeThat, '|'));
    return {pair, is(before, '<'), cell};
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
        word += char(folded(u.c));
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
        if (!isAsciiDigit(u.c))
            return false;
    }
    return true;
}

// ---- separators ----

enum class Separator {
    None,
    Equals,
    Colon,
    Comma,
    Is,     // "是": only before a value that is no Chinese word ("密码是必填项" is a sentence)
    Cell,   // a table's "|": the value is the next cell
    Tab,    // a tab alone between a key and its value
};

bool isHan(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Signs of other scripts and notations that mean ":" or "=" and have no
// compatibility form that says so.
Separator separatorLike(char32_t c)
{
    static const char32_t kColons[] = {0x02D0, 0x02F8, 0x0589, 0x05C3, 0x0703, 0x0704, 0x0705, 0x0706, 0x0707,
                                       0x0708, 0x0709, 0x1365, 0x1366, 0x1804, 0x205A, 0x2236, 0x2982, 0xA4FD,
                                       0xA789};
    // ... and arrows ("password \u21D2 S")
    static const char32_t kEquals[] = {0x1400, 0x2192, 0x21D2, 0x2254, 0x2255, 0x2E40, 0x30A0, 0xA78A};
    if (std::binary_search(std::begin(kColons), std::end(kColons), c))
        return Separator::Colon;
    if (std::binary_search(std::begin(kEquals), std::end(kEquals), c))
        return Separator::Equals;
    // Small, vertical, super- and subscript forms ("﹕", "﹦", "⁼", "⩴").
    if (QChar::decompositionTag(uint(c)) == QChar::NoDecomposition)
        return Separator::None;
    const QString form = QChar::decomposition(uint(c));
    const bool signs = !form.isEmpty() && std::all_of(form.begin(), form.end(), [](QChar d) {
        return d == QLatin1Char(':') || d == QLatin1Char('=');
    });
    if (!signs)
        return Separator::None;
    return form.endsWith(QLatin1Char('=')) ? Separator::Equals : Separator::Colon;
}

Separator separatorOf(const Unit& u, const Context& context)
{
    if (u.noise)
        return Separator::None;
    if (u.c == '=')
        return Separator::Equals;
    if (u.c == ':')
        return Separator::Colon;
    if (u.c == ',')
        return context.pair ? Separator::Comma : Separator::None;
    if (u.c == '|')
        return context.cell ? Separator::Cell : Separator::None;
    if (u.c == 0x662F)
        return Separator::Is;
    return u.c < 0x80 ? Separator::None : separatorLike(u.c);
}

// After the separator: the rest of a two-sign one ("=>", ":=", "=="), then
// blanks. -1 where the ":" is half of a scope ("Class::method").
int afterSeparator(const QString& s, int k, Separator separator)
{
    Unit u;
    if (separator == Separator::Colon && peek(s, k, u) && is(u, ':'))
        return -1;
    const bool twoSigns = peek(s, k, u) && (is(u, '=') || (separator == Separator::Equals && is(u, '>')));
    if ((separator == Separator::Equals || separator == Separator::Colon) && twoSigns)
        k = u.to;
    return skipPadding(s, k);
}

// "[]" or "[0]" after a key, and the "]" of a key inside brackets
// ("user[password]"): a few groups, each short.
int skipBrackets(const QString& s, int k)
{
    constexpr int kMaxGroups = 4;
    constexpr int kMaxIndex = 32;
    Unit u;
    for (int group = 0; group < kMaxGroups && peek(s, k, u); ++group) {
        if (is(u, ']')) {
            k = u.to;
            continue;
        }
        if (!is(u, '['))
            break;
        int at = u.to;
        for (int length = 0; length < kMaxIndex && peek(s, at, u) && isWord(u); ++length)
            at = u.to;
        if (!peek(s, at, u) || !is(u, ']'))
            break;
        k = u.to;
    }
    return k;
}

// ---- values ----

// A value in quotes from `open`: to the quote that closes it at the same
// escaping, or to the line's end.
bool quotedValue(const QString& s, const Unit& open, Value& value)
{
    Unit close;
    int at = open.to;
    while (peek(s, at, close) && !closes(open, close))
        at = close.to;
    if (at == open.to)
        return false;
    value = {open.to, at, at < s.size() ? close.to : at};
    return true;
}

// A value in brackets from `open` (what a list, an object or a type's debug
// form holds): to its closing bracket, or to the line's end.
bool groupValue(const QString& s, int from, char32_t open, char32_t close, Value& value)
{
    int depth = 1;
    Unit u;
    int at = from;
    for (; peek(s, at, u); at = u.to) {
        if (is(u, open))
            ++depth;
        else if (is(u, close) && --depth == 0)
            break;
    }
    if (at == from)
        return false;
    value = {from, at, at < s.size() ? u.to : at};
    return true;
}

char32_t closingOf(const Unit& u)
{
    if (is(u, '('))
        return ')';
    if (is(u, '['))
        return ']';
    return is(u, '{') ? '}' : 0;
}

// A Qt type's debug form at k ("QVariant(", "QJsonValue(", "std::pair("):
// where its parenthesis opens, or -1.
int debugFormAt(const QString& s, int k)
{
    constexpr int kMaxName = 40;
    static const char32_t kStd[] = {'s', 't', 'd', ':', ':'};
    bool qtType = true;
    bool stdType = true;
    int length = 0;
    Unit u;
    for (; length < kMaxName && peek(s, k, u) && (isWord(u) || is(u, ':')); ++length, k = u.to) {
        qtType = qtType && (length > 1 || (length == 0 ? u.c == 'Q' : isUpper(u)));
        stdType = stdType && (length >= 5 || u.c == kStd[length]);
    }
    return ((qtType && length > 1) || (stdType && length > 5)) && peek(s, k, u) && is(u, '(') ? u.to : -1;
}

// The type name a debug form may start with ("QString, " in "QVariant(QString, "S")",
// "string, " in "QJsonValue(string, "S")"): where the value after it starts.
int skipTypeName(const QString& s, int k)
{
    constexpr int kMaxType = 64;
    int angles = 0;
    Unit u;
    int at = k;
    for (int length = 0; length < kMaxType && peek(s, at, u); ++length, at = u.to) {
        if (is(u, ',') && angles == 0)
            return length > 0 && isAsciiLetter(unitAt(s, k).c) ? skipPadding(s, u.to) : k;
        if (is(u, '<'))
            ++angles;
        else if (is(u, '>'))
            --angles;
        else if (!isWord(u) && !is(u, ':') && !(angles > 0 && (is(u, ',') || is(u, ' '))))
            return k;
    }
    return k;
}

// A value that is no text in quotes: up to what ends a value; a cookie's
// runs on through its further "name=value" pairs.
bool plainValue(const QString& s, int k, const SecretKey& key, Value& value)
{
    const int from = skipScheme(s, k);
    Unit u;
    int to = from;
    while (peek(s, to, u) && !endsValue(u))
        to = u.to;
    if (to == from)
        return false;
    for (; holdsPairs(key) && peek(s, to, u) && is(u, ';');) {
        static const QStringList kAttributes = {"path", "domain", "expires", "maxage", "samesite",
                                                "secure", "httponly", "priority", "partitioned"};
        const int next = skipPadding(s, u.to);
        QString name;
        bool named = false;
        int end = next;
        for (; peek(s, end, u) && !endsValue(u); end = u.to) {
            named = named || is(u, '=');
            if (!named && isAsciiLetter(u.c) && name.size() < 16)
                name += QChar(char16_t(folded(u.c)));
        }
        if (end == next || !named || kAttributes.contains(name))
            break;
        to = end;
    }
    value = {from, to, to};
    return true;
}

// The value that starts at k: in quotes, in brackets, inside a type's debug
// form, or plain. A number is kept where the key's numbers are result codes.
bool valueAt(const QString& s, int k, const SecretKey& key, bool numbersKept, Value& value)
{
    Unit open;
    if (!peek(s, k, open))
        return false;
    Value found;
    bool ok = false;
    if (isQuote(open)) {
        ok = quotedValue(s, open, found);
        numbersKept = false;
    } else if (const char32_t close = closingOf(open)) {
        ok = groupValue(s, open.to, open.c, close, found);
    } else if (const int inside = debugFormAt(s, k); inside >= 0) {
        const int at = skipTypeName(s, inside);
        Unit first;
        if (peek(s, at, first) && isQuote(first)) {
            ok = quotedValue(s, first, found);
            numbersKept = false;
        } else {
            ok = groupValue(s, at, '(', ')', found);
            found.resume = found.to;   // the form's own ")" is read on
        }
    } else {
        ok = plainValue(s, k, key, found);
    }
    if (!ok || (numbersKept && isInteger(s, found.from, found.to)))
        return false;
    value = found;
    return true;
}

// An element's text after "<key": its attributes up to ">" (a few), then
// up to the next "<". Nothing where the element closes itself or is empty.
bool elementValue(const QString& s, int k, Value& value)
{
    constexpr int kMaxAttributes = 256;
    Unit u;
    if (!peek(s, k, u) || (!is(u, '>') && !isPadding(u)))
        return false;
    Unit last = u;
    for (int length = 0; !is(u, '>'); ++length) {
        if (length == kMaxAttributes || is(u, '<') || !peek(s, u.to, u))
            return false;
        if (!is(u, '>'))
            last = u;
    }
    if (is(last, '/'))
        return false;
    const int from = u.to;
    int to = from;
    while (peek(s, to, u) && !is(u, '<'))
        to = u.to;
    if (skipPadding(s, from) >= to)
        return false;
    value = {from, to, to};
    return true;
}

// A table's next cell from k: up to its "|" or the line's end, without the
// blanks before them.
bool cellValue(const QString& s, int k, Value& value)
{
    Unit u;
    int to = k;
    for (int at = k; peek(s, at, u) && !is(u, '|') && !is(u, '\n');) {
        at = u.to;
        if (!isPadding(u))
            to = at;
    }
    if (to == k)
        return false;
    value = {k, to, to};
    return true;
}

// A block after "key:" as YAML writes one ("|" or ">", with "-", "+" or an
// indent's digit): the lines below it, as far as they are indented as the
// first of them.
bool blockValue(const QString& s, int k, Value& value)
{
    Unit u;
    if (!peek(s, k, u) || !(is(u, '|') || is(u, '>')))
        return false;
    k = u.to;
    for (int n = 0; n < 2 && peek(s, k, u) && (is(u, '-') || is(u, '+') || (!u.noise && isAsciiDigit(u.c))); ++n)
        k = u.to;
    while (peek(s, k, u) && (is(u, ' ') || is(u, '\t') || is(u, '\r')))
        k = u.to;
    if (!peek(s, k, u) || !is(u, '\n'))
        return false;
    k = u.to;
    int indent = 0;
    while (peek(s, k, u) && is(u, ' ')) {
        ++indent;
        k = u.to;
    }
    int to = k;
    for (;;) {
        while (peek(s, to, u) && !is(u, '\n'))
            to = u.to;
        if (indent == 0 || !peek(s, to, u))
            break;
        int next = u.to;
        int spaces = 0;
        while (spaces < indent && peek(s, next, u) && is(u, ' ')) {
            ++spaces;
            next = u.to;
        }
        if (spaces < indent)
            break;
        to = next;
    }
    if (to == k)
        return false;
    value = {k, to, to};
    return true;
}

// The value after a key that ends at k: digits that number the key, its
// closing quote, brackets, a separator with blanks around, and a value; or
// an element's text.
bool valueAfter(const QString& s, int k, const Found& key, const Context& context, Value& value)
{
    Unit u;
    while (peek(s, k, u) && !u.noise && isAsciiDigit(u.c))
        k = u.to;
    if (context.element && elementValue(s, k, value))
        return true;
    if (peek(s, k, u) && isQuote(u))
        k = u.to;
    k = skipBrackets(s, k);
    const bool tab = peek(s, k, u) && is(u, '\t');
    k = skipPadding(s, k);
    if (!peek(s, k, u))
        return false;
    Separator separator = separatorOf(u, context);
    if (separator != Separator::None)
        k = afterSeparator(s, u.to, separator);
    else if (tab)
        separator = Separator::Tab;
    if (separator == Separator::None || k < 0)
        return false;
    if (separator == Separator::Cell)
        return cellValue(s, k, value);
    if (separator == Separator::Is && (!peek(s, k, u) || isHan(u.c)))
        return false;
    if (separator == Separator::Colon && blockValue(s, k, value))
        return true;
    const bool numbersKept = key.numbers == Numbers::Text
                             || (key.numbers == Numbers::TextAfterColon && separator != Separator::Equals);
    return valueAt(s, k, *key.key, numbersKept, value);
}

// The longest key that starts at i and is followed by a value.
bool keyValueAt(const KeyTree& tree, const QString& s, int i, At at, const Context& context, Value& value)
{
    bool found = false;
    walkKeys(tree, s, i, at, [&](const Found& key, int end) {
        found = valueAfter(s, end, key, context, value) || found;
        return true;
    });
    return found;
}

// Every value of a secret key in the line, in whatever form it holds it,
// becomes the mask. Each character is read a bounded number of times.
QString maskValues(const QString& line)
{
    const KeyTree& tree = keyTree();
    MaskedLine masked(line);
    Unit before;       // the character before i
    Unit beforeThat;   // and the one before that
    Context word;      // what the word at i stands after
    for (int i = 0; i < line.size();) {
        const Unit u = unitAt(line, i);
        if (!isWord(before))
            word = contextOf(before, beforeThat);
        Value value;
        if (startsKey(tree, u) && keyValueAt(tree, line, i, positionOf(line, before, u), word, value)) {
            masked.mask(value.from, value.to);
            i = value.resume;
            before = beforeThat = Unit();
            continue;
        }
        beforeThat = before;
        before = u;
        i = u.to;
    }
    return masked.result();
}

// Whether the line has anything a key's value could follow: a separator, an
// encoding, a character of another script, a pair as qDebug writes one, an
// element.
bool maySeparate(const QString& line)
{
    bool pair = false;      // a "(" came: a "," may separate a pair
    bool element = false;   // a "<" came: a ">" may close an element's name
    for (const QChar c : line) {
        switch (c.unicode()) {
        case '=': case ':': case '%': case '&': case '\\': case '|': case '\t':
            return true;
        case '(':
            pair = true;
            break;
        case '<':
            element = true;
            break;
        case ',':
            if (pair)
                return true;
            break;
        case '>':
            if (element)
                return true;
            break;
        default:
            if (c.unicode() >= 0x80)
                return true;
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
            const Found found = findKey(name);
            if (found.key) {
                if (found.numbers == Numbers::Secret ? !child.isNull() : child.isString())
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
    const Found found = findKey(key);
    return found.key && found.numbers == Numbers::Secret;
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

namespace {
// Items of a query or a fragment ("a=1&token=t") with secret values masked;
// a text with no items is kept only where it names nothing secret.
QString maskedItems(const QString& items)
{
    QUrlQuery query(items);
    QList<QPair<QString, QString>> shown;
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        const Found found = findKey(item.first.toStdString());
        const bool number = !item.second.isEmpty() && isInteger(item.second, 0, item.second.size());
        // A number is a result code only under a key that says so ("errCode"); a link's "code=1234" is its code.
        const bool secret = found.key && (found.numbers != Numbers::Text || !number);
        shown.append({item.first, secret ? QString::fromLatin1(kMask) : item.second});
    }
    query.setQueryItems(shown);
    return query.toString(QUrl::PrettyDecoded);
}
} // namespace

QString SecretMask::url(const QUrl& url)
{
    QUrl shown = url.adjusted(QUrl::RemoveUserInfo);
    if (shown.hasQuery())
        shown.setQuery(maskedItems(shown.query(QUrl::FullyEncoded)), QUrl::TolerantMode);
    if (shown.hasFragment())
        shown.setFragment(maskedItems(shown.fragment(QUrl::FullyEncoded)), QUrl::TolerantMode);
    return shown.toDisplayString();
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
            const Found found = findKey(pairs.next().captured(1).toStdString());
            if (found.key && found.numbers != Numbers::Text)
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
    // The values the client holds first: a value with blanks in it is masked
    // whole before a key's value, which ends at a blank, could cut it.
    const QString held = SecretValues::mask(text);
    if (!maySeparate(held))
        return held;
    return maskValues(maskAddresses(held));
}

QString SecretMask::line(const QString& text, qint64* reads)
{
    ++g_counting;
    t_reads = 0;
    QString masked = line(text);
    if (reads)
        *reads = t_reads;
    --g_counting;
    return masked;
}

QString SecretMask::arguments(const QStringList& arguments)
{
    QStringList shown;
    for (const QString& argument : arguments)
        shown << SecretMask::argument(argument);
    return shown.join(QLatin1Char(' '));
}
