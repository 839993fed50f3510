// The device record's QML map, capacity shares and colour, the connection record
// built from a device (code type by model and firmware), and the reading of a
// device's login data.
#include "types/deviceinfo.h"
#include "storages/zandoriluser.h"

#include <netsdk/types.h>

#include <QtTest/QtTest>

namespace {

// %1 takes the icon name. Tests compare the whole address letter by letter, so its spelling must
// stay equal to what toJSValue() writes.
const QString kIconBase = QStringLiteral("qrc:/compoments/base/Image/device/%1@2x.png");

// A device with every field of the map set to something other than its default.
DeviceInfo fullDevice()
{
    DeviceInfo d;
    d.accessId = "acc-1";
    d.appCode = "5034";
    d.applyHeadImg = "https://img/a.png";
    d.applyUserName = "Ann";
    d.atoCode = "7";
    d.isDefault = true;
    d.deviceId = "ZRD1";
    d.deviceOwnerName = "Living room";
    d.devicePermission = 1;
    d.deviceSN = "JX3S0001";
    d.isShare = 2;
    d.experienceTime = (qint64(1) << 53) + 1; // not exact as a double
    d.lastLauncherCode = 3;
    d.localAT = "admin";
    d.locationIp = "192.168.1.9";
    d.port = "8080";
    d.online = true;
    d.udpOnline = true;
    d.localState = 1;
    d.ownerAccessId = "own-1";
    d.ownerImg = "https://img/o.png";
    d.ownerName = "Owner";
    d.reqDate = 1700000000123;
    d.type = 4;
    d.p2pSupported = true;
    d.disExtranetAccess = true;
    d.protocol = 1;
    d.upnpState = 2;
    d.realIp = "10.0.0.2";
    d.upnpPort = "9000";
    d.downloadPort = "8083";
    d.smallPicPort = "8081";
    d.wsPort = "9998";
    d.upnpWsPort = "9999";
    // The nine local and UPnP ports have nine different values, so connectRecordFields() notices
    // two swapped fields.
    d.local_hport = "1";
    d.local_hsport = "2";
    d.local_wsport = "3";
    d.local_wssport = "4";
    d.local_udpport = "5";
    d.upnp_hport = "6";
    d.upnp_hsport = "7";
    d.upnp_wsport = "8";
    d.upnp_wssport = "9";
    d.capacity = 1000;
    d.userSize = 1536;
    d.userdCapacity = 600;
    d.residualCapacity = 400;
    d.hasOperateCode = true;
    d.mac = "aa:bb";
    return d;
}

} // namespace

// Checks conversions of plain records, with no server or session. DeviceInfo goes to a QML map and
// back, the static functions of ZandorilUser turn it into the SDK's connection record, and
// parseLoginData() writes login data into a user and a device. Many tests start from fullDevice(),
// because a field that is wrongly cleared or wrongly kept only shows if it held a value before.
class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void defaultDevice();
    void mapRoundTrip();
    void mapReading_data();
    void mapReading();
    void capacityShares_data();
    void capacityShares();
    void colourBySerial_data();
    void colourBySerial();

    void connectRecordCodeType_data();
    void connectRecordCodeType();
    void connectRecordFields();
    void loginRecord_data();
    void loginRecord();
    void bindDeviceName();

    void loginData_data();
    void loginData();
};

void TestRecords::defaultDevice()
{
    const DeviceInfo d;
    // Two defaults that are not zero or empty. fullDevice() therefore uses 1 and "9998" for these
    // fields.
    QCOMPARE(d.localState, 2);
    QCOMPARE(d.wsPort, QStringLiteral("9999"));
    const QVariantMap map = d.toJSValue();
    // The exact count makes a key added to or dropped from the map fail here, even if no other
    // check names it.
    QCOMPARE(map.size(), 46);
    QCOMPARE(map.value("deviceType").toInt(), 0);
    QCOMPARE(map.value("deviceIcon").toString(), kIconBase.arg("device_big"));
    QCOMPARE(map.value("userSize").toString(), QStringLiteral("0 B"));
    QCOMPARE(map.value("deviceName").toString(), QString());
    QCOMPARE(map.value("experienceTime").toString(), QStringLiteral("0"));
    // The local account name is kept out of what QML gets to see.
    QVERIFY(!map.contains("localAT"));
    QVERIFY(!map.contains("selected"));
}

