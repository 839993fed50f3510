// The storage roots the folder picker offers per operation and device model,
// against the test device server: disks, Samba shares, USB disks and SD cards
// and public groups, chained one request after another, with the single-disk
// model's built-in disk, the user without upload rights and the failures that
// end or continue the chain; the root first chosen: the group or disk of the
// page the picker opens from; a group the user may only view, which takes no
// files. The names and headings the client gives roots follow a switch of the
// language at once.
#include "listtestkit.h"
#include "recorder.h"

#include "models/tree/treefathermodel.h"
#include "utils/languageswitch.h"
#include "zrresources.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTranslator>

class TestPickerRoots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { QVERIFY(m_kit.reset()); }
    // A test that failed under a hold lets its replies go.
    void cleanup() { m_kit.m_sim.releaseHeldReplies(); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }

    void rootsPerOperation_data();
    void rootsPerOperation();
    void singleDiskFiguresTheRightWayRound();
    void groupMoveOffersTheGivenGroup();
    void failedDiskListEndsTheChain();
    void failedShareListContinues();
    void choosingTheSelectedRootAgainReloadsIt();
    void startsAtTheRootOfThePageShown_data();
    void startsAtTheRootOfThePageShown();
    void twoPickersTakeOnlyTheirOwnAnswers();
    void reopenedWhileTheChainRuns_data();
    void reopenedWhileTheChainRuns();
    void groupsOnlyViewedTakeNothing_data();
    void groupsOnlyViewedTakeNothing();
    void aLateListingKeepsTheRootChosen_data();
    void aLateListingKeepsTheRootChosen();
    void ownNamesFollowTheLanguage_data();
    void ownNamesFollowTheLanguage();

private:
    struct Picker {
        explicit Picker(ZandorilDevice* zr)
            : tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest)
            , chosen(&model, &TreeFatherModel::selectChange)
            , feedback(&model)
        {
            model.setZr(zr);
        }
        TreeFatherModel model;
        QAbstractItemModelTester tester;
        QSignalSpy chosen;
        Feedback feedback;
    };

    // "kind:name" of every root, in list order.
    static QStringList roots(const TreeFatherModel& m)
    {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i) {
            const QModelIndex at = m.index(i);
            out << QStringLiteral("%1:%2")
                       .arg(m.data(at, TreeFatherModel::FileTypeRole).toInt())
                       .arg(m.data(at, TreeFatherModel::FileNameRole).toString());
        }
        return out;
    }
    // Runs the chain of dataType to its end: a root chosen, or an empty state.
    bool load(Picker& p, int dataType)
    {
        p.model.setDataType(dataType);
        p.model.resetData();
        return QTest::qWaitFor([&] { return !p.chosen.isEmpty() || p.feedback.lastState() > 0; }, 20000)
            && m_kit.device()->runningJobs() == 0;
    }
    // Requests of the roots chain the device received.
    int asked()
    {
        int n = 0;
        for (const char* command : {"getDiskListInfo", "getSambDisks", "getOutsideDir", "getPubGroupList"})
            n += m_kit.sent(command).size();
        return n;
    }
    void attachStorage() { QVERIFY(m_kit.mkdir("storage/usb") && m_kit.mkdir("storage/samba")); }
    // The new group's id (0: not made).
    int makeGroup(const QString& name)
    {
        Recorder made(m_kit.device(), &ZandorilDevice::rCreatePubGroup);
        m_kit.device()->createPubGroup(ZR_HANDLE(this), name, m_serial);
        if (!QTest::qWaitFor([&] { return !made.isEmpty(); }, 20000))
            return 0;
        const CreatePubGroupResp resp = made.at(0).at(1).value<CreatePubGroupResp>();
        return resp.code == 1 ? resp.groupId : 0;
    }

    // A new group in which the account has the right given (0 owner, 1
    // editor, 2 view only). Its id (0: not made).
    int groupWithRight(const QString& name, int right)
    {
        const int id = makeGroup(name);
        return id != 0 && m_kit.m_sim.setOwnGroupRight(0, id, right) ? id : 0;
    }

    ListTestKit m_kit;
    QString m_serial;
};

