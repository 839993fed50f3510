// Makes the test server's TLS material at start: a throw-away CA and a server
// certificate for 127.0.0.1 / localhost signed by it.
#pragma once

#include <filesystem>
#include <string>

namespace sim {

struct TlsFiles {
    std::filesystem::path caPem;      // what clients trust (ZANDORIL_CA_BUNDLE)
    std::filesystem::path certPem;    // server certificate followed by the CA
    std::filesystem::path keyPem;     // server private key (owner-only file)
};

// Writes the three files into dir; false with a reason in error on failure.
bool makeTlsFiles(const std::filesystem::path& dir, TlsFiles& out, std::string& error);

} // namespace sim
