#include "btaddtaskreq.h"

#include "jsonwriter.h"

Json::Value& BTAddTaskReq::to_json(Json::Value& value)
{
    // Either the source text or a device file, never both.
    if (resource.empty())
        value["fileId"] = JsonWriter::int64(fileId);
    else
        value["resource"] = resource;
    // Either a path on external storage or a folder of a disk.
    if (isExternal) {
        value["externalPath"] = externalPath;
        value["isExternal"] = true;
    } else {
        value["diskSerial"] = diskSerial;
        value["saveDirId"] = JsonWriter::int64(saveDirId);
        value["isExternal"] = false;
    }
    return value;
}
