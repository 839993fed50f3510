/*
 * Drives a login page's sign-in through the account service and keeps what one step needs from
 * another. A password sign-in stores the account; if the service asks for this computer to be
 * verified, a token is fetched, directly or after an image captcha, then a bind code is sent and
 * checked. The QR sign-in stores the code text of the latest login URL, and each state query and
 * its answer are tied to that text. Service results arrive as slots that filter or reword them
 * before the page's signals go out. Static helpers at the end choose file paths for downloads.
 */
#include "usermodel.h"

#include "models/transfer/downfileinfo.h"
#include "models/user/cconfig.h"
#include "utils/secretvalues.h"
#include "storages/zandoriluser.h"
#include "utils/logcategories.h"
#include "utils/utils.h"

#include <QtCore/QFileInfo>

UserModel::UserModel(QObject* parent)
    : QObject(parent)
    , m_config(new CConfig(this))
{
    // Until this callback runs, m_remembered is empty and m_keychain keeps its initial true, so
    // accountChanged is what makes the page read both again.
    m_config->readPassword(this, [this](QString hash, bool keychain) {
        SecretValues::add(hash);
        m_remembered = hash;
        // A keychain that answers but holds no password (a remembered account
        // from before it kept any) can keep one: only a write of ours that it
        // never confirmed says otherwise.
        m_keychain = keychain && (!hash.isEmpty() || !m_config->passwordNotKept());
        emit accountChanged();
    });
}

QObject* UserModel::user() const
{
    return m_user.data();
}

void UserModel::setUser(QObject* user)
{
    auto* service = qobject_cast<ZandorilUser*>(user);
    Q_ASSERT(service);
    // Setting the same service again must stop here, since a second round of connects would
    // deliver every result twice.
    if (!service || service == m_user)
        return;
    if (m_user)
        disconnect(m_user, nullptr, this, nullptr);
    m_user = service;
    connect(service, &ZandorilUser::rAccountLogin, this, &UserModel::onAccountLogin);
    connect(service, &ZandorilUser::rAuthCodeToken, this, &UserModel::rAuthCodeToken);
    connect(service, &ZandorilUser::rCheckImgDotVerify, this, &UserModel::rCheckImgDotVerify);
    connect(service, &ZandorilUser::rSendBindDeviceCode, this, &UserModel::rSendBindDeviceCode);
    connect(service, &ZandorilUser::rBindDeviceLogin, this, &UserModel::rBindDeviceLogin);
    connect(service, &ZandorilUser::rGetAppLoginUrl, this, &UserModel::onGetAppLoginUrl);
    connect(service, &ZandorilUser::rGetAppLoginState, this, &UserModel::onGetAppLoginState);
    emit userChanged();
}

QString UserModel::account() const
{
    return m_config->account();
}

QString UserModel::password() const
{
    // The page gets a placeholder instead of the hash; passwordHash() turns it back into
    // m_remembered when the page submits it unchanged.
    return m_remembered.isEmpty() ? QString() : CConfig::kPasswordPlaceholder;
}

bool UserModel::canRememberPassword() const
{
    return m_keychain;
}

QString UserModel::passwordHash(const QString& password) const
{
    // With nothing remembered, a typed text equal to the placeholder is hashed like any other
    // password.
    if (!m_remembered.isEmpty() && password == CConfig::kPasswordPlaceholder)
        return m_remembered;
    QString typed = password;
    const QString hash = Utils::getSha1(typed);
    SecretValues::add(typed);
    SecretValues::add(hash);
    return hash;
}

int UserModel::verifyType(const QString& account)
{
    QString text = account;
    return Utils::isMobileNumber(text) ? 1 : 2;
}

void UserModel::accountLogin(QString account, QString password)
{
    if (!m_user)
        return;
    // Kept before the request goes out, because the token, captcha and bind steps take no account
    // of their own and read this one.
    m_account = account;
    m_user->accountLogin(account, passwordHash(password));
}

