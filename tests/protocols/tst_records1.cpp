// Records of sign-in, device list and management, user groups, version, device
// detail and disks, folder listings, searches and file operations: golden request
// bodies and reply fixtures, command names and paths, and the rules with their own
// arithmetic (ports, version codes, numbers sent as text, paging keys).
#include "recordview.h"

#include "protocols/addgroupmemberreq.h"
#include "protocols/authcodetokenresp.h"
#include "protocols/authorexteralreq.h"
#include "protocols/binddevicelgoinreq.h"
#include "protocols/changedeviceownerreq.h"
#include "protocols/changeoperatecodereq.h"
#include "protocols/checkverityimagereq.h"
#include "protocols/cleardevicedatareq.h"
#include "protocols/confirmbindreq.h"
#include "protocols/createdirreq.h"
#include "protocols/createdirresp.h"
#include "protocols/createdirsreq.h"
#include "protocols/createdirsresp.h"
#include "protocols/createexternaldirsreq.h"
#include "protocols/createexternaldirsresp.h"
#include "protocols/creategroupreq.h"
#include "protocols/createoperatecodereq.h"
#include "protocols/createpubdirreq.h"
#include "protocols/createpubdirresp.h"
#include "protocols/createpubdirsreq.h"
#include "protocols/createpubdirsresp.h"
#include "protocols/deletedirorfilereq.h"
#include "protocols/delgroupmemberreq.h"
#include "protocols/delgroupreq.h"
#include "protocols/delinvaliduserrecordreq.h"
#include "protocols/deviceinfo2resp.h"
#include "protocols/dirpathresp.h"
#include "protocols/disklistresp.h"
#include "protocols/filedirpathresp.h"
#include "protocols/getapploginurlresp.h"
#include "protocols/getapplybindlistresp.h"
#include "protocols/getauthcodetokenreq.h"
#include "protocols/getdevicelistreq.h"
#include "protocols/getdevicelistresp.h"
#include "protocols/getdeviceqrcoderesp.h"
#include "protocols/getdirpathreq.h"
#include "protocols/getdisklistreq.h"
#include "protocols/getfiledirpathreq.h"
#include "protocols/getgrouplistreq.h"
#include "protocols/getgroupmembersreq.h"
#include "protocols/getlatestresp.h"
#include "protocols/getmediafilegroupreq.h"
#include "protocols/getmediafilegroupresp.h"
#include "protocols/getoutsidedirreq.h"
#include "protocols/getsambadirpathreq.h"
#include "protocols/getsamdisksreq.h"
#include "protocols/getsamdisksresp.h"
#include "protocols/getuserinforesp.h"
#include "protocols/getv2userlistreq.h"
#include "protocols/getv2userlistresp.h"
#include "protocols/grouplistresp.h"
#include "protocols/jsonreader.h"
#include "protocols/logininforeq.h"
#include "protocols/logininforesp.h"
#include "protocols/modifydirreq.h"
#include "protocols/modifydirresp.h"
#include "protocols/modifyfilereq.h"
#include "protocols/modifyfileresp.h"
#include "protocols/movedirorfilereq.h"
#include "protocols/outsidedirresp.h"
#include "protocols/sambadirpathresp.h"
#include "protocols/searchdirpathreq.h"
#include "protocols/searchdirpathresp.h"
#include "protocols/sendbinddevicecodereq.h"
#include "protocols/setdevicenamereq.h"
#include "protocols/setuseraliasreq.h"
#include "protocols/setversionreq.h"
#include "protocols/unbindreq.h"
#include "protocols/updategroupnamereq.h"
#include "protocols/useractiviexitreq.h"
#include "protocols/usersetuploadpermissionreq.h"
#include "protocols/zrcommands.h"
#include "types/mediatypetable.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>

#include <functional>
#include <map>
#include <sstream>

