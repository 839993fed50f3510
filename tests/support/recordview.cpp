/*
 * Turns the client's record structs into JSON so that a test can compare them with an expected
 * JSON value and learn where the two part. Each of() overload copies fields into an object under
 * the field's own name, with t() and i64() converting strings and 64-bit numbers. mismatch() then
 * walks the expected value and returns the path of the first difference, or an empty string when
 * there is none. A field that is not copied here cannot be expected: mismatch() reports its key as
 * missing.
 */
#include "recordview.h"

#include "protocols/deviceinfo2.h"
#include "protocols/deviceuserinfo.h"
#include "protocols/diskinfo.h"
#include "protocols/sambinfo.h"
#include "protocols/usergroupinfo.h"
#include "types/deviceinfo.h"
#include "types/userinfo.h"
#include "types/zrfileinfo.h"
#include "types/zrfolderinfo.h"

namespace {
// The text is stored as UTF-8. A null QString and an empty one both become "", so a comparison
// cannot tell them apart.
Json::Value t(const QString& s) { return Json::Value(s.toStdString()); }
// The cast picks one constructor: qint64 is long long, while Json::Int64 can be long on 64-bit
// Linux, and an uncast value would then be ambiguous among the numeric constructors.
Json::Value i64(qint64 v) { return Json::Value(Json::Int64(v)); }
} // namespace

