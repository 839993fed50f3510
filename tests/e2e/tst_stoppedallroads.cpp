// "Select all" stopped by a page the device refuses, in the client's real
// main window against the test device server, in English and in Chinese, in
// a folder and in the recycle bin: the words say how many items are
// selected, and those rows stay ticked, as the status bar says, once the
// cover has gone and the list has taken in the page its view asks for next.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_stoppedall_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDir>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
constexpr int kFiles = 130; // pages of 60: 60, 60, 10
constexpr int kPage = 60;

QString fileName(int i)
{
    return QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
}

} // namespace

class TestStoppedAllRoads : public RoadTest {
    Q_OBJECT
public:
    TestStoppedAllRoads()
        : RoadTest(QStringLiteral("e2e_stoppedall_"))
    {
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase() { endRoad(); }

    void signIn();
    void stoppedSelectionStaysTicked_data();
    void stoppedSelectionStaysTicked();

private:
    // The status bar's words in the language shown.
    static QString status(const QString& language, int loaded, int selected);
    // The list's page command refused once, with the device's words.
    bool refuseNextPage(const QString& command, const QString& reason);
    // The folder's files deleted into the recycle bin by another client.
    bool binAll(const QString& folder);
    bool openList(const QString& language, const QString& list);
};

void TestStoppedAllRoads::initTestCase()
{
    QVERIFY(startServer());
    for (const char* folder : {"Stopped", "Halted", "Binned"}) {
        // Listed newest first: f129 on top.
        for (int i = 0; i < kFiles; ++i)
            QVERIFY(m_sim.writeDeviceFile(0, QString::fromLatin1(folder) + "/" + fileName(i), "x"));
    }
    QVERIFY(binAll(QStringLiteral("Binned")));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestStoppedAllRoads::cleanup()
{
    m_sim.clearFaults();
    stepEnded();
}

bool TestStoppedAllRoads::binAll(const QString& folder)
{
    QStringList rels;
    for (int i = 0; i < kFiles; ++i)
        rels << folder + "/" + fileName(i);
    return binFiles(rels) && QDir(m_sim.deviceRoot(0) + "/" + folder).entryList(QDir::Files).isEmpty();
}

void TestStoppedAllRoads::signIn()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Stopped")));
}

QString TestStoppedAllRoads::status(const QString& language, int loaded, int selected)
{
    if (language == QLatin1String("zh_CN"))
        return QStringLiteral("共%1项，已加载%2项，已选择%3项").arg(kFiles).arg(loaded).arg(selected);
    return QStringLiteral("Total %1 items, loaded %2, selected %3").arg(kFiles).arg(loaded).arg(selected);
}

bool TestStoppedAllRoads::refuseNextPage(const QString& command, const QString& reason)
{
    return m_sim.scriptFault(DeviceSimFixture::Fault::replyCode(command, 2001, 1, reason));
}

bool TestStoppedAllRoads::openList(const QString& language, const QString& list)
{
    if (language == QLatin1String("zh_CN") && m_client->sdk->property("language").toString() != language
        && !(m_client->switchLanguage("languageChinese", language) && m_client->openDevice(m_sim.deviceSn(0))))
        return false;
    if (list == QLatin1String("recycle"))
        return files().openHomeEntry(list);
    return files().openHomeEntry(QStringLiteral("all")) && files().backToTheRoot(files().rowNames().value(0), list)
        && files().openFolder(list);
}

void TestStoppedAllRoads::stoppedSelectionStaysTicked_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("list");     // a folder, or "recycle"
    QTest::addColumn<QString>("command");  // its page command
    QTest::addColumn<QString>("reason");   // the device's words
    QTest::addColumn<QString>("words");
    QTest::newRow("folder, English") << "en" << "Stopped" << "getDirPath" << "disk asleep"
                                     << "error: Select all stopped: 60 of 130 items are selected. Disk asleep.";
    QTest::newRow("recycle bin, English")
        << "en" << "recycle" << "getRecycleList" << "disk asleep"
        << "error: Select all stopped: 60 of 130 items are selected. Disk asleep.";
    QTest::newRow("folder, Chinese") << "zh_CN" << "Halted" << "getDirPath" << QStringLiteral("磁盘已休眠")
                                     << QStringLiteral("error: 全选已停止：共 130 项，已选中 60 项。磁盘已休眠。");
    QTest::newRow("recycle bin, Chinese") << "zh_CN" << "recycle" << "getRecycleList"
                                          << QStringLiteral("磁盘已休眠")
                                          << QStringLiteral("error: 全选已停止：共 130 项，已选中 60 项。磁盘已休眠。");
}

// The head box while the list shows its first page; the device refuses the
// second. The first page's rows stay ticked once the list has taken in the
// page its view asks for when the cover goes; the status bar agrees.
void TestStoppedAllRoads::stoppedSelectionStaysTicked()
{
    QFETCH(QString, language);
    QFETCH(QString, list);
    QFETCH(QString, command);
    QFETCH(QString, reason);
    QFETCH(QString, words);
    QVERIFY(openList(language, list));
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(language, kPage, 0), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().settled(), kWait);

    QVERIFY(refuseNextPage(command, reason));
    const QString said = m_client->toasts->firstAfter([&] { return user().click(files().headBox()); });
    QCOMPARE(said, words);
    // The view, its cover gone, asks for the page after the rows it shows.
    QTRY_COMPARE_WITH_TIMEOUT(files().status(), status(language, 2 * kPage, kPage), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(files().settled(), kWait);
    QVERIFY(!files().headBoxTicked());
    // Every row in sight shows ticked exactly when it is of the first page.
    const QList<QQuickItem*> rows = files().rows();
    QVERIFY(!rows.isEmpty());
    QStringList wrong;
    for (QQuickItem* row : rows) {
        if (row->property("selected").toBool() != (row->property("itemIndex").toInt() < kPage))
            wrong << row->property("fileName").toString();
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    shot(QStringLiteral("stopped_") + (list == QLatin1String("recycle") ? list : QStringLiteral("folder")) + "_"
         + language);
}

QTEST_MAIN(TestStoppedAllRoads)
#include "tst_stoppedallroads.moc"
