/*
 * Turns a command name into the label of the user action behind it, in two steps. A constant table
 * maps command names to English source texts; of() looks a name up there, and shown() passes what
 * it finds through Qt's translation. The table holds no translated text, so a change of language
 * never requires rebuilding it. It is built on the first lookup and only read afterwards. The
 * context "CommandAction" ties the steps together: it stands in each table entry and again in
 * shown().
 */
#include "commandaction.h"

#include <QtCore/QCoreApplication>

#include <unordered_map>

namespace {

// Every command a user's action sends, with the action's name as the pages
// show it. A command that serves two actions (one move or copy into a group,
// one favourite marked or unmarked) is named for both.
const std::unordered_map<std::string, const char*>& actions()
{
    // QT_TRANSLATE_NOOP yields just its second literal, which becomes the stored pointer; the
    // first tells lupdate under which context to collect the text. Both therefore have to be
    // written as literals, not variables. A key must match the command exactly, including case and
    // trailing digits: "modifyFile2" gives "Rename", while "modifyFile" is not found. List each
    // key once, because the map keeps a single entry per key and drops a duplicate without an
    // error. Being a local static, the table is initialised exactly once, even if several threads
    // make the first call together.
    static const std::unordered_map<std::string, const char*> table{
        // Lists, searches and details that a page loads.
        {"getDirPath", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getFileDirPath", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"findFile2", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"findCollectFile", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"findDocFile", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"findFileForType", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getDocForType", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getFileFromClassForDate3", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getDiskListInfo", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getDeviceInfo2", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getOutsideDir", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getSambDisks", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getSambPath", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getExternalDevice2", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getUDiskPath", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getSDPath", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getRecycleList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getLabelList2", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"findLabel", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getFilePathForLabel2", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"findLabelFile", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"checkSafetyBox", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getSafetyBoxList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getSafetyBoxFileDirPath", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getShareFile", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getUserShareFile", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getShareUserList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getUserShareFilesForDir", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getShareUserAndGroupList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"findShareFile", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getExternalLinkList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getExterLinkResList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getLinkDirPath", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"bt_GetTaskList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"bt_GetTaskOrderInfo", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"bt_GetTorrentDetails", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getPubGroupList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getPubGroupMemList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getPubGroupDetail", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getPubFileList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"copyFileLists", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"copyFileFailLists", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getV2UserList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getGroupList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getGroupMembers", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getDeviceList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"isOnline", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getApplyBindList", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getDeviceQrcode", QT_TRANSLATE_NOOP("CommandAction", "Loading")},
        {"getUserInfo", QT_TRANSLATE_NOOP("CommandAction", "Loading")},

        // The file pages' menus and dialogs.
        {"modifyFile2", QT_TRANSLATE_NOOP("CommandAction", "Rename")},
        {"modifyDir", QT_TRANSLATE_NOOP("CommandAction", "Rename")},
        {"createDir", QT_TRANSLATE_NOOP("CommandAction", "New Folder")},
        {"deleteDirOrFile", QT_TRANSLATE_NOOP("CommandAction", "Delete")},
        {"movieFiles", QT_TRANSLATE_NOOP("CommandAction", "Move")},
        {"copyFilesUserToUser", QT_TRANSLATE_NOOP("CommandAction", "Copy To")},
        {"copyDeviceToPeripheral", QT_TRANSLATE_NOOP("CommandAction", "Copy To")},
        {"copyToSamb", QT_TRANSLATE_NOOP("CommandAction", "Copy To")},
        {"copyPeripheralToDevice", QT_TRANSLATE_NOOP("CommandAction", "Copy To")},
        {"copyFromSamb", QT_TRANSLATE_NOOP("CommandAction", "Copy To")},
        {"deleteFile", QT_TRANSLATE_NOOP("CommandAction", "Delete")},
        {"MyLove2", QT_TRANSLATE_NOOP("CommandAction", "Collect")},
        {"shareFileToAll", QT_TRANSLATE_NOOP("CommandAction", "Sharing")},
        {"shareFileToUsers", QT_TRANSLATE_NOOP("CommandAction", "Sharing")},
        {"shareFileToCancel", QT_TRANSLATE_NOOP("CommandAction", "Cancel share")},
        {"createExternalLink", QT_TRANSLATE_NOOP("CommandAction", "Create Extlink")},
        {"delExternalLink", QT_TRANSLATE_NOOP("CommandAction", "Delete")},

        // Labels, the recycle bin and the safe box.
        {"createLabel", QT_TRANSLATE_NOOP("CommandAction", "New Label")},
        {"updateLabel", QT_TRANSLATE_NOOP("CommandAction", "Rename Label")},
        {"deleteLabel", QT_TRANSLATE_NOOP("CommandAction", "Delete Label")},
        {"relateLabel3", QT_TRANSLATE_NOOP("CommandAction", "Add To Label")},
        {"delRelateLabel2", QT_TRANSLATE_NOOP("CommandAction", "Remove From Label")},
        {"recoveryFiles", QT_TRANSLATE_NOOP("CommandAction", "Restore File")},
        {"deleteRecycleFile", QT_TRANSLATE_NOOP("CommandAction", "Delete Permanently")},
        {"oneKeyDelete", QT_TRANSLATE_NOOP("CommandAction", "Clear Up")},
        {"addToSafetyBox", QT_TRANSLATE_NOOP("CommandAction", "Move to SafeBox")},
        {"removeFromSafetyBox", QT_TRANSLATE_NOOP("CommandAction", "Move out")},
        {"moveInSafetyBox", QT_TRANSLATE_NOOP("CommandAction", "Move")},
        {"setSafetyBoxPwd", QT_TRANSLATE_NOOP("CommandAction", "SafeBox Setting Password")},
        {"checkSafetyBoxPwd", QT_TRANSLATE_NOOP("CommandAction", "Open Safe Box")},

        // Downloads and copies that the device runs.
        {"bt_AddTask", QT_TRANSLATE_NOOP("CommandAction", "New Download Task")},
        {"bt_OperateTask", QT_TRANSLATE_NOOP("CommandAction", "Operate Download Task")},
        {"bt_DeleteTask", QT_TRANSLATE_NOOP("CommandAction", "Delete")},
        {"retryCopyTask", QT_TRANSLATE_NOOP("CommandAction", "Batch Try")},
        {"deleteCopyFailLists", QT_TRANSLATE_NOOP("CommandAction", "Delete")},
        {"cleanCopyFileLists", QT_TRANSLATE_NOOP("CommandAction", "Clear")},

        // Public groups, their members and their files.
        {"createPubGroup", QT_TRANSLATE_NOOP("CommandAction", "Create Public Group")},
        {"modifyPubGroupName", QT_TRANSLATE_NOOP("CommandAction", "Rename")},
        {"delPubGroup", QT_TRANSLATE_NOOP("CommandAction", "Delete")},
        {"editPubGroupMember", QT_TRANSLATE_NOOP("CommandAction", "Manager")},
        {"delPubGroupMember", QT_TRANSLATE_NOOP("CommandAction", "Remove")},
        {"exitPubGroup", QT_TRANSLATE_NOOP("CommandAction", "Exit")},
        {"changePubGroupOwner", QT_TRANSLATE_NOOP("CommandAction", "Change Owner")},
        {"createPubDir", QT_TRANSLATE_NOOP("CommandAction", "New Folder")},
        {"modifyPubDirOrFile", QT_TRANSLATE_NOOP("CommandAction", "Rename")},
        {"deletePubDirOrFile", QT_TRANSLATE_NOOP("CommandAction", "Delete")},
        {"moviePubDirOrFile", QT_TRANSLATE_NOOP("CommandAction", "Move")},
        {"movieFileToPub", QT_TRANSLATE_NOOP("CommandAction", "Move or Copy to the Group")},
        {"copyPeripheralToPub", QT_TRANSLATE_NOOP("CommandAction", "Copy To")},
        {"copyPubToPeripheral", QT_TRANSLATE_NOOP("CommandAction", "Copy To")},
        {"pubCopyFileToPub", QT_TRANSLATE_NOOP("CommandAction", "Copy To")},
        {"movieFileToPerson", QT_TRANSLATE_NOOP("CommandAction", "Copy To")},

        // User groups, the device's users and the device.
        {"createGroup", QT_TRANSLATE_NOOP("CommandAction", "Create Group")},
        {"delGroup", QT_TRANSLATE_NOOP("CommandAction", "Delete Group")},
        {"updateGroupName", QT_TRANSLATE_NOOP("CommandAction", "Rename")},
        {"addGroupMember", QT_TRANSLATE_NOOP("CommandAction", "Add Member")},
        {"delGroupMember", QT_TRANSLATE_NOOP("CommandAction", "Delete User")},
        {"setUserAlias", QT_TRANSLATE_NOOP("CommandAction", "Rename Alias")},
        {"authorExteral", QT_TRANSLATE_NOOP("CommandAction", "External Storage Right")},
        {"userSetUploadPermission", QT_TRANSLATE_NOOP("CommandAction", "Upload Right")},
        {"delInvalidUserRecord", QT_TRANSLATE_NOOP("CommandAction", "Delete")},
        {"changeDeviceOwner", QT_TRANSLATE_NOOP("CommandAction", "Change Owner")},
        {"unBind", QT_TRANSLATE_NOOP("CommandAction", "Unbind device")},
        {"userActiviExit", QT_TRANSLATE_NOOP("CommandAction", "Unbind device")},
        {"clearDeviceData", QT_TRANSLATE_NOOP("CommandAction", "Clear Device")},
        {"createOperateCode", QT_TRANSLATE_NOOP("CommandAction", "Set safe code")},
        {"changeOperateCode", QT_TRANSLATE_NOOP("CommandAction", "Modify safe code")},
        {"reboot", QT_TRANSLATE_NOOP("CommandAction", "Restart")},
        {"setDeviceName", QT_TRANSLATE_NOOP("CommandAction", "Rename")},
        {"confirmBind", QT_TRANSLATE_NOOP("CommandAction", "Bind Request")},

        // Signing in, and the share links of others.
        {"login", QT_TRANSLATE_NOOP("CommandAction", "Login")},
        {"getAuthCodeToken", QT_TRANSLATE_NOOP("CommandAction", "Login")},
        {"sendBindDeviceCode", QT_TRANSLATE_NOOP("CommandAction", "Login")},
        {"bindDeviceLogin", QT_TRANSLATE_NOOP("CommandAction", "Login")},
        {"getCode", QT_TRANSLATE_NOOP("CommandAction", "Login")},
        {"deviceShareGetInfo", QT_TRANSLATE_NOOP("CommandAction", "Add Extlink")},
        {"deviceShareGetToken", QT_TRANSLATE_NOOP("CommandAction", "Open Extlink")},
        {"deviceShareReport", QT_TRANSLATE_NOOP("CommandAction", "Report Extlink")},
        {"latest", QT_TRANSLATE_NOOP("CommandAction", "Version Check")},
    };
    // The reference stays good until static objects are destroyed at exit, so a lookup does not
    // belong in a static destructor that may run after the table is gone.
    return table;
}

} // namespace

// The pointer returned leads to a string literal, not into the map's own storage, so it is valid
// for the life of the program and is never freed by the caller. Names are compared whole, not by
// prefix: "checkSafetyBox" gives "Loading", but "checkSafetyBoxPwd" gives "Open Safe Box". An
// empty name matches no key and ends as null, like an unknown one, so a caller has to test the
// result before building a string from it. The text is still untranslated here.
const char* CommandAction::of(const std::string& command)
{
    // The reference matters: with plain auto the whole table would be copied for every lookup.
    const auto& table = actions();
    // find() reports an unknown name through end() and leaves the table alone, whereas at() would
    // throw for a command that has no action, which is an ordinary case here.
    const auto found = table.find(command);
    // The comparison has to come first, since end() must not be dereferenced. Null cannot be
    // confused with a found entry, because every entry carries a text.
    return found == table.end() ? nullptr : found->second;
}

// Translates on each call instead of keeping the result, so the answer follows the translators
// installed at that moment. For "createDir" the source is "New Folder", which is then looked up in
// the current language. If no translator knows it, Qt hands back the source itself, so a listed
// command still gets a readable name. Many commands share one text ("createPubDir" is also "New
// Folder"), so the result is fit for display but cannot tell which command was meant.
QString CommandAction::shown(const std::string& command)
{
    const char* source = of(command);
    // The context given here has to equal the one in the table's entries letter for letter. Under
    // any other, the lookup would miss and the user would see English even where a translation
    // exists. A command without an action skips translation and gives a null QString, for which
    // isEmpty() is true.
    return source ? QCoreApplication::translate("CommandAction", source) : QString();
}
