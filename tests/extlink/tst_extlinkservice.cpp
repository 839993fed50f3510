// The link service against the test device server: links made on the owner's
// device, asked about at the cloud, opened with their code, browsed, stored,
// reported and downloaded from, through the client's own application object.
#include "linkworld.h"

#include "../db/dbtestutil.h"
#include "manager/downloadfailure.h"
#include "manager/networkshare.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvtransfertask.h"
#include "protocols/delexternallinkresp.h"
#include "protocols/getexternallinklistresp.h"
#include "storages/dbhelp.h"
#include "storages/extlinkcodes.h"
#include "utils/secretmask.h"

#include <QtCore/QDirIterator>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace {

QStringList g_log;
// Past the test server's MD5 bound.
constexpr int kLargeLinkFile = 17 * 1024 * 1024 + 5;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_log << message;
    if (g_previous && type != QtDebugMsg)
        g_previous(type, context, message);
}

QStringList namesOf(const QList<ZrFileInfo>& files)
{
    QStringList names;
    for (const ZrFileInfo& f : files)
        names << f.name;
    return names;
}

} // namespace

class TstExtlinkService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // The services' jobs and threads log: they end before the test logger
    // closes.
    void cleanupTestCase() { m_w.end(); }
    void ownLinksCreateListDelete();
    void openWithWrongThenRightCode();
    void browseTopAndFolders();
    void pagesOfALargeFolder();
    // Before the tests that leave the device's session offline: each row
    // makes a link of its own.
    void droppedListingSaysTheNetworkFailed_data();
    void droppedListingSaysTheNetworkFailed();
    // Before the token tests: this one makes a link of its own.
    void shortAnswerThroughALinkFails();
    void unreachableLinkAnswersOnce_data();
    void unreachableLinkAnswersOnce();
    void expiredTokenReopensOnce();
    void sleepingDeviceWakesFiveTimes();
    void cloudDownAnswersNetworkError();
    void linkTable();
    void report_data();
    void report();
    void downloadIntoTheQueue();
    void codesStayOutOfFiles();
    void storedCodesMoveOutAtStart();
    void secretsStayOutOfLogs();

private:
    GetExterLinkResListResp listing(const NetworkShare& share, qint64 folderId = 0, int offset = 0);
    Extlinks tablePage();

    LinkWorld m_w;
    Extlink m_link;     // "Holiday": folder "trip" and file "notes.txt", code k7Q2
    Extlink m_secret;   // "Secret": "notes.txt", code Zq9W
};

void TstExtlinkService::initTestCase()
{
    QVERIFY2(m_w.start(), qPrintable(m_w.sim.errorString()));
    QVERIFY(m_w.sim.writeDeviceFile(0, "trip/beach.jpg", QByteArray(3000, 'b')));
    QVERIFY(m_w.sim.writeDeviceFile(0, "trip/day2/map.pdf", "map"));
    QVERIFY(m_w.sim.writeDeviceFile(0, "notes.txt", "hello from the device"));
    m_link = m_w.createLink("Holiday", "k7Q2", {"trip", "notes.txt"});
    QVERIFY(!m_link.shareId.isEmpty());
    m_secret = m_w.createLink("Secret", "Zq9W", {"notes.txt"});
    QVERIFY(!m_secret.shareId.isEmpty());
}

void TstExtlinkService::init()
{
    QVERIFY(m_w.sim.clearFaults());
    QVERIFY(m_w.sim.clearRequests());
}

GetExterLinkResListResp TstExtlinkService::listing(const NetworkShare& share, qint64 folderId, int offset)
{
    QueuedSpy spy(m_w.links(), "rGetExterLinkResList");
    if (folderId == 0)
        m_w.links()->getExterLinkResList(m_w.handle(), share, offset, 60, false, 3, share.shareId());
    else
        m_w.links()->getLinkDirPath(m_w.handle(), share, offset, 60, false, 3, folderId);
    if (!spy.wait(LinkWorld::kWaitMs))
        return GetExterLinkResListResp(-99, "no answer");
    QTest::qWait(50);
    spy.settle();
    if (spy.size() != 1)
        return GetExterLinkResListResp(-98, "more than one answer");
    return spy.first().at(1).value<GetExterLinkResListResp>();
}

