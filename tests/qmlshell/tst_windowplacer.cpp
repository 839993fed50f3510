// Where the picture viewer and the player open: over the main window, inside
// the usable area of its screen, shrunk to it when larger, never below the
// window's own minimum, with the window system's frame counted.

#include "utils/windowplacer.h"

#include <QtTest/QtTest>

Q_DECLARE_METATYPE(QMargins)

class TestWindowPlacer : public QObject {
    Q_OBJECT
private slots:
    void placesInside_data();
    void placesInside();
};

void TestWindowPlacer::placesInside_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("expected");

    const QRect screen(0, 0, 1280, 1000);
    const QSize viewer(980, 670);
    const QSize least(640, 480);
    QTest::newRow("centred over the main window") << viewer << least << QRect(100, 100, 1000, 700) << screen
                                                  << QMargins() << QRect(110, 115, 980, 670);
    // The main window low on the screen: the viewer is moved up, not cut.
    QTest::newRow("main window low") << viewer << least << QRect(100, 680, 1000, 700) << screen << QMargins()
                                     << QRect(110, 330, 980, 670);
    QTest::newRow("main window past the left") << viewer << least << QRect(-600, 100, 1000, 700) << screen
                                               << QMargins() << QRect(0, 115, 980, 670);
    // A panel takes the top of the screen: the usable area is below it.
    QTest::newRow("below a panel") << viewer << least << QRect(0, 0, 1000, 700) << QRect(0, 40, 1280, 960)
                                   << QMargins() << QRect(10, 40, 980, 670);
    QTest::newRow("frame counted") << viewer << least << QRect(100, 680, 1000, 700) << screen
                                   << QMargins(4, 30, 4, 4) << QRect(110, 326, 980, 670);
    QTest::newRow("screen smaller than the window") << viewer << least << QRect(0, 0, 800, 600)
                                                    << QRect(0, 0, 800, 600) << QMargins() << QRect(0, 0, 800, 600);
    QTest::newRow("never below the minimum") << viewer << least << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400)
                                             << QMargins() << QRect(0, 0, 640, 480);
    QTest::newRow("second screen") << QSize(500, 380) << QSize(500, 380) << QRect(1400, 900, 1000, 700)
                                   << QRect(1280, 0, 1920, 1080) << QMargins() << QRect(1650, 700, 500, 380);
}

void TestWindowPlacer::placesInside()
{
    QFETCH(QSize, wanted);
    QFETCH(QSize, minimum);
    QFETCH(QRect, over);
    QFETCH(QRect, area);
    QFETCH(QMargins, frame);
    QFETCH(QRect, expected);
    const QRect placed = WindowPlacer::placeInside(wanted, minimum, over, area, frame);
    QCOMPARE(placed, expected);
    if (area.width() >= minimum.width() + frame.left() + frame.right()
        && area.height() >= minimum.height() + frame.top() + frame.bottom())
        QVERIFY(area.contains(placed.marginsAdded(frame)));
}

QTEST_GUILESS_MAIN(TestWindowPlacer)
#include "tst_windowplacer.moc"
