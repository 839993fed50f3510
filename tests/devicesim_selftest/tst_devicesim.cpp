// Drives zr-devicesim through Qt's own network classes (not our library), so
// that the server and its fixture can be trusted by every end-to-end test.
#include "devicesimfixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <signal.h>
#include <sys/time.h>
#include <ctime>

namespace {

// One exchange copied out of its QNetworkReply, so a test can go on comparing after the reply
// object is gone. json stays empty when the body is not a JSON object, so a dropped connection and
// a binary download both read as "no code" through code().
struct Reply {
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    QJsonObject json;   // the envelope, when the body is one
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // finish() stores the names in lower case, which is why header() lowers the name it is asked
    // for; a lookup here with mixed case finds nothing.
    QHash<QByteArray, QByteArray> headers;
};

// QJsonObject keeps its keys sorted, so the text comes out in key order and not in the order of
// insertion. deviceToken() relies on that when it compares an echoed object as text.
QByteArray compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

// All slots share one server with two devices, started in initTestCase(), and Qt Test runs init()
// and cleanup() around every data row. Files, groups and labels stay on the devices from one test
// to the next, so tests use names of their own or empty the device first. Tests that need other
// start options, or that end the server, start a second one.
class TestDeviceSim : public QObject {
    Q_OBJECT

private:
    DeviceSimFixture m_sim;
    QNetworkAccessManager m_nam;
    // A token of device 0 for the tests that are not about tokens. A test that expires device 0's
    // tokens or restarts the device has to issue a new one here before it ends, or the tests after
    // it get 20403.
    QString m_token;
    // Counts the calls of writeAged(), which gives each call a base time 300 seconds further back
    // than the one before.
    int m_agedCalls = 0;

    // Builds the request that post(), get() and put() send. An empty cmd or token leaves its
    // header out altogether, so the same helper makes the requests that must be refused for lack
    // of a token. The TLS configuration is that of m_sim; a request to another server needs that
    // server's own.
    QNetworkRequest request(const QString& url, const QByteArray& cmd = QByteArray(),
                            const QString& token = QString())
    {
        QNetworkRequest req{QUrl(url)};
        req.setSslConfiguration(m_sim.sslConfiguration());
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // A redirect comes back to the test as the reply it is; followed silently, it would hide
        // the status the server really sent.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (!cmd.isEmpty())
            req.setRawHeader("X-Zr-Cmd", cmd);
        if (!token.isEmpty())
            req.setRawHeader("X-Zr-Device-Token", token.toUtf8());
        return req;
    }

    // Waits for the reply, copies it into a Reply and disposes of it, so the caller must not touch
    // r afterwards. On a timeout finished stays false and the other fields hold whatever had
    // arrived by then.
    Reply finish(QNetworkReply* r, int timeoutMs = 10000)
    {
        Reply out;
        QSignalSpy spy(r, &QNetworkReply::finished);
        // A reply that has finished already will not emit the signal again, and waiting for it
        // would use up the whole timeout. isFinished() is therefore asked first; this matters for
        // a reply that ran while the test was doing something else, such as the held poll.
        out.finished = r->isFinished() || spy.wait(timeoutMs);
        out.error = r->error();
        out.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.body = r->readAll();
        for (const auto& pair : r->rawHeaderPairs())
            out.headers.insert(pair.first.toLower(), pair.second);
        // Whatever is not JSON gives a null document here, which is no object, so json keeps its
        // empty default and code() reports -99999.
        const QJsonDocument doc = QJsonDocument::fromJson(out.body);
        if (doc.isObject())
            out.json = doc.object();
        // Everything needed has been copied by now; the deletion itself waits until the event loop
        // runs again.
        r->deleteLater();
        return out;
    }

    Reply post(const QString& url, const QByteArray& body, const QByteArray& cmd = QByteArray(),
               const QString& token = QString())
    {
        return finish(m_nam.post(request(url, cmd, token), body));
    }

    // The range goes into the header as given, for example "bytes=5-"; an empty one asks for the
    // whole file.
    Reply get(const QString& url, const QString& token = QString(), const QByteArray& range = QByteArray())
    {
        QNetworkRequest req = request(url, QByteArray(), token);
        if (!range.isEmpty())
            req.setRawHeader("Range", range);
        return finish(m_nam.get(req));
    }

    // Sends raw bytes, so the JSON content type set by request() is replaced. No command header is
    // sent: the upload is addressed by its URL alone.
    Reply put(const QString& url, const QByteArray& body, const QString& token)
    {
        QNetworkRequest req = request(url, QByteArray(), token);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
        return finish(m_nam.put(req, body));
    }

    // Device base for a route name used in data tables.
    QString base(const QString& route, int device = 0) const
    {
        // Every name but "relay" gives the direct LAN address, "cloud" included; a table that has
        // cloud rows must pick the cloud URL itself, as faults() does.
        return route == QLatin1String("relay") ? m_sim.relayUrl(device) : m_sim.deviceUrl(device);
    }

    // The default is a number that none of the tests expects, so a missing envelope or a code that
    // is not a whole number can never pass for an expected code, 0 included.
    static int code(const Reply& r) { return r.json.value(QStringLiteral("code")).toInt(-99999); }
    // Missing data, or data that is not an object, gives an empty object, so lookups can be
    // chained without a check and end in their own defaults.
    static QJsonObject data(const Reply& r) { return r.json.value(QStringLiteral("data")).toObject(); }

private slots:
    // Runs once before all tests; when it fails, Qt Test runs none of them. Two devices are the
    // least with which a test can show that something done to one leaves the other alone.
    void initTestCase()
    {
        DeviceSimFixture::Options opt;
        opt.devices = 2;
        QElapsedTimer t;
        t.start();
        QVERIFY2(m_sim.start(opt), qPrintable(m_sim.errorString()));
        qInfo("zr-devicesim ready after %lld ms", t.elapsed());
        // The fixture has pointed the variable at its own CA file. nestedFixtureRestoresCaBundle()
        // checks what happens to it when a second fixture comes and goes.
        QCOMPARE(qgetenv("ZANDORIL_CA_BUNDLE"), QFile::encodeName(m_sim.caPath()));
        QVERIFY(m_sim.cloudUrl().startsWith(QLatin1String("https://127.0.0.1:")));
        QCOMPARE(m_sim.cloudUrl(), QStringLiteral("https://") + m_sim.cloudHost());
        QCOMPARE(m_sim.deviceCount(), 2);
        // Distinct ids and ports are what the per-device tests stand on: with a shared port, a
        // request to device 0 could be answered by device 1.
        QVERIFY(m_sim.deviceId(0) != m_sim.deviceId(1));
        QVERIFY(m_sim.devicePort(0) != m_sim.devicePort(1));
        m_token = m_sim.issueToken(0);
        QVERIFY(!m_token.isEmpty());
    }

    // Faults scripted with count -1 last until they are cleared, and several tests compare exact
    // numbers of recorded requests, so every row has to begin without faults and with an empty
    // log.
    void init()
    {
        QVERIFY(m_sim.clearFaults());
        QVERIFY(m_sim.clearRequests());
    }

    void cleanup()
    {
        // A failed test must not leave a device unreachable for the next one.
        for (int i = 0; i < m_sim.deviceCount(); ++i) {
            // The results are not checked, since this also runs after a failure and must get
            // through all devices whatever state they are in.
            m_sim.setOnline(i, true);
            m_sim.setLanReachable(i, true);
        }
    }

    void cloudEnvelope_data()
    {
        // "@0" in a body stands for the id of device 0, which the test puts in before it sends. An
        // empty dataKey means that no member of the data is checked.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expectedCode");
        QTest::addColumn<QString>("dataKey");

        QTest::newRow("token for a known device")
            << "/api/v2/netsdk/device/token" << QByteArray("{\"deviceId\":\"@0\",\"accessId\":\"a\"}") << 1 << "token";
        QTest::newRow("token for an unknown device")
            << "/api/v2/netsdk/device/token" << QByteArray("{\"deviceId\":\"nope\"}") << 2004 << "";
        QTest::newRow("token with a non-string device id")
            << "/api/v2/netsdk/device/token" << QByteArray("{\"deviceId\":12}") << 2004 << "";
        QTest::newRow("token with a body that is not JSON")
            << "/api/v2/netsdk/device/token" << QByteArray("{oops") << 2004 << "";
        QTest::newRow("unknown cloud path") << "/api/v2/nothing" << QByteArray("{}") << 404 << "";
    }

    // Every reply, errors included, must carry a numeric code, a text info and a data member. The
    // types are checked before the value, and a failure prints the raw body, which code() alone
    // would reduce to -99999.
    void cloudEnvelope()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, expectedCode);
        QFETCH(QString, dataKey);
        body.replace("@0", m_sim.deviceId(0).toUtf8());

