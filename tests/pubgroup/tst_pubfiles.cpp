// The files of a public group against the test device server: a folder paged
// by offset and its sub-folders, search inside a folder, new folders (never a
// blank name), renames that keep the extension, deletes, moves that stop at
// the device's first refusal, copies, downloads that reach the queue and the
// disk, the drop target, and the refusals a browse-only member meets.

#include "listprobe.h"
#include "pubgroupkit.h"
#include "recorder.h"
#include "transferenv.h"

#include "manager/qvdownloadmanager.h"
#include "models/pubgroup/pubfilelistmodel.h"
#include "types/zrfolderinfo.h"
#include "zrresources.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTranslator>

using namespace pubgroupkit;

namespace {

using Files = ListProbe<PubFileListModel>;

} // namespace

// Tests build a group with group() and hand its map to a PubFileListModel, in most cases inside
// the Files probe, which loads the pages and records the toasts. Results are then checked on up to
// three sides: the rows and counts of the model, the requests the server logged, and what exists
// on the device. Operations are asynchronous, so a spy on sg_cancelLading or toastOf() has to be
// in place before the call whose end it waits for.
class TestPubFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }

    void browsesFoldersAndPages();
    void searchesTheOpenFolder();
    void newFolderOnTopBlankRefused();
    void renameKeepsTheExtension_data();
    void renameKeepsTheExtension();
    void deleteRemovesTheNamedRows_data();
    void deleteRemovesTheNamedRows();
    void moveStopsAtTheSecondFile();
    void copyStartsOnTheDevice();
    void downloadGoesThroughTheQueue();
    void browseOnlyMemberIsRefused();
    void dropTargetIsTheOpenFolder();

private:
    // A group of the signed-in account (or, with right 1, of Lin with the
    // account as an editor) holding the given files; its map.
    QVariantMap group(const QStringList& files, int right = 0);
    void setup(Files& files, const QVariantMap& groupMap, const QVariantMap& folder = QVariantMap());
    // The path of a group's entry as the kit's exists() and id() take it, starting at the group's
    // folder on the device.
    QString rel(const QVariantMap& groupMap, const QString& path) const
    {
        return folderOf(groupMap.value("gId").toInt()) + "/" + path;
    }

    std::unique_ptr<TransferEnv> m_env;
    ListTestKit m_kit;
};

void TestPubFiles::initTestCase()
{
    m_env.reset(new TransferEnv());
    QVERIFY(m_env->isValid());
    QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString()));
}

// Each test, and each data row of a test, starts from a reset device, so groups named "Work" do
// not pile up.
void TestPubFiles::init()
{
    QVERIFY(m_kit.reset());
}

// An empty map stands for any step that failed, which is why callers check isEmpty() before they
// use it. The files are created in the order given, so a folder is listed ahead of what goes into
// it.
QVariantMap TestPubFiles::group(const QStringList& files, int right)
{
    const int gId = createGroup(m_kit, "Work");
    if (gId == 0)
        return QVariantMap();
    for (const QString& f : files) {
        const QString rel = folderOf(gId) + "/" + f;
        // A trailing slash asks for a folder. A file's content is its own path inside the group,
        // "Trip/day2.txt" for example, which lets the download test tell files apart by their
        // bytes.
        if (f.endsWith('/') ? !m_kit.mkdir(rel) : !m_kit.write(rel, f.toUtf8()))
            return QVariantMap();
        // pin() gets the path without the slash, so "Trip/" is cut to "Trip".
        if (!pin(m_kit, f.endsWith('/') ? rel.chopped(1) : rel))
            return QVariantMap();
    }
    // Lin has to be added before the group is handed over. The value of right is not sent to the
    // device here: beyond choosing this step it only goes into the map below.
    if (right > 0 && !(addMembers(m_kit, gId, 1, {kLin}) && handOver(m_kit, gId, kLin)))
        return QVariantMap();
    // The map is put together here rather than read from a group list, so these tests do not
    // depend on the group list model.
    PubGroup g;
    g.gId = gId;
    g.gName = "Work";
    g.diskSerial = "DISK-1";
    g.memberAuthority = right;
    return g.toJsonValue();
}

