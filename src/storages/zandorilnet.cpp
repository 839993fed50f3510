#include "zandorilnet.h"

#include "manager/networkshare.h"
#include "protocols/apibase.h"
#include "storages/secretmask.h"
#include "storages/zandoril.h"
#include "types/replycode.h"
#include "utils/logcategories.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QDebug>
#include <QtCore/QThread>

using sdk::cores::protocol::response;
using sdk::plugins::zandoril_network_sdk;

namespace {

QString replyLine(const std::string& path, const std::string& cmd, const response& reply)
{
    return QStringLiteral("\n------Net:%1 cmdName:%2 code:%3 info:%4 data:  %5-----------\n\n\n")
        .arg(QString::fromStdString(path), QString::fromStdString(cmd))
        .arg(reply.code)
        .arg(QString::fromStdString(reply.info), SecretMask::qbody(reply.data));
}

} // namespace

ZandorilNet::ZandorilNet(QObject* parent)
    : QObject(parent)
{
}

void ZandorilNet::setZrNet(Zandoril* zr)
{
    m_zr = zr;
    m_sdk = zr ? zr->networkSdk() : nullptr;
}

void ZandorilNet::setNetworkError(APIBase& result)
{
    result.code = ReplyCode::NetworkError;
    result.message = tr("Network Error").toStdString();
}

void ZandorilNet::takeReply(const response& reply, APIBase& result, bool withCookie)
{
    result.code = reply.code;
    result.message = reply.info;
    if (withCookie)
        result.cookie = reply.cookie;
    if (result.Success() || (!reply.data.empty() && reply.data != "{}")) {
        const bool wasSuccess = result.Success();
        if (!result.from(reply.data) && wasSuccess && !reply.data.empty()) {
            // A success whose data does not read is not a success: the record's
            // fields would silently keep their defaults.
            qCWarning(lcNet) << "ZandorilNet::takeReply - reply data of" << reply.data.size()
                       << "bytes does not read into the record.";
            setNetworkError(result);
        }
    }
}

bool ZandorilNet::apiReqest(const std::string& body, const std::string& cmd, const std::string& path,
                            APIBase& result)
{
    return apiReqest(body, cmd, path, 30, result);
}

bool ZandorilNet::apiReqest(const std::string& body, const std::string& cmd, const std::string& path, int timeout,
                            APIBase& result)
{
    if (!m_zr) {
        qCWarning(lcNet) << "ZandorilNet::apiReqest - no session bound.";
        setNetworkError(result);
        return false;
    }
    for (int n = 1;; ++n) {
        int replyCode = 0;
        const device_access_func access = [&](zandoril_network_sdk* sdk, bool) -> bool {
            if (!sdk)
                return false;
            qCDebug(lcNet).noquote() << "\n------Net: reqData:" << SecretMask::qbody(body) << " - "
                               << QString::fromStdString(cmd);
            response reply;
            const bool answered = sdk->api_req(body, cmd, path, timeout, &reply);
            qCDebug(lcNet).noquote() << replyLine(path, cmd, reply);
            if (!answered)
                return false;
            replyCode = reply.code;
            if (reply.code == ReplyCode::DeviceAsleep && n <= kMaxWakeupRetries)
                return true; // retried below, outside the session call
            if (reply.code == ReplyCode::DeviceTokenExpired) {
                emit rTokenExpireChange();
                return false;
            }
            takeReply(reply, result, false);
            return true;
        };
        replyCode = 0;
        const bool ok = m_zr->device_online(NetworkShare(0), access);
        if (!ok) {
            setNetworkError(result);
            return false;
        }
        if (replyCode == ReplyCode::DeviceAsleep && n <= kMaxWakeupRetries) {
            m_zr->wakupNotify(true);
            const int waitMs = m_wakeupWaitMs.load();
            if (waitMs > 0)
                QThread::msleep(static_cast<unsigned long>(waitMs));
            m_zr->wakupNotify(false);
            continue;
        }
        return true;
    }
}

bool ZandorilNet::httpReqest(const std::string& body, const std::string& cmd, const std::string& path,
                             APIBase& result)
{
    return httpReqest(body, cmd, path, 30, result);
}

bool ZandorilNet::httpReqest(const std::string& body, const std::string& cmd, const std::string& path, int timeout,
                             APIBase& result)
{
    zandoril_network_sdk* sdk = m_zr ? m_zr->networkSdk() : nullptr;
    response reply;
    if (!sdk || !sdk->http_req(body, cmd, "", "", path, timeout, &reply)) {
        qCDebug(lcNet).noquote() << "------Net:" << QString::fromStdString(path) << " cmdName:"
                           << QString::fromStdString(cmd) << " not answered:" << QString::fromStdString(reply.info);
        setNetworkError(result);
        return false;
    }
    qCDebug(lcNet).noquote() << QStringLiteral("------Net:%1 code:%2 info:%3 data:  %4-----------\n\n\n")
                              .arg(QString::fromStdString(path))
                              .arg(reply.code)
                              .arg(QString::fromStdString(reply.info), SecretMask::qbody(reply.data));
    if (reply.code == ReplyCode::SignedOut || reply.code == ReplyCode::SignedInElsewhere) {
        // The service signed the account out: tell the sessions, and keep the
        // record a failure so that no caller reads it as a successful answer.
        emit rLogoutChange(reply.code, QString::fromStdString(reply.info));
        result.code = reply.code;
        result.message = reply.info;
        return true;
    }
    takeReply(reply, result, true);
    return true;
}

bool ZandorilNet::httpGet(const std::string& extra, const std::string& cmd, const std::string& path,
                          APIBase& result)
{
    response reply;
    if (!m_sdk || !m_sdk->http_get(extra, cmd, path, &reply)) {
        setNetworkError(result);
        return false;
    }
    qCDebug(lcNet).noquote() << "------Net:" << QString::fromStdString(path) << ", data " << SecretMask::qbody(reply.data);
    qCDebug(lcNet).noquote() << "------Net:" << QString::fromStdString(path) << " code:" << reply.code
                       << " info:" << QString::fromStdString(reply.info);
    takeReply(reply, result, true);
    return true;
}
