// The record base: type-checked reading of reply values, list writing, the result
// envelope, and malformed input.
#include "protocols/apibase.h"
#include "protocols/dirpathresp.h"
#include "protocols/getdirpathreq.h"
#include "protocols/getlatestresp.h"
#include "protocols/jsonreader.h"
#include "protocols/jsonwriter.h"
#include "protocols/logininforesp.h"

#include <QtTest/QtTest>

using sdk::cores::protocol::proto;

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row. A new check has to be declared among
// the private slots, or Qt Test does not find it. The malformed-text, id and envelope tests go
// through whole records, the others use JsonReader and JsonWriter directly.
class TestRecordBase : public QObject {
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void rootShapes_data();
    void rootShapes();
    void nestedFailureReachesRoot();
    void listEntriesFailAlone_data();
    void listEntriesFailAlone();
    void leftOutLinesAreBounded();
    void textParsing_data();
    void textParsing();
    void listsWriteNullWhenEmpty();
    void malformedText_data();
    void malformedText();
    void ids64RoundTrip_data();
    void ids64RoundTrip();
    void envelope();
};

// The kind column picks the reader method, and the result is held as text so that one column
// serves numbers, flags and strings. A missing or null key gives the default and succeeds, while a
// value of the wrong type gives the default and fails.
void TestRecordBase::conversions_data()
{
    QTest::addColumn<QString>("object"); // the value under "k"
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected"); // as text
    QTest::addColumn<bool>("ok");

    QTest::newRow("int") << R"({"k":5})" << "int" << "5" << true;
    QTest::newRow("int missing") << R"({})" << "int" << "0" << true;
    QTest::newRow("int null") << R"({"k":null})" << "int" << "0" << true;
    QTest::newRow("int from bool") << R"({"k":true})" << "int" << "1" << true;
    // Truncation is toward zero, so -3.9 gives -3 and not -4.
    QTest::newRow("int from float truncates") << R"({"k":-3.9})" << "int" << "-3" << true;
    QTest::newRow("int from text fails") << R"({"k":"5"})" << "int" << "0" << false;
    // 2147483648 is 2^31, one more than a 32-bit int holds. A plain cast would typically turn it
    // into a negative number, so the row wants 0 and a failed read.
    QTest::newRow("int beyond 32 bits fails") << R"({"k":2147483648})" << "int" << "0" << false;
    QTest::newRow("int from array fails") << R"({"k":[1]})" << "int" << "0" << false;
    QTest::newRow("int from huge float fails") << R"({"k":1e300})" << "int" << "0" << false;

    // 8589934593 is 2^33 + 1. Cut to 32 bits it would read as 1, so a narrowing step anywhere in
    // the reader shows up here.
    QTest::newRow("int64 beyond 2^32") << R"({"k":8589934593})" << "int64" << "8589934593" << true;
    QTest::newRow("int64 max") << R"({"k":9223372036854775807})" << "int64" << "9223372036854775807" << true;
    QTest::newRow("int64 negative") << R"({"k":-1})" << "int64" << "-1" << true;
    QTest::newRow("int64 min") << R"({"k":-9223372036854775808})" << "int64" << "-9223372036854775808" << true;
    // This is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one. A bare cast
    // would give -1 and look like a valid id.
    QTest::newRow("int64 beyond range fails") << R"({"k":18446744073709551615})" << "int64" << "0" << false;
    QTest::newRow("int64 2^63 fails") << R"({"k":9223372036854775808})" << "int64" << "0" << false;
    // One below the minimum. Held as a double it rounds to exactly -2^63, the valid minimum of the
    // row before the last two, so a range check made on the double alone cannot tell the two
    // apart.
    QTest::newRow("int64 below range fails") << R"({"k":-9223372036854775809})" << "int64" << "0" << false;
    QTest::newRow("int64 far below range fails") << R"({"k":-18446744073709551616})" << "int64" << "0" << false;
    QTest::newRow("int64 from text fails") << R"({"k":"8589934593"})" << "int64" << "0" << false;
    QTest::newRow("int64 from object fails") << R"({"k":{}})" << "int64" << "0" << false;

    QTest::newRow("bool") << R"({"k":true})" << "bool" << "1" << true;
    QTest::newRow("bool from number") << R"({"k":2})" << "bool" << "1" << true;
    QTest::newRow("bool from zero") << R"({"k":0})" << "bool" << "0" << true;
    QTest::newRow("bool from text fails") << R"({"k":"true"})" << "bool" << "0" << false;

    QTest::newRow("text") << R"({"k":"abc"})" << "text" << "abc" << true;
    QTest::newRow("text utf-8") << "{\"k\":\"\u56fe\u7247\"}" << "text" << "\u56fe\u7247" << true;
    QTest::newRow("text from integer") << R"({"k":8589934593})" << "text" << "8589934593" << true;
    QTest::newRow("text from bool") << R"({"k":false})" << "text" << "false" << true;
    QTest::newRow("text null") << R"({"k":null})" << "text" << "" << true;
    QTest::newRow("text from array fails") << R"({"k":["a"]})" << "text" << "" << false;
    QTest::newRow("text from object fails") << R"({"k":{"a":1}})" << "text" << "" << false;
}

