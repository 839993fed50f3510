<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Account</name>
    <message>
        <source>login_pwd_tip</source>
        <translation>请输入账号和密码</translation>
    </message>
    <message>
        <source>login_remember_pwd_tip</source>
        <translation>记住账号和密码</translation>
    </message>
    <message>
        <source>login_no_keychain_tip</source>
        <translation>本机钥匙串无法保存密码，密码不会被记住</translation>
    </message>
    <message>
        <source>login_btn_title</source>
        <translation>登录</translation>
    </message>
</context>
<context>
    <name>AddExtlinkAlert</name>
    <message>
        <source>Add Extlink</source>
        <translation>添加外链</translation>
    </message>
    <message>
        <source>Input Extlink Url</source>
        <translation>请输入外链地址</translation>
    </message>
</context>
<context>
    <name>AddGroupAlert</name>
    <message>
        <source>Create Group</source>
        <translation>创建群组</translation>
    </message>
    <message>
        <source>Input public group name</source>
        <translation>请输入群组名称</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>AddGroupUserAlert</name>
    <message>
        <source>Add Member</source>
        <translation>添加成员</translation>
    </message>
    <message>
        <source>Select %1</source>
        <translation>已选择%1项</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Join Time</source>
        <translation>加入时间</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>AllDataView</name>
    <message>
        <source>Drag upload files to here</source>
        <translation>拖拽文件到此处上传</translation>
    </message>
</context>
<context>
    <name>AllGathering</name>
    <message numerus="yes">
        <source>Select all stopped: %1 of %2 items are selected.</source>
        <translation>
            <numerusform>全选已停止：共 %2 项，已选中 %1 项。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Select all stopped: %1 items are selected.</source>
        <translation>
            <numerusform>全选已停止：已选中 %1 项。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The list changed while all its items were loading: %1 of %2 items are selected. Check them before you act on them.</source>
        <translation>
            <numerusform>加载全部项目期间列表有变化：共 %2 项，已选中 %1 项。操作前请先核对。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The list changed while all its items were loading: %1 items are selected. Check them before you act on them.</source>
        <translation>
            <numerusform>加载全部项目期间列表有变化：已选中 %1 项。操作前请先核对。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AllListModel</name>
    <message>
        <source>No disks</source>
        <translation>没有磁盘</translation>
    </message>
    <message>
        <source>Get Samba File List failed(%1)</source>
        <translation>获取Samba文件列表失败（%1）</translation>
    </message>
    <message numerus="yes">
        <source>Usb Delete File &lt;%1&gt; failed(%2)</source>
        <translation>
            <numerusform>删除%1项失败（%2）</numerusform>
        </translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功。</translation>
    </message>
    <message>
        <source>Samb Copy to Disk &lt;%1&gt; failed(%2)</source>
        <translation>复制到磁盘&lt;%1&gt;失败（%2）</translation>
    </message>
</context>
<context>
    <name>AllPage</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>AllPopupMenu</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Create Share Extlink</source>
        <translation>创建分享链接</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>共享</translation>
    </message>
    <message>
        <source>Cancel Collect</source>
        <translation>取消收藏</translation>
    </message>
    <message>
        <source>Collect</source>
        <translation>收藏</translation>
    </message>
    <message>
        <source>Remove From Label</source>
        <translation>从标签移除</translation>
    </message>
    <message>
        <source>Add To Label</source>
        <translation>添加到标签</translation>
    </message>
    <message>
        <source>Move To SafeBox</source>
        <translation>移入保险箱</translation>
    </message>
</context>
<context>
    <name>AllRightMenu</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>共享</translation>
    </message>
    <message>
        <source>Cancel Collect</source>
        <translation>取消收藏</translation>
    </message>
    <message>
        <source>Collect</source>
        <translation>收藏</translation>
    </message>
    <message>
        <source>Add To Label</source>
        <translation>添加到标签</translation>
    </message>
    <message>
        <source>Remove From Label</source>
        <translation>从标签移除</translation>
    </message>
    <message>
        <source>Move to SafeBox</source>
        <translation>移入保险箱</translation>
    </message>
    <message>
        <source>Create Extlink</source>
        <translation>创建分享链接</translation>
    </message>
</context>
<context>
    <name>AppQRCode</name>
    <message>
        <source>login_app_scan_code_tip</source>
        <translation>使用 APP 扫码登录 Altheron</translation>
    </message>
    <message>
        <source>login_scan_code_ask_tip1</source>
        <translation>请使用 Altheron APP 扫描二维码登录</translation>
    </message>
    <message>
        <source>login_scan_code_ask_tip2</source>
        <translation>（请使用最新版 Altheron APP 扫码）</translation>
    </message>
</context>
<context>
    <name>AppUpgrade</name>
    <message>
        <source>Download %1</source>
        <translation>正在下载 %1</translation>
    </message>
    <message>
        <source>Show folder</source>
        <translation>显示文件夹</translation>
    </message>
</context>
<context>
    <name>BaseModel</name>
    <message>
        <source>Still loading all items. Try again once they are loaded.</source>
        <translation>仍在加载全部项目，加载完成后再试。</translation>
    </message>
</context>
<context>
    <name>CellAllLoading</name>
    <message>
        <source>Loading all items: %1 of %2</source>
        <translation>正在加载全部项目：%1/%2</translation>
    </message>
    <message>
        <source>Loading all items: %1</source>
        <translation>正在加载全部项目：%1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CellHeadBar</name>
    <message>
        <source>Selected %1 Item</source>
        <translation>已选择%1项</translation>
    </message>
    <message>
        <source>all_select</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>file_name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>file_time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>file_num</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>file_size</source>
        <translation>大小</translation>
    </message>
</context>
<context>
    <name>CellStatusBar</name>
    <message numerus="yes">
        <source>Total %1 Item, Loaded %2 Item, Selected %3 Item</source>
        <translation>
            <numerusform>共%1项，已加载%2项，已选择%3项</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CheckExtlinkAlert</name>
    <message>
        <source>Check Extlink</source>
        <translation>提取外链</translation>
    </message>
    <message>
        <source>Input Extlink Password</source>
        <translation>请输入提取码</translation>
    </message>
</context>
<context>
    <name>CollectPage</name>
    <message>
        <source>Collect</source>
        <translation>收藏</translation>
    </message>
</context>
<context>
    <name>ComingPage</name>
    <message>
        <source>%1 is coming soon</source>
        <translation>%1 即将推出</translation>
    </message>
    <message>
        <source>Coming soon</source>
        <translation>即将推出</translation>
    </message>
    <message>
        <source>This part of the device is not available in this version yet.</source>
        <translation>此版本暂未提供设备的这部分功能。</translation>
    </message>
</context>
<context>
    <name>CommandAction</name>
    <message>
        <source>Loading</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Collect</source>
        <translation>收藏操作</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>共享</translation>
    </message>
    <message>
        <source>Cancel share</source>
        <translation>取消共享</translation>
    </message>
    <message>
        <source>Create Extlink</source>
        <translation>创建分享链接</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>新建标签</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>重命名标签</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>删除标签</translation>
    </message>
    <message>
        <source>Add To Label</source>
        <translation>添加到标签</translation>
    </message>
    <message>
        <source>Remove From Label</source>
        <translation>从标签移除</translation>
    </message>
    <message>
        <source>Restore File</source>
        <translation>恢复文件</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>彻底删除</translation>
    </message>
    <message>
        <source>Clear Up</source>
        <translation>清空回收站</translation>
    </message>
    <message>
        <source>Move to SafeBox</source>
        <translation>移入保险箱</translation>
    </message>
    <message>
        <source>Move out</source>
        <translation>移出保险箱</translation>
    </message>
    <message>
        <source>SafeBox Setting Password</source>
        <translation>设置保险箱密码</translation>
    </message>
    <message>
        <source>Open Safe Box</source>
        <translation>打开保险箱</translation>
    </message>
    <message>
        <source>New Download Task</source>
        <translation>新建下载任务</translation>
    </message>
    <message>
        <source>Operate Download Task</source>
        <translation>操作下载任务</translation>
    </message>
    <message>
        <source>Batch Try</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Create Public Group</source>
        <translation>创建群组</translation>
    </message>
    <message>
        <source>Manager</source>
        <translation>修改成员</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除成员</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出群组</translation>
    </message>
    <message>
        <source>Change Owner</source>
        <translation>转让所有者</translation>
    </message>
    <message>
        <source>Move or Copy to the Group</source>
        <translation>移动或复制到群组</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>创建分组</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>删除分组</translation>
    </message>
    <message>
        <source>Add Member</source>
        <translation>添加成员</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>删除成员</translation>
    </message>
    <message>
        <source>Rename Alias</source>
        <translation>修改备注</translation>
    </message>
    <message>
        <source>External Storage Right</source>
        <translation>外接存储权限</translation>
    </message>
    <message>
        <source>Upload Right</source>
        <translation>上传权限</translation>
    </message>
    <message>
        <source>Unbind device</source>
        <translation>解绑设备</translation>
    </message>
    <message>
        <source>Clear Device</source>
        <translation>清空设备</translation>
    </message>
    <message>
        <source>Set safe code</source>
        <translation>设置安全码</translation>
    </message>
    <message>
        <source>Modify safe code</source>
        <translation>修改安全码</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重启设备</translation>
    </message>
    <message>
        <source>Bind Request</source>
        <translation>处理绑定申请</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Add Extlink</source>
        <translation>添加外链</translation>
    </message>
    <message>
        <source>Open Extlink</source>
        <translation>打开外链</translation>
    </message>
    <message>
        <source>Report Extlink</source>
        <translation>举报外链</translation>
    </message>
    <message>
        <source>Version Check</source>
        <translation>检查版本</translation>
    </message>
</context>
<context>
    <name>CopyDiskList</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Used Volume</source>
        <translation>已用容量</translation>
    </message>
</context>
<context>
    <name>CopyFailModel</name>
    <message>
        <source>Copy to person</source>
        <translation>复制到个人空间</translation>
    </message>
    <message>
        <source>Copy to SMB</source>
        <translation>复制到Samba共享</translation>
    </message>
    <message>
        <source>Copy to peripheral</source>
        <translation>复制到外接存储</translation>
    </message>
    <message>
        <source>Copy to group</source>
        <translation>复制到群组</translation>
    </message>
    <message>
        <source>Capacity is full</source>
        <translation>存储空间已满</translation>
    </message>
    <message>
        <source>Source is not exit</source>
        <translation>源文件不存在</translation>
    </message>
    <message>
        <source>Group is not exit</source>
        <translation>群组不存在</translation>
    </message>
    <message>
        <source>Without permission</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>Unauthorized operation</source>
        <translation>未授权的操作</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>Space by remove</source>
        <translation>存储空间已被移除</translation>
    </message>
    <message>
        <source>Peripheral by remove</source>
        <translation>外接存储已被移除</translation>
    </message>
    <message>
        <source>Folder by remove</source>
        <translation>文件夹已被删除</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>No Data</source>
        <translation>暂无复制失败的文件</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>CopyFileFailListAlert</name>
    <message>
        <source>Fail copy</source>
        <translation>复制失败</translation>
    </message>
    <message numerus="yes">
        <source>Total %1 fail copy</source>
        <translation>
            <numerusform>共 %1 个复制失败</numerusform>
        </translation>
    </message>
    <message>
        <source>file_name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>file_num</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>file_status</source>
        <translation>失败原因</translation>
    </message>
    <message>
        <source>file_operate</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Batch Try</source>
        <translation>批量重试</translation>
    </message>
    <message>
        <source>Batch Delete</source>
        <translation>批量删除</translation>
    </message>
</context>
<context>
    <name>CreateExtlinkAlert</name>
    <message>
        <source>Create Extlink</source>
        <translation>创建外链</translation>
    </message>
    <message>
        <source>input correct extractedCode</source>
        <translation>请输入正确的提取码</translation>
    </message>
    <message>
        <source>extlink title</source>
        <translation>外链标题</translation>
    </message>
    <message>
        <source>Input Creating Extlink Title</source>
        <translation>请输入外链标题</translation>
    </message>
    <message>
        <source>extlink code</source>
        <translation>提取码</translation>
    </message>
    <message>
        <source>Input Creating Extlink ExtractedCode</source>
        <translation>4位字母或数字，可不填</translation>
    </message>
