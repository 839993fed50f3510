// A list's placeholder that the client words itself follows a switch of the
// language at once, as QML's own texts do; one that passes a device's words
// on stays as the device wrote it.

#include "models/file/basemodel.h"
#include "utils/languageswitch.h"
#include "zrresources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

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

QTEST_MAIN(TestRetranslation)
#include "tst_retranslation.moc"
