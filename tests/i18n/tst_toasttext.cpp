// What a toast says of a reply's text: the client's own words pass as they
// are; a device's text typed in lower case without a stop reads as a
// sentence when it reports a failure.

#include "storages/zandoril.h"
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
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");

    QTest::newRow("device failure") << "no such file" << int(ToastError) << "No such file.";
    QTest::newRow("device failure, spaces") << "  wrong security code " << int(ToastError) << "Wrong security code.";
    QTest::newRow("notice") << "input extlink" << int(ToastInfo) << "input extlink";
    QTest::newRow("client's sentence") << "Copied to the clipboard" << int(ToastError) << "Copied to the clipboard";
    QTest::newRow("already ends") << "not selected item." << int(ToastInfo) << "not selected item.";
    QTest::newRow("success is the client's") << "add extlink url ok" << int(ToastSuccess) << "add extlink url ok";
    QTest::newRow("Chinese") << QStringLiteral("\u6587\u4ef6\u4e0d\u5b58\u5728") << int(ToastError)
                             << QStringLiteral("\u6587\u4ef6\u4e0d\u5b58\u5728");
    QTest::newRow("empty") << "" << int(ToastError) << "";
}

void TestToastText::reads()
{
    QFETCH(QString, message);
    QFETCH(int, level);
    QFETCH(QString, expected);
    QCOMPARE(ToastText::of(message, level), expected);
}

QTEST_GUILESS_MAIN(TestToastText)
#include "tst_toasttext.moc"
