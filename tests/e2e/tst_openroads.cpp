// Roads where the desktop has nothing to open with, in the client's real main
// window (qrc:/main.qml with the application object) against the test device
// server, driven only by clicks: a document's Open on a device's files, the
// folder icon of a row in the Finish list, Device Manager's "More>", a share
// link's share pages. Each says in the window that nothing opened it, and
// where the file is; the client's log, where Qt's own warning names the whole
// address too, holds no link's code. No opener is on PATH for the whole road
// (the platform keeps the one it found first).
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_open_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"
#include "upgradetestsupport.h"

#include "utils/loghandler.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

using upgradetest::DesktopLauncher;

namespace {

constexpr int kWait = WindowUser::kWaitMs;
const QString kDocument = QStringLiteral("report.pdf");
const QString kDownloaded = QStringLiteral("hello.txt");
// The shared link's code: nowhere in the log.
const QString kLinkCode = QStringLiteral("Zq4x");

} // namespace

class TestOpenRoads : public RoadTest {
    Q_OBJECT
public:
    TestOpenRoads()
        : RoadTest(QStringLiteral("e2e_open_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void signInAndOpenTheDevice();
    void aDocumentNothingOpens();
    void aFinishedRowsFolderNothingShows();
    void moreThatNothingOpens();
    void aSharePageNothingOpens();

private:
    QString downloads() const { return m_local.filePath(QStringLiteral("downloads")); }
    // The first toast after the click, when it is an error: its words.
    QString errorAfterClick(QQuickItem* item);

    std::unique_ptr<DesktopLauncher> m_launcher;
    QByteArray m_document;
};

void TestOpenRoads::initTestCase()
{
    // Nothing on this computer opens a file or a web address.
    m_launcher.reset(new DesktopLauncher());
    for (const char* browser : {"BROWSER", "DEFAULT_BROWSER"})
        qunsetenv(browser);
    DeviceSimFixture::Options options;
    options.sample = true;
    QVERIFY(startServer(options));
    m_document = pattern(48 * 1024, 'p');
    QVERIFY(m_sim.writeDeviceFile(0, kDocument, m_document));
    const QJsonObject link = m_sim.control(
        "sharelink/create",
        {{"deviceId", m_sim.deviceId(0)}, {"path", "/" + kDocument}, {"title", "Report link"}, {"code", kLinkCode}});
    QVERIFY2(link.value("code").toInt() == 1, QJsonDocument(link).toJson().constData());
    QVERIFY(pointClient(downloads()));
    // The log as the entry point keeps it, in the client's data folder.
    LogHandler::logging();
    QVERIFY(!LogHandler::currentLogName().isEmpty());
    QVERIFY(startClient());
}

void TestOpenRoads::cleanupTestCase()
{
    endRoad();
    m_launcher.reset();
}

void TestOpenRoads::cleanup()
{
    stepEnded();
}

QString TestOpenRoads::errorAfterClick(QQuickItem* item)
{
    const QString error = QStringLiteral("error: ");
    const QString toast = m_client->toasts->firstAfter([&] { return user().click(item); });
    return toast.startsWith(error) ? toast.mid(error.size()) : QStringLiteral("(no error, but '%1')").arg(toast);
}

void TestOpenRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), kDocument));
}

// The file's menu, Open: the document arrives whole, nothing opens it, and the
// window says so and in which folder it is.
void TestOpenRoads::aDocumentNothingOpens()
{
    WindowUser& u = user();
    QVERIFY(u.click(files().row(kDocument), Qt::RightButton));
    QQuickItem* open = files().menuEntry(QStringLiteral("Open"));
    QVERIFY(open);
    QCOMPARE(errorAfterClick(open),
             QStringLiteral("No application on this computer could open %1. It is saved in the folder %2.")
                 .arg(kDocument, QDir::toNativeSeparators(downloads())));
    shot("document");
    QCOMPARE(readLocal(QDir(downloads()).filePath(kDocument)), m_document);
    // The download's cover has gone: the window takes clicks again.
    QTRY_VERIFY_WITH_TIMEOUT(!u.first([](QQuickItem* i) { return WindowUser::isType(i, "DocDownView"); }), kWait);
    QVERIFY(files().shows(kDocument));
}

