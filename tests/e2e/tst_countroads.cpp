// A Delete of more than a thousand files in the client's real main window
// against the test device server, in English and in Chinese: the head bar,
// the status bar and the question read the count grouped the user's way
// ("1,205 selected"), the busy cover says how far the Delete has come while
// its batches go out ("600 of 1,205"), and the recycle bin's Restore question
// names its count as Delete's does. Screenshots go to $ZR_TEST_ARTIFACTS
// (e2e_counts_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kFiles = 1205; // 121 batches of ten
constexpr int kBatchesBeforeHeld = 60;

QString fileName(int i)
{
    return QStringLiteral("f%1.txt").arg(i, 4, 10, QLatin1Char('0'));
}

} // namespace

class TestCountRoads : public RoadTest {
    Q_OBJECT
public:
    TestCountRoads()
        : RoadTest(QStringLiteral("e2e_counts_"))
    {
    }

private slots:
    void initTestCase();
    void cleanup() { stepEnded(); }
    void cleanupTestCase() { endRoad(); }

    void signIn();
    void longDeleteSaysHowFarItIs_data();
    void longDeleteSaysHowFarItIs();

private:
    // The texts of the head bar of the level on top.
    QStringList headTexts();
    // The words under the ring of the device page's busy cover, when it shows.
    QString coverProgress();
    QObject* question() { return m_client->find("sg_alert"); }
    QString questionShown()
    {
        QObject* q = question();
        return q && QTest::qWaitFor([&] { return q->property("isShow").toBool(); }, kWait)
            ? q->property("massage").toString()
            : QString();
    }
    bool dismissQuestion()
    {
        QObject* q = question();
        return user().click(q->property("cancelButton").value<QQuickItem*>())
            && QTest::qWaitFor([&] { return !q->property("isShow").toBool(); }, kWait);
    }
};

void TestCountRoads::initTestCase()
{
    QVERIFY(startServer());
    for (const char* folder : {"Heap", "Pile"}) {
        for (int i = 0; i < kFiles; ++i)
            QVERIFY(m_sim.writeDeviceFile(0, QString::fromLatin1(folder) + "/" + fileName(i), "x"));
    }
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestCountRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Heap")));
}

QStringList TestCountRoads::headTexts()
{
    QQuickItem* top = files().view();
    QQuickItem* bar = user().first([&](QQuickItem* item) {
        if (!WindowUser::isType(item, "CellHeadBar"))
            return false;
        for (QQuickItem* up = item; up; up = up->parentItem()) {
            if (up == top)
                return true;
        }
        return false;
    });
    QStringList texts;
    QList<QQuickItem*> under = bar ? bar->childItems() : QList<QQuickItem*>();
    while (!under.isEmpty()) {
        QQuickItem* c = under.takeFirst();
        if (c->inherits("QQuickText") && c->isVisible())
            texts << c->property("text").toString();
        under += c->childItems();
    }
    return texts;
}

QString TestCountRoads::coverProgress()
{
    for (QQuickItem* cover : user().allNamed(QStringLiteral("deviceLoading"))) {
        auto* words = cover->findChild<QQuickItem*>(QStringLiteral("loadProgress"));
        if (cover->property("isShow").toBool() && words && words->isVisible())
            return words->property("text").toString();
    }
    return QString();
}

void TestCountRoads::longDeleteSaysHowFarItIs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("restore");
    QTest::newRow("English") << "en" << "Heap" << "1,205 selected" << "Total 1,205 items, loaded 1,205, selected 1,205"
                             << "Move the selected items to the recycle bin? (1,205 selected)" << "600 of 1,205"
                             << "Restore the selected items? (1,205 selected)";
    // The recycle bin then holds both folders' files.
    QTest::newRow("Chinese") << "zh_CN" << "Pile" << QStringLiteral("已选择1,205项")
                             << QStringLiteral("共1,205项，已加载1,205项，已选择1,205项")
                             << QStringLiteral("确定将1,205个文件删除到回收站吗？") << QStringLiteral("已完成600项，共1,205项")
                             << QStringLiteral("确定恢复所选的2,410个文件吗？");
}

// Every file of the folder chosen by the head box, Delete and the question's
// OK; the device holds the answer to the 61st batch meanwhile. Then the
// recycle bin, every file chosen, and Restore's question, dismissed.
void TestCountRoads::longDeleteSaysHowFarItIs()
{
    QFETCH(QString, language);
    QFETCH(QString, folder);
    QFETCH(QString, head);
    QFETCH(QString, status);
    QFETCH(QString, asked);
    QFETCH(QString, progress);
    QFETCH(QString, restore);
    WindowUser& u = user();
    if (language == QLatin1String("zh_CN")) {
        QVERIFY(m_client->switchLanguage("languageChinese", language));
        QVERIFY(m_client->openDevice(m_sim.deviceSn(0)));
        QVERIFY(files().openHomeEntry(QStringLiteral("all")));
        const bool there = files().shows(folder);
        if (!there)
            shot("DIAG_" + language);
        QVERIFY(there);
    }
    QVERIFY(files().openFolder(folder));
    QVERIFY(u.click(files().headBox()));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status, 4 * kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().headBoxTicked() && files().settled(), kWait);
    QVERIFY2(headTexts().contains(head), qPrintable(headTexts().join(" | ")));
    shot(QStringLiteral("all_selected_") + language);

    DeviceSimFixture::Fault before;
    before.command = QStringLiteral("deleteDirOrFile");
    before.count = kBatchesBeforeHeld;
    before.delayMs = 1;
    QVERIFY(m_sim.scriptFault(before));
    DeviceSimFixture::Fault hold;
    hold.command = before.command;
    // A name of its own: a released name lets its later holds pass.
    const QString held = QStringLiteral("batch_") + language;
    hold.holdName = held;
    QVERIFY(m_sim.scriptFault(hold));
    QVERIFY(u.click(files().toolButton(QStringLiteral("delete"))));
    QCOMPARE(questionShown(), asked);
    shot(QStringLiteral("delete_question_") + language);
    QVERIFY(u.click(question()->property("okButton").value<QQuickItem*>()));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(held), 1, 4 * kWait);
    QTRY_COMPARE_WITH_TIMEOUT(coverProgress(), progress, kWait);
    shot(QStringLiteral("delete_progress_") + language);
    QVERIFY(m_sim.releaseHeldReplies(held));
    QTRY_COMPARE_WITH_TIMEOUT(QDir(m_sim.deviceRoot(0) + "/" + folder).entryList(QDir::Files).size(), 0, 4 * kWait);
    QTRY_COMPARE_WITH_TIMEOUT(coverProgress(), QString(), kWait);

    if (language == QLatin1String("en"))
        QVERIFY(files().backToTheRoot(QStringLiteral("All"), QStringLiteral("Pile")));
    QVERIFY(files().openHomeEntry(QStringLiteral("recycle")));
    QTRY_VERIFY_WITH_TIMEOUT(!files().rows().isEmpty() && files().settled(), kWait);
    QVERIFY(u.click(files().headBox()));
    QTRY_VERIFY_WITH_TIMEOUT(files().headBoxTicked() && files().settled(), 4 * kWait);
    QVERIFY(u.click(files().toolButton(QStringLiteral("restore"))));
    QCOMPARE(questionShown(), restore);
    shot(QStringLiteral("restore_question_") + language);
    QVERIFY(dismissQuestion());
    QVERIFY(files().openHomeEntry(QStringLiteral("all")));
}

QTEST_MAIN(TestCountRoads)
#include "tst_countroads.moc"