void TestRecords::mapRoundTrip()
{
    const DeviceInfo full = fullDevice();
    QVariantMap map = full.toJSValue();
    QCOMPARE(map.size(), 46);
    QCOMPARE(map.value("deviceName").toString(), full.deviceOwnerName);
    // Derived from the serial "JX3S0001". The field type is 4 in this record and is a separate
    // value.
    QCOMPARE(map.value("deviceType").toInt(), 3);
    QCOMPARE(map.value("deviceIcon").toString(), kIconBase.arg("device_three"));
    // 1536 / 1024 = 1.5, shown with two decimals.
    QCOMPARE(map.value("userSize").toString(), QStringLiteral("1.50 KB"));
    // 2^53 + 1 is 9007199254740993. A detour through a double would round it to 9007199254740992
    // and fail here.
    QCOMPARE(map.value("experienceTime").toString(), QString::number(full.experienceTime));
    // The name comes back from "deviceOwnerName", never from "deviceName".
    map.insert("deviceName", "changed");

    DeviceInfo back;
    back.fromJSValue(map);
    // Every key comes back but the formatted size, a detail figure.
    QVariantMap expected = full.toJSValue();
    // The map holds the size as text such as "1.50 KB", which is not read back. The copy's number
    // stays 0 and is formatted as "0 B".
    expected.insert("userSize", "0 B");
    // Also proves the rule about the name: expected holds "Living room", so a copy that had taken
    // over "changed" would differ.
    QCOMPARE(back.toJSValue(), expected);
    QCOMPARE(back.experienceTime, full.experienceTime);
    QCOMPARE(back.deviceOwnerName, full.deviceOwnerName);
    // Neither the local account nor the detail figures travel in the map.
    QVERIFY(back.localAT.isEmpty());
    QCOMPARE(back.capacity, qint64(0));
    QCOMPARE(back.userSize, qint64(0));
    QVERIFY(!back.hasOperateCode);
    QVERIFY(back.mac.isEmpty());
}

void TestRecords::mapReading_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QString>("deviceId");
    QTest::addColumn<qint64>("experienceTime");
    QTest::addColumn<qint64>("reqDate");
    QTest::addColumn<QString>("localAT");

    // The record starts as fullDevice().
    QTest::newRow("empty map changes nothing") << QVariantMap() << "ZRD1" << (qint64(1) << 53) + 1
                                               << qint64(1700000000123) << "admin";
    // A map with at least one key replaces the whole mapped record and does not merge into it.
    // reqDate is missing here, so it falls from 1700000000123 to 0, and "abc" reads as 0 too.
    // localAT is no map key and therefore stays.
    QTest::newRow("time that is no number") << QVariantMap{{"deviceId", "d2"}, {"experienceTime", "abc"}} << "d2"
                                            << qint64(0) << qint64(0) << "admin";
    // The text must be parsed as a 64-bit integer. Read as a double it would end in 992 instead of
    // 993.
    QTest::newRow("64-bit time as text")
        << QVariantMap{{"deviceId", "d3"}, {"reqDate", "9007199254740993"}} << "d3" << qint64(0)
        << qint64(9007199254740993LL) << "admin";
}

void TestRecords::mapReading()
{
    QFETCH(QVariantMap, map);
    QFETCH(QString, deviceId);
    QFETCH(qint64, experienceTime);
    QFETCH(qint64, reqDate);
    QFETCH(QString, localAT);
    DeviceInfo d = fullDevice();
    d.fromJSValue(map);
    QCOMPARE(d.deviceId, deviceId);
    QCOMPARE(d.experienceTime, experienceTime);
    QCOMPARE(d.reqDate, reqDate);
    QCOMPARE(d.localAT, localAT);
}

void TestRecords::capacityShares_data()
{
    QTest::addColumn<qint64>("capacity");
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("free");
    // pval is used / capacity and pval2 is free / capacity. A capacity of zero or less gives 0 for
    // both, which avoids a division by zero and a negative bar.
    QTest::addColumn<float>("pval");
    QTest::addColumn<float>("pval2");
    QTest::newRow("no details") << qint64(0) << qint64(0) << qint64(0) << 0.0f << 0.0f;
    QTest::newRow("negative capacity") << qint64(-5) << qint64(10) << qint64(2) << 0.0f << 0.0f;
    QTest::newRow("quarter used") << qint64(4000) << qint64(1000) << qint64(3000) << 0.25f << 0.75f;
    // "21.91 GB / 251.97 GB": the bar is as full as the text says, not the free share.
    QTest::newRow("mostly free") << qint64(270549316567) << qint64(23525639864) << qint64(247023676703)
                                 << float(23525639864.0 / 270549316567.0) << float(247023676703.0 / 270549316567.0);
    // Used is 3 * 2^40 of 2^42, that is 3/4. The values do not fit in 32 bits, so a narrower type
    // on the way would break the result.
    QTest::newRow("beyond 32 bits") << (qint64(1) << 42) << (qint64(3) << 40) << (qint64(1) << 40) << 0.75f
                                    << 0.25f;
}

