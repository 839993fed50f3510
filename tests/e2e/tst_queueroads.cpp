// Roads through the transfer queues, in the client's real main window
// (qrc:/main.qml with the application object) against the test device
// server, under Xvfb, driven only by clicks and answered dialogs: in a running
// download queue two tasks are chosen and "Delete selected" asked; while the
// question is open eleven downloads finish and the list is read again; OK
// deletes exactly those two. Then, with the pointer resting on "Delete" of
// two chosen tasks, the eleventh finish reads the list again: the two stay
// chosen and the button stays "Delete"; the finished list shows a transfer
// finishing while it is open, and keeps its rows chosen through that and
// through Refresh. The device answers the downloads one by one as the road
// lets it (held replies), so every step happens in its order.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_queue_*.png,
// e2e_queue_failed_<step>.png).
#include "roadclient.h"

#include "../db/dbtestutil.h"
#include "devicesimfixture.h"
#include "models/transfer/downfileinfo.h"
#include "utils/utils.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUrlQuery>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kFiles = 15;

QString fileName(int i)
{
    return QStringLiteral("q%1.bin").arg(i, 2, 10, QLatin1Char('0'));
}

// The files of the second folder.
QString keptName(int i)
{
    return QStringLiteral("k%1.bin").arg(i, 2, 10, QLatin1Char('0'));
}

