// LAN discovery on loopback: bursts, payloads, replies and their checks,
// overlapping runs, a port that cannot be bound, and the account service's LAN
// map filled by the test device server's responder.
#include "accountsession.h"
#include "devicesimfixture.h"
#include "recorder.h"

#include "storages/zandoriludp.h"
#include "storages/zandoriluser.h"

#include <QtCore/QElapsedTimer>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Upper bound in milliseconds for each polled wait. The QTRY macros return as soon as their
// condition holds, and a full run takes a little over 6 x 200 = 1200 ms, so the whole ten seconds
// pass only when a test fails.
constexpr int kWait = 10000;

// A device on loopback: records what reaches it and answers each datagram of
// the first burst with the replies it is given.
class FakeDevice : public QObject {
public:
    FakeDevice()
    {
        // Port 0 lets the system pick a free port, which port() reads back afterwards, so no fixed
        // number can clash with another process.
        socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        connect(&socket, &QUdpSocket::readyRead, this, [this] {
            // One readyRead may stand for several datagrams, and the signal is not repeated while
            // one is left unread, so the queue is drained here.
            while (socket.hasPendingDatagrams()) {
                const QNetworkDatagram d = socket.receiveDatagram();
                received << d.data();
                senderPorts << d.senderPort();
                // Replies are sent once per distinct payload, not once per datagram: seven "{}"
                // bursts get one round of replies, and a presence payload arriving in between
                // still gets its own. The exact signal counts in the tests rest on this.
                if (answered.contains(d.data()))
                    continue;
                answered << d.data();
                for (const QByteArray& reply : qAsConst(replies))
                    socket.writeDatagram(reply, d.senderAddress(), quint16(d.senderPort()));
            }
        });
    }
    quint16 port() const { return socket.localPort(); }

    QUdpSocket socket;
    // Fill this before the run starts. A payload that arrives while the list is empty is still
    // marked as answered and gets nothing later.
    QList<QByteArray> replies;
    QList<QByteArray> received;
    QList<int> senderPorts;
    QList<QByteArray> answered;
};

// Sends the bursts to the fake device rather than to the network. The first port is the local one
// to bind, with 0 for any free port; the second is the port the datagrams go to.
void pointAt(ZandorilUDP& udp, const FakeDevice& device)
{
    udp.setBroadcastAddress("127.0.0.1");
    udp.setPorts(0, device.port());
}

} // namespace

// QtTest calls each _data slot first and then runs the slot of the same name once per row. Most
// tests talk to a FakeDevice of their own; the last two share the device server in m_sim.
class TestDiscovery : public QObject {
    Q_OBJECT
private slots:
    void burstsAndPayload_data();
    void burstsAndPayload();
    void scanReplies_data();
    void scanReplies();
    void presenceReplies_data();
    void presenceReplies();
    void overlappingRunsEachHearTheirEnd();
    void lateReplyGoesToTheLastRun();
    void portInUseEndsAtOnce();

    void lanMapFromTheServer();
    void hostileReplyFromTheNetwork_data();
    void hostileReplyFromTheNetwork();

private:
    bool startSim();

    // Shared by the tests that need the server, so whatever one of them sets on it stays for the
    // next. A test therefore sets the reachability it depends on, as hostileReplyFromTheNetwork()
    // does for device 0.
    DeviceSimFixture m_sim;
};

bool TestDiscovery::startSim()
{
    // Reusing a running server makes this callable from every data row without a restart, and it
    // keeps the settings made so far.
    if (m_sim.isRunning())
        return true;
    DeviceSimFixture::Options options;
    // lanMapFromTheServer() needs two: device 0 answers on the LAN, device 1 is made reachable
    // only through the relay.
    options.devices = 2;
    return m_sim.start(options);
}

void TestDiscovery::burstsAndPayload_data()
{
    // The access id selects the kind of run: empty gives a LAN scan with the payload "{}",
    // anything else a presence run that carries the id.
    QTest::addColumn<QString>("accessId");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("LAN scan") << "" << QByteArray("{}");
    QTest::newRow("presence") << "abc" << QByteArray("{\"accessId\":\"abc\"}");
    // Written by the JSON writer: quotes in an id cannot change the payload's shape.
    QTest::newRow("presence, quote in the id") << "a\"b" << QByteArray("{\"accessId\":\"a\\\"b\"}");
}