namespace RecordView {

Json::Value of(const UserInfo& u)
{
    // A default Json::Value is null; the first assignment to a key makes it an object.
    Json::Value o;
    o["weixinId"] = t(u.weixinId);
    o["unionid"] = t(u.unionid);
    o["wxUserName"] = t(u.wxUserName);
    o["wxAvatar"] = t(u.wxAvatar);
    o["accessId"] = t(u.accessId);
    o["phone"] = t(u.phone);
    o["email"] = t(u.email);
    o["commId"] = t(u.commId);
    o["cookie"] = t(u.cookie);
    return o;
}

// The ports held as strings stay strings, so an expectation has to write "8080": the number 8080
// would be reported as a mismatch. Fields assigned without a helper keep their own type, so a bool
// matches only true or false and an int only a number.
Json::Value of(const DeviceInfo& d)
{
    Json::Value o;
    o["accessId"] = t(d.accessId);
    o["appCode"] = t(d.appCode);
    o["applyHeadImg"] = t(d.applyHeadImg);
    o["applyUserName"] = t(d.applyUserName);
    o["atoCode"] = t(d.atoCode);
    o["deviceId"] = t(d.deviceId);
    o["deviceOwnerName"] = t(d.deviceOwnerName);
    o["deviceSN"] = t(d.deviceSN);
    o["localAT"] = t(d.localAT);
    o["locationIp"] = t(d.locationIp);
    o["port"] = t(d.port);
    o["ownerAccessId"] = t(d.ownerAccessId);
    o["ownerImg"] = t(d.ownerImg);
    o["ownerName"] = t(d.ownerName);
    o["realIp"] = t(d.realIp);
    o["upnpPort"] = t(d.upnpPort);
    o["isDefault"] = d.isDefault;
    o["online"] = d.online;
    o["p2pSupported"] = d.p2pSupported;
    o["disExtranetAccess"] = d.disExtranetAccess;
    o["devicePermission"] = d.devicePermission;
    o["isShare"] = d.isShare;
    o["lastLauncherCode"] = d.lastLauncherCode;
    o["type"] = d.type;
    o["protocol"] = d.protocol;
    o["upnpState"] = d.upnpState;
    o["reqDate"] = i64(d.reqDate);
    o["downloadPort"] = t(d.downloadPort);
    o["smallPicPort"] = t(d.smallPicPort);
    o["wsPort"] = t(d.wsPort);
    o["upnpWsPort"] = t(d.upnpWsPort);
    o["local_hport"] = t(d.local_hport);
    o["local_hsport"] = t(d.local_hsport);
    o["local_wsport"] = t(d.local_wsport);
    o["local_wssport"] = t(d.local_wssport);
    o["local_udpport"] = t(d.local_udpport);
    o["upnp_hport"] = t(d.upnp_hport);
    o["upnp_hsport"] = t(d.upnp_hsport);
    o["upnp_wsport"] = t(d.upnp_wsport);
    o["upnp_wssport"] = t(d.upnp_wssport);
    o["localState"] = d.localState;
    return o;
}

Json::Value of(const DeviceUserInfo& u)
{
    Json::Value o;
    o["accessId"] = t(u.accessId);
    o["deviceId"] = t(u.deviceId);
    o["headImg"] = t(u.headImg);
    o["markName"] = t(u.markName);
    o["isAuth"] = u.isAuth;
    o["permission"] = u.permission;
    o["userStore"] = t(u.userStore);
    o["createTime"] = i64(u.createTime);
    o["shareNum"] = u.shareNum;
    o["exteralDevice"] = u.exteralDevice;
    o["familyPhoto"] = u.familyPhoto;
    return o;
}

Json::Value of(const UserGroupInfo& g)
{
    Json::Value o;
    o["gId"] = i64(g.gId);
    o["gmNum"] = g.gmNum;
    o["gName"] = t(g.gName);
    // Nested data goes through list(). An expected array under this key must have as many elements
    // as list() returns, since mismatch() compares lengths before elements.
    o["members"] = list(g.members);
    return o;
}

Json::Value of(const DiskInfo& d)
{
    Json::Value o;
    o["dataType"] = d.dataType;
    o["name"] = t(d.name);
    // Keys repeat the spelling of the struct's field, here and in the other overloads. An
    // expectation that spells the key differently gets "(missing)".
    o["userdCapacity"] = i64(d.userdCapacity);
    o["capacity"] = i64(d.capacity);
    o["serialNo"] = t(d.serialNo);
    o["diskSn"] = t(d.diskSn);
    o["internalPath"] = t(d.internalPath);
    o["status"] = d.status;
    o["diskType"] = d.diskType;
    o["diskMountStatus"] = d.diskMountStatus;
    o["partitionNum"] = d.partitionNum;
    o["isDiskInit"] = d.isDiskInit;
    return o;
}

Json::Value of(const DeviceInfo2& d)
{
    Json::Value o;
    o["devicePermission"] = d.devicePermission;
    o["userNum"] = d.userNum;
    o["capacity"] = i64(d.capacity);
    o["userSize"] = i64(d.userSize);
    o["residualCapacity"] = i64(d.residualCapacity);
    o["userdCapacity"] = i64(d.userdCapacity);
    o["hasOperateCode"] = d.hasOperateCode;
    o["hasSafetyBoxCode"] = d.hasSafetyBoxCode;
    o["locationIp"] = t(d.locationIp);
    o["appCode"] = t(d.appCode);
    o["appName"] = t(d.appName);
    o["mac"] = t(d.mac);
    o["ssid"] = t(d.ssid);
    o["diskModel"] = d.diskModel;
    o["diskNum"] = d.diskNum;
    o["mountStatus"] = d.mountStatus;
    o["uploadPermission"] = d.uploadPermission;
    o["isUploadFile"] = d.isUploadFile;
    o["limitCapacity"] = i64(d.limitCapacity);
    o["diskInfo"] = list(d.diskInfo);
    return o;
}

Json::Value of(const SambInfo& s)
{
    Json::Value o;
    o["name"] = t(s.name);
    o["freeSpace"] = i64(s.freeSpace);
    o["totalSpace"] = i64(s.totalSpace);
    o["serialNo"] = t(s.serialNo);
    o["filePath"] = t(s.filePath);
    return o;
}

Json::Value of(const ZrFolderInfo& f)
{
    Json::Value o;
    o["fid"] = i64(f.fid);
    o["name"] = t(f.name);
    o["filePath"] = t(f.filePath);
    o["isDevice"] = f.isDevice;
    o["lastModified"] = i64(f.lastModified);
    o["serialNo"] = t(f.serialNo);
    o["groupId"] = i64(f.groupId);
    o["type"] = f.type;
    o["diskType"] = f.diskType;
    o["freeCapacity"] = i64(f.freeCapacity);
    o["totalCapacity"] = i64(f.totalCapacity);
    return o;
}

Json::Value of(const ZrFileInfo& f)
{
    Json::Value o;
    o["type"] = f.type;
    o["name"] = t(f.name);
    o["isFile"] = f.isFile;
    o["isHidden"] = f.isHidden;
    o["isSamba"] = f.isSamba;
    o["filePath"] = t(f.filePath);
    o["parent"] = t(f.parent);
    o["lastModified"] = i64(f.lastModified);
    o["fileLen"] = i64(f.fileLen);
    o["id"] = i64(f.id);
    o["downStatus"] = f.downStatus;
    o["status"] = f.status;
    o["publicType"] = f.publicType;
    o["isCollect"] = f.isCollect;
    o["ower"] = t(f.ower);
    o["createTime"] = i64(f.createTime);
    o["labelId"] = i64(f.labelId);
    o["mime_type"] = t(f.mime_type);
    o["fileMd5"] = t(f.fileMd5);
    // This one is text, unlike fileLen above, so it has to be expected as a JSON string.
    o["size"] = t(f.size);
    o["videoTime"] = i64(f.videoTime);
    // Only whether the cache is filled is recorded, so two records whose cached sections differ
    // look the same here.
    o["hasSection"] = !f.sectionCache.isEmpty();
    o["shareTime"] = i64(f.shareTime);
    o["deleteTime"] = i64(f.deleteTime);
    o["userHead"] = t(f.userHead);
    o["userName"] = t(f.userName);
    o["groupId"] = i64(f.groupId);
    o["fileCatetory"] = f.fileCatetory;
    o["mode"] = f.mode;
    o["shareId"] = t(f.shareId);
    o["extractedCode"] = t(f.extractedCode);
    return o;
}

// The expected value leads the walk: members found only in actual are ignored, so a test may name
// just the fields it cares about, and an empty expected object matches any object. The path grows
// on the way down. With path "g", expected {"members":[{"permission":1}]} and an actual permission
// of 2, the result is "g.members[0].permission: expected 1, got 2".
QString mismatch(const Json::Value& expected, const Json::Value& actual, const QString& path)
{
    if (expected.isObject()) {
        if (!actual.isObject())
            return path + QStringLiteral(" (not an object)");
        for (const std::string& key : expected.getMemberNames()) {
            const QString sub = path + QLatin1Char('.') + QString::fromStdString(key);
            // Tested before the recursion, so that an absent key is told apart from one that is
            // present with a null value.
            if (!actual.isMember(key))
                return sub + QStringLiteral(" (missing)");
            const QString m = mismatch(expected[key], actual[key], sub);
            if (!m.isEmpty())
                return m;
        }
        return QString();
    }
    // Arrays, unlike objects, must match in full: the same length, then element by element in
    // order. A scalar in place of the array is reported as an array of 0, because its size() is 0.
    if (expected.isArray()) {
        if (!actual.isArray() || actual.size() != expected.size())
            return path + QStringLiteral(" (array of %1, expected %2)").arg(actual.size()).arg(expected.size());
        for (Json::ArrayIndex i = 0; i < expected.size(); ++i) {
            const QString m = mismatch(expected[i], actual[i], path + QStringLiteral("[%1]").arg(i));
            if (!m.isEmpty())
                return m;
        }
        return QString();
    }
    // Scalars: integers compare by value whatever their signedness.
    if (expected.isIntegral() && actual.isIntegral() && !expected.isBool() && !actual.isBool()) {
        // Json::Value's own == compares the types first, so a signed 5 and an unsigned 5 would
        // differ. Here both fit the signed range and match by value.
        if (expected.isInt64() && actual.isInt64() && expected.asInt64() == actual.asInt64())
            return QString();
        // Reached by values above the signed 64-bit maximum. A pair such as -1 and
        // 18446744073709551615 shares neither range, passes neither test and is reported below.
        if (expected.isUInt64() && actual.isUInt64() && expected.asUInt64() == actual.asUInt64())
            return QString();
    } else if (expected == actual) {
        // Strings, booleans, nulls and fractions need the same type as well as the same value:
        // true does not match 1.
        return QString();
    }
    // toStyledString() ends its text with a newline, which trimmed() removes to keep the message
    // on one line.
    return path + QStringLiteral(": expected %1, got %2")
                      .arg(QString::fromStdString(expected.toStyledString()).trimmed(),
                           QString::fromStdString(actual.toStyledString()).trimmed());
}

} // namespace RecordView
