#pragma once

#include "failurereason.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <string>

// A device command sent straight through a library instance, synchronously on
// the calling thread, as the folder listing of downloads and the remote folders
// of uploads send theirs (no wake-up retry, no token handling).
namespace DeviceCommand {

constexpr const char* kPath = "/device/directTransfer.json";
constexpr int kTimeoutSeconds = 15;

// A reason of this file's words, kept to be worded when shown.
inline QString kept(const char* source)
{
    return FailureReason::keep("DeviceCommand", source);
}

// Sends req as command and reads the answer into resp (code and message from
// the library's response, the rest from its data). False when nothing was
// answered or the answer failed; error then holds what to show the user: the
// device's words, or a reason kept to be worded when shown (FailureReason).
// unanswered, when given, tells whether nothing came back at all (no route, a
// transport failure).
template <typename Req, typename Resp>
bool send(sdk::plugins::zandoril_network_sdk* sdk, Req& req, const std::string& command, Resp& resp,
          QString& error, bool* unanswered = nullptr)
{
    if (unanswered)
        *unanswered = true;
    if (!sdk) {
        error = kept(QT_TRANSLATE_NOOP("DeviceCommand", "Network Error"));
        return false;
    }
    sdk::cores::protocol::response r;
    const std::string body = req.to_string();
    if (!sdk->api_req(body, command, kPath, kTimeoutSeconds, &r)) {
        resp.code = r.code;
        resp.message = r.info;
        error = kept(QT_TRANSLATE_NOOP("DeviceCommand", "Network Error"));
        return false;
    }
    if (unanswered)
        *unanswered = false;
    // A refusal's data is read too: it may propose another name.
    const bool read = r.data.empty() || resp.from(r.data);
    resp.code = r.code;
    resp.message = r.info;
    if (resp.code != 1) {
        error = QString::fromStdString(r.info);
        if (error.isEmpty())
            error = kept(QT_TRANSLATE_NOOP("DeviceCommand", "The device refused the request"));
        return false;
    }
    // A malformed answer is a failed one, never a half-read list.
    if (!read) {
        resp.code = -1;
        error = kept(QT_TRANSLATE_NOOP("DeviceCommand", "The device sent an answer that cannot be read"));
        return false;
    }
    return true;
}

} // namespace DeviceCommand