QRect sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestQueueRoads : public RoadTest {
    Q_OBJECT
public:
    TestQueueRoads()
        : RoadTest(QStringLiteral("e2e_queue_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void deleteSelectedOutlivesTheFinishes();
    void choiceAndItsButtonOutliveTheReload();
    void buttonKeepsItsMeaningWhenTheChoiceFinishes();
    void finishedListFollowsFinishesAndKeepsTheChoice();
    void finishedListStaysWhereItWasScrolled();

private:
    QString downloads() const { return m_local.filePath(QStringLiteral("Downloads")); }
    // The rows the download list shows, top to bottom, by name.
    QStringList queueNames(const char* cell = "TS_QueueCell") const;
    QQuickItem* queueRow(const QString& name, const char* cell = "TS_QueueCell") const;
    // A click on the row's check box adds it to what is chosen.
    bool check(const QString& name, const char* cell = "TS_QueueCell");
    // The names of the rows shown chosen.
    QStringList chosenRows(const char* cell) const;
    // Every file of the folder open, chosen by the head box, downloaded,
    // and the download list shown with the rows files.
    bool downloadAllOf(const QString& folder, const QString& last, int files);
    // The pointer rests on the named button, which shows it is hovered;
    // where (a null point when it could not).
    QPoint restOn(const QString& name);
    // The name of the tool button under that point.
    QString buttonAt(const QPoint& pointer);
    // The download queue's tasks in the order it runs them: its table's
    // order, by creation time, then by row id.
    QStringList runOrder();
    // The device's answer to the download it holds goes out (the queue runs
    // one at a time), and the download finishes; false when the download
    // held is one of notFor.
    bool letOneFinish(const QStringList& notFor, const QString& folder = QStringLiteral("Queue"));
    // The temporary file of the queued download of that name (empty when
    // the queue holds none).
    QString tempOf(const QString& name);
    // The device holds its answer to every download until released.
    bool holdEveryDownload();
    // The rows of that cell type whose middle shows in their list, top to
    // bottom, by name.
    QStringList rowsInView(const char* cell) const;
};

void TestQueueRoads::initTestCase()
{
    QVERIFY(startServer());
    for (int i = 0; i < kFiles; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Queue/") + fileName(i), pattern(40000 + i, char('a' + i))));
    for (int i = 0; i < kFiles; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Keep/") + keptName(i), pattern(30000 + i, char('A' + i))));
    QVERIFY(pointClient(downloads()));
    QVERIFY(startClient());
}

void TestQueueRoads::init()
{
    stepStarted();
}

void TestQueueRoads::cleanup()
{
    stepEnded();
}

void TestQueueRoads::cleanupTestCase()
{
    m_sim.releaseHeldReplies();
    endRoad();
}

QStringList TestQueueRoads::queueNames(const char* cell) const
{
    QList<QQuickItem*> rows;
    for (QQuickItem* item : m_client->user.shown()) {
        if (WindowUser::isType(item, cell))
            rows << item;
    }
    std::sort(rows.begin(), rows.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
    QStringList out;
    for (QQuickItem* row : rows)
        out << row->property("fileName").toString();
    return out;
}

QQuickItem* TestQueueRoads::queueRow(const QString& name, const char* cell) const
{
    return m_client->user.first([&](QQuickItem* i) {
        return WindowUser::isType(i, cell) && i->property("fileName").toString() == name;
    });
}

QStringList TestQueueRoads::chosenRows(const char* cell) const
{
    QStringList out;
    for (QQuickItem* item : m_client->user.shown()) {
        if (WindowUser::isType(item, cell) && item->property("selected").toBool())
            out << item->property("fileName").toString();
    }
    out.sort();
    return out;
}

bool TestQueueRoads::check(const QString& name, const char* cell)
{
    WindowUser& u = user();
    if (!files().scrollIntoView([&] { return queueRow(name, cell); }))
        return false;
    QQuickItem* row = queueRow(name, cell);
    QQuickItem* box = row ? u.first([&](QQuickItem* i) {
        return row->isAncestorOf(i) && i->property("source").toString().contains(QLatin1String("/checkbox-"));
    })
                          : nullptr;
    return u.click(box) && QTest::qWaitFor(
               [&] { return queueRow(name, cell) && queueRow(name, cell)->property("selected").toBool(); }, kWait);
}

bool TestQueueRoads::downloadAllOf(const QString& folder, const QString& last, int count)
{
    WindowUser& u = user();
    if (!files().openFolder(folder) || !files().shows(last))
        return false;
    QQuickItem* head = u.ofType("CellHeadBar");
    return head && u.click(u.first([&](QQuickItem* i) {
        return head->isAncestorOf(i) && i->property("source").toString().contains(QLatin1String("/check_"));
    })) && QTest::qWaitFor([&] { return files().selectedNames().size() == count; }, kWait)
        && u.click(files().toolButton(QStringLiteral("download"))) && u.click(u.awaitNamed("downFolderOk"))
        && QTest::qWaitFor([&] { return m_sim.heldReplies() >= 1; }, kWait)
        && openTransfers("ts_tab_download")
        && QTest::qWaitFor([&] { return queueNames().size() == count; }, kWait);
}

QStringList TestQueueRoads::runOrder()
{
    RawDb db(m_data.filePath(QStringLiteral("quorvella.db")));
    QStringList out;
    for (const QVariant& v : db.column("SELECT fileName FROM qv_down_file ORDER BY createTime, fId"))
        out << v.toString();
    return out;
}

QPoint TestQueueRoads::restOn(const QString& name)
{
    WindowUser& u = user();
    QQuickItem* button = u.awaitNamed(name);
    if (!u.ready(button))
        return QPoint();
    const QPoint at = u.centre(button);
    QTest::mouseMove(u.window, at);
    return QTest::qWaitFor([&] { return button->property("hovered").toBool(); }, kWait) ? at : QPoint();
}

QString TestQueueRoads::buttonAt(const QPoint& pointer)
{
    QQuickItem* under = user().first([&](QQuickItem* i) {
        return WindowUser::isType(i, "TS_ToolButton") && sceneRect(i).contains(pointer);
    });
    return under ? under->objectName() : QString();
}

bool TestQueueRoads::letOneFinish(const QStringList& notFor, const QString& folder)
{
    RawDb db(m_data.filePath(QStringLiteral("quorvella.db")));
    const auto finished = [&] { return db.value("SELECT count(1) FROM qv_finish_file").toInt(); };
    const int before = finished();
    if (!QTest::qWaitFor([&] { return m_sim.heldReplies() >= 1; }, kWait))
        return false;
    const QJsonArray asked = m_sim.requests(QString(), QStringLiteral("/netsdk/file"));
    const qint64 held = QUrlQuery(asked.last().toObject().value("query").toString()).queryItemValue("id").toLongLong();
    for (const QString& name : notFor) {
        if (held == m_sim.fileId(0, folder + QLatin1Char('/') + name)) {
            qWarning() << "letOneFinish - the download held is the chosen" << name;
            return false;
        }
    }
    return m_sim.releaseHeldReplies() && QTest::qWaitFor([&] { return finished() == before + 1; }, kWait);
}

QString TestQueueRoads::tempOf(const QString& name)
{
    RawDb db(m_data.filePath(QStringLiteral("quorvella.db")));
    DownFileInfo row;
    row.fileName = name;
    row.fId = db.value("SELECT fId FROM qv_down_file WHERE fileName = ?", {name}).toInt();
    row.accessId = db.value("SELECT accessId FROM qv_down_file WHERE fileName = ?", {name}).toString();
    row.deviceId = db.value("SELECT deviceId FROM qv_down_file WHERE fileName = ?", {name}).toString();
    return row.fId > 0 ? row.tempSavePathIn(Utils::getAppTempPath()) : QString();
}

void TestQueueRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Queue")));
}

// The device answers each download when the road lets it. The user
// downloads the fifteen files of a folder, chooses the twelfth and the
// fourteenth task on the download list and asks "Delete selected"; eleven
// finish under the question (the eleventh reads the list again, the two
// still chosen) and the twelfth runs. OK: exactly those two leave the
// list, the database and the temporary files, and are not downloaded; the
// others finish.
void TestQueueRoads::deleteSelectedOutlivesTheFinishes()
{
    WindowUser& u = user();
    QVERIFY(holdEveryDownload());

    QVERIFY(downloadAllOf(QStringLiteral("Queue"), fileName(kFiles - 1), kFiles));
    const QStringList order = runOrder();
    QCOMPARE(order.size(), kFiles);
    const QStringList chosen{order.at(11), order.at(13)};
    QVERIFY(check(chosen.at(0)));
    QVERIFY(check(chosen.at(1)));
    shot("chosen");
    QVERIFY(u.click(u.awaitNamed("ts_delete")));
    QObject* alert = m_client->find("sg_alert");
    QVERIFY(alert);
    QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), kWait);
    QCOMPARE(alert->property("massage").toString(),
             QStringLiteral("Are you sure you want to delete 2 selected download tasks?"));

    // Under the open question: eleven finish, the eleventh reads the list again.
    for (int i = 0; i < 11; ++i)
        QVERIFY2(letOneFinish(chosen), qPrintable(QString::number(i)));
    QTRY_VERIFY2_WITH_TIMEOUT(sorted(queueNames()) == sorted(order.mid(11)), qPrintable(queueNames().join(' ')), kWait);
    QCOMPARE(chosenRows("TS_QueueCell"), sorted(chosen));
    // The twelfth runs: its temporary file is made.
    const QString temp = tempOf(chosen.at(0));
    QVERIFY(!temp.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies() >= 1 && QFileInfo::exists(temp), kWait);
    QVERIFY(alert->property("isShow").toBool());
    shot("question_after_the_reload");

    m_client->toasts->shown.clear();
    QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));
    QTRY_VERIFY_WITH_TIMEOUT(!alert->property("isShow").toBool(), kWait);
    QTRY_VERIFY2_WITH_TIMEOUT(sorted(queueNames()) == sorted({order.at(12), order.at(14)}),
                              qPrintable(queueNames().join(' ')), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(temp), kWait);
    shot("deleted");

    // The others run on and finish.
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    RawDb db(m_data.filePath(QStringLiteral("quorvella.db")));
    QTRY_COMPARE_WITH_TIMEOUT(db.value("SELECT count(1) FROM qv_finish_file").toInt(), kFiles - 2, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(queueNames().isEmpty(), kWait);
    const QString toasts = m_client->toasts->shown.join(QStringLiteral(" | "));
    QVERIFY2(!toasts.contains(QStringLiteral("Nothing selected")), qPrintable(toasts));
    QCOMPARE(db.value("SELECT count(1) FROM qv_down_file").toInt(), 0);
    QStringList done;
    for (const QVariant& v : db.column("SELECT fileName FROM qv_finish_file ORDER BY fileName"))
        done << v.toString();
    QStringList others = order;
    for (const QString& name : chosen)
        others.removeAll(name);
    others.sort();
    QCOMPARE(done, others);
    QCOMPARE(QDir(downloads()).entryList(QDir::Files, QDir::Name), others);
    for (const QString& name : others)
        QCOMPARE(readLocal(downloads() + QLatin1Char('/') + name),
                 m_sim.readDeviceFile(0, QStringLiteral("Queue/") + name));
}

// The device answers each download when the road lets it. The user
// downloads the fifteen files of another folder, chooses the twelfth and the
// fourteenth task and rests the pointer on "Delete"; eleven finish, the
// eleventh reads the list again. The two stay chosen, the button under the
// pointer still says "Delete", and a click there asks about the chosen tasks
// and deletes those two alone.
void TestQueueRoads::choiceAndItsButtonOutliveTheReload()
{
    WindowUser& u = user();
    QVERIFY(holdEveryDownload());
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(files().backToTheRoot(QStringLiteral("All"), QStringLiteral("Keep")));
    QVERIFY(downloadAllOf(QStringLiteral("Keep"), keptName(kFiles - 1), kFiles));
    const QStringList order = runOrder();
    QCOMPARE(order.size(), kFiles);
    const QStringList chosen = sorted({order.at(11), order.at(13)});
    QVERIFY(check(chosen.at(0)));
    QVERIFY(check(chosen.at(1)));

    const QPoint pointer = restOn(QStringLiteral("ts_delete"));
    QVERIFY(!pointer.isNull());
    shot("pointer_on_delete");

    for (int i = 0; i < 11; ++i)
        QVERIFY2(letOneFinish(chosen, QStringLiteral("Keep")), qPrintable(QString::number(i)));
    QTRY_VERIFY2_WITH_TIMEOUT(sorted(queueNames()) == sorted(order.mid(11)), qPrintable(queueNames().join(' ')), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(chosenRows("TS_QueueCell"), chosen, kWait);
    shot("after_the_reload");
    // What is under the pointer now is still "Delete".
    QCOMPARE(buttonAt(pointer), QStringLiteral("ts_delete"));

    QTest::mouseClick(u.window, Qt::LeftButton, Qt::NoModifier, pointer);
    QObject* alert = m_client->find("sg_alert");
    QVERIFY(alert);
    QTRY_VERIFY_WITH_TIMEOUT(alert->property("isShow").toBool(), kWait);
    QCOMPARE(alert->property("massage").toString(),
             QStringLiteral("Are you sure you want to delete 2 selected download tasks?"));
    QVERIFY(u.click(alert->property("okButton").value<QQuickItem*>()));
    QTRY_VERIFY_WITH_TIMEOUT(!alert->property("isShow").toBool(), kWait);
    QTRY_VERIFY2_WITH_TIMEOUT(sorted(queueNames()) == sorted({order.at(12), order.at(14)}),
                              qPrintable(queueNames().join(' ')), kWait);
    QCOMPARE(sorted(runOrder()), sorted({order.at(12), order.at(14)}));
    shot("two_deleted");
}

// The one task chosen finishes with the pointer resting on "Delete": the
// button stays "Delete", and its click says nothing is chosen, asking
// nothing.
void TestQueueRoads::buttonKeepsItsMeaningWhenTheChoiceFinishes()
{
    WindowUser& u = user();
    const QStringList left = runOrder();
    QCOMPARE(left.size(), 2);
    QVERIFY(check(left.at(0)));
    const QPoint pointer = restOn(QStringLiteral("ts_delete"));
    QVERIFY(!pointer.isNull());

    QVERIFY(letOneFinish({}, QStringLiteral("Keep")));
    QTRY_COMPARE_WITH_TIMEOUT(queueNames(), QStringList{left.at(1)}, kWait);
    QCOMPARE(chosenRows("TS_QueueCell"), QStringList());
    QCOMPARE(buttonAt(pointer), QStringLiteral("ts_delete"));
    m_client->toasts->shown.clear();
    QTest::mouseClick(u.window, Qt::LeftButton, Qt::NoModifier, pointer);
    QTRY_VERIFY_WITH_TIMEOUT(m_client->toasts->shown.join(' ').contains(QStringLiteral("Nothing selected")), kWait);
    QVERIFY(!m_client->find("sg_alert")->property("isShow").toBool());
    QCOMPARE(runOrder(), QStringList{left.at(1)});
    // The pointer leaves the bar: it gives back the buttons of all tasks.
    QTest::mouseMove(u.window, u.centre(queueRow(left.at(1))));
    QTRY_VERIFY_WITH_TIMEOUT(u.named("ts_all_delete") != nullptr, kWait);
    shot("choice_finished_under_the_pointer");
}

// The finished list open, two of its rows chosen: a download that finishes
// meanwhile comes in on top with no refresh, and the two stay chosen through
// that and through Refresh.
void TestQueueRoads::finishedListFollowsFinishesAndKeepsTheChoice()
{
    WindowUser& u = user();
    const QStringList left = runOrder();
    QCOMPARE(left.size(), 1);
    QVERIFY(u.click(u.awaitNamed("ts_tab_finish")));
    const char* cell = "TS_FinishCell";
    QTRY_VERIFY_WITH_TIMEOUT(queueNames(cell).size() >= 3, kWait);
    const QStringList shown = queueNames(cell);
    QVERIFY(!shown.contains(left.at(0)));
    const QStringList chosen = sorted({shown.at(1), shown.at(2)});
    QVERIFY(check(chosen.at(0), cell));
    QVERIFY(check(chosen.at(1), cell));

    QVERIFY(letOneFinish({}, QStringLiteral("Keep")));
    QTRY_VERIFY2_WITH_TIMEOUT(queueNames(cell).value(0) == left.at(0), qPrintable(queueNames(cell).join(' ')), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(chosenRows(cell), chosen, kWait);
    shot("finished_while_open");

    QVERIFY(u.click(u.awaitNamed("ts_refresh")));
    QTRY_VERIFY_WITH_TIMEOUT(!u.busy(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(chosenRows(cell), chosen, kWait);
    QCOMPARE(queueNames(cell).value(0), left.at(0));
    shot("finished_refreshed");

    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    RawDb db(m_data.filePath(QStringLiteral("quorvella.db")));
    QTRY_COMPARE_WITH_TIMEOUT(db.value("SELECT count(1) FROM qv_down_file").toInt(), 0, kWait);
}

bool TestQueueRoads::holdEveryDownload()
{
    DeviceSimFixture::Fault held;
    held.path = QStringLiteral("/netsdk/file");
    held.hold = true;
    held.count = -1;
    return m_sim.scriptFault(held);
}

QStringList TestQueueRoads::rowsInView(const char* cell) const
{
    QStringList out;
    for (const QString& name : queueNames(cell)) {
        QQuickItem* row = queueRow(name, cell);
        if (row && FilePages::inView(row))
            out << name;
    }
    return out;
}

// The finished list scrolled down to its foot: a download that finishes
// comes in on top, and the rows the user reads stay where they are (the list
// is not taken back to its top).
void TestQueueRoads::finishedListStaysWhereItWasScrolled()
{
    WindowUser& u = user();
    QVERIFY(holdEveryDownload());
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(files().backToTheRoot(QStringLiteral("All"), QStringLiteral("Queue")));
    QVERIFY(files().openFolder(QStringLiteral("Queue")) && files().shows(fileName(0)));
    QVERIFY(files().scrollIntoView([&] { return files().row(fileName(0)); }));
    QVERIFY(files().selectRow(fileName(0)));
    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies() >= 1, kWait);

    QVERIFY(openTransfers("ts_tab_finish"));
    const char* cell = "TS_FinishCell";
    QTRY_VERIFY_WITH_TIMEOUT(queueNames(cell).size() >= 3, kWait);
    QQuickItem* bar = u.ofType("TS_StatusBar");
    QVERIFY(bar);
    RawDb db(m_data.filePath(QStringLiteral("quorvella.db")));
    const int finished = db.value("SELECT count(1) FROM qv_finish_file").toInt();
    QTRY_COMPARE_WITH_TIMEOUT(bar->property("loaded").toInt(), finished, kWait);
    QQuickItem* list = FilePages::listOf(queueRow(queueNames(cell).first(), cell));
    QVERIFY(list);
    QVERIFY(QTest::qWaitFor([&] {
        if (list->property("moving").toBool())
            return false;
        if (list->property("atYEnd").toBool())
            return true;
        files().turnWheel(list, true);
        u.drawn();
        return false;
    }, kWait));
    const QStringList before = rowsInView(cell);
    QVERIFY2(before.size() >= 3 && !before.contains(queueNames(cell).first()), qPrintable(before.join(' ')));
    shot("finished_scrolled_down");

    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QTRY_COMPARE_WITH_TIMEOUT(db.value("SELECT count(1) FROM qv_finish_file").toInt(), finished + 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(bar->property("loaded").toInt(), finished + 1, kWait);
    QVERIFY(u.drawn());
    QCOMPARE(rowsInView(cell), before);
    shot("finished_came_in_above");
}

QTEST_MAIN(TestQueueRoads)
#include "tst_queueroads.moc"
