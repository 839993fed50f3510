#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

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
    // An address as a log shows it, made where the line is made: without the
    // user part, and with the value of every query or fragment item whose key
    // names a secret replaced by "***" (the rest decoded for reading).
    static QString url(const QUrl& url);
    // Whether a key names a secret, in any of its spellings (snake_case,
    // camelCase, a header's), alone or as the end of a longer key
    // ("newPassword", "refresh_token"); the extraction code "code" is one only
    // where its value is text, since result codes use the same key.
    static bool isSecretKey(const std::string& key);
    // A command line (or one argument) as a log may show it: an argument that
    // is or holds a link with a secret value (an extraction code, a token...),
    // in whatever percent-encoding, becomes "<share link ID>" with its share id.
    static QString arguments(const QStringList& arguments);
    static QString argument(const QString& argument);
    // A log line as the log writes it, whoever wrote it (Qt's own warnings
    // included): every value the client holds (SecretValues) becomes "***"
    // wherever it stands, and so does the value of a secret key in every form
    // a line can hold it: key=value or key: value, quoted or not (as qDebug
    // quotes a text, or in typographic quotes), as a JSON member (quoted
    // again, or with escaped keys), as a header (with its authorization
    // scheme kept, every pair of a cookie), as an XML element, as a table's
    // next cell, as a YAML block below the key, in qDebug's forms of Qt's
    // containers and variants, the key, the separator and the value percent-
    // or entity-encoded any number of times, in full-width forms, broken by a
    // byte that is no text or by an invisible character, or spelt with
    // Cyrillic or Greek letters that look like Latin ones. A key is one where
    // it ends with a secret's name ("user_password"), in English or Chinese
    // (Simplified or Traditional); a separator is one of any script that
    // means ":" or "=" ("=>", ":=", "[]=" and arrows too), a tab alone, or
    // "是" before a value that is no Chinese word; "code" only with a text
    // value after ":", since result codes use the same key. The
    // password of an address's user part goes too, and an address whose query
    // carries a share link in one of its values (a link shared to a site, its
    // code under a translated label) keeps only its site and page. The words
    // around stay as they are; the work grows with the line's length and no
    // more.
    static QString line(const QString& text);
    // The same, and in *reads the number of characters the masking read to
    // do it (its cost: each character a bounded number of times).
    static QString line(const QString& text, qint64* reads);
};
