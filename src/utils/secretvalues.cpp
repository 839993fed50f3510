#include "secretvalues.h"

#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QUrl>

#include <algorithm>
#include <functional>
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kMask = "***";

using Range = std::pair<int, int>;   // [from, to) of a line

bool isAsciiAlnum(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ---- a text with one layer of its writers' escapes undone ----

// A text read as its writer meant it, one layer of escapes undone: percent-
// escapes (a UTF-8 sequence read whole, a byte that starts none read as
// Latin-1), backslash escapes as JSON and qDebug write them ("\\", "\"",
// "\/", "\n", "\u00e9", "\U0001F600", and qDebug's bytes "\xC3\xA9" with the
// '""' it puts between such an escape and a hex digit) and entities. Writers
// of different kinds nest without meeting (qDebug quotes a pretty address
// as it is), so one reading undoes them together; a second undoes a writer
// that escaped another's escapes. Each unit keeps the part of the source it
// was read from.
class Decoded {
public:
    static constexpr size_t kKept = 64 * 1024;

    // Reads s; false where it holds nothing to undo.
    bool read(const char16_t* s, int size, const Decoded* outer = nullptr)
    {
        m_s = s;
        m_size = size;
        // No reading has more units than its text: written in place, grown only.
        if (text.size() < size_t(size) || from.empty()) {
            text.resize(size_t(size));
            from.resize(size_t(size) + 1);
        }
        count = 0;
        for (int i = 0; i < size;) {
            int end = i + 1;
            char32_t c = s[i];
            if (c == '%')
                c = percentAt(i, &end);
            else if (c == '\\')
                c = backslashAt(i, &end);
            else if (c == '&')
                c = entityAt(i, &end);
            // Where this reads a reading, its units come from the outer text.
            put(c, outer ? outer->from[size_t(i)] : i);
            i = end;
        }
        from[size_t(count)] = outer ? outer->from[size_t(size)] : size;
        return count != size;
    }

    // Gives back the memory of a long line: a thread keeps no more than a
    // usual line's.
    void release()
    {
        if (text.size() > kKept) {
            text = {};
            from = {};
        }
    }

    std::vector<char16_t> text;   // its first `count` units
    std::vector<int> from;        // per unit, where its source starts; then the source's end
    int count = 0;

private:
    void put(char32_t c, int start)
    {
        if (c > 0xFFFF) {
            put(QChar::highSurrogate(c), start);
            c = QChar::lowSurrogate(c);
        }
        text[size_t(count)] = char16_t(c);
        from[size_t(count)] = start;
        ++count;
    }

    int hexAt(int i, int digits) const
    {
        if (i + digits > m_size)
            return -1;
        int value = 0;
        for (int k = i; k < i + digits; ++k) {
            const int digit = hexValue(m_s[k]);
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    bool startsWith(int i, const char* word) const
    {
        for (; *word; ++word, ++i) {
            if (i >= m_size || m_s[i] != char16_t(*word))
                return false;
        }
        return true;
    }

    // "%XX" at i: the byte, or -1.
    int percentByte(int i, int* end) const
    {
        if (i >= m_size || m_s[i] != '%')
            return -1;
        const int byte = hexAt(i + 1, 2);
        if (byte >= 0)
            *end = i + 3;
        return byte;
    }

    // "\xXX" at i: the byte, or -1.
    int escapedByte(int i, int* end) const
    {
        if (i + 1 >= m_size || m_s[i] != '\\' || m_s[i + 1] != 'x')
            return -1;
        const int byte = hexAt(i + 2, 2);
        if (byte >= 0)
            *end = i + 4;
        return byte;
    }

    // The character a UTF-8 sequence read by byteAt encodes, from its lead
    // byte on; a byte that leads none, or a sequence cut short, is the
    // Latin-1 character of the lead alone.
    template <typename ByteAt>
    char32_t utf8(int lead, int* end, ByteAt byteAt) const
    {
        const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 1;
        char32_t c = char32_t(lead & (0x7F >> length));
        int at = *end;
        for (int k = 1; k < length; ++k) {
            int next = at;
            const int byte = byteAt(at, &next);
            if (byte < 0x80 || byte > 0xBF)
                return char32_t(lead);
            c = (c << 6) | char32_t(byte & 0x3F);
            at = next;
        }
        *end = at;
        return length == 1 ? char32_t(lead) : c;
    }

    char32_t percentAt(int i, int* end) const
    {
        const int lead = percentByte(i, end);
        if (lead < 0)
            return '%';
        return utf8(lead, end, [this](int at, int* next) { return percentByte(at, next); });
    }

    char32_t backslashAt(int i, int* end) const
    {
        if (i + 1 >= m_size)
            return '\\';
        const int code = hexAt(i + 2, 4);
        switch (m_s[i + 1]) {
        case 'u':
            if (code >= 0) {
                *end = i + 6;
                return char32_t(code);
            }
            return '\\';
        case 'U':
            if (const int high = hexAt(i + 2, 4), low = hexAt(i + 6, 4); high >= 0 && low >= 0 && high <= 0x10) {
                *end = i + 10;
                return char32_t(high << 16 | low);
            }
            return '\\';
        case 'x':
            if (const int byte = escapedByte(i, end); byte >= 0) {
                const char32_t c = utf8(byte, end, [this](int at, int* next) { return escapedByte(at, next); });
                if (startsWith(*end, "\"\"") && *end + 2 < m_size && hexValue(m_s[*end + 2]) >= 0)
                    *end += 2;
                return c;
            }
            return '\\';
        case 'n': *end = i + 2; return '\n';
        case 'r': *end = i + 2; return '\r';
        case 't': *end = i + 2; return '\t';
        case 'b': *end = i + 2; return '\b';
        case 'f': *end = i + 2; return '\f';
        case '\\': case '"': case '\'': case '/':
            *end = i + 2;
            return m_s[i + 1];
        default:
            return '\\';
        }
    }

    char32_t entityAt(int i, int* end) const
    {
        if (startsWith(i + 1, "#")) {
            const bool hex = i + 2 < m_size && (m_s[i + 2] == 'x' || m_s[i + 2] == 'X');
            int k = i + (hex ? 3 : 2);
            const int first = k;
            char32_t c = 0;
            for (; k < m_size && k - first < 7; ++k) {
                const int digit = hexValue(m_s[k]);
                if (digit < 0 || (!hex && digit > 9))
                    break;
                c = c * (hex ? 16 : 10) + char32_t(digit);
            }
            if (k > first && k < m_size && m_s[k] == ';' && c <= 0x10FFFF) {
                *end = k + 1;
                return c;
            }
        }
        static const std::pair<const char*, char16_t> kNamed[] = {
            {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}, {"lt;", '<'}, {"gt;", '>'},
        };
        for (const auto& named : kNamed) {
            if (startsWith(i + 1, named.first)) {
                *end = i + 1 + int(std::char_traits<char>::length(named.first));
                return named.second;
            }
        }
        return '&';
    }

    const char16_t* m_s = nullptr;
    int m_size = 0;
};

const char16_t* unitsOf(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// The characters an escape a reading may undo starts with.
inline bool mayStartEscape(char16_t c)
{
    return c == '%' || c == '\\' || c == '&';
}

// Whether an escape a reading may undo may start with these two characters
// (every one that does; the rest of it is read where one may start).
inline bool escapePair(char16_t first, char16_t second)
{
    switch (first) {
    case '%':
        return hexValue(second) >= 0;
    case '\\':
        return second != 0 && std::char_traits<char16_t>::find(u"uUxnrtbf\\\"'/", 12, second) != nullptr;
    case '&':
        return second == '#' || second == 'a' || second == 'q' || second == 'l' || second == 'g';
    default:
        return false;
    }
}

// Whether an escape a reading may undo starts at i (every one that does,
// and a few more): most lines hold none, and an "&" or a "%" of ordinary
// text costs no reading.
inline bool escapeAt(const char16_t* s, int size, int i)
{
    const auto at = [&](int k) -> char16_t { return k < size ? s[k] : 0; };
    if (!escapePair(s[i], at(i + 1)))
        return false;
    switch (s[i]) {
    case '%':
        return hexValue(at(i + 2)) >= 0;
    case '&':
        if (at(i + 1) == '#')
            return true;
        for (const char* name : {"amp;", "quot;", "apos;", "lt;", "gt;"}) {
            int k = 0;
            while (name[k] && at(i + 1 + k) == char16_t(name[k]))
                ++k;
            if (!name[k])
                return true;
        }
        return false;
    default:
        return true;
    }
}

bool mayBeEscaped(const char16_t* s, int size)
{
    for (int i = 0; i < size; ++i) {
        if (mayStartEscape(s[i]) && escapeAt(s, size, i))
            return true;
    }
    return false;
}

// The parts of a line a reading may change a match in: around each escape,
// as far as the longest pattern can reach in its most escaped form (a
// character is at most 14 of one reading's, 28 of two), merged. A part
// starts where no escape is near, so it reads as the whole line would.
class EscapedParts {
public:
    explicit EscapedParts(int longest) : m_reach(32 * longest + 32) {}

    // An escape starts at i: its reach joins the parts.
    void add(int i, int size)
    {
        const int from = std::max(0, i - m_reach);
        const int to = int(std::min<qint64>(size, qint64(i) + m_reach));
        if (!parts.empty() && from <= parts.back().second)
            parts.back().second = to;
        else
            parts.emplace_back(from, to);
    }

    std::vector<Range> parts;

private:
    int m_reach;
};

// ---- one scan for every value ----

struct Pattern {
    QString text;
    bool wholeWord;
};

std::atomic<qint64> g_buildWork{0};

// The patterns as one automaton (Aho-Corasick), built once: a line is read
// once, each character a bounded number of steps (amortised), whatever the
// number of patterns. Flat arrays, no allocation per node, so that letting
// one go costs a line nothing.
class Matcher {
public:
    explicit Matcher(const std::vector<Pattern>& patterns)
    {
        qint64 units = 0;
        for (const Pattern& p : patterns) {
            units += p.text.size();
            m_longest = std::max(m_longest, p.text.size());
        }
        g_buildWork += units;
        m_root.assign(0x10000, 0);
        m_pairs.assign(kPairBits / 64, 0);
        m_nodes.reserve(size_t(units) + 1);
        m_nodes.emplace_back();
        int bits = 4;
        while ((qint64(1) << bits) < 2 * units + 2)
            ++bits;
        m_shift = 64 - bits;
        m_keys.assign(size_t(1) << bits, 0);
        m_children.assign(size_t(1) << bits, 0);
        std::vector<int> parent{0};
        std::vector<char16_t> via{0};
        parent.reserve(m_nodes.capacity());
        via.reserve(m_nodes.capacity());
        for (const Pattern& p : patterns)
            insert(p, parent, via);
        link(parent, via);
    }

    int longest() const { return m_longest; }

    const std::vector<quint64>& pairs() const { return m_pairs; }

    // The walk from node by text[i]: the node it reaches, and the ranges of
    // text that hold a pattern ending there.
    int advance(int node, const char16_t* text, int size, int i, std::vector<Range>& found) const
    {
        node = step(node, text[i]);
        if (node == 0)
            return 0;
        const Node& n = m_nodes[size_t(node)];
        if (n.free > 0)
            found.emplace_back(i + 1 - n.free, i + 1);
        for (int w = n.word ? node : n.words; w > 0; w = m_nodes[size_t(w)].words) {
            const int from = i + 1 - m_nodes[size_t(w)].depth;
            if (isWordAt(text, size, from, i + 1))
                found.emplace_back(from, i + 1);
        }
        return node;
    }

    // The pairs of characters that begin a pattern, hashed into a bit each
    // (another pair may share one: it only costs a walk from the root).
    static constexpr int kPairBits = 1 << 16;
    static unsigned pairKey(char16_t first, char16_t second)
    {
        return ((unsigned(first) << 7) ^ second) & (kPairBits - 1);
    }

private:
    struct Node {
        int fail = 0;
        int depth = 0;
        int free = 0;        // the longest pattern found anywhere that ends here
        int words = 0;       // the next suffix where a whole-word pattern ends (0: none)
        int first = 0;       // the first child, kept here: most nodes of a value have one
        char16_t firstBy = 0;
        bool more = false;   // other children, in the table
        bool word = false;   // a whole-word pattern ends here
    };

    size_t slotOf(quint64 key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift); }
    static quint64 keyOf(int node, char16_t c) { return (quint64(node) << 16 | c) + 1; }

    // The child of a node other than the root by c, or 0.
    int child(int node, char16_t c) const
    {
        const Node& n = m_nodes[size_t(node)];
        if (n.firstBy == c && n.first != 0)
            return n.first;
        if (!n.more)
            return 0;
        const quint64 key = keyOf(node, c);
        const size_t mask = m_keys.size() - 1;
        for (size_t slot = slotOf(key);; slot = (slot + 1) & mask) {
            if (m_keys[slot] == key)
                return m_children[slot];
            if (m_keys[slot] == 0)
                return 0;
        }
    }

    void addChild(int node, char16_t c, int child)
    {
        Node& n = m_nodes[size_t(node)];
        if (n.first == 0) {
            n.first = child;
            n.firstBy = c;
            return;
        }
        n.more = true;
        const quint64 key = keyOf(node, c);
        const size_t mask = m_keys.size() - 1;
        size_t slot = slotOf(key);
        while (m_keys[slot] != 0)
            slot = (slot + 1) & mask;
        m_keys[slot] = key;
        m_children[slot] = child;
    }

    // The next node from node by c; *steps counts the links followed.
    int step(int node, char16_t c, qint64* steps = nullptr) const
    {
        for (;; node = m_nodes[size_t(node)].fail) {
            if (steps)
                ++*steps;
            if (node == 0)
                return m_root[c];
            if (const int next = child(node, c))
                return next;
        }
    }

    void insert(const Pattern& p, std::vector<int>& parent, std::vector<char16_t>& via)
    {
        const char16_t* units = unitsOf(p.text);
        const int size = p.text.size();
        if (size < 2)
            return;
        const unsigned key = pairKey(units[0], units[1]);
        m_pairs[key / 64] |= quint64(1) << (key % 64);
        int node = 0;
        for (int i = 0; i < size; ++i) {
            const char16_t c = units[i];
            int next = node == 0 ? m_root[c] : child(node, c);
            if (next == 0) {
                next = int(m_nodes.size());
                m_nodes.emplace_back();
                m_nodes.back().depth = i + 1;
                parent.push_back(node);
                via.push_back(c);
                if (node == 0)
                    m_root[c] = next;
                else
                    addChild(node, c, next);
            }
            node = next;
        }
        Node& end = m_nodes[size_t(node)];
        if (p.wholeWord)
            end.word = true;
        else
            end.free = end.depth;
    }

    // Links every node to its longest proper suffix in the tree, shallower
    // nodes first (sorted by depth by counting).
    void link(const std::vector<int>& parent, const std::vector<char16_t>& via)
    {
        int deepest = 0;
        for (const Node& n : m_nodes)
            deepest = std::max(deepest, n.depth);
        std::vector<int> start(size_t(deepest) + 2, 0);
        for (const Node& n : m_nodes)
            ++start[size_t(n.depth) + 1];
        for (size_t d = 1; d < start.size(); ++d)
            start[d] += start[d - 1];
        std::vector<int> order(m_nodes.size());
        for (size_t v = 0; v < m_nodes.size(); ++v)
            order[size_t(start[size_t(m_nodes[v].depth)]++)] = int(v);
        qint64 steps = 0;
        for (const int v : order) {
            if (v == 0)
                continue;
            Node& n = m_nodes[size_t(v)];
            const int p = parent[size_t(v)];
            n.fail = p == 0 ? 0 : step(m_nodes[size_t(p)].fail, via[size_t(v)], &steps);
            const Node& f = m_nodes[size_t(n.fail)];
            n.free = std::max(n.free, f.free);
            n.words = f.word ? n.fail : f.words;
        }
        g_buildWork += steps;
    }

    // A short value stands alone where no letter or digit runs on into it
    // on either side.
    static bool isWordAt(const char16_t* text, int size, int from, int to)
    {
        const auto alnum = [&](int at) { return at >= 0 && at < size && isAsciiAlnum(text[at]); };
        return !(alnum(from - 1) && alnum(from)) && !(alnum(to - 1) && alnum(to));
    }

    std::vector<Node> m_nodes;
    std::vector<int> m_root;          // the root's step by every UTF-16 unit
    std::vector<quint64> m_keys;      // the other steps: (node, unit) + 1, open addressing
    std::vector<int> m_children;
    int m_shift = 60;
    int m_longest = 0;
    std::vector<quint64> m_pairs;
};

// The patterns of a value: as it is (the line's escapes are undone where it
// is read), its percent-encoding written all in small letters (as some
// encoders do), and a hexadecimal digest in either case.
void addPatterns(const QString& value, std::vector<Pattern>& patterns)
{
    const bool word = value.size() < SecretValues::kWholeWordBelow;
    QStringList forms{value};
    const QString percent = QString::fromLatin1(QUrl::toPercentEncoding(value));
    if (percent != value)
        forms << percent.toLower();
    const auto isHex = [](QChar c) { return hexValue(c.unicode()) >= 0; };
    if (value.size() >= 16 && std::all_of(value.begin(), value.end(), isHex))
        forms << value.toLower() << value.toUpper();
    forms.removeDuplicates();
    for (const QString& form : qAsConst(forms)) {
        if (form.size() >= SecretValues::kMinLength)
            patterns.push_back({form, word});
    }
}

// What a line reads: the matchers, and the pairs that begin a pattern of either.
struct Matchers {
    std::shared_ptr<const Matcher> all;
    std::shared_ptr<const Matcher> recent;
    // By pair of characters (hashed as a matcher's pairs are): whether a
    // pattern of either matcher begins with it, and whether an escape may.
    static constexpr quint8 kBegins = 1;
    static constexpr quint8 kEscapes = 2;
    std::vector<quint8> looks;
    int longest = 0;

    Matchers() = default;
    Matchers(std::shared_ptr<const Matcher> a, std::shared_ptr<const Matcher> r)
        : all(std::move(a)), recent(std::move(r)), looks(Matcher::kPairBits, 0)
    {
        for (const Matcher* m : {all.get(), recent.get()}) {
            if (!m)
                continue;
            longest = std::max(longest, m->longest());
            for (unsigned key = 0; key < unsigned(Matcher::kPairBits); ++key) {
                if ((m->pairs()[key / 64] >> (key % 64)) & 1)
                    looks[key] |= kBegins;
            }
        }
        // An escape's second character is never beyond ASCII.
        for (const char16_t first : {u'%', u'\\', u'&'}) {
            for (char16_t second = 1; second < 0x80; ++second) {
                if (escapePair(first, second))
                    looks[Matcher::pairKey(first, second)] |= kEscapes;
            }
        }
    }

    // The first place from `from` on where a pair that begins a pattern
    // stands, or (where escapes are looked for) one that may begin an
    // escape; size where there is none: one look-up a character.
    template <bool kWithEscapes>
    int nextLook(const char16_t* text, int from, int size) const
    {
        const quint8* table = looks.data();
        const quint8 wanted = kWithEscapes ? (kBegins | kEscapes) : kBegins;
        for (int i = from; i + 1 < size; ++i) {
            if (table[Matcher::pairKey(text[i], text[i + 1])] & wanted)
                return i;
        }
        return size;
    }

    bool pairAt(const char16_t* text, int i, int size) const
    {
        return i + 1 < size && (looks[Matcher::pairKey(text[i], text[i + 1])] & kBegins);
    }

    // Every range of text that holds a pattern, in the order they end, and
    // where escapes is given, the parts a reading may change: one pass, both
    // matchers walking the text together. Outside a pattern a walk is at the
    // root: none can start before the next pair that begins one, so a line
    // with no such pair and no escape is looked at once and no more. (An
    // escape cannot start at the last character.)
    template <bool kWithEscapes>
    void find(const char16_t* text, int size, std::vector<Range>& found, EscapedParts* escapes) const
    {
        int a = 0;
        int r = 0;
        for (int i = 0; i < size; ++i) {
            const bool atRoot = a == 0 && r == 0;
            if (atRoot && (i = nextLook<kWithEscapes>(text, i, size)) == size)
                break;
            if (kWithEscapes && mayStartEscape(text[i]) && escapeAt(text, size, i))
                escapes->add(i, size);
            if (atRoot && kWithEscapes && !pairAt(text, i, size))
                continue;
            if (all)
                a = all->advance(a, text, size, i, found);
            if (recent)
                r = recent->advance(r, text, size, i, found);
        }
    }
};

// The values held, in two matchers: a large one of most values and a small
// one of the latest, rebuilt on each addition (its cost bounded by
// kRecentMax and the values added). The small one joins the large one once
// it outgrows kRecentMax, in a build that grows with all that is held. Lines
// take both and read them without waiting for an addition.
class Registry {
public:
    static constexpr qint64 kRecentMax = 16 * 1024;

    void add(const QStringList& values, SecretValues::Origin origin)
    {
        QMutexLocker lock(&m_change);
        std::vector<Held> fresh;
        qint64 units = 0;
        for (const QString& value : values) {
            if (value.size() < SecretValues::kMinLength || value.size() > SecretValues::kMaxLength
                || m_known.contains(value))
                continue;
            m_known.insert(value);
            fresh.push_back({value, origin});
            units += value.size();
        }
        if (fresh.empty())
            return;
        bool whole = false;
        if (m_held + units > SecretValues::kMaxHeld)
            whole = makeRoom(fresh, units);
        m_recent.insert(m_recent.end(), fresh.begin(), fresh.end());
        m_recentUnits += units;
        m_held += units;
        if (whole || m_recentUnits > kRecentMax) {
            m_all.insert(m_all.end(), m_recent.begin(), m_recent.end());
            m_recent.clear();
            m_recentUnits = 0;
            m_allMatcher = build(m_all);
        }
        publish(std::make_shared<const Matchers>(m_allMatcher, build(m_recent)));
    }

    void clear()
    {
        QMutexLocker lock(&m_change);
        m_all.clear();
        m_recent.clear();
        m_known.clear();
        m_held = m_recentUnits = 0;
        m_allMatcher.reset();
        publish(nullptr);
    }

    std::shared_ptr<const Matchers> matchers()
    {
        QMutexLocker lock(&m_read);
        return m_matchers;
    }

private:
    struct Held {
        QString value;
        SecretValues::Origin origin;
    };

    static std::shared_ptr<const Matcher> build(const std::vector<Held>& values)
    {
        if (values.empty())
            return nullptr;
        std::vector<Pattern> patterns;
        for (const Held& held : values)
            addPatterns(held.value, patterns);
        return std::make_shared<const Matcher>(patterns);
    }

    // Lets the oldest values from peers go, down to three quarters of the
    // bound so that this happens seldom; what still does not fit of `fresh`
    // is not held. Whether the large matcher needs building again.
    bool makeRoom(std::vector<Held>& fresh, qint64& units)
    {
        const qint64 target = SecretValues::kMaxHeld * 3 / 4 - units;
        bool evicted = false;
        for (std::vector<Held>* list : {&m_all, &m_recent}) {
            auto keep = list->begin();
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (m_held > target && it->origin == SecretValues::Origin::Peer) {
                    m_held -= it->value.size();
                    if (list == &m_recent)
                        m_recentUnits -= it->value.size();
                    m_known.remove(it->value);
                    evicted = true;
                } else {
                    *keep++ = std::move(*it);
                }
            }
            list->erase(keep, list->end());
        }
        while (!fresh.empty() && m_held + units > SecretValues::kMaxHeld) {
            units -= fresh.back().value.size();
            m_known.remove(fresh.back().value);
            fresh.pop_back();
        }
        return evicted;
    }

    void publish(std::shared_ptr<const Matchers> next)
    {
        {
            QMutexLocker lock(&m_read);
            std::swap(m_matchers, next);
        }
        // The matchers let go here, outside the lock a line takes.
    }

    QMutex m_change;
    std::vector<Held> m_all;      // in m_allMatcher, oldest first
    std::vector<Held> m_recent;   // added since, oldest first
    QSet<QString> m_known;
    qint64 m_held = 0;
    qint64 m_recentUnits = 0;
    std::shared_ptr<const Matcher> m_allMatcher;
    QMutex m_read;
    std::shared_ptr<const Matchers> m_matchers;
};

// Never destroyed: threads may log while the process ends.
Registry& registry()
{
    static Registry* const instance = new Registry;
    return *instance;
}

bool isCookieAttribute(const QString& name)
{
    static const QStringList kAttributes = {"path",     "domain",   "expires", "max-age",    "samesite",
                                            "secure",   "httponly", "priority", "partitioned", "version",
                                            "comment",  "commenturl", "discard", "port"};
    return kAttributes.contains(name.trimmed(), Qt::CaseInsensitive);
}

QStringList cookieValues(const QString& cookie)
{
    QStringList values{cookie.trimmed()};
    for (const QString& pair : cookie.split(QLatin1Char(';'))) {
        const int equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0 || isCookieAttribute(pair.left(equals)))
            continue;
        QString value = pair.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values << value;
    }
    return values;
}

// Merges ranges sorted by their start into disjoint ones.
void mergeRanges(std::vector<Range>& ranges)
{
    size_t out = 0;
    for (const Range& r : ranges) {
        if (out > 0 && r.first <= ranges[out - 1].second)
            ranges[out - 1].second = std::max(ranges[out - 1].second, r.second);
        else
            ranges[out++] = r;
    }
    ranges.resize(out);
}

// Ranges in the order they end, of one matcher's scan, made disjoint and
// sorted by their start.
void settle(std::vector<Range>& ranges, size_t from)
{
    std::vector<Range> merged;
    for (size_t k = from; k < ranges.size(); ++k) {
        Range r = ranges[k];
        while (!merged.empty() && r.first <= merged.back().second) {
            r.first = std::min(r.first, merged.back().first);
            r.second = std::max(r.second, merged.back().second);
            merged.pop_back();
        }
        merged.push_back(r);
    }
    ranges.resize(from);
    ranges.insert(ranges.end(), merged.begin(), merged.end());
    std::inplace_merge(ranges.begin(), ranges.begin() + std::ptrdiff_t(from), ranges.end());
}

} // namespace