namespace {

// Both values lie beyond 32 bits: cut short, Big would become 5 and Big2 would become 1. Having
// two different ones also shows when a request puts one id under the other's key, for example a
// parent and a group.
const qint64 Big = 1099511627781LL; // 2^40 + 5
const qint64 Big2 = 8589934593LL; // 2^33 + 1

using sdk::cores::protocol::proto;

// ZR_FIXTURES_DIR has to be a string literal, since the compiler joins it to the literal beside
// it. A path without quotes does not compile.
QString fixtureDir()
{
    return QStringLiteral(ZR_FIXTURES_DIR "/protocol");
}

// A file that cannot be opened gives a null value instead of an error. The tables for requests and
// replies then skip that fixture, because a null has no "request" or "reply" member, and it is
// fixtureCommandsMatch that reports the problem.
Json::Value loadFixture(const QString& name)
{
    QFile f(fixtureDir() + QLatin1Char('/') + name + QStringLiteral(".json"));
    if (!f.open(QIODevice::ReadOnly))
        return Json::Value();
    Json::Value v;
    proto::json_from_string(f.readAll().toStdString(), v);
    return v;
}

// Writes a request the way the sender does (its text form) and parses it back, so
// that values are compared as JSON, not as text.
template <typename R>
Json::Value body(R r)
{
    // Text that does not parse is replaced by a string value. It can never equal a golden object,
    // so the comparison fails and its message shows the marker instead of a half-read value.
    Json::Value v;
    if (!proto::json_from_string(r.to_string(), v))
        v = Json::Value("<not JSON>");
    return v;
}

// Returns the tree that to_json builds, without passing through text as body() does. A record
// whose to_json writes nothing leaves the value null.
template <typename R>
Json::Value written(R& r)
{
    Json::Value v;
    r.to_json(v);
    return v;
}

QString str(const Json::Value& v)
{
    return QString::fromStdString(v.toStyledString()).trimmed();
}

// The request each golden body is made from, as the services fill it.
const std::map<QString, std::function<Json::Value()>>& requestBuilders()
{
    // Keyed by the fixture's file name without ".json", where a part after the dot tells variants
    // of one command apart, such as login.phone and login.email. A request fixture without an
    // entry fails requests(), but an entry without a fixture is never run, so a misspelled key
    // here shows up only through its fixture. The map is built on first use, and each record is
    // made when its function is called.
    static const std::map<QString, std::function<Json::Value()>> m {
        { "login.phone", [] { return body(LoginInfoReq("dk-1", "13800000000", "5B471832015FA1C0345C6DCA049587F81D97175B")); } },
        { "login.email", [] { return body(LoginInfoReq("dk-1", "ann@example.org", "HASH")); } },
        { "login.atlast", [] { return body(LoginInfoReq("dk-1", "ann@", "HASH")); } },
        { "getAuthCodeToken", [] { return body(GetAuthCodeTokenReq("uuid-1", "13800000000", "login")); } },
        { "getAuthCodeToken.captcha", [] { return body(CheckVerityImageReq("13800000000", "uuid-1", "login", "ENC")); } },
        { "sendBindDeviceCode", [] { return body(SendBindDeviceCodeReq(1, "13800000000", "tok-1")); } },
        { "bindDeviceLogin", [] { return body(BindDeviceLgoinReq(2, "ann@example.org", "123456", "dk-1")); } },
        { "getDeviceList", [] { return body(GetDeviceListReq()); } },
        { "confirmBind", [] { ConfirmBindReq r; r.otherAccessId = "acc-7"; r.deviceId = "d-1"; r.isAllow = true; return body(r); } },
        { "setDeviceName", [] { SetDeviceNameReq r; r.deviceName = "Living room"; return body(r); } },
        { "getV2UserList", [] { return body(GetV2UserListReq()); } },
        { "setUserAlias", [] { SetUserAliasReq r; r.alias = "Granny"; r.accessId = "acc-2"; return body(r); } },
        { "createOperateCode", [] { CreateOperateCodeReq r; r.operateCode = "OPC"; return body(r); } },
        { "changeOperateCode", [] { ChangeOperateCodeReq r; r.oldOperateCode = "OLD"; r.newOperateCode = "NEW"; return body(r); } },
        { "clearDeviceData", [] { ClearDeviceDataReq r; r.operateCode = "OPC"; return body(r); } },
        { "unBind", [] { UnBindReq r; r.delAccessId = "acc-2"; r.operateCode = "OPC"; return body(r); } },
        { "changeDeviceOwner", [] { ChangeDeviceOwnerReq r; r.changer = "acc-2"; r.operateCode = "OPC"; return body(r); } },
        { "delInvalidUserRecord", [] { DelInvalidUserRecordReq r; r.accessId = "acc-2"; r.operateCode = "OPC"; return body(r); } },
        { "userActiviExit", [] { UserActiviExitReq r; r.isDelData = true; return body(r); } },
        { "authorExteral", [] { AuthorExteralReq r; r.userId = "acc-2"; r.type = 1; return body(r); } },
        { "userSetUploadPermission", [] { UserSetUploadPermissionReq r; r.accessId = "acc-2"; r.uploadPermission = 1; r.limitCapacity = Big2; return body(r); } },
        { "createGroup", [] { CreateGroupReq r; r.name = "Family"; r.members = QStringList { "acc-1", "acc-2" }; return body(r); } },
        { "createGroup.nomembers", [] { CreateGroupReq r; r.name = "Empty"; return body(r); } },
        { "getGroupList", [] { return body(GetGroupListReq()); } },
        { "delGroup", [] { DelGroupReq r; r.gId = Big2; return body(r); } },
        { "updateGroupName", [] { UpdateGroupNameReq r; r.gId = 4; r.gName = "Kids"; return body(r); } },
        { "getGroupMembers", [] { GetGroupMembersReq r; r.gId = 4; r.pageNo = 2; return body(r); } },
        { "addGroupMember", [] { AddGroupMemberReq r; r.gId = 4; r.accessIds = QStringList { "acc-3" }; return body(r); } },
        { "delGroupMember", [] { DelGroupMemberReq r; r.gId = 4; return body(r); } },
        { "setVersion", [] { SetVersionReq r; r.pcVersion = "2.6.0"; return body(r); } },
        { "getDiskListInfo", [] { return body(GetDiskListReq()); } },
        { "getOutsideDir", [] { GetOutsideDirReq r; r.pathName = "/usb"; return body(r); } },
        { "getSambDisks", [] { return body(GetSamDisksReq()); } },
        { "getSambPath", [] { return body(GetSambaDirPathReq()); } },
        { "getFileDirPath", [] { GetFileDirPathReq r; r.diskSerial = "S1"; r.fileId = Big; return body(r); } },
        { "getDirPath.offset", [] { return body(GetDirPathReq("S1", Big, 0, 120, 60, true, 0, false)); } },
        { "getDirPath.page", [] { return body(GetDirPathReq("", 7, 3, 500, 100, false, 2, true)); } },
        { "findFile2", [] { return body(SearchDirPathReq("S1", "tax 2024", true)); } },
        { "findFile2.folder", [] { SearchDirPathReq r("S1", Big, "x", false); r.pageNo = 2; r.pageSize = 60; return body(r); } },
        { "findCollectFile", [] { SearchDirPathReq r("", 0, "cat", false); r.pageSize = 60; return body(r); } },
        { "getFileFromClassForDate3.offset", [] { return body(GetMediaFileGroupReq(u8"\u56fe\u7247", 0, Big2, 60)); } },
        { "getFileFromClassForDate3.page", [] {
             GetMediaFileGroupReq r(u8"\u89c6\u9891", 2, 99, 60);
             r.dateType = 2;
             r.isSort = true;
             r.condition = 1;
             return body(r);
         } },
        { "modifyFile2", [] { return body(ModifyFileReq(Big, "b.txt", true)); } },
        { "modifyDir", [] { return body(ModifyDirReq(Big, "New", true)); } },
        { "createDir", [] { return body(CreateDirReq("S1", Big, "Trip", false)); } },
        { "createPubDir", [] {
             // The group and the parent get different 64-bit ids, so swapping the two keys or
             // narrowing either one changes the body.
             CreatePubDirReq r;
             r.groupId = Big2;
             r.parentId = Big;
             r.dirName = "G";
             r.diskSerial = "S1";
             r.backNewName = true;
             return body(r);
         } },
        { "deleteDirOrFile", [] { return body(DeleteDirOrFileReq(QMap<int, qint64> { { 5, Big }, { 1, 70 }, { 3, 10 } }, false)); } },
        { "deleteDirOrFile.empty", [] { return body(DeleteDirOrFileReq(QMap<int, qint64>(), true)); } },
        { "movieFiles", [] { MoveDirOrFileReq r("S1", Big, Big2); r.isSafeBox = true; return body(r); } },
        { "createDirs", [] { return body(CreateDirsReq("S1", Big, true, QStringList { "a", QString::fromUtf8(u8"\u00e9t\u00e9"), "c d" })); } },
        { "createDirs.empty", [] { return body(CreateDirsReq("S1", 0, false, QStringList())); } },
        { "createExternalDirs", [] { return body(CreateExternalDirsReq("/mnt/usb1/x", QStringList { "y" })); } },
        { "createPubDirs", [] {
             // JSON arrays compare in order, so the folder names must go out as "p" and then "q",
             // not merely as the same set.
             CreatePubDirsReq r;
             r.groupId = Big2;
             r.parentId = Big;
             r.diskSerial = "S1";
             r.folderNames = QStringList { "p", "q" };
             return body(r);
         } },
    };
    return m;
}

// Requests that read their own keys back: reading the golden body and writing
// it again must give the same body.
template <typename R>
Json::Value reread(const Json::Value& v)
{
    // The record starts with its defaults and the result of from_json is ignored. A key that is
    // not read, or a read that fails, leaves a default in place, and the second body then differs
    // from the golden one wherever the two values differ.
    R r;
    r.from_json(v);
    return body(r);
}

// Keyed by the record's type name, which fixtures give as "requestRecord", so several fixtures can
// share one entry. A record missing from this map is not reread and nothing reports that.
// ModifyFileReq is absent because its from_json returns false, as nullRootReaders checks.
const std::map<std::string, std::function<Json::Value(const Json::Value&)>>& requestRereaders()
{
    static const std::map<std::string, std::function<Json::Value(const Json::Value&)>> m {
        { "LoginInfoReq", reread<LoginInfoReq> },
        { "GetAuthCodeTokenReq", reread<GetAuthCodeTokenReq> },
        { "SendBindDeviceCodeReq", reread<SendBindDeviceCodeReq> },
        { "BindDeviceLgoinReq", reread<BindDeviceLgoinReq> },
        { "GetDiskListReq", reread<GetDiskListReq> },
        { "GetOutsideDirReq", reread<GetOutsideDirReq> },
        { "GetFileDirPathReq", reread<GetFileDirPathReq> },
        { "GetDirPathReq", reread<GetDirPathReq> },
        { "SearchDirPathReq", reread<SearchDirPathReq> },
        { "GetMediaFileGroupReq", reread<GetMediaFileGroupReq> },
        { "ModifyDirReq", reread<ModifyDirReq> },
        { "CreateDirReq", reread<CreateDirReq> },
        { "DeleteDirOrFileReq", reread<DeleteDirOrFileReq> },
        { "MoveDirOrFileReq", reread<MoveDirOrFileReq> },
        { "CreateDirsReq", reread<CreateDirsReq> },
        { "CreateExternalDirsReq", reread<CreateExternalDirsReq> },
    };
    return m;
}

// One result type for every reply record, so that a single map can hold readers for all of them.
// The view is built from the record's members by this file, whereas "written" comes from the
// record's own to_json.
struct ReplyResult {
    bool ok = false;
    Json::Value view; // the fields the reply was read into
    Json::Value written; // to_json of the read record
};

// Turns a record type and a function that shows its fields into a reader with a common signature.
// The type has to be named at each use, because it cannot be deduced from a lambda that is still
// to be converted to std::function.
template <typename R>
std::function<ReplyResult(const Json::Value&)> reply(std::function<Json::Value(const R&)> view)
{
    // The view function is captured by value because the returned reader outlives this call. Each
    // call makes a new record, so nothing carries over from one reply to the next.
    return [view](const Json::Value& data) {
        ReplyResult out;
        R r;
        // The view and the written form are filled even when the read fails, so a fixture that
        // expects a failed read can still state which fields were set.
        out.ok = r.from_json(data);
        out.view = view(r);
        out.written = written(r);
        return out;
    };
}

using RecordView::list;
using RecordView::of;

// Serves both DirPathResp and SearchDirPathResp, which use the same member names. Renaming a
// member in one of them stops this template from compiling for that record.
template <typename R>
Json::Value dirCounters(const R& r)
{
    Json::Value o;
    o["fileNum"] = Json::Int64(r.fileNum);
    o["totalPages"] = Json::Int64(r.totalPages);
    o["pageNo"] = Json::Int64(r.pageNo);
    o["list"] = list(r.list);
    return o;
}

// Shared by the replies for CreateDirResp and CreatePubDirResp, which differ in type but carry the
// same members.
template <typename R>
Json::Value createdDir(const R& r)
{
    Json::Value o;
    o["dirId"] = Json::Int64(r.dirId);
    // In these replies backNewName is text, while CreatePubDirReq takes a flag under the same
    // name. The view keeps it as text, and fixtures have to expect text.
    o["backNewName"] = r.backNewName.toStdString();
    o["dirName"] = r.dirName.toStdString();
    o["parentId"] = Json::Int64(r.parentId);
    o["groupId"] = Json::Int64(r.groupId);
    return o;
}

// Found by the "replyRecord" of a fixture or by the record column of the tests for odd shapes. The
// keys written in each view are chosen here and need not match the keys of the reply, so the
// "expect" part of a fixture follows this table and not the wire format.
const std::map<std::string, std::function<ReplyResult(const Json::Value&)>>& replyReaders()
{
    using V = Json::Value;
    // APIBase has no fields of its own to show, so its view is an empty object and its fixtures
    // mainly check that the read succeeds.
    static const std::map<std::string, std::function<ReplyResult(const Json::Value&)>> m {
        { "APIBase", reply<APIBase>([](const APIBase&) { return V(Json::objectValue); }) },
        { "LoginInfoResp", reply<LoginInfoResp>([](const LoginInfoResp& r) { V o; o["user"] = of(r.user); return o; }) },
        { "AuthCodeTokenResp", reply<AuthCodeTokenResp>([](const AuthCodeTokenResp& r) {
              // The view is flat, although in the reply "des" sits inside "codeModel", as the text
              // in printHidesSecrets shows. The spelling of textLenth follows the member.
              V o;
              o["codeToken"] = r.codeToken;
              o["baseImg"] = r.baseImg;
              o["textLenth"] = r.textLenth;
              o["des"] = r.des;
              return o;
          }) },
        { "GetAppLoginUrlResp", reply<GetAppLoginUrlResp>([](const GetAppLoginUrlResp& r) { V o; o["loginUrl"] = r.loginUrl; return o; }) },
        { "GetUserInfoResp", reply<GetUserInfoResp>([](const GetUserInfoResp& r) { V o; o["user"] = of(r.user); return o; }) },
        { "GetDeviceListResp", reply<GetDeviceListResp>([](const GetDeviceListResp& r) { V o; o["list"] = list(r.list); return o; }) },
        { "GetDeviceQrcodeResp", reply<GetDeviceQrcodeResp>([](const GetDeviceQrcodeResp& r) {
              // Json::Value has no constructor for QString, so text members of that type are
              // converted to std::string. Members that already are std::string, such as loginUrl,
              // go in directly.
              V o;
              o["userName"] = r.userName.toStdString();
              o["qrcodeUrl"] = r.qrcodeUrl.toStdString();
              return o;
          }) },
        { "GetV2UserListResp", reply<GetV2UserListResp>([](const GetV2UserListResp& r) { V o; o["list"] = list(r.list); return o; }) },
        { "GetApplyBindListResp", reply<GetApplyBindListResp>([](const GetApplyBindListResp& r) { V o; o["list"] = list(r.list); return o; }) },
        { "GroupListResp", reply<GroupListResp>([](const GroupListResp& r) {
              // These counters are stored without a 64-bit cast. Their range matters:
              // wrongShapeFailsRead expects a "totalNum" of 4294967296 to fail the read.
              V o;
              o["totalPages"] = r.totalPages;
              o["pageNo"] = r.pageNo;
              o["totalNum"] = r.totalNum;
              o["list"] = list(r.list);
              return o;
          }) },
        { "GetLatestResp", reply<GetLatestResp>([](const GetLatestResp& r) {
              V o;
              o["update_url"] = r.update_url.toStdString();
              o["version_name"] = r.version_name.toStdString();
              o["version_code"] = r.version_code;
              o["descriptions"] = r.descriptions.toStdString();
              o["is_force"] = r.is_force;
              return o;
          }) },
        { "DeviceInfo2Resp", reply<DeviceInfo2Resp>([](const DeviceInfo2Resp& r) { V o; o["info"] = of(r.info); return o; }) },
        { "DiskListResp", reply<DiskListResp>([](const DiskListResp& r) { V o; o["diskModel"] = r.diskModel; o["list"] = list(r.list); return o; }) },
        { "OutsidedirResp", reply<OutsidedirResp>([](const OutsidedirResp& r) { V o; o["list"] = list(r.list); return o; }) },
        { "GetSamDisksResp", reply<GetSamDisksResp>([](const GetSamDisksResp& r) { V o; o["list"] = list(r.list); return o; }) },
        { "SambaDirPathResp", reply<SambaDirPathResp>([](const SambaDirPathResp& r) { V o; o["list"] = list(r.list); return o; }) },
        { "FileDirPathResp", reply<FileDirPathResp>([](const FileDirPathResp& r) { V o; o["list"] = list(r.list); return o; }) },
        { "DirPathResp", reply<DirPathResp>([](const DirPathResp& r) { return dirCounters(r); }) },
        { "SearchDirPathResp", reply<SearchDirPathResp>([](const SearchDirPathResp& r) { return dirCounters(r); }) },
        { "GetMediaFileGroupResp", reply<GetMediaFileGroupResp>([](const GetMediaFileGroupResp& r) { V o; o["list"] = list(r.list); return o; }) },
        { "ModifyFileResp", reply<ModifyFileResp>([](const ModifyFileResp& r) { V o; o["filePath"] = r.filePath.toStdString(); return o; }) },
        { "ModifyDirResp", reply<ModifyDirResp>([](const ModifyDirResp& r) { V o; o["filePath"] = r.filePath.toStdString(); return o; }) },
        { "CreateDirResp", reply<CreateDirResp>([](const CreateDirResp& r) { return createdDir(r); }) },
        { "CreatePubDirResp", reply<CreatePubDirResp>([](const CreatePubDirResp& r) { return createdDir(r); }) },
        { "CreateDirsResp", reply<CreateDirsResp>([](const CreateDirsResp& r) { V o; o["dirId"] = Json::Int64(r.dirId); return o; }) },
        { "CreatePubDirsResp", reply<CreatePubDirsResp>([](const CreatePubDirsResp& r) { V o; o["dirId"] = Json::Int64(r.dirId); return o; }) },
        { "CreateExternalDirsResp", reply<CreateExternalDirsResp>([](const CreateExternalDirsResp& r) { V o; o["path"] = r.path; return o; }) },
    };
    return m;
}

// The names serve both as row names and as keys into requestBuilders(), so renaming a fixture with
// a request means renaming its builder entry too.
QStringList fixtureNames()
{
    QStringList names;
    // Sorting by name keeps the order of the rows the same on every file system.
    const QStringList files = QDir(fixtureDir()).entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name);
    // Five characters are cut, the length of ".json", so login.phone.json becomes login.phone and
    // the variant part after the first dot survives.
    for (const QString& f : files)
        names << f.chopped(5);
    return names;
}

} // namespace

