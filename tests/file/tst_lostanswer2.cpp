// An answer that never came on the way to another folder, and a page of
// the list's own lost while an action waits: a copy whose answer was lost is
// counted at its destination, whatever kind of folder it went to, and sent
// again only for what the destination proves absent; a page whose
// connection shut under an action is the action's, never a failure of the
// list's, and is asked again once the action has ended.

#include "lostanswers.h"

using namespace lost;

class TestLostAnswer2 : public QObject, public ChangingLists {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_setup.begin(m_kit, this), qPrintable(m_kit.m_sim.errorString())); }
    void cleanupTestCase() { m_setup.end(m_kit); }
    void init() { QVERIFY(Setup::ready(m_kit)); }

    void lostCopyIsCountedAtItsDestination_data();
    void lostCopyIsCountedAtItsDestination();
    void lostCopyWaitsWhileTheDeviceCopies();
    void pageLostUnderAnActionIsTheActions_data();
    void pageLostUnderAnActionIsTheActions();

private:
    bool loseAnswer(const QString& command, int before, Loss loss, const QJsonObject& more = QJsonObject())
    {
        return lost::loseAnswer(m_kit, command, before, loss, more);
    }

    Setup m_setup;
};

void TestLostAnswer2::lostCopyIsCountedAtItsDestination_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<Loss>("loss");
    for (const char* to : {"disk", "USB", "Samba", "Samba picked", "Samba folder picked", "group"})
        QTest::addRow("%s, connection lost", to) << to << Loss::Dropped;
    QTest::newRow("disk, device restarted") << "disk" << Loss::Restart;
    QTest::newRow("USB, device restarted") << "USB" << Loss::Restart;
}

// 25 files copied; the device copies them all, and its answer is lost. The
// copy reads its destination as a refused one does: it finds its 25 copies,
// says so, sends nothing again and leaves nothing chosen, whatever kind of
// folder it went to.
void TestLostAnswer2::lostCopyIsCountedAtItsDestination()
{
    QFETCH(QString, to);
    QFETCH(Loss, loss);
    BatchedAction::setRouteWait(100, 60000);
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    const QString dest = copyFolder(to);
    QVERIFY(!dest.isEmpty());
    QVERIFY(loseAnswer(copyCommand(to), 0, loss));
    m_kit.m_sim.clearRequests();
    Feedback feedback(&m);
    copyInto(m, m.selectionSnapshot(), to, dest);

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("25 chosen: 25 copied."));
    QCOMPARE(feedback.toasts.size(), 1);
    QStringList expected;
    for (int i = 0; i < 25; ++i)
        expected << nameOf(i);
    QCOMPARE(QDir(m_kit.root() + "/" + dest).entryList(QDir::Files), expected);
    QCOMPARE(m_kit.sent(copyCommand(to)).size(), 1);
    QCOMPARE(m.selectNum(), qint64(0));
}

// A copy to a USB disk whose answer is lost after the device copied 5 of
// 25: the device goes on with the rest. The readings of the destination
// after the answer wait at the server while the test watches the disk: the
// first until the device is part-way, the next until it is done. The copy
// reads again while the destination shows more of it, sends nothing again,
// and counts all 25.
void TestLostAnswer2::lostCopyWaitsWhileTheDeviceCopies()
{
    BatchedAction::setRouteWait(100, 60000);
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    const QString dest = copyFolder(QStringLiteral("USB"));
    QVERIFY(!dest.isEmpty());
    const QString listing = QStringLiteral("getUDiskPath");
    DeviceSimFixture::Fault first; // the reading before the copy goes as usual
    first.command = listing;
    first.delayMs = 1;
    QVERIFY(m_kit.m_sim.scriptFault(first));
    for (const char* name : {"part-way", "done"}) {
        DeviceSimFixture::Fault hold;
        hold.command = listing;
        hold.holdBefore = true;
        hold.holdName = QString::fromLatin1(name);
        QVERIFY(m_kit.m_sim.scriptFault(hold));
    }
    const QJsonObject goesOn{{"command", copyCommand(QStringLiteral("USB"))}, {"count", 1}, {"awayMs", 300},
                             {"actFirst", 5}, {"goOnMs", 50}};
    QCOMPARE(m_kit.m_sim.control("fault", goesOn).value("code").toInt(), 1);
    m_kit.m_sim.clearRequests();
    Feedback feedback(&m);
    copyInto(m, m.selectionSnapshot(), QStringLiteral("USB"), dest);

    const QDir at(m_kit.root() + "/" + dest);
    QVERIFY(waitHeld(QStringLiteral("part-way")));
    QVERIFY(QTest::qWaitFor([&] { return at.entryList(QDir::Files).size() >= 10; }, kWait));
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("part-way")));
    // Unless the device was done by then, the copy reads the disk again.
    QVERIFY(QTest::qWaitFor(
        [&] { return !feedback.toasts.isEmpty() || m_kit.m_sim.heldReplies(QStringLiteral("done")) == 1; }, kWait));
    QVERIFY(QTest::qWaitFor([&] { return at.entryList(QDir::Files).size() == 25; }, kWait));
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("done")));

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("25 chosen: 25 copied."));
    QStringList expected;
    for (int i = 0; i < 25; ++i)
        expected << nameOf(i);
    QCOMPARE(at.entryList(QDir::Files), expected);
    QCOMPARE(m_kit.sent(copyCommand(QStringLiteral("USB"))).size(), 1);
}

