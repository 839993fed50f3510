// What a batched action does and says when the device refuses a batch,
// against real folders of the test device server. Another client deleted a
// listed file (the device does its batch up to that file and refuses it), or
// also put a file on top that the list never showed, after "select all"
// ended: no count can see it. Every chosen item still there is done, the one
// gone keeps nothing from being done, the new file is left alone and shows
// afterwards, and the words count the chosen items by what the device holds
// then. A refusal for another reason stops and says why. Lists with a device
// total (a folder, a search, the recycle bin) and without (pictures by date,
// Samba and USB folders).

#include "changinglists.h"
#include "utils/counttext.h"
#include "zrresources.h"

#include <QtCore/QTranslator>

using namespace changing;

namespace {

QString num(int n) { return QLocale().toString(n); }

QString goneWords(int chosen, const QString& verb, int gone)
{
    return QStringLiteral("%1 chosen: %2 %3, %4 %5 already gone.")
        .arg(num(chosen), num(chosen - gone), verb, num(gone), gone == 1 ? "was" : "were");
}

} // namespace

class TestBatchOutcome : public QObject, public ChangingLists {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The words as a user reads them: the English catalogue's numerus forms.
        zrInitResources();
        QVERIFY(m_english.load(QStringLiteral(":/i18n/zandoril_ui_en.qm")));
        QCoreApplication::installTranslator(&m_english);
        QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString()));
    }
    void cleanupTestCase() { m_kit.end(); }
    void init()
    {
        QVERIFY(m_kit.m_sim.releaseHeldReplies());
        QVERIFY(m_kit.reset());
        s_group = 0;
    }

    void goneItemKeepsNothingFromBeingDone_data();
    void goneItemKeepsNothingFromBeingDone();
    void otherRefusalStopsAndSays();
    void moveAndRestoreGetPastAGoneItem_data();
    void moveAndRestoreGetPastAGoneItem();
    void actionSaysHowFarItIs_data();
    void actionSaysHowFarItIs();
    void entryPutBackIsLeftAlone_data();
    void entryPutBackIsLeftAlone();
    void laterRefusalKeepsTheGoneItem();
    void onlyAMissingItemShowsAStop_data();
    void onlyAMissingItemShowsAStop();
    void refusalKeepsWhatWasNotDoneChosen_data();
    void refusalKeepsWhatWasNotDoneChosen();
    void readingIsWholeByPageAnswers_data();
    void readingIsWholeByPageAnswers();
    void copyNeverTwice_data();
    void copyNeverTwice();
    void copyRefusedAtItsDestinationStops();
    void nameThereBeforeIsNoCopy_data();
    void nameThereBeforeIsNoCopy();
    void countsAreGrouped_data();
    void countsAreGrouped();
    void entryChangedAfterTheChoiceIsLeftAlone_data();
    void entryChangedAfterTheChoiceIsLeftAlone();

private:
    QTranslator m_english;
    // The paths of the rows the list has selected now.
    static QSet<QString> selectedNames(BaseListModel& m)
    {
        QSet<QString> names;
        for (const QVariant& row : m.heldRows(m.selectionSnapshot()))
            names.insert(row.toMap().value(QStringLiteral("name")).toString());
        return names;
    }
    // n files of one day (today's noon and the seconds before it): a list by
    // day shows them in one row.
    bool fillOneDay(const Kind& k, int n)
    {
        const QDateTime noon(QDate::currentDate(), QTime(12, 0), Qt::UTC);
        QStringList rels;
        for (int i = 0; i < n; ++i) {
            rels << k.dir + "/" + nameOf(i, k.ext);
            if (!m_kit.write(rels.last()) || !m_kit.age(rels.last(), noon.addSecs(-i)))
                return false;
        }
        return !k.mark || k.mark(m_kit, rels);
    }
    // The list of kind with n files, shown and all of it chosen.
    static void act(BaseListModel& m, const Kind& k, const QVariant& held)
    {
        m.actOn(BaseModel::heldOf(held), [&] { k.bin ? m.fileDeletePermanently() : m.fileDelete(); });
    }
};

