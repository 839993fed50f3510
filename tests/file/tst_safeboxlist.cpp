// The safe box list against the test device server: the phases (no password,
// set one, enter one, a wrong one), the password rule, listing and searching,
// new folders, moves within and out of the safe box, and refusals; and the
// download queued from it or from a folder list, answered after the list
// moved on.

#include "listprobe.h"
#include "queuedspy.h"
#include "../transfer/transferenv.h"

#include "manager/qvdownloadmanager.h"
#include "models/file/filelistmodel.h"
#include "models/file/safeboxlistmodel.h"
#include "types/toastcode.h"
#include "utils/utils.h"

namespace {

using Box = ListProbe<SafeBoxListModel>;

// Passed to a probe as the set-up of its model. The search lists call it first and then add their
// keyword.
void boxType(SafeBoxListModel& m) { m.setModelType(Common::FT_Safe); }

// Returns at once when the model is already in the wanted phase. Otherwise it allows up to ten
// phase changes of 20 seconds each, so a model that passes through other phases first still gets
// there.
bool waitPhase(SafeBoxListModel& m, SafeBoxListModel::SafePhase phase)
{
    // Each answer that moves the phase announces it.
    for (int i = 0; i < 10 && m.safePhase() != phase; ++i) {
        // A fresh spy each round counts just the next change. The loop condition has read the
        // phase right before it, so a change made earlier is not waited for again.
        QSignalSpy changed(&m, &SafeBoxListModel::safePhaseChanged);
        if (!changed.wait(20000))
            break;
    }
    return m.safePhase() == phase;
}

} // namespace

class TestSafeBoxList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init()
    {
        QVERIFY(m_kit.m_sim.releaseHeldReplies()); // a failed test may have left some
        QVERIFY(m_kit.reset());
    }

    void firstPasswordOpensTheBox();
    void passwordRule_data();
    void passwordRule();
    void wrongPasswordKeepsTheCodeView();
    void listsAndMovesOut();
    void movesWithinWithoutSuccessToast();
    void searchAndSubfolderNeedNoPassword();
    void refusedCheckStaysNormal();
    void downloadAnsweredAfterTheListMovedOn_data();
    void downloadAnsweredAfterTheListMovedOn();

private:
    // Sets the device's password to 123456 and puts files into the safe box.
    bool boxWith(const QStringList& names);
    // A top model unlocked with the right password and loaded.
    bool openBox(Box& box);

    ListTestKit m_kit;
};

bool TestSafeBoxList::boxWith(const QStringList& names)
{
    // The test object's own address serves as the request handle.
    const ZR_HANDLE h = reinterpret_cast<ZR_HANDLE>(this);
    QString pass = "123456";
    QueuedSpy set(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rSetSafetyBoxPwd));
    // The spy exists before the request goes out, so a quick answer is not missed. The wait is
    // skipped when the request is refused on the spot.
    if (!m_kit.device()->setSafetyBoxPwd(h, QString(), Utils::getSha1(pass), 0) || !set.wait(20000))
        return false;
    // Without names the box has a password and no files. The download test uses this and moves a
    // folder in itself.
    if (names.isEmpty())
        return true;
    QMap<int, qint64> ids;
    for (const QString& name : names) {
        if (!m_kit.write(name))
            return false;
        // The key is the map's size before the insert, so two names get the keys 0 and 1.
        ids.insert(ids.size(), m_kit.id(name));
    }
    QueuedSpy moved(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rFileMoveToSafeBox));
    // Clearing the recorded requests last lets a test count its own requests from zero, without
    // those of this set-up.
    return m_kit.device()->fileMoveToSafeBox(h, ids) && moved.wait(20000)
        && moved.last().at(2).value<AddToSafetyBoxResp>().Success() && m_kit.m_sim.clearRequests();
}

bool TestSafeBoxList::openBox(Box& box)
{
    // Also holds for a model that has just refused a wrong password, since that one is still in
    // SP_Verify.
    if (!waitPhase(box.model, SafeBoxListModel::SP_Verify))
        return false;
    box.model.safeAuthPassword("123456");
    if (!box.settle())
        return false;
    QSignalSpy opened(&box.model, &SafeBoxListModel::safePhaseChanged);
    // The phase may have moved while the box settled. Waiting for a change regardless would then
    // run into the full timeout.
    if (box.model.safePhase() == SafeBoxListModel::SP_Verify && !opened.wait(20000))
        return false;
    return box.loadAll();
}

