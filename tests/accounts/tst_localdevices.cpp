// The local device list against the test device server's LAN responder: one
// row per device however many bursts it answers, the current device first and
// alone selected, refreshes refused while a scan runs, an empty scan, a scan
// that cannot start, and the map a chosen device hands on.
#include "accountsession.h"
#include "devicesimfixture.h"

#include "models/user/udpdevicelistmodel.h"
#include "storages/zandoriludp.h"
#include "storages/zandoriluser.h"

#include <QtNetwork/QUdpSocket>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {
constexpr int kWait = 10000;
}

class TestLocalDevices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void currentDeviceFirstAndOnce();
    void refreshWhileScanningChangesNothing();
    void emptyScan();
    void scanThatCannotStartEnds();

private:
    QStringList ids() const;
    void scanOnce(UdpDeviceListModel& model, bool refresh = true);

    DeviceSimFixture m_sim;
    std::unique_ptr<AccountSession> m_session;
    std::unique_ptr<ZandorilUser> m_user;
    std::unique_ptr<UdpDeviceListModel> m_model;
};

void TestLocalDevices::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 3;
    QVERIFY2(m_sim.start(options), qPrintable(m_sim.errorString()));
}

void TestLocalDevices::init()
{
    for (int i = 0; i < 3; ++i) {
        QVERIFY(m_sim.setOnline(i, true));
        QVERIFY(m_sim.setLanReachable(i, i != 1)); // the second one only through the relay
    }
    m_session.reset(new AccountSession(m_sim));
    m_user.reset(new ZandorilUser(nullptr));
    QVERIFY(m_user->init(m_session.get()));
    m_user->udp()->setBroadcastAddress("127.0.0.1");
    m_user->udp()->setPorts(0, m_sim.udpPort());
    m_model.reset(new UdpDeviceListModel());
    m_model->setUser(m_user.get());
}

void TestLocalDevices::cleanup()
{
    m_model.reset();
    m_user.reset();
    m_session.reset();
}

QStringList TestLocalDevices::ids() const
{
    QStringList out;
    for (int row = 0; row < m_model->rowCount(); ++row)
        out << m_model->data(m_model->index(row), DeviceListModel::DeviceSNRole).toString();
    return out;
}

void TestLocalDevices::scanOnce(UdpDeviceListModel& model, bool refresh)
{
    QSignalSpy scanning(&model, &UdpDeviceListModel::scanningChanged);
    if (refresh)
        model.refreshData();
    else
        model.loadData();
    QVERIFY(model.scanning());
    QTRY_VERIFY_WITH_TIMEOUT(!model.scanning(), kWait);
}

void TestLocalDevices::currentDeviceFirstAndOnce()
{
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    DeviceInfo current;
    current.deviceId = m_sim.deviceId(2);
    m_user->setDeviceInfo(current);
    QSignalSpy states(m_model.get(), &UdpDeviceListModel::sg_DefaultStateChange);
    QSignalSpy cancel(m_model.get(), &UdpDeviceListModel::sg_cancelLading);
    scanOnce(*m_model);
    // Seven bursts, two devices on the LAN: two rows, the current one pinned first.
    QCOMPARE(ids(), (QStringList{m_sim.deviceSn(2), m_sim.deviceSn(0)}));
    QCOMPARE(m_model->selectedRow(), 0);
    QCOMPARE(m_model->data(m_model->index(0), DeviceListModel::SelectedRole).toBool(), true);
    QCOMPARE(m_model->data(m_model->index(1), DeviceListModel::SelectedRole).toBool(), false);
    QCOMPARE(m_model->data(m_model->index(1), DeviceListModel::DeviceOnlineRole).toBool(), true);
    QCOMPARE(m_model->data(m_model->index(1), DeviceListModel::DeviceConnectRole).toInt(), -1);
    QVERIFY(!m_model->data(m_model->index(2), DeviceListModel::DeviceNameRole).isValid());
    QCOMPARE(states.last().at(0).toInt(), 0);
    QVERIFY(cancel.size() >= 3); // every result hides the search view, the first device already

    // The current device was never moved by a reply: a scan is only a hint.
    QCOMPARE(m_user->getCurrentDeviceInfo().locationIp, QString());

    QSignalSpy chosen(m_model.get(), &UdpDeviceListModel::rLoginDevice);
    m_model->connectDevice(1);
    m_model->connectDevice(7);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().at(0).toMap().value("deviceId").toString(), m_sim.deviceId(0));

    // Another scan adds nothing twice.
    scanOnce(*m_model, false);
    QCOMPARE(m_model->count(), 2);
}

void TestLocalDevices::refreshWhileScanningChangesNothing()
{
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    scanOnce(*m_model);
    QCOMPARE(m_model->count(), 2);
    QSignalSpy resets(m_model.get(), &UdpDeviceListModel::modelReset);
    // Gone from the LAN before this run, so no late answer of it reaches the next one.
    QVERIFY(m_sim.setLanReachable(2, false));
    m_model->loadData();
    m_model->refreshData(); // a scan runs: ignored
    QCOMPARE(resets.size(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->scanning(), kWait);
    scanOnce(*m_model); // after the end: emptied and scanned again
    QCOMPARE(resets.size(), 1);
    QCOMPARE(ids(), QStringList{m_sim.deviceSn(0)});
}

void TestLocalDevices::emptyScan()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(m_sim.setLanReachable(i, false));
    QSignalSpy states(m_model.get(), &UdpDeviceListModel::sg_DefaultStateChange);
    scanOnce(*m_model);
    QCOMPARE(m_model->count(), 0);
    QCOMPARE(states.last().at(0).toInt(), 1);
    QCOMPARE(states.last().at(1).toString(), QStringLiteral("No Device"));
}

void TestLocalDevices::scanThatCannotStartEnds()
{
    QUdpSocket taken;
    QVERIFY(taken.bind(QHostAddress::Any, 0, QUdpSocket::DontShareAddress));
    m_user->udp()->setPorts(taken.localPort(), m_sim.udpPort());
    QSignalSpy cancel(m_model.get(), &UdpDeviceListModel::sg_cancelLading);
    m_model->refreshData();
    // The scanning state ends, so the page can search again.
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->scanning(), kWait);
    QVERIFY(!cancel.isEmpty());
    m_user->udp()->setPorts(0, m_sim.udpPort());
    scanOnce(*m_model);
    QCOMPARE(m_model->count(), 2);
}

QTEST_MAIN(TestLocalDevices)
#include "tst_localdevices.moc"
