// Counts as the pages show them: grouped the way of the language the user
// picked ("3,001 selected", 「已选择3,001项」), whatever the system's, in the
// head bar, the status bars of the file and transfer lists, and the busy
// cover of an action sent in several requests.

#include "storages/qmlregistration.h"
#include "utils/counttext.h"
#include "zrresources.h"

#include <QtCore/QTranslator>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Every text the item and the items under it show.
QStringList textsUnder(QQuickItem* item)
{
    // isVisible() is false as well for a text under a hidden parent, so a label that is switched
    // off cannot satisfy the check.
    QStringList texts;
    if (item->inherits("QQuickText") && item->isVisible())
        texts << item->property("text").toString();
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        texts += textsUnder(child);
    return texts;
}

} // namespace

class TestCounts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void countsReadGrouped_data();
    void countsReadGrouped();

private:
    QTranslator m_translator;
};

void TestCounts::initTestCase()
{
    zrInitResources();
    registerZandorilQmlTypes();
}

void TestCounts::cleanup()
{
    QCoreApplication::removeTranslator(&m_translator);
    // setLanguage() is static, so a row's choice would otherwise carry over into the next one.
    CountText::setLanguage(QLocale::system().name());
}

void TestCounts::countsReadGrouped_data()
{
    // The catalogue decides the words and the language the grouping of the digits; they are two
    // columns so that a row can set them apart.
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("language"); // the user's pick
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");

    const QString head = QStringLiteral("CellHeadBar { width: 600; count: 3001 }");
    // Values above 999 are needed to show a separator at all; the 60 in the transfer bar shows
    // that a small count gets none.
    const QString status = QStringLiteral("CellStatusBar { totalNum: 10000; loadNum: 1200; selectNum: 3001 }");
    const QString transfers = QStringLiteral("TS_StatusBar { width: 600; total: 10000; loaded: 60; selected: 3001 }");
    const QString cover = QStringLiteral("SKLoadView { isShow: true; done: 1200; total: 3000 }");
    QTest::newRow("head bar, English") << "en" << "en" << head << "3,001 selected";
    QTest::newRow("head bar, Chinese") << "zh_CN" << "zh_CN" << head << QStringLiteral("已选择3,001项");
    QTest::newRow("status bar, English") << "en" << "en" << status << "Total 10,000 items, loaded 1,200, selected 3,001";
    QTest::newRow("status bar, Chinese")
        << "zh_CN" << "zh_CN" << status << QStringLiteral("共10,000项，已加载1,200项，已选择3,001项");
    QTest::newRow("transfer status bar, English")
        << "en" << "en" << transfers << "Total 10,000 items, loaded 60, selected 3,001";
    QTest::newRow("transfer status bar, Chinese")
        << "zh_CN" << "zh_CN" << transfers << QStringLiteral("共 10,000 项，已加载 60 项，已选 3,001 项");
    QTest::newRow("busy cover, English") << "en" << "en" << cover << "1,200 of 3,000";
    QTest::newRow("busy cover, Chinese") << "zh_CN" << "zh_CN" << cover << QStringLiteral("已完成1,200项，共3,000项");
    // The system's language is not the user's: the user's groups the digits.
    QTest::newRow("head bar, the system's German") << "en" << "de_DE" << head << "3.001 selected";
}

void TestCounts::countsReadGrouped()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, language);
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QVERIFY(m_translator.load(QStringLiteral(":/i18n/zandoril_ui_") + catalogue));
    QCoreApplication::installTranslator(&m_translator);
    // Set before the item is made, so its bindings already find the right language when they are
    // first evaluated.
    CountText::setLanguage(language);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(":/imports"));
    QQmlComponent component(&engine);
    // The row's snippet becomes the root object of a small document. The imports are full qrc
    // paths, so they do not depend on the made-up URL given to setData().
    const QByteArray source = "import QtQuick 2.15\nimport \"qrc:/compoments/base\"\nimport \"qrc:/compoments/file/Page\"\n"
                              "import \"qrc:/compoments/transfer\"\n"
                              + item.toUtf8();
    component.setData(source, QUrl(QStringLiteral("qrc:/countsprobe.qml")));
    // Declared after the engine, so it is destroyed first; an object must not outlive the engine
    // that runs its bindings.
    std::unique_ptr<QObject> made(component.create());
    QVERIFY2(made, qPrintable(component.errorString()));
    auto* shown = qobject_cast<QQuickItem*>(made.get());
    QVERIFY(shown);
    const QStringList texts = textsUnder(shown);
    // The whole text of one item must match, not a part of it. On a failure the message lists what
    // was shown instead.
    QVERIFY2(texts.contains(expected), qPrintable(texts.join(QStringLiteral(" | "))));
}

QTEST_MAIN(TestCounts)
#include "tst_counts.moc"
