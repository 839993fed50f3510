/*
 * Carries each state request from the caller's thread to the object's own and sends the result
 * back as a signal. getAppLoginState() only emits; the connection made in init() queues the work,
 * so init() must come first. Every outcome of a request, failures included, ends in one
 * rGetAppLoginState with the asked code text.
 */
#include "qrcodestatemodel.h"

#include "protocols/logininforesp.h"
#include "storages/zandoril.h"
#include "types/replycode.h"
#include "utils/logcategories.h"

#include <netsdk/types.h>
#include <netsdk/zandoril_network_sdk.h>

#include <QtCore/QDebug>
#include <QtCore/QThread>

namespace {
const char* const kStatePath = "/api/v2/oauth/v2.5/web/verifyCodeV2.json?code=";
}

QRCodeStateModel::QRCodeStateModel()
    : QObject(nullptr)
    , m_thread(new QThread())
{
    m_thread->setObjectName(QStringLiteral("QRCodeStateModel"));
    // An object with a parent cannot change threads, which is why the constructor passes a null
    // parent.
    moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

QRCodeStateModel::~QRCodeStateModel()
{
    // Its owner (the account service) deletes it from another thread: the
    // thread ends, is waited for and goes here, never by itself.
    m_thread->requestInterruption();
    m_thread->quit();
    // A thread cannot wait for itself, and deleting a QThread that still runs aborts the program,
    // so both steps are skipped.
    if (m_thread == QThread::currentThread()) {
        qCCritical(lcAccount) << "~QRCodeStateModel - deleted on its own thread, which is left running";
        return;
    }
    m_thread->wait();
    delete m_thread;
    qCDebug(lcAccount) << "----------~QRCodeStateModel";
}

bool QRCodeStateModel::init(Zandoril* zr)
{
    Q_ASSERT(zr);
    if (!zr)
        return false;
    m_zr = zr;
    m_network = zr->networkSdk();
    // The unique connection keeps a second init() from running every request twice.
    connect(this, &QRCodeStateModel::sGetAppLoginState, this, &QRCodeStateModel::onGetAppLoginState,
            Qt::UniqueConnection);
    return true;
}

void QRCodeStateModel::getAppLoginState(QString url)
{
    emit sGetAppLoginState(url);
}

bool QRCodeStateModel::end(int msecs)
{
    m_thread->requestInterruption();
    m_thread->quit();
    // The clamp matters: -1 cast to unsigned long would wait practically for ever. With 0 the call
    // just tells whether the thread has ended. On the own thread the result is false without
    // waiting.
    return m_thread != QThread::currentThread() && m_thread->wait(static_cast<unsigned long>(qMax(0, msecs)));
}

QString QRCodeStateModel::statePath(const QString& qrCode)
{
    return QString::fromLatin1(kStatePath) + qrCode;
}

void QRCodeStateModel::onGetAppLoginState(QString qrCode)
{
    if (!m_network) {
        emit rGetAppLoginState(ReplyCode::NetworkError, qrCode, UserInfo());
        return;
    }
    sdk::cores::protocol::response reply;
    if (!m_network->http_get(std::string(), "getCode", statePath(qrCode).toStdString(), &reply)) {
        qCDebug(lcAccount) << "QRCodeStateModel::onGetAppLoginState - not answered";
        emit rGetAppLoginState(ReplyCode::NetworkError, qrCode, UserInfo());
        return;
    }
    LoginInfoResp login(reply.code, reply.info);
    // The cloud's own code is passed on unchanged, with an empty user, so the receiver can tell a
    // pending or refused login from a missing answer.
    if (reply.code != ReplyCode::Success) {
        emit rGetAppLoginState(reply.code, qrCode, UserInfo());
        return;
    }
    login.cookiePrefix = LoginInfoResp::cookiePrefixFor(m_zr ? m_zr->appMode() : 1);
    if (!login.from(reply.data)) {
        // A confirmation without a readable user signs nobody in.
        qCWarning(lcAccount) << "QRCodeStateModel::onGetAppLoginState - unreadable user record";
        emit rGetAppLoginState(ReplyCode::NetworkError, qrCode, UserInfo());
        return;
    }
    UserInfo user = login.user;
    // The cookie comes in a field of the reply beside the data, so it is added to the parsed user
    // here.
    user.cookie = QString::fromStdString(reply.cookie);
    emit rGetAppLoginState(ReplyCode::Success, qrCode, user);
}
