/*
 * Makes a test certificate authority and a server certificate signed by it, and writes them as PEM
 * files into a folder. makeTlsFiles creates both keys, then the CA certificate, which must come
 * first because the server's takes its issuer name from it. The CA's private key is not written to
 * disk and is freed when the call ends. A failed key, certificate or write ends the call with a
 * text in error.
 */
#include "tlscert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace sim {

namespace {

struct KeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct CertFree { void operator()(X509* c) const { X509_free(c); } };
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

// EC keys: generated in well under a millisecond, so start-up stays fast.
KeyPtr newKey()
{
    return KeyPtr(EVP_EC_gen("P-256"));
}

bool addExt(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    // With no configuration database, value must be complete in itself. The issuer and subject set
    // next serve extensions computed from a certificate, such as the "hash" key identifier.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    // X509_add_ext stores a copy, so ext is freed here whether or not that succeeded.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

CertPtr makeCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, long serial, bool ca)
{
    CertPtr cert(X509_new());
    if (!cert)
        return nullptr;
    // Versions count from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago, which tolerates a clock slightly behind, until 30 days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 30);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Zandoril test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    // Without an issuer the certificate names itself; its subject must be filled in by now, as it
    // is copied.
    X509* iss = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(iss));
    bool ok = true;
    if (ca) {
        ok = ok && addExt(cert.get(), iss, NID_basic_constraints, "critical,CA:TRUE");
        ok = ok && addExt(cert.get(), iss, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addExt(cert.get(), iss, NID_basic_constraints, "critical,CA:FALSE");
        ok = ok && addExt(cert.get(), iss, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        ok = ok && addExt(cert.get(), iss, NID_ext_key_usage, "serverAuth");
        ok = ok && addExt(cert.get(), iss, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    ok = ok && addExt(cert.get(), iss, NID_subject_key_identifier, "hash");
    // Signing comes last, since the signature covers every field and extension set above.
    if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0)
        return nullptr;
    return cert;
}

bool writePem(const std::filesystem::path& path, X509* first, X509* second, EVP_PKEY* key)
{
    // A newly created file gets mode 0600 (0666 without the bits in 077), so other users cannot
    // read the key. The mask belongs to the whole process, hence its quick return.
    const mode_t old = umask(077);
    FILE* f = std::fopen(path.c_str(), "w");
    umask(old);
    if (!f)
        return false;
    bool ok = true;
    if (first)
        ok = ok && PEM_write_X509(f, first) == 1;
    if (second)
        ok = ok && PEM_write_X509(f, second) == 1;
    if (key)
        ok = ok && PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose runs even after a failed write, and its result counts because buffered data may fail
    // to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

} // namespace

bool makeTlsFiles(const std::filesystem::path& dir, TlsFiles& out, std::string& error)
{
    std::error_code ec;
    // ec is not looked at: a folder that could not be made shows up when the first file fails to
    // open.
    std::filesystem::create_directories(dir, ec);
    KeyPtr caKey = newKey();
    KeyPtr serverKey = newKey();
    if (!caKey || !serverKey) {
        error = "key generation failed";
        return false;
    }
    CertPtr caCert = makeCert(caKey.get(), "Zandoril test CA", nullptr, caKey.get(), 1, true);
    CertPtr serverCert = caCert ? makeCert(serverKey.get(), "127.0.0.1", caCert.get(), caKey.get(), 2, false) : nullptr;
    if (!caCert || !serverCert) {
        error = "certificate signing failed";
        return false;
    }
    out.caPem = dir / "ca.pem";
    out.certPem = dir / "server.pem";
    out.keyPem = dir / "server.key";
    // The server's certificate goes before the CA's, the order TLS expects of a chain. The first
    // failure skips the remaining files and leaves earlier ones in place.
    if (!writePem(out.caPem, caCert.get(), nullptr, nullptr) ||
        !writePem(out.certPem, serverCert.get(), caCert.get(), nullptr) ||
        !writePem(out.keyPem, nullptr, nullptr, serverKey.get())) {
        error = "cannot write TLS files into " + dir.string();
        return false;
    }
    return true;
}

} // namespace sim
