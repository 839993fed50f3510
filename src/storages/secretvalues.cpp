#include "secretvalues.h"

#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVector>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace {

const char* const kMask = "***";

bool isAsciiAlnum(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// ---- the forms a value takes in a line ----

enum class Other { Kept, HexSmall, HexCapital };   // characters outside ASCII

QString unicodeEscape(char16_t c, Other other)
{
    const QString hex = QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    return QLatin1String("\\u") + (other == Other::HexCapital ? hex.toUpper() : hex);
}

// value with quotes, backslashes and control characters escaped as JSON
// writers and qDebug write them; other scripts as they are or as "\u" escapes.
QString escaped(const QString& value, Other other, bool slash)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar ch : value) {
        const char16_t c = ch.unicode();
        switch (c) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '/':
            out += slash ? QLatin1String("\\/") : QLatin1String("/");
            break;
        default:
            if (c < 0x20 || (c >= 0x7F && other != Other::Kept))
                out += unicodeEscape(c, c < 0x20 ? Other::HexSmall : other);
            else
                out += ch;
            break;
        }
    }
    return out;
}

// percent as encoders that write small hex digits write it: the value's own
// letters stay as they are.
QString withSmallHexDigits(QString percent)
{
    for (int at = percent.indexOf(QLatin1Char('%')); at >= 0 && at + 2 < percent.size();
         at = percent.indexOf(QLatin1Char('%'), at + 3)) {
        percent[at + 1] = percent.at(at + 1).toLower();
        percent[at + 2] = percent.at(at + 2).toLower();
    }
    return percent;
}

// Every form of value a line may hold: as it is, percent-encoded (capital
// hex digits, small ones, or all of it in small letters), JSON-escaped and
// backslash-escaped (other scripts kept or escaped, "/" kept or escaped),
// and those quoted once more by qDebug; a hexadecimal digest in either case.
QStringList formsOf(const QString& value)
{
    QStringList forms{value};
    if (value.size() >= 16 && std::all_of(value.begin(), value.end(), [](QChar c) { return isHexDigit(c.unicode()); }))
        forms << value.toLower() << value.toUpper();
    const QString percent = QString::fromLatin1(QUrl::toPercentEncoding(value));
    forms << percent << percent.toLower() << withSmallHexDigits(percent);
    for (const Other other : {Other::Kept, Other::HexSmall, Other::HexCapital}) {
        for (const bool slash : {false, true}) {
            const QString once = escaped(value, other, slash);
            forms << once << escaped(once, Other::Kept, false);
        }
    }
    forms.removeDuplicates();
    return forms;
}

// ---- one scan for every form of every value ----

// The forms of all values as one automaton (Aho-Corasick): a line is read
// once, each character a bounded number of steps, whatever the number of
// values and forms.
class Matcher {
public:
    // pattern has two characters at least.
    void addPattern(const QString& pattern, bool wholeWord)
    {
        const unsigned key = pairKey(pattern.at(0).unicode(), pattern.at(1).unicode());
        m_pairs[key / 64] |= quint64(1) << (key % 64);
        int node = 0;
        for (const QChar c : pattern) {
            int child = childOf(node, c.unicode());
            if (child < 0) {
                child = int(m_nodes.size());
                m_nodes[size_t(node)].children.emplace_back(c.unicode(), child);
                m_nodes.emplace_back();
                m_nodes.back().depth = m_nodes[size_t(node)].depth + 1;
            }
            node = child;
        }
        Node& end = m_nodes[size_t(node)];
        if (wholeWord)
            end.word = true;
        else
            end.free = end.depth;
    }

    // Links every node to its longest proper suffix in the tree, breadth first.
    void finish()
    {
        m_root.assign(0x10000, 0);
        for (Node& node : m_nodes)
            std::sort(node.children.begin(), node.children.end());
        std::deque<int> queue;
        for (const auto& child : m_nodes[0].children) {
            m_root[child.first] = child.second;
            queue.push_back(child.second);
        }
        while (!queue.empty()) {
            const int parent = queue.front();
            queue.pop_front();
            addRow(parent);
            const Node& p = m_nodes[size_t(parent)];
            for (const auto& child : p.children) {
                Node& n = m_nodes[size_t(child.second)];
                n.fail = step(p.fail, child.first);
                const Node& f = m_nodes[size_t(n.fail)];
                n.free = std::max(n.free, f.free);
                n.words = f.word ? n.fail : f.words;
                queue.push_back(child.second);
            }
        }
    }

