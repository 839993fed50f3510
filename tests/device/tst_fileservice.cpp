// The device file service over every one of its commands, against the test
// device server: what each request method sends (command, path, body), what
// its result signal carries, and which methods refuse while the session is
// offline.

#include "devicesession.h"
#include "devicesimfixture.h"
#include "queuedspy.h"

#include "storages/zandorildevice.h"
#include "utils/zrhandles.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

#include <functional>
#include <vector>

namespace {

using Call = std::function<bool(ZandorilDevice&, ZR_HANDLE)>;

// One request method: how to call it, what must reach the device and what
// must come back. echo lists the result's arguments other than the handle and
// the answer, in signal order; answerAt is the answer's position (0 for the
// share changes, whose result carries the code and message themselves).
struct Row {
    // The tag Qt Test prints for the row, also matched as text in requestSignalOf for two rows, so
    // renaming "getLinkDirPath" or "deleteCopyFailLists" means changing that function too. A
    // method with several rows gets a suffix, as in "getFilelist page 0" and "getFilelist page
    // 60".
    const char* name;
    // Runs the method on the shared device with the given handle. The returned bool is the
    // method's own answer to whether it took the request, except in rows wrapped by returnsTrue.
    Call call;
    // Keys the scripted reply and filters the recorded requests. Rows may share a command, as the
    // USB disk and "no kind" rows share getUDiskPath, because init() clears both before each row.
    const char* command;
    // Compared as an exact string. A row names its own path where the command does not use the
    // common one, as MyLove2 does with /MyLove.json.
    const char* path;
    // The expected JSON text. It is parsed before the comparison, so key order and the line breaks
    // inside the raw strings do not count, while the set of keys, the values and the order inside
    // arrays do.
    const char* body;
    // The bare signal name, without parameters. It has to start with one letter that can be
    // dropped, since requestSignalOf cuts the first character to find the matching request signal.
    const char* result;
    // The type stored in each entry selects the comparison in sameValue, so enums, maps and typed
    // lists go in through QVariant::fromValue or v(), while string literals, bools and numbers can
    // be written plainly.
    QVariantList echo;
    // Counted over all signal arguments with the handle at 0. For searchFilelist the echoes "cat"
    // and true sit at 1 and 2 and the answer at 3; for fileMove the answer is at 1 and the echoed
    // map follows it at 2.
    int answerAt;
    // True when the method must return false offline. It has to be false for rows built with
    // returnsTrue, as their call can never report a refusal.
    bool gated;
};

// Many commands share this one path, so a recorded request is looked up by its command and not by
// where it went.
const char* const kDevicePath = "/device/directTransfer.json";

// Ids above 2^32, so that a 32-bit field anywhere on the way shows.
const qint64 kA = 5000000001LL;
// Cut to 32 bits this would arrive as 5000000002 - 4294967296 = 705032706, which matches no id in
// the table, so the body or echo comparison fails.
const qint64 kB = 5000000002LL;
// Differs from both file ids, so a method that swaps the target folder and the file puts the wrong
// number under a key and fails the body comparison.
const qint64 kDir = 5000000100LL;
// Fields the device reads as 32-bit integers carry ids that fit them; one that
// does not fit is refused (the command tests of each group show that).
const qint64 kNarrowDir = 70000;
// Differs from kNarrowDir for the btAddTask row that sends both: fileId must be 70001 and
// saveDirId 70000, so swapped arguments show.
const qint64 kNarrowFile = 70001;

// Rows 3 and 1 of a list: the ids go out in row order, kA first.
const QMap<int, qint64> kSelection {{3, kB}, {1, kA}};

// Builds the target folder for the three rows whose method takes a ZrFolderInfo: fileCopy,
// fileMove and createFolder. All three pass disk type 0 and leave the group at 0. fileCopy
// overrides the id with kNarrowDir, because saveDirId is one of the narrow fields there; the other
// two expect the default kDir in targetId or parentId.
ZrFolderInfo folder(int diskType, qint64 fid = kDir, qint64 groupId = 0)
{
    ZrFolderInfo f;
    f.fid = fid;
    f.diskType = diskType;
    // The same serial that the rows write out by hand, so the three bodies expect
    // "diskSerial":"S1".
    f.serialNo = QStringLiteral("S1");
    // None of the three bodies contains this path; a method that sent it along would fail the
    // comparison of the whole object.
    f.filePath = QStringLiteral("/storage/usb/in");
    f.groupId = groupId;
    return f;
}

// Stores the map under its own meta type, which sameValue needs to pick the map branch. The fixed
// parameter type also lets a row write a braced map, as in v({{0, kA}}).
QVariant v(const QMap<int, qint64>& m) { return QVariant::fromValue(m); }

// Adapts a call whose return value says nothing about acceptance to the bool that Call promises.
// The true it yields means only that the call came back, so for these rows the proof that
// something was sent comes from the recorded request or the result signal.
template <typename T> Call returnsTrue(T call)
{
    // Captures the callable by value: the returned Call lives on in the static table long after
    // the temporary passed in is gone.
    return [call](ZandorilDevice& d, ZR_HANDLE h) {
        call(d, h);
        return true;
    };
}

// Builds the whole table in one positional initialiser, so each entry must keep the field order of
// Row. The const char* fields point to string literals and stay valid for the whole run; anything
// built at run time, such as a QString's data, would dangle there. To cover a new method add an
// entry here; both tests pick it up through table().
std::vector<Row> rows()
{
    using D = ZandorilDevice;
    // Captured by value in the lambdas that use it, as this local ends with rows() while the calls
    // run later. The bodies expect both paths in this order.
    const QStringList names {QStringLiteral("/storage/usb/a.jpg"), QStringLiteral("/storage/usb/b")};
    // Type first, then id: the first entry must come out as resType 2 with resId 5000000100. The
    // body comparison also fixes the order of the two entries, since JSON arrays compare in order.
    const ExtlinkResouces resources {ExtlinkResouce(2, kDir), ExtlinkResouce(1, kA)};
    // Some rows pin down paging. getExtlinkList gets offset 120 with page size 60 and expects
    // pageNo 3 (120 / 60 + 1); getExterLinkResList gets offset 59 and expects 1, so the division
    // rounds down; getLinkDirPath gets offset 60 and expects 2. The group lists differ:
    // getPubGroupMemList expects offset 60 beside pageNo 1. The two media bodies are ordinary
    // literals and not raw ones, because a raw string would leave their \x escapes as plain text.
    return {
        // Browsing, listing and search.
        {"getDisklist", [](D& d, ZR_HANDLE h) { return d.getDisklist(h); }, "getDiskListInfo", kDevicePath,
            R"({"requestType":1})", "rDisklist", {}, 1, false},
        {"getSambDisks", [](D& d, ZR_HANDLE h) { return d.getSambDisks(h); }, "getSambDisks", kDevicePath, "{}",
            "rSambDisks", {}, 1, false},
        {"getOutsideDir", [](D& d, ZR_HANDLE h) { return d.getOutsideDir(h, "/storage/usb"); }, "getOutsideDir",
            kDevicePath, R"({"pathName":"/storage/usb"})", "rOutsideDir", {}, 1, false},
        {"getExternalDevice", returnsTrue([](D& d, ZR_HANDLE h) { d.getExternalDevice(h); }), "getExternalDevice2",
            kDevicePath, "{}", "rGetExternalDevice", {}, 1, false},
        {"getExternalPath SD card",
            [](D& d, ZR_HANDLE h) { return d.getExternalPath(h, Common::ET_SD, "/storage/sd/a", 2, 60); }, "getSDPath",
            kDevicePath, R"({"pageNo":2,"pathName":"/storage/sd/a"})", "rExternalPath",
            {QVariant::fromValue(Common::ET_SD), "/storage/sd/a"}, 3, false},
        {"getExternalPath Samba",
            [](D& d, ZR_HANDLE h) { return d.getExternalPath(h, Common::ET_Samba, "/storage/samba", 1, 60); },
            "getSambPath", kDevicePath, R"({"pageNo":1,"pathName":"/storage/samba"})", "rExternalPath",
            {QVariant::fromValue(Common::ET_Samba), "/storage/samba"}, 3, false},
        {"getExternalPath USB disk",
            [](D& d, ZR_HANDLE h) { return d.getExternalPath(h, Common::ET_UDisk, "/storage/usb", 1, 60); },
            "getUDiskPath", kDevicePath, R"({"pageNo":1,"pathName":"/storage/usb"})", "rExternalPath",
            {QVariant::fromValue(Common::ET_UDisk), "/storage/usb"}, 3, false},
        {"getExternalPath no kind",
            [](D& d, ZR_HANDLE h) { return d.getExternalPath(h, Common::ET_None, "/storage/usb", 1, 60); },
            "getUDiskPath", kDevicePath, R"({"pageNo":1,"pathName":"/storage/usb"})", "rExternalPath",
            {QVariant::fromValue(Common::ET_None), "/storage/usb"}, 3, false},
        {"getFileDirPath", [](D& d, ZR_HANDLE h) { return d.getFileDirPath(h, "S1", kA, true, false); },
            "getFileDirPath", kDevicePath, R"({"diskSerial":"S1","fileId":5000000001,"isSafeBox":true,"samba":false})",
            "rFileDirPath", {}, 1, false},
        {"getSambDirPath", [](D& d, ZR_HANDLE h) { return d.getSambDirPath(h, "/storage/samba/x"); }, "getSambPath",
            kDevicePath, R"({"pageNo":1,"pageSize":50,"pathName":"/storage/samba/x","isDir":true})", "rSambDirPath", {},
            1, false},
        {"getFilelist page 0", [](D& d, ZR_HANDLE h) { return d.getFilelist(h, "S1", kDir, 0, 60, true, 1); },
            "getDirPath", kDevicePath,
            R"({"diskSerial":"S1","fileId":5000000100,"offset":0,"pageSize":60,"isSort":true,"condition":1,
             "isSafetyBox":false,"samba":false})",
            "rFilelist", {}, 1, false},
        {"getFilelist page 60", [](D& d, ZR_HANDLE h) { return d.getFilelist(h, "S1", kDir, 60, 60, false, 0); },
            "getDirPath", kDevicePath,
            R"({"diskSerial":"S1","fileId":5000000100,"offset":60,"pageSize":60,"isSort":false,"condition":0,
             "isSafetyBox":false,"samba":false})",
            "rFilelist", {}, 1, false},
        {"searchFilelist", [](D& d, ZR_HANDLE h) { return d.searchFilelist(h, "S1", kDir, "cat", true, 2, 40); },
            "findFile2", kDevicePath,
            R"({"diskSerial":"S1","dirId":5000000100,"isSafetyBox":true,"keyValue":"cat","type":1,"pageNo":2,
             "pageSize":40})",
            "rSearchFilelist", {"cat", true}, 3, false},
        {"getMediaFilelist", [](D& d, ZR_HANDLE h) { return d.getMediaFilelist(h, Common::FT_Image, 3, 60, 2, true); },
            "getFileFromClassForDate3", kDevicePath,
            "{\"className\":\"\xe5\x9b\xbe\xe7\x89\x87\",\"offset\":3,\"dateType\":2,\"isSort\":true,\"condition\":0,"
            "\"pageSize\":60}",
            "rMediaFilelist", {}, 1, false},
        {"searchMediaFilelist",
            [](D& d, ZR_HANDLE h) { return d.searchMediaFilelist(h, Common::FT_Video, "trip", 1, 60); },
            "findFileForType", kDevicePath,
            "{\"isSafetyBox\":false,\"keyValue\":\"trip\",\"findType\":1,\"type\":\"\xe8\xa7\x86\xe9\xa2\x91\","
            "\"pageNo\":1,\"pageSize\":60}",
            "rSearchMediaFilelist", {QVariant::fromValue(Common::FT_Video), "trip"}, 3, false},
        {"searchCollectFilelist", [](D& d, ZR_HANDLE h) { return d.searchCollectFilelist(h, "x", 1, 60); },
            "findCollectFile", kDevicePath,
            R"({"diskSerial":"","dirId":0,"isSafetyBox":false,"keyValue":"x","type":1,"pageNo":1,"pageSize":60})",
            "rSearchCollectFilelist", {"x"}, 2, false},
        {"getDocFilelist", [](D& d, ZR_HANDLE h) { return d.getDocFilelist(h, Common::DT_PDF, 1, 60, 1, false); },
            "getDocForType", kDevicePath, R"({"docType":"PDF","pageNo":1,"pageSize":60,"dateType":1,"isSort":false})",
            "rDocFilelist", {QVariant::fromValue(Common::DT_PDF)}, 2, false},
        {"searchDocFilelist", [](D& d, ZR_HANDLE h) { return d.searchDocFilelist(h, "tax", 2, 60); }, "findDocFile",
            kDevicePath,
            R"({"diskSerial":"","dirId":0,"isSafetyBox":false,"keyValue":"tax","type":1,"pageNo":2,"pageSize":60})",
            "rSearchDocFilelist", {"tax"}, 2, false},

        // File operations.
        {"fileCopy device to folder",
            returnsTrue([](D& d, ZR_HANDLE h) { d.fileCopy(h, 0, folder(0, kNarrowDir), 0, kSelection, {}); }),
            "copyFilesUserToUser", kDevicePath,
            R"({"saveDirId":70000,"diskSerial":"S1","ids":[5000000001,5000000002]})", "rFileCopy", {}, 1, false},
        {"fileMove to folder", returnsTrue([](D& d, ZR_HANDLE h) {
             // A single entry on purpose of the check: the body names one movieFileId, and
             // sendsEachCommand accepts exactly one request. The row shares movieFiles with
             // fileMoveToSafeBox2 and is told apart by isSafeBox, false here.
             d.fileMove(h, folder(0), {{0, kA}});
         }),
            "movieFiles", kDevicePath,
            R"({"diskSerial":"S1","movieFileId":5000000001,"targetId":5000000100,"isSafeBox":false})", "rFileMove",
            {v({{0, kA}})}, 1, false},
        {"createFolder on a disk", returnsTrue([](D& d, ZR_HANDLE h) { d.createFolder(h, folder(0), "New"); }),
            "createDir", kDevicePath,
            R"({"dirName":"New","parentId":5000000100,"diskSerial":"S1","isSafeBox":false,"backNewName":false})",
            "rCreateFolder", {}, 1, false},
        {"dirRename", [](D& d, ZR_HANDLE h) { return d.dirRename(h, kA, "Trips", true); }, "modifyDir", kDevicePath,
            R"({"fileId":5000000001,"newName":"Trips"})", "rDirRename", {kA, "Trips", true}, 4, false},
        {"fileRename", [](D& d, ZR_HANDLE h) { return d.fileRename(h, kA, "b.txt", false); }, "modifyFile2",
            kDevicePath, R"({"fileId":5000000001,"newFileName":"b.txt","isSafeBox":false})", "rFileRename",
            {kA, "b.txt", false}, 4, false},
        {"newFolder", [](D& d, ZR_HANDLE h) { return d.newFolder(h, "S1", kDir, "Box", true); }, "createDir",
            kDevicePath,
            R"({"dirName":"Box","parentId":5000000100,"diskSerial":"S1","isSafeBox":true,"backNewName":false})",
            "rNewFolder", {kDir, "Box", true}, 4, true},
        {"fileDelete", [](D& d, ZR_HANDLE h) { return d.fileDelete(h, kSelection, true); }, "deleteDirOrFile",
            kDevicePath, R"({"fileIds":[5000000001,5000000002],"isForce":true})", "rFileDelete", {v(kSelection)}, 2,
            true},
        {"fileCollect", [](D& d, ZR_HANDLE h) { return d.fileCollect(h, kSelection, true); }, "MyLove2", "/MyLove.json",
            R"({"fileIds":[5000000001,5000000002],"isCollect":true})", "rFileCollect", {v(kSelection), true}, 3, true},

        // Recycle bin and labels.
        {"getRecycleFilelist", [](D& d, ZR_HANDLE h) { return d.getRecycleFilelist(h, 2, 60); }, "getRecycleList",
            kDevicePath, R"({"pageNo":2,"pageSize":60})", "rRecycleFilelist", {}, 1, false},
        {"recycleClear", [](D& d, ZR_HANDLE h) { return d.recycleClear(h); }, "oneKeyDelete", kDevicePath, "{}",
            "rRecycleClear", {}, 1, true},
        {"recycleRestoreFile", [](D& d, ZR_HANDLE h) { return d.recycleRestoreFile(h, kSelection); }, "recoveryFiles",
            kDevicePath, R"({"fileIds":[5000000001,5000000002]})", "rRecycleRestoreFile", {v(kSelection)}, 2, true},
        {"recycleDeleteFile", [](D& d, ZR_HANDLE h) { return d.recycleDeleteFile(h, kSelection); }, "deleteRecycleFile",
            kDevicePath, R"({"fileIds":[5000000001,5000000002]})", "rRecycleDeleteFile", {v(kSelection)}, 2, true},
        {"getLabellist", [](D& d, ZR_HANDLE h) { return d.getLabellist(h, 1, 60); }, "getLabelList2", kDevicePath,
            R"({"pageNo":1,"pageSize":60})", "rLabelList", {}, 1, false},
        {"getLabelFilelist", [](D& d, ZR_HANDLE h) { return d.getLabelFilelist(h, kB, 1, 60); }, "getFilePathForLabel2",
            kDevicePath, R"({"labelId":5000000002,"pageNo":1,"pageSize":60})", "rLabelFilelist", {kB}, 2, false},
        {"getLabelFilelist2", [](D& d, ZR_HANDLE h) { return d.getLabelFilelist2(h, kB, kDir, 1, 60); },
            "getFilePathForLabel2", kDevicePath, R"({"labelId":5000000002,"pageNo":1,"pageSize":60})",
            "rLabelFilelist2", {kB, kDir, qint64(1), qint64(60)}, 5, false},
        {"searchLabellist", [](D& d, ZR_HANDLE h) { return d.searchLabellist(h, "sea", 1, 60); }, "findLabel",
            kDevicePath, R"({"keyValue":"sea","pageNo":1,"pageSize":60})", "rSearchLabellist", {"sea"}, 2, false},
        {"searchLabelFilelist", [](D& d, ZR_HANDLE h) { return d.searchLabelFilelist(h, kB, "sea", 1, 60); },
            "findLabelFile", kDevicePath, R"({"labelId":5000000002,"keyValue":"sea","pageNo":1,"pageSize":60})",
            "rSearchLabelFilelist", {kB, "sea"}, 3, false},
        {"labelCreate", [](D& d, ZR_HANDLE h) { return d.labelCreate(h, "Sea"); }, "createLabel",
            "/device/createLabel.json", R"({"name":"Sea","photoId":0})", "rLabelCreate", {"Sea"}, 2, true},
        {"labelRename", [](D& d, ZR_HANDLE h) { return d.labelRename(h, kB, "Ocean"); }, "updateLabel",
            "/device/updateLabel.json", R"({"labelId":5000000002,"newName":"Ocean","photoId":0})", "rLabelRename",
            {kB, "Ocean"}, 3, true},
        {"labelDelete", [](D& d, ZR_HANDLE h) { return d.labelDelete(h, kSelection); }, "deleteLabel",
            "/device/deleteLabel.json", R"({"labelIds":[5000000001,5000000002]})", "rLabelDelete", {v(kSelection)}, 2,
            true},
        {"labelRelate",
            [](D& d, ZR_HANDLE h) {
                // Two ids on each side show that both lists go out whole, in order and in one
                // request. The labels are a QList<int>, hence the small numbers and the separate
                // list type in the echo.
                return d.labelRelate(h, kSelection, {7, 9});
            },
            "relateLabel3", kDevicePath, R"({"fileIds":[5000000001,5000000002],"labelIds":[7,9]})", "rLabelRelate",
            {v(kSelection), QVariant::fromValue(QList<int> {7, 9})}, 3, true},
        {"delLabelRelate", [](D& d, ZR_HANDLE h) { return d.delLabelRelate(h, kSelection, kB); }, "delRelateLabel2",
            kDevicePath, R"({"fileIds":[5000000001,5000000002],"labelId":5000000002})", "rDelLabelRelate",
            {v(kSelection), kB}, 3, true},

        // External storage.
        {"sambCopyToDisk", [names](D& d, ZR_HANDLE h) { return d.sambCopyToDisk(h, kDir, "SMB1", names); },
            "copyFromSamb", kDevicePath,
            R"({"saveDirId":5000000100,"diskSerial":"SMB1","fileNames":["/storage/usb/a.jpg","/storage/usb/b"]})",
            "rSambCopyToDisk", {kDir, "SMB1", QVariant::fromValue(names)}, 4, true},
        {"usbCopyToDisk", [names](D& d, ZR_HANDLE h) { return d.usbCopyToDisk(h, kDir, "USB1", names); },
            "copyPeripheralToDevice", kDevicePath,
            R"({"saveDirId":5000000100,"diskSerial":"USB1","fileNames":["/storage/usb/a.jpg","/storage/usb/b"]})",
            "rUsbCopyToDisk", {kDir, "USB1", QVariant::fromValue(names)}, 4, true},
        {"usbDelteFile", [names](D& d, ZR_HANDLE h) { return d.usbDelteFile(h, names); }, "deleteFile", kDevicePath,
            R"({"fileNames":["/storage/usb/a.jpg","/storage/usb/b"]})", "rUsbDelteFile", {QVariant::fromValue(names)},
            2, true},
        {"diskCopyToUsb", [](D& d, ZR_HANDLE h) { return d.diskCopyToUsb(h, "/storage/usb", kSelection); },
            "copyDeviceToPeripheral", kDevicePath, R"({"path":"/storage/usb","ids":[5000000001,5000000002]})",
            "rDiskCopyToUsb", {"/storage/usb", v(kSelection)}, 3, false},
        {"diskCopyToSamb", [](D& d, ZR_HANDLE h) { return d.diskCopyToSamb(h, "SMB1", "/storage/samba", kSelection); },
            "copyToSamb", kDevicePath, R"({"diskSerial":"SMB1","path":"/storage/samba","ids":[5000000001,5000000002]})",
            "rDiskCopyToSamb", {"SMB1", "/storage/samba", v(kSelection)}, 4, false},
        {"copyFilesUserToUser",
            [](D& d, ZR_HANDLE h) { return d.copyFilesUserToUser(h, "S1", kNarrowDir, kSelection); },
            "copyFilesUserToUser", kDevicePath,
            R"({"saveDirId":70000,"diskSerial":"S1","ids":[5000000001,5000000002]})", "rCopyFilesUserToUser",
            {"S1", kNarrowDir, v(kSelection)}, 4, false},

        // Safe box.
        {"fileMoveToSafeBox", [](D& d, ZR_HANDLE h) { return d.fileMoveToSafeBox(h, kSelection); }, "addToSafetyBox",
            kDevicePath, R"({"fileIds":[5000000001,5000000002]})", "rFileMoveToSafeBox", {v(kSelection)}, 2, true},
        {"fileMoveToSafeBox2",
            [](D& d, ZR_HANDLE h) {
                // One entry again, for a body with a single movieFileId. Its key 4 never appears
                // in the body but must come back in the echoed map. This is also the row whose
                // answer message is "ok" and not the scripted "done".
                return d.fileMoveToSafeBox2(h, "S1", {{4, kB}}, kDir);
            },
            "movieFiles", kDevicePath,
            R"({"diskSerial":"S1","movieFileId":5000000002,"targetId":5000000100,"isSafeBox":true})",
            "rFileMoveToSafeBox2", {"S1", v({{4, kB}}), kDir}, 4, true},
        {"setSafetyBoxPwd", [](D& d, ZR_HANDLE h) { return d.setSafetyBoxPwd(h, "", "ABC", 0); }, "setSafetyBoxPwd",
            kDevicePath, R"({"old":"","pwd":"ABC","type":0})", "rSetSafetyBoxPwd", {"", "ABC", 0}, 4, true},
        {"removeFromSafetyBox", [](D& d, ZR_HANDLE h) { return d.removeFromSafetyBox(h, kDir, "S1", kSelection); },
            "removeFromSafetyBox", kDevicePath,
            R"({"fileIds":[5000000001,5000000002],"dirId":5000000100,"diskSerial":"S1"})", "rRemoveFromSafetyBox",
            {kDir, "S1", v(kSelection)}, 4, true},
        {"moveInSafetyBox", [](D& d, ZR_HANDLE h) { return d.moveInSafetyBox(h, kDir, "S1", kA); }, "moveInSafetyBox",
            kDevicePath, R"({"targetId":5000000100,"diskSerial":"S1","movieFileId":5000000001})", "rMoveInSafetyBox",
            {kDir, "S1", kA}, 4, true},
        {"checkSafetyBoxPwd", [](D& d, ZR_HANDLE h) { return d.checkSafetyBoxPwd(h, "ABC"); }, "checkSafetyBoxPwd",
            kDevicePath, R"({"pwd":"ABC"})", "rCheckSafetyBoxPwd", {"ABC"}, 2, true},
        {"checkSafetyBox", [](D& d, ZR_HANDLE h) { return d.checkSafetyBox(h); }, "checkSafetyBox", kDevicePath, "{}",
            "rCheckSafetyBox", {}, 1, true},
        {"getSafetyBoxList", [](D& d, ZR_HANDLE h) { return d.getSafetyBoxList(h, kDir, 2, 1, 60); },
            "getSafetyBoxList", kDevicePath,
            R"({"fileId":5000000100,"fileType":2,"fileNameSortType":0,"fileTimeSortType":0,"pageNo":1,"pageSize":60})",
            "rGetSafetyBoxList", {kDir, 2, qint64(1), qint64(60)}, 5, true},
        {"getSafetyBoxFileDirPath", [](D& d, ZR_HANDLE h) { return d.getSafetyBoxFileDirPath(h, kDir, "S1", 1, 60); },
            "getSafetyBoxFileDirPath", kDevicePath,
            R"({"fileId":5000000100,"diskSerial":"S1","pageNo":1,"pageSize":60})", "rGetSafetyBoxFileDirPath",
            {kDir, "S1", qint64(1), qint64(60)}, 5, true},
        {"searchSafetyBoxFile", [](D& d, ZR_HANDLE h) { return d.searchSafetyBoxFile(h, kDir, "S1", "tax", 1, 60); },
            "findFile2", kDevicePath,
            R"({"diskSerial":"S1","dirId":5000000100,"isSafetyBox":true,"keyValue":"tax","type":1,"pageNo":1,
             "pageSize":60})",
            "rSearchSafetyBoxFile", {kDir, "S1", "tax"}, 4, true},

        // Share links.
        {"fileCreateExtlink", [resources](D& d, ZR_HANDLE h) { return d.fileCreateExtlink(h, "T", "ab12", resources); },
            "createExternalLink", kDevicePath,
            R"({"title":"T","extractedCode":"ab12","resouces":[{"resType":2,"resId":5000000100},
             {"resType":1,"resId":5000000001}]})",
            "rFileCreateExtlink", {}, 1, true},
        {"getExtlinkList", [](D& d, ZR_HANDLE h) { return d.getExtlinkList(h, 120, 60, true, 1, 2); },
            "getExternalLinkList", kDevicePath, R"({"pageNo":3,"pageSize":60})", "rGetExtlinkList", {}, 1, true},
        {"getExterLinkResList",
            [](D& d, ZR_HANDLE h) { return d.getExterLinkResList(h, NetworkShare(1), 59, 60, true, 2, "sh1"); },
            "getExterLinkResList", kDevicePath, R"({"shareId":"sh1","pageNo":1,"pageSize":60})", "rGetExterLinkResList",
            {}, 1, true},
        {"getLinkDirPath",
            [](D& d, ZR_HANDLE h) { return d.getLinkDirPath(h, NetworkShare(1), 60, 60, false, 0, kDir); },
            "getLinkDirPath", kDevicePath, R"({"fileId":5000000100,"pageNo":2,"pageSize":60})", "rGetExterLinkResList",
            {}, 1, true},
        {"delExternalLink", [](D& d, ZR_HANDLE h) { return d.delExternalLink(h, {kA}); }, "delExternalLink",
            kDevicePath, R"({"exterLinkIds":[5000000001]})", "rDelExternalLink", {}, 1, true},

        // User shares.
        {"getShareFile", returnsTrue([](D& d, ZR_HANDLE h) { d.getShareFile(h, 2, 5, true); }), "getShareFile",
            kDevicePath, R"({"pageNo":2,"fileType":2,"condition":5,"isSort":true})", "rGetShareFile", {}, 1, false},
        {"getUserShareFile", returnsTrue([](D& d, ZR_HANDLE h) { d.getUserShareFile(h, 1, 3, false, "acc-2"); }),
            "getUserShareFile", kDevicePath,
            R"({"pageNo":1,"accessId":"acc-2","fileType":2,"condition":3,"isSort":false})", "rGetUserShareFile", {}, 1,
            false},
        {"getShareUserList", returnsTrue([](D& d, ZR_HANDLE h) { d.getShareUserList(h, 1, 7); }), "getShareUserList",
            kDevicePath, R"({"pageNo":1,"fileType":7})", "rGetShareUserList", {}, 1, false},
        {"getUserShareFilesForDir",
            returnsTrue([](D& d, ZR_HANDLE h) { d.getUserShareFilesForDir(h, 1, 40, kNarrowDir); }),
            "getUserShareFilesForDir", kDevicePath, R"({"pageNo":1,"pageSize":40,"fileId":70000,"fileType":2})",
            "rGetUserShareFilesForDir", {}, 1, false},
        {"getShareUserAndGroupList", returnsTrue([](D& d, ZR_HANDLE h) { d.getShareUserAndGroupList(h); }),
            "getShareUserAndGroupList", kDevicePath, "{}", "rGetShareUserAndGroupList", {}, 1, false},
        {"shareFileToAll", returnsTrue([](D& d, ZR_HANDLE h) { d.shareFileToAll(h, {kA}); }), "shareFileToAll",
            kDevicePath, R"({"fileIds":[5000000001]})", "rShareFileToAll", {}, 0, false},
        {"shareFileToUsers", returnsTrue([](D& d, ZR_HANDLE h) {
             // The body expects fileType 2 although this call passes no such value, so the method
             // has to add it itself. With answerAt 0 the result is just handle, code and message.
             d.shareFileToUsers(h, {kA}, {"u1", "u2"});
         }),
            "shareFileToUsers", "/user/shareFileToUsers.json",
            R"({"fileIds":[5000000001],"accessIds":["u1","u2"],"fileType":2})", "rShareFileToUsers", {}, 0, false},
        {"shareFileToCancel", returnsTrue([](D& d, ZR_HANDLE h) { d.shareFileToCancel(h, {kA}); }), "shareFileToCancel",
            kDevicePath, R"({"fileIds":[5000000001]})", "rShareFileToCancel", {}, 0, false},
        {"findShareFile", returnsTrue([](D& d, ZR_HANDLE h) { d.findShareFile(h, "cat", 2); }), "findShareFile",
            kDevicePath, R"({"pageNo":2,"keyValue":"cat","fileType":2})", "rFindShareFile", {}, 1, false},

        // Downloads the device runs.
        {"btAddTask to a folder",
            returnsTrue([](D& d, ZR_HANDLE h) { d.btAddTask(h, "", kNarrowFile, "S1", kNarrowDir, ""); }),
            "bt_AddTask", kDevicePath, R"({"fileId":70001,"diskSerial":"S1","saveDirId":70000,"isExternal":false})",
            "rBtAddTask", {}, 1, false},
        {"btAddTask to storage",
            returnsTrue([](D& d, ZR_HANDLE h) { d.btAddTask(h, "magnet:x", kA, "S1", kDir, "/storage/usb"); }),
            "bt_AddTask", kDevicePath, R"({"resource":"magnet:x","externalPath":"/storage/usb","isExternal":true})",
            "rBtAddTask", {}, 1, false},
        {"btOperateTask", returnsTrue([](D& d, ZR_HANDLE h) { d.btOperateTask(h, 2, 1, "d1", true); }),
            "bt_OperateTask", kDevicePath, R"({"operate":2,"vType":1,"downId":"d1","isDeleteFile":true})",
            "rBtOperateTask", {}, 1, false},
        {"btGetTaskList finished", returnsTrue([](D& d, ZR_HANDLE h) { d.btGetTaskList(h, 2, 3, 50); }),
            "bt_GetTaskList", kDevicePath, R"({"vType":2,"pageNo":3,"pageSize":50})", "rBtGetTaskList", {}, 1, false},
        {"btGetTaskOrderInfo", returnsTrue([](D& d, ZR_HANDLE h) { d.btGetTaskOrderInfo(h, "d1"); }),
            "bt_GetTaskOrderInfo", kDevicePath, R"({"downId":"d1"})", "rBtGetTaskOrderInfo", {}, 1, false},
        {"btDeleteTask", returnsTrue([](D& d, ZR_HANDLE h) {
             // Here downId is an array of ids, whereas btOperateTask and btGetTaskOrderInfo send a
             // single string under the same key.
             d.btDeleteTask(h, {"d1", "d2"}, false);
         }),
            "bt_DeleteTask", kDevicePath, R"({"downId":["d1","d2"],"isDeleteFile":false})", "rBtDeleteTask", {}, 1,
            false},
        {"btGetTorrentDetails", returnsTrue([](D& d, ZR_HANDLE h) { d.btGetTorrentDetails(h, "d1"); }),
            "bt_GetTorrentDetails", kDevicePath, R"({"downId":"d1"})", "rBtGetTorrentDetails", {}, 1, false},

        // Public groups.
        {"createPubGroup", returnsTrue([](D& d, ZR_HANDLE h) { d.createPubGroup(h, "Family", "S1"); }),
            "createPubGroup", kDevicePath, R"({"name":"Family","diskSerial":"S1"})", "rCreatePubGroup", {}, 1, false},
        {"modifyPubGroupName", returnsTrue([](D& d, ZR_HANDLE h) { d.modifyPubGroupName(h, 4, "Kin"); }),
            "modifyPubGroupName", kDevicePath, R"({"gName":"Kin","gId":4})", "rModifyPubGroupName", {"Kin"}, 1, false},
        {"delPubGroup", returnsTrue([](D& d, ZR_HANDLE h) {
             // Several groups go out as the array gIds. Commands on one group use gId, as in
             // modifyPubGroupName, or groupId, as in getPubGroupDetail, so the key cannot be
             // carried over from one command to the next.
             d.delPubGroup(h, {4, 5});
         }),
            "delPubGroup", kDevicePath, R"({"gIds":[4,5]})", "rDelPubGroup", {}, 1, false},
        {"editPubGroupMember", returnsTrue([](D& d, ZR_HANDLE h) { d.editPubGroupMember(h, 4, 2, {"u1"}); }),
            "editPubGroupMember", kDevicePath, R"({"memberAuth":2,"gId":4,"accessIds":["u1"]})", "rEditPubGroupMember",
            {2}, 1, false},
        {"delPubGroupMember", returnsTrue([](D& d, ZR_HANDLE h) { d.delPubGroupMember(h, 4, {"u1"}); }),
            "delPubGroupMember", kDevicePath, R"({"gId":4,"accessIds":["u1"]})", "rDelPubGroupMember", {}, 1, false},
        {"exitPubGroup", returnsTrue([](D& d, ZR_HANDLE h) { d.exitPubGroup(h, 4, "u1"); }), "exitPubGroup",
            kDevicePath, R"({"gId":4,"accessId":"u1"})", "rExitPubGroup", {}, 1, false},
        {"changePubGroupOwner", returnsTrue([](D& d, ZR_HANDLE h) { d.changePubGroupOwner(h, 4, "u1", "u2"); }),
            "changePubGroupOwner", kDevicePath, R"({"gId":4,"fromUser":"u1","toUser":"u2"})", "rChangePubGroupOwner",
            {}, 1, false},
        {"getPubGroupList", returnsTrue([](D& d, ZR_HANDLE h) { d.getPubGroupList(h, 0, 60, false, 0, 0); }),
            "getPubGroupList", kDevicePath,
            R"({"offset":0,"pageNo":1,"pageSize":60,"isSort":false,"condition":0,"queryType":0})", "rGetPubGroupList",
            {}, 1, false},
        {"getPubGroupMemList", returnsTrue([](D& d, ZR_HANDLE h) { d.getPubGroupMemList(h, 60, 60, 1, 4); }),
            "getPubGroupMemList", kDevicePath, R"({"offset":60,"pageNo":1,"pageSize":60,"type":1,"groupId":4})",
            "rGetPubGroupMemList", {}, 1, false},
        {"getPubFileList",
            returnsTrue([](D& d, ZR_HANDLE h) { d.getPubFileList(h, 0, 60, true, 1, 4, kNarrowDir, true, "x"); }),
            "getPubFileList", kDevicePath,
            R"({"groupId":4,"fileId":70000,"keyValue":"x","offset":0,"pageSize":60,"isSort":true,"isDir":true,
             "condition":1})",
            "rGetPubFileList", {}, 1, false},
        {"createPubDir",
            returnsTrue([](D& d, ZR_HANDLE h) { d.createPubDir(h, 4, kNarrowDir, "Album", "S1", true); }),
            "createPubDir", kDevicePath,
            R"({"groupId":4,"parentId":70000,"dirName":"Album","diskSerial":"S1","backNewName":true})",
            "rCreatePubDir", {}, 1, false},
        {"modifyPubDirOrFile",
            returnsTrue([](D& d, ZR_HANDLE h) { d.modifyPubDirOrFile(h, 4, kNarrowFile, "n.txt"); }),
            "modifyPubDirOrFile", kDevicePath, R"({"groupId":4,"fileId":70001,"newFileName":"n.txt"})",
            "rModifyPubDirOrFile", {"n.txt"}, 1, false},
        {"deletePubDirOrFile", returnsTrue([](D& d, ZR_HANDLE h) {
             // Both ids travel in one request as fileIds. moviePubDirOrFile below takes a list as
             // well, but its body holds a single movieFileId, which is why that row passes one id
             // only.
             d.deletePubDirOrFile(h, 4, {kA, kB});
         }),
            "deletePubDirOrFile", kDevicePath, R"({"groupId":4,"fileIds":[5000000001,5000000002]})",
            "rDeletePubDirOrFile", {}, 1, false},
        {"moviePubDirOrFile", returnsTrue([](D& d, ZR_HANDLE h) { d.moviePubDirOrFile(h, 4, kDir, {kA}); }),
            "moviePubDirOrFile", kDevicePath, R"({"groupId":4,"movieFileId":5000000001,"targetId":5000000100})",
            "rMoviePubDirOrFile", {QVariant::fromValue(QList<qint64> {kA})}, 1, false},
        {"movieFileToPub", returnsTrue([](D& d, ZR_HANDLE h) { d.movieFileToPub(h, 4, kDir, 1, {kA}); }),
            "movieFileToPub", kDevicePath,
            R"({"groupId":4,"targetId":5000000100,"actionType":1,"movieFileIds":[5000000001]})", "rMovieFileToPub", {},
            1, false},
        {"copyPeripheralToPub",
            returnsTrue([names](D& d, ZR_HANDLE h) { d.copyPeripheralToPub(h, 4, kDir, "USB1", names, false); }),
            "copyPeripheralToPub", kDevicePath,
            R"({"groupId":4,"saveDirId":5000000100,"diskSerial":"USB1","isSamba":false,
             "fileNames":["/storage/usb/a.jpg","/storage/usb/b"]})",
            "rCopyPeripheralToPub", {}, 1, false},
        {"movieFileToPerson", returnsTrue([](D& d, ZR_HANDLE h) { d.movieFileToPerson(h, kDir, "S1", {kA}); }),
            "movieFileToPerson", kDevicePath,
            R"({"groupId":0,"targetId":5000000100,"diskSerial":"S1","movieFileIds":[5000000001]})",
            "rMovieFileToPerson", {}, 1, false},
        {"createPubDirs", returnsTrue([](D& d, ZR_HANDLE h) {
             // The parent is the wide kDir here, while createPubDir uses kNarrowDir for its
             // parentId. The names must arrive in the order given, and no backNewName is expected.
             d.createPubDirs(h, 4, kDir, "S1", {"a", "b"});
         }),
            "createPubDirs", kDevicePath,
            R"({"groupId":4,"parentId":5000000100,"diskSerial":"S1","folderNames":["a","b"]})", "rCreatePubDirs", {}, 1,
            false},
        {"pubCopyFileToPub", returnsTrue([](D& d, ZR_HANDLE h) { d.pubCopyFileToPub(h, kDir, "S1", 5, {kA}); }),
            "pubCopyFileToPub", kDevicePath,
            R"({"groupId":0,"targetId":5000000100,"diskSerial":"S1","targetGroupId":5,"movieFileIds":[5000000001]})",
            "rPubCopyFileToPub", {}, 1, false},
        {"getPubGroupDetail", returnsTrue([](D& d, ZR_HANDLE h) { d.getPubGroupDetail(h, 4); }), "getPubGroupDetail",
            kDevicePath, R"({"groupId":4})", "rGetPubGroupDetail", {}, 1, false},

        // Copy tasks the device runs.
        {"copyFileLists", returnsTrue([](D& d, ZR_HANDLE h) { d.copyFileLists(h, 1, 1); }), "copyFileLists",
            kDevicePath, R"({"pageNo":1,"pageSize":1})", "rCopyFileLists", {}, 1, false},
        {"cleanCopyFileLists", returnsTrue([](D& d, ZR_HANDLE h) { d.cleanCopyFileLists(h, 0); }), "cleanCopyFileLists",
            kDevicePath, R"({"operationType":0})", "rCleanCopyFileLists", {}, 1, false},
        {"copyFileFailLists", returnsTrue([](D& d, ZR_HANDLE h) { d.copyFileFailLists(h, 2, 20); }),
            "copyFileFailLists", kDevicePath, R"({"pageNo":2,"pageSize":20})", "rCopyFileFailLists", {}, 1, false},
        {"retryCopyTask", returnsTrue([](D& d, ZR_HANDLE h) { d.retryCopyTask(h, kSelection); }), "retryCopyTask",
            kDevicePath, R"({"curOperIds":[5000000001,5000000002]})", "rRetryCopyTask", {v(kSelection)}, 1, false},
        {"deleteCopyFailLists", returnsTrue([](D& d, ZR_HANDLE h) { d.deleteCopyFailLists(h, kSelection); }),
            "deleteCopyFailLists", kDevicePath, R"({"curOperIds":[5000000001,5000000002]})", "rRetryCopyTask",
            {v(kSelection)}, 1, false},
    };
}

