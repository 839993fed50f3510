/*
 * Keeps the demo account and its login sessions in memory, and supplies the pieces a login needs:
 * SHA-1 and Base64 text, decryption of an encrypted answer, and a captcha picture drawn and
 * encoded as PNG by hand. Account and session state sits in one process-wide store, and its
 * methods take the same mutex around their access to it. Sessions leave the store as copies, so a
 * caller reads one, changes it and hands it back with putSession. The crypto and picture functions
 * share nothing with the store; makeCaptcha returns the points, text and image, and a caller can
 * record the points through noteCaptcha.
 */
#include "simaccounts.h"

#include "simstate.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

namespace sim {

namespace {

std::string lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::mt19937& rng()
{
    // One generator per thread, seeded on that thread's first use, so drawing numbers needs no
    // lock.
    thread_local std::mt19937 gen{std::random_device{}()};
    return gen;
}

// Both ends are included: randomIn(0, 1) gives 0 or 1.
int randomIn(int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng());
}

} // namespace

// ---- store ------------------------------------------------------------------

SimAccounts& SimAccounts::instance()
{
    // Built on the first call; the language makes that initialisation safe when several threads
    // arrive at once.
    static SimAccounts accounts;
    return accounts;
}

// Fills in the identity only: trusted keys and the captcha flag stay as they were. An accessId of
// "u1" gives the commId "comm-u1".
void SimAccounts::setDemo(const std::string& accessId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_demo.phone = "13800000001";
    m_demo.email = "demo@zandoril.test";
    m_demo.password = "zandoril-demo";
    m_demo.accessId = accessId;
    m_demo.commId = "comm-" + accessId;
    m_demo.nickName = "Demo User";
    m_demo.avatar = "";
}

void SimAccounts::setProfile(const std::string& nickName, const std::string& avatar)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_demo.nickName = nickName;
    m_demo.avatar = avatar;
}

SimAccount SimAccounts::demo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_demo;
}

Json::Value SimAccounts::demoJson() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value v(Json::objectValue);
    v["phone"] = m_demo.phone;
    v["email"] = m_demo.email;
    v["password"] = m_demo.password;
    return v;
}

bool SimAccounts::find(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The name is lowered for the e-mail comparison only, so the stored e-mail must itself be
    // lower case or it would not match.
    return !name.empty() && (name == m_demo.phone || lower(name) == m_demo.email);
}

bool SimAccounts::checkPassword(const std::string& name, const std::string& sha1) const
{
    // find takes the mutex itself and releases it on return. The lock below must come after this
    // call, because std::mutex is not recursive and a nested lock would hang.
    if (!find(name))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Typed passwords arrive in upper-case hex, remembered ones in lower case.
    return lower(sha1) == sha1Hex(m_demo.password);
}

bool SimAccounts::isTrusted(const std::string& deviceKey) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !deviceKey.empty() && m_demo.trustedKeys.count(deviceKey) != 0;
}

// An empty key is ignored, so a client that sends no key cannot become trusted through it;
// isTrusted refuses the empty key as well.
void SimAccounts::trust(const std::string& deviceKey)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!deviceKey.empty())
        m_demo.trustedKeys.insert(deviceKey);
}

// Drops trust, sessions and the last recorded captcha and bind code, but keeps the account's
// identity, password and profile. Cookies given out earlier no longer find a session afterwards.
void SimAccounts::reset(bool captcha)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_demo.trustedKeys.clear();
    m_demo.captcha = captcha;
    m_sessions.clear();
    m_lastCaptcha = Json::Value();
    m_lastBindCode = Json::Value();
}

// The cookie is prefix, sid, "." and a second random part; sidOfCookie relies on this layout to
// get the sid back. The session is stored before it is returned, so the caller's copy matches the
// store until either changes.
SimSession SimAccounts::newSession(const std::string& deviceKey, bool signedIn)
{
    SimSession s;
    s.sid = randomHex(12);
    s.cookie = std::string(kCookiePrefix) + s.sid + "." + randomHex(16);
    s.deviceKey = deviceKey;
    s.signedIn = signedIn;
    putSession(s);
    return s;
}

