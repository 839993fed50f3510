// A list's placeholder that the client words itself follows a switch of the
// language at once, as QML's own texts do; one that passes a device's words
// on stays as the device wrote it. A failure's reason kept by a row is worded
// in the language of the moment it is read, its arguments as they were given.

#include "manager/downloadfailure.h"
#include "manager/failurereason.h"
#include "models/file/basemodel.h"
#include "storages/zandorilupload.h"
#include "utils/languageswitch.h"
#include "zrresources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

#include <cerrno>

namespace {

// A list with no rows of its own: only its placeholder.
class Placeholder : public BaseModel {
public:
    using BaseModel::BaseModel;
    int rowCount(const QModelIndex& = QModelIndex()) const override { return 0; }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }

    void clientWords()
    {
        setDefaultState(DS_Empty, [] { return QCoreApplication::translate("TSFinishFileModel", "No Data"); });
    }
    void deviceWords() { setDefaultState(DS_Error, QStringLiteral("no such folder")); }
};

} // namespace

class TestRetranslation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void placeholderFollowsTheLanguage_data();
    void placeholderFollowsTheLanguage();
    void keptReasonReadsInTheLanguageNow_data();
    void keptReasonReadsInTheLanguageNow();

private:
    QTranslator m_chinese;
};

void TestRetranslation::initTestCase()
{
    zrInitResources();
    QVERIFY(m_chinese.load(QStringLiteral(":/i18n/zandoril_ui_zh_CN")));
}

void TestRetranslation::cleanup()
{
    QCoreApplication::removeTranslator(&m_chinese);
}

void TestRetranslation::placeholderFollowsTheLanguage_data()
{
    QTest::addColumn<bool>("clientWords");
    QTest::addColumn<QVariantList>("after"); // the state and words sent on the switch; empty: none sent
    QTest::newRow("the client's words") << true << QVariantList{1, QStringLiteral("\u6682\u65e0\u6570\u636e")};
    QTest::newRow("a device's words") << false << QVariantList();
}

void TestRetranslation::placeholderFollowsTheLanguage()
{
    QFETCH(bool, clientWords);
    QFETCH(QVariantList, after);
    Placeholder list;
    QSignalSpy shown(&list, &BaseModel::sg_DefaultStateChange);
    if (clientWords)
        list.clientWords();
    else
        list.deviceWords();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().at(1).toString(), clientWords ? QStringLiteral("No Data") : QStringLiteral("no such folder"));

    QCoreApplication::installTranslator(&m_chinese);
    LanguageSwitch::announce();
    QCOMPARE(shown.size(), after.isEmpty() ? 1 : 2);
    if (!after.isEmpty())
        QCOMPARE(shown.last(), after);

    // A placeholder the device worded since is not worded again.
    list.deviceWords();
    LanguageSwitch::announce();
    QCOMPARE(shown.last().at(1).toString(), QStringLiteral("no such folder"));
    QCOMPARE(shown.size(), after.isEmpty() ? 2 : 3);
}

void TestRetranslation::keptReasonReadsInTheLanguageNow_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    // A folder's name that looks like a placeholder stays a name; the reason
    // inside the reason is worded with it.
    QTest::newRow("a reason with arguments, one a reason")
        << DownloadFailure::notSaved(QStringLiteral("/home/u/100%1 done"), EACCES)
        << QStringLiteral("The file could not be saved in \"/home/u/100%1 done\": permission denied. Check that "
                          "the folder may be written to.")
        << QStringLiteral("\u65e0\u6cd5\u5c06\u6587\u4ef6\u4fdd\u5b58\u5230\u201c/home/u/100%1 done\u201d"
                          "\uff1a\u6ca1\u6709\u6743\u9650\u3002\u8bf7\u786e\u8ba4\u8be5\u6587\u4ef6\u5939"
                          "\u53ef\u5199\u5165\u3002");
    // Kept as the source text by the upload's own wording.
    QTest::newRow("an upload's reason") << QStringLiteral("Capacity is full") << QStringLiteral("Capacity is full")
                                        << QStringLiteral("\u5b58\u50a8\u7a7a\u95f4\u5df2\u6ee1");
    // An upload whose connection broke off says so, and what to do, as a
    // download does.
    QTest::newRow("an upload cut off") << ZandorilUpload::errorText(-1)
                                       << QStringLiteral("The connection to the device broke off. Check the network, "
                                                         "then start the upload again.")
                                       << QStringLiteral("\u4e0e\u8bbe\u5907\u7684\u8fde\u63a5\u5df2\u4e2d\u65ad\u3002"
                                                         "\u8bf7\u68c0\u67e5\u7f51\u7edc\uff0c\u7136\u540e\u91cd\u65b0"
                                                         "\u5f00\u59cb\u4e0a\u4f20\u3002");
    // Words stored by an older version, or a device's, as they stand.
    const QString older = QStringLiteral("\u4e0e\u8bbe\u5907\u7684\u8fde\u63a5\u5df2\u4e2d\u65ad\u3002");
    QTest::newRow("words stored by an older version") << older << older << older;
    QTest::newRow("not a reason, though it looks like one")
        << QStringLiteral("[\"reason\"") << QStringLiteral("[\"reason\"") << QStringLiteral("[\"reason\"");
}

void TestRetranslation::keptReasonReadsInTheLanguageNow()
{
    QFETCH(QString, kept);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    QCOMPARE(FailureReason::shown(kept), english);
    QCoreApplication::installTranslator(&m_chinese);
    QCOMPARE(FailureReason::shown(kept), chinese);
    QCoreApplication::removeTranslator(&m_chinese);
    QCOMPARE(FailureReason::shown(kept), english);
}

QTEST_MAIN(TestRetranslation)
#include "tst_retranslation.moc"
