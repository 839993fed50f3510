// Roads a tester walked once the day's faults were mended, in the client's
// real main window (qrc:/main.qml with the application object) against the
// test device server with its sample folders, under Xvfb, driven only by the
// mouse (clicks and hovering) and the keyboard. Screenshots go to
// $ZR_TEST_ARTIFACTS (e2e_qa_*.png, e2e_qa_failed_<step>.png).
#include "devicesimfixture.h"
#include "walkroads.h"

#include "utils/memorycredentialstore.h"
#include "zrresources.h"

#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

#include <memory>

using namespace walk;

class TestQaRoads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void signInAndOpenTheDevice();
    void rowTooltipsNameTheirColumns_data();
    void rowTooltipsNameTheirColumns();

private:
    WindowUser& user() { return m_client->user; }
    Pages pages() { return Pages(m_client->user); }
    void shot(const QString& name) { user().shot(QStringLiteral("e2e_qa_") + name); }
    // The lines of the row tooltip shown now ("Name : Holiday", ...), once
    // one about this name shows.
    QStringList tooltipAbout(const QString& name);

    QTemporaryDir m_data;
    DeviceSimFixture m_sim;
    MemoryCredentialStore m_store;
    std::unique_ptr<Client> m_client;
};

void TestQaRoads::initTestCase()
{
    zrInitResources();
    QVERIFY(m_data.isValid());
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY2(m_sim.start(options), qPrintable(m_sim.errorString()));
    QVERIFY(prepareClient(m_sim, m_data));
    CredentialStore::setInstance(&m_store);
    m_client.reset(new Client());
    QVERIFY(m_client->start());
}

void TestQaRoads::cleanup()
{
    if (QTest::currentTestFailed()) {
        shot(QStringLiteral("failed_") + QLatin1String(QTest::currentTestFunction()));
        // A dialog left open would take the next step's clicks.
        user().key(Qt::Key_Escape);
    }
}

void TestQaRoads::cleanupTestCase()
{
    m_client.reset();
    CredentialStore::setInstance(nullptr);
}

void TestQaRoads::signInAndOpenTheDevice()
{
    WindowUser& u = user();
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("loginPage"), kWait);
    QVERIFY(u.click(u.awaitNamed("accountTab")));
    QQuickItem* account = u.awaitNamed("accountField");
    QVERIFY(account);
    QVERIFY(u.type(account, m_sim.demoPhone()));
    QVERIFY(u.type(u.named("passwordField"), m_sim.demoPassword()));
    QVERIFY(u.click(u.named("loginButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->page(), QStringLiteral("mainLayout"), kWait);
    // The list redraws its cells as the devices' states arrive: the user finds
    // the cell again.
    QVERIFY(QTest::qWaitFor([&] { return u.doubleClick(u.named("deviceCell")); }, kWait));
    QVERIFY(u.awaitNamed("homePage"));
    QVERIFY(u.await([&] { return pages().row(QStringLiteral("Documents")); }));
    QVERIFY(pages().settled());
}

QStringList TestQaRoads::tooltipAbout(const QString& name)
{
    const QString nameLine = QStringLiteral("Name : ") + name;
    QStringList lines;
    const bool shown = QTest::qWaitFor([&] {
        for (const QString& text : user().texts()) {
            // The tooltip writes rich text, its lines apart by breaks.
            QString plain = text;
            plain.remove(QRegularExpression(QStringLiteral("</?(html|body)>")));
            const QStringList found = plain.split(QStringLiteral("<br />"));
            if (found.contains(nameLine)) {
                lines = found;
                return true;
            }
        }
        return false;
    }, kWait);
    return shown ? lines : QStringList();
}

void TestQaRoads::rowTooltipsNameTheirColumns_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("heading");
    // The label list counts each label's files under "Number"; a label's own
    // page sizes its files under "Size".
    QTest::newRow("label list") << QString() << QStringLiteral("Number");
    QTest::newRow("a label's files") << QStringLiteral("Holiday") << QStringLiteral("Size");
}

// Tag: the mouse rests on a row; its tooltip names the third value as the
// list's column head does, with the value the row shows under that head.
void TestQaRoads::rowTooltipsNameTheirColumns()
{
    QFETCH(QString, label);
    QFETCH(QString, heading);
    WindowUser& u = user();
    Pages p = pages();
    QVERIFY(p.openHomeEntry(QStringLiteral("tag")));
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("Holiday")), kWait);
    if (!label.isEmpty())
        QVERIFY(p.openFolder(label));
    QTRY_VERIFY_WITH_TIMEOUT(!p.rows().isEmpty(), kWait);

    // The column head reads as the data row expects.
    QQuickItem* head = p.column(2);
    QVERIFY(head);
    QCOMPARE(head->property("text").toString(), heading);

    QQuickItem* row = p.rows().first();
    const QString name = row->property("fileName").toString();
    const QString value = row->property("fileSize").toString();
    QVERIFY(u.ready(row));
    // The mouse comes in over the row's name and rests there.
    const QPoint at = row->mapToScene(QPointF(row->width() / 3, row->height() / 2)).toPoint();
    QTest::mouseMove(u.window, at - QPoint(0, int(row->height())));
    QTest::mouseMove(u.window, at);
    const QStringList lines = tooltipAbout(name);
    shot(QStringLiteral("tooltip_") + (label.isEmpty() ? QStringLiteral("labels") : label));
    QVERIFY2(!lines.isEmpty(), qPrintable(u.texts().join(QStringLiteral(" | "))));
    QVERIFY2(lines.contains(heading + QStringLiteral(" : ") + value), qPrintable(lines.join(QStringLiteral(" | "))));

    // Back to the labels for the next row of the table.
    QTest::mouseMove(u.window, QPoint(1, 1));
    if (!label.isEmpty())
        QVERIFY(u.click(u.await([&] { return u.withText(QStringLiteral("Labels")); })) && p.settled());
}

QTEST_MAIN(TestQaRoads)
#include "tst_qaroads.moc"