void TestPubFiles::setup(Files& files, const QVariantMap& groupMap, const QVariantMap& folder)
{
    files.model.setThumb(nullptr);
    files.model.setGroupInfo(groupMap);
    if (!folder.isEmpty())
        files.model.setMy(folder);
}

void TestPubFiles::browsesFoldersAndPages()
{
    QStringList names;
    // Zero-padded names, f00.txt to f60.txt: 61 files, one more than a page holds.
    for (int i = 0; i < 61; ++i)
        names << QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
    // The top level has 61 files and Trip, so 62 rows; plan.md lies inside Trip and must not be
    // counted.
    const QVariantMap g = group(names + QStringList{"Trip/", "Trip/plan.md"});
    QVERIFY(!g.isEmpty());
    // Drops the requests made while the group was built, so that the offsets collected below come
    // from this model alone.
    QVERIFY(m_kit.m_sim.clearRequests());
    // The lambda gives the model its group, which must be known before loadAll() asks for the
    // first page.
    Files files(m_kit, [&](PubFileListModel& m) { m.setGroupInfo(g); });
    QVERIFY(files.loadAll());
    QCOMPARE(files.model.rowCount(), 62);
    QCOMPARE(files.model.fileNum(), qint64(62));
    QList<int> offsets;
    for (const QJsonValue& r : m_kit.sent("getPubFileList")) {
        const QJsonObject body = bodyOf(r);
        offsets << body.value("offset").toInt();
        QCOMPARE(body.value("groupId").toInt(), g.value("gId").toInt());
        QCOMPARE(body.value("condition").toInt(), 3);
    }
    // With 60 rows a page, the request at offset 0 brings 60 rows and the one at 60 the last two.
    // A third request would mean that the model did not notice the end.
    QCOMPARE(offsets, (QList<int>{0, 60}));
    const int trip = files.rowOf("Trip");
    QVERIFY(trip >= 0);
    // A folder shows dashes in place of a size.
    QCOMPARE(files.model.data(files.model.index(trip), BaseListModel::FileSizeRole).toString(), QStringLiteral("--"));
    QCOMPARE(files.model.data(files.model.index(trip), BaseListModel::FileIconRole).toInt(), int(Common::MT_Folder));

    QSignalSpy opened(&files.model, &PubFileBaseModel::openFolder);
    files.model.openFileItem(trip);
    // Checked without waiting: the signal has to be emitted inside openFileItem().
    QCOMPARE(opened.size(), 1);
    const QVariantMap folder = opened.last().at(0).toMap();
    QCOMPARE(folder.value("name").toString(), QStringLiteral("Trip"));
    // A second model opens the folder as a page would: the same group, plus the map that
    // openFolder carried.
    Files inner(m_kit, [&](PubFileListModel& m) {
        m.setGroupInfo(g);
        m.setMy(folder);
    });
    QVERIFY(inner.loadAll());
    QCOMPARE(inner.names(), QStringList{"plan.md"});
    // A file opened in a sub-folder carries its path inside the group.
    QSignalSpy openedInner(&inner.model, &PubFileBaseModel::openFolder);
    // openFolder is emitted for a file too; upPath then names the folder the file lies in.
    inner.model.openFileItem(0);
    QCOMPARE(openedInner.last().at(0).toMap().value("upPath").toString(), QStringLiteral("/Trip"));
}

void TestPubFiles::searchesTheOpenFolder()
{
    const QVariantMap g = group({"report.pdf", "notes.txt", "old report.txt"});
    QVERIFY(!g.isEmpty());
    Files files(m_kit, [&](PubFileListModel& m) {
        m.setGroupInfo(g);
        m.setKeyword("report");
    });
    QVERIFY(files.loadAll());
    // Sorted because the order of the hits is not what this test is about. "old report.txt" shows
    // that the keyword also matches inside a name.
    QStringList found = files.names();
    found.sort();
    QCOMPARE(found, (QStringList{"old report.txt", "report.pdf"}));
    // The keyword goes out with the list request, so the device does the search and not a filter
    // over loaded rows.
    QCOMPARE(m_kit.lastBody("getPubFileList").value("keyValue").toString(), QStringLiteral("report"));
}

