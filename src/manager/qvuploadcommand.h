#pragma once

#include "devicecommand.h"
#include "failurereason.h"
#include "manager/networkshare.h"
#include "storages/zandoril.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

// A device command of an upload's remote folders, sent straight through the
// session's library instance on the calling thread (not through the request
// bridge: no wake-up retry, no token handling).
namespace QVUploadCommand {

// False when nothing answered or the answer failed; answered tells which.
template <typename Req, typename Resp>
bool send(Zandoril* zr, Req& req, const char* command, Resp& resp, bool& answered)
{
    answered = false;
    if (!zr)
        return false;
    bool ok = false;
    zr->device_online(NetworkShare(0), [&](sdk::plugins::zandoril_network_sdk* sdk, bool) {
        QString error;
        bool unanswered = true;
        ok = DeviceCommand::send(sdk, req, command, resp, error, &unanswered);
        answered = !unanswered;
        if (!ok)
            qCDebug(lcTransfer) << "QVUploadCommand::send -" << command << "code" << resp.code
                                << FailureReason::shown(error);
        return ok;
    });
    return ok;
}

} // namespace QVUploadCommand
