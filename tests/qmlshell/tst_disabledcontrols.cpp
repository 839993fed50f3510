// The shared buttons as a user sees them, disabled and enabled, in a real
// window: a disabled one stays legible (its text at least 4.5:1 against its
// own fill, read from the pixels drawn) and reads as disabled (its fill is
// not the enabled one's). Screenshot: $ZR_TEST_ARTIFACTS/qmlshell_disabled_controls.png.

#include "contrast.h"
#include "pagehost.h"

#include "storages/qmlregistration.h"
#include "zrresources.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace {

// Each control twice, enabled ("<name>On") and disabled ("<name>Off"), on
// the white of a dialog.
const char kControls[] = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import Zandoril.Theme 1.0
import "qrc:/compoments/base"
import "qrc:/compoments/transfer"
Window {
    width: 520; height: 260; visible: true; color: "white"
    Column {
        x: 20; y: 20; spacing: 16
        Row {
            spacing: 16
            SKButton { objectName: "blueOn"; text: "OK"; height: 30; auto_mini_width: 90 }
            SKButton { objectName: "blueOff"; text: "OK"; height: 30; auto_mini_width: 90; enabled: false }
            SKButton { objectName: "whiteOn"; text: "Batch Delete"; isWhite: true; height: 30; auto_mini_width: 90 }
            SKButton { objectName: "whiteOff"; text: "Batch Delete"; isWhite: true; height: 30; auto_mini_width: 90; enabled: false }
        }
        Row {
            spacing: 16
            TS_ToolButton { objectName: "toolOn"; text: "Start all" }
            TS_ToolButton { objectName: "toolOff"; text: "Start all"; enabled: false }
            SKImgButton { objectName: "imageOn"; btn_txt: "New folder"; height: 30 }
            SKImgButton { objectName: "imageOff"; btn_txt: "New folder"; height: 30; enabled: false }
        }
    }
}
)";

QQuickItem* named(QQuickWindow* window, const QString& name)
{
    const QList<QQuickItem*> found = PageHost::itemsNamed(window->contentItem(), name);
    return found.isEmpty() ? nullptr : found.first();
}

// The text item inside a control.
QQuickItem* textOf(QQuickItem* control)
{
    for (QQuickItem* i : PageHost::itemsUnder(control)) {
        if (i->inherits("QQuickText") && !i->property("text").toString().isEmpty())
            return i;
    }
    return nullptr;
}

QRect sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

} // namespace

class TestDisabledControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void legibleAndUnlikeEnabled_data();
    void legibleAndUnlikeEnabled();

private:
    PageHost m_host;
    QImage m_shot;
};

void TestDisabledControls::initTestCase()
{
    zrInitResources();
    registerZandorilQmlTypes();
    m_host.prepare();
    QVERIFY(m_host.create(kControls));
    QVERIFY(m_host.exposed());
    QTest::qWait(100);
    m_shot = m_host.quickWindow()->grabWindow();
    QVERIFY(!m_shot.isNull());
    m_host.shoot(QStringLiteral("qmlshell_disabled_controls"), 0);
}

void TestDisabledControls::legibleAndUnlikeEnabled_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("blue push button (OK)") << "blue";
    QTest::newRow("white push button (Cancel)") << "white";
    QTest::newRow("transfer tool button") << "tool";
    QTest::newRow("button with a picture") << "image";
}

void TestDisabledControls::legibleAndUnlikeEnabled()
{
    QFETCH(QString, control);
    QQuickWindow* window = m_host.quickWindow();
    QQuickItem* on = named(window, control + QStringLiteral("On"));
    QQuickItem* off = named(window, control + QStringLiteral("Off"));
    QVERIFY(on && off);
    QVERIFY(on->isEnabled() && !off->isEnabled());
    QQuickItem* offText = textOf(off);
    QVERIFY(offText);
    const qreal scale = m_shot.devicePixelRatio();
    const auto pixels = [scale](const QRect& r) {
        return QRect(r.topLeft() * scale, r.size() * scale);
    };
    // The fill: what most of the control's inside is, its rounded edges left out.
    const QRgb fillOff = Contrast::fillOf(m_shot, pixels(sceneRect(off)).adjusted(3, 3, -3, -3));
    const QRgb fillOn = Contrast::fillOf(m_shot, pixels(sceneRect(on)).adjusted(3, 3, -3, -3));
    const double legible = Contrast::ofText(m_shot, pixels(sceneRect(offText)), fillOff);
    const QString seen = QStringLiteral("text %1:1 on %2, enabled fill %3")
                             .arg(legible, 0, 'f', 2)
                             .arg(QColor(fillOff).name(), QColor(fillOn).name());
    qInfo("%s: %s", qPrintable(control), qPrintable(seen));
    QVERIFY2(legible >= 4.5, qPrintable(seen));
    // Unlike the enabled one: another fill, told apart at a glance.
    QVERIFY2(Contrast::ratio(fillOff, fillOn) >= 1.1, qPrintable(seen));
}

QTEST_MAIN(TestDisabledControls)
#include "tst_disabledcontrols.moc"