    bool empty() const { return m_nodes.size() <= 1; }

    // [from, to) ranges of line that hold a form, merged, in order.
    std::vector<std::pair<int, int>> find(const QString& line) const
    {
        std::vector<std::pair<int, int>> found;
        const QChar* text = line.constData();
        const int size = line.size();
        int node = 0;
        for (int i = 0; i < size; ++i) {
            // Outside a form the walk is at the root: no form can start
            // before the next pair of characters that begins one.
            if (node == 0 && (i = nextStart(text, i, size)) == size)
                break;
            node = step(node, text[i].unicode());
            if (node == 0)
                continue;
            const Node& n = m_nodes[size_t(node)];
            if (n.free > 0)
                add(found, i + 1 - n.free, i + 1);
            for (int w = n.word ? node : n.words; w > 0; w = m_nodes[size_t(w)].words) {
                const int from = i + 1 - m_nodes[size_t(w)].depth;
                if (isWordAt(line, from, i + 1))
                    add(found, from, i + 1);
            }
        }
        return found;
    }

private:
    struct Node {
        std::vector<std::pair<char16_t, int>> children;   // sorted once finished
        int fail = 0;
        int depth = 0;
        int free = 0;        // the longest form, found anywhere, that ends here
        bool word = false;   // a form found only as a whole word ends here
        int words = 0;       // the next suffix where such a form ends (0: none)
        int row = -1;        // its steps in m_rows, for a node near the root
    };
    static constexpr int kRowDepth = 3;
    static constexpr char16_t kAscii = 128;
    static constexpr int kPairBits = 1 << 16;

    // The pairs of characters that begin a form, hashed into a bit each
    // (another pair may share one: it only costs a walk from the root).
    static unsigned pairKey(char16_t first, char16_t second)
    {
        return ((unsigned(first) << 7) ^ second) & (kPairBits - 1);
    }
    // The first place from `from` on where a pair that begins a form
    // stands, or size: one look-up a character.
    int nextStart(const QChar* text, int from, int size) const
    {
        const quint64* pairs = m_pairs.data();
        for (int i = from; i + 1 < size; ++i) {
            const unsigned key = pairKey(text[i].unicode(), text[i + 1].unicode());
            if ((pairs[key / 64] >> (key % 64)) & 1)
                return i;
        }
        return size;
    }

    int childOf(int node, char16_t c) const
    {
        for (const auto& child : m_nodes[size_t(node)].children) {
            if (child.first == c)
                return child.second;
        }
        return -1;
    }

    // The steps from a node near the root by every ASCII character, so that
    // most of a line, which never reaches deeper, takes one look-up a
    // character. Made in breadth-first order: the node's suffix has its row.
    void addRow(int node)
    {
        Node& n = m_nodes[size_t(node)];
        if (n.depth > kRowDepth)
            return;
        n.row = int(m_rows.size());
        m_rows.resize(m_rows.size() + kAscii);
        for (char16_t c = 0; c < kAscii; ++c) {
            const int child = childOf(node, c);
            m_rows[size_t(n.row) + c] = child >= 0 ? child : step(n.fail, c);
        }
    }

    int step(int node, char16_t c) const
    {
        for (;;) {
            if (node == 0)
                return m_root[c];
            const int row = m_nodes[size_t(node)].row;
            if (row >= 0 && c < kAscii)
                return m_rows[size_t(row) + c];
            const auto& children = m_nodes[size_t(node)].children;
            const auto it = std::lower_bound(children.begin(), children.end(), std::make_pair(c, 0));
            if (it != children.end() && it->first == c)
                return it->second;
            node = m_nodes[size_t(node)].fail;
        }
    }

