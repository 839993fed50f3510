/*
 * Turns byte strings into digests, AES-128-CBC text, base64 and hex, and back where that is
 * possible. One-shot digests and AES go through OpenSSL's EVP interface, while filemd5 carries its
 * own MD5 so that a half-finished hash can be saved as a string and resumed later. In AES, text is
 * encrypted and then base64 encoded, and decryption runs the same two steps backwards. The string
 * functions build their result in a local and only then hand it to out, so in and out may be the
 * same string.
 */
#include "netsdk/crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace sdk {
namespace cores {
namespace crypto {

namespace {

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kHex[] = "0123456789abcdef";

// Maps a base64 digit to its 6-bit value, the inverse of indexing kB64: 'a' gives 26, '0' gives
// 52. '=' and white space also give -1, so base64_decode has to deal with them before it calls
// this.
int b64_value(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int hex_value(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hashes the pieces in order as one run of bytes with no separator, so {"ab", "c"} and {"a", "bc"}
// give the same digest. out must have room for the digest of md; the callers here pass
// EVP_MAX_MD_SIZE bytes.
bool evp_digest(const EVP_MD* md, std::initializer_list<piece> pieces, unsigned char* out, unsigned int* len)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1)
        return false;
    // Empty pieces are skipped, so a piece of size 0 may carry a null pointer.
    for (const piece& p : pieces)
        if (p.size && EVP_DigestUpdate(ctx.get(), p.data, p.size) != 1)
            return false;
    return EVP_DigestFinal_ex(ctx.get(), out, len) == 1;
}

bool evp_digest(const EVP_MD* md, const std::string& in, unsigned char* out, unsigned int* len)
{
    return evp_digest(md, {piece{in.data(), in.size()}}, out, len);
}

// An empty string means the digest failed, since a real one has at least two hex digits per byte.
// md5(), sha1() and sha1_pieces() pass that on as an empty out.
std::string digest_hex(const EVP_MD* md, std::initializer_list<piece> pieces)
{
    unsigned char buf[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    std::string out;
    if (!evp_digest(md, pieces, buf, &len))
        return out;
    return hex_encode(std::string(reinterpret_cast<char*>(buf), len), out);
}

// Key material: the key text itself when it is 16 bytes, otherwise its raw MD5.
void aes_key(const std::string& key, unsigned char material[16])
{
    if (key.size() == 16) {
        std::memcpy(material, key.data(), 16);
        return;
    }
    unsigned int len = 0;
    unsigned char buf[EVP_MAX_MD_SIZE];
    if (evp_digest(EVP_md5(), key, buf, &len) && len == 16)
        std::memcpy(material, buf, 16);
    else
        std::memset(material, 0, 16);
}

// Runs one whole message through the cipher in either direction. The 16 bytes from aes_key serve
// as both key and IV, so the two sides need to share only the key. out changes only on success.
bool aes_run(bool encrypt, const std::string& key, const std::string& in, std::string& out)
{
    unsigned char material[16];
    aes_key(key, material);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                          &EVP_CIPHER_CTX_free);
    if (!ctx)
        return false;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, material, material, encrypt ? 1 : 0) != 1)
        return false;
    // Padding adds 1 to 16 bytes, so 16 more than the input always suffices: 5 bytes encrypt to
    // 16, and 16 bytes encrypt to 32.
    std::string result(in.size() + 16, '\0');
    int n1 = 0;
    int n2 = 0;
    auto* dst = reinterpret_cast<unsigned char*>(&result[0]);
    if (EVP_CipherUpdate(ctx.get(), dst, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return false;
    // When decrypting, this step checks and strips the padding, so a wrong key or damaged text
    // usually fails here. n1 bytes are already written, hence the offset.
    if (EVP_CipherFinal_ex(ctx.get(), dst + n1, &n2) != 1)
        return false;
    result.resize(static_cast<size_t>(n1 + n2));
    out.swap(result);
    return true;
}

// c must lie between 1 and 31, because shifting a 32-bit value by 32 is undefined. The amounts in
// kMd5S run from 4 to 23.
inline uint32_t rotl(uint32_t x, int c)
{
    return (x << c) | (x >> (32 - c));
}

// MD5's additive constants, one for each of the 64 steps in transform. They must stay exact, or
// filemd5 no longer agrees with md5().
const uint32_t kMd5K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// Rotation amounts by step: each row is one round of 16 steps, repeating its four amounts.
const int kMd5S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// Writes the low byte first whatever the host's byte order, so a state saved on one machine can be
// resumed on another.
void put_le32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t get_le32(const unsigned char* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
    // overflow when shifted by 24.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Saved state: magic, the four words, the byte count (little endian), then the
// pending bytes of the partial block.
const char kStateMagic[4] = {'Z', 'M', 'D', '5'};
// 28 bytes. With 0 to 63 pending bytes behind it, a saved state is 28 to 91 bytes long.
const size_t kStateHead = 4 + 16 + 8;

} // namespace

// The padding is added even to empty text, which gives one 16-byte block and so 24 base64
// characters.
bool aes_cbc_encrypt(const std::string& key, const std::string& text, std::string& out)
{
    std::string raw;
    if (!aes_run(true, key, text, raw))
        return false;
    base64_encode(raw, out);
    return true;
}

bool aes_cbc_decrypt(const std::string& key, const std::string& text, std::string& out)
{
    std::string raw;
    base64_decode(text, raw);
    // Padded ciphertext is at least one block and always whole blocks. The test for empty also
    // catches text that base64_decode rejected.
    if (raw.empty() || raw.size() % 16 != 0)
        return false;
    return aes_run(false, key, raw, out);
}

std::string& base64_encode(const std::string& in, std::string& out)
{
    std::string result;
    // Four characters for each group of three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
    result.reserve((in.size() + 2) / 3 * 4);
    size_t i = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    for (; i + 3 <= in.size(); i += 3) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        result += kB64[(v >> 18) & 63];
        result += kB64[(v >> 12) & 63];
        result += kB64[(v >> 6) & 63];
        result += kB64[v & 63];
    }
    const size_t rest = in.size() - i;
    // One byte left gives two digits and "==", two bytes give three digits and "=": "A" becomes
    // "QQ==".
    if (rest) {
        uint32_t v = uint32_t(p[i]) << 16;
        if (rest == 2)
            v |= uint32_t(p[i + 1]) << 8;
        result += kB64[(v >> 18) & 63];
        result += kB64[(v >> 12) & 63];
        result += rest == 2 ? kB64[(v >> 6) & 63] : '=';
        result += '=';
    }
    out.swap(result);
    return out;
}

// Accepts padded and unpadded text and skips white space; any other stray
// character makes the result empty.
std::string& base64_decode(const std::string& in, std::string& out)
{
    std::string result;
    result.reserve(in.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (unsigned char c : in) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = b64_value(c);
        // After the first '=' only more '=' or white space may follow, so "QQ==QQ" is rejected as
        // a whole.
        if (v < 0 || padding) {
            out.clear();
            return out;
        }
        // acc is never cleared: old bits drop off the top, and the mask below picks out the
        // current byte. For "QQ", 16 and 16 make 1040 with 12 bits; 1040 >> 4 is 65, 'A', and the
        // 4 bits left over are dropped.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            result += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    out.swap(result);
    return out;
}

std::string& hex_encode(const std::string& in, std::string& out)
{
    std::string result;
    result.reserve(in.size() * 2);
    // The unsigned type matters: a signed char of 0x80 or more would give a negative index into
    // kHex.
    for (unsigned char c : in) {
        result += kHex[c >> 4];
        result += kHex[c & 15];
    }
    out.swap(result);
    return out;
}

// Odd length or a non-hex digit gives an empty result.
std::string& hex_decode(const std::string& in, std::string& out)
{
    std::string result;
    if (in.size() % 2 == 0) {
        result.reserve(in.size() / 2);
        for (size_t i = 0; i < in.size(); i += 2) {
            const int hi = hex_value(static_cast<unsigned char>(in[i]));
            const int lo = hex_value(static_cast<unsigned char>(in[i + 1]));
            if (hi < 0 || lo < 0) {
                result.clear();
                break;
            }
            result += static_cast<char>((hi << 4) | lo);
        }
    }
    out.swap(result);
    return out;
}

// The digest is in lower-case hex, 32 characters. out is empty if the digest could not be made.
std::string& md5(const std::string& in, std::string& out)
{
    out = digest_hex(EVP_md5(), {piece{in.data(), in.size()}});
    return out;
}

std::string& sha1(const std::string& in, std::string& out)
{
    out = digest_hex(EVP_sha1(), {piece{in.data(), in.size()}});
    return out;
}

std::string& sha1_pieces(std::initializer_list<piece> pieces, std::string& out)
{
    out = digest_hex(EVP_sha1(), pieces);
    return out;
}

// Starts a new hash, or resumes one from a string made by dirty(). A string that is too short, has
// another magic or has the wrong length for its byte count is ignored without notice, and the hash
// starts from nothing.
filemd5::filemd5(const std::string& state)
    : a_(0x67452301), b_(0xefcdab89), c_(0x98badcfe), d_(0x10325476), length_(0)
{
    std::memset(buffer_, 0, sizeof buffer_);
    if (state.size() < kStateHead || std::memcmp(state.data(), kStateMagic, 4) != 0)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(state.data()) + 4;
    uint64_t length = 0;
    for (int i = 0; i < 8; ++i)
        length |= uint64_t(p[16 + i]) << (8 * i);
    // The byte count fixes how many pending bytes must follow: 130 bytes hashed means two full
    // blocks and 2 pending, so the state must be exactly 30 bytes. The members are set only after
    // this check, so a bad state leaves none of them half loaded.
    const size_t pending = static_cast<size_t>(length % 64);
    if (state.size() != kStateHead + pending)
        return;
    a_ = get_le32(p);
    b_ = get_le32(p + 4);
    c_ = get_le32(p + 8);
    d_ = get_le32(p + 12);
    length_ = length;
    std::memcpy(buffer_, state.data() + kStateHead, pending);
}

// Takes input in chunks of any size. Between calls, the first length_ % 64 bytes of buffer_ hold
// the input not yet hashed; all full blocks are already in a_ to d_.
void filemd5::update(const void* data, size_t len)
{
    if (!data || !len)
        return;
    const auto* in = static_cast<const unsigned char*>(data);
    // Must be read before length_ grows, as it is the fill level left by the previous call. With
    // 60 bytes waiting and 10 arriving, 4 complete the block and the other 6 start the next one.
    size_t used = static_cast<size_t>(length_ % 64);
    length_ += len;
    if (used) {
        const size_t take = std::min(len, 64 - used);
        std::memcpy(buffer_ + used, in, take);
        in += take;
        len -= take;
        // The block is still not full, which means the whole input went into buffer_.
        if (used + take < 64)
            return;
        transform(buffer_);
    }
    while (len >= 64) {
        transform(in);
        in += 64;
        len -= 64;
    }
    // buffer_ is free from its start here: it was either empty or has just been transformed.
    if (len)
        std::memcpy(buffer_, in, len);
}

// Saves the hash without ending it, so this object can go on taking input and the string can start
// another one at the same point.
void filemd5::dirty(std::string& state) const
{
    const size_t pending = static_cast<size_t>(length_ % 64);
    std::string s(kStateHead + pending, '\0');
    auto* p = reinterpret_cast<unsigned char*>(&s[0]);
    std::memcpy(p, kStateMagic, 4);
    put_le32(p + 4, a_);
    put_le32(p + 8, b_);
    put_le32(p + 12, c_);
    put_le32(p + 16, d_);
    for (int i = 0; i < 8; ++i)
        p[20 + i] = static_cast<unsigned char>(length_ >> (8 * i));
    std::memcpy(p + kStateHead, buffer_, pending);
    state.swap(s);
}

// Ends the hash and writes the raw 16 bytes. The padding goes through update() and changes the
// state, so neither update(), dirty() nor a second final() gives a meaningful result for the
// original input afterwards.
void filemd5::final(unsigned char digest[16])
{
    // Taken before the padding, which update() adds to length_ as well.
    const uint64_t bits = length_ * 8;
    unsigned char pad[72] = {0x80};
    const size_t used = static_cast<size_t>(length_ % 64);
    // Fills up to 56 bytes modulo 64, leaving room for the 8-byte length. At least the 0x80 byte
    // is needed: 55 used bytes take 1, but 56 take 64 and spill into another block.
    const size_t padLen = used < 56 ? 56 - used : 120 - used;
    update(pad, padLen);
    unsigned char len[8];
    for (int i = 0; i < 8; ++i)
        len[i] = static_cast<unsigned char>(bits >> (8 * i));
    // These 8 bytes complete the last block, so update() transforms it and a_ to d_ are final.
    update(len, 8);
    put_le32(digest, a_);
    put_le32(digest + 4, b_);
    put_le32(digest + 8, c_);
    put_le32(digest + 12, d_);
}

// Mixes one 64-byte block into a_ to d_. Each round of 16 steps has its own function f and its own
// order g for reading the words: step 16 reads word 1, step 32 word 5, step 48 word 0.
void filemd5::transform(const unsigned char block[64])
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = get_le32(block + 4 * i);
    uint32_t a = a_, b = b_, c = c_, d = d_;
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // d is kept because it becomes the new a, while the line that computes b still needs the
        // old a.
        const uint32_t tmp = d;
        d = c;
        c = b;
        b = b + rotl(a + f + kMd5K[i] + m[g], kMd5S[i]);
        a = tmp;
    }
    // The block's result is added to the state from before it, which chains the blocks and makes
    // their order count.
    a_ += a;
    b_ += b;
    c_ += c;
    d_ += d;
}

} // namespace crypto
} // namespace cores
} // namespace sdk
