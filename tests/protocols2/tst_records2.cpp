// Share-link, label, document, recycle-bin, favourite, safe-box, user-share,
// device-download, public-group, copy-task and external-storage records: golden
// request bodies and reply fixtures (tests/fixtures/protocol/records2), command
// names and paths, and the reading rules on edge and hostile replies.
#include "recordview.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QtTest>

#include <json/value.h>
#include <netsdk/req_proto.h>

#include <functional>
#include <map>
#include <string>

#include "protocols/zrcommands2.h"
#include "protocols/devicesharegetinforeq.h"
#include "protocols/devicesharegettokenreq.h"
#include "protocols/devicesharereportreq.h"
#include "protocols/getexterlinkreslistreq.h"
#include "protocols/getlinkdirpathreq.h"
#include "protocols/createexternallinkreq.h"
#include "protocols/delexternallinkreq.h"
#include "protocols/getexternallinklistreq.h"
#include "protocols/devicesharegetinforesp.h"
#include "protocols/devicesharegettokenresp.h"
#include "protocols/devicesharereportresp.h"
#include "protocols/getexterlinkreslistresp.h"
#include "protocols/getlinkdirpathresp.h"
#include "protocols/createexternallinkresp.h"
#include "protocols/getexternallinklistresp.h"
#include "protocols/delexternallinkresp.h"
#include "protocols/getlabellistreq.h"
#include "protocols/findlabelreq.h"
#include "protocols/getlabelfilelistreq.h"
#include "protocols/findlabelfilereq.h"
#include "protocols/createlabelreq.h"
#include "protocols/updatelabelreq.h"
#include "protocols/deletelabelreq.h"
#include "protocols/relatelabelreq.h"
#include "protocols/delrelatelabelreq.h"
#include "protocols/getlabellistresp.h"
#include "protocols/findlabelresp.h"
#include "protocols/getlabelfilelistresp.h"
#include "protocols/findlabelfileresp.h"
#include "protocols/createlabelresp.h"
#include "protocols/updatelabelresp.h"
#include "protocols/deletelabelresp.h"
#include "protocols/relatelabelresp.h"
#include "protocols/delrelatelabelresp.h"
#include "protocols/getdocfortypereq.h"
#include "protocols/getrecyclelistreq.h"
#include "protocols/recycleclearreq.h"
#include "protocols/recyclerestorereq.h"
#include "protocols/recycledeletefilereq.h"
#include "protocols/mylovereq.h"
#include "protocols/getdocfortyperesp.h"
#include "protocols/getrecyclelistresp.h"
#include "protocols/recycleclearresp.h"
#include "protocols/recyclerestoreresp.h"
#include "protocols/recycledeletefileresp.h"
#include "protocols/myloveresp.h"
#include "protocols/checksafetyboxreq.h"
#include "protocols/setsafetyboxpwdreq.h"
#include "protocols/checksafetyboxpwdreq.h"
#include "protocols/addtosafetyboxreq.h"
#include "protocols/removefromsafetyboxreq.h"
#include "protocols/moveinsafetyboxreq.h"
#include "protocols/getsafetyboxlistreq.h"
#include "protocols/getsafetyboxfiledirpathreq.h"
#include "protocols/checksafetyboxresp.h"
#include "protocols/getsafetyboxlistresp.h"
#include "protocols/addtosafetyboxresp.h"
#include "protocols/setsafetyboxpwdresp.h"
#include "protocols/checksafetyboxpwdresp.h"
#include "protocols/removefromsafetyboxresp.h"
#include "protocols/moveinsafetyboxresp.h"
#include "protocols/getsafetyboxfiledirpathresp.h"
#include "protocols/getsharefilereq.h"
#include "protocols/getusersharefilereq.h"
#include "protocols/getshareuserlistreq.h"
#include "protocols/getusersharefilesfordirreq.h"
#include "protocols/sharefiletoallreq.h"
#include "protocols/sharefiletousersreq.h"
#include "protocols/sharefiletocancelreq.h"
#include "protocols/findsharefilereq.h"
#include "protocols/getsharefileresp.h"
#include "protocols/getusersharefileresp.h"
#include "protocols/getshareuserlistresp.h"
#include "protocols/getusersharefilesfordirresp.h"
#include "protocols/getshareuserandgrouplistresp.h"
#include "protocols/findsharefileresp.h"
#include "protocols/findfilefortypereq.h"
#include "protocols/findfilefortyperesp.h"
#include "protocols/btaddtaskreq.h"
#include "protocols/btoperatetaskreq.h"
#include "protocols/btgettasklistreq.h"
#include "protocols/btgettaskorderinforeq.h"
#include "protocols/btdeletetaskreq.h"
#include "protocols/btgettorrentdetailsreq.h"
#include "protocols/btgettasklistresp.h"
#include "protocols/btgettaskorderinforesp.h"
#include "protocols/btgettorrentdetailsresp.h"
#include "protocols/createpubgroupreq.h"
#include "protocols/modifypubgroupnamereq.h"
#include "protocols/delpubgroupreq.h"
#include "protocols/editpubgroupmemberreq.h"
#include "protocols/delpubgroupmemberreq.h"
#include "protocols/exitpubgroupreq.h"
#include "protocols/changepubgroupownerreq.h"
#include "protocols/getpubgrouplistreq.h"
#include "protocols/getpubgroupmemlistreq.h"
#include "protocols/getpubgroupdetailreq.h"
#include "protocols/createpubgroupresp.h"
#include "protocols/getpubgrouplistresp.h"
#include "protocols/getpubgroupmemlistresp.h"
#include "protocols/getpubgroupdetailresp.h"
#include "protocols/getpubfilelistreq.h"
#include "protocols/modifypubdirorfilereq.h"
#include "protocols/deletepubdirorfilereq.h"
#include "protocols/moviepubdirorfilereq.h"
#include "protocols/moviefiletopubreq.h"
#include "protocols/copyperipheraltopubreq.h"
#include "protocols/moviefiletopersonreq.h"
#include "protocols/pubcopyfiletopubreq.h"
#include "protocols/copypubtoperipheralreq.h"
#include "protocols/getpubfilelistresp.h"
#include "protocols/copyfilelistsreq.h"
#include "protocols/cleancopyfilelistsreq.h"
#include "protocols/copyfilefaillistsreq.h"
#include "protocols/retrycopytaskreq.h"
#include "protocols/deletecopyfaillistsreq.h"
#include "protocols/copyfilesusertouserreq.h"
#include "protocols/copyfilelistsresp.h"
#include "protocols/copyfilefaillistsresp.h"
#include "protocols/getexternalfilereq.h"
#include "protocols/copyusbtodevicereq.h"
#include "protocols/copysambtodevicereq.h"
#include "protocols/usbdeletefilereq.h"
#include "protocols/copytosambreq.h"
#include "protocols/copytoperipheralreq.h"
#include "protocols/getexternaldeviceresp.h"
#include "protocols/getexternalfileresp.h"
#include "protocols/copyusbtodeviceresp.h"
#include "protocols/copysambtodeviceresp.h"
#include "protocols/copytosambresp.h"
#include "protocols/copytoperipheralresp.h"
#include "protocols/usbdeletefileresp.h"

using Proto = sdk::cores::protocol::proto;

// A request record's body as the sender builds it.
using BodyFn = std::function<std::string()>;
// Reads a reply's data into a fresh response (stamped with a share when one is
// given) and returns the record's fields as JSON; ok tells what the reader said.
using ReadFn = std::function<Json::Value(const Json::Value& data, bool& ok)>;
// Qt Test carries table columns as QVariant, so BodyFn must be a known metatype before
// addColumn<BodyFn> and QFETCH(BodyFn, ...) will compile. The macro has to stand at global scope,
// outside the anonymous namespace below. ReadFn needs no such line because response readers are
// looked up by record name and never travel in a column.
Q_DECLARE_METATYPE(BodyFn)

