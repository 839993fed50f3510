// A Delete in the client's real window while another client puts an entry
// back at a chosen path, in a Samba share's folder and a USB disk's. The
// folder's 70 entries are selected by the head box; another client deletes
// n005 and n007; Delete and OK. The device refuses the batch at the gone
// entry, and while the client reads the folder again (its page held by the
// server) the other client writes a new n005, which the user never saw. An
// entry is its path with the size and time listed: the new n005 is another
// entry, never sent, and stays on the device and in the list; one toast says
// so.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_putback_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kEntries = 70; // longer than the folder's first page
const QString kFolder = QStringLiteral("PutBack");
// Where a storage's folder stands on the device: under a share of the
// Samba entry, or on a USB disk.
const QString kShared = QStringLiteral("storage/samba/Shared/");
const QString kDisk = QStringLiteral("storage/usb/Disk/");

QString entryName(int i) { return QStringLiteral("n%1.txt").arg(i, 3, 10, QLatin1Char('0')); }

QString status(int total, int loaded, int selected)
{
    return QStringLiteral("Total %1 %2, loaded %3, selected %4")
        .arg(total)
        .arg(total == 1 ? QStringLiteral("item") : QStringLiteral("items"))
        .arg(loaded)
        .arg(selected);
}

} // namespace

class TestPutBackRoads : public RoadTest {
    Q_OBJECT
public:
    TestPutBackRoads()
        : RoadTest(QStringLiteral("e2e_putback_"))
    {
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase() { endRoad(); }

    void signIn();
    void entryPutBackIsLeftAlone_data();
    void entryPutBackIsLeftAlone();

private:
    QString path(const QString& rel) const { return m_sim.deviceRoot(0) + QLatin1Char('/') + rel; }
    QObject* question() { return m_client->find("sg_alert"); }
    bool toastsCleared();
    // What the Delete left: the toasts, the status bar, the rows and the
    // folder's entries on the device.
    QString outcome(const QString& folder);
};

void TestPutBackRoads::initTestCase()
{
    QVERIFY(startServer());
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/readme.txt"), "read me"));
    for (const QString& root : {kShared, kDisk}) {
        for (int i = 0; i < kEntries; ++i)
            QVERIFY(m_sim.writeDeviceFile(0, root + kFolder + QLatin1Char('/') + entryName(i), "outside"));
    }
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestPutBackRoads::cleanup()
{
    m_sim.releaseHeldReplies();
    m_sim.clearFaults();
    stepEnded();
}

void TestPutBackRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

void TestPutBackRoads::entryPutBackIsLeftAlone_data()
{
    QTest::addColumn<QString>("entry"); // the home page's entry
    QTest::addColumn<QString>("root"); // the folder above, as the entry lists it
    QTest::addColumn<QString>("listing"); // the command that lists a folder
    QTest::newRow("Samba share") << "samba" << kShared << "getSambPath";
    QTest::newRow("USB disk") << "usb" << kDisk << "getUDiskPath";
}

void TestPutBackRoads::entryPutBackIsLeftAlone()
{
    QFETCH(QString, entry);
    QFETCH(QString, root);
    QFETCH(QString, listing);
    WindowUser& u = user();
    const FilePages& p = files();
    const QString rel = root + kFolder;
    const QString above = root.section(QLatin1Char('/'), -2, -2);
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(p.openHomeEntry(entry));
    QVERIFY(p.shows(above));
    QVERIFY(p.openFolder(above));
    QVERIFY(p.shows(kFolder));
    QVERIFY(p.openFolder(kFolder));
    QVERIFY(p.shows(entryName(0)));
    QVERIFY(u.click(p.headBox()));
    QTRY_COMPARE_WITH_TIMEOUT(p.status(), status(kEntries, kEntries, kEntries), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(p.headBoxTicked() && p.settled(), kWait);
    QVERIFY(QFile::remove(path(rel + QLatin1Char('/') + entryName(5))));
    QVERIFY(QFile::remove(path(rel + QLatin1Char('/') + entryName(7))));

    QVERIFY(u.click(p.toolButton(QStringLiteral("delete"))));
    QObject* q = question();
    QVERIFY(q && QTest::qWaitFor([&] { return q->property("isShow").toBool(); }, kWait));
    shot(QStringLiteral("delete_question_") + entry);
    // The folder's next reading waits on the server until the entry is back.
    DeviceSimFixture::Fault reading;
    reading.command = listing;
    reading.holdBefore = true;
    reading.holdName = QStringLiteral("reading");
    QVERIFY(m_sim.scriptFault(reading));
    m_sim.clearRequests();
    QVERIFY(toastsCleared());
    QVERIFY(u.click(q->property("okButton").value<QQuickItem*>()));
    QVERIFY(QTest::qWaitFor([&] { return m_sim.heldReplies(QStringLiteral("reading")) == 1; }, kWait));
    const QString putBack = rel + QLatin1Char('/') + entryName(5);
    QVERIFY(m_sim.writeDeviceFile(0, putBack, "a file the user never saw"));
    {
        QFile file(path(putBack));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-3), QFileDevice::FileModificationTime));
    }
    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("reading")));

    const QString done = QStringLiteral("said: success: 70 chosen: 68 deleted, 1 was already gone. "
                                        "1 changed since it was chosen, left alone.\n"
                                        "status: %1\nrows: %2\non the device: %2")
                             .arg(status(1, 1, 0), entryName(5));
    QTRY_COMPARE_WITH_TIMEOUT(outcome(rel), done, kWait);
    QVERIFY(!p.headBoxTicked());
    // The gone n005 went out once, in the batch the device refused; the new
    // one never did.
    int sent = 0;
    for (const QJsonValue& r : m_sim.requests(QStringLiteral("deleteFile")))
        sent += r.toObject().value(QStringLiteral("body")).toString().count(QLatin1Char('/') + putBack);
    QVERIFY2(sent <= 1, qPrintable(QStringLiteral("%1 sent %2 times").arg(entryName(5)).arg(sent)));
    QCOMPARE(QFile(path(putBack)).size(), qint64(sizeof("a file the user never saw") - 1));
    shot(QStringLiteral("put_back_left_alone_") + entry);
}

bool TestPutBackRoads::toastsCleared()
{
    QObject* toast = m_client->find("sg_toast");
    if (!toast || !QTest::qWaitFor([&] { return !toast->property("show").toBool(); }, kWait))
        return false;
    m_client->toasts->shown.clear();
    return true;
}

QString TestPutBackRoads::outcome(const QString& folder)
{
    return QStringLiteral("said: %1\nstatus: %2\nrows: %3\non the device: %4")
        .arg(m_client->toasts->shown.join(QLatin1String(" / ")), files().status(),
             files().rowNames().join(QLatin1String(", ")),
             QDir(path(folder)).entryList(QDir::Files).join(QLatin1String(", ")));
}

QTEST_MAIN(TestPutBackRoads)
#include "tst_putbackroads.moc"
