#include "clientenv.h"
#include "devicesimfixture.h"
#include "plantedfifo.h"
#include "swappedname.h"

#include "utils/secretmask.h"
#include "utils/secretvalues.h"
#include "utils/logcategories.h"
#include "utils/loghandler.h"
#include "utils/utils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>

#include <json/writer.h>

#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {
// A text as jsoncpp writes it (other scripts as "\u" escapes), in quotes.
QString jsoncppText(const QString& text)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return QString::fromStdString(Json::writeString(builder, Json::Value(text.toStdString())));
}

const QRegularExpression kRecord(
    "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (Debug|Info |Warn |Crit |Fatal):\\((.*):(\\d+), (.*)\\)- (.*)$",
    QRegularExpression::DotMatchesEverythingOption);

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The records of a log file: each starts with two line feeds and ends with one.
QList<QByteArray> records(const QByteArray& text)
{
    QList<QByteArray> out;
    int pos = 0;
    while (pos < text.size()) {
        if (!text.mid(pos).startsWith("\n\n"))
            return {QByteArray("<broken at ") + QByteArray::number(pos) + ">"};
        const int end = text.indexOf('\n', pos + 2);
        if (end < 0)
            return {QByteArray("<unterminated>")};
        out.append(text.mid(pos + 2, end - pos - 2));
        pos = end + 1;
    }
    return out;
}

// The text part of the record the log writes for a message.
QString recordText(const QString& message)
{
    const QMessageLogContext context("a.cpp", 1, "f", nullptr);
    const QByteArray record = LogHandler::formatRecord(QtWarningMsg, context, message);
    const QByteArray head("Warn :(a.cpp:1, f)- ");
    const int at = record.indexOf(head);
    return at < 0 || !record.endsWith('\n') ? QStringLiteral("<no record>")
                                            : QString::fromUtf8(record.mid(at + head.size()).chopped(1));
}

using CategoryFn = const QLoggingCategory& (*)();
const struct {
    CategoryFn category;
    const char* name;
} kCategories[] = {
    {lcApp, "zandoril.app"},           {lcSingleApp, "zandoril.singleapp"}, {lcConfig, "zandoril.config"},
    {lcNet, "zandoril.net"},           {lcProtocol, "zandoril.protocol"},   {lcDb, "zandoril.db"},
    {lcTransfer, "zandoril.transfer"}, {lcAccount, "zandoril.account"},     {lcDevice, "zandoril.device"},
    {lcThumb, "zandoril.thumb"},       {lcMedia, "zandoril.media"},         {lcImage, "zandoril.image"},
    {lcUi, "zandoril.ui"},             {lcUpgrade, "zandoril.upgrade"},     {lcCrashDump, "zandoril.crashdump"},
    {lcUtils, "zandoril.utils"},
};
} // namespace