namespace {

// ZR_FIXTURES_DIR has to expand to a string literal, since it is joined to the folder name by
// literal concatenation at compile time. The tests name a fixture by its file name in this folder
// without the .json ending.
const char* const kFixtures = ZR_FIXTURES_DIR "/protocol/records2";

// Goes through Json::Int64 explicitly: where qint64 and Json::Int64 are different 64-bit types,
// building a Json::Value straight from a qint64 would be ambiguous among its numeric constructors.
// Fields dumped without this helper are of types that Json::Value takes as they are.
Json::Value i64(qint64 v)
{
    return Json::Value(Json::Int64(v));
}

// Converts to UTF-8. A null QString and an empty one both come out as "", so a dump cannot tell an
// unset text from an empty one.
Json::Value str(const QString& v)
{
    return Json::Value(v.toStdString());
}

// Starts from an array value, so an empty list dumps as [] and not as null. Order is kept, which
// matters because expected arrays are matched element by element.
template <typename T, typename F>
Json::Value listOf(const T& items, F dumpOne)
{
    Json::Value out(Json::arrayValue);
    for (const auto& item : items)
        out.append(dumpOne(item));
    return out;
}

Json::Value dumpTexts(const QStringList& texts)
{
    return listOf(texts, [](const QString& t) { return str(t); });
}

// Every dump used in readers() begins with these two fields. The reader sets code to 1 before
// from() runs, so a fixture that expects code 1 also checks that reading the data text leaves the
// transport's result alone.
Json::Value dumpBase(const APIBase& r)
{
    Json::Value o;
    o["code"] = r.code;
    o["message"] = r.message;
    return o;
}

// Files and users read the same views as the other record tests.
Json::Value dumpFiles(const QList<ZrFileInfo>& files)
{
    return RecordView::list(files);
}

// A named function lets listOf take it as its dumpOne argument; the share-file dump below also
// calls it directly for each entry of its user map.
Json::Value dumpUser(const DeviceUserInfo& u)
{
    return RecordView::of(u);
}

Json::Value dumpLabel(const LabelInfo& l)
{
    Json::Value o;
    o["id"] = i64(l.id);
    o["name"] = str(l.name);
    o["updateTime"] = i64(l.updateTime);
    o["owner"] = str(l.owner);
    o["imgId"] = i64(l.imgId);
    o["fileNum"] = i64(l.fileNum);
    return o;
}

// The keys are the record's field names, not the keys of the reply. In the edge rows a reply key
// "createTime" of 8589934592 is expected in both oid and createdDate, so fixtures must expect what
// the record holds and not what was sent.
Json::Value dumpLink(const Extlink& l)
{
    Json::Value o;
    o["oid"] = i64(l.oid);
    o["createdDate"] = i64(l.createdDate);
    o["shareId"] = str(l.shareId);
    o["title"] = str(l.title);
    o["userId"] = str(l.userId);
    o["url"] = str(l.url);
    o["code"] = str(l.code);
    o["fileId"] = i64(l.fileId);
    o["userVisitTime"] = l.userVisitTime;
    o["resVisitTime"] = l.resVisitTime;
    o["extractedCode"] = l.extractedCode;
    return o;
}

// The group's gId goes in as it is, while totalSize and the two times go through i64. Key
// spellings such as "ower" follow the struct and are what a fixture's "expect" object has to use;
// a corrected spelling there would simply not be found in the dump.
Json::Value dumpGroup(const PubGroup& g)
{
    Json::Value o;
    o["gId"] = g.gId;
    o["gName"] = str(g.gName);
    o["ower"] = str(g.ower);
    o["userName"] = str(g.userName);
    o["memberAuthority"] = g.memberAuthority;
    o["status"] = g.status;
    o["totalSize"] = i64(g.totalSize);
    o["diskSerial"] = str(g.diskSerial);
    o["createTime"] = i64(g.createTime);
    o["lastModified"] = i64(g.lastModified);
    return o;
}

// Two sizes are kept apart: fileLen is a 64-bit number and size is a text. An expected value for
// size therefore has to be written in quotes.
Json::Value dumpUsb(const USBInfo& u)
{
    Json::Value o;
    o["type"] = u.type;
    o["fileLen"] = i64(u.fileLen);
    o["filePath"] = str(u.filePath);
    o["id"] = i64(u.id);
    o["isDevice"] = u.isDevice;
    o["isFile"] = u.isFile;
    o["isHidden"] = u.isHidden;
    o["isImport"] = u.isImport;
    o["lastModified"] = i64(u.lastModified);
    o["name"] = str(u.name);
    o["parent"] = str(u.parent);
    o["size"] = str(u.size);
    o["url"] = str(u.url);
    return o;
}

// isFile comes out as a number here: the edge rows send 1, true and nothing, and expect 1, 1 and
// 0. The task is identified by a text downId as well as a numeric taskId, and the requests further
// down address tasks by downId.
Json::Value dumpTask(const SmartDownInfo& t)
{
    Json::Value o;
    o["downId"] = str(t.downId);
    o["taskId"] = t.taskId;
    o["status"] = t.status;
    o["fileType"] = t.fileType;
    o["fileName"] = str(t.fileName);
    o["totalTime"] = i64(t.totalTime);
    o["progress"] = t.progress;
    o["exception"] = t.exception;
    o["recvSize"] = i64(t.recvSize);
    o["size"] = i64(t.size);
    o["speed"] = t.speed;
    o["finishedTime"] = i64(t.finishedTime);
    o["mime_type"] = str(t.mime_type);
    o["isExternal"] = t.isExternal;
    o["isFile"] = t.isFile;
    o["fileMd5"] = str(t.fileMd5);
    o["fileId"] = i64(t.fileId);
    return o;
}

// Describes one failed copy from the failure listing. Entries without num and type are still read,
// with 0 in both, as an edge row below checks.
Json::Value dumpCopyFail(const CopyFileInfo& c)
{
    Json::Value o;
    o["curOperId"] = i64(c.curOperId);
    o["failcode"] = c.failcode;
    o["name"] = str(c.name);
    o["num"] = c.num;
    o["operationType"] = c.operationType;
    o["sourceFile"] = str(c.sourceFile);
    o["tagFile"] = str(c.tagFile);
    o["groupName"] = str(c.groupName);
    o["type"] = c.type;
    return o;
}

// Members of a public group have a type of their own with an authority and a creation time, so
// they cannot go through dumpUser, which serves the user-share replies.
Json::Value dumpMember(const PubGroupUserInfo& m)
{
    Json::Value o;
    o["accId"] = str(m.accId);
    o["headImg"] = str(m.headImg);
    o["markName"] = str(m.markName);
    o["memberAuthority"] = m.memberAuthority;
    o["createTime"] = i64(m.createTime);
    return o;
}

// Counter triple plus a file list, the shape of most pages.
template <typename R>
Json::Value dumpFilePage(const R& r)
{
    // Needs fileNum, totalPages, pageNo and list on R under exactly these names. A record that
    // counts under another name fails to compile here and needs one of the other page dumps or its
    // own lambda in readers().
    Json::Value o = dumpBase(r);
    o["fileNum"] = i64(r.fileNum);
    o["totalPages"] = i64(r.totalPages);
    o["pageNo"] = i64(r.pageNo);
    o["list"] = dumpFiles(r.list);
    return o;
}

// For pages positioned by an offset instead of a page number, counted by totalNum. Only file lists
// fit, because list goes through dumpFiles; the group and member pages have the same counters but
// write their own dump in readers().
template <typename R>
Json::Value dumpOffsetPage(const R& r)
{
    Json::Value o = dumpBase(r);
    o["offset"] = r.offset;
    o["totalPages"] = r.totalPages;
    o["totalNum"] = r.totalNum;
    o["list"] = dumpFiles(r.list);
    return o;
}

// The label counterpart of dumpFilePage: the total is called labelNum and the entries go through
// dumpLabel. The label listing and the label search share it, so both records must keep the same
// field names.
template <typename R>
Json::Value dumpLabelPage(const R& r)
{
    Json::Value o = dumpBase(r);
    o["labelNum"] = i64(r.labelNum);
    o["totalPages"] = i64(r.totalPages);
    o["pageNo"] = i64(r.pageNo);
    o["list"] = listOf(r.list, dumpLabel);
    return o;
}

// Differs from dumpFilePage in the name of the total, totalNum in place of fileNum. The listing of
// a shared folder has fileNum but not the 64-bit conversion, which is why it has its own lambda in
// readers().
template <typename R>
Json::Value dumpShareFilePage(const R& r)
{
    Json::Value o = dumpBase(r);
    o["totalPages"] = r.totalPages;
    o["pageNo"] = r.pageNo;
    o["totalNum"] = r.totalNum;
    o["list"] = dumpFiles(r.list);
    return o;
}

// Everything the reply tests need to know about one response record: how to read and dump it, and
// in which two ways it departs from the general rules that hostileReplies checks.
struct ReaderEntry {
    // Builds a new record on each call, so a reader can be run on many altered copies of one reply
    // without anything carrying over between reads.
    ReadFn read;
    // Keys whose wrong-typed values the reader tolerates by design.
    QStringList tolerated;
    // True for records whose from() accepts any data text. hostileReplies then expects success on
    // replies such as 7 or "text", where other readers must fail. A record that starts reading a
    // key has to lose this flag, or that check turns against it.
    bool readsNothing = false;
};

// A reply is read as the request bridge does: code set, then the data text handed
// to from(). "share" in the fixture stamps the record first, as a share link's
// bridge does.
template <typename R, typename D>
ReaderEntry reader(D dump, QStringList tolerated = {}, bool readsNothing = false)
{
    // The closure keeps its own copy of dump, so it can outlive this call inside the static table.
    ReadFn fn = [dump](const Json::Value& data, bool& ok) {
        R record;
        record.code = 1;
        // from() takes text, so the already parsed fixture value is written back to JSON first.
        // This lets the tests change single values in a parsed reply and still drive the record
        // through its real entry point.
        ok = record.from(Proto::json_to_string(data));
        // The dump is made even when from() returned false, so after a failed read it may hold
        // partly read fields. Callers have to look at ok before they rely on it.
        return dump(record);
    };
    return ReaderEntry { fn, tolerated, readsNothing };
}

// For responses of which only code and message are compared; the third argument marks them as
// reading nothing. The two facts are separate, though: GetLinkDirPathResp is marked the same way
// and still dumps a whole page, so that its fields are compared too.
template <typename R>
ReaderEntry baseOnly()
{
    return reader<R>([](const R& r) { return dumpBase(r); }, {}, true);
}

// Keys are the response class names, which are also the member names inside a fixture's "expect"
// object; adding a record to a fixture needs an entry here. The table is built on the first call
// and lives until the program ends, so tests may hold references to its entries.
const std::map<std::string, ReaderEntry>& readers()
{
    static const std::map<std::string, ReaderEntry> all = {
        // Share links.
        { "DeviceShareGetInfoResp", reader<DeviceShareGetInfoResp>([](const DeviceShareGetInfoResp& r) {
              // createdDate is a 64-bit number beside the two dates held as texts, create_date and
              // modify_date, so all three are dumped and compared separately.
              Json::Value o = dumpBase(r);
              o["modify_date"] = str(r.modify_date);
              o["create_date"] = str(r.create_date);
              o["createdDate"] = i64(r.createdDate);
              o["reportCount"] = r.reportCount;
              o["shareId"] = str(r.shareId);
              o["deviceId"] = str(r.deviceId);
              o["deviceName"] = str(r.deviceName);
              o["title"] = str(r.title);
              o["userId"] = str(r.userId);
              o["userNickname"] = str(r.userNickname);
              o["extractedCode"] = r.extractedCode;
              return o;
          }) },
        { "DeviceShareGetTokenResp", reader<DeviceShareGetTokenResp>([](const DeviceShareGetTokenResp& r) {
              Json::Value o = dumpBase(r);
              o["deviceId"] = str(r.deviceId);
              o["deviceToken"] = str(r.deviceToken);
              o["userId"] = str(r.userId);
              o["dcsCookie"] = str(r.dcsCookie);
              o["shareId"] = str(r.shareId);
              return o;
          }) },
        { "DeviceShareReportResp", baseOnly<DeviceShareReportResp>() },
        { "GetExterLinkResListResp", reader<GetExterLinkResListResp>(dumpOffsetPage<GetExterLinkResListResp>) },
        { "GetLinkDirPathResp", reader<GetLinkDirPathResp>(dumpOffsetPage<GetLinkDirPathResp>, {}, true) },
        { "CreateExternalLinkResp", reader<CreateExternalLinkResp>([](const CreateExternalLinkResp& r) {
              Json::Value o = dumpBase(r);
              // The reply carries this object under "extLinkInfo", the record under link. That
              // reply key is the tolerated one: a text or a number in its place still gives a
              // successful read with a default link.
              o["link"] = dumpLink(r.link);
              return o;
          }, { "extLinkInfo" }) },
        { "GetExternalLinkListResp", reader<GetExternalLinkListResp>([](const GetExternalLinkListResp& r) {
              Json::Value o = dumpBase(r);
              o["list"] = listOf(r.list, dumpLink);
              return o;
          }) },
        { "DelExternalLinkResp", baseOnly<DelExternalLinkResp>() },
        // Labels.
        { "GetLabelListResp", reader<GetLabelListResp>(dumpLabelPage<GetLabelListResp>) },
        { "FindLabelResp", reader<FindLabelResp>(dumpLabelPage<FindLabelResp>) },
        { "GetLabelFileListResp", reader<GetLabelFileListResp>(dumpFilePage<GetLabelFileListResp>, { "publicType" }) },
        { "FindLabelFileResp", reader<FindLabelFileResp>(dumpFilePage<FindLabelFileResp>, { "publicType" }) },
        { "CreateLabelResp", reader<CreateLabelResp>([](const CreateLabelResp& r) {
              Json::Value o = dumpBase(r);
              o["labelId"] = i64(r.labelId);
              return o;
          }) },
        { "UpdateLabelResp", baseOnly<UpdateLabelResp>() },
        { "DeleteLabelResp", reader<DeleteLabelResp>([](const DeleteLabelResp& r) {
              Json::Value o = dumpBase(r);
              // One result per label, in the order the record holds them, each with its own
              // isDelete. A reply can thus succeed as a whole while single labels report different
              // outcomes.
              o["deleteLabels"] = listOf(r.deleteLabels, [](const LabelResult& l) {
                  Json::Value e;
                  e["labelId"] = i64(l.labelId);
                  e["isDelete"] = l.isDelete;
                  return e;
              });
              return o;
          }) },
        { "RelateLabelResp", reader<RelateLabelResp>([](const RelateLabelResp& r) {
              Json::Value o = dumpBase(r);
              // A list of names here, whereas DelRelateLabelResp below has a single text under the
              // same field name. The two records look alike but need different dumps, [] against
              // "" when nothing was read.
              o["labelName"] = dumpTexts(r.labelName);
              return o;
          }) },
        { "DelRelateLabelResp", reader<DelRelateLabelResp>([](const DelRelateLabelResp& r) {
              Json::Value o = dumpBase(r);
              o["labelName"] = str(r.labelName);
              return o;
          }) },
        // Documents, recycle bin, favourites.
        { "GetDocForTypeResp", reader<GetDocForTypeResp>(dumpFilePage<GetDocForTypeResp>) },
        { "GetRecycleListResp", reader<GetRecycleListResp>(dumpFilePage<GetRecycleListResp>) },
        { "RecycleClearResp", baseOnly<RecycleClearResp>() },
        { "RecycleRestoreResp", baseOnly<RecycleRestoreResp>() },
        { "RecycleDeleteFileResp", baseOnly<RecycleDeleteFileResp>() },
        { "MyLoveResp", baseOnly<MyLoveResp>() },
        // Safe box.
        { "CheckSafetyBoxResp", reader<CheckSafetyBoxResp>([](const CheckSafetyBoxResp& r) {
              Json::Value o = dumpBase(r);
              o["hasSafetyBoxCode"] = r.hasSafetyBoxCode;
              return o;
          }) },
        { "GetSafetyBoxListResp", reader<GetSafetyBoxListResp>(dumpFilePage<GetSafetyBoxListResp>, { "publicType" }) },
        { "SetSafetyBoxPwdResp", baseOnly<SetSafetyBoxPwdResp>() },
        { "CheckSafetyBoxPwdResp", baseOnly<CheckSafetyBoxPwdResp>() },
        { "AddToSafetyBoxResp", baseOnly<AddToSafetyBoxResp>() },
        { "RemoveFromSafetyBoxResp", baseOnly<RemoveFromSafetyBoxResp>() },
        { "MoveInSafetyBoxResp", baseOnly<MoveInSafetyBoxResp>() },
        { "GetSafetyBoxFileDirPathResp", baseOnly<GetSafetyBoxFileDirPathResp>() },
        // User shares.
        { "GetShareFileResp", reader<GetShareFileResp>([](const GetShareFileResp& r) {
              Json::Value o = dumpBase(r);
              o["totalPages"] = r.totalPages;
              o["pageNo"] = r.pageNo;
              o["totalNum"] = r.totalNum;
              // Created as an object so that a reply without users dumps as {}. A default
              // Json::Value would be null and would not compare equal to an expected empty object.
              Json::Value users(Json::objectValue);
              // The users sit in a map, so their order in the reply is lost and a key occurs once.
              // An edge row sends accessId "a" twice, first marked "old" and then "new", and
              // expects the file's userName to be "new".
              for (auto it = r.userList.cbegin(); it != r.userList.cend(); ++it)
                  users[it.key().toStdString()] = dumpUser(it.value());
              o["userList"] = users;
              o["fileList"] = dumpFiles(r.fileList);
              return o;
          }) },
        { "GetUserShareFileResp", reader<GetUserShareFileResp>(dumpShareFilePage<GetUserShareFileResp>) },
        { "GetShareUserListResp", reader<GetShareUserListResp>([](const GetShareUserListResp& r) {
              Json::Value o = dumpBase(r);
              o["totalPages"] = r.totalPages;
              o["pageNo"] = r.pageNo;
              o["totalNum"] = r.totalNum;
              o["list"] = listOf(r.list, dumpUser);
              return o;
          }) },
        { "GetUserShareFilesForDirResp", reader<GetUserShareFilesForDirResp>([](const GetUserShareFilesForDirResp& r) {
              Json::Value o = dumpBase(r);
              o["totalPages"] = r.totalPages;
              o["pageNo"] = r.pageNo;
              // Counts under fileNum where the other share pages have totalNum, so
              // dumpShareFilePage would not compile for this record.
              o["fileNum"] = r.fileNum;
              o["list"] = dumpFiles(r.list);
              return o;
          }) },
        { "GetShareUserAndGroupListResp", reader<GetShareUserAndGroupListResp>([](const GetShareUserAndGroupListResp& r) {
              Json::Value o = dumpBase(r);
              o["userList"] = listOf(r.userList, dumpUser);
              o["groupList"] = listOf(r.groupList, [](const UserGroupInfo& g) {
                  Json::Value e;
                  e["gId"] = i64(g.gId);
                  e["gName"] = str(g.gName);
                  e["gmNum"] = g.gmNum;
                  // Members are dumped as full users although replies list them as plain ids: an
                  // edge row sends "members": ["b"] and expects an object with accessId "b".
                  // Expected fixtures therefore have to write objects here, not texts.
                  e["members"] = listOf(g.members, dumpUser);
                  return e;
              });
              return o;
          }) },
        { "FindShareFileResp", reader<FindShareFileResp>(dumpShareFilePage<FindShareFileResp>) },
        { "FindFileForTypeResp", reader<FindFileForTypeResp>(dumpFilePage<FindFileForTypeResp>) },
        // Device-run downloads.
        { "BTGetTaskListResp", reader<BTGetTaskListResp>([](const BTGetTaskListResp& r) {
              Json::Value o = dumpBase(r);
              o["totalPages"] = r.totalPages;
              o["totalNum"] = r.totalNum;
              o["list"] = listOf(r.list, dumpTask);
              return o;
          }) },
        { "BTGetTaskOrderInfoResp", baseOnly<BTGetTaskOrderInfoResp>() },
        { "BTGetTorrentDetailsResp", baseOnly<BTGetTorrentDetailsResp>() },
        // Public groups and their files.
        { "CreatePubGroupResp", reader<CreatePubGroupResp>([](const CreatePubGroupResp& r) {
              Json::Value o = dumpBase(r);
              o["groupId"] = r.groupId;
              return o;
          }) },
        { "GetPubGroupListResp", reader<GetPubGroupListResp>([](const GetPubGroupListResp& r) {
              Json::Value o = dumpBase(r);
              o["offset"] = r.offset;
              o["totalPages"] = r.totalPages;
              o["totalNum"] = r.totalNum;
              o["list"] = listOf(r.list, dumpGroup);
              return o;
          }) },
        { "GetPubGroupMemListResp", reader<GetPubGroupMemListResp>([](const GetPubGroupMemListResp& r) {
              Json::Value o = dumpBase(r);
              o["offset"] = r.offset;
              o["totalPages"] = r.totalPages;
              o["totalNum"] = r.totalNum;
              o["list"] = listOf(r.list, dumpMember);
              return o;
          }) },
        { "GetPubGroupDetailResp", reader<GetPubGroupDetailResp>([](const GetPubGroupDetailResp& r) {
              Json::Value o = dumpBase(r);
              // The record holds its data in a group field, but that is no hint about the reply's
              // layout: the "detail nested" row sends an id of 3 inside a "group" object and
              // expects gId 0 and an empty gName.
              o["group"] = dumpGroup(r.group);
              return o;
          }) },
        { "GetPubFileListResp", reader<GetPubFileListResp>(dumpOffsetPage<GetPubFileListResp>) },
        // Copy tasks.
        { "CopyFileListsResp", reader<CopyFileListsResp>([](const CopyFileListsResp& r) {
              Json::Value o = dumpBase(r);
              o["totalPages"] = r.totalPages;
              o["fileNum"] = r.fileNum;
              o["mvfileNum"] = r.mvfileNum;
              // Not a copy of a reply key in the edge rows: those send a "listPath" of tasks and
              // expect this flag to follow from the tasks' status values. The record's dump has no
              // task list, so the flag is the only trace of it.
              o["isError"] = r.isError;
              return o;
          }) },
        { "CopyFileFailListsResp", reader<CopyFileFailListsResp>([](const CopyFileFailListsResp& r) {
              Json::Value o = dumpBase(r);
              o["totalPages"] = r.totalPages;
              o["fileNum"] = r.fileNum;
              o["list"] = listOf(r.list, dumpCopyFail);
              return o;
          }) },
        // External storage.
        { "GetExternalDeviceResp", reader<GetExternalDeviceResp>([](const GetExternalDeviceResp& r) {
              Json::Value o = dumpBase(r);
              // The presence flags are dumped separately from exteralDevice because one does not
              // decide the other: an edge row has UStatus true with exteralDevice false and
              // expects both kept.
              o["UStatus"] = r.UStatus;
              o["SDStatus"] = r.SDStatus;
              o["TMStatus"] = r.TMStatus;
              o["exteralDevice"] = r.exteralDevice;
              return o;
          }) },
        { "GetExternalFileResp", reader<GetExternalFileResp>([](const GetExternalFileResp& r) {
              Json::Value o = dumpBase(r);
              o["totalPages"] = i64(r.totalPages);
              o["pageNo"] = i64(r.pageNo);
              o["list"] = listOf(r.list, dumpUsb);
              return o;
          }) },
        { "CopyUsbToDeviceResp", baseOnly<CopyUsbToDeviceResp>() },
        { "CopySambToDeviceResp", baseOnly<CopySambToDeviceResp>() },
        { "CopyToSambResp", baseOnly<CopyToSambResp>() },
        { "CopyToPeripheralResp", baseOnly<CopyToPeripheralResp>() },
        { "UsbDeleteFileResp", reader<UsbDeleteFileResp>([](const UsbDeleteFileResp& r) {
              Json::Value o = dumpBase(r);
              // Reduces each result to its bare isDelete value, so a reply of [{"isDelete": 1}] is
              // compared as [1]. Position is all that ties a result to a file in this dump.
              o["deleteFiles"] = listOf(r.deleteFiles, [](const FileResult& f) { return Json::Value(f.isDelete); });
              return o;
          }) },
    };
    return all;
}

// For records that a constructor fills completely. The closure owns a copy of the record, and
// mutable allows the call whether or not to_string() is const.
template <typename R>
BodyFn body(R record)
{
    return [record]() mutable { return record.to_string(); };
}

// For records that are default-built and then set field by field. R cannot be deduced from the
// arguments and must be written at the call. Fields that fill leaves alone keep their defaults, so
// the golden body also pins what the record writes for those.
template <typename R, typename F>
BodyFn filled(F fill)
{
    return [fill]() {
        R record;
        fill(record);
        return record.to_string();
    };
}

// 2 to the power of 32, one more than an unsigned 32-bit number can hold. Ids built from it show
// up any narrowing on the way: k2p32 + 5 is 4294967301 and would become 5, and 2 * k2p32 would
// become 0, both different from the golden body.
constexpr qint64 k2p32 = Q_INT64_C(4294967296);

// Request bodies as the senders build them, by fixture name.
const std::map<std::string, BodyFn>& requests()
{
    // Each key must equal a fixture's file name without .json, since requestBodies loads its
    // golden body by that name. A suffix such as ".empty" or ".noResources" gives one command
    // several bodies. The keys are file names, not command names; the command is stated inside the
    // fixture.
    static const std::map<std::string, BodyFn> all = {
        // Share links.
        { "deviceShareGetInfo", body(DeviceShareGetInfoReq("s-1")) },
        { "deviceShareGetToken", body(DeviceShareGetTokenReq("s-1", "ab12")) },
        { "deviceShareReport", body(DeviceShareReportReq("s-1", "13800000000", 3, "spam")) },
        { "getExterLinkResList", body(GetExterLinkResListReq("s-1", 2, 30)) },
        { "getLinkDirPath", body(GetLinkDirPathReq(k2p32 + 2, 1, 50)) },
        { "createExternalLink", body(CreateExternalLinkReq("Trip", "ab12", { ExtlinkResouce(1, 7), ExtlinkResouce(2, 2 * k2p32 + 1) })) },
        { "createExternalLink.noResources", body(CreateExternalLinkReq("Trip", "", {})) },
        { "getExternalLinkList", body(GetExternalLinkListReq(1, 20)) },
        { "delExternalLink", body(DelExternalLinkReq({ k2p32 + 5, 2 })) },
        { "delExternalLink.empty", body(DelExternalLinkReq(QList<qint64>())) },
        // Labels.
        { "getLabelList2", body(GetLabelListReq(1, 30)) },
        { "findLabel", body(FindLabelReq("tr", 1, 30)) },
        { "getFilePathForLabel2", body(GetLabelFileListReq(k2p32 + 3, 1, 30)) },
        { "findLabelFile", body(FindLabelFileReq(k2p32 + 3, "doc", 2, 30)) },
        { "createLabel", body(CreateLabelReq("Trip", k2p32 + 5)) },
        { "updateLabel", body(UpdateLabelReq(k2p32 + 4, 77, "Trips")) },
        { "deleteLabel", body(DeleteLabelReq({ { 3, 30 }, { 1, k2p32 + 10 } })) },
        { "relateLabel3", body(RelateLabelReq({ k2p32 + 1, 2 }, { 9, 3 * k2p32 })) },
        { "delRelateLabel2", body(DelRelateLabelReq(5, {})) },
        // Documents, recycle bin, favourites.
        { "getDocForType", body(GetDocForTypeReq("doc", 1, 50)) },
        { "getRecycleList", body(GetRecycleListReq(2, 50)) },
        { "oneKeyDelete", body(RecycleClearReq()) },
        { "recoveryFiles", body(RecycleRestoreReq({ { 2, 9 }, { 0, 4 } })) },
        { "deleteRecycleFile", body(RecycleDeleteFileReq(QMap<int, qint64>())) },
        { "MyLove2", body(MyLoveReq({ { 2, 9 }, { 0, 4 } }, true)) },
        { "MyLove2.empty", body(MyLoveReq({}, false)) },
        // Safe box.
        { "checkSafetyBox", body(CheckSafetyBoxReq()) },
        { "setSafetyBoxPwd", body(SetSafetyBoxPwdReq("", "A94A8FE5CCB19BA61C4C0873D391E987982FBBD3", 0)) },
        { "checkSafetyBoxPwd", body(CheckSafetyBoxPwdReq("A94A8FE5CCB19BA61C4C0873D391E987982FBBD3")) },
        { "addToSafetyBox", body(AddToSafetyBoxReq({ { 1, k2p32 + 1 }, { 0, 3 } })) },
        { "removeFromSafetyBox", body(RemoveFromSafetyBoxReq(k2p32 + 10, "SN1", {})) },
        { "moveInSafetyBox", body(MoveInSafetyBoxReq(12, "SN1", k2p32 + 13)) },
        { "getSafetyBoxList", body(GetSafetyBoxListReq(0, 1, 1, 60)) },
        { "getSafetyBoxFileDirPath", body(GetSafetyBoxFileDirPathReq(0, "SN1", 1, 60)) },
        // User shares.
        { "getShareFile", body(GetShareFileReq()) },
        { "getUserShareFile", filled<GetUserShareFileReq>([](GetUserShareFileReq& r) {
              // Only these three fields are set, so the page size and sort fields that the record
              // may write come from its defaults and are held fixed by the golden body.
              r.pageNo = 2;
              r.accessId = "u-2";
              r.isSort = true;
          }) },
        { "getShareUserList", body(GetShareUserListReq()) },
        { "getUserShareFilesForDir", filled<GetUserShareFilesForDirReq>([](GetUserShareFilesForDirReq& r) { r.fileId = k2p32 + 7; }) },
        { "shareFileToAll", body(ShareFileToAllReq()) },
        { "shareFileToUsers", filled<ShareFileToUsersReq>([](ShareFileToUsersReq& r) {
              // The second id has only zeros in its lower 32 bits, so a cut to 32 bits would send
              // 0. The ".empty" entry after this one builds the same record with both lists
              // untouched.
              r.fileIds = { 1, 2 * k2p32 };
              r.accessIds = QStringList { "u-1", "u-2" };
          }) },
        { "shareFileToUsers.empty", body(ShareFileToUsersReq()) },
        { "shareFileToCancel", filled<ShareFileToCancelReq>([](ShareFileToCancelReq& r) { r.fileIds = { 5 }; }) },
        { "findShareFile", filled<FindShareFileReq>([](FindShareFileReq& r) {
              r.pageNo = 3;
              r.keyValue = "trip";
          }) },
        { "findFileForType", filled<FindFileForTypeReq>([](FindFileForTypeReq& r) {
              r = FindFileForTypeReq("image", "trip", 1, 2, 30);
          }) },
        // Device-run downloads.
        { "bt_AddTask.file", filled<BTAddTaskReq>([](BTAddTaskReq& r) {
              r.fileId = 7;
              r.diskSerial = "SN1";
              r.saveDirId = k2p32 + 3;
          }) },
        { "bt_AddTask.link", filled<BTAddTaskReq>([](BTAddTaskReq& r) {
              // Resource and fileId are both set, unlike in the ".file" entry, which has no
              // resource. The golden body thereby fixes what the record writes when it carries
              // both at once, along with the external path.
              r.resource = "magnet:?xt=urn:btih:abc";
              r.fileId = 9;
              r.isExternal = true;
              r.externalPath = "/usb1/dl";
              r.diskSerial = "SN1";
              r.saveDirId = 4;
          }) },
        { "bt_OperateTask", filled<BTOperateTaskReq>([](BTOperateTaskReq& r) {
              r.operate = 3;
              r.vType = 1;
              r.downId = "d-1";
              r.isDeleteFile = true;
          }) },
        { "bt_GetTaskList.running", filled<BTGetTaskListReq>([](BTGetTaskListReq& r) {
              // The running and finished entries have the same pageNo 3 and pageSize 20 and differ
              // only in vType, 1 against 2. Any other difference between their two golden bodies
              // is therefore caused by vType alone.
              r.vType = 1;
              r.pageNo = 3;
              r.pageSize = 20;
          }) },
        { "bt_GetTaskList.finished", filled<BTGetTaskListReq>([](BTGetTaskListReq& r) {
              r.vType = 2;
              r.pageNo = 3;
              r.pageSize = 20;
          }) },
        { "bt_GetTaskOrderInfo", filled<BTGetTaskOrderInfoReq>([](BTGetTaskOrderInfoReq& r) { r.downId = "d-1"; }) },
        { "bt_DeleteTask", filled<BTDeleteTaskReq>([](BTDeleteTaskReq& r) { r.downId = QStringList { "d-1", "d-2" }; }) },
        { "bt_DeleteTask.empty", body(BTDeleteTaskReq()) },
        { "bt_GetTorrentDetails", filled<BTGetTorrentDetailsReq>([](BTGetTorrentDetailsReq& r) { r.downId = "d-2"; }) },
        // Public groups.
        { "createPubGroup", filled<CreatePubGroupReq>([](CreatePubGroupReq& r) {
              r.name = "Family";
              r.diskSerial = "SN1";
          }) },
        { "modifyPubGroupName", filled<ModifyPubGroupNameReq>([](ModifyPubGroupNameReq& r) {
              r.gName = "Fam";
              r.gId = 12;
          }) },
        { "delPubGroup", filled<DelPubGroupReq>([](DelPubGroupReq& r) { r.gIds = { 12, 13 }; }) },
        { "delPubGroup.empty", body(DelPubGroupReq()) },
        { "editPubGroupMember", filled<EditPubGroupMemberReq>([](EditPubGroupMemberReq& r) {
              // Sets group, authority and members; the ".empty" entry below sets only the group,
              // which pins the body for a record with no members and the default authority.
              r.gId = 12;
              r.memberAuth = 2;
              r.accessIds = QStringList { "u-1" };
          }) },
        { "editPubGroupMember.empty", filled<EditPubGroupMemberReq>([](EditPubGroupMemberReq& r) { r.gId = 12; }) },
        { "delPubGroupMember", filled<DelPubGroupMemberReq>([](DelPubGroupMemberReq& r) { r.gId = 12; }) },
        { "exitPubGroup", filled<ExitPubGroupReq>([](ExitPubGroupReq& r) {
              r.gId = 12;
              r.accessId = "u-1";
          }) },
        { "changePubGroupOwner", filled<ChangePubGroupOwnerReq>([](ChangePubGroupOwnerReq& r) {
              r.gId = 12;
              // fromUser and toUser are both plain texts of the same form, so the compiler would
              // not notice a swap. Distinct values, "u-1" and "u-2", let the golden body tell them
              // apart.
              r.fromUser = "u-1";
              r.toUser = "u-2";
          }) },
        { "getPubGroupList", filled<GetPubGroupListReq>([](GetPubGroupListReq& r) { r.offset = 120; }) },
        { "getPubGroupMemList", filled<GetPubGroupMemListReq>([](GetPubGroupMemListReq& r) {
              r.type = 1;
              r.groupId = 12;
          }) },
        { "getPubGroupDetail", filled<GetPubGroupDetailReq>([](GetPubGroupDetailReq& r) { r.groupId = 12; }) },
        // Public group files.
        { "getPubFileList", body(GetPubFileListReq()) },
        { "modifyPubDirOrFile", filled<ModifyPubDirOrFileReq>([](ModifyPubDirOrFileReq& r) {
              r.groupId = 5;
              r.fileId = k2p32 + 1;
              r.newFileName = "new.txt";
          }) },
        { "deletePubDirOrFile", filled<DeletePubDirOrFileReq>([](DeletePubDirOrFileReq& r) { r.groupId = 5; }) },
        { "moviePubDirOrFile", filled<MoviePubDirOrFileReq>([](MoviePubDirOrFileReq& r) {
              // movieFileId and targetId are 8589934592 and 8589934593. Cut to 32 bits they would
              // be 0 and 1, which look like ordinary small ids, so large values are needed to
              // notice it.
              r.groupId = 5;
              r.movieFileId = 2 * k2p32;
              r.targetId = 2 * k2p32 + 1;
          }) },
        { "movieFileToPub", filled<MovieFileToPubReq>([](MovieFileToPubReq& r) {
              // Uses a list, movieFileIds, where the move inside a group above has the single
              // movieFileId. The two records are easily confused by name, and only this one sets
              // an actionType.
              r.groupId = 5;
              r.movieFileIds = { 1, 2 * k2p32 };
              r.targetId = k2p32 + 9;
              r.actionType = 1;
          }) },
        { "copyPeripheralToPub", filled<CopyPeripheralToPubReq>([](CopyPeripheralToPubReq& r) {
              r.groupId = 5;
              r.saveDirId = k2p32 + 2;
              r.fileNames = QStringList { "/usb1/a.txt" };
              r.diskSerial = "SN1";
              r.isSamba = true;
          }) },
        { "movieFileToPerson", filled<MovieFileToPersonReq>([](MovieFileToPersonReq& r) {
              r.movieFileIds = { 3 };
              r.groupId = 5;
              r.targetId = k2p32 + 4;
              r.diskSerial = "SN1";
          }) },
        { "pubCopyFileToPub", filled<PubCopyFileToPubReq>([](PubCopyFileToPubReq& r) {
              // Two group ids are involved: groupId stays small at 5, while targetGroupId is k2p32
              // + 6, or 4294967302, and would turn into 6 if it were cut to 32 bits.
              r.movieFileIds = { 3 };
              r.groupId = 5;
              r.targetId = 8;
              r.diskSerial = "SN1";
              r.targetGroupId = k2p32 + 6;
          }) },
        { "copyPubToPeripheral", filled<CopyPubToPeripheralReq>([](CopyPubToPeripheralReq& r) {
              r.groupId = 5;
              r.diskSerial = "USB1";
              r.path = "/usb1/dir";
          }) },
        // Copy tasks.
        { "copyFileLists", body(CopyFileListsReq()) },
        { "cleanCopyFileLists", body(CleanCopyFileListsReq()) },
        { "copyFileFailLists", filled<CopyFileFailListsReq>([](CopyFileFailListsReq& r) {
              r.pageNo = 1;
              r.pageSize = 20;
          }) },
        { "retryCopyTask", body(RetryCopyTaskReq()) },
        { "deleteCopyFailLists", filled<DeleteCopyFailListsReq>([](DeleteCopyFailListsReq& r) { r.curOperIds = { 2 * k2p32 }; }) },
        { "copyFilesUserToUser", body(CopyFilesUserToUserReq(k2p32 + 1, "SN1", { 1, 2 })) },
        // External storage.
        { "getUDiskPath", body(GetExternalFileReq(2, 50, "/usb1/photos")) },
        { "getSDPath", body(GetExternalFileReq(1, 50, "/sd1")) },
        { "getSambPath.external", body(GetExternalFileReq(1, 50, "//nas/share")) },
        { "copyPeripheralToDevice", body(CopyUsbToDeviceReq(k2p32 + 1, "SN1", { "/usb1/a.jpg" })) },
        { "copyFromSamb", body(CopySambToDeviceReq(3, "SN1", {})) },
        { "deleteFile", body(UsbDeleteFileReq({ "/usb1/a", "/usb1/b" })) },
        { "copyToSamb", body(CopyToSambReq("SMB1", "/share/in", { 2 * k2p32 })) },
        { "copyDeviceToPeripheral", body(CopyToPeripheralReq("/usb1/out", {})) },
    };
    return all;
}

// Requests that also read their own keys back.
const std::map<std::string, BodyFn>& readBacks()
{
    // Makes a check out of a request: write it, read the text into a default-built record of the
    // same type, write that, and compare. The result is empty on success and otherwise says what
    // went wrong, so the test can compare it with an empty string and print the difference. The
    // record type needs a default constructor and from().
    static const auto back = [](auto record) -> BodyFn {
        return [record]() mutable {
            const std::string first = record.to_string();
            // Starts from defaults, not from the original, so a key that from() forgets shows up
            // as a default value in the second body. For createLabel, an id of 4294967301 that was
            // read back as 32 bits would be written again as 5.
            decltype(record) copy;
            if (!copy.from(first))
                return std::string("read failed");
            const std::string again = copy.to_string();
            return again == first ? std::string() : first + " != " + again;
        };
    };
    // Only requests whose records can read themselves belong here, and each name must also be a
    // key of requests(). The values may differ from the entry there: copyFromSamb is built with no
    // paths for its golden body but makes the round trip with "//nas/a", so that a list element is
    // exercised.
    static const std::map<std::string, BodyFn> all = {
        { "getLabelList2", back(GetLabelListReq(1, 30)) },
        { "getFilePathForLabel2", back(GetLabelFileListReq(k2p32 + 3, 1, 30)) },
        { "createLabel", back(CreateLabelReq("Trip", k2p32 + 5)) },
        { "updateLabel", back(UpdateLabelReq(k2p32 + 4, 77, "Trips")) },
        { "deleteLabel", back(DeleteLabelReq({ { 3, 30 }, { 1, k2p32 + 10 } })) },
        { "getDocForType", back(GetDocForTypeReq("doc", 1, 50)) },
        { "getRecycleList", back(GetRecycleListReq(2, 50)) },
        { "recoveryFiles", back(RecycleRestoreReq({ { 2, 9 }, { 0, 4 } })) },
        { "MyLove2", back(MyLoveReq({ { 2, 9 }, { 0, 4 } }, true)) },
        { "addToSafetyBox", back(AddToSafetyBoxReq({ { 1, k2p32 + 1 }, { 0, 3 } })) },
        { "getUDiskPath", back(GetExternalFileReq(2, 50, "/usb1/photos")) },
        { "copyPeripheralToDevice", back(CopyUsbToDeviceReq(k2p32 + 1, "SN1", { "/usb1/a.jpg" })) },
        { "copyFromSamb", back(CopySambToDeviceReq(3, "SN1", { "//nas/a" })) },
        { "deleteFile", back(UsbDeleteFileReq({ "/usb1/a", "/usb1/b" })) },
    };
    return all;
}

// The ok pointer is optional. Callers that leave it out have to check the returned value itself,
// as requestFixturesHaveBuilders does with isObject().
Json::Value parse(const std::string& text, bool* ok = nullptr)
{
    Json::Value v;
    const bool parsed = Proto::json_from_string(text, v);
    if (ok)
        *ok = parsed;
    return v;
}

// Gives one text for comparing whole values. JsonCpp keeps object members sorted by name, so the
// key order of a fixture file does not matter, while differences of type do: null and [] print
// differently.
std::string canon(const Json::Value& v)
{
    return Proto::json_to_string(v);
}

// Sorted by name, so the rows made from this list come in the same order on each run. A folder
// without .json files gives an empty list, which the commands test notices because it needs at
// least one fixture per command.
QStringList fixtureNames()
{
    QStringList names;
    // Drops the five characters of ".json", so "bt_AddTask.file.json" becomes "bt_AddTask.file"
    // and the dot inside the name survives.
    for (const QString& file : QDir(kFixtures).entryList({ "*.json" }, QDir::Files, QDir::Name))
        names << file.chopped(5);
    return names;
}

// A file that cannot be opened gives a null value and no error of its own. JsonCpp answers
// isMember() on null with false, so requestBodies reports it as a fixture without a request. The
// file is read again on each call; nothing is cached between tests.
Json::Value fixture(const QString& name)
{
    QFile file(QString(kFixtures) + "/" + name + ".json");
    if (!file.open(QIODevice::ReadOnly))
        return Json::Value();
    return parse(file.readAll().toStdString());
}

// Every member of expected must be in actual with the same value; arrays match in
// length and element by element.
bool matches(const Json::Value& expected, const Json::Value& actual, const std::string& at, std::string& why)
{
    // The text names the place of the first difference found from the given starting name; an
    // empty text means a match. It is handed back through why because QVERIFY2 needs a message
    // that is still alive when the check fails.
    const QString m = RecordView::mismatch(expected, actual, QString::fromStdString(at));
    why = m.toStdString();
    return m.isEmpty();
}

// Wrong-typed stand-in for a value: text for containers, an object otherwise.
Json::Value wrongType(const Json::Value& v)
{
    // Chosen so that no ordinary conversion can rescue the value. Another scalar would not do for
    // a scalar: the edge rows show a userId of 1024 read as the text "1024" and an isFile of true
    // read as 1. A text in place of a container, or an object in place of a scalar, leaves no such
    // way out.
    if (v.isArray() || v.isObject())
        return Json::Value("bad");
    Json::Value o(Json::objectValue);
    o["bad"] = true;
    return o;
}

// Places in a reply where a value can be swapped: every top-level key and every key
// of the first object of each top-level array.
struct Slot {
    std::string key;
    std::string inner; // empty for a top-level key
};

// For {"fileNum": 2, "list": [{"id": 1}, {"id": 2}]} this gives fileNum, list and list[0].id. Only
// the first element is opened, so a key that occurs only in later entries gets no slot; a fixture
// should have its fullest entry first.
QList<Slot> slotsOf(const Json::Value& data)
{
    QList<Slot> out;
    // JsonCpp does not allow getMemberNames() on texts, numbers or arrays, so a reply whose data
    // is not an object gets no slots instead of an error.
    if (!data.isObject())
        return out;
    for (const std::string& key : data.getMemberNames()) {
        out.append({ key, {} });
        const Json::Value& v = data[key];
        if (v.isArray() && !v.empty() && v[0].isObject()) {
            for (const std::string& inner : v[0].getMemberNames())
                out.append({ key, inner });
        }
    }
    return out;
}

// Returns a reference into data, so assigning to it changes the reply in place. Use it only with
// slots taken from a value of the same shape: on a non-const Json::Value operator[] adds a key
// that is not there.
Json::Value& slotValue(Json::Value& data, const Slot& s)
{
    return s.inner.empty() ? data[s.key] : data[s.key][0][s.inner];
}

void removeSlot(Json::Value& data, const Slot& s)
{
    if (s.inner.empty())
        data.removeMember(s.key);
    else
        data[s.key][0].removeMember(s.inner);
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The class has no members, so tests share nothing but the static tables and the
// fixture files, and can be run singly or in any order.
class TestRecords2 : public QObject {
    Q_OBJECT

private slots:
    void requestBodies_data();
    void requestBodies();
    void requestFixturesHaveBuilders();
    void requestReadBack_data();
    void requestReadBack();
    void replies_data();
    void replies();
    void commands_data();
    void commands();
    void edgeReplies_data();
    void edgeReplies();
    void nullReadsAsMissing_data();
    void nullReadsAsMissing();
    void hostileReplies_data();
    void hostileReplies();
    void shareStamp_data();
    void shareStamp();
    void externalListingCommand_data();
    void externalListingCommand();
};

// The row carries the closure, not the finished body. The request is written inside the test
// function, where a failure is reported against its own row.
void TestRecords2::requestBodies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<BodyFn>("build");
    for (const auto& entry : requests())
        QTest::newRow(entry.first.c_str()) << QString::fromStdString(entry.first) << entry.second;
}

// The body a request writes equals the golden body of its fixture: same keys, same
// JSON types (an empty list is null), 64-bit values unchanged.
void TestRecords2::requestBodies()
{
    QFETCH(QString, name);
    QFETCH(BodyFn, build);
    const Json::Value golden = fixture(name);
    // Comes first so that an absent or unreadable fixture is reported by name, instead of as a
    // difference against null further down.
    QVERIFY2(golden.isMember("request"), qPrintable("no fixture request for " + name));
    bool parsed = false;
    const Json::Value written = parse(build(), &parsed);
    QVERIFY(parsed);
    QVERIFY(written.isObject());
    // Compares the canonical texts for full equality, not with matches(). A key that the record
    // writes but the golden body lacks must fail too, because extra keys would reach the device.
    QCOMPARE(QString::fromStdString(canon(written)), QString::fromStdString(canon(golden["request"])));
}

// A fixture's request is either built by a record here or sent as literal text.
void TestRecords2::requestFixturesHaveBuilders()
{
    // The opposite direction of requestBodies: that test fails for a builder without a fixture,
    // this one for a fixture request without a builder. Both are needed to keep the table and the
    // folder in step.
    for (const QString& name : fixtureNames()) {
        const Json::Value f = fixture(name);
        QVERIFY2(f.isObject(), qPrintable(name + " does not parse"));
        // Fixtures that hold only a reply have no "request" and are passed over, as are those
        // marked "literal". A missing "literal" counts as false, so leaving the mark out means
        // that a builder is required.
        if (!f.isMember("request") || f.get("literal", false).asBool())
            continue;
        QVERIFY2(requests().count(name.toStdString()) == 1, qPrintable(name + " has no request builder"));
    }
}

void TestRecords2::requestReadBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<BodyFn>("roundTrip");
    for (const auto& entry : readBacks())
        QTest::newRow(entry.first.c_str()) << QString::fromStdString(entry.first) << entry.second;
}

