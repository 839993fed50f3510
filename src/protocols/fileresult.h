#pragma once

// What became of one external entry asked to be deleted (1: deleted).
struct FileResult {
    FileResult() = default;
    explicit FileResult(int isDelete)
        : isDelete(isDelete)
    {
    }

    int isDelete = 0;
};