void TestBatchOutcome::goneItemKeepsNothingFromBeingDone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("gone"); // the file another client deleted
    QTest::addColumn<bool>("arrived"); // and one it put on top
    QTest::newRow("folder, gone in the second batch") << "folder" << 25 << 15 << false;
    QTest::newRow("folder, gone in the first batch") << "folder" << 25 << 5 << false;
    QTest::newRow("folder of 45, gone in the third batch") << "folder" << 45 << 25 << false;
    QTest::newRow("folder of 130, gone and one arrived") << "folder" << 130 << 70 << true;
    QTest::newRow("search, gone and one arrived") << "search" << 130 << 70 << true;
    QTest::newRow("recycle bin, gone and one arrived") << "recycle bin" << 130 << 70 << true;
    QTest::newRow("pictures by date, gone in the first batch") << "pictures by date" << 25 << 5 << false;
    QTest::newRow("pictures by date, gone and one arrived") << "pictures by date" << 130 << 70 << true;
    QTest::newRow("Samba folder, gone and one arrived") << "Samba folder" << 130 << 70 << true;
    QTest::newRow("USB folder, gone") << "USB folder" << 25 << 15 << false;
    // The device stops at the gone file and did every one before it: the
    // gone one is the last of its batch, and none of the batch is left.
    QTest::newRow("folder, the last of the first batch gone") << "folder" << 25 << 9 << false;
    QTest::newRow("folder, the last one gone") << "folder" << 25 << 24 << false;
    QTest::newRow("recycle bin, the last of the first batch gone") << "recycle bin" << 25 << 9 << false;
    QTest::newRow("pictures by date, the last one gone") << "pictures by date" << 25 << 24 << false;
}

void TestBatchOutcome::goneItemKeepsNothingFromBeingDone()
{
    QFETCH(QString, kind);
    QFETCH(int, files);
    QFETCH(int, gone);
    QFETCH(bool, arrived);
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    QCOMPARE(m.selectNum(), qint64(files));
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    const QString newcomer = QStringLiteral("n-new.") + k.ext;
    QVERIFY(deleteOne(k, nameOf(gone, k.ext)));
    QVERIFY(!arrived || addOnTop(k, newcomer));
    const QHash<QString, qint64> paths = pathsOnDevice(k);
    const QSet<qint64> before = onDevice(k);
    act(m, k, held);

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), goneWords(files, QStringLiteral("deleted"), 1));
    QVERIFY(feedback.lastLevel() != int(ToastError));
    QCOMPARE(feedback.toasts.size(), 1);
    // Only the new file is left, and the list shows it; nothing stays ticked.
    const QSet<qint64> there = onDevice(k);
    QCOMPARE(there.size(), arrived ? 1 : 0);
    const QList<qint64> ids = idsOf(m);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()), there);
    QCOMPARE(m.selectNum(), qint64(0));
    // Each chosen file went out at most twice (its batch refused, then sent
    // again), the new one never.
    const QList<qint64> sent = sentIds(k, paths);
    for (qint64 id : before) {
        if (there.contains(id))
            QCOMPARE(sent.count(id), 0);
        else
            QVERIFY(sent.count(id) >= 1 && sent.count(id) <= 2);
    }
}

// The device refuses the second batch for no right: what it did is said, the
// rest is not sent again, and the list shows what is left.
void TestBatchOutcome::otherRefusalStopsAndSays()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    DeviceSimFixture::Fault first;
    first.command = k.deleteCommand;
    first.delayMs = 1;
    QVERIFY(m_kit.m_sim.scriptFault(first));
    QVERIFY(m_kit.fail(k.deleteCommand, 2002, QStringLiteral("no permission")));
    act(m, k, m.selectionSnapshot());
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("25 chosen: 10 deleted, 15 not deleted. No permission."));
    QCOMPARE(feedback.lastLevel(), int(ToastError));
    QCOMPARE(m_kit.sent(k.deleteCommand).size(), 2);
    const QSet<qint64> there = onDevice(k);
    QCOMPARE(there.size(), 15);
    const QList<qint64> ids = idsOf(m);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()), there);
    // What was not done stays chosen.
    QCOMPARE(m.selectNum(), qint64(15));
}

void TestBatchOutcome::moveAndRestoreGetPastAGoneItem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("gone");
    QTest::newRow("move of 5, the third gone") << "folder" << 5 << 2;
    QTest::newRow("restore of 25, gone in the first batch") << "recycle bin" << 25 << 5;
}

// A move goes file by file, a restore in one request: each stops at the
// file another client removed; the others are done all the same.
void TestBatchOutcome::moveAndRestoreGetPastAGoneItem()
{
    QFETCH(QString, kind);
    QFETCH(int, files);
    QFETCH(int, gone);
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    QVERIFY(deleteOne(k, nameOf(gone, k.ext)));
    QVERIFY(m_kit.mkdir(QStringLiteral("dest")));
    ZrFolderInfo to;
    to.fid = m_kit.id(QStringLiteral("dest"));
    m.actOn(BaseModel::heldOf(held), [&] { k.bin ? m.fileRestore() : m.fileMove(to.toJsonValue()); });
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), goneWords(files, k.bin ? QStringLiteral("restored") : QStringLiteral("moved"), 1));
    const QString into = k.bin ? k.dir : QStringLiteral("dest");
    QCOMPARE(QDir(m_kit.root() + "/" + into).entryList(QDir::Files).size(), files - 1);
    QVERIFY(onDevice(k).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 0, kWait);
    QCOMPARE(m.selectNum(), qint64(0));
}