</context>
<context>
    <name>DBHelp</name>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>无法读取文件夹 %1：%2</translation>
    </message>
    <message>
        <source>The data file %1 is damaged and cannot be read. Close the application, move the file elsewhere (the transfer lists then start empty) and start the application again.</source>
        <translation>数据文件 %1 已损坏，无法读取。请关闭应用，将该文件移到别处（传输列表将从空白开始），然后重新启动应用。</translation>
    </message>
    <message>
        <source>The data file %1 cannot be opened. Make sure it is a file you may read and write, in a folder you may write to, then start the application again.</source>
        <translation>无法打开数据文件 %1。请确认它是您可以读写的文件，且所在文件夹您可以写入，然后重新启动应用。</translation>
    </message>
    <message>
        <source>The data file %1 is read-only, so transfers cannot be kept. Allow yourself to write to it and to its folder, then start the application again.</source>
        <translation>数据文件 %1 为只读，无法保存传输记录。请为该文件及其所在文件夹开启写入权限，然后重新启动应用。</translation>
    </message>
    <message>
        <source>The data file %1 cannot be written: the disk is full or failing. Free some space on it, then start the application again.</source>
        <translation>无法写入数据文件 %1：磁盘已满或出现故障。请释放一些磁盘空间，然后重新启动应用。</translation>
    </message>
    <message>
        <source>Data file: %1</source>
        <translation>数据文件：%1</translation>
    </message>
    <message>
        <source>Reason: %1</source>
        <translation>原因：%1</translation>
    </message>
    <message>
        <source>The data folder %1 is full or its disk is failing, so the transfers are stopped where the list shows them. Free some space there, then start the transfers again.</source>
        <translation>数据文件夹 %1 已满或其磁盘出现故障，传输已停在列表所示的位置。请在该处释放一些空间，然后重新开始传输。</translation>
    </message>
    <message>
        <source>The data file %1 is damaged, so the transfers are stopped. Close the application, move the file elsewhere (the transfer lists then start empty) and start the application again.</source>
        <translation>数据文件 %1 已损坏，传输已停止。请关闭应用，将该文件移到别处（传输列表将从空开始），然后重新启动应用。</translation>
    </message>
    <message>
        <source>The data file %1 can no longer be written, so the transfers are stopped. Allow yourself to write to it and to its folder, then start the transfers again.</source>
        <translation>数据文件 %1 已无法写入，传输已停止。请为该文件及其所在文件夹开启写入权限，然后重新开始传输。</translation>
    </message>
    <message>
        <source>The data file %1 can no longer be opened, so the transfers are stopped. Make sure it is a file you may read and write, then start the transfers again.</source>
        <translation>数据文件 %1 已无法打开，传输已停止。请确认它是您可以读写的文件，然后重新开始传输。</translation>
    </message>
</context>
<context>
    <name>DataFolderNoticeWindow</name>
    <message>
        <source>Quorvella cannot use its data folder</source>
        <translation>Quorvella 无法使用其数据文件夹</translation>
    </message>
    <message>
        <source>The folder %1, where Quorvella keeps its settings, lists and logs, belongs to another user. Quorvella did not read or write anything there.</source>
        <translation>Quorvella 用于保存设置、列表和日志的文件夹 %1 属于其他用户。Quorvella 没有在其中读取或写入任何内容。</translation>
    </message>
    <message>
        <source>Quorvella keeps its settings, lists and logs in %1, but a file, not a folder, has that name. Quorvella did not read or write anything there.</source>
        <translation>Quorvella 在 %1 中保存设置、列表和日志，但占用该名称的是一个文件而不是文件夹。Quorvella 没有在其中读取或写入任何内容。</translation>
    </message>
    <message>
        <source>Quorvella keeps its settings, lists and logs in %1, but that folder could not be made or opened. Quorvella did not read or write anything there.</source>
        <translation>Quorvella 在 %1 中保存设置、列表和日志，但无法创建或打开该文件夹。Quorvella 没有在其中读取或写入任何内容。</translation>
    </message>
    <message>
        <source>Quorvella keeps its settings, lists and logs in %1, a link to a folder at or below %2, which other users may change. Quorvella did not read or write anything there.</source>
        <translation>Quorvella 在 %1 中保存设置、列表和日志，它是一个链接，指向 %2 或其下的文件夹，而其他用户可以更改 %2。Quorvella 没有在其中读取或写入任何内容。</translation>
    </message>
    <message>
        <source>Make the folder yours, or remove it so that Quorvella makes a new one, then start Quorvella again.</source>
        <translation>请将该文件夹改为归您所有，或将其删除以便 Quorvella 重新创建，然后再次启动 Quorvella。</translation>
    </message>
    <message>
        <source>Move or rename the file, then start Quorvella again.</source>
        <translation>请移走该文件或为其改名，然后再次启动 Quorvella。</translation>
    </message>
    <message>
        <source>Check that you may write to the folder above it and that the disk has room, then start Quorvella again.</source>
        <translation>请确认您可以写入其上级文件夹，并且磁盘仍有空间，然后再次启动 Quorvella。</translation>
    </message>
    <message>
        <source>Make that folder and the folders above it writable by you alone, or link to a folder of yours that only you may change, then start Quorvella again.</source>
        <translation>请将该文件夹及其上层文件夹设为只有您可以写入，或链接到只有您可以更改的您自己的文件夹，然后再次启动 Quorvella。</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>DefaultLabel</name>
    <message>
        <source>Click New label.</source>
        <translation>点击新建标签。</translation>
    </message>
    <message>
        <source>Build labels to efficiently respond to file usage demands.</source>
        <translation>建立标签，高效管理文件</translation>
    </message>
</context>
<context>
    <name>DesktopOpener</name>
    <message>
        <source>No application on this computer could open %1. It is saved in the folder %2.</source>
        <translation>这台电脑上没有可以打开 %1 的应用。它已保存在文件夹 %2 中。</translation>
    </message>
    <message>
        <source>No application on this computer could show the folder %1.</source>
        <translation>这台电脑上没有可以显示文件夹 %1 的应用。</translation>
    </message>
    <message>
        <source>No application on this computer could open the address %1.</source>
        <translation>这台电脑上没有可以打开网址 %1 的应用。</translation>
    </message>
</context>
<context>
    <name>DeviceBaseView</name>
    <message>
        <source>Device_info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>device_color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>device_size</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>device_manager</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>device_sn</source>
        <translation>设备编号</translation>
    </message>
    <message>
        <source>device_appCode</source>
        <translation>固件版本</translation>
    </message>
    <message>
        <source>device_appName</source>
        <translation>设备版本</translation>
    </message>
    <message>
        <source>device_connect_state</source>
        <translation>连接方式</translation>
    </message>
    <message>
        <source>device_network_state</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>device_ip</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>device_mac</source>
        <translation>MAC</translation>
    </message>
</context>
<context>
    <name>DeviceCommand</name>
    <message>
        <source>Network Error</source>
        <translation>网络错误</translation>
    </message>
    <message>
        <source>The device refused the request</source>
        <translation>设备拒绝了请求</translation>
    </message>
    <message>
        <source>The device sent an answer that cannot be read</source>
        <translation>设备返回的应答无法读取</translation>
    </message>
</context>
<context>
    <name>DeviceDelegate</name>
    <message>
        <source>Connecting...</source>
        <translation>设备连接中…</translation>
    </message>
</context>
<context>
    <name>DeviceGrid</name>
    <message>
        <source>current device list</source>
        <translation>当前设备列表</translation>
    </message>
    <message>
        <source>device_info_and_Search_again_tip</source>
        <translation>刷新并重新搜索</translation>
    </message>
</context>
<context>
    <name>DeviceInfoPanel</name>
    <message>
        <source>Reboot complete</source>
        <translation>Altheron 重启完成</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Device is reboot, please waitting</source>
        <translation>设备正在重启，请稍候</translation>
    </message>
    <message>
        <source>Device unbind success</source>
        <translation>Altheron 已解绑</translation>
    </message>
    <message>
        <source>Device set safe code tip</source>
        <translation>为保障设备安全，请为您的 Altheron 设置安全码</translation>
    </message>
    <message>
        <source>Device unbind alert tip</source>
        <translation>解绑后将清除设备上所有用户的数据且无法恢复，确定要解绑 Altheron 吗？</translation>
    </message>
    <message>
        <source>Unbind device</source>
        <translation>解绑 Altheron</translation>
    </message>
    <message>
        <source>Device unbind alert tip2</source>
        <translation>解绑后将无法使用该设备，确定要解绑当前设备吗？</translation>
    </message>
    <message>
        <source>Are you sure reboot devices?</source>
        <translation>确定要重启设备吗？</translation>
    </message>
    <message>
        <source>Local_login_the_funciton_not_working</source>
        <translation>离线账号登录不支持此操作</translation>
    </message>
    <message>
        <source>Device_detail</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Get_more</source>
        <translation>了解更多&gt;</translation>
    </message>
    <message>
        <source>btn_unBind</source>
        <translation>解绑 Altheron</translation>
    </message>
    <message>
        <source>btn_restart</source>
        <translation>重启 Altheron</translation>
    </message>
    <message>
        <source>btn_safe_code</source>
        <translation>修改安全码</translation>
    </message>
    <message>
        <source>btn_set_safe_code</source>
        <translation>设置安全码</translation>
    </message>
</context>
<context>
    <name>DeviceLeftPanel</name>
    <message>
        <source>m_home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>m_share</source>
        <translation>共享</translation>
    </message>
    <message>
        <source>m_public</source>
        <translation>公共</translation>
    </message>
    <message>
        <source>m_transfer</source>
        <translation>传输</translation>
    </message>
</context>
<context>
    <name>DeviceListModel</name>
    <message>
        <source>Device is offline</source>
        <translation>设备离线</translation>
    </message>
    <message>
        <source>No Device</source>
        <translation>暂无设备</translation>
    </message>
</context>
<context>
    <name>DeviceMangerModel</name>
    <message>
        <source>None</source>
        <translation>无网络</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>局域网</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>远程网络</translation>
    </message>
    <message>
        <source>Device is rebooting</source>
        <translation>设备正在重启</translation>
    </message>
</context>
<context>
    <name>DevicePage</name>
    <message>
        <source>tab_device_info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>tab_user_manager</source>
        <translation>用户管理</translation>
    </message>
</context>
<context>
    <name>DeviceRightMenuView</name>
    <message>
        <source>No_choose_device</source>
        <translation>未选择设备</translation>
    </message>
    <message>
        <source>QuorVella BBS</source>
        <translation>QuorVella 论坛</translation>
    </message>
    <message>
        <source>Device Manager</source>
        <translation>设备管理</translation>
    </message>
</context>
<context>
    <name>DeviceUserListModel</name>
    <message>
        <source>No User</source>
        <translation>暂无用户</translation>
    </message>
</context>
<context>
    <name>DeviceUserView</name>
    <message>
        <source>user_size</source>
        <translation>已用空间</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>DialogButton</name>
    <message>
        <source>Yes</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>DiskLabel</name>
    <message>
        <source>Volume </source>
        <translation>容量 </translation>
    </message>
</context>
<context>
    <name>DiskListModel</name>
    <message>
        <source>Hard Disk</source>
        <translation>硬盘</translation>
    </message>
</context>
<context>
    <name>DiskModel</name>
    <message>
        <source>Hard Disk</source>
        <translation>硬盘</translation>
    </message>
    <message>
        <source>No disk</source>
        <translation>暂无磁盘</translation>
    </message>
</context>
<context>
    <name>DocDownView</name>
    <message>
        <source>It&apos;s being opened</source>
        <translation>正在打开…</translation>
    </message>
    <message>
        <source>The file download will open automatically</source>
        <translation>下载完成后将自动打开，如有修改，需要重新上传。</translation>
    </message>
</context>
<context>
    <name>DocListModel</name>
    <message>
        <source>Get File List failed(%1)</source>
        <translation>获取文件列表失败（%1）</translation>
    </message>