void SecretValues::add(const QString& value, Origin origin)
{
    registry().add(QStringList{value}, origin);
}

void SecretValues::add(const QStringList& values, Origin origin)
{
    registry().add(values, origin);
}

void SecretValues::addCookie(const QString& cookie, Origin origin)
{
    registry().add(cookieValues(cookie), origin);
}

void SecretValues::clear()
{
    registry().clear();
}

qint64 SecretValues::buildWork()
{
    return g_buildWork.load();
}

QString SecretValues::mask(const QString& line)
{
    const std::shared_ptr<const Matchers> matchers = registry().matchers();
    if (!matchers)
        return line;
    const char16_t* units = unitsOf(line);
    const int size = line.size();
    std::vector<Range> found;
    EscapedParts escaped(matchers->longest);
    matchers->find<true>(units, size, found, &escaped);
    // Most lines end here: no pair that begins a value, no escape.
    if (found.empty() && escaped.parts.empty())
        return line;
    settle(found, 0);
    for (const Range& part : escaped.parts) {
        // The part read once and, where escapes were escaped, twice.
        thread_local Decoded readings[2];
        const Decoded* outer = nullptr;
        for (Decoded& d : readings) {
            if (outer && !mayBeEscaped(outer->text.data(), outer->count))
                break;
            const bool changed = outer ? d.read(outer->text.data(), outer->count, outer)
                                       : d.read(units + part.first, part.second - part.first);
            if (!changed)
                break;
            std::vector<Range> inReading;
            matchers->find<false>(d.text.data(), d.count, inReading, nullptr);
            const size_t from = found.size();
            for (const Range& r : inReading)
                found.emplace_back(part.first + d.from[size_t(r.first)], part.first + d.from[size_t(r.second)]);
            std::sort(found.begin() + std::ptrdiff_t(from), found.end());
            std::inplace_merge(found.begin(), found.begin() + std::ptrdiff_t(from), found.end());
            outer = &d;
        }
        for (Decoded& d : readings)
            d.release();
    }
    if (found.empty())
        return line;
    mergeRanges(found);
    QString out;
    out.reserve(line.size());
    int done = 0;
    for (const Range& range : found) {
        out.append(line.constData() + done, range.first - done);
        out += QLatin1String(kMask);
        done = range.second;
    }
    out.append(line.constData() + done, line.size() - done);
    return out;
}