// Gives a copy; changes to out reach the store only through putSession. When the sid is empty or
// unknown, out is left untouched.
bool SimAccounts::session(const std::string& sid, SimSession& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_sessions.find(sid);
    if (sid.empty() || it == m_sessions.end())
        return false;
    out = it->second;
    return true;
}

// Inserts or replaces the whole record under its sid. If two threads each read a session, change
// it and put it back, the later put wins in full.
void SimAccounts::putSession(const SimSession& s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions[s.sid] = s;
}

bool SimAccounts::sessionByToken(const std::string& codeToken, SimSession& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [sid, s] : m_sessions) {
        // Sessions hold an empty codeToken until one is set, so without the empty check an empty
        // token would match the first of them.
        if (!codeToken.empty() && s.codeToken == codeToken) {
            out = s;
            return true;
        }
    }
    return false;
}

// Only marks the sessions and leaves them in the map, so a later lookup can still report the code.
// Sessions still in the middle of logging in are not marked.
void SimAccounts::forceOut(int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [sid, s] : m_sessions) {
        if (s.signedIn)
            s.forcedOut = code;
    }
}

void SimAccounts::noteCaptcha(const std::vector<CaptchaPoint>& points, const std::string& des)
{
    // The JSON is built before the lock is taken, so the mutex is held just for the assignment.
    Json::Value v(Json::objectValue);
    Json::Value list(Json::arrayValue);
    for (const CaptchaPoint& p : points) {
        Json::Value o(Json::objectValue);
        o["x"] = p.x;
        o["y"] = p.y;
        list.append(o);
    }
    v["points"] = list;
    v["des"] = des;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastCaptcha = v;
}

void SimAccounts::noteBindCode(const std::string& value, const std::string& code)
{
    Json::Value v(Json::objectValue);
    v["value"] = value;
    v["code"] = code;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastBindCode = v;
}

Json::Value SimAccounts::lastCaptcha() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastCaptcha;
}

Json::Value SimAccounts::lastBindCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastBindCode;
}

// Example: "zr_session=nzqt.sid=s%3Aab12.ff; other=1" is cut at the ";" and the prefix is removed,
// leaving "ab12.ff", which gives "ab12". The prefix has to go first because it contains a "." of
// its own. Without the cookie name or a known prefix the result is empty, which session() treats
// as not found.
std::string SimAccounts::sidOfCookie(const std::string& cookieHeader)
{
    // "zr_session=<cookie>" possibly among other cookies.
    const std::string name = "zr_session=";
    const auto at = cookieHeader.find(name);
    if (at == std::string::npos)
        return std::string();
    std::string value = cookieHeader.substr(at + name.size());
    const auto end = value.find(';');
    if (end != std::string::npos)
        value.resize(end);
    // The HTTP library hands header values over percent-decoded: "s%3A" may
    // arrive as "s:".
    for (const std::string& prefix : {std::string(kCookiePrefix), std::string("nzqt.sid=s:")}) {
        if (value.compare(0, prefix.size(), prefix) == 0)
            return value.substr(prefix.size()).substr(0, value.substr(prefix.size()).find('.'));
    }
    return std::string();
}

// ---- crypto -----------------------------------------------------------------

