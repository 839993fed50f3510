// Closing a device tab against the test device server: the close returns while
// the server still holds what the tab asked (a listing, the connection's
// token, the retry of a sleeping device), the tab's session is freed without
// those answers, and the transfers it ran are left paused in the database.
#include "clientwindow.h"
#include "dbtestutil.h"
#include "devicesimfixture.h"
#include "tabkit.h"

#include "manager/qvdownloadmanager.h"
#include "manager/qvuploadmanager.h"
#include "storages/tabsession.h"
#include "storages/zandorildevice.h"
#include "types/transferstate.h"
#include "types/zrfolderinfo.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtTest/QtTest>

#include <memory>

namespace {

constexpr int kWait = tabkit::kWaitMs;
const QString kTokenPath = QStringLiteral("/api/v2/netsdk/device/token");
const QString kHold = QStringLiteral("closing");

} // namespace

class TestTabClose : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // The services' jobs and threads log: they end before the test logger
    // closes.
    void cleanupTestCase() { m_sdk.reset(); }

    void closingNeverWaitsForTheNetwork_data();
    void closingNeverWaitsForTheNetwork();
    void closedTabLeavesItsTransfersPaused_data();
    void closedTabLeavesItsTransfersPaused();
    void tabsOpenAndCloseOverAndOver();

private:
    std::unique_ptr<ZandorilTab> openTab() { return tabkit::openTab(m_sim, *m_sdk, 0); }
    // Closes the tab: the page object goes at once, without this thread
    // waiting out any network deadline.
    void close(std::unique_ptr<ZandorilTab>& tab);
    int stateOf(const QString& table);

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    std::unique_ptr<ZandorilSdk> m_sdk;
};

void TestTabClose::initTestCase()
{
    QVERIFY(m_data.isValid());
    qRegisterMetaType<ToastLevel>("ToastLevel");
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    m_sdk.reset(new ZandorilSdk(nullptr));
    m_sdk->init(nullptr);
    tabkit::signIn(m_sim, *m_sdk);
}

void TestTabClose::init()
{
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.clearRequests());
}

void TestTabClose::cleanup()
{
    // Lets every held reply go, and waits for what a failing test left behind.
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QVERIFY(TabSession::waitReleased(kWait));
}

void TestTabClose::close(std::unique_ptr<ZandorilTab>& tab)
{
    QElapsedTimer clock;
    clock.start();
    tab.reset();
    const qint64 kept = clock.elapsed();
    qInfo() << "closing the tab kept the thread" << kept << "ms";
    // A close that waited for the held answer would not return at all; the
    // bound catches one that waits out a deadline instead (the shortest, a
    // connection's, is 5 s). How quick it is, is a figure for a benchmark,
    // not for a test run on a loaded machine.
    QVERIFY2(kept < 2000, qPrintable(QStringLiteral("the close kept the thread %1 ms").arg(kept)));
}

int TestTabClose::stateOf(const QString& table)
{
    RawDb db(m_data.filePath(QStringLiteral("quorvella.db")));
    const QVariantList states = db.column(QStringLiteral("SELECT fileState FROM %1").arg(table));
    return states.size() == 1 ? states.first().toInt() : -states.size();
}

// ---- closing -------------------------------------------------------------------------

void TestTabClose::closingNeverWaitsForTheNetwork_data()
{
    QTest::addColumn<QString>("held");
    QTest::newRow("a listing the device holds") << "listing";
    QTest::newRow("the connection's token, held by the cloud") << "token";
    QTest::newRow("a sleeping device's retry") << "asleep";
}