Extlinks TstExtlinkService::tablePage()
{
    QueuedSpy spy(m_w.links(), "rGetExtlinkList");
    m_w.links()->getExtlinkList(m_w.handle(), 0, 60, false, 0, 0);
    return spy.wait(LinkWorld::kWaitMs) ? spy.first().at(1).value<Extlinks>() : Extlinks();
}

void TstExtlinkService::ownLinksCreateListDelete()
{
    QCOMPARE(m_link.title, QString("Holiday"));
    QCOMPARE(m_link.code, QString("k7Q2"));
    QVERIFY(m_link.url.contains("shareId=" + m_link.shareId));
    QVERIFY2(m_link.fileId > (qint64(1) << 32), "link ids are 64-bit");
    // Resources go out in the order given: a file (1), then a folder (2).
    const Extlink second = m_w.createLink("Only notes", "", {"notes.txt", "trip"});
    const QJsonObject body
        = QJsonDocument::fromJson(m_w.sim.requests("createExternalLink").first().toObject()["body"].toString().toUtf8())
              .object();
    QCOMPARE(body["resouces"].toArray().at(0).toObject()["resType"].toInt(), 1);
    QCOMPARE(body["resouces"].toArray().at(1).toObject()["resType"].toInt(), 2);
    QCOMPARE(qint64(body["resouces"].toArray().at(1).toObject()["resId"].toDouble()), m_w.sim.fileId(0, "trip"));

    QueuedSpy list(m_w.device.get(), "rGetExtlinkList");
    m_w.device->getExtlinkList(m_w.handle(), 0, 60, false, 0, 0);
    QVERIFY(list.wait(LinkWorld::kWaitMs));
    const QList<Extlink> links = list.first().at(1).value<GetExternalLinkListResp>().list;
    QCOMPARE(links.size(), 3);
    QCOMPARE(links.at(0).shareId, second.shareId);   // newest first
    QCOMPARE(links.at(2).code, QString("k7Q2"));

    QueuedSpy del(m_w.device.get(), "rDelExternalLink");
    m_w.device->delExternalLink(m_w.handle(), {second.fileId});
    QVERIFY(del.wait(LinkWorld::kWaitMs));
    QVERIFY(del.first().at(1).value<DelExternalLinkResp>().Success());
    // A deleted link no longer opens.
    QCOMPARE(listing(NetworkShare::extlink(second.shareId, "")).code, ZandorilExtlink::kLinkInvalid);

    m_w.device->delExternalLink(m_w.handle(), {second.fileId});
    QVERIFY(del.wait(LinkWorld::kWaitMs));
    QVERIFY(del.last().at(1).value<DelExternalLinkResp>().Failed());
}

void TstExtlinkService::openWithWrongThenRightCode()
{
    QueuedSpy info(m_w.links(), "rDeviceShareGetInfo");
    m_w.links()->deviceShareGetInfo(m_w.handle(), m_link.shareId, m_link.url);
    QVERIFY(info.wait(LinkWorld::kWaitMs));
    const auto got = info.first().at(1).value<DeviceShareGetInfoResp>();
    QVERIFY(got.Success());
    QCOMPARE(got.title, QString("Holiday"));
    QCOMPARE(got.extractedCode, true);
    QCOMPARE(info.first().at(2).toString(), m_link.url);

    QueuedSpy token(m_w.links(), "rDeviceShareGetToken");
    m_w.links()->deviceShareGetToken(m_w.handle(), m_link.shareId, "zzzz");
    QVERIFY(token.wait(LinkWorld::kWaitMs));
    QVERIFY(token.first().at(1).value<DeviceShareGetTokenResp>().Failed());
    QCOMPARE(token.first().at(2).toString(), QString("zzzz"));

    m_w.links()->deviceShareGetToken(m_w.handle(), m_link.shareId, "k7Q2");
    QVERIFY(token.wait(LinkWorld::kWaitMs));
    const auto right = token.last().at(1).value<DeviceShareGetTokenResp>();
    QVERIFY(right.Success());
    QCOMPARE(right.shareId, m_link.shareId);
    QVERIFY(!right.deviceToken.isEmpty());
    // The code and the token are known to the log by their values.
    for (const QString& value : {QStringLiteral("k7Q2"), right.deviceToken})
        QCOMPARE(SecretMask::line("a " + value + " b"), QStringLiteral("a *** b"));
}

