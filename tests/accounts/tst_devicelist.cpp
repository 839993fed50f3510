// The cloud device list model against the test device server, through the
// application object's account service: first list and regrouping, the online
// checks one device at a time, LAN replies, merges of a refreshed list, a list
// that fails, and opening a device.
#include "clientwindow.h"
#include "devicesimfixture.h"
#include "recorder.h"

#include "models/user/devicelistmodel.h"
#include "storages/zandorilsdk.h"
#include "storages/zandoriluser.h"
#include "utils/utils.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = 20000;

QStringList idsOf(const QList<DeviceInfo>& rows)
{
    QStringList ids;
    for (const DeviceInfo& d : rows)
        ids << d.deviceId;
    return ids;
}

// Reachability of each row, as the grid shows it.
QList<bool> reachableOf(const DeviceListModel& model)
{
    QList<bool> shown;
    for (int i = 0; i < model.rowCount(); ++i)
        shown << model.data(model.index(i), DeviceListModel::DeviceOnlineRole).toBool();
    return shown;
}

QList<int> connectingOf(const DeviceListModel& model)
{
    QList<int> shown;
    for (int i = 0; i < model.rowCount(); ++i)
        shown << model.data(model.index(i), DeviceListModel::DeviceConnectRole).toInt();
    return shown;
}

} // namespace

class TestDeviceList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstListThenChecksOneAtATime();
    void deviceSeenOnlyOnTheLan();
    void refreshedListMergesByDeviceId();
    void newDevicesComeInIdOrder();
    void failedListLeavesOnlyLanDevicesOpenable();
    void failedListWithoutRows();
    void emptyListMeansNoDevice();
    void refreshWhileLoadingDoesNothing();
    void openingADevice();

private:
    QString id(int index) const { return m_sim.deviceId(index); }
    bool setList(const QStringList& ids, const QStringList& listedOffline = QStringList());
    void signIn();
    void loadAndSettle(int checks);

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    std::unique_ptr<ZandorilSdk> m_sdk;
    std::unique_ptr<DeviceListModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    QList<QStringList> m_resets; // the rows after each model reset
};

void TestDeviceList::initTestCase()
{
    QVERIFY(m_data.isValid());
    qRegisterMetaType<ToastLevel>("ToastLevel");
    DeviceSimFixture::Options options;
    options.devices = 4;
    QVERIFY2(m_sim.start(options), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    QSettings ini(m_data.filePath("config.ini"), QSettings::IniFormat);
    ini.setValue("Environment/UdpBroadcastAddress", "127.0.0.1");
    ini.setValue("Environment/UdpLocalPort", 0);
    ini.setValue("Environment/UdpDevicePort", m_sim.udpPort());
    ini.sync();
}

void TestDeviceList::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
    QVERIFY(setList({}));
    for (int i = 0; i < m_sim.deviceCount(); ++i) {
        QVERIFY(m_sim.setOnline(i, true));
        QVERIFY(m_sim.setLanReachable(i, false));
    }
    m_sdk.reset(new ZandorilSdk(nullptr));
    m_sdk->init(nullptr);
    signIn();
    m_model.reset(new DeviceListModel());
    m_model->setUser(m_sdk->userService());
    m_tester.reset(new QAbstractItemModelTester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    m_resets.clear();
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, [this] { m_resets << idsOf(m_model->rows()); });
}

void TestDeviceList::cleanup()
{
    m_tester.reset();
    m_model.reset();
    m_sdk.reset();
}

bool TestDeviceList::setList(const QStringList& ids, const QStringList& listedOffline)
{
    QJsonObject body;
    if (!ids.isEmpty())
        body.insert("deviceIds", QJsonArray::fromStringList(ids));
    body.insert("listedOffline", QJsonArray::fromStringList(listedOffline));
    return m_sim.control("devicelist/set", body).value("code").toInt() == 1;
}

void TestDeviceList::signIn()
{
    QVERIFY(m_sim.control("account/reset", {{"captcha", true}}).value("code").toInt() == 1);
    QVERIFY(m_sim.control("account/trust", {{"deviceKey", m_sdk->deviceUUID()}}).value("code").toInt() == 1);
    ZandorilUser* user = m_sdk->userService();
    Recorder logins(user, &ZandorilUser::rAccountLogin);
    QString password = m_sim.demoPassword();
    user->accountLogin(m_sim.demoPhone(), Utils::getSha1(password));
    QTRY_COMPARE_WITH_TIMEOUT(logins.size(), 1, kWait);
    QCOMPARE(logins.at(0).at(0).toInt(), 1);
}

