/*
 * Keeps the task ids and target names an upload reports, in order of arrival, under the mutex
 * TaskObserver uses.
 */
#pragma once

#include "taskobserver.h"

// Records every callback of one upload, the task ids included.
struct UploadObserver : TaskObserver<sdk::cores::zandoril::upload_observer, sdk::cores::zandoril::upload> {
    std::vector<std::string> tasks;

    void on_task(const std::string& taskId) override
    {
        // Comes before the lock, since a hook may call statusCount(), which takes m.
        enter("task");
        std::lock_guard<std::mutex> l(m);
        tasks.push_back(taskId);
    }

    std::vector<std::string> names;

    void on_target_name(const std::string& fileName) override
    {
        std::lock_guard<std::mutex> l(m);
        names.push_back(fileName);
    }
};
