// Every list with a selection, in one table: the user points at an item, the
// list changes under the open dialog (an item put in on top, a reload that
// moves or drops rows), and the dialog's OK runs the action on what it held.
// What the action went out for is read back by id: always the item pointed
// at. A dialog opened with nothing chosen sends nothing and says "Nothing
// selected.", whatever is selected when it is answered. A dialog opened only
// after the rows changed acts on the item still selected then, never on the
// item that moved into its row.
//
// To add a list: a fixture (heldlist.h) in heldlists_<area>.h, its maker in
// TestHeldSelection::make(), and its rows in rows().

#include "heldlists_files.h"
#include "heldlists_links.h"
#include "heldlists_transfers.h"
#include "heldlists_usergroups.h"
#include "heldlists_pubgroups.h"
#include "heldlists_shares.h"
#include "heldlists_smartdown.h"
#include "heldlists_users.h"

#include "types/toastcode.h"
#include "zrresources.h"

#include <QtCore/QSet>
#include <QtCore/QTranslator>

// Rows carry a RowsChange through QTest::addColumn, the << of a data row and QFETCH, and these
// store it by its meta type. The declaration has to stand at global scope and before its first
// use, so it comes ahead of the unnamed namespace.
Q_DECLARE_METATYPE(RowsChange)