</context>
<context>
    <name>DownloadFailure</name>
    <message>
        <source>The file is no longer on the device. Refresh the folder to see what it holds now.</source>
        <translation>该文件已不在设备上。请刷新文件夹查看其当前内容。</translation>
    </message>
    <message>
        <source>The connection to the device broke off. Check the network, then start the download again.</source>
        <translation>与设备的连接已中断。请检查网络，然后重新开始下载。</translation>
    </message>
    <message>
        <source>The file could not be written on this computer. Check that its disk has space and may be written to.</source>
        <translation>无法在本电脑上写入该文件。请确认其所在磁盘有空间且可写入。</translation>
    </message>
    <message>
        <source>The disk is full. Free up space, then start the download again.</source>
        <translation>磁盘已满。请释放空间，然后重新开始下载。</translation>
    </message>
    <message>
        <source>The device sent another part of the file than the one asked for. Start the download again.</source>
        <translation>设备发送的文件内容不是所请求的部分。请重新开始下载。</translation>
    </message>
    <message>
        <source>The device refused the download (code %1). Try again later.</source>
        <translation>设备拒绝了下载（代码 %1）。请稍后再试。</translation>
    </message>
    <message>
        <source>The disk is full: %2 of space is needed for &quot;%1&quot;. Free up space, then start the download again.</source>
        <translation>磁盘已满：“%1”需要 %2 的空间。请释放空间，然后重新开始下载。</translation>
    </message>
    <message>
        <source>The device cannot be reached. Check the connection, then start the download again.</source>
        <translation>无法连接到设备。请检查连接，然后重新开始下载。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is in the way of the download&apos;s temporary file. Remove it, then start the download again.</source>
        <translation>“%1”挡住了下载的临时文件。请将它移走，然后重新开始下载。</translation>
    </message>
    <message>
        <source>The temporary folder &quot;%1&quot; is not the client&apos;s own (another user&apos;s, or a file), so nothing is downloaded there. Remove it, then start the download again.</source>
        <translation>临时文件夹“%1”不属于本客户端（属于其他用户，或是一个文件），因此不会下载到那里。请将它移走，然后重新开始下载。</translation>
    </message>
    <message>
        <source>The download&apos;s temporary file is no longer in &quot;%1&quot;: the folder was removed or emptied while the file was downloaded. Start the download again.</source>
        <translation>下载的临时文件已不在“%1”中：下载期间该文件夹被删除或清空。请重新开始下载。</translation>
    </message>
    <message>
        <source>The device sent %1 of a file of %2: the download is incomplete. Start it again.</source>
        <translation>设备只发送了 %2 文件中的 %1：下载不完整。请重新开始下载。</translation>
    </message>
    <message>
        <source>The downloaded file does not match the device&apos;s checksum: it was damaged on its way. Start the download again.</source>
        <translation>下载的文件与设备提供的校验值不符：文件在传输中已损坏。请重新开始下载。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created: the disk is full. Free up space, then start the download again.</source>
        <translation>无法创建文件夹“%1”：磁盘已满。请释放空间，然后重新开始下载。</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created: %2. Check that the download folder exists and may be written to.</source>
        <translation>无法创建文件夹“%1”：%2。请确认下载文件夹存在且可写入。</translation>
    </message>
    <message>
        <source>The file could not be saved in &quot;%1&quot;: %2. Check that the folder may be written to.</source>
        <translation>无法将文件保存到“%1”：%2。请确认该文件夹可写入。</translation>
    </message>
    <message>
        <source>The folder&apos;s contents could not be listed. Start the download again.</source>
        <translation>无法列出该文件夹的内容。请重新开始下载。</translation>
    </message>
    <message>
        <source>The folder&apos;s contents could not be listed: %1. Check the connection to the device, then start the download again.</source>
        <translation>无法列出该文件夹的内容：%1。请检查与设备的连接，然后重新开始下载。</translation>
    </message>
    <message>
        <source>The download list could not be read. Restart the application, then start the download again.</source>
        <translation>无法读取下载列表。请重新启动应用，然后重新开始下载。</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>磁盘为只读</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>磁盘已满</translation>
    </message>
    <message>
        <source>a file of that name is in the way</source>
        <translation>已有同名文件</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>名称过长</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>文件夹不存在</translation>
    </message>
    <message>
        <source>the reason is unknown</source>
        <translation>原因未知</translation>
    </message>
</context>
<context>
    <name>DownloadFileModel</name>
    <message>
        <source>No Download Task</source>
        <translation>暂无下载任务</translation>
    </message>
</context>
<context>
    <name>EditerGroupUserAlert</name>
    <message>
        <source>Has Manager</source>
        <translation>管理员</translation>
    </message>
    <message>
        <source>Has Editer</source>
        <translation>可编辑</translation>
    </message>
    <message>
        <source>Has Browse</source>
        <translation>仅浏览</translation>
    </message>
    <message>
        <source>Change ower success</source>
        <translation>群主已转让</translation>
    </message>
    <message>
        <source>Are you sure change ower to %1</source>
        <translation>确定将群主转让给 %1 吗？</translation>
    </message>
    <message>
        <source>Change_ower_tip</source>
        <translation>转让群主</translation>
    </message>
    <message>
        <source>Are you sure remove %1</source>
        <translation>确定要移除 %1 吗？</translation>
    </message>
    <message>
        <source>Remve_member_tip</source>
        <translation>移除成员</translation>
    </message>
    <message>
        <source>Manager</source>
        <translation>成员管理</translation>
    </message>
    <message>
        <source>Member Info</source>
        <translation>成员信息</translation>
    </message>
    <message>
        <source>Add Member</source>
        <translation>添加成员</translation>
    </message>
</context>
<context>
    <name>ExtDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ExtToolView</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>举报</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
</context>
<context>
    <name>Extlink</name>
    <message>
        <source>%1
%2
Code:
%3</source>
        <translation>%1
%2
提取码：
%3</translation>
    </message>
</context>
<context>
    <name>ExtlinkBrowser</name>
    <message>
        <source>Extlink</source>
        <translation>外链</translation>
    </message>
</context>
<context>
    <name>ExtlinkFileBaseModel</name>
    <message>
        <source>No Impliment.</source>
        <translation>暂不支持打开此文件。</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>未选择项目。</translation>
    </message>
    <message>
        <source>Already added to download</source>
        <translation>已添加到下载</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>添加下载失败</translation>
    </message>
</context>
<context>
    <name>ExtlinkFileListModel</name>
    <message>
        <source>%1 Click Refresh to try again.</source>
        <translation>%1请点击“刷新”重试。</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>此文件夹为空</translation>
    </message>
    <message>
        <source>Report Extlink Successful.</source>
        <translation>举报成功。</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>网络错误</translation>
    </message>
    <message>
        <source>Network error. Check the network, then click Refresh.</source>
        <translation>网络异常，请检查网络后点击“刷新”。</translation>
    </message>
</context>
<context>
    <name>ExtlinkFileListPage</name>
    <message>
        <source>Selected %1 Item</source>
        <translation>已选中%1项</translation>
    </message>
    <message>
        <source>file_name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>file_time</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>file_size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>ExtlinkFilePopupMenu</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>ExtlinkFileRightMenu</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
</context>
<context>
    <name>ExtlinkListModel</name>
    <message>
        <source>Visit Time: %1</source>
        <translation>访问次数：%1</translation>
    </message>
    <message>
        <source>No Extlink Can Add</source>
        <translation>暂无外链</translation>
    </message>
    <message>
        <source>input extlink</source>
        <translation>请输入外链地址</translation>
    </message>
    <message>
        <source>existed extlink</source>
        <translation>该外链已添加</translation>
    </message>
    <message>
        <source>shareId or Code is null</source>
        <translation>外链或提取码为空</translation>
    </message>
    <message>
        <source>add extlink url ok</source>
        <translation>外链添加成功</translation>
    </message>
    <message>
        <source>This share link is open now, but it could not be saved and will be gone the next time Quorvella starts. Add it again then.</source>
        <translation>此外链现已打开，但未能保存，下次启动 Quorvella 后将不在列表中。届时请重新添加。</translation>
    </message>
    <message>
        <source>quorvella extlink -</source>
        <translation>Quorvella外链 -</translation>
    </message>
    <message>
        <source>copyed url</source>
        <translation>已复制链接</translation>
    </message>
    <message>
        <source>copyed code</source>
        <translation>已复制提取码</translation>
    </message>
    <message>
        <source>copyed all</source>
        <translation>已复制全部</translation>
    </message>
    <message>
        <source>copy:%1</source>
        <translation>已复制：%1</translation>
    </message>
    <message>
        <source>Delete Extlink Successful.</source>
        <translation>外链已删除。</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>网络错误</translation>
    </message>
</context>
<context>
    <name>ExtlinkListPage</name>
    <message>
        <source>extlink_name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>extlink_user</source>
        <translation>分享者</translation>
    </message>
    <message>
        <source>extlink_url</source>
        <translation>链接</translation>
    </message>
    <message>
        <source>extlink_create_time</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Are you Sure Delete it?</source>
        <translation>确定删除该外链吗？</translation>
    </message>
    <message>
        <source>I know the risk</source>
        <translation>我已了解风险</translation>
    </message>
    <message>
        <source>Delete share link</source>
        <translation>删除分享链接</translation>
    </message>
</context>
<context>
    <name>ExtlinkPage</name>
    <message>
        <source>hp_extlink</source>
        <translation>外链</translation>
    </message>
    <message>
        <source>hp_Download</source>
        <translation>下载中</translation>
    </message>
    <message>
        <source>hp_Finish</source>
        <translation>已完成</translation>
    </message>
</context>
<context>
    <name>FileCopyView</name>
    <message numerus="yes">
        <source>copying file, remain %1</source>
        <translation>
            <numerusform>正在复制文件，剩余 %1 个</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to copy files</source>
        <translation>文件复制失败，&lt;font color=&quot;#2DA4FF&quot;&gt;详情&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Cancel_copy_msg_tip</source>
        <translation>文件正在复制中，确定要取消复制吗？</translation>
    </message>
    <message>
        <source>Cancel Copy</source>
        <translation>取消复制</translation>
    </message>
</context>
<context>
    <name>FileDownModel</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
</context>
<context>
    <name>FileListModel</name>
    <message numerus="yes">
        <source>%1 of %n items deleted, %2 not deleted (%3).</source>
        <translation>
            <numerusform>共 %n 项，已删除 %1 项，%2 项未删除（%3）。</numerusform>
        </translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>网络异常</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>暂无文件</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功。</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>未选择项目。</translation>
    </message>
    <message>
        <source>Delete files failed(%1)</source>
        <translation>删除文件失败（%1）</translation>
    </message>
    <message>
        <source>Move files failed(%1)</source>
        <translation>移动文件失败（%1）</translation>
    </message>
    <message>
        <source>Copy to success</source>
        <translation>复制成功</translation>
    </message>
    <message>
        <source>File Collect failed(%1)</source>
        <translation>收藏失败（%1）</translation>
    </message>
    <message numerus="yes">
        <source>Relate Label %1 Count failed(%2)</source>
        <translation>
            <numerusform>将%1个文件添加到标签失败（%2）</numerusform>
        </translation>
    </message>
    <message>
        <source>Not_set_safebox_pwd</source>
        <translation>请先设置保险箱密码再执行此操作</translation>
    </message>
    <message>
        <source>Move files to Safe Box failed(%1)</source>
        <translation>移入保险箱失败（%1）</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>添加下载失败</translation>
    </message>
    <message numerus="yes">
        <source>%1 File have been added for download</source>
        <translation>
            <numerusform>已将%1个文件加入下载</numerusform>
        </translation>
    </message>
    <message>
        <source>Create Extlink Success</source>
        <translation>分享链接已创建，地址已复制</translation>
    </message>
    <message>
        <source>No Impliment.</source>
        <translation>暂不支持。</translation>
    </message>
</context>
<context>
    <name>FileRowsModel</name>
    <message>
        <source>No File</source>
        <translation>暂无文件</translation>
    </message>
    <message>
        <source>No Impliment.</source>
        <translation>暂不支持。</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>未选择项目。</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>添加下载失败</translation>
    </message>
    <message>
        <source>Already added to download</source>
        <translation>已添加到下载</translation>
    </message>
</context>
<context>
    <name>FilesDataTaskHelp</name>
    <message>
        <source>Network Error</source>
        <translation>网络错误</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>The folder holds too many files</source>
        <translation>文件夹中的文件过多</translation>
    </message>
    <message>
        <source>The device could not be reached</source>
        <translation>无法连接到设备</translation>
    </message>
