// The picture items that decode on their own threads: frames, sizes, restarts,
// and that no thread outlives its item.
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include "base/skimage.h"
#include "base/skphoto.h"
#include "gifwriter.h"

using gifwriter::Frame;
// Test data columns travel as QVariant, so Frame must be a known metatype; QList<Frame>, the
// column type in animation_data(), then becomes one by itself.
Q_DECLARE_METATYPE(gifwriter::Frame)

namespace {

// The first number of a Frame is an index into this list, which is also the colour table of the
// GIFs. No GIF here uses entry 3, so newSourceDuringAnimation() can paint its still picture with
// it and tell the two sources apart.
const QList<QColor> kPalette{QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 255, 0)};
const QUrl kDefault("qrc:/qmlshell/default.xpm");
// Not in kPalette, so the default picture is never mistaken for a frame.
const QColor kDefaultColor(255, 0, 255);

// Reads one corner pixel, which is enough because the test pictures are filled with a single
// colour. A null picture gives an invalid QColor, which equals none of the palette colours.
QColor colorOf(const QImage& img)
{
    return img.isNull() ? QColor() : QColor(img.pixel(0, 0));
}

// Records every picture the item takes, as the item got it.
struct FrameLog {
    QList<QImage> images;
    void attach(SKPhoto* item, QObject* ctx)
    {
        // paintedWidthChanged stands for "a new picture was taken": animation() expects one entry
        // for each frame although its frames are all 3 wide, so the signal must also come when the
        // width stays the same.
        QObject::connect(item, &SKPhoto::paintedWidthChanged, ctx, [this, item] { images << item->image(); });
    }
    QList<QColor> colors() const
    {
        QList<QColor> out;
        for (const QImage& i : images)
            out << colorOf(i);
        return out;
    }
};

} // namespace

class TestAnimatedImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stillPicture();
    void animation_data();
    void animation();
    void clearingSourceStopsPass();
    void destroyWhileWaitingReturnsPromptly();
    void newSourceDuringAnimation();
    void unreadableSourceKeepsDefault_data();
    void unreadableSourceKeepsDefault();
    void emptyDefaultIgnoredAndReadOnlySizes();
    void skImageEndsOnLastFrame();
    void skImageDestroyedWhileDecoding();

private:
    QString writeGif(const QString& name, const QList<Frame>& frames, int loops, int w = 3, int h = 2);
    // Shared by all the tests and deleted with its contents at the end, so each test needs file
    // names of its own.
    QTemporaryDir m_dir;
};

void TestAnimatedImage::initTestCase()
{
    // A resource linked in from a static library is not registered by itself. The check on
    // default.xpm below makes a missing fixture fail here, not as odd colours in later tests.
    Q_INIT_RESOURCE(qmlshell_fixtures);
    QVERIFY(m_dir.isValid());
    QVERIFY(!QImage(":/qmlshell/default.xpm").isNull());
}

QString TestAnimatedImage::writeGif(const QString& name, const QList<Frame>& frames, int loops, int w, int h)
{
    const QString path = m_dir.filePath(name);
    gifwriter::write(path, gifwriter::make(w, h, kPalette, frames, loops));
    return path;
}