// The one table behind both tests. The data function hands out indexes into it and the test
// functions look them up again, so all of them must see the same, unchanging order.
const std::vector<Row>& table()
{
    // Built on the first call and kept until the program ends, so the Row references taken by the
    // tests stay valid; being const, the vector cannot reallocate under them.
    static const std::vector<Row> t = rows();
    return t;
}

// The answer inside a result: every answer record derives from APIBase alone,
// so the base sits at the start of the stored value.
const APIBase& answerOf(const QVariant& value) { return *static_cast<const APIBase*>(value.constData()); }

// Compares an expected echo with the argument the signal delivered, choosing the comparison by the
// type of want. The order matters: the last line turns both sides into numbers, and a text such as
// "cat" converts to 0, so strings that reached it would all look equal. A new echo type that is
// not a plain number needs its own branch above that line.
bool sameValue(const QVariant& want, const QVariant& got)
{
    // If the signal delivered another type, value() gives an empty map, which differs from the
    // wanted one because no row expects an empty map.
    if (want.userType() == qMetaTypeId<QMap<int, qint64>>())
        return got.value<QMap<int, qint64>>() == want.value<QMap<int, qint64>>();
    // Used by labelRelate for its label ids. QList<int> and QList<qint64> are separate meta types,
    // so each has its own branch.
    if (want.userType() == qMetaTypeId<QList<int>>())
        return got.value<QList<int>>() == want.value<QList<int>>();
    // Used by moviePubDirOrFile, whose echoed file ids need the full 64 bits.
    if (want.userType() == qMetaTypeId<QList<qint64>>())
        return got.value<QList<qint64>>() == want.value<QList<qint64>>();
    // Takes the list whether the signal declares it as QList<QString> or as QStringList: the first
    // is unpacked under its own meta type, anything else goes through toStringList().
    if (want.userType() == QMetaType::QStringList)
        return (got.userType() == qMetaTypeId<QList<QString>>() ? got.value<QList<QString>>() : got.toStringList())
            == want.toStringList();
    // The type check has to come before the casts, as reading the stored bytes is valid only when
    // both sides hold the same enum. It also makes a bare int with the right number fail. The read
    // relies on these enums being stored in the size of an int.
    if (want.userType() == qMetaTypeId<Common::ExternalType>() || want.userType() == qMetaTypeId<Common::FileType>()
        || want.userType() == qMetaTypeId<Common::DocType>())
        return got.userType() == want.userType()
            && *static_cast<const int*>(got.constData()) == *static_cast<const int*>(want.constData());
    // String literals in a row's echo become QString, so they end up here. Only the text is
    // compared, not the type of the delivered argument.
    if (want.type() == QVariant::String)
        return got.toString() == want.toString();
    // The type is checked as well, because toBool() turns any non-zero number into true and an int
    // argument would otherwise pass for a flag.
    if (want.type() == QVariant::Bool)
        return got.userType() == QMetaType::Bool && got.toBool() == want.toBool();
    // What remains are numbers. Widening both to 64 bits lets a wanted int 2 match whichever
    // integer type the signal uses, while an id cut to 32 bits on its way back still differs:
    // 705032705 against 5000000001.
    return got.toLongLong() == want.toLongLong();
}