</context>
<context>
    <name>GroupListModel</name>
    <message>
        <source>Get File List failed(%1)</source>
        <translation>获取文件列表失败（%1）</translation>
    </message>
    <message>
        <source>No Support Now.</source>
        <translation>暂不支持</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>无文件</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>未选择项目。</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>添加下载失败</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功</translation>
    </message>
    <message>
        <source>Rename file failed(%1)</source>
        <translation>重命名失败（%1）</translation>
    </message>
    <message>
        <source>Delete files failed(%1)</source>
        <translation>删除文件失败（%1）</translation>
    </message>
    <message>
        <source>Move files failed(%1)</source>
        <translation>移动文件失败（%1）</translation>
    </message>
    <message>
        <source>Move files to Safe Box failed(%1)</source>
        <translation>移入保险箱失败（%1）</translation>
    </message>
    <message>
        <source>File Collect failed(%1)</source>
        <translation>收藏失败（%1）</translation>
    </message>
    <message numerus="yes">
        <source>Relate Label %1 Count failed(%2)</source>
        <translation>
            <numerusform>为%1个文件添加标签失败（%2）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 File have been added for download</source>
        <translation>
            <numerusform>已添加%1项内容到下载队列</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupUserAlertView</name>
    <message>
        <source>Add Member</source>
        <translation>添加成员</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>创建分组</translation>
    </message>
    <message>
        <source>Input group name</source>
        <translation>请输入分组名称</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>GroupUserListTitleView</name>
    <message numerus="yes">
        <source>Select %1</source>
        <translation>
            <numerusform>已选择%1项</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Join Time</source>
        <translation>加入时间</translation>
    </message>
</context>
<context>
    <name>HP_MenuPanel</name>
    <message>
        <source>Plug in</source>
        <translation>已插入</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新</translation>
    </message>
    <message>
        <source>hp_all</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>hp_photo</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>hp_video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>hp_music</source>
        <translation>音乐</translation>
    </message>
    <message>
        <source>hp_doc</source>
        <translation>文档</translation>
    </message>
    <message>
        <source>hp_tag</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>hp_love</source>
        <translation>收藏</translation>
    </message>
    <message>
        <source>hp_safe_box</source>
        <translation>保险箱</translation>
    </message>
    <message>
        <source>hp_extlink</source>
        <translation>外链</translation>
    </message>
    <message>
        <source>hp_trash</source>
        <translation>回收站</translation>
    </message>
    <message>
        <source>hp_smart_down</source>
        <translation>离线下载</translation>
    </message>
    <message>
        <source>hp_usb</source>
        <translation>USB</translation>
    </message>
</context>
<context>
    <name>ImgCodeAlertView</name>
    <message>
        <source>Img_code_verify</source>
        <translation>图形验证</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>验证</translation>
    </message>
</context>
<context>
    <name>LabelDataView</name>
    <message>
        <source>No File</source>
        <translation>暂无文件</translation>
    </message>
</context>
<context>
    <name>LabelList</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Modify Time</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>新建标签</translation>
    </message>
    <message>
        <source>Input label name</source>
        <translation>输入标签名称</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>No Label</source>
        <translation>暂无标签</translation>
    </message>
</context>
<context>
    <name>LabelListModel</name>
    <message>
        <source>Network Error</source>
        <translation>网络错误</translation>
    </message>
    <message>
        <source>Search Label List failed(%1)</source>
        <translation>搜索标签失败（%1）</translation>
    </message>
    <message>
        <source>Search Label FileList failed(%1)</source>
        <translation>搜索标签文件失败（%1）</translation>
    </message>
    <message>
        <source>No Labels.</source>
        <translation>暂无标签</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功。</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>未选择项目。</translation>
    </message>
    <message>
        <source>Rename Label &lt;%1&gt; failed(%2)</source>
        <translation>重命名标签&lt;%1&gt;失败（%2）</translation>
    </message>
    <message>
        <source>Rename Label not current selected.</source>
        <translation>重命名的标签已不是当前选中的标签。</translation>
    </message>
    <message numerus="yes">
        <source>Delete Label %1 Count failed(%2)</source>
        <translation>
            <numerusform>删除%1个标签失败（%2）</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Relate Label %1 Count failed(%2)</source>
        <translation>
            <numerusform>修改%1个文件的标签失败（%2）</numerusform>
        </translation>
    </message>
    <message>
        <source>Not_set_safebox_pwd</source>
        <translation>请先设置保险箱密码再进行此操作</translation>
    </message>
    <message>
        <source>New Folder failed(%1)</source>
        <translation>新建文件夹失败（%1）</translation>
    </message>
    <message>
        <source>Get Label FileList failed(%1)</source>
        <translation>移动标签文件失败（%1）</translation>
    </message>
</context>
<context>
    <name>LabelPage</name>
    <message>
        <source>Label</source>
        <translation>标签</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>新建标签</translation>
    </message>
</context>
<context>
    <name>LabelPopupMenu</name>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Move To SafeBox</source>
        <translation>移入保险箱</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>LabelRightMenu</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Move To SafeBox</source>
        <translation>移入保险箱</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>LaunchNoticeWindow</name>
    <message>
        <source>Quorvella is not responding</source>
        <translation>Quorvella 未响应</translation>
    </message>
    <message>
        <source>Quorvella is already running but did not answer in time, so nothing was opened. Try again in a moment. If this keeps happening, quit Quorvella and start it again.</source>
        <translation>Quorvella 已在运行，但未及时响应，因此没有打开任何内容。请稍后再试；如果问题反复出现，请退出 Quorvella 后重新启动。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>LeftPanel</name>
    <message>
        <source>m_devices</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>m_locals</source>
        <translation>局域网</translation>
    </message>
    <message>
        <source>m_extlink</source>
        <translation>外链</translation>
    </message>
    <message>
        <source>m_bbs</source>
        <translation>论坛</translation>
    </message>
    <message>
        <source>Do you want Log out?</source>
        <translation>是否退出当前账号？</translation>
    </message>
</context>
<context>
    <name>ListPage</name>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
</context>
<context>
    <name>LocalAcountInfoView</name>
    <message>
        <source>Local Acount</source>
        <translation>离线账号</translation>
    </message>
    <message>
        <source>Local_acount_info</source>
        <translation>离线账号属于一台 Altheron，无需云服务即可在局域网内直接登录该设备。</translation>
    </message>
    <message>
        <source>Applicable Scene</source>
        <translation>适用场景</translation>
    </message>
    <message>
        <source>Applicable_scene_info1</source>
        <translation>当外网中断或受限时，同一局域网内的电脑仍可访问 Altheron。</translation>
    </message>
    <message>
        <source>Applicable_scene_info2</source>
        <translation>文件仅在局域网内传输；远程访问与分享需使用云账号。</translation>
    </message>
    <message>
        <source>How to open</source>
        <translation>如何开通</translation>
    </message>
    <message>
        <source>local_guide1_tip</source>
        <translation>①Altheron 设备与手机需已连接</translation>
    </message>
    <message>
        <source>local_guide2_tip</source>
        <translation>②进入【我的】页面，点击头像信息区域</translation>
    </message>
    <message>
        <source>local_guide3_tip</source>
        <translation>③点击离线账号进行设置</translation>
    </message>
    <message>
        <source>local_guide4_tip</source>
        <translation>④设置完成后，返回登录页使用离线账号登录</translation>
    </message>
    <message>
        <source>I Know</source>
        <translation>我知道了</translation>
    </message>
</context>
<context>
    <name>LocalDeviceListPage</name>
    <message>
        <source>Search_data_tip</source>
        <translation>正在搜索局域网内的 Altheron 设备…</translation>
    </message>
    <message>
        <source>Local Network Devices</source>
        <translation>局域网设备</translation>
    </message>
    <message>
        <source>No_matching_data_Search_again_tip</source>
        <translation>找不到想要的设备？试试</translation>
    </message>
    <message>
        <source>search again</source>
        <translation>重新搜索</translation>
    </message>
    <message>
        <source>No_search_data_tip</source>
        <translation>未搜索到设备</translation>
    </message>
    <message>
        <source>No_search_data_info</source>
        <translation>请确认设备已开机，且与电脑处于同一局域网</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>重新搜索</translation>
    </message>
</context>
<context>
    <name>LocalLoginPage</name>
    <message>
        <source>Local account login</source>
        <translation>离线账号登录</translation>
    </message>
    <message>
        <source>Local_login_tip</source>
        <translation>网络受限时，同一局域网内的用户可离线访问设备</translation>
    </message>
    <message>
        <source>Input_local_account_tip</source>
        <translation>请输入离线账号</translation>
    </message>
    <message>
        <source>Input_local_pwd_tip</source>
        <translation>请输入密码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>login_froget_pwd</source>
        <translation>忘记密码？</translation>
    </message>
</context>
<context>
    <name>LocalPwdInfoPage</name>
    <message>
        <source>How to Change a Password</source>
        <translation>如何修改密码</translation>
    </message>
    <message>
        <source>Guide_set_pwd_tip1</source>
        <translation>①Altheron 设备与手机需已连接</translation>
    </message>
    <message>
        <source>Guide_set_pwd_tip2</source>
        <translation>②进入【我的】页面，点击个人信息</translation>
    </message>
    <message>
        <source>Guide_set_pwd_tip3</source>
        <translation>③找到离线账号入口</translation>
    </message>
    <message>
        <source>Guide_set_pwd_tip4</source>
        <translation>④点击重置以修改密码</translation>
    </message>
</context>
<context>
    <name>LoginPanel</name>
    <message>
        <source>login_title</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>login_local_account_tip</source>
        <translation>离线账号登录</translation>
    </message>
    <message>
        <source>login_get_more_info_tip</source>
        <translation>还没有 Altheron APP？&lt;span style=&quot;color:#2DA4FF&quot;&gt;点此下载&lt;/span&gt;</translation>
    </message>
    <message>
        <source>login_app_scan_code_title</source>
        <translation>扫码登录</translation>
    </message>
    <message>
        <source>login_pwd_title</source>
        <translation>账号登录</translation>
    </message>
</context>
<context>
    <name>MainPage</name>
    <message>
        <source>m_home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>m_share</source>
        <translation>共享</translation>
    </message>
    <message>
        <source>m_public</source>
        <translation>公共</translation>
    </message>
    <message>
        <source>m_transfer</source>
        <translation>传输</translation>
    </message>
    <message>
        <source>Device Manager</source>
        <translation>设备管理</translation>
    </message>
    <message>
        <source>Wake up device...</source>
        <translation>正在唤醒设备…</translation>
    </message>
    <message>
        <source>Ask_upload_tip_upload</source>
        <translation>所选内容正在上传，确定再次上传吗？</translation>
    </message>
    <message>
        <source>Ask_upload_tip_finish</source>
        <translation>所选内容已上传，确定再次上传吗？</translation>
    </message>
    <message>
        <source>No_storage_upload_tip%1</source>
        <translation>个人空间使用已超过 %1GB，如需继续操作，请联系设备主人扩容。</translation>
    </message>
    <message>
        <source>No_upload_power_tip</source>
        <translation>您没有执行此操作的权限，如需继续操作，请联系设备主人。</translation>
    </message>
    <message>
        <source>The device is disconnected. Whether to reconnect the device</source>
        <translation>设备已断开连接，是否重新连接设备</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>重新连接</translation>
    </message>
    <message>
        <source>Check network or login local account</source>
        <translation>请检查设备网络是否正常，或使用离线账号登录</translation>
    </message>
    <message>
        <source>No network is connected</source>
        <translation>网络未连接到互联网</translation>
    </message>
    <message>
        <source>Local account login</source>
        <translation>离线账号登录</translation>
    </message>
    <message>
        <source>Login token expire, try again the login</source>
        <translation>登录凭证已过期，请重新登录</translation>
    </message>
    <message>
        <source>Storage To:</source>
        <translation>存储到：</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>选择文件夹</translation>
    </message>
</context>
<context>
    <name>MediaListModel</name>
    <message>
        <source>No File</source>
        <translation>无文件</translation>
    </message>
    <message>
        <source>No Support Now.</source>
        <translation>暂不支持</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>未选择项目。</translation>
    </message>
</context>
<context>
    <name>MusicPage</name>
    <message>
        <source>Music</source>
        <translation>音乐</translation>
    </message>
</context>
<context>
    <name>NetworkStateView</name>
    <message>
        <source>Local network</source>
        <translation>局域网</translation>
    </message>
    <message>
        <source>Remote network</source>
        <translation>远程网络</translation>
    </message>
    <message>
        <source>Offline network</source>
        <translation>网络中断</translation>
    </message>
    <message>
        <source>Connect network</source>
        <translation>网络连接中…</translation>
    </message>
</context>
<context>
    <name>NoDevicePage</name>
    <message>
        <source>No_device</source>
        <translation>暂无设备</translation>
    </message>
    <message>
        <source>Info_to_add_device</source>
        <translation>请下载 Altheron APP，在 APP 中添加设备</translation>
    </message>
    <message>
        <source>Learn_more_device_tip</source>
        <translation>没有 Altheron 设备？点击这里了解更多</translation>
    </message>