void TestPubFiles::newFolderOnTopBlankRefused()
{
    const QVariantMap g = group({"a.txt", "b.txt"});
    QVERIFY(!g.isEmpty());
    Files files(m_kit, [&](PubFileListModel& m) { m.setGroupInfo(g); });
    QVERIFY(files.loadAll());
    files.model.newFolder("");
    files.model.newFolder("   ");
    QCOMPARE(m_kit.sent("createPubDir").size(), 0);
    // Created after the blank names were tried, so that only the end of the real creation can
    // satisfy the wait.
    QSignalSpy ended(&files.model, &BaseModel::sg_cancelLading);
    files.model.newFolder("Zebra");
    QVERIFY(ended.wait(20000));
    // By name Zebra would come after a.txt and b.txt; first place shows that the new folder is put
    // on top.
    QCOMPARE(files.names().first(), QStringLiteral("Zebra"));
    // The total and the loaded count both go from 2 to 3 and so stay equal.
    QCOMPARE(files.model.fileNum(), qint64(3));
    QCOMPARE(files.model.loadFileNum(), qint64(3));
    QVERIFY(m_kit.exists(rel(g, "Zebra")));
    // The new row must carry the group's id like the rows that came with a page.
    QCOMPARE(files.model.rows().first().groupId, qint64(g.value("gId").toInt()));
}

// Only what follows the last dot is kept: "report.final.pdf" renamed to "summary" is sent as
// "summary.pdf". A dot at the very start begins no extension, and a folder has none, so in the
// other two rows the typed name is sent unchanged.
void TestPubFiles::renameKeepsTheExtension_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("last extension kept") << "report.final.pdf" << "summary" << "summary.pdf";
    QTest::newRow("leading dot only") << ".profile" << "x" << "x";
    QTest::newRow("folder with a dot") << "a.b/" << "c" << "c";
}

void TestPubFiles::renameKeepsTheExtension()
{
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    const QVariantMap g = group({entry});
    QVERIFY(!g.isEmpty());
    Files files(m_kit, [&](PubFileListModel& m) { m.setGroupInfo(g); });
    QVERIFY(files.loadAll());
    QCOMPARE(files.model.rowCount(), 1);
    // The slash only tells group() to make a folder; the list shows "a.b".
    QString shown = entry;
    shown.remove('/');
    files.model.fileRename(typed);
    QCOMPARE(m_kit.sent("modifyPubDirOrFile").size(), 0); // nothing selected
    QCOMPARE(files.model.editableName(files.model.selectionSnapshot()), QString());
    files.selectOnly(0);
    // The edit field is offered the name without the part that fileRename() puts back:
    // "report.final" for the pdf, the whole name for the other two.
    QCOMPARE(files.model.editableName(files.model.selectionSnapshot()),
             entry == "report.final.pdf" ? QStringLiteral("report.final") : shown);
    QSignalSpy ended(&files.model, &BaseModel::sg_cancelLading);
    files.model.fileRename(typed);
    QVERIFY(ended.wait(20000));
    QCOMPARE(m_kit.lastBody("modifyPubDirOrFile").value("newFileName").toString(), sent);
    QCOMPARE(files.names(), QStringList{sent});
    // After the rename nothing is selected, so another fileRename() would need a new choice first.
    QCOMPARE(files.model.selectNum(), qint64(0));
    QVERIFY(m_kit.exists(rel(g, sent)));
}

// A delete the device does whole says so as a folder's does, in the
// language of the window.
void TestPubFiles::deleteRemovesTheNamedRows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("done");
    QTest::newRow("English") << "en" << "Done.";
    QTest::newRow("Chinese") << "zh_CN" << QStringLiteral("操作成功。");
}