void TestBatchOutcome::actionSaysHowFarItIs_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("command"); // what goes to the device (empty: the list's delete)
    QTest::addColumn<int>("perRequest"); // items each request carries
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("held"); // the request whose answer waits (1 the first), 0: none
    QTest::addColumn<int>("done"); // what the list says is done meanwhile
    QTest::newRow("folder delete, third batch out")
        << "folder" << "delete" << "" << 10 << 45 << 3 << 20;
    QTest::newRow("recycle bin delete, second batch out")
        << "recycle bin" << "delete" << "" << 10 << 25 << 2 << 10;
    QTest::newRow("USB folder delete, third batch out")
        << "USB folder" << "delete" << "" << 10 << 25 << 3 << 20;
    QTest::newRow("move, fourth file out") << "folder" << "move" << "movieFiles" << 1 << 5 << 4 << 3;
    QTest::newRow("restore, third batch out") << "recycle bin" << "restore" << "recoveryFiles" << 10 << 25 << 3 << 20;
    QTest::newRow("safe box, move out, second batch out")
        << "safe box" << "move out" << "removeFromSafetyBox" << 10 << 25 << 2 << 10;
    QTest::newRow("safe box, move inside it, third file out")
        << "safe box" << "move" << "movieFiles" << 1 << 5 << 3 << 2;
    QTest::newRow("folder delete in one batch") << "folder" << "delete" << "" << 10 << 10 << 0 << 0;
    QTest::newRow("restore in one batch") << "recycle bin" << "restore" << "recoveryFiles" << 10 << 10 << 0 << 0;
}

// An action the device service sends in several requests says how many of
// the chosen items are done while the rest is still out, and nothing once it
// has ended; one sent in one request says nothing.
void TestBatchOutcome::actionSaysHowFarItIs()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(QString, command);
    QFETCH(int, perRequest);
    QFETCH(int, files);
    QFETCH(int, held);
    QFETCH(int, done);
    const Kind k = kindOf(kind);
    if (command.isEmpty())
        command = k.deleteCommand;
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    QList<QPair<int, int>> told;
    connect(&m, &BaseListModel::actionProgressChanged, this,
            [&] { told << qMakePair(m.actionDone(), m.actionTotal()); });
    if (held > 1) {
        DeviceSimFixture::Fault before;
        before.command = command;
        before.count = held - 1;
        before.delayMs = 1;
        QVERIFY(m_kit.m_sim.scriptFault(before));
    }
    if (held > 0) {
        DeviceSimFixture::Fault hold;
        hold.command = command;
        hold.holdName = QString::fromLatin1(QTest::currentDataTag()); // a released name stays released
        QVERIFY(m_kit.m_sim.scriptFault(hold));
    }
    // A move inside the safe box goes to a folder of the box; the others to
    // a folder of the disk.
    const QString dest = qobject_cast<SafeBoxListModel*>(&m) && action == QLatin1String("move")
        ? QStringLiteral(".safebox/dest")
        : QStringLiteral("dest");
    QVERIFY(m_kit.mkdir(dest));
    ZrFolderInfo to;
    to.fid = m_kit.id(dest);
    m_kit.m_sim.clearRequests();
    m.actOn(BaseModel::heldOf(m.selectionSnapshot()), [&] {
        auto* box = qobject_cast<SafeBoxListModel*>(&m);
        if (action == QLatin1String("move") && box)
            box->fileMoveInSafeBox(to.fid, QStringLiteral("DISK-1"));
        else if (action == QLatin1String("move"))
            m.fileMove(to.toJsonValue());
        else if (action == QLatin1String("move out"))
            box->fileMove(to.fid, QStringLiteral("DISK-1"));
        else if (action == QLatin1String("restore"))
            m.fileRestore();
        else
            k.bin ? m.fileDeletePermanently() : m.fileDelete();
    });
    if (held > 0) {
        QVERIFY(waitHeld(QString::fromLatin1(QTest::currentDataTag())));
        QTRY_COMPARE_WITH_TIMEOUT(qMakePair(m.actionDone(), m.actionTotal()), qMakePair(done, files), kWait);
        QVERIFY(m_kit.m_sim.releaseHeldReplies(QString::fromLatin1(QTest::currentDataTag())));
    }
    // A move inside the safe box says nothing when it went well.
    QTRY_VERIFY_WITH_TIMEOUT(m.rowCount() == 0 && !m.isLoading() && m.actionTotal() == 0, kWait);
    for (const QList<QVariant>& toast : qAsConst(feedback.toasts))
        QCOMPARE(toast.at(2).toInt(), int(ToastSuccess));
    QCOMPARE(m_kit.sent(command).size(), (files + perRequest - 1) / perRequest);
    // Ended: nothing is said to be under way.
    QCOMPARE(qMakePair(m.actionDone(), m.actionTotal()), qMakePair(0, 0));
    // Every step said counts up, of the chosen items, short of all of them
    // (the answer itself says the end).
    int last = 0;
    for (int i = 0; i + 1 < told.size(); ++i) {
        QCOMPARE(told.at(i).second, files);
        QVERIFY2(told.at(i).first > last && told.at(i).first < files, qPrintable(QString::number(told.at(i).first)));
        last = told.at(i).first;
    }
    if (held == 0)
        QVERIFY(told.isEmpty());
    else
        QCOMPARE(told.size(), (files + perRequest - 1) / perRequest);
}