void TestRecordBase::conversions()
{
    QFETCH(QString, object);
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QFETCH(bool, ok);
    Json::Value v;
    // The text must parse first, so that a false ok() below can only come from the conversion and
    // not from the parser.
    QVERIFY(proto::json_from_string(object.toStdString(), v));
    JsonReader in(v);
    QString actual;
    if (kind == "int")
        actual = QString::number(in.toInt("k"));
    else if (kind == "int64")
        actual = QString::number(in.toInt64("k"));
    else if (kind == "bool")
        actual = QString::number(in.toBool("k") ? 1 : 0);
    else
        actual = in.toQString("k");
    QCOMPARE(actual, expected);
    // The reader remembers a failure, so ok() says something about a key only after that key has
    // been read. Here it is asked last.
    QCOMPARE(in.ok(), ok);
}

void TestRecordBase::rootShapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("a");
    QTest::addColumn<bool>("ok");
    QTest::newRow("object") << R"({"a":1})" << 1 << true;
    QTest::newRow("empty object") << R"({})" << 0 << true;
    QTest::newRow("null reads as no keys") << R"(null)" << 0 << true;
    // The array does hold an object with "a" equal to 1, yet the row expects 0 and a failure: the
    // reader does not look inside a root of the wrong type.
    QTest::newRow("array") << R"([{"a":1}])" << 0 << false;
    QTest::newRow("text") << R"("x")" << 0 << false;
    QTest::newRow("number") << R"(7)" << 0 << false;
}

void TestRecordBase::rootShapes()
{
    QFETCH(QString, text);
    QFETCH(int, a);
    QFETCH(bool, ok);
    Json::Value v;
    QVERIFY(proto::json_from_string(text.toStdString(), v));
    JsonReader in(v);
    QCOMPARE(in.toInt("a"), a);
    QCOMPARE(in.ok(), ok);
}

// A reader obtained from object() reports its failures to the reader it came from, so a caller can
// read a whole tree and ask ok() once at the root. The second block uses a new reader because the
// first one has already failed.
void TestRecordBase::nestedFailureReachesRoot()
{
    Json::Value v;
    QVERIFY(proto::json_from_string(R"({"o":{"x":"no"}})", v));
    {
        JsonReader in(v);
        JsonReader o = in.object("o");
        QCOMPARE(o.toInt("x"), 0);
        QVERIFY(!in.ok());
    }
    {
        // A missing or null object reads every inner key as missing, and succeeds.
        JsonReader in(v);
        QCOMPARE(in.object("absent").toText("x"), std::string());
        QCOMPARE(in.arraySize("absent"), 0u);
        QVERIFY(in.ok());
    }
}

