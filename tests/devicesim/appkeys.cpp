/*
 * Recomputes a request's signature from its headers, its body and the stored key, and compares it
 * with the one the request carries. set and check share one mutex-guarded map in the single
 * AppKeys object that appKeys() creates on first use. check copies the key under the lock and
 * hashes after releasing it, so a key may be replaced while requests are being checked.
 */
#include "appkeys.h"

#include <openssl/evp.h>

#include <memory>

namespace sim {

namespace {

// Lower-case hex SHA-1 of app id, command, body and key, newline-separated.
std::string signature(const std::string& appId, const std::string& cmd, const std::string& body,
                      const std::string& key)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1)
        return std::string();
    for (const std::string* part : {&appId, &cmd, &body}) {
        EVP_DigestUpdate(ctx.get(), part->data(), part->size());
        EVP_DigestUpdate(ctx.get(), "\n", 1);
    }
    EVP_DigestUpdate(ctx.get(), key.data(), key.size());
    if (EVP_DigestFinal_ex(ctx.get(), md, &n) != 1)
        return std::string();
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < n; ++i) {
        // High half first: 0x5f gives "5" and "f", so the 20 digest bytes become 40 characters.
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

} // namespace

void AppKeys::set(const std::string& appId, const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_keys[appId] = key;
}

bool AppKeys::check(const httplib::Request& req) const
{
    const std::string appId = req.get_header_value("X-Zr-App-Id");
    std::string key;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_keys.find(appId);
        if (appId.empty() || it == m_keys.end())
            return true;
        key = it->second;
    }
    const std::string want = signature(appId, req.get_header_value("X-Zr-Cmd"), req.body, key);
    // signature returns an empty string when hashing fails; without the empty test, a request with
    // no X-Zr-Sign would then match.
    return !want.empty() && want == req.get_header_value("X-Zr-Sign");
}

AppKeys& appKeys()
{
    static AppKeys keys;
    return keys;
}

} // namespace sim