void TestBatchOutcome::entryPutBackIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("words");
    // A device file is its id: the new one has another and is no chosen
    // item. An entry of attached storage is its path with the size and time
    // listed: the new one at the path is another entry, and said so.
    const QString changed = QStringLiteral("25 chosen: 23 deleted, 1 was already gone. "
                                           "1 changed since it was chosen, left alone.");
    QTest::newRow("folder") << "folder" << "25 chosen: 23 deleted, 2 were already gone.";
    QTest::newRow("USB folder") << "USB folder" << changed;
    QTest::newRow("Samba folder") << "Samba folder" << changed;
}

// Another client deletes two chosen files, and while the reading after the
// first answer runs it writes a new file under one of their names: the new
// file, which the user never saw, is never sent and stays.
void TestBatchOutcome::entryPutBackIsLeftAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, words);
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    QVERIFY(deleteOne(k, nameOf(5)) && deleteOne(k, nameOf(7)));
    QVERIFY(holdNextPage(k, QStringLiteral("reading")));
    act(m, k, held);
    QVERIFY(waitHeld(QStringLiteral("reading")));
    const QString putBack = k.dir + "/" + nameOf(5);
    QVERIFY(m_kit.write(putBack, QByteArray("a file the user never saw")));
    QVERIFY(m_kit.age(putBack, QDateTime::currentDateTimeUtc().addDays(-3)));
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("reading")));

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), words);
    QVERIFY(feedback.lastLevel() != int(ToastError));
    QVERIFY2(QFile::exists(m_kit.root() + "/" + putBack), "the new file was deleted");
    QCOMPARE(QDir(m_kit.root() + "/" + k.dir).entryList(QDir::Files), QStringList{nameOf(5)});
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 1, kWait);
    QCOMPARE(m.selectNum(), qint64(0));
}

// The first batch stops at a file another client deleted; the second round
// is refused for another reason. What the device did before the file gone
// stays counted as done, the file gone as gone, and the rest stays chosen.
void TestBatchOutcome::laterRefusalKeepsTheGoneItem()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    QVERIFY(deleteOne(k, nameOf(5)));
    DeviceSimFixture::Fault first;
    first.command = k.deleteCommand;
    first.delayMs = 1;
    QVERIFY(m_kit.m_sim.scriptFault(first));
    QVERIFY(m_kit.fail(k.deleteCommand, 2003, QStringLiteral("Disk asleep")));
    act(m, k, held);
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("25 chosen: 5 deleted, 19 not deleted, 1 already gone. Disk asleep"));
    QCOMPARE(feedback.lastLevel(), int(ToastError));
    QCOMPARE(onDevice(k).size(), 19);
    QCOMPARE(m.selectNum(), qint64(19));
    QCOMPARE(selectedNames(m).size(), 19);
    QVERIFY(!selectedNames(m).contains(nameOf(4)) && selectedNames(m).contains(nameOf(6)));
}