</context>
<context>
    <name>OutsideListModel</name>
    <message>
        <source>Network Error</source>
        <translation>网络异常</translation>
    </message>
    <message>
        <source>No peripheral</source>
        <translation>无外设存储</translation>
    </message>
</context>
<context>
    <name>PBNavView</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>PubGroup</source>
        <translation>群组</translation>
    </message>
</context>
<context>
    <name>PBToolView</name>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
</context>
<context>
    <name>PG_BreadCAndDiskPanel</name>
    <message>
        <source>Disk Selector</source>
        <translation>选择磁盘</translation>
    </message>
</context>
<context>
    <name>PG_BreadCPanel</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>PG_DataPanel</name>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Please Select only one item rename.</source>
        <translation>请只选择一项进行重命名。</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Are you sure delete %1 files to recycle?</source>
        <translation>确定将%1个文件删除到回收站吗？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Are you sure delete %1 files?</source>
        <translation>确定永久删除%1个文件吗？删除后无法恢复。</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>移动到</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Move Out</source>
        <translation>移出</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Copy To Outside</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Are you sure move %1 files to safe box?</source>
        <translation>确定将%1个文件移入保险箱吗？</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Add To Label</source>
        <translation>添加到标签</translation>
    </message>
    <message>
        <source>Clear up files cannot be retrieved. Are you sure to clear up the recycle bin?</source>
        <translation>清空后文件无法找回，确定清空回收站吗？</translation>
    </message>
    <message>
        <source>Clear Up Tip</source>
        <translation>清空提示</translation>
    </message>
    <message numerus="yes">
        <source>Delete %1 item(s) permanently? They cannot be retrieved.</source>
        <translation>
            <numerusform>确定永久删除选中的 %1 项吗？删除后无法找回。</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete File Tip</source>
        <translation>删除提示</translation>
    </message>
    <message>
        <source>Are you sure to restore these %1 files?</source>
        <translation>确定恢复所选的%1个文件吗？</translation>
    </message>
    <message>
        <source>Restore File Tip</source>
        <translation>恢复提示</translation>
    </message>
    <message>
        <source>The file cannot be opened in the recycle bin. Please restore and try again</source>
        <translation>回收站中的文件无法打开，请恢复后再试</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>新建标签</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>重命名标签</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>删除标签</translation>
    </message>
    <message>
        <source>Are you sure delete %1 labels?</source>
        <translation>确定删除%1个标签吗？</translation>
    </message>
    <message>
        <source>SafeBox Setting Password</source>
        <translation>设置保险箱密码</translation>
    </message>
</context>
<context>
    <name>PG_MenuPanel</name>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>网格</translation>
    </message>
</context>
<context>
    <name>PG_TabPanel</name>
    <message>
        <source>ALL</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>ZIP</source>
        <translation>压缩包</translation>
    </message>
    <message>
        <source>EBOOK</source>
        <translation>电子书</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Search %1 result</source>
        <translation>“%1”的搜索结果</translation>
    </message>
</context>
<context>
    <name>PerfListModel</name>
    <message>
        <source>Get Samba File List failed(%1)</source>
        <translation>获取Samba文件列表失败（%1）</translation>
    </message>
    <message>
        <source>Samb Copy to Disk &lt;%1&gt; failed(%2)</source>
        <translation>从Samba复制文件到磁盘 &lt;%1&gt;失败（%2）</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功</translation>
    </message>
    <message numerus="yes">
        <source>Usb Delete File &lt;%1&gt; failed(%2)</source>
        <translation>
            <numerusform>外设删除&lt;%1&gt;文件失败（%2）</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PicturePage</name>
    <message>
        <source>Pictrue</source>
        <translation>图片</translation>
    </message>
</context>
<context>
    <name>PicturePreview</name>
    <message>
        <source>Pictrue Preview</source>
        <translation>图片预览</translation>
    </message>
</context>
<context>
    <name>PictureTool</name>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Revolve</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Down File</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Has_original</source>
        <translation>已是原图</translation>
    </message>
    <message>
        <source>Quick_original</source>
        <translation>查看原图</translation>
    </message>
</context>
<context>
    <name>PlayPicture</name>
    <message>
        <source>login_guid_down_title_1</source>
        <translation>多群组共享</translation>
    </message>
    <message>
        <source>login_guid_down_tip_1</source>
        <translation>与家人分享文件</translation>
    </message>
    <message>
        <source>login_guid_down_title_2</source>
        <translation>多端同步</translation>
    </message>
    <message>
        <source>login_guid_down_tip_2</source>
        <translation>电脑、手机多端同步，随时方便访问</translation>
    </message>
    <message>
        <source>login_guid_down_title_3</source>
        <translation>离线下载无需等待</translation>
    </message>
    <message>
        <source>login_guid_down_tip_3</source>
        <translation>海量资源等你发现，观看更畅快</translation>
    </message>
</context>
<context>
    <name>PreviewListModel</name>
    <message>
        <source>Is fisrt photo</source>
        <translation>已经是第一张</translation>
    </message>
    <message>
        <source>Is last photo</source>
        <translation>已经是最后一张</translation>
    </message>
    <message>
        <source>Original load faile</source>
        <translation>原图加载失败</translation>
    </message>
    <message>
        <source>Original load success</source>
        <translation>原图加载成功</translation>
    </message>
</context>
<context>
    <name>PubFileBaseModel</name>
    <message>
        <source>Copying file</source>
        <translation>正在复制文件</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功。</translation>
    </message>
</context>
<context>
    <name>PubFilePopupMenu</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>PubFileRightMenu</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>PubGroup2RightMenu</name>
    <message>
        <source>Member Info</source>
        <translation>成员信息</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>PubGroupFileListPage</name>
    <message>
        <source>Choose a destination is not available yet</source>
        <translation>暂不支持选择目标位置</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>移动到</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message numerus="yes">
        <source>Delete %1 item(s) from the group? No member will see them any more.</source>
        <translation>
            <numerusform>确定从群组中删除选中的 %1 项吗？所有成员都将无法查看。</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete files</source>
        <translation>删除文件</translation>
    </message>
    <message>
        <source>Drag upload files to here</source>
        <translation>拖动文件到此处上传</translation>
    </message>
    <message>
        <source>You can only view this group, not upload to it.</source>
        <translation>您对此群组仅有查看权限，无法上传文件。</translation>
    </message>
    <message>
        <source>Please Select only one item rename.</source>
        <translation>请只选择一项进行重命名。</translation>
    </message>
</context>
<context>
    <name>PubGroupListPage</name>
    <message>
        <source>group_name</source>
        <translation>群组名称</translation>
    </message>
    <message>
        <source>group_user_name</source>
        <translation>群主</translation>
    </message>
    <message>
        <source>group_create_time</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>group_modify_time</source>
        <translation>修改时间</translation>
    </message>
    <message>
        <source>group_size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>What is a group</source>
        <translation>什么是群组？</translation>
    </message>
    <message>
        <source>A group is a shared space of chosen device users, with folders only they see.</source>
        <translation>群组是所选设备用户的共享空间，其中的文件夹只有他们可见。</translation>
    </message>
    <message>
        <source>What is group files</source>
        <translation>群组文件</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Remove_zhe_group_tip</source>
        <translation>群组及其所有文件将被删除，所有成员都将无法查看。</translation>
    </message>
    <message>
        <source>I know the risk</source>
        <translation>我已了解风险</translation>
    </message>
    <message>
        <source>Operate Tip</source>
        <translation>操作提示</translation>
    </message>
    <message>
        <source>You will not be able to view the group file after you exit</source>
        <translation>退出后将无法查看群组文件。</translation>
    </message>
    <message>
        <source>Are you sure you want to quit</source>
        <translation>确定要退出吗？</translation>
    </message>
</context>
<context>
    <name>PubGroupModel</name>
    <message>
        <source>No Public Group</source>
        <translation>暂无群组</translation>
    </message>
    <message>
        <source>Add Member Success</source>
        <translation>添加成员成功</translation>
    </message>
</context>
<context>
    <name>PubGroupPage</name>
    <message>
        <source>Search %1 result</source>
        <translation>“%1”的搜索结果</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
</context>
<context>
    <name>PubGroupRightMenu</name>
    <message>
        <source>Add Member</source>
        <translation>添加成员</translation>
    </message>
    <message>
        <source>Manager</source>
        <translation>成员管理</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>PubGroupUserModel</name>
    <message>
        <source>No User</source>
        <translation>暂无用户</translation>
    </message>
</context>
<context>
    <name>PubUserAuthRightMenu</name>
    <message>
        <source>Manager</source>
        <translation>可管理（修改群组管理权限）</translation>
    </message>
    <message>
        <source>Editer</source>
        <translation>可编辑（查看/下载/新建/删除）</translation>
    </message>
    <message>
        <source>Brower</source>
        <translation>仅查看/下载</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Search %1 Results</source>
        <translation>搜索 %1 结果</translation>
    </message>
    <message>
        <source>Device_black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Device_gray</source>
        <translation>银色</translation>
    </message>
    <message>
        <source>Device_gold</source>
        <translation>金色</translation>
    </message>
    <message>
        <source>Device_blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Device_mint_blue</source>
        <translation>薄荷蓝</translation>
    </message>
    <message>
        <source>Device_pink</source>
        <translation>粉色</translation>
    </message>
    <message>
        <source>QuorVella1</source>
        <translation>Quorvella 一代</translation>
    </message>
    <message>
        <source>QuorVella2</source>
        <translation>Quorvella 二代</translation>
    </message>
    <message>
        <source>QuorVella3</source>
        <translation>Quorvella 三代</translation>
    </message>
    <message>
        <source>Vennidor</source>
        <translation>Vennidor</translation>
    </message>
</context>
<context>
    <name>QRCode</name>
    <message>
        <source>Code Invalid</source>
        <translation>二维码已失效</translation>
    </message>
    <message>
        <source>User Cancel</source>
        <translation>已在手机上取消登录</translation>
    </message>
</context>
<context>
    <name>QVDownTask</name>
    <message>
        <source>The share link needs its extraction code: open the link again</source>
        <translation>分享链接需要提取码：请重新打开该链接</translation>
    </message>
</context>
<context>
    <name>QVDownloadManager</name>
    <message>
        <source>The folder holds too many files</source>
        <translation>文件夹中的文件过多</translation>
    </message>
    <message>
        <source>File download success</source>
        <translation>文件下载成功</translation>
    </message>
</context>
<context>
    <name>QVUploadManager</name>
    <message>
        <source>File name too long</source>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>create Folder fail</source>
        <translation>创建文件夹失败</translation>
    </message>
    <message>
        <source>File upload success</source>
        <translation>文件上传成功</translation>
    </message>
</context>
<context>
    <name>QVUploadTask</name>
    <message>
        <source>File does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>create Folder fail</source>
        <translation>创建文件夹失败</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>网络错误</translation>
    </message>
    <message>
        <source>Get Md5 Fail</source>
        <translation>无法读取该文件以进行校验。请确认文件可以打开，然后重新开始上传。</translation>
    </message>
</context>
<context>
    <name>ReconnectView</name>
    <message>
        <source>device connecting...</source>
        <translation>设备连接中…</translation>
    </message>
    <message>
        <source>try again reconnect to device</source>
        <translation>重新连接设备</translation>
    </message>
</context>
<context>
    <name>RecycleListModel</name>
    <message numerus="yes">
        <source>%1 of %n items deleted, %2 not deleted (%3).</source>
        <translation>
            <numerusform>共 %n 项，已删除 %1 项，%2 项未删除（%3）。</numerusform>
        </translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功。</translation>
    </message>
</context>
<context>
    <name>RecyclePage</name>
    <message>
        <source>Recycle</source>
        <translation>回收站</translation>
    </message>
    <message>
        <source>Clear Up</source>
        <translation>清空</translation>
    </message>
</context>
<context>
    <name>RecyclePopupMenu</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
</context>
<context>
    <name>RecycleRightMenu</name>
    <message>
        <source>Restore File</source>
        <translation>恢复文件</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>彻底删除</translation>
    </message>