// Requests that read their keys back write the same body again.
void TestRecords2::requestReadBack()
{
    QFETCH(QString, name);
    QFETCH(BodyFn, roundTrip);
    // Ties each round trip to a request that also has a golden body. Without it, a record that
    // writes and reads the same wrong key would pass here and be checked nowhere else.
    QVERIFY(requests().count(name.toStdString()) == 1);
    QCOMPARE(QString::fromStdString(roundTrip()), QString());
}

// One row for each pair of fixture and record, tagged "name:record", because a reply may be
// expected through several response records. Two further tests reuse these rows, so a new fixture
// with an "expect" object is covered by them at once.
void TestRecords2::replies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("record");
    for (const QString& name : fixtureNames()) {
        const Json::Value f = fixture(name);
        // getMemberNames() returns its list by value, so the loop stays valid after the temporary
        // from get() is gone. The default empty object means that a fixture without "expect" adds
        // no rows.
        for (const std::string& record : f.get("expect", Json::Value(Json::objectValue)).getMemberNames())
            QTest::newRow(qPrintable(name + ":" + QString::fromStdString(record))) << name << QString::fromStdString(record);
    }
}

// Each fixture reply read by its response record gives the fields the fixture
// expects.
void TestRecords2::replies()
{
    QFETCH(QString, name);
    QFETCH(QString, record);
    // Uses find() so that a record name unknown to readers() fails with a readable message. The
    // other reply tests use at(), which would throw for the same name.
    const auto entry = readers().find(record.toStdString());
    QVERIFY2(entry != readers().end(), qPrintable("no reader for " + record));
    const Json::Value f = fixture(name);
    bool ok = false;
    // On a const value, JsonCpp's operator[] returns null for an absent key and adds nothing, so a
    // fixture without reply data is read as null.
    const Json::Value got = entry->second.read(f["reply"]["data"], ok);
    QVERIFY(ok);
    std::string why;
    // Only the fields listed in the fixture are compared, so a fixture may leave out what it does
    // not care about. Lists are stricter and must have the expected length.
    QVERIFY2(matches(f["expect"][record.toStdString()], got, record.toStdString(), why), why.c_str());
}