void TestPickerRoots::initTestCase()
{
    zrInitResources();
    QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString()));
    // Answers come on the service's thread: recorded here.
    Recorder disks(m_kit.device(), &ZandorilDevice::rDisklist);
    m_kit.device()->getDisklist(ZR_HANDLE(this));
    QVERIFY(QTest::qWaitFor([&] { return !disks.isEmpty(); }, 20000));
    m_serial = disks.at(0).at(1).value<DiskListResp>().list.value(0).serialNo;
    QVERIFY(!m_serial.isEmpty());
}

void TestPickerRoots::rootsPerOperation_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<bool>("noUpload");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("captions");

    const QStringList all {"0:Disk 1", "3:Samba share", "1:USB disk", "5:Family"};
    const QStringList allCaptions {"Disk File", "Disk File", "Disk File", "Group File"};
    QTest::newRow("upload") << 0 << 0 << false << all << allCaptions;
    QTest::newRow("copy") << 3 << 0 << false << all << allCaptions;
    QTest::newRow("device download: no groups") << 6 << 0 << false << QStringList(all.mid(0, 3)) << QStringList(allCaptions.mid(0, 3));
    QTest::newRow("copy to the device: disks and groups")
        << 5 << 0 << false << QStringList {"0:Disk 1", "5:Family"} << QStringList {"Disk File", "Group File"};
    QTest::newRow("move: disks and groups")
        << 1 << 0 << false << QStringList {"0:Disk 1", "5:Family"} << QStringList {"Disk File", "Group File"};
    QTest::newRow("upload without the right: groups only")
        << 0 << 0 << true << QStringList {"5:Family"} << QStringList {"Group File"};
    QTest::newRow("move without the right: as with it")
        << 1 << 0 << true << QStringList {"0:Disk 1", "5:Family"} << QStringList {"Disk File", "Group File"};
    QTest::newRow("single disk: upload")
        << 0 << 1 << false << QStringList {"0:Hard Disk", "1:USB disk"} << QStringList {"Disk File", "Disk File"};
    QTest::newRow("single disk: device download")
        << 6 << 1 << false << QStringList {"0:Hard Disk", "1:USB disk"} << QStringList {"Disk File", "Disk File"};
    QTest::newRow("single disk: copy to the device")
        << 5 << 1 << false << QStringList {"0:Hard Disk", "5:Family"} << QStringList {"Disk File", "Group File"};
    QTest::newRow("single disk without the right: nothing")
        << 3 << 1 << true << QStringList() << QStringList();
    QTest::newRow("safe box") << 2 << 0 << false << QStringList {"0:SafeBox Disk"} << QStringList {"Disk File"};
}

void TestPickerRoots::rootsPerOperation()
{
    QFETCH(int, dataType);
    QFETCH(int, deviceType);
    QFETCH(bool, noUpload);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, captions);
    attachStorage();
    QVERIFY(makeGroup("Family") > 0);
    m_kit.m_session.m_type = deviceType;
    m_kit.m_session.m_noUpload = noUpload;
    QVERIFY(m_kit.m_sim.clearRequests());

    Picker p(m_kit.device());
    QVERIFY(load(p, dataType));

    QCOMPARE(roots(p.model), expected);
    QStringList shownCaptions;
    for (int i = 0; i < p.model.rowCount(); ++i)
        shownCaptions << p.model.data(p.model.index(i), TreeFatherModel::GroupTextRole).toString();
    QCOMPARE(shownCaptions, captions);
    if (expected.isEmpty()) {
        QCOMPARE(p.feedback.lastState(), 1);
        QCOMPARE(p.feedback.lastStateText(), QStringLiteral("No Disk"));
        QCOMPARE(asked(), 0);
        return;
    }
    // The chain ends choosing the first root, which the dialog loads.
    QCOMPARE(p.chosen.size(), 1);
    const QVariantMap first = p.chosen.first().at(0).toMap();
    QCOMPARE(first.value("name").toString(), expected.first().section(':', 1));
    QCOMPARE(first.value("upPath").toString(), "/" + first.value("name").toString());
    QVERIFY(first.value("isDevice").toBool());
    QCOMPARE(first.value("isSafeBox").toBool(), dataType == 2);
    QVERIFY(p.model.data(p.model.index(0), TreeFatherModel::DataSelectRole).toBool());
    QVERIFY(p.feedback.hidden.size() >= p.feedback.shown.size());
    QVERIFY(p.feedback.lastState() <= 0);
}