void TestDiscovery::burstsAndPayload()
{
    QFETCH(QString, accessId);
    QFETCH(QByteArray, payload);
    // The device has no replies here, so the only signals a run can cause are its own end.
    FakeDevice device;
    ZandorilUDP udp;
    pointAt(udp, device);
    Recorder finished(&udp, &ZandorilUDP::rBroadcastFinsh);
    Recorder found(&udp, &ZandorilUDP::rBroadcastDeviceInfo);

    QElapsedTimer clock;
    clock.start();
    udp.startBroadcast(7, accessId);
    // The two kinds of run end on different signals: a scan with a last rBroadcastDeviceInfo whose
    // third argument is true, a presence run with rBroadcastFinsh.
    Recorder& end = accessId.isEmpty() ? found : finished;
    QTRY_COMPARE_WITH_TIMEOUT(end.size(), 1, kWait);
    // Seven bursts 200 ms apart: the end comes no sooner than six intervals.
    QVERIFY2(clock.elapsed() >= 6 * ZandorilUDP::kIntervalMs, qPrintable(QString::number(clock.elapsed())));
    // Polled, because the device reads through the event loop and may still have datagrams waiting
    // when the end is signalled.
    QTRY_COMPARE_WITH_TIMEOUT(device.received.size(), 7, kWait);
    for (const QByteArray& datagram : qAsConst(device.received))
        QCOMPARE(datagram, payload);
    // Devices answer to the port a datagram came from, so each burst has to leave from the bound
    // socket for its replies to be heard.
    for (int port : qAsConst(device.senderPorts))
        QCOMPARE(port, udp.boundPort());
    QCOMPARE(end.at(0).at(0).value<ZR_HANDLE>(), ZR_HANDLE(7));
    if (accessId.isEmpty()) {
        // The end marker of a scan carries an empty DeviceInfo, so a listener must look at the
        // flag before using the device.
        QCOMPARE(end.at(0).at(2).toBool(), true);
        QVERIFY(end.at(0).at(1).value<DeviceInfo>().deviceId.isEmpty());
    }
    finished.settle();
    found.settle();
    QCOMPARE(finished.size() + found.size(), 1); // one end, nothing else

    // A second run keeps the socket it has.
    const int port = udp.boundPort();
    udp.startBroadcast(8, accessId);
    // The recorder still holds the first end, hence 2.
    QTRY_COMPARE_WITH_TIMEOUT(end.size(), 2, kWait);
    QCOMPARE(udp.boundPort(), port);
}

