// The check the page tests use for button texts (ShownItems::cutButtonTexts):
// a whole text passes; one cut short or drawn past its button is named, also
// when the button is a page's own type or a menu entry.
#include "shownitems.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

// Builds a small window around one button per data row, renders it and compares the list from
// ShownItems::cutButtonTexts with the expected one. An empty list means that no text was cut;
// otherwise an entry reads as the full text followed by the button's type in brackets.
class TstShownItems : public QObject {
    Q_OBJECT
private slots:
    void cutButtonTexts_data();
    void cutButtonTexts();
};

void TstShownItems::cutButtonTexts_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("fits") << QByteArray("Button { width: 200; text: \"Delete Permanently\" }") << QStringList();
    // Same text as the row above at 70 instead of 200 wide: the label shortens itself, so nothing
    // is drawn outside the button.
    QTest::newRow("elided") << QByteArray("Button { width: 70; text: \"Delete Permanently\" }")
                            << QStringList{"Delete Permanently (Button)"};
    // A centred text wider than the 40 of its button overhangs equally left and right.
    QTest::newRow("past both edges")
        << QByteArray("AbstractButton { x: 50; width: 40; contentItem: Text { text: \"Delete Permanently\";"
                      " horizontalAlignment: Text.AlignHCenter } }")
        << QStringList{"Delete Permanently (AbstractButton)"};
    // Without centring the text starts at the left edge, so the overhang is on the right alone.
    QTest::newRow("past the right edge")
        << QByteArray("AbstractButton { width: 40; contentItem: Text { text: \"Delete Permanently\" } }")
        << QStringList{"Delete Permanently (AbstractButton)"};
    QTest::newRow("hidden") << QByteArray("Button { visible: false; width: 70; text: \"Delete Permanently\" }")
                            << QStringList();
    QTest::newRow("icon only") << QByteArray("AbstractButton { width: 20; height: 20 }") << QStringList();
}

void TstShownItems::cutButtonTexts()
{
    QFETCH(QByteArray, button);
    QFETCH(QStringList, expected);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport QtQuick.Controls 2.15\n"
                      "Window { width: 400; height: 100; visible: true\n" + button + "\n}\n",
                      QUrl(QStringLiteral("qrc:/shownitems/Window.qml")));
    std::unique_ptr<QObject> object(component.create());
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    // Also catches a QML error: create() then gives null, and so does the cast.
    QVERIFY2(window, qPrintable(component.errorString()));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Forces a full render, so layout and eliding are settled before the items are examined.
    window->grabWindow();
    QCOMPARE(ShownItems::cutButtonTexts(window->contentItem()), expected);
}

QTEST_MAIN(TstShownItems)
#include "tst_shownitems.moc"
