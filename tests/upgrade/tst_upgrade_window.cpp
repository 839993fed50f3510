// The upgrade road as a user meets it in the main window: the offer's alert,
// the progress overlay over a download that is held half-way, and its end:
// the package handed to the desktop and the client quitting, or an alert
// saying why there is no package.
#include "upgradetestsupport.h"

#include "clientwindow.h"

#include "storages/zandorilsdk.h"
#include "storages/zandorilupgrade.h"
#include "zrresources.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>


using namespace upgradetest;

namespace {

// Runs the client's main window against a simulated service and checks what the user sees from the
// offer to the end of the download. The service is started once and serves one package. Each test
// then scripts the version answer, loads a fresh client and confirms the offer through the alert
// object. Query parameters added to the package address decide how the transfer goes: held, cut
// short or redirected. One test follows a transfer to the opened package and the quit signal, the
// other runs rows that must end in an alert with no package.
const QString kNotes = QStringLiteral("Version 3.2: faster uploads, folder sharing and a new look.");

bool alertShown(const ClientWindow& client)
{
    return client.find("sg_alert")->property("isShow").toBool();
}
// The property name is spelled as the QML object has it. QObject::property gives an invalid
// QVariant for an unknown name, so a mismatch would show up as empty text and not as an error.
QString alertText(const ClientWindow& client)
{
    return client.find("sg_alert")->property("massage").toString();
}
bool overlayShown(const ClientWindow& client)
{
    return client.find("appUpgrade")->property("isShow").toBool();
}

} // namespace

class TstUpgradeWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void acceptedOfferEndsInThePackageAndQuit();
    void transferWithoutPackageSaysWhy_data();
    void transferWithoutPackageSaysWhy();

private:
    // Loads the client with the service offering a newer version at url and
    // waits for the offer's alert.
    void openOffer(ClientWindow& client, const QString& url);
    void screenshot(QQuickWindow* window, const QString& name);

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    // Package address without a query; the tests append their own, starting with "?".
    QString m_url;
};

void TstUpgradeWindow::initTestCase()
{
    zrInitResources();
    QVERIFY(m_data.isValid());
    QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString()));
    pointClientAt(m_sim, m_data);
    m_url = servePackage(m_sim, "window.dmg", 2 * 1024 * 1024);
    QVERIFY2(!m_url.isEmpty(), qPrintable(m_sim.errorString()));
}

// Qt Test calls this before each test function and each data row, so files one run leaves in
// appver cannot affect the next.
void TstUpgradeWindow::init()
{
    QDir(m_data.filePath("appver")).removeRecursively();
}

void TstUpgradeWindow::openOffer(ClientWindow& client, const QString& url)
{
    // The answer has to be in place before load(), since the alert awaited below comes from it.
    QVERIFY(answerLatest(m_sim, QJsonObject{{"code", 1}, {"data", latestData("31320", url, kNotes, false)}}));
    QVERIFY(client.load());
    QVERIFY(QTest::qWaitForWindowExposed(client.window));
    QTRY_VERIFY_WITH_TIMEOUT(alertShown(client), 10000);
}

// Saves into ZR_TEST_ARTIFACTS, or the current directory when that is unset; a picture that cannot
// be written fails the test.
void TstUpgradeWindow::screenshot(QQuickWindow* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("ZR_TEST_ARTIFACTS", QDir::currentPath());
    QDir().mkpath(folder);
    QVERIFY(window->grabWindow().save(QDir(folder).filePath(name)));
}