// The request signal of a row: s + the stem of its result, but for the two
// commands that answer on another command's result signal.
QMetaMethod requestSignalOf(const ZandorilDevice& device, const Row& r)
{
    // For example "rFileDelete" loses its first letter and becomes "sFileDelete".
    QByteArray name = QByteArray("s") + QByteArray(r.result).mid(1);
    // This row's result is rGetExterLinkResList, so the rule above would yield the request signal
    // of getExterLinkResList. Watching that one offline would count 0 whatever getLinkDirPath did,
    // and the gate check would prove nothing.
    if (QByteArray(r.name) == "getLinkDirPath")
        name = "sGetLinkDirPath";
    else if (QByteArray(r.name) == "deleteCopyFailLists")
        name = "sDeleteCopyFailLists";
    // Searches by name alone, inherited methods included, and returns the first signal that fits.
    // The type test skips a slot or invokable of the same name.
    const QMetaObject* meta = device.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == name)
            return meta->method(i);
    // An invalid method makes the QSignalSpy built from it invalid, so offlineGate fails at its
    // isValid() check and does not mistake a misspelt name for a signal that was never emitted.
    return QMetaMethod();
}

// Used on both the recorded and the expected body. Text that is not a JSON object gives an empty
// object, the same as "{}", so a row's body must be valid JSON to check anything. Ids near 5 *
// 10^9 compare exactly even if held as doubles, which represent whole numbers up to 2^53.
QJsonObject parse(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

} // namespace

