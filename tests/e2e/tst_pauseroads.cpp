// Roads of transfers the client lets go of in the middle, in its real main
// window (qrc:/main.qml with the application object) against the test device
// server, under Xvfb, driven only by clicks, drops and the keyboard: a
// download cut part-way whose retry is under way when the client quits, and an
// upload whose first chunk is on its way when the user logs out. When the
// transfer page shows them again, each row says why it is paused, and the
// download shows the bytes it holds. Screenshots go to $ZR_TEST_ARTIFACTS
// (e2e_pause_*.png, e2e_pause_failed_<step>.png).
#include "roadclient.h"

#include "../db/dbtestutil.h"
#include "devicesimfixture.h"
#include "utils/utils.h"

#include <QtCore/QUrl>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace {
constexpr int kWait = WindowUser::kWaitMs;
constexpr int kBigSize = 3 * 1024 * 1024 + 77;
constexpr qint64 kCut = 1100011;
} // namespace

class TestPauseRoads : public RoadTest {
    Q_OBJECT
public:
    TestPauseRoads()
        : RoadTest(QStringLiteral("e2e_pause_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void quitWhileACutDownloadTriesAgain();
    void logOutWhileAnUploadSends();

private:
    // The transfer page's tab of that name, with its one row.
    bool showQueue(const QString& tab);
    QString rowText(const QString& name) { return user().awaitNamed(name)->property("text").toString(); }
    // The text of that name shows all of its words, none cut off.
    bool readsWhole(const QString& name) { return !user().awaitNamed(name)->property("truncated").toBool(); }
    // The counts under the queue on screen.
    QString shownCounts()
    {
        QQuickItem* counts = user().named(QStringLiteral("ts_status_counts"));
        return counts ? counts->property("text").toString() : QString();
    }
    QVariant stored(const QString& sql) const { return RawDb(m_data.filePath("quorvella.db")).value(sql); }
};

void TestPauseRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/big.bin"), pattern(kBigSize, 'b')));
    QVERIFY(pointClient(m_local.filePath(QStringLiteral("downloads"))));
    QVERIFY(startClient());
}

void TestPauseRoads::init()
{
    stepStarted();
}

void TestPauseRoads::cleanup()
{
    stepEnded();
}

void TestPauseRoads::cleanupTestCase()
{
    endRoad();
}

bool TestPauseRoads::showQueue(const QString& tab)
{
    WindowUser& u = user();
    return u.click(u.awaitNamed(QStringLiteral("transferEntry"))) && u.click(u.awaitNamed(tab)) &&
           u.awaitNamed(QStringLiteral("ts_status_text"));
}

void TestPauseRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim, true));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// A download is cut part-way; its retry is on its way when the window is
// closed, which quits a client without a tray. Started again, its row says it
// was paused when the client quit and shows the bytes it holds.
void TestPauseRoads::quitWhileACutDownloadTriesAgain()
{
    DeviceSimFixture::Fault cut;
    cut.path = QStringLiteral("/netsdk/file");
    cut.cutAfterBytes = kCut;
    QVERIFY(m_sim.scriptFault(cut));
    DeviceSimFixture::Fault retry;
    retry.path = QStringLiteral("/netsdk/file");
    retry.holdName = QStringLiteral("retry");
    QVERIFY(m_sim.scriptFault(retry));

    WindowUser* u = &user();
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(files().selectRow(QStringLiteral("big.bin")));
    QVERIFY(u->click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u->click(u->awaitNamed(QStringLiteral("downFolderOk"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(QStringLiteral("retry")), 1, kWait);
    shot("retrying");

    // The window's close, with no tray to keep the client: it quits.
    m_client->window->close();
    QTRY_COMPARE_WITH_TIMEOUT(m_client->quit->count(), 1, kWait);
    QVERIFY(startClient());
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    // Why it waits, and what it holds, as the database keeps them.
    QCOMPARE((QVariantList{stored("SELECT msg FROM qv_down_file").toString(),
                           stored("SELECT fileWriteLen FROM qv_down_file").toLongLong()}),
             (QVariantList{QStringLiteral("paused-on-quit"), kCut}));

    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    QVERIFY(showQueue(QStringLiteral("ts_tab_download")));
    QTRY_COMPARE_WITH_TIMEOUT(rowText(QStringLiteral("ts_status_text")), QStringLiteral("Paused when the app quit"),
                              kWait);
    QCOMPARE(rowText(QStringLiteral("ts_size_text")),
             Utils::fileSizeFormat(kCut) + QLatin1Char('/') + Utils::fileSizeFormat(kBigSize));
    QVERIFY(readsWhole(QStringLiteral("ts_status_text")));
    QTRY_COMPARE_WITH_TIMEOUT(shownCounts(), QStringLiteral("Total 1 item, loaded 1, selected 0"), kWait);
    shot("quit_paused");
}

// An upload's first chunk is on its way when the user logs out. Signed in
// again, its row says it was paused when the account logged out.
void TestPauseRoads::logOutWhileAnUploadSends()
{
    const QString local = m_local.filePath(QStringLiteral("trip/out.bin"));
    QVERIFY(writeLocal(local, pattern(2 * 1024 * 1024 + 99, 'o')));
    DeviceSimFixture::Fault hold;
    hold.path = QStringLiteral("/netsdk/upload/chunk");
    hold.holdName = QStringLiteral("chunk");
    QVERIFY(m_sim.scriptFault(hold));

    WindowUser* u = &user();
    QVERIFY(u->click(u->awaitNamed(QStringLiteral("homeEntry"))));
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(u->drop(u->await([&] { return files().row(QStringLiteral("readme.txt")); }),
                    {QUrl::fromLocalFile(local)}));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(QStringLiteral("chunk")), 1, kWait);

    QVERIFY(m_client->userMenu(QStringLiteral("Logout")));
    QVERIFY(u->click(u->await([&] { return m_client->find("sg_alert")->property("okButton").value<QQuickItem*>(); })));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("loginPage"), kWait);
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QTRY_COMPARE_WITH_TIMEOUT(stored("SELECT msg FROM qv_upload_file").toString(),
                              QStringLiteral("paused-on-logout"), kWait);

    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    u = &user();
    QVERIFY(showQueue(QStringLiteral("ts_tab_upload")));
    QTRY_COMPARE_WITH_TIMEOUT(rowText(QStringLiteral("ts_status_text")),
                              QStringLiteral("Paused when you logged out"), kWait);
    QVERIFY(readsWhole(QStringLiteral("ts_status_text")));
    QTRY_COMPARE_WITH_TIMEOUT(shownCounts(), QStringLiteral("Total 1 item, loaded 1, selected 0"), kWait);
    shot("logout_paused");
}

QTEST_MAIN(TestPauseRoads)
#include "tst_pauseroads.moc"