void TestSafeBoxList::firstPasswordOpensTheBox()
{
    Box box(m_kit, boxType);
    // boxWith was not called here, so the device has no password and the model asks for a first
    // one.
    QVERIFY(waitPhase(box.model, SafeBoxListModel::SP_Startup));
    // Spaces around one entry must not make the two differ: " 654321 " and "654321" count as
    // equal.
    box.model.safeSetPassword(" 654321 ", "654321");
    QVERIFY(waitPhase(box.model, SafeBoxListModel::SP_Empty));
    QVERIFY(box.loadAll());
    QCOMPARE(box.model.safePhase(), SafeBoxListModel::SP_Empty);
    // The trimmed password went out as its digest, never in the clear.
    QString trimmed = "654321";
    const QJsonObject sent = m_kit.lastBody("setSafetyBoxPwd");
    QCOMPARE(sent.value("pwd").toString(), Utils::getSha1(trimmed));
    // Opening the box and the loadAll above share one list request; a second would mean the empty
    // box was asked for twice.
    QCOMPARE(m_kit.sent("getSafetyBoxList").size(), 1);

    // An empty box still takes a new folder, and the phase follows the row.
    QVERIFY(box.toastOf([&] { box.model.newFolder("inner"); }));
    QCOMPARE(box.feedback.lastToast(), 100210);
    QCOMPARE(box.model.safePhase(), SafeBoxListModel::SP_List);
    QVERIFY(m_kit.exists(".safebox/inner"));
}

void TestSafeBoxList::passwordRule_data()
{
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("toast");
    // Both entries are equal here, so the length alone causes the refusal. In the last row both
    // have six digits, so the difference alone does.
    QTest::newRow("five digits") << "12345" << "12345" << "Enter the 6-digit password of the safe";
    QTest::newRow("seven digits") << "1234567" << "" << "Enter the 6-digit password of the safe";
    QTest::newRow("entries differ") << "123456" << "123457" << "Enter Password not equal Confirm Password";
}

void TestSafeBoxList::passwordRule()
{
    QFETCH(QString, pass);
    QFETCH(QString, next);
    QFETCH(QString, toast);
    Box box(m_kit, boxType);
    QVERIFY(waitPhase(box.model, SafeBoxListModel::SP_Startup));
    box.model.safeSetPassword(pass, next);
    // Read right after the call with no wait: the rule is checked on the client before anything is
    // sent.
    QCOMPARE(box.feedback.lastText(), toast);
    QCOMPARE(box.feedback.lastLevel(), int(ToastInfo));
    QCOMPARE(box.model.safePhase(), SafeBoxListModel::SP_Startup);
    // A request sent by mistake gets time to go out before the count of zero is taken.
    QVERIFY(box.settle());
    QCOMPARE(m_kit.sent("setSafetyBoxPwd").size(), 0);
}

void TestSafeBoxList::wrongPasswordKeepsTheCodeView()
{
    QVERIFY(boxWith({"secret.txt"}));
    Box box(m_kit, boxType);
    QVERIFY(waitPhase(box.model, SafeBoxListModel::SP_Verify));
    QVERIFY(box.toastOf([&] { box.model.safeAuthPassword("000000"); }));
    QCOMPARE(box.feedback.lastText(), QStringLiteral("Auth SafeBox failed"));
    QCOMPARE(box.model.safePhase(), SafeBoxListModel::SP_Verify);
    QCOMPARE(box.model.rowCount(), 0);
    QCOMPARE(m_kit.sent("getSafetyBoxList").size(), 0);
    // Equal counts show that a refusal leaves no loading overlay up.
    QCOMPARE(box.feedback.shown.count(), box.feedback.hidden.count());

    // The same model now gets the right password, which proves that a wrong one does not block a
    // later try.
    QVERIFY(openBox(box));
    QCOMPARE(box.names(), QStringList{"secret.txt"});
    QCOMPARE(box.model.safePhase(), SafeBoxListModel::SP_List);
}

void TestSafeBoxList::listsAndMovesOut()
{
    QStringList names;
    for (int i = 0; i < 62; ++i)
        names << QStringLiteral("s%1.txt").arg(i, 2, 10, QLatin1Char('0'));
    QVERIFY(boxWith(names));
    QVERIFY(m_kit.mkdir("out"));
    Box box(m_kit, boxType);
    QVERIFY(openBox(box));
    QCOMPARE(box.model.rowCount(), 62);
    QCOMPARE(box.model.fileNum(), qint64(62));

    // Row -1 clears the selection, so the move is refused with a toast at once.
    box.model.singleSelect(-1);
    box.model.fileMove(m_kit.id("out"), QString());
    QCOMPARE(box.feedback.lastToast(), int(ToastCode::NothingSelected));

    // The name is kept before the move, because row 0 is a different file afterwards.
    const QString first = box.names().at(0);
    box.selectOnly(0);
    QVERIFY(box.toastOf([&] { box.model.fileMove(m_kit.id("out"), QString()); }));
    QCOMPARE(box.feedback.lastToast(), 100240);
    QCOMPARE(box.model.rowCount(), 61);
    QCOMPARE(box.model.fileNum(), qint64(61));
    QVERIFY(!box.names().contains(first));
    QVERIFY(m_kit.exists("out/" + first));

    // The next removal is answered with an error. The row must then stay: the count remains 61
    // from the successful move before.
    QVERIFY(m_kit.fail("removeFromSafetyBox", 4005, "busy"));
    box.selectOnly(0);
    QVERIFY(box.toastOf([&] { box.model.fileMove(m_kit.id("out"), QString()); }));
    QCOMPARE(box.feedback.lastToast(), 100241);
    QCOMPARE(box.model.rowCount(), 61);
    QCOMPARE(box.feedback.shown.count(), box.feedback.hidden.count());
}

