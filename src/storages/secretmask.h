#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <string>

// The one place that prepares request and reply bodies for the log: values of
// keys that carry secrets (passwords and their hashes, operate and safe-box codes,
// captcha answers, extraction codes, cookies, tokens, device and application keys)
// are replaced, so no log line shows them.
class SecretMask {
public:
    // body as JSON text with secret values masked; text that is not JSON is
    // reduced to its size.
    static std::string body(const std::string& text);
    static QString qbody(const std::string& text);
    // Whether a key names a secret (the extraction code "code" only when its value
    // is text, since result codes use the same key).
    static bool isSecretKey(const std::string& key);
    // A command line (or one argument) as a log may show it: an argument that
    // is or holds a link with a secret value (an extraction code, a token...),
    // in whatever percent-encoding, becomes "<share link ID>" with its share id.
    static QString arguments(const QStringList& arguments);
    static QString argument(const QString& argument);
};