class TstLogs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QDateTime m_clock;

    QString logDir() const { return m_dir->path() + "/logs"; }
    static int modeOf(const QString& path)
    {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }
    QStringList logFiles() const { return QDir(logDir()).entryList(QDir::Files, QDir::Name); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        qputenv("ZR_DATA_DIR", m_dir->path().toUtf8());
        m_clock = QDateTime(QDate::currentDate(), QTime(10, 0, 0));
        LogHandler::setClock([this] { return m_clock; });
        LogHandler::setMaxFileSize(LogHandler::kMaxFileSize);
    }
    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        QLoggingCategory::setFilterRules(QString());
        LogHandler::closeLog();
        LogHandler::setClock({});
        LogHandler::setMaxFileSize(LogHandler::kMaxFileSize);
        m_dir.reset();
    }

    void recordFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("debug") << int(QtDebugMsg) << QByteArray("/src/storages/zandorilsdk.cpp") << 42
                               << QByteArray("void ZandorilSdk::setLanguage(QString)") << "ZandorilSdk::x - y"
                               << QByteArray("Debug:(zandorilsdk.cpp:42, void ZandorilSdk::setLanguage(QString))- "
                                             "ZandorilSdk::x - y");
        QTest::newRow("info") << int(QtInfoMsg) << QByteArray("a.cpp") << 1 << QByteArray("f") << "i"
                              << QByteArray("Info :(a.cpp:1, f)- i");
        QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("a.cpp") << 2 << QByteArray("f") << "w"
                                 << QByteArray("Warn :(a.cpp:2, f)- w");
        QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("a.cpp") << 3 << QByteArray("f") << "c"
                                  << QByteArray("Crit :(a.cpp:3, f)- c");
        QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("a.cpp") << 4 << QByteArray("f") << "x"
                               << QByteArray("Fatal:(a.cpp:4, f)- x");
        QTest::newRow("no source") << int(QtDebugMsg) << QByteArray() << 0 << QByteArray() << "bare"
                                   << QByteArray("Debug:(unknow:0, )- bare");
        QTest::newRow("non-ascii") << int(QtWarningMsg) << QByteArray("b.cpp") << 7 << QByteArray("g")
                                   << QString::fromUtf8("图片 é") << QByteArray("Warn :(b.cpp:7, g)- \xe5\x9b\xbe\xe7\x89\x87 \xc3\xa9");
    }
    void recordFormat()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QByteArray, function);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), line,
                                         function.isEmpty() ? nullptr : function.constData(), nullptr);
        const QByteArray record = LogHandler::formatRecord(QtMsgType(type), context, text);
        QVERIFY(record.startsWith("\n\n"));
        QVERIFY(record.endsWith("\n"));
        const QByteArray body = record.mid(2, record.size() - 3);
        QVERIFY2(kRecord.match(QString::fromUtf8(body)).hasMatch(), body.constData());
        QCOMPARE(body.mid(24), expected);
    }

    // What the log writes of a message: a secret's value is masked in every
    // form a line may hold it, and ordinary words stay as they are.
    void masksSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString weibo = QStringLiteral("http://service.weibo.com/share/share.php?url=");
        QTest::newRow("Qt's browser warning, link nested in a query")
            << "Unable to detect a web browser to launch '" + weibo
                   + "https%3A%2F%2Fs.example%2Fshare%3FshareId%3Ds-1%26code%3Dk7Q2&title=Report'"
            << "Unable to detect a web browser to launch 'http://service.weibo.com/share/share.php?***'";
        QTest::newRow("link shared to a site, its code under a label")
            << "launch '" + weibo + "Report%0Ahttps://s.example/share?shareId=s-1%0ACode:%0Ak7Q2&title=R' now"
            << "launch 'http://service.weibo.com/share/share.php?***' now";
        QTest::newRow("as Qt words it, blanks decoded")
            << "launch 'http://service.weibo.com/share/share.php?url=Report link%0Ahttps%3A%2F%2Fs.example%2Fshare"
               "%3FshareId%3Ds-1%0ACode%3A%0Ak7Q2&title=Share link -&pic=x' and 'https://connect.qq.com/w?url="
               "https%3A%2F%2Fs.example%2Fshare%3FshareId%3Ds-1%26code%3Dk7Q2&title=Report link&pics=y'"
            << "launch 'http://service.weibo.com/share/share.php?***' and 'https://connect.qq.com/w?***'";
        QTest::newRow("the same in Chinese")
            << "launch '" + weibo + "https://s.example/share?shareId=s-1%0A%E6%8F%90%E5%8F%96%E7%A0%81%EF%BC%9A%0Ak7Q2'"
            << "launch 'http://service.weibo.com/share/share.php?***'";
        QTest::newRow("the app's own link keeps its share id")
            << "open quorvella://s.example/share?shareId=s-1&code=k7Q2 and https://s.example/x?a=1"
            << "open quorvella://s.example/share?shareId=s-1&code=*** and https://s.example/x?a=1";
        // Its own key encoded, or in another case: still the link's own query.
        QTest::newRow("the app's own link, its share id's key encoded")
            << "open https://s.example/share?sh%61reID=s-1&code=k7Q2 now"
            << "open https://s.example/share?sh%61reID=s-1&code=*** now";
        QTest::newRow("link nested in a query that ends with empty items")
            << "launch '" + weibo + "https%3A%2F%2Fs.example%2Fshare%3FshareId%3Ds-1%0ACode%3A%0Ak7Q2&&' now"
            << "launch 'http://service.weibo.com/share/share.php?***' now";
        QTest::newRow("encoded twice") << "a?u=x%253FshareId%253Ds%2526code%253Dk7Q2%2526t%253D1"
                                       << "a?u=x%253FshareId%253Ds%2526code%253D***%2526t%253D1";
        QTest::newRow("encoded key") << "x?%63%6F%64%65=k7Q2&y=1" << "x?%63%6F%64%65=***&y=1";
        QTest::newRow("plain query") << "open https://s.example/share?shareId=s-1&code=k7Q2#top"
                                     << "open https://s.example/share?shareId=s-1&code=***#top";
        QTest::newRow("value with encoded bytes") << "code=a%2Bb%41 next" << "code=*** next";
        QTest::newRow("several keys") << "pwd=1234; token = abc, cookie=zr_session%3Dq"
                                      << "pwd=***; token = ***, cookie=***";
        QTest::newRow("capitals") << "extractedCode=k7Q2 ShareCode%3Dk7Q2" << "extractedCode=*** ShareCode%3D***";
        QTest::newRow("JSON text values") << "{\"code\":\"k7Q2\",\"deviceToken\": \"t-1\",\"name\":\"a\"}"
                                          << "{\"code\":\"***\",\"deviceToken\": \"***\",\"name\":\"a\"}";
        QTest::newRow("JSON result code kept") << "{\"code\":1,\"info\":\"ok\",\"password\":123456}"
                                               << "{\"code\":1,\"info\":\"ok\",\"password\":***}";
        QTest::newRow("JSON escaped quote") << "{\"pwd\":\"a\\\"b\",\"x\":1}" << "{\"pwd\":\"***\",\"x\":1}";
        QTest::newRow("ordinary words") << "the code path: 3 codes, QR code shown, code 2202, barcode=12, decode=1"
                                        << "the code path: 3 codes, QR code shown, code 2202, barcode=12, decode=1";
        QTest::newRow("longer keys are their own") << "codetoken=x codeparam=y" << "codetoken=*** codeparam=***";
        QTest::newRow("percent alone") << "100% done, 50%" << "100% done, 50%";
        QTest::newRow("masked body") << "body {\"code\":\"***\"}" << "body {\"code\":\"***\"}";
        QTest::newRow("no value") << "code= ;token=" << "code= ;token=";
        // What qDebug writes of a key and a QString, and its quoted forms.
        QTest::newRow("qDebug's blank and quotes") << "password= \"S3cr\" next" << "password= \"***\" next";
        QTest::newRow("double quotes") << "password=\"S3cr\"" << "password=\"***\"";
        QTest::newRow("single quotes") << "password='S3cr' next" << "password='***' next";
        QTest::newRow("quoted value with a quote inside") << "password=\"S3\\\"cr\" x=1" << "password=\"***\" x=1";
        QTest::newRow("JSON quoted again by qDebug")
            << "body \"{\\\"password\\\":\\\"S3cr\\\",\\\"code\\\":1}\""
            << "body \"{\\\"password\\\":\\\"***\\\",\\\"code\\\":1}\"";
        QTest::newRow("key with a \\u escape") << "{\"pass\\u0077ord\":\"S3cr\"}" << "{\"pass\\u0077ord\":\"***\"}";
        QTest::newRow("\\u escapes quoted again")
            << "\"{\\\"\\\\u0070assword\\\":\\\"S3cr\\\"}\""
            << "\"{\\\"\\\\u0070assword\\\":\\\"***\\\"}\"";
        QTest::newRow("key: value") << "password: S3cr, next" << "password: ***, next";
        QTest::newRow("key: quoted value") << "ZandorilTab::x token: \"S3cr\" code: 2150"
                                           << "ZandorilTab::x token: \"***\" code: 2150";
        QTest::newRow("bearer header") << "Authorization: Bearer S3cr" << "Authorization: Bearer ***";
        QTest::newRow("device token header") << "X-Zr-Device-Token: S3cr" << "X-Zr-Device-Token: ***";
        QTest::newRow("cookie headers") << "Cookie: zr_session=S3cr; Path=/ X-Zr-Cookie: S3cr"
                                        << "Cookie: ***; Path=/ X-Zr-Cookie: ***";
        QTest::newRow("keys in other spellings")
            << "access_token=S3cr accessToken=S3cr ACCESS-TOKEN=S3cr share_code=S3cr shareCode=S3cr"
            << "access_token=*** accessToken=*** ACCESS-TOKEN=*** share_code=*** shareCode=***";
        QTest::newRow("JSON keys in other spellings")
            << "{\"share_code\":\"S3cr\",\"access_token\":\"S3cr\",\"safetyBoxPwd\":\"S3cr\"}"
            << "{\"share_code\":\"***\",\"access_token\":\"***\",\"safetyBoxPwd\":\"***\"}";
        QTest::newRow("encoded quotes") << "%22password%22%3A%22S3cr%22 password%3D%22S3cr%22"
                                        << "%22password%22%3A%22***%22 password%3D%22***%22";
        QTest::newRow("encoded blanks") << "password%20=%20S3cr&x=1" << "password%20=%20***&x=1";
        QTest::newRow("form blanks") << "password+=+S3cr&x=1" << "password+=+***&x=1";
        QTest::newRow("full-width sign") << QString::fromUtf8("password\xef\xbc\x9dS3cr x token\xef\xbc\x9a S3cr")
                                         << QString::fromUtf8("password\xef\xbc\x9d*** x token\xef\xbc\x9a ***");
        QTest::newRow("encoded full-width sign") << "password%EF%BC%9DS3cr&x=1" << "password%EF%BC%9D***&x=1";
        QTest::newRow("entities") << "password&#61;S3cr password&#x3D;S3cr &quot;pwd&quot;:&quot;S3cr&quot;"
                                  << "password&#61;*** password&#x3D;*** &quot;pwd&quot;:&quot;***&quot;";
        QTest::newRow("entity encoded twice") << "password&amp;#61;S3cr&amp;x=1" << "password&amp;#61;***&amp;x=1";
        QTest::newRow("invalid byte in the key") << QString::fromUtf8("pass\xffword=S3cr password\xff=S3cr")
                                                 << QString::fromUtf8("pass\xffword=*** password\xff=***");
        QTest::newRow("invalid byte as qDebug shows it") << "pass\\xFFword=S3cr" << "pass\\xFFword=***";
        QTest::newRow("other keys stay readable")
            << "passwordLength=3 tokens=2 errCode: 7444 newCode: 3 captchaType=1 JobGate::Pass pass(gate)"
            << "passwordLength=3 tokens=2 errCode: 7444 newCode: 3 captchaType=1 JobGate::Pass pass(gate)";
        QTest::newRow("result codes stay") << "onGetPubGroupMemList: code: -1001 message: \"x\" {\"code\":2150}"
                                           << "onGetPubGroupMemList: code: -1001 message: \"x\" {\"code\":2150}";

        // Every pair of a cookie header, not only the first.
        QTest::newRow("cookie pairs") << "Cookie: lang=en; sid=S3cr; theme=dark" << "Cookie: ***";
        QTest::newRow("cookie pairs without blanks") << "Cookie: lang=en;sid=S3cr next" << "Cookie: *** next";
        QTest::newRow("cookie pairs, encoded") << "cookie=lang%3Den%3B%20sid%3DS3cr&x=1" << "cookie=***&x=1";
        QTest::newRow("cookie pairs in a longer header")
            << "Set-Cookie: lang=en; sid=S3cr; Path=/; HttpOnly" << "Set-Cookie: ***; Path=/; HttpOnly";

        // A secret's name at the end of a longer key, in any spelling.
        QTest::newRow("after an underscore") << "refresh_token=S3cr user_password=S3cr USER_PASS=S3cr"
                                             << "refresh_token=*** user_password=*** USER_PASS=***";
        QTest::newRow("camelCase JSON key") << "{\"newPassword\":\"S3cr\",\"userPwd\":\"S3cr\"}"
                                            << "{\"newPassword\":\"***\",\"userPwd\":\"***\"}";
        QTest::newRow("camelCase key: value") << "ZandorilUser::x oldPasswordHash: S3cr, userPass: S3cr"
                                              << "ZandorilUser::x oldPasswordHash: ***, userPass: ***";
        QTest::newRow("one word") << "csrftoken=S3cr newpassword=S3cr recaptcha=S3cr"
                                  << "csrftoken=*** newpassword=*** recaptcha=***";
        QTest::newRow("numbered key") << "password2=S3cr pwd1: S3cr" << "password2=*** pwd1: ***";

        // The share link's code in its other spellings, digits only included.
        QTest::newRow("extraction code spellings")
            << "extractCode=S3cr extract_code=S3cr extractCode=1234 extractionCode: 1234 {\"extractCode\":1234}"
            << "extractCode=*** extract_code=*** extractCode=*** extractionCode: *** {\"extractCode\":***}";

        // Separators of other scripts and notations.
        QTest::newRow("small colon") << QString::fromUtf8("password\uFE55S3cr x")
                                     << QString::fromUtf8("password\uFE55*** x");
        QTest::newRow("ratio sign") << QString::fromUtf8("password\u2236S3cr x")
                                    << QString::fromUtf8("password\u2236*** x");
        QTest::newRow("modifier colon") << QString::fromUtf8("password\uA789S3cr x")
                                        << QString::fromUtf8("password\uA789*** x");
        QTest::newRow("small equals") << QString::fromUtf8("password\uFE66S3cr x")
                                      << QString::fromUtf8("password\uFE66*** x");
        QTest::newRow("colon equals") << QString::fromUtf8("password := S3cr, password\u2254S3cr")
                                      << QString::fromUtf8("password := ***, password\u2254***");
        QTest::newRow("fat arrow") << "{password => S3cr, token=>S3cr}" << "{password => ***, token=>***}";
        QTest::newRow("brackets") << "password[]=S3cr&user[password]=S3cr&password%5B0%5D=S3cr"
                                  << "password[]=***&user[password]=***&password%5B0%5D=***";
        QTest::newRow("XML element") << "<user><password>S3cr S3cr</password></user>"
                                     << "<user><password>***</password></user>";
        QTest::newRow("XML element with attributes") << "<Password type=\"text\">S3cr</Password>"
                                                     << "<Password type=\"text\">***</Password>";
        QTest::newRow("XML element, entities") << "&lt;password&gt;S3cr&lt;/password&gt;"
                                               << "&lt;password&gt;***&lt;/password&gt;";

        // Invisible characters inside a key.
        QTest::newRow("combining grapheme joiner") << QString::fromUtf8("pass\u034Fword=S3cr")
                                                   << QString::fromUtf8("pass\u034Fword=***");
        QTest::newRow("Mongolian vowel separator") << QString::fromUtf8("pass\u180Eword=S3cr")
                                                   << QString::fromUtf8("pass\u180Eword=***");
        QTest::newRow("invisible separator") << QString::fromUtf8("pass\u2063word=S3cr")
                                             << QString::fromUtf8("pass\u2063word=***");
        QTest::newRow("other format characters")
            << QString::fromUtf8("pass\u2066word=S3cr tok\uFE0Fen=S3cr pass\U000E0020word=S3cr")
            << QString::fromUtf8("pass\u2066word=*** tok\uFE0Fen=*** pass\U000E0020word=***");

        // The password in the user part of an address, of any scheme.
        QTest::newRow("user part of an address") << "mount smb://admin:S3cr@host/share done"
                                                 << "mount smb://admin:***@host/share done";
        QTest::newRow("user part with a port and a query") << "'https://ann:p%40ss@host:8080/p?q=1' ftp://u:S3cr@h"
                                                           << "'https://ann:***@host:8080/p?q=1' ftp://u:***@h";

        // qDebug's forms of Qt containers, quoted and not.
        QTest::newRow("QVariantMap") << "QMap((\"password\", QVariant(QString, \"S3cr\")))"
                                     << "QMap((\"password\", QVariant(QString, \"***\")))";
        QTest::newRow("QVariantHash")
            << "QHash((\"token\", QVariant(QString, \"S3cr\"))(\"name\", QVariant(QString, \"a\")))"
            << "QHash((\"token\", QVariant(QString, \"***\"))(\"name\", QVariant(QString, \"a\")))";
        QTest::newRow("QMap of texts") << "QMap((\"password\", \"S3cr\"))" << "QMap((\"password\", \"***\"))";
        QTest::newRow("QPair") << "QPair(\"password\",\"S3cr\") std::pair(\"pwd\",\"S3cr\")"
                               << "QPair(\"password\",\"***\") std::pair(\"pwd\",\"***\")";
        QTest::newRow("containers without quotes") << "QMap((password, QVariant(QString, S3cr))) QPair(token,S3cr)"
                                                   << "QMap((password, QVariant(QString, ***))) QPair(token,***)";
        QTest::newRow("map inside a variant")
            << "QVariant(QVariantMap, QMap((\"password\", QVariant(QString, \"S3cr\"))))"
            << "QVariant(QVariantMap, QMap((\"password\", QVariant(QString, \"***\"))))";
        QTest::newRow("variant after a key")
            << "password: QVariant(QString, \"S3cr\") token= QJsonValue(string, \"S3cr\")"
            << "password: QVariant(QString, \"***\") token= QJsonValue(string, \"***\")";
        QTest::newRow("JSON array value") << "{\"password\":[\"S3cr\"],\"x\":1}" << "{\"password\":[***],\"x\":1}";
        QTest::newRow("QJsonObject") << "QJsonObject({\"password\":\"S3cr\"})" << "QJsonObject({\"password\":\"***\"})";

        // A share text in Chinese, and the other secrets under their Chinese names.
        QTest::newRow("Chinese share text")
            << QString::fromUtf8("链接：https://s.example/share?shareId=s-1 提取码：k7Q2")
            << QString::fromUtf8("链接：https://s.example/share?shareId=s-1 提取码：***");
        QTest::newRow("Chinese share text on lines")
            << QString::fromUtf8("报告\nhttps://s.example/share?shareId=s-1\n提取码：\nk7Q2")
            << QString::fromUtf8("报告\nhttps://s.example/share?shareId=s-1\n提取码：\n***");
        QTest::newRow("Chinese keys, separators and blanks")
            << QString::fromUtf8("提取码:k7Q2，密码：hunter2。提取码 ： 1234 新密码：S3cr 验证码：123456 安全码： 9876")
            << QString::fromUtf8("提取码:***，密码：***。提取码 ： *** 新密码：*** 验证码：*** 安全码： ***");
    }
    void masksSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SecretMask::line(text), expected);
        QCOMPARE(recordText(text), expected);
    }

    // Words that merely name a secret, keys that are not one, and the forms
    // above with ordinary keys: the log keeps them as they are.
    void readableTextStaysReadable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("prose") << "the password was wrong; token expired, passwords must match, enter the code again";
        QTest::newRow("prose with punctuation") << "Cookie count 2; 5 tokens left => retry, ratio 3\u2236 4";
        QTest::newRow("prose in parentheses") << "fields (password, email) are required";
        QTest::newRow("keys that contain a name but are none")
            << "passwordLength=3 tokens=2 cookies=3 captchaType=1 tokenExpiry=60 passport=x";
        QTest::newRow("words that end in a name") << "bypass=1 threshold=5 compass=north barcode=12 decode=1";
        QTest::newRow("result codes under other names") << "errCode=7444 statusCode: 200 {\"resultCode\":0}";
        QTest::newRow("scopes and calls") << "ZandorilUser::token() JobGate::Pass pass(gate) Cookie::parse";
        QTest::newRow("addresses without a password")
            << "https://host:8080/p?mail=a@b.c smb://host/share http://ann@host/x mailto a@b.c";
        QTest::newRow("markup around a name") << "<b>password</b> reset, <token/> missing";
        QTest::newRow("containers of ordinary keys")
            << "QMap((\"name\", QVariant(QString, \"Ann\"))) QPair(\"size\",\"3\") "
               "QMap((\"code\", QVariant(int, 2150))) QHash((\"errCode\", 7444))";
        QTest::newRow("Chinese prose")
            << QString::fromUtf8("登录失败，账号或密码错误。请输入提取码。验证码已发送。"
                                 "保险箱密码为6位数字，忘记后无法找回，请妥善保管。服务未能完成此请求（代码 2150）。");
        // The separators and keys that the forms below add, in ordinary text.
        QTest::newRow("Chinese sentences with 是")
            << QString::fromUtf8("密码是必填项，提取码是四位字符。口令已更改，密碼錯誤。");
        QTest::newRow("arrows between words") << QString::fromUtf8("Settings \u2192 Storage; a \u21D2 b");
        QTest::newRow("table of ordinary cells") << "| name | size |\n| a.txt | 3 |";
        QTest::newRow("words that end in a new key") << "design=1 assign=2 secrets=3 sessions=4 keys=5";
        QTest::newRow("Russian and Greek words") << QString::fromUtf8("токен: новый, пароль: старый, κωδικός: νέος");
    }
    void readableTextStaysReadable()
    {
        QFETCH(QString, text);
        QCOMPARE(SecretMask::line(text), text);
        QCOMPARE(recordText(text), text);
    }

    // More forms a line may carry a key's value in: S never reaches the
    // record, the words around it stay.
    void masksSecretsInMoreForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<QStringList>("kept");
        const QStringList s{"S3crVal9"};
        const QStringList words{"before", "after"};
        const auto row = [&](const char* name, const char* text) {
            QTest::newRow(name) << QString::fromUtf8(text) << s << words;
        };
        row("double arrow", "before password \u21D2 S3crVal9 after");
        row("arrow", "before password\u2192S3crVal9 after");
        row("curly double quotes", "before {\u201Cpassword\u201D: \u201CS3crVal9\u201D} after");
        row("curly single quotes", "before \u2018password\u2019=\u2018S3crVal9\u2019 after");
        row("Chinese key in curly quotes", "before \u201C\u5BC6\u7801\u201D\uFF1AS3crVal9 after");
        row("password is", "before \u5BC6\u7801\u662F S3crVal9 after");
        row("extraction code is", "before \u63D0\u53D6\u7801\u662FS3crVal9 after");
        row("extraction code, Traditional", "before \u63D0\u53D6\u78BC\uFF1AS3crVal9 after");
        row("password, Traditional", "before \u5BC6\u78BC\uFF1AS3crVal9 after");
        row("passphrase", "before \u53E3\u4EE4\uFF1AS3crVal9 after");
        row("table cells", "before\n| password | S3crVal9 |\n| name | after |");
        row("block on the next line", "before\npassword: |\n  S3crVal9\nafter: 1");
        row("Cyrillic letter in a key", "before p\u0430ssword=S3crVal9 after");
        row("Cyrillic letter in token", "before t\u043Eken: S3crVal9 after");
        row("Greek letter in token", "before t\u03BFken=S3crVal9 after");
        row("client secret", "before client_secret=S3crVal9&after=1");
        row("API key", "before api_key=S3crVal9 after");
        row("signature", "before ts=1&sign=S3crVal9 after");
        row("session id", "before sessionId=S3crVal9 after");
        row("tab", "before password\tS3crVal9 after");
        QTest::newRow("slash in an address's password")
            << "before smb://admin:Kx9/Zq7w@host/share after" << QStringList{"Kx9", "Zq7w"}
            << QStringList{"before", "smb://admin:", "@host/share after"};
    }
    void masksSecretsInMoreForms()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, secrets);
        QFETCH(QStringList, kept);
        for (const QString& shown : {SecretMask::line(text), recordText(text)}) {
            for (const QString& secret : secrets)
                QVERIFY2(!shown.contains(secret), qPrintable(shown));
            for (const QString& word : kept)
                QVERIFY2(shown.contains(word), qPrintable(shown));
        }
    }

    // Values the client holds are masked by their value, in each form the
    // client and its libraries write them, where no key names them.
    void heldValuesAreMaskedInEveryForm_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("after");
        const QString odd = QString::fromUtf8("Pa5 \"w/rd\\\u00E9&1");
        const QString plain = QStringLiteral("k7Q2zz9TTq");
        const QString percent = QString::fromLatin1(QUrl::toPercentEncoding(odd));
        const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{odd}).toJson(QJsonDocument::Compact));
        QString quoted;
        QDebug(&quoted).nospace() << odd;
        QString quotedJson;
        QDebug(&quotedJson).nospace() << json;
        QTest::newRow("as it is") << plain << "ZandorilTab::x - opened " << plain << " now";
        QTest::newRow("inside a word") << plain << "opened x" << plain << "y now";
        QTest::newRow("percent-encoded") << odd << "GET /a?q=" << percent << "&x=1 now";
        QTest::newRow("percent-encoded, small letters") << odd << "GET /a?q=" << percent.toLower() << " now";
        // As encoders that write small hex digits do: the value's own letters stay as they are.
        QString smallHex = percent;
        for (int at = smallHex.indexOf('%'); at >= 0; at = smallHex.indexOf('%', at + 1))
            smallHex.replace(at + 1, 2, smallHex.mid(at + 1, 2).toLower());
        QTest::newRow("percent-encoded, small hex digits") << odd << "GET /a?q=" << smallHex << " now";
        QTest::newRow("JSON text") << odd << "reply [\"" << json.mid(2, json.size() - 4) << "\"] now";
        const QString escaped = jsoncppText(odd);
        QTest::newRow("JSON text, other scripts escaped") << odd << "reply \"" << escaped.mid(1, escaped.size() - 2) << "\" now";
        QTest::newRow("as qDebug quotes it") << odd << "line \"" << quoted.mid(1, quoted.size() - 2) << "\" now";
        const int inner = quotedJson.indexOf(QLatin1String("Pa5"));
        QTest::newRow("JSON as qDebug quotes it") << odd << "line " + quotedJson.left(inner)
                                                << quotedJson.mid(inner, quotedJson.size() - inner - 4)
                                                << quotedJson.right(4) + " now";
        QTest::newRow("a SHA-1") << QStringLiteral("5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8") << "hash "
                                 << QStringLiteral("5baa61e4c9b93f3f0682250b6cf8331b7ee68fd8") << " now";
        QTest::newRow("short code as a word") << QStringLiteral("k7Q2") << "share " << QStringLiteral("k7Q2") << " now";
        QTest::newRow("short code after an escape") << QStringLiteral("k7Q2") << "q=a%0A" << QStringLiteral("k7Q2")
                                                    << "&b now";
        QTest::newRow("Chinese value") << QString::fromUtf8("密钥九号") << QString::fromUtf8("说")
                                       << QString::fromUtf8("密钥九号") << QString::fromUtf8("了 now");

        // The forms qDebug gives the bytes and the addresses that carry a
        // value: escaped bytes (with '""' where a hex digit follows one), and
        // an address's pretty form, "%2F" kept and blanks decoded.
        const QString raw = QString::fromUtf8("Pw\u00E9b/2 x\u00E9\tq\"");
        const auto debugRow = [&](const char* name, const QString& shown, const QString& head, const QString& tail) {
            const int from = shown.indexOf(head) + head.size();
            const int to = shown.lastIndexOf(tail);
            QTest::newRow(name) << raw << "read " + shown.left(from) << shown.mid(from, to - from)
                                << shown.mid(to) + " now";
        };
        QString bytes;
        QDebug(&bytes) << raw.toUtf8();
        QVERIFY(bytes.contains("\\xA9\"\"b"));
        debugRow("bytes as qDebug writes them", bytes, "\"", "\"");
        QString latin1;
        QDebug(&latin1) << raw.toLatin1();
        debugRow("Latin-1 bytes as qDebug writes them", latin1, "\"", "\"");
        QUrl inPath(QStringLiteral("https://h.example"));
        inPath.setPath("/p/" + QString::fromLatin1(QUrl::toPercentEncoding(raw)), QUrl::TolerantMode);
        QString path;
        QDebug(&path) << inPath;
        QVERIFY2(path.contains("b%2F2 x"), qPrintable(path));
        debugRow("address path as qDebug writes it", path, "/p/", "\")");
        QUrl inQuery(QStringLiteral("https://h.example/p"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("v"), raw);
        inQuery.setQuery(query);
        QString queried;
        QDebug(&queried) << inQuery;
        debugRow("address query as qDebug writes it", queried, "?v=", "\")");
        QTest::newRow("percent-encoded twice")
            << odd << "GET /a?u=" << QString::fromLatin1(QUrl::toPercentEncoding(percent)) << " now";
        QTest::newRow("entities") << odd << "<p>" << odd.toHtmlEscaped() << "</p> now";
        const QString invisible = QString::fromUtf8("Zw\u200Bsp4ce!x");
        QString invisibleQuoted;
        QDebug(&invisibleQuoted).nospace() << invisible;
        QTest::newRow("invisible character as qDebug writes it")
            << invisible << "line \"" << invisibleQuoted.mid(1, invisibleQuoted.size() - 2) << "\" now";

        // Far into a line of ordinary text, which is looked at only for a
        // pair that begins a value or a sign that may start an escape: the
        // first of them, however late, still leads to the value.
        const QString ordinary =
            QStringLiteral("ZandorilTab::x - 3 files listed in folder 4711: photos, notes; name=a&size=3 ").repeated(64);
        QTest::newRow("as it is, late in ordinary text") << plain << ordinary << plain << " now";
        QTest::newRow("percent-encoded, late in ordinary text") << odd << ordinary + "GET /a?q=" << percent << " now";
        QTest::newRow("percent-encoded twice, late in ordinary text")
            << odd << ordinary << QString::fromLatin1(QUrl::toPercentEncoding(percent)) << " now";
        QTest::newRow("entities, late in ordinary text") << odd << ordinary + "<p>" << odd.toHtmlEscaped() << "</p> now";
        QTest::newRow("JSON text, late in ordinary text")
            << odd << ordinary + "reply [\"" << json.mid(2, json.size() - 4) << "\"] now";
        // The escape comes while the value's first characters are being matched.
        QTest::newRow("an escape inside the value, late in ordinary text")
            << QStringLiteral("k7Q2zz-9TTq") << ordinary << QStringLiteral("k7Q2zz%2D9TTq") << " now";
        QTest::newRow("a value that starts with an escape's sign, late in ordinary text")
            << QStringLiteral("%k7Q2zz9TTq") << ordinary << QStringLiteral("%k7Q2zz9TTq") << " now";
    }
    void heldValuesAreMaskedInEveryForm()
    {
        QFETCH(QString, value);
        QFETCH(QString, before);
        QFETCH(QString, form);
        QFETCH(QString, after);
        QVERIFY2(!form.isEmpty() && (before + after).indexOf(form) < 0, qPrintable(form));
        const QString text = before + form + after;
        SecretValues::add(value);
        const QString shown = recordText(text);
        const QString masked = SecretMask::line(text);
        SecretValues::clear();
        QCOMPARE(shown, before + "***" + after);
        QCOMPARE(masked, shown);
        // Without the value the line is text as before.
        QCOMPARE(recordText(text), text);
    }

    // A key in one log call and its value in the next: the value is known,
    // in each form a call may give it.
    void valueLoggedApartFromItsKey()
    {
        LogHandler::logging();
        const QString password = QString::fromUtf8("Hx7-pq9L\u00E9 m/n");
        SecretValues::add(password);
        SecretValues::addCookie(QStringLiteral("lang=en; zr_sid=c00kieV4l"));
        qCDebug(lcAccount) << "ZandorilUser::login - the password follows";
        qCDebug(lcAccount) << password;
        qCDebug(lcAccount) << "ZandorilUser::login - as bytes";
        qCDebug(lcAccount) << password.toUtf8();
        qCDebug(lcAccount) << "ZandorilUser::login - in an address";
        qCDebug(lcAccount) << QUrl("https://h.example/p/" + QUrl::toPercentEncoding(password));
        qCDebug(lcAccount) << "ZandorilUser::login - session" << QStringLiteral("c00kieV4l");
        SecretValues::clear();
        const QByteArray text = readAll(LogHandler::currentLogName());
        QVERIFY2(!text.contains("Hx7") && !text.contains("pq9L") && !text.contains("c00kieV4l"), text.constData());
        QVERIFY2(text.contains("ZandorilUser::login - session \"***\""), text.constData());
        QVERIFY2(text.contains("QUrl(\"https://h.example/p/***\")"), text.constData());
        QCOMPARE(records(text).size(), 7);
    }

    // Short or common values do not turn ordinary words into stars.
    void shortValuesLeaveWordsAlone_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three characters") << "abc" << "abc def abc" << "abc def abc";
        QTest::newRow("three digits") << "123" << "got 123 files" << "got 123 files";
        QTest::newRow("four letters inside words") << "test" << "testing contest test." << "testing contest ***.";
        QTest::newRow("six digits inside a number") << "123456" << "size 91234567 and 123456" << "size 91234567 and ***";
        QTest::newRow("empty") << "" << "a  b" << "a  b";
        QTest::newRow("long value inside a word") << "hunter22" << "xhunter22y" << "x***y";
    }
    void shortValuesLeaveWordsAlone()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        SecretValues::add(value);
        const QString shown = recordText(text);
        SecretValues::clear();
        QCOMPARE(shown, expected);
    }

    // What the client holds stays held however many values come after it,
    // and a cookie's attributes are no secrets.
    void heldValuesStayForTheProcess()
    {
        SecretValues::add(QStringLiteral("first-Passw0rd"));
        SecretValues::addCookie(QStringLiteral("zr_sid=first-c00kie; Path=/; Max-Age=3600; Domain=h.example"));
        const QString attributes = recordText(QStringLiteral("first-c00kie 3600 h.example"));
        for (int i = 0; i < 300; ++i)
            SecretValues::add(QStringLiteral("newer-%1-value").arg(i));
        const QString shown =
            recordText(QStringLiteral("first-Passw0rd first-c00kie newer-0-value newer-299-value 3600 h.example"));
        SecretValues::clear();
        QCOMPARE(attributes, QStringLiteral("*** 3600 h.example"));
        QCOMPARE(shown, QStringLiteral("*** *** *** *** 3600 h.example"));
    }

    // Memory is bounded: past the bound the oldest values a peer sent go
    // first, never the client's own.
    void peerValuesGiveWayFirst()
    {
        const auto peerValue = [](int i) {
            return QStringLiteral("peer-%1-").arg(i).leftJustified(1000, QLatin1Char('x'));
        };
        const int count = int(SecretValues::kMaxHeld / 1000) + 8;
        SecretValues::add(QStringLiteral("own-Passw0rd"));
        for (int i = 0; i < count; ++i)
            SecretValues::add(peerValue(i), SecretValues::Origin::Peer);
        const QString oldest = recordText(peerValue(0));
        const QString newest = recordText(peerValue(count - 1));
        const QString own = recordText(QStringLiteral("own-Passw0rd"));
        SecretValues::clear();
        QCOMPARE(oldest, peerValue(0));
        QCOMPARE(newest, QStringLiteral("***"));
        QCOMPARE(own, QStringLiteral("***"));
    }

    // A cookie of many long pairs, as a hostile device may send, is added in
    // work that grows with its size (twice the pairs, about twice the work;
    // building again for each pair would take 64 times the cookie), and each
    // pair's value is masked with its name kept.
    void longCookieIsAddedInLinearWork()
    {
        // Values alike over most of their length: the worst for the links between them.
        const auto cookieOf = [](int pairs) {
            QStringList parts;
            for (int i = 0; i < pairs; ++i)
                parts << QStringLiteral("k%1=").arg(i) + QString(996, QLatin1Char('a'))
                             + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            return parts.join(QStringLiteral("; "));
        };
        qint64 work[2] = {};
        QString shown;
        for (const int pairs : {128, 256}) {
            const QString cookie = cookieOf(pairs);
            const qint64 before = SecretValues::buildWork();
            SecretValues::addCookie(cookie);
            work[pairs / 256] = SecretValues::buildWork() - before;
            if (pairs == 128)
                shown = recordText(cookie.left(cookie.indexOf(QLatin1String("; k2="))));
            SecretValues::clear();
            QVERIFY2(work[pairs / 256] <= 8 * qint64(cookie.size()), qPrintable(QString::number(work[pairs / 256])));
        }
        QVERIFY2(work[1] <= 5 * work[0] / 2, qPrintable(QStringLiteral("%1 then %2").arg(work[0]).arg(work[1])));
        QCOMPARE(shown, QStringLiteral("k0=***; k1=***"));
    }

    // Addresses are written without what they carry of secrets, where the
    // line is made.
    void addressesAreWrittenWithoutTheirSecrets_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("user part, token, code, fragment")
            << "https://me:pw1@h.example/p?shareId=s-1&token=t0k&code=k7Q2&pageNo=2#access_token=x9"
            << "https://h.example/p?shareId=s-1&token=***&code=***&pageNo=2#access_token=***";
        QTest::newRow("a link's numeric code") << "zr://s/share?shareId=s-1&extractCode=1234"
                                               << "zr://s/share?shareId=s-1&extractCode=***";
        QTest::newRow("nothing secret, read decoded") << "https://h.example/a%20b?name=x%20y&size=3"
                                                      << "https://h.example/a b?name=x y&size=3";
        QTest::newRow("a local file") << "file:///home/u/p.png" << "file:///home/u/p.png";
    }
    void addressesAreWrittenWithoutTheirSecrets()
    {
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QCOMPARE(SecretMask::url(QUrl(address)), expected);
    }

    // Request bodies and command-line arguments know the secret keys by the
    // same meaning as the lines do.
    void bodiesKnowKeysByMeaning_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("secret");
        QTest::newRow("camelCase password") << "newPassword" << QJsonValue("S3cr") << true;
        QTest::newRow("token after an underscore") << "refresh_token" << QJsonValue("S3cr") << true;
        QTest::newRow("extraction code, underscore") << "extract_code" << QJsonValue("S3cr") << true;
        QTest::newRow("extraction code, digits") << "extractCode" << QJsonValue(1234) << true;
        QTest::newRow("code as text") << "code" << QJsonValue("k7Q2") << true;
        QTest::newRow("result code") << "code" << QJsonValue(2150) << false;
        QTest::newRow("error code") << "errCode" << QJsonValue(7444) << false;
        QTest::newRow("length of a password") << "passwordLength" << QJsonValue(3) << false;
        QTest::newRow("count of tokens") << "tokens" << QJsonValue(2) << false;
    }
    void bodiesKnowKeysByMeaning()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, secret);
        const QJsonObject sent{{key, value}, {"name", "visible"}};
        const std::string masked =
            SecretMask::body(QJsonDocument(sent).toJson(QJsonDocument::Compact).toStdString());
        const QJsonObject shown = QJsonDocument::fromJson(QByteArray::fromStdString(masked)).object();
        QCOMPARE(shown.value("name").toString(), QStringLiteral("visible"));
        QCOMPARE(shown.value(key), secret ? QJsonValue("***") : value);
    }
    void argumentsKnowKeysByMeaning_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        const QString link = QStringLiteral("quorvella://s.example/share?shareId=s-1&");
        QTest::newRow("extraction code, underscore") << link + "extract_code=k7Q2" << "<share link s-1>";
        QTest::newRow("extraction code, camelCase") << link + "extractCode=1234" << "<share link s-1>";
        QTest::newRow("token after an underscore") << link + "refresh_token=t-1" << "<share link s-1>";
        QTest::newRow("error code") << link + "errCode=7444" << link + "errCode=7444";
        QTest::newRow("length of a password") << link + "passwordLength=3" << link + "passwordLength=3";
    }
    void argumentsKnowKeysByMeaning()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QCOMPARE(SecretMask::argument(argument), expected);
    }

    // A NUL inside a message cuts nothing: what follows it is written, and
    // masked as the rest.
    void nulKeepsTheRecordWhole()
    {
        const QMessageLogContext context("a.cpp", 1, "f", nullptr);
        const QString text = QStringLiteral("before") + QChar(0) + QStringLiteral("password=S3cr after");
        const QByteArray record = LogHandler::formatRecord(QtWarningMsg, context, text);
        QCOMPARE(record.mid(2 + 24), QByteArray("Warn :(a.cpp:1, f)- before\\0password=*** after\n"));
    }

    // A long line of pieces that a pattern search would try again from each
    // of their characters is masked in work that grows with its length (a
    // quadratic search takes hours here, a linear one well under a second),
    // and the secret after them is masked still.
    void longHostileLineIsMaskedInBoundedTime()
    {
        constexpr int kEach = 1 << 15;
        QString text;
        for (const char* piece : {"a.", "%25", "\\", "pass_", "&amp;", "password ", "\\u00", "'\"", "::"})
            text += QString::fromLatin1(piece).repeated(kEach) + QStringLiteral("://h/p?shareId=1 ");
        text += QStringLiteral("password=S3cr end");
        const QMessageLogContext context("a.cpp", 1, "f", nullptr);
        QElapsedTimer clock;
        clock.start();
        const QByteArray record = LogHandler::formatRecord(QtWarningMsg, context, text);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(record.endsWith(" password=*** end\n"), record.right(200).constData());
        QVERIFY(!record.contains("S3cr"));
        QVERIFY2(elapsed < 20000, qPrintable(QString::number(elapsed)));
    }

    // Long lines of pieces that a search would try again and again (keys
    // that never get a value, separators and brackets without keys, quotes
    // that never close, encodings within encodings): the masking reads each
    // character a few times, so eight times the line is eight times the work
    // (a search that starts again from each character would do 64 times as
    // much).
    void maskingWorkGrowsWithTheLine_data()
    {
        QTest::addColumn<QString>("piece");
        for (const char* piece : {"pass_", "password ", "passwordpassword", "p_a_s_s_w_o_r_d", "password2222",
                                  "HTTPTOKENx", "aA_b1Cc", "HTTPTokenHTTPToken", "password[", "<password ",
                                  "<password a=\"1\"", "<password/>", "(\"password\"", "(password,", "QVariant(Q",
                                  "password: QVariant(", "pass%252525255F", "pas\\\\\\\\s", "&amp;amp;amp;#61;",
                                  "password%2525252520", "code: 11111111111111111111 ", "Cookie: a=1;", "smb://a:",
                                  "://@", "password=\"", "password=(", "\u63d0\u53d6\u7801\u63d0\u53d6",
                                  "\u5bc6\u7801 ", "pass\u2063\u2063\u2063\u2063\u2063\u2063\u2063\u2063word",
                                  "| password |", "| password | |", "password\t", "\u201cpassword\u201d\uff1a\u201c",
                                  "\u5bc6\u7801\u662f", "password: |", "password: |\n  ", "p\u0430ssword ",
                                  "smb://a:b/c/", "password \u21d2", "\u2018password\u2019=\u2018"})
            QTest::newRow(piece) << QString::fromUtf8(piece);
    }
    void maskingWorkGrowsWithTheLine()
    {
        QFETCH(QString, piece);
        constexpr int kShort = 1 << 12;
        // "x= " lets the line past the quick look for a separator.
        const QString shortLine = "x= " + piece.repeated(kShort / piece.size());
        const QString longLine = "x= " + piece.repeated(8 * kShort / piece.size());
        qint64 shortReads = 0;
        qint64 longReads = 0;
        SecretMask::line(shortLine, &shortReads);
        SecretMask::line(longLine, &longReads);
        const QByteArray figures = QByteArray::number(shortReads) + " then " + QByteArray::number(longReads);
        QVERIFY2(shortReads >= shortLine.size() - 3, figures.constData());
        QVERIFY2(longReads <= 9 * shortReads, figures.constData());
        QVERIFY2(longReads <= 32 * qint64(longLine.size()), figures.constData());
    }

    // Qt's own warnings reach the file through the same masking.
    void qtsOwnWarningIsMasked()
    {
        LogHandler::logging();
        const QString address = QStringLiteral("https://s.example/share?shareId=s-1&code=k7Q2");
        qWarning("Unable to detect a web browser to launch '%s'",
                 QUrl::toPercentEncoding(address).constData());
        const QByteArray text = readAll(LogHandler::currentLogName());
        QVERIFY2(text.contains("shareId%3Ds-1%26code%3D***'"), text.constData());
        // A link nested in another address's query: that query goes.
        qWarning("Unable to detect a web browser to launch '%s'",
                 qPrintable("http://service.weibo.com/share/share.php?url=" + QUrl::toPercentEncoding(address)));
        const QByteArray more = readAll(LogHandler::currentLogName());
        QVERIFY2(more.contains("launch 'http://service.weibo.com/share/share.php?***'"), more.constData());
        QVERIFY2(!more.contains("k7Q2"), more.constData());
        QVERIFY2(!text.contains("k7Q2"), text.constData());
    }

    void setupWritesOwnerOnlyFile()
    {
        LogHandler::logging();
        const QString name = LogHandler::currentLogName();
        QCOMPARE(name, Utils::getLogname(m_clock));
        qDebug() << "TstLogs::setup - first line";
        qWarning("TstLogs::setup - %s", "second line");
        QCOMPARE(QFile::permissions(name) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QList<QByteArray> recs = records(readAll(name));
        QCOMPARE(recs.size(), 2);
        QVERIFY(recs.at(0).endsWith("TstLogs::setup - first line"));
        QVERIFY(recs.at(0).contains(" Debug:(tst_logs.cpp:"));
        QVERIFY(recs.at(1).contains(" Warn :(tst_logs.cpp:"));
        QVERIFY(recs.at(1).endsWith("TstLogs::setup - second line"));
    }

    void logNameTakenBySomethingElse_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a file elsewhere") << "link";
        QTest::newRow("a second name of a file elsewhere") << "hard link";
        QTest::newRow("a FIFO") << "fifo";
    }

    // Something other than the client's own file where the log goes: the log
    // is a file made anew, the file elsewhere stays as it was, and the start
    // does not wait on a FIFO.
    void logNameTakenBySomethingElse()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(logDir()));
        const QString name = Utils::getLogname(m_clock);
        const QString outside = m_dir->path() + "/outside.txt";
        QFile elsewhere(outside);
        QVERIFY(elsewhere.open(QIODevice::WriteOnly) && elsewhere.write("the user's") == 10);
        elsewhere.close();
        PlantedEntry planted(kind, outside, name, 10000);
        QVERIFY(planted.made());
        LogHandler::logging();
        qDebug("TstLogs::taken - a line of its own");
        QVERIFY2(!planted.waitedOn(), "the log waited on a FIFO");
        QCOMPARE(readAll(outside), QByteArray("the user's"));
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(name).constData(), &st) == 0);
        QVERIFY2(S_ISREG(st.st_mode) && st.st_nlink == 1, "the log is not a file of its own");
        QVERIFY(readAll(name).endsWith("TstLogs::taken - a line of its own\n"));
    }

    // Every area's records keep the one record format, with the caller's file,
    // line and function; all levels start on, and a rule quiets one area only.
    void categoryRecords_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kCategories)); ++i)
            QTest::newRow(kCategories[i].name) << i;
    }
    void categoryRecords()
    {
        QFETCH(int, index);
        const QLoggingCategory& category = kCategories[index].category();
        QCOMPARE(QByteArray(category.categoryName()), QByteArray(kCategories[index].name));
        LogHandler::logging();
        qCDebug(category) << "TstLogs::categoryRecords - debug";
        qCInfo(category) << "TstLogs::categoryRecords - info";
        qCWarning(category) << "TstLogs::categoryRecords - warn";
        qCCritical(category) << "TstLogs::categoryRecords - crit";
        QLoggingCategory::setFilterRules(QString::fromLatin1(category.categoryName()) + ".debug=false");
        qCDebug(category) << "TstLogs::categoryRecords - quiet";
        qCDebug(kCategories[(index + 1) % std::size(kCategories)].category()) << "TstLogs::categoryRecords - other";
        QLoggingCategory::setFilterRules(QString());

        const QList<QByteArray> recs = records(readAll(LogHandler::currentLogName()));
        const QStringList expected{"Debug debug", "Info  info", "Warn  warn", "Crit  crit", "Debug other"};
        QCOMPARE(recs.size(), expected.size());
        for (int i = 0; i < recs.size(); ++i) {
            const auto match = kRecord.match(QString::fromUtf8(recs.at(i)));
            QVERIFY2(match.hasMatch(), recs.at(i).constData());
            const QString level = expected.at(i).left(5);
            QCOMPARE(match.captured(1), level);
            QCOMPARE(match.captured(2), QStringLiteral("tst_logs.cpp"));
            QVERIFY2(match.captured(4).contains("TstLogs::categoryRecords"), recs.at(i).constData());
            QCOMPARE(match.captured(5), "TstLogs::categoryRecords - " + expected.at(i).mid(6));
        }
    }

    void rolloverAtLimit()
    {
        LogHandler::logging();
        const QString first = LogHandler::currentLogName();
        qDebug("one");
        const qint64 afterOne = QFileInfo(first).size();
        // Below the limit by one byte: the next record still goes into this file.
        LogHandler::setMaxFileSize(afterOne + 1);
        m_clock = m_clock.addSecs(1);
        qDebug("two");
        QCOMPARE(LogHandler::currentLogName(), first);
        QVERIFY(QFileInfo(first).size() > afterOne);
        // At or above the limit: a new file, named from the clock.
        m_clock = m_clock.addSecs(1);
        qDebug("three");
        const QString second = LogHandler::currentLogName();
        QCOMPARE(second, Utils::getLogname(m_clock));
        QVERIFY(second != first);
        QCOMPARE(records(readAll(first)).size(), 2);
        const QList<QByteArray> recs = records(readAll(second));
        QCOMPARE(recs.size(), 1);
        QVERIFY(recs.at(0).endsWith("- three"));
        QCOMPARE(QFile::permissions(second) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(logFiles().size(), 2);
    }

    void cleanupAtStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("kept");
        const QDate today = QDate::currentDate();
        const auto logName = [](const QDate& d, const char* time) {
            return QString("zr_%1_%2_log.txt").arg(d.toString("yyyy-MM-dd"), time);
        };
        QTest::newRow("today") << logName(today, "00_00_01") << true;
        QTest::newRow("two days back, late") << logName(today.addDays(-2), "00_00_00") << true;
        QTest::newRow("three days back, evening") << logName(today.addDays(-3), "23_59_59") << false;
        QTest::newRow("a month back") << logName(today.addDays(-30), "12_00_00") << false;
        QTest::newRow("not a time") << "zr_abcdef_log.txt" << true;
        // Not a log's name: not the client's to remove.
        QTest::newRow("notes") << "notes.txt" << true;
        QTest::newRow("partial name") << "zr_2020-01-01_00_00_00_log.txt.bak" << true;
    }
    void cleanupAtStart()
    {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        QVERIFY(QDir().mkpath(logDir() + "/folder"));
        QFile f(logDir() + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        LogHandler::loggingRemove();
        QCOMPARE(QFile::exists(logDir() + "/" + name), kept);
        QVERIFY(QFileInfo(logDir() + "/folder").isDir());
    }

    void concurrentWriters()
    {
        LogHandler::logging();
        const int threads = 4;
        const int perThread = 300;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([t] {
                for (int i = 0; i < perThread; ++i)
                    qDebug("writer %d record %d %s", t, i, "padding padding padding padding padding");
            });
        }
        for (auto& w : workers)
            w.join();
        const QList<QByteArray> recs = records(readAll(LogHandler::currentLogName()));
        QCOMPARE(recs.size(), threads * perThread);
        QHash<int, int> next;
        const QRegularExpression writer("- writer (\\d+) record (\\d+) padding padding padding padding padding$");
        for (const QByteArray& r : recs) {
            QVERIFY2(kRecord.match(QString::fromUtf8(r)).hasMatch(), r.constData());
            const auto m = writer.match(QString::fromUtf8(r));
            QVERIFY2(m.hasMatch(), r.constData());
            const int t = m.captured(1).toInt();
            // Each writer's records arrive whole and in its own order.
            QCOMPARE(m.captured(2).toInt(), next[t]);
            next[t]++;
        }
    }

    void cacheClearingKeepsCurrentLog()
    {
        LogHandler::logging();
        const QString current = LogHandler::currentLogName();
        qDebug("before clearing");
        QFile old(logDir() + "/zr_2001-01-01_00_00_00_log.txt");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("xyz");
        old.close();
        QCOMPARE(Utils::filesSize(logDir(), &LogHandler::isLogName), qint64(3));
        Utils::clearFiles(logDir(), &LogHandler::isLogName);
        QCOMPARE(logFiles(), QStringList{QFileInfo(current).fileName()});
        qDebug("after clearing");
        QCOMPARE(records(readAll(current)).size(), 2);
        // Once the handler moves on, the old file is an ordinary file again.
        LogHandler::closeLog();
        QVERIFY(!Utils::isFileInUse(current));
    }

    // A link to a folder of the user's is swapped in and out at the log
    // folder's name while the log is set up again and again: every log file
    // is made in the folder the client made, none through the link.
    void linkSwappedAtTheLogFolderRedirectsNothing()
    {
        LogHandler::logging();
        QVERIFY(QFileInfo(logDir()).isDir());
        QTemporaryDir user;
        QVERIFY(user.isValid());
        SwappedName swapped(logDir(), user.path());
        QVERIFY(swapped.made());
        constexpr int kSetUps = 200;
        for (int i = 0; i < kSetUps; ++i) {
            m_clock = m_clock.addSecs(1);
            LogHandler::logging();
            qDebug("TstLogs::swapped - set-up %d", i);
        }
        swapped.stop();
        QVERIFY2(swapped.held(), qPrintable(QString::fromLocal8Bit(strerror(swapped.error()))));
        QVERIFY(swapped.rounds() > 0);
        QCOMPARE(QDir(user.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(logFiles().size(), kSetUps + 1);
    }

    void unwritableFolderStillReachesStderr()
    {
        // The log folder is taken by a plain file: no log file can be opened.
        QFile blocker(logDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LogHandler::logging();
        qDebug("lost to the file");
        qDebug("still no file");
        QVERIFY(QFileInfo(logDir()).isFile());
    }

    // Everything the client keeps lies in folders only its user can enter.
    void dataFoldersAreOwnerOnly_data()
    {
        QTest::addColumn<bool>("existing"); // the data folder is there already, open to others
        QTest::newRow("first start") << false;
        QTest::newRow("folder of an older version") << true;
    }
    void dataFoldersAreOwnerOnly()
    {
        QFETCH(bool, existing);
        const QString data = m_dir->path() + "/home/data";
        if (existing) {
            QVERIFY(QDir().mkpath(data));
            QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                    | QFile::ExeOther));
        }
        qputenv("ZR_DATA_DIR", data.toUtf8());
        const mode_t previous = ::umask(022);
        const QString base = Utils::getAppDataPath();
        const QString temp = Utils::getAppTempPath();
        const QString cache = Utils::getAppCachedPath();
        const QString logs = QFileInfo(Utils::getLogname()).path();
        ::umask(previous);

        QCOMPARE(modeOf(base), 0700);
        QCOMPARE(modeOf(temp), 0700);
        QCOMPARE(modeOf(cache), 0700);
        QCOMPARE(modeOf(logs), 0700);
        // Folders above the client's own are left as the system makes them.
        QCOMPARE(modeOf(m_dir->path() + "/home") & 0077, 0055);
    }

    // The client started on a database it cannot open: the reason reaches the
    // log file, not only standard error (the handler comes after the database).
    void databaseFailureReachesTheLogFile_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QByteArray>("said");
        // A folder at its name is set aside for a fresh database, and the log says so.
        QTest::newRow("database name taken by a folder") << QStringLiteral("folder") << QByteArray("set aside");
        QTest::newRow("database file not a database") << QStringLiteral("garbage")
                                                      << QByteArray("local database did not open");
    }
    void databaseFailureReachesTheLogFile()
    {
        QFETCH(QString, blocker);
        QFETCH(QByteArray, said);
        DeviceSimFixture sim;
        QVERIFY2(sim.start(), qPrintable(sim.errorString()));
        IsolatedClientEnv env("[Environment]\nApp=1\n");
        QVERIFY(env.isReady());
        const QString db = env.dataDir() + "/quorvella.db";
        if (blocker == "folder") {
            QVERIFY(QDir().mkpath(db + "/inside"));
        } else {
            QFile garbage(db);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray(8192, '\x5a'));
        }
        QProcess client;
        client.setProcessEnvironment(env.environment(sim.cloudHost(), sim.wsUrl()));
        client.start(QStringLiteral(ZR_CLIENT_PATH), QStringList());
        QVERIFY(client.waitForStarted(15000));
        auto logText = [&] {
            QByteArray all;
            for (const QFileInfo& file : QDir(env.dataDir() + "/logs").entryInfoList(QDir::Files))
                all += readAll(file.filePath());
            return all;
        };
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains(said), 30000);
        const QByteArray text = logText();
        QVERIFY2(text.contains(QFile::encodeName(db)), text.constData());
        client.kill();
        client.waitForFinished(15000);
    }
};

QTEST_MAIN(TstLogs)
#include "tst_logs.moc"