void TestAnimatedImage::stillPicture()
{
    QImage pic(7, 5, QImage::Format_RGB32);
    pic.fill(QColor(0, 0, 255));
    const QString path = m_dir.filePath("still.png");
    QVERIFY(pic.save(path));

    SKPhoto item;
    QSignalSpy w(&item, &SKPhoto::paintedWidthChanged);
    QSignalSpy h(&item, &SKPhoto::paintedHeightChanged);
    QSignalSpy src(&item, &SKPhoto::sourceChanged);
    item.setSource(QUrl::fromLocalFile(path));
    QCOMPARE(src.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(w.count(), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!item.busy(), 5000);
    // Delivers what the reader thread may still have queued, so that a second, unwanted picture
    // would show up in the counts that follow.
    QCoreApplication::processEvents();
    QCOMPARE(w.count(), 1);
    QCOMPARE(h.count(), 1);
    QCOMPARE(item.width(), 7.0);
    QCOMPARE(item.height(), 5.0);
    QCOMPARE(item.paintedWidth(), 7.0);
    QCOMPARE(item.sourceSize(), QSize(7, 5));
    QCOMPARE(colorOf(item.image()), QColor(0, 0, 255));
}

void TestAnimatedImage::animation_data()
{
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<int>("loops");
    QTest::addColumn<QList<QColor>>("expected");

    // Each frame is a palette index and a delay in hundredths of a second, so these last 10 ms
    // each.
    const QList<Frame> three{{0, 1}, {1, 1}, {2, 1}};
    // A loop count of -1 writes a GIF without one, 0 means forever. Only the missing count cuts
    // the pass down to the first frame; forever still ends after one pass, or busy() would never
    // turn false in animation().
    QTest::newRow("no loop count: first frame only") << three << -1 << QList<QColor>{kPalette[0]};
    QTest::newRow("loop once: every frame once") << three << 1 << QList<QColor>{kPalette[0], kPalette[1], kPalette[2]};
    QTest::newRow("loop forever: still every frame once")
        << three << 0 << QList<QColor>{kPalette[0], kPalette[1], kPalette[2]};
    QTest::newRow("no frames: nothing beyond the default") << QList<Frame>{} << 1 << QList<QColor>{};
}

void TestAnimatedImage::animation()
{
    QFETCH(QList<Frame>, frames);
    QFETCH(int, loops);
    QFETCH(QList<QColor>, expected);
    // Makes a file name of the row's tag: "loop once: every frame once" becomes
    // anim_loop_once_every_frame_once.gif. The colon goes because Windows does not allow it in
    // file names.
    const QString path = writeGif(QString("anim_%1.gif").arg(QTest::currentDataTag()).replace(' ', '_').remove(':'),
                                  frames, loops);

    SKPhoto item;
    // Set before the log is attached, so the first logged picture comes from setSource() and not
    // from this call.
    item.setDefaultSource(kDefault);
    QCOMPARE(colorOf(item.image()), kDefaultColor);
    FrameLog log;
    log.attach(&item, this);
    item.setSource(QUrl::fromLocalFile(path));
    // The wait ends at the first false busy(), so it relies on setSource() having made the item
    // busy before it returned.
    QTRY_VERIFY_WITH_TIMEOUT(!item.busy(), 5000);
    QCoreApplication::processEvents();

    // The first picture taken is the default one, shown while the file is read.
    QVERIFY(!log.images.isEmpty());
    QCOMPARE(log.colors().first(), kDefaultColor);
    QCOMPARE(log.colors().mid(1), expected);
    // The last frame stays; frames came by value, so each kept copy still
    // shows what it showed when it arrived.
    QCOMPARE(colorOf(item.image()), expected.isEmpty() ? kDefaultColor : expected.last());
    if (!expected.isEmpty())
        QCOMPARE(item.sourceSize(), QSize(3, 2));
}

void TestAnimatedImage::clearingSourceStopsPass()
{
    // Delays of 5 s each: once the first frame is in, the reader is sure to be waiting when the
    // source is cleared.
    const QString path = writeGif("slow.gif", {{0, 500}, {1, 500}, {2, 500}}, 1);
    SKPhoto item;
    FrameLog log;
    log.attach(&item, this);
    item.setSource(QUrl::fromLocalFile(path));
    QTRY_COMPARE_WITH_TIMEOUT(log.images.size(), 1, 5000);
    QSignalSpy src(&item, &SKPhoto::sourceChanged);

    item.setSource(QUrl());
    // The spy was made after the first setSource(), so this shows that clearing alone emits no
    // sourceChanged.
    QCOMPARE(src.count(), 0);
    QVERIFY(item.image().isNull());
    QCOMPARE(item.width(), 0.0);
    QCOMPARE(item.height(), 0.0);
    // The pass ends without waiting out the 5 s frame delay.
    QTRY_VERIFY_WITH_TIMEOUT(!item.busy(), 2000);
    QCoreApplication::processEvents();
    QVERIFY(item.image().isNull());
    QCOMPARE(log.images.size(), 2);   // the first frame, then the cleared picture
}

void TestAnimatedImage::destroyWhileWaitingReturnsPromptly()
{
    const QString path = writeGif("slow2.gif", {{0, 1000}, {1, 1000}}, 1);
    // On the heap, so that the test decides when the destructor runs and can time it.
    auto* item = new SKPhoto;
    QSignalSpy w(item, &SKPhoto::paintedWidthChanged);
    item->setSource(QUrl::fromLocalFile(path));
    QTRY_COMPARE_WITH_TIMEOUT(w.count(), 1, 5000);
    // Without this the timing below would prove nothing: the reader must still be inside its 10 s
    // delay when the item is deleted.
    QVERIFY(item->busy());
    QElapsedTimer t;
    t.start();
    delete item;   // stops and waits for the reader before it goes
    QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    QCoreApplication::processEvents();   // the deferred thread deletion runs
}

void TestAnimatedImage::newSourceDuringAnimation()
{
    const QString a = writeGif("a.gif", {{0, 30}, {1, 30}, {2, 30}}, 1);
    QImage still(4, 4, QImage::Format_RGB32);
    still.fill(kPalette[3]);
    const QString b = m_dir.filePath("b.png");
    QVERIFY(still.save(b));

    SKPhoto item;
    FrameLog log;
    log.attach(&item, this);
    item.setSource(QUrl::fromLocalFile(a));
    QTRY_COMPARE_WITH_TIMEOUT(log.images.size(), 1, 5000);
    QCOMPARE(log.colors().first(), kPalette[0]);

    item.setSource(QUrl::fromLocalFile(b));
    QTRY_COMPARE_WITH_TIMEOUT(colorOf(item.image()), kPalette[3], 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!item.busy(), 5000);
    QCoreApplication::processEvents();
    // At most one further frame of the old file, then the new picture for good.
    const QList<QColor> seen = log.colors();
    // Red and yellow make two entries; a green one between them makes three, when the second frame
    // came (due after 300 ms) before the old pass stopped. Blue must not appear.
    QVERIFY2(seen.size() >= 2 && seen.size() <= 3, qPrintable(QString::number(seen.size())));
    QCOMPARE(seen.last(), kPalette[3]);
    if (seen.size() == 3)
        QCOMPARE(seen.at(1), kPalette[1]);
    QCOMPARE(item.sourceSize(), QSize(4, 4));
}

void TestAnimatedImage::unreadableSourceKeepsDefault_data()
{
    QTest::addColumn<QUrl>("source");
    // The same picture as the default, so its colour could not show that it had been read; the
    // signal count of 1 in the test does.
    QTest::newRow("resource url") << QUrl("qrc:/qmlshell/default.xpm");
    QTest::newRow("missing file") << QUrl::fromLocalFile("/nonexistent/zr/none.png");
    // A file that exists and opens but holds text, so the failure comes from decoding and not from
    // a wrong path.
    QTest::newRow("not a picture") << QUrl::fromLocalFile(QFINDTESTDATA("gifwriter.h"));
}

void TestAnimatedImage::unreadableSourceKeepsDefault()
{
    QFETCH(QUrl, source);
    SKPhoto item;
    item.setDefaultSource(kDefault);
    QSignalSpy w(&item, &SKPhoto::paintedWidthChanged);
    item.setSource(source);
    QTRY_VERIFY_WITH_TIMEOUT(!item.busy(), 5000);
    QCoreApplication::processEvents();
    QCOMPARE(w.count(), 1);   // only the default, applied again
    QCOMPARE(colorOf(item.image()), kDefaultColor);
    QCOMPARE(item.sourceSize(), QSize(6, 4));
}

void TestAnimatedImage::emptyDefaultIgnoredAndReadOnlySizes()
{
    SKPhoto item;
    item.setDefaultSource(kDefault);
    QSignalSpy def(&item, &SKPhoto::defaultSourceChanged);
    item.setDefaultSource(QUrl());
    QCOMPARE(def.count(), 0);
    QCOMPARE(item.defaultSource(), kDefault);

    QSignalSpy size(&item, &SKPhoto::sourceSizeChanged);
    QSignalSpy pw(&item, &SKPhoto::paintedWidthChanged);
    item.setSourceSize(QSize(100, 100));
    item.setPaintedWidth(50);
    item.setPaintedHeight(50);
    // The setter emits its signal although the size stays that of the default picture, 6 by 4. The
    // painted size setters change nothing and stay silent.
    QCOMPARE(size.count(), 1);
    QCOMPARE(pw.count(), 0);
    QCOMPARE(item.sourceSize(), QSize(6, 4));
    QCOMPARE(item.paintedWidth(), 6.0);

    QSignalSpy playing(&item, &SKPhoto::playingChanged);
    item.setPlaying(false);   // unchanged
    QCOMPARE(playing.count(), 0);
    item.setPlaying(true);
    QCOMPARE(playing.count(), 1);
}

void TestAnimatedImage::skImageEndsOnLastFrame()
{
    const QString path = writeGif("fast.gif", {{0, 100}, {1, 100}, {2, 100}}, 1);
    SKImage item;
    QSignalSpy w(&item, &SKImage::paintedWidthChanged);
    QElapsedTimer t;
    t.start();
    item.setSource(QUrl::fromLocalFile(path));
    QTRY_COMPARE_WITH_TIMEOUT(colorOf(item.image()), kPalette[2], 5000);
    // No frame delays are waited out (three frames of 1 s each).
    QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(!item.busy(), 5000);
    QCoreApplication::processEvents();
    QCOMPARE(colorOf(item.image()), kPalette[2]);
    QCOMPARE(item.sourceSize(), QSize(3, 2));
    // Only a lower bound: how many of the frames before the last are shown is left open.
    QVERIFY(w.count() >= 1);
}

void TestAnimatedImage::skImageDestroyedWhileDecoding()
{
    // A bigger animated file keeps the worker busy; the item must wait for it.
    QList<Frame> many;
    // Delays of 0, so the time goes into decoding 40 frames of 200 by 200 and not into waiting.
    for (int i = 0; i < 40; ++i)
        many << Frame{i % 3, 0};
    const QString path = writeGif("many.gif", many, 1, 200, 200);
    // Each delete follows setSource() with no turn of the event loop, so the worker may be
    // anywhere in its work; several rounds meet it at different points.
    for (int round = 0; round < 5; ++round) {
        auto* item = new SKImage;
        item->setSource(QUrl::fromLocalFile(path));
        delete item;
    }
    // Events still queued from the workers are handled here, after their items are gone, and must
    // not reach them.
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestAnimatedImage)
#include "tst_animatedimage.moc"