void TestRecords2::commands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QString>("expectedPath");
    const QString dev = "/device/directTransfer.json";
    const QString cloud = "/api/v2/tomcat/Drevanto/deviceShare/";
    // The expected command name doubles as the row's tag, and the constant's own name and path go
    // in as the actual values. A constant that was given a neighbour's name therefore fails under
    // the tag of the command it should carry.
    const auto row = [](const ZrCommand& c, const char* name, const QString& path) {
        QTest::newRow(name) << QString(c.name) << QString(c.path) << QString(name) << path;
    };
    using namespace ZrCommands;
    row(DeviceShareGetInfo, "deviceShareGetInfo", cloud + "getInfo");
    row(DeviceShareGetToken, "deviceShareGetToken", cloud + "getToken");
    row(DeviceShareReport, "deviceShareReport", cloud + "report");
    row(GetExterLinkResList, "getExterLinkResList", dev);
    row(GetLinkDirPath, "getLinkDirPath", dev);
    row(CreateExternalLink, "createExternalLink", dev);
    row(GetExternalLinkList, "getExternalLinkList", dev);
    row(DelExternalLink, "delExternalLink", dev);
    row(GetLabelList2, "getLabelList2", dev);
    row(FindLabel, "findLabel", dev);
    row(GetFilePathForLabel2, "getFilePathForLabel2", dev);
    row(FindLabelFile, "findLabelFile", dev);
    // The three calls that create, change and delete a label have paths of their own, while the
    // calls that attach or detach labels use the shared device path like the listings.
    row(CreateLabel, "createLabel", "/device/createLabel.json");
    row(UpdateLabel, "updateLabel", "/device/updateLabel.json");
    row(DeleteLabel, "deleteLabel", "/device/deleteLabel.json");
    row(RelateLabel3, "relateLabel3", dev);
    row(DelRelateLabel2, "delRelateLabel2", dev);
    row(GetDocForType, "getDocForType", dev);
    row(GetRecycleList, "getRecycleList", dev);
    row(OneKeyDelete, "oneKeyDelete", dev);
    row(RecoveryFiles, "recoveryFiles", dev);
    row(DeleteRecycleFile, "deleteRecycleFile", dev);
    // The command name ends in 2 but the path does not, so one cannot be derived from the other.
    row(MyLove2, "MyLove2", "/MyLove.json");
    row(CheckSafetyBox, "checkSafetyBox", dev);
    row(SetSafetyBoxPwd, "setSafetyBoxPwd", dev);
    row(CheckSafetyBoxPwd, "checkSafetyBoxPwd", dev);
    row(AddToSafetyBox, "addToSafetyBox", dev);
    row(RemoveFromSafetyBox, "removeFromSafetyBox", dev);
    row(MoveInSafetyBox, "moveInSafetyBox", dev);
    row(GetSafetyBoxList, "getSafetyBoxList", dev);
    row(GetSafetyBoxFileDirPath, "getSafetyBoxFileDirPath", dev);
    row(GetShareFile, "getShareFile", dev);
    row(GetUserShareFile, "getUserShareFile", dev);
    row(GetShareUserList, "getShareUserList", dev);
    row(GetUserShareFilesForDir, "getUserShareFilesForDir", dev);
    // requests() has no entry of this name, so a fixture file called after this command must leave
    // "request" out or mark it "literal", or requestFixturesHaveBuilders fails. The same goes for
    // GetExternalDevice2 below.
    row(GetShareUserAndGroupList, "getShareUserAndGroupList", dev);
    row(ShareFileToAll, "shareFileToAll", dev);
    // Sharing with chosen users goes to a path under /user/, unlike sharing with all and
    // cancelling a share, which use the shared device path.
    row(ShareFileToUsers, "shareFileToUsers", "/user/shareFileToUsers.json");
    row(ShareFileToCancel, "shareFileToCancel", dev);
    row(FindShareFile, "findShareFile", dev);
    row(FindFileForType, "findFileForType", dev);
    row(BtAddTask, "bt_AddTask", dev);
    row(BtOperateTask, "bt_OperateTask", dev);
    row(BtGetTaskList, "bt_GetTaskList", dev);
    row(BtGetTaskOrderInfo, "bt_GetTaskOrderInfo", dev);
    row(BtDeleteTask, "bt_DeleteTask", dev);
    row(BtGetTorrentDetails, "bt_GetTorrentDetails", dev);
    row(CreatePubGroup, "createPubGroup", dev);
    row(ModifyPubGroupName, "modifyPubGroupName", dev);
    row(DelPubGroup, "delPubGroup", dev);
    row(EditPubGroupMember, "editPubGroupMember", dev);
    row(DelPubGroupMember, "delPubGroupMember", dev);
    row(ExitPubGroup, "exitPubGroup", dev);
    row(ChangePubGroupOwner, "changePubGroupOwner", dev);
    row(GetPubGroupList, "getPubGroupList", dev);
    row(GetPubGroupMemList, "getPubGroupMemList", dev);
    row(GetPubGroupDetail, "getPubGroupDetail", dev);
    row(GetPubFileList, "getPubFileList", dev);
    row(ModifyPubDirOrFile, "modifyPubDirOrFile", dev);
    row(DeletePubDirOrFile, "deletePubDirOrFile", dev);
    row(MoviePubDirOrFile, "moviePubDirOrFile", dev);
    row(MovieFileToPub, "movieFileToPub", dev);
    row(CopyPeripheralToPub, "copyPeripheralToPub", dev);
    row(MovieFileToPerson, "movieFileToPerson", dev);
    row(PubCopyFileToPub, "pubCopyFileToPub", dev);
    row(CopyPubToPeripheral, "copyPubToPeripheral", dev);
    row(CopyFileLists, "copyFileLists", dev);
    row(CleanCopyFileLists, "cleanCopyFileLists", dev);
    row(CopyFileFailLists, "copyFileFailLists", dev);
    row(RetryCopyTask, "retryCopyTask", dev);
    row(DeleteCopyFailLists, "deleteCopyFailLists", dev);
    row(CopyFilesUserToUser, "copyFilesUserToUser", dev);
    row(GetExternalDevice2, "getExternalDevice2", dev);
    // This and the next two commands are all sent with a GetExternalFileReq body;
    // getExternalFileCmd picks the command by storage type, which externalListingCommand checks.
    row(GetUDiskPath, "getUDiskPath", dev);
    row(GetSDPath, "getSDPath", dev);
    row(GetSambPath, "getSambPath", dev);
    row(CopyPeripheralToDevice, "copyPeripheralToDevice", dev);
    row(CopyFromSamb, "copyFromSamb", dev);
    row(DeleteFile, "deleteFile", dev);
    row(CopyToSamb, "copyToSamb", dev);
    row(CopyDeviceToPeripheral, "copyDeviceToPeripheral", dev);
}

