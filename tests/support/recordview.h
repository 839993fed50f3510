#pragma once

#include <json/value.h>

#include <QtCore/QList>
#include <QtCore/QString>

struct UserInfo;
struct DeviceInfo;
struct DeviceUserInfo;
struct UserGroupInfo;
struct DeviceInfo2;
struct DiskInfo;
struct SambInfo;
struct ZrFolderInfo;
struct ZrFileInfo;

// Field views of element records as JSON, so that fixtures can state what a reply
// must read into. 64-bit fields stay JSON integers.
namespace RecordView {
Json::Value of(const UserInfo& u);
Json::Value of(const DeviceInfo& d);
Json::Value of(const DeviceUserInfo& u);
Json::Value of(const UserGroupInfo& g);
Json::Value of(const DeviceInfo2& d);
Json::Value of(const DiskInfo& d);
Json::Value of(const SambInfo& s);
Json::Value of(const ZrFolderInfo& f);
Json::Value of(const ZrFileInfo& f);

template <typename T>
Json::Value list(const QList<T>& items)
{
    Json::Value out(Json::arrayValue);
    for (const T& item : items)
        out.append(of(item));
    return out;
}

// Every key of expected must be in actual with an equal value; objects compare
// by their expected keys, arrays by length and element. Returns the path of the
// first difference, empty when they agree.
QString mismatch(const Json::Value& expected, const Json::Value& actual, const QString& path = QString());
} // namespace RecordView
