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
#include "handlers.h"
#include "simaccounts.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <random>

namespace sim {

namespace {

constexpr int kWrongAccount = 5001;
constexpr int kVerifyComputer = 5014;
constexpr int kCaptchaWrong = 5006;
constexpr int kBadToken = 5007;
constexpr int kWrongBindCode = 5008;
constexpr int kSignedOut = -1000;

int64_t nowMs()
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
        ctx.reply(kWrongAccount, "account or password is wrong");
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
    s.bindExpiresMs = nowMs() + SimAccounts::kBindCodeTtlMs;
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
    if (nowMs() > s.bindExpiresMs || s.bindTries >= SimAccounts::kBindCodeTries) {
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
        Json::Value data(Json::objectValue);
        data["email"] = a.email;
        data["phone"] = a.phone;
        data["headImg"] = a.avatar;
        data["nickName"] = a.nickName;
        ctx.ok(data);
    });

    // Control: {captcha} forgets trusted computers and sessions; {deviceKey}
    // trusts one; the last captcha (points in click order) and bind code; every
    // signed-in session refused with {code} (-1000 or -1001) from now on.
    r.control("account/reset", [](Context& ctx) {
        accounts().reset(ctx.flag("captcha", true));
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
