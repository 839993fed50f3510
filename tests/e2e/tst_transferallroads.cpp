// Roads through "select all" of the transfer lists and through drops, in the
// client's real main window (qrc:/main.qml with the application object)
// against the test device server, under Xvfb, driven by clicks, the wheel,
// drops and answered dialogs. Files dropped on the home tab start nothing and
// show no overlay; files a file manager offers to move are taken as a copy.
// In a download queue of 75, the head box is clicked while downloads finish:
// every task left is chosen, and Delete asks about that many and deletes
// them. A queue scrolled past its first page keeps the rows in view where they
// are while downloads finish and the list is read again. In a queue of 3,000
// the Delete question opened right after the head box names all of them and
// deletes all of them. The device answers the downloads one by one as the
// road lets it (held replies).
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_transferall_*.png).
#include "roadclient.h"

#include "../db/dbtestutil.h"
#include "devicesimfixture.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kQueue = 75; // the transfer lists read 30 rows a page
constexpr int kBig = 3000;

// A count as the English window shows it: "3,000".
QString shown(int n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

QString fileIn(const QString& prefix, int i)
{
    return QStringLiteral("%1%2.bin").arg(prefix).arg(i, 4, 10, QLatin1Char('0'));
}

} // namespace

class TestTransferAllRoads : public RoadTest {
    Q_OBJECT
public:
    TestTransferAllRoads()
        : RoadTest(QStringLiteral("e2e_transferall_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { stepStarted(); }
    void cleanup() { stepEnded(); }

    void signInAndDropOnTheHomeTab();
    void dropOfferedAsAMoveIsTakenAsACopy();
    void selectAllWhileDownloadsFinish();
    void rowsInViewStayWhileDownloadsFinish();
    void questionRightAfterSelectAllOnABigQueue();

private:
    QString downloads() const { return m_local.filePath(QStringLiteral("Downloads")); }
    // Rows of the client's database table.
    int rowsOf(const char* table) const
    {
        RawDb db(m_data.filePath(QStringLiteral("quorvella.db")));
        return db.value(QStringLiteral("SELECT count(1) FROM %1").arg(QLatin1String(table))).toInt();
    }
    int queued() const { return rowsOf("qv_down_file"); }
    int finished() const { return rowsOf("qv_finish_file"); }
    bool holdEveryDownload();
    // Every file of the device's folder chosen by the file page's head box,
    // downloaded, and the download list shown with its first rows.
    bool downloadAllOf(const QString& folder, int count);
    // The device lets the download it holds go and the download finishes.
    bool letOneFinish();
    // The download list's counts: "Total 75 items, loaded 30, selected 0".
    QString counts() const;
    QQuickItem* headBox() const { return m_client->user.named(QStringLiteral("ts_all_check")); }
    bool headBoxTicked() const
    {
        return headBox() && headBox()->property("source").toString().contains(QLatin1String("checkbox-on"));
    }
    QQuickItem* queueRow(const QString& name) const;
    // The name of the row under a point of the window; empty when none.
    QString rowAt(const QPoint& at) const;
    // The question the shell asks, once it shows; empty when none came.
    QString question() const;
    // The uploads the device was asked to begin.
    int uploadsBegun();
};

void TestTransferAllRoads::initTestCase()
{
    QVERIFY(startServer());
    for (int i = 0; i < kQueue; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Many/") + fileIn("m", i), pattern(300 + i, 'm')));
    for (int i = 0; i < kQueue; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Deep/") + fileIn("d", i), pattern(300 + i, 'd')));
    for (int i = 0; i < kBig; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Big/") + fileIn("b", i), "b"));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Drops/here.txt"), "here"));
    QVERIFY(pointClient(downloads()));
    QVERIFY(startClient());
}

void TestTransferAllRoads::cleanupTestCase()
{
    m_sim.releaseHeldReplies();
    endRoad();
}

bool TestTransferAllRoads::holdEveryDownload()
{
    DeviceSimFixture::Fault held;
    held.path = QStringLiteral("/netsdk/file");
    held.hold = true;
    held.count = -1;
    return m_sim.scriptFault(held);
}

bool TestTransferAllRoads::downloadAllOf(const QString& folder, int count)
{
    WindowUser& u = user();
    if (!u.click(u.awaitNamed(QStringLiteral("homeEntry"))) || !files().openHomeEntry(QStringLiteral("all"))
        || !files().backToTheRoot(QStringLiteral("All"), folder) || !files().openFolder(folder))
        return false;
    QQuickItem* head = u.ofType("CellHeadBar");
    const QString all = QStringLiteral(", selected %1").arg(shown(count));
    return head && u.click(u.first([&](QQuickItem* i) {
        return head->isAncestorOf(i) && i->property("source").toString().contains(QLatin1String("/check_"));
    })) && QTest::qWaitFor([&] { return files().status().endsWith(all); }, 4 * kWait)
        && u.click(files().toolButton(QStringLiteral("download"))) && u.click(u.awaitNamed("downFolderOk"))
        && QTest::qWaitFor([&] { return queued() == count && m_sim.heldReplies() >= 1; }, 4 * kWait)
        && openTransfers("ts_tab_download")
        && QTest::qWaitFor([&] { return counts().startsWith(QStringLiteral("Total %1 items").arg(shown(count))); }, kWait);
}

bool TestTransferAllRoads::letOneFinish()
{
    const int before = finished();
    return QTest::qWaitFor([&] { return m_sim.heldReplies() >= 1; }, kWait) && m_sim.releaseHeldReplies()
        && QTest::qWaitFor([&] { return finished() == before + 1; }, kWait);
}

QString TestTransferAllRoads::counts() const
{
    QQuickItem* text = m_client->user.named(QStringLiteral("ts_status_counts"));
    return text ? text->property("text").toString() : QString();
}

QQuickItem* TestTransferAllRoads::queueRow(const QString& name) const
{
    return m_client->user.first([&](QQuickItem* i) {
        return WindowUser::isType(i, "TS_QueueCell") && i->property("fileName").toString() == name;
    });
}

QString TestTransferAllRoads::rowAt(const QPoint& at) const
{
    QQuickItem* row = m_client->user.first([&](QQuickItem* i) {
        return WindowUser::isType(i, "TS_QueueCell") && FilePages::inView(i)
            && i->mapRectToScene(QRectF(0, 0, i->width(), i->height())).contains(at);
    });
    return row ? row->property("fileName").toString() : QString();
}

QString TestTransferAllRoads::question() const
{
    QObject* alert = m_client->find("sg_alert");
    return alert && QTest::qWaitFor([&] { return alert->property("isShow").toBool(); }, kWait)
        ? alert->property("massage").toString()
        : QString();
}

int TestTransferAllRoads::uploadsBegun()
{
    return m_sim.requests(QString(), QStringLiteral("/netsdk/upload/create")).size();
}

// Signed in, the home tab shows the account's devices. A file of this
// computer dragged over it shows no overlay and is not taken; let go, it
// starts nothing and asks nothing.
void TestTransferAllRoads::signInAndDropOnTheHomeTab()
{
    WindowUser& u = user();
    QVERIFY(m_client->signIn(m_sim));
    QQuickItem* home = u.awaitNamed(QStringLiteral("welcomePage"));
    QVERIFY(home);
    QQuickItem* devices = u.awaitNamed(QStringLiteral("rightPanel"));
    QVERIFY(devices);
    const QString local = m_local.filePath(QStringLiteral("drops/home.bin"));
    QVERIFY(writeLocal(local, pattern(1200, 'h')));
    QVERIFY(m_sim.clearRequests());

    QVERIFY(u.dragOver(devices, {QUrl::fromLocalFile(local)}));
    QQuickItem* area = u.ofType("SKDragDrop");
    const bool overlaid = area && area->property("dragging").toBool();
    const Qt::DropAction held = u.dragTaken();
    shot("home_tab_held");
    QVERIFY(u.release());
    QVERIFY2(!overlaid, "the home tab showed its drop overlay");
    QCOMPARE(held, Qt::IgnoreAction);
    QCOMPARE(u.dropTaken(), Qt::IgnoreAction);
    QVERIFY(u.drawn());
    QCOMPARE(uploadsBegun(), 0);
    QVERIFY(!m_client->find("sg_alert")->property("isShow").toBool());
    QCOMPARE(m_client->toasts->shown, QStringList());
}

// A folder of the device open; a file manager drags a file over it offering
// to copy or to move it, and proposes the move. The page takes it as a copy
// (the source keeps its file), and the file is uploaded into the folder.
void TestTransferAllRoads::dropOfferedAsAMoveIsTakenAsACopy()
{
    WindowUser& u = user();
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Drops")));
    QVERIFY(files().openFolder(QStringLiteral("Drops")));
    QVERIFY(files().shows(QStringLiteral("here.txt")));
    const QString local = m_local.filePath(QStringLiteral("drops/moved.bin"));
    QVERIFY(writeLocal(local, pattern(2100, 'v')));

    QQuickItem* rows = files().row(QStringLiteral("here.txt"));
    QVERIFY(u.dragOver(rows, {QUrl::fromLocalFile(local)}, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction));
    const Qt::DropAction held = u.dragTaken();
    shot("move_offered_held");
    QVERIFY(u.release());
    QCOMPARE(u.dropTaken(), Qt::CopyAction);
    QCOMPARE(held, Qt::CopyAction);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.deviceFileExists(0, QStringLiteral("Drops/moved.bin")), 2 * kWait);
    QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("Drops/moved.bin")), pattern(2100, 'v'));
    QVERIFY(QFileInfo::exists(local));
    QTRY_VERIFY_WITH_TIMEOUT(files().row(QStringLiteral("moved.bin")) != nullptr, kWait);
    shot("move_offered_uploaded");
}