void TestPubFiles::deleteRemovesTheNamedRows()
{
    QFETCH(QString, language);
    QFETCH(QString, done);
    // Registers the resources; the catalogue is loaded from a resource path, so this has to come
    // first.
    zrInitResources();
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/zandoril_ui_") + language));
    QCoreApplication::installTranslator(&catalogue);
    // A failing QCOMPARE returns from the function at once. The guard removes the translator on
    // that path too, so later tests do not run in this row's language.
    const auto removeCatalogue = qScopeGuard([&] { QCoreApplication::removeTranslator(&catalogue); });
    // Checks the catalogue on its own first, so that a wrong text at the end points to the toast
    // and not to the translation.
    QCOMPARE(QCoreApplication::translate("FileListModel", "Operation Successfully."), done);
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("d%1.txt").arg(i);
    const QVariantMap g = group(names);
    QVERIFY(!g.isEmpty());
    Files files(m_kit, [&](PubFileListModel& m) { m.setGroupInfo(g); });
    QVERIFY(files.loadAll());
    QCOMPARE(files.model.rowCount(), 10);
    // Rows count from zero: third is the name at row 3 and seventh the one at row 7.
    const QString third = files.names().at(3);
    const QString seventh = files.names().at(7);
    files.model.singleSelect(3);
    files.model.multiSelect(7);
    // With -1, get() reads the selection instead of a given row; here it gives the entry at row 3.
    QCOMPARE(files.model.get(-1).value("name").toString(), third);
    QSignalSpy removed(&files.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&files.model, &QAbstractItemModel::modelReset);
    QSignalSpy ended(&files.model, &BaseModel::sg_cancelLading);
    files.model.fileDelete();
    QVERIFY(ended.wait(20000));
    // Two separate removals, the higher row first. Taking row 3 out first would move the other
    // entry from 7 to 6, and the second removal would hit its neighbour.
    QCOMPARE(removed.size(), 2);
    QCOMPARE(removed.at(0).at(1).toInt(), 7);
    QCOMPARE(removed.at(1).at(1).toInt(), 3);
    // Ten files less two. The total must drop with the rows.
    QCOMPARE(files.model.fileNum(), qint64(8));
    QCOMPARE(reset.size(), 0); // all rows still shown: no reload
    QVERIFY(!m_kit.exists(rel(g, third)));
    QVERIFY(!m_kit.exists(rel(g, seventh)));
    QCOMPARE(files.feedback.lastText(), done);
    QCOMPARE(files.feedback.lastLevel(), int(ToastSuccess));
}

void TestPubFiles::moveStopsAtTheSecondFile()
{
    // Box already holds an m2.txt, so the device has to refuse that one move.
    const QVariantMap g = group({"m1.txt", "m2.txt", "m3.txt", "Box/", "Box/m2.txt"});
    QVERIFY(!g.isEmpty());
    Files files(m_kit, [&](PubFileListModel& m) { m.setGroupInfo(g); });
    QVERIFY(files.loadAll());
    // m1, m2, m3 and Box; the copy inside Box is not on this level.
    QCOMPARE(files.model.rowCount(), 4);
    const int box = files.rowOf("Box");
    // The files go out in the order the list shows them, newest or oldest
    // first; m2.txt, which Box already holds, is second either way.
    QStringList shown;
    for (const ZrFileInfo& r : files.model.rows()) {
        if (r.name.startsWith(QLatin1Char('m')))
            shown << r.name;
    }
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(1), QStringLiteral("m2.txt"));
    for (const QString& n : shown)
        files.model.multiSelect(files.rowOf(n));
    // Only files are chosen, so no folder ids are reported and Box is not among the things to move
    // into itself.
    QCOMPARE(files.model.getSelectFolderIds(), QVariantList());
    // The id is read before the move, because row numbers change as files leave the list.
    const qint64 target = files.model.rows().at(box).id;
    files.feedback.clear();
    QVERIFY(files.toastOf([&] { files.model.fileMove(target, QString()); }));
    // The device refused the second (a file of that name is already there).
    QCOMPARE(files.feedback.lastLevel(), int(ToastError));
    // One request goes out per file: the first succeeds, the second is refused, and the third must
    // not be sent at all.
    QCOMPARE(m_kit.sent("moviePubDirOrFile").size(), 2);
    QVERIFY(files.rowOf(shown.at(0)) < 0);
    QVERIFY(files.rowOf("m2.txt") >= 0);
    QVERIFY(files.rowOf(shown.at(2)) >= 0);
    // What was not moved stays chosen.
    QCOMPARE(files.model.selectNum(), qint64(2));
    // The selection is compared by id, since the files left behind may stand at other rows after
    // the reload.
    QVERIFY(files.model.selectedItems().values().contains(files.model.rows().at(files.rowOf("m2.txt")).id));
    QVERIFY(files.model.selectedItems().values().contains(files.model.rows().at(files.rowOf(shown.at(2))).id));
    // The list read again after the refusal: m2.txt, the last one and Box.
    QCOMPARE(files.model.fileNum(), qint64(3));
    QVERIFY(m_kit.exists(rel(g, "Box/" + shown.at(0))));
    QVERIFY(m_kit.exists(rel(g, shown.at(2))));
}