// Runs every row of the table twice: online, where the scripted reply must come back through the
// result signal, and offline, where the row must be refused or end in a network error. One server,
// one session and one device serve all rows, so a row depends on init() and cleanup() to undo what
// the row before it left behind.
class TestFileService : public QObject {
    Q_OBJECT

private slots:
    // Qt Test skips all rows if this fails, so they can take a connected session and a ready
    // device for granted.
    void initTestCase();
    // Called before every data row, not just once for each test function.
    void init();
    // Also called when a row stops early at a failed check.
    void cleanup();
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_device.reset(); }

    void sendsEachCommand_data();
    void sendsEachCommand();
    // Shares the rows, so a method added to the table is checked offline as well, and its gated
    // flag has to be right.
    void offlineGate_data() { sendsEachCommand_data(); }
    void offlineGate();

private:
    // Members are destroyed in reverse order, so the server, declared first, outlasts the session
    // connected to it and the device that uses the session.
    DeviceSimFixture m_sim;
    // The device gets a raw pointer to this session, so it must outlive the device. The tests
    // switch it online and offline directly.
    DeviceSession m_session;
    // Created in initTestCase and released in cleanupTestCase, ahead of the other two members.
    // Both tests reuse the same instance for all rows.
    std::unique_ptr<ZandorilDevice> m_device;
};