void TestLostAnswer2::pageLostUnderAnActionIsTheActions_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"folder", "recycle bin", "search", "group files", "pictures by date"})
        QTest::newRow(kind) << kind;
}

// The list's own next page is on its way when a delete of five of its first
// rows goes out, and the page's connection shuts while the delete waits for
// its answer. That page is no failure of the list's: no toast and no error
// while the delete is under way, the rows stay; the delete's one toast ends
// it, and the page is asked again afterwards, so the list shows the rest.
void TestLostAnswer2::pageLostUnderAnActionIsTheActions()
{
    QFETCH(QString, kind);
    // The delete waits for its answer as long as it does in use.
    ZandorilDevice::setDeleteBound(0, 0);
    if (kind == QLatin1String("group files"))
        QVERIFY((s_group = pubgroupkit::createGroup(m_kit, QStringLiteral("many"))) != 0);
    const Kind k = kindOf(kind);
    constexpr int files = kPage + 10;
    QVERIFY(fill(k, files));
    std::unique_ptr<BaseListModel> list = shown(k);
    QVERIFY(list);
    BaseListModel& m = *list;
    const int firstPage = idsOf(m).size();
    QVERIFY(firstPage < files);
    // Five rows (of the first day, in a list by date).
    auto* days = qobject_cast<GroupListModel*>(&m);
    for (int row = 0; row < 5; ++row)
        days ? days->section(0)->multiSelect(row) : m.multiSelect(row);
    const int chosen = int(m.selectNum());
    QVERIFY(chosen > 0 && chosen < firstPage);
    const QJsonObject pageLost{{"command", k.pageCommand}, {"count", 1},       {"holdName", "page"},
                               {"holdBefore", true},       {"awayMs", 300}};
    QCOMPARE(m_kit.m_sim.control("fault", pageLost).value("code").toInt(), 1);
    m.fetchMore(QModelIndex());
    QVERIFY(waitHeld(QStringLiteral("page")));
    DeviceSimFixture::Fault held;
    held.command = k.deleteCommand;
    held.holdName = QStringLiteral("delete");
    QVERIFY(m_kit.m_sim.scriptFault(held));
    Feedback feedback(&m);
    ActionWatch watch(m);
    act(m, k);
    QVERIFY(waitHeld(QStringLiteral("delete")));

    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("page")));
    QTRY_VERIFY_WITH_TIMEOUT(!m.isLoading(), kWait);
    QVERIFY2(feedback.toasts.isEmpty(), qPrintable(feedback.lastText()));
    QCOMPARE(watch.errors, 0);
    QCOMPARE(idsOf(m).size(), firstPage);

    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("delete")));
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty(), kWait);
    QVERIFY2(feedback.lastLevel() != int(ToastError), qPrintable(feedback.lastText()));
    // The page asked again came in (a list paged by number may pass over
    // the rows the delete moved up: they come with the next reload).
    QTRY_VERIFY_WITH_TIMEOUT(idsOf(m).size() > firstPage - chosen && !m.isLoading(), kWait);
    QCOMPARE(feedback.toasts.size(), 1);
    QCOMPARE(watch.errors, 0);
    const QSet<qint64> there = onDevice(k);
    QCOMPARE(there.size(), files - chosen);
    for (qint64 id : idsOf(m))
        QVERIFY(there.contains(id));
}

QTEST_MAIN(TestLostAnswer2)
#include "tst_lostanswer2.moc"
