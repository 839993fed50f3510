// User-share commands of the device file service against the test device
// server's users ("zr-user-0001" the account, "zr-user-0002" Lin,
// "zr-user-0003" Mei): sharing with everybody or chosen users shows in every
// share list, cancelling ends it, the share changes answer with the device's
// code and message, a shared folder's id goes whole above 2^32, and nothing is
// gated while offline.

#include "commandtest.h"

namespace {

const char* const kLin = "zr-user-0002";
const char* const kMei = "zr-user-0003";

} // namespace

class TestUserShare : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(t.start(), qPrintable(t.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { t.end(); }
    void init();

    void sharesShowInEveryList();
    void shareChangesAnswerCodeAndMessage_data();
    void shareChangesAnswerCodeAndMessage();
    void shareTargetsResolveGroupMembers();
    void sharedFolderIdGoesWhole_data();
    void sharedFolderIdGoesWhole();
    void offlineStillSends_data();
    void offlineStillSends();

private:
    bool shareAs(const QString& owner, const QString& rel)
    {
        return t.m_sim.control("usershare/add", {{"deviceId", t.m_sim.deviceId(0)}, {"path", rel}, {"owner", owner}})
                   .value("code")
                   .toInt()
            == 1;
    }
    // code and message of a share change
    QVariantList change(const char* signal, const std::function<void()>& call)
    {
        const QVariantList r = t.resultOf(signal, call);
        return r.size() == 3 ? r.mid(1) : QVariantList();
    }

    CommandTest t;
};

void TestUserShare::init()
{
    QVERIFY(t.reset());
    for (const char* rel : {"photos/sea.jpg", "photos/sand.jpg", "docs/plan.txt", "docs/linmemo.txt"})
        QVERIFY(t.write(rel));
}

void TestUserShare::sharesShowInEveryList()
{
    // Lin shares a file of his; the account shares one with everybody and one with Mei.
    QVERIFY(shareAs(kLin, "/docs/linmemo.txt"));
    QVariantList r = change("rShareFileToAll", [&] { t.device().shareFileToAll(t.handle(), {t.id("photos/sea.jpg")}); });
    QCOMPARE(r, (QVariantList {1, QString()}));
    r = change("rShareFileToUsers", [&] {
        t.device().shareFileToUsers(t.handle(), {t.id("docs/plan.txt")}, {kMei});
    });
    QCOMPARE(r.first().toInt(), 1);
    const QJsonArray toUsers = t.sent("shareFileToUsers");
    QCOMPARE(pathOf(toUsers.first()), QStringLiteral("/user/shareFileToUsers.json"));
    QCOMPARE(bodyOf(toUsers.first()).value("fileType").toInt(), 2);
    QCOMPARE(pathOf(t.sent("shareFileToAll").first()), QStringLiteral("/device/directTransfer.json"));

    // Every share, newest first, each with its owner's name.
    r = t.resultOf("rGetShareFile", [&] { t.device().getShareFile(t.handle(), 1, 5, false); });
    const GetShareFileResp all = r.at(1).value<GetShareFileResp>();
    QCOMPARE(all.code, 1);
    QCOMPARE(namesOf(all.fileList), (QStringList {"plan.txt", "sea.jpg", "linmemo.txt"}));
    QCOMPARE(all.fileList.at(0).publicType, 2); // chosen users
    QCOMPARE(all.fileList.at(1).publicType, 0); // everybody
    QCOMPARE(all.fileList.at(2).userName, QStringLiteral("Lin"));
    QVERIFY(all.fileList.at(0).shareTime > 0);

    // Who shares, and how much.
    r = t.resultOf("rGetShareUserList", [&] { t.device().getShareUserList(t.handle(), 1, 2); });
    const GetShareUserListResp users = r.at(1).value<GetShareUserListResp>();
    QCOMPARE(users.list.size(), 2);
    QCOMPARE(users.list.at(0).markName, QStringLiteral("Owner"));
    QCOMPARE(users.list.at(0).shareNum, 2);
    QCOMPARE(users.list.at(1).accessId, QString(kLin));
    QCOMPARE(users.list.at(1).shareNum, 1);

    // One user's shares; a search over all shares.
    r = t.resultOf("rGetUserShareFile", [&] { t.device().getUserShareFile(t.handle(), 1, 5, false, kLin); });
    QCOMPARE(namesOf(r.at(1).value<GetUserShareFileResp>().list), QStringList {"linmemo.txt"});
    r = t.resultOf("rFindShareFile", [&] { t.device().findShareFile(t.handle(), "PLAN", 1); });
    QCOMPARE(namesOf(r.at(1).value<FindShareFileResp>().list), QStringList {"plan.txt"});

    // Cancelled: gone from the lists.
    r = change("rShareFileToCancel", [&] {
        t.device().shareFileToCancel(t.handle(), {t.id("photos/sea.jpg"), t.id("docs/plan.txt")});
    });
    QCOMPARE(r.first().toInt(), 1);
    r = t.resultOf("rGetShareFile", [&] { t.device().getShareFile(t.handle(), 1, 5, false); });
    QCOMPARE(namesOf(r.at(1).value<GetShareFileResp>().fileList), QStringList {"linmemo.txt"});
}

void TestUserShare::shareChangesAnswerCodeAndMessage_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancel what is not shared") << "cancel" << 1004 << "the file is not shared";
    QTest::newRow("share with a stranger") << "users stranger" << 1004 << "no such user";
    QTest::newRow("share a file that is gone") << "all gone" << 1004 << "file not found";
    // Not a delete: an empty list goes out as null, and the device says no.
    QTest::newRow("share nothing") << "all none" << 1007 << "no files named";
}