// Loads and waits until the list, the LAN run and the given number of online
// checks have all been answered.
void TestDeviceList::loadAndSettle(int checks)
{
    Recorder ends(m_sdk->userService(), &ZandorilUser::rBroadcastFinsh);
    Recorder answers(m_sdk->userService(), &ZandorilUser::rDeviceisOnline);
    Recorder lists(m_sdk->userService(), &ZandorilUser::rGetDeviceList);
    m_model->loadData();
    QTRY_COMPARE_WITH_TIMEOUT(lists.size(), 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(answers.size(), checks, kWait);
    // The answers reach the model after the recorder: let them all in.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

void TestDeviceList::firstListThenChecksOneAtATime()
{
    // D1 offline; D2 online but listed offline; D3 online.
    QVERIFY(m_sim.setOnline(0, false));
    QVERIFY(setList({id(0), id(1), id(2)}, {id(1)}));
    loadAndSettle(3);
    // The first list put the reachable device first, keeping the others' order.
    QVERIFY(!m_resets.isEmpty());
    QCOMPARE(m_resets.first(), (QStringList{id(2), id(0), id(1)}));
    // The checks went out one device after the other, in row order.
    QStringList checked;
    for (const QJsonValue& r : m_sim.requests("isOnline"))
        checked << r.toObject().value("headers").toObject().value("X-Zr-Query-Device-Id").toString();
    QCOMPARE(checked, (QStringList{id(2), id(0), id(1)}));
    // Their end regrouped: D3 and D2 online, D1 last.
    QTRY_COMPARE_WITH_TIMEOUT(idsOf(m_model->rows()), (QStringList{id(2), id(1), id(0)}), kWait);
    QCOMPARE(reachableOf(*m_model), (QList<bool>{true, true, false}));
    // The checks carried the device's account id and an empty body.
    const QJsonObject first = m_sim.requests("isOnline").at(0).toObject();
    QCOMPARE(first.value("body").toString(), QStringLiteral("{}"));
    QCOMPARE(first.value("headers").toObject().value("X-Zr-Query-Access-Id").toString(), m_sim.accessId());
}

void TestDeviceList::deviceSeenOnlyOnTheLan()
{
    // The cloud says offline in the list and in its check; the device answers on the LAN.
    QVERIFY(setList({id(0)}, {id(0)}));
    QVERIFY(m_sim.setLanReachable(0, true));
    DeviceSimFixture::Fault offline;
    offline.command = "isOnline";
    offline.count = -1;
    offline.hasCode = true;
    offline.code = 2005;
    QVERIFY(m_sim.scriptFault(offline));
    loadAndSettle(1);
    QTRY_VERIFY_WITH_TIMEOUT(reachableOf(*m_model) == QList<bool>{true}, kWait);
    const DeviceInfo d = m_model->rows().at(0);
    QVERIFY(!d.online);
    QVERIFY(d.udpOnline);
    QCOMPARE(d.localState, 1);
    QCOMPARE(d.locationIp, QStringLiteral("127.0.0.1"));
}

void TestDeviceList::refreshedListMergesByDeviceId()
{
    QVERIFY(m_sim.setLanReachable(0, true));
    QVERIFY(setList({id(0), id(1), id(2)}));
    loadAndSettle(3);
    QCOMPARE(idsOf(m_model->rows()), (QStringList{id(0), id(1), id(2)}));
    QVERIFY(m_model->setData(m_model->index(2), true, DeviceListModel::SelectedRole));

    // The next list drops D2 and adds D4.
    QVERIFY(setList({id(0), id(2), id(3)}));
    m_resets.clear();
    loadAndSettle(3);
    QVERIFY(!m_resets.isEmpty());
    QCOMPARE(m_resets.first(), (QStringList{id(0), id(2), id(3)}));
    const QList<DeviceInfo> rows = m_model->rows();
    QCOMPARE(idsOf(rows), (QStringList{id(0), id(2), id(3)}));
    // States the model keeps survive the merge.
    QVERIFY(rows.at(0).udpOnline);
    QCOMPARE(rows.at(0).localState, 1);
    QVERIFY(rows.at(1).selected);
    QVERIFY(!rows.at(1).udpOnline);
}

void TestDeviceList::newDevicesComeInIdOrder()
{
    QVERIFY(setList({id(0)}));
    loadAndSettle(1);
    QVERIFY(setList({id(3), id(2), id(0), id(1)}));
    loadAndSettle(4);
    QCOMPARE(idsOf(m_model->rows()), (QStringList{id(0), id(1), id(2), id(3)}));
}

void TestDeviceList::failedListLeavesOnlyLanDevicesOpenable()
{
    QVERIFY(m_sim.setLanReachable(0, true));
    QVERIFY(setList({id(0), id(1)}));
    loadAndSettle(2);
    QCOMPARE(reachableOf(*m_model), (QList<bool>{true, true}));

    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getDeviceList", 500, 1, "service busy")));
    QSignalSpy toasts(m_model.get(), &BaseModel::sg_notifyStatus);
    QSignalSpy none(m_model.get(), &DeviceListModel::rNoDevice);
    loadAndSettle(0);
    // The rows stay and nothing is said; after the LAN run only D1 counts.
    QCOMPARE(idsOf(m_model->rows()), (QStringList{id(0), id(1)}));
    QCOMPARE(reachableOf(*m_model), (QList<bool>{true, false}));
    QCOMPARE(toasts.size(), 0);
    QCOMPARE(none.size(), 0);
    QSignalSpy refused(m_model.get(), &DeviceListModel::rConnectState);
    m_model->connectDevice(1);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0).at(0).toInt(), -1);
}

