// "Select all" in the client's real window on a Samba folder, whose device
// gives no total, while another client keeps adding entries through the test
// device server: each page of every gathering waits on the server until an
// entry lands on top. Once the gatherings are used up the window says one
// thing: the words that the list changed, the head box and the status bar's
// count agree. Screenshots go to $ZR_TEST_ARTIFACTS (e2e_gather_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kEntries = 130; // pages of 60: 60, 60, 10
// Pages 2 and 3 of the gathering, then two readings again of three pages.
constexpr int kHolds = 8;
const QString kFolder = QStringLiteral("storage/samba/Shared/Changing");

} // namespace

class TestGatherRoads : public RoadTest {
    Q_OBJECT
public:
    TestGatherRoads()
        : RoadTest(QStringLiteral("e2e_gather_"))
    {
    }

private slots:
    void initTestCase();
    void init() { stepStarted(); }
    void cleanup();
    void cleanupTestCase() { endRoad(); }

    void signIn();
    void usedUpGatheringsSayOneThing();

private:
    bool openTheFolder();
};

void TestGatherRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    for (int i = 0; i < kEntries; ++i) {
        QVERIFY(m_sim.writeDeviceFile(0, kFolder + QStringLiteral("/entry %1.txt").arg(i, 3, 10, QLatin1Char('0')),
                                      "entry"));
    }
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestGatherRoads::cleanup()
{
    m_sim.releaseHeldReplies();
    m_sim.clearFaults();
    stepEnded();
}

void TestGatherRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

bool TestGatherRoads::openTheFolder()
{
    WindowUser& u = user();
    const FilePages& p = files();
    return u.click(u.awaitNamed("homeEntry")) && p.openHomeEntry(QStringLiteral("samba"))
        && p.openFolder(QStringLiteral("Shared")) && p.openFolder(QStringLiteral("Changing"))
        && p.shows(QStringLiteral("entry 000.txt")) && p.settled();
}

// Another client adds an entry on top while each page is out; after three
// gatherings the window says the list changed. The head box does not claim
// "all" then, and the toast and the status bar name the same count.
void TestGatherRoads::usedUpGatheringsSayOneThing()
{
    WindowUser& u = user();
    QVERIFY(openTheFolder());
    for (int i = 0; i < kHolds; ++i) {
        DeviceSimFixture::Fault hold;
        hold.command = QStringLiteral("getSambPath");
        hold.holdBefore = true;
        hold.holdName = QStringLiteral("h%1").arg(i);
        QVERIFY(m_sim.scriptFault(hold));
    }
    const QString changed = QStringLiteral("The list changed while all its items were loading");
    const auto said = [&] {
        for (const QString& toast : m_client->toasts->shown) {
            if (toast.contains(changed))
                return toast;
        }
        return QString();
    };
    QVERIFY(u.click(files().headBox()));
    int added = 0;
    for (int i = 0; i < kHolds && said().isEmpty(); ++i) {
        const QString hold = QStringLiteral("h%1").arg(i);
        QVERIFY2(QTest::qWaitFor([&] { return m_sim.heldReplies(hold) == 1 || !said().isEmpty(); }, kWait),
                 qPrintable(hold));
        if (m_sim.heldReplies(hold) != 1)
            break;
        QVERIFY(m_sim.writeDeviceFile(0, kFolder + QStringLiteral("/a new %1.txt").arg(i), "new"));
        ++added;
        QVERIFY(m_sim.releaseHeldReplies(hold));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!said().isEmpty(), kWait);
    QVERIFY(files().settled());
    shot(QStringLiteral("used_up"));

    static const QRegularExpression count(QStringLiteral("loading: (\\d+) items are selected"));
    const QRegularExpressionMatch words = count.match(said());
    QVERIFY2(words.hasMatch(), qPrintable(said()));
    const int selected = words.captured(1).toInt();
    QVERIFY(added > 2);
    QVERIFY(selected > 0);
    QVERIFY2(files().status().endsWith(QStringLiteral("selected %1").arg(selected)), qPrintable(files().status()));
    QVERIFY2(!files().headBoxTicked(), qPrintable(said() + QStringLiteral(" | ") + files().status()));
}

QTEST_MAIN(TestGatherRoads)
#include "tst_gatherroads.moc"