void UserModel::getLoginToken()
{
    // Also started by onAccountLogin() when the computer must be verified; rAuthCodeToken()
    // receives the answer.
    if (m_user)
        m_user->getAuthCodeToken(m_account, QString::fromLatin1(kCaptchaType));
}

void UserModel::checkLoginImgDotVerify(QString dataParam)
{
    if (m_user)
        m_user->checkImgDotVerify(m_account, QString::fromLatin1(kCaptchaType), dataParam);
}

void UserModel::sendBindDeviceCode()
{
    // m_token must already come from rAuthCodeToken() or rCheckImgDotVerify(), so this step
    // follows rAuthorizeToken.
    if (m_user)
        m_user->sendBindDeviceCode(verifyType(m_account), m_account, m_token);
}

void UserModel::bindDeviceLogin(QString authCode)
{
    if (m_user)
        m_user->bindDeviceLogin(verifyType(m_account), m_account, authCode.trimmed());
}

void UserModel::saveAccount(QString account, QString password)
{
    // The sign-in goes on at once; the keychain's answer comes later.
    m_config->saveAccountAsync(account, password, this, [this](QString hash, bool kept) {
        SecretValues::add(hash);
        // From here password() gives the placeholder if the hash is not empty, and passwordHash()
        // resolves to the newly saved password.
        m_remembered = hash;
        m_keychain = kept;
        emit accountChanged();
    });
    // First of two notifications: this one lets the page read the account again now, the one in
    // the callback follows once the keychain's result is known.
    emit accountChanged();
}

int UserModel::loginMode() const
{
    return m_config->loginMode();
}

void UserModel::setLoginMode(int mode)
{
    if (mode == loginMode())
        return;
    m_config->setLoginMode(mode);
    emit loginModeChanged();
}

void UserModel::onAccountLogin(int code, QString message)
{
    // Bind results pass through here too, so the same code after a bind attempt starts another
    // token request instead of reaching the page.
    if (code == ZandorilUser::kVerifyComputer) {
        // This computer must be verified first: no word to the page yet.
        getLoginToken();
        return;
    }
    emit rAccountLogin(code, message);
}

void UserModel::rAuthCodeToken(AuthCodeTokenResp rsp)
{
    if (rsp.Failed()) {
        emit rAuthCodeTokenFail(rsp.code, QString::fromStdString(rsp.message));
        return;
    }
    // A successful answer without a token means the captcha comes first: the page shows the image
    // and answers through checkLoginImgDotVerify().
    if (rsp.codeToken.empty()) {
        emit rAuthorizeImg(QString::fromStdString(rsp.baseImg), QString::fromStdString(rsp.des));
        return;
    }
    m_token = QString::fromStdString(rsp.codeToken);
    emit rAuthorizeToken(m_token);
}

void UserModel::rCheckImgDotVerify(int code, QString message, QString codeToken)
{
    // Code 1 alone is not enough: without a token sendBindDeviceCode() would have nothing new to
    // send, so that case is reported as a failure.
    if (code == 1 && !codeToken.isEmpty()) {
        m_token = codeToken;
        emit rAuthorizeToken(codeToken);
        return;
    }
    if (code == ZandorilUser::kCaptchaWrong)
        message = tr("Verification code error");
    emit rAuthCodeTokenFail(code, message);
}

void UserModel::rBindDeviceLogin(int code, QString message)
{
    onAccountLogin(code, message);
}

void UserModel::getAppLoginQRCode()
{
    if (m_user)
        m_user->getAppLoginUrl();
}

void UserModel::getAppLoginState()
{
    // There is nothing to ask about until onGetAppLoginUrl() has accepted a code.
    if (!m_user || m_qrCode.isEmpty())
        return;
    QString code = m_qrCode;
    // Once a scan was reported, "abc" is asked about as "abc&clientHasScan=true". The stored text
    // cannot contain "&" itself, as isUsableCodeText() refuses it.
    if (m_scanned)
        code += QStringLiteral("&clientHasScan=true");
    m_user->getAppLoginState(code);
}

