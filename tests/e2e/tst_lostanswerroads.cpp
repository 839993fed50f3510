// A Delete in the client's real window whose answer never came: the device
// did it and the connection shut for 0.3 s, or the device restarted after it.
// All 130 files of a folder chosen by the head box (the third batch's answer
// lost), or a public group's file by its menu (the group's one request): the
// client waits for the device, reads the list again, sends what is still
// there, and one toast says what the device did; the list shows what is
// there, with no failure in its place.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_lostanswer_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kFiles = 130; // pages of 60: 60, 60, 10

const QString kGroup = QStringLiteral("Lost");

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
    void groupDeleteWhoseAnswerWasLost_data();
    void groupDeleteWhoseAnswerWasLost();

private:
    // The group's file on the device's disk.
    QString inGroup(const QString& name) const { return QStringLiteral(".pubgroups/%1/").arg(m_group) + name; }
    // A file of the group, changed minutesAgo before now, with an id the group
    // commands carry whole.
    bool put(const QString& name, int minutesAgo);
    QQuickItem* groupPage() { return user().named(QStringLiteral("pubGroupFileListPage")); }
    QQuickItem* fileRow(const QString& name) { return FilePages::rowUnder(groupPage(), name); }
    // The group's page open from the group tab's list.
    bool openGroup();
    int m_group = 0;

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
    const QJsonObject made = m_sim.deviceCommand(
        0, "createPubGroup", {{"name", kGroup}, {"diskSerial", QStringLiteral("DISK-") + m_sim.deviceId(0)}});
    m_group = made.value("data").toObject().value("groupId").toInt();
    QVERIFY(made.value("code").toInt() == 1 && m_group > 0);
    // Newest first, as the group's page lists them.
    int minutes = 10;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        QVERIFY(put(QString::fromLatin1(name), minutes += 10));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

bool TestLostAnswerRoads::put(const QString& name, int minutesAgo)
{
    static int pinned = 9000;
    const QString rel = inGroup(name);
    QFile file(path(rel));
    return m_sim.writeDeviceFile(0, rel, QByteArray("bytes of ") + name.toUtf8()) && file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime)
        && m_sim.control("fileId/pin", {{"deviceId", m_sim.deviceId(0)}, {"path", QLatin1Char('/') + rel}, {"id", ++pinned}})
                   .value("code")
                   .toInt()
               == 1;
}

bool TestLostAnswerRoads::openGroup()
{
    WindowUser& u = user();
    if (!u.click(u.awaitNamed(QStringLiteral("publicEntry"))))
        return false;
    // The group's page as it was left, or its line in the list.
    QQuickItem* row = u.await([&] {
        if (QQuickItem* shown = fileRow(QStringLiteral("d.txt")))
            return shown;
        QQuickItem* list = u.named(QStringLiteral("pubGroupList"));
        return list ? u.first([&](QQuickItem* i) {
            return list->isAncestorOf(i) && i->property("text").toString() == kGroup && FilePages::inView(i);
        })
                    : nullptr;
    });
    if (row && row == fileRow(QStringLiteral("d.txt")))
        return true;
    return row && u.doubleClick(row) && u.await([&] { return fileRow(QStringLiteral("d.txt")); });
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

void TestLostAnswerRoads::groupDeleteWhoseAnswerWasLost_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QJsonObject>("loss");
    QTest::newRow("connection shut for 0.3 s") << "b.txt" << QJsonObject{{"awayMs", 300}};
    QTest::newRow("device restarted") << "c.txt" << QJsonObject{{"restartAfter", true}};
    QTest::newRow("device deletes it after its answer was lost")
        << "a.txt" << QJsonObject{{"awayMs", 300}, {"actFirst", 0}, {"goOnMs", 500}};
}

// The group's file right-clicked, Delete and OK; the device deletes it and
// its answer is lost, or it loses the answer first and deletes the file while
// the list is read again.
void TestLostAnswerRoads::groupDeleteWhoseAnswerWasLost()
{
    QFETCH(QString, file);
    QFETCH(QJsonObject, loss);
    WindowUser& u = user();
    QVERIFY(openGroup());
    QStringList left = FilePages::namesUnder(groupPage());
    QVERIFY(left.removeOne(file));
    QVERIFY(u.click(fileRow(file), Qt::RightButton));
    QVERIFY(u.click(files().menuEntry(QStringLiteral("Delete"))));
    QObject* q = question();
    QVERIFY(q && QTest::qWaitFor([&] { return q->property("isShow").toBool(); }, kWait));
    loss.insert(QStringLiteral("command"), QStringLiteral("deletePubDirOrFile"));
    QCOMPARE(m_sim.control(QStringLiteral("fault"), loss).value(QStringLiteral("code")).toInt(), 1);
    QVERIFY(toastsCleared());
    QVERIFY(u.click(q->property("okButton").value<QQuickItem*>()));

    const QString done = QStringLiteral("said: success: 1 chosen: 1 deleted.\nrows: %1\non the device: no")
                             .arg(left.join(QLatin1String(", ")));
    const auto outcome = [&] {
        return QStringLiteral("said: %1\nrows: %2\non the device: %3")
            .arg(m_client->toasts->shown.join(QLatin1String(" / ")),
                 FilePages::namesUnder(groupPage()).join(QLatin1String(", ")))
            .arg(m_sim.deviceFileExists(0, inGroup(file)) ? QStringLiteral("yes") : QStringLiteral("no"));
    };
    QTRY_COMPARE_WITH_TIMEOUT(outcome(), done, kWait);
    shot(QStringLiteral("group_deleted_") + file);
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