// The steps build on each other: the server must run before the session can connect to it, and the
// device is initialised with the connected session. A failed check returns at once, so later steps
// never run on a half-built setup.
void TestFileService::initTestCase()
{
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    QVERIFY(m_session.connect(m_sim));
    // Handed to the smart pointer before init() is tried, so the device is released even if that
    // check fails.
    m_device.reset(new ZandorilDevice());
    QVERIFY(m_device->init(&m_session, nullptr));
    m_device->setWakeupWaitMs(0);
}

void TestFileService::init()
{
    // Drops the reply scripted by the row before, so each online row is answered only by its own
    // script and offline rows have none.
    QVERIFY(m_sim.clearFaults());
    // Both tests count requests by command: exactly one online, none offline. Without this,
    // "getFilelist page 60" would also count the getDirPath request of "getFilelist page 0".
    QVERIFY(m_sim.clearRequests());
    m_session.setOnline(true);
}

// Checks in offlineGate return early on failure, so going back online is done here and not at the
// end of that test. It also covers the last row, after which no init() follows.
void TestFileService::cleanup() { m_session.setOnline(true); }

// Passes only the index of each Row. A Row holds a std::function and is no registered meta type,
// so it could not be a column itself; the index leads back to the same entry through table().
void TestFileService::sendsEachCommand_data()
{
    // Name and type must match the QFETCH(int, row) in both tests.
    QTest::addColumn<int>("row");
    const std::vector<Row>& t = table();
    for (int i = 0; i < int(t.size()); ++i)
        QTest::newRow(t[size_t(i)].name) << i;
}