// An empty "logged" means that the row expects no warning. Entry numbers in the log count from 0,
// so "entry 1" is the second element.
void TestRecordBase::listEntriesFailAlone_data()
{
    QTest::addColumn<QString>("list");       // the array under "list"
    QTest::addColumn<QList<int>>("kept");     // "y" of the entries kept
    QTest::addColumn<QString>("logged");     // what the log line of the first entry left out says

    QTest::newRow("all readable") << R"([{"y":1},{"y":2}])" << QList<int>{1, 2} << "";
    QTest::newRow("a field of the wrong type") << R"([{"y":1},{"y":[]},{"y":3}])" << QList<int>{1, 3}
                                               << "entry 1 of \"list\" left out: \"y\" does not read";
    // The "y" of entry 0 is readable, but its "o" is an array. One failed field, even a nested
    // one, drops the whole entry.
    QTest::newRow("a nested object of the wrong type") << R"([{"y":1,"o":[]},{"y":2}])" << QList<int>{2}
                                                       << "entry 0 of \"list\" left out: \"o\" does not read";
    // A null entry is left out like 7 and "s", unlike a null root, which reads as an object
    // without keys. Entries 0, 2 and 3 go, and only the line for entry 0 is checked.
    QTest::newRow("entries that are not objects") << R"([7,{"y":2},"s",null])" << QList<int>{2}
                                                  << "entry 0 of \"list\" left out: not an object";
    QTest::newRow("none readable") << R"([{"y":"1"}])" << QList<int>{}
                                   << "entry 0 of \"list\" left out: \"y\" does not read";
}

// An entry that does not read is left out with a log line; the others are
// kept and the read as a whole succeeds.
void TestRecordBase::listEntriesFailAlone()
{
    QFETCH(QString, list);
    QFETCH(QList<int>, kept);
    QFETCH(QString, logged);
    Json::Value v;
    QVERIFY(proto::json_from_string(QStringLiteral(R"({"list":%1,"other":5})").arg(list).toStdString(), v));
    // Qt Test fails a test whose ignored message never arrives, so the expectation is set only for
    // rows that should log, and before the read that logs. The text is escaped because it is
    // matched as a regular expression.
    if (!logged.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
    JsonReader in(v);
    QList<int> ys;
    // The callback's value is kept only if its entry read without failure. The call to object("o")
    // is there for the type check alone, and its result is dropped.
    in.readEach("list", ys, [](JsonReader& e) {
        e.object("o");
        return e.toInt("y");
    });
    QCOMPARE(ys, kept);
    QCOMPARE(in.toInt("other"), 5);
    QVERIFY(in.ok());

    // A list of plain values is one field: an element that does not convert
    // fails the read, and fails an entry that holds it.
    QVERIFY(proto::json_from_string(R"({"ids":[1,"2",3],"groups":[{"ids":[1,{}]},{"ids":[2]}]})", v));
    JsonReader ids(v);
    QList<qint64> out;
    ids.readList("ids", out);
    // The elements that convert are still delivered although the read fails, so a caller must
    // check ok() and not the list's length. The outer parentheses keep the comma in the braces
    // from splitting the macro's arguments.
    QCOMPARE(out, (QList<qint64>{1, 3}));
    QVERIFY(!ids.ok());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("entry 0 of \"groups\" left out: \"ids\" does not read"));
    JsonReader groups(v);
    QList<QList<qint64>> groupIds;
    groups.readEach("groups", groupIds, [](JsonReader& e) {
        QList<qint64> one;
        e.readList("ids", one);
        return one;
    });
    QCOMPARE(groupIds, (QList<QList<qint64>>{{2}}));
    QVERIFY(groups.ok());
}

namespace {
// A Qt message handler is a plain function without a context pointer, so the lines it gathers have
// to go to a variable outside the test.
QStringList g_lines;
void collectLine(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_lines << text;
}
} // namespace