void TestRecords::capacityShares()
{
    QFETCH(qint64, capacity);
    QFETCH(qint64, used);
    QFETCH(qint64, free);
    QFETCH(float, pval);
    QFETCH(float, pval2);
    DeviceInfo d;
    d.capacity = capacity;
    d.userdCapacity = used;
    d.residualCapacity = free;
    // QCOMPARE compares floats approximately, so the last bits of the division do not matter.
    QCOMPARE(d.getPval(), pval);
    QCOMPARE(d.getPval2(), pval2);
}

void TestRecords::colourBySerial_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("icon");
    // The start "JX" plus a digit selects the model and icon, the fourth character the colour.
    // Colours belong to a model: S is gray on model 2 but black on model 3. A letter without an
    // entry gives black.
    QTest::newRow("model 2 S") << "JX2S01" << "Device_gray" << "device_two";
    QTest::newRow("model 2 G") << "JX2G01" << "Device_gold" << "device_two";
    QTest::newRow("model 2 B") << "JX2B01" << "Device_blue" << "device_two";
    QTest::newRow("model 2 other") << "JX2Z01" << "Device_black" << "device_two";
    QTest::newRow("model 1 C") << "JX1C01" << "Device_mint_blue" << "device_one";
    QTest::newRow("model 1 P") << "JX1P01" << "Device_pink" << "device_one";
    QTest::newRow("model 1 Z") << "JX1Z01" << "Device_black" << "device_one";
    QTest::newRow("model 3 S") << "JX3S01" << "Device_black" << "device_three";
    QTest::newRow("PC type") << "JXP101" << "Device_black" << "device_big";
    // The prefix is case-sensitive. "jx2" is no known model, so both the icon and the colour fall
    // back, although G would be gold on model 2.
    QTest::newRow("lower case prefix") << "jx2G01" << "Device_black" << "device_big";
    QTest::newRow("empty") << "" << "Device_black" << "device_big";
}

void TestRecords::colourBySerial()
{
    QFETCH(QString, serial);
    QFETCH(QString, colour);
    QFETCH(QString, icon);
    DeviceInfo d;
    d.deviceSN = serial;
    QCOMPARE(d.getDeviceColor(), colour); // no translator: the key itself
    QCOMPARE(d.toJSValue().value("deviceIcon").toString(), kIconBase.arg(icon));
}

void TestRecords::connectRecordCodeType_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("appCode");
    QTest::addColumn<bool>("hport");
    QTest::addColumn<bool>("hsport");
    QTest::addColumn<int>("codeType");
    QTest::addColumn<bool>("versionFlag");

    // Each model has its own firmware limit for code type 2: 3189 for model 1, 4061 for model 2,
    // 5032 for model 3 and 100105 for the PC type. The rows sit on both sides of each limit, so a
    // comparison that is off by one fails.
    QTest::newRow("model 1, 3188") << "JX1C1" << "3188" << true << true << 1 << false;
    QTest::newRow("model 1, 3189") << "JX1C1" << "3189" << true << true << 2 << false;
    // Code type 2 also needs both local ports, HTTP and HTTPS. If either is empty, the device gets
    // the value of its older firmware: 1 for models 1 and 2, 0 for model 3.
    QTest::newRow("model 1, 3189, no HTTPS port") << "JX1C1" << "3189" << true << false << 1 << false;
    QTest::newRow("model 2, 4060") << "JX2G1" << "4060" << true << true << 1 << false;
    QTest::newRow("model 2, 4061") << "JX2G1" << "4061" << true << true << 2 << false;
    QTest::newRow("model 2, 4061, no HTTP port") << "JX2G1" << "4061" << false << true << 1 << false;
    QTest::newRow("model 3, 5031") << "JX3S1" << "5031" << true << true << 0 << false;
    QTest::newRow("model 3, 5032") << "JX3S1" << "5032" << true << true << 2 << false;
    QTest::newRow("model 3, 5033") << "JX3S1" << "5033" << true << true << 2 << false;
    // The version flag has a limit of its own on model 3, two above the one for the code type:
    // 5032 and 5033 have type 2 but no flag.
    QTest::newRow("model 3, 5034") << "JX3S1" << "5034" << true << true << 2 << true;
    // The missing port lowers the code type but leaves the flag alone, which follows model and
    // firmware.
    QTest::newRow("model 3, 5034, no HTTP port") << "JX3S1" << "5034" << false << true << 0 << true;
    QTest::newRow("PC type, 100104") << "JXP01" << "100104" << true << true << 1 << true;
    QTest::newRow("PC type, 100105") << "JXP01" << "100105" << true << true << 2 << true;
    // A serial that matches no model is treated like the PC type.
    QTest::newRow("unknown serial, 100105") << "AB123" << "100105" << true << true << 2 << true;
    QTest::newRow("model 1, no number") << "JX1C1" << "abc" << true << true << 1 << false;
    QTest::newRow("model 2, no number") << "JX2G1" << "" << true << true << 1 << false;
    // The text must be a number as a whole. "5034x" is not read as 5034 but handled like very old
    // firmware, so both the type and the flag drop.
    QTest::newRow("model 3, no number") << "JX3S1" << "5034x" << true << true << 0 << false;
    QTest::newRow("PC type, no number") << "JXP01" << "x" << true << true << 1 << true;
    // Too large for a 32-bit integer. If it were parsed as one, the conversion would fail and the
    // row would give 0 and false, like text that is no number.
    QTest::newRow("model 3, beyond 32 bits") << "JX3S1" << "99999999999" << true << true << 2 << true;
}

