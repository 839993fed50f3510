#pragma once

#include "protocols/authcodetokenresp.h"

#include <QtCore/QObject>
#include <QtGui/QImage>
#include <QtCore/QPointer>
#include <QtCore/QString>

class CConfig;
class DownFileInfo;
class ZandorilUser;

// The login page's model: hashes the password, remembers the account between
// the steps of the cloud login (verification token, image captcha, bind code),
// turns the account service's results into page signals and remembers the
// account in the settings (its password hash in the keychain).
class UserModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(QString account READ account NOTIFY accountChanged)
    Q_PROPERTY(QString password READ password NOTIFY accountChanged)
    Q_PROPERTY(bool canRememberPassword READ canRememberPassword NOTIFY accountChanged)
    Q_PROPERTY(int loginMode READ loginMode WRITE setLoginMode NOTIFY loginModeChanged)
public:
    static constexpr const char* kCaptchaType = "BindUUID";

    // What a QR code has become, as the page is told.
    enum AppLoginState {
        WaitScan = 0,
        WaitConfirm = 1,
        Invalid = 2,
        UserCancel = 3,
        Confirmed = 4,
        Error = 5,
    };
    Q_ENUM(AppLoginState)
    // Service codes of a QR code's state.
    enum AppLoginCode {
        kCodeWaitConfirm = -1027,
        kCodeInvalid = -1007,
        kCodeUserCancel = -1028,
    };
    // A code text longer than this, or with other than URL-safe characters, is refused.
    static constexpr int kMaxCodeText = 256;

    explicit UserModel(QObject* parent = nullptr);

    QObject* user() const;
    void setUser(QObject* user);
    QString account() const;
    // The remembered-password placeholder; empty when none is remembered. The
    // keychain is read without waiting, from construction: both are known
    // once accountChanged follows (until then "" and true). A password cannot
    // be remembered when no keychain answers, or when the account is
    // remembered without it (the keychain did not keep the last one).
    QString password() const;
    bool canRememberPassword() const;
    // The panel the user last signed in from (CConfig::LoginMode).
    int loginMode() const;
    void setLoginMode(int mode);

    Q_INVOKABLE void accountLogin(QString account, QString password);
    Q_INVOKABLE void getLoginToken();
    Q_INVOKABLE void checkLoginImgDotVerify(QString dataParam);
    Q_INVOKABLE void sendBindDeviceCode();
    Q_INVOKABLE void bindDeviceLogin(QString authCode);
    Q_INVOKABLE void saveAccount(QString account, QString password);
    Q_INVOKABLE void getAppLoginQRCode();
    Q_INVOKABLE void getAppLoginState();

    // The code text of a login URL: between its first "=" and the next one.
    static QString codeTextOf(const QString& url);
    static bool isUsableCodeText(const QString& code);
    static AppLoginState stateOf(int code);
    QString currentQrCode() const { return m_qrCode; }

    // The hash a password is sent as: the remembered one for the placeholder,
    // otherwise the upper-case hex SHA-1 of what was typed.
    QString passwordHash(const QString& password) const;
    // 1 (SMS) for a mobile number, 2 (e-mail) for anything else.
    static int verifyType(const QString& account);

    // The first free path for a download: dir/name, then dir/base(n).ext.
    static bool getNewDwonFile(const QString& dir, const QString& fileName, QString& path, int num);
    // The temporary file of a download row.
    static bool getTempPath(const DownFileInfo& info, QString& path);

signals:
    void userChanged();
    void accountChanged();
    void loginModeChanged();
    void rAccountLogin(int code, QString message);
    void rAuthorizeImg(QString baseImg, QString des);
    void rAuthorizeToken(QString token);
    void rAuthCodeTokenFail(int code, QString message);
    void rSendBindDeviceCode(int code, QString message);
    void rGetAppLoginQRCode(int code, QString message, QImage image);
    void rGetAppLoginState(int code, QString message, int appLoginState);

public slots:
    void onAccountLogin(int code, QString message);
    void rAuthCodeToken(AuthCodeTokenResp rsp);
    void rCheckImgDotVerify(int code, QString message, QString codeToken);
    void rBindDeviceLogin(int code, QString message);
    void onGetAppLoginUrl(int code, QString message, QString url);
    void onGetAppLoginState(int code, QString message);

private:
    QPointer<ZandorilUser> m_user;
    CConfig* m_config;
    QString m_remembered;          // the remembered hash, once read
    bool m_keychain = true;
    QString m_account;
    QString m_token;
    QString m_qrCode;
    bool m_scanned = false;
};