// A list of a great many odd entries costs a few log lines, not one per entry.
void TestRecordBase::leftOutLinesAreBounded()
{
    Json::Value v;
    v["list"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < 1000; ++i)
        v["list"].append(i);
    g_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectLine);
    JsonReader in(v);
    QList<int> out;
    in.readEach("list", out, [](JsonReader& e) { return e.toInt("y"); });
    // The old handler goes back before the first check, because a failing check returns from the
    // function at once and would leave the collecting handler installed for later tests.
    qInstallMessageHandler(previous);
    QVERIFY(out.isEmpty());
    QVERIFY(in.ok());
    // A thousand unreadable entries give four lines, the last being the total. This check also
    // guards last() below, which must not be called on an empty list.
    QCOMPARE(g_lines.size(), 4);
    QVERIFY2(g_lines.last().contains("1000 entries of \"list\" left out"), qPrintable(g_lines.last()));
}

// "leading" takes the number at the start of the text and ignores what follows, while "whole"
// wants nothing but the number. For "3.1.0" they give 3 and 0, and for "  42" they give 42 and 0.
void TestRecordBase::textParsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("leading");
    QTest::addColumn<int>("whole");
    QTest::newRow("digits") << "31320" << 31320 << 31320;
    QTest::newRow("trailing text") << "3.1.0" << 3 << 0;
    QTest::newRow("leading blanks") << "  42" << 42 << 0;
    QTest::newRow("signs") << "-7" << -7 << -7;
    QTest::newRow("plus") << "+7" << 7 << 7;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("sign only") << "-" << 0 << 0;
    QTest::newRow("letters first") << "a1" << 0 << 0;
    QTest::newRow("int max") << "2147483647" << 2147483647 << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
    // spelled as a negated int literal.
    QTest::newRow("int min") << "-2147483648" << int(-2147483647 - 1) << int(-2147483647 - 1);
    QTest::newRow("beyond int") << "2147483648" << 0 << 0;
    // Four hundred nines exceed even the range of a double, so parsing through a wider type does
    // not help. The result is 0, neither clamped nor wrapped.
    QTest::newRow("very long") << QString(400, QLatin1Char('9')) << 0 << 0;
}

// Neither parser reports a failure: 0 stands both for the text "0" and for text that does not
// parse, and callers cannot tell them apart.
void TestRecordBase::textParsing()
{
    QFETCH(QString, text);
    QFETCH(int, leading);
    QFETCH(int, whole);
    QCOMPARE(JsonReader::leadingInt(text.toStdString()), leading);
    QCOMPARE(JsonReader::wholeInt(text.toStdString()), whole);
}

void TestRecordBase::listsWriteNullWhenEmpty()
{
    QVERIFY(JsonWriter::list(QStringList()).isNull());
    QVERIFY(JsonWriter::list(QList<qint64>()).isNull());
    const Json::Value ids = JsonWriter::list(QList<qint64> { 8589934593LL, -1 });
    QVERIFY(ids.isArray());
    QCOMPARE(ids.size(), 2u);
    QCOMPARE(ids[0].asInt64(), 8589934593LL);
    const Json::Value names = JsonWriter::list(QStringList { QString::fromUtf8(u8"\u00e9") });
    QCOMPARE(names[0].asString(), std::string(u8"\u00e9"));
}

void TestRecordBase::malformedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("open brace") << QByteArray("{");
    QTest::newRow("open array") << QByteArray("[1,2");
    QTest::newRow("missing value") << QByteArray(R"({"a":})");
    QTest::newRow("bad literal") << QByteArray("nul");
    QTest::newRow("trailing garbage") << QByteArray("{} x");
    // The length is passed because the constructor would otherwise stop at the NUL and keep 5
    // characters. With 7 the NUL and the closing brace stay in.
    QTest::newRow("embedded NUL") << QByteArray("{\"a\":\0}", 7);
    QTest::newRow("deep nesting") << QByteArray(5000, '[');
}

