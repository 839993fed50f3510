<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Account</name>
    <message>
        <source>login_pwd_tip</source>
        <translation>Input account and password</translation>
    </message>
    <message>
        <source>login_remember_pwd_tip</source>
        <translation>Remember account &amp; password</translation>
    </message>
    <message>
        <source>login_no_keychain_tip</source>
        <translation>This computer&apos;s keychain does not keep the password: it will not be remembered</translation>
    </message>
    <message>
        <source>login_btn_title</source>
        <translation>Login</translation>
    </message>
</context>
<context>
    <name>AddExtlinkAlert</name>
    <message>
        <source>Add Extlink</source>
        <translation>Add Share Link</translation>
    </message>
    <message>
        <source>Input Extlink Url</source>
        <translation>Paste the share link here</translation>
    </message>
</context>
<context>
    <name>AddGroupAlert</name>
    <message>
        <source>Create Group</source>
        <translation>Create Group</translation>
    </message>
    <message>
        <source>Input public group name</source>
        <translation>Enter the group name</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AddGroupUserAlert</name>
    <message>
        <source>Add Member</source>
        <translation>Add Member</translation>
    </message>
    <message>
        <source>Select %1</source>
        <translation>%1 selected</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Join Time</source>
        <translation>Joined</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AllDataView</name>
    <message>
        <source>Drag upload files to here</source>
        <translation>Drag files here to upload them</translation>
    </message>