// Each constant names its command and path; every fixture of that command agrees.
void TestRecords2::commands()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, expectedName);
    QFETCH(QString, expectedPath);
    QCOMPARE(name, expectedName);
    QCOMPARE(path, expectedPath);
    int fixtures = 0;
    for (const QString& file : fixtureNames()) {
        const Json::Value f = fixture(file);
        // Fixtures are tied to a command by their "command" member and not by file name, so
        // several files, such as one per body variant, can count for the same command.
        if (f.get("command", "").asString() != name.toStdString())
            continue;
        ++fixtures;
        // A fixture of this command without a "path" yields an empty text and fails here, so the
        // path has to be stated in each one.
        QCOMPARE(QString::fromStdString(f.get("path", "").asString()), path);
    }
    // Makes a fixture compulsory for each command listed above. Adding a row to commands_data
    // without adding a fixture fails here.
    QVERIFY2(fixtures > 0, "no fixture for this command");
}

void TestRecords2::edgeReplies_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");
    // The expected return value of from(). All rows here expect true: these replies are unusual,
    // but they must be read and not refused.
    QTest::addColumn<bool>("ok");

    // Share links.
    const QByteArray linkDefaults = R"({"link": {"oid": -1, "createdDate": 0, "shareId": "", "userId": "", "extractedCode": true}})";
    // Null, a text and a number in place of the link object all give the same default link, with
    // oid -1 and extractedCode true, and the read succeeds. A caller therefore cannot take success
    // as proof that a link came back; the oid shows it.
    QTest::newRow("link info null") << "CreateExternalLinkResp" << QByteArray(R"({"extLinkInfo": null})") << linkDefaults << true;
    QTest::newRow("link info text") << "CreateExternalLinkResp" << QByteArray(R"({"extLinkInfo": "x"})") << linkDefaults << true;
    QTest::newRow("link info number") << "CreateExternalLinkResp" << QByteArray(R"({"extLinkInfo": 5})") << linkDefaults << true;
    // The numeric userId becomes a text, and one createTime fills both oid and createdDate. The
    // value 8589934592 is twice 2 to the power of 32, so a 32-bit step in between would leave 0.
    QTest::newRow("link user id as text") << "GetExternalLinkListResp"
                                          << QByteArray(R"({"linkList": [{"userId": 1024, "createTime": 8589934592}]})")
                                          << QByteArray(R"({"list": [{"userId": "1024", "oid": 8589934592, "createdDate": 8589934592}]})") << true;
    // The default is false for share info, while a link without data has extractedCode true. The
    // two records share the field name but not its default.
    QTest::newRow("share info without extractedCode") << "DeviceShareGetInfoResp" << QByteArray("{}")
                                                      << QByteArray(R"({"extractedCode": false})") << true;
    // 9007199254740993 is 2 to the power of 53 plus 1, the first whole number a double cannot
    // hold; a detour through double would give 9007199254740992. Negative ids have to survive
    // unchanged, and the absent publicType becomes 0 in this reader.
    QTest::newRow("link file negative label") << "GetExterLinkResListResp"
                                              << QByteArray(R"({"listPath": [{"labelId": -1, "groupId": -5, "id": 9007199254740993}]})")
                                              << QByteArray(R"({"list": [{"labelId": -1, "groupId": -5, "id": 9007199254740993, "publicType": 0}]})") << true;

    // Labels: "publicType" only from a JSON integer.
    const char* const publicTypeReaders[] = { "GetLabelFileListResp", "FindLabelFileResp", "GetSafetyBoxListResp" };
    // Seven inputs for each of three readers, 21 rows in all. Only the integers 2 and 0 are taken
    // over; the other five leave the field at 1. For a text of "2" the entry must stay in the list
    // with 1, which is why "publicType" is in the tolerated lists of these readers.
    const struct {
        const char* tag;
        const char* entry;
        int expected;
    } publicTypes[] = {
        { "int 2", R"({"publicType": 2})", 2 },
        { "int 0", R"({"publicType": 0})", 0 },
        { "text", R"({"publicType": "2"})", 1 },
        { "null", R"({"publicType": null})", 1 },
        { "missing", "{}", 1 },
        { "fraction", R"({"publicType": 2.5})", 1 },
        { "bool", R"({"publicType": true})", 1 },
    };
    for (const char* reader : publicTypeReaders) {
        for (const auto& p : publicTypes) {
            // Wraps the input in a one-entry list. For the "text" case the reply is {"listPath":
            // [{"publicType": "2"}]} and the expected dump {"list": [{"publicType": 1}]}.
            QTest::newRow(qPrintable(QString("%1 publicType %2").arg(reader, p.tag)))
                << reader << (QByteArray(R"({"listPath": [)") + p.entry + "]}")
                << QByteArray(R"({"list": [{"publicType": )") + QByteArray::number(p.expected) + "}]}" << true;
        }
    }
    // The same lastModified is given to two readers in this row and the next. The label reader
    // must set hasSection, the safe-box reader must not, although both return pages of the same
    // shape.
    QTest::newRow("label file keeps section") << "GetLabelFileListResp" << QByteArray(R"({"listPath": [{"lastModified": 1700000000000}]})")
                                              << QByteArray(R"({"list": [{"hasSection": true}]})") << true;
    QTest::newRow("safe box file has no section") << "GetSafetyBoxListResp" << QByteArray(R"({"listPath": [{"lastModified": 1700000000000}]})")
                                                  << QByteArray(R"({"list": [{"hasSection": false}]})") << true;
    // Elsewhere every key of the table overwrites its field, a missing one with 0.
    QTest::newRow("group file without publicType") << "GetPubFileListResp" << QByteArray(R"({"listPath": [{"groupId": -1}]})")
                                                   << QByteArray(R"({"list": [{"publicType": 0, "groupId": -1}]})") << true;
    // An empty object is a valid entry and stays in the list with defaults. Here publicType is 0,
    // not the 1 that the label and safe-box readers keep.
    QTest::newRow("share file without publicType") << "GetUserShareFileResp" << QByteArray(R"({"list": [{}]})")
                                                   << QByteArray(R"({"list": [{"publicType": 0}]})") << true;
    // An absent list and an absent counter are no errors: the list is empty, totalPages is 0, and
    // the keys that did arrive are still read.
    QTest::newRow("label list without Labels") << "GetLabelListResp" << QByteArray(R"({"labelNum": 4, "pageNo": 2})")
                                               << QByteArray(R"({"labelNum": 4, "totalPages": 0, "pageNo": 2, "list": []})") << true;

    // Recycle bin: deleteTime only there.
    QTest::newRow("recycle without deleteTime") << "GetRecycleListResp" << QByteArray(R"({"listPath": [{"name": "a.txt"}]})")
                                                << QByteArray(R"({"list": [{"deleteTime": 0, "hasSection": true}]})") << true;
    QTest::newRow("document never reads deleteTime") << "GetDocForTypeResp" << QByteArray(R"({"listPath": [{"deleteTime": 5}]})")
                                                     << QByteArray(R"({"list": [{"deleteTime": 0}]})") << true;

    // User shares.
    QTest::newRow("later duplicate user wins") << "GetShareFileResp"
                                               << QByteArray(R"({"fileList": [{"ower": "a"}], "userList": [{"accessId": "a", "markName": "old"}, {"accessId": "a", "markName": "new", "headImg": "h"}]})")
                                               << QByteArray(R"({"fileList": [{"userName": "new", "userHead": "h"}]})") << true;
    QTest::newRow("share user without shareNum") << "GetShareUserListResp" << QByteArray(R"({"list": [{"accessId": "a"}]})")
                                                 << QByteArray(R"({"list": [{"accessId": "a", "shareNum": 0}]})") << true;
    // Two kinds of faulty group are told apart: "members" of the wrong type drops group 1
    // altogether, while group 2 without the key stays with no members. The read itself succeeds in
    // both cases.
    QTest::newRow("members not a list") << "GetShareUserAndGroupListResp"
                                        << QByteArray(R"({"groupList": [{"gId": 1, "members": "a"}, {"gId": 2}]})")
                                        << QByteArray(R"({"groupList": [{"gId": 2, "members": []}]})") << true;
    // A single element that is not an id, the {} between "a" and "b", costs group 1 as a whole and
    // not just that member. Group 2 is unaffected, so the loss stays within one entry of the list.
    QTest::newRow("one odd member") << "GetShareUserAndGroupListResp"
                                    << QByteArray(R"({"userList": [{"accessId": "a"}, {"accessId": "b"}],
                                                     "groupList": [{"gId": 1, "members": ["a", {}, "b"]},
                                                                   {"gId": 2, "members": ["b"]}]})")
                                    << QByteArray(R"({"groupList": [{"gId": 2, "members": [{"accessId": "b"}]}]})")
                                    << true;

    // Device-run downloads.
    QTest::newRow("task isFile number") << "BTGetTaskListResp" << QByteArray(R"({"list": [{"isFile": 1}, {}]})")
                                        << QByteArray(R"({"list": [{"isFile": 1}, {"isFile": 0}]})") << true;
    QTest::newRow("task isFile boolean") << "BTGetTaskListResp" << QByteArray(R"({"list": [{"isFile": true}]})")
                                         << QByteArray(R"({"list": [{"isFile": 1}]})") << true;

    // Public groups.
    QTest::newRow("detail nested") << "GetPubGroupDetailResp" << QByteArray(R"({"group": {"id": 3, "name": "x"}})")
                                   << QByteArray(R"({"group": {"gId": 0, "gName": ""}})") << true;
    // Success with groupId 0: whoever needs the new group's id has to check the value as well as
    // the result of the read.
    QTest::newRow("create without groupId") << "CreatePubGroupResp" << QByteArray("{}") << QByteArray(R"({"groupId": 0})") << true;
    QTest::newRow("group without memberAuthority") << "GetPubGroupListResp" << QByteArray(R"({"listPath": [{"id": 4}]})")
                                                   << QByteArray(R"({"list": [{"gId": 4, "memberAuthority": 0}]})") << true;

    // Copy tasks: any failed task marks the batch, whatever comes after it.
    const auto copyRow = [](const char* tag, const char* list, bool isError) {
        // list is raw JSON put into the reply as it stands, so a row can also pass null. fileNum
        // is always 3 and expected back, which shows that the counters are read whatever the list
        // holds.
        QTest::newRow(tag) << "CopyFileListsResp" << (QByteArray(R"({"fileNum": 3, "listPath": )") + list + "}")
                           << (QByteArray(R"({"fileNum": 3, "isError": )") + (isError ? "true" : "false") + "}") << true;
    };
    // This row catches a flag that is overwritten for each task: the failure, status 2, comes
    // first and a status of 1 follows, so keeping only the last task's state would give false. The
    // next row has the same two tasks in the other order.
    copyRow("copy failure then success", R"([{"operationType": 0, "status": 2}, {"operationType": 0, "status": 1}])", true);
    copyRow("copy success then failure", R"([{"operationType": 0, "status": 1}, {"operationType": 0, "status": 2}])", true);
    copyRow("copy failure among many", R"([{"operationType": 2, "status": 1}, {"operationType": 3, "status": 2}, {"operationType": 0, "status": 0}])", true);
    // Status 2 counts with operationType 0 and 3 in the rows above but not with 1. Since this is
    // the only task in the list, nothing else could set the flag.
    copyRow("copy kind 1 failure ignored", R"([{"operationType": 1, "status": 2}])", false);
    copyRow("copy all running", R"([{"operationType": 0, "status": 1}, {"status": 0}])", false);
    copyRow("copy empty list", "[]", false);
    // A null list is read like an empty one: no failed task and no failed read.
    copyRow("copy null list", "null", false);
    QTest::newRow("copy fail without num and type") << "CopyFileFailListsResp" << QByteArray(R"({"listPath": [{"name": "a"}]})")
                                                    << QByteArray(R"({"list": [{"num": 0, "type": 0, "name": "a"}]})") << true;

    // External storage.
    QTest::newRow("usb entry without isFile") << "GetExternalFileResp" << QByteArray(R"({"listPath": [{"name": "a.jpg"}]})")
                                              << QByteArray(R"({"list": [{"isFile": false, "isImport": 0, "type": 5}]})") << true;
    QTest::newRow("delete results shorter") << "UsbDeleteFileResp" << QByteArray(R"({"deleteFiles": [{"isDelete": 1}]})")
                                            << QByteArray(R"({"deleteFiles": [1]})") << true;
    // A false exteralDevice does not blank the presence flags: UStatus stays true, and the absent
    // SDStatus becomes false.
    QTest::newRow("presence without right") << "GetExternalDeviceResp" << QByteArray(R"({"UStatus": true, "exteralDevice": false})")
                                            << QByteArray(R"({"UStatus": true, "SDStatus": false, "exteralDevice": false})") << true;
}