void TestBatchOutcome::onlyAMissingItemShowsAStop_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("actFirst"); // the device does so many of the first batch, then sleeps; -1: it does not
    QTest::addColumn<int>("gone"); // the file another client deleted before; -1: none
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("left"); // files still there, and chosen
    const QString asleep4 = QStringLiteral("25 chosen: 4 deleted, 21 not deleted. Disk asleep");
    for (const char* kind : {"folder", "USB folder"}) {
        QTest::addRow("%s, part of a batch done, then the disk asleep", kind) << kind << 4 << -1 << asleep4 << 21;
        QTest::addRow("%s, a whole batch done, then the disk asleep", kind)
            << kind << 10 << -1 << QStringLiteral("25 chosen: 10 deleted, 15 not deleted. Disk asleep") << 15;
        QTest::addRow("%s, stopped at a file not found", kind)
            << kind << -1 << 5 << goneWords(25, QStringLiteral("deleted"), 1) << 0;
    }
}

// A device that does part of a batch and refuses it for another reason
// leaves the rest listed: nothing there was gone before, what is gone was
// deleted, the rest is not sent again and stays chosen. Only a refusal that
// says a file was not found shows where the device stopped.
void TestBatchOutcome::onlyAMissingItemShowsAStop()
{
    QFETCH(QString, kind);
    QFETCH(int, actFirst);
    QFETCH(int, gone);
    QFETCH(QString, words);
    QFETCH(int, left);
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    QVERIFY(gone < 0 || deleteOne(k, nameOf(gone)));
    if (actFirst >= 0) {
        DeviceSimFixture::Fault asleep = DeviceSimFixture::Fault::replyCode(k.deleteCommand, 2003, 1,
                                                                            QStringLiteral("Disk asleep"));
        asleep.actFirst = actFirst;
        QVERIFY(m_kit.m_sim.scriptFault(asleep));
    }
    m_kit.m_sim.clearRequests();
    act(m, k, held);
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), words);
    QCOMPARE(feedback.lastLevel(), int(left > 0 ? ToastError : ToastSuccess));
    if (actFirst >= 0)
        QCOMPARE(m_kit.sent(k.deleteCommand).size(), 1);
    QSet<QString> there;
    for (const QString& name : QDir(m_kit.root() + "/" + k.dir).entryList(QDir::Files))
        there.insert(name);
    QCOMPARE(there.size(), left);
    QTRY_COMPARE_WITH_TIMEOUT(m.selectNum(), qint64(left), kWait);
    QCOMPARE(selectedNames(m), there);
}

void TestBatchOutcome::refusalKeepsWhatWasNotDoneChosen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("refused"); // the request the device refuses, from 1
    QTest::addColumn<QString>("words"); // empty: the list's own failure
    for (const char* kind : {"folder", "USB folder", "Samba folder", "pictures by date"}) {
        QTest::addRow("%s, the first request refused", kind) << kind << 1 << QString();
        QTest::addRow("%s, the second request refused", kind)
            << kind << 2 << QStringLiteral("25 chosen: 10 deleted, 15 not deleted. Disk asleep");
    }
}

// A refusal for another reason: every chosen item not done stays chosen,
// whatever the list keys its items by, and only those.
void TestBatchOutcome::refusalKeepsWhatWasNotDoneChosen()
{
    QFETCH(QString, kind);
    QFETCH(int, refused);
    QFETCH(QString, words);
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    for (int i = 1; i < refused; ++i) {
        DeviceSimFixture::Fault pass;
        pass.command = k.deleteCommand;
        pass.delayMs = 1;
        QVERIFY(m_kit.m_sim.scriptFault(pass));
    }
    QVERIFY(m_kit.fail(k.deleteCommand, 2003, QStringLiteral("Disk asleep")));
    act(m, k, m.selectionSnapshot());
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    if (!words.isEmpty())
        QCOMPARE(feedback.lastText(), words);
    QCOMPARE(feedback.lastLevel(), int(ToastError));
    const int left = 25 - 10 * (refused - 1);
    QTRY_COMPARE_WITH_TIMEOUT(m.selectNum(), qint64(left), kWait);
    QSet<QString> there;
    for (const QString& name : QDir(m_kit.root() + "/" + k.dir).entryList(QDir::Files))
        there.insert(name);
    QCOMPARE(there.size(), left);
    QCOMPARE(selectedNames(m), there);
}

void TestBatchOutcome::readingIsWholeByPageAnswers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("favourite"); // else delete
    QTest::addColumn<QString>("words");
    // Six pages: the reading after the first answer has five more to read.
    const int n = 6 * kPage - 30;
    const QString deleted = goneWords(n, QStringLiteral("deleted"), 1);
    const QString favourites = goneWords(n, QStringLiteral("added to favourites"), 1);
    QTest::newRow("pictures by date, delete") << "pictures by date" << false << deleted;
    QTest::newRow("pictures by date, favourite") << "pictures by date" << true << favourites;
    QTest::newRow("folder, delete") << "folder" << false << deleted;
    QTest::newRow("folder, favourite") << "folder" << true << favourites;
    QTest::newRow("USB folder, delete") << "USB folder" << false << deleted;
}

