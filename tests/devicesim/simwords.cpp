/*
 * Turns an English answer text into its Chinese wording when the request's language starts with
 * "zh", and otherwise hands the text back unchanged. wordsFor first rules out empty texts and
 * other languages, then looks the whole text up in a fixed table, and last tries the one pattern
 * whose beginning varies, a storage name followed by " is not attached". The table is built once
 * and only read afterwards, so concurrent calls share it without a lock. A text that matches
 * nothing comes back in English, so a new or reworded answer needs its own entry here to be
 * translated.
 */
#include "simwords.h"

#include <unordered_map>

namespace sim {

namespace {

// Every text a handler answers with that a user may read.
const std::unordered_map<std::string, std::string>& chinese()
{
    // Built on the first call; C++ makes the initialisation of a function-local static
    // thread-safe, and nothing changes the map later, so the returned reference can be read from
    // several threads. Keys match byte for byte, case and punctuation included: "device is
    // offline" and "device offline" need an entry each though they share one translation, and a
    // key must change together with the text a handler sends. Were a key listed twice, the map
    // would keep just one of the pairs, without an error.
    static const std::unordered_map<std::string, std::string> words = {
        // Accounts and sign-in
        {"The account or password is wrong", "账号或密码错误"},
        {"account does not exist", "账号不存在"},
        {"wrong password", "密码错误"},
        {"the old password is wrong", "旧密码错误"},
        {"an empty password", "密码为空"},
        {"please sign in again", "请重新登录"},
        {"please verify this computer", "请验证这台电脑"},
        {"your account signed in on another computer", "你的账号已在另一台电脑上登录"},
        {"verification code error", "验证码错误"},
        {"wrong verification code", "验证码错误"},
        {"the verification code has expired", "验证码已过期"},
        {"verification expired, please log in again", "验证已过期，请重新登录"},
        {"verification token is not valid", "验证凭据无效"},
        {"the code is no longer valid", "二维码已失效"},
        {"waiting for the scan", "等待扫码"},
        {"scanned, waiting for confirmation", "已扫码，等待确认"},
        {"cancelled on the phone", "已在手机上取消"},
        {"token expired", "凭据已过期"},
        {"no such local account", "没有这个本地账号"},
        {"no local account is set on this device", "这台设备没有设置本地账号"},
        // Devices and their users
        {"device not found", "找不到设备"},
        {"device is offline", "设备离线"},
        {"device offline", "设备离线"},
        {"unknown device", "未知设备"},
        {"bad device name", "设备名称无效"},
        {"bad alias", "备注名无效"},
        {"alias changed", "备注名已修改"},
        {"bind request approved", "已同意绑定请求"},
        {"bind request rejected", "已拒绝绑定请求"},
        {"no such bind request", "没有这个绑定请求"},
        {"wrong security code", "安全码错误"},
        {"no security code is set", "未设置安全码"},
        {"a security code is set", "已设置安全码"},
        {"the security code must be a digest", "安全码格式无效"},
        {"only the owner can do this", "只有管理员可以这样做"},
        {"no such user", "没有这个用户"},
        {"no such released user", "没有这个已解绑的用户"},
        {"no users named", "未指定用户"},
        {"the owner cannot leave", "管理员不能退出"},
        {"type must be 1 or 2", "类型只能是 1 或 2"},
        {"bad group name", "分组名称无效"},
        {"a group needs members", "分组需要成员"},
        {"a group needs a name", "分组需要名称"},
        {"no such group", "没有这个分组"},
        {"no members named", "未指定成员"},
        {"members added", "已添加成员"},
        {"members removed", "已移除成员"},
        {"group created", "分组已创建"},
        {"group deleted", "分组已删除"},
        {"group renamed", "分组已重命名"},
        // Files
        {"file not found", "找不到文件"},
        {"folder not found", "找不到文件夹"},
        {"no such file", "没有这个文件"},
        {"no such entry", "没有这一项"},
        {"not found", "找不到"},
        {"source not found", "找不到源文件"},
        {"target folder not found", "找不到目标文件夹"},
        {"parent folder not found", "找不到上级文件夹"},
        {"no such source or target folder", "没有这个源文件夹或目标文件夹"},
        {"the target is not a folder", "目标不是文件夹"},
        {"target exists", "目标已存在"},
        {"a file of that name exists", "已有同名文件"},
        {"a file or folder of that name exists", "已有同名的文件或文件夹"},
        {"invalid name", "名称无效"},
        {"invalid file name", "文件名无效"},
        {"invalid folder name", "文件夹名无效"},
        {"name or size not valid", "名称或大小无效"},
        {"cannot move", "无法移动"},
        {"cannot move a folder into itself", "不能把文件夹移到它自己里面"},
        {"cannot copy a folder into itself", "不能把文件夹复制到它自己里面"},
        {"links are not copied", "链接不会被复制"},
        {"no free name", "没有可用的名称"},
        {"cannot create the folder", "无法创建文件夹"},
        {"cannot create the folders", "无法创建文件夹"},
        {"no files named", "未指定文件"},
        {"refused path", "路径被拒绝"},
        {"resource not found", "找不到资源"},
        {"no picture for this file", "这个文件没有图片"},
        {"unknown document type", "未知的文档类型"},
        {"not in the recycle bin", "不在回收站中"},
        {"cannot make the folder it was in", "无法创建它原来所在的文件夹"},
        // Labels
        {"no such label", "没有这个标签"},
        {"a label needs a name", "标签需要名称"},
        {"a label of that name exists", "已有同名标签"},
        {"no files or labels named", "未指定文件或标签"},
        // Safe box
        {"the safe box is not available", "保险箱不可用"},
        {"no safe-box password is set", "未设置保险箱密码"},
        {"not in the safe box", "不在保险箱中"},
        {"no such folder in the safe box", "保险箱中没有这个文件夹"},
        {"already in the safe box or on other storage", "已在保险箱中或在其他存储上"},
        // Attached storage
        {"not a path on attached storage", "不是外接存储上的路径"},
        {"no such path on the attached storage", "外接存储上没有这个路径"},
        {"no such folder on attached storage", "外接存储上没有这个文件夹"},
        {"outside folder not found", "找不到外接文件夹"},
        // Group files
        {"not a member", "不是成员"},
        {"not allowed in this group", "在这个群组中没有权限"},
        {"not allowed to change the group's entries", "没有权限修改群组的文件"},
        {"no such entry in the group", "群组中没有这一项"},
        {"no such folder in the group", "群组中没有这个文件夹"},
        {"cannot make the group folder", "无法创建群组文件夹"},
        {"cannot make the group's folder", "无法创建群组文件夹"},
        {"only the owner deletes a group", "只有群主可以删除群组"},
        {"only the owner hands the group over", "只有群主可以转让群组"},
        {"only oneself leaves", "只能自己退出"},
        {"the owner hands the group over first", "群主需先转让群组"},
        {"the owner is not removed", "不能移除群主"},
        {"the owner's authority does not change", "群主的权限不能修改"},
        {"the new owner must be another member", "新群主必须是另一位成员"},
        {"a member is an editor (1) or browses only (2)", "成员只能是编辑者（1）或浏览者（2）"},
        // Shares and share links
        {"the file is not shared", "这个文件未被共享"},
        {"share link does not exist", "分享链接不存在"},
        {"share link has expired", "分享链接已过期"},
        {"Wrong extraction code", "提取码错误"},
        {"link not found", "找不到链接"},
        {"unknown link", "未知链接"},
        {"not a link", "不是链接"},
        {"title or extraction code refused", "标题或提取码无效"},
        {"report refused: phone, type or reason", "举报被拒绝：手机号、类型或原因无效"},
        // Transfers and tasks
        {"unknown upload task", "未知的上传任务"},
        {"upload incomplete", "上传未完成"},
        {"cannot store the chunk", "无法保存数据块"},
        {"cannot store the file", "无法保存文件"},
        {"chunk goes beyond the file size", "数据块超出文件大小"},
        {"offset does not match the received size", "偏移与已收到的大小不符"},
        {"invalid offset", "偏移无效"},
        {"invalid file size", "文件大小无效"},
        {"range not satisfiable", "请求的范围无效"},
        {"no such task", "没有这个任务"},
        {"no such failed task", "没有这个失败的任务"},
        {"that download is already a task", "这个下载已是一个任务"},
        {"torrent file not found", "找不到种子文件"},
        {"unknown operation", "未知操作"},
        {"no such package", "没有这个安装包"},
        {"cannot write the package", "无法写入安装包"},
    };
    return words;
}

} // namespace

std::string wordsFor(const std::string& info, const std::string& language)
{
    // The comparison takes at most the first two characters, so "zh", "zh-CN" and "zh_TW" go on to
    // the table, while "en", "z" and an empty language return the text as it came. A language
    // shorter than two characters simply compares as unequal; position 0 is valid even in an empty
    // string, so nothing is thrown. Case matters: "ZH" counts as another language.
    if (info.empty() || language.compare(0, 2, "zh") != 0)
        return info;
    const auto& table = chinese();
    // The whole text is looked up before the suffix is tried, so an entry for one particular
    // storage would win over the general pattern. find is used rather than operator[], which would
    // insert missing texts and does not compile on a const map.
    const auto found = table.find(info);
    if (found != table.end())
        return found->second;
    // "<storage> is not attached"
    static const std::string notAttached = " is not attached";
    // The length test keeps the unsigned subtraction from wrapping round on short texts, and asks
    // for at least one character of storage name. The suffix has 16 characters, so for "usb1 is
    // not attached", 20 long, the comparison starts at 4 and matches; the first 4 characters are
    // kept and the answer is "usb1 未连接". The name itself is never translated.
    if (info.size() > notAttached.size()
        && info.compare(info.size() - notAttached.size(), notAttached.size(), notAttached) == 0)
        return info.substr(0, info.size() - notAttached.size()) + " 未连接";
    // An unknown text is not an error: the caller can pass any info, and gets it back in full
    // rather than an empty string.
    return info;
}

} // namespace sim
