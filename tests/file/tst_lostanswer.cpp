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

#include "lostanswers.h"

using namespace lost;

class TestLostAnswer : public QObject, public ChangingLists {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_setup.begin(m_kit, this), qPrintable(m_kit.m_sim.errorString())); }
    void cleanupTestCase() { m_setup.end(m_kit); }
    void init() { QVERIFY(Setup::ready(m_kit)); }

    void deviceDidWhatTheLostAnswerSent_data();
    void deviceDidWhatTheLostAnswerSent();
    void whatNoReadingShowsIsUnchecked();
    void groupDeleteWaitsByItsSize();
    void groupDeleteGoesOnAfterItsAnswerWasLost();
    void rowsStayUnderTheCover_data();
    void rowsStayUnderTheCover();
    void readingStopsOnceEveryLostItemIsSeen();

private:
    // The action as the user takes it on what m holds chosen.
    void actAs(BaseListModel& m, const Kind& k, const QString& action, qint64 label, qint64 dest);
    static ZrFolderInfo folderAt(qint64 id)
    {
        ZrFolderInfo to;
        to.fid = id;
        return to;
    }
    bool loseAnswer(const QString& command, int before, Loss loss, const QJsonObject& more = QJsonObject())
    {
        return lost::loseAnswer(m_kit, command, before, loss, more);
    }

    Setup m_setup;
};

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
// The rows not known deleted stay shown and chosen all the while; once the
// device is back, a refresh shows what it holds.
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
    ActionWatch watch(m);
    act(m, k);

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.toasts.size(), 1);
    QVERIFY2(feedback.lastText().startsWith(
                 QStringLiteral("45 chosen: 20 deleted, 15 not deleted. 10 could not be checked.")),
             qPrintable(feedback.lastText()));
    QCOMPARE(feedback.lastLevel(), int(ToastError));
    QCOMPARE(onDevice(k).size(), 15);
    // The rows not known deleted stay, chosen, with no failure in their place.
    QCOMPARE(watch.errors, 0);
    QCOMPARE(m.rowCount(), 25);
    QCOMPARE(m.selectNum(), qint64(25));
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

void TestLostAnswer::rowsStayUnderTheCover_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("files");
    // delete, move, move out, favourite, label, unfavourite, remove from
    // label, safe box, cancel share, copy out (to a folder of the disk)
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("command"); // what loses its answer; empty: the kind's delete
    QTest::addColumn<int>("before"); // requests answered before the lost one
    QTest::addColumn<QJsonObject>("loss");
    QTest::addColumn<QString>("words");
    const QJsonObject dropped{{"awayMs", 300}};
    const QString deleted = QStringLiteral("30 chosen: 30 deleted.");
    QTest::newRow("folder delete, third batch, connection lost")
        << "folder" << 30 << "delete" << "" << 2 << dropped << deleted;
    QTest::newRow("search delete, third batch, connection lost")
        << "search" << 30 << "delete" << "" << 2 << dropped << deleted;
    QTest::newRow("recycle bin delete, third batch, connection lost")
        << "recycle bin" << 30 << "delete" << "" << 2 << dropped << deleted;
    QTest::newRow("group folder delete, the device goes on deleting")
        << "group files" << 30 << "delete" << "" << 0
        << QJsonObject{{"awayMs", 300}, {"actFirst", 10}, {"goOnMs", 20}} << deleted;
    QTest::newRow("safe box move out, second batch, connection lost")
        << "safe box" << 25 << "move out" << "removeFromSafetyBox" << 1 << dropped << "25 chosen: 25 moved.";
    QTest::newRow("folder move, third file, connection lost")
        << "folder" << 5 << "move" << "movieFiles" << 2 << dropped << "5 chosen: 5 moved.";
    QTest::newRow("folder favourite, connection lost")
        << "folder" << 30 << "favourite" << "MyLove2" << 0 << dropped << "30 chosen: 30 added to favourites.";
    QTest::newRow("folder label, connection lost")
        << "folder" << 30 << "label" << "relateLabel3" << 0 << dropped << "30 chosen: 30 added to the label.";
    QTest::newRow("USB folder delete, third batch, connection lost")
        << "USB folder" << 30 << "delete" << "" << 2 << dropped << deleted;
    QTest::newRow("folder into the safe box, connection lost")
        << "folder" << 30 << "safe box" << "addToSafetyBox" << 0 << dropped << "30 chosen: 30 moved to the safe box.";
    QTest::newRow("favourites unfavourite, connection lost")
        << "folder" << 30 << "unfavourite" << "MyLove2" << 0 << dropped << "30 chosen: 30 removed from favourites.";
    QTest::newRow("label remove from label, connection lost")
        << "label" << 30 << "remove from label" << "delRelateLabel2" << 0 << dropped
        << "30 chosen: 30 removed from the label.";
    QTest::newRow("my shares cancel share, connection lost")
        << "my shares" << 30 << "cancel share" << "shareFileToCancel" << 0 << dropped
        << "30 chosen: 30 no longer shared.";
    QTest::newRow("Samba folder copy out, connection lost")
        << "Samba folder" << 25 << "copy out" << "copyFromSamb" << 0 << dropped << "25 chosen: 25 copied.";
    QTest::newRow("USB folder copy out, connection lost")
        << "USB folder" << 25 << "copy out" << "copyPeripheralToDevice" << 0 << dropped << "25 chosen: 25 copied.";
}