void TestDiscovery::scanReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("reported");
    // Expected text of each field in this order; an empty string stands for a port that was absent
    // or refused.
    QTest::addColumn<QStringList>("fields"); // id, serial, name, hport, hsport, wsport, wssport
    QTest::addColumn<int>("protocol");

    // Without a name in the reply, one is derived from the serial number: JX2G01 gives QuorVella2.
    QTest::newRow("only the HTTP port, no name")
        << QByteArray(R"({"deviceId":"ZRD1","deviceSn":"JX2G01","protocol":1,"portInfo":{"hport":8080}})") << true
        << QStringList{"ZRD1", "JX2G01", "QuorVella2", "8080", "", "", ""} << 1;
    // An empty name counts as none, and a missing protocol reads as 0.
    QTest::newRow("empty name")
        << QByteArray(R"({"deviceId":"ZRD1","deviceSn":"JX1C01","deviceName":"","portInfo":{"hport":1,"hsport":2}})")
        << true << QStringList{"ZRD1", "JX1C01", "QuorVella1", "1", "2", "", ""} << 0;
    // A name sent by the device wins over the one from the serial. 65535 is the highest port
    // number and is still accepted.
    QTest::newRow("own name, every port")
        << QByteArray(R"({"deviceId":"ZRD1","deviceSn":"JX3S01","deviceName":"Study","protocol":2,)"
                      R"("portInfo":{"hport":1,"hsport":2,"wsport":3,"wssport":65535}})")
        << true << QStringList{"ZRD1", "JX3S01", "Study", "1", "2", "3", "65535"} << 2;
    // The port object must be present but may be empty. A serial of no known model gives the
    // general name Vennidor.
    QTest::newRow("unknown model") << QByteArray(R"({"deviceId":"ZRD1","deviceSn":"XY","portInfo":{}})") << true
                                   << QStringList{"ZRD1", "XY", "Vennidor", "", "", "", ""} << 0;
    // A bad value costs only its own field: the text "80", 70000, -1 and null each leave their
    // port empty, the text "1" leaves protocol at 0, and the device is still reported.
    QTest::newRow("ports of other types and out of range")
        << QByteArray(R"({"deviceId":"ZRD1","protocol":"1","portInfo":{"hport":"80","hsport":70000,"wsport":-1,)"
                      R"("wssport":null}})")
        << true << QStringList{"ZRD1", "", "Vennidor", "", "", "", ""} << 0;
    // The JSON escape decodes to a control character, which is removed from the name, so "a",
    // U+0007, "b" becomes "ab".
    QTest::newRow("control characters in the name")
        << QByteArray("{\"deviceId\":\"ZRD1\",\"deviceName\":\"a\\u0007b\",\"portInfo\":{}}") << true
        << QStringList{"ZRD1", "", "ab", "", "", "", ""} << 0;
    // The explicit length carries the zero byte into the datagram; without it the array would end
    // there. 33 bytes of JSON, the zero and 6 bytes after it make 40.
    QTest::newRow("text up to the first zero byte")
        << QByteArray("{\"deviceId\":\"ZRD1\",\"portInfo\":{}}\0garbage", 40) << true
        << QStringList{"ZRD1", "", "Vennidor", "", "", "", ""} << 0;
    // A scan reply without a real JSON object for its ports is dropped whole, as this row and the
    // next two show.
    QTest::newRow("no port object") << QByteArray(R"({"deviceId":"ZRD1","deviceSn":"JX2G01"})") << false
                                    << QStringList() << 0;
    QTest::newRow("null port object") << QByteArray(R"({"deviceId":"ZRD1","portInfo":null})") << false
                                      << QStringList() << 0;
    QTest::newRow("port object as text") << QByteArray(R"({"deviceId":"ZRD1","portInfo":"{}"})") << false
                                         << QStringList() << 0;
    QTest::newRow("not JSON") << QByteArray("deviceId=ZRD1") << false << QStringList() << 0;
    // The element would be a valid reply by itself, but the top level has to be an object.
    QTest::newRow("JSON array") << QByteArray(R"([{"deviceId":"ZRD1","portInfo":{}}])") << false << QStringList()
                                << 0;
    QTest::newRow("no device id") << QByteArray(R"({"portInfo":{}})") << false << QStringList() << 0;
    // The id is checked for its form, and one with dots and slashes drops the reply.
    QTest::newRow("device id of another form") << QByteArray(R"({"deviceId":"../etc","portInfo":{}})") << false
                                               << QStringList() << 0;
    // A numeric id is refused rather than turned into text.
    QTest::newRow("device id of another type") << QByteArray(R"({"deviceId":12,"portInfo":{}})") << false
                                               << QStringList() << 0;
    // Well-formed JSON with a valid id, dropped because of its length of more than 9000 bytes.
    QTest::newRow("oversized") << ("{\"deviceId\":\"ZRD1\",\"portInfo\":{},\"pad\":\"" + QByteArray(9000, 'x') + "\"}")
                               << false << QStringList() << 0;
}

void TestDiscovery::scanReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, reported);
    QFETCH(QStringList, fields);
    QFETCH(int, protocol);
    FakeDevice device;
    device.replies << reply;
    ZandorilUDP udp;
    pointAt(udp, device);
    Recorder found(&udp, &ZandorilUDP::rBroadcastDeviceInfo);
    udp.startBroadcast(3, QString());
    // Waits for the end marker rather than for a device, since a dropped reply causes no signal to
    // wait for.
    QTRY_VERIFY_WITH_TIMEOUT(!found.isEmpty() && found.last().at(2).toBool(), kWait);
    // One report, as the device answers "{}" once, plus the end marker; a dropped reply leaves the
    // marker alone.
    QCOMPARE(found.size(), reported ? 2 : 1);
    if (!reported)
        return;
    const DeviceInfo d = found.at(0).at(1).value<DeviceInfo>();
    QCOMPARE(found.at(0).at(0).value<ZR_HANDLE>(), ZR_HANDLE(3));
    QCOMPARE(found.at(0).at(2).toBool(), false);
    // The order must match the fields column. The outer parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    QCOMPARE((QStringList{d.deviceId, d.deviceSN, d.deviceOwnerName, d.local_hport, d.local_hsport, d.local_wsport,
                          d.local_wssport}),
             fields);
    QCOMPARE(d.protocol, protocol);
    QCOMPARE(d.localState, 1);
    // The address is taken from the datagram's sender; none of the replies contains one.
    QCOMPARE(d.locationIp, QStringLiteral("127.0.0.1"));
}