</context>
<context>
    <name>RenameUserAlertView</name>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Not include Special characters</source>
        <translation>不能包含【\/:*?&lt;&gt;|】</translation>
    </message>
    <message>
        <source>Input new name</source>
        <translation>请输入新名称</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ReportExtlinkAlert</name>
    <message>
        <source>Report Extlink</source>
        <translation>举报外链</translation>
    </message>
    <message>
        <source>input correct content</source>
        <translation>请输入正确的内容</translation>
    </message>
    <message>
        <source>extlink report phone</source>
        <translation>手机号</translation>
    </message>
    <message>
        <source>Input Your Phone</source>
        <translation>请输入手机号</translation>
    </message>
    <message>
        <source>extlink report type</source>
        <translation>举报类型</translation>
    </message>
    <message>
        <source>PoliticalSensitive</source>
        <translation>政治敏感</translation>
    </message>
    <message>
        <source>SexualExcitement</source>
        <translation>色情低俗</translation>
    </message>
    <message>
        <source>BloodyViolence</source>
        <translation>血腥暴力</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>extlink report reason</source>
        <translation>举报理由</translation>
    </message>
    <message>
        <source>Input Report Reason</source>
        <translation>请输入举报理由</translation>
    </message>
</context>
<context>
    <name>SD_AddTaskDialog</name>
    <message>
        <source>New Task</source>
        <translation>新建任务</translation>
    </message>
    <message>
        <source>Input or pause download link tip</source>
        <translation>请输入或粘贴下载链接，支持HTTP/磁力链接</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Please enter a download link</source>
        <translation>请输入下载链接</translation>
    </message>
</context>
<context>
    <name>SD_FinishCell</name>
    <message>
        <source>Downloaded</source>
        <translation>已下载</translation>
    </message>
</context>
<context>
    <name>SH_FileListView</name>
    <message>
        <source>Choose a destination is not available yet</source>
        <translation>暂不支持选择目标位置</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Aray you sure delete file?</source>
        <translation>确定要删除文件吗？</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>删除文件</translation>
    </message>
</context>
<context>
    <name>SH_MenuPanel</name>
    <message>
        <source>All File</source>
        <translation>全部文件</translation>
    </message>
</context>
<context>
    <name>SH_NavView</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
</context>
<context>
    <name>SKAlertView</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SKBgButton</name>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>SKCodeView</name>
    <message>
        <source>Input 4 number safe code</source>
        <translation>请输入 4 位安全码</translation>
    </message>
</context>
<context>
    <name>SKDefaultView</name>
    <message>
        <source>No File</source>
        <translation>暂无文件</translation>
    </message>
</context>
<context>
    <name>SKDialog</name>
    <message>
        <source>Not include Special characters</source>
        <translation>名称不能包含下列字符：\ / : * ? &quot; &lt; &gt; |</translation>
    </message>
</context>
<context>
    <name>SKDownFolderView</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Set Download Path</source>
        <translation>设置下载路径</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>Default Download Path</source>
        <translation>默认下载路径</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Select Down Path</source>
        <translation>选择下载路径</translation>
    </message>
</context>
<context>
    <name>SKDragDrop</name>
    <message>
        <source>Drag and upload files to the %1</source>
        <translation>拖拽文件上传到 %1</translation>
    </message>
    <message>
        <source>Quorvella</source>
        <translation>Quorvella</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>SKFolderView</name>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>No Data</source>
        <translation>暂无数据</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>You can only view this group, not add files to it.</source>
        <translation>您对此群组仅有查看权限，无法向其中添加文件。</translation>
    </message>
</context>
<context>
    <name>SKInfoTip</name>
    <message>
        <source>name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>fileLen</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>createTime</source>
        <translation>上传时间</translation>
    </message>
    <message>
        <source>lastModified</source>
        <translation>创建时间</translation>
    </message>
</context>
<context>
    <name>SKInputTextButton</name>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
</context>
<context>
    <name>SKLabelButton</name>
    <message>
        <source>label</source>
        <translation>标签</translation>
    </message>
</context>
<context>
    <name>SKLineTextEdit</name>
    <message>
        <source>login_input_account_tip</source>
        <translation>请输入手机号/邮箱</translation>
    </message>
</context>
<context>
    <name>SKLoadView</name>
    <message>
        <source>%1 of %2</source>
        <translation>已完成%1项，共%2项</translation>
    </message>
</context>
<context>
    <name>SKMessage</name>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功。</translation>
    </message>
</context>
<context>
    <name>SKPasswordEdit</name>
    <message>
        <source>login_input_pwd_tip</source>
        <translation>请输入 8-20 位数字或字母密码</translation>
    </message>
</context>
<context>
    <name>SKSearch</name>
    <message>
        <source>Please Type Search Content</source>
        <translation>请输入搜索内容</translation>
    </message>
</context>
<context>
    <name>SKTextAreaButton</name>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
</context>
<context>
    <name>SafeBoxAuth</name>
    <message>
        <source>Enter the Safe Box password</source>
        <translation>输入保险箱密码</translation>
    </message>
    <message>
        <source>Enter the 6-digit password of the safe</source>
        <translation>请输入6位保险箱密码</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>SafeBoxListModel</name>
    <message>
        <source>Enter Password not equal Confirm Password</source>
        <translation>两次输入的密码不一致</translation>
    </message>
    <message>
        <source>Enter the 6-digit password of the safe</source>
        <translation>请输入6位保险箱密码</translation>
    </message>
    <message>
        <source>SafeBox Set Password failed(%1)</source>
        <translation>设置保险箱密码失败（%1）</translation>
    </message>
    <message>
        <source>Auth SafeBox failed</source>
        <translation>保险箱密码错误</translation>
    </message>
    <message>
        <source>Search SafeBox failed(%1)</source>
        <translation>搜索保险箱失败（%1）</translation>
    </message>
    <message>
        <source>Move files failed(%1)</source>
        <translation>移动文件失败（%1）</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功。</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>添加下载失败</translation>
    </message>
</context>
<context>
    <name>SafeBoxPage</name>
    <message>
        <source>SafeBox</source>
        <translation>保险箱</translation>
    </message>
</context>
<context>
    <name>SafeBoxSettingPassword</name>
    <message>
        <source>Please Check Input Password</source>
        <translation>请检查输入的密码</translation>
    </message>
    <message>
        <source>Set the Safe Box password</source>
        <translation>设置保险箱密码</translation>
    </message>
    <message>
        <source>Set the safeBox pwd tip</source>
        <translation>保险箱密码为6位数字，忘记后无法找回，请妥善保管。</translation>
    </message>
    <message>
        <source>Please enter a 6-digit password</source>
        <translation>请输入6位数字密码</translation>
    </message>
    <message>
        <source>Enter the 6-digit password again</source>
        <translation>请再次输入6位数字密码</translation>
    </message>
</context>
<context>
    <name>SafeCodeAlertView</name>
    <message>
        <source>Set safe code</source>
        <translation>设置安全码</translation>
    </message>
    <message>
        <source>Modify safe code</source>
        <translation>修改安全码</translation>
    </message>
    <message>
        <source>Input new safe code</source>
        <translation>请输入新安全码</translation>
    </message>
    <message>
        <source>Input old safe code</source>
        <translation>请输入原安全码</translation>
    </message>
    <message>
        <source>Input safe code</source>
        <translation>请输入安全码</translation>
    </message>
    <message>
        <source>The entered passwords are inconsistent</source>
        <translation>两次输入的安全码不一致，请重试</translation>
    </message>
    <message>
        <source>Input confirm safe code</source>
        <translation>请再次输入安全码</translation>
    </message>
</context>
<context>
    <name>SafePopupMenu</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Move Out</source>
        <translation>移出</translation>
    </message>
</context>
<context>
    <name>SafeRightMenu</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Renanme</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Move out</source>
        <translation>移出</translation>
    </message>
</context>
<context>
    <name>SambaListModel</name>
    <message>
        <source>Samba not open</source>
        <translation>Samba服务未开通</translation>
    </message>
    <message>
        <source>Samba without permission</source>
        <translation>无访问权限</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>无文件</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功</translation>
    </message>
    <message>
        <source>Samba Copy to Disk &lt;%1&gt; failed(%2)</source>
        <translation>从Samba复制文件到磁盘 &lt;%1&gt;失败（%2）</translation>
    </message>
    <message numerus="yes">
        <source>Usb Delete File &lt;%1&gt; failed(%2)</source>
        <translation>
            <numerusform>外设删除&lt;%1&gt;文件失败（%2）</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>添加下载失败</translation>
    </message>
    <message numerus="yes">
        <source>%1 File have been added for download</source>
        <translation>
            <numerusform>已添加%1项内容到下载队列</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ScanOKView</name>
    <message>
        <source>Scan Success</source>
        <translation>扫描成功</translation>
    </message>
    <message>
        <source>Please Conform App</source>
        <translation>请在 APP 上确认登录</translation>
    </message>
    <message>
        <source>Refersh Code</source>
        <translation>刷新二维码</translation>
    </message>
</context>
<context>
    <name>ScanTimeoutView</name>
    <message>
        <source>Refersh Code</source>
        <translation>刷新二维码</translation>
    </message>
</context>
<context>
    <name>SearchDataView</name>
    <message>
        <source>None Search Results</source>
        <translation>无搜索结果</translation>
    </message>
</context>
<context>
    <name>SearchListModel</name>
    <message>
        <source>Search Keyword failed(%1)</source>
        <translation>搜索失败（%1）</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Select Down Path</source>
        <translation>选择下载路径</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Download Path</source>
        <translation>下载路径</translation>
    </message>
    <message>
        <source>Browser</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Cached</source>
        <translation>缓存</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ShareBaseModel</name>
    <message numerus="yes">
        <source>%1 of %n items deleted, %2 not deleted (%3).</source>
        <translation>
            <numerusform>共 %n 项，已删除 %1 项，%2 项未删除（%3）。</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy to success</source>
        <translation>复制成功</translation>
    </message>
</context>
<context>
    <name>ShareExtlinkAlert</name>
    <message>
        <source>Share Extlink: %1</source>
        <translation>分享外链：%1</translation>
    </message>
    <message>
        <source>input correct extractedCode</source>
        <translation>请输入正确的提取码</translation>
    </message>
    <message>
        <source>extlink url</source>
        <translation>链接</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>extlink code</source>
        <translation>提取码</translation>
    </message>
    <message>
        <source>No ExtractedCode</source>
        <translation>无提取码</translation>
    </message>
    <message>
        <source>wechat qrcode</source>
        <translation>扫码打开</translation>
    </message>
    <message>
        <source>extlink share to</source>
        <translation>分享到</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>复制全部</translation>
    </message>
    <message>
        <source>Weibo</source>
        <translation>微博</translation>
    </message>
    <message>
        <source>QQ</source>
        <translation>QQ</translation>
    </message>
</context>
<context>
    <name>ShareFileAlertView</name>
    <message>
        <source>Choose share users</source>
        <translation>选择共享用户</translation>
    </message>
    <message>
        <source>Share to all</source>
        <translation>所有人</translation>
    </message>
    <message>
        <source>Share to all device users</source>
        <translation>共享给设备的所有用户</translation>
    </message>
    <message>
        <source>Share to user</source>
        <translation>指定用户</translation>
    </message>
    <message>
        <source>Share to some device users</source>
        <translation>共享给设备的部分用户</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>ShareFilePage</name>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>共享</translation>
    </message>
    <message>
        <source>All File</source>
        <translation>全部文件</translation>
    </message>
</context>
<context>
    <name>ShareRightMenu</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Cancel share</source>
        <translation>取消共享</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>ShareToolMenu</name>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Cancel share</source>
        <translation>取消共享</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>SmartDownBaseModel</name>
    <message>
        <source>Waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>Download BT</source>
        <translation>正在获取种子</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Moving</source>
        <translation>正在移动</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Network exception</source>
        <translation>网络异常</translation>
    </message>
    <message>
        <source>Download BT Failed</source>
        <translation>种子下载失败</translation>
    </message>
    <message>
        <source>Capacity is not enough</source>
        <translation>空间不足</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Move failed</source>
        <translation>移动失败</translation>
    </message>
    <message>
        <source>Path failed</source>
        <translation>路径错误</translation>
    </message>
    <message>
        <source>No copyright</source>
        <translation>无版权</translation>
    </message>
    <message>
        <source>No resources</source>
        <translation>无可用资源</translation>
    </message>
    <message>
        <source>Connect failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>暂无任务</translation>
    </message>
