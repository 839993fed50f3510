// What a toast says of a reply's text: the client's own words pass as they
// are; a device's text typed in lower case without a stop reads as a
// sentence when it reports a failure or a success; a code gives no meaning of
// its own: whatever the code, the device's own words are shown. A failed
// reply without words says who could not do what was asked, and its code, in
// the language of the moment; one with words keeps them.

#include "storages/zandoril.h"
#include "utils/commandaction.h"
#include "utils/toasttext.h"
#include "zrresources.h"

#include <QtCore/QTranslator>
#include <QtTest/QtTest>

class TestToastText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reads_data();
    void reads();
    void failureWords_data();
    void failureWords();
    void failureNamesItsAction_data();
    void failureNamesItsAction();
    void joinedSentenceEndsInItsLanguage_data();
    void joinedSentenceEndsInItsLanguage();

private:
    QTranslator m_chinese;
    QTranslator m_english;
};

void TestToastText::initTestCase()
{
    zrInitResources();
    QVERIFY(m_chinese.load(QStringLiteral(":/i18n/zandoril_ui_zh_CN")));
    QVERIFY(m_english.load(QStringLiteral(":/i18n/zandoril_ui_en")));
}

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

void TestToastText::failureWords_data()
{
    using From = ToastText::Answerer;
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("info");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("expected");

    const QString device = QStringLiteral("The device could not carry out this request (code %1).");
    const QString service = QStringLiteral("The service could not carry out this request (code %1).");
    const QString deviceZh = QStringLiteral("设备未能完成此请求（代码 %1）。");
    const QString serviceZh = QStringLiteral("服务未能完成此请求（代码 %1）。");
    const struct {
        const char* name;
        int code;
        const char* info;
    } unworded[] = {{"rename", 7444, ""}, {"new folder", 7555, ""}, {"new label", 7666, "  "},
                    {"negative", -37, "\n"}, {"zero", 0, ""}};
    for (const auto& row : unworded) {
        const QString info = QString::fromUtf8(row.info);
        QTest::addRow("%s, device", row.name) << false << row.code << info << int(From::Device)
                                              << device.arg(row.code);
        QTest::addRow("%s, service", row.name) << false << row.code << info << int(From::Service)
                                               << service.arg(row.code);
        QTest::addRow("%s, device, Chinese", row.name) << true << row.code << info << int(From::Device)
                                                       << deviceZh.arg(row.code);
        QTest::addRow("%s, service, Chinese", row.name) << true << row.code << info << int(From::Service)
                                                        << serviceZh.arg(row.code);
    }
    // Words of the answerer's own stay as they are, in either language.
    QTest::newRow("device's words") << false << 7444 << "name taken" << int(From::Device) << "name taken";
    QTest::newRow("device's words, Chinese") << true << 7444 << "name taken" << int(From::Device) << "name taken";
    QTest::newRow("service's Chinese") << true << 40051 << QStringLiteral("链接无效") << int(From::Service)
                                       << QStringLiteral("链接无效");
    QTest::newRow("padded words") << false << 2004 << " exists " << int(From::Device) << " exists ";
}

void TestToastText::failureWords()
{
    QFETCH(bool, chinese);
    QFETCH(int, code);
    QFETCH(QString, info);
    QFETCH(int, from);
    QFETCH(QString, expected);
    if (chinese)
        QCoreApplication::installTranslator(&m_chinese);
    const QString worded = ToastText::ofFailure(code, info, ToastText::Answerer(from));
    QCoreApplication::removeTranslator(&m_chinese);
    QCOMPARE(worded, expected);
}