void TstExtlinkService::browseTopAndFolders()
{
    const NetworkShare share = NetworkShare::extlink(m_link.shareId, "k7Q2");
    const GetExterLinkResListResp top = listing(share);
    QCOMPARE(top.code, 1);
    QCOMPARE(namesOf(top.list), (QStringList{"trip", "notes.txt"}));
    // Later requests for these entries go through the same link.
    QCOMPARE(top.list.at(1).mode, 1);
    QCOMPARE(top.list.at(1).shareId, m_link.shareId);
    QCOMPARE(top.list.at(1).extractedCode, QString("k7Q2"));

    const qint64 trip = top.list.at(0).id;
    QVERIFY2(trip > (qint64(1) << 32), "folder ids are 64-bit and travel whole");
    const GetExterLinkResListResp inTrip = listing(share, trip);
    QCOMPARE(inTrip.code, 1);
    // A folder of a link lists as the device lists a folder: folders first.
    QCOMPARE(namesOf(inTrip.list), (QStringList{"day2", "beach.jpg"}));
    const GetExterLinkResListResp inDay2 = listing(share, inTrip.list.at(0).id);
    QCOMPARE(namesOf(inDay2.list), QStringList{"map.pdf"});
}

void TstExtlinkService::pagesOfALargeFolder()
{
    for (int i = 0; i < 61; ++i)
        QVERIFY(m_w.sim.writeDeviceFile(0, QString("big/f%1.txt").arg(i, 2, 10, QChar('0')), "x"));
    const Extlink big = m_w.createLink("Big", "", {"big"});
    const NetworkShare share = NetworkShare::extlink(big.shareId, "");
    const qint64 folder = listing(share).list.value(0).id;
    QCOMPARE(listing(share, folder, 0).list.size(), 60);
    QCOMPARE(listing(share, folder, 60).list.size(), 1);
    QCOMPARE(listing(share, folder, 59).list.size(), 60);
    QVector<int> pages;
    for (const QJsonValue& r : m_w.sim.requests("getLinkDirPath"))
        pages << QJsonDocument::fromJson(r.toObject()["body"].toString().toUtf8()).object()["pageNo"].toInt();
    QCOMPARE(pages, (QVector<int>{1, 2, 1}));
}

void TstExtlinkService::unreachableLinkAnswersOnce_data()
{
    QTest::addColumn<QString>("shareId");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("said");
    const int dead = ZandorilExtlink::kLinkInvalid;
    const QString gone = QStringLiteral("extlink not existed or invalid");
    // Only the service's answers that the link is gone make it dead; any other
    // refusal keeps the service's code and words.
    QTest::newRow("unknown link") << "zs-none" << "" << false << dead << gone;
    QTest::newRow("expired link, folder") << "expired" << "" << true << dead << gone;
    QTest::newRow("wrong code, top level") << "locked" << "nope" << false << 2202 << "Wrong extraction code";
    QTest::newRow("wrong code, folder") << "locked" << "nope" << true << 2202 << "Wrong extraction code";
    QTest::newRow("service busy") << "busy" << "" << false << 5030 << "Service busy, try again later";
    QTest::newRow("service refusing without words")
        << "mute" << "" << false << 5031
        << "Open Extlink failed: the service could not carry out this request (code 5031).";
}