</context>
<context>
    <name>SmartDownPage</name>
    <message>
        <source>Delete download file</source>
        <translation>同时删除已下载的文件</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Storage To:</source>
        <translation>存储到：</translation>
    </message>
    <message>
        <source>tab_download</source>
        <translation>下载中</translation>
    </message>
    <message>
        <source>tab_finish</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>添加任务</translation>
    </message>
    <message>
        <source>All Start</source>
        <translation>全部开始</translation>
    </message>
    <message>
        <source>All Pause</source>
        <translation>全部暂停</translation>
    </message>
    <message>
        <source>All Delete</source>
        <translation>全部删除</translation>
    </message>
    <message>
        <source>All Clear</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Are you sure delete all download task ?</source>
        <translation>确定删除全部下载任务吗？</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Are you sure delete select download task ?</source>
        <translation>确定删除选中的下载任务吗？</translation>
    </message>
    <message>
        <source>Are you sure delete download task ?</source>
        <translation>确定删除该下载任务吗？</translation>
    </message>
</context>
<context>
    <name>StartupSafeBox</name>
    <message>
        <source>Welcome to the Safe Box</source>
        <translation>欢迎使用保险箱</translation>
    </message>
    <message>
        <source>Startup The Safe Box</source>
        <translation>启用保险箱</translation>
    </message>
</context>
<context>
    <name>TSFailListModel</name>
    <message>
        <source>No Data</source>
        <translation>暂无数据</translation>
    </message>
</context>
<context>
    <name>TSFailTaskAlert</name>
    <message>
        <source>ts_file_name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>ts_file_size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>ts_file_msg</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>TSFinishFileModel</name>
    <message>
        <source>No Data</source>
        <translation>暂无数据</translation>
    </message>
</context>
<context>
    <name>TS_FinishCell</name>
    <message>
        <source>fileName</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>fileSize</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>UploadTime</source>
        <translation>上传时间</translation>
    </message>
    <message>
        <source>DownloadTime</source>
        <translation>下载时间</translation>
    </message>
    <message>
        <source>UploadPath</source>
        <translation>上传路径</translation>
    </message>
    <message>
        <source>DownloadPath</source>
        <translation>下载路径</translation>
    </message>
    <message>
        <source>Uploaded</source>
        <translation>已上传</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>已下载</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>TS_FinishPanel</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Clear Data</source>
        <translation>清除数据</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>全部清除</translation>
    </message>
    <message>
        <source>Are you sure clear all task ?</source>
        <translation>确定清除全部记录吗？</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to clear %1 selected tasks?</source>
        <translation>
            <numerusform>确定清除所选的 %1 条记录吗？</numerusform>
        </translation>
    </message>
    <message>
        <source>Transfer&gt; Finished</source>
        <translation>已完成</translation>
    </message>
</context>
<context>
    <name>TS_ListHeader</name>
    <message>
        <source>ts_file_name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>ts_file_size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>ts_file_status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>ts_operate</source>
        <translation>操作</translation>
    </message>
</context>
<context>
    <name>TS_QueuePanel</name>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>ts_all_start</source>
        <translation>全部开始</translation>
    </message>
    <message>
        <source>ts_all_pause</source>
        <translation>全部暂停</translation>
    </message>
    <message>
        <source>ts_all_delete</source>
        <translation>全部删除</translation>
    </message>
    <message>
        <source>Are you sure delete all download task ?</source>
        <translation>确定删除全部下载任务吗？</translation>
    </message>
    <message>
        <source>Are you sure delete all upload task ?</source>
        <translation>确定删除全部上传任务吗？</translation>
    </message>
    <message>
        <source>ts_start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>ts_pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>ts_delete</source>
        <translation>删除</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete %1 selected download tasks?</source>
        <translation>
            <numerusform>确定删除所选的 %1 个下载任务吗？</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete %1 selected upload tasks?</source>
        <translation>
            <numerusform>确定删除所选的 %1 个上传任务吗？</numerusform>
        </translation>
    </message>
    <message>
        <source>Transfer&gt; Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Transfer&gt; Uploading</source>
        <translation>正在上传</translation>
    </message>
</context>
<context>
    <name>TS_StatusBar</name>
    <message numerus="yes">
        <source>Total %1 Item, Loaded %2 Item, Selected %3 Item</source>
        <translation>
            <numerusform>共 %1 项，已加载 %2 项，已选 %3 项</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TabMenu</name>
    <message>
        <source>New</source>
        <translation>新</translation>
    </message>
</context>
<context>
    <name>TextRightMenu</name>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
</context>
<context>
    <name>ToastText</name>
    <message>
        <source>The device could not carry out this request (code %1).</source>
        <translation>设备未能完成此请求（代码 %1）。</translation>
    </message>
    <message>
        <source>The service could not carry out this request (code %1).</source>
        <translation>服务未能完成此请求（代码 %1）。</translation>
    </message>
    <message>
        <source>%1 failed: the device could not carry out this request (code %2).</source>
        <translation>%1失败：设备未能完成此请求（代码 %2）。</translation>
    </message>
    <message>
        <source>%1 failed: the service could not carry out this request (code %2).</source>
        <translation>%1失败：服务未能完成此请求（代码 %2）。</translation>
    </message>
</context>
<context>
    <name>TransferPage</name>
    <message>
        <source>hp_Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>hp_Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>hp_Finish</source>
        <translation>已完成</translation>
    </message>
</context>
<context>
    <name>TransferQueueModel</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>Paused when its tab was closed</source>
        <translation>标签页关闭时已暂停</translation>
    </message>
    <message>
        <source>Paused when the app quit</source>
        <translation>应用退出时已暂停</translation>
    </message>
    <message>
        <source>Paused when you logged out</source>
        <translation>账号退出登录时已暂停</translation>
    </message>
</context>
<context>
    <name>TreeFatherModel</name>
    <message>
        <source>SafeBox Disk</source>
        <translation>保险箱</translation>
    </message>
    <message>
        <source>Hard Disk</source>
        <translation>硬盘</translation>
    </message>
    <message>
        <source>Disk File</source>
        <translation>磁盘</translation>
    </message>
    <message>
        <source>No disks</source>
        <translation>没有磁盘</translation>
    </message>
    <message>
        <source>Group File</source>
        <translation>公共群组</translation>
    </message>
    <message>
        <source>No Disk</source>
        <translation>没有可选的磁盘</translation>
    </message>
</context>
<context>
    <name>TreeModel</name>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>No Data</source>
        <translation>暂无文件夹</translation>
    </message>
    <message>
        <source>Folder name cannot be empty</source>
        <translation>文件夹名称不能为空</translation>
    </message>
</context>
<context>
    <name>UdpDeviceListModel</name>
    <message>
        <source>No Device</source>
        <translation>暂无设备</translation>
    </message>
</context>
<context>
    <name>UpRightMenuView</name>
    <message>
        <source>Upload File</source>
        <translation>上传文件</translation>
    </message>
    <message>
        <source>Upload Folder</source>
        <translation>上传文件夹</translation>
    </message>
</context>
<context>
    <name>UploadFileModel</name>
    <message>
        <source>No Upload Task</source>
        <translation>暂无上传任务</translation>
    </message>
</context>
<context>
    <name>UploadMenu</name>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
</context>
<context>
    <name>UsbListModel</name>
    <message>
        <source>Usb no plug in</source>
        <translation>无外设设备</translation>
    </message>
    <message>
        <source>Usb without permission</source>
        <translation>无权限访问</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>操作成功</translation>
    </message>
    <message>
        <source>Usb Copy to Disk &lt;%1&gt; failed(%2)</source>
        <translation>从外设复制文件到磁盘 &lt;%1&gt;失败（%2）</translation>
    </message>
</context>
<context>
    <name>UsbPage</name>
    <message>
        <source>Usb</source>
        <translation>外设</translation>
    </message>
</context>
<context>
    <name>UsbPopupMenu</name>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>UsbRightMenu</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>复制到</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>UserButton</name>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>退出登录</translation>
    </message>
</context>
<context>
    <name>UserDataView</name>
    <message>
        <source>No User</source>
        <translation>暂无用户</translation>
    </message>
</context>
<context>
    <name>UserGroupCellView</name>
    <message numerus="yes">
        <source>Total %1</source>
        <translation>
            <numerusform>共 %1 人</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UserGroupDetailModel</name>
    <message>
        <source>No Group</source>
        <translation>暂无分组</translation>
    </message>
</context>
<context>
    <name>UserGroupDetailRightMenu</name>
    <message>
        <source>Rename Alias</source>
        <translation>修改备注</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>删除成员</translation>
    </message>
</context>
<context>
    <name>UserGroupDetailToolMenu</name>
    <message>
        <source>Rename Alias</source>
        <translation>修改备注</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>删除成员</translation>
    </message>
</context>
<context>
    <name>UserGroupListView</name>
    <message>
        <source>Create Group</source>
        <translation>创建分组</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>删除分组</translation>
    </message>
</context>
<context>
    <name>UserGroupRightMenu</name>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>删除分组</translation>
    </message>
</context>
<context>
    <name>UserGroupSubCellView</name>
    <message>
        <source>Add Member</source>
        <translation>添加成员</translation>
    </message>
</context>
<context>
    <name>UserGroupSubListView</name>
    <message>
        <source>No Group</source>
        <translation>暂无分组</translation>
    </message>
    <message>
        <source>Rename Alias</source>
        <translation>修改备注</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>删除成员</translation>
    </message>
</context>
<context>
    <name>UserInfoPanel</name>
    <message>
        <source>hp_NoPower</source>
        <translation>待授权</translation>
    </message>
    <message>
        <source>hp_power</source>
        <translation>已授权</translation>
    </message>
    <message>
        <source>hp_unbind</source>
        <translation>已解除</translation>
    </message>
    <message>
        <source>hp_user</source>
        <translation>用户</translation>
    </message>
</context>
<context>
    <name>UserInfoView</name>
    <message>
        <source>Device set safe code tip</source>
        <translation>为保障设备安全，请为您的设备设置安全码</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>User_info</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>nick_name</source>
        <translation>昵称</translation>
    </message>
    <message>
        <source>user_size</source>
        <translation>已用空间</translation>
    </message>
    <message>
        <source>join_time</source>
        <translation>加入时间</translation>
    </message>
    <message>
        <source>access_auth</source>
        <translation>访问权限</translation>
    </message>
    <message>
        <source>remote_access_device</source>
        <translation>是否允许访问外接设备</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>同意</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>拒绝</translation>
    </message>
    <message>
        <source>set_ower</source>
        <translation>设为管理员</translation>
    </message>
    <message>
        <source>Are you sure set this user ower ?</source>
        <translation>此操作将使您失去对该设备的管理权，确定要继续吗？</translation>
    </message>
    <message>
        <source>dis_ower</source>
        <translation>解除使用权</translation>
    </message>
    <message>
        <source>Are you sure unbind user ?</source>
        <translation>确定要解除当前用户与设备的绑定吗？</translation>
    </message>
    <message>
        <source>Clear Data</source>
        <translation>清除数据</translation>
    </message>
    <message>
        <source>Are you sure clear current user data ?</source>
        <translation>确定要清除当前用户的数据吗？</translation>
    </message>
</context>
<context>
    <name>UserListDataView</name>
    <message>
        <source>User_list</source>
        <translation>用户列表</translation>
    </message>
    <message>
        <source>Used</source>
        <translation>已用</translation>
    </message>
</context>
<context>
    <name>UserManagerPanel</name>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>分组</translation>
    </message>
</context>
<context>
    <name>UserModel</name>
    <message>
        <source>Verification code error</source>
        <translation>验证码错误</translation>
    </message>
    <message>
        <source>Failed to generate QR code</source>
        <translation>二维码生成失败</translation>
    </message>
</context>
<context>
    <name>V2UserListModel</name>
    <message>
        <source>No User</source>
        <translation>暂无用户</translation>
    </message>
    <message>
        <source>Change ower user success</source>
        <translation>更换管理员成功</translation>
    </message>
    <message>
        <source>Unbind user success</source>
        <translation>解绑成功</translation>
    </message>
    <message>
        <source>Delete user data success</source>
        <translation>清除成功</translation>
    </message>
    <message>
        <source>Modify Success</source>
        <translation>修改成功</translation>
    </message>
    <message>
        <source>Set Success</source>
        <translation>设置成功</translation>
    </message>
</context>
<context>
    <name>VerifyCodeView</name>
    <message>
        <source>Get_code_login_tip</source>
        <translation>获取验证码登录</translation>
    </message>
    <message>
        <source>btn_verify_code</source>
        <translation>获取验证码</translation>
    </message>
    <message>
        <source>SMS_code_send_tip</source>
        <translation>验证码已发送至</translation>
    </message>
    <message>
        <source>Code_login_verify</source>
        <translation>验证码登录</translation>
    </message>
    <message>
        <source>Input_code_tip</source>
        <translation>请输入验证码</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登录</translation>
    </message>