// Part of these tests is driven by the fixture files: the files choose the rows, and the builder,
// rereader and reader tables above supply the code for each. The others carry their JSON in the
// rows themselves, for rules that need many small cases. Adding a fixture therefore adds rows
// without a change here, provided that its records and command are already in the tables.
class TestRecords1 : public QObject {
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void fixtureCommandsMatch_data();
    void fixtureCommandsMatch();
    void requests_data();
    void requests();
    void replies_data();
    void replies();
    void nullReadsAsMissing_data();
    void nullReadsAsMissing();
    void devicePorts_data();
    void devicePorts();
    void versionCode_data();
    void versionCode();
    void numbersSentAsText_data();
    void numbersSentAsText();
    void wrongShapeFailsRead_data();
    void wrongShapeFailsRead();
    void oddEntriesAreLeftOut_data();
    void oddEntriesAreLeftOut();
    void nullRootReaders();
    void printHidesSecrets();
    void cookiePrefixFollowsServiceSet();
    void mediaTypes_data();
    void mediaTypes();
    void sectionKeyIsLocalMidnight();
};

// Names and paths are spelled out instead of being taken from ZrCommands, so that a changed
// constant fails the test. Every command needs its own line, since nothing here notices one that
// was forgotten.
void TestRecords1::commands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedPath");
    // Many commands go to this one path, where only the command name tells them apart. For those a
    // wrong name is not made up for by a correct path.
    const QString dev = QStringLiteral("/device/directTransfer.json");
    const QString td = QStringLiteral("/api/v2/tomcat/Drevanto/device/");
    // The literal name is used twice, as the row's name and as the expected value, while the other
    // two columns come from the command under test. Taking the path as a QString lets plain
    // literals and the joined paths share one helper.
    auto row = [](const ZrCommand& c, const char* name, const QString& path) {
        QTest::newRow(name) << QString::fromLatin1(c.name) << QString::fromLatin1(c.path) << QString::fromLatin1(name) << path;
    };
    using namespace ZrCommands;
    row(Login, "login", "/api/v2/oauth/v2.5/web/login");
    row(GetAuthCodeToken, "getAuthCodeToken", "/api/v2/oauth/common/getAuthCodeToken");
    row(SendBindDeviceCode, "sendBindDeviceCode", "/api/v2/oauth/v2.5/sendBindDeviceCode");
    row(BindDeviceLogin, "bindDeviceLogin", "/api/v2/oauth/v2.5/web/bindDeviceLogin");
    row(GetCode, "getCode", "/api/v2/oauth/v2.5/web/getCode.json");
    row(GetUserInfo, "getUserInfo", "/api/v2/oauth/v2.5/getUserInfo");
    row(GetDeviceList, "getDeviceList", td + "getDeviceList.json");
    row(GetDeviceQrcode, "getDeviceQrcode", td + "getDeviceQrcode.json");
    row(GetApplyBindList, "getApplyBindList", td + "getApplyBindList.json");
    row(ConfirmBind, "confirmBind", td + "confirmBind.json");
    row(SetDeviceName, "setDeviceName", td + "setDeviceName.json");
    row(GetV2UserList, "getV2UserList", dev);
    row(SetUserAlias, "setUserAlias", dev);
    row(CreateOperateCode, "createOperateCode", dev);
    row(ChangeOperateCode, "changeOperateCode", dev);
    row(ClearDeviceData, "clearDeviceData", dev);
    row(UnBind, "unBind", dev);
    row(ChangeDeviceOwner, "changeDeviceOwner", dev);
    row(DelInvalidUserRecord, "delInvalidUserRecord", dev);
    row(UserActiviExit, "userActiviExit", dev);
    row(AuthorExteral, "authorExteral", dev);
    row(UserSetUploadPermission, "userSetUploadPermission", dev);
    row(CreateGroup, "createGroup", dev);
    row(GetGroupList, "getGroupList", dev);
    row(DelGroup, "delGroup", dev);
    row(UpdateGroupName, "updateGroupName", dev);
    row(GetGroupMembers, "getGroupMembers", dev);
    row(AddGroupMember, "addGroupMember", dev);
    row(DelGroupMember, "delGroupMember", dev);
    // The query string belongs to the constant and is compared with it, so changing version_type
    // or bit in the command has to be repeated here.
    row(Latest, "latest", "/api/v2/tomcat/system/versions/latest/new?version_type=mac&bit=64");
    row(SetVersion, "setVersion", "/api/v2/tomcat/Drevanto/user/setVersion.json");
    row(GetDeviceInfo2, "getDeviceInfo2", dev);
    row(GetDiskListInfo, "getDiskListInfo", dev);
    row(GetOutsideDir, "getOutsideDir", dev);
    row(GetSambDisks, "getSambDisks", dev);
    row(GetSambPath, "getSambPath", dev);
    row(GetFileDirPath, "getFileDirPath", dev);
    row(GetDirPath, "getDirPath", dev);
    row(FindFile2, "findFile2", dev);
    row(FindCollectFile, "findCollectFile", dev);
    row(FindDocFile, "findDocFile", dev);
    row(GetFileFromClassForDate3, "getFileFromClassForDate3", dev);
    row(ModifyFile2, "modifyFile2", dev);
    row(ModifyDir, "modifyDir", dev);
    row(CreateDir, "createDir", dev);
    row(CreatePubDir, "createPubDir", dev);
    row(DeleteDirOrFile, "deleteDirOrFile", dev);
    row(MovieFiles, "movieFiles", dev);
    row(CreateDirs, "createDirs", dev);
    row(CreatePubDirs, "createPubDirs", dev);
    row(CreateExternalDirs, "createExternalDirs", dev);
}

