// A delete whose answer never came, against real folders of the test device
// server: the device did a batch and its answer came past the bound, or was
// lost with the connection, or with the device's restart; or the device did
// the batch only after the bound. No such answer is a refusal: the outcome
// waits for the route, reads again, sends what is still there and counts from
// what the device holds. One toast says it, the words agree with the device,
// and the list shows what is there. What no reading can show in the end is
// said to be unchecked. A folder, a search, the recycle bin, pictures by date
// and a Samba folder (batches of ten), and a public group's folder (one
// request, which the device may still be at after its answer was lost).

#include "changinglists.h"
#include "zrresources.h"

#include "models/file/batchedaction.h"

#include <QtCore/QTranslator>

using namespace changing;

namespace {

// How the answer of the chosen request goes missing.
enum class Loss {
    Late, // the device acts, its answer comes past the bound
    ActsLate, // the device acts only after the bound
    Dropped, // the device acts, the connection shuts and stays shut 0.3 s
    Restart, // the device acts, then restarts
};

QString num(int n) { return QLocale().toString(n); }

} // namespace

Q_DECLARE_METATYPE(Loss)

class TestLostAnswer : public QObject, public ChangingLists {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        zrInitResources();
        QVERIFY(m_english.load(QStringLiteral(":/i18n/zandoril_ui_en.qm")));
        QCoreApplication::installTranslator(&m_english);
        QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString()));
        // A delete waits a second for its answer, whatever its size.
        ZandorilDevice::setDeleteBound(1, 1000000);
        // As a device tab does: a token the device no longer knows is renewed,
        // and a route the library gave up is looked for again.
        QObject::connect(m_kit.device(), &ZandorilNet::rTokenExpireChange, this,
                         [this] { m_kit.m_session.reconnect(); }, Qt::QueuedConnection);
        m_tab.setInterval(50);
        QObject::connect(&m_tab, &QTimer::timeout, this, [this] {
            if (m_kit.m_session.route() == 0)
                m_kit.m_session.reconnect();
        });
        m_tab.start();
    }
    void cleanupTestCase()
    {
        m_tab.stop();
        ZandorilDevice::setDeleteBound(0, 0);
        BatchedAction::setRouteWait(0, 0);
        m_kit.end();
    }
    void init()
    {
        BatchedAction::setRouteWait(0, 0);
        ZandorilDevice::setDeleteBound(1, 1000000);
        QVERIFY(m_kit.m_sim.releaseHeldReplies());
        QVERIFY(m_kit.reset());
    }

    void deviceDidWhatTheLostAnswerSent_data();
    void deviceDidWhatTheLostAnswerSent();
    void whatNoReadingShowsIsUnchecked();
    void groupDeleteWaitsByItsSize();
    void groupDeleteGoesOnAfterItsAnswerWasLost();

private:
    // The next requests of command: `before` answered as usual, then one
    // whose answer goes missing as loss says.
    bool loseAnswer(const QString& command, int before, Loss loss);
    static void act(BaseListModel& m, const Kind& k)
    {
        m.actOn(BaseModel::heldOf(m.selectionSnapshot()), [&] { k.bin ? m.fileDeletePermanently() : m.fileDelete(); });
    }

    QTranslator m_english;
    QTimer m_tab;
};

bool TestLostAnswer::loseAnswer(const QString& command, int before, Loss loss)
{
    for (int i = 0; i < before; ++i) {
        DeviceSimFixture::Fault pass;
        pass.command = command;
        pass.delayMs = 1;
        if (!m_kit.m_sim.scriptFault(pass))
            return false;
    }
    QJsonObject f{{"command", command}, {"count", 1}};
    switch (loss) {
    case Loss::Late:
        f.insert("holdName", "late");
        break;
    case Loss::ActsLate:
        f.insert("holdName", "late");
        f.insert("holdBefore", true);
        break;
    case Loss::Dropped:
        f.insert("awayMs", 300);
        break;
    case Loss::Restart:
        f.insert("restartAfter", true);
        break;
    }
    return m_kit.m_sim.control("fault", f).value("code").toInt() == 1;
}

void TestLostAnswer::deviceDidWhatTheLostAnswerSent_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("before"); // requests answered before the lost one
    QTest::addColumn<Loss>("loss");
    const struct {
        const char* name;
        Loss loss;
    } losses[] = {{"answer past the bound", Loss::Late},
                  {"done past the bound", Loss::ActsLate},
                  {"connection lost", Loss::Dropped},
                  {"device restarted", Loss::Restart}};
    for (const auto& l : losses) {
        QTest::addRow("folder, third batch, %s", l.name) << "folder" << 2 << l.loss;
        QTest::addRow("group folder, %s", l.name) << "group files" << 0 << l.loss;
    }
    QTest::newRow("search, third batch, connection lost") << "search" << 2 << Loss::Dropped;
    QTest::newRow("search, last batch, answer past the bound") << "search" << 2 << Loss::Late;
    QTest::newRow("recycle bin, third batch, connection lost") << "recycle bin" << 2 << Loss::Dropped;
    QTest::newRow("Samba folder, third batch, connection lost") << "Samba folder" << 2 << Loss::Dropped;
    QTest::newRow("pictures by date, third batch, connection lost") << "pictures by date" << 2 << Loss::Dropped;
}

