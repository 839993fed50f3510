/*
 * Parses the totals and hands readEach a callback that turns an entry of "list" into a
 * SmartDownInfo.
 */
#include "btgettasklistresp.h"

#include "jsonreader.h"

bool BTGetTaskListResp::from_json(const Json::Value& value)
{
    JsonReader in(value);
    in.read("totalPages", totalPages);
    in.read("totalNum", totalNum);
    // Each call starts with a fresh task, so no value can carry over from the entry before.
    in.readEach("list", list, [](JsonReader& e) {
        SmartDownInfo task;
        e.read("downId", task.downId);
        e.read("taskId", task.taskId);
        e.read("status", task.status);
        e.read("fileType", task.fileType);
        e.read("fileName", task.fileName);
        e.read("totalTime", task.totalTime);
        e.read("progress", task.progress);
        e.read("exception", task.exception);
        e.read("recvSize", task.recvSize);
        e.read("size", task.size);
        e.read("speed", task.speed);
        e.read("finishedTime", task.finishedTime);
        // JSON keys must match exactly: the underscore stays, although the other keys here use
        // camel case.
        e.read("mime_type", task.mime_type);
        e.read("isExternal", task.isExternal);
        e.read("isFile", task.isFile);
        e.read("fileMd5", task.fileMd5);
        e.read("fileId", task.fileId);
        return task;
    });
    return in.ok();
}