void TestRecords1::commands()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedPath);
    QCOMPARE(name, expectedName);
    QCOMPARE(path, expectedPath);
}

// Takes all fixtures, also those without a request or a reply, which the tables of the other
// fixture tests filter out.
void TestRecords1::fixtureCommandsMatch_data()
{
    QTest::addColumn<QString>("fixture");
    for (const QString& name : fixtureNames())
        QTest::newRow(qPrintable(name)) << name;
}

// Every fixture names a command and path that the client really sends, so that
// the test device server can serve the fixture under that command.
void TestRecords1::fixtureCommandsMatch()
{
    QFETCH(QString, fixture);
    const Json::Value f = loadFixture(fixture);
    QVERIFY2(f.isObject(), "fixture is not a JSON object");
    // A list kept by hand. A new command that is missing here makes its fixture fail as an unknown
    // command, even when the constant itself is correct.
    static const ZrCommand all[] = {
        ZrCommands::Login, ZrCommands::GetAuthCodeToken, ZrCommands::SendBindDeviceCode, ZrCommands::BindDeviceLogin,
        ZrCommands::GetCode, ZrCommands::GetUserInfo, ZrCommands::GetDeviceList, ZrCommands::GetDeviceQrcode,
        ZrCommands::GetApplyBindList, ZrCommands::ConfirmBind, ZrCommands::SetDeviceName, ZrCommands::GetV2UserList,
        ZrCommands::SetUserAlias, ZrCommands::CreateOperateCode, ZrCommands::ChangeOperateCode,
        ZrCommands::ClearDeviceData, ZrCommands::UnBind, ZrCommands::ChangeDeviceOwner,
        ZrCommands::DelInvalidUserRecord, ZrCommands::UserActiviExit, ZrCommands::AuthorExteral,
        ZrCommands::UserSetUploadPermission, ZrCommands::CreateGroup, ZrCommands::GetGroupList, ZrCommands::DelGroup,
        ZrCommands::UpdateGroupName, ZrCommands::GetGroupMembers, ZrCommands::AddGroupMember,
        ZrCommands::DelGroupMember, ZrCommands::Latest, ZrCommands::SetVersion, ZrCommands::GetDeviceInfo2,
        ZrCommands::GetDiskListInfo, ZrCommands::GetOutsideDir, ZrCommands::GetSambDisks, ZrCommands::GetSambPath,
        ZrCommands::GetFileDirPath, ZrCommands::GetDirPath, ZrCommands::FindFile2, ZrCommands::FindCollectFile,
        ZrCommands::FindDocFile, ZrCommands::GetFileFromClassForDate3, ZrCommands::ModifyFile2, ZrCommands::ModifyDir,
        ZrCommands::CreateDir, ZrCommands::CreatePubDir, ZrCommands::DeleteDirOrFile, ZrCommands::MovieFiles,
        ZrCommands::CreateDirs, ZrCommands::CreatePubDirs, ZrCommands::CreateExternalDirs,
    };
    // Held as a std::string so that the comparison with c.name below compares characters and not
    // two pointers.
    const std::string command = f["command"].asString();
    // The first entry with the same name decides: its path is checked and the test returns. The
    // failure after the loop is reached only when no name matched.
    for (const ZrCommand& c : all) {
        if (command == c.name) {
            QCOMPARE(QString::fromStdString(f["path"].asString()), QString::fromLatin1(c.path));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("unknown command %1").arg(QString::fromStdString(command))));
}

