// A row's menu open while its folder reloads, in the client's real window, by
// clicks only: an upload into the folder ends under the open menu and the
// folder is read again. While the menu stays open, the rows it was opened on
// show ticked and the status bar counts them; Delete then asks about them
// and deletes them, by id, and nothing else. Screenshots go to
// $ZR_TEST_ARTIFACTS (e2e_menuheld_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;

QString status(int total, int selected)
{
    return QStringLiteral("Total %1 items, loaded %1, selected %2").arg(total).arg(selected);
}

} // namespace

class TestMenuHeldRoads : public RoadTest {
    Q_OBJECT
public:
    TestMenuHeldRoads()
        : RoadTest(QStringLiteral("e2e_menuheld_"))
    {
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase() { endRoad(); }

    void signIn();
    void reloadUnderTheMenuKeepsItsRowsTicked_data();
    void reloadUnderTheMenuKeepsItsRowsTicked();

private:
    QObject* question() { return m_client->find("sg_alert"); }
    QString questionShown()
    {
        QObject* q = question();
        return q && QTest::qWaitFor([&] { return q->property("isShow").toBool(); }, kWait)
            ? q->property("massage").toString()
            : QString();
    }
    QStringList filesOnDevice(const QString& folder) const
    {
        return QDir(m_sim.deviceRoot(0) + QLatin1Char('/') + folder).entryList(QDir::Files);
    }
};

void TestMenuHeldRoads::initTestCase()
{
    QVERIFY(startServer());
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/readme.txt"), "read me"));
    for (const char* folder : {"One", "Two"}) {
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            QVERIFY(m_sim.writeDeviceFile(0, QString::fromLatin1(folder) + QLatin1Char('/') + name,
                                          QByteArray("bytes of ") + name));
    }
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestMenuHeldRoads::cleanup()
{
    m_sim.releaseHeldReplies();
    m_sim.clearFaults();
    stepEnded();
}

void TestMenuHeldRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

void TestMenuHeldRoads::reloadUnderTheMenuKeepsItsRowsTicked_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("ticked"); // by their check boxes, before the right click
    QTest::addColumn<QString>("pointed"); // the row right-clicked
    QTest::addColumn<QStringList>("held"); // what the menu acts on

    QTest::newRow("one row") << "One" << QStringList() << "b.txt" << QStringList{"b.txt"};
    QTest::newRow("rows ticked") << "Two" << QStringList{"a.txt", "c.txt"} << "c.txt"
                                 << QStringList{"c.txt", "a.txt"};
}

// The menu opened; an upload into the folder ends under it and the folder
// reloads, z.txt on top. The menu is still open: its rows show ticked and the
// status bar counts them. Delete asks about them, OK deletes them alone.
void TestMenuHeldRoads::reloadUnderTheMenuKeepsItsRowsTicked()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, ticked);
    QFETCH(QString, pointed);
    QFETCH(QStringList, held);
    WindowUser& u = user();
    QVERIFY(files().backToTheRoot(QStringLiteral("All"), folder));
    QVERIFY(files().openFolder(folder));
    QVERIFY(files().shows(pointed));
    DeviceSimFixture::Fault landing;
    landing.path = QStringLiteral("/netsdk/upload/finish");
    landing.holdName = QStringLiteral("landing");
    const QString local = m_local.filePath(folder + QStringLiteral("/z.txt"));
    QVERIFY(m_sim.scriptFault(landing) && writeLocal(local, "landed"));
    QVERIFY(u.drop(files().row(QStringLiteral("d.txt")), {QUrl::fromLocalFile(local)}));
    QVERIFY(QTest::qWaitFor([&] { return m_sim.heldReplies(QStringLiteral("landing")) == 1; }, kWait));

    if (ticked.isEmpty())
        QVERIFY(files().selectRow(pointed));
    for (const QString& name : ticked)
        QVERIFY(files().addToSelection(name));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(4, held.size()), kWait);
    QVERIFY(u.click(files().row(pointed), Qt::RightButton));
    QVERIFY(files().menuEntry(QStringLiteral("Open")));

    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("landing")));
    QVERIFY(QTest::qWaitFor([&] { return files().row(QStringLiteral("z.txt")) != nullptr; }, kWait));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(5, held.size()), kWait);
    QVERIFY(files().settled());
    QStringList shown = files().selectedNames();
    shown.sort();
    QStringList expected = held;
    expected.sort();
    QCOMPARE(shown, expected);
    for (const QString& name : held)
        QVERIFY2(files().checkBox(name)
                     && files().checkBox(name)->property("source").toString().contains(QLatin1String("check_on")),
                 qPrintable(name));
    QVERIFY(files().menuEntry(QStringLiteral("Delete")));
    shot(QStringLiteral("menu_after_a_reload_") + folder);

    QVERIFY(u.click(files().menuEntry(QStringLiteral("Delete"))));
    QCOMPARE(questionShown(),
             QStringLiteral("Move the selected items to the recycle bin? (%1 selected)").arg(held.size()));
    QVERIFY(u.click(question()->property("okButton").value<QQuickItem*>()));
    QStringList left{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt"),
                     QStringLiteral("d.txt"), QStringLiteral("z.txt")};
    for (const QString& name : held)
        left.removeOne(name);
    QTRY_COMPARE_WITH_TIMEOUT(filesOnDevice(folder), left, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(left.size(), 0), kWait);
}

QTEST_MAIN(TestMenuHeldRoads)
#include "tst_menuheldroads.moc"
