// The new-feature marks: defaults, the stored text read back, texts from
// before a mark existed, broken texts, and clearing a mark.

#include "models/file/newtipsmodel.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

namespace {

// Builds text in the stored form, Base64 over JSON. Base64 is plain ASCII, so the conversion from
// Latin-1 loses nothing.
QString stored(const QByteArray& json) { return QString::fromLatin1(json.toBase64()); }

// Global because Qt's message handler is a plain function pointer and cannot carry any state of
// its own.
QStringList g_log;
void collect(QtMsgType, const QMessageLogContext&, const QString& message) { g_log << message; }

// The complete map a model must return. Untouched defaults are false, false, true, true in the
// order of the parameters.
QVariantMap flags(bool home, bool device, bool welcome, bool deviceLink)
{
    return QVariantMap{{"wMenuHome", home}, {"wMenuDevice", device}, {"wMenuExtlink", welcome},
                       {"dsMenuExtlink", deviceLink}};
}

} // namespace

class TestNewTips : public QObject {
    Q_OBJECT

private slots:
    void readsStoredText_data();
    void readsStoredText();
    void clearedMarkSurvivesARestart();
    void idsWithoutMarkChangeNothing();
};

// A missing key keeps its default, a value of the wrong type reads as false, and a text that
// cannot be read leaves all defaults.
void TestNewTips::readsStoredText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("first run") << QString() << true << flags(false, false, true, true);
    QTest::newRow("empty object") << stored("{}") << true << flags(false, false, true, true);
    QTest::newRow("older text without the device mark")
        << stored(R"({"wMenuExtlink": false, "wMenuHome": true})") << true << flags(true, false, false, true);
    // The number 1 turns the device link mark off although its default is true, which tells "read
    // as false" from "left at the default".
    QTest::newRow("wrong types read as false")
        << stored(R"({"wMenuHome": "yes", "dsMenuExtlink": 1})") << true << flags(false, false, true, false);
    QTest::newRow("not JSON") << stored("{broken") << false << flags(false, false, true, true);
    // The decoder skips characters outside the Base64 alphabet, so nothing is left of this text.
    // It must still fail, unlike the empty text of a first run.
    QTest::newRow("not Base64 of JSON") << QStringLiteral("%%%") << false << flags(false, false, true, true);
}

void TestNewTips::readsStoredText()
{
    QFETCH(QString, text);
    QFETCH(bool, parsed);
    QFETCH(QVariantMap, expected);
    NewTipsModel tips;
    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    const bool result = tips.fromJsonString(text);
    // Restored before the first comparison, since a failing QCOMPARE returns at once and would
    // leave the collector installed.
    qInstallMessageHandler(previous);
    QCOMPARE(result, parsed);
    // Only a text that cannot be read is logged as an error.
    QCOMPARE(!g_log.filter("error").isEmpty(), !parsed);
    QCOMPARE(tips.toJsonValue(), expected);
    QCOMPARE(tips.newTip(), NewTipsModel::None);
}

// The second model stands for the next start: it shares only the stored text with the first.
void TestNewTips::clearedMarkSurvivesARestart()
{
    NewTipsModel first;
    first.setColumValue(NewTipsModel::DeviceSubMenuExtlink, false);
    const QString text = first.toJsonString();
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromBase64(text.toLatin1()));
    QVERIFY(doc.isObject());
    // All four marks are written, not just the changed one.
    QCOMPARE(doc.object().size(), 4);

    NewTipsModel next;
    QVERIFY(next.fromJsonString(text));
    QCOMPARE(next.toJsonValue(), flags(false, false, true, false));
}

void TestNewTips::idsWithoutMarkChangeNothing()
{
    NewTipsModel tips;
    const QString before = tips.toJsonString();
    for (int id : {int(NewTipsModel::None), int(NewTipsModel::DeviceMenuQuorvella), int(NewTipsModel::DeviceMenuTransfer), 42})
        tips.setColumValue(id, false);
    // Comparing the stored text covers every mark at once.
    QCOMPARE(tips.toJsonString(), before);
}

QTEST_MAIN(TestNewTips)
#include "tst_newtips.moc"