// Only fixtures with a "request" member make a row, so a fixture that describes just a reply needs
// no builder.
void TestRecords1::requests_data()
{
    QTest::addColumn<QString>("fixture");
    for (const QString& name : fixtureNames()) {
        if (loadFixture(name).isMember("request"))
            QTest::newRow(qPrintable(name)) << name;
    }
}

void TestRecords1::requests()
{
    QFETCH(QString, fixture);
    const Json::Value f = loadFixture(fixture);
    // A missing builder is a failure and not a skip, so a new request fixture cannot pass without
    // being compared with anything.
    const auto builder = requestBuilders().find(fixture);
    QVERIFY2(builder != requestBuilders().end(), "no request built for this fixture");
    const Json::Value golden = f["request"];
    const Json::Value actual = builder->second();
    // JsonCpp compares values by type as well as content: a number sent where the golden body has
    // text fails, while the order of keys in an object does not matter.
    QVERIFY2(actual == golden, qPrintable(QStringLiteral("expected %1\ngot %2").arg(str(golden), str(actual))));

    // The second check works on the golden body, not on the one just built, so it tests reading on
    // its own. It is left out for records that requestRereaders() does not know.
    const auto rereader = requestRereaders().find(f["requestRecord"].asString());
    if (rereader != requestRereaders().end()) {
        const Json::Value again = rereader->second(golden);
        QVERIFY2(again == golden, qPrintable(QStringLiteral("read back as %1").arg(str(again))));
    }
}

// Also fills the table for nullReadsAsMissing, so a change to this filter changes the rows of both
// tests.
void TestRecords1::replies_data()
{
    QTest::addColumn<QString>("fixture");
    for (const QString& name : fixtureNames()) {
        if (loadFixture(name).isMember("reply"))
            QTest::newRow(qPrintable(name)) << name;
    }
}

// The reply's data read into its record gives the expected fields; records that
// also write themselves write the expected JSON.
void TestRecords1::replies()
{
    QFETCH(QString, fixture);
    const Json::Value f = loadFixture(fixture);
    const auto reader = replyReaders().find(f["replyRecord"].asString());
    QVERIFY2(reader != replyReaders().end(), "unknown reply record");
    // Reading a missing member of a const value gives null and inserts nothing. A fixture whose
    // reply has no "data" is therefore read as a null reply.
    const ReplyResult r = reader->second(f["reply"]["data"]);
    // A fixture counts as readable unless it says otherwise. One that describes a bad reply sets
    // "readOk" to false and can still list the fields that were read.
    QCOMPARE(r.ok, f.get("readOk", true).asBool());
    if (f.isMember("expect")) {
        // An empty result means agreement. Fields that the expectation does not mention may be
        // present in the view, so a fixture can name only those it cares about.
        const QString m = RecordView::mismatch(f["expect"], r.view);
        QVERIFY2(m.isEmpty(), qPrintable(m));
    }
    if (f.isMember("written")) {
        // The written tree goes through text once more because JsonCpp treats signed and unsigned
        // integers as different types. After parsing, both sides have the types that the parser
        // chooses, and equal numbers compare equal.
        Json::Value w;
        proto::json_from_string(proto::json_to_string(r.written), w);
        QVERIFY2(w == f["written"], qPrintable(QStringLiteral("wrote %1").arg(str(w))));
    }
}

void TestRecords1::nullReadsAsMissing_data()
{
    replies_data();
}