namespace {

// A row of the table: a list, an action of one of its dialogs, and how the
// rows change while the dialog is open.
struct Row {
    // Has to match one of the names in make() letter for letter, otherwise the row fails at "no
    // fixture for". The same text is compared again in actsOnWhatIsSelectedAfterAChange(), for the
    // skipped list and for the lists that keep their selection, so a renamed list must be changed
    // there too.
    const char* list;
    // Handed unchanged to the fixture's act(), actedOn() and sentNothing(), so it has to be a word
    // that the fixture of this list knows.
    const char* action;
    // Tells the fixture which change to make. A list appears only with the changes given for it
    // here: "labels" has both, "device users" only Reload.
    RowsChange change;
    // Goes into the name of the test row and steers nothing. The first "labels" row is reported as
    // "labels: rename, another client makes a label".
    const char* how;
};

// The one table behind all three tests. Two of them run every row, while
// nothingPointedSendsNothing_data() folds rows that differ only in their change.
const QList<Row>& rows()
{
    // Built on the first call and kept until the program ends, which lets the function return a
    // reference. The pointers in each row are string literals and stay valid as long.
    static const QList<Row> all{
        {"folder list", "delete", RowsChange::NewOnTop, "a file arrives on top"},
        {"folder list", "delete", RowsChange::Reload, "the folder reloads without the file above"},
        {"folder list", "rename", RowsChange::NewOnTop, "a file arrives on top"},
        {"folder list", "rename", RowsChange::Reload, "the folder reloads without the file above"},
        {"labels", "rename", RowsChange::NewOnTop, "another client makes a label"},
        {"labels", "rename", RowsChange::Reload, "the labels reload without the one above"},
        {"device users", "unbind", RowsChange::Reload, "another user's unbinding reloads the users"},
        {"device users", "owner", RowsChange::Reload, "another user's unbinding reloads the users"},
        {"user groups", "rename", RowsChange::Reload, "another client deletes the group above, the groups reload"},
        {"user groups", "delete", RowsChange::Reload, "another client deletes the group above, the groups reload"},
        {"user groups", "add members", RowsChange::Reload,
         "another client deletes the group above, the groups reload"},
        {"user groups", "remove members", RowsChange::Reload,
         "another client deletes the group above, the groups reload"},
        {"group members", "remove", RowsChange::Reload, "another client removes the member above, the group reloads"},
        {"group members", "alias", RowsChange::Reload, "another client removes the member above, the group reloads"},
        {"received links", "delete", RowsChange::NewOnTop, "a link handed over by an address is added"},
        {"received links", "delete", RowsChange::Reload, "the links reload without the one above"},
        {"own links", "delete", RowsChange::NewOnTop, "a link made meanwhile comes on top"},
        {"own links", "delete", RowsChange::Reload, "the links reload without the one above"},
        {"link contents", "download", RowsChange::Reload, "the contents are read again"},
        {"upload queue", "delete", RowsChange::NewOnTop, "another upload is queued above"},
        {"upload queue", "delete", RowsChange::Reload, "the upload above finishes, the queue is read again"},
        {"upload queue", "start", RowsChange::Reload, "the upload above finishes, the queue is read again"},
        {"upload queue", "pause", RowsChange::NewOnTop, "another upload is queued above"},
        {"download queue", "delete", RowsChange::NewOnTop, "another download is queued above"},
        {"download queue", "delete", RowsChange::Reload, "the download above finishes, the queue is read again"},
        {"download queue", "start", RowsChange::Reload, "the download above finishes, the queue is read again"},
        {"download queue", "pause", RowsChange::NewOnTop, "another download is queued above"},
        {"finished transfers", "clear", RowsChange::NewOnTop, "a transfer finishes, the list is read again"},
        {"finished transfers", "clear", RowsChange::Reload, "another page clears the row above, the list is read again"},
        {"group files", "rename", RowsChange::NewOnTop, "a file lands and the group reloads"},
        {"group files", "rename", RowsChange::Reload, "the group reloads without the file above"},
        {"group files", "delete", RowsChange::NewOnTop, "a file lands and the group reloads"},
        {"group files", "delete", RowsChange::Reload, "the group reloads without the file above"},
        {"group files", "move", RowsChange::NewOnTop, "a file lands and the group reloads"},
        {"group files", "copy", RowsChange::Reload, "the group reloads without the file above"},
        {"groups", "rename", RowsChange::NewOnTop, "another group comes in on top"},
        {"groups", "rename", RowsChange::Reload, "the groups reload without the one above"},
        {"groups", "delete", RowsChange::NewOnTop, "another group comes in on top"},
        {"groups", "delete", RowsChange::Reload, "the groups reload without the one above"},
        {"joined groups", "leave", RowsChange::NewOnTop, "another group comes in on top"},
        {"joined groups", "leave", RowsChange::Reload, "the groups reload without the one above"},
        {"members", "owner", RowsChange::Reload, "the members reload without the one above"},
        {"members", "right", RowsChange::Reload, "the members reload without the one above"},
        {"members", "remove", RowsChange::Reload, "the members reload without the one above"},
        {"own shares", "cancel share", RowsChange::NewOnTop, "a file shared meanwhile comes on top"},
        {"own shares", "cancel share", RowsChange::Reload, "the shares reload without the one above"},
        {"own shares", "delete", RowsChange::NewOnTop, "a file shared meanwhile comes on top"},
        {"own shares", "delete", RowsChange::Reload, "the shares reload without the one above"},
        {"all shares", "copy", RowsChange::NewOnTop, "a file shared meanwhile comes on top"},
        {"all shares", "copy", RowsChange::Reload, "the shares reload without the one above"},
        {"device downloads", "delete", RowsChange::Reload, "the task above finishes, the list is read again"},
        {"device downloads", "delete row", RowsChange::Reload, "the task above finishes, the list is read again"},
        {"finished device downloads", "delete", RowsChange::NewOnTop, "another task finishes, the list is read again"},
        {"finished device downloads", "delete", RowsChange::Reload,
         "another client deletes the task above, the list is read again"},
        {"finished device downloads", "delete row", RowsChange::NewOnTop,
         "another task finishes, the list is read again"},
        {"finished device downloads", "delete row", RowsChange::Reload,
         "another client deletes the task above, the list is read again"},
    };
    return all;
}

} // namespace

// Each test row builds its own fixture with make() and drops it at the end, while the simulated
// devices under the fixtures are started once and shared by later rows. What one row leaves on a
// device can therefore still be there for the next. Qt Test finds the private slots by name and
// runs a slot's _data partner before it to fill the table.
class TestHeldSelection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void actsOnWhatWasPointedAt_data();
    void actsOnWhatWasPointedAt();
    void nothingPointedSendsNothing_data();
    void nothingPointedSendsNothing();
    void actsOnWhatIsSelectedAfterAChange_data();
    void actsOnWhatIsSelectedAfterAChange();

