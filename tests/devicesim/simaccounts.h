// The cloud accounts of the test device server: the demo account, the computers
// it trusts, and the sessions of the login chain (verification token, image
// captcha, bind code, signed-in cookie). One store per process; every member is
// safe to use from the server's worker threads.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace sim {

struct CaptchaPoint {
    int x = 0;
    int y = 0;
};

struct SimAccount {
    std::string phone;
    std::string email;
    std::string password;   // the account's password; logins send its SHA-1 in hex
    std::string accessId;
    std::string commId;
    std::string nickName;
    std::string avatar;
    bool captcha = true;    // the token request asks for the image captcha first
    std::set<std::string> trustedKeys;   // computers that log in without verification
};

struct SimSession {
    std::string sid;
    std::string cookie;        // the whole cookie text the client carries
    std::string deviceKey;     // the computer being verified
    bool signedIn = false;
    int forcedOut = 0;         // -1000 / -1001: the next calls are refused with it
    std::vector<CaptchaPoint> captcha;   // pending challenge, in click order
    std::string codeToken;
    std::string bindValue;     // where the bind code went
    std::string bindCode;
    int64_t bindExpiresMs = 0;
    int bindTries = 0;
};

class SimAccounts {
public:
    // The cookie name and value prefix of the test service set.
    static constexpr const char* kCookiePrefix = "nzqt.sid=s%3A";
    static constexpr int kCaptchaWidth = 400;
    static constexpr int kCaptchaHeight = 200;
    static constexpr int kCaptchaRadius = 22;   // a click counts within this distance
    static constexpr int kBindCodeTtlMs = 5 * 60 * 1000;
    static constexpr int kBindCodeTries = 5;

    static SimAccounts& instance();

    // The demo account, bound to the server's devices.
    void setDemo(const std::string& accessId);
    SimAccount demo() const;
    Json::Value demoJson() const;   // {"phone","email","password"}
    // The profile the user record gives from now on (the login's user keeps its own).
    void setProfile(const std::string& nickName, const std::string& avatar);

    // The account named by a phone number or an e-mail address.
    bool find(const std::string& name) const;
    bool checkPassword(const std::string& name, const std::string& sha1Hex) const;
    bool isTrusted(const std::string& deviceKey) const;
    void trust(const std::string& deviceKey);
    void reset(bool captcha);

    // Sessions by their id (the part of the cookie before the first ".").
    SimSession newSession(const std::string& deviceKey, bool signedIn);
    bool session(const std::string& sid, SimSession& out) const;
    void putSession(const SimSession& s);
    bool sessionByToken(const std::string& codeToken, SimSession& out) const;
    void forceOut(int code);   // every signed-in session

    // The last challenge and bind code handed out, for tests and the demo.
    void noteCaptcha(const std::vector<CaptchaPoint>& points, const std::string& des);
    void noteBindCode(const std::string& value, const std::string& code);
    Json::Value lastCaptcha() const;
    Json::Value lastBindCode() const;

    // The session id inside a cookie text ("zr_session=" and the prefix taken off).
    static std::string sidOfCookie(const std::string& cookieHeader);

private:
    mutable std::mutex m_mutex;
    SimAccount m_demo;
    std::map<std::string, SimSession> m_sessions;
    Json::Value m_lastCaptcha;
    Json::Value m_lastBindCode;
};

// The image captcha: a 400 x 200 picture with three shapes at the returned
// points, as Base64 PNG, and its instruction text.
struct Captcha {
    std::vector<CaptchaPoint> points;
    std::string des;
    std::string pngBase64;
};
Captcha makeCaptcha();

// The captcha answer as the client's library encrypts it: AES-128-CBC with
// PKCS#7 padding, key and IV the MD5 of the key text, Base64 text. False when
// the text does not decrypt.
bool decryptAnswer(const std::string& keyText, const std::string& base64, std::string& plain);

std::string sha1Hex(const std::string& text);   // lower case

struct Context;
// True when the request carries the cookie of a signed-in session; otherwise
// answers -1000 (no session) or the session's forced sign-out code and is false.
bool signedInSession(Context& ctx);
std::string base64Encode(const std::string& bytes);

} // namespace sim
