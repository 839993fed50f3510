// The safe box's road, in the client's real main window (qrc:/main.qml with
// the application object) against the test device server with its sample
// folders, under Xvfb, driven only by clicks and keys: the box opened with its
// password, a file of one of its folders moved to another of its folders
// through the destination picker, which offers the box's own folders. The
// file is there on the device's disk afterwards, and nowhere else.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_safebox_*.png,
// e2e_safebox_failed_<step>.png when a step failed).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QCryptographicHash>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
// The box's password as the user types it.
const QString kPassword = QStringLiteral("135790");

} // namespace

class TestSafeBoxRoads : public RoadTest {
    Q_OBJECT
public:
    TestSafeBoxRoads()
        : RoadTest(QStringLiteral("e2e_safebox_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheBox();
    void fileMovesFromFolderToFolder();

private:
    // The names of the folders the picker's tree shows.
    QStringList pickerFolders();
};

void TestSafeBoxRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    // Set on the phone before: the device keeps the digest the client sends.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(kPassword.toLocal8Bit(), QCryptographicHash::Sha1).toHex().toUpper());
    QCOMPARE(m_sim.control("safebox/password", {{"deviceId", m_sim.deviceId(0)}, {"password", digest}})
                 .value("code")
                 .toInt(),
             1);
    QVERIFY(pointClient(m_local.filePath(QStringLiteral("downloads"))));
    QVERIFY(startClient());
}

void TestSafeBoxRoads::init()
{
    stepStarted();
}

void TestSafeBoxRoads::cleanup()
{
    stepEnded();
}

void TestSafeBoxRoads::cleanupTestCase()
{
    endRoad();
}

QStringList TestSafeBoxRoads::pickerFolders()
{
    QStringList names;
    for (QQuickItem* i : user().shown()) {
        if (WindowUser::isType(i, "SKFFolderCell"))
            names << i->property("dataName").toString();
    }
    return names;
}

// Home > Safe box: the password typed, Confirm; the box shows its folders.
void TestSafeBoxRoads::signInAndOpenTheBox()
{
    WindowUser& u = user();
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("homeEntry"))));
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("hpEntry_safeBox"))));
    QVERIFY(u.type(u.awaitNamed(QStringLiteral("safePassword")), kPassword));
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("confirmButton"))));
    QVERIFY(files().shows(QStringLiteral("Letters")));
    QVERIFY(files().row(QStringLiteral("Receipts")));
    shot("open");
}

// A letter of "Letters" moved to "Receipts": the picker opens on the safe box
// with its own folders (none of the disk's), and the file goes there.
void TestSafeBoxRoads::fileMovesFromFolderToFolder()
{
    WindowUser& u = user();
    const FilePages& p = files();
    const QString letter = QStringLiteral("to the bank.txt");
    QVERIFY(p.openFolder(QStringLiteral("Letters")));
    QVERIFY(p.selectRow(letter));
    QVERIFY(u.click(p.toolButton(QStringLiteral("move"))));
    QVERIFY(u.awaitNamed(QStringLiteral("pickerOk")));
    QVERIFY2(QTest::qWaitFor([&] { return pickerFolders().contains(QStringLiteral("Receipts")); }, kWait),
             qPrintable(QStringLiteral("the picker shows: %1").arg(pickerFolders().join(QLatin1String(", ")))));
    QVERIFY(u.drawn());
    shot("picker");
    QCOMPARE(pickerFolders(), (QStringList{QStringLiteral("Letters"), QStringLiteral("Receipts")}));
    QVERIFY(p.pick(QString(), QStringLiteral("Receipts")));

    QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, QStringLiteral(".safebox/Receipts/") + letter), kWait);
    QVERIFY(!m_sim.deviceFileExists(0, QStringLiteral(".safebox/Letters/") + letter));
    QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral(".safebox/Receipts/") + letter), QByteArray("Dear bank,\n"));
    QTRY_VERIFY_WITH_TIMEOUT(!p.row(letter), kWait);
    shot("moved");
    // The other folder shows it, beside what it held: up the path bar to the
    // box, then into the folder.
    const QString box = QStringLiteral("Safe Box");
    // The crumb, not the menu entry of that name: the path bar lies above the rows.
    QQuickItem* rows = p.view();
    QVERIFY(rows);
    const qreal rowsTop = rows->mapToScene(QPointF()).y();
    QQuickItem* crumb = u.await([&] {
        return u.first([&](QQuickItem* i) {
            return i->property("text").toString() == box && u.centre(i).y() < rowsTop;
        });
    });
    QVERIFY(u.click(crumb));
    QVERIFY(p.shows(QStringLiteral("Receipts")));
    QVERIFY(p.openFolder(QStringLiteral("Receipts")));
    QVERIFY(p.shows(letter));
    QVERIFY(p.row(QStringLiteral("boiler 2023.txt")));
    shot("there");
}

QTEST_MAIN(TestSafeBoxRoads)
#include "tst_safeboxroads.moc"
