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
// same way and marks the whole read failed; nothing ever throws. Conversions that
// jsoncpp allows are kept: an integer read as text gives its decimal form, a
// boolean read as an integer gives 0 or 1, a floating number read as an integer is
// truncated when it fits.
//
// Nested readers (object(), forEach()) share the failure flag of the reader they
// came from, and refer to the parsed value: they must not outlive it.
class JsonReader {
public:
    // value must be an object or null (null reads every key as missing); any other
    // type fails the read.
    explicit JsonReader(const Json::Value& value);
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    bool ok() const { return *ok_; }
    void fail() { *ok_ = false; }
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

    // Calls readOne(JsonReader&) for each object of the array under key, in order.
    // An element that is not an object is skipped and fails the read.
    template <typename F>
    void forEach(const char* key, F&& readOne)
    {
        for (const Json::Value& element : array(key)) {
            if (!element.isObject()) {
                fail();
                continue;
            }
            JsonReader child(element, ok_);
            readOne(child);
        }
    }

    // Appends each element of the array under key; an element that does not
    // convert is skipped and fails the read.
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
    JsonReader(const Json::Value& value, bool* sharedOk);
    template <typename T>
    T readKey(const char* key);

    const Json::Value& value_;
    bool ownOk_ = true;
    bool* ok_;
};
