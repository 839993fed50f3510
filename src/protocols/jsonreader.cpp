/*
 * Reads typed fields from a parsed JSON object, recording failures instead of stopping at them.
 * Each typed read finds the key, converts the member and marks a State when that does not work, so
 * callers read all their fields and check ok() once at the end. A nested reader points at its
 * parent's State, while forEach gives each entry a fresh one. The text parsers at the end work
 * apart from any reader.
 */
#include "jsonreader.h"

#include "utils/logcategories.h"

#include <netsdk/json_number.h>

#include <cctype>
#include <climits>
#include <cmath>

namespace {

// Readers keep a reference to their value, so the null used for a missing object has to outlive
// them; a local would dangle.
const Json::Value& nullValue()
{
    static const Json::Value v;
    return v;
}

const Json::Value& emptyArray()
{
    static const Json::Value v(Json::arrayValue);
    return v;
}

// Parses an optional sign and digits starting at i; false when there are no digits
// or the number does not fit in an int. Stops at the first non-digit.
bool parseDigits(const std::string& text, size_t i, int& out, size_t& end)
{
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t first = i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        // Lets 2147483648 through, one past INT_MAX, so that -2147483648 still parses; without the
        // minus sign the range check below refuses it. Stopping here also keeps a long run of
        // digits from overflowing value.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return false;
        ++i;
    }
    if (i == first)
        return false;
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<int>(value);
    end = i;
    return true;
}

} // namespace

// state_ points into this same object, so a member-by-member copy would report into the original's
// flag.
JsonReader::JsonReader(const Json::Value& value)
    : value_(value)
    , state_(&ownState_)
{
    if (!value_.isObject() && !value_.isNull())
        fail();
}

// Failures go to the shared State, which must outlive this reader; ownState_ plays no part here.
JsonReader::JsonReader(const Json::Value& value, State* shared)
    : value_(value)
    , state_(shared)
{
}

// The first key named is kept, and later failures do not replace it. Only the pointer is stored,
// so the key text must outlive the State, as string literals do.
void JsonReader::fail(const char* key)
{
    state_->ok = false;
    if (key && !state_->field)
        state_->field = key;
}

namespace {
// A hostile list must not flood the log: the first entries left out are named,
// the rest only counted.
const Json::ArrayIndex kLeftOutNamed = 3;
} // namespace

void JsonReader::leftOut(const char* list, Json::ArrayIndex index, const char* field, Json::ArrayIndex nth)
{
    // nth counts from 1: entries 1 to 3 left out are logged, the fourth and later ones return
    // here.
    if (nth > kLeftOutNamed)
        return;
    // Names only: the values may be anything the server sent.
    const QString why = !field ? QStringLiteral("not an object")
        : !*field              ? QStringLiteral("it does not read")
                               : QStringLiteral("\"%1\" does not read").arg(QLatin1String(field));
    qCWarning(lcProtocol).nospace().noquote() << "JsonReader::forEach - entry " << index << " of \"" << list
                                              << "\" left out: " << why;
}

void JsonReader::leftOutTotal(const char* list, Json::ArrayIndex count)
{
    if (count > kLeftOutNamed)
        qCWarning(lcProtocol).nospace() << "JsonReader::forEach - " << count << " entries of \"" << list
                                        << "\" left out in all";
}

const Json::Value* JsonReader::find(const char* key) const
{
    // jsoncpp's find accepts only an object or null, so the type is checked first. A reader built
    // over an array, for example, thus reads each key as missing.
    if (!value_.isObject())
        return nullptr;
    const Json::Value* member = value_.find(key, key + std::char_traits<char>::length(key));
    if (!member || member->isNull())
        return nullptr;
    return member;
}

// A missing or null member gives T{} and no failure; one that does not convert gives T{} and fails
// under its key. The toX methods below all come through here.
template <typename T>
T JsonReader::readKey(const char* key)
{
    T out {};
    const Json::Value* member = find(key);
    if (member && !convert(*member, out)) {
        out = T {};
        fail(key);
    }
    return out;
}