void TstExtlinkService::unreachableLinkAnswersOnce()
{
    QFETCH(QString, shareId);
    QFETCH(QString, code);
    QFETCH(bool, folder);
    QFETCH(int, answer);
    QFETCH(QString, said);
    // A link of its own for each row: an instance once opened keeps its code.
    QString id = shareId;
    if (shareId == QLatin1String("locked")) {
        id = m_w.createLink("Locked", "k7Q2", {"notes.txt"}).shareId;
    } else if (shareId == QLatin1String("expired")) {
        id = m_w.createLink("Gone", "", {"notes.txt"}).shareId;
        QCOMPARE(m_w.sim.control("sharelink/expire", {{"shareId", id}}).value("code").toInt(), 1);
    } else if (shareId == QLatin1String("busy") || shareId == QLatin1String("mute")) {
        id = m_w.createLink("Refused", "", {"notes.txt"}).shareId;
        DeviceSimFixture::Fault refuse = DeviceSimFixture::Fault::replyCode(
            QString(), answer, 1, shareId == QLatin1String("busy") ? said : QString());
        refuse.path = QStringLiteral("/api/v2/netsdk/extlink/open");
        QVERIFY(m_w.sim.scriptFault(refuse));
    }
    const GetExterLinkResListResp resp = listing(NetworkShare::extlink(id, code), folder ? 42 : 0);
    QCOMPARE(resp.code, answer);
    QCOMPARE(QString::fromStdString(resp.message), said);
}

void TstExtlinkService::expiredTokenReopensOnce()
{
    const NetworkShare share = NetworkShare::extlink(m_link.shareId, "k7Q2");
    QCOMPARE(listing(share).code, 1);
    QVERIFY(m_w.sim.clearRequests());
    QVERIFY(m_w.sim.expireTokens(0));
    // The old token is refused once; a fresh instance answers.
    QCOMPARE(listing(share).code, 1);
    QCOMPARE(m_w.sim.requests(QString(), "/api/v2/netsdk/extlink/open").size(), 1);
    QCOMPARE(m_w.sim.requests("getExterLinkResList").size(), 2);

    // A token refused again and again ends as an unreachable link, after one renewal.
    QVERIFY(m_w.sim.clearRequests());
    QVERIFY(m_w.sim.scriptFault(DeviceSimFixture::Fault::replyCode("getExterLinkResList", 20403, -1)));
    QCOMPARE(listing(share).code, ZandorilExtlink::kLinkInvalid);
    QCOMPARE(m_w.sim.requests("getExterLinkResList").size(), 2);
}

void TstExtlinkService::sleepingDeviceWakesFiveTimes()
{
    const NetworkShare share = NetworkShare::extlink(m_link.shareId, "k7Q2");
    QVERIFY(m_w.sim.scriptFault(DeviceSimFixture::Fault::replyCode("getExterLinkResList", 2150, 6, "asleep")));
    QueuedSpy wake(m_w.sdk.get(), "sg_wakupNotify");
    const GetExterLinkResListResp resp = listing(share);
    QCOMPARE(resp.code, 2150);
    QCOMPARE(QString::fromStdString(resp.message), QString("asleep"));
    QCOMPARE(m_w.sim.requests("getExterLinkResList").size(), 6);
    QTRY_COMPARE(wake.size(), 10);
    QCOMPARE(wake.first().at(0).toBool(), true);
    QCOMPARE(wake.last().at(0).toBool(), false);
}

void TstExtlinkService::cloudDownAnswersNetworkError()
{
    DeviceSimFixture::Fault drop;
    drop.command = "deviceShareGetInfo";
    drop.drop = true;
    drop.count = -1;
    QVERIFY(m_w.sim.scriptFault(drop));
    QueuedSpy info(m_w.links(), "rDeviceShareGetInfo");
    m_w.links()->deviceShareGetInfo(m_w.handle(), m_link.shareId, m_link.url);
    QVERIFY(info.wait(60000));
    const auto resp = info.first().at(1).value<DeviceShareGetInfoResp>();
    QCOMPARE(resp.code, -1);
    QCOMPARE(QString::fromStdString(resp.message), QString("Network Error"));
}