private:
    // Returns null for a name it doesn't know, so each caller checks the result before using it.
    std::unique_ptr<HeldList> make(const QString& list);
    // This and the three getters below start their world on the first call and return the same
    // object afterwards. They hand out a reference even when the start failed, having only printed
    // a warning.
    ListTestKit& files();
    DeviceSimFixture& usersSim();
    LinkWorld& links();
    TransferWorld& transfers();

    // A member and not a local, because an installed translator has to stay alive for as long as
    // texts are looked up through it.
    QTranslator m_english;
    // What the lists stand on, started on first use.
    std::unique_ptr<ListTestKit> m_files;
    std::unique_ptr<DeviceSimFixture> m_usersSim;
    std::unique_ptr<LinkWorld> m_links;
    std::unique_ptr<TransferWorld> m_transfers;
};

// Turns the list name of a row into its fixture, and starts only the world which that fixture
// stands on. Running a single row thus doesn't start the other worlds.
std::unique_ptr<HeldList> TestHeldSelection::make(const QString& list)
{
    if (list == QLatin1String("folder list"))
        return std::make_unique<FolderListHeld>(files());
    if (list == QLatin1String("labels"))
        return std::make_unique<LabelListHeld>(files());
    if (list == QLatin1String("device users"))
        return std::make_unique<DeviceUsersHeld>(usersSim());
    if (list == QLatin1String("user groups"))
        return std::make_unique<UserGroupsHeld>(usersSim());
    if (list == QLatin1String("group members"))
        return std::make_unique<GroupMembersHeld>(usersSim());
    // Received and own links share one fixture class; the flag tells them apart, false here and
    // true for "own links".
    if (list == QLatin1String("received links"))
        return std::make_unique<LinkListHeld>(links(), false);
    if (list == QLatin1String("own links"))
        return std::make_unique<LinkListHeld>(links(), true);
    if (list == QLatin1String("link contents"))
        return std::make_unique<LinkContentsHeld>(links());
    if (list == QLatin1String("upload queue"))
        return std::make_unique<QueueListHeld<UploadQueueHeld>>(transfers());
    if (list == QLatin1String("download queue"))
        return std::make_unique<QueueListHeld<DownloadQueueHeld>>(transfers());
    if (list == QLatin1String("finished transfers"))
        return std::make_unique<FinishedListHeld>(transfers());
    if (list == QLatin1String("group files"))
        return std::make_unique<GroupFilesHeld>(files());
    // Both names lead to the same class. The second argument is the result of the comparison:
    // false for "groups", true for "joined groups".
    if (list == QLatin1String("groups") || list == QLatin1String("joined groups"))
        return std::make_unique<GroupListHeld>(files(), list == QLatin1String("joined groups"));
    if (list == QLatin1String("members"))
        return std::make_unique<MembersHeld>(files());
    if (list == QLatin1String("own shares"))
        return std::make_unique<SharesHeld<ShareUserFileModel>>(files());
    if (list == QLatin1String("all shares"))
        return std::make_unique<SharesHeld<ShareAllUserFileModel>>(files());
    if (list == QLatin1String("device downloads"))
        return std::make_unique<SmartDownRunningHeld>(files());
    if (list == QLatin1String("finished device downloads"))
        return std::make_unique<SmartDownFinishedHeld>(files());
    // Reached by a list in rows() that has no branch above. The caller's QVERIFY2 then fails that
    // row with the list's name.
    return nullptr;
}

void TestHeldSelection::initTestCase()
{
    // Has to run before the load below, which reads the translation from a Qt resource path.
    zrInitResources();
    // If this fails, the function returns at once and Qt Test runs none of the test functions.
    QVERIFY(m_english.load(QStringLiteral(":/i18n/zandoril_ui_en.qm")));
    // nothingPointedSendsNothing() compares the toast with its English text, so the translator
    // must be in place before any row runs.
    QCoreApplication::installTranslator(&m_english);
}

void TestHeldSelection::cleanupTestCase()
{
    // The worlds go down here, in the reverse order of their declaration, before the test object
    // itself is destroyed. One that no row asked for is still null, and resetting it does nothing.
    m_transfers.reset();
    m_links.reset();
    m_usersSim.reset();
    m_files.reset();
}

ListTestKit& TestHeldSelection::files()
{
    // The object is stored before it is started and stays stored if the start fails, so later
    // calls neither try again nor repeat the warning. QVERIFY can't be used here: on failure it
    // returns without a value, which a function returning a reference doesn't allow.
    if (!m_files) {
        m_files.reset(new ListTestKit());
        if (!m_files->start())
            qWarning() << "TestHeldSelection - the device of the file lists did not start:"
                       << m_files->m_sim.errorString();
    }
    return *m_files;
}

