// What a toast says of a reply's text: the client's own words pass as they
// are; a device's text typed in lower case without a stop reads as a
// sentence when it reports a failure or a success; a code gives no meaning of
// its own: whatever the code, the device's own words are shown.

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
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("expected");

    QTest::newRow("device failure") << 404 << "no such file" << int(ToastError) << "No such file.";
    QTest::newRow("device failure, spaces") << 2 << "  wrong security code " << int(ToastError)
                                            << "Wrong security code.";
    QTest::newRow("notice") << 2054 << "input extlink" << int(ToastInfo) << "input extlink";
    QTest::newRow("client's sentence") << 1 << "Copied to the clipboard" << int(ToastError)
                                       << "Copied to the clipboard";
    QTest::newRow("already ends") << 100200 << "not selected item." << int(ToastInfo) << "not selected item.";
    QTest::newRow("client's success") << 1 << "Share link added" << int(ToastSuccess) << "Share link added";
    QTest::newRow("device success") << 1 << "bind request approved" << int(ToastSuccess) << "Bind request approved.";
    QTest::newRow("Chinese") << 404 << QStringLiteral("\u6587\u4ef6\u4e0d\u5b58\u5728") << int(ToastError)
                             << QStringLiteral("\u6587\u4ef6\u4e0d\u5b58\u5728");
    QTest::newRow("empty") << 404 << "" << int(ToastError) << "";
    // No code has words of the toast's own: the device's words are shown,
    // whichever code they come with (1012 and 2201 included, whose meanings
    // were once guessed from the test server's answers).
    for (const int code : {1012, 2201, 2202, 1013, 2014, 404, 20403, 0}) {
        QTest::addRow("device failure %d", code) << code << "operate code mismatch" << int(ToastError)
                                                 << "Operate code mismatch.";
        QTest::addRow("device sentence %d", code) << code << "The code is wrong." << int(ToastError)
                                                  << "The code is wrong.";
    }
    QTest::newRow("that code, no failure") << 1012 << "ok then" << int(ToastInfo) << "ok then";
}

void TestToastText::reads()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(int, level);
    QFETCH(QString, expected);
    QCOMPARE(ToastText::of(code, message, level), expected);
}

QTEST_GUILESS_MAIN(TestToastText)
#include "tst_toasttext.moc"
