#pragma once

#include <json/value.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <string>

// Value forms shared by every request writer: 64-bit integers as JSON integers,
// texts as UTF-8 strings, and lists built from null so that an empty list is sent
// as null, not as an empty array.
class JsonWriter {
public:
    static Json::Value int64(qint64 v) { return Json::Value(Json::Int64(v)); }
    static Json::Value text(const std::string& s) { return Json::Value(s); }
    static Json::Value text(const QString& s) { return Json::Value(s.toUtf8().toStdString()); }

    static Json::Value list(const QStringList& items)
    {
        Json::Value out; // null until the first append
        for (const QString& item : items)
            out.append(text(item));
        return out;
    }
    static Json::Value list(const QList<qint64>& items)
    {
        Json::Value out;
        for (qint64 item : items)
            out.append(int64(item));
        return out;
    }
};