// Follows one request all the way round: script the reply, call the method, wait for the result,
// then check what the server recorded and what the signal carried. The request is read after the
// result has arrived, so it needs no wait of its own.
void TestFileService::sendsEachCommand()
{
    QFETCH(int, row);
    const Row& r = table()[size_t(row)];
    // Every command is answered as scripted here: what the device does with it
    // is the business of the file-operation tests.
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode(r.command, 1, -1, QStringLiteral("done"))));
    // Connected before the call, so the result cannot slip by unseen.
    QueuedSpy result(m_device.get(), r.result);
    // Catches a misspelt result name in the table right here and prints it, ahead of a wait that
    // could only time out.
    QVERIFY2(result.isValid(), r.result);
    // Serves purely as a recognisable value: the result must bring the same handle back, which
    // ties it to this call.
    const ZR_HANDLE handle = reinterpret_cast<ZR_HANDLE>(this);

    QVERIFY(r.call(*m_device, handle));

    // Keeps the event loop running until the result is delivered; a plain comparison straight
    // after the call would find nothing yet.
    QTRY_COMPARE(result.count(), 1);
    const QJsonArray sent = m_sim.requests(r.command);
    // Exactly one: a request that was repeated or split into several would fail here even if its
    // body were right.
    QCOMPARE(sent.size(), 1);
    // The recorded entry keeps the body as a string of JSON text inside the object, hence the
    // second parse below.
    const QJsonObject request = sent.first().toObject();
    QCOMPARE(request.value("path").toString(), QString::fromLatin1(r.path));
    QCOMPARE(parse(request.value("body").toString().toUtf8()), parse(r.body));

    const QVariantList args = result.first();
    QCOMPARE(args.first().value<ZR_HANDLE>(), handle);
    // The handle and the answer make 2 and the echoes come on top: searchFilelist has 2 + 2 = 4
    // arguments. Share changes carry handle, code and message, so shareFileToAll has 3. The check
    // also guards the at() calls below, which must not go past the end of the list.
    QCOMPARE(args.size(), r.echo.size() + (r.answerAt > 0 ? 2 : 3));
    if (r.answerAt > 0) {
        // Refers to the value stored inside args, so args has to stay alive and unchanged while
        // answer is in use.
        const APIBase& answer = answerOf(args.at(r.answerAt));
        QCOMPARE(answer.code, 1);
        // A run of moves into the safe box answers with its own "ok".
        QCOMPARE(QString::fromStdString(answer.message),
            QString::fromLatin1(QByteArray(r.result) == "rFileMoveToSafeBox2" ? "ok" : "done"));
    } else {
        // Here the scripted code and message are arguments of their own, right behind the handle.
        QCOMPARE(args.at(1).toInt(), 1);
        QCOMPARE(args.at(2).toString(), QStringLiteral("done"));
    }
    // Leaves just the echoes. Dropping the handle moves everything down by one, hence answerAt -
    // 1: for searchFilelist {"cat", true, answer} loses index 2, for fileMove {answer, map} loses
    // index 0. Share changes drop code and message instead.
    QVariantList echoed = args.mid(1);
    if (r.answerAt > 0)
        echoed.removeAt(r.answerAt - 1);
    else
        echoed = echoed.mid(2);
    // The size check above ensures that echoed has as many entries as r.echo. The index in the
    // failure text counts from 0 and leaves out the handle and the answer.
    for (int i = 0; i < r.echo.size(); ++i)
        QVERIFY2(sameValue(r.echo.at(i), echoed.at(i)), qPrintable(QStringLiteral("echoed argument %1").arg(i)));
}

