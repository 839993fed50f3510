#pragma once

#include <json/value.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <string>

// Type-checked reading of one reply object, shared by every record reader.
//
// A missing key and a key whose value is null read as empty text, 0 or false.
// A value of a type that does not convert (text where a number is expected, an
// object where text is expected, a number outside the field's range) reads the
// same way and marks the read failed; nothing ever throws. Conversions that
// jsoncpp allows are kept: an integer read as text gives its decimal form, a
// boolean read as an integer gives 0 or 1, a floating number read as an integer is
// truncated when it fits.
//
// A list keeps its readable entries: an entry that does not read is left out
// with a log line and fails only itself, never the list or the reply.
//
// Nested readers (object()) share the failure flag of the reader they came
// from; every list entry has a flag of its own. Readers refer to the parsed
// value: they must not outlive it.
class JsonReader {
public:
    // value must be an object or null (null reads every key as missing); any other
    // type fails the read.
    explicit JsonReader(const Json::Value& value);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    bool ok() const { return state_->ok; }
    // Marks the read failed; key, when given, is named in the log line of a
    // list entry left out for it.
    void fail(const char* key = nullptr);
    const Json::Value& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    // The member under key, or nullptr when it is missing or null.
    const Json::Value* find(const char* key) const;
    bool has(const char* key) const { return find(key) != nullptr; }

    int toInt(const char* key);
    qint64 toInt64(const char* key);
    bool toBool(const char* key);
    std::string toText(const char* key);
    QString toQString(const char* key);

    void read(const char* key, int& out) { out = toInt(key); }
    void read(const char* key, qint64& out) { out = toInt64(key); }
    void read(const char* key, bool& out) { out = toBool(key); }
    void read(const char* key, std::string& out) { out = toText(key); }
    void read(const char* key, QString& out) { out = toQString(key); }

    // A reader over a nested object; a missing or null member reads every inner
    // key as missing, a member of another type does the same and fails the read.
    JsonReader object(const char* key);

    // The array under key; missing or null gives an empty array, another type
    // gives an empty array and fails the read.
    const Json::Value& array(const char* key);

    // Number of members of the array under key (0 for missing, null or wrong type).
    Json::ArrayIndex arraySize(const char* key) { return array(key).size(); }

    // Appends readOne(JsonReader&) for each entry of the array under key, in
    // order. An entry that is not an object, or whose read fails, is left out
    // with a log line naming the list, the entry and the field.
    template <typename List, typename F>
    void readEach(const char* key, List& out, F&& readOne)
    {
        forEach(key, [&out, &readOne](JsonReader& entry) {
            auto item = readOne(entry);
            if (entry.ok())
                out.append(std::move(item));
        });
    }

    // For readers that keep entries their own way: readOne(JsonReader&) gets a
    // reader of its own for each object of the array under key, in order, and
    // keeps what it read only when that reader is ok() afterwards. Entries that
    // are not objects or fail are logged as readEach does.
    template <typename F>
    void forEach(const char* key, F&& readOne)
    {
        const Json::Value& entries = array(key);
        Json::ArrayIndex leftOutCount = 0;
        for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
            const Json::Value& entry = entries[i];
            if (!entry.isObject()) {
                leftOut(key, i, nullptr, ++leftOutCount);
                continue;
            }
            State state;
            JsonReader child(entry, &state);
            readOne(child);
            if (!state.ok)
                leftOut(key, i, state.field ? state.field : "", ++leftOutCount);
        }
        leftOutTotal(key, leftOutCount);
    }

    // Appends each element of the array under key. A list of plain values is
    // one field: an element that does not convert is skipped and fails the read.
    void readList(const char* key, QList<qint64>& out);
    void readList(const char* key, QStringList& out);

    // Conversions of one value. False (out untouched) for null and for a type that
    // does not convert.
    static bool convert(const Json::Value& v, int& out);
    static bool convert(const Json::Value& v, qint64& out);
    static bool convert(const Json::Value& v, bool& out);
    static bool convert(const Json::Value& v, std::string& out);
    static bool convert(const Json::Value& v, QString& out);

    // Leading-integer parse as a C string-to-int conversion does it: leading white
    // space, an optional sign, digits up to the first other character. 0 when there
    // are no digits or the number does not fit in an int.
    static int leadingInt(const std::string& text);
    // Whole-text decimal parse: an optional sign and digits, nothing else. 0 for
    // anything else or a number that does not fit in an int.
    static int wholeInt(const std::string& text);

    static QString qstr(const std::string& utf8);

private:
    struct State {
        bool ok = true;
        const char* field = nullptr;   // the first key that did not read
    };

    JsonReader(const Json::Value& value, State* shared);
    template <typename T>
    T readKey(const char* key);
    // Log lines of entries left out: the first few each name their entry and
    // field (the key that did not read, "" for an unnamed one, nullptr for an
    // entry that is not an object); one more line gives the total.
    static void leftOut(const char* list, Json::ArrayIndex index, const char* field, Json::ArrayIndex nth);
    static void leftOutTotal(const char* list, Json::ArrayIndex count);

    const Json::Value& value_;
    State ownState_;
    State* state_;
};
