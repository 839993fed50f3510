// Hashing and encryption helpers of the network library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace sdk {
namespace cores {
namespace crypto {

// AES-128-CBC with PKCS#7 padding. The key text is hashed to 16 bytes of key
// material (MD5) when it is not exactly 16 bytes long; the IV is the key. The
// encrypted form is Base64 text. False on any failure; out is then unchanged.
bool aes_cbc_encrypt(const std::string& key, const std::string& text, std::string& out);
bool aes_cbc_decrypt(const std::string& key, const std::string& text, std::string& out);

std::string& base64_encode(const std::string& in, std::string& out);
std::string& base64_decode(const std::string& in, std::string& out);
std::string& hex_encode(const std::string& in, std::string& out);   // lower case
std::string& hex_decode(const std::string& in, std::string& out);
std::string& md5(const std::string& in, std::string& out);          // 32 lower-case hex digits
std::string& sha1(const std::string& in, std::string& out);         // 40 lower-case hex digits

// One piece of a longer text, not copied.
struct piece {
    const void* data;
    size_t size;
};
// SHA-1 of the pieces taken in order as one text, without joining them
// (request signing hashes megabyte bodies between short fields).
std::string& sha1_pieces(std::initializer_list<piece> pieces, std::string& out);

// Incremental MD5 whose state can be saved (dirty) and restored (constructor),
// so that a long file can be hashed across runs.
class filemd5 {
public:
    // An empty or malformed state starts a fresh digest.
    explicit filemd5(const std::string& state = std::string());
    void update(const void* data, size_t len);
    void dirty(std::string& state) const;
    void final(unsigned char digest[16]);

private:
    uint32_t a_, b_, c_, d_;
    uint64_t length_;           // bytes hashed so far
    unsigned char buffer_[64];  // pending partial block
    void transform(const unsigned char block[64]);
};

} // namespace crypto
} // namespace cores
} // namespace sdk