void TestDiscovery::presenceReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    // An empty value means that the reply must be dropped.
    QTest::addColumn<QString>("deviceId");
    // Presence replies need nothing but the device id.
    QTest::newRow("id only") << QByteArray(R"({"deviceId":"ZRD9"})") << "ZRD9";
    QTest::newRow("a scan reply") << QByteArray(R"({"deviceId":"ZRD9","portInfo":{"hport":1}})") << "ZRD9";
    QTest::newRow("empty id") << QByteArray(R"({"deviceId":""})") << "";
    QTest::newRow("id with a slash") << QByteArray(R"({"deviceId":"a/b"})") << "";
    // Letters only, so it is the length of 65 that gets this id refused.
    QTest::newRow("overlong id") << ("{\"deviceId\":\"" + QByteArray(65, 'a') + "\"}") << "";
}

void TestDiscovery::presenceReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, deviceId);
    FakeDevice device;
    device.replies << reply;
    ZandorilUDP udp;
    pointAt(udp, device);
    Recorder seen(&udp, &ZandorilUDP::rBroadcastMsg);
    Recorder finished(&udp, &ZandorilUDP::rBroadcastFinsh);
    udp.startBroadcast(5, "acc");
    // The end is awaited first, so a row that expects no signal is judged after a complete run.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    seen.settle();
    QCOMPARE(seen.size(), deviceId.isEmpty() ? 0 : 1);
    // A presence signal carries the run's handle, the device id and the sender's address, in that
    // order.
    if (!deviceId.isEmpty())
        QCOMPARE(seen.at(0), (QVariantList{QVariant::fromValue(ZR_HANDLE(5)), deviceId, "127.0.0.1"}));
}

void TestDiscovery::overlappingRunsEachHearTheirEnd()
{
    FakeDevice device;
    // Valid for both kinds of run: the id is enough for presence, and the port object makes it a
    // scan reply too.
    device.replies << R"({"deviceId":"ZRD1","portInfo":{"hport":1}})";
    ZandorilUDP udp;
    pointAt(udp, device);
    Recorder found(&udp, &ZandorilUDP::rBroadcastDeviceInfo);
    Recorder finished(&udp, &ZandorilUDP::rBroadcastFinsh);
    Recorder seen(&udp, &ZandorilUDP::rBroadcastMsg);

    udp.startBroadcast(1, QString());
    // The first datagram proves that run 1 is under way with most of its bursts still to come, so
    // the next start is sure to overlap it.
    QTRY_VERIFY_WITH_TIMEOUT(!device.received.isEmpty(), kWait);
    udp.startBroadcast(2, "acc");
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!found.isEmpty() && found.last().at(2).toBool(), kWait);
    // Each end carries the handle of its own requester, although both runs share one socket and
    // one series of bursts.
    QCOMPARE(finished.at(0).at(0).value<ZR_HANDLE>(), ZR_HANDLE(2));
    QCOMPARE(found.last().at(0).value<ZR_HANDLE>(), ZR_HANDLE(1));
    // Each requester heard the devices in its own way.
    QVERIFY(found.size() >= 2);
    QCOMPARE(found.at(0).at(1).value<DeviceInfo>().deviceId, QStringLiteral("ZRD1"));
    seen.settle();
    QVERIFY(!seen.isEmpty());
    // The joined run carried both payloads, and 7 bursts from the second start.
    QVERIFY(device.received.count("{}") >= 7);
    // Exactly 7, while "{}" may be counted more often, because it was already being sent before
    // the second run joined.
    QCOMPARE(device.received.count("{\"accessId\":\"acc\"}"), 7);
    finished.settle();
    QCOMPARE(finished.size(), 1);
}

void TestDiscovery::lateReplyGoesToTheLastRun()
{
    FakeDevice device;
    ZandorilUDP udp;
    pointAt(udp, device);
    Recorder seen(&udp, &ZandorilUDP::rBroadcastMsg);
    Recorder finished(&udp, &ZandorilUDP::rBroadcastFinsh);
    udp.startBroadcast(9, "acc");
    // Once the end has been heard no run is active, yet the socket stays bound, so a reply sent
    // now still arrives and is given handle 9.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    // The device answers after the end.
    device.socket.writeDatagram(R"({"deviceId":"ZRD7"})", QHostAddress::LocalHost, quint16(udp.boundPort()));
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, kWait);
    QCOMPARE(seen.at(0).at(0).value<ZR_HANDLE>(), ZR_HANDLE(9));
    QCOMPARE(seen.at(0).at(1).toString(), QStringLiteral("ZRD7"));
}

