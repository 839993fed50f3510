// What a toast says of a reply's text: the client's own words pass as they
// are; a device's text typed in lower case without a stop reads as a
// sentence, or as the client's own words where its code is one the client
// knows.

#include "utils/toasttext.h"

#include <QtTest/QtTest>

class TestToastText : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
};

void TestToastText::reads_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    QTest::newRow("device text") << 4005 << "no such file" << "No such file.";
    QTest::newRow("device text with spaces") << 4005 << "  wrong security code " << "Wrong security code.";
    QTest::newRow("known code") << 2014 << "disk full" << "Capacity is full";
    QTest::newRow("known code, no permission") << 2002 << "denied" << "Without permission";
    QTest::newRow("client's sentence") << 2014 << "Copied to the clipboard" << "Copied to the clipboard";
    QTest::newRow("already a sentence") << 4005 << "not selected item." << "not selected item.";
    QTest::newRow("Chinese") << 4005 << QStringLiteral("\u6587\u4ef6\u4e0d\u5b58\u5728") << QStringLiteral("\u6587\u4ef6\u4e0d\u5b58\u5728");
    QTest::newRow("empty") << 0 << "" << "";
}

void TestToastText::reads()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, expected);
    QCOMPARE(ToastText::of(code, message), expected);
}

QTEST_GUILESS_MAIN(TestToastText)
#include "tst_toasttext.moc"