// A download queue of 75 tasks shows its first 30. The head box is clicked
// and six downloads finish meanwhile: every task left is chosen (the counts
// and the head box say so), Delete asks about that many, and OK deletes them
// all; the six stay finished.
void TestTransferAllRoads::selectAllWhileDownloadsFinish()
{
    WindowUser& u = user();
    QVERIFY(holdEveryDownload());
    QVERIFY(downloadAllOf(QStringLiteral("Many"), kQueue));
    QTRY_COMPARE_WITH_TIMEOUT(counts(), QStringLiteral("Total 75 items, loaded 30, selected 0"), kWait);
    const int finishedBefore = finished();

    QVERIFY(u.click(headBox()));
    for (int i = 0; i < 6; ++i)
        QVERIFY2(letOneFinish(), qPrintable(QString::number(i)));
    const int left = kQueue - 6;
    QTRY_COMPARE_WITH_TIMEOUT(queued(), left, kWait);
    const QRegularExpression chosen(QStringLiteral("^Total %1 items, loaded \\d+, selected %1$").arg(left));
    QTRY_VERIFY2_WITH_TIMEOUT(chosen.match(counts()).hasMatch() && headBoxTicked(), qPrintable(counts()), kWait);
    shot("all_chosen_after_six_finished");

    m_client->toasts->shown.clear();
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("ts_delete"))));
    QCOMPARE(question(), QStringLiteral("Are you sure you want to delete %1 selected download tasks?").arg(left));
    shot("delete_question");
    QVERIFY(u.click(m_client->find("sg_alert")->property("okButton").value<QQuickItem*>()));
    QTRY_COMPARE_WITH_TIMEOUT(queued(), 0, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(counts().startsWith(QStringLiteral("Total 0 items")), kWait);
    QCOMPARE(finished(), finishedBefore + 6);
    const QString said = m_client->toasts->shown.join(QStringLiteral(" | "));
    QVERIFY2(!said.contains(QStringLiteral("Nothing selected")) && !said.contains(QStringLiteral("Still loading")),
             qPrintable(said));
    shot("all_deleted");
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
}