// The single-disk model has no disk list: its disk is the device itself, free
// space being capacity less what is used.
void TestPickerRoots::singleDiskFiguresTheRightWayRound()
{
    m_kit.m_session.m_type = 1;
    m_kit.m_session.deviceInfo().capacity = 1000;
    m_kit.m_session.deviceInfo().userdCapacity = 300;
    Picker p(m_kit.device());
    QVERIFY(load(p, 3));
    const QVariantMap disk = p.chosen.first().at(0).toMap();
    QCOMPARE(disk.value("name").toString(), QStringLiteral("Hard Disk"));
    QCOMPARE(disk.value("serialNo").toString(), QString());
    QCOMPARE(disk.value("totalCapacity").toLongLong(), 1000);
    QCOMPARE(disk.value("freeCapacity").toLongLong(), 700);
    QCOMPARE(m_kit.sent("getDiskListInfo").size(), 0);
}

// A group move offers only its own group, asking the device nothing.
void TestPickerRoots::groupMoveOffersTheGivenGroup()
{
    QVERIFY(m_kit.m_sim.clearRequests());
    Picker p(m_kit.device());
    p.model.setGroupInfo({{"gId", 7}, {"gName", "Trips"}, {"diskSerial", m_serial}, {"totalSize", qint64(1) << 40}});
    QCOMPARE(p.model.groupInfo().value("gName").toString(), QStringLiteral("Trips"));
    QCOMPARE(p.model.groupInfo().size(), 10);
    QVERIFY(load(p, 4));
    QCOMPARE(roots(p.model), QStringList {"5:Trips"});
    const QVariantMap group = p.chosen.first().at(0).toMap();
    QCOMPARE(group.value("groupId").toLongLong(), 7);
    QCOMPARE(group.value("diskType").toInt(), 3);
    QCOMPARE(group.value("serialNo").toString(), m_serial);
    QCOMPARE(group.value("freeCapacity").toLongLong(), qint64(1) << 40);
    QCOMPARE(asked(), 0);
}

void TestPickerRoots::failedDiskListEndsTheChain()
{
    attachStorage();
    QVERIFY(m_kit.fail("getDiskListInfo", 500, "disk asleep"));
    Picker p(m_kit.device());
    QVERIFY(load(p, 0));
    QCOMPARE(p.model.rowCount(), 0);
    QCOMPARE(p.feedback.lastState(), 2);
    QCOMPARE(p.feedback.lastStateText(), QStringLiteral("disk asleep"));
    QCOMPARE(m_kit.sent("getSambDisks").size(), 0);
    QVERIFY(p.feedback.hidden.size() >= p.feedback.shown.size());
}

// Shares, outside storage and groups are taken whatever their code: a failed
// one adds nothing and the chain goes on.
void TestPickerRoots::failedShareListContinues()
{
    attachStorage();
    QVERIFY(makeGroup("Family") > 0);
    QVERIFY(m_kit.fail("getSambDisks", 500));
    QVERIFY(m_kit.fail("getOutsideDir", 500));
    Picker p(m_kit.device());
    QVERIFY(load(p, 0));
    QCOMPARE(roots(p.model), (QStringList {"0:Disk 1", "5:Family"}));
    QVERIFY(p.feedback.hidden.size() >= p.feedback.shown.size());
}

void TestPickerRoots::choosingTheSelectedRootAgainReloadsIt()
{
    attachStorage();
    Picker p(m_kit.device());
    QVERIFY(load(p, 0));
    QCOMPARE(p.model.rowCount(), 3);
    QSignalSpy changed(&p.model, &QAbstractItemModel::dataChanged);
    p.model.selectWithIndex(0);
    QCOMPARE(p.chosen.size(), 2);
    QCOMPARE(changed.size(), 0);
    p.model.selectWithIndex(2);
    QCOMPARE(p.chosen.size(), 3);
    QCOMPARE(p.chosen.last().at(0).toMap().value("name").toString(), QStringLiteral("USB disk"));
    QCOMPARE(p.chosen.last().at(0).toMap().value("upPath").toString(), QStringLiteral("/USB disk"));
    QCOMPARE(changed.size(), 2); // the old row and the new one
    QVERIFY(!p.model.data(p.model.index(0), TreeFatherModel::DataSelectRole).toBool());
    p.model.selectWithIndex(3);
    p.model.selectWithIndex(-1);
    QCOMPARE(p.chosen.size(), 3);
    QCOMPARE(p.model.getSelectData().value("name").toString(), QStringLiteral("USB disk"));
}