// Every key of a reply set to null reads exactly like a reply without keys.
void TestRecords1::nullReadsAsMissing()
{
    QFETCH(QString, fixture);
    const Json::Value f = loadFixture(fixture);
    const auto reader = replyReaders().find(f["replyRecord"].asString());
    QVERIFY(reader != replyReaders().end());
    Json::Value nulled(Json::objectValue);
    // Only the outermost keys are set to null. For {"user":{"accessId":"a"}} the reader gets
    // {"user":null}, so nested objects and lists are tested as a whole and not key by key.
    const Json::Value data = f["reply"]["data"];
    for (const std::string& key : data.getMemberNames())
        nulled[key] = Json::Value();
    const ReplyResult a = reader->second(nulled);
    const ReplyResult b = reader->second(Json::Value(Json::objectValue));
    // The success flags are compared with each other and not with true, so the test asks for equal
    // treatment of both forms, whatever the record makes of a reply without keys.
    QCOMPARE(a.ok, b.ok);
    QVERIFY2(a.view == b.view, qPrintable(str(a.view) + QStringLiteral("\n") + str(b.view)));
}

// The ports come in a JSON document stored as text inside the entry. The raw literals keep the
// backslashes for the JSON parser, which turns them into the quotes of the inner document.
void TestRecords1::devicePorts_data()
{
    QTest::addColumn<QString>("entry"); // one element of "deviceList"
    QTest::addColumn<QString>("expected"); // the port fields it must give
    // Neither "hport" nor "hsport" is present, so this is the older form. Its own downloadPort
    // 8083 is used, and the missing ports become "0" and not the entry's port 9, although the
    // protocol is 1.
    QTest::newRow("older document, missing keys give 0")
        << R"({"protocol":1,"port":"9","portInfo":"{\"downloadPort\":8083}"})"
        << R"({"downloadPort":"8083","smallPicPort":"0","wsPort":"0","local_hport":""})";
    // A single "hsport" is enough to make this the local form. The missing "hport" then falls back
    // to 8080 and both missing web socket ports to 9999, while 8443 is taken from the document.
    QTest::newRow("local document with hsport only")
        << R"({"portInfo":"{\"hsport\":8443,\"udpport\":-4}"})"
        << R"({"local_hport":"8080","local_hsport":"8443","local_wsport":"9999","local_wssport":"9999","local_udpport":"","downloadPort":"","wsPort":"9999"})";
    // With protocol 1 and no document, the entry's port 7000 is used for downloads and for small
    // pictures. The web socket port does not follow it and stays at 9999.
    QTest::newRow("no document, protocol 1 copies port")
        << R"({"protocol":1,"port":"7000"})"
        << R"({"downloadPort":"7000","smallPicPort":"7000","wsPort":"9999"})";
    // A null document counts as no document. With protocol 0 the entry's port 7000 is ignored and
    // the fixed ports 8083 and 8081 are used, so this row and the one above differ in the protocol
    // rule.
    QTest::newRow("null document, protocol 0")
        << R"({"protocol":0,"port":"7000","portInfo":null})"
        << R"({"downloadPort":"8083","smallPicPort":"8081","wsPort":"9999"})";
    // In this document a zero counts as not set: hport 0 becomes 8080 and wsport 0 becomes 9999,
    // while 18443 and 19999 are kept. In the older form above, "0" is itself the result for a
    // missing port.
    QTest::newRow("upnp document with zero ports")
        << R"({"upnpPortinfo":"{\"hport\":0,\"hsport\":18443,\"wsport\":0,\"wssport\":19999}"})"
        << R"({"upnp_hport":"8080","upnp_hsport":"18443","upnp_wsport":"9999","upnp_wssport":"19999"})";
    QTest::newRow("empty upnp document text")
        << R"({"upnpPortinfo":""})"
        << R"({"upnp_hport":"","upnp_hsport":"","upnp_wsport":"","upnp_wssport":"","upnpWsPort":"9999"})";
    // A document that is not a JSON object has neither "hport" nor "hsport":
    // it reads as the older form, every port missing.
    QTest::newRow("document is not JSON")
        << R"({"protocol":1,"port":"7000","portInfo":"{bad"})"
        << R"({"downloadPort":"0","smallPicPort":"0","wsPort":"0","local_hport":"","local_hsport":""})";
    QTest::newRow("document is an array")
        << R"({"portInfo":"[8080]"})"
        << R"({"downloadPort":"0","smallPicPort":"0","wsPort":"0","local_hport":""})";
    // The inner text 18080 is a bare number and not an object, and it is not taken for a port. All
    // four fields get their defaults, with 8080 for hsport as well as for hport.
    QTest::newRow("upnp document is not JSON")
        << R"({"upnpPortinfo":"18080"})"
        << R"({"upnp_hport":"8080","upnp_hsport":"8080","upnp_wsport":"9999","upnp_wssport":"9999"})";
}

void TestRecords1::devicePorts()
{
    QFETCH(QString, entry);
    QFETCH(QString, expected);
    Json::Value e, want;
    QVERIFY(proto::json_from_string(entry.toStdString(), e));
    QVERIFY(proto::json_from_string(expected.toStdString(), want));
    Json::Value reply;
    reply["deviceList"].append(e);
    GetDeviceListResp r;
    QVERIFY(r.from_json(reply));
    // The size is checked first because a device that does not read is left out while the read
    // still succeeds. Without this, first() could be called on an empty list.
    QCOMPARE(r.list.size(), 1);
    const QString m = RecordView::mismatch(want, of(r.list.first()));
    QVERIFY2(m.isEmpty(), qPrintable(m));
}

// The code may come as a number or as text, and from text the leading number is taken. "3.1.0"
// gives 3, and "  +42abc" gives 42 after the blanks are skipped and reading stops at the "a".
void TestRecords1::versionCode_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("code");
    QTest::newRow("text") << R"({"version_code":"31320"})" << 31320;
    QTest::newRow("number") << R"({"version_code":31320})" << 31320;
    QTest::newRow("leading number of a dotted text") << R"({"version_code":"3.1.0"})" << 3;
    QTest::newRow("blanks and sign") << R"({"version_code":"  +42abc"})" << 42;
    QTest::newRow("missing") << R"({})" << 0;
    QTest::newRow("empty text") << R"({"version_code":""})" << 0;
    QTest::newRow("not a number") << R"({"version_code":"v3"})" << 0;
    // As text, a number too large for an int gives 0 and the read still succeeds, because the test
    // requires from() to return true for every row. In an integer field such as "totalNum", an
    // oversized number fails the read instead.
    QTest::newRow("beyond int") << R"({"version_code":"99999999999"})" << 0;
}

void TestRecords1::versionCode()
{
    QFETCH(QString, reply);
    QFETCH(int, code);
    GetLatestResp r;
    QVERIFY(r.from(reply.toStdString()));
    QCOMPARE(r.version_code, code);
}