DeviceSimFixture& TestHeldSelection::usersSim()
{
    if (!m_usersSim) {
        m_usersSim.reset(new DeviceSimFixture());
        if (!m_usersSim->start())
            qWarning() << "TestHeldSelection - the users' device did not start:" << m_usersSim->errorString();
    }
    return *m_usersSim;
}

LinkWorld& TestHeldSelection::links()
{
    if (!m_links) {
        m_links.reset(new LinkWorld());
        // The file is written only once the start has succeeded, since || stops at the first
        // failure. Either failure ends in the same warning. This happens once for the run, so the
        // rows of all the link lists share that one file.
        if (!m_links->start() || !m_links->sim.writeDeviceFile(0, "notes.txt", "hello from the device"))
            qWarning() << "TestHeldSelection - the links' world did not start:" << m_links->sim.errorString();
    }
    return *m_links;
}

TransferWorld& TestHeldSelection::transfers()
{
    if (!m_transfers) {
        m_transfers.reset(new TransferWorld());
        if (!m_transfers->start())
            qWarning() << "TestHeldSelection - the transfers' device did not start:"
                       << m_transfers->sim.errorString();
    }
    return *m_transfers;
}

// The columns are named and typed as the QFETCH calls read them, and the values below have to
// follow in the same order: list, action, change.
void TestHeldSelection::actsOnWhatWasPointedAt_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("action");
    QTest::addColumn<RowsChange>("change");
    for (const Row& row : rows()) {
        // The row's name is built printf-style from list, action and how. Rows with the same list
        // and action stay distinct through their last part.
        QTest::addRow("%s: %s, %s", row.list, row.action, row.how)
            << QString::fromLatin1(row.list) << QString::fromLatin1(row.action) << row.change;
    }
}

void TestHeldSelection::actsOnWhatWasPointedAt()
{
    QFETCH(QString, list);
    QFETCH(QString, action);
    QFETCH(RowsChange, change);
    // Owned by this function, so the fixture is destroyed at the end of the row, also when a
    // failed check returns early.
    const std::unique_ptr<HeldList> held = make(list);
    QVERIFY2(held, qPrintable("no fixture for " + list));
    QVERIFY(held->fill());

    QVERIFY(held->point(QStringLiteral("b")));
    // Stands for the moment the dialog opens, so it is taken after the pointing and before the
    // change. Taken after the change, it would no longer test what an open dialog holds.
    const QVariant snapshot = held->model().selectionSnapshot();
    QVERIFY(held->model().holdsRows(snapshot));
    // Makes sure that exactly one item is held before the rows move, so a later failure can be put
    // down to the change or the action and not to the pointing.
    QCOMPARE(held->model().heldCount(snapshot), 1);
    // Moves the rows under the held item. If "b" stood at row 1, an item put in on top would bring
    // it to row 2, and a snapshot that knew only row numbers would then mean another item.
    QVERIFY(held->change(change));

    // The action gets what was taken out of the snapshot, just as the dialog's OK would hand it
    // over, and not the selection of this moment.
    held->act(action, BaseModel::heldOf(snapshot));
    QVERIFY(held->ran());
    // Compares the whole list of ids, so an empty list, a second id or "b" sent twice fails as
    // well as a wrong id.
    QCOMPARE(held->actedOn(action), QStringList{QStringLiteral("b")});
}

void TestHeldSelection::nothingPointedSendsNothing_data()
{
    // There is no change column, because this test leaves the rows as they are and only moves the
    // selection.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("action");
    QSet<QString> seen;
    for (const Row& row : rows()) {
        const QString name = QStringLiteral("%1: %2").arg(QLatin1String(row.list), QLatin1String(row.action));
        // Rows that differ only in their change would run the same test twice here. The two
        // "folder list" rows for "delete" become one, named "folder list: delete".
        if (!seen.contains(name)) {
            seen.insert(name);
            QTest::newRow(qPrintable(name)) << QString::fromLatin1(row.list) << QString::fromLatin1(row.action);
        }
    }
}