void TestDeviceList::failedListWithoutRows()
{
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getDeviceList", 500, 1, "service busy")));
    QSignalSpy toasts(m_model.get(), &BaseModel::sg_notifyStatus);
    QSignalSpy none(m_model.get(), &DeviceListModel::rNoDevice);
    QSignalSpy state(m_model.get(), &BaseModel::sg_DefaultStateChange);
    loadAndSettle(0);
    QCOMPARE(none.size(), 1);
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.at(0).at(0).toInt(), 500);
    QCOMPARE(toasts.at(0).at(1).toString(), QStringLiteral("Service busy."));
    QCOMPARE(toasts.at(0).at(2).toInt(), int(ToastError));
    QVERIFY(!state.isEmpty());
    QCOMPARE(state.last().at(0).toInt(), int(BaseModel::DS_Empty));
    QCOMPARE(state.last().at(1).toString(), QStringLiteral("No Device"));
}

void TestDeviceList::emptyListMeansNoDevice()
{
    QVERIFY(setList({"ZRD-none"}));
    QSignalSpy none(m_model.get(), &DeviceListModel::rNoDevice);
    QSignalSpy toasts(m_model.get(), &BaseModel::sg_notifyStatus);
    loadAndSettle(0);
    QCOMPARE(none.size(), 1);
    QCOMPARE(toasts.size(), 0);
    QCOMPARE(m_model->count(), 0);
}

void TestDeviceList::refreshWhileLoadingDoesNothing()
{
    QVERIFY(setList({id(0)}));
    Recorder lists(m_sdk->userService(), &ZandorilUser::rGetDeviceList);
    m_model->loadData();
    m_model->refreshData();
    QTRY_COMPARE_WITH_TIMEOUT(lists.size(), 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_model->count(), 1, kWait);
    QCOMPARE(m_sim.requests("getDeviceList").size(), 1);
    // Once answered, a refresh asks again from an empty list.
    m_model->refreshData();
    QCOMPARE(m_model->count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.requests("getDeviceList").size(), 2, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_model->count(), 1, kWait);
}

void TestDeviceList::openingADevice()
{
    QVERIFY(m_sim.setOnline(1, false));
    QVERIFY(setList({id(0), id(1), id(2)}));
    loadAndSettle(3);
    QCOMPARE(idsOf(m_model->rows()), (QStringList{id(0), id(2), id(1)}));
    QCOMPARE(connectingOf(*m_model), (QList<int>{-1, -1, -1}));

    // An unreachable device is refused at once and nothing changes.
    QSignalSpy refused(m_model.get(), &DeviceListModel::rConnectState);
    m_model->connectDevice(2);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.at(0), (QVariantList{-1, QStringLiteral("Device is offline")}));
    QCOMPARE(connectingOf(*m_model), (QList<int>{-1, -1, -1}));

    // A reachable one: its cell connects, the others wait, and the application
    // object is asked to open its tab.
    Recorder tabs(m_sdk.get(), &ZandorilSdk::switchTab);
    m_model->connectDevice(1);
    QCOMPARE(connectingOf(*m_model), (QList<int>{0, 1, 0}));
    QTRY_COMPARE_WITH_TIMEOUT(connectingOf(*m_model), (QList<int>{-1, -1, -1}), kWait);
    tabs.settle();
    QCOMPARE(tabs.size(), 1);
    const QVariantMap map = tabs.at(0).at(0).toMap();
    QCOMPARE(map.value("deviceId").toString(), id(2));
    QCOMPARE(map.value("deviceName").toString(), m_model->rows().at(1).deviceOwnerName);
    QCOMPARE(m_sdk->userService()->getCurrentDeviceInfo().deviceId, id(2));
    // Rows outside the list are ignored.
    m_model->connectDevice(7);
    m_model->connectDevice(-1);
    QCOMPARE(refused.size(), 1);
}

QTEST_MAIN(TestDeviceList)
#include "tst_devicelist.moc"
