// The upgrade road in the client's real main window (qrc:/main.qml with the
// application object, as the entry point builds them) against the test device
// server, which offers a newer client version as the demo's ZR_DEMO_UPGRADE
// does. Driven only by clicks: the offer's Update, then, when nothing on this
// computer can open the package, the message that says where it is and its
// "Show folder"; when the desktop's opener takes the package, the client quits.
// The opener is what the platform finds on PATH: none at first, then an
// "xdg-open" that records what it is given. Screenshots go to
// $ZR_TEST_ARTIFACTS.
#include "roadclient.h"

#include "devicesimfixture.h"
#include "upgradetestsupport.h"

#include "storages/zandorilsdk.h"
#include "storages/zandorilupgrade.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace upgradetest;

namespace {

constexpr int kWait = WindowUser::kWaitMs;
const QString kNotes = QStringLiteral("Version 3.1.3.20: faster uploads and a new look.");
const QString kPackage = QStringLiteral("zandoril_quorvella.dmg");

} // namespace

class TestUpgradeRoad : public RoadTest {
    Q_OBJECT
public:
    TestUpgradeRoad()
        : RoadTest(QStringLiteral("e2e_upgrade_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void nothingOpensThePackage();
    void theDesktopTakesThePackage();

private:
    // Starts the client, waits for the offer and clicks its Update; false
    // when a step could not be taken.
    bool acceptOffer();
    ZandorilUpgrade* upgrader() { return m_client->sdk->upgrader(); }

    std::unique_ptr<DesktopLauncher> m_launcher;
};

void TestUpgradeRoad::initTestCase()
{
    QVERIFY(startServer());
    QVERIFY(pointClient());
    const QString url = servePackage(m_sim, kPackage, 3 * 1024 * 1024);
    QVERIFY2(!url.isEmpty(), qPrintable(m_sim.errorString()));
    QVERIFY(answerLatest(m_sim, QJsonObject{{"code", 1}, {"data", latestData("31320", url, kNotes, false)}}));
    // From here on nothing on this computer opens a file, until the launcher is
    // installed (the platform keeps the opener it found: one for all steps).
    m_launcher.reset(new DesktopLauncher());
}

void TestUpgradeRoad::cleanupTestCase()
{
    endRoad();
    m_launcher.reset();
}

void TestUpgradeRoad::cleanup()
{
    stepEnded();
    m_client.reset();
}

bool TestUpgradeRoad::acceptOffer()
{
    if (!startClient())
        return false;
    // The offer: the release notes, Update and Cancel.
    if (!user().await([this] { return user().withText(kNotes); }))
        return false;
    shot(QStringLiteral("offer"));
    return user().click(user().withText(QStringLiteral("Update")));
}

void TestUpgradeRoad::nothingOpensThePackage()
{
    QVERIFY(acceptOffer());
    // The package arrives whole; nothing can open it, and the window says where it is.
    const QString package = QDir::toNativeSeparators(QDir(m_data.filePath("appver")).absoluteFilePath(kPackage));
    QQuickItem* message = user().await([&] {
        return user().first([&](QQuickItem* i) { return i->property("text").toString().contains(package); });
    });
    QVERIFY2(message, qPrintable(user().texts().join(" | ")));
    // The progress overlay has faded out and is gone: the message is on top.
    QTRY_VERIFY_WITH_TIMEOUT(!m_client->find("appUpgrade")->property("isShow").toBool(), kWait);
    QCOMPARE(message->property("text").toString(),
             QStringLiteral("No application on this computer could open the new version's package. It was saved "
                            "as %1. Open it from there to install the new version.")
                 .arg(package));
    QVERIFY(upgrader()->downloaded());
    QCOMPARE(fileBytes(upgrader()->packagePath()), servedBytes(m_sim, kPackage));
    shot(QStringLiteral("no_opener"));
    // The client is still there.
    QVERIFY(m_client->quit->isEmpty());
    QVERIFY(m_client->window->isVisible());

    // The folder, once something can show it.
    QVERIFY(m_launcher->install());
    QVERIFY(user().click(user().withText(QStringLiteral("Show folder"))));
    const QString folder = QString::fromUtf8(QUrl::fromLocalFile(upgrader()->path()).toEncoded());
    QTRY_COMPARE_WITH_TIMEOUT(m_launcher->opened(), QStringList{folder}, kWait);
    QVERIFY(m_client->quit->isEmpty());
}

void TestUpgradeRoad::theDesktopTakesThePackage()
{
    QVERIFY(m_launcher->install());
    const int before = m_launcher->opened().size();
    QVERIFY(acceptOffer());
    // The whole package goes to the opener, then the client quits.
    QTRY_COMPARE_WITH_TIMEOUT(m_client->quit->size(), 1, kWait);
    const QString package = QString::fromUtf8(QUrl::fromLocalFile(upgrader()->packagePath()).toEncoded());
    QTRY_COMPARE_WITH_TIMEOUT(m_launcher->opened().mid(before), QStringList{package}, kWait);
    QCOMPARE(fileBytes(upgrader()->packagePath()), servedBytes(m_sim, kPackage));
}

QTEST_MAIN(TestUpgradeRoad)
#include "tst_upgraderoad.moc"