// A download queue of 75 read down past its first page, the pointer resting
// on its 56th row. Eleven downloads finish above it (the eleventh reads the
// list again): the row under the pointer is still that task, and a click
// there chooses it.
void TestTransferAllRoads::rowsInViewStayWhileDownloadsFinish()
{
    WindowUser& u = user();
    QVERIFY(holdEveryDownload());
    QVERIFY(downloadAllOf(QStringLiteral("Deep"), kQueue));
    QQuickItem* list = u.awaitNamed(QStringLiteral("ts_list"));
    QVERIFY(list);
    // The wheel down until the list's 56th row shows.
    QString target;
    QVERIFY(QTest::qWaitFor([&] {
        if (list->property("moving").toBool())
            return false;
        QQuickItem* row = u.first([](QQuickItem* i) {
            return WindowUser::isType(i, "TS_QueueCell") && FilePages::inView(i)
                && qmlContext(i)->contextProperty(QStringLiteral("index")).toInt() == 55;
        });
        if (row) {
            target = row->property("fileName").toString();
            return true;
        }
        files().turnWheel(list, true);
        u.drawn();
        return false;
    }, 2 * kWait));
    QVERIFY(u.drawn());
    const QPoint pointer = u.centre(queueRow(target));
    QTest::mouseMove(u.window, pointer);
    QCOMPARE(rowAt(pointer), target);
    shot("scrolled_to_row_56");

    for (int i = 0; i < 11; ++i)
        QVERIFY2(letOneFinish(), qPrintable(QString::number(i)));
    QTRY_VERIFY2_WITH_TIMEOUT(counts().startsWith(QStringLiteral("Total %1 items").arg(kQueue - 11)),
                              qPrintable(counts()), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool(), kWait);
    QVERIFY(u.drawn());
    shot("after_eleven_finished");
    QCOMPARE(rowAt(pointer), target);
    QTest::mouseClick(u.window, Qt::LeftButton, Qt::NoModifier, pointer);
    QTRY_VERIFY_WITH_TIMEOUT(queueRow(target) && queueRow(target)->property("selected").toBool(), kWait);
    QVERIFY(counts().endsWith(QStringLiteral("selected 1")));

    // The queue emptied for the next road.
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("ts_delete"))));
    QVERIFY(!question().isEmpty());
    QVERIFY(u.click(m_client->find("sg_alert")->property("okButton").value<QQuickItem*>()));
    QTRY_COMPARE_WITH_TIMEOUT(queued(), kQueue - 12, kWait);
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QTRY_COMPARE_WITH_TIMEOUT(queued(), 0, 4 * kWait);
}

