#pragma once

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QWaitCondition>

#include <atomic>
#include <string>

class APIBase;
class Zandoril;

namespace sdk {
namespace plugins {
class zandoril_network_sdk;
}
namespace cores {
namespace protocol {
struct response;
}
} // namespace cores
} // namespace sdk

// The request bridge: turns a cloud call or a device command into a call of the
// network library and the reply into a result record. Runs on pool threads.
class ZandorilNet : public QObject {
    Q_OBJECT
public:
    explicit ZandorilNet(QObject* parent = nullptr);

    void setZrNet(Zandoril* zr);
    Zandoril* zrNet() const { return m_zr; }

    // Device command through the session's device (time-out 30 s by default).
    bool apiReqest(const std::string& body, const std::string& cmd, const std::string& path, APIBase& result);
    bool apiReqest(const std::string& body, const std::string& cmd, const std::string& path, int timeout,
                   APIBase& result);
    // Cloud call (POST).
    bool httpReqest(const std::string& body, const std::string& cmd, const std::string& path, APIBase& result);
    bool httpReqest(const std::string& body, const std::string& cmd, const std::string& path, int timeout,
                    APIBase& result);
    // Cloud call about one device of an account, which the call names beside the body.
    bool httpReqest(const std::string& body, const std::string& cmd, const std::string& accessId,
                    const std::string& deviceId, const std::string& path, int timeout, APIBase& result);
    // Cloud GET; extra is handed to the library unchanged.
    bool httpGet(const std::string& extra, const std::string& cmd, const std::string& path, APIBase& result);

    // The wait between wake-up retries of a sleeping device (5000 ms); a seam so
    // that tests do not wait.
    void setWakeupWaitMs(int ms) { m_wakeupWaitMs = ms; }
    int wakeupWaitMs() const { return m_wakeupWaitMs; }
    // For an owner about to go: a wake-up wait under way ends now, and a
    // request waits no more (its retry meets the closed session).
    void endWaits();

    static constexpr int kMaxWakeupRetries = 5;

signals:
    void rLogoutChange(int code, QString msg);
    void rTokenExpireChange();

protected:
    // Copies code, message (and for cloud calls the cookie) into result and reads
    // the data into it when it is a success or carries data. A failure without
    // words gets the client's own: the action of cmd that failed, and its code
    // (ToastText::ofFailure).
    void takeReply(const sdk::cores::protocol::response& reply, APIBase& result, bool withCookie,
                   const std::string& cmd);
    void setNetworkError(APIBase& result);

private:
    Zandoril* m_zr = nullptr;
    sdk::plugins::zandoril_network_sdk* m_sdk = nullptr;
    std::atomic<int> m_wakeupWaitMs{5000};
    QMutex m_waitLock;
    QWaitCondition m_waitEnded;
    bool m_waitsEnded = false;
};