        const Reply r = post(m_sim.cloudUrl() + path, body);
        QVERIFY(r.finished);
        QVERIFY2(r.json.value(QStringLiteral("code")).isDouble(), r.body.constData());
        QVERIFY(r.json.value(QStringLiteral("info")).isString());
        QVERIFY(r.json.contains(QStringLiteral("data")));
        QCOMPARE(code(r), expectedCode);
        if (!dataKey.isEmpty())
            QVERIFY(!data(r).value(dataKey).toString().isEmpty());
    }

    void deviceToken_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("lan") << "lan";
        QTest::newRow("relay") << "relay";
    }

    // Follows a token through its life on one route: refused when absent, made up or issued for
    // the other device, accepted when right, refused again once expired, and refused after a
    // restart. The echo command serves as the probe, since its reply shows both the code and the
    // body.
    void deviceToken()
    {
        QFETCH(QString, route);
        const QString url = base(route) + QStringLiteral("/device/directTransfer.json");
        // 4294967297 is 2^32 + 1. A number cut to 32 bits anywhere on the way would come back as
        // 1, so the comparison of the echoed text below also shows that large numbers survive.
        const QByteArray body = "{\"n\":4294967297,\"s\":\"x\"}";

        // Ping answers without a token.
        Reply r = get(base(route) + QStringLiteral("/netsdk/ping"));
        QCOMPARE(code(r), 1);
        // Ping tells the caller which road it came by: remote is true through the relay and false
        // on the direct address.
        QCOMPARE(data(r).value(QStringLiteral("remote")).toBool(), route == QLatin1String("relay"));

        QCOMPARE(code(post(url, body, "echo")), 20403);
        QCOMPARE(code(post(url, body, "echo", QStringLiteral("made-up"))), 20403);
        // A token of another device is refused too.
        QCOMPARE(code(post(url, body, "echo", m_sim.issueToken(1))), 20403);

        const QString token = m_sim.issueToken(0);
        r = post(url, body, "echo", token);
        QCOMPARE(code(r), 1);
        QCOMPARE(compact(data(r)), QByteArray("{\"n\":4294967297,\"s\":\"x\"}"));

        // Expiring works on tokens already handed out; the one issued right after it is accepted,
        // so the device itself goes on serving.
        QVERIFY(m_sim.expireTokens(0));
        QCOMPARE(code(post(url, body, "echo", token)), 20403);

        const QString fresh = m_sim.issueToken(0);
        QCOMPARE(code(post(url, body, "echo", fresh)), 1);
        QVERIFY(m_sim.restartDevice(0));
        QCOMPARE(code(post(url, body, "echo", fresh)), 20403);
        // The shared token belongs to device 0 as well, whose tokens have just been expired and
        // then lost in a restart, so the tests that follow need a new one.
        m_token = m_sim.issueToken(0);
    }

    // Here the cloud server is asked, under a path it has no meaning for: the command header alone
    // selects the echo. echoCode and echoInfo set the envelope, while the rest of the body comes
    // back as data, shown by the two elements of k.
    void echoCodes()
    {
        // The echo command lets library tests drive any reply code with data.
        const Reply r = post(m_sim.cloudUrl() + QStringLiteral("/any/path"),
                             "{\"echoCode\":-1001,\"echoInfo\":\"signed out\",\"k\":[1,2]}", "echo");
        QCOMPARE(code(r), -1001);
        QCOMPARE(r.json.value(QStringLiteral("info")).toString(), QStringLiteral("signed out"));
        QCOMPARE(data(r).value(QStringLiteral("k")).toArray().size(), 2);
    }

    // The unknown account comes with the right password, so 2601 can only be about the account,
    // and 2602 likewise only about the password.
    void localLogin_data()
    {
        QTest::addColumn<bool>("rightAccount");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<int>("expectedCode");
        QTest::newRow("right password") << true << true << 1;
        QTest::newRow("wrong password") << true << false << 2602;
        QTest::newRow("unknown account") << false << true << 2601;
    }

    void localLogin()
    {
        QFETCH(bool, rightAccount);
        QFETCH(bool, rightPassword);
        QFETCH(int, expectedCode);
        const QJsonObject body{{QStringLiteral("deviceId"), m_sim.deviceId(0)},
                               {QStringLiteral("account"), rightAccount ? m_sim.localAccount(0) : QStringLiteral("nobody")},
                               {QStringLiteral("password"), rightPassword ? m_sim.localPassword(0) : QStringLiteral("x")},
                               {QStringLiteral("localLogin"), true}};
        const Reply r = post(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/login"), compact(body));
        QCOMPARE(code(r), expectedCode);
        const QString token = data(r).value(QStringLiteral("token")).toString();
        // The token is present exactly when the login succeeded. A refusal that still handed out a
        // token would fail here although its code was right.
        QCOMPARE(token.isEmpty(), expectedCode != 1);
        if (expectedCode != 1)
            return;
        // The token must work for a device command straight away, without any call to the cloud in
        // between.
        QCOMPARE(code(post(m_sim.deviceUrl(0) + QStringLiteral("/device/directTransfer.json"), "{}", "echo", token)), 1);
        // The login data names the user and the device.
        QCOMPARE(data(r).value("userModel").toObject().value("accessId").toString(), m_sim.accessId());
        const QJsonObject device = data(r).value("deviceModel").toObject();
        QCOMPARE(device.value("deviceId").toString(), m_sim.deviceId(0));
        QCOMPARE(device.value("localAT").toString(), m_sim.localAccount(0));
        // The port is text in this reply, not a number; toString() gives an empty string for a
        // number, so a change of type would fail the comparison.
        QCOMPARE(device.value("port").toString(), QString::number(m_sim.devicePort(0)));
        QVERIFY(device.value("appCode").isDouble());
    }

    void faults_data()
    {
        // A fault answers count matching requests, or all of them when count is -1. hasCode false
        // leaves the normal reply in place, which is how the delay is tested on its own; faultCode
        // is then not looked at.
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("hasCode");
        QTest::addColumn<int>("faultCode");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("drop");

        QTest::newRow("one 2150") << "lan" << 1 << true << 2150 << 0 << false;
        QTest::newRow("three 20403") << "lan" << 3 << true << 20403 << 0 << false;
        QTest::newRow("relay 2150") << "relay" << 2 << true << 2150 << 0 << false;
        QTest::newRow("cloud -1001 after a delay") << "cloud" << 1 << true << -1001 << 300 << false;
        QTest::newRow("delay only") << "lan" << 2 << false << 0 << 300 << false;
        // Qt and libcurl resend a request whose reused connection closed without
        // a reply, so a drop that must be seen is scripted for every request.
        QTest::newRow("dropped until cleared") << "lan" << -1 << false << 0 << 0 << true;
        QTest::newRow("relay dropped") << "relay" << -1 << false << 0 << 0 << true;
        QTest::newRow("cloud dropped") << "cloud" << -1 << false << 0 << 0 << true;
    }

    // Scripts one fault for the echo command, sends as many requests as it should catch and then
    // one more, which must get the normal reply. The same steps serve for codes, delays and
    // dropped connections on all three routes.
    void faults()
    {
        QFETCH(QString, route);
        QFETCH(int, count);
        QFETCH(bool, hasCode);
        QFETCH(int, faultCode);
        QFETCH(int, delayMs);
        QFETCH(bool, drop);

        DeviceSimFixture::Fault f;
        // Naming the command keeps the fault away from other traffic. The request with the command
        // "other" below must still get its usual 404, and must not use up one of the counted
        // faults.
        f.command = QStringLiteral("echo");
        f.count = count;
        f.hasCode = hasCode;
        f.code = faultCode;
        f.info = QStringLiteral("scripted");
        f.delayMs = delayMs;
        f.drop = drop;
        QVERIFY2(m_sim.scriptFault(f), qPrintable(m_sim.errorString()));

        // The cloud gets the device path too, which does no harm as the echo is chosen by its
        // command header.
        const QString url = (route == QLatin1String("cloud") ? m_sim.cloudUrl() : base(route)) +
                            QStringLiteral("/device/directTransfer.json");
        // Another command is not affected.
        QCOMPARE(code(post(url, "{}", "other", m_token)), 404);
        // A fault that lasts until cleared has count -1 and is tried once; the others run count
        // times, so "three 20403" sends three requests and expects the code each time.
        for (int i = 0; i < qMax(count, 1); ++i) {
            QElapsedTimer t;
            t.start();
            const Reply r = post(url, "{\"a\":1}", "echo", m_token);
            QVERIFY(r.finished);
            // Only the lower bound is checked, as a loaded machine may take longer. Rows without a
            // delay have 0 here and pass trivially.
            QVERIFY(t.elapsed() >= delayMs);
            if (drop) {
                QVERIFY(r.error != QNetworkReply::NoError);
                QVERIFY(r.json.isEmpty());
            } else if (hasCode) {
                QCOMPARE(code(r), faultCode);
                QCOMPARE(r.json.value(QStringLiteral("info")).toString(), QStringLiteral("scripted"));
            } else {
                QCOMPARE(code(r), 1);
            }
        }
        // With a lasting drop Qt may send the request more than once, so the log can only be said
        // to hold at least one. A counted fault gives a reply each time, nothing is sent again,
        // and the number must match exactly; the "other" request is left out by the filter on the
        // command.
        if (count < 0) {
            QVERIFY(m_sim.requests(QStringLiteral("echo")).size() >= 1);
            QVERIFY(m_sim.clearFaults());
        } else {
            QCOMPARE(m_sim.requests(QStringLiteral("echo")).size(), count);
        }
        // The fault is used up: the next reply is the normal one.
        const Reply r = post(url, "{\"a\":1}", "echo", m_token);
        // Code 1 and the echoed member show that the request reached the normal handler, not just
        // that the scripted code was gone.
        QCOMPARE(code(r), 1);
        QCOMPARE(data(r).value(QStringLiteral("a")).toInt(), 1);
    }

    void answerLostAfterTheEffect_data()
    {
        QTest::addColumn<QString>("route");
        // The object goes to the server's fault control nearly as it stands; the test only adds
        // the command it applies to.
        QTest::addColumn<QJsonObject>("loss");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("away a while") << "lan" << QJsonObject{{"awayMs", 3000}} << false;
        QTest::newRow("away a while, relay") << "relay" << QJsonObject{{"awayMs", 3000}} << false;
        QTest::newRow("restarted") << "lan" << QJsonObject{{"restartAfter", true}} << true;
    }

    // The device deletes the file and its answer never arrives; then it takes
    // no connection for a while, or its tokens are gone with a restart.
    void answerLostAfterTheEffect()
    {
        QFETCH(QString, route);
        QFETCH(QJsonObject, loss);
        QFETCH(bool, restarts);
        // The row's name is part of the file's name, so each row deletes a file of its own and
        // does not depend on what an earlier row left.
        const QString rel = QStringLiteral("lost/") + QTest::currentDataTag() + QStringLiteral(".txt");
        QVERIFY(m_sim.writeDeviceFile(0, rel, "x"));
        const qint64 id = m_sim.fileId(0, rel);
        loss.insert(QStringLiteral("command"), QStringLiteral("deleteDirOrFile"));
        // Sent as a bare control request, not through scriptFault(), because the loss is already
        // in the form of the control's JSON body.
        QCOMPARE(m_sim.control(QStringLiteral("fault"), loss).value(QStringLiteral("code")).toInt(), 1);
        const QString url = base(route) + QStringLiteral("/device/directTransfer.json");
        const QByteArray body = QByteArrayLiteral("{\"fileIds\":[") + QByteArray::number(id) + "],\"isForce\":false}";
        // Kept apart because m_token may be replaced below, while the old token is still needed to
        // show that the restart made it useless.
        const QString before = m_token;
        const Reply lost = post(url, body, "deleteDirOrFile", before);
        if (restarts)
            m_token = m_sim.issueToken(0);
        QVERIFY(lost.finished);
        // This is the point of the scenario: the client has seen no success, yet the deletion has
        // taken place, so a client that simply repeats the command would be asking for a file that
        // is gone.
        QVERIFY(!m_sim.deviceFileExists(0, rel));
        if (restarts) {
            // Qt sends again on a fresh connection what a closed one never
            // answered: that finds the token gone.
            QVERIFY(lost.json.isEmpty() || code(lost) == 20403);
            QCOMPARE(code(post(url, "{}", "echo", before)), 20403);
        } else {
            // Without a restart the answer is just missing. The echo sent right afterwards gets
            // nothing either, since the device stays away for the 3000 ms given in the row.
            QVERIFY(lost.error != QNetworkReply::NoError);
            QVERIFY(lost.json.isEmpty());
            QVERIFY(post(url, "{}", "echo", m_token).json.isEmpty());
        }
        // The macro evaluates the whole expression anew on each try, so a fresh request goes out
        // every time until one is answered. The limit of 10 seconds leaves room for the 3 seconds
        // of absence.
        QTRY_COMPARE_WITH_TIMEOUT(code(post(url, "{}", "echo", m_token)), 1, 10000);
    }

    // With no command given, the fault is chosen by path and device alone. Device 0 must not
    // notice it, while device 1 shows it on the LAN and through the relay: it belongs to the
    // device, not to one road to it.
    void faultScopedToDeviceAndPath()
    {
        DeviceSimFixture::Fault f = DeviceSimFixture::Fault::replyCode(QString(), 2150, -1);
        f.path = QStringLiteral("/netsdk/ping");
        f.deviceIndex = 1;
        QVERIFY(m_sim.scriptFault(f));
        QCOMPARE(code(get(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/ping"))), 1);
        QCOMPARE(code(get(m_sim.deviceUrl(1) + QStringLiteral("/netsdk/ping"))), 2150);
        QCOMPARE(code(get(m_sim.relayUrl(1) + QStringLiteral("/netsdk/ping"))), 2150);   // forever (-1)
        QVERIFY(m_sim.clearFaults());
        QCOMPARE(code(get(m_sim.deviceUrl(1) + QStringLiteral("/netsdk/ping"))), 1);
    }

    void rangedDownload_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("by");          // "id", "path", "static"
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("from");         // expected first byte; -1: error reply

        // The file is 100000 bytes long, so its last byte is at 99999. "bytes=99999-" is the
        // highest offset that still gives something, a single byte, and "bytes=100000-" the first
        // that must be refused with 416.
        for (const char* route : {"lan", "relay"}) {
            QTest::addRow("%s id whole", route) << route << "id" << QByteArray() << 200 << qint64(0);
            QTest::addRow("%s id from offset", route) << route << "id" << QByteArray("bytes=70000-") << 206 << qint64(70000);
            QTest::addRow("%s path from offset", route) << route << "path" << QByteArray("bytes=5-") << 206 << qint64(5);
            QTest::addRow("%s static from offset", route) << route << "static" << QByteArray("bytes=99999-") << 206 << qint64(99999);
            QTest::addRow("%s offset at end", route) << route << "id" << QByteArray("bytes=100000-") << 416 << qint64(-1);
        }
    }

    void rangedDownload()
    {
        QFETCH(QString, route);
        QFETCH(QString, by);
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(qint64, from);

        QByteArray content(100000, '\0');
        // The pattern repeats only every 251 bytes, so a body that starts at a slightly wrong
        // place does not match. At offset 70000, for example, the byte is 490000 % 251 = 48, and
        // the next one is 55.
        for (int i = 0; i < content.size(); ++i)
            content[i] = char((i * 7) % 251);
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("media/clip one.bin"), content));
        const qint64 id = m_sim.fileId(0, QStringLiteral("media/clip one.bin"));
        // File ids lie above 32 bits on purpose: a client or server that keeps one in an int loses
        // its upper part and asks for another file, which shows at once in the tests.
        QVERIFY(id > (qint64(1) << 32));

        QString url = base(route);
        if (by == QLatin1String("id"))
            url += QStringLiteral("/netsdk/file?id=%1&kind=2&category=0&owner=&md5=").arg(id);
        else if (by == QLatin1String("path"))
            url += QStringLiteral("/netsdk/file?path=%2Fmedia%2Fclip%20one.bin&url=");
        else
            url += QStringLiteral("/static/media/clip%20one.bin");
        // The static route is asked without a token and must serve the file all the same; the
        // other two send the shared one.
        const Reply r = get(url, by == QLatin1String("static") ? QString() : m_token, range);
        QCOMPARE(r.status, status);
        if (from >= 0) {
            // From offset 70000 that leaves 30000 bytes, and the comparison below checks that they
            // are the right ones.
            QCOMPARE(r.body.size(), content.size() - from);
            QVERIFY(r.body == content.mid(int(from)));
        } else {
            // An error on this route carries the envelope as well, with the HTTP status repeated
            // as its code, 416 in these rows.
            QCOMPARE(code(r), status);
        }
    }

    void downloadErrors_data()
    {
        // Status and code are given apart because they do not go together: a missing file is 404
        // in both, a missing token is HTTP 200 with code 20403, and an unknown share is HTTP 403
        // with code 2201. A client that looks only at the status would store the token error as
        // file content.
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expectedCode");

        QTest::newRow("unknown id") << "id=4294967999" << true << 404 << 404;
        QTest::newRow("id not a number") << "id=abc" << true << 404 << 404;
        QTest::newRow("missing path") << "path=%2Fnone.bin" << true << 404 << 404;
        QTest::newRow("path leaving the folder") << "path=%2F..%2F..%2Ftls%2Fserver.key" << true << 404 << 404;
        QTest::newRow("folder instead of file") << "path=%2F" << true << 404 << 404;
        QTest::newRow("link leading out of the folder") << "path=%2Fkey.lnk" << true << 404 << 404;
        QTest::newRow("no token") << "path=%2Fa.bin" << false << 200 << 20403;
        QTest::newRow("unknown share") << "path=%2Fa.bin&shareId=zz&code=1" << true << 403 << 2201;
    }

    void downloadErrors()
    {
        QFETCH(QString, query);
        QFETCH(bool, withToken);
        QFETCH(int, status);
        QFETCH(int, expectedCode);
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("a.bin"), "abc"));
        // The link lies inside the device's folder and only its target is outside, so the path as
        // text gives no hint; the server has to look at where it leads. Later rows find the link
        // already in place, and the failure to make it again does not matter.
        QFile::link(m_sim.rootPath() + QStringLiteral("/tls/server.key"), m_sim.deviceRoot(0) + QStringLiteral("/key.lnk"));
        const Reply r = get(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/file?") + query,
                            withToken ? m_token : QString());
        QCOMPARE(r.status, status);
        QCOMPARE(code(r), expectedCode);
    }

    void staticRefusesEscape()
    {
        // Static paths come from the URL itself; "%2e%2e" must not lead out either.
        const Reply r = get(m_sim.deviceUrl(0) + QStringLiteral("/static/%2e%2e/%2e%2e/tls/server.key"));
        // Either status counts as a refusal. The body is checked on its own, because a status
        // alone would not show whether any of the key had been sent.
        QVERIFY(r.status == 404 || r.status == 400);
        QVERIFY(!r.body.contains("PRIVATE KEY"));
    }

    // First every download is cut after 1000 bytes, then the fault is cleared and the same request
    // must deliver all the rest, so the cut is shown to come from the script and not from the file
    // or the range.
    void downloadCut()
    {
        const QByteArray content(200000, 'z');
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("cut.bin"), content));
        DeviceSimFixture::Fault f;
        f.path = QStringLiteral("/netsdk/file");
        f.count = -1;   // Qt resends a GET cut short; every attempt is cut
        f.cutAfterBytes = 1000;
        QVERIFY(m_sim.scriptFault(f));
        const QString url = m_sim.deviceUrl(0) + QStringLiteral("/netsdk/file?path=%2Fcut.bin");
        Reply r = get(url, m_token, "bytes=100-");
        // Qt now and then takes a body cut short after its headers as complete,
        // so only the bytes are checked; libcurl reports the short transfer.
        QCOMPARE(r.status, 206);
        // Any length up to the cut is accepted, and only as many bytes as arrived are compared
        // with the content from offset 100 on.
        QVERIFY(r.body.size() <= 1000);
        QVERIFY(r.body == content.mid(100, r.body.size()));
        QVERIFY(m_sim.clearFaults());
        r = get(url, m_token, "bytes=100-");
        QCOMPARE(r.status, 206);
        // The whole rest after the offset: 200000 - 100 = 199900 bytes.
        QCOMPARE(r.body.size(), content.size() - 100);
    }

    // The names with paths show that only the part after the last separator is kept, for slashes
    // and backslashes alike, so the file lands in the chosen folder whatever the client sends.
    // Control characters are dropped, which turns a, tab, b, newline, c into "abc".
    void upload_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expectedPath");
        QTest::newRow("lan") << "lan" << "report.pdf" << "inbox/report.pdf";
        QTest::newRow("relay") << "relay" << "photo.jpg" << "inbox/photo.jpg";
        QTest::newRow("name with a path") << "lan" << "../../escape.txt" << "inbox/escape.txt";
        QTest::newRow("windows path") << "lan" << "C:\\dir\\win.txt" << "inbox/win.txt";
        QTest::newRow("control characters") << "lan" << "a\tb\nc.txt" << "inbox/abc.txt";
    }

    // Takes one upload through the whole protocol: create, a first chunk, a chunk at the wrong
    // offset, a finish that comes too early, a resume, the remaining bytes, one byte too many, and
    // the finish. The refused steps must leave the task as it was, since the following steps build
    // on its 100000 bytes.
    void upload()
    {
        QFETCH(QString, route);
        QFETCH(QString, fileName);
        QFETCH(QString, expectedPath);

        QVERIFY(QDir().mkpath(m_sim.deviceRoot(0) + QStringLiteral("/inbox")));
        const qint64 dirId = m_sim.fileId(0, QStringLiteral("inbox"));
        QVERIFY(dirId > (qint64(1) << 32));
        const QByteArray content = QByteArray("0123456789").repeated(30000);   // 300000 bytes
        const QString b = base(route);

        // An empty taskId asks for a new task; the device chooses the id and returns it. Sizes and
        // ids are passed as doubles, the only number type of JSON in Qt that holds them all, exact
        // for whole numbers up to 2^53.
        QJsonObject create{{QStringLiteral("taskId"), QString()},
                           {QStringLiteral("fileName"), fileName},
                           {QStringLiteral("fileSize"), double(content.size())},
                           {QStringLiteral("dirId"), double(dirId)},
                           {QStringLiteral("isCover"), false}};
        Reply r = post(b + QStringLiteral("/netsdk/upload/create"), compact(create), QByteArray(), m_token);
        QCOMPARE(code(r), 1);
        const QString taskId = data(r).value(QStringLiteral("taskId")).toString();
        QVERIFY(!taskId.isEmpty());
        // The default of -1 tells a missing member from a real 0, which is what a new task must
        // report.
        QCOMPARE(data(r).value(QStringLiteral("received")).toInt(-1), 0);

        const QString chunkUrl = b + QStringLiteral("/netsdk/upload/chunk?taskId=%1&offset=%2");
        r = put(chunkUrl.arg(taskId).arg(0), content.left(100000), m_token);
        QCOMPARE(code(r), 1);
        QCOMPARE(data(r).value(QStringLiteral("received")).toInt(), 100000);

        // A wrong offset is refused and tells where to go on.
        r = put(chunkUrl.arg(taskId).arg(50000), content.mid(50000, 1000), m_token);
        // Offset 50000 lies within what the device already has. It refuses the chunk and does not
        // write over those bytes, and received still says 100000, the only offset it would accept
        // next.
        QCOMPARE(code(r), 416);
        QCOMPARE(data(r).value(QStringLiteral("received")).toInt(), 100000);

        // Finishing early is refused.
        r = post(b + QStringLiteral("/netsdk/upload/finish"), compact({{QStringLiteral("taskId"), taskId}}),
                 QByteArray(), m_token);
        QCOMPARE(code(r), 416);

        // Resume: the same task id reports what the device already has.
        create.insert(QStringLiteral("taskId"), taskId);
        r = post(b + QStringLiteral("/netsdk/upload/create"), compact(create), QByteArray(), m_token);
        QCOMPARE(code(r), 1);
        QCOMPARE(data(r).value(QStringLiteral("taskId")).toString(), taskId);
        QCOMPARE(data(r).value(QStringLiteral("received")).toInt(), 100000);

        r = put(chunkUrl.arg(taskId).arg(100000), content.mid(100000), m_token);
        // The second chunk holds the bytes from 100000 to the end, 200000 of them, which brings
        // the count to the announced 300000.
        QCOMPARE(data(r).value(QStringLiteral("received")).toInt(), content.size());
        // Nothing beyond the announced size.
        QCOMPARE(code(put(chunkUrl.arg(taskId).arg(content.size()), "x", m_token)), 413);

        r = post(b + QStringLiteral("/netsdk/upload/finish"), compact({{QStringLiteral("taskId"), taskId}}),
                 QByteArray(), m_token);
        QCOMPARE(code(r), 1);
        QCOMPARE(m_sim.readDeviceFile(0, expectedPath), content);
        // The id in the reply must be the one under which the file is found afterwards, so a
        // client can go on using it without listing the folder.
        QCOMPARE(m_sim.fileId(0, expectedPath), qint64(data(r).value(QStringLiteral("fileId")).toDouble()));
        QVERIFY(!QFileInfo::exists(m_sim.rootPath() + QStringLiteral("/escape.txt")));
        // The removal must succeed, which also shows that a real file lay inside the device's
        // folder; and nothing is left in the inbox for later tests.
        QVERIFY(QFile::remove(m_sim.deviceRoot(0) + QLatin1Char('/') + expectedPath));
    }

    // The server keeps a folder's sorted listing between pages; whatever
    // changes in the folder shows in the next page all the same.
    void listingFollowsChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("file added") << "add";
        QTest::newRow("file removed") << "remove";
        QTest::newRow("file grown") << "grow";
        QTest::newRow("file rewritten, same size") << "rewrite";
        QTest::newRow("nothing") << "none";
    }

    // Reads both pages of a folder, changes it directly on disk, and reads them again. Each time
    // the pages must match what the file system says at that moment, so a listing kept from the
    // first reading must not be given out once it is out of date.
    void listingFollowsChanges()
    {
        QFETCH(QString, change);
        const QString folder = QStringLiteral("listing-") + change;
        const QString dir = m_sim.deviceRoot(0) + QLatin1Char('/') + folder;
        // Thirty files with a page size of 20 make one full page and one of 10. File i is i + 1
        // bytes long, so the sizes differ and a mix-up of entries shows.
        for (int i = 0; i < 30; ++i)
            QVERIFY(m_sim.writeDeviceFile(0, folder + QStringLiteral("/f%1.txt").arg(i, 2, 10, QLatin1Char('0')),
                                          QByteArray(i + 1, 'x')));
        // An hour old: a listing of a folder that changed just now is not kept
        // (the file system's clock may not tell the next change from it).
        const auto age = [&](const QString& path) {
            const struct timeval old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
            return ::utimes(QFile::encodeName(path).constData(), old) == 0;
        };
        for (const QString& name : QDir(dir).entryList(QDir::Files))
            QVERIFY(age(dir + QLatin1Char('/') + name));
        // The folder comes last, after all files have been written into it, because each new file
        // renews the folder's own time.
        QVERIFY(age(dir));
        const qint64 id = m_sim.fileId(0, folder);
        QList<qint64> times;
        QList<qint64> truths;
        // Asks the server for one page and returns "name size" for each entry, adding the times to
        // a list of their own since they are compared with a tolerance.
        const auto page = [&](int pageNo) {
            const QJsonObject body{{QStringLiteral("fileId"), double(id)}, {QStringLiteral("pageNo"), pageNo},
                                   {QStringLiteral("pageSize"), 20}, {QStringLiteral("condition"), 1},
                                   {QStringLiteral("isSort"), true}};
            const Reply r = post(m_sim.deviceUrl(0) + QStringLiteral("/device/directTransfer.json"), compact(body),
                                 "getDirPath", m_token);
            QStringList seen;
            for (const QJsonValue& e : data(r).value(QStringLiteral("listPath")).toArray()) {
                const QJsonObject o = e.toObject();
                seen << QStringLiteral("%1 %2").arg(o.value(QStringLiteral("name")).toString())
                            .arg(qint64(o.value(QStringLiteral("fileLen")).toDouble()));
                times << qint64(o.value(QStringLiteral("lastModified")).toDouble());
            }
            return seen;
        };
        // The same page worked out from the disk. All files are read in name order and then cut:
        // page 2 starts at (2 - 1) * 20 = 20.
        const auto truth = [&](int pageNo) {
            QStringList all;
            for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files, QDir::Name)) {
                all << QStringLiteral("%1 %2").arg(fi.fileName()).arg(fi.size());
                truths << fi.lastModified().toMSecsSinceEpoch();
            }
            // The loop has gathered the times of all files, so they are cut just like the names,
            // or the two lists would differ in length.
            truths = truths.mid((pageNo - 1) * 20, 20);
            return all.mid((pageNo - 1) * 20, 20);
        };
        // Names, sizes and times (the server's go through a clock conversion
        // that may be a millisecond or two off).
        const auto samePages = [&] {
            // A failing QCOMPARE returns from this lambda only and not from the test, so the
            // caller has to ask currentTestFailed() before it goes on. times and truths are
            // emptied for each page because page() and truth() append to them.
            for (int p = 1; p <= 2; ++p) {
                times.clear();
                truths.clear();
                QCOMPARE(page(p), truth(p));
                QCOMPARE(times.size(), truths.size());
                for (int i = 0; i < times.size(); ++i)
                    QVERIFY2(qAbs(times[i] - truths[i]) <= 2, qPrintable(QString::number(times[i] - truths[i])));
            }
        };
        // The first reading gives the server a listing to keep; without it the reading after the
        // change would prove nothing.
        samePages();
        if (QTest::currentTestFailed())
            return;
        if (change == QLatin1String("add")) {
            // The new name sorts between f00 and f01, so it moves everything behind it: page 1 now
            // ends with f18 instead of f19, and page 2 has 11 entries. A listing that was not
            // renewed would be wrong on both pages.
            QVERIFY(m_sim.writeDeviceFile(0, folder + QStringLiteral("/f00a.txt"), "new"));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(dir + QStringLiteral("/f01.txt")));
        } else if (change == QLatin1String("grow") || change == QLatin1String("rewrite")) {
            QFile f(dir + QStringLiteral("/f03.txt"));
            // The size must be read before the file is opened, as WriteOnly empties it. f03 has 4
            // bytes: growing makes it 11, while rewriting puts 4 other bytes in their place, which
            // leaves only the time to tell. Neither touches the folder's own time, so looking at
            // the folder alone would miss both. The file is closed at the end of this block,
            // before the pages are read again.
            const qint64 size = QFileInfo(f).size();
            QVERIFY(f.open(change == QLatin1String("grow") ? QIODevice::Append : QIODevice::WriteOnly));
            QCOMPARE(f.write(QByteArray(change == QLatin1String("grow") ? 7 : int(size), 'y')),
                     change == QLatin1String("grow") ? qint64(7) : size);
        }
        samePages();
    }

    void uploadRefusals_data()
    {
        // Each body is wrong in one respect only. "dir/" ends in a separator, so nothing remains
        // of the name once the path is taken off, and true stands where a number belongs.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expectedCode");
        QTest::newRow("unknown folder") << QByteArray("{\"fileName\":\"a\",\"fileSize\":1,\"dirId\":4294967999}") << 404;
        QTest::newRow("name only dots") << QByteArray("{\"fileName\":\"..\",\"fileSize\":1,\"dirId\":0}") << 400;
        QTest::newRow("name empty after reduction") << QByteArray("{\"fileName\":\"dir/\",\"fileSize\":1,\"dirId\":0}") << 400;
        QTest::newRow("size missing") << QByteArray("{\"fileName\":\"a\",\"dirId\":0}") << 400;
        QTest::newRow("size of the wrong type") << QByteArray("{\"fileName\":\"a\",\"fileSize\":true,\"dirId\":0}") << 400;
    }

    void uploadRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, expectedCode);
        QCOMPARE(code(post(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/upload/create"), body, QByteArray(), m_token)),
                 expectedCode);
    }

    // Uploads the same name twice into a folder that already has it. Without isCover the new
    // content goes to "same (1).txt" and the old file stays; with it the old file is replaced.
    // Both files hold "new" at the end.
    void uploadKeepsExistingFile()
    {
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("keep/same.txt"), "old"));
        const qint64 dirId = m_sim.fileId(0, QStringLiteral("keep"));
        // The order matters: false must come first, while "same.txt" still holds the old content
        // and has to be left alone. The last two comparisons look at both results together.
        for (bool cover : {false, true}) {
            const QJsonObject create{{QStringLiteral("fileName"), QStringLiteral("same.txt")},
                                     {QStringLiteral("fileSize"), 3},
                                     {QStringLiteral("dirId"), double(dirId)},
                                     {QStringLiteral("isCover"), cover}};
            Reply r = post(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/upload/create"), compact(create), QByteArray(), m_token);
            const QString taskId = data(r).value(QStringLiteral("taskId")).toString();
            QCOMPARE(code(put(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/upload/chunk?taskId=%1&offset=0").arg(taskId),
                              "new", m_token)), 1);
            r = post(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/upload/finish"),
                     compact({{QStringLiteral("taskId"), taskId}}), QByteArray(), m_token);
            QCOMPARE(code(r), 1);
        }
        QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("keep/same (1).txt")), QByteArray("new"));
        QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("keep/same.txt")), QByteArray("new"));
    }

    // A public group's folder takes what its owner and editors add to it; a
    // member who only browses the group adds nothing, whatever the road: an
    // upload (refused as without permission), a new folder, a chain of them,
    // a copy or a move into it (refused).
    void groupFolderTakesWhatOnlyEditorsAdd_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("expectedCode");
        QTest::addColumn<QString>("made"); // what the write leaves in the group's folder
        // Seven ways to write into a group's folder, each with the path it should leave there.
        // Every one is tried with right 2, which may only browse, and with right 1, which may
        // edit, so there are 14 rows.
        const QList<QPair<QString, QString>> writes{{"upload", "up.bin"},
                                                    {"createPubDir", "made"},
                                                    {"createPubDirs", "chain/deeper"},
                                                    {"createDirs", "chain/deeper"},
                                                    {"movieFileToPub", "moved.txt"},
                                                    {"copyPeripheralToPub", "usb.txt"},
                                                    {"pubCopyFileToPub", "copied.txt"}};
        for (const auto& [write, made] : writes) {
            // The refusal has a code of its own on the upload route, 2002, while the commands
            // answer 1007.
            QTest::addRow("%s, browse only", qPrintable(write))
                << write << 2 << (write == QLatin1String("upload") ? 2002 : 1007) << made;
            QTest::addRow("%s, editor", qPrintable(write)) << write << 1 << 1 << made;
        }
    }

    void groupFolderTakesWhatOnlyEditorsAdd()
    {
        QFETCH(QString, write);
        QFETCH(int, right);
        QFETCH(int, expectedCode);
        QFETCH(QString, made);
        const auto ok = [](const QJsonObject& reply) { return reply.value(QStringLiteral("code")).toInt() == 1; };
        // The name holds the write and the right, such as "upload 2", so each row has its own
        // group and its own source folder and finds nothing of another row's making.
        const QString name = QStringLiteral("%1 %2").arg(write).arg(right);
        const QJsonObject group = m_sim.deviceCommand(0, QStringLiteral("createPubGroup"), {{"name", name}});
        QVERIFY2(ok(group), compact(group).constData());
        const int gId = group.value(QStringLiteral("data")).toObject().value(QStringLiteral("groupId")).toInt();
        // The account has just created the group, so its right is set here to what the row asks
        // for.
        QVERIFY2(m_sim.setOwnGroupRight(0, gId, right), qPrintable(m_sim.errorString()));
        // The group's folder on the device's disk is named after its id. The test looks here
        // directly and does not ask the server whether the write took place.
        const QString folder = QStringLiteral(".pubgroups/%1").arg(gId);
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("groupsrc/%1/moved.txt").arg(name), "moved"));
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("groupsrc/%1/copied.txt").arg(name), "copied"));
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("storage/usb/usb.txt"), "usb"));
        // Gives the id of a file in this row's source folder, or 0 when no such file exists.
        const auto idOf = [&](const QString& file) {
            return double(m_sim.fileId(0, QStringLiteral("groupsrc/%1/%2").arg(name, file)));
        };

        int answered = 0;
        if (write == QLatin1String("upload")) {
            // With uploadType 1 the target is given by groupId, and dirId 0 means the top of the
            // group's folder: that is where the file is looked for at the end.
            const QJsonObject create{{"taskId", QString()}, {"fileName", made}, {"fileSize", 3}, {"dirId", 0},
                                     {"uploadType", 1}, {"groupId", gId}, {"isCover", false}};
            Reply r = post(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/upload/create"), compact(create), QByteArray(),
                           m_token);
            answered = code(r);
            const QString taskId = data(r).value(QStringLiteral("taskId")).toString();
            // Chunk and finish follow only when create was accepted. A browse-only account must be
            // turned away at the first step, before it has sent any content.
            if (answered == 1) {
                QCOMPARE(code(put(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/upload/chunk?taskId=%1&offset=0").arg(taskId),
                                  "abc", m_token)),
                         1);
                QCOMPARE(code(post(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/upload/finish"),
                                   compact({{"taskId", taskId}}), QByteArray(), m_token)),
                         1);
            }
        } else {
            // The whole table is built in every row, so idOf(made) is also worked out for writes
            // whose name is no source file; it then gives 0, which does no harm because only the
            // entry of the current write is sent. createDirs names the group's folder by its plain
            // file id and no group at all, so the right has to be checked for that road as well.
            const QHash<QString, QJsonObject> bodies{
                {"createPubDir", {{"groupId", gId}, {"parentId", 0}, {"dirName", made}}},
                {"createPubDirs", {{"groupId", gId}, {"parentId", 0}, {"folderNames", QJsonArray{"chain", "deeper"}}}},
                {"createDirs",
                 {{"parentId", double(m_sim.fileId(0, folder))}, {"folderNames", QJsonArray{"chain", "deeper"}}}},
                {"movieFileToPub",
                 {{"groupId", gId}, {"targetId", 0}, {"actionType", 1}, {"movieFileIds", QJsonArray{idOf(made)}}}},
                {"copyPeripheralToPub",
                 {{"groupId", gId}, {"saveDirId", 0}, {"fileNames", QJsonArray{"/storage/usb/usb.txt"}}}},
                {"pubCopyFileToPub",
                 {{"groupId", 0}, {"targetGroupId", gId}, {"targetId", 0}, {"movieFileIds", QJsonArray{idOf(made)}}}},
            };
            const QJsonObject reply = m_sim.deviceCommand(0, write, bodies.value(write));
            answered = reply.value(QStringLiteral("code")).toInt();
            // A refusal must come with a text for the user, not only with a code.
            if (answered != 1)
                QVERIFY(!reply.value(QStringLiteral("info")).toString().isEmpty());
        }
        QCOMPARE(answered, expectedCode);
        // right < 2 is the editor's case. For the other the path must not exist, which catches a
        // server that refuses in its reply but has already made the folder or file.
        QCOMPARE(m_sim.deviceFileExists(0, folder + QLatin1Char('/') + made), right < 2);
        // What was not moved stays where it was.
        if (write == QLatin1String("movieFileToPub"))
            QCOMPARE(m_sim.deviceFileExists(0, QStringLiteral("groupsrc/%1/moved.txt").arg(name)), right == 2);
    }

    // Sends one request on each road and checks what the log keeps of them. The other end-to-end
    // tests read this log to learn what a client really sent, so its order, fields and filters
    // have to be right.
    void recording()
    {
        const QString url = m_sim.deviceUrl(1) + QStringLiteral("/device/directTransfer.json");
        const QString token = m_sim.issueToken(1);
        post(url, "{\"i\":1}", "first", token);
        post(m_sim.relayUrl(1) + QStringLiteral("/device/directTransfer.json"), "{\"i\":2}", "second", token);
        post(m_sim.cloudUrl() + QStringLiteral("/api/x"), "{\"i\":3}", "third");
        put(m_sim.deviceUrl(1) + QStringLiteral("/netsdk/upload/chunk?taskId=t&offset=0"), QByteArray(5, '\1'), token);

        const QJsonArray all = m_sim.requests();
        // Exactly the four requests above: asking the fixture for a token leaves no entry in the
        // log.
        QCOMPARE(all.size(), 4);
        const QJsonObject first = all.at(0).toObject();
        QCOMPARE(first.value(QStringLiteral("role")).toString(), QStringLiteral("device"));
        QCOMPARE(first.value(QStringLiteral("deviceId")).toString(), m_sim.deviceId(1));
        QCOMPARE(first.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
        QCOMPARE(first.value(QStringLiteral("path")).toString(), QStringLiteral("/device/directTransfer.json"));
        QCOMPARE(first.value(QStringLiteral("command")).toString(), QStringLiteral("first"));
        QCOMPARE(first.value(QStringLiteral("body")).toString(), QStringLiteral("{\"i\":1}"));
        QCOMPARE(first.value(QStringLiteral("headers")).toObject().value(QStringLiteral("X-Zr-Device-Token")).toString(), token);
        const QJsonObject second = all.at(1).toObject();
        QCOMPARE(second.value(QStringLiteral("role")).toString(), QStringLiteral("relay"));
        // A relayed request is recorded with the path the device would see, the same as on the
        // LAN, so a test can look for a path without caring about the route; only the role
        // differs.
        QCOMPARE(second.value(QStringLiteral("path")).toString(), QStringLiteral("/device/directTransfer.json"));
        QCOMPARE(all.at(2).toObject().value(QStringLiteral("role")).toString(), QStringLiteral("cloud"));
        const QJsonObject chunk = all.at(3).toObject();
        QCOMPARE(chunk.value(QStringLiteral("query")).toString(), QStringLiteral("taskId=t&offset=0"));
        // The five bytes of the chunk are counted but not kept, so the entry has a bodySize and no
        // body, unlike the JSON requests above.
        QCOMPARE(chunk.value(QStringLiteral("bodySize")).toInt(), 5);
        QVERIFY(!chunk.contains(QStringLiteral("body")));
        QVERIFY(all.at(0).toObject().value(QStringLiteral("seq")).toDouble() <
                all.at(3).toObject().value(QStringLiteral("seq")).toDouble());

        // The filters take a command or a path; an empty command matches any, which is how the
        // second call finds the cloud request by its path alone.
        QCOMPARE(m_sim.requests(QStringLiteral("second")).size(), 1);
        QCOMPARE(m_sim.requests(QString(), QStringLiteral("/api/x")).size(), 1);
        QVERIFY(m_sim.clearRequests());
        QCOMPARE(m_sim.requests().size(), 0);
    }

    void reachability_data()
    {
        QTest::addColumn<bool>("lan");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("lanAnswers");
        QTest::addColumn<int>("relayStatus");   // 200: envelope with code 1

        // The two switches are not equal: being off the LAN closes only the direct road, while
        // being offline closes both, even with the LAN switch on. The relay itself still answers
        // then, with a 502 of its own.
        QTest::newRow("reachable") << true << true << true << 200;
        QTest::newRow("not on the LAN") << false << true << false << 200;
        QTest::newRow("offline") << true << false << false << 502;
    }

    void reachability()
    {
        QFETCH(bool, lan);
        QFETCH(bool, online);
        QFETCH(bool, lanAnswers);
        QFETCH(int, relayStatus);
        // Device 1 is switched and device 0 serves as the comparison at the end. cleanup()
        // switches both devices on again.
        QVERIFY(m_sim.setLanReachable(1, lan));
        QVERIFY(m_sim.setOnline(1, online));

        const Reply l = get(m_sim.deviceUrl(1) + QStringLiteral("/netsdk/ping"));
        QCOMPARE(code(l) == 1, lanAnswers);
        // An unreachable device must fail as a connection does, not answer with an error code,
        // because clients choose the relay on that ground.
        if (!lanAnswers)
            QVERIFY(l.error != QNetworkReply::NoError);
        const Reply r = get(m_sim.relayUrl(1) + QStringLiteral("/netsdk/ping"));
        QCOMPARE(r.status, relayStatus);
        QCOMPARE(code(r) == 1, relayStatus == 200);
        // The other device is not affected.
        QCOMPARE(code(get(m_sim.deviceUrl(0) + QStringLiteral("/netsdk/ping"))), 1);
    }

    void shareLink_data()
    {
        QTest::addColumn<QString>("shareId");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("expectedCode");
        QTest::newRow("right code") << "s-1" << "ab12" << 1;
        QTest::newRow("wrong code") << "s-1" << "ab13" << 2202;
        QTest::newRow("empty code") << "s-1" << "" << 2202;
        QTest::newRow("unknown link") << "s-2" << "ab12" << 2201;
    }

    void shareLink()
    {
        QFETCH(QString, shareId);
        // This local variable hides the static function code(), so the function is called with the
        // class name in front throughout this test.
        QFETCH(QString, code);
        QFETCH(int, expectedCode);
        // Every row makes the link again for device 1, while "s-2" is never made. An unknown link
        // gives 2201 and a wrong or empty code 2202, so a client can tell which of the two to
        // complain about.
        QVERIFY(m_sim.createShareLink(QStringLiteral("s-1"), QStringLiteral("ab12"), 1));
        QVERIFY(m_sim.writeDeviceFile(1, QStringLiteral("shared/doc.txt"), "shared bytes"));
        const qint64 id = m_sim.fileId(1, QStringLiteral("shared/doc.txt"));

        const Reply r = post(m_sim.cloudUrl() + QStringLiteral("/api/v2/netsdk/extlink/open"),
                             compact({{QStringLiteral("shareId"), shareId}, {QStringLiteral("code"), code}}));
        QCOMPARE(TestDeviceSim::code(r), expectedCode);
        if (expectedCode != 1) {
            QVERIFY(!r.json.value(QStringLiteral("info")).toString().isEmpty());
            return;
        }
        const QJsonObject d = data(r);
        // The data tells the client where to go: the device that holds the files, its address and
        // its port, which is text here as in the login data.
        QCOMPARE(d.value(QStringLiteral("deviceId")).toString(), m_sim.deviceId(1));
        QCOMPARE(d.value(QStringLiteral("ip")).toString(), QStringLiteral("127.0.0.1"));
        QCOMPARE(d.value(QStringLiteral("port")).toString(), QString::number(m_sim.devicePort(1)));
        const QString token = d.value(QStringLiteral("token")).toString();
        // The link's token downloads through the relay, with the link named.
        const Reply file = get(m_sim.relayUrl(1) + QStringLiteral("/netsdk/file?id=%1&kind=2&shareId=s-1&code=ab12").arg(id), token);
        QCOMPARE(file.status, 200);
        QCOMPARE(file.body, QByteArray("shared bytes"));
        // The same valid token with a wrong code in the URL is refused. The code is therefore
        // checked at each download and not only when the link is opened.
        const Reply wrong = get(m_sim.relayUrl(1) + QStringLiteral("/netsdk/file?id=%1&kind=2&shareId=s-1&code=x").arg(id), token);
        QCOMPARE(TestDeviceSim::code(wrong), 2202);
    }

    void pushQueuedBeforePoll()
    {
        // The first event names no user and goes to everyone, the second is meant for one user,
        // and the third has a kind the server does not know and must be turned down by the
        // control.
        QVERIFY(m_sim.pushEvent(QStringLiteral("status"), 7001, QStringLiteral("hello")));
        QVERIFY(m_sim.pushEvent(QStringLiteral("ws"), 0, QString(), QStringLiteral("{\"x\":1}"), QStringLiteral("other-user")));
        QVERIFY(!m_sim.pushEvent(QStringLiteral("bogus"), 0, QString()));

        // since=0 asks for everything from the start, so events pushed before the first poll are
        // delivered and not lost.
        const QString url = m_sim.wsUrl() + QStringLiteral("?accessId=%1&since=0").arg(m_sim.accessId());
        Reply r = get(url);
        QCOMPARE(code(r), 1);
        QJsonArray events = data(r).value(QStringLiteral("events")).toArray();
        QCOMPARE(events.size(), 1);   // the other user's event is not ours
        QCOMPARE(events.at(0).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("status"));
        QCOMPARE(events.at(0).toObject().value(QStringLiteral("code")).toInt(), 7001);
        QCOMPARE(events.at(0).toObject().value(QStringLiteral("message")).toString(), QStringLiteral("hello"));
        const qint64 seq = qint64(data(r).value(QStringLiteral("seq")).toDouble());
        // The numbers run over the events of all users: this user has received one event, but two
        // were pushed, so the number to go on from is at least 2.
        QVERIFY(seq >= 2);

        // The other user sees the event for everyone and its own, in order.
        r = get(m_sim.wsUrl() + QStringLiteral("?accessId=other-user&since=0"));
        events = data(r).value(QStringLiteral("events")).toArray();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(1).toObject().value(QStringLiteral("data")).toString(), QStringLiteral("{\"x\":1}"));

        // Held poll: answered as soon as an event arrives.
        QNetworkReply* pending = m_nam.get(request(
            m_sim.wsUrl() + QStringLiteral("?accessId=%1&since=%2").arg(m_sim.accessId()).arg(seq)));
        // The event must not be sent before the server holds the poll, or it would only be queued
        // and the wait never tested. The log tells when: two polls were answered above, so the
        // third /push entry is this one. The macro runs the event loop meanwhile, which also gets
        // the request sent.
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests(QString(), QStringLiteral("/push")).size(), 3, 10000);
        QVERIFY(!pending->isFinished());
        QVERIFY(m_sim.pushEvent(QStringLiteral("ws"), 0, QString(), QStringLiteral("payload")));
        // The reply may have finished already at this point; finish() allows for that.
        r = finish(pending, 10000);
        QVERIFY(r.finished);
        events = data(r).value(QStringLiteral("events")).toArray();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.at(0).toObject().value(QStringLiteral("data")).toString(), QStringLiteral("payload"));
        // The number must have moved on, or the next poll would bring the same event again.
        QVERIFY(qint64(data(r).value(QStringLiteral("seq")).toDouble()) > seq);
    }

    void pushHoldEndsEmpty()
    {
        // The hold time is fixed when the server starts, so a second server with a hold of 200 ms
        // is used, and the shared one keeps its own.
        DeviceSimFixture quick;
        DeviceSimFixture::Options opt;
        opt.extraArgs << QStringLiteral("--poll-hold-ms") << QStringLiteral("200");
        QVERIFY2(quick.start(opt), qPrintable(quick.errorString()));
        // request() would bring the CA of the shared server, which did not sign this one's
        // certificate, so the request is built here with the configuration of quick.
        QNetworkRequest req{QUrl(quick.wsUrl() + QStringLiteral("?accessId=a&since=0"))};
        req.setSslConfiguration(quick.sslConfiguration());
        QElapsedTimer t;
        t.start();
        const Reply r = finish(m_nam.get(req));
        // The timer was started before the request left, so the time measured covers the whole
        // hold. An answer that came sooner would mean that the server did not wait.
        QVERIFY(t.elapsed() >= 200);
        QCOMPARE(code(r), 1);
        QCOMPARE(data(r).value(QStringLiteral("events")).toArray().size(), 0);
        // An empty answer still gives the number to continue from, and it counts as success: for
        // the client it is the normal end of a quiet poll.
        QVERIFY(data(r).value(QStringLiteral("seq")).isDouble());
    }

    void stampsAreWallClockMs_data()
    {
        QTest::addColumn<QString>("create");     // the command that stamps the time
        QTest::addColumn<QString>("createPath"); // its endpoint
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("list");       // the command that reports it
        QTest::addColumn<QString>("rows");       // its array
        QTest::addColumn<QString>("key");        // the time's key there
        const QString command = QStringLiteral("/device/directTransfer.json");
        QTest::newRow("label") << "createLabel" << "/device/createLabel.json"
                               << QJsonObject{{"name", "stamped"}} << "getLabelList2" << "Labels" << "updateTime";
        QTest::newRow("public group") << "createPubGroup" << command
                                      << QJsonObject{{"name", "stamped"}, {"diskSerial", "DISK-1"}}
                                      << "getPubGroupList" << "listPath" << "createTime";
    }

    // A time the device stamps on what it makes is milliseconds of the wall
    // clock, whatever clock the handlers built beside it use.
    void stampsAreWallClockMs()
    {
        QFETCH(QString, create);
        QFETCH(QString, createPath);
        QFETCH(QJsonObject, body);
        QFETCH(QString, list);
        QFETCH(QString, rows);
        QFETCH(QString, key);
        const QString device = m_sim.deviceUrl(0);
        // The time is taken before and after the request on the same machine, so a correct stamp
        // must lie between the two. Seconds in place of milliseconds, or a clock that counts from
        // the start of the system, would fall far below the lower bound.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(code(post(device + createPath, compact(body), create.toUtf8(), m_token)), 1);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // One body serves both list commands.
        const QJsonObject page{{"pageNo", 1}, {"offset", 0}, {"pageSize", 60}};
        const Reply listed = post(device + QStringLiteral("/device/directTransfer.json"), compact(page), list.toUtf8(),
                                  m_token);
        QCOMPARE(code(listed), 1);
        bool found = false;
        for (const QJsonValue& row : data(listed).value(rows).toArray()) {
            // Groups made by earlier tests are in the list too, so the row is found by its name.
            if (row.toObject().value(QStringLiteral("name")).toString() != QLatin1String("stamped"))
                continue;
            found = true;
            const qint64 stamp = qint64(row.toObject().value(key).toDouble());
            QVERIFY2(stamp >= before && stamp <= after, qPrintable(QString::number(stamp)));
        }
        // Without this the test would pass on an empty list, as the loop would then check nothing.
        QVERIFY(found);
    }

    // Writes count files named <prefix><nnn><suffix> into folder of device 1,
    // the nth changed over an hour ago plus n seconds (a list changed just now is
    // not kept: the file system's clock may not tell the next change from
    // it); returns their names, newest first.
    QStringList writeAged(const QString& folder, int count, const QString& prefix, const QString& suffix)
    {
        const QString dir = m_sim.deviceRoot(1) + QLatin1Char('/') + folder;
        // Each call an hour and a few minutes back, never at a time used
        // before: a folder made again in the same place may get the same
        // inode, and must not look as it was.
        const time_t base = ::time(nullptr) - 3600 - 300 * ++m_agedCalls;
        // The first call has its base 3600 + 300 = 3900 seconds ago, the second 4200, and so on,
        // so even files written within the same second by different calls get times of their own.
        QStringList names;
        for (int i = 0; i < count; ++i) {
            const QString name = prefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')) + suffix;
            if (!m_sim.writeDeviceFile(1, folder + QLatin1Char('/') + name, QByteArray(i % 7 + 1, 'm')))
                return QStringList();
            // Each file is one second newer than the one before, so the order by time is fixed
            // whatever the resolution of the file system's clock.
            const struct timeval when[2] = {{base + i, 0}, {base + i, 0}};
            if (::utimes(QFile::encodeName(dir + QLatin1Char('/') + name).constData(), when) != 0)
                return QStringList();
            // Later files are newer, so putting each name in front gives the list newest first,
            // the order in which the server's pages come.
            names.prepend(name);
        }
        // Every folder of the device, those the server made at its start too.
        const struct timeval old[2] = {{base, 0}, {base, 0}};
        // This comes after the last file has been written, since every new file sets the time of
        // its folder to now.
        QDirIterator folders(m_sim.deviceRoot(1), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (folders.hasNext())
            ::utimes(QFile::encodeName(folders.next()).constData(), old);
        ::utimes(QFile::encodeName(m_sim.deviceRoot(1)).constData(), old);
        return names;
    }

    // Device 1 holds nothing the lists over the whole device show but what
    // the test writes: what earlier tests and the server's start left goes.
    bool emptyDevice1()
    {
        const QDir root(m_sim.deviceRoot(1));
        bool ok = true;
        // Hidden and System are needed to see entries a plain listing passes over, links with no
        // target among them. Names with a leading dot and "storage" are then left in place by
        // choice.
        for (const QFileInfo& e : root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                     | QDir::NoDotAndDotDot)) {
            if (e.fileName() == QLatin1String("storage") || e.fileName().startsWith(QLatin1Char('.')))
                continue;
            // A link to a folder is removed as a link; removing it as a folder would empty
            // whatever it points to. After the first failure nothing more is removed and the
            // caller's QVERIFY stops the test.
            ok = ok && (e.isDir() && !e.isSymLink() ? QDir(e.filePath()).removeRecursively()
                                                    : QFile::remove(e.filePath()));
        }
        return ok;
    }

    // One page of device 1's pictures ("media") or documents ("docs"), newest
    // first: the names, and the total where the list gives one (else -1).
    QStringList wholeDevicePage(const QString& list, int pageNo, int pageSize, qint64& total)
    {
        const bool media = list == QLatin1String("media");
        // isSort false is what gives the newest first in both lists. The two commands differ in
        // the member that selects what to show, so that one is added below.
        QJsonObject body{{QStringLiteral("pageNo"), pageNo}, {QStringLiteral("pageSize"), pageSize},
                         {QStringLiteral("isSort"), false}};
        if (media)
            body.insert(QStringLiteral("className"), QString::fromUtf8("\xe5\x9b\xbe\xe7\x89\x87"));
        else
            body.insert(QStringLiteral("docType"), QString::fromUtf8("\xe5\x85\xa8\xe9\x83\xa8"));
        const QJsonObject r = m_sim.deviceCommand(1, media ? QStringLiteral("getFileFromClassForDate3")
                                                           : QStringLiteral("getDocForType"), body);
        const QJsonObject d = r.value(QStringLiteral("data")).toObject();
        // Only one of the two lists states a total. The -1 lets the tests check that as well, as
        // it cannot be mistaken for a count.
        total = d.contains(QStringLiteral("fileNum")) ? qint64(d.value(QStringLiteral("fileNum")).toDouble()) : -1;
        QStringList names;
        for (const QJsonValue& e : d.value(QStringLiteral("listPath")).toArray())
            names << e.toObject().value(QStringLiteral("name")).toString();
        return names;
    }

    // A running count of the entries the server has looked at for this device. Only the difference
    // between two readings says what a request cost; -1 means that the control gave no number.
    qint64 visited(int device)
    {
        const QJsonObject r = m_sim.control(QStringLiteral("device/visited"), {{"deviceId", m_sim.deviceId(device)}});
        return qint64(r.value(QStringLiteral("data")).toObject().value(QStringLiteral("visited")).toDouble(-1));
    }

    // The lists over the whole device keep what they read between pages; each
    // page is still the one a walk of the device would give at that moment,
    // in the same order and with the same total, whatever changed on disk
    // behind the server's back since the page before.
    void wholeDeviceListFollowsChanges_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("change");
        for (const char* list : {"media", "docs"}) {
            QTest::addRow("%s, file added", list) << list << "add";
            QTest::addRow("%s, file removed", list) << list << "remove";
            // The nested case removes a file two folders down, where neither the time of the
            // device's root nor that of the folder above shows a change.
            QTest::addRow("%s, file removed in a folder of its own", list) << list << "remove nested";
            QTest::addRow("%s, nothing", list) << list << "none";
        }
    }

    void wholeDeviceListFollowsChanges()
    {
        QFETCH(QString, list);
        QFETCH(QString, change);
        const QString suffix = list == QLatin1String("media") ? QStringLiteral(".jpg") : QStringLiteral(".pdf");
        QVERIFY(emptyDevice1());
        const QString root = m_sim.deviceRoot(1) + QStringLiteral("/whole");
        // 14 and 11 files make 25, that is three pages of 10, 10 and 5. The two calls may be
        // evaluated in either order, so which folder is newer is not known here.
        QStringList names = writeAged(QStringLiteral("whole/a"), 14, QStringLiteral("a"), suffix)
            + writeAged(QStringLiteral("whole/b/deep"), 11, QStringLiteral("b"), suffix);
        QCOMPARE(names.size(), 25);
        // Newest first across both folders (their times interleave).
        std::sort(names.begin(), names.end(), [&](const QString& x, const QString& y) {
            // The expected order is taken from the times on disk; files with equal times are
            // ordered by name, which keeps the comparison well defined.
            const auto at = [&](const QString& n) {
                return QFileInfo(root + (n.startsWith('a') ? QStringLiteral("/a/") : QStringLiteral("/b/deep/")) + n)
                    .lastModified();
            };
            return at(x) != at(y) ? at(x) > at(y) : x < y;
        });
        qint64 total = 0;
        // The first page is read before anything changes, so that the server has something to keep
        // when the change comes.
        QCOMPARE(wholeDevicePage(list, 1, 10, total), names.mid(0, 10));
        QCOMPARE(total, list == QLatin1String("media") ? -1 : 25);
        if (change == QLatin1String("add")) {
            // The file is written now and the others are over an hour old, so it belongs at the
            // very top. Every later page shifts by one: page 2 begins with the name that was last
            // on page 1, and the total becomes 26.
            QVERIFY(m_sim.writeDeviceFile(1, QStringLiteral("whole/a/new") + suffix, "n"));
            names.prepend(QStringLiteral("new") + suffix);
        } else if (change == QLatin1String("remove") || change == QLatin1String("remove nested")) {
            // One on a page still to come.
            const bool nested = change == QLatin1String("remove nested");
            QString gone;
            // Takes the first name after the ten already shown that lies in the wanted folder, so
            // the removal changes pages that have not been read yet.
            for (const QString& n : names.mid(10))
                if (gone.isEmpty() && n.startsWith(nested ? 'b' : 'a'))
                    gone = n;
            QVERIFY(QFile::remove(root + (nested ? QStringLiteral("/b/deep/") : QStringLiteral("/a/")) + gone));
            names.removeOne(gone);
        }
        // The pages are cut from the changed list, as if it had been read in full at this moment.
        // Page 3 then has 6 names after an addition, 4 after a removal and 5 when nothing changed.
        QCOMPARE(wholeDevicePage(list, 2, 10, total), names.mid(10, 10));
        QCOMPARE(total, list == QLatin1String("media") ? -1 : qint64(names.size()));
        QCOMPARE(wholeDevicePage(list, 3, 10, total), names.mid(20, 10));
        // The folder goes at the end of a passing row; after a failure emptyDevice1() clears it
        // for the next one.
        QVERIFY(QDir(root).removeRecursively());
    }

    // A page of a list over a large device reads a number of entries in
    // proportion to the page, not to the device: a client selecting all of
    // thousands of pictures asks for every page.
    void wholeDevicePageCostsItsPage()
    {
        const int pageSize = 60;
        QVERIFY(emptyDevice1());
        QStringList names;
        // Three folders of 1000 pictures each, so that walking the device costs 3000 entries and
        // stands out clearly from reading a page of 60.
        for (int f = 0; f < 3; ++f)
            names += writeAged(QStringLiteral("large/f%1").arg(f), 1000, QStringLiteral("p%1-").arg(f),
                               QStringLiteral(".jpg"));
        QCOMPARE(names.size(), 3000);
        qint64 total = 0;
        QCOMPARE(wholeDevicePage(QStringLiteral("media"), 1, pageSize, total).size(), pageSize);
        const qint64 before = visited(1);
        // The first page may look at everything, and the counter must show it. This also guards
        // the measurement: a counter stuck at -1 or 0 would make the later limit meaningless.
        QVERIFY(before >= 3000);
        const int pages = 5;
        // Pages 2 to 6, each of which must come back full, so the low cost is not reached by
        // giving less.
        for (int p = 2; p < 2 + pages; ++p)
            QCOMPARE(wholeDevicePage(QStringLiteral("media"), p, pageSize, total).size(), pageSize);
        const qint64 spent = visited(1) - before;
        // The limit is 5 * 2 * 60 = 600 entries, two for each one shown. A single new walk of the
        // device would cost 3000 and fail.
        QVERIFY2(spent <= pages * 2 * pageSize, qPrintable(QStringLiteral("%1 entries looked at").arg(spent)));
        QVERIFY(QDir(m_sim.deviceRoot(1) + QStringLiteral("/large")).removeRecursively());
    }

    // A server of its own is needed, both for the sample content and because it is shut down in
    // the end.
    void sampleAndShutdown()
    {
        DeviceSimFixture sample;
        DeviceSimFixture::Options opt;
        opt.sample = true;
        QVERIFY2(sample.start(opt), qPrintable(sample.errorString()));
        QVERIFY(sample.deviceFileExists(0, QStringLiteral("Documents/readme.txt")));
        // Looks for the PNG signature, so the sample picture is a real image file and not a text
        // with that name.
        QVERIFY(sample.readDeviceFile(0, QStringLiteral("Pictures/pixels.png")).startsWith("\x89PNG"));
        // A control "shutdown" ends the server by itself.
        QCOMPARE(sample.control(QStringLiteral("shutdown")).value(QStringLiteral("code")).toInt(), 1);
        // The control request is answered before the process ends, so the end is waited for
        // separately.
        QTRY_VERIFY_WITH_TIMEOUT(!sample.isRunning(), 5000);
    }

    void signalsEndCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // The program is started directly and not through the fixture, because the test needs its
    // process id for the signal and its exit status afterwards.
    void signalsEndCleanly()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        QProcess server;
        server.start(QStringLiteral(ZR_DEVICESIM_PATH),
                     {QStringLiteral("--root"), dir.path(), QStringLiteral("--ready-file"), dir.filePath(QStringLiteral("r.json"))});
        QVERIFY(server.waitForStarted(5000));
        QByteArray out;
        // Output may arrive in pieces, so it is gathered until the word appears. The wait gives up
        // after 10 seconds of silence or when the program has ended, and the check after the loop
        // then reports it.
        while (!out.contains("READY") && server.waitForReadyRead(10000))
            out += server.readAllStandardOutput();
        QVERIFY(out.contains("READY"));
        // A held push poll must not keep the server from ending.
        const QJsonObject ready = QJsonDocument::fromJson([&] {
            // The ready file tells where the server listens and which CA to trust. If it cannot be
            // opened, the object stays empty and the poll below fails to connect.
            QFile f(dir.filePath(QStringLiteral("r.json")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }()).object();
        QNetworkRequest req{QUrl(ready.value(QStringLiteral("wsUrl")).toString() + QStringLiteral("?accessId=a&since=0"))};
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setCaCertificates(QSslCertificate::fromPath(ready.value(QStringLiteral("caPath")).toString()));
        req.setSslConfiguration(conf);
        QNetworkReply* poll = m_nam.get(req);
        // The signal says that the TLS handshake is done, so the connection is open when the
        // server is told to stop. It cannot be missed, since nothing is sent before the event loop
        // runs inside wait().
        QSignalSpy encrypted(poll, &QNetworkReply::encrypted);
        QVERIFY(encrypted.wait(10000));

        QElapsedTimer t;
        t.start();
        ::kill(pid_t(server.processId()), signal);
        QVERIFY(server.waitForFinished(5000));
        qInfo("stopped after %lld ms", t.elapsed());
        // QProcess reports a process killed by a signal as a crash, so a normal exit with code 0
        // shows that the server handled the signal and ended by itself.
        QCOMPARE(server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.exitCode(), 0);
        // Only collects the reply so that it is deleted; how the poll ended is not part of the
        // test.
        finish(poll);
    }

    // A fixture changes an environment variable of the whole process, so the previous value has to
    // come back both after a failed start and when a running fixture is destroyed. Otherwise the
    // tests after this one would trust the wrong CA.
    void nestedFixtureRestoresCaBundle()
    {
        const QByteArray outer = qgetenv("ZANDORIL_CA_BUNDLE");
        {
            DeviceSimFixture failing;
            DeviceSimFixture::Options opt;
            opt.extraArgs << QStringLiteral("--no-such-option");   // the server refuses to start
            QVERIFY(!failing.start(opt));
            QVERIFY(!failing.errorString().isEmpty());
            // The failed start must have left the variable alone at once, while the fixture object
            // still exists.
            QCOMPARE(qgetenv("ZANDORIL_CA_BUNDLE"), outer);
            DeviceSimFixture inner;
            QVERIFY(inner.start());
            QCOMPARE(qgetenv("ZANDORIL_CA_BUNDLE"), QFile::encodeName(inner.caPath()));
        }
        // Both fixtures are gone at the end of the block, and the value of the shared server must
        // be in place again.
        QCOMPARE(qgetenv("ZANDORIL_CA_BUNDLE"), outer);
    }

    void fixtureRefusesEscape()
    {
        // The fixture's own file helper must keep to the device's folder too, and must say so by
        // returning false without having written anything.
        QVERIFY(!m_sim.writeDeviceFile(0, QStringLiteral("../outside.txt"), "x"));
        QVERIFY(!QFileInfo::exists(m_sim.deviceRoot(0) + QStringLiteral("/../outside.txt")));
        // 0 is the answer for a path that does not exist. Tests that look up ids rely on it when
        // they tell a real id, above 2^32, from a missing file.
        QCOMPARE(m_sim.fileId(0, QStringLiteral("no/such/file")), qint64(0));
    }
};

// Gives the program an event loop without a window system, which is enough for the network classes
// and lets the test run where there is no display. The moc file is included below because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDeviceSim)
#include "tst_devicesim.moc"