std::string sha1Hex(const std::string& text)
{
    // Each byte becomes two digits, high half first. The digits are lower case, which
    // checkPassword depends on when it compares with a lowered hash.
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

std::string base64Encode(const std::string& in)
{
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    for (; i + 3 <= in.size(); i += 3) {
        const uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        for (int s : {18, 12, 6, 0})
            out += abc[(v >> s) & 63];
    }
    const size_t rest = in.size() - i;
    // One byte left gives two characters and "==", two bytes give three characters and "=".
    if (rest) {
        uint32_t v = uint32_t(p[i]) << 16;
        if (rest == 2)
            v |= uint32_t(p[i + 1]) << 8;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += rest == 2 ? abc[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

namespace {

// Collects six bits per character and emits a byte whenever eight are ready. "TWE=" yields 0x4D
// after "W" and 0x61 after "E", so the result is "Ma"; the two spare bits are dropped at "=".
// Other characters, line breaks included, make it fail, and out may then hold a partial result.
bool base64Decode(const std::string& in, std::string& out)
{
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    for (char c : in) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=')
            break;
        else
            return false;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return true;
}

} // namespace

bool decryptAnswer(const std::string& keyText, const std::string& base64, std::string& plain)
{
    std::string raw;
    // CBC ciphertext comes in whole 16-byte blocks, so empty or uneven data is refused before any
    // cipher work.
    if (base64.empty() || base64.size() > 8192 || !base64Decode(base64, raw) || raw.empty() || raw.size() % 16)
        return false;
    unsigned char key[16];
    unsigned int len = 0;
    unsigned char md[EVP_MAX_MD_SIZE];
    if (EVP_Digest(keyText.data(), keyText.size(), md, &len, EVP_md5(), nullptr) != 1 || len != 16)
        return false;
    std::copy(md, md + 16, key);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, key) != 1)
        return false;
    // One block of spare room, since EVP_DecryptUpdate may write up to a block more than its input
    // size.
    std::string out(raw.size() + 16, '\0');
    int n1 = 0;
    int n2 = 0;
    auto* dst = reinterpret_cast<unsigned char*>(&out[0]);
    // With padding on, the last block is held back until the final call, which checks the padding.
    // For 16 bytes of input holding 5 of text, n1 is 0 and n2 is 5. plain is changed only after
    // both calls succeed.
    if (EVP_DecryptUpdate(ctx.get(), dst, &n1, reinterpret_cast<const unsigned char*>(raw.data()),
                          int(raw.size())) != 1
        || EVP_DecryptFinal_ex(ctx.get(), dst + n1, &n2) != 1)
        return false;
    out.resize(size_t(n1 + n2));
    plain.swap(out);
    return true;
}

// ---- captcha picture -------------------------------------------------------

namespace {

constexpr int W = SimAccounts::kCaptchaWidth;
// The shape and noise values must follow the order in which makeCaptcha appends its colours, since
// pixels store these values as palette indexes.
constexpr int H = SimAccounts::kCaptchaHeight;

// Palette: 0..15 background shades, then the shape colours.
enum : unsigned char { kShapeBlue = 16, kShapeOrange, kShapeGreen, kNoise, kOutline, kPaletteSize };

// Table-driven CRC-32 as PNG uses it. The inversion at the start undoes the one at the end, so
// passing an earlier result as crc continues that sum.
uint32_t crc32(const unsigned char* data, size_t n, uint32_t crc = 0)
{
    static std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// High byte first, the order PNG fields and the zlib checksum use.
void put32(std::string& out, uint32_t v)
{
    for (int s : {24, 16, 8, 0})
        out += char((v >> s) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum covers the type and the data.
    put32(png, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
}

// A zlib stream of stored (uncompressed) blocks: enough for a small picture.
std::string zlibStored(const std::string& raw)
{
    std::string z = "\x78\x01";
    size_t at = 0;
    // A stored block holds at most 65535 bytes, so the captcha's 80200 raw bytes become blocks of
    // 65535 and 14665. The length and its complement go low byte first, so put32 does not fit
    // here. Running the body at least once gives empty input its required final block.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes, which closes a zlib stream.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

// pixels must hold W * H palette indexes, row by row, each below the size of pal.
std::string encodePng(const std::vector<unsigned char>& pixels, const std::vector<std::array<unsigned char, 3>>& pal)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, W);
    put32(ihdr, H);
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    ihdr += std::string("\x08\x03\x00\x00\x00", 5); // 8-bit indexed colour
    chunk(png, "IHDR", ihdr);
    std::string plte;
    for (const auto& c : pal)
        plte.append(reinterpret_cast<const char*>(c.data()), 3);
    chunk(png, "PLTE", plte);
    std::string raw;
    raw.reserve(size_t(H) * (W + 1));
    for (int y = 0; y < H; ++y) {
        // Each PNG row starts with a filter byte; 0 means the row is stored unfiltered.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&pixels[size_t(y) * W]), W);
    }
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", std::string());
    return png;
}

enum class Shape { Circle, Square, Triangle };

// dx and dy are offsets from the shape's centre, with dy growing downwards. For r = 24 the square
// reaches 19 pixels each way, and the triangle widens from a single pixel at dy = -24 to 24 pixels
// each side at dy = 24.
bool inside(Shape shape, int dx, int dy, int r)
{
    switch (shape) {
    case Shape::Circle:
        return dx * dx + dy * dy <= r * r;
    case Shape::Square:
        return std::abs(dx) <= r * 4 / 5 && std::abs(dy) <= r * 4 / 5;
    case Shape::Triangle:
        // Apex up, base at dy = r.
        return dy <= r && dy >= -r && std::abs(dx) * 2 <= (dy + r);
    }
    return false;
}

} // namespace

Captcha makeCaptcha()
{
    std::vector<std::array<unsigned char, 3>> pal;
    for (int i = 0; i < 16; ++i)
        pal.push_back({static_cast<unsigned char>(226 + i), static_cast<unsigned char>(234 + i / 2),
                       static_cast<unsigned char>(244 + i / 4)});
    pal.push_back({45, 120, 230});   // blue
    pal.push_back({240, 140, 40});   // orange
    pal.push_back({60, 170, 90});    // green
    pal.push_back({180, 190, 205});  // noise
    pal.push_back({40, 50, 70});     // outline
    std::vector<unsigned char> px(size_t(W) * H);
    // Diagonal bands 40 pixels wide with one step of random grain; the modulo keeps each value
    // within the 16 background shades.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            px[size_t(y) * W + x] = static_cast<unsigned char>(((x + 2 * y) / 40 + randomIn(0, 1)) % 16);
    // Drawn before the shapes, so the lines never cover them.
    for (int n = 0; n < 14; ++n) { // noise lines
        const int y0 = randomIn(0, H - 1), y1 = randomIn(0, H - 1);
        for (int x = 0; x < W; ++x) {
            const int y = y0 + (y1 - y0) * x / W;
            px[size_t(y) * W + x] = kNoise;
        }
    }
    // Three shapes in a random order, apart from each other and the edges.
    std::vector<Shape> order = {Shape::Circle, Shape::Square, Shape::Triangle};
    std::shuffle(order.begin(), order.end(), rng());
    const unsigned char colours[] = {kShapeBlue, kShapeOrange, kShapeGreen};
    const int r = 24;
    Captcha c;
    // Centres are redrawn until three lie at least 90 pixels apart. That is more than twice
    // kCaptchaRadius, so one click cannot count for two shapes. The margin of 40 exceeds the drawn
    // reach of 26, which keeps the pixel writes below inside the picture.
    while (c.points.size() < 3) {
        const CaptchaPoint p{randomIn(40, W - 40), randomIn(40, H - 40)};
        const bool apart = std::all_of(c.points.begin(), c.points.end(), [&](const CaptchaPoint& q) {
            return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) >= 90 * 90;
        });
        if (apart)
            c.points.push_back(p);
    }
    // Point i gets shape order[i], and the text names the shapes in that same order, so points is
    // already the click order.
    for (size_t i = 0; i < 3; ++i) {
        const CaptchaPoint p = c.points[i];
        for (int dy = -r - 2; dy <= r + 2; ++dy) {
            for (int dx = -r - 2; dx <= r + 2; ++dx) {
                const bool in = inside(order[i], dx, dy, r);
                // Scaling the offset by 24/26 tests a slightly larger shape: for the circle, dx =
                // 26 becomes 24 and counts as edge, giving an outline about two pixels wide.
                const bool edge = !in && inside(order[i], dx * r / (r + 2), dy * r / (r + 2), r);
                if (in || edge)
                    px[size_t(p.y + dy) * W + (p.x + dx)] = in ? colours[i] : static_cast<unsigned char>(kOutline);
            }
        }
    }
    // Indexed by the Shape value, so the names must stay in the order of the enum.
    const char* names[] = {"circle", "square", "triangle"};
    auto name = [&](Shape s) { return names[int(s)]; };
    c.des = std::string("Click in order: the ") + name(order[0]) + ", the " + name(order[1]) + ", the " +
            name(order[2]);
    c.pngBase64 = base64Encode(encodePng(px, pal));
    return c;
}

} // namespace sim