int JsonReader::toInt(const char* key) { return readKey<int>(key); }
qint64 JsonReader::toInt64(const char* key) { return readKey<qint64>(key); }
bool JsonReader::toBool(const char* key) { return readKey<bool>(key); }
std::string JsonReader::toText(const char* key) { return readKey<std::string>(key); }
QString JsonReader::toQString(const char* key) { return readKey<QString>(key); }

// The reader cannot be copied or moved, so each return must build it in place. The nested reader
// gets state_, which carries its failures up to this one.
JsonReader JsonReader::object(const char* key)
{
    const Json::Value* member = find(key);
    if (!member)
        return JsonReader(nullValue(), state_);
    if (!member->isObject()) {
        fail(key);
        return JsonReader(nullValue(), state_);
    }
    return JsonReader(*member, state_);
}

const Json::Value& JsonReader::array(const char* key)
{
    const Json::Value* member = find(key);
    if (!member)
        return emptyArray();
    if (!member->isArray()) {
        fail(key);
        return emptyArray();
    }
    return *member;
}

void JsonReader::readList(const char* key, QList<qint64>& out)
{
    for (const Json::Value& element : array(key)) {
        qint64 v = 0;
        if (convert(element, v))
            out.append(v);
        else
            fail(key);
    }
}

// A null element counts as a failure here, unlike a null member: ["a", null, 7] appends "a" and
// "7" and marks the read failed.
void JsonReader::readList(const char* key, QStringList& out)
{
    for (const Json::Value& element : array(key)) {
        QString v;
        if (convert(element, v))
            out.append(v);
        else
            fail(key);
    }
}

bool JsonReader::convert(const Json::Value& v, int& out)
{
    if (v.isBool()) {
        out = v.asBool() ? 1 : 0;
        return true;
    }
    return sdk::cores::protocol::json_int(v, out);
}

bool JsonReader::convert(const Json::Value& v, qint64& out)
{
    if (v.isBool()) {
        out = v.asBool() ? 1 : 0;
        return true;
    }
    long long n = 0;
    if (!sdk::cores::protocol::json_int64(v, n))
        return false;
    out = n;
    return true;
}

// Any nonzero number is true, such as -1 or 0.5. Text is refused, even the string "true".
bool JsonReader::convert(const Json::Value& v, bool& out)
{
    switch (v.type()) {
    case Json::booleanValue:
        out = v.asBool();
        return true;
    case Json::intValue:
        out = v.asInt64() != 0;
        return true;
    case Json::uintValue:
        out = v.asUInt64() != 0;
        return true;
    case Json::realValue:
        out = v.asDouble() != 0.0;
        return true;
    default:
        return false;
    }
}

bool JsonReader::convert(const Json::Value& v, std::string& out)
{
    // Objects and arrays are refused before asString, which cannot convert them. Null is refused
    // too, though jsoncpp would turn it into empty text.
    switch (v.type()) {
    case Json::stringValue:
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
    case Json::booleanValue:
        out = v.asString();
        return true;
    default:
        return false;
    }
}

bool JsonReader::convert(const Json::Value& v, QString& out)
{
    std::string text;
    if (!convert(v, text))
        return false;
    out = qstr(text);
    return true;
}

// " 42abc" gives 42 and "abc" gives 0, so a result of 0 does not tell a real zero from text
// without digits. The cast is needed because isspace is undefined for negative char values.
int JsonReader::leadingInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    int value = 0;
    size_t end = 0;
    return parseDigits(text, i, value, end) ? value : 0;
}

int JsonReader::wholeInt(const std::string& text)
{
    int value = 0;
    size_t end = 0;
    // end must reach the end of the text: "42" gives 42, but "42 " stops one short and gives 0.
    if (!parseDigits(text, 0, value, end) || end != text.size())
        return 0;
    return value;
}

QString JsonReader::qstr(const std::string& utf8)
{
    // The length is passed along, so a zero byte inside the text does not cut it short.
    return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
}