// Pictures of one day are one row of the list by date: a page adds files
// and no row. The reading after a refusal goes by the list's page answers;
// every page is read, the words count what the device did, and a mark is
// sent once more on what is still there, never on every item.
void TestBatchOutcome::readingIsWholeByPageAnswers()
{
    QFETCH(QString, kind);
    QFETCH(bool, favourite);
    QFETCH(QString, words);
    const Kind k = kindOf(kind);
    const int n = 6 * kPage - 30;
    QVERIFY(fillOneDay(k, n));
    std::unique_ptr<BaseListModel> m = shown(k);
    QVERIFY(m);
    m->allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(*m) && !m->isLoading(), kWait);
    QCOMPARE(m->selectNum(), qint64(n));
    Feedback feedback(m.get());
    const QVariant held = m->selectionSnapshot();
    QVERIFY(deleteOne(k, nameOf(5, k.ext)));
    m_kit.m_sim.clearRequests();
    m->actOn(BaseModel::heldOf(held), [&] { favourite ? m->fileCollect() : m->fileDelete(); });
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m->isLoading(), kWait);
    QCOMPARE(feedback.lastText(), words);
    QVERIFY(feedback.lastLevel() != int(ToastError));
    if (favourite) {
        // The request stopped at the file gone; what is still there is sent
        // once more, at most.
        const QList<qint64> sent = numbersIn(m_kit.sent(QStringLiteral("MyLove2")));
        QCOMPARE(QSet<qint64>(sent.cbegin(), sent.cend()).size(), n);
        for (qint64 id : onDevice(k))
            QVERIFY2(sent.count(id) >= 1 && sent.count(id) <= 2, qPrintable(QString::number(sent.count(id))));
    } else {
        QVERIFY(onDevice(k).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(*m).size(), 0, kWait);
    }
}

void TestBatchOutcome::copyNeverTwice_data()
{
    QTest::addColumn<QString>("from"); // the list the files are chosen in
    QTest::addColumn<QString>("to"); // where the copy goes
    QTest::addColumn<bool>("inOrder"); // the device copies in order, else checks every file first
    QTest::newRow("USB disk, the device checks first") << "folder" << "USB" << false;
    QTest::newRow("USB disk, the device copies in order") << "folder" << "USB" << true;
    QTest::newRow("Samba share, the device copies in order") << "folder" << "Samba" << true;
    QTest::newRow("Samba share picked, the device copies in order") << "folder" << "Samba picked" << true;
    QTest::newRow("Samba share picked, the device checks first") << "folder" << "Samba picked" << false;
    QTest::newRow("Samba share's folder picked, the device copies in order")
        << "folder" << "Samba folder picked" << true;
    QTest::newRow("device folder") << "folder" << "disk" << true;
    QTest::newRow("group folder, the device checks first") << "folder" << "group" << false;
    QTest::newRow("group folder, the device copies in order") << "folder" << "group" << true;
    QTest::newRow("group folder, from a group's files") << "group files" << "group" << false;
}

// 25 files copied, one of them deleted meanwhile by another client. The
// device stops at it, having copied the files before it or none: whichever
// it did, every file still there ends up copied once, and the words say so.
void TestBatchOutcome::copyNeverTwice()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, inOrder);
    if (from == QLatin1String("group files"))
        QVERIFY((s_group = pubgroupkit::createGroup(m_kit, QStringLiteral("many"))) != 0);
    const Kind k = kindOf(from);
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    const QString dest = copyFolder(to);
    QVERIFY(!dest.isEmpty());
    QVERIFY(copiesInOrder(inOrder));
    QVERIFY(deleteOne(k, nameOf(5)));
    copyInto(m, held, to, dest);
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QVERIFY(copiesInOrder(false));
    QCOMPARE(feedback.lastText(), goneWords(25, QStringLiteral("copied"), 1));
    QStringList copied = QDir(m_kit.root() + "/" + dest).entryList(QDir::Files);
    QStringList expected;
    for (int i = 0; i < 25; ++i) {
        if (i != 5)
            expected << nameOf(i);
    }
    QCOMPARE(copied, expected);
}