</context>
<context>
    <name>AllGathering</name>
    <message numerus="yes">
        <source>Select all stopped: %1 of %2 items are selected.</source>
        <translation>
            <numerusform>Select all stopped: %1 of %2 item is selected.</numerusform>
            <numerusform>Select all stopped: %1 of %2 items are selected.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Select all stopped: %1 items are selected.</source>
        <translation>
            <numerusform>Select all stopped: %1 item is selected.</numerusform>
            <numerusform>Select all stopped: %1 items are selected.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The list changed while all its items were loading: %1 of %2 items are selected. Check them before you act on them.</source>
        <translation>
            <numerusform>The list changed while all its items were loading: %1 of %2 item is selected. Check it before you act on it.</numerusform>
            <numerusform>The list changed while all its items were loading: %1 of %2 items are selected. Check them before you act on them.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The list changed while all its items were loading: %1 items are selected. Check them before you act on them.</source>
        <translation>
            <numerusform>The list changed while all its items were loading: %1 item is selected. Check it before you act on it.</numerusform>
            <numerusform>The list changed while all its items were loading: %1 items are selected. Check them before you act on them.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AllListModel</name>
    <message>
        <source>No disks</source>
        <translation>No disks</translation>
    </message>
    <message>
        <source>Get Samba File List failed(%1)</source>
        <translation>Listing the Samba folder failed (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Usb Delete File &lt;%1&gt; failed(%2)</source>
        <translation>
            <numerusform>Deleting %1 entry failed (%2)</numerusform>
            <numerusform>Deleting %1 entries failed (%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Samb Copy to Disk &lt;%1&gt; failed(%2)</source>
        <translation>Copying to disk &lt;%1&gt; failed (%2)</translation>
    </message>
</context>
<context>
    <name>AllPage</name>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>AllPopupMenu</name>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Create Share Extlink</source>
        <translation>Create share link</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Sharing</translation>
    </message>
    <message>
        <source>Cancel Collect</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Collect</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Remove From Label</source>
        <translation>Remove From Label</translation>
    </message>
    <message>
        <source>Add To Label</source>
        <translation>Add To Label</translation>
    </message>
    <message>
        <source>Move To SafeBox</source>
        <translation>Move to safe box</translation>
    </message>
</context>
<context>
    <name>AllRightMenu</name>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Sharing</translation>
    </message>
    <message>
        <source>Cancel Collect</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Collect</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Add To Label</source>
        <translation>Add To Label</translation>
    </message>
    <message>
        <source>Remove From Label</source>
        <translation>Remove From Label</translation>
    </message>
    <message>
        <source>Move to SafeBox</source>
        <translation>Move to safe box</translation>
    </message>
    <message>
        <source>Create Extlink</source>
        <translation>Create share link</translation>
    </message>
</context>
<context>
    <name>AppQRCode</name>
    <message>
        <source>login_app_scan_code_tip</source>
        <translation>APP scans QR code to login Altheron</translation>
    </message>
    <message>
        <source>login_scan_code_ask_tip1</source>
        <translation>Please use Altheron APP to scan the QR code to login</translation>
    </message>
    <message>
        <source>login_scan_code_ask_tip2</source>
        <translation>(Please use the latest Altheron APP to scan the QR code)</translation>
    </message>
</context>
<context>
    <name>AppUpgrade</name>
    <message>
        <source>Download %1</source>
        <translation>Downloading...%1</translation>
    </message>
    <message>
        <source>Show folder</source>
        <translation>Show folder</translation>
    </message>
</context>
<context>
    <name>BaseModel</name>
    <message>
        <source>Still loading all items. Try again once they are loaded.</source>
        <translation>Still loading all items. Try again once they are loaded.</translation>
    </message>
</context>
<context>
    <name>CellAllLoading</name>
    <message>
        <source>Loading all items: %1 of %2</source>
        <translation>Loading all items: %1 of %2</translation>
    </message>
    <message>
        <source>Loading all items: %1</source>
        <translation>Loading all items: %1</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CellHeadBar</name>
    <message>
        <source>Selected %1 Item</source>
        <translation>%1 selected</translation>
    </message>
    <message>
        <source>all_select</source>
        <translation>All</translation>
    </message>
    <message>
        <source>file_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>file_time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>file_num</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>file_size</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>CellStatusBar</name>
    <message numerus="yes">
        <source>Total %1 Item, Loaded %2 Item, Selected %3 Item</source>
        <translation>
            <numerusform>Total %1 item, loaded %2, selected %3</numerusform>
            <numerusform>Total %1 items, loaded %2, selected %3</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CheckExtlinkAlert</name>
    <message>
        <source>Check Extlink</source>
        <translation>Extraction Code</translation>
    </message>
    <message>
        <source>Input Extlink Password</source>
        <translation>Input the 4-character extraction code</translation>
    </message>
</context>
<context>
    <name>CollectPage</name>
    <message>
        <source>Collect</source>
        <translation>Favourites</translation>
    </message>
</context>
<context>
    <name>ComingPage</name>
    <message>
        <source>%1 is coming soon</source>
        <translation>%1 is coming soon</translation>
    </message>
    <message>
        <source>Coming soon</source>
        <translation>Coming soon</translation>
    </message>
    <message>
        <source>This part of the device is not available in this version yet.</source>
        <translation>This part of the device is not available in this version yet.</translation>
    </message>
</context>
<context>
    <name>CommandAction</name>
    <message>
        <source>Loading</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Collect</source>
        <translation>Changing favourites</translation>
    </message>
    <message>
        <source>Sharing</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>Cancel share</source>
        <translation>Cancel sharing</translation>
    </message>
    <message>
        <source>Create Extlink</source>
        <translation>Create share link</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>New label</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>Rename label</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>Delete label</translation>
    </message>
    <message>
        <source>Add To Label</source>
        <translation>Add to label</translation>
    </message>
    <message>
        <source>Remove From Label</source>
        <translation>Remove from label</translation>
    </message>
    <message>
        <source>Restore File</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Delete permanently</translation>
    </message>
    <message>
        <source>Clear Up</source>
        <translation>Empty the recycle bin</translation>
    </message>
    <message>
        <source>Move to SafeBox</source>
        <translation>Move to safe box</translation>
    </message>
    <message>
        <source>Move out</source>
        <translation>Move out of the safe box</translation>
    </message>
    <message>
        <source>SafeBox Setting Password</source>
        <translation>Set the safe box password</translation>
    </message>
    <message>
        <source>Open Safe Box</source>
        <translation>Open the safe box</translation>
    </message>
    <message>
        <source>New Download Task</source>
        <translation>New download task</translation>
    </message>
    <message>
        <source>Operate Download Task</source>
        <translation>Change the download task</translation>
    </message>
    <message>
        <source>Batch Try</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Create Public Group</source>
        <translation>Create group</translation>
    </message>
    <message>
        <source>Manager</source>
        <translation>Change members</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove member</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Leave the group</translation>
    </message>
    <message>
        <source>Change Owner</source>
        <translation>Change owner</translation>
    </message>
    <message>
        <source>Move or Copy to the Group</source>
        <translation>Move or copy to the group</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>Create group</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Delete group</translation>
    </message>
    <message>
        <source>Add Member</source>
        <translation>Add members</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>Delete members</translation>
    </message>
    <message>
        <source>Rename Alias</source>
        <translation>Modify remark</translation>
    </message>
    <message>
        <source>External Storage Right</source>
        <translation>External storage right</translation>
    </message>
    <message>
        <source>Upload Right</source>
        <translation>Upload right</translation>
    </message>
    <message>
        <source>Unbind device</source>
        <translation>Unbind device</translation>
    </message>
    <message>
        <source>Clear Device</source>
        <translation>Clear the device</translation>
    </message>
    <message>
        <source>Set safe code</source>
        <translation>Set the security code</translation>
    </message>
    <message>
        <source>Modify safe code</source>
        <translation>Modify the security code</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Bind Request</source>
        <translation>Answer the bind request</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Add Extlink</source>
        <translation>Add share link</translation>
    </message>
    <message>
        <source>Open Extlink</source>
        <translation>Open share link</translation>
    </message>
    <message>
        <source>Report Extlink</source>
        <translation>Report share link</translation>
    </message>
    <message>
        <source>Version Check</source>
        <translation>Version check</translation>
    </message>
</context>
<context>
    <name>CopyDiskList</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Used Volume</source>
        <translation>Used Volume</translation>
    </message>
</context>
<context>
    <name>CopyFailModel</name>
    <message>
        <source>Copy to person</source>
        <translation>Copy to personal space</translation>
    </message>
    <message>
        <source>Copy to SMB</source>
        <translation>Copy to Samba share</translation>
    </message>
    <message>
        <source>Copy to peripheral</source>
        <translation>Copy to external storage</translation>
    </message>
    <message>
        <source>Copy to group</source>
        <translation>Copy to group</translation>
    </message>
    <message>
        <source>Capacity is full</source>
        <translation>Storage is full</translation>
    </message>
    <message>
        <source>Source is not exit</source>
        <translation>The source no longer exists</translation>
    </message>
    <message>
        <source>Group is not exit</source>
        <translation>The group no longer exists</translation>
    </message>
    <message>
        <source>Without permission</source>
        <translation>No permission</translation>
    </message>
    <message>
        <source>Unauthorized operation</source>
        <translation>Operation not allowed</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>File does not exist</translation>
    </message>
    <message>
        <source>Space by remove</source>
        <translation>The storage was removed</translation>
    </message>
    <message>
        <source>Peripheral by remove</source>
        <translation>The external storage was removed</translation>
    </message>
    <message>
        <source>Folder by remove</source>
        <translation>The folder was removed</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>No Data</source>
        <translation>No failed copies</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>CopyFileFailListAlert</name>
    <message>
        <source>Fail copy</source>
        <translation>Failed copies</translation>
    </message>
    <message numerus="yes">
        <source>Total %1 fail copy</source>
        <translation>
            <numerusform>Total %1 item failed</numerusform>
            <numerusform>Total %1 items failed</numerusform>
        </translation>
    </message>
    <message>
        <source>file_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>file_num</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>file_status</source>
        <translation>Failure reasons</translation>
    </message>
    <message>
        <source>file_operate</source>
        <translation>Operating</translation>
    </message>
    <message>
        <source>Batch Try</source>
        <translation>Batch retry</translation>
    </message>
    <message>
        <source>Batch Delete</source>
        <translation>Batch cancel</translation>
    </message>
</context>
<context>
    <name>CreateExtlinkAlert</name>
    <message>
        <source>Create Extlink</source>
        <translation>Create Share Link</translation>
    </message>
    <message>
        <source>input correct extractedCode</source>
        <translation>The extraction code is 4 letters or digits, or none</translation>
    </message>
    <message>
        <source>extlink title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Input Creating Extlink Title</source>
        <translation>Title of the share link</translation>
    </message>
    <message>
        <source>extlink code</source>
        <translation>Extraction code</translation>
    </message>
    <message>
        <source>Input Creating Extlink ExtractedCode</source>
        <translation>4 letters or digits, or empty</translation>
    </message>
</context>
<context>
    <name>DBHelp</name>
    <message>
        <source>Cannot read the folder %1: %2</source>
        <translation>Cannot read the folder %1: %2</translation>
    </message>
    <message>
        <source>The data file %1 is damaged and cannot be read. Close the application, move the file elsewhere (the transfer lists then start empty) and start the application again.</source>
        <translation>The data file %1 is damaged and cannot be read. Close the application, move the file elsewhere (the transfer lists then start empty) and start the application again.</translation>
    </message>
    <message>
        <source>The data file %1 cannot be opened. Make sure it is a file you may read and write, in a folder you may write to, then start the application again.</source>
        <translation>The data file %1 cannot be opened. Make sure it is a file you may read and write, in a folder you may write to, then start the application again.</translation>
    </message>
    <message>
        <source>The data file %1 is read-only, so transfers cannot be kept. Allow yourself to write to it and to its folder, then start the application again.</source>
        <translation>The data file %1 is read-only, so transfers cannot be kept. Allow yourself to write to it and to its folder, then start the application again.</translation>
    </message>
    <message>
        <source>The data file %1 cannot be written: the disk is full or failing. Free some space on it, then start the application again.</source>
        <translation>The data file %1 cannot be written: the disk is full or failing. Free some space on it, then start the application again.</translation>
    </message>
    <message>
        <source>Data file: %1</source>
        <translation>Data file: %1</translation>
    </message>
    <message>
        <source>Reason: %1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>The data folder %1 is full or its disk is failing, so the transfers are stopped where the list shows them. Free some space there, then start the transfers again.</source>
        <translation>The data folder %1 is full or its disk is failing, so the transfers are stopped where the list shows them. Free some space there, then start the transfers again.</translation>
    </message>
    <message>
        <source>The data file %1 is damaged, so the transfers are stopped. Close the application, move the file elsewhere (the transfer lists then start empty) and start the application again.</source>
        <translation>The data file %1 is damaged, so the transfers are stopped. Close the application, move the file elsewhere (the transfer lists then start empty) and start the application again.</translation>
    </message>
    <message>
        <source>The data file %1 can no longer be written, so the transfers are stopped. Allow yourself to write to it and to its folder, then start the transfers again.</source>
        <translation>The data file %1 can no longer be written, so the transfers are stopped. Allow yourself to write to it and to its folder, then start the transfers again.</translation>
    </message>
    <message>
        <source>The data file %1 can no longer be opened, so the transfers are stopped. Make sure it is a file you may read and write, then start the transfers again.</source>
        <translation>The data file %1 can no longer be opened, so the transfers are stopped. Make sure it is a file you may read and write, then start the transfers again.</translation>
    </message>
</context>
<context>
    <name>DataFolderNoticeWindow</name>
    <message>
        <source>Quorvella cannot use its data folder</source>
        <translation>Quorvella cannot use its data folder</translation>
    </message>
    <message>
        <source>The folder %1, where Quorvella keeps its settings, lists and logs, belongs to another user. Quorvella did not read or write anything there.</source>
        <translation>The folder %1, where Quorvella keeps its settings, lists and logs, belongs to another user. Quorvella did not read or write anything there.</translation>
    </message>
    <message>
        <source>Quorvella keeps its settings, lists and logs in %1, but a file, not a folder, has that name. Quorvella did not read or write anything there.</source>
        <translation>Quorvella keeps its settings, lists and logs in %1, but a file, not a folder, has that name. Quorvella did not read or write anything there.</translation>
    </message>
    <message>
        <source>Quorvella keeps its settings, lists and logs in %1, but that folder could not be made or opened. Quorvella did not read or write anything there.</source>
        <translation>Quorvella keeps its settings, lists and logs in %1, but that folder could not be made or opened. Quorvella did not read or write anything there.</translation>
    </message>
    <message>
        <source>Quorvella keeps its settings, lists and logs in %1, a link to a folder at or below %2, which other users may change. Quorvella did not read or write anything there.</source>
        <translation>Quorvella keeps its settings, lists and logs in %1, a link to a folder at or below %2, which other users may change. Quorvella did not read or write anything there.</translation>
    </message>
    <message>
        <source>Make the folder yours, or remove it so that Quorvella makes a new one, then start Quorvella again.</source>
        <translation>Make the folder yours, or remove it so that Quorvella makes a new one, then start Quorvella again.</translation>
    </message>
    <message>
        <source>Move or rename the file, then start Quorvella again.</source>
        <translation>Move or rename the file, then start Quorvella again.</translation>
    </message>
    <message>
        <source>Check that you may write to the folder above it and that the disk has room, then start Quorvella again.</source>
        <translation>Check that you may write to the folder above it and that the disk has room, then start Quorvella again.</translation>
    </message>
    <message>
        <source>Make that folder and the folders above it writable by you alone, or link to a folder of yours that only you may change, then start Quorvella again.</source>
        <translation>Make that folder and the folders above it writable by you alone, or link to a folder of yours that only you may change, then start Quorvella again.</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>DefaultLabel</name>
    <message>
        <source>Click New label.</source>
        <translation>Click New Label to create one.</translation>
    </message>
    <message>
        <source>Build labels to efficiently respond to file usage demands.</source>
        <translation>Build labels to find your files quickly.</translation>
    </message>
</context>
<context>
    <name>DesktopOpener</name>
    <message>
        <source>No application on this computer could open %1. It is saved in the folder %2.</source>
        <translation>No application on this computer could open %1. It is saved in the folder %2.</translation>
    </message>
    <message>
        <source>No application on this computer could show the folder %1.</source>
        <translation>No application on this computer could show the folder %1.</translation>
    </message>
    <message>
        <source>No application on this computer could open the address %1.</source>
        <translation>No application on this computer could open the address %1.</translation>
    </message>
</context>
<context>
    <name>DeviceBaseView</name>
    <message>
        <source>Device_info</source>
        <translation>Basic information</translation>
    </message>
    <message>
        <source>device_color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>device_size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>device_manager</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>device_sn</source>
        <translation>Device No.</translation>
    </message>
    <message>
        <source>device_appCode</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>device_appName</source>
        <translation>Device version</translation>
    </message>
    <message>
        <source>device_connect_state</source>
        <translation>Connection type</translation>
    </message>
    <message>
        <source>device_network_state</source>
        <translation>Network</translation>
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
        <translation>Network error</translation>
    </message>
    <message>
        <source>The device refused the request</source>
        <translation>The device refused the request</translation>
    </message>
    <message>
        <source>The device sent an answer that cannot be read</source>
        <translation>The device sent an answer that cannot be read</translation>
    </message>
</context>
<context>
    <name>DeviceDelegate</name>
    <message>
        <source>Connecting...</source>
        <translation>Device Connection…</translation>
    </message>
</context>
<context>
    <name>DeviceGrid</name>
    <message>
        <source>current device list</source>
        <translation>Current device list</translation>
    </message>
    <message>
        <source>device_info_and_Search_again_tip</source>
        <translation>Refresh and search again</translation>
    </message>
</context>
<context>
    <name>DeviceInfoPanel</name>
    <message>
        <source>Reboot complete</source>
        <translation>Altheron restart complete</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>Device is reboot, please waitting</source>
        <translation>Please wait while the device is being rebooted</translation>
    </message>
    <message>
        <source>Device unbind success</source>
        <translation>The Altheron is unbound</translation>
    </message>
    <message>
        <source>Device set safe code tip</source>
        <translation>To ensure device security, set a security code for your Altheron</translation>
    </message>
    <message>
        <source>Device unbind alert tip</source>
        <translation>Unbinding the device will unbind the device and erase all user data on the device without recovery. Are you sure you want to unbind the Altheron?</translation>
    </message>
    <message>
        <source>Unbind device</source>
        <translation>Unbinding Altheron</translation>
    </message>
    <message>
        <source>Device unbind alert tip2</source>
        <translation>Unbind device will not be able to use the device, are you sure to unbind the current device?</translation>
    </message>
    <message>
        <source>Are you sure reboot devices?</source>
        <translation>Are you sure you want to restart the Altheron?</translation>
    </message>
    <message>
        <source>Local_login_the_funciton_not_working</source>
        <translation>Offline account login operation is not supported</translation>
    </message>
    <message>
        <source>Device_detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Get_more</source>
        <translation>More&gt;</translation>
    </message>
    <message>
        <source>btn_unBind</source>
        <translation>Unbinding Altheron</translation>
    </message>
    <message>
        <source>btn_restart</source>
        <translation>Restart the Altheron</translation>
    </message>
    <message>
        <source>btn_safe_code</source>
        <translation>Modifying a security code</translation>
    </message>
    <message>
        <source>btn_set_safe_code</source>
        <translation>Setting a security code</translation>
    </message>
</context>
<context>
    <name>DeviceLeftPanel</name>
    <message>
        <source>m_home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>m_share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>m_public</source>
        <translation>Public</translation>
    </message>
    <message>
        <source>m_transfer</source>
        <translation>Transfer</translation>
    </message>
</context>
<context>
    <name>DeviceListModel</name>
    <message>
        <source>Device is offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>No Device</source>
        <translation>No Device</translation>
    </message>
</context>
<context>
    <name>DeviceMangerModel</name>
    <message>
        <source>None</source>
        <translation>No network</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local network</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Remote network</translation>
    </message>
    <message>
        <source>Device is rebooting</source>
        <translation>Rebooting</translation>
    </message>
</context>
<context>
    <name>DevicePage</name>
    <message>
        <source>tab_device_info</source>
        <translation>Basic information</translation>
    </message>
    <message>
        <source>tab_user_manager</source>
        <translation>Users</translation>
    </message>
</context>
<context>
    <name>DeviceRightMenuView</name>
    <message>
        <source>No_choose_device</source>
        <translation>Unselected Altheron</translation>
    </message>
    <message>
        <source>QuorVella BBS</source>
        <translation>QuorVella BBS</translation>
    </message>
    <message>
        <source>Device Manager</source>
        <translation>Device Manager</translation>
    </message>
</context>
<context>
    <name>DeviceUserListModel</name>
    <message>
        <source>No User</source>
        <translation>No User</translation>
    </message>
</context>
<context>
    <name>DeviceUserView</name>
    <message>
        <source>user_size</source>
        <translation>Used size</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>DialogButton</name>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DiskLabel</name>
    <message>
        <source>Volume </source>
        <translation>Volume </translation>
    </message>
</context>
<context>
    <name>DiskListModel</name>
    <message>
        <source>Hard Disk</source>
        <translation>Hard Disk</translation>
    </message>
</context>
<context>
    <name>DiskModel</name>
    <message>
        <source>Hard Disk</source>
        <translation>Hard Disk</translation>
    </message>
    <message>
        <source>No disk</source>
        <translation>No disk</translation>
    </message>
</context>
<context>
    <name>DocDownView</name>
    <message>
        <source>It&apos;s being opened</source>
        <translation>Opening...</translation>
    </message>
    <message>
        <source>The file download will open automatically</source>
        <translation>After the download is complete, it will be automatically opened. If you modify it, you need to upload it again.</translation>
    </message>
</context>
<context>
    <name>DocListModel</name>
    <message>
        <source>Get File List failed(%1)</source>
        <translation>Listing the files failed (%1)</translation>
    </message>
</context>
<context>
    <name>DownloadFailure</name>
    <message>
        <source>The file is no longer on the device. Refresh the folder to see what it holds now.</source>
        <translation>The file is no longer on the device. Refresh the folder to see what it holds now.</translation>
    </message>
    <message>
        <source>The connection to the device broke off. Check the network, then start the download again.</source>
        <translation>The connection to the device broke off. Check the network, then start the download again.</translation>
    </message>
    <message>
        <source>The file could not be written on this computer. Check that its disk has space and may be written to.</source>
        <translation>The file could not be written on this computer. Check that its disk has space and may be written to.</translation>
    </message>
    <message>
        <source>The disk is full. Free up space, then start the download again.</source>
        <translation>The disk is full. Free up space, then start the download again.</translation>
    </message>
    <message>
        <source>The device sent another part of the file than the one asked for. Start the download again.</source>
        <translation>The device sent another part of the file than the one asked for. Start the download again.</translation>
    </message>
    <message>
        <source>The device refused the download (code %1). Try again later.</source>
        <translation>The device refused the download (code %1). Try again later.</translation>
    </message>
    <message>
        <source>The disk is full: %2 of space is needed for &quot;%1&quot;. Free up space, then start the download again.</source>
        <translation>The disk is full: %2 of space is needed for &quot;%1&quot;. Free up space, then start the download again.</translation>
    </message>
    <message>
        <source>The device cannot be reached. Check the connection, then start the download again.</source>
        <translation>The device cannot be reached. Check the connection, then start the download again.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is in the way of the download&apos;s temporary file. Remove it, then start the download again.</source>
        <translation>&quot;%1&quot; is in the way of the download&apos;s temporary file. Remove it, then start the download again.</translation>
    </message>
    <message>
        <source>The temporary folder &quot;%1&quot; is not the client&apos;s own (another user&apos;s, or a file), so nothing is downloaded there. Remove it, then start the download again.</source>
        <translation>The temporary folder &quot;%1&quot; is not the client&apos;s own (another user&apos;s, or a file), so nothing is downloaded there. Remove it, then start the download again.</translation>
    </message>
    <message>
        <source>The download&apos;s temporary file is no longer in &quot;%1&quot;: the folder was removed or emptied while the file was downloaded. Start the download again.</source>
        <translation>The download&apos;s temporary file is no longer in &quot;%1&quot;: the folder was removed or emptied while the file was downloaded. Start the download again.</translation>
    </message>
    <message>
        <source>The device sent %1 of a file of %2: the download is incomplete. Start it again.</source>
        <translation>The device sent %1 of a file of %2: the download is incomplete. Start it again.</translation>
    </message>
    <message>
        <source>The downloaded file does not match the device&apos;s checksum: it was damaged on its way. Start the download again.</source>
        <translation>The downloaded file does not match the device&apos;s checksum: it was damaged on its way. Start the download again.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created: the disk is full. Free up space, then start the download again.</source>
        <translation>The folder &quot;%1&quot; could not be created: the disk is full. Free up space, then start the download again.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created: %2. Check that the download folder exists and may be written to.</source>
        <translation>The folder &quot;%1&quot; could not be created: %2. Check that the download folder exists and may be written to.</translation>
    </message>
    <message>
        <source>The file could not be saved in &quot;%1&quot;: %2. Check that the folder may be written to.</source>
        <translation>The file could not be saved in &quot;%1&quot;: %2. Check that the folder may be written to.</translation>
    </message>
    <message>
        <source>The folder&apos;s contents could not be listed. Start the download again.</source>
        <translation>The folder&apos;s contents could not be listed. Start the download again.</translation>
    </message>
    <message>
        <source>The folder&apos;s contents could not be listed: %1. Check the connection to the device, then start the download again.</source>
        <translation>The folder&apos;s contents could not be listed: %1. Check the connection to the device, then start the download again.</translation>
    </message>
    <message>
        <source>The download list could not be read. Restart the application, then start the download again.</source>
        <translation>The download list could not be read. Restart the application, then start the download again.</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>a file of that name is in the way</source>
        <translation>a file of that name is in the way</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>the reason is unknown</source>
        <translation>the reason is unknown</translation>
    </message>
</context>
<context>
    <name>DownloadFileModel</name>
    <message>
        <source>No Download Task</source>
        <translation>No Download Task</translation>
    </message>
</context>
<context>
    <name>EditerGroupUserAlert</name>
    <message>
        <source>Has Manager</source>
        <translation>Manager</translation>
    </message>
    <message>
        <source>Has Editer</source>
        <translation>Can edit</translation>
    </message>
    <message>
        <source>Has Browse</source>
        <translation>Can browse</translation>
    </message>
    <message>
        <source>Change ower success</source>
        <translation>Owner changed</translation>
    </message>
    <message>
        <source>Are you sure change ower to %1</source>
        <translation>Are you sure you want to make %1 the owner?</translation>
    </message>
    <message>
        <source>Change_ower_tip</source>
        <translation>Change owner</translation>
    </message>
    <message>
        <source>Are you sure remove %1</source>
        <translation>Are you sure you want to remove %1?</translation>
    </message>
    <message>
        <source>Remve_member_tip</source>
        <translation>Remove member</translation>
    </message>
    <message>
        <source>Manager</source>
        <translation>Manage members</translation>
    </message>
    <message>
        <source>Member Info</source>
        <translation>Members</translation>
    </message>
    <message>
        <source>Add Member</source>
        <translation>Add Member</translation>
    </message>
</context>
<context>
    <name>ExtDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ExtToolView</name>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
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
Code:
%3</translation>
    </message>
</context>
<context>
    <name>ExtlinkBrowser</name>
    <message>
        <source>Extlink</source>
        <translation>Share Links</translation>
    </message>
</context>
<context>
    <name>ExtlinkFileBaseModel</name>
    <message>
        <source>No Impliment.</source>
        <translation>This file cannot be opened here.</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>Nothing selected.</translation>
    </message>
    <message>
        <source>Already added to download</source>
        <translation>Added to the downloads</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>Could not add the files to the downloads</translation>
    </message>
</context>
<context>
    <name>ExtlinkFileListModel</name>
    <message>
        <source>%1 Click Refresh to try again.</source>
        <translation>%1 Click Refresh to try again.</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>This folder is empty</translation>
    </message>
    <message>
        <source>Report Extlink Successful.</source>
        <translation>The link has been reported.</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>Network error. Check the network, then click Refresh.</source>
        <translation>Network error. Check the network, then click Refresh.</translation>
    </message>
</context>
<context>
    <name>ExtlinkFileListPage</name>
    <message>
        <source>Selected %1 Item</source>
        <translation>%1 selected</translation>
    </message>
    <message>
        <source>file_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>file_time</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>file_size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>ExtlinkFilePopupMenu</name>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>ExtlinkFileRightMenu</name>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
</context>
<context>
    <name>ExtlinkListModel</name>
    <message>
        <source>Visit Time: %1</source>
        <translation>Visits: %1</translation>
    </message>
    <message>
        <source>No Extlink Can Add</source>
        <translation>No share links yet</translation>
    </message>
    <message>
        <source>input extlink</source>
        <translation>Please enter a share link</translation>
    </message>
    <message>
        <source>existed extlink</source>
        <translation>This share link is already in the list</translation>
    </message>
    <message>
        <source>shareId or Code is null</source>
        <translation>Enter the extraction code of this link</translation>
    </message>
    <message>
        <source>add extlink url ok</source>
        <translation>Share link added</translation>
    </message>
    <message>
        <source>This share link is open now, but it could not be saved and will be gone the next time Quorvella starts. Add it again then.</source>
        <translation>This share link is open now, but it could not be saved and will be gone the next time Quorvella starts. Add it again then.</translation>
    </message>
    <message>
        <source>quorvella extlink -</source>
        <translation>Quorvella share link -</translation>
    </message>
    <message>
        <source>copyed url</source>
        <translation>Link copied</translation>
    </message>
    <message>
        <source>copyed code</source>
        <translation>Extraction code copied</translation>
    </message>
    <message>
        <source>copyed all</source>
        <translation>Link and code copied</translation>
    </message>
    <message>
        <source>copy:%1</source>
        <translation>Copied: %1</translation>
    </message>
    <message>
        <source>Delete Extlink Successful.</source>
        <translation>Share link deleted.</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Network error</translation>
    </message>
</context>
<context>
    <name>ExtlinkListPage</name>
    <message>
        <source>extlink_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>extlink_user</source>
        <translation>Shared by</translation>
    </message>
    <message>
        <source>extlink_url</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>extlink_create_time</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Are you Sure Delete it?</source>
        <translation>Delete this share link?</translation>
    </message>
    <message>
        <source>I know the risk</source>
        <translation>I know the risk</translation>
    </message>
    <message>
        <source>Delete share link</source>
        <translation>Delete share link</translation>
    </message>
</context>
<context>
    <name>ExtlinkPage</name>
    <message>
        <source>hp_extlink</source>
        <translation>Share Links</translation>
    </message>
    <message>
        <source>hp_Download</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>hp_Finish</source>
        <translation>Finished</translation>
    </message>
</context>
<context>
    <name>FileCopyView</name>
    <message numerus="yes">
        <source>copying file, remain %1</source>
        <translation>
            <numerusform>Copying files, %1 item left</numerusform>
            <numerusform>Copying files, %1 items left</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to copy files</source>
        <translation>File copy failure, &lt;font color=&quot;#2DA4FF&quot;&gt;Detail&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Cancel_copy_msg_tip</source>
        <translation>Files are being copied. Are you sure you want to cancel the copy?</translation>
    </message>
    <message>
        <source>Cancel Copy</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FileDownModel</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>FileListModel</name>
    <message numerus="yes">
        <source>%1 of %n items deleted, %2 not deleted (%3).</source>
        <translation>
            <numerusform>%1 of %n item deleted, %2 not deleted (%3).</numerusform>
            <numerusform>%1 of %n items deleted, %2 not deleted (%3).</numerusform>
        </translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Network exception</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>No File</translation>
    </message>
    <message>
        <source>New folder</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>Nothing selected.</translation>
    </message>
    <message>
        <source>Delete files failed(%1)</source>
        <translation>Deleting files failed (%1)</translation>
    </message>
    <message>
        <source>Move files failed(%1)</source>
        <translation>Moving files failed (%1)</translation>
    </message>
    <message>
        <source>Copy to success</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>File Collect failed(%1)</source>
        <translation>Favourite failed (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Relate Label %1 Count failed(%2)</source>
        <translation>
            <numerusform>Adding %1 file to the label failed (%2)</numerusform>
            <numerusform>Adding %1 files to the label failed (%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>Not_set_safebox_pwd</source>
        <translation>Please enable the safebox space password before performing this operation</translation>
    </message>
    <message>
        <source>Move files to Safe Box failed(%1)</source>
        <translation>Moving files to the safe box failed (%1)</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>Failed to add the files to downloads</translation>
    </message>
    <message numerus="yes">
        <source>%1 File have been added for download</source>
        <translation>
            <numerusform>The %1 item has been added to the download queue</numerusform>
            <numerusform>The %1 items have been added to the download queue</numerusform>
        </translation>
    </message>
    <message>
        <source>Create Extlink Success</source>
        <translation>Share link created; its address is on the clipboard</translation>
    </message>
    <message>
        <source>No Impliment.</source>
        <translation>Not available yet.</translation>
    </message>
</context>
<context>
    <name>FileRowsModel</name>
    <message>
        <source>No File</source>
        <translation>No files</translation>
    </message>
    <message>
        <source>No Impliment.</source>
        <translation>Not available.</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>Nothing selected.</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>Failed to add files to downloads</translation>
    </message>
    <message>
        <source>Already added to download</source>
        <translation>Added to downloads</translation>
    </message>
</context>
<context>
    <name>FilesDataTaskHelp</name>
    <message>
        <source>Network Error</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>The folder holds too many files</source>
        <translation>The folder holds too many files</translation>
    </message>
    <message>
        <source>The device could not be reached</source>
        <translation>The device could not be reached</translation>
    </message>
</context>
<context>
    <name>GroupListModel</name>
    <message>
        <source>Get File List failed(%1)</source>
        <translation>Listing the files failed (%1)</translation>
    </message>
    <message>
        <source>No Support Now.</source>
        <translation>Not supported yet.</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>No File</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>Nothing selected.</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>Could not add the files to the downloads</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Rename file failed(%1)</source>
        <translation>Renaming the file failed (%1)</translation>
    </message>
    <message>
        <source>Delete files failed(%1)</source>
        <translation>Deleting files failed (%1)</translation>
    </message>
    <message>
        <source>Move files failed(%1)</source>
        <translation>Moving files failed (%1)</translation>
    </message>
    <message>
        <source>Move files to Safe Box failed(%1)</source>
        <translation>Moving files to the safe box failed (%1)</translation>
    </message>
    <message>
        <source>File Collect failed(%1)</source>
        <translation>Favourite failed (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Relate Label %1 Count failed(%2)</source>
        <translation>
            <numerusform>Adding %1 file to the label failed (%2)</numerusform>
            <numerusform>Adding %1 files to the label failed (%2)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 File have been added for download</source>
        <translation>
            <numerusform>The %1 item has been added to the download queue</numerusform>
            <numerusform>The %1 items have been added to the download queue</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>GroupUserAlertView</name>
    <message>
        <source>Add Member</source>
        <translation>Add Members</translation>
    </message>
    <message>
        <source>Create Group</source>
        <translation>Create Group</translation>
    </message>
    <message>
        <source>Input group name</source>
        <translation>Input group name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>GroupUserListTitleView</name>
    <message numerus="yes">
        <source>Select %1</source>
        <translation>
            <numerusform>%1 selected</numerusform>
            <numerusform>%1 selected</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Join Time</source>
        <translation>Add Time</translation>
    </message>
</context>
<context>
    <name>HP_MenuPanel</name>
    <message>
        <source>Plug in</source>
        <translation>Plugged in</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>hp_all</source>
        <translation>ALL</translation>
    </message>
    <message>
        <source>hp_photo</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>hp_video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>hp_music</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>hp_doc</source>
        <translation>Doc</translation>
    </message>
    <message>
        <source>hp_tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>hp_love</source>
        <translation>Love</translation>
    </message>
    <message>
        <source>hp_safe_box</source>
        <translation>Safe Box</translation>
    </message>
    <message>
        <source>hp_extlink</source>
        <translation>Share Links</translation>
    </message>
    <message>
        <source>hp_trash</source>
        <translation>Trash</translation>
    </message>
    <message>
        <source>hp_smart_down</source>
        <translation>BT</translation>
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
        <translation>Verification code</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Verify</translation>
    </message>
</context>
<context>
    <name>LabelDataView</name>
    <message>
        <source>No File</source>
        <translation>No files</translation>
    </message>
</context>
<context>
    <name>LabelList</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Modify Time</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>New Label</translation>
    </message>
    <message>
        <source>Input label name</source>
        <translation>Label name</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>No Label</source>
        <translation>No labels</translation>
    </message>
</context>
<context>
    <name>LabelListModel</name>
    <message>
        <source>Network Error</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>Search Label List failed(%1)</source>
        <translation>Searching labels failed (%1)</translation>
    </message>
    <message>
        <source>Search Label FileList failed(%1)</source>
        <translation>Searching the label&apos;s files failed (%1)</translation>
    </message>
    <message>
        <source>No Labels.</source>
        <translation>No labels</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>Nothing selected.</translation>
    </message>
    <message>
        <source>Rename Label &lt;%1&gt; failed(%2)</source>
        <translation>Renaming label &lt;%1&gt; failed (%2)</translation>
    </message>
    <message>
        <source>Rename Label not current selected.</source>
        <translation>The label renamed is no longer the selected one.</translation>
    </message>
    <message numerus="yes">
        <source>Delete Label %1 Count failed(%2)</source>
        <translation>
            <numerusform>Deleting %1 label failed (%2)</numerusform>
            <numerusform>Deleting %1 labels failed (%2)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Relate Label %1 Count failed(%2)</source>
        <translation>
            <numerusform>Changing the label of %1 file failed (%2)</numerusform>
            <numerusform>Changing the label of %1 files failed (%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>Not_set_safebox_pwd</source>
        <translation>Please enable the safebox space password before performing this operation</translation>
    </message>
    <message>
        <source>New Folder failed(%1)</source>
        <translation>Creating the folder failed (%1)</translation>
    </message>
    <message>
        <source>Get Label FileList failed(%1)</source>
        <translation>Moving the label&apos;s files failed (%1)</translation>
    </message>
</context>
<context>
    <name>LabelPage</name>
    <message>
        <source>Label</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>New Label</translation>
    </message>
</context>
<context>
    <name>LabelPopupMenu</name>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Move To SafeBox</source>
        <translation>Move to safe box</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>LabelRightMenu</name>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Move To SafeBox</source>
        <translation>Move to safe box</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>LaunchNoticeWindow</name>
    <message>
        <source>Quorvella is not responding</source>
        <translation>Quorvella is not responding</translation>
    </message>
    <message>
        <source>Quorvella is already running but did not answer in time, so nothing was opened. Try again in a moment. If this keeps happening, quit Quorvella and start it again.</source>
        <translation>Quorvella is already running but did not answer in time, so nothing was opened. Try again in a moment. If this keeps happening, quit Quorvella and start it again.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>LeftPanel</name>
    <message>
        <source>m_devices</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>m_locals</source>
        <translation>Local Network</translation>
    </message>
    <message>
        <source>m_extlink</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>m_bbs</source>
        <translation>Forum</translation>
    </message>
    <message>
        <source>Do you want Log out?</source>
        <translation>Do you want to exit the current account?</translation>
    </message>
</context>
<context>
    <name>ListPage</name>
    <message>
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
</context>
<context>
    <name>LocalAcountInfoView</name>
    <message>
        <source>Local Acount</source>
        <translation>Offline account</translation>
    </message>
    <message>
        <source>Local_acount_info</source>
        <translation>An offline account belongs to one Altheron: it signs in to that device directly on the local network, without the cloud service.</translation>
    </message>
    <message>
        <source>Applicable Scene</source>
        <translation>When to use it</translation>
    </message>
    <message>
        <source>Applicable_scene_info1</source>
        <translation>When the internet is down or limited, the computer and the Altheron on the same local network still reach each other.</translation>
    </message>
    <message>
        <source>Applicable_scene_info2</source>
        <translation>Files stay on the local network; remote access and sharing need the cloud account.</translation>
    </message>
    <message>
        <source>How to open</source>
        <translation>How to open</translation>
    </message>
    <message>
        <source>local_guide1_tip</source>
        <translation>① Altheron devices and mobile phones must be connected</translation>
    </message>
    <message>
        <source>local_guide2_tip</source>
        <translation>② Go to the [My] page and click on the profile picture information area</translation>
    </message>
    <message>
        <source>local_guide3_tip</source>
        <translation>③ Click offline account to set</translation>
    </message>
    <message>
        <source>local_guide4_tip</source>
        <translation>④ After the Settings are complete, return to the login page and use the offline account</translation>
    </message>
    <message>
        <source>I Know</source>
        <translation>I know</translation>
    </message>
</context>
<context>
    <name>LocalDeviceListPage</name>
    <message>
        <source>Search_data_tip</source>
        <translation>Searching for Altheron devices in your LAN…</translation>
    </message>
    <message>
        <source>Local Network Devices</source>
        <translation>Local Network Devices</translation>
    </message>
    <message>
        <source>No_matching_data_Search_again_tip</source>
        <translation>Can&apos;t find the device you want? Try</translation>
    </message>
    <message>
        <source>search again</source>
        <translation>search again</translation>
    </message>
    <message>
        <source>No_search_data_tip</source>
        <translation>No result</translation>
    </message>
    <message>
        <source>No_search_data_info</source>
        <translation>Ensure that the device is powered on and on the same LAN as the PC</translation>
    </message>
    <message>
        <source>Search Again</source>
        <translation>Search Again</translation>
    </message>
</context>
<context>
    <name>LocalLoginPage</name>
    <message>
        <source>Local account login</source>
        <translation>Offline account login</translation>
    </message>
    <message>
        <source>Local_login_tip</source>
        <translation>When the network is limited, users on the same LAN can access the network offline</translation>
    </message>
    <message>
        <source>Input_local_account_tip</source>
        <translation>Input offline account</translation>
    </message>
    <message>
        <source>Input_local_pwd_tip</source>
        <translation>Please input your password</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>login_froget_pwd</source>
        <translation>Forgot your password?</translation>
    </message>
</context>
<context>
    <name>LocalPwdInfoPage</name>
    <message>
        <source>How to Change a Password</source>
        <translation>How to Change a Password</translation>
    </message>
    <message>
        <source>Guide_set_pwd_tip1</source>
        <translation>① Altheron devices and mobile phones must be connected</translation>
    </message>
    <message>
        <source>Guide_set_pwd_tip2</source>
        <translation>② Go to [my] page and click on personal information</translation>
    </message>
    <message>
        <source>Guide_set_pwd_tip3</source>
        <translation>③ Find the offline account entry</translation>
    </message>
    <message>
        <source>Guide_set_pwd_tip4</source>
        <translation>④ Click reset to change the password</translation>
    </message>
</context>
<context>
    <name>LoginPanel</name>
    <message>
        <source>login_title</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>login_local_account_tip</source>
        <translation>Offline account login</translation>
    </message>
    <message>
        <source>login_get_more_info_tip</source>
        <translation>No Altheron APP? &lt;span style=&quot;color:#2DA4FF&quot;&gt;Click here to download&lt;/span&gt;</translation>
    </message>
    <message>
        <source>login_app_scan_code_title</source>
        <translation>Scan code login</translation>
    </message>
    <message>
        <source>login_pwd_title</source>
        <translation>Login</translation>
    </message>
</context>
<context>
    <name>MainPage</name>
    <message>
        <source>m_home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>m_share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>m_public</source>
        <translation>Public</translation>
    </message>
    <message>
        <source>m_transfer</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>Device Manager</source>
        <translation>Device Manager</translation>
    </message>
    <message>
        <source>Wake up device...</source>
        <translation>Wake up device...</translation>
    </message>
    <message>
        <source>Ask_upload_tip_upload</source>
        <translation>The selected content is being uploaded, are you sure to upload again?</translation>
    </message>
    <message>
        <source>Ask_upload_tip_finish</source>
        <translation>The selected content has been uploaded. Are you sure to upload it again?</translation>
    </message>
    <message>
        <source>No_storage_upload_tip%1</source>
        <translation>Personal space usage exceeds %1 GB. If you need to continue the operation, contact the owner to expand the space.</translation>
    </message>
    <message>
        <source>No_upload_power_tip</source>
        <translation>You do not have the permission to perform this operation. If you want to continue the operation, contact the owner.</translation>
    </message>
    <message>
        <source>The device is disconnected. Whether to reconnect the device</source>
        <translation>The device is disconnected. Reconnect to the device?</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <source>Check network or login local account</source>
        <translation>Check whether the device network is normal or log in using an offline account</translation>
    </message>
    <message>
        <source>No network is connected</source>
        <translation>The network is not connected to the Internet</translation>
    </message>
    <message>
        <source>Local account login</source>
        <translation>Offline account login</translation>
    </message>
    <message>
        <source>Login token expire, try again the login</source>
        <translation>The login token has expired. Please log in again</translation>
    </message>
    <message>
        <source>Storage To:</source>
        <translation>Storage To:</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>Select File</translation>
    </message>
    <message>
        <source>Select Folder</source>
        <translation>Select a folder</translation>
    </message>
</context>
<context>
    <name>MediaListModel</name>
    <message>
        <source>No File</source>
        <translation>No File</translation>
    </message>
    <message>
        <source>No Support Now.</source>
        <translation>Not supported yet.</translation>
    </message>
    <message>
        <source>not selected item.</source>
        <translation>Nothing selected.</translation>
    </message>
</context>
<context>
    <name>MusicPage</name>
    <message>
        <source>Music</source>
        <translation>Music</translation>
    </message>
</context>
<context>
    <name>NetworkStateView</name>
    <message>
        <source>Local network</source>
        <translation>Local network</translation>
    </message>
    <message>
        <source>Remote network</source>
        <translation>WAN network</translation>
    </message>
    <message>
        <source>Offline network</source>
        <translation>Network interruption</translation>
    </message>
    <message>
        <source>Connect network</source>
        <translation>Network connection...</translation>
    </message>
</context>
<context>
    <name>NoDevicePage</name>
    <message>
        <source>No_device</source>
        <translation>Altheron devices have not been added</translation>
    </message>
    <message>
        <source>Info_to_add_device</source>
        <translation>Please download the Altheron APP and add the device in the APP</translation>
    </message>
    <message>
        <source>Learn_more_device_tip</source>
        <translation>If you don&apos;t have an Altheron device, click here to learn more</translation>
    </message>
</context>
<context>
    <name>OutsideListModel</name>
    <message>
        <source>Network Error</source>
        <translation>Network exception</translation>
    </message>
    <message>
        <source>No peripheral</source>
        <translation>No peripheral</translation>
    </message>
</context>
<context>
    <name>PBNavView</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>PubGroup</source>
        <translation>Groups</translation>
    </message>
</context>
<context>
    <name>PBToolView</name>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
</context>
<context>
    <name>PG_BreadCAndDiskPanel</name>
    <message>
        <source>Disk Selector</source>
        <translation>Disk Selector</translation>
    </message>
</context>
<context>
    <name>PG_BreadCPanel</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>PG_DataPanel</name>
    <message>
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>Please Select only one item rename.</source>
        <translation>Please select only one item to rename.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Are you sure delete %1 files to recycle?</source>
        <translation>Move the selected items to the recycle bin? (%1 selected)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Are you sure delete %1 files?</source>
        <translation>Delete the selected items permanently? This cannot be undone. (%1 selected)</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Move To</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Move Out</source>
        <translation>Move Out</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Copy To Outside</source>
        <translation>Copy To Outside</translation>
    </message>
    <message>
        <source>Are you sure move %1 files to safe box?</source>
        <translation>Move the selected items to the safe box? (%1 selected)</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>Add To Label</source>
        <translation>Add To Label</translation>
    </message>
    <message>
        <source>Clear up files cannot be retrieved. Are you sure to clear up the recycle bin?</source>
        <translation>Cleared files cannot be retrieved. Clear the recycle bin?</translation>
    </message>
    <message>
        <source>Clear Up Tip</source>
        <translation>Empty the recycle bin</translation>
    </message>
    <message numerus="yes">
        <source>Delete %1 item(s) permanently? They cannot be retrieved.</source>
        <translation>
            <numerusform>Delete %1 item permanently? It cannot be retrieved.</numerusform>
            <numerusform>Delete %1 items permanently? They cannot be retrieved.</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete File Tip</source>
        <translation>Delete permanently</translation>
    </message>
    <message>
        <source>Are you sure to restore these %1 files?</source>
        <translation>Restore the selected items? (%1 selected)</translation>
    </message>
    <message>
        <source>Restore File Tip</source>
        <translation>Restore files</translation>
    </message>
    <message>
        <source>The file cannot be opened in the recycle bin. Please restore and try again</source>
        <translation>The file cannot be opened in the recycle bin. Please restore and try again</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>New Label</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>Rename Label</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>Delete Label</translation>
    </message>
    <message>
        <source>Are you sure delete %1 labels?</source>
        <translation>Delete the selected labels? (%1 selected)</translation>
    </message>
    <message>
        <source>SafeBox Setting Password</source>
        <translation>Safe box password</translation>
    </message>
</context>
<context>
    <name>PG_MenuPanel</name>
    <message>
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>List</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grid</translation>
    </message>
</context>
<context>
    <name>PG_TabPanel</name>
    <message>
        <source>ALL</source>
        <translation>All</translation>
    </message>
    <message>
        <source>ZIP</source>
        <translation>Archives</translation>
    </message>
    <message>
        <source>EBOOK</source>
        <translation>E-books</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Search %1 result</source>
        <translation>Results for %1</translation>
    </message>
</context>
<context>
    <name>PerfListModel</name>
    <message>
        <source>Get Samba File List failed(%1)</source>
        <translation>Listing the Samba folder failed (%1)</translation>
    </message>
    <message>
        <source>Samb Copy to Disk &lt;%1&gt; failed(%2)</source>
        <translation>Copying to disk &lt;%1&gt; failed (%2)</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
    <message numerus="yes">
        <source>Usb Delete File &lt;%1&gt; failed(%2)</source>
        <translation>
            <numerusform>Deleting %1 entry failed (%2)</numerusform>
            <numerusform>Deleting %1 entries failed (%2)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PicturePage</name>
    <message>
        <source>Pictrue</source>
        <translation>Pictures</translation>
    </message>
</context>
<context>
    <name>PicturePreview</name>
    <message>
        <source>Pictrue Preview</source>
        <translation>Picture Preview</translation>
    </message>
</context>
<context>
    <name>PictureTool</name>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Revolve</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>Exit Full Screen</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>Down File</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Has_original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Quick_original</source>
        <translation>View original</translation>
    </message>
</context>
<context>
    <name>PlayPicture</name>
    <message>
        <source>login_guid_down_title_1</source>
        <translation>Multi-group sharing</translation>
    </message>
    <message>
        <source>login_guid_down_tip_1</source>
        <translation>Share files with family members</translation>
    </message>
    <message>
        <source>login_guid_down_title_2</source>
        <translation>Multi-terminal synchronization</translation>
    </message>
    <message>
        <source>login_guid_down_tip_2</source>
        <translation>PC, mobile phone multi-terminal synchronization convenient access</translation>
    </message>
    <message>
        <source>login_guid_down_title_3</source>
        <translation>Offline download without waiting</translation>
    </message>
    <message>
        <source>login_guid_down_tip_3</source>
        <translation>Massive resources waiting for you to discover, watching more enjoyable</translation>
    </message>
</context>
<context>
    <name>PreviewListModel</name>
    <message>
        <source>Is fisrt photo</source>
        <translation>This is the first picture</translation>
    </message>
    <message>
        <source>Is last photo</source>
        <translation>This is the last picture</translation>
    </message>
    <message>
        <source>Original load faile</source>
        <translation>The original picture could not be loaded</translation>
    </message>
    <message>
        <source>Original load success</source>
        <translation>Original picture loaded</translation>
    </message>
</context>
<context>
    <name>PubFileBaseModel</name>
    <message>
        <source>Copying file</source>
        <translation>Copying files</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
</context>
<context>
    <name>PubFilePopupMenu</name>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>PubFileRightMenu</name>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>PubGroup2RightMenu</name>
    <message>
        <source>Member Info</source>
        <translation>Members</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>PubGroupFileListPage</name>
    <message>
        <source>Choose a destination is not available yet</source>
        <translation>Choosing a destination is not available yet</translation>
    </message>
    <message>
        <source>Move To</source>
        <translation>Move To</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message numerus="yes">
        <source>Delete %1 item(s) from the group? No member will see them any more.</source>
        <translation>
            <numerusform>Delete %1 item from the group? No member will see it any more.</numerusform>
            <numerusform>Delete %1 items from the group? No member will see them any more.</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete files</source>
        <translation>Delete files</translation>
    </message>
    <message>
        <source>Drag upload files to here</source>
        <translation>Drag files here to upload them</translation>
    </message>
    <message>
        <source>You can only view this group, not upload to it.</source>
        <translation>You can only view this group, not upload to it.</translation>
    </message>
    <message>
        <source>Please Select only one item rename.</source>
        <translation>Please select only one item to rename.</translation>
    </message>
</context>
<context>
    <name>PubGroupListPage</name>
    <message>
        <source>group_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>group_user_name</source>
        <translation>Owner</translation>
    </message>
    <message>
        <source>group_create_time</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>group_modify_time</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>group_size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>What is a group</source>
        <translation>What is a group?</translation>
    </message>
    <message>
        <source>A group is a shared space of chosen device users, with folders only they see.</source>
        <translation>A group is a shared space of chosen device users, with folders only they see.</translation>
    </message>
    <message>
        <source>What is group files</source>
        <translation>Group files</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Remove_zhe_group_tip</source>
        <translation>The group and all its files will be deleted for every member.</translation>
    </message>
    <message>
        <source>I know the risk</source>
        <translation>I know the risk</translation>
    </message>
    <message>
        <source>Operate Tip</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>You will not be able to view the group file after you exit</source>
        <translation>After leaving you will no longer see the group&apos;s files.</translation>
    </message>
    <message>
        <source>Are you sure you want to quit</source>
        <translation>Are you sure you want to leave?</translation>
    </message>
</context>
<context>
    <name>PubGroupModel</name>
    <message>
        <source>No Public Group</source>
        <translation>No groups</translation>
    </message>
    <message>
        <source>Add Member Success</source>
        <translation>Members added</translation>
    </message>
</context>
<context>
    <name>PubGroupPage</name>
    <message>
        <source>Search %1 result</source>
        <translation>Results for &quot;%1&quot;</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
</context>
<context>
    <name>PubGroupRightMenu</name>
    <message>
        <source>Add Member</source>
        <translation>Add Members</translation>
    </message>
    <message>
        <source>Manager</source>
        <translation>Manage members</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>PubGroupUserModel</name>
    <message>
        <source>No User</source>
        <translation>No users</translation>
    </message>
</context>
<context>
    <name>PubUserAuthRightMenu</name>
    <message>
        <source>Manager</source>
        <translation>Manageable (Change group management rights)</translation>
    </message>
    <message>
        <source>Editer</source>
        <translation>Editable (View/download/Create/Delete)</translation>
    </message>
    <message>
        <source>Brower</source>
        <translation>View/Download</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Search %1 Results</source>
        <translation>Results for &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Device_black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Device_gray</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>Device_gold</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>Device_blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Device_mint_blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Device_pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>QuorVella1</source>
        <translation>Quorvella One</translation>
    </message>
    <message>
        <source>QuorVella2</source>
        <translation>Quorvella Two</translation>
    </message>
    <message>
        <source>QuorVella3</source>
        <translation>Quorvella Three</translation>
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
        <translation>This QR code has expired</translation>
    </message>
    <message>
        <source>User Cancel</source>
        <translation>Sign-in was cancelled on the phone</translation>
    </message>
</context>
<context>
    <name>QVDownTask</name>
    <message>
        <source>The share link needs its extraction code: open the link again</source>
        <translation>The share link needs its extraction code: open the link again</translation>
    </message>
</context>
<context>
    <name>QVDownloadManager</name>
    <message>
        <source>The folder holds too many files</source>
        <translation>The folder holds too many files</translation>
    </message>
    <message>
        <source>File download success</source>
        <translation>The file has been downloaded successfully</translation>
    </message>
</context>
<context>
    <name>QVUploadManager</name>
    <message>
        <source>File name too long</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>File does not exist</translation>
    </message>
    <message>
        <source>create Folder fail</source>
        <translation>Could not create the folder</translation>
    </message>
    <message>
        <source>File upload success</source>
        <translation>The files have been uploaded successfully</translation>
    </message>
</context>
<context>
    <name>QVUploadTask</name>
    <message>
        <source>File does not exist</source>
        <translation>File does not exist</translation>
    </message>
    <message>
        <source>create Folder fail</source>
        <translation>Could not create the folder</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>Get Md5 Fail</source>
        <translation>The file could not be read to check it. Make sure it can be opened, then start the upload again.</translation>
    </message>
</context>
<context>
    <name>ReconnectView</name>
    <message>
        <source>device connecting...</source>
        <translation>Device connecting...</translation>
    </message>
    <message>
        <source>try again reconnect to device</source>
        <translation>Try to reconnect to the device again</translation>
    </message>
</context>
<context>
    <name>RecycleListModel</name>
    <message numerus="yes">
        <source>%1 of %n items deleted, %2 not deleted (%3).</source>
        <translation>
            <numerusform>%1 of %n item deleted, %2 not deleted (%3).</numerusform>
            <numerusform>%1 of %n items deleted, %2 not deleted (%3).</numerusform>
        </translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
</context>
<context>
    <name>RecyclePage</name>
    <message>
        <source>Recycle</source>
        <translation>Recycle Bin</translation>
    </message>
    <message>
        <source>Clear Up</source>
        <translation>Empty</translation>
    </message>
</context>
<context>
    <name>RecyclePopupMenu</name>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>RecycleRightMenu</name>
    <message>
        <source>Restore File</source>
        <translation>Restore File</translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation>Delete Permanently</translation>
    </message>
</context>
<context>
    <name>RenameUserAlertView</name>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Not include Special characters</source>
        <translation>Cannot contain [\/:*?&quot;&lt;&gt;|]</translation>
    </message>
    <message>
        <source>Input new name</source>
        <translation>Input a new name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ReportExtlinkAlert</name>
    <message>
        <source>Report Extlink</source>
        <translation>Report Share Link</translation>
    </message>
    <message>
        <source>input correct content</source>
        <translation>Please enter a mainland mobile number and a reason</translation>
    </message>
    <message>
        <source>extlink report phone</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Input Your Phone</source>
        <translation>Your mobile number</translation>
    </message>
    <message>
        <source>extlink report type</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>PoliticalSensitive</source>
        <translation>Politically sensitive</translation>
    </message>
    <message>
        <source>SexualExcitement</source>
        <translation>Sexual content</translation>
    </message>
    <message>
        <source>BloodyViolence</source>
        <translation>Violence</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>extlink report reason</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Input Report Reason</source>
        <translation>Why are you reporting this link?</translation>
    </message>
</context>
<context>
    <name>SD_AddTaskDialog</name>
    <message>
        <source>New Task</source>
        <translation>New Task</translation>
    </message>
    <message>
        <source>Input or pause download link tip</source>
        <translation>Please enter or paste the download link. HTTP/ Magnetic link is supported</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Please enter a download link</source>
        <translation>Please enter a download link</translation>
    </message>
</context>
<context>
    <name>SD_FinishCell</name>
    <message>
        <source>Downloaded</source>
        <translation>Downloaded</translation>
    </message>
</context>
<context>
    <name>SH_FileListView</name>
    <message>
        <source>Choose a destination is not available yet</source>
        <translation>Choosing a destination is not available yet</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Aray you sure delete file?</source>
        <translation>Are you sure you want to delete the files?</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>Delete Files</translation>
    </message>
</context>
<context>
    <name>SH_MenuPanel</name>
    <message>
        <source>All File</source>
        <translation>All Files</translation>
    </message>
</context>
<context>
    <name>SH_NavView</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>SKAlertView</name>
    <message>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SKBgButton</name>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
</context>
<context>
    <name>SKCodeView</name>
    <message>
        <source>Input 4 number safe code</source>
        <translation>Input a 4-digit security code</translation>
    </message>
</context>
<context>
    <name>SKDefaultView</name>
    <message>
        <source>No File</source>
        <translation>No File</translation>
    </message>
</context>
<context>
    <name>SKDialog</name>
    <message>
        <source>Not include Special characters</source>
        <translation>The name cannot contain any of these characters: \ / : * ? &quot; &lt; &gt; |</translation>
    </message>
</context>
<context>
    <name>SKDownFolderView</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Set Download Path</source>
        <translation>Set Download Path</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Default Download Path</source>
        <translation>Default Download Path</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Select Down Path</source>
        <translation>Select Download Path</translation>
    </message>
</context>
<context>
    <name>SKDragDrop</name>
    <message>
        <source>Drag and upload files to the %1</source>
        <translation>Drag and upload files to the %1</translation>
    </message>
    <message>
        <source>Quorvella</source>
        <translation>Quorvella</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
</context>
<context>
    <name>SKFolderView</name>
    <message>
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>No Data</source>
        <translation>No Data</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>You can only view this group, not add files to it.</source>
        <translation>You can only view this group, not add files to it.</translation>
    </message>
</context>
<context>
    <name>SKInfoTip</name>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>fileLen</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>createTime</source>
        <translation>Upload Time</translation>
    </message>
    <message>
        <source>lastModified</source>
        <translation>Create Time</translation>
    </message>
</context>
<context>
    <name>SKInputTextButton</name>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>SKLabelButton</name>
    <message>
        <source>label</source>
        <translation>label</translation>
    </message>
</context>
<context>
    <name>SKLineTextEdit</name>
    <message>
        <source>login_input_account_tip</source>
        <translation>Input your mobile/email</translation>
    </message>
</context>
<context>
    <name>SKLoadView</name>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>SKMessage</name>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
</context>
<context>
    <name>SKPasswordEdit</name>
    <message>
        <source>login_input_pwd_tip</source>
        <translation>Please input a password of 8-20 digits/letters</translation>
    </message>
</context>
<context>
    <name>SKSearch</name>
    <message>
        <source>Please Type Search Content</source>
        <translation>Please Type Search Content</translation>
    </message>
</context>
<context>
    <name>SKTextAreaButton</name>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>SafeBoxAuth</name>
    <message>
        <source>Enter the Safe Box password</source>
        <translation>Enter the safe box password</translation>
    </message>
    <message>
        <source>Enter the 6-digit password of the safe</source>
        <translation>Enter the 6-digit safe box password</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>SafeBoxListModel</name>
    <message>
        <source>Enter Password not equal Confirm Password</source>
        <translation>The two passwords differ</translation>
    </message>
    <message>
        <source>Enter the 6-digit password of the safe</source>
        <translation>Enter the 6-digit safe box password</translation>
    </message>
    <message>
        <source>SafeBox Set Password failed(%1)</source>
        <translation>Setting the safe box password failed (%1)</translation>
    </message>
    <message>
        <source>Auth SafeBox failed</source>
        <translation>Safe box authentication failed</translation>
    </message>
    <message>
        <source>Search SafeBox failed(%1)</source>
        <translation>Searching the safe box failed (%1)</translation>
    </message>
    <message>
        <source>Move files failed(%1)</source>
        <translation>Moving files failed (%1)</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>Failed to add the files to downloads</translation>
    </message>
</context>
<context>
    <name>SafeBoxPage</name>
    <message>
        <source>SafeBox</source>
        <translation>Safe Box</translation>
    </message>
</context>
<context>
    <name>SafeBoxSettingPassword</name>
    <message>
        <source>Please Check Input Password</source>
        <translation>Please check the passwords entered</translation>
    </message>
    <message>
        <source>Set the Safe Box password</source>
        <translation>Set the safe box password</translation>
    </message>
    <message>
        <source>Set the safeBox pwd tip</source>
        <translation>The safe box password is six digits. It cannot be recovered if forgotten, so keep it safe.</translation>
    </message>
    <message>
        <source>Please enter a 6-digit password</source>
        <translation>Enter a 6-digit password</translation>
    </message>
    <message>
        <source>Enter the 6-digit password again</source>
        <translation>Enter the 6-digit password again</translation>
    </message>
</context>
<context>
    <name>SafeCodeAlertView</name>
    <message>
        <source>Set safe code</source>
        <translation>Set the security code</translation>
    </message>
    <message>
        <source>Modify safe code</source>
        <translation>Modify the security code</translation>
    </message>
    <message>
        <source>Input new safe code</source>
        <translation>Input a new security code</translation>
    </message>
    <message>
        <source>Input old safe code</source>
        <translation>Input the old security code</translation>
    </message>
    <message>
        <source>Input safe code</source>
        <translation>Input the security code</translation>
    </message>
    <message>
        <source>The entered passwords are inconsistent</source>
        <translation>The two security codes are inconsistent. Please retry</translation>
    </message>
    <message>
        <source>Input confirm safe code</source>
        <translation>Please input the security code again</translation>
    </message>
</context>
<context>
    <name>SafePopupMenu</name>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Move Out</source>
        <translation>Move Out</translation>
    </message>
</context>
<context>
    <name>SafeRightMenu</name>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Renanme</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Move out</source>
        <translation>Move out</translation>
    </message>
</context>
<context>
    <name>SambaListModel</name>
    <message>
        <source>Samba not open</source>
        <translation>The SAMBA service is not enabled</translation>
    </message>
    <message>
        <source>Samba without permission</source>
        <translation>SAMBA has no access permission</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>No File</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Samba Copy to Disk &lt;%1&gt; failed(%2)</source>
        <translation>Copying from Samba to disk &lt;%1&gt; failed (%2)</translation>
    </message>
    <message numerus="yes">
        <source>Usb Delete File &lt;%1&gt; failed(%2)</source>
        <translation>
            <numerusform>Deleting %1 entry failed (%2)</numerusform>
            <numerusform>Deleting %1 entries failed (%2)</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed to add file to download</source>
        <translation>Could not add the files to the downloads</translation>
    </message>
    <message numerus="yes">
        <source>%1 File have been added for download</source>
        <translation>
            <numerusform>The %1 item has been added to the download queue</numerusform>
            <numerusform>The %1 items have been added to the download queue</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ScanOKView</name>
    <message>
        <source>Scan Success</source>
        <translation>Scan successful</translation>
    </message>
    <message>
        <source>Please Conform App</source>
        <translation>Please confirm in the app</translation>
    </message>
    <message>
        <source>Refersh Code</source>
        <translation>Refresh QR code</translation>
    </message>
</context>
<context>
    <name>ScanTimeoutView</name>
    <message>
        <source>Refersh Code</source>
        <translation>Refresh QR code</translation>
    </message>
</context>
<context>
    <name>SearchDataView</name>
    <message>
        <source>None Search Results</source>
        <translation>No search results</translation>
    </message>
</context>
<context>
    <name>SearchListModel</name>
    <message>
        <source>Search Keyword failed(%1)</source>
        <translation>Search failed (%1)</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Select Down Path</source>
        <translation>Select Download Path</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Languages</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Download Path</source>
        <translation>Download Path</translation>
    </message>
    <message>
        <source>Browser</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Cached</source>
        <translation>Cached</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ShareBaseModel</name>
    <message numerus="yes">
        <source>%1 of %n items deleted, %2 not deleted (%3).</source>
        <translation>
            <numerusform>%1 of %n item deleted, %2 not deleted (%3).</numerusform>
            <numerusform>%1 of %n items deleted, %2 not deleted (%3).</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy to success</source>
        <translation>Copied</translation>
    </message>
</context>
<context>
    <name>ShareExtlinkAlert</name>
    <message>
        <source>Share Extlink: %1</source>
        <translation>Share: %1</translation>
    </message>
    <message>
        <source>input correct extractedCode</source>
        <translation>The extraction code is 4 letters or digits, or none</translation>
    </message>
    <message>
        <source>extlink url</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>extlink code</source>
        <translation>Extraction code</translation>
    </message>
    <message>
        <source>No ExtractedCode</source>
        <translation>No extraction code</translation>
    </message>
    <message>
        <source>wechat qrcode</source>
        <translation>Scan to open</translation>
    </message>
    <message>
        <source>extlink share to</source>
        <translation>Share to</translation>
    </message>
    <message>
        <source>Copy all</source>
        <translation>Copy link and code</translation>
    </message>
    <message>
        <source>Weibo</source>
        <translation>Weibo</translation>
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
        <translation>Choose who to share with</translation>
    </message>
    <message>
        <source>Share to all</source>
        <translation>Everybody</translation>
    </message>
    <message>
        <source>Share to all device users</source>
        <translation>Share with every user of the device</translation>
    </message>
    <message>
        <source>Share to user</source>
        <translation>Chosen users</translation>
    </message>
    <message>
        <source>Share to some device users</source>
        <translation>Share with chosen users of the device</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ShareFilePage</name>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>All File</source>
        <translation>All Files</translation>
    </message>
</context>
<context>
    <name>ShareRightMenu</name>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Cancel share</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>ShareToolMenu</name>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Cancel share</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>SmartDownBaseModel</name>
    <message>
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>Download BT</source>
        <translation>Fetching the torrent</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Moving</source>
        <translation>Moving</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>Network exception</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>Download BT Failed</source>
        <translation>Fetching the torrent failed</translation>
    </message>
    <message>
        <source>Capacity is not enough</source>
        <translation>Not enough space</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Move failed</source>
        <translation>Moving failed</translation>
    </message>
    <message>
        <source>Path failed</source>
        <translation>Invalid folder</translation>
    </message>
    <message>
        <source>No copyright</source>
        <translation>Not allowed (copyright)</translation>
    </message>
    <message>
        <source>No resources</source>
        <translation>No source found</translation>
    </message>
    <message>
        <source>Connect failed</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>No File</source>
        <translation>No tasks</translation>
    </message>
</context>
<context>
    <name>SmartDownPage</name>
    <message>
        <source>Delete download file</source>
        <translation>Also delete the downloaded files</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>Storage To:</source>
        <translation>Storage To:</translation>
    </message>
    <message>
        <source>tab_download</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>tab_finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Add Task</source>
        <translation>Add Task</translation>
    </message>
    <message>
        <source>All Start</source>
        <translation>Start All</translation>
    </message>
    <message>
        <source>All Pause</source>
        <translation>Pause All</translation>
    </message>
    <message>
        <source>All Delete</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>All Clear</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Are you sure delete all download task ?</source>
        <translation>Are you sure you want to delete all the download tasks?</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Are you sure delete select download task ?</source>
        <translation>Are you sure you want to delete the selected download tasks?</translation>
    </message>
    <message>
        <source>Are you sure delete download task ?</source>
        <translation>Are you sure you want to delete this download task?</translation>
    </message>
</context>
<context>
    <name>StartupSafeBox</name>
    <message>
        <source>Welcome to the Safe Box</source>
        <translation>Welcome to the safe box</translation>
    </message>
    <message>
        <source>Startup The Safe Box</source>
        <translation>Start the safe box</translation>
    </message>
</context>
<context>
    <name>TSFailListModel</name>
    <message>
        <source>No Data</source>
        <translation>No Data</translation>
    </message>
</context>
<context>
    <name>TSFailTaskAlert</name>
    <message>
        <source>ts_file_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ts_file_size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>ts_file_msg</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>TSFinishFileModel</name>
    <message>
        <source>No Data</source>
        <translation>No Data</translation>
    </message>
</context>
<context>
    <name>TS_FinishCell</name>
    <message>
        <source>fileName</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>fileSize</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>UploadTime</source>
        <translation>Upload Time</translation>
    </message>
    <message>
        <source>DownloadTime</source>
        <translation>Download Time</translation>
    </message>
    <message>
        <source>UploadPath</source>
        <translation>Upload Path</translation>
    </message>
    <message>
        <source>DownloadPath</source>
        <translation>Download Path</translation>
    </message>
    <message>
        <source>Uploaded</source>
        <translation>Uploaded</translation>
    </message>
    <message>
        <source>Downloaded</source>
        <translation>Downloaded</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>TS_FinishPanel</name>
    <message>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Are you sure clear all task ?</source>
        <translation>Are you sure you want to clear all the tasks?</translation>
    </message>
    <message>
        <source>Clear Data</source>
        <translation>Clear</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to clear %1 selected tasks?</source>
        <translation>
            <numerusform>Are you sure you want to clear %1 selected task?</numerusform>
            <numerusform>Are you sure you want to clear %1 selected tasks?</numerusform>
        </translation>
    </message>
    <message>
        <source>Transfer&gt; Finished</source>
        <translation>Finished</translation>
    </message>
</context>
<context>
    <name>TS_ListHeader</name>
    <message>
        <source>ts_file_name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ts_file_size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>ts_file_status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>ts_operate</source>
        <translation>Operate</translation>
    </message>
</context>
<context>
    <name>TS_QueuePanel</name>
    <message>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ts_all_start</source>
        <translation>Start All</translation>
    </message>
    <message>
        <source>ts_all_pause</source>
        <translation>Pause All</translation>
    </message>
    <message>
        <source>ts_all_delete</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>Are you sure delete all download task ?</source>
        <translation>Are you sure you want to delete all the download tasks?</translation>
    </message>
    <message>
        <source>Are you sure delete all upload task ?</source>
        <translation>Are you sure you want to delete all uploads?</translation>
    </message>
    <message>
        <source>ts_start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>ts_pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>ts_delete</source>
        <translation>Delete</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete %1 selected download tasks?</source>
        <translation>
            <numerusform>Are you sure you want to delete %1 selected download task?</numerusform>
            <numerusform>Are you sure you want to delete %1 selected download tasks?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to delete %1 selected upload tasks?</source>
        <translation>
            <numerusform>Are you sure you want to delete %1 selected upload task?</numerusform>
            <numerusform>Are you sure you want to delete %1 selected upload tasks?</numerusform>
        </translation>
    </message>
    <message>
        <source>Transfer&gt; Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Transfer&gt; Uploading</source>
        <translation>Uploading</translation>
    </message>
</context>
<context>
    <name>TS_StatusBar</name>
    <message numerus="yes">
        <source>Total %1 Item, Loaded %2 Item, Selected %3 Item</source>
        <translation>
            <numerusform>Total %1 item, loaded %2, selected %3</numerusform>
            <numerusform>Total %1 items, loaded %2, selected %3</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TabMenu</name>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
</context>
<context>
    <name>TextRightMenu</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>ToastText</name>
    <message>
        <source>The device could not carry out this request (code %1).</source>
        <translation>The device could not carry out this request (code %1).</translation>
    </message>
    <message>
        <source>The service could not carry out this request (code %1).</source>
        <translation>The service could not carry out this request (code %1).</translation>
    </message>
    <message>
        <source>%1 failed: the device could not carry out this request (code %2).</source>
        <translation>%1 failed: the device could not carry out this request (code %2).</translation>
    </message>
    <message>
        <source>%1 failed: the service could not carry out this request (code %2).</source>
        <translation>%1 failed: the service could not carry out this request (code %2).</translation>
    </message>
</context>
<context>
    <name>TransferPage</name>
    <message>
        <source>hp_Upload</source>
        <translation>Upload</translation>
    </message>
    <message>
        <source>hp_Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>hp_Finish</source>
        <translation>Finish</translation>
    </message>
</context>
<context>
    <name>TransferQueueModel</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Paused when its tab was closed</source>
        <translation>Paused when its tab was closed</translation>
    </message>
    <message>
        <source>Paused when the app quit</source>
        <translation>Paused when the app quit</translation>
    </message>
    <message>
        <source>Paused when you logged out</source>
        <translation>Paused when you logged out</translation>
    </message>
</context>
<context>
    <name>TreeFatherModel</name>
    <message>
        <source>SafeBox Disk</source>
        <translation>Safe Box</translation>
    </message>
    <message>
        <source>Hard Disk</source>
        <translation>Hard Disk</translation>
    </message>
    <message>
        <source>Disk File</source>
        <translation>Disks</translation>
    </message>
    <message>
        <source>No disks</source>
        <translation>No disks</translation>
    </message>
    <message>
        <source>Group File</source>
        <translation>Public Groups</translation>
    </message>
    <message>
        <source>No Disk</source>
        <translation>No disk to choose</translation>
    </message>
</context>
<context>
    <name>TreeModel</name>
    <message>
        <source>New Folder</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>No Data</source>
        <translation>No folders</translation>
    </message>
    <message>
        <source>Folder name cannot be empty</source>
        <translation>The folder name cannot be empty</translation>
    </message>
</context>
<context>
    <name>UdpDeviceListModel</name>
    <message>
        <source>No Device</source>
        <translation>No Device</translation>
    </message>
</context>
<context>
    <name>UpRightMenuView</name>
    <message>
        <source>Upload File</source>
        <translation>Upload files</translation>
    </message>
    <message>
        <source>Upload Folder</source>
        <translation>Upload folders</translation>
    </message>
</context>
<context>
    <name>UploadFileModel</name>
    <message>
        <source>No Upload Task</source>
        <translation>No Upload Task</translation>
    </message>
</context>
<context>
    <name>UploadMenu</name>
    <message>
        <source>Upload</source>
        <translation>Upload</translation>
    </message>
</context>
<context>
    <name>UsbListModel</name>
    <message>
        <source>Usb no plug in</source>
        <translation>No USB storage is plugged in</translation>
    </message>
    <message>
        <source>Usb without permission</source>
        <translation>No permission for the USB storage</translation>
    </message>
    <message>
        <source>Operation Successfully.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Usb Copy to Disk &lt;%1&gt; failed(%2)</source>
        <translation>Copying from USB storage to disk &lt;%1&gt; failed (%2)</translation>
    </message>
</context>
<context>
    <name>UsbPage</name>
    <message>
        <source>Usb</source>
        <translation>USB</translation>
    </message>
</context>
<context>
    <name>UsbPopupMenu</name>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>UsbRightMenu</name>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Copy To</source>
        <translation>Copy To</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>UserButton</name>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>Logout</translation>
    </message>
</context>
<context>
    <name>UserDataView</name>
    <message>
        <source>No User</source>
        <translation>No User</translation>
    </message>
</context>
<context>
    <name>UserGroupCellView</name>
    <message numerus="yes">
        <source>Total %1</source>
        <translation>
            <numerusform>Total %1 person</numerusform>
            <numerusform>Total %1 people</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>UserGroupDetailModel</name>
    <message>
        <source>No Group</source>
        <translation>No Group</translation>
    </message>
</context>
<context>
    <name>UserGroupDetailRightMenu</name>
    <message>
        <source>Rename Alias</source>
        <translation>Modify remark</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>Delete members</translation>
    </message>
</context>
<context>
    <name>UserGroupDetailToolMenu</name>
    <message>
        <source>Rename Alias</source>
        <translation>Modify remark</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>Delete members</translation>
    </message>
</context>
<context>
    <name>UserGroupListView</name>
    <message>
        <source>Create Group</source>
        <translation>Create group</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Delete groups</translation>
    </message>
</context>
<context>
    <name>UserGroupRightMenu</name>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Delete Group</source>
        <translation>Delete groups</translation>
    </message>
</context>
<context>
    <name>UserGroupSubCellView</name>
    <message>
        <source>Add Member</source>
        <translation>Add members</translation>
    </message>
</context>
<context>
    <name>UserGroupSubListView</name>
    <message>
        <source>No Group</source>
        <translation>No groups</translation>
    </message>
    <message>
        <source>Rename Alias</source>
        <translation>Modify remark</translation>
    </message>
    <message>
        <source>Delete User</source>
        <translation>Delete members</translation>
    </message>
</context>
<context>
    <name>UserInfoPanel</name>
    <message>
        <source>hp_NoPower</source>
        <translation>Authorizing</translation>
    </message>
    <message>
        <source>hp_power</source>
        <translation>Authorized</translation>
    </message>
    <message>
        <source>hp_unbind</source>
        <translation>Unlocked</translation>
    </message>
    <message>
        <source>hp_user</source>
        <translation>User</translation>
    </message>
</context>
<context>
    <name>UserInfoView</name>
    <message>
        <source>Device set safe code tip</source>
        <translation>To ensure device security, set a security code for your device</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>User_info</source>
        <translation>Basic information</translation>
    </message>
    <message>
        <source>nick_name</source>
        <translation>Nickname</translation>
    </message>
    <message>
        <source>user_size</source>
        <translation>Used size</translation>
    </message>
    <message>
        <source>join_time</source>
        <translation>Add time</translation>
    </message>
    <message>
        <source>access_auth</source>
        <translation>Access permission</translation>
    </message>
    <message>
        <source>remote_access_device</source>
        <translation>Whether to allow access to peripheral devices</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Agree</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Reject</translation>
    </message>
    <message>
        <source>set_ower</source>
        <translation>Set to owner</translation>
    </message>
    <message>
        <source>Are you sure set this user ower ?</source>
        <translation>This operation will cause you to lose the management and control of your private cloud device. Are you sure you want to perform this operation?</translation>
    </message>
    <message>
        <source>dis_ower</source>
        <translation>Termination of right of use</translation>
    </message>
    <message>
        <source>Are you sure unbind user ?</source>
        <translation>Are you sure you want to unbind the current user from the device?</translation>
    </message>
    <message>
        <source>Clear Data</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Are you sure clear current user data ?</source>
        <translation>Are you sure you want to clear the current user&apos;s data?</translation>
    </message>
</context>
<context>
    <name>UserListDataView</name>
    <message>
        <source>User_list</source>
        <translation>Users</translation>
    </message>
    <message>
        <source>Used</source>
        <translation>Used</translation>
    </message>
</context>
<context>
    <name>UserManagerPanel</name>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Group</translation>
    </message>
</context>
<context>
    <name>UserModel</name>
    <message>
        <source>Verification code error</source>
        <translation>Verification code error</translation>
    </message>
    <message>
        <source>Failed to generate QR code</source>
        <translation>Failed to generate QR code</translation>
    </message>
</context>
<context>
    <name>V2UserListModel</name>
    <message>
        <source>No User</source>
        <translation>No User</translation>
    </message>
    <message>
        <source>Change ower user success</source>
        <translation>Changing owner succeeded</translation>
    </message>
    <message>
        <source>Unbind user success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Delete user data success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Modify Success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Set Success</source>
        <translation>Success</translation>
    </message>
</context>
<context>
    <name>VerifyCodeView</name>
    <message>
        <source>Get_code_login_tip</source>
        <translation>Get verification code for login</translation>
    </message>
    <message>
        <source>btn_verify_code</source>
        <translation>Get Verification Code</translation>
    </message>
    <message>
        <source>SMS_code_send_tip</source>
        <translation>The verification code has been sent to</translation>
    </message>
    <message>
        <source>Code_login_verify</source>
        <translation>Verification code login</translation>
    </message>
    <message>
        <source>Input_code_tip</source>
        <translation>Input Verification Code</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
</context>
<context>
    <name>VideoPage</name>
    <message>
        <source>Video</source>
        <translation>Videos</translation>
    </message>
</context>
<context>
    <name>ZandorilDevice</name>
    <message>
        <source>This device cannot reach the chosen public group. Choose another group, or update the device&apos;s software.</source>
        <translation>This device cannot reach the chosen public group. Choose another group, or update the device&apos;s software.</translation>
    </message>
</context>
<context>
    <name>ZandorilExtlink</name>
    <message>
        <source>extlink not existed or invalid</source>
        <translation>The share link does not exist or is no longer valid</translation>
    </message>
</context>
<context>
    <name>ZandorilNet</name>
    <message>
        <source>Network Error</source>
        <translation>Network error</translation>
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
        <translation>The share link could not be opened: its address is not valid.</translation>
    </message>
    <message>
        <source>The path has no permission to write</source>
        <translation>The folder cannot be written to</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Network error</translation>
    </message>
    <message>
        <source>Your account is logged in somewhere else</source>
        <translation>Your account has signed in somewhere else</translation>
    </message>
</context>
<context>
    <name>ZandorilTab</name>
    <message>
        <source>Your account is logged in somewhere else</source>
        <translation>Your account is logged in</translation>
    </message>
    <message numerus="yes">
        <source>%1 file Add upload file completed</source>
        <translation>
            <numerusform>The %1 item has been added to the upload queue</numerusform>
            <numerusform>The %1 items have been added to the upload queue</numerusform>
        </translation>
    </message>
    <message>
        <source>Add upload file faile</source>
        <translation>Failed to add the uploaded file</translation>
    </message>
</context>
<context>
    <name>ZandorilUDP</name>
    <message>
        <source>The local network cannot be searched: port %1 is in use.</source>
        <translation>The local network cannot be searched: port %1 is in use.</translation>
    </message>
</context>
<context>
    <name>ZandorilUpgrade</name>
    <message>
        <source>Application Version Checking...</source>
        <translation>Application Version Checking...</translation>
    </message>
    <message>
        <source>New Version</source>
        <translation>New version</translation>
    </message>
    <message>
        <source>The new version is not offered over a secure connection, so it was not downloaded.</source>
        <translation>The new version is not offered over a secure connection, so it was not downloaded.</translation>
    </message>
    <message>
        <source>The new version could not be saved in %1.</source>
        <translation>The new version could not be saved in %1.</translation>
    </message>
    <message>
        <source>The download of the new version was cancelled.</source>
        <translation>The download of the new version was cancelled.</translation>
    </message>
    <message>
        <source>The download of the new version ended before the whole package arrived.</source>
        <translation>The download of the new version ended before the whole package arrived.</translation>
    </message>
    <message>
        <source>The new version could not be downloaded: %1</source>
        <translation>The new version could not be downloaded: %1</translation>
    </message>
    <message>
        <source>The new version could not be downloaded: the server answered %1.</source>
        <translation>The new version could not be downloaded: the server answered %1.</translation>
    </message>
    <message>
        <source>No application on this computer could open the new version&apos;s package. It was saved as %1. Open it from there to install the new version.</source>
        <translation>No application on this computer could open the new version&apos;s package. It was saved as %1. Open it from there to install the new version.</translation>
    </message>
    <message>
        <source>No application on this computer could show the folder %1. The new version&apos;s package was saved there as %2.</source>
        <translation>No application on this computer could show the folder %1. The new version&apos;s package was saved there as %2.</translation>
    </message>
    <message>
        <source>The new version&apos;s package in %1 was changed or removed after it was downloaded, so it was not opened. Download the new version again.</source>
        <translation>The new version&apos;s package in %1 was changed or removed after it was downloaded, so it was not opened. Download the new version again.</translation>
    </message>
</context>
<context>
    <name>ZandorilUpload</name>
    <message>
        <source>Capacity is full</source>
        <translation>Storage is full</translation>
    </message>
    <message>
        <source>Without permission</source>
        <translation>No permission</translation>
    </message>
    <message>
        <source>Unauthorized operation</source>
        <translation>Operation not allowed</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>File does not exist</translation>
    </message>
    <message>
        <source>Space by remove</source>
        <translation>The storage was removed</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>The connection to the device broke off. Check the network, then start the upload again.</source>
        <translation>The connection to the device broke off. Check the network, then start the upload again.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read while it was sent. Make sure it is still there and unchanged, then start the upload again.</source>
        <translation>The file &quot;%1&quot; could not be read while it was sent. Make sure it is still there and unchanged, then start the upload again.</translation>
    </message>
    <message>
        <source>The device lost track of this upload. Start the upload again.</source>
        <translation>The device lost track of this upload. Start the upload again.</translation>
    </message>
    <message>
        <source>The device asked to go on from a point the file does not have. Start the upload again.</source>
        <translation>The device asked to go on from a point the file does not have. Start the upload again.</translation>
    </message>
</context>
<context>
    <name>ZandorilUser</name>
    <message>
        <source>Connect Success</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Connect fail</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>Login faile acount or pwd error</source>
        <translation>The login failed. The account or password is incorrect</translation>
    </message>
    <message>
        <source>Local acount login faile</source>
        <translation>Login failed. Please try again</translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation>Network exception</translation>
    </message>
</context>
<context>
    <name>ZrControl</name>
    <message>
        <source>selectors</source>
        <translation>Playlist</translation>
    </message>
</context>
<context>
    <name>ZrMediaPlayer</name>
    <message>
        <source>This file cannot be played: the folder %1, where the application keeps what it plays, is not its own. Remove or rename what is there, then try again.</source>
        <translation>This file cannot be played: the folder %1, where the application keeps what it plays, is not its own. Remove or rename what is there, then try again.</translation>
    </message>
    <message>
        <source>This file cannot be played now. Check the connection to the device and try again.</source>
        <translation>This file cannot be played now. Check the connection to the device and try again.</translation>
    </message>
    <message>
        <source>This file cannot be played.</source>
        <translation>This file cannot be played.</translation>
    </message>
</context>
<context>
    <name>ZrPlayList</name>
    <message>
        <source>Play List</source>
        <translation>Playlist</translation>
    </message>
</context>
<context>
    <name>ZrPlayMultiple</name>
    <message>
        <source>Play speed</source>
        <translation>Speed</translation>
    </message>
</context>
<context>
    <name>ZrToolTip</name>
    <message>
        <source>fileName</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>fileSize</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>modifyTime</source>
        <translation>Modify Time</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Quorvella init data faile</source>
        <translation>Initialization failed. Please close your antivirus software and restart the application to complete the initialization.</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>New version</source>
        <translation>New version</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>quorvella system tray</source>
        <translation>Quorvella system tray</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>app run arguments.</source>
        <translation>app run arguments.</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Tip</translation>
    </message>
</context>
<context>
    <name>transfer</name>
    <message>
        <source>File Parsing</source>
        <translation>Preparing the file</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Waiting</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Upload failed</source>
        <translation>Upload failed</translation>
    </message>
    <message>
        <source>File Detail</source>
        <translation>Detail&gt;</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>a failure, then the link to its details</comment>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>a failure, then why</comment>
        <translation>%1, %2</translation>
    </message>
</context>
<context>
    <name>BatchedAction</name>
    <message numerus="yes">
        <source>%1 changed since it was chosen, left alone.</source>
        <translation>
            <numerusform>%1 changed since it was chosen, left alone.</numerusform>
            <numerusform>%1 changed since they were chosen, left alone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 deleted, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 deleted, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 deleted, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 moved, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 moved, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 moved, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 restored, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 restored, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 restored, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 chosen: %2 deleted, %3 not deleted, %4 already gone.</source>
        <translation>%1 chosen: %2 deleted, %3 not deleted, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 deleted, %3 not deleted.</source>
        <translation>%1 chosen: %2 deleted, %3 not deleted.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved, %3 not moved, %4 already gone.</source>
        <translation>%1 chosen: %2 moved, %3 not moved, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved, %3 not moved.</source>
        <translation>%1 chosen: %2 moved, %3 not moved.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 restored, %3 not restored, %4 already gone.</source>
        <translation>%1 chosen: %2 restored, %3 not restored, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 restored, %3 not restored.</source>
        <translation>%1 chosen: %2 restored, %3 not restored.</translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 moved to the safe box, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 moved to the safe box, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 moved to the safe box, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 copied, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 copied, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 copied, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 added to favourites, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 added to favourites, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 added to favourites, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 removed from favourites, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 removed from favourites, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 removed from favourites, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 added to the label, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 added to the label, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 added to the label, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 removed from the label, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 removed from the label, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 removed from the label, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved to the safe box, %3 not moved, %4 already gone.</source>
        <translation>%1 chosen: %2 moved to the safe box, %3 not moved, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved to the safe box, %3 not moved.</source>
        <translation>%1 chosen: %2 moved to the safe box, %3 not moved.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 copied, %3 not copied, %4 already gone.</source>
        <translation>%1 chosen: %2 copied, %3 not copied, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 copied, %3 not copied.</source>
        <translation>%1 chosen: %2 copied, %3 not copied.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to favourites, %3 not added, %4 already gone.</source>
        <translation>%1 chosen: %2 added to favourites, %3 not added, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to favourites, %3 not added.</source>
        <translation>%1 chosen: %2 added to favourites, %3 not added.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from favourites, %3 not removed, %4 already gone.</source>
        <translation>%1 chosen: %2 removed from favourites, %3 not removed, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from favourites, %3 not removed.</source>
        <translation>%1 chosen: %2 removed from favourites, %3 not removed.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to the label, %3 not added, %4 already gone.</source>
        <translation>%1 chosen: %2 added to the label, %3 not added, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to the label, %3 not added.</source>
        <translation>%1 chosen: %2 added to the label, %3 not added.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from the label, %3 not removed, %4 already gone.</source>
        <translation>%1 chosen: %2 removed from the label, %3 not removed, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from the label, %3 not removed.</source>
        <translation>%1 chosen: %2 removed from the label, %3 not removed.</translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 shared, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 shared, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 shared, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen: %2 no longer shared, %3 were already gone.</source>
        <translation>
            <numerusform>%1 chosen: %2 no longer shared, %3 was already gone.</numerusform>
            <numerusform>%1 chosen: %2 no longer shared, %3 were already gone.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 chosen: %2 shared, %3 not shared, %4 already gone.</source>
        <translation>%1 chosen: %2 shared, %3 not shared, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 shared, %3 not shared.</source>
        <translation>%1 chosen: %2 shared, %3 not shared.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 no longer shared, %3 still shared, %4 already gone.</source>
        <translation>%1 chosen: %2 no longer shared, %3 still shared, %4 already gone.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 no longer shared, %3 still shared.</source>
        <translation>%1 chosen: %2 no longer shared, %3 still shared.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 deleted.</source>
        <translation>%1 chosen: %2 deleted.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved.</source>
        <translation>%1 chosen: %2 moved.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 restored.</source>
        <translation>%1 chosen: %2 restored.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 moved to the safe box.</source>
        <translation>%1 chosen: %2 moved to the safe box.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 copied.</source>
        <translation>%1 chosen: %2 copied.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to favourites.</source>
        <translation>%1 chosen: %2 added to favourites.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from favourites.</source>
        <translation>%1 chosen: %2 removed from favourites.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 added to the label.</source>
        <translation>%1 chosen: %2 added to the label.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 removed from the label.</source>
        <translation>%1 chosen: %2 removed from the label.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 shared.</source>
        <translation>%1 chosen: %2 shared.</translation>
    </message>
    <message>
        <source>%1 chosen: %2 no longer shared.</source>
        <translation>%1 chosen: %2 no longer shared.</translation>
    </message>
    <message numerus="yes">
        <source>%1 could not be checked.</source>
        <translation>
            <numerusform>%1 could not be checked.</numerusform>
            <numerusform>%1 could not be checked.</numerusform>
        </translation>
    </message>
    <message>
        <source>Waiting for the device…</source>
        <translation>Waiting for the device…</translation>
    </message>
    <message>
        <source>Checking %1 of %2…</source>
        <translation>Checking %1 of %2…</translation>
    </message>
    <message>
        <source>Checking %1…</source>
        <translation>Checking %1…</translation>
    </message>
    <message>
        <source>Checking the destination…</source>
        <translation>Checking the destination…</translation>
    </message>
</context>
</TS>