// A listing the network cut (the device's answer, or the link's opening at the
// cloud, dropped) says the network failed: the link is not called dead.
void TstExtlinkService::droppedListingSaysTheNetworkFailed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opened");   // the link's instance is open before
    QTest::addColumn<bool>("folder");
    QTest::newRow("top level") << "getExterLinkResList" << "" << true << false;
    QTest::newRow("folder") << "getLinkDirPath" << "" << true << true;
    QTest::newRow("opening, top level") << "" << "/api/v2/netsdk/extlink/open" << false << false;
    QTest::newRow("opening, folder") << "" << "/api/v2/netsdk/extlink/open" << false << true;
}

void TstExtlinkService::droppedListingSaysTheNetworkFailed()
{
    QFETCH(QString, command);
    QFETCH(QString, path);
    QFETCH(bool, opened);
    QFETCH(bool, folder);
    // A link of its own, so that whether its instance is open is this row's.
    const Extlink link = m_w.createLink(QStringLiteral("Cut ") + QTest::currentDataTag(), "c5Rt", {"trip"});
    QVERIFY(!link.shareId.isEmpty());
    const NetworkShare share = NetworkShare::extlink(link.shareId, "c5Rt");
    if (opened)
        QCOMPARE(listing(share).code, 1);
    DeviceSimFixture::Fault drop;
    drop.command = command;
    drop.path = path;
    drop.drop = true;
    drop.count = -1; // the library may resend once on a dropped keep-alive connection
    QVERIFY(m_w.sim.scriptFault(drop));
    const GetExterLinkResListResp resp = listing(share, folder ? m_w.sim.fileId(0, "trip") : 0);
    QVERIFY(m_w.sim.clearFaults());
    QCOMPARE(resp.code, -1);
    QCOMPARE(QString::fromStdString(resp.message), QString("Network Error"));
    // Once the network is back, the same link lists.
    QCOMPARE(listing(share).code, 1);
}

void TstExtlinkService::linkTable()
{
    // Received links as the cloud describes them: no row id yet.
    Extlink a;
    a.shareId = m_link.shareId;
    a.title = m_link.title;
    a.url = m_link.url;
    a.code = m_link.code;
    a.deviceToken = "secret-token";
    a.dcsCookie = "secret-cookie";
    m_w.links()->addExtlink(m_w.handle(), a);
    Extlink b = a;
    b.shareId = "second";
    b.url = m_link.url + "&x=1";
    m_w.links()->addExtlink(m_w.handle(), b);
    Extlinks page = tablePage();
    QCOMPARE(page.list.size(), 2);
    QCOMPARE(page.list.at(0).shareId, QString("second"));   // newest first
    QCOMPARE(page.count, 60);
    // Tokens and cookies are fetched again on reopening, never stored.
    QVERIFY(page.list.at(1).deviceToken.isEmpty());
    QVERIFY(page.list.at(1).dcsCookie.isEmpty());
    QCOMPARE(page.list.at(1).code, QString("k7Q2"));

    // The exact address only.
    QVERIFY(m_w.links()->existExtlink(m_link.url));
    QVERIFY(!m_w.links()->existExtlink(m_link.url + "/"));

    Extlink changed = a;
    changed.code = "n3w1";
    QueuedSpy failed(m_w.links(), "rUpdateExtlink");
    m_w.links()->updateExtlink(m_w.handle(), m_link.url, changed);
    QCOMPARE(tablePage().list.at(1).code, QString("n3w1"));
    QCOMPARE(failed.size(), 0);

    // A link added in this run (no row id yet) is removed by its address and stays removed.
    QueuedSpy removeFailed(m_w.links(), "rRemoveExtlink");
    m_w.links()->removeExtlink(m_w.handle(), b);
    page = tablePage();
    QCOMPARE(page.list.size(), 1);
    m_w.links()->removeExtlink(m_w.handle(), page.list.at(0));
    QCOMPARE(tablePage().list.size(), 0);
    QCOMPARE(removeFailed.size(), 0);
}

void TstExtlinkService::report_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("taken");
    QTest::newRow("mainland mobile") << "13912345678" << 2 << "spam" << true;
    QTest::newRow("other country") << "+4915112345678" << 1 << "spam" << false;
    QTest::newRow("no reason") << "13912345678" << 1 << "" << false;
}