void TestRecords::connectRecordCodeType()
{
    QFETCH(QString, serial);
    QFETCH(QString, appCode);
    QFETCH(bool, hport);
    QFETCH(bool, hsport);
    QFETCH(int, codeType);
    QFETCH(bool, versionFlag);
    DeviceInfo d;
    d.deviceSN = serial;
    d.appCode = appCode;
    // Only whether the port is empty matters for the code type, so the numbers themselves are
    // arbitrary.
    d.local_hport = hport ? "8080" : "";
    d.local_hsport = hsport ? "8443" : "";
    const sdk::cores::model::device_info info = ZandorilUser::connectRecord(d);
    QCOMPARE(info.codeType, codeType);
    QCOMPARE(info.version_flag, versionFlag);
    QVERIFY(!info.local_login);
}

void TestRecords::connectRecordFields()
{
    DeviceInfo d = fullDevice();
    d.deviceOwnerName = QString::fromUtf8("客厅");
    d.locationIp = QString::fromUtf8("192.168.1.9");
    const sdk::cores::model::device_info info = ZandorilUser::connectRecord(d);
    QCOMPARE(info.device_id, std::string("ZRD1"));
    QCOMPARE(info.access_id, std::string("acc-1"));
    QCOMPARE(info.device_sn, std::string("JX3S0001"));
    QCOMPARE(info.ip, std::string("192.168.1.9"));
    QCOMPARE(info.port, std::string("8080"));
    QCOMPARE(info.local_state, 1);
    QCOMPARE(info.protocol, 1);
    QCOMPARE(info.upnp_state, 2);
    QCOMPARE(info.real_ip, std::string("10.0.0.2"));
    QCOMPARE(info.upnp_port, std::string("9000"));
    QCOMPARE(info.download_port, std::string("8083"));
    QCOMPARE(info.small_pic_port, std::string("8081"));
    QCOMPARE(info.ws_port, std::string("9998"));
    // Collected in the order of the values "1" to "9" in fullDevice(), so one comparison covers
    // all nine and shows a swap.
    const std::vector<std::string> ports{info.local_hport,  info.local_hsport, info.local_wsport,
                                         info.local_wssport, info.local_udpport, info.upnp_hport,
                                         info.upnp_hsport,  info.upnp_wsport,  info.upnp_wssport};
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(ports, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // fullDevice() has "admin" as localAT, yet it is not passed on here. loginRecord() fills
    // account and password from its arguments.
    QVERIFY(info.account.empty());
    QVERIFY(info.password.empty());
}

void TestRecords::loginRecord_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("appCode");
    QTest::addColumn<bool>("versionFlag");
    // Always code type 2, even for old devices without their local ports.
    QTest::newRow("old model 1") << "JX1C1" << "100" << false;
    QTest::newRow("model 3, 5033") << "JX3S1" << "5033" << false;
    QTest::newRow("model 3, 5034") << "JX3S1" << "5034" << true;
    QTest::newRow("PC type") << "JXP01" << "1" << true;
    QTest::newRow("unknown serial") << "" << "" << true;
}