void TestUserShare::shareChangesAnswerCodeAndMessage()
{
    QFETCH(QString, change);
    QFETCH(int, code);
    QFETCH(QString, message);
    const qint64 sea = t.id("photos/sea.jpg");
    QVariantList r;
    if (change == "cancel") {
        r = this->change("rShareFileToCancel", [&] { t.device().shareFileToCancel(t.handle(), {sea}); });
    } else if (change == "users stranger") {
        r = this->change("rShareFileToUsers", [&] {
            t.device().shareFileToUsers(t.handle(), {sea}, {QStringLiteral("zr-user-9999")});
        });
    } else {
        QList<qint64> ids;
        if (change == "all gone") {
            QVERIFY(QFile::remove(t.root() + "/photos/sea.jpg"));
            ids << sea;
        }
        r = this->change("rShareFileToAll", [&] { t.device().shareFileToAll(t.handle(), ids); });
        if (ids.isEmpty())
            QVERIFY(bodyOf(t.sent("shareFileToAll").first()).value("fileIds").isNull());
    }
    QCOMPARE(r, (QVariantList {code, message}));
}

void TestUserShare::shareTargetsResolveGroupMembers()
{
    const QVariantList r = t.resultOf("rGetShareUserAndGroupList", [&] { t.device().getShareUserAndGroupList(t.handle()); });
    QCOMPARE(t.sent("getShareUserAndGroupList").first().toObject().value("body").toString(), QStringLiteral("{}"));
    const GetShareUserAndGroupListResp targets = r.at(1).value<GetShareUserAndGroupListResp>();
    QCOMPARE(targets.code, 1);
    QCOMPARE(targets.userList.size(), 2);
    QCOMPARE(targets.groupList.size(), 1);
    QCOMPARE(targets.groupList.first().gName, QStringLiteral("Family"));
    QCOMPARE(targets.groupList.first().members.size(), 2);
    QCOMPARE(targets.groupList.first().members.at(1).markName, QStringLiteral("Mei"));
}

void TestUserShare::sharedFolderIdGoesWhole_data()
{
    QTest::addColumn<bool>("fits");
    QTest::newRow("an id below 2^31") << true;
    QTest::newRow("an id above 2^32") << false;
}

// "fileId" of a shared folder's page is the folder's id, written whole: one
// above 2^32 is neither refused nor cut to the id of another folder.
void TestUserShare::sharedFolderIdGoesWhole()
{
    QFETCH(bool, fits);
    if (fits)
        QVERIFY(t.pin("/photos", 70100));
    const qint64 folder = fits ? t.id("photos") : t.id("docs");
    QCOMPARE(folder <= 0x7fffffffLL, fits);
    QVERIFY(t.m_sim.scriptFault(DeviceSimFixture::Fault::replyCode("getUserShareFilesForDir", 1)));

    const QVariantList r = t.resultOf("rGetUserShareFilesForDir", [&] {
        t.device().getUserShareFilesForDir(t.handle(), 1, 40, folder);
    });

    const QJsonArray sent = t.sent("getUserShareFilesForDir");
    QCOMPARE(answerOf(r.at(1)).code, 1);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(qint64(bodyOf(sent.first()).value("fileId").toDouble()), folder);
}

void TestUserShare::offlineStillSends_data()
{
    QTest::addColumn<QString>("signal");
    QTest::newRow("list") << "rGetShareFile";
    QTest::newRow("share change") << "rShareFileToCancel";
}

// Nothing here is gated: offline, the request goes to the bridge and fails there.
void TestUserShare::offlineStillSends()
{
    QFETCH(QString, signal);
    t.m_session.setOnline(false);
    const QVariantList r = t.resultOf(qPrintable(signal), [&] {
        if (signal == "rGetShareFile")
            t.device().getShareFile(t.handle(), 1, 5, false);
        else
            t.device().shareFileToCancel(t.handle(), {t.id("photos/sea.jpg")});
    });
    if (signal == "rGetShareFile") {
        QCOMPARE(answerOf(r.at(1)).code, -1);
    } else {
        QCOMPARE(r.at(1).toInt(), -1);
        QCOMPARE(r.at(2).toString(), QStringLiteral("Network Error"));
    }
    QCOMPARE(t.m_sim.requests().size(), 0);
}

QTEST_GUILESS_MAIN(TestUserShare)
#include "tst_usershare.moc"