QString UserModel::codeTextOf(const QString& url)
{
    // "p?c=abc&x=1" splits into "p?c", "abc&x" and "1" and yields "abc&x", which
    // isUsableCodeText() then refuses for its "&". Keeping empty parts makes "c=" yield an empty
    // text, refused as well.
    const QStringList pieces = url.split(QLatin1Char('='), Qt::KeepEmptyParts);
    return pieces.size() >= 2 ? pieces.at(1) : QString();
}

bool UserModel::isUsableCodeText(const QString& code)
{
    if (code.isEmpty() || code.size() > kMaxCodeText)
        return false;
    // The text goes into a query as it stands: nothing that could end or extend it.
    for (const QChar c : code) {
        const ushort u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
            || u == '_' || u == '.' || u == '~';
        if (!plain)
            return false;
    }
    return true;
}

UserModel::AppLoginState UserModel::stateOf(int code)
{
    // Codes not listed become Error. WaitScan is not produced here, and onGetAppLoginState() deals
    // with 1 before it calls this.
    switch (code) {
    case kCodeUserCancel:
        return UserCancel;
    case kCodeWaitConfirm:
        return WaitConfirm;
    case kCodeInvalid:
        return Invalid;
    case 1:
        return Confirmed;
    default:
        return Error;
    }
}

void UserModel::onGetAppLoginUrl(int code, QString message, QString url)
{
    if (code != 1) {
        emit rGetAppLoginQRCode(code, message, QImage());
        return;
    }
    QImage image;
    const QString qrCode = codeTextOf(url);
    // A code that cannot be asked about would only loop on refusals.
    if (!isUsableCodeText(qrCode) || !Utils::qrEncode(url, image, 1)) {
        qCDebug(lcAccount) << "UserModel::onGetAppLoginUrl - unusable login address of" << url.size() << "chars";
        emit rGetAppLoginQRCode(-1, tr("Failed to generate QR code"), QImage());
        return;
    }
    // A new code has not been scanned yet; a flag left from the previous one would add the scan
    // suffix to its first query.
    m_scanned = false;
    m_qrCode = qrCode;
    emit rGetAppLoginQRCode(1, message, image);
}

void UserModel::onGetAppLoginState(int code, QString message)
{
    // The message must begin with the current code, which drops late answers about a replaced one.
    // A prefix test also accepts a message that carries more after the code.
    if (m_qrCode.isEmpty() || !message.startsWith(m_qrCode, Qt::CaseSensitive)) {
        qCDebug(lcAccount) << "UserModel::onGetAppLoginState - result of another code dropped";
        return;
    }
    // A confirmed code ends in the same signal as a password sign-in, not in rGetAppLoginState.
    if (code == 1) {
        emit rAccountLogin(1, message);
        return;
    }
    const AppLoginState state = stateOf(code);
    // Stays set until the next code is accepted, so later queries for this code all carry the
    // suffix.
    if (state == WaitConfirm)
        m_scanned = true;
    emit rGetAppLoginState(code, message, state);
}

bool UserModel::getNewDwonFile(const QString& dir, const QString& fileName, QString& path, int num)
{
    // Bounded: a folder full of numbered copies cannot keep the search going.
    for (; num < 100000; ++num) {
        QString name = fileName;
        if (num > 0) {
            const int first = fileName.indexOf(QLatin1Char('.'));
            const int last = fileName.lastIndexOf(QLatin1Char('.'));
            name = (first >= 0 ? fileName.left(first) : fileName) + QStringLiteral("(%1)").arg(num);
            if (last >= 0)
                name += fileName.mid(last);
        }
        const QString candidate = dir + QLatin1Char('/') + name;
        if (!QFileInfo::exists(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

bool UserModel::getTempPath(const DownFileInfo& info, QString& path)
{
    const QString folder = Utils::getAppTempPath();
    // The name depends only on the row's id and file name, so the same row gets the same path on
    // each call; id 12 with "a.txt" hashes "12a.txt". Without a temporary folder, path is emptied
    // and the result is false.
    path = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + Utils::md5(QString::number(info.fId) + info.fileName);
    return !path.isEmpty();
}