void TstExtlinkService::report()
{
    QFETCH(QString, phone);
    QFETCH(int, type);
    QFETCH(QString, reason);
    QFETCH(bool, taken);
    const int before = m_w.sim.control("sharelink/reports", {{"shareId", m_link.shareId}})["data"].toObject()["reports"].toInt();
    QueuedSpy spy(m_w.links(), "rDeviceShareReport");
    m_w.links()->deviceShareReport(m_w.handle(), m_link.shareId, phone, type, reason);
    QVERIFY(spy.wait(LinkWorld::kWaitMs));
    QCOMPARE(spy.first().at(1).value<DeviceShareReportResp>().Success(), taken);
    const int after = m_w.sim.control("sharelink/reports", {{"shareId", m_link.shareId}})["data"].toObject()["reports"].toInt();
    QCOMPARE(after - before, taken ? 1 : 0);
}

void TstExtlinkService::downloadIntoTheQueue()
{
    const NetworkShare share = NetworkShare::extlink(m_link.shareId, "k7Q2");
    const GetExterLinkResListResp top = listing(share);
    QCOMPARE(top.list.size(), 2);
    QTemporaryDir save;
    QueuedSpy added(m_w.links(), "rAddDownFiles");
    QVERIFY(!m_w.links()->addDownloadFile(m_w.handle(), share, save.path(), {}, 7));
    QVERIFY(m_w.links()->addDownloadFile(m_w.handle(), share, save.path(), {top.list.at(1)}, 7));
    QVERIFY(added.wait(LinkWorld::kWaitMs));
    QCOMPARE(added.first().at(0).value<ZR_HANDLE>(), m_w.handle());
    QCOMPARE(added.first().at(1).toBool(), true);
    const QString saved = save.filePath("notes.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(saved).size() == 21, 30000);
    QFile f(saved);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), m_w.sim.readDeviceFile(0, "notes.txt"));
    // The file came through the link, with its code.
    const QJsonArray gets = m_w.sim.requests(QString(), "/netsdk/file");
    QVERIFY(!gets.isEmpty());
    QVERIFY(gets.last().toObject()["query"].toString().contains("shareId=" + m_link.shareId));
}

