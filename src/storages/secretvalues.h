#pragma once

#include <QtCore/QString>

// The secret values the client holds now (passwords as typed and their
// digests, codes, tokens, cookies), so that the log can mask each one by its
// value wherever it stands in a line, whatever key or form surrounds it: as
// it is, percent-encoded, JSON-escaped (with or without "\u" for other
// scripts) and backslash-escaped as qDebug quotes a text. Callable from any
// thread; a line is read once, whatever the number of values.
class SecretValues {
public:
    // Shorter values are no secret worth the stars they would put into
    // ordinary text (the shortest the client holds, an extraction code or a
    // captcha answer, has four characters).
    static constexpr int kMinLength = 4;
    // Values shorter than this are masked only as a whole word ("k7Q2" alone,
    // not inside "k7Q2x" or a longer number): a short code would otherwise
    // cut into ordinary words and numbers.
    static constexpr int kWholeWordBelow = 8;
    // Bounds: longer values and values beyond the count are not kept (the
    // oldest goes first).
    static constexpr int kMaxLength = 4096;
    static constexpr int kMaxValues = 256;

    // Holds value until remove() (a value held already stays as it is).
    static void add(const QString& value);
    // A cookie as the service sends it ("a=1; sid=S"): the whole and each
    // pair's value.
    static void addCookie(const QString& cookie);
    static void remove(const QString& value);
    static void removeCookie(const QString& cookie);
    // Forgets every value (tests).
    static void clear();

    // line with every held value, in each of its forms, replaced by "***".
    static QString mask(const QString& line);
};