// Opened from a page, the picker first chooses that page's group (by its id,
// wherever in the folder it is) or disk; a group it does not offer, or no
// page, leaves it at its first root. It chooses once, at the chain's end.
void TestPickerRoots::startsAtTheRootOfThePageShown_data()
{
    QTest::addColumn<QString>("shownGroup"); // the group of the page, by name; empty: a disk or none
    QTest::addColumn<qint64>("shownFid");
    QTest::addColumn<bool>("shownDisk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a group's root") << "Trips" << qint64(0) << false << "Trips";
    QTest::newRow("a group's folder") << "Family" << qint64(42) << false << "Family";
    QTest::newRow("a group not offered") << "Gone" << qint64(0) << false << "Disk 1";
    QTest::newRow("a disk's root") << "" << qint64(0) << true << "Disk 1";
    QTest::newRow("no page") << "" << qint64(0) << false << "Disk 1";
}

void TestPickerRoots::startsAtTheRootOfThePageShown()
{
    QFETCH(QString, shownGroup);
    QFETCH(qint64, shownFid);
    QFETCH(bool, shownDisk);
    QFETCH(QString, expected);
    const QHash<QString, int> ids {{"Family", makeGroup("Family")}, {"Trips", makeGroup("Trips")}, {"Gone", 999999}};
    QVERIFY(ids.value("Family") > 0 && ids.value("Trips") > 0);
    QVariantMap shown;
    if (!shownGroup.isEmpty())
        shown = {{"fid", shownFid}, {"diskType", 3}, {"groupId", ids.value(shownGroup)}, {"serialNo", m_serial},
                 {"name", shownGroup}};
    else if (shownDisk)
        shown = {{"fid", shownFid}, {"diskType", 0}, {"serialNo", m_serial}, {"name", ""}};

    Picker p(m_kit.device());
    p.model.setDataType(0);
    p.model.resetData(shown);
    QVERIFY(QTest::qWaitFor([&] { return !p.chosen.isEmpty(); }, 20000));
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 0, 20000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(p.chosen.size(), 1);
    QCOMPARE(p.chosen.first().at(0).toMap().value("name").toString(), expected);
    QCOMPARE(p.model.getSelectData().value("name").toString(), expected);
    // Opened again from no page: its first root.
    p.model.resetData();
    QVERIFY(QTest::qWaitFor([&] { return p.chosen.size() == 2; }, 20000));
    QCOMPARE(p.chosen.last().at(0).toMap().value("name").toString(), QStringLiteral("Disk 1"));
}

// Answers travel by handle: two pickers on one service each list their own
// roots once.
void TestPickerRoots::twoPickersTakeOnlyTheirOwnAnswers()
{
    attachStorage();
    Picker a(m_kit.device());
    Picker b(m_kit.device());
    b.model.setDataType(1);
    b.model.resetData();
    QVERIFY(load(a, 0));
    QVERIFY(QTest::qWaitFor([&] { return !b.chosen.isEmpty(); }, 20000));
    QCOMPARE(roots(a.model), (QStringList {"0:Disk 1", "3:Samba share", "1:USB disk"}));
    QCOMPARE(roots(b.model), QStringList {"0:Disk 1"});
}

// The dialog opened again (for the same or another operation) while the
// previous opening's chain is still under way: only the new chain's roots.
void TestPickerRoots::reopenedWhileTheChainRuns_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the same upload") << 0 << 0 << QStringList {"0:Disk 1", "3:Samba share", "1:USB disk", "5:Family"};
    QTest::newRow("an upload, then a move in the safe box") << 0 << 2 << QStringList {"0:SafeBox Disk"};
}

void TestPickerRoots::reopenedWhileTheChainRuns()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, expected);
    attachStorage();
    QVERIFY(makeGroup("Family") > 0);
    DeviceSimFixture::Fault held;
    held.command = QStringLiteral("getDiskListInfo");
    held.holdName = QStringLiteral("first chain");
    QVERIFY(m_kit.m_sim.scriptFault(held));

    Picker p(m_kit.device());
    p.model.setDataType(first);
    p.model.resetData();
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("first chain"), 1, 20000);
    p.model.setDataType(second);
    p.model.resetData();
    QVERIFY(QTest::qWaitFor([&] { return !p.chosen.isEmpty(); }, 20000));
    QCOMPARE(roots(p.model), expected);

    QVERIFY(m_kit.m_sim.releaseHeldReplies("first chain"));
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 0, 20000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(roots(p.model), expected);
}