void TestLostAnswer::deviceDidWhatTheLostAnswerSent()
{
    QFETCH(QString, kind);
    QFETCH(int, before);
    QFETCH(Loss, loss);
    if (kind == QLatin1String("group files"))
        QVERIFY((s_group = pubgroupkit::createGroup(m_kit, QStringLiteral("many"))) != 0);
    const Kind k = kindOf(kind);
    const int files = 30;
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    QCOMPARE(m.selectNum(), qint64(files));
    Feedback feedback(&m);
    QVERIFY(loseAnswer(k.deleteCommand, before, loss));
    act(m, k);

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QVERIFY2(onDevice(k).isEmpty(), qPrintable(feedback.lastText()));
    QCOMPARE(feedback.lastText(), QStringLiteral("%1 chosen: %1 deleted.").arg(num(files)));
    QVERIFY(feedback.lastLevel() != int(ToastError));
    // The list shows the empty folder as it is, not a failure.
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 0, kWait);
    QCOMPARE(feedback.lastState(), int(BaseModel::DS_Empty));
    QCOMPARE(m.selectNum(), qint64(0));

    // A request the device holds ends now: it finds nothing left to do, and
    // the action says nothing more.
    QVERIFY(m_kit.m_sim.releaseHeldReplies());
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies(QString()), 0, kWait);
    QVERIFY(onDevice(k).isEmpty());
    QCOMPARE(feedback.toasts.size(), 1);
}

// The device does the third batch and then stays away past the wait: what
// the lost answer sent cannot be read, what never went out is not deleted.
// Once the device is back, a refresh shows what it holds.
void TestLostAnswer::whatNoReadingShowsIsUnchecked()
{
    // Each batch waits for its answer as long as it does in use: only the
    // third one's is lost.
    ZandorilDevice::setDeleteBound(0, 0);
    BatchedAction::setRouteWait(100, 1500);
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = allChosen(k, 45);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    QVERIFY(loseAnswer(k.deleteCommand, 2, Loss::Dropped));
    QVERIFY(m_kit.m_sim.control("fault", {{"command", k.pageCommand}, {"count", -1}, {"drop", true}})
                .value("code")
                .toInt()
        == 1);
    act(m, k);

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.toasts.size(), 1);
    QVERIFY2(feedback.lastText().startsWith(
                 QStringLiteral("45 chosen: 20 deleted, 15 not deleted. 10 could not be checked.")),
             qPrintable(feedback.lastText()));
    QCOMPARE(feedback.lastLevel(), int(ToastError));
    QCOMPARE(onDevice(k).size(), 15);
    QVERIFY(m_kit.m_sim.clearFaults());
    m.refreshData();
    QTRY_COMPARE_WITH_TIMEOUT(idsOf(m).size(), 15, kWait);
}

// A group's delete goes in one request however many entries it names: it
// waits for its answer longer the more it names, and an answer that takes
// longer than the bound of one entry is the device's own, a success.
void TestLostAnswer::groupDeleteWaitsByItsSize()
{
    ZandorilDevice::setDeleteBound(1, 2); // 30 entries: 16 s
    QVERIFY((s_group = pubgroupkit::createGroup(m_kit, QStringLiteral("many"))) != 0);
    const Kind k = kindOf(QStringLiteral("group files"));
    std::unique_ptr<BaseListModel> list = allChosen(k, 30);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    DeviceSimFixture::Fault slow;
    slow.command = k.deleteCommand;
    slow.delayMs = 2500;
    QVERIFY(m_kit.m_sim.scriptFault(slow));
    Recorder answers(m_kit.device(), &ZandorilDevice::rDeletePubDirOrFile);
    act(m, k);
    QTRY_VERIFY_WITH_TIMEOUT(!answers.isEmpty(), kWait);
    QCOMPARE(answers.at(0).at(1).value<APIBase>().code, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 0, kWait);
    QVERIFY(onDevice(k).isEmpty());
    QCOMPARE(m_kit.sent(k.deleteCommand).size(), 1);
}

// A group folder's delete of 3,000: the device deletes a third, its answer
// is lost with the connection, and it goes on deleting the rest while the
// list is read again. Whatever the readings meet, the words count what the
// device did, one toast says it, and the list ends as the device holds it.
void TestLostAnswer::groupDeleteGoesOnAfterItsAnswerWasLost()
{
    constexpr int files = 3000;
    BatchedAction::setRouteWait(100, 60000);
    QVERIFY((s_group = pubgroupkit::createGroup(m_kit, QStringLiteral("many"))) != 0);
    const Kind k = kindOf(QStringLiteral("group files"));
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    QCOMPARE(m.selectNum(), qint64(files));
    Feedback feedback(&m);
    const QJsonObject goesOn{{"command", k.deleteCommand}, {"count", 1},  {"awayMs", 300},
                             {"actFirst", files / 3},      {"goOnMs", 2}};
    QCOMPARE(m_kit.m_sim.control("fault", goesOn).value("code").toInt(), 1);
    act(m, k);

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), 4 * kWait);
    QTRY_VERIFY_WITH_TIMEOUT(onDevice(k).isEmpty(), 4 * kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("%1 chosen: %1 deleted.").arg(num(files)));
    QVERIFY(feedback.lastLevel() != int(ToastError));
    QCOMPARE(feedback.toasts.size(), 1);
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(feedback.lastState(), int(BaseModel::DS_Empty));
    QCOMPARE(m.selectNum(), qint64(0));
}

QTEST_MAIN(TestLostAnswer)
#include "tst_lostanswer.moc"