void TestBatchOutcome::nameThereBeforeIsNoCopy_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("inOrder");
    QTest::addColumn<int>("actFirst"); // the device copies so many, then sleeps; -1: it does not
    QTest::addColumn<int>("gone"); // the file another client deleted before; -1: none
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("sends"); // the copy requests that went out
    QTest::addColumn<bool>("beside"); // the device copied n003 beside the one there ("n003 (1).txt")
    // A device that copies in order copies n003 beside the file of its name:
    // the destination shows that copy, and the words count it.
    const QString asleep = QStringLiteral("25 chosen: 10 copied, 15 not copied. Disk asleep");
    const QString pastGone = QStringLiteral("25 chosen: 24 copied, 1 was already gone.");
    const QString others = QStringLiteral("25 chosen: 23 copied, 1 not copied, 1 already gone. File not found.");
    QTest::newRow("device folder, part copied, then the disk asleep")
        << "disk" << true << 10 << -1 << asleep << 1 << true;
    QTest::newRow("group folder, part copied, then the disk asleep")
        << "group" << true << 10 << -1 << asleep << 1 << true;
    QTest::newRow("device folder, the device copies in order past a file gone")
        << "disk" << true << -1 << 5 << pastGone << 2 << true;
    QTest::newRow("device folder, the device checks first, a file gone")
        << "disk" << false << -1 << 5 << others << 2 << false;
    QTest::newRow("group folder, the device checks first, a file gone")
        << "group" << false << -1 << 5 << others << 2 << false;
}

// The destination already holds a file of the name of a chosen one (n003),
// another file. It is never taken for a copy of this copy, nor sent again; a
// name that appeared after the copy was sent is its copy, and so is a
// numbered one beside the file there ("n003 (1).txt"), which a device that
// copies in order makes. What the destination does not show stays chosen.
void TestBatchOutcome::nameThereBeforeIsNoCopy()
{
    QFETCH(QString, to);
    QFETCH(bool, inOrder);
    QFETCH(int, actFirst);
    QFETCH(int, gone);
    QFETCH(QString, words);
    QFETCH(int, sends);
    QFETCH(bool, beside);
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    const QString dest = copyFolder(to);
    QVERIFY(!dest.isEmpty());
    const QByteArray before("a file that was there before");
    QVERIFY(m_kit.write(dest + "/" + nameOf(3), before));
    QVERIFY(copiesInOrder(inOrder));
    QVERIFY(gone < 0 || deleteOne(k, nameOf(gone)));
    const QString command = to == QLatin1String("group") ? QStringLiteral("movieFileToPub")
                                                         : QStringLiteral("copyFilesUserToUser");
    if (actFirst >= 0) {
        DeviceSimFixture::Fault asleep = DeviceSimFixture::Fault::replyCode(command, 2003, 1,
                                                                            QStringLiteral("Disk asleep"));
        asleep.actFirst = actFirst;
        QVERIFY(m_kit.m_sim.scriptFault(asleep));
    }
    m_kit.m_sim.clearRequests();
    copyInto(m, held, to, dest);
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QVERIFY(copiesInOrder(false));
    QCOMPARE(feedback.lastText(), words);
    QCOMPARE(feedback.lastLevel(), int(words.contains(QLatin1String("not copied")) ? ToastError : ToastSuccess));
    QCOMPARE(m_kit.sent(command).size(), sends);
    QFile kept(m_kit.root() + "/" + dest + "/" + nameOf(3));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
    const QString besideName = QStringLiteral("n003 (1).txt");
    QCOMPARE(QFile::exists(m_kit.root() + "/" + dest + "/" + besideName), beside);
    // n003 stays chosen only where it was not copied.
    QTRY_COMPARE_WITH_TIMEOUT(selectedNames(m).contains(nameOf(3)), !beside, kWait);
}

// The destination refuses the copy, saying a file is missing, while every
// chosen file is still at its source: nothing shows a file gone, so the copy
// is not sent again, and every file stays chosen.
void TestBatchOutcome::copyRefusedAtItsDestinationStops()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    const QString dest = copyFolder(QStringLiteral("disk"));
    QVERIFY(!dest.isEmpty());
    QVERIFY(m_kit.m_sim.scriptFault(DeviceSimFixture::Fault::replyCode(
        QStringLiteral("copyFilesUserToUser"), 1004, -1, QStringLiteral("Target folder not found"))));
    m_kit.m_sim.clearRequests();
    copyInto(m, m.selectionSnapshot(), QStringLiteral("disk"), dest);
    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QVERIFY(m_kit.m_sim.clearFaults());
    QCOMPARE(m_kit.sent(QStringLiteral("copyFilesUserToUser")).size(), 1);
    QCOMPARE(feedback.toasts.size(), 1);
    QCOMPARE(feedback.lastLevel(), int(ToastError));
    QVERIFY(QDir(m_kit.root() + "/" + dest).entryList(QDir::Files).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m.selectNum(), qint64(25), kWait);
}