void TestDiscovery::portInUseEndsAtOnce()
{
    QUdpSocket holder;
    // DontShareAddress makes a second bind to this port fail. The holder has to live until the end
    // of the test to keep the port taken.
    QVERIFY(holder.bind(QHostAddress::Any, 0, QUdpSocket::DontShareAddress));
    FakeDevice device;
    ZandorilUDP udp;
    udp.setBroadcastAddress("127.0.0.1");
    udp.setPorts(holder.localPort(), device.port());
    Recorder errors(&udp, &ZandorilUDP::rBroadcastError);
    Recorder found(&udp, &ZandorilUDP::rBroadcastDeviceInfo);
    Recorder finished(&udp, &ZandorilUDP::rBroadcastFinsh);

    // Both starts happen before the event loop runs again. Each must still get its own end with
    // its own handle, or its requester would wait forever.
    udp.startBroadcast(11, QString());
    udp.startBroadcast(12, "acc");
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, kWait);
    QCOMPARE(found.at(0).at(0).value<ZR_HANDLE>(), ZR_HANDLE(11));
    QCOMPARE(found.at(0).at(2).toBool(), true);
    QCOMPARE(finished.at(0).at(0).value<ZR_HANDLE>(), ZR_HANDLE(12));
    // One error for each start, with a text that names the port that could not be bound.
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 2, kWait);
    QVERIFY(errors.at(0).at(1).toString().contains(QString::number(holder.localPort())));
    // 0 means that no socket is bound; accordingly no datagram reached the device.
    QCOMPARE(udp.boundPort(), 0);
    QVERIFY(device.received.isEmpty());
}

void TestDiscovery::lanMapFromTheServer()
{
    QVERIFY2(startSim(), qPrintable(m_sim.errorString()));
    QVERIFY(m_sim.setLanReachable(1, false)); // reached only through the relay
    AccountSession session(m_sim);
    ZandorilUser user(nullptr);
    QVERIFY(user.init(&session));
    user.udp()->setBroadcastAddress("127.0.0.1");
    user.udp()->setPorts(0, m_sim.udpPort());
    UserInfo me;
    me.accessId = m_sim.accessId();
    // startBroadcast() of the user takes only a handle, so the access id has to be set beforehand;
    // the server answers presence for its own account only.
    user.setUserInfo(me);

    Recorder finished(&user, &ZandorilUser::rBroadcastFinsh);
    user.startBroadcast(21);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    // Every reply of the run is in the map when its end is heard.
    QString ip;
    QVERIFY(user.getUdpDeviceIp(m_sim.deviceId(0), ip));
    QCOMPARE(ip, QStringLiteral("127.0.0.1"));
    // A failed lookup must leave the output argument alone, which a preset value makes visible.
    QString untouched = "unchanged";
    QVERIFY(!user.getUdpDeviceIp(m_sim.deviceId(1), untouched));
    QCOMPARE(untouched, QStringLiteral("unchanged"));
    // Signing out leaves the map as the last run left it.
    user.clear();
    QVERIFY(user.getUdpDeviceIp(m_sim.deviceId(0), ip));

    // Another account's presence gets no answer; a new run empties the map first.
    me.accessId = "someone-else";
    user.setUserInfo(me);
    user.startBroadcast(22);
    // Checked before the event loop runs again, so it is the start itself that empties the map,
    // not a later reply or the end.
    QVERIFY(!user.getUdpDeviceIp(m_sim.deviceId(0), ip));
    // The second end, since the recorder keeps the one from run 21.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kWait);
    QVERIFY(!user.getUdpDeviceIp(m_sim.deviceId(0), ip));
}

