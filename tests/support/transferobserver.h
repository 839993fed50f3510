/*
 * Joins a download's streamed chunks into one buffer and notes whether their offsets run on
 * without a gap, under the mutex that also guards TaskObserver's records.
 */
#pragma once

#include "taskobserver.h"

#include <QtCore/QByteArray>

#include <string>
#include <vector>

// Records every callback of one download, streamed chunks included.
struct TransferObserver : TaskObserver<sdk::cores::zandoril::download_observer, sdk::cores::zandoril::download> {
    QByteArray streamed;
    long long firstStreamOffset = -1;
    bool streamInOrder = true;
    std::vector<std::string> digests;

    long long on_stream(const void* data, long long length, long long offset) override
    {
        enter("stream");
        std::lock_guard<std::mutex> l(m);
        // Offsets are checked relative to the first chunk, so a stream may begin anywhere: after
        // 50 bytes from offset 100, the next must be 150.
        if (firstStreamOffset < 0)
            firstStreamOffset = offset;
        else if (offset != firstStreamOffset + streamed.size())
            streamInOrder = false;
        streamed.append(static_cast<const char*>(data), int(length));
        return length;
    }

    void on_digest(const std::string& md5) override
    {
        enter("digest");
        std::lock_guard<std::mutex> l(m);
        digests.push_back(md5);
    }
};
