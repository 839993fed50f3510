/*
 * Checks a reply's JSON and pulls out its top-level members in one pass, without building a tree.
 * The scanner walks the text by recursive descent, and its first failure reason sticks.
 * parse_envelope drives it through the outer object, reads code and info on the way, and only
 * notes where data lies, as pointers into the caller's text. Once the whole text has passed, data
 * is copied out and, on request, parsed by the JSON library. The result is built in a local
 * envelope, so a refused reply leaves the caller's untouched.
 */
#include "envelope.h"

#include "netsdk/json_number.h"
#include "netsdk/req_proto.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace sdk {
namespace netsdk_detail {

namespace {

// A strict JSON reader that builds nothing: it checks the text, counts what it
// holds against the bounds and hands back where the top-level members are.
class scanner {
public:
    // text must outlive the scanner.
    scanner(const std::string& text, deadline_t deadline)
        : p_(text.data()), end_(text.data() + text.size()), deadline_(deadline)
    {
    }

    const char* why = nullptr;   // set on failure

    bool at_end()
    {
        space();
        return p_ == end_;
    }

    // A mismatch consumes only whitespace and notes no failure, so callers can probe for an
    // optional comma or closing bracket and go on.
    bool take(char c)
    {
        space();
        if (p_ == end_ || *p_ != c)
            return false;
        ++p_;
        return true;
    }

    bool peek(char c)
    {
        space();
        return p_ != end_ && *p_ == c;
    }

    // One past the last character read. Whitespace after a value is left unread, so a value's text
    // ends exactly here.
    const char* pos() const { return p_; }

    // A whole value; [begin, pos()) is its text.
    bool value(const char*& begin)
    {
        space();
        begin = p_;
        return value();
    }

    // A string whose decoded text goes to out (when not null).
    bool string(std::string* out)
    {
        // Object keys come through here too, so they count as values: {"a":1} inside data costs
        // three, the object, its key and the number.
        if (!count())
            return false;
        space();
        if (p_ == end_ || *p_ != '"')
            return fail();
        ++p_;
        while (p_ != end_) {
            // Unsigned, so that bytes of 0x80 and above (UTF-8 text) do not turn negative and fail
            // the control character test below; they pass through as they came.
            const unsigned char c = static_cast<unsigned char>(*p_++);
            if (c == '"')
                return true;
            if (c < 0x20)
                return fail();
            if (c != '\\') {
                if (out)
                    out->push_back(static_cast<char>(c));
                continue;
            }
            if (p_ == end_)
                return fail();
            if (!escape(*p_++, out))
                return false;
        }
        return fail();
    }

    // Keeps the first reason: when a key breaks the value bound, container() calls this again with
    // the general text, which must not hide the real cause.
    bool fail(const char* reason = "reply is not an envelope")
    {
        if (!why)
            why = reason;
        return false;
    }

private:
    void space()
    {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    bool count()
    {
        if (++values_ > kMaxEnvelopeValues)
            return fail("reply holds too many values");
        // The clock is read once per 65536 values, to keep counting cheap; within the bound of
        // 500000 that is at most seven times.
        if ((values_ & 0xffff) == 0 && std::chrono::steady_clock::now() > deadline_)
            return fail("reply not read within its time-out");
        return true;
    }

    bool value()
    {
        if (p_ == end_)
            return fail();
        switch (*p_) {
        case '{':
            return container('}');
        case '[':
            return container(']');
        case '"':
            return string(nullptr);
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    bool container(char close)
    {
        if (!count())
            return false;
        // value() and container() call each other, so this bound also limits the stack a reply can
        // use. The outermost object is taken by parse_envelope and not counted: data may itself
        // nest 128 deep. Failing paths leave depth_ raised, which is harmless because a failure
        // ends the scan.
        if (++depth_ > kMaxEnvelopeDepth)
            return fail("reply nested too deep");
        ++p_;
        if (take(close)) {
            --depth_;
            return true;
        }
        // A comma must be followed by another member: in [1,] the value after it starts at ']' and
        // number() refuses it.
        do {
            if (close == '}' && (!string(nullptr) || !take(':')))
                return fail();
            const char* ignored = nullptr;
            if (!value(ignored))
                return false;
        } while (take(','));
        if (!take(close))
            return fail();
        --depth_;
        return true;
    }

    bool literal(const char* word)
    {
        const size_t n = std::strlen(word);
        if (!count())
            return false;
        // The length is compared first, so memcmp stays inside the text. Letters after the word,
        // as in "truex", are refused by whoever looks for the next comma or bracket.
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0)
            return fail();
        p_ += n;
        return true;
    }

    bool digits()
    {
        const char* start = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
            ++p_;
        return p_ != start;
    }

    bool number()
    {
        if (!count())
            return false;
        const char* begin = p_;
        if (p_ != end_ && *p_ == '-')
            ++p_;
        // A leading zero stands alone: of 01 only the 0 is read, and the 1 left over fails the
        // caller's search for a comma or bracket.
        if (p_ != end_ && *p_ == '0')
            ++p_;
        else if (!digits())
            return fail();
        // Up to 300 characters, sign included, the whole part stays below 1e300 and so under the
        // largest double, about 1.8e308; plain numbers thus skip the conversion.
        const char* whole_end = p_;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digits())
                return fail();
        }
        bool exponent = false;
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            exponent = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (!digits())
                return fail();
        }
        // Only an exponent or a very long whole part can go past the largest
        // double; such a number cannot be held, and the reply is refused.
        if ((exponent || whole_end - begin > 300) && !finite_number(begin, p_))
            return fail("reply holds a number out of range");
        return true;
    }