// The "m" of each row is not a key of the protocol: the test copies it into a disk entry under two
// lists. The two columns for it differ because the records parse the same text by different rules.
void TestRecords1::numbersSentAsText_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("diskNum");
    QTest::addColumn<int>("innerMount"); // "diskMountStatus" of "diskInfo": whole-text parse
    QTest::addColumn<int>("listMount"); // "diskMountStatus" of the disk list: leading number
    QTest::addColumn<QString>("appCode");
    QTest::newRow("digits") << R"({"diskNum":"3","appCode":5034,"m":"1"})" << 3 << 1 << 1 << "5034";
    // "1a" separates the two rules: parsed as a whole it gives 0, and by its leading number it
    // gives 1. The "3a" in diskNum gives 0, so that field follows the whole-text rule. A missing
    // appCode reads as the text "0".
    QTest::newRow("trailing letter") << R"({"diskNum":"3a","m":"1a"})" << 0 << 0 << 1 << "0";
    QTest::newRow("numbers") << R"({"diskNum":3,"m":2})" << 3 << 2 << 2 << "0";
    QTest::newRow("negative") << R"({"diskNum":"-2","m":"-7"})" << -2 << -7 << -7 << "0";
}

void TestRecords1::numbersSentAsText()
{
    QFETCH(QString, reply);
    QFETCH(int, diskNum);
    QFETCH(int, innerMount);
    QFETCH(int, listMount);
    QFETCH(QString, appCode);
    Json::Value v;
    QVERIFY(proto::json_from_string(reply.toStdString(), v));
    Json::Value disk;
    if (v.isMember("m"))
        disk["diskMountStatus"] = v["m"];
    // The same entry goes under "diskInfo" for DeviceInfo2Resp and under "list" for DiskListResp,
    // so both records read one input and a difference can only come from their parsing.
    v["diskInfo"].append(disk);
    v["list"].append(disk);

    DeviceInfo2Resp info;
    QVERIFY(info.from_json(v));
    QCOMPARE(info.info.diskNum, diskNum);
    QCOMPARE(info.info.appCode, appCode);
    QCOMPARE(info.info.diskInfo.size(), 1);
    QCOMPARE(info.info.diskInfo.first().diskMountStatus, innerMount);

    DiskListResp disks;
    QVERIFY(disks.from_json(v));
    QCOMPARE(disks.list.size(), 1);
    QCOMPARE(disks.list.first().diskMountStatus, listMount);
    QCOMPARE(disks.diskModel, 0); // read, and missing
}

// Here the wrong type sits in the reply itself or in one of its direct fields, and that fails the
// whole read. A fault inside one entry of a list is handled differently, as in
// oddEntriesAreLeftOut.
void TestRecords1::wrongShapeFailsRead_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("data");
    QTest::newRow("list is text") << "DirPathResp" << R"({"listPath":"x"})";
    QTest::newRow("list is an object") << "GetDeviceListResp" << R"({"deviceList":{"deviceId":"a"}})";
    QTest::newRow("counter as object") << "DirPathResp" << R"({"fileNum":{}})";
    QTest::newRow("user is an array") << "LoginInfoResp" << R"({"user":[1]})";
    QTest::newRow("cookie is an object") << "LoginInfoResp" << R"({"cookie":{"a":1}})";
    // 4294967296 is 2^32. Cut to 32 bits it becomes 0, which would look just like a missing count,
    // so it has to be reported as a failure.
    QTest::newRow("int beyond 32 bits") << "GroupListResp" << R"({"totalNum":4294967296})";
    QTest::newRow("id beyond 64 bits") << "CreateDirsResp" << R"({"dirId":18446744073709551615})";
    // One below the 64-bit minimum. As a double it rounds to the minimum itself, so an id accepted
    // after such a rounding would be wrong without any sign of it.
    QTest::newRow("id below 64 bits") << "CreateDirsResp" << R"({"dirId":-9223372036854775809})";
    QTest::newRow("flag as text") << "GetLatestResp" << R"({"is_force":"yes"})";
    QTest::newRow("disks is a number") << "GetSamDisksResp" << R"({"disks":5})";
    QTest::newRow("reply is an array") << "FileDirPathResp" << R"([{"id":1}])";
    QTest::newRow("reply is text") << "DeviceInfo2Resp" << R"("x")";
    QTest::newRow("codeModel is text") << "AuthCodeTokenResp" << R"({"codeModel":"x"})";
}

// A reply of the wrong shape is a failed read, never a throw: the record keeps the
// values of whatever was missing.
void TestRecords1::wrongShapeFailsRead()
{
    QFETCH(QString, record);
    QFETCH(QString, data);
    const auto reader = replyReaders().find(record.toStdString());
    QVERIFY(reader != replyReaders().end());
    Json::Value v;
    QVERIFY(proto::json_from_string(data.toStdString(), v));
    ReplyResult r;
    // Caught here so that an exception is reported against this row. Left uncaught, it would end
    // the run and hide the results of the rows after it.
    try {
        r = reader->second(v);
    } catch (...) {
        QFAIL("reader threw");
    }
    QVERIFY(!r.ok);
}

// The expected column lists only the fields that matter to the row, in the naming of the views in
// replyReaders() and not in that of the reply. That is why "deviceList" in the data appears as
// "list" here.
void TestRecords1::oddEntriesAreLeftOut_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("expected");   // the fields read, as the field views show them
    QTest::newRow("device with a flag as text")
        << "GetDeviceListResp" << R"({"deviceList":[{"deviceId":"a"},{"deviceId":"b","online":"yes"},{"deviceId":"c"}]})"
        << R"({"list":[{"deviceId":"a"},{"deviceId":"c"}]})";
    // The inner document is well formed, but its port is text. That failure counts against the
    // device and drops it, whereas a document that does not parse at all, as in devicePorts, keeps
    // the device with fallback ports.
    QTest::newRow("device with a port as text inside its document")
        << "GetDeviceListResp" << R"({"deviceList":[{"deviceId":"a","portInfo":"{\"hport\":\"80\"}"},{"deviceId":"b"}]})"
        << R"({"list":[{"deviceId":"b"}]})";
    QTest::newRow("entries that are not objects")
        << "SearchDirPathResp" << R"({"listPath":[1,"x",null,{"name":"kept.txt"}]})"
        << R"({"list":[{"name":"kept.txt"}]})";
    // "fileNum" is passed on as sent and not counted again, so it stays 2 while the list holds one
    // entry. Code that uses both must not take them to be equal.
    QTest::newRow("folder entry with an id as text")
        << "DirPathResp" << R"({"listPath":[{"id":"12","name":"odd"},{"id":12,"name":"kept"}],"fileNum":2})"
        << R"({"fileNum":2,"list":[{"name":"kept"}]})";
    // A member list of the wrong type is a failed field of the group, so the group goes. In the
    // next row the list itself is fine, and only the odd member is left out of it.
    QTest::newRow("group whose members are an object")
        << "GroupListResp" << R"({"list":[{"gName":"odd","members":{"a":1}},{"gName":"kept"}]})"
        << R"({"list":[{"gName":"kept"}]})";
    QTest::newRow("one odd member of a group")
        << "GroupListResp"
        << R"({"list":[{"gName":"g","members":[{"accessId":"m1"},{"markName":[1]},{"accessId":"m3"}]}]})"
        << R"({"list":[{"gName":"g","members":[{"accessId":"m1"},{"accessId":"m3"}]}]})";
    QTest::newRow("disk with a capacity as text")
        << "DiskListResp" << R"({"diskModel":2,"list":[{"name":"d1","capacity":"big"},{"name":"d2"}]})"
        << R"({"diskModel":2,"list":[{"name":"d2"}]})";
}