// While the outcome of an action whose answer was lost waits for the device
// and reads again, the rows the user sees stay as they were, chosen, under
// the action's cover, which says what it waits for; no failure shows in
// their place, one toast says what the device did, and only then do the
// rows done leave (those marked stay).
void TestLostAnswer::rowsStayUnderTheCover()
{
    QFETCH(QString, kind);
    QFETCH(int, files);
    QFETCH(QString, action);
    QFETCH(QString, command);
    QFETCH(int, before);
    QFETCH(QJsonObject, loss);
    QFETCH(QString, words);
    BatchedAction::setRouteWait(100, 60000);
    if (kind == QLatin1String("group files"))
        QVERIFY((s_group = pubgroupkit::createGroup(m_kit, QStringLiteral("many"))) != 0);
    const qint64 label = action == QLatin1String("label") ? newLabel(m_kit) : 0;
    QVERIFY(action != QLatin1String("label") || label != 0);
    QVERIFY(kind != QLatin1String("label") || (s_label = newLabel(m_kit)) != 0);
    if (action == QLatin1String("safe box")) {
        QVERIFY(boxPassword(m_kit));
        m_kit.m_session.deviceInfo().hasSafetyBoxCode = true;
    }
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    QCOMPARE(m.selectNum(), qint64(files));
    QVERIFY(action != QLatin1String("unfavourite") || favourAll(k));
    QVERIFY(m_kit.mkdir(QStringLiteral("dest")));
    ZrFolderInfo to;
    to.fid = m_kit.id(QStringLiteral("dest"));
    const QString lost = command.isEmpty() ? k.deleteCommand : command;
    QVERIFY(loseAnswer(lost, before, Loss::Dropped, loss));
    m_kit.m_sim.clearRequests();
    const QList<qint64> chosen = idsOf(m);
    const QHash<QString, qint64> paths = pathsOnDevice(k);
    Feedback feedback(&m);
    ActionWatch watch(m);
    m.actOn(BaseModel::heldOf(m.selectionSnapshot()), [&] { actAs(m, k, action, label, to.fid); });

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), 4 * kWait);
    QCOMPARE(feedback.lastText(), words);
    QCOMPARE(feedback.toasts.size(), 1);
    QVERIFY(feedback.lastLevel() != int(ToastError));
    QCOMPARE(watch.rowsBack, 0);
    QCOMPARE(watch.errors, 0);
    QVERIFY(!watch.words.isEmpty());
    for (const QString& said : qAsConst(watch.words))
        QVERIFY2(said.startsWith(QLatin1String("Checking ")) || said == QStringLiteral("Waiting for the device…"),
                 qPrintable(said));
    QVERIFY(m.actionWords().isEmpty());
    // Each chosen item went out once; a mark may go again on what it was
    // sent to (twice changes nothing).
    const bool marks = action == QLatin1String("favourite") || action == QLatin1String("label")
        || action == QLatin1String("unfavourite");
    Kind sentAs = k;
    sentAs.deleteCommand = lost;
    const QList<qint64> sent = sentIds(sentAs, paths);
    for (qint64 id : chosen)
        QVERIFY2(marks ? sent.contains(id) : sent.count(id) == 1, qPrintable(QString::number(id)));
    const bool copies = action == QLatin1String("copy out");
    const bool staysOnDevice = marks || copies || action == QLatin1String("remove from label")
        || action == QLatin1String("cancel share");
    QCOMPARE(onDevice(k).size(), staysOnDevice ? files : 0);
    if (copies)
        QCOMPARE(QDir(m_kit.root() + QStringLiteral("/dest")).entryList(QDir::Files).size(), files);
    QCOMPARE(m.rowCount(), marks || copies ? files : 0);
    QCOMPARE(m.selectNum(), qint64(0));
}