// Replies at the edges of the rules: what a reader keeps, defaults and overwrites.
void TestRecords2::edgeReplies()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    QFETCH(bool, ok);
    bool parsed = false;
    // Both texts of a row are checked for valid JSON before use. A typing slip in a literal then
    // fails here instead of being mistaken for a reader's behaviour.
    const Json::Value value = parse(data.toStdString(), &parsed);
    QVERIFY(parsed);
    const Json::Value want = parse(expected.toStdString(), &parsed);
    QVERIFY(parsed);
    // Starts at the opposite of the expected result, so the comparison below can only pass if the
    // reader really wrote its answer.
    bool readOk = !ok;
    const Json::Value got = readers().at(record.toStdString()).read(value, readOk);
    QCOMPARE(readOk, ok);
    std::string why;
    // Rows state only the fields they are about; the others in the dump are not compared. Lists
    // must still match in length, which is how a row shows that an entry was dropped.
    QVERIFY2(matches(want, got, record.toStdString(), why), why.c_str());
}

void TestRecords2::nullReadsAsMissing_data()
{
    replies_data();
}

// In every fixture reply, a key set to null reads exactly like the key removed, at
// the top level and inside list entries.
void TestRecords2::nullReadsAsMissing()
{
    QFETCH(QString, name);
    QFETCH(QString, record);
    // Holding a reference is fine because the table in readers() is static and never changes after
    // it is built.
    const ReaderEntry& entry = readers().at(record.toStdString());
    const Json::Value data = fixture(name)["reply"]["data"];
    for (const Slot& s : slotsOf(data)) {
        Json::Value nulled = data;
        slotValue(nulled, s) = Json::Value();
        // Copied again from the untouched reply, so that the two versions differ from it in one
        // slot only and do not build on each other.
        Json::Value removed = data;
        removeSlot(removed, s);
        bool okNull = false;
        bool okRemoved = false;
        const Json::Value a = entry.read(nulled, okNull);
        const Json::Value b = entry.read(removed, okRemoved);
        const QString where = QString::fromStdString(s.key + (s.inner.empty() ? "" : "[0]." + s.inner));
        // Both reads must succeed as well as agree. An absent or null key is thus never a reason
        // to refuse a fixture reply or to drop an entry on one side only.
        QVERIFY2(okNull && okRemoved, qPrintable(where));
        // Compares the whole dumps and not a subset, so a null that disturbs some other field is
        // noticed as well.
        QVERIFY2(canon(a) == canon(b), qPrintable(where));
    }
}