</context>
<context>
    <name>VideoPage</name>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
</context>
<context>
    <name>ZandorilDevice</name>
    <message>
        <source>This device cannot reach the chosen public group. Choose another group, or update the device&apos;s software.</source>
        <translation>此设备无法访问所选的公共组。请选择其他组，或更新设备软件。</translation>
    </message>
</context>
<context>
    <name>ZandorilExtlink</name>
    <message>
        <source>extlink not existed or invalid</source>
        <translation>外链不存在或已失效</translation>
    </message>
</context>
<context>
    <name>ZandorilNet</name>
    <message>
        <source>Network Error</source>
        <translation>网络错误</translation>
    </message>
</context>
<context>
    <name>ZandorilSdk</name>
    <message>
        <source>Quorvella</source>
        <translation>Quorvella</translation>
    </message>
    <message>
        <source>The share link could not be opened: its address is not valid.</source>
        <translation>无法打开该分享链接：链接地址无效。</translation>
    </message>
    <message>
        <source>The path has no permission to write</source>
        <translation>该路径没有写入权限</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>网络错误</translation>
    </message>
    <message>
        <source>Your account is logged in somewhere else</source>
        <translation>您的账号已在其他地方登录</translation>
    </message>
</context>
<context>
    <name>ZandorilTab</name>
    <message>
        <source>Your account is logged in somewhere else</source>
        <translation>您的账号已在其他地方登录</translation>
    </message>
    <message numerus="yes">
        <source>%1 file Add upload file completed</source>
        <translation>
            <numerusform>%1 个文件已加入上传队列</numerusform>
        </translation>
    </message>
    <message>
        <source>Add upload file faile</source>
        <translation>添加上传文件失败</translation>
    </message>
</context>
<context>
    <name>ZandorilUDP</name>
    <message>
        <source>The local network cannot be searched: port %1 is in use.</source>
        <translation>无法搜索局域网：端口 %1 已被占用。</translation>
    </message>
</context>
<context>
    <name>ZandorilUpgrade</name>
    <message>
        <source>Application Version Checking...</source>
        <translation>正在检查应用版本…</translation>
    </message>
    <message>
        <source>New Version</source>
        <translation>新版本</translation>
    </message>
    <message>
        <source>The new version is not offered over a secure connection, so it was not downloaded.</source>
        <translation>新版本未通过安全连接提供，因此没有下载。</translation>
    </message>
    <message>
        <source>The new version could not be saved in %1.</source>
        <translation>新版本无法保存到 %1。</translation>
    </message>
    <message>
        <source>The download of the new version was cancelled.</source>
        <translation>新版本的下载已取消。</translation>
    </message>
    <message>
        <source>The download of the new version ended before the whole package arrived.</source>
        <translation>新版本的下载在安装包完整收到之前就中断了。</translation>
    </message>
    <message>
        <source>The new version could not be downloaded: %1</source>
        <translation>新版本无法下载：%1</translation>
    </message>
    <message>
        <source>The new version could not be downloaded: the server answered %1.</source>
        <translation>新版本无法下载：服务器返回 %1。</translation>
    </message>
    <message>
        <source>No application on this computer could open the new version&apos;s package. It was saved as %1. Open it from there to install the new version.</source>
        <translation>这台电脑上没有可以打开新版本安装包的应用。安装包已保存为 %1，请从那里打开它来安装新版本。</translation>
    </message>
    <message>
        <source>No application on this computer could show the folder %1. The new version&apos;s package was saved there as %2.</source>
        <translation>这台电脑上没有可以显示文件夹 %1 的应用。新版本的安装包已保存在该文件夹中，文件名为 %2。</translation>
    </message>
    <message>
        <source>The new version&apos;s package in %1 was changed or removed after it was downloaded, so it was not opened. Download the new version again.</source>
        <translation>新版本的安装包（位于 %1）在下载后被更改或移除，因此没有打开。请重新下载新版本。</translation>
    </message>
</context>
<context>
    <name>ZandorilUpload</name>
    <message>
        <source>Capacity is full</source>
        <translation>存储空间已满</translation>
    </message>
    <message>
        <source>Without permission</source>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>Unauthorized operation</source>
        <translation>未授权的操作</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>Space by remove</source>
        <translation>存储空间已被移除</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>The connection to the device broke off. Check the network, then start the upload again.</source>
        <translation>与设备的连接已中断。请检查网络，然后重新开始上传。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read while it was sent. Make sure it is still there and unchanged, then start the upload again.</source>
        <translation>发送时无法读取文件“%1”。请确认该文件仍在原处且未被改动，然后重新开始上传。</translation>
    </message>
    <message>
        <source>The device lost track of this upload. Start the upload again.</source>
        <translation>设备丢失了此次上传的任务。请重新开始上传。</translation>
    </message>
    <message>
        <source>The device asked to go on from a point the file does not have. Start the upload again.</source>
        <translation>设备要求从文件中不存在的位置继续上传。请重新开始上传。</translation>
    </message>
</context>
<context>
    <name>ZandorilUser</name>
    <message>
        <source>Connect Success</source>
        <translation>连接成功</translation>
    </message>
    <message>
        <source>Connect fail</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Login faile acount or pwd error</source>
        <translation>登录失败，账号或密码错误</translation>
    </message>
    <message>
        <source>Local acount login faile</source>
        <translation>登录失败，请重试</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>网络异常</translation>
    </message>
</context>
<context>
    <name>ZrControl</name>
    <message>
        <source>selectors</source>
        <translation>选集</translation>
    </message>
</context>
<context>
    <name>ZrMediaPlayer</name>
    <message>
        <source>This file cannot be played: the folder %1, where the application keeps what it plays, is not its own. Remove or rename what is there, then try again.</source>
        <translation>无法播放此文件：应用存放播放内容的文件夹 %1 不属于它自己。请删除或重命名该位置的内容，然后重试。</translation>
    </message>
    <message>
        <source>This file cannot be played now. Check the connection to the device and try again.</source>
        <translation>暂时无法播放此文件，请检查与设备的连接后重试。</translation>
    </message>
    <message>
        <source>This file cannot be played.</source>
        <translation>无法播放此文件。</translation>
    </message>
</context>
<context>
    <name>ZrPlayList</name>
    <message>
        <source>Play List</source>
        <translation>播放列表</translation>
    </message>
</context>
<context>
    <name>ZrPlayMultiple</name>
    <message>
        <source>Play speed</source>
        <translation>播放速度</translation>
    </message>
</context>
<context>
    <name>ZrToolTip</name>
    <message>
        <source>fileName</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>fileSize</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>modifyTime</source>
        <translation>修改时间</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Quorvella init data faile</source>
        <translation>初始化数据失败，请关闭杀毒软件后重新启动应用以完成初始化。</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>New version</source>
        <translation>新版本</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>quorvella system tray</source>
        <translation>Quorvella 系统托盘</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>app run arguments.</source>
        <translation>应用运行参数。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>transfer</name>
    <message>
        <source>File Parsing</source>
        <translation>正在准备文件</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下载失败</translation>
    </message>
    <message>
        <source>Upload failed</source>
        <translation>上传失败</translation>
    </message>
    <message>
        <source>File Detail</source>
        <translation>详情&gt;</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>a failure, then the link to its details</comment>
        <translation>%1，%2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>a failure, then why</comment>
        <translation>%1，%2</translation>
    </message>
</context>
<context>
    <name>BatchedAction</name>
    <message numerus="yes">
        <source>%1 changed since it was chosen, left alone.</source>
        <translation>
            <numerusform>%1 项在选中后已被改动，未作处理。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 deleted, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已删除 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 moved, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已移动 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 restored, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已还原 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 chosen: %2 deleted, %3 not deleted, %4 already gone.</source>
        <translation>已选 %1 项：已删除 %2 项，%3 项未删除，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 deleted, %3 not deleted.</source>
        <translation>已选 %1 项：已删除 %2 项，%3 项未删除。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved, %3 not moved, %4 already gone.</source>
        <translation>已选 %1 项：已移动 %2 项，%3 项未移动，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved, %3 not moved.</source>
        <translation>已选 %1 项：已移动 %2 项，%3 项未移动。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 restored, %3 not restored, %4 already gone.</source>
        <translation>已选 %1 项：已还原 %2 项，%3 项未还原，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 restored, %3 not restored.</source>
        <translation>已选 %1 项：已还原 %2 项，%3 项未还原。</translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 moved to the safe box, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已移入保险箱 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 copied, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已复制 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 added to favourites, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已收藏 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 removed from favourites, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已取消收藏 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 added to the label, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已添加到标签 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 removed from the label, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已从标签移除 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved to the safe box, %3 not moved, %4 already gone.</source>
        <translation>已选 %1 项：已移入保险箱 %2 项，%3 项未移入，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved to the safe box, %3 not moved.</source>
        <translation>已选 %1 项：已移入保险箱 %2 项，%3 项未移入。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 copied, %3 not copied, %4 already gone.</source>
        <translation>已选 %1 项：已复制 %2 项，%3 项未复制，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 copied, %3 not copied.</source>
        <translation>已选 %1 项：已复制 %2 项，%3 项未复制。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to favourites, %3 not added, %4 already gone.</source>
        <translation>已选 %1 项：已收藏 %2 项，%3 项未收藏，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to favourites, %3 not added.</source>
        <translation>已选 %1 项：已收藏 %2 项，%3 项未收藏。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from favourites, %3 not removed, %4 already gone.</source>
        <translation>已选 %1 项：已取消收藏 %2 项，%3 项未取消收藏，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from favourites, %3 not removed.</source>
        <translation>已选 %1 项：已取消收藏 %2 项，%3 项未取消收藏。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to the label, %3 not added, %4 already gone.</source>
        <translation>已选 %1 项：已添加到标签 %2 项，%3 项未添加，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to the label, %3 not added.</source>
        <translation>已选 %1 项：已添加到标签 %2 项，%3 项未添加。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from the label, %3 not removed, %4 already gone.</source>
        <translation>已选 %1 项：已从标签移除 %2 项，%3 项未移除，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from the label, %3 not removed.</source>
        <translation>已选 %1 项：已从标签移除 %2 项，%3 项未移除。</translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 shared, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已分享 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 no longer shared, %3 were already gone.</source>
        <translation>
            <numerusform>已选 %1 项：已取消分享 %2 项，%3 项此前已不存在。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 chosen: %2 shared, %3 not shared, %4 already gone.</source>
        <translation>已选 %1 项：已分享 %2 项，%3 项未分享，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 shared, %3 not shared.</source>
        <translation>已选 %1 项：已分享 %2 项，%3 项未分享。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 no longer shared, %3 still shared, %4 already gone.</source>
        <translation>已选 %1 项：已取消分享 %2 项，%3 项仍在分享，%4 项此前已不存在。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 no longer shared, %3 still shared.</source>
        <translation>已选 %1 项：已取消分享 %2 项，%3 项仍在分享。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 deleted.</source>
        <translation>已选 %1 项：已删除 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved.</source>
        <translation>已选 %1 项：已移动 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 restored.</source>
        <translation>已选 %1 项：已还原 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved to the safe box.</source>
        <translation>已选 %1 项：已移入保险箱 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 copied.</source>
        <translation>已选 %1 项：已复制 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to favourites.</source>
        <translation>已选 %1 项：已收藏 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from favourites.</source>
        <translation>已选 %1 项：已取消收藏 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to the label.</source>
        <translation>已选 %1 项：已添加到标签 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from the label.</source>
        <translation>已选 %1 项：已从标签移除 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 shared.</source>
        <translation>已选 %1 项：已分享 %2 项。</translation>
    </message>
    <message>
        <source>%1 chosen: %2 no longer shared.</source>
        <translation>已选 %1 项：已取消分享 %2 项。</translation>
    </message>
    <message numerus="yes">
        <source>%1 could not be checked.</source>
        <translation>
            <numerusform>%1 项无法核实。</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting for the device…</source>
        <translation>正在等待设备…</translation>
    </message>
    <message>
        <source>Checking %1 of %2…</source>
        <translation>正在核实：已读%1项，共%2项…</translation>
    </message>
    <message>
        <source>Checking %1…</source>
        <translation>正在核实：已读%1项…</translation>
    </message>
    <message>
        <source>Checking the destination…</source>
        <translation>正在核实目标文件夹…</translation>
    </message>
</context>
</TS>
