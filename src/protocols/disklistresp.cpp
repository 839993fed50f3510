/*
 * Converts the disk list between JSON and DiskInfo records, in both directions. Reading builds a
 * fresh DiskInfo for an entry and fills it key by key; writing mirrors the same keys.
 */
#include "disklistresp.h"

#include "jsonreader.h"
#include "jsonwriter.h"

DiskListResp::DiskListResp(int c, const std::string& m)
    : APIBase(c, m)
{
}

bool DiskListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("diskModel", diskModel);
    // An empty list is a device without disks, not a reply that failed to read.
    in.readEach("list", list, [](JsonReader& e) {
        // dataType has no key here, so these disks keep the default of 1 from DiskInfo.
        DiskInfo d;
        e.read("name", d.name);
        e.read("userdCapacity", d.userdCapacity);
        e.read("capacity", d.capacity);
        e.read("serialNo", d.serialNo);
        e.read("diskSn", d.diskSn);
        e.read("internalPath", d.internalPath);
        e.read("status", d.status);
        e.read("diskType", d.diskType);
        // Taken through its text form, unlike the int fields around it, and reduced to an int;
        // to_json writes it back as a plain number.
        d.diskMountStatus = JsonReader::leadingInt(e.toText("diskMountStatus"));
        e.read("partitionNum", d.partitionNum);
        e.read("isDiskInit", d.isDiskInit);
        return d;
    });
    return in.ok();
}

Json::Value& DiskListResp::to_json(Json::Value& value)
{
    // Starts as a null value and becomes an array at the first append, so an empty list is written
    // as null, not as [].
    Json::Value disks;
    for (const DiskInfo& d : list) {
        Json::Value o(Json::objectValue);
        o["name"] = JsonWriter::text(d.name);
        o["userdCapacity"] = JsonWriter::int64(d.userdCapacity);
        o["capacity"] = JsonWriter::int64(d.capacity);
        o["serialNo"] = JsonWriter::text(d.serialNo);
        o["diskSn"] = JsonWriter::text(d.diskSn);
        o["internalPath"] = JsonWriter::text(d.internalPath);
        o["status"] = d.status;
        o["diskType"] = d.diskType;
        o["diskMountStatus"] = d.diskMountStatus;
        o["partitionNum"] = d.partitionNum;
        o["isDiskInit"] = d.isDiskInit;
        disks.append(o);
    }
    value["list"] = disks;
    value["diskModel"] = diskModel;
    return value;
}