    // A short value stands alone where no letter or digit runs on into it
    // on either side; an escape just before it ("%0A", "\n") ends a word.
    static bool isWordAt(const QString& line, int from, int to)
    {
        const auto alnum = [&](int at) { return at >= 0 && at < line.size() && isAsciiAlnum(line.at(at).unicode()); };
        const bool percent = from >= 3 && line.at(from - 3) == QLatin1Char('%')
                             && isHexDigit(line.at(from - 2).unicode()) && isHexDigit(line.at(from - 1).unicode());
        const bool escape = from >= 2 && line.at(from - 2) == QLatin1Char('\\');
        const bool joinedBefore = alnum(from - 1) && alnum(from) && !percent && !escape;
        const bool joinedAfter = alnum(to - 1) && alnum(to);
        return !joinedBefore && !joinedAfter;
    }

    static void add(std::vector<std::pair<int, int>>& found, int from, int to)
    {
        while (!found.empty() && from <= found.back().second) {
            from = std::min(from, found.back().first);
            to = std::max(to, found.back().second);
            found.pop_back();
        }
        found.emplace_back(from, to);
    }

    std::vector<Node> m_nodes{1};
    std::vector<int> m_root;   // the root's step by every UTF-16 unit
    std::vector<int> m_rows;   // steps by ASCII characters from nodes near the root
    std::vector<quint64> m_pairs = std::vector<quint64>(kPairBits / 64);
};

// The values held, and the matcher of their forms that lines read. A change
// builds a new matcher; a line takes the current one and reads without a lock.
class Registry {
public:
    void add(const QString& value)
    {
        if (value.size() < SecretValues::kMinLength || value.size() > SecretValues::kMaxLength)
            return;
        QMutexLocker lock(&m_change);
        if (std::find(m_values.begin(), m_values.end(), value) != m_values.end())
            return;
        m_values.push_back(value);
        if (int(m_values.size()) > SecretValues::kMaxValues)
            m_values.pop_front();
        rebuild();
    }
    void remove(const QString& value)
    {
        QMutexLocker lock(&m_change);
        const auto it = std::find(m_values.begin(), m_values.end(), value);
        if (it == m_values.end())
            return;
        m_values.erase(it);
        rebuild();
    }
    void clear()
    {
        QMutexLocker lock(&m_change);
        m_values.clear();
        rebuild();
    }
    std::shared_ptr<const Matcher> matcher()
    {
        QMutexLocker lock(&m_read);
        return m_matcher;
    }

private:
    void rebuild()   // caller holds m_change
    {
        std::shared_ptr<Matcher> matcher;
        if (!m_values.empty()) {
            matcher = std::make_shared<Matcher>();
            for (const QString& value : m_values) {
                const bool word = value.size() < SecretValues::kWholeWordBelow;
                for (const QString& form : formsOf(value))
                    matcher->addPattern(form, word);
            }
            matcher->finish();
        }
        QMutexLocker lock(&m_read);
        m_matcher = std::move(matcher);
    }

    QMutex m_change;
    std::deque<QString> m_values;   // oldest first; a few hundred at most
    QMutex m_read;
    std::shared_ptr<const Matcher> m_matcher;
};

// Never destroyed: threads may log while the process ends.
Registry& registry()
{
    static Registry* const instance = new Registry;
    return *instance;
}

QStringList cookieValues(const QString& cookie)
{
    QStringList values{cookie.trimmed()};
    for (const QString& pair : cookie.split(QLatin1Char(';'))) {
        const int equals = pair.indexOf(QLatin1Char('='));
        if (equals > 0)
            values << pair.mid(equals + 1).trimmed();
    }
    return values;
}

} // namespace

void SecretValues::add(const QString& value)
{
    registry().add(value);
}

void SecretValues::addCookie(const QString& cookie)
{
    for (const QString& value : cookieValues(cookie))
        add(value);
}

void SecretValues::remove(const QString& value)
{
    registry().remove(value);
}

void SecretValues::removeCookie(const QString& cookie)
{
    for (const QString& value : cookieValues(cookie))
        remove(value);
}

void SecretValues::clear()
{
    registry().clear();
}

QString SecretValues::mask(const QString& line)
{
    const std::shared_ptr<const Matcher> matcher = registry().matcher();
    if (!matcher)
        return line;
    const std::vector<std::pair<int, int>> found = matcher->find(line);
    if (found.empty())
        return line;
    QString out;
    out.reserve(line.size());
    int done = 0;
    for (const auto& range : found) {
        out.append(line.constData() + done, range.first - done);
        out += QLatin1String(kMask);
        done = range.second;
    }
    out.append(line.constData() + done, line.size() - done);
    return out;
}
