#pragma once

// Writes tiny GIF files for the picture tests: up to four solid colours,
// each frame a full-size block of one colour. The LZW stream resets after
// every two codes, so every code stays three bits wide.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtGui/QColor>

namespace gifwriter {

struct Frame {
    int colorIndex = 0;   // into the palette
    int delayCs = 0;      // hundredths of a second
};

inline void put16(QByteArray& out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

inline QByteArray lzwBlock(int pixelCount, int colorIndex)
{
    const int clear = 4, eoi = 5;
    QList<int> codes;
    codes << clear;
    for (int i = 0; i < pixelCount; ++i) {
        if (i > 0 && i % 2 == 0)
            codes << clear;
        codes << colorIndex;
    }
    codes << eoi;
    QByteArray bits;
    quint32 acc = 0;
    int n = 0;
    for (int c : codes) {
        acc |= quint32(c) << n;
        n += 3;
        while (n >= 8) {
            bits.append(char(acc & 0xff));
            acc >>= 8;
            n -= 8;
        }
    }
    if (n > 0)
        bits.append(char(acc & 0xff));
    QByteArray out;
    out.append(char(2));   // minimum code size
    for (int pos = 0; pos < bits.size(); pos += 255) {
        const QByteArray chunk = bits.mid(pos, 255);
        out.append(char(chunk.size()));
        out.append(chunk);
    }
    out.append(char(0));
    return out;
}

// loops < 0: no looping extension (the reader reports a loop count of 0);
// loops >= 0: the extension with that count (0 means forever).
inline QByteArray make(int w, int h, const QList<QColor>& palette, const QList<Frame>& frames, int loops)
{
    QByteArray out("GIF89a");
    put16(out, w);
    put16(out, h);
    out.append(char(0xF1));   // global table of 4 entries
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 4; ++i) {
        const QColor c = i < palette.size() ? palette.at(i) : QColor(Qt::black);
        out.append(char(c.red()));
        out.append(char(c.green()));
        out.append(char(c.blue()));
    }
    if (loops >= 0) {
        out.append("\x21\xFF\x0B", 3);
        out.append("NETSCAPE2.0");
        out.append("\x03\x01", 2);
        put16(out, loops);
        out.append(char(0));
    }
    for (const Frame& f : frames) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x04));   // keep the frame
        put16(out, f.delayCs);
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, w);
        put16(out, h);
        out.append(char(0));
        out.append(lzwBlock(w * h, f.colorIndex));
    }
    out.append(char(0x3B));
    return out;
}

inline bool write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace gifwriter