// A download queue of 3,000 tasks: the head box, and Delete at once. The
// question names all 3,000 (a click before every task is known is refused
// with words, and asked again), and OK deletes every one of them.
void TestTransferAllRoads::questionRightAfterSelectAllOnABigQueue()
{
    WindowUser& u = user();
    QVERIFY(holdEveryDownload());
    QVERIFY(downloadAllOf(QStringLiteral("Big"), kBig));
    QTRY_COMPARE_WITH_TIMEOUT(counts(), QStringLiteral("Total 3,000 items, loaded 30, selected 0"), kWait);

    QVERIFY(u.click(headBox()));
    QQuickItem* remove = u.awaitNamed(QStringLiteral("ts_delete"));
    QVERIFY(remove);
    QObject* alert = m_client->find("sg_alert");
    QString asked;
    QStringList refused;
    QVERIFY(QTest::qWaitFor([&] {
        m_client->toasts->shown.clear();
        QTest::mouseClick(u.window, Qt::LeftButton, Qt::NoModifier, u.centre(remove));
        if (QTest::qWaitFor([&] { return alert->property("isShow").toBool(); }, 500)) {
            asked = alert->property("massage").toString();
            return true;
        }
        refused << m_client->toasts->shown;
        return false;
    }, 2 * kWait));
    shot("big_delete_question");
    // A click before every task is known is refused, in words (the toast
    // log sees its text change before its type).
    for (const QString& said : qAsConst(refused))
        QCOMPARE(said.section(QStringLiteral(": "), 1), QStringLiteral("Still loading all items. Try again once they are loaded."));
    QCOMPARE(asked, QStringLiteral("Are you sure you want to delete 3,000 selected download tasks?"));
    QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));
    QTRY_COMPARE_WITH_TIMEOUT(queued(), 0, 4 * kWait);
    QTRY_VERIFY_WITH_TIMEOUT(counts().startsWith(QStringLiteral("Total 0 items")), kWait);
    shot("big_all_deleted");
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
}

QTEST_MAIN(TestTransferAllRoads)
#include "tst_transferallroads.moc"