void TestRecords::loginRecord()
{
    QFETCH(QString, serial);
    QFETCH(QString, appCode);
    QFETCH(bool, versionFlag);
    DeviceInfo d;
    d.deviceSN = serial;
    d.appCode = appCode;
    d.deviceId = "dev";
    const sdk::cores::model::device_info info = ZandorilUser::loginRecord(d, "admin", "ABCDEF");
    QCOMPARE(info.codeType, 2);
    QVERIFY(info.local_login);
    QCOMPARE(info.account, std::string("admin"));
    QCOMPARE(info.password, std::string("ABCDEF"));
    QCOMPARE(info.version_flag, versionFlag);
    QCOMPARE(info.device_id, std::string("dev"));
}

void TestRecords::bindDeviceName()
{
    QCOMPARE(ZandorilUser::bindDeviceName("studio"), QStringLiteral("PC-Mac-studio"));
    // Without a name the hyphen before it goes too, so the result does not end in "-".
    QCOMPARE(ZandorilUser::bindDeviceName(""), QStringLiteral("PC-Mac"));
}

void TestRecords::loginData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("user");   // accessId, wxAvatar, wxUserName, phone
    QTest::addColumn<QStringList>("device"); // deviceId, appCode, deviceOwnerName, localAT, experienceTime

    // Must repeat what loginData() sets on the user and what fullDevice() holds. Rows that expect
    // no change compare against these lists.
    const QStringList userBefore{"acc-0", "https://img/me.png", "Me", "13800000001"};
    const QStringList deviceBefore{"ZRD1", "5034", "Living room", "admin", QString::number((qint64(1) << 53) + 1)};
    QTest::newRow("empty") << "" << userBefore << deviceBefore;
    QTest::newRow("not JSON") << "{\"userModel\":" << userBefore << deviceBefore;
    // Valid JSON, but the fields are read from the two inner objects. A deviceId at the top level
    // is ignored.
    QTest::newRow("neither object") << "{\"token\":\"t\",\"deviceId\":\"x\"}" << userBefore << deviceBefore;
    QTest::newRow("null objects") << "{\"userModel\":null,\"deviceModel\":null}" << userBefore << deviceBefore;
    // An object that is present overwrites its fields even where a key is missing, so the old
    // picture is cleared. The phone number is not part of this data and stays.
    QTest::newRow("user without avatar clears it")
        << "{\"userModel\":{\"accessId\":\"acc-9\",\"userName\":\"Local\"}}"
        << QStringList{"acc-9", "", "Local", "13800000001"} << deviceBefore;
    // appCode comes as a JSON number and ends up as the text "5040". The time is above 2^53 and
    // has to be read as an integer to keep its last digit.
    QTest::newRow("device numbers as text")
        << "{\"deviceModel\":{\"deviceId\":\"ZRD2\",\"appCode\":5040,\"deviceOwnerName\":\"Desk\","
           "\"localAT\":\"guest\",\"experienceTime\":9007199254740993}}"
        << userBefore << QStringList{"ZRD2", "5040", "Desk", "guest", "9007199254740993"};
    // Differs from a missing deviceModel, which changes nothing: once the object exists, the
    // absent keys become empty or 0.
    QTest::newRow("missing device keys overwrite")
        << "{\"deviceModel\":{\"deviceId\":\"ZRD3\"}}" << userBefore << QStringList{"ZRD3", "", "", "", "0"};
    // Arrays and objects read as empty, but a number is still converted: accessId 7 becomes "7".
    QTest::newRow("values of another type read as empty")
        << "{\"userModel\":{\"accessId\":7,\"avatar\":[1],\"userName\":{}},\"deviceModel\":{\"deviceId\":[]}}"
        << QStringList{"7", "", "", "13800000001"} << QStringList{"", "", "", "", "0"};
}

void TestRecords::loginData()
{
    QFETCH(QString, data);
    QFETCH(QStringList, user);
    QFETCH(QStringList, device);
    ZandorilUser service(this); // bound to no session: nothing leaves this process
    UserInfo me;
    me.accessId = "acc-0";
    me.wxAvatar = "https://img/me.png";
    me.wxUserName = "Me";
    me.phone = "13800000001";
    service.setUserInfo(me);
    DeviceInfo d = fullDevice();
    // The result goes to two places: the user part into the service's current user, the device
    // part into d. Both are checked, so data for one that leaks into the other is noticed.
    service.parseLoginData(data, d);
    const UserInfo after = service.getCurrentUserInfo();
    QCOMPARE((QStringList{after.accessId, after.wxAvatar, after.wxUserName, after.phone}), user);
    QCOMPARE((QStringList{d.deviceId, d.appCode, d.deviceOwnerName, d.localAT, QString::number(d.experienceTime)}),
             device);
    QCOMPARE(d.ownerName, QStringLiteral("Owner")); // keys the login data never carries stay
}

// Runs on a QCoreApplication: nothing here draws, so no display is needed.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
