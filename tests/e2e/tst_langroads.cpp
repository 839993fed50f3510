// The language of the moment, in the client's real main window (qrc:/main.qml
// with the application object) against the test device server, under Xvfb,
// driven only by clicks and keys: a download that failed while the window
// spoke Chinese says why in English once the user switched in Settings, in the
// transfer list left open and after a restart; the words the client gave
// itself before the switch (the upgrade check's, the login page's) follow it.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_lang_*.png,
// e2e_lang_failed_<step>.png).
#include "roadclient.h"

#include "../db/dbtestutil.h"
#include "devicesimfixture.h"
#include "manager/qvtransfertask.h"
#include "storages/zandorilsdk.h"
#include "storages/zandorilupgrade.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
const char kBrokeOff[] = "The connection to the device broke off. Check the network, then start the download again.";

QString text(const char* context, const char* source, const char* comment = nullptr)
{
    return QCoreApplication::translate(context, source, comment);
}

// What a failed download's row says, in the language installed now.
QString failedRow()
{
    return text("transfer", "%1, %2", "a failure, then why")
        .arg(text("transfer", "Download failed"), text("DownloadFailure", kBrokeOff));
}

} // namespace

class TestLangRoads : public RoadTest {
    Q_OBJECT
public:
    TestLangRoads()
        : RoadTest(QStringLiteral("e2e_lang_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void downloadFailsInChinese();
    void theListLeftOpenReadsEnglish();
    void aCutReasonReadsWholeInItsTip();
    void aRestartReadsEnglish();
    void loginPageFollowsTheSwitch();

private:
    // Settings > the language of that check box, OK; true once the client
    // speaks it.
    bool switchTo(const char* choice, const QString& language);
    // The device's tab, as the user left it.
    bool backToTheDevice();
    QString rowText() { return user().awaitNamed(QStringLiteral("ts_status_text"))->property("text").toString(); }
    QVariant stored(const QString& sql) const { return RawDb(m_data.filePath("quorvella.db")).value(sql); }
};

void TestLangRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/far.bin"), pattern(300007, 'f')));
    QVERIFY(pointClient(m_local.filePath(QStringLiteral("downloads"))));
    // The retries of a broken transfer follow each other at once.
    QVTransferTask::setRetryDelayMs(20);
    QVERIFY(startClient());
}

void TestLangRoads::init()
{
    stepStarted();
}

void TestLangRoads::cleanup()
{
    stepEnded();
}

void TestLangRoads::cleanupTestCase()
{
    endRoad();
    QVTransferTask::setRetryDelayMs(0);
}

bool TestLangRoads::switchTo(const char* choice, const QString& language)
{
    return m_client->switchLanguage(choice, language);
}

bool TestLangRoads::backToTheDevice()
{
    return m_client->showDevice(m_sim.deviceId(0));
}

void TestLangRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// Switched to Chinese, a download whose every try breaks off: its row fails,
// saying why in Chinese. The upgrade check's words, given at the start in
// English, read Chinese too.
void TestLangRoads::downloadFailsInChinese()
{
    QVERIFY(switchTo("languageChinese", QStringLiteral("zh_CN")));
    QCOMPARE(m_client->sdk->upgrader()->descriptions(),
             QStringLiteral("\u6b63\u5728\u68c0\u67e5\u5e94\u7528\u7248\u672c\u2026"));
    QVERIFY(backToTheDevice());
    DeviceSimFixture::Fault drop;
    drop.path = QStringLiteral("/netsdk/file");
    drop.drop = true;
    drop.count = -1;
    QVERIFY(m_sim.scriptFault(drop));

    WindowUser& u = user();
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(files().selectRow(QStringLiteral("far.bin")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    QVERIFY(openTransfers("ts_tab_download"));
    QTRY_COMPARE_WITH_TIMEOUT(rowText(), failedRow(), kWait);
    QVERIFY(m_sim.clearFaults());
    QVERIFY(rowText().contains(QStringLiteral("\u4e2d\u65ad")));   // "broke off"
    shot("failed_zh");
}

// Settings > English; back in the device's tab the transfer list, left open,
// says why the download failed in English. The upgrade check's words follow.
void TestLangRoads::theListLeftOpenReadsEnglish()
{
    QVERIFY(switchTo("languageEnglish", QStringLiteral("en")));
    QCOMPARE(m_client->sdk->upgrader()->descriptions(), QStringLiteral("Application Version Checking..."));
    QVERIFY(backToTheDevice());
    QCOMPARE(rowText(), failedRow());
    QCOMPARE(rowText(), QStringLiteral("Download failed, ") + QLatin1String(kBrokeOff));
    shot("failed_en");
}

// The reason is longer than its column: where the pointer rests on it, a tool
// tip shows it whole, wrapped, beside the pointer and inside the window.
void TestLangRoads::aCutReasonReadsWholeInItsTip()
{
    WindowUser& u = user();
    QQuickItem* said = u.awaitNamed(QStringLiteral("ts_status_text"));
    QVERIFY(u.ready(said));
    QVERIFY(said->property("truncated").toBool());
    QQuickItem* row = said;
    while (row && !WindowUser::isType(row, "TS_QueueCell"))
        row = row->parentItem();
    QVERIFY(row);
    QObject* tip = row->findChild<QObject*>(QStringLiteral("ts_status_tip"));
    QVERIFY(tip);
    QCOMPARE(tip->property("opened").toBool(), false);
    const QPoint at = said->mapToScene(QPointF(said->width() / 2, said->height() / 2)).toPoint();
    QTest::mouseMove(u.window, at - QPoint(0, int(row->height())));
    QTest::mouseMove(u.window, at);
    QTRY_VERIFY_WITH_TIMEOUT(tip->property("opened").toBool(), kWait);
    QVERIFY(u.drawn());
    shot("failed_en_tip");
    QCOMPARE(tip->property("text").toString(), said->property("text").toString());
    auto* content = tip->property("contentItem").value<QQuickItem*>();
    QVERIFY(content);
    QVERIFY(!content->property("truncated").toBool());
    QVERIFY(content->property("lineCount").toInt() > 1);
    const QRectF shown = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
    const QRectF window(0, 0, u.window->width(), u.window->height());
    QVERIFY2(window.contains(shown), qPrintable(QStringLiteral("tip %1,%2 %3x%4 in a window of %5x%6")
                                                    .arg(shown.left()).arg(shown.top()).arg(shown.width())
                                                    .arg(shown.height()).arg(window.width()).arg(window.height())));
    QVERIFY(shown.top() >= at.y());
    QVERIFY2(shown.left() <= at.x() + 40 && shown.right() >= at.x(), qPrintable(QStringLiteral("pointer at %1, tip from %2 to %3").arg(at.x()).arg(shown.left()).arg(shown.right())));
    // Away from the row, it goes.
    QTest::mouseMove(u.window, QPoint(1, 1));
    QTRY_VERIFY_WITH_TIMEOUT(!tip->property("visible").toBool(), kWait);
}

// The client quits (its window closed, with no tray) and starts again, in
// English: the row still says why, in English.
void TestLangRoads::aRestartReadsEnglish()
{
    m_client->window->close();
    QTRY_COMPARE_WITH_TIMEOUT(m_client->quit->count(), 1, kWait);
    QVERIFY(startClient());
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    QVERIFY(openTransfers("ts_tab_download"));
    QTRY_COMPARE_WITH_TIMEOUT(rowText(), QStringLiteral("Download failed, ") + QLatin1String(kBrokeOff), kWait);
    shot("failed_en_restarted");
}

// Switched to Chinese, the user logs out: the login page reads Chinese.
void TestLangRoads::loginPageFollowsTheSwitch()
{
    QVERIFY(switchTo("languageChinese", QStringLiteral("zh_CN")));
    WindowUser& u = user();
    QVERIFY(m_client->userMenu(text("UserButton", "Logout")));
    QVERIFY(u.click(u.await([&] { return m_client->find("sg_alert")->property("okButton").value<QQuickItem*>(); })));
    QVERIFY(m_client->awaitPage(QStringLiteral("loginPage")));
    const QString chinese = text("Account", "login_btn_title");
    QVERIFY(chinese.contains(QStringLiteral("\u767b\u5f55")));   // "sign in"
    QTRY_COMPARE_WITH_TIMEOUT(u.awaitNamed("loginButton")->property("text").toString(), chinese, kWait);
    shot("login_zh");
}

QTEST_MAIN(TestLangRoads)
#include "tst_langroads.moc"