void TestDiscovery::hostileReplyFromTheNetwork_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("reported");
    // Empty where the port cannot be used; the reply is then still reported, only without it.
    QTest::addColumn<QString>("hport");
    QTest::addColumn<int>("protocol");

    // Numbers that jsoncpp holds but cannot give as a signed 64-bit integer.
    QTest::newRow("port 2^63") << QByteArray(R"({"deviceId":"EVIL1","portInfo":{"hport":9223372036854775808}})")
                               << true << "" << 0;
    QTest::newRow("port 2^64 - 1")
        << QByteArray(R"({"deviceId":"EVIL1","portInfo":{"hport":18446744073709551615,"hsport":443}})") << true << ""
        << 0;
    QTest::newRow("port 1e19") << QByteArray(R"({"deviceId":"EVIL1","portInfo":{"hport":1e19}})") << true << "" << 0;
    // The unusable protocol falls back to 0 and does not affect the valid port beside it.
    QTest::newRow("protocol 2^63")
        << QByteArray(R"({"deviceId":"EVIL1","protocol":9223372036854775808,"portInfo":{"hport":8080}})") << true
        << "8080" << 0;
    QTest::newRow("port -2^64") << QByteArray(R"({"deviceId":"EVIL1","portInfo":{"hport":-18446744073709551616}})")
                                << true << "" << 0;
    // A float without a fractional part is accepted as an integer, so 8080.0 gives "8080".
    QTest::newRow("a whole float port") << QByteArray(R"({"deviceId":"EVIL1","portInfo":{"hport":8080.0}})") << true
                                        << "8080" << 0;
    // Not JSON that can be held: dropped, the devices' replies still read.
    QTest::newRow("port 1e400") << QByteArray(R"({"deviceId":"EVIL1","portInfo":{"hport":1e400}})") << false << ""
                                << 0;
    // 8000 brackets bring this to 8039 bytes, shorter than the oversized row of
    // scanReplies_data(), with arrays nested 4000 deep.
    QTest::newRow("nested past any stack")
        << (QByteArray(R"({"deviceId":"EVIL1","portInfo":{},"x":)") + QByteArray(4000, '[') + QByteArray(4000, ']')
            + "}")
        << false << "" << 0;
    // Bytes that are not UTF-8 in the name do not cost the device its report.
    QTest::newRow("invalid UTF-8 in the name")
        << QByteArray("{\"deviceId\":\"EVIL1\",\"deviceName\":\"\xff\xfe\xc0\",\"portInfo\":{}}") << true << ""
        << 0;
}

// A reply from any host on the network, with numbers that jsoncpp's own
// accessors throw on, never ends the client: it is read as far as it can be
// (or dropped), and the devices' own replies of the same run still arrive.
void TestDiscovery::hostileReplyFromTheNetwork()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, reported);
    QFETCH(QString, hport);
    QFETCH(int, protocol);
    QVERIFY2(startSim(), qPrintable(m_sim.errorString()));
    // Set here because the server is shared and the real device's replies are counted below.
    QVERIFY(m_sim.setLanReachable(0, true));
    QVERIFY(m_sim.setHostileDiscoveryReply(reply));
    ZandorilUDP udp;
    udp.setBroadcastAddress("127.0.0.1");
    udp.setPorts(0, m_sim.udpPort());
    Recorder found(&udp, &ZandorilUDP::rBroadcastDeviceInfo);
    // Captures the recorder by reference, so each poll of a QTRY macro counts afresh. End markers
    // are skipped, as their DeviceInfo describes no device.
    auto devices = [&](const QString& id) {
        QList<DeviceInfo> out;
        for (int i = 0; i < found.size(); ++i) {
            const DeviceInfo d = found.at(i).at(1).value<DeviceInfo>();
            if (!found.at(i).at(2).toBool() && d.deviceId == id)
                out << d;
        }
        return out;
    };
    // Searches the whole record instead of looking at the last entry as scanReplies() does,
    // because here device reports can still follow the end marker.
    auto ended = [&] {
        for (int i = 0; i < found.size(); ++i) {
            if (found.at(i).at(2).toBool())
                return true;
        }
        return false;
    };
    udp.startBroadcast(4, QString());
    QTRY_VERIFY_WITH_TIMEOUT(ended(), kWait);
    // Seven bursts, one hostile answer to each (the last may come after the end).
    if (reported)
        QTRY_COMPARE_WITH_TIMEOUT(devices("EVIL1").size(), 7, kWait);
    // Unlike FakeDevice, the server answers each burst, so seven reports are due from the real
    // device in every row, even when the other reply is dropped.
    QTRY_COMPARE_WITH_TIMEOUT(devices(m_sim.deviceId(0)).size(), 7, kWait);
    QVERIFY(m_sim.setHostileDiscoveryReply(QByteArray()));
    found.settle();
    const QList<DeviceInfo> hostile = devices("EVIL1");
    // For a dropped reply nothing was awaited above; the zero means something because the real
    // device's seven reports have already come in.
    QCOMPARE(hostile.size(), reported ? 7 : 0);
    for (const DeviceInfo& d : hostile) {
        QCOMPARE(d.local_hport, hport);
        QCOMPARE(d.protocol, protocol);
    }
}

// Runs on a QCoreApplication, which gives the sockets their event loop without needing a display.
// The test class is declared in this source file, so its moc output is included right after.
QTEST_GUILESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