// A link's file the device keeps no MD5 for, answered with 200 and its first
// 1000 bytes, Content-Length saying just that: the row fails after its
// retries, saying how much came, and nothing is saved.
void TstExtlinkService::shortAnswerThroughALinkFails()
{
    const int size = kLargeLinkFile;
    QVERIFY(m_w.sim.writeDeviceFile(0, "big.bin", QByteArray(size, 'L')));
    const Extlink link = m_w.createLink("Large", "b1G5", {"big.bin"});
    QVERIFY(!link.shareId.isEmpty());
    const NetworkShare share = NetworkShare::extlink(link.shareId, "b1G5");
    const GetExterLinkResListResp top = listing(share);
    QCOMPARE(top.list.size(), 1);
    DeviceSimFixture::Fault lie;
    lie.path = "/netsdk/file";
    lie.count = -1;
    lie.range = "short200";
    QVERIFY(m_w.sim.scriptFault(lie));
    QVTransferTask::setRetryDelayMs(20);

    QTemporaryDir save;
    QueuedSpy failed(m_w.sdk->downloadManager(), "rDownloadError");
    QVERIFY(m_w.links()->addDownloadFile(m_w.handle(), share, save.path(), {top.list.at(0)}, 7));
    QVERIFY(failed.wait(LinkWorld::kWaitMs));
    QVTransferTask::setRetryDelayMs(0);
    QCOMPARE(failed.first().at(0).value<DownFileInfo>().msg, DownloadFailure::incomplete(1000, size));
    QCOMPARE(m_w.sim.requests(QString(), "/netsdk/file").size(), 7);
    QCOMPARE(QDir(save.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    m_w.sdk->downloadManager()->allDelete();
}

// A link added with its code in the address, browsed and downloaded from: the
// code is in the keychain, and in no file under the client's folders (the
// database and its log included). Without a keychain it is known for this run
// only: a later run has to ask for it.
void TstExtlinkService::codesStayOutOfFiles()
{
    const QString code = m_secret.code;
    Extlink link;
    link.shareId = m_secret.shareId;
    link.title = m_secret.title;
    link.url = m_secret.url + "&code=" + code;
    link.code = code;
    link.extractedCode = true;
    m_w.links()->addExtlink(m_w.handle(), link);
    QCOMPARE(tablePage().list.first().code, code);
    const NetworkShare share = NetworkShare::extlink(m_secret.shareId, code);
    const GetExterLinkResListResp top = listing(share);
    QCOMPARE(top.list.size(), 1);
    QTemporaryDir save;
    QueuedSpy added(m_w.links(), "rAddDownFiles");
    QVERIFY(m_w.links()->addDownloadFile(m_w.handle(), share, save.path(), {top.list.at(0)}, 7));
    QVERIFY(added.wait(LinkWorld::kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(save.filePath("notes.txt")), 30000);

    QString kept;
    QCOMPARE(m_w.keychain.read("extlink/" + m_secret.shareId, kept), CredentialStore::Result::Ok);
    QCOMPARE(kept, code);
    QDirIterator it(m_w.dataDir(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    int scanned = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) {
            // A side file of the download, let go once the file was in place.
            QVERIFY2(!f.exists(), qPrintable(f.fileName()));
            continue;
        }
        QVERIFY2(!f.readAll().contains(code.toUtf8()), qPrintable(f.fileName()));
        ++scanned;
    }
    QVERIFY(scanned > 0);
    QVERIFY(!tablePage().list.first().url.contains(code));

    // No keychain and a new run: the code is not known any more.
    m_w.keychain.setAvailable(false);
    ExtlinkCodes::forgetMemory();
    QCOMPARE(tablePage().list.first().code, QString());
    m_w.keychain.setAvailable(true);
}

// Codes an older version left in the database reach the keychain once the
// link service starts, and the file keeps none.
void TstExtlinkService::storedCodesMoveOutAtStart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("quorvella.db");
    DBHelp db(0, path);
    QVERIFY(db.isInitDB());
    Extlink stored;
    stored.shareId = "sh-older";
    stored.title = "Older";
    stored.url = "https://s/share?shareId=sh-older";
    QVERIFY(db.addExtlink("receiver-0001", "dev-older", stored));
    {
        RawDb raw(path);
        QVERIFY(raw.exec("update qv_extlink_list set code = 'Ol4d'"));
    }
    ZandorilExtlink service;
    QVERIFY(service.init(m_w.sdk.get(), nullptr, &db));
    QTRY_COMPARE(ExtlinkCodes::code("sh-older"), QString("Ol4d"));
    RawDb raw(path);
    QCOMPARE(raw.value("select code from qv_extlink_list").toString(), QString());
}

void TstExtlinkService::secretsStayOutOfLogs()
{
    const Extlink& secret = m_secret;
    g_log.clear();
    g_previous = qInstallMessageHandler(collect);
    QLoggingCategory::setFilterRules("zandoril.*=true");
    QueuedSpy token(m_w.links(), "rDeviceShareGetToken");
    m_w.links()->deviceShareGetToken(m_w.handle(), secret.shareId, "Zq9W");
    const bool answered = token.wait(LinkWorld::kWaitMs);
    const GetExterLinkResListResp top = listing(NetworkShare::extlink(secret.shareId, "Zq9W"));
    qInstallMessageHandler(g_previous);
    QVERIFY(answered);
    QCOMPARE(top.code, 1);
    const QString deviceToken = token.first().at(1).value<DeviceShareGetTokenResp>().deviceToken;
    QVERIFY(!g_log.isEmpty());
    for (const QString& line : qAsConst(g_log)) {
        QVERIFY2(!line.contains("Zq9W"), qPrintable(line));
        QVERIFY2(!line.contains(deviceToken), qPrintable(line));
    }
}

QTEST_MAIN(TstExtlinkService)
#include "tst_extlinkservice.moc"