// A list keeps its readable entries: an entry of the wrong shape, or with a
// field of the wrong type, is left out (with a log line), and the read succeeds.
void TestRecords1::oddEntriesAreLeftOut()
{
    QFETCH(QString, record);
    QFETCH(QString, data);
    QFETCH(QString, expected);
    const auto reader = replyReaders().find(record.toStdString());
    QVERIFY(reader != replyReaders().end());
    Json::Value v, want;
    QVERIFY(proto::json_from_string(data.toStdString(), v));
    QVERIFY(proto::json_from_string(expected.toStdString(), want));
    // Set before the read, and the test fails if no such line is logged. It covers one message, so
    // in the row with several odd entries the further lines simply appear in the output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("left out"));
    const ReplyResult r = reader->second(v);
    QVERIFY(r.ok);
    const QString m = RecordView::mismatch(want, r.view);
    QVERIFY2(m.isEmpty(), qPrintable(m));
}

// A default Json::Value is null, so each record here is given a reply without any content. Success
// together with an empty list means that callers cannot tell such a reply from one that lists
// nothing.
void TestRecords1::nullRootReaders()
{
    // Every reader takes a null reply for a reply without keys: an empty success.
    OutsidedirResp outside;
    QVERIFY(outside.from_json(Json::Value()));
    QVERIFY(outside.list.isEmpty());
    SambaDirPathResp samba;
    QVERIFY(samba.from_json(Json::Value()));
    QVERIFY(samba.list.isEmpty());
    DiskListResp disks;
    QVERIFY(disks.from_json(Json::Value()));
    QVERIFY(disks.list.isEmpty());
    FileDirPathResp tree;
    QVERIFY(tree.from_json(Json::Value()));
    QVERIFY(tree.list.isEmpty());
    DeviceInfo2Resp info;
    QVERIFY(info.from_json(Json::Value()));
    QCOMPARE(info.info.appCode, QStringLiteral("0"));
    // A request record that reads nothing.
    ModifyFileReq rename(1, "a", false);
    // Even a valid empty object gives false, so the return value of this from_json says nothing
    // about the input. Rereading its golden body would not work, which is why requests() has to
    // pass over it.
    QVERIFY(!rename.from_json(Json::Value(Json::objectValue)));
}

// Each record is printed with a marker in its secret fields, and the output is searched for it. A
// field that is meant to appear is looked for too, as printing nothing at all would otherwise
// pass.
void TestRecords1::printHidesSecrets()
{
    std::ostringstream req;
    req << LoginInfoReq("device-key-9", "13800000000", "HASH-SECRET");
    QVERIFY(req.str().find("HASH-SECRET") == std::string::npos);
    QVERIFY(req.str().find("device-key-9") == std::string::npos);
    // The label and the value are matched without a blank between them, while the token record
    // further down prints "des: d" with one. Changing the print format of either record breaks
    // these checks.
    QVERIFY(req.str().find("account:13800000000") != std::string::npos);

    LoginInfoResp resp;
    QVERIFY(resp.from(R"({"user":{"accessId":"acc-1","commId":"c"},"cookie":"COOKIE-SECRET"})"));
    std::ostringstream out;
    out << resp;
    QVERIFY(out.str().find("COOKIE-SECRET") == std::string::npos);
    QVERIFY(out.str().find("accessId:acc-1") != std::string::npos);

    AuthCodeTokenResp token;
    QVERIFY(token.from(R"({"codeToken":"TOKEN-SECRET","codeModel":{"des":"d"}})"));
    std::ostringstream t;
    t << token;
    QVERIFY(t.str().find("TOKEN-SECRET") == std::string::npos);
    QVERIFY(t.str().find("des: d") != std::string::npos);
}

// The prefix is put in front of the cookie while the reply is read. The cookie itself stays as
// sent: the %3A is not decoded to a colon.
void TestRecords1::cookiePrefixFollowsServiceSet()
{
    LoginInfoResp test;
    QVERIFY(test.from(R"({"cookie":"s%3Aabc"})"));
    QCOMPARE(test.user.cookie, QStringLiteral("nzqt.sid=s%3Aabc"));

    LoginInfoResp production;
    // Has to be set before from(), because user.cookie already holds the joined text afterwards.
    // The first record sets nothing and gets the default prefix, "nzqt.sid=".
    production.cookiePrefix = LoginInfoResp::cookiePrefixFor(2);
    QVERIFY(production.from(R"({"cookie":"s%3Aabc"})"));
    QCOMPARE(production.user.cookie, QStringLiteral("nzq.sid=s%3Aabc"));
}

// The suffix after the last dot decides, without regard to case. A name with no suffix and a name
// ending in a dot both give 22, while an unknown suffix gives 23. For a folder the suffix is
// ignored, so photos.jpg gives 5.
void TestRecords1::mediaTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<int>("type");
    QTest::newRow("upper-case suffix") << "IMG_1.JPG" << true << 6;
    QTest::newRow("last dot counts") << "a.tar.gz" << true << 15;
    QTest::newRow("navi is a video") << "x.navi" << true << 7;
    QTest::newRow("no suffix") << "Makefile" << true << 22;
    QTest::newRow("trailing dot") << "file." << true << 22;
    QTest::newRow("unknown suffix") << "a.xyz" << true << 23;
    QTest::newRow("folder with suffix") << "photos.jpg" << false << 5;
}

void TestRecords1::mediaTypes()
{
    QFETCH(QString, name);
    QFETCH(bool, isFile);
    QFETCH(int, type);
    ZrFileInfo f;
    f.name = name;
    f.isFile = isFile;
    // mediaType() also stores its result in the type member, which the next line reads. The order
    // matters, since the test assigns nothing to type itself.
    QCOMPARE(f.mediaType(), type);
    QCOMPARE(f.type, type);
    // Pins the size of the suffix table, so adding or removing an entry there has to be matched by
    // a new number here.
    QCOMPARE(MediaTypeTable::size(), 114);
}

// The two files are two minutes apart, at 23:59 and at 00:01 of the next day, and must land in
// different sections. The dates are built in local time, so the expected keys follow the time zone
// of the machine that runs the test.
void TestRecords1::sectionKeyIsLocalMidnight()
{
    const QDate day(2024, 3, 9);
    ZrFileInfo late;
    late.lastModified = QDateTime(day, QTime(23, 59)).toMSecsSinceEpoch();
    ZrFileInfo early;
    early.lastModified = QDateTime(day.addDays(1), QTime(0, 1)).toMSecsSinceEpoch();
    // The key is the local midnight that starts the file's day, in milliseconds since the epoch
    // and written as decimal text.
    QCOMPARE(late.sectionName(), QString::number(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch()));
    QCOMPARE(early.sectionName(), QString::number(QDateTime(day.addDays(1), QTime(0, 0)).toMSecsSinceEpoch()));
    // Kept once computed.
    late.lastModified = 0;
    // With lastModified at 0 a new computation would give a day around the start of 1970. The old
    // key is expected instead, so code that changes the time after the first call to sectionName()
    // does not get a new section.
    QCOMPARE(late.sectionName(), QString::number(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch()));
}

// No window system is needed, as these tests use only records and files. The include of the moc
// output has to stay below the class, since it refers to the class's full definition.
QTEST_GUILESS_MAIN(TestRecords1)
#include "tst_records1.moc"