void TestRecords2::hostileReplies_data()
{
    replies_data();
}

// A value of the wrong type at the top level fails the read (or is not read at
// all); inside a list entry it leaves that entry out and the rest reads (or is
// not read at all); an entry that is not an object is left out; a reply that is
// not an object fails every reader that reads something; nothing throws.
void TestRecords2::hostileReplies()
{
    QFETCH(QString, name);
    QFETCH(QString, record);
    const ReaderEntry& entry = readers().at(record.toStdString());
    const Json::Value data = fixture(name)["reply"]["data"];
    bool ok = false;
    // The result for the unchanged reply is the yardstick below: a dump equal to it after a change
    // means that the changed key is not read by this record.
    const Json::Value clean = entry.read(data, ok);
    QVERIFY(ok);
    for (const Slot& s : slotsOf(data)) {
        Json::Value bad = data;
        slotValue(bad, s) = wrongType(slotValue(bad, s));
        const Json::Value got = entry.read(bad, ok);
        const QString where = QString::fromStdString(s.key + (s.inner.empty() ? "" : "[0]." + s.inner));
        const QString key = QString::fromStdString(s.inner.empty() ? s.key : s.inner);
        // Tolerated keys are matched by bare name, so an entry covers that name both at the top
        // level and inside list entries. For these only success is required; the resulting values
        // are checked in the edge rows.
        if (entry.tolerated.contains(key)) {
            QVERIFY2(ok, qPrintable(where + " is tolerated"));
        } else if (s.inner.empty()) {
            // Two outcomes are accepted: the read failed, or it gave the same dump as before.
            // Success with a different dump would mean that a wrong value was quietly taken as
            // something else.
            QVERIFY2(!ok || canon(got) == canon(clean), qPrintable(where + " was read without failing"));
        } else {
            Json::Value without = data;
            // Builds the reply that dropping the entry should amount to. With entries A and B and
            // a bad value in A, the read must give either A and B, if the key is not read, or B
            // alone. The counters stay as sent in both versions, so a reader must not recompute
            // them from the list.
            without[s.key].removeIndex(0, nullptr);
            bool okWithout = false;
            const Json::Value rest = entry.read(without, okWithout);
            QVERIFY2(ok && okWithout, qPrintable(where + " failed more than its entry"));
            QVERIFY2(canon(got) == canon(clean) || canon(got) == canon(rest),
                     qPrintable(where + " was read without leaving its entry out"));
        }
    }
    // Elements that are not objects are left out.
    for (const std::string& key : data.getMemberNames()) {
        if (entry.readsNothing)
            break;
        // Only lists of objects qualify. In a list of plain values a 7 might be a proper element,
        // so leaving it out could not be demanded.
        if (!data[key].isArray() || data[key].empty() || !data[key][0].isObject())
            continue;
        Json::Value bad = data;
        bad[key].append(7);
        const Json::Value got = entry.read(bad, ok);
        // The 7 was added at the end, so the entries before it keep their places and the dump must
        // equal the one of the unchanged reply.
        QVERIFY2(ok && canon(got) == canon(clean), key.c_str());
    }
    for (const char* text : { "[]", "\"text\"", "7", "true" }) {
        entry.read(parse(text), ok);
        // Success and readsNothing must agree in both directions. A reader that accepts these
        // values has to be marked, and a marked one that begins to refuse them fails here. The
        // dump is ignored; only the result counts.
        QVERIFY2(ok == entry.readsNothing, text);
    }
}