void TestTabClose::closingNeverWaitsForTheNetwork()
{
    QFETCH(QString, held);
    auto tab = openTab();
    DeviceSimFixture::Fault fault;
    fault.holdName = kHold;
    if (held == QLatin1String("token")) {
        fault.path = kTokenPath;
        QVERIFY(m_sim.scriptFault(fault));
        tab->init();
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(kHold), 1, kWait);
    } else {
        QVERIFY(tabkit::connectTab(*tab));
        ZandorilDevice* device = tab->deviceService();
        QSignalSpy wakeUps(tab.get(), &ZandorilTab::sg_wakupNotify);
        if (held == QLatin1String("listing")) {
            fault.command = QStringLiteral("getDirPath");
            QVERIFY(m_sim.scriptFault(fault));
        } else {
            // The device answers asleep, and its wake-up wait would last ten minutes.
            QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getDirPath", 2150, -1)));
            device->setWakeupWaitMs(10 * 60 * 1000);
        }
        ZrHandle requester;
        QVERIFY(device->getFilelist(requester.value(), QString(), 0, 0, 60, false, 3));
        if (held == QLatin1String("listing"))
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(kHold), 1, kWait);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!wakeUps.isEmpty() && wakeUps.first().at(0).toBool(), kWait);
    }

    close(tab);
    // The close returned while the answer was still held back...
    if (held != QLatin1String("asleep"))
        QCOMPARE(m_sim.heldReplies(kHold), 1);
    // ...and the session is freed without it: what it had asked ended unanswered.
    QVERIFY(TabSession::waitReleased(kWait));
    if (held != QLatin1String("asleep"))
        QCOMPARE(m_sim.heldReplies(kHold), 1);
    else
        QCOMPARE(m_sim.requests("getDirPath").size(), 1);
    // The application's own account is untouched.
    QVERIFY(m_sdk->userService()->isUserLogin());
}

// A transfer running when its tab closes is paused in the database, as a
// stop would leave it, even though its pause report never came: the next
// connection does not resume it by itself.
void TestTabClose::closedTabLeavesItsTransfersPaused_data()
{
    QTest::addColumn<bool>("download");
    QTest::newRow("download") << true;
    QTest::newRow("upload") << false;
}

void TestTabClose::closedTabLeavesItsTransfersPaused()
{
    QFETCH(bool, download);
    const QString table = download ? QStringLiteral("qv_down_file") : QStringLiteral("qv_upload_file");
    RawDb(m_data.filePath(QStringLiteral("quorvella.db"))).exec(QStringLiteral("DELETE FROM %1").arg(table));
    auto tab = openTab();
    QVERIFY(tabkit::connectTab(*tab));
    DeviceSimFixture::Fault fault;
    fault.holdName = kHold;
    fault.path = download ? QStringLiteral("/netsdk/file") : QStringLiteral("/netsdk/upload/chunk");
    QVERIFY(m_sim.scriptFault(fault));

    QTemporaryDir local;
    QVERIFY(local.isValid());
    const QByteArray data = QByteArray("a file on its way ").repeated(4000);
    if (download) {
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Closing.bin"), data));
        ZrFileInfo file;
        file.id = m_sim.fileId(0, QStringLiteral("Closing.bin"));
        file.name = QStringLiteral("Closing.bin");
        file.isFile = true;
        file.fileLen = data.size();
        file.filePath = QStringLiteral("/Closing.bin");
        ZrHandle requester;
        QVERIFY(tab->downloadManager()->addDownFiles(requester.value(), local.path(), {file}));
    } else {
        QFile file(local.filePath(QStringLiteral("Closing.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        file.close();
        ZrFolderInfo root;
        root.serialNo = QStringLiteral("DISK-") + m_sim.deviceId(0);
        root.upPath = QStringLiteral("/");
        QVERIFY(tab->session()->upload()->addUpFiles(root, {QUrl::fromLocalFile(file.fileName())}, false));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(kHold), 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(stateOf(table), int(TransferState::Running), kWait);

    close(tab);
    QVERIFY(TabSession::waitReleased(kWait));
    QCOMPARE(stateOf(table), int(TransferState::Paused));
}

// A user opens a device, waits for it and closes the tab again and again: each
// closed tab's session is freed on a thread of its own while the next tab
// opens, and its services' threads end under that thread, never under a
// deletion that the event loop here runs meanwhile.
void TestTabClose::tabsOpenAndCloseOverAndOver()
{
    constexpr int kCycles = 150;
    for (int i = 0; i < kCycles; ++i) {
        auto tab = openTab();
        QVERIFY2(tabkit::connectTab(*tab), qPrintable(QStringLiteral("cycle %1").arg(i)));
        tab.reset();
    }
    QVERIFY(TabSession::waitReleased(kWait));
    QVERIFY(m_sdk->userService()->isUserLogin());
}

QTEST_MAIN(TestTabClose)
#include "tst_tabclose.moc"
