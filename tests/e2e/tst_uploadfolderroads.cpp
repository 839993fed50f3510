// A folder dropped on a device's folder in the client's real window (qrc:/main.qml
// with the application object) against the test device server, under Xvfb:
// the device makes the folder and its answer is lost (the connection shut for
// 0.3 s). The upload finds the folder it made and ends with the files in it,
// and no second folder beside it. Screenshots go to $ZR_TEST_ARTIFACTS
// (e2e_upfolder_*.png).
#include "roadclient.h"

#include "devicesimfixture.h"

#include <QtCore/QDir>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

namespace {
constexpr int kWait = WindowUser::kWaitMs;
} // namespace

class TestUploadFolderRoads : public RoadTest {
    Q_OBJECT
public:
    TestUploadFolderRoads()
        : RoadTest(QStringLiteral("e2e_upfolder_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { endRoad(); }
    void init() { stepStarted(); }
    void cleanup();

    void signInAndOpenTheDevice();
    void folderWhoseCreateAnswerWasLost();

private:
    QString onDevice(const QString& rel) const { return m_sim.deviceRoot(0) + QLatin1Char('/') + rel; }
};

void TestUploadFolderRoads::initTestCase()
{
    QVERIFY(startServer());
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/readme.txt"), "read me"));
    QVERIFY(pointClient());
    QVERIFY(startClient());
}

void TestUploadFolderRoads::cleanup()
{
    m_sim.clearFaults();
    stepEnded();
}

void TestUploadFolderRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

void TestUploadFolderRoads::folderWhoseCreateAnswerWasLost()
{
    QMap<QString, QByteArray> content;
    for (const char* name : {"a.bin", "b.bin", "inner/c.bin"}) {
        const QString rel = QString::fromLatin1(name);
        content.insert(rel, pattern(40000 + content.size(), char('a' + content.size())));
        QVERIFY(writeLocal(m_local.filePath(QStringLiteral("ula1/") + rel), content.value(rel)));
    }
    QCOMPARE(m_sim.control(QStringLiteral("fault"), {{"command", "createDir"}, {"awayMs", 300}})
                 .value(QStringLiteral("code"))
                 .toInt(),
             1);
    WindowUser& u = user();
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    m_client->toasts->shown.clear();
    QVERIFY(u.drop(u.await([&] { return files().row(QStringLiteral("readme.txt")); }),
                   {QUrl::fromLocalFile(m_local.filePath(QStringLiteral("ula1")))}));

    // "File upload success", as the English catalogue words it.
    const QString success = QStringLiteral("success: The files have been uploaded successfully");
    QTRY_VERIFY_WITH_TIMEOUT(m_client->toasts->shown.contains(success), kWait);
    shot(QStringLiteral("uploaded"));
    QCOMPARE(m_client->toasts->shown.filter(QStringLiteral("error")), QStringList());
    for (auto f = content.cbegin(); f != content.cend(); ++f)
        QCOMPARE(m_sim.readDeviceFile(0, QStringLiteral("Documents/ula1/") + f.key()), f.value());
    QCOMPARE(QDir(onDevice(QStringLiteral("Documents"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("ula1")});
    QCOMPARE(m_sim.requests(QStringLiteral("createDir")).size(), 1);
}

QTEST_MAIN(TestUploadFolderRoads)
#include "tst_uploadfolderroads.moc"