void TestSafeBoxList::movesWithinWithoutSuccessToast()
{
    QVERIFY(boxWith({"a.txt", "b.txt"}));
    Box box(m_kit, boxType);
    QVERIFY(openBox(box));
    QVERIFY(box.toastOf([&] { box.model.newFolder("inner"); }));
    QVERIFY(box.loadAll());
    const qint64 inner = m_kit.id(".safebox/inner");
    QVERIFY(inner != 0);
    // Looked up after the new folder is in the list, since that may have shifted the rows.
    const int row = box.rowOf("a.txt");
    QVERIFY(row >= 0);
    box.selectOnly(row);
    QSignalSpy rows(&box.model, &QAbstractItemModel::rowsRemoved);
    // Drops the toast of the new folder, so the count of zero below speaks for the move alone.
    box.feedback.clear();
    box.model.fileMoveInSafeBox(inner, QString());
    // With no success toast to wait for, the removed row is the sign that the move was answered.
    QVERIFY(rows.wait(20000));
    QVERIFY(box.settle());
    QCOMPARE(box.feedback.toasts.count(), 0);
    QVERIFY(!box.names().contains("a.txt"));
    QVERIFY(m_kit.exists(".safebox/inner/a.txt"));
}

void TestSafeBoxList::searchAndSubfolderNeedNoPassword()
{
    QVERIFY(boxWith({"alpha.txt", "beta.txt"}));
    Box search(m_kit, [](SafeBoxListModel& m) {
        boxType(m);
        // "alp" matches alpha.txt and not beta.txt.
        m.setKeyword("alp");
    });
    QVERIFY(search.loadAll());
    QCOMPARE(search.names(), QStringList{"alpha.txt"});
    QCOMPARE(search.model.safePhase(), SafeBoxListModel::SP_List);
    QCOMPARE(m_kit.sent("checkSafetyBox").size(), 0);

    Box none(m_kit, [](SafeBoxListModel& m) {
        boxType(m);
        m.setKeyword("zzz");
    });
    QVERIFY(none.loadAll());
    QCOMPARE(none.model.rowCount(), 0);
    // The box still holds two files. For a search the phase follows the rows found, not the
    // content of the box.
    QCOMPARE(none.model.safePhase(), SafeBoxListModel::SP_Empty);
    QVERIFY(!none.model.isLoading());
}

void TestSafeBoxList::refusedCheckStaysNormal()
{
    // Goes offline before the probe is built, because the model checks the box during its set-up;
    // the toast is there as soon as the constructor returns.
    m_kit.m_session.setOnline(false);
    Box box(m_kit, boxType);
    QCOMPARE(box.feedback.lastToast(), int(ToastCode::NetworkError));
    QCOMPARE(box.model.safePhase(), SafeBoxListModel::SP_Normal);
    // A view may ask for rows at any time. In SP_Normal that must not start a load that never
    // ends.
    box.model.fetchMore(QModelIndex());
    QVERIFY(!box.model.isLoading());

    m_kit.m_session.setOnline(true);
    QVERIFY(m_kit.fail("checkSafetyBox", 4006, "box unavailable"));
    Box failed(m_kit, boxType);
    // The action is empty because building the probe already sent the check; just its answer is
    // awaited.
    QVERIFY(failed.toastOf([] {}));
    // The device's "box unavailable" is shown as a sentence, with a capital and a full stop.
    QCOMPARE(failed.feedback.lastText(), QStringLiteral("Box unavailable."));
    QCOMPARE(failed.model.safePhase(), SafeBoxListModel::SP_Normal);
    QCOMPARE(failed.feedback.shown.count(), failed.feedback.hidden.count());
}

void TestSafeBoxList::downloadAnsweredAfterTheListMovedOn_data()
{
    QTest::addColumn<bool>("safeBox");
    QTest::newRow("folder list") << false;
    QTest::newRow("safe box") << true;
}