void TstUpgradeWindow::acceptedOfferEndsInThePackageAndQuit()
{
    const qint64 holdAfter = 700 * 1024;
    const QString url = m_url + "?hold=window&holdAfter=" + QString::number(holdAfter);
    // Declared before the client and so destroyed after it: the file handler stays registered for
    // the client's whole life.
    OpenedFiles opened;
    ClientWindow client;
    openOffer(client, url);
    // A failed QVERIFY inside openOffer returns only from openOffer, so the caller has to stop by
    // itself.
    if (QTest::currentTestFailed())
        return;
    QSignalSpy quit(client.engine.get(), &QQmlEngine::quit);

    // The offer: the release notes in the alert, with Update and Cancel.
    QCOMPARE(alertText(client), kNotes);
    QCOMPARE(client.find("sg_alert")->property("title").toString(), QStringLiteral("New version"));
    QCOMPARE(client.find("sg_alert")->property("ok_title").toString(), QStringLiteral("Update"));
    screenshot(client.window, "upgrade_offer.png");

    // Update: the overlay follows the download, held a third of the way (700 of 2048 KiB).
    QMetaObject::invokeMethod(client.find("sg_alert"), "confirmAction");
    QTRY_VERIFY_WITH_TIMEOUT(overlayShown(client), 5000);
    ZandorilUpgrade* upgrader = client.sdk->upgrader();
    // The hold makes this size stable: the partial file grows to exactly 716800 bytes and stays
    // there until release().
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(upgrader->partialPath()).size(), holdAfter, 20000);
    QObject* progressText = client.find("upgradeProgressText");
    QVERIFY(progressText);
    // 716800 of 2097152 bytes is 34.18 %, shown as 34.
    QTRY_COMPARE_WITH_TIMEOUT(progressText->property("text").toString(), QStringLiteral("Download 34%"), 5000);
    // Waits for full opacity so that the screenshot does not catch a half-faded overlay.
    QTRY_COMPARE_WITH_TIMEOUT(client.find("appUpgrade")->property("opacity").toReal(), 1.0, 5000);
    screenshot(client.window, "upgrade_progress.png");
    QVERIFY(!QFileInfo::exists(upgrader->packagePath()));

    // The whole package: handed to the desktop, then the client quits.
    QVERIFY(release(m_sim, "window"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.urls.size(), 1, 20000);
    QCOMPARE(opened.urls.first(), QUrl::fromLocalFile(upgrader->packagePath()));
    QCOMPARE(fileBytes(upgrader->packagePath()), servedBytes(m_sim, "window.dmg"));
    QTRY_COMPARE_WITH_TIMEOUT(quit.size(), 1, 5000);
}

// Each row pairs a way of losing the transfer with the exact alert text it must produce.
void TstUpgradeWindow::transferWithoutPackageSaysWhy_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("cancel");      // the user closes the overlay half-way
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("picture");  // screenshot name, or empty
    QTest::newRow("redirected to plain http")
        << "?redirect=%PLAIN%" << false
        << "The new version is not offered over a secure connection, so it was not downloaded." << "upgrade_insecure.png";
    // The connection ends after 100000 of the 2097152 bytes.
    QTest::newRow("cut short") << "?cutAfter=100000" << false
                               << "The download of the new version ended before the whole package arrived." << "";
    // The 65536 here must equal the partial size the test waits for before it closes the overlay.
    QTest::newRow("cancelled by the user") << "?hold=cancel&holdAfter=65536" << true
                                           << "The download of the new version was cancelled." << "";
}

void TstUpgradeWindow::transferWithoutPackageSaysWhy()
{
    QFETCH(QString, query);
    QFETCH(bool, cancel);
    QFETCH(QString, message);
    QFETCH(QString, picture);
    const QString plain = QStringLiteral("http://127.0.0.1:%1/static/window.dmg").arg(m_sim.devicePort(0));
    QString url = m_url + query;
    // The port is known only at run time, hence the placeholder in the row. Encoding turns "://"
    // into "%3A%2F%2F", which keeps the target a single query value. Rows without the placeholder
    // are unchanged.
    url.replace("%PLAIN%", QUrl::toPercentEncoding(plain));
    OpenedFiles opened;
    ClientWindow client;
    openOffer(client, url);
    if (QTest::currentTestFailed())
        return;
    // Attached before the offer is confirmed, so a quit at any later point is counted.
    QSignalSpy quit(client.engine.get(), &QQmlEngine::quit);
    QMetaObject::invokeMethod(client.find("sg_alert"), "confirmAction");
    ZandorilUpgrade* upgrader = client.sdk->upgrader();
    if (cancel) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(upgrader->partialPath()).size() == 65536, 20000);
        // The overlay's close control.
        auto* close = qobject_cast<QQuickItem*>(client.find("appUpgrade")->findChild<QObject*>("alertHeadClose"));
        QVERIFY(close);
        // The control is invoked by name below, which would work even while hidden; this wait
        // proves the user could see it.
        QTRY_VERIFY_WITH_TIMEOUT(close->isVisible() && close->opacity() > 0, 5000);
        QMetaObject::invokeMethod(close, "clicked");
    }
    // The offer used the same alert object, so its being shown proves nothing yet. Waiting for the
    // text to change from the notes to the message tells the two apart.
    QTRY_COMPARE_WITH_TIMEOUT(alertText(client), message, 20000);
    QVERIFY(alertShown(client));
    QCOMPARE(client.find("sg_alert")->property("title").toString(), QStringLiteral("New Version"));
    QTRY_VERIFY_WITH_TIMEOUT(!overlayShown(client), 5000);
    if (!picture.isEmpty())
        screenshot(client.window, picture);
    // Checked only after the message is up and the overlay gone, when the attempt has ended: no
    // package, nothing opened, no quit.
    QVERIFY(!QFileInfo::exists(upgrader->packagePath()));
    QVERIFY(opened.urls.isEmpty());
    QVERIFY(quit.isEmpty());
}

QTEST_MAIN(TstUpgradeWindow)
#include "tst_upgrade_window.moc"