void TestPubFiles::copyStartsOnTheDevice()
{
    const QVariantMap g = group({"c.txt"});
    QVERIFY(!g.isEmpty());
    // The target lies outside the group's folder, so the copy leaves the group.
    QVERIFY(m_kit.mkdir("Copies"));
    Files files(m_kit, [&](PubFileListModel& m) { m.setGroupInfo(g); });
    QVERIFY(files.loadAll());
    files.selectOnly(0);
    // The target is described by folder id, name and disk serial; the serial is the one group()
    // puts into the group's map.
    ZrFolderInfo target;
    target.fid = m_kit.id("Copies");
    target.name = "Copies";
    target.serialNo = "DISK-1";
    QVERIFY(files.toastOf([&] { files.model.fileCopyTo(target.toJsonValue()); }));
    // The toast reports a copy under way, not a finished one, so the test does not look for the
    // file in Copies.
    QCOMPARE(files.feedback.lastText(), QStringLiteral("Copying file"));
    QCOMPARE(files.model.selectNum(), qint64(0));
    // A copy leaves the source row in place, unlike a move.
    QCOMPARE(files.model.rowCount(), 1);
}

void TestPubFiles::downloadGoesThroughTheQueue()
{
    const QVariantMap g = group({"Trip/", "Trip/day1.txt", "Trip/day2.txt", "loose.txt"});
    QVERIFY(!g.isEmpty());
    // Built by hand because this test needs a device tied to a download queue. Locals are
    // destroyed in reverse order, so the model goes before the device it points to, and the device
    // before the queue.
    QVDownloadManager queue(nullptr);
    queue.init(&m_kit.m_session);
    ZandorilDevice device;
    device.setWakeupWaitMs(0);
    QVERIFY(device.init(&m_kit.m_session, &queue));
    PubFileListModel model;
    Feedback feedback(&model);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setGroupInfo(g);
    model.setZr(&device);
    model.fetchMore(QModelIndex());
    // Called right after the first page was asked for: nothing is selected yet, so the user gets a
    // message instead of a download.
    model.fileDownload(m_env->downloads());
    QCOMPARE(feedback.lastText(), QStringLiteral("not selected item."));
    // Trip and loose.txt; the two files inside Trip are not listed here.
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 2, 20000);
    model.allSelect();
    // The answer comes on the service's thread: recorded here.
    Recorder answered(&device, &ZandorilDevice::rAddDownFiles);
    model.fileDownload(m_env->downloads());
    QVERIFY(QTest::qWaitFor([&] { return !answered.isEmpty(); }, 20000));
    QCOMPARE(feedback.lastToast(), -1);
    // Once the files are handed over, the selection is gone.
    QCOMPARE(model.selectNum(), qint64(0));
    queue.start();
    // The content equals the path group() wrote into the file. That day2.txt arrives under Trip
    // shows that a chosen folder is fetched with its files and keeps its place on disk.
    QTRY_COMPARE_WITH_TIMEOUT(TransferEnv::readFile(m_env->downloads() + "/Trip/day2.txt"), QByteArray("Trip/day2.txt"),
                              60000);
    QTRY_COMPARE_WITH_TIMEOUT(TransferEnv::readFile(m_env->downloads() + "/loose.txt"), QByteArray("loose.txt"), 60000);
    // Stops the tasks while the queue, the device and the session are all still alive.
    queue.stopAllTask();
}