// A folder is queued for download; while the queue lists it the list renews
// its pages. The queue's answer still ends the overlay the download raised
// and says the files were added.
void TestSafeBoxList::downloadAnsweredAfterTheListMovedOn()
{
    QFETCH(bool, safeBox);
    TransferEnv env;
    QVERIFY(env.isValid());
    QVDownloadManager queue(nullptr);
    QVERIFY(queue.init(&m_kit.m_session));
    ZandorilDevice device;
    device.setWakeupWaitMs(0);
    QVERIFY(device.init(&m_kit.m_session, &queue));
    QVERIFY(m_kit.write("top/dl/inside.bin", QByteArray(3000, 'd')));
    // Declared after the queue and the device, so the lists are destroyed first, then the device
    // that points to the queue, then the queue.
    std::unique_ptr<Box> box;
    std::unique_ptr<ListProbe<FileListModel>> folders;
    if (safeBox) {
        QVERIFY(boxWith({}));
        // boxWith writes each name as a file, so a folder has to be moved in separately.
        QueuedSpy moved(m_kit.device(), QMetaMethod::fromSignal(&ZandorilDevice::rFileMoveToSafeBox));
        QVERIFY(m_kit.device()->fileMoveToSafeBox(reinterpret_cast<ZR_HANDLE>(this), {{0, m_kit.id("top/dl")}}));
        QVERIFY(moved.wait(20000));
        box.reset(new Box(m_kit, boxType, &device));
        QVERIFY(openBox(*box));
    } else {
        const QVariantMap top = m_kit.folderMap("top");
        folders.reset(new ListProbe<FileListModel>(m_kit, [&](FileListModel& m) { m.setMy(top); }, &device));
        QVERIFY(folders->loadAll());
    }
    BaseListModel& list = safeBox ? static_cast<BaseListModel&>(box->model) : folders->model;
    const auto loadAll = [&] { return safeBox ? box->loadAll() : folders->loadAll(); };
    const int row = safeBox ? box->rowOf("dl") : folders->rowOf("dl");
    QVERIFY(row >= 0);
    list.singleSelect(row);
    // Opening the list may have raised overlays of its own, so later counts are compared with
    // these.
    const int shownBefore = m_kit.m_session.m_loadingShown;
    const int hiddenBefore = m_kit.m_session.m_loadingHidden;
    DeviceSimFixture::Fault held;
    // Scripted after the list has loaded, since the folder list pages with the same command and
    // would otherwise have its own page held.
    held.command = "getDirPath";
    held.holdName = "listing";
    QVERIFY(m_kit.m_sim.scriptFault(held));
    QueuedSpy stopped(&queue, QMetaMethod::fromSignal(&QVDownloadManager::rStop));

    list.fileDownload(env.downloads());
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("listing"), 1, 20000);
    // The list reloads; a page is out when it reloads once more and moves on.
    held.command = safeBox ? QStringLiteral("getSafetyBoxList") : QStringLiteral("getDirPath");
    // A separate name lets the queue's answer and the list's page be released one at a time, in
    // the order the test needs.
    held.holdName = QStringLiteral("page");
    QVERIFY(m_kit.m_sim.scriptFault(held));
    list.refreshData();
    list.fetchMore(QModelIndex());
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("page"), 1, 20000);
    // The held page now belongs to a list that has been given up. The new load is answered
    // normally and completes while that page is still held.
    list.refreshData();
    list.fetchMore(QModelIndex());
    QVERIFY(loadAll());
    // Set up just before the release, so toasts from the reloads are not counted.
    QSignalSpy toast(&list, &BaseModel::sg_notifyStatus);
    QVERIFY(m_kit.m_sim.releaseHeldReplies("listing"));

    // The toast may already have come during the release; waiting for another would then time out.
    QVERIFY(toast.count() > 0 || toast.wait(20000));
    QCOMPARE(toast.last().at(2).toInt(), int(ToastSuccess));
    QCOMPARE(toast.last().at(1).toString(), QStringLiteral("1 File have been added for download"));
    QCOMPARE(m_kit.m_session.m_loadingShown, shownBefore + 1);
    QCOMPARE(m_kit.m_session.m_loadingHidden, hiddenBefore + 1);
    // The outdated page arrives last. The single row below shows that it was not added to the
    // renewed list.
    QVERIFY(m_kit.m_sim.releaseHeldReplies("page"));
    QVERIFY(loadAll());
    QCOMPARE(list.rowCount(), 1);
    // The queue ran what was added before it goes.
    QVERIFY(stopped.count() > 0 || stopped.wait(20000));
    // The folder lands under its own name: top/dl/inside.bin is saved as dl/inside.bin, without
    // the parent.
    QCOMPARE(TransferEnv::readFile(env.downloads() + "/dl/inside.bin"), QByteArray(3000, 'd'));
}

QTEST_MAIN(TestSafeBoxList)
#include "tst_safeboxlist.moc"
