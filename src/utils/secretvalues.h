#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The value of a hexadecimal digit; -1 for any other character. The one
// reading of a digit for the masking's scanners and its held values.
inline int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The secret values the client holds (passwords as typed and their digests,
// codes, tokens, cookies), so that the log can mask each one by its value
// wherever it stands in a line, whatever key or form surrounds it: as it is,
// or in any form the client's own writers and qDebug give it (percent-encoded
// once or more, in either case, all of it or some characters; a URL's pretty
// form; JSON and qDebug escapes of a text, "\u00e9" or "\U0001F600"; qDebug's
// escapes of bytes, "\xC3\xA9" and its '""' breaks; entities), each nested in
// another. A value stays held for the life of the process, since a late line
// may still carry it after its session ended. Callable from any thread; a
// line's cost does not grow with the number of values, and a line never
// waits for a value being added.
class SecretValues {
public:
    enum class Origin {
        Own,    // typed by the user or given to the account: never let go
        Peer,   // sent by a share link's device: held while there is room
    };

    // Shorter values are no secret worth the stars they would put into
    // ordinary text (the shortest the client holds, an extraction code or a
    // captcha answer, has four characters).
    static constexpr int kMinLength = 4;
    // Values shorter than this are masked only as a whole word ("k7Q2" alone,
    // not inside "k7Q2x" or a longer number): a short code would otherwise
    // cut into ordinary words and numbers.
    static constexpr int kWholeWordBelow = 8;
    // Longer values are not held.
    static constexpr int kMaxLength = 4096;
    // The characters held in all: far more than a long session's own values
    // take. Past it, the oldest values a peer sent go first; own values stay.
    static constexpr qint64 kMaxHeld = 256 * 1024;

    static void add(const QString& value, Origin origin = Origin::Own);
    static void add(const QStringList& values, Origin origin = Origin::Own);
    // A cookie as a server sends it ("a=1; sid=S; Path=/"): the whole and the
    // value of each pair that is no attribute, added at once.
    static void addCookie(const QString& cookie, Origin origin = Origin::Own);
    // Forgets every value (tests).
    static void clear();

    // line with every held value, in each of its forms, replaced by "***".
    static QString mask(const QString& line);

    // The steps the matchers' builds took since the start (a character put
    // in, a link followed): the cost of adding (tests, benchmarks).
    static qint64 buildWork();
};
