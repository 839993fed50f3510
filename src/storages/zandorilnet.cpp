/*
 * Sends device commands and cloud calls through the network library and turns the replies into
 * result records, writing masked log lines on the way. Device commands go through the bound
 * session's device_online, which hands a library instance to a callback; cloud calls use the
 * session's own instance directly. An answered call normally ends in takeReply, an unanswered one
 * in setNetworkError. A true return means that an answer came, not that it was a success, so
 * callers must still look at the record. setZrNet has to bind a session before requests can go
 * out, and endWaits cuts short the pause between retries.
 */
#include "zandorilnet.h"

#include "manager/networkshare.h"
#include "protocols/apibase.h"
#include "utils/secretmask.h"
#include "storages/zandoril.h"
#include "types/replycode.h"
#include "utils/commandaction.h"
#include "utils/logcategories.h"
#include "utils/toasttext.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QDebug>

using sdk::cores::protocol::response;
using sdk::plugins::zandoril_network_sdk;

namespace {

// What one log line may show of a body or an info text. Bodies larger than
// kMaskedBodyMax are not parsed for the log at all: their size says enough.
const int kExcerptChars = 512;
const int kInfoChars = 200;
const size_t kMaskedBodyMax = 256 * 1024;

// At most max characters of text, and how much was left out.
QString capped(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    // With max 200, a text of 250 characters gives its first 200 and "...(50 more chars)", so the
    // result is a little longer than max.
    return text.left(max) + QStringLiteral("...(%1 more chars)").arg(text.size() - max);
}

// A body as a log line may show it: masked by the redaction helper, then cut.
QString excerpt(const std::string& body)
{
    if (body.empty())
        return QString();
    if (body.size() > kMaskedBodyMax)
        return QStringLiteral("<%1 bytes>").arg(body.size());
    // Masking comes before the cut because a body cut in the middle may no longer parse, and its
    // secrets could then go unrecognised.
    return capped(SecretMask::qbody(body), kExcerptChars);
}

QString requestLine(const std::string& path, const std::string& cmd, const std::string& body)
{
    // The excerpt is filled in last, so a percent sign and digit inside the body meet no later arg
    // call that would replace them.
    return QStringLiteral("------Net:%1 cmdName:%2 sent:%3 B body:%4")
        .arg(QString::fromStdString(path), QString::fromStdString(cmd))
        .arg(body.size())
        .arg(excerpt(body));
}

QString replyLine(const std::string& path, const std::string& cmd, const std::string& sent, const response& reply)
{
    return QStringLiteral("------Net:%1 cmdName:%2 code:%3 info:%4 sent:%5 B got:%6 B data:%7")
        .arg(QString::fromStdString(path), QString::fromStdString(cmd))
        .arg(reply.code)
        .arg(capped(QString::fromStdString(reply.info), kInfoChars))
        .arg(sent.size())
        .arg(reply.data.size())
        .arg(excerpt(reply.data));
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

void ZandorilNet::endWaits()
{
    QMutexLocker locker(&m_waitLock);
    // Set under the lock and not reset here, so requests that reach the wait afterwards skip it
    // too.
    m_waitsEnded = true;
    m_waitEnded.wakeAll();
}

void ZandorilNet::setNetworkError(APIBase& result)
{
    result.code = ReplyCode::NetworkError;
    result.message = tr("Network Error").toStdString();
}

void ZandorilNet::takeReply(const response& reply, APIBase& result, bool withCookie, const std::string& cmd)
{
    result.code = reply.code;
    result.message = reply.info;
    if (result.Failed()) {
        // Cloud calls (the ones that carry a cookie) are the service's answers.
        const auto from = withCookie ? ToastText::Answerer::Service : ToastText::Answerer::Device;
        result.message =
            ToastText::ofFailure(reply.code, QString::fromStdString(reply.info), from, CommandAction::shown(cmd))
                .toStdString();
    }
    if (withCookie)
        result.cookie = reply.cookie;
    // A failure is read only when it carries more than an empty object; a success is handed to
    // from even without data.
    if (result.Success() || (!reply.data.empty() && reply.data != "{}")) {
        // Noted before from runs, as from may write to any field of the record, the code included.
        const bool wasSuccess = result.Success();
        // A success with empty data stays a success even if from returns false, and a failure
        // whose data does not read keeps its own code.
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
    // Up to kMaxWakeupRetries replies of a sleeping device are followed by another try, so with 5
    // there are at most six sends. The sixth such reply goes through takeReply and reaches the
    // caller as the device's answer.
    for (int n = 1;; ++n) {
        int replyCode = 0;
        const device_access_func access = [&](zandoril_network_sdk* sdk, bool) -> bool {
            if (!sdk)
                return false;
            qCDebug(lcNet).noquote() << requestLine(path, cmd, body);
            // Read before sending, so that an expiry is reported for the token this request went
            // out with and not for one renewed in the meantime.
            const quint64 generation = m_zr->tokenGeneration();
            response reply;
            const bool answered = sdk->api_req(body, cmd, path, timeout, &reply);
            qCDebug(lcNet).noquote() << replyLine(path, cmd, body, reply);
            if (!answered)
                return false;
            replyCode = reply.code;
            if (reply.code == ReplyCode::DeviceAsleep && n <= kMaxWakeupRetries)
                return true; // retried below, outside the session call
            // The expiry code does not go into the record: the callback returns false, and once
            // device_online passes that on the caller sees a network error. The signal goes out
            // only when the session accepts the expiry for this generation.
            if (reply.code == ReplyCode::DeviceTokenExpired) {
                if (m_zr->takeTokenExpiry(generation))
                    emit rTokenExpireChange();
                return false;
            }
            takeReply(reply, result, false, cmd);
            return true;
        };
        replyCode = 0;
        const bool ok = m_zr->device_online(NetworkShare(0), access);
        if (!ok) {
            setNetworkError(result);
            return false;
        }
        // This test must match the one in the callback, which left the record unfilled for this
        // case; if they differed, the caller could get true with an untouched record.
        if (replyCode == ReplyCode::DeviceAsleep && n <= kMaxWakeupRetries) {
            m_zr->wakupNotify(true);
            const int waitMs = m_wakeupWaitMs.load();
            {
                QMutexLocker locker(&m_waitLock);
                // The flag is checked under the same lock endWaits takes, and the wait releases
                // that lock as it begins, so a wake-up cannot slip in between. A wait time of zero
                // or less retries at once.
                if (waitMs > 0 && !m_waitsEnded)
                    m_waitEnded.wait(&m_waitLock, static_cast<unsigned long>(waitMs));
            }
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
    return httpReqest(body, cmd, std::string(), std::string(), path, timeout, result);
}

bool ZandorilNet::httpReqest(const std::string& body, const std::string& cmd, const std::string& accessId,
                             const std::string& deviceId, const std::string& path, int timeout, APIBase& result)
{
    zandoril_network_sdk* sdk = m_zr ? m_zr->networkSdk() : nullptr;
    response reply;
    if (!sdk || !sdk->http_req(body, cmd, accessId, deviceId, path, timeout, &reply)) {
        qCDebug(lcNet).noquote() << replyLine(path, cmd, body, reply) << "(not answered)";
        setNetworkError(result);
        return false;
    }
    qCDebug(lcNet).noquote() << replyLine(path, cmd, body, reply);
    // This path bypasses takeReply: neither cookie nor data reaches the record, and the message
    // stays in the service's own words. It still returns true, as the call was answered.
    if (reply.code == ReplyCode::SignedOut || reply.code == ReplyCode::SignedInElsewhere) {
        // The service signed the account out: tell the sessions, and keep the
        // record a failure so that no caller reads it as a successful answer.
        emit rLogoutChange(reply.code, QString::fromStdString(reply.info));
        result.code = reply.code;
        result.message = reply.info;
        return true;
    }
    takeReply(reply, result, true, cmd);
    return true;
}

bool ZandorilNet::httpGet(const std::string& extra, const std::string& cmd, const std::string& path,
                          APIBase& result)
{
    response reply;
    // Uses the instance noted by setZrNet, whereas httpReqest asks the session for it at each
    // call.
    if (!m_sdk || !m_sdk->http_get(extra, cmd, path, &reply)) {
        qCDebug(lcNet).noquote() << replyLine(path, cmd, std::string(), reply) << "(not answered)";
        setNetworkError(result);
        return false;
    }
    qCDebug(lcNet).noquote() << replyLine(path, cmd, std::string(), reply);
    takeReply(reply, result, true, cmd);
    return true;
}
