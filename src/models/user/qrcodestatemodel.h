#pragma once

#include "types/userinfo.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class QThread;
class Zandoril;

namespace sdk {
namespace plugins {
class zandoril_network_sdk;
}
} // namespace sdk

// Asks the cloud what has become of a QR login code, one blocking request at a
// time on a thread of its own, in the order asked.
class QRCodeStateModel : public QObject {
    Q_OBJECT
public:
    QRCodeStateModel();
    ~QRCodeStateModel() override;

    bool init(Zandoril* zr);
    // Any thread: queues one state request for the code text.
    void getAppLoginState(QString url);
    // Ends the poller's thread: requests still queued are dropped, one under
    // way is waited for up to msecs. True once the thread has ended, so that
    // no request can reach the library instance any more.
    bool end(int msecs);

    static QString statePath(const QString& qrCode);

signals:
    void sGetAppLoginState(QString qrCode);
    // The message is the polled code text, also when nothing was answered, so
    // that the result can be matched with its code.
    void rGetAppLoginState(int code, QString message, UserInfo userInfo);

private slots:
    void onGetAppLoginState(QString qrCode);

private:
    QThread* m_thread = nullptr;
    sdk::plugins::zandoril_network_sdk* m_network = nullptr;
    Zandoril* m_zr = nullptr;
};