// Text that is not JSON gives a failed read and leaves the record's defaults.
void TestRecordBase::malformedText()
{
    QFETCH(QByteArray, text);
    DirPathResp r;
    QVERIFY(!r.from(text.toStdString()));
    QVERIFY(r.list.isEmpty());
    QCOMPARE(r.fileNum, 0);
    GetLatestResp l;
    QVERIFY(!l.from(text.toStdString()));
    QCOMPARE(l.version_code, 0);
}

void TestRecordBase::ids64RoundTrip_data()
{
    QTest::addColumn<qint64>("id");
    QTest::newRow("2^31") << qint64(2147483648LL);
    // The low 32 bits of this id are just 5, so an id cut to 32 bits would come back as 5.
    QTest::newRow("2^40 + 5") << qint64(1099511627781LL);
    QTest::newRow("int64 max") << qint64(9223372036854775807LL);
    QTest::newRow("negative") << qint64(-5);
}

// A 64-bit id goes out in a request and comes back in a reply unchanged, never
// cut and never turned into text.
void TestRecordBase::ids64RoundTrip()
{
    QFETCH(qint64, id);
    // The id is passed twice, as second and fourth argument, and is looked for below under
    // "fileId" and "offset".
    GetDirPathReq req("S1", id, 0, id, 60, false, 0, false);
    Json::Value sent;
    QVERIFY(proto::json_from_string(req.to_string(), sent));
    QVERIFY(sent["fileId"].isIntegral() && !sent["fileId"].isString());
    QCOMPARE(sent["fileId"].asInt64(), id);
    QCOMPARE(sent["offset"].asInt64(), id);

    GetDirPathReq back;
    QVERIFY(back.from_json(sent));
    QCOMPARE(back.fileId, id);

    Json::Value reply;
    Json::Value entry;
    // The cast matters because qint64 and Json::Int64 can be different 64-bit types on some
    // platforms, which leaves the choice of a Json::Value constructor ambiguous.
    entry["id"] = Json::Int64(id);
    entry["labelId"] = Json::Int64(id);
    entry["fileLen"] = Json::Int64(id);
    reply["listPath"].append(entry);
    reply["fileNum"] = Json::Int64(id);
    DirPathResp resp;
    QVERIFY(resp.from(proto::json_to_string(reply)));
    QCOMPARE(resp.fileNum, id);
    QCOMPARE(resp.list.size(), 1);
    QCOMPARE(resp.list.first().id, id);
    QCOMPARE(resp.list.first().labelId, id);
    QCOMPARE(resp.list.first().fileLen, id);
}

// Failed() judges the code, while the return value of from() says only whether the data could be
// read. A new record has code 0 and counts as failed until a successful code is set.
void TestRecordBase::envelope()
{
    APIBase fresh;
    QCOMPARE(fresh.code, 0);
    QVERIFY(fresh.Failed());
    QCOMPARE(fresh.shareKind, 0);

    APIBase failed(-1, "Network Error");
    QVERIFY(failed.Failed() && !failed.Success());
    QCOMPARE(failed.message, std::string("Network Error"));

    // A reply that fails but still carries data is read; the share stamp stays.
    LoginInfoResp r(20001, "denied");
    // Set before from() to show that reading data does not clear it. The text read below carries
    // no code either, so 20001 stays and the reply remains a failed one.
    r.setShare(1, "share-1", "code-1");
    QVERIFY(r.from(R"({"user":{"accessId":"acc"}})"));
    QVERIFY(r.Failed());
    QCOMPARE(r.user.accessId, QStringLiteral("acc"));
    QCOMPARE(r.shareKind, 1);
    QCOMPARE(r.shareId, std::string("share-1"));
    QCOMPARE(r.shareCode, std::string("code-1"));

    // An untouched request body is the text of an untouched value.
    APIBase empty;
    QCOMPARE(empty.to_string(), proto::json_to_string(Json::Value()));
}

// Runs the tests with a QCoreApplication, without a display. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecordBase)
#include "tst_recordbase.moc"
