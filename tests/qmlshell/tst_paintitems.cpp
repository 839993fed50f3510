// The painted picture items: what each paints for the values QML gives it.
#include <QtCore/QBuffer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include "base/paintitem.h"
#include "base/skbase64img.h"
#include "base/skdashlineview.h"
#include "base/skqrcodeimg.h"

namespace {

// Tests here set an item's properties, have this helper paint it into an in-memory picture without
// a window, and read single pixels back. Source pictures come from twoTone, pass through base64Of
// where the item takes text, and isBlank tells whether anything was painted. The size is set first
// because paint() receives only the painter.
QImage render(QQuickPaintedItem& item, int w, int h)
{
    item.setWidth(w);
    item.setHeight(h);
    QImage out(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill isBlank could see leftovers as paint.
    out.fill(Qt::transparent);
    QPainter p(&out);
    item.paint(&p);
    return out;
}

// A picture split into a red left half and a blue right half.
QImage twoTone(int w = 2, int h = 1)
{
    // The split uses integer division: with w = 4, columns 0 and 1 are red, 2 and 3 blue.
    QImage img(w, h, QImage::Format_ARGB32);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            img.setPixel(x, y, x < w / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return img;
}

QString base64Of(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The format must be named, as a buffer has no file suffix to derive it from.
    img.save(&buf, format);
    return QString::fromLatin1(bytes.toBase64());
}

bool isBlank(const QImage& img)
{
    // Judged by alpha alone, so opaque black counts as painted. A null picture has no pixels and
    // is blank.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

// Qt Test runs each "_data" slot before its namesake, once per row. Every test builds its own
// item, so no state carries over.
class TestPaintItems : public QObject {
    Q_OBJECT
private slots:
    void paintItemStretchesAndMarksInit_data();
    void paintItemStretchesAndMarksInit();
    void base64_data();
    void base64();
    void base64EmptyKeepsPicture();
    void qrCode();
    void dashFrameStaysInside_data();
    void dashFrameStaysInside();
};

void TestPaintItems::paintItemStretchesAndMarksInit_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("expectPixels");
    QTest::newRow("picture") << twoTone() << true;
    // Assigning a null picture still sets isInit and emits the signal; only the painting differs.
    QTest::newRow("null picture") << QImage() << false;
}

void TestPaintItems::paintItemStretchesAndMarksInit()
{
    QFETCH(QImage, image);
    QFETCH(bool, expectPixels);
    PaintItem item;
    QCOMPARE(item.isInit(), false);
    QSignalSpy init(&item, &PaintItem::isInitChange);
    item.setImage(image);
    QCOMPARE(item.isInit(), true);
    QCOMPARE(init.count(), 1);
    item.setImage(image);   // every assignment announces itself
    QCOMPARE(init.count(), 2);

    const QImage out = render(item, 40, 10);
    if (!expectPixels) {
        QVERIFY(isBlank(out));
        return;
    }
    // Stretched to the item without keeping the aspect ratio.
    QCOMPARE(QColor(out.pixel(1, 1)), QColor(Qt::red));
    // The seam falls at x = 20 of 40, and 18 and 22 keep clear of colours blended there by
    // scaling. With the ratio kept, the picture would be 20x10 and could not reach both x = 1 and
    // x = 39.
    QCOMPARE(QColor(out.pixel(18, 9)), QColor(Qt::red));
    QCOMPARE(QColor(out.pixel(22, 0)), QColor(Qt::blue));
    QCOMPARE(QColor(out.pixel(39, 9)), QColor(Qt::blue));
}

void TestPaintItems::base64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expectPicture");
    QTest::newRow("png") << base64Of(twoTone(4, 2), "PNG") << true;
    QTest::newRow("bmp, format from the data") << base64Of(twoTone(4, 2), "BMP") << true;
    // The break follows two whole base64 groups of four characters. baseImg() must still return
    // the text with the break in it.
    QTest::newRow("png with stray line breaks") << base64Of(twoTone(4, 2), "PNG").insert(8, "\r\n") << true;
    // Valid base64 whose bytes are no picture, whereas the next row fails on the alphabet itself.
    QTest::newRow("no picture") << QString::fromLatin1(QByteArray("hello world").toBase64()) << false;
    QTest::newRow("not base64 at all") << QString("%%%%") << false;
}

void TestPaintItems::base64()
{
    QFETCH(QString, text);
    QFETCH(bool, expectPicture);
    SKBase64Img item;
    item.setBaseImg(text);
    QCOMPARE(item.baseImg(), text);
    const QImage out = render(item, 8, 4);
    if (!expectPicture) {
        QVERIFY(item.image().isNull());
        QVERIFY(isBlank(out));
        return;
    }
    QCOMPARE(QColor(out.pixel(0, 0)), QColor(Qt::red));
    QCOMPARE(QColor(out.pixel(7, 3)), QColor(Qt::blue));
}

void TestPaintItems::base64EmptyKeepsPicture()
{
    SKBase64Img item;
    item.setBaseImg(base64Of(twoTone(4, 2), "PNG"));
    // Empty text leaves the decoded picture alone, unlike undecodable text below.
    item.setBaseImg(QString());
    QCOMPARE(QColor(render(item, 8, 4).pixel(0, 0)), QColor(Qt::red));

    // Text that is no picture replaces it with nothing.
    item.setBaseImg("aGVsbG8=");
    QVERIFY(isBlank(render(item, 8, 4)));
}

void TestPaintItems::qrCode()
{
    SKQRCodeImg item;
    QSignalSpy changed(&item, &SKQRCodeImg::textChanged);
    item.setText("http://127.0.0.1/dev");
    QCOMPARE(changed.count(), 1);
    const QImage code = item.image();
    QVERIFY(!code.isNull());
    // One pixel per module: a version 2 code is 25 modules a side.
    QCOMPARE(code.size(), QSize(25, 25));
    // Finder pattern corner: dark.
    QCOMPARE(QColor(code.pixel(0, 0)), QColor(Qt::black));

    item.setText(QString());
    // The signal comes even though the code itself does not change.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(item.image(), code);   // the old code stays

    // Painted stretched: the dark top-left module covers the first pixels.
    const QImage out = render(item, 100, 100);
    // 100 pixels over 25 modules gives 4 each, so the first module covers 0 to 3 both ways.
    QCOMPARE(QColor(out.pixel(1, 1)), QColor(Qt::black));
}

void TestPaintItems::dashFrameStaysInside_data()
{
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("width 2 on 100x40") << 2 << 100 << 40;
    QTest::newRow("width 1 on 60x30") << 1 << 60 << 30;
    QTest::newRow("width 4 on 80x80") << 4 << 80 << 80;
}

void TestPaintItems::dashFrameStaysInside()
{
    QFETCH(int, lineWidth);
    QFETCH(int, w);
    QFETCH(int, h);
    SKDashLineView item;
    QSignalSpy widthSpy(&item, &SKDashLineView::lineWidthChanged);
    item.setLineColor(QColor(0, 128, 0));
    item.setLineWidth(lineWidth);
    item.setLineWidth(lineWidth);   // announced also when unchanged
    QCOMPARE(widthSpy.count(), 2);
    // Rounded corners would leave unpainted pixels in the top row and pass for a dash gap below.
    item.setRadius(0);
    const QImage out = render(item, w, h);

    // The stroke is centred on the rectangle inset by the line width.
    int minX = w, maxX = -1, minY = h, maxY = -1, painted = 0, centre = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (qAlpha(out.pixel(x, y)) != 0) {
                // QColor built from a pixel drops its alpha, so a partly covered edge pixel passes
                // if its colour is right.
                QCOMPARE(QColor(out.pixel(x, y)).rgb(), QColor(0, 128, 0).rgb());
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
                minY = qMin(minY, y);
                maxY = qMax(maxY, y);
                ++painted;
                // Counts paint more than two line widths from every side: for width 2 on 100x40, x
                // 5 to 95 and y 5 to 35. A filled frame would show up here.
                if (x > 2 * lineWidth && x < w - 2 * lineWidth && y > 2 * lineWidth && y < h - 2 * lineWidth)
                    ++centre;
            }
    // With nothing painted, the centre check would pass by itself.
    QVERIFY(painted > 0);
    QCOMPARE(centre, 0);   // no brush
    // Half the stroke, rounded up: 1 for widths 1 and 2, 2 for width 4. For width 2 on 100x40,
    // minX may then be 1 or 2 and maxX 97 or 98.
    const int half = (lineWidth + 1) / 2;
    QVERIFY2(minX >= lineWidth - half && minX <= lineWidth, qPrintable(QString::number(minX)));
    QVERIFY2(minY >= lineWidth - half && minY <= lineWidth, qPrintable(QString::number(minY)));
    QVERIFY2(maxX <= w - lineWidth + half - 1 && maxX >= w - lineWidth - 1, qPrintable(QString::number(maxX)));
    QVERIFY2(maxY <= h - lineWidth + half - 1 && maxY >= h - lineWidth - 1, qPrintable(QString::number(maxY)));
    // Dashed: somewhere along the top edge the line has a gap.
    bool gap = false;
    // Starts and stops short of the corners, where the side strokes meet this row.
    for (int x = minX + 2; x < maxX - 2; ++x)
        if (qAlpha(out.pixel(x, minY)) == 0)
            gap = true;
    QVERIFY(gap);
}

QTEST_MAIN(TestPaintItems)
#include "tst_paintitems.moc"