// The dialog opens with nothing chosen; by its OK an item is selected: the
// answer acts on nothing, says so, and nothing goes out.
void TestHeldSelection::nothingPointedSendsNothing()
{
    QFETCH(QString, list);
    QFETCH(QString, action);
    const std::unique_ptr<HeldList> held = make(list);
    QVERIFY2(held, qPrintable("no fixture for " + list));
    QVERIFY(held->fill());
    QVERIFY(held->pointAtNothing());
    const QVariant snapshot = held->model().selectionSnapshot();
    // The starting point of the test: the snapshot must really be empty, or the checks below would
    // prove nothing.
    QCOMPARE(held->model().heldCount(snapshot), 0);
    // Selected only after the snapshot was taken. An action that looked at the current selection,
    // instead of what it was handed, would now act on "b" and be caught.
    QVERIFY(held->point(QStringLiteral("b")));

    // Set up right before the action, so that toasts from filling or pointing aren't counted.
    QSignalSpy toasts(&held->model(), &BaseModel::sg_notifyStatus);
    held->act(action, BaseModel::heldOf(snapshot));
    QVERIFY(!held->ran());
    // Checked before the arguments are read: a failure returns here, and first() is never called
    // on an empty spy.
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first().at(0).toInt(), int(ToastCode::NothingSelected));
    QCOMPARE(toasts.first().at(1).toString(), QStringLiteral("Nothing selected."));
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastInfo));
    // The toast alone doesn't prove that nothing went out, so the fixture is asked for that
    // separately.
    QVERIFY(held->sentNothing(action));
}

void TestHeldSelection::actsOnWhatIsSelectedAfterAChange_data()
{
    // Called while Qt Test is filling the table of this test, so the same columns and rows are
    // added here, and a new row in rows() reaches both tests.
    actsOnWhatWasPointedAt_data();
}

// The item is pointed at, the rows change, and only then the dialog opens:
// the snapshot holds the item pointed at (a list that keeps its selection
// through the change) or nothing, and the action goes out for that alone,
// never for the item that moved into its row.
void TestHeldSelection::actsOnWhatIsSelectedAfterAChange()
{
    QFETCH(QString, list);
    QFETCH(QString, action);
    QFETCH(RowsChange, change);
    // Its change is a user's own action on another row, which that list
    // then shows selected.
    if (list == QLatin1String("device users"))
        QSKIP("the change points at another user");
    const std::unique_ptr<HeldList> held = make(list);
    QVERIFY2(held, qPrintable("no fixture for " + list));
    QVERIFY(held->fill());
    QVERIFY(held->point(QStringLiteral("b")));
    // Comes before the snapshot, the other way round from actsOnWhatWasPointedAt(). What is tested
    // here is the list's own selection, not what an open dialog holds.
    QVERIFY(held->change(change));

    // Lists that keep their selection on the item through a change of rows;
    // the others may let go of it, and then act on nothing.
    static const QStringList keeping{QStringLiteral("labels"),         QStringLiteral("user groups"),
                                     QStringLiteral("group members"),  QStringLiteral("groups"),
                                     QStringLiteral("upload queue"),   QStringLiteral("download queue"),
                                     QStringLiteral("finished transfers")};
    const QVariant snapshot = held->model().selectionSnapshot();
    // Decides which of the two outcomes is checked at the end: 0 when the list let go of its
    // selection, 1 when it kept it.
    const int count = held->model().heldCount(snapshot);
    if (keeping.contains(list))
        QCOMPARE(count, 1);
    // Lists not named in keeping may hold nothing or one item. The names match as a whole, so
    // "groups" doesn't cover "joined groups", which may come out as 0 or 1. More than one fails
    // for every list.
    QVERIFY2(count <= 1, qPrintable(QString::number(count)));
    held->act(action, BaseModel::heldOf(snapshot));
    // Without a held item nothing may have gone out; with one, it has to be "b". A list whose
    // selection stayed on the row number and slid to a neighbour would also count 1, and is caught
    // by the comparison of ids.
    if (count == 0)
        QVERIFY(held->sentNothing(action));
    else
        QCOMPARE(held->actedOn(action), QStringList{QStringLiteral("b")});
}

// Supplies main() with the application object and runs the class. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestHeldSelection)
#include "tst_heldselection.moc"