    static bool finite_number(const char* begin, const char* end)
    {
        // The decimal point is '.' whatever the process's locale says.
        static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
        // The copy gives strtod the terminating zero that a slice of the reply lacks. 1e400
        // becomes infinity and is refused; 1e-400 underflows to a finite value and passes.
        const std::string text(begin, end);
        const double d = c_locale ? strtod_l(text.c_str(), nullptr, c_locale) : std::strtod(text.c_str(), nullptr);
        return std::isfinite(d);
    }

    bool hex4(unsigned& out)
    {
        if (end_ - p_ < 4)
            return fail();
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            out <<= 4;
            if (c >= '0' && c <= '9')
                out |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                out |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                out |= unsigned(c - 'A' + 10);
            else
                return fail();
        }
        return true;
    }

    // Expects a code point that escape() has cleared of lone surrogates. For example 0x20ac takes
    // the three-byte form: e2 82 ac.
    static void utf8(unsigned cp, std::string& out)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }

    // Gets the character after the backslash, already consumed, so an escaped quote cannot end the
    // string. With out null the escape is still checked in full.
    bool escape(char e, std::string* out)
    {
        char plain = 0;
        switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
            unsigned cp = 0;
            if (!hex4(cp))
                return false;
            if (cp >= 0xd800 && cp < 0xdc00) {
                // A high surrogate takes the low one that must follow.
                unsigned low = 0;
                if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                    return fail();
                p_ += 2;
                if (!hex4(low) || low < 0xdc00 || low > 0xdfff)
                    return fail();
                // Each half carries ten bits: d83d de00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600.
                cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
            } else if (cp >= 0xdc00 && cp < 0xe000) {
                return fail();
            }
            if (out)
                utf8(cp, *out);
            return true;
        }
        default:
            return fail();
        }
        if (out)
            out->push_back(plain);
        return true;
    }

    const char* p_;
    const char* end_;
    deadline_t deadline_;
    size_t values_ = 0;
    int depth_ = 0;
};

// The text of a JSON string already checked by the scanner.
void decode_string(const std::string& literal, std::string& out)
{
    // The literal still has its quotes, which string() expects. It passed the scan once, so no
    // deadline is set and the result is not looked at.
    scanner s(literal, deadline_t::max());
    out.clear();
    s.string(&out);
}

// An integer literal that fits an int.
bool int_of(const char* begin, const char* end, int& out)
{
    std::string text(begin, end);
    // Fractions and exponents are refused even where the value is whole, such as 1.0 or 1e3.
    if (text.empty() || text.find_first_of(".eE") != std::string::npos)
        return false;
    char* stop = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure. A string, object or null stops the conversion early and fails the stop test.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &stop, 10);
    if (errno != 0 || stop != text.c_str() + text.size() || v < std::numeric_limits<int>::min()
        || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

bool parse_envelope(const std::string& text, envelope& out, bool want_data, std::string* why, deadline_t deadline)
{
    scanner s(text, deadline);
    auto refuse = [&] {
        // A failed take() leaves no reason, hence the general text as fallback.
        if (why)
            *why = s.why ? s.why : "reply is not an envelope";
        return false;
    };
    if (text.size() > kMaxEnvelopeBytes) {
        s.fail("reply too large");
        return refuse();
    }
    envelope env;
    bool has_code = false;
    const char* data_begin = nullptr;
    const char* data_end = nullptr;
    if (!s.take('{'))
        return refuse();
    if (!s.take('}')) {
        do {
            std::string key;
            const char* begin = nullptr;
            // The key is compared after decoding, so one spelled with escapes matches as well.
            if (!s.string(&key) || !s.take(':') || !s.value(begin))
                return refuse();
            // A repeated key: the last one counts.
            if (key == "code") {
                // A later code that is not an int refuses the reply, even if an earlier one was
                // good.
                has_code = int_of(begin, s.pos(), env.code);
                if (!has_code)
                    return refuse();
            } else if (key == "info") {
                // Cleared first, so that a repeated info that is not a string does not leave the
                // earlier text standing.
                env.info.clear();
                if (*begin == '"')
                    decode_string(std::string(begin, s.pos()), env.info);
            } else if (key == "data") {
                data_begin = begin;
                data_end = s.pos();
            }
        } while (s.take(','));
        if (!s.take('}'))
            return refuse();
    }
    // Only whitespace may follow the closing brace. code is required; info and data may be
    // missing.
    if (!s.at_end() || !has_code)
        return refuse();
    // The string "null" becomes the text null, while a bare null leaves data_text empty.
    if (data_begin && *data_begin == '"')
        decode_string(std::string(data_begin, data_end), env.data_text);
    else if (data_begin && std::string(data_begin, data_end) != "null") {
        env.data_text.assign(data_begin, data_end);
    }
    // Already checked and bounded: this parse does not run long, and should it
    // still fail the reply is refused rather than passed on with null data.
    if (want_data && data_begin
        && !cores::protocol::proto::json_from_string(std::string(data_begin, data_end), env.data)) {
        s.fail("reply data not readable");
        return refuse();
    }
    out = std::move(env);
    return true;
}

std::string json_text(const Json::Value& object, const char* key)
{
    // Indexing a JSON value that is neither object nor null by key is an error in jsoncpp, so
    // other types are turned away first. On a const object a missing key reads as null and is not
    // inserted.
    if (!object.isObject())
        return std::string();
    const Json::Value& x = object[key];
    if (x.isString())
        return x.asString();
    std::string text;
    cores::protocol::json_integer_text(x, text);
    return text;
}

} // namespace netsdk_detail
} // namespace sdk
