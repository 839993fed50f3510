// A folder's Delete in the client's real window whose answer never came: the
// device did the third batch and the connection shut for 0.3 s, or the device
// restarted after it. All 130 files chosen by the head box, Delete and OK: the
// client waits for the device, reads the folder again, sends what is still
// there, and one toast says what the device did; the folder shows empty, as
// it is, with no failure in its place.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_lostanswer_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kFiles = 130; // pages of 60: 60, 60, 10

QString fileName(int i) { return QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0')); }

QString status(int total, int loaded, int selected)
{
    return QStringLiteral("Total %1 %2, loaded %3, selected %4")
        .arg(total)
        .arg(total == 1 ? QStringLiteral("item") : QStringLiteral("items"))
        .arg(loaded)
        .arg(selected);
}

} // namespace

class TestLostAnswerRoads : public RoadTest {
    Q_OBJECT
public:
    TestLostAnswerRoads()
        : RoadTest(QStringLiteral("e2e_lostanswer_"))
    {
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase() { endRoad(); }

    void signIn();
    void deleteWhoseAnswerWasLost_data();
    void deleteWhoseAnswerWasLost();

private:
    QString path(const QString& rel) const { return m_sim.deviceRoot(0) + QLatin1Char('/') + rel; }
    QObject* question() { return m_client->find("sg_alert"); }
    bool toastsCleared();
    // What the Delete left: the toasts, the status bar, the rows and the
    // folder's files on the device.
    QString outcomeOf(const QString& folder);
};

void TestLostAnswerRoads::initTestCase()
{
    QVERIFY(startServer());
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/readme.txt"), "read me"));
    for (const char* folder : {"Dropped", "Restarted"}) {
        for (int i = 0; i < kFiles; ++i) {
            const QString rel = QString::fromLatin1(folder) + QLatin1Char('/') + fileName(i);
            QVERIFY(m_sim.writeDeviceFile(0, rel, "bytes of " + rel.toUtf8()));
        }
    }
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestLostAnswerRoads::cleanup()
{
    m_sim.clearFaults();
    stepEnded();
}

void TestLostAnswerRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

void TestLostAnswerRoads::deleteWhoseAnswerWasLost_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QJsonObject>("loss");
    QTest::newRow("connection shut for 0.3 s") << "Dropped" << QJsonObject{{"awayMs", 300}};
    QTest::newRow("device restarted") << "Restarted" << QJsonObject{{"restartAfter", true}};
}

void TestLostAnswerRoads::deleteWhoseAnswerWasLost()
{
    QFETCH(QString, folder);
    QFETCH(QJsonObject, loss);
    WindowUser& u = user();
    QVERIFY(files().backToTheRoot(QStringLiteral("All"), folder));
    QVERIFY(files().openFolder(folder));
    QTRY_VERIFY_WITH_TIMEOUT(files().status() == status(kFiles, 60, 0) && files().settled(), kWait);
    QVERIFY(u.click(files().headBox()));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(kFiles, kFiles, kFiles), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().headBoxTicked() && files().settled(), kWait);
    // The first two batches answered, the third done and its answer lost.
    for (int i = 0; i < 2; ++i) {
        DeviceSimFixture::Fault pass;
        pass.command = QStringLiteral("deleteDirOrFile");
        pass.delayMs = 1;
        QVERIFY(m_sim.scriptFault(pass));
    }
    loss.insert(QStringLiteral("command"), QStringLiteral("deleteDirOrFile"));
    QCOMPARE(m_sim.control(QStringLiteral("fault"), loss).value(QStringLiteral("code")).toInt(), 1);
    QVERIFY(u.click(files().toolButton(QStringLiteral("delete"))));
    QObject* q = question();
    QVERIFY(q && QTest::qWaitFor([&] { return q->property("isShow").toBool(); }, kWait));
    QVERIFY(toastsCleared());
    QVERIFY(u.click(q->property("okButton").value<QQuickItem*>()));

    const QString done = QStringLiteral("said: success: 130 chosen: 130 deleted.\nstatus: %1\nrows: \nfiles: ")
                             .arg(status(0, 0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(outcomeOf(folder), done, kWait);
    shot(QStringLiteral("deleted_") + folder.toLower());
}

bool TestLostAnswerRoads::toastsCleared()
{
    QObject* toast = m_client->find("sg_toast");
    if (!toast || !QTest::qWaitFor([&] { return !toast->property("show").toBool(); }, kWait))
        return false;
    m_client->toasts->shown.clear();
    return true;
}

QString TestLostAnswerRoads::outcomeOf(const QString& folder)
{
    return QStringLiteral("said: %1\nstatus: %2\nrows: %3\nfiles: %4")
        .arg(m_client->toasts->shown.join(QLatin1String(" / ")), files().status(),
             files().rowNames().join(QLatin1String(", ")),
             QDir(path(folder)).entryList(QDir::Files).join(QLatin1String(", ")));
}

QTEST_MAIN(TestLostAnswerRoads)
#include "tst_lostanswerroads.moc"
