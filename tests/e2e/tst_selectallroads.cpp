// "Select all" in a folder longer than one page, in the client's real main
// window against the test device server, by clicks only: the head box, then
// Download. Every file of the folder is selected, queued and downloaded, not
// only the rows loaded, and the status bar and the head box say what is true.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_selectall_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kFiles = 99; // the first page shows 60
const QString kFolder = QStringLiteral("Many");

QString fileName(int i)
{
    return QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
}

} // namespace

class TestSelectAllRoads : public RoadTest {
    Q_OBJECT
public:
    TestSelectAllRoads()
        : RoadTest(QStringLiteral("e2e_selectall_"))
    {
    }

private slots:
    void initTestCase();
    void cleanup() { stepEnded(); }
    void cleanupTestCase() { endRoad(); }

    void signInAndOpenTheFolder();
    void headBoxThenDownloadTakesEveryFile();

private:
    QString downloads() const { return m_local.filePath(QStringLiteral("Downloads")); }
    QQuickItem* headBox() { return files().headBox(); }
    bool headBoxTicked() { return files().headBoxTicked(); }
};

void TestSelectAllRoads::initTestCase()
{
    QVERIFY(startServer());
    for (int i = 0; i < kFiles; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, kFolder + "/" + fileName(i), "bytes of " + fileName(i).toUtf8()));
    QVERIFY(pointClient(downloads()));
    QVERIFY(startClient());
}

void TestSelectAllRoads::signInAndOpenTheFolder()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), kFolder));
    QVERIFY(files().openFolder(kFolder));
    // The first page only: the rows a user sees, and no more asked for.
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), QStringLiteral("Total 99 items, loaded 60, selected 0"), kWait);
    QVERIFY(files().settled());
    QCOMPARE(files().status(), QStringLiteral("Total 99 items, loaded 60, selected 0"));
}

// The head box, then Download and the save question's OK: all 99 files are
// queued and arrive, and at no moment does the head box show ticked while a
// file is not selected.
void TestSelectAllRoads::headBoxThenDownloadTakesEveryFile()
{
    WindowUser& u = user();
    QStringList seen;
    bool tickedEarly = false;
    QTimer watch; // what the window shows while the rest of the folder comes in
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString now = files().status();
        if (!now.isEmpty() && !seen.contains(now))
            seen << now;
        tickedEarly = tickedEarly || (headBoxTicked() && now != QStringLiteral("Total 99 items, loaded 99, selected 99"));
    });
    watch.start(5);
    QVERIFY(u.click(headBox()));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), QStringLiteral("Total 99 items, loaded 99, selected 99"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(headBoxTicked(), kWait);
    watch.stop();
    shot("all_selected");
    QVERIFY2(!tickedEarly, qPrintable(seen.join(" | ")));
    for (const QString& status : qAsConst(seen)) {
        // While it loads: as many selected as loaded, never more, never fewer.
        const QStringList n = QRegularExpression(QStringLiteral("loaded (\\d+), selected (\\d+)"))
                                  .match(status).capturedTexts();
        QVERIFY2(n.size() == 3 && (n.at(2) == n.at(1) || n.at(2) == QLatin1String("0")), qPrintable(status));
    }

    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("downFolderOk"))));
    QDir local(downloads());
    QTRY_COMPARE_WITH_TIMEOUT(local.entryList(QDir::Files).size(), kFiles, 4 * kWait);
    for (int i = 0; i < kFiles; ++i)
        QTRY_COMPARE_WITH_TIMEOUT(readLocal(local.filePath(fileName(i))), "bytes of " + fileName(i).toUtf8(), kWait);
    shot("downloaded");
}

QTEST_MAIN(TestSelectAllRoads)
#include "tst_selectallroads.moc"
