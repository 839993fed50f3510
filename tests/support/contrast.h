#pragma once

// How legible a text is as drawn: WCAG's contrast of colours, read from a
// picture of the window (a grab), for tests that look at what a user sees.
//   luminance, ratio       relative luminance (sRGB) and the contrast of two colours
//   ofPart                 the darkest pixel of a part against its lightest
//   fillOf                 the colour most pixels of a part have (a button's fill)
//   ofText                 the text's strongest ink against the fill it stands on
// Header-only.

#include <QtCore/QHash>
#include <QtCore/QRect>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>

namespace Contrast {

inline double luminance(QRgb rgb)
{
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

inline double ratio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline double ofPart(const QImage& image, const QRect& part)
{
    double darkest = 1;
    double lightest = 0;
    const QRect inside = part.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const double l = luminance(image.pixel(x, y));
            darkest = std::min(darkest, l);
            lightest = std::max(lightest, l);
        }
    }
    return (lightest + 0.05) / (darkest + 0.05);
}

inline QRgb fillOf(const QImage& image, const QRect& part)
{
    QHash<QRgb, int> counts;
    const QRect inside = part.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    }
    return most;
}

// The glyphs' stems are drawn in the text's own colour; their edges blend
// into the fill, so the pixel that stands out most is the text's colour.
inline double ofText(const QImage& image, const QRect& text, QRgb fill)
{
    double best = 1;
    const QRect inside = text.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, ratio(image.pixel(x, y), fill));
    }
    return best;
}

} // namespace Contrast