void TestLostAnswer::actAs(BaseListModel& m, const Kind& k, const QString& action, qint64 label, qint64 dest)
{
    if (action == QLatin1String("move out"))
        static_cast<SafeBoxListModel&>(m).fileMove(dest, QStringLiteral("DISK-1"));
    else if (action == QLatin1String("move"))
        m.fileMove(folderAt(dest).toJsonValue());
    else if (action == QLatin1String("favourite"))
        m.fileCollect();
    else if (action == QLatin1String("unfavourite"))
        m.fileCancelCollect();
    else if (action == QLatin1String("label"))
        m.fileAddToLabel({int(label)});
    else if (action == QLatin1String("remove from label"))
        static_cast<FileListModel&>(m).fileDelFromLabel(s_label);
    else if (action == QLatin1String("safe box"))
        m.fileMoveToSafeBox();
    else if (action == QLatin1String("cancel share"))
        m.fileCancelShare();
    else if (action == QLatin1String("copy out"))
        m.fileCopyTo2(dest, QStringLiteral("DISK-1"));
    else
        act(m, k);
}


// A Restore of the 16 newest of a bin of 600 whose second answer is lost.
// The bin keeps its order (the last deleted first): the reading after the
// answer stops at its first page, which lists what came after the 16 and
// none of them. It costs the user what the Restore did, not the whole bin.
void TestLostAnswer::readingStopsOnceEveryLostItemIsSeen()
{
    constexpr int files = 600;
    constexpr int chosen = 16;
    const Kind k = kindOf(QStringLiteral("recycle bin"));
    QVERIFY(fill(k, files));
    std::unique_ptr<BaseListModel> list = shown(k);
    QVERIFY(list);
    BaseListModel& m = *list;
    for (int row = 0; row < chosen; ++row)
        m.multiSelect(row);
    QCOMPARE(m.selectNum(), qint64(chosen));
    const QList<qint64> restored = idsOf(m).mid(0, chosen);
    Feedback feedback(&m);
    QVERIFY(loseAnswer(QStringLiteral("recoveryFiles"), 1, Loss::Dropped));
    m_kit.m_sim.clearRequests();
    m.actOn(BaseModel::heldOf(m.selectionSnapshot()), [&] { m.fileRestore(); });

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("16 chosen: 16 restored."));
    QCOMPARE(feedback.toasts.size(), 1);
    QCOMPARE(QDir(m_kit.root() + "/" + k.dir).entryList(QDir::Files).size(), chosen);
    // The bin's first page once, and no page past the second (the list's own
    // next page may be on its way as the Restore goes out).
    QList<int> pages;
    for (const QJsonValue& r : m_kit.sent(k.pageCommand)) {
        const QByteArray body = r.toObject().value("body").toString().toUtf8();
        pages << QJsonDocument::fromJson(body).object().value("pageNo").toInt();
    }
    QCOMPARE(pages.count(1), 1);
    QVERIFY2(*std::max_element(pages.cbegin(), pages.cend()) <= 2, qPrintable(QString::number(pages.size())));
    // The rows restored left the list; the rest stay as they were.
    const QList<qint64> ids = idsOf(m);
    for (qint64 id : restored)
        QVERIFY(!ids.contains(id));
    QVERIFY(ids.size() >= kPage - chosen);
    QCOMPARE(m.selectNum(), qint64(0));
}

QTEST_MAIN(TestLostAnswer)
#include "tst_lostanswer.moc"