void TestPubFiles::browseOnlyMemberIsRefused()
{
    // Right 1 makes Lin the owner and leaves the account an editor, so there is a right to lower.
    const QVariantMap g = group({"keep.txt"}, 1);
    QVERIFY(!g.isEmpty());
    // The group's owner (Lin) lowers the account to browse only; the client
    // still sends what a stale right allows, and the device refuses it.
    QVariantMap browse = g;
    browse["memberAuthority"] = 2;
    Files files(m_kit, [&](PubFileListModel& m) { m.setGroupInfo(browse); });
    QVERIFY(!files.model.isAuth());
    QVERIFY(files.loadAll());
    // The device is told only after the list has loaded. The map already said 2, so from here the
    // model and the device agree.
    QVERIFY(m_kit.m_sim.control("pubgroup/right", {{"deviceId", m_kit.m_sim.deviceId(0)},
                                                   {"gId", g.value("gId").toInt()},
                                                   {"accessId", m_kit.m_sim.accessId()},
                                                   {"right", 2}})
                .value("code").toInt() == 1);
    files.selectOnly(0);
    QVERIFY(files.toastOf([&] { files.model.fileRename("taken"); }));
    QCOMPARE(files.feedback.lastLevel(), int(ToastError));
    // The row may not take the new name ahead of the answer: after the refusal both the list and
    // the disk still have keep.txt.
    QCOMPARE(files.names(), QStringList{"keep.txt"});
    QVERIFY(m_kit.exists(rel(g, "keep.txt")));
}

// No device is set on these models: the target is worked out from the maps given to setGroupInfo()
// and setMy() alone.
void TestPubFiles::dropTargetIsTheOpenFolder()
{
    const QVariantMap g = group({"Sub/"});
    QVERIFY(!g.isEmpty());
    PubFileListModel root;
    root.setGroupInfo(g);
    QVariantMap target = root.parentModel();
    // Folder id 0 stands for the group's top level, where no sub-folder is open.
    QCOMPARE(target.value("fid").toLongLong(), qint64(0));
    QCOMPARE(target.value("name").toString(), QStringLiteral("Work"));
    QCOMPARE(target.value("type").toInt(), 5);
    QCOMPARE(target.value("diskType").toInt(), 3);
    QCOMPARE(target.value("groupId").toInt(), g.value("gId").toInt());
    QCOMPARE(target.value("upPath").toString(), QStringLiteral("/Work"));
    PubFileListModel sub;
    QSignalSpy changed(&sub, &PubFileBaseModel::parentChange);
    sub.setGroupInfo(g);
    // The id is passed as text and must come back from parentModel() as the same number.
    sub.setMy(QVariantMap{{"id", QString::number(m_kit.id(rel(g, "Sub")))}, {"name", "Sub"}, {"upPath", ""}});
    // One signal from setGroupInfo() and one from setMy(); the spy was connected before both.
    QCOMPARE(changed.size(), 2);
    target = sub.parentModel();
    QCOMPARE(target.value("fid").toLongLong(), m_kit.id(rel(g, "Sub")));
    // The group's name, the empty upPath and the folder's own name join to "/Work/Sub".
    QCOMPARE(target.value("upPath").toString(), QStringLiteral("/Work/Sub"));
}

QTEST_MAIN(TestPubFiles)
#include "tst_pubfiles.moc"
