// Roads through the downloads the device runs, in the client's real main
// window (qrc:/main.qml with the application object) against the test device
// server, under Xvfb, driven only by clicks and answered dialogs: a row's
// delete question stays on its task while the task above it finishes and
// leaves the list; the tool bar's Delete stays on the task chosen while the
// list is read again with a task another client added. Under the open
// question the page reads its list as its timer does, shortened to a few
// tenths of a second.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_sd_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kNever = 24 * 3600 * 1000;
constexpr int kOften = 300;

QJsonObject bodyOf(const QJsonValue& request)
{
    return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
}

} // namespace

class TestSmartDownRoads : public RoadTest {
    Q_OBJECT
public:
    TestSmartDownRoads()
        : RoadTest(QStringLiteral("e2e_sd_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDownloads();
    void aRowsDeleteOutlivesTheTaskAbove();
    void deleteOutlivesTheReads();

private:
    // Another client's command to the device; whether it was done.
    bool elsewhere(const char* command, const QJsonObject& body);
    // Another client adds a download of name into Downloads.
    bool addTask(const QString& name);
    // The downIds of the tasks the device lists in progress, by file name.
    QMap<QString, QString> runningIds();
    // How often the page reads its list in progress (its timer, shortened:
    // never while the user points, often under the open question).
    void readEvery(int ms);
    // The names of the running list's rows, top down.
    QStringList rows() const;
    QQuickItem* row(const QString& name) const;
    // The one-task deletes and the deletes the device was sent, as downIds.
    QStringList deletedIds();

    QQuickItem* m_page = nullptr;
    QObject* m_alert = nullptr;
};

void TestSmartDownRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestSmartDownRoads::init()
{
    stepStarted();
}

void TestSmartDownRoads::cleanup()
{
    stepEnded();
}

void TestSmartDownRoads::cleanupTestCase()
{
    endRoad();
}

bool TestSmartDownRoads::elsewhere(const char* command, const QJsonObject& body)
{
    return m_sim.deviceCommand(0, QLatin1String(command), body).value("code").toInt() == 1;
}

bool TestSmartDownRoads::addTask(const QString& name)
{
    return elsewhere("bt_AddTask", {{"resource", QStringLiteral("https://files.example/get/%1?size=4096").arg(name)},
                                    {"diskSerial", "S"},
                                    {"saveDirId", m_sim.fileId(0, QStringLiteral("Downloads"))},
                                    {"isExternal", false}});
}

QMap<QString, QString> TestSmartDownRoads::runningIds()
{
    // Read with every task paused or gone: a read moves a running task on.
    QMap<QString, QString> out;
    const QJsonObject reply = m_sim.deviceCommand(0, QStringLiteral("bt_GetTaskList"), {{"vType", 1}});
    for (const QJsonValue t : reply.value("data").toObject().value("list").toArray())
        out.insert(t.toObject().value("fileName").toString(), t.toObject().value("downId").toString());
    return out;
}

QStringList TestSmartDownRoads::rows() const
{
    QList<QQuickItem*> cells;
    for (QQuickItem* item : m_client->user.shown()) {
        if (WindowUser::isType(item, "TS_QueueCell") && m_page->isAncestorOf(item))
            cells << item;
    }
    std::sort(cells.begin(), cells.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
    QStringList out;
    for (QQuickItem* cell : cells)
        out << cell->property("fileName").toString();
    return out;
}

QQuickItem* TestSmartDownRoads::row(const QString& name) const
{
    return m_client->user.first([&](QQuickItem* i) {
        return WindowUser::isType(i, "TS_QueueCell") && m_page->isAncestorOf(i)
            && i->property("fileName").toString() == name;
    });
}

QStringList TestSmartDownRoads::deletedIds()
{
    QStringList out;
    for (const QJsonValue r : m_sim.requests(QStringLiteral("bt_OperateTask"))) {
        const QJsonObject body = bodyOf(r);
        if (body.value("operate").toInt() == 3)
            out << body.value("downId").toString();
    }
    for (const QJsonValue r : m_sim.requests(QStringLiteral("bt_DeleteTask"))) {
        for (const QJsonValue id : bodyOf(r).value("downId").toArray())
            out << id.toString();
    }
    return out;
}

// Home › BT, a, b and c waiting there, paused.
void TestSmartDownRoads::signInAndOpenTheDownloads()
{
    WindowUser& u = user();
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
    // The sample's own tasks go first.
    QVERIFY(elsewhere("bt_OperateTask", {{"operate", 3}, {"vType", 3}, {"downId", ""}}));
    QVERIFY(elsewhere("bt_OperateTask", {{"operate", 3}, {"vType", 2}, {"downId", ""}}));
    QVERIFY(addTask("a.bin") && addTask("b.bin") && addTask("c.bin"));
    QVERIFY(elsewhere("bt_OperateTask", {{"operate", 1}, {"vType", 2}, {"downId", ""}}));
    QVERIFY(u.click(u.awaitNamed("hpEntry_smartDown")));
    m_page = u.awaitNamed("smartDownPage");
    QVERIFY(m_page);
    readEvery(kNever);
    m_alert = m_client->find("sg_alert");
    QVERIFY(m_alert);
}

void TestSmartDownRoads::readEvery(int ms)
{
    m_page->setProperty("refreshInterval", ms);
}

// The user presses b's delete; while the question is open another client
// starts a, which finishes and leaves the list (b moves up into a's row)
// as the page reads it again. OK deletes b, and only b: c stays, a stays
// finished.
void TestSmartDownRoads::aRowsDeleteOutlivesTheTaskAbove()
{
    WindowUser& u = user();
    const QMap<QString, QString> ids = runningIds();
    QCOMPARE(ids.size(), 3);
    QTRY_VERIFY2_WITH_TIMEOUT(rows() == QStringList({"a.bin", "b.bin", "c.bin"}), qPrintable(rows().join(' ')), kWait);
    QVERIFY(m_sim.clearRequests());

    QQuickItem* b = row("b.bin");
    QVERIFY(u.click(u.first([&](QQuickItem* i) { return i->objectName() == "ts_row_delete" && b->isAncestorOf(i); })));
    QTRY_VERIFY_WITH_TIMEOUT(m_alert->property("isShow").toBool(), kWait);
    readEvery(kOften);
    QVERIFY(elsewhere("bt_OperateTask", {{"operate", 2}, {"vType", 1}, {"downId", ids.value("a.bin")}}));
    QTRY_VERIFY2_WITH_TIMEOUT(rows() == QStringList({"b.bin", "c.bin"}), qPrintable(rows().join(' ')), kWait);
    QVERIFY(m_alert->property("isShow").toBool());
    shot("row_question_after_a_finished");

    QVERIFY(u.click(m_alert->property("okButton").value<QQuickItem*>()));
    QTRY_VERIFY2_WITH_TIMEOUT(rows() == QStringList({"c.bin"}), qPrintable(rows().join(' ')), kWait);
    QCOMPARE(deletedIds(), QStringList{ids.value("b.bin")});
    QVERIFY(m_sim.deviceFileExists(0, QStringLiteral("Downloads/a.bin")));
    readEvery(kNever);
    shot("row_deleted");
}

// e chosen by its check box, the tool bar's Delete asked; while the question
// is open another client adds d, and the list is read again with it (each
// read used to leave nothing chosen). OK deletes e, and only e.
void TestSmartDownRoads::deleteOutlivesTheReads()
{
    WindowUser& u = user();
    // e alone waits, paused (a name the road has not shown yet); the page's
    // Refresh shows it.
    QVERIFY(elsewhere("bt_OperateTask", {{"operate", 3}, {"vType", 3}, {"downId", ""}}));
    QVERIFY(addTask("e.bin"));
    QVERIFY(elsewhere("bt_OperateTask", {{"operate", 1}, {"vType", 2}, {"downId", ""}}));
    QVERIFY(u.click(u.awaitNamed("sdRefresh")));
    QTRY_VERIFY2_WITH_TIMEOUT(rows() == QStringList({"e.bin"}), qPrintable(rows().join(' ')), kWait);
    const QString e = runningIds().value("e.bin");
    QVERIFY(m_sim.clearRequests());
    // A read of the list may make the row anew right then: the click goes to
    // the box of the row as it is when clicked.
    const auto box = [&]() -> QQuickItem* {
        QQuickItem* cell = row("e.bin");
        return cell ? u.first([&](QQuickItem* i) {
            return cell->isAncestorOf(i) && i->property("source").toString().contains(QLatin1String("/checkbox-"));
        })
                    : nullptr;
    };
    QVERIFY(QTest::qWaitFor([&] { return u.click(box()); }, kWait));
    QTRY_VERIFY_WITH_TIMEOUT(row("e.bin") && row("e.bin")->property("selected").toBool(), kWait);
    QVERIFY(u.click(u.awaitNamed("sdDeleteSelect")));
    QTRY_VERIFY_WITH_TIMEOUT(m_alert->property("isShow").toBool(), kWait);
    readEvery(kOften);

    // d waits, paused: it stays listed.
    QVERIFY(addTask("d.bin"));
    QVERIFY(elsewhere("bt_OperateTask", {{"operate", 1}, {"vType", 2}, {"downId", ""}}));
    QTRY_VERIFY2_WITH_TIMEOUT(rows() == QStringList({"e.bin", "d.bin"}), qPrintable(rows().join(' ')), kWait);
    // Read again once more with both: the question is still open.
    QVERIFY(m_sim.clearRequests());
    QTRY_VERIFY_WITH_TIMEOUT(!m_sim.requests(QStringLiteral("bt_GetTaskList")).isEmpty(), kWait);
    QVERIFY(m_alert->property("isShow").toBool());
    shot("question_after_the_reads");

    m_client->toasts->shown.clear();
    QVERIFY(u.click(m_alert->property("okButton").value<QQuickItem*>()));
    QTRY_VERIFY2_WITH_TIMEOUT(rows() == QStringList({"d.bin"}), qPrintable(rows().join(' ')), kWait);
    QCOMPARE(deletedIds(), QStringList{e});
    const QString toasts = m_client->toasts->shown.join(QStringLiteral(" | "));
    QVERIFY2(!toasts.contains(QStringLiteral("Nothing selected")), qPrintable(toasts));
    shot("deleted");
}

QTEST_MAIN(TestSmartDownRoads)
#include "tst_sdroads.moc"