// Offline, the gated methods refuse at once and send nothing; the others send
// and their result reports the network error.
void TestFileService::offlineGate()
{
    QFETCH(int, row);
    const Row& r = table()[size_t(row)];
    // Set before the call, as the gate is decided by the session's state at that moment. No reply
    // is scripted, since none of these rows may reach the server.
    m_session.setOnline(false);
    QueuedSpy result(m_device.get(), r.result);
    // Watches the step before the network: the request signal is emitted inside the call, so the
    // count is final as soon as the method returns.
    QSignalSpy requests(m_device.get(), requestSignalOf(*m_device, r));
    QVERIFY(requests.isValid());
    const ZR_HANDLE handle = reinterpret_cast<ZR_HANDLE>(this);

    const bool sent = r.call(*m_device, handle);

    if (r.gated) {
        QVERIFY(!sent);
        // Nothing left this thread: no request signal, hence no job and no result.
        QCOMPARE(requests.count(), 0);
        // Gives a result that was queued in spite of the refusal the chance to be delivered, so
        // that the zero below means something.
        QCoreApplication::processEvents();
        QCOMPARE(result.count(), 0);
    } else {
        // Tells something only for methods that return a bool themselves; for the rows wrapped by
        // returnsTrue the result below is the real check.
        QVERIFY(sent);
        QTRY_COMPARE(result.count(), 1);
        const QVariantList args = result.first();
        if (r.answerAt > 0) {
            // Code -1 and this text come from the client side, as the last check of the test shows
            // that the server saw no request.
            QCOMPARE(answerOf(args.at(r.answerAt)).code, -1);
            QCOMPARE(QString::fromStdString(answerOf(args.at(r.answerAt)).message), QStringLiteral("Network Error"));
        } else {
            // For share changes only the code is checked, not the message beside it.
            QCOMPARE(args.at(1).toInt(), -1);
        }
    }
    // Holds for both kinds of row: even a method that is not gated must fail before anything
    // reaches the server. init() has emptied the record, so the zero belongs to this row.
    QCOMPARE(m_sim.requests(r.command).size(), 0);
}

// Starts a QCoreApplication without any GUI; its event loop is what delivers the results the tests
// wait for.
QTEST_GUILESS_MAIN(TestFileService)
#include "tst_fileservice.moc"