void TestRecords2::shareStamp_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shareId");
    QTest::addColumn<QString>("code");
    QTest::newRow("through a share link") << 1 << "s-1" << "ab12";
    QTest::newRow("own device") << 0 << "" << "";
}

// Files of a link page go the way the page came: a share link's stamp is copied into
// every file, the session's own device leaves kind 0 and empty texts.
void TestRecords2::shareStamp()
{
    QFETCH(int, kind);
    QFETCH(QString, shareId);
    QFETCH(QString, code);
    GetExterLinkResListResp page(1, "ok");
    // The stamp has to be set before from(), because the files are created while the page is read
    // and take it over at that point. For kind 0 setShare is not called at all, so that row checks
    // the defaults of an unstamped page.
    if (kind != 0)
        page.setShare(kind, shareId.toStdString(), code.toStdString());
    // The second entry has no isFile, so the loop below covers a sparse entry as well as a fuller
    // one; both must carry the stamp.
    QVERIFY(page.from(R"({"totalNum": 2, "listPath": [{"id": 1, "name": "a.jpg", "isFile": true}, {"id": 2, "name": "d"}]})"));
    QCOMPARE(page.list.size(), 2);
    for (const ZrFileInfo& f : page.list) {
        QCOMPARE(f.mode, kind);
        QCOMPARE(f.shareId, shareId);
        QCOMPARE(f.extractedCode, code);
    }
    // code and message come from the constructor here. Reading the data must leave them as they
    // were, since they belong to the surrounding reply and not to the page.
    QCOMPARE(page.code, 1);
    QCOMPARE(page.message, std::string("ok"));
}

void TestRecords2::externalListingCommand_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("command");
    // Types 1, 2 and 3 have their own command. The values 0, 4 and -1 must fall back to the USB
    // listing, so the mapping has an answer for numbers outside its range as well.
    QTest::newRow("none") << 0 << "getUDiskPath";
    QTest::newRow("usb") << 1 << "getUDiskPath";
    QTest::newRow("sd") << 2 << "getSDPath";
    QTest::newRow("samba") << 3 << "getSambPath";
    QTest::newRow("unknown") << 4 << "getUDiskPath";
    QTest::newRow("negative") << -1 << "getUDiskPath";
}

void TestRecords2::externalListingCommand()
{
    QFETCH(int, type);
    QFETCH(QString, command);
    QCOMPARE(QString::fromStdString(GetExternalFileReq::getExternalFileCmd(type)), command);
}

// Creates a QCoreApplication without a GUI, so the test runs on machines with no display. The moc
// include must follow because Q_OBJECT is used in a source file: the generated code needs the
// class definition above it.
QTEST_GUILESS_MAIN(TestRecords2)
#include "tst_records2.moc"