// A public group the user may only view takes nothing, whatever the
// operation: neither its root nor a folder in it; one the user owns or edits
// does, and a group the picker did not list takes nothing (nothing vouches
// for the user's right in it). Any other root is left to the device.
void TestPickerRoots::groupsOnlyViewedTakeNothing_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("right");
    QTest::newRow("upload, owner") << 0 << 0;
    QTest::newRow("upload, editor") << 0 << 1;
    QTest::newRow("upload, view only") << 0 << 2;
    QTest::newRow("move, view only") << 1 << 2;
    QTest::newRow("copy, view only") << 3 << 2;
    QTest::newRow("copy, editor") << 3 << 1;
    QTest::newRow("copy to the device, view only") << 5 << 2;
    QTest::newRow("group move, view only") << 4 << 2;
    QTest::newRow("group move, editor") << 4 << 1;
}

void TestPickerRoots::groupsOnlyViewedTakeNothing()
{
    QFETCH(int, dataType);
    QFETCH(int, right);
    const QString name = QStringLiteral("Right %1 for %2").arg(right).arg(dataType);
    const int id = groupWithRight(name, right);
    QVERIFY(id > 0);
    Picker p(m_kit.device());
    // A group move offers the group of the page, with the right it read.
    p.model.setGroupInfo({{"gId", id}, {"gName", name}, {"diskSerial", m_serial}, {"memberAuthority", right}});
    QVERIFY(load(p, dataType));

    int row = -1;
    for (int i = 0; i < p.model.rowCount(); ++i) {
        if (p.model.data(p.model.index(i), TreeFatherModel::FileNameRole).toString() == name)
            row = i;
    }
    QVERIFY2(row >= 0, qPrintable(roots(p.model).join(", ")));
    p.model.selectWithIndex(row);
    const QVariantMap group = p.model.getSelectData();
    const QVariantMap folder{{"fid", 42}, {"name", "Album"}, {"diskType", 3}, {"groupId", id}, {"type", 5}};
    QCOMPARE(p.model.mayAddTo(group), right < 2);
    QCOMPARE(p.model.mayAddTo(folder), right < 2);
    QVERIFY(!p.model.mayAddTo({{"fid", 42}, {"diskType", 3}, {"groupId", 999999}}));
    QVERIFY(!p.model.mayAddTo({{"fid", 0}, {"diskType", 3}, {"groupId", 0}}));
    if (dataType != 4) {
        p.model.selectWithIndex(0);
        QCOMPARE(p.model.getSelectData().value("diskType").toInt(), 0);
        QVERIFY(p.model.mayAddTo(p.model.getSelectData()));
    }
}

// The user chooses a root while the chain's last listing is still on its
// way: the listing adds its roots and leaves the choice (and the folder tree
// it loaded) alone; OK goes where the user pointed.
void TestPickerRoots::aLateListingKeepsTheRootChosen_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QString>("late"); // the last listing's command, held
    QTest::addColumn<bool>("fromGroup"); // opened from the group's page
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<QStringList>("expected");
    const QStringList all {"0:Disk 1", "3:Samba share", "1:USB disk", "5:Family"};
    QTest::newRow("upload: a USB disk before the groups")
        << 0 << 0 << "getPubGroupList" << false << "USB disk" << all;
    QTest::newRow("upload from the group's page: the first disk before the groups")
        << 0 << 0 << "getPubGroupList" << true << "Disk 1" << all;
    QTest::newRow("move: the first disk again before the groups")
        << 1 << 0 << "getPubGroupList" << false << "Disk 1" << QStringList {"0:Disk 1", "5:Family"};
    QTest::newRow("single disk: its disk before the outside storage")
        << 0 << 1 << "getOutsideDir" << false << "Hard Disk" << QStringList {"0:Hard Disk", "1:USB disk"};
}

