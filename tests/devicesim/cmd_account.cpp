// The cloud account: password login, the verification of an unknown computer
// (verification token, image captcha, bind code, bind-code login), the user
// record, forced sign-out, and the control calls tests and the demo use.
//
// A login from a computer the account does not trust answers 5014. The token
// request then opens a verification session (its cookie comes back in
// X-Zr-Cookie) and, while the account asks for a captcha, answers an empty
// token with the captcha picture. The answer (the click JSON, encrypted with the
// session id inside the cookie) gives the token, or 5006 when the clicks miss.
// The token buys a bind code (printed on stderr, as an SMS would arrive), and a
// login with that code trusts the computer and signs in.
//
// QR-code login: getCode hands out a login address with a fresh code; its state
// (waiting, scanned, confirmed, cancelled, expired) is asked with verifyCodeV2
// and moved by the control calls qr/scan, qr/confirm, qr/cancel and qr/expire,
// which stand in for the phone. A confirmed code signs in once.
#include "handlers.h"
#include "simaccounts.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <random>

namespace sim {

namespace {

constexpr int kWrongAccount = 5001;
constexpr int kVerifyComputer = 5014;
constexpr int kCaptchaWrong = 5006;
constexpr int kBadToken = 5007;
constexpr int kWrongBindCode = 5008;
constexpr int kSignedOut = -1000;
constexpr int kQrWaiting = 5030;     // not scanned yet (the client asks again)
constexpr int kQrScanned = -1027;
constexpr int kQrInvalid = -1007;
constexpr int kQrCancelled = -1028;
constexpr int64_t kQrTtlMs = 5 * 60 * 1000;

// Expiry deadlines only: a clock that no change of the wall time moves. Not
// named nowMs, which is wall time: the unity build puts the handlers after
// this one in the same unit, where that name would find this clock instead.
int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

SimAccounts& accounts()
{
    return SimAccounts::instance();
}

std::string loginName(const Context& ctx)
{
    const std::string email = ctx.str("email");
    return email.empty() ? ctx.str("phone") : email;
}

// The verification or signed-in session the request's cookie names.
bool sessionOf(const Context& ctx, SimSession& s)
{
    return accounts().session(SimAccounts::sidOfCookie(ctx.header("Cookie")), s);
}

Json::Value userJson(const SimAccount& a, const SimSession& s)
{
    Json::Value user(Json::objectValue);
    user["accessId"] = a.accessId;
    user["commId"] = a.commId;
    user["email"] = a.email;
    user["phone"] = a.phone;
    user["unionid"] = "union-" + a.accessId;
    user["weixinId"] = "";
    user["wxAvatar"] = a.avatar;
    user["wxUserName"] = a.nickName;
    Json::Value data(Json::objectValue);
    data["user"] = user;
    data["cookie"] = s.sid;
    return data;
}

void signIn(Context& ctx, SimSession s)
{
    s.signedIn = true;
    s.forcedOut = 0;
    accounts().putSession(s);
    ctx.res.set_header("X-Zr-Cookie", s.cookie);
    ctx.ok(userJson(accounts().demo(), s));
}

void login(Context& ctx)
{
    const std::string name = loginName(ctx);
    if (!accounts().checkPassword(name, ctx.str("password"))) {
        ctx.reply(kWrongAccount, "The account or password is wrong");
        return;
    }
    const std::string key = ctx.str("deviceKey");
    if (!accounts().isTrusted(key)) {
        ctx.reply(kVerifyComputer, "please verify this computer");
        return;
    }
    signIn(ctx, accounts().newSession(key, true));
}

void tokenRequest(Context& ctx)
{
    if (!accounts().find(ctx.str("account"))) {
        ctx.reply(kWrongAccount, "account does not exist");
        return;
    }
    SimSession s = accounts().newSession(ctx.str("phoneUUID"), false);
    ctx.res.set_header("X-Zr-Cookie", s.cookie);
    Json::Value data(Json::objectValue);
    if (accounts().demo().captcha) {
        const Captcha c = makeCaptcha();
        s.captcha = c.points;
        accounts().noteCaptcha(c.points, c.des);
        data["codeToken"] = "";
        Json::Value model(Json::objectValue);
        model["baseImg"] = c.pngBase64;
        model["textLenth"] = 3;
        model["des"] = c.des;
        data["codeModel"] = model;
    } else {
        s.codeToken = randomHex(16);
        data["codeToken"] = s.codeToken;
        data["codeModel"] = Json::Value();
    }
    accounts().putSession(s);
    ctx.ok(data);
}

bool clicksHit(const std::string& plain, const std::vector<CaptchaPoint>& targets)
{
    Json::Value answer;
    if (!parseJson(plain, answer) || !answer.isObject())
        return false;
    if (jInt(answer, "pw") != SimAccounts::kCaptchaWidth || jInt(answer, "ph") != SimAccounts::kCaptchaHeight)
        return false;
    const Json::Value& points = answer["pPoint"];
    if (!points.isArray() || points.size() != targets.size())
        return false;
    for (Json::ArrayIndex i = 0; i < points.size(); ++i) {
        const int dx = jInt(points[i], "x", -1000) - targets[i].x;
        const int dy = jInt(points[i], "y", -1000) - targets[i].y;
        if (dx * dx + dy * dy > SimAccounts::kCaptchaRadius * SimAccounts::kCaptchaRadius)
            return false;
    }
    return true;
}

void captchaCheck(Context& ctx)
{
    SimSession s;
    if (!sessionOf(ctx, s) || s.captcha.empty()) {
        ctx.reply(kBadToken, "verification expired, please log in again");
        return;
    }
    std::string plain;
    const bool hit = decryptAnswer(s.sid, ctx.str("codeParam"), plain) && clicksHit(plain, s.captcha);
    // One answer per picture: a miss needs a new login.
    s.captcha.clear();
    if (!hit) {
        accounts().putSession(s);
        ctx.reply(kCaptchaWrong, "verification code error");
        return;
    }
    s.codeToken = randomHex(16);
    accounts().putSession(s);
    Json::Value data(Json::objectValue);
    data["codeToken"] = s.codeToken;
    data["codeModel"] = Json::Value();
    ctx.ok(data);
}

void sendBindCode(Context& ctx)
{
    SimSession s;
    const std::string value = ctx.str("value");
    const SimAccount a = accounts().demo();
    const bool mine = ctx.integer("vType") == 1 ? value == a.phone : accounts().find(value) && value != a.phone;
    if (!accounts().sessionByToken(ctx.str("codeToken"), s) || !mine) {
        ctx.reply(kBadToken, "verification token is not valid");
        return;
    }
    char code[8];
    std::snprintf(code, sizeof code, "%06d", int(std::random_device{}() % 1000000));
    s.bindValue = value;
    s.bindCode = code;
    s.bindExpiresMs = steadyMs() + SimAccounts::kBindCodeTtlMs;
    s.bindTries = 0;
    accounts().putSession(s);
    accounts().noteBindCode(value, code);
    std::cerr << "zr-devicesim: bind code for " << value << ": " << code << std::endl;
    ctx.ok();
}

void bindLogin(Context& ctx)
{
    SimSession s;
    if (!sessionOf(ctx, s) || s.bindCode.empty() || s.bindValue != ctx.str("value")
        || s.deviceKey != ctx.str("deviceKey")) {
        ctx.reply(kVerifyComputer, "please verify this computer");
        return;
    }
    if (steadyMs() > s.bindExpiresMs || s.bindTries >= SimAccounts::kBindCodeTries) {
        ctx.reply(kWrongBindCode, "the verification code has expired");
        return;
    }
    if (ctx.str("authCode") != s.bindCode) {
        ++s.bindTries;
        accounts().putSession(s);
        ctx.reply(kWrongBindCode, "wrong verification code");
        return;
    }
    accounts().trust(s.deviceKey);
    s.bindCode.clear();
    signIn(ctx, s);
}


// ---- QR-code login ------------------------------------------------------------

enum class QrState { Waiting, Scanned, Confirmed, Cancelled, Expired, Used };

struct QrCode {
    QrState state = QrState::Waiting;
    int64_t expiresMs = 0;
};

struct QrCodes {
    std::mutex mutex;
    std::map<std::string, QrCode> codes;
    std::string last;
};

QrCodes& qrCodes()
{
    static QrCodes q;
    return q;
}

const char* qrStateName(QrState s)
{
    switch (s) {
    case QrState::Waiting: return "waiting";
    case QrState::Scanned: return "scanned";
    case QrState::Confirmed: return "confirmed";
    case QrState::Cancelled: return "cancelled";
    case QrState::Expired: return "expired";
    case QrState::Used: return "used";
    }
    return "";
}

void qrNewCode(Context& ctx)
{
    const std::string code = randomHex(12);
    {
        std::lock_guard<std::mutex> lock(qrCodes().mutex);
        qrCodes().codes[code] = QrCode{QrState::Waiting, steadyMs() + kQrTtlMs};
        qrCodes().last = code;
    }
    SimSession s = accounts().newSession(std::string(), false);
    accounts().putSession(s);
    ctx.res.set_header("X-Zr-Cookie", s.cookie);
    Json::Value data(Json::objectValue);
    data["code"] = "zandoril://qrlogin?code=" + code;
    ctx.ok(data);
}

void qrState(Context& ctx)
{
    QrState state = QrState::Expired;
    {
        std::lock_guard<std::mutex> lock(qrCodes().mutex);
        auto it = qrCodes().codes.find(ctx.param("code"));
        if (it != qrCodes().codes.end()) {
            if (steadyMs() > it->second.expiresMs && it->second.state != QrState::Confirmed)
                it->second.state = QrState::Expired;
            state = it->second.state;
            if (state == QrState::Confirmed)
                it->second.state = QrState::Used;   // signs in once
        }
    }
    switch (state) {
    case QrState::Waiting: ctx.reply(kQrWaiting, "waiting for the scan"); return;
    case QrState::Scanned: ctx.reply(kQrScanned, "scanned, waiting for confirmation"); return;
    case QrState::Cancelled: ctx.reply(kQrCancelled, "cancelled on the phone"); return;
    case QrState::Expired:
    case QrState::Used: ctx.reply(kQrInvalid, "the code is no longer valid"); return;
    case QrState::Confirmed: break;
    }
    signIn(ctx, accounts().newSession(std::string(), true));
}

// Control: moves the named code (default: the last one handed out) to a state.
void qrMove(Context& ctx, QrState to)
{
    std::lock_guard<std::mutex> lock(qrCodes().mutex);
    const std::string code = ctx.str("code", qrCodes().last);
    auto it = qrCodes().codes.find(code);
    if (it == qrCodes().codes.end()) {
        ctx.reply(404, "no such code");
        return;
    }
    it->second.state = to;
    Json::Value data(Json::objectValue);
    data["code"] = code;
    data["state"] = qrStateName(to);
    ctx.ok(data);
}

} // namespace

bool signedInSession(Context& ctx)
{
    SimSession s;
    if (!sessionOf(ctx, s) || !s.signedIn) {
        ctx.reply(kSignedOut, "please sign in again");
        return false;
    }
    if (s.forcedOut != 0) {
        ctx.reply(s.forcedOut, "your account signed in on another computer");
        return false;
    }
    return true;
}

void registerAccountCommands(Registry& r)
{
    r.cloud("/api/v2/oauth/v2.5/web/login", "login", login);
    r.cloud("/api/v2/oauth/common/getAuthCodeToken", "getAuthCodeToken", [](Context& ctx) {
        if (jHas(ctx.body, "codeParam"))
            captchaCheck(ctx);
        else
            tokenRequest(ctx);
    });
    r.cloud("/api/v2/oauth/v2.5/sendBindDeviceCode", "sendBindDeviceCode", sendBindCode);
    r.cloud("/api/v2/oauth/v2.5/web/bindDeviceLogin", "bindDeviceLogin", bindLogin);
    r.cloud("/api/v2/oauth/v2.5/getUserInfo", "getUserInfo", [](Context& ctx) {
        if (!signedInSession(ctx))
            return;
        const SimAccount a = accounts().demo();
        Json::Value user(Json::objectValue);
        user["userId"] = a.accessId;
        user["commId"] = a.commId;
        user["email"] = a.email;
        user["phone"] = a.phone;
        user["unionid"] = "union-" + a.accessId;
        user["headImg"] = a.avatar;
        user["nickName"] = a.nickName;
        Json::Value data(Json::objectValue);
        data["user"] = user;
        ctx.ok(data);
    });

    r.cloud("/api/v2/oauth/v2.5/web/getCode.json", "getCode", qrNewCode);
    r.cloud("/api/v2/oauth/v2.5/web/verifyCodeV2.json", "getCode", qrState);
    r.control("qr/last", [](Context& ctx) {
        std::lock_guard<std::mutex> lock(qrCodes().mutex);
        Json::Value data(Json::objectValue);
        data["code"] = qrCodes().last;
        const auto it = qrCodes().codes.find(qrCodes().last);
        data["state"] = it == qrCodes().codes.end() ? "" : qrStateName(it->second.state);
        ctx.ok(data);
    });
    r.control("qr/scan", [](Context& ctx) { qrMove(ctx, QrState::Scanned); });
    r.control("qr/confirm", [](Context& ctx) { qrMove(ctx, QrState::Confirmed); });
    r.control("qr/cancel", [](Context& ctx) { qrMove(ctx, QrState::Cancelled); });
    r.control("qr/expire", [](Context& ctx) { qrMove(ctx, QrState::Expired); });

    // Control: {captcha} forgets trusted computers and sessions; {deviceKey}
    // trusts one; the last captcha (points in click order) and bind code; every
    // signed-in session refused with {code} (-1000 or -1001) from now on.
    r.control("account/reset", [](Context& ctx) {
        accounts().reset(ctx.flag("captcha", true));
        ctx.ok();
    });
    r.control("account/profile", [](Context& ctx) {
        accounts().setProfile(ctx.str("nickName"), ctx.str("avatar"));
        ctx.ok();
    });
    r.control("account/trust", [](Context& ctx) {
        accounts().trust(ctx.str("deviceKey"));
        ctx.ok();
    });
    r.control("account/captcha", [](Context& ctx) { ctx.ok(accounts().lastCaptcha()); });
    r.control("account/bindcode", [](Context& ctx) { ctx.ok(accounts().lastBindCode()); });
    r.control("account/signout", [](Context& ctx) {
        accounts().forceOut(ctx.integer("code", -1001));
        ctx.ok();
    });
}

} // namespace sim