void TestBatchOutcome::countsAreGrouped_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("verb");
    QTest::addColumn<QList<int>>("tallies"); // chosen, done, gone, not done, changed, unchecked
    QTest::addColumn<QString>("words");
    QTest::newRow("one gone") << "en" << int(BatchedAction::Deleted) << QList<int>{3000, 2999, 1, 0, 0, 0}
                              << "3,000 chosen: 2,999 deleted, 1 was already gone.";
    QTest::newRow("thousands gone") << "en" << int(BatchedAction::Copied) << QList<int>{3000, 1000, 2000, 0, 0, 0}
                                    << "3,000 chosen: 1,000 copied, 2,000 were already gone.";
    QTest::newRow("thousands changed and unchecked")
        << "en" << int(BatchedAction::Moved) << QList<int>{5000, 1000, 1000, 0, 1500, 1500}
        << "5,000 chosen: 1,000 moved, 1,000 were already gone. 1,500 changed since they were chosen, left alone. "
           "1,500 could not be checked. Disk asleep";
    QTest::newRow("thousands gone, in Chinese")
        << "zh_CN" << int(BatchedAction::Deleted) << QList<int>{3000, 1000, 2000, 0, 1200, 0}
        << QStringLiteral("已选 3,000 项：已删除 1,000 项，2,000 项此前已不存在。1,200 项在选中后已被改动，未作处理。");
    // Chinese sentences run on, with no Latin space after their stop.
    QTest::newRow("unchecked, in Chinese")
        << "zh_CN" << int(BatchedAction::Deleted) << QList<int>{3000, 1000, 0, 0, 0, 2000}
        << QStringLiteral("已选 3,000 项：已删除 1,000 项。2,000 项无法核实。Disk asleep");
}

// A count in the words is grouped the user's way, whatever its size, and
// still picks its plural form.
void TestBatchOutcome::countsAreGrouped()
{
    QFETCH(QString, language);
    QFETCH(int, verb);
    QFETCH(QList<int>, tallies);
    QFETCH(QString, words);
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/zandoril_ui_") + language));
    QCoreApplication::removeTranslator(&m_english);
    QCoreApplication::installTranslator(&catalogue);
    CountText::setLanguage(language);
    const BatchedAction::Tallies t{tallies.at(0), tallies.at(1), tallies.at(2),
                                   tallies.at(3), tallies.at(4), tallies.at(5)};
    const QString said = BatchedAction::wordsOf(BatchedAction::Verb(verb), t, QStringLiteral("Disk asleep"));
    QCoreApplication::removeTranslator(&catalogue);
    QCoreApplication::installTranslator(&m_english);
    CountText::setLanguage(QLocale::system().name());
    QCOMPARE(said, words);
}

void TestBatchOutcome::entryChangedAfterTheChoiceIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("USB folder") << "USB folder";
    QTest::newRow("Samba folder") << "Samba folder";
}

// After the choice, another client writes n005 anew: the entry at its path
// is no longer the one the user chose. The folder is read before the first
// request: the new n005 is never sent, stays on the device and is said to
// be left alone; the others are deleted.
void TestBatchOutcome::entryChangedAfterTheChoiceIsLeftAlone()
{
    QFETCH(QString, kind);
    const Kind k = kindOf(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, 25);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    const QString rewritten = k.dir + "/" + nameOf(5);
    const QByteArray bytes("written anew by another client");
    QVERIFY(m_kit.write(rewritten, bytes));
    QVERIFY(m_kit.age(rewritten, QDateTime::currentDateTimeUtc().addDays(-2)));
    m_kit.m_sim.clearRequests();
    act(m, k, held);

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("25 chosen: 24 deleted. 1 changed since it was chosen, left alone."));
    QCOMPARE(feedback.toasts.size(), 1);
    QCOMPARE(QDir(m_kit.root() + "/" + k.dir).entryList(QDir::Files), QStringList{nameOf(5)});
    QFile kept(m_kit.root() + "/" + rewritten);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
    for (const QJsonValue& r : m_kit.sent(k.deleteCommand))
        QVERIFY(!r.toObject().value("body").toString().contains(nameOf(5)));
    QCOMPARE(m.selectNum(), qint64(0));
}

QTEST_MAIN(TestBatchOutcome)
#include "tst_batchoutcome.moc"