void TestPickerRoots::aLateListingKeepsTheRootChosen()
{
    QFETCH(int, dataType);
    QFETCH(int, deviceType);
    QFETCH(QString, late);
    QFETCH(bool, fromGroup);
    QFETCH(QString, clicked);
    QFETCH(QStringList, expected);
    attachStorage();
    const int family = makeGroup("Family");
    QVERIFY(family > 0);
    m_kit.m_session.m_type = deviceType;
    DeviceSimFixture::Fault held;
    held.command = late;
    held.holdName = QStringLiteral("late listing");
    QVERIFY(m_kit.m_sim.scriptFault(held));

    Picker p(m_kit.device());
    p.model.setDataType(dataType);
    QVariantMap shown;
    if (fromGroup)
        shown = {{"fid", 0}, {"diskType", 3}, {"groupId", family}, {"serialNo", m_serial}, {"name", "Family"}};
    p.model.resetData(shown);
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.m_sim.heldReplies("late listing"), 1, 20000);
    QCoreApplication::sendPostedEvents();
    const int row = roots(p.model).indexOf(QRegularExpression(".:" + QRegularExpression::escape(clicked)));
    QVERIFY2(row >= 0, qPrintable(roots(p.model).join(", ")));
    p.model.selectWithIndex(row);
    const int choices = p.chosen.size();

    QVERIFY(m_kit.m_sim.releaseHeldReplies("late listing"));
    QTRY_COMPARE_WITH_TIMEOUT(p.model.rowCount(), expected.size(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m_kit.device()->runningJobs(), 0, 20000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(roots(p.model), expected);
    QCOMPARE(p.model.getSelectData().value("name").toString(), clicked);
    QCOMPARE(p.model.selectedRow(), row);
    QCOMPARE(p.chosen.size(), choices);
    QCOMPARE(p.chosen.last().at(0).toMap().value("name").toString(), clicked);
    for (int i = 0; i < p.model.rowCount(); ++i)
        QCOMPARE(p.model.data(p.model.index(i), TreeFatherModel::DataSelectRole).toBool(), i == row);
}

// The picker shown in English, the language switched to Chinese: the roots
// the client names itself and every heading read Chinese at once; a name the
// device gave stays. Then back to English.
void TestPickerRoots::ownNamesFollowTheLanguage_data()
{
    QTest::addColumn<int>("dataType");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("chinese");
    const QString disk = QStringLiteral("\u78c1\u76d8");
    const QString group = QStringLiteral("\u516c\u5171\u7fa4\u7ec4");
    QTest::newRow("safe box") << 2 << 0 << QStringList{"SafeBox Disk", "Disk File"}
                              << QStringList{QStringLiteral("\u4fdd\u9669\u7bb1"), disk};
    QTest::newRow("single disk") << 5 << 1 << QStringList{"Hard Disk", "Disk File", "Family", "Group File"}
                                 << QStringList{QStringLiteral("\u786c\u76d8"), disk, "Family", group};
    QTest::newRow("a device's disks") << 5 << 0 << QStringList{"Disk 1", "Disk File", "Family", "Group File"}
                                      << QStringList{"Disk 1", disk, "Family", group};
}

void TestPickerRoots::ownNamesFollowTheLanguage()
{
    QFETCH(int, dataType);
    QFETCH(int, deviceType);
    QFETCH(QStringList, english);
    QFETCH(QStringList, chinese);
    if (english.size() > 2)
        QVERIFY(makeGroup("Family") > 0);
    m_kit.m_session.m_type = deviceType;
    m_kit.m_session.m_noUpload = false;
    Picker p(m_kit.device());
    QVERIFY(load(p, dataType));
    const auto shown = [&p] {
        QStringList out;
        for (int i = 0; i < p.model.rowCount(); ++i) {
            out << p.model.data(p.model.index(i), TreeFatherModel::FileNameRole).toString()
                << p.model.data(p.model.index(i), TreeFatherModel::GroupTextRole).toString();
        }
        return out;
    };
    QCOMPARE(shown(), english);

    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/zandoril_ui_zh_CN")));
    QCoreApplication::installTranslator(&catalogue);
    QSignalSpy changed(&p.model, &QAbstractItemModel::dataChanged);
    LanguageSwitch::announce();
    QCOMPARE(shown(), chinese);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), p.model.rowCount() - 1);
    QCoreApplication::removeTranslator(&catalogue);
    LanguageSwitch::announce();
    QCOMPARE(shown(), english);
}

QTEST_MAIN(TestPickerRoots)
#include "tst_pickerroots.moc"