// A failed reply without words names the action its command carries out, as
// the window shows it, in the language of the moment; a command no action of
// the user's sends keeps the plain sentence; words of the device's own stay.
void TestToastText::failureNamesItsAction_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("info");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("expected");

    const int device = int(ToastText::Answerer::Device);
    const int service = int(ToastText::Answerer::Service);
    const QString tail = QStringLiteral(" failed: the device could not carry out this request (code 7444).");
    const QString tailZh = QStringLiteral("失败：设备未能完成此请求（代码 7444）。");
    QTest::newRow("rename a file") << false << "modifyFile2" << "" << device << "Rename" + tail;
    QTest::newRow("rename a folder") << false << "modifyDir" << "" << device << "Rename" + tail;
    QTest::newRow("new folder") << false << "createDir" << " " << device << "New folder" + tail;
    QTest::newRow("share link") << false << "createExternalLink" << "" << device << "Create share link" + tail;
    QTest::newRow("user group") << false << "createGroup" << "" << device << "Create group" + tail;
    QTest::newRow("a list") << false << "getDirPath" << "" << device << "Loading" + tail;
    QTest::newRow("rename a file, Chinese") << true << "modifyFile2" << "" << device << QStringLiteral("重命名") + tailZh;
    QTest::newRow("new folder, Chinese") << true << "createDir" << "" << device << QStringLiteral("新建文件夹") + tailZh;
    QTest::newRow("user group, Chinese") << true << "createGroup" << "" << device << QStringLiteral("创建分组") + tailZh;
    QTest::newRow("the service") << false << "deviceShareReport" << "" << service
                                 << "Report share link failed: the service could not carry out this request (code 7444).";
    QTest::newRow("the service, Chinese")
        << true << "deviceShareReport" << "" << service << QStringLiteral("举报外链失败：服务未能完成此请求（代码 7444）。");
    QTest::newRow("no action") << false << "echo" << "" << device
                               << "The device could not carry out this request (code 7444).";
    QTest::newRow("the device's words") << false << "modifyFile2" << "name taken" << device << "name taken";
}

void TestToastText::failureNamesItsAction()
{
    QFETCH(bool, chinese);
    QFETCH(QString, command);
    QFETCH(QString, info);
    QFETCH(int, from);
    QFETCH(QString, expected);
    if (chinese)
        QCoreApplication::installTranslator(&m_chinese);
    else
        QCoreApplication::installTranslator(&m_english);
    const QString worded =
        ToastText::ofFailure(7444, info, ToastText::Answerer(from), CommandAction::shown(command.toStdString()));
    QCoreApplication::removeTranslator(&m_chinese);
    QCoreApplication::removeTranslator(&m_english);
    QCOMPARE(worded, expected);
}

// A reply's words made a sentence and joined to the client's own words in
// front of another sentence, as a share link's failed list says it: a
// Chinese sentence ends with the Chinese full stop, never a Latin one, even
// where its last word is Latin; an English one ends with a Latin stop.
void TestToastText::joinedSentenceEndsInItsLanguage_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("expected");
    const QString refresh = QStringLiteral("请点击“刷新”重试。");
    QTest::newRow("Chinese words, Chinese window") << true << QStringLiteral("服务繁忙，请稍后再试")
                                                   << QStringLiteral("服务繁忙，请稍后再试。") + refresh;
    QTest::newRow("Chinese words, padded") << true << QStringLiteral(" 链接已失效 ")
                                           << QStringLiteral("链接已失效。") + refresh;
    QTest::newRow("Chinese words ending in a digit") << true << QStringLiteral("错误码2150")
                                                     << QStringLiteral("错误码2150。") + refresh;
    QTest::newRow("Chinese words that end already") << true << QStringLiteral("服务繁忙！")
                                                    << QStringLiteral("服务繁忙！") + refresh;
    // The sentence's language, not its last letter's script, picks the stop.
    QTest::newRow("Chinese words ending in a Latin word") << true << QStringLiteral("设备忙，请检查USB")
                                                          << QStringLiteral("设备忙，请检查USB。") + refresh;
    QTest::newRow("Chinese words ending in a Latin name, English window")
        << false << QStringLiteral("无法打开 report") << QStringLiteral("无法打开 report。 Click Refresh to try again.");
    QTest::newRow("English words ending in a Chinese name") << false << QStringLiteral("cannot open 报告")
                                                            << QStringLiteral("Cannot open 报告. Click Refresh to try again.");
    QTest::newRow("Chinese words, English window") << false << QStringLiteral("服务繁忙，请稍后再试")
                                                   << QStringLiteral("服务繁忙，请稍后再试。 Click Refresh to try again.");
    QTest::newRow("English words, English window") << false << "service busy"
                                                   << "Service busy. Click Refresh to try again.";
    QTest::newRow("English words, Chinese window") << true << "service busy" << "Service busy." + refresh;
}

void TestToastText::joinedSentenceEndsInItsLanguage()
{
    QFETCH(bool, chinese);
    QFETCH(QString, words);
    QFETCH(QString, expected);
    QTranslator& catalogue = chinese ? m_chinese : m_english;
    QCoreApplication::installTranslator(&catalogue);
    const QString joined = QCoreApplication::translate("ExtlinkFileListModel", "%1 Click Refresh to try again.")
                               .arg(ToastText::sentence(words));
    QCoreApplication::removeTranslator(&catalogue);
    QCOMPARE(joined, expected);
}

QTEST_GUILESS_MAIN(TestToastText)
#include "tst_toasttext.moc"
