/*
 * Fills a DeviceInfo2 from the device's answer, then builds one DiskInfo per entry of the disk
 * list. Most keys go straight into the member of the same name; appCode, diskNum and each disk's
 * mount status change type on the way. The outer reader's ok() decides the result.
 */
#include "deviceinfo2resp.h"

#include "jsonreader.h"

bool DeviceInfo2Resp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("devicePermission", info.devicePermission);
    in.read("userNum", info.userNum);
    in.read("capacity", info.capacity);
    in.read("userSize", info.userSize);
    in.read("residualCapacity", info.residualCapacity);
    in.read("userdCapacity", info.userdCapacity);
    in.read("hasOperateCode", info.hasOperateCode);
    in.read("hasSafetyBoxCode", info.hasSafetyBoxCode);
    in.read("locationIp", info.locationIp);
    // Read as a number but kept as text: 1024 becomes "1024".
    info.appCode = QString::number(in.toInt("appCode"));
    in.read("appName", info.appName);
    in.read("mac", info.mac);
    in.read("ssid", info.ssid);
    in.read("diskModel", info.diskModel);
    // Fetched as text and then converted to int, unlike userNum, which is read directly.
    info.diskNum = JsonReader::wholeInt(in.toText("diskNum"));
    in.read("mountStatus", info.mountStatus);
    in.read("uploadPermission", info.uploadPermission);
    in.read("isUploadFile", info.isUploadFile);
    in.read("limitCapacity", info.limitCapacity);
    in.readEach("diskInfo", info.diskInfo, [](JsonReader& e) {
        DiskInfo disk;
        e.read("serialNo", disk.serialNo);
        e.read("diskSn", disk.diskSn);
        e.read("name", disk.name);
        e.read("internalPath", disk.internalPath);
        // Takes the same way through text as diskNum, here on the reader of a single disk.
        disk.diskMountStatus = JsonReader::wholeInt(e.toText("diskMountStatus"));
        return disk;
    });
    return in.ok();
}