// A file downloaded from the selection's tool bar, then its row of the Finish
// list: its folder icon says that nothing could show the folder, and which.
void TestOpenRoads::aFinishedRowsFolderNothingShows()
{
    WindowUser& u = user();
    QVERIFY(files().selectRow(kDownloaded));
    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    const QString saved = QDir(downloads()).filePath(kDownloaded);
    QTRY_COMPARE_WITH_TIMEOUT(readLocal(saved), m_sim.readDeviceFile(0, kDownloaded), kWait);

    QVERIFY(u.click(u.awaitNamed("transferEntry")));
    QVERIFY(u.click(u.awaitNamed("ts_tab_finish")));
    QQuickItem* cell = u.await([&] {
        return u.first([](QQuickItem* i) {
            return WindowUser::isType(i, "TS_FinishCell") && i->property("fileName").toString() == kDownloaded;
        });
    });
    QVERIFY(cell);
    QQuickItem* folderIcon = u.first(
        [&](QQuickItem* i) { return i->objectName() == QLatin1String("ts_row_open") && cell->isAncestorOf(i); });
    QVERIFY(folderIcon);
    QCOMPARE(errorAfterClick(folderIcon), QStringLiteral("No application on this computer could show the folder %1.")
                                              .arg(QDir::toNativeSeparators(downloads())));
    shot("finished_folder");
}

// Device Manager's "More>": no browser, and the window says which address it
// could not open.
void TestOpenRoads::moreThatNothingOpens()
{
    WindowUser& u = user();
    QObject* menu = m_client->find("deviceRightMenuView");
    QVERIFY(menu);
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(u.click(u.awaitNamed("deviceButton")));
    QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), kWait);
    QVERIFY(u.click(u.awaitNamed("deviceMenu_manager")));
    QQuickItem* panel = u.awaitNamed("deviceInfoPanel");
    QVERIFY(panel);
    QQuickItem* more = u.await([&] {
        return u.first([&](QQuickItem* i) {
            return panel->isAncestorOf(i) && i->property("text").toString() == QLatin1String("More>");
        });
    });
    QVERIFY(more);
    QCOMPARE(errorAfterClick(more),
             QStringLiteral("No application on this computer could open the address https://www.zandoril.net/."));
    shot("more");
}

// A share link's dialog, its two share pages: no browser, and the window names
// each page, without the query that carries the link's code; the log names
// them without it too (Qt's own warning included), though the code travels
// in both addresses, once as "code=" and once under the words "Code:".
void TestOpenRoads::aSharePageNothingOpens()
{
    WindowUser& u = user();
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(u.click(u.awaitNamed("hpEntry_extlink")));
    QVERIFY(u.click(u.awaitNamed("shareButton")));
    QQuickItem* weibo = u.awaitNamed("shareWeibo");
    QVERIFY(weibo);
    QCOMPARE(errorAfterClick(weibo),
             QStringLiteral("No application on this computer could open the address "
                            "http://service.weibo.com/share/share.php."));
    shot("share_page");
    QCOMPARE(errorAfterClick(u.awaitNamed("shareQq")),
             QStringLiteral("No application on this computer could open the address "
                            "https://connect.qq.com/widget/shareqq/index.html."));
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("shareWeibo"), kWait);

    QFile log(LogHandler::currentLogName());
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    const QString text = QString::fromUtf8(log.readAll());
    const auto browserLines = [&] {
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.contains(QLatin1String("web browser")) || line.contains(QLatin1String("nothing opened")))
                lines << line;
        }
        return lines.join(QLatin1Char('\n'));
    };
    // Both pages were named in the log: Qt's warning and the client's own line.
    QVERIFY2(text.contains(QLatin1String("service.weibo.com/share/share.php"))
                 && text.contains(QLatin1String("connect.qq.com/widget/shareqq/index.html")),
             qPrintable(browserLines()));
    QVERIFY2(!text.contains(kLinkCode), qPrintable(browserLines()));
}

QTEST_MAIN(TestOpenRoads)
#include "tst_openroads.moc"
