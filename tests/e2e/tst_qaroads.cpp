// Roads a tester walked once the day's faults were mended, in the client's
// real main window (qrc:/main.qml with the application object) against the
// test device server with its sample folders, under Xvfb, driven only by the
// mouse (clicks and hovering) and the keyboard. Screenshots go to
// $ZR_TEST_ARTIFACTS (e2e_qa_*.png, e2e_qa_failed_<step>.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QRegularExpression>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {
constexpr int kWait = WindowUser::kWaitMs;
} // namespace

class TestQaRoads : public RoadTest {
    Q_OBJECT
public:
    TestQaRoads()
        : RoadTest(QStringLiteral("e2e_qa_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void signInAndOpenTheDevice();
    void rowTooltipsNameTheirColumns_data();
    void rowTooltipsNameTheirColumns();

private:
    // The lines of the row tooltip shown now ("Name : Holiday", ...), once
    // one about this name shows.
    QStringList tooltipAbout(const QString& name);
};

void TestQaRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestQaRoads::cleanup()
{
    stepEnded();
}

void TestQaRoads::cleanupTestCase()
{
    endRoad();
}

void TestQaRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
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
    const FilePages& p = files();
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
