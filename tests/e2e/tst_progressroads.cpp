// A Restore of more than a thousand files in the client's real main window
// against the test device server, in English and in Chinese: every file of
// the recycle bin chosen by the head box, Restore and the question's OK; the
// busy cover says how far the Restore has come while its batches go out
// ("600 of 1,205"), its words whole on the screen, and every file is back
// once it ends. Screenshots go to $ZR_TEST_ARTIFACTS (e2e_progress_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kFiles = 1205; // 121 batches of ten
constexpr int kBatchesBeforeHeld = 60;
const QString kFolder = QStringLiteral("Heap");

QString fileName(int i)
{
    return QStringLiteral("f%1.txt").arg(i, 4, 10, QLatin1Char('0'));
}

} // namespace

class TestProgressRoads : public RoadTest {
    Q_OBJECT
public:
    TestProgressRoads()
        : RoadTest(QStringLiteral("e2e_progress_"))
    {
    }

private slots:
    void initTestCase();
    void cleanup() { stepEnded(); }
    void cleanupTestCase() { endRoad(); }

    void signIn();
    void longRestoreSaysHowFarItIs_data();
    void longRestoreSaysHowFarItIs();

private:
    // Every file of the folder into the recycle bin, as another client of the
    // account deletes them.
    bool binAll();
    // The words under the ring of the busy cover that is up, if any.
    QQuickItem* coverWords();
    QString coverProgress()
    {
        QQuickItem* words = coverWords();
        return words ? words->property("text").toString() : QString();
    }
    // Where the words lie cut: by the cover, by an ancestor that clips, or by
    // the window's edge (empty: nowhere).
    QString whereCut(QQuickItem* words);
    int filesIn(const QString& folder) const
    {
        return QDir(m_sim.deviceRoot(0) + "/" + folder).entryList(QDir::Files).size();
    }
};

void TestProgressRoads::initTestCase()
{
    QVERIFY(startServer());
    for (int i = 0; i < kFiles; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, kFolder + "/" + fileName(i), "x"));
    QVERIFY(binAll());
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

bool TestProgressRoads::binAll()
{
    QStringList rels;
    for (int i = 0; i < kFiles; ++i)
        rels << kFolder + "/" + fileName(i);
    return binFiles(rels) && filesIn(kFolder) == 0;
}

void TestProgressRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), kFolder));
}

QQuickItem* TestProgressRoads::coverWords()
{
    for (QQuickItem* words : user().allNamed(QStringLiteral("loadProgress"))) {
        QQuickItem* cover = words->parentItem();
        if (cover && cover->property("isShow").toBool() && words->isVisible())
            return words;
    }
    return nullptr;
}

QString TestProgressRoads::whereCut(QQuickItem* words)
{
    const QRectF drawn = words->mapRectToScene(
        QRectF(0, 0, words->property("contentWidth").toReal(), words->property("contentHeight").toReal()));
    const auto holds = [&](QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).contains(drawn);
    };
    if (!holds(words->parentItem()))
        return QStringLiteral("by its cover");
    for (QQuickItem* up = words->parentItem(); up; up = up->parentItem()) {
        if (up->clip() && !holds(up))
            return QStringLiteral("by %1").arg(QString::fromLatin1(up->metaObject()->className()));
    }
    return holds(words->window()->contentItem()) ? QString() : QStringLiteral("by the window");
}

void TestProgressRoads::longRestoreSaysHowFarItIs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("progress");
    QTest::newRow("English") << "en" << "600 of 1,205";
    QTest::newRow("Chinese") << "zh_CN" << QStringLiteral("已完成600项，共1,205项");
}

// The device holds the answer to the 61st batch meanwhile.
void TestProgressRoads::longRestoreSaysHowFarItIs()
{
    QFETCH(QString, language);
    QFETCH(QString, progress);
    WindowUser& u = user();
    if (language == QLatin1String("zh_CN")) {
        QVERIFY(binAll());
        QVERIFY(m_client->switchLanguage("languageChinese", language));
        QVERIFY(m_client->openDevice(m_sim.deviceSn(0)));
        QVERIFY(files().openHomeEntry(QStringLiteral("all")));
    }
    QVERIFY(files().openHomeEntry(QStringLiteral("recycle")));
    QTRY_VERIFY_WITH_TIMEOUT(!files().rows().isEmpty() && files().settled(), kWait);
    QVERIFY(u.click(files().headBox()));
    QTRY_VERIFY_WITH_TIMEOUT(files().headBoxTicked() && files().settled(), 4 * kWait);

    DeviceSimFixture::Fault before;
    before.command = QStringLiteral("recoveryFiles");
    before.count = kBatchesBeforeHeld;
    before.delayMs = 1;
    QVERIFY(m_sim.scriptFault(before));
    DeviceSimFixture::Fault hold;
    hold.command = before.command;
    // A name of its own: a released name lets its later holds pass.
    const QString held = QStringLiteral("restore_") + language;
    hold.holdName = held;
    QVERIFY(m_sim.scriptFault(hold));
    QVERIFY(m_sim.clearRequests());
    QVERIFY(u.click(files().toolButton(QStringLiteral("restore"))));
    QObject* question = m_client->find("sg_alert");
    QVERIFY(question && QTest::qWaitFor([&] { return question->property("isShow").toBool(); }, kWait));
    QVERIFY(u.click(question->property("okButton").value<QQuickItem*>()));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(held), 1, 4 * kWait);
    QTRY_COMPARE_WITH_TIMEOUT(coverProgress(), progress, kWait);
    shot(QStringLiteral("restore_progress_") + language);
    QCOMPARE(whereCut(coverWords()), QString());

    QVERIFY(m_sim.releaseHeldReplies(held));
    QTRY_COMPARE_WITH_TIMEOUT(filesIn(kFolder), kFiles, 4 * kWait);
    QTRY_COMPARE_WITH_TIMEOUT(coverProgress(), QString(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().rows().isEmpty() && files().settled(), kWait);
    QCOMPARE(m_sim.requests(before.command).size(), (kFiles + 9) / 10);
}

QTEST_MAIN(TestProgressRoads)
#include "tst_progressroads.moc"
