// Texts that read whole and say what is true, on roads a user takes in the
// client's real main window (qrc:/main.qml with the application object) at
// 1000 px against the test device server, under Xvfb, driven by clicks, keys
// and the pointer, in English and, switched to Chinese in Settings, in Chinese:
// - every text its place may cut (names, titles, states) carries the tool tip
//   that reads it whole, on each page walked: a folder's files, the failed
//   files of a folder download, the failed copies, the user groups and Create
//   Group; where the pointer rests on a cut name, it reads whole;
// - the tray icon's tip speaks the language of the moment;
// - Create Group's header counts as every list does ("1 selected");
// - a user group's Rename shows a group's picture, not the "add" sign;
// - the recycle bin's and a public group's Delete questions say how many;
// - a Samba folder longer than a page says more follow until it is whole.
// Screenshots go to $ZR_TEST_ARTIFACTS (e2e_read_*.png,
// e2e_read_failed_<step>.png).
#include "roadclient.h"

#include "devicesimfixture.h"
#include "manager/qvtransfertask.h"
#include "pagehost.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace {

constexpr int kWait = WindowUser::kWaitMs;
// Names no column shows whole at 1000 px.
const QString kLongFile = QStringLiteral("a report whose name runs on far longer than any column of the list.txt");
const QString kLongGroup = QStringLiteral("Neighbours of the street and their families, with a long name");
const QString kPackFile = QStringLiteral("Pack/holiday pictures of the summer by the sea, all of them together.bin");
const QString kCopied = QStringLiteral("Documents/minutes of the meeting of the garden club, with every appendix.txt");
// A Samba folder of more entries than a page brings.
constexpr int kSambaEntries = 150;
const char kTextElideNone = 3; // Text.ElideNone

// What each language says, word for word.
struct Words {
    const char* trayTip;
    const char* oneSelected;
    const char* binDeleteTwo;
    const char* groupDeleteOne;
    const char* sambaPartial; // %1: the entries loaded so far
    const char* sambaWhole;
};
const Words kEnglish{"Quorvella system tray",
                     "1 selected",
                     "Delete 2 items permanently? They cannot be retrieved.",
                     "Delete 1 item from the group? No member will see it any more.",
                     "Total %1+ items, loaded %1, selected 0",
                     "Total 150 items, loaded 150, selected 0"};
const Words kChinese{"Quorvella 系统托盘",
                     "已选择1项",
                     "确定永久删除选中的 2 项吗？删除后无法找回。",
                     "确定从群组中删除选中的 1 项吗？所有成员都将无法查看。",
                     "共%1+项，已加载%1项，已选择0项",
                     "共150项，已加载150项，已选择0项"};

// A text of the type that carries its own tip while it is cut.
bool tipsItself(const QObject* text)
{
    for (const QMetaObject* type = text->metaObject(); type; type = type->superClass()) {
        const QString name = QString::fromLatin1(type->className());
        if (name == QLatin1String("SKCutText") || name.startsWith(QLatin1String("SKCutText_")))
            return true;
    }
    return false;
}

} // namespace

class TestReadRoads : public RoadTest {
    Q_OBJECT
public:
    TestReadRoads()
        : RoadTest(QStringLiteral("e2e_read_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { stepStarted(); }
    void cleanup();

    void signInAndOpenTheDevice();
    void filesCutNoTextWithoutItsTip();
    void failedFilesReadTheirNamesWhole();
    void failedCopiesReadTheirNamesWhole();
    void groupPagesCutNoTextWithoutItsTip();
    void groupRenameShowsAGroup();
    void trayTipSpeaksTheLanguage();
    void createGroupCountsAsEveryList();
    void binDeleteSaysHowMany();
    void groupDeleteSaysHowMany();
    void sambaTotalSaysMoreFollow();
    void switchToChinese();
    void trayTipSpeaksChinese() { trayTipSpeaksTheLanguage(); }
    void createGroupCountsInChinese() { createGroupCountsAsEveryList(); }
    void binDeleteSaysHowManyInChinese() { binDeleteSaysHowMany(); }
    void groupDeleteSaysHowManyInChinese() { groupDeleteSaysHowMany(); }
    void sambaTotalSaysMoreFollowInChinese() { sambaTotalSaysMoreFollow(); }

private:
    bool chinese() const { return m_client->sdk->property("language").toString() == QLatin1String("zh_CN"); }
    const Words& words() const { return chinese() ? kChinese : kEnglish; }
    QString tag() const { return QLatin1String(chinese() ? "zh" : "en"); }

    // Every text of the client's own pages shown now that its place may cut
    // (elided) has a tool tip that reads it whole; those without one go to
    // the log ("text (file)").
    bool everyCutTextHasItsTip() const;
    // Rests the pointer on the text (coming from above it): a tool tip opens
    // with the whole text, inside the window.
    bool readsWholeUnderThePointer(QQuickItem* text);
    // The shown text of that content under root.
    QQuickItem* textUnder(QQuickItem* root, const QString& content) const;
    bool openGroups();
    // The main window's question, once shown (empty: none showed).
    QString question() const;
    bool dismissQuestion() const;
    QObject* trayIcon() const;
};

void TestReadRoads::initTestCase()
{
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/") + kLongFile, pattern(900, 'l')));
    QVERIFY(m_sim.writeDeviceFile(0, kPackFile, pattern(4096, 'p')));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Pack/two.bin"), pattern(4096, 't')));
    QVERIFY(m_sim.writeDeviceFile(0, kCopied, pattern(700, 'c')));
    for (int i = 0; i < kSambaEntries; ++i) {
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("storage/samba/Shared/Many/entry %1.txt").arg(i, 3, 10, QLatin1Char('0')),
                                      pattern(10, 'm')));
    }
    // A copy the device could not finish, of a file with a long name.
    const QJsonObject copy = m_sim.control("copytask/add", {{"deviceId", m_sim.deviceId(0)},
                                                             {"from", kCopied},
                                                             {"to", "Pictures"},
                                                             {"steps", 1},
                                                             {"fail", 1}});
    QCOMPARE(copy.value("code").toInt(), 1);
    const QJsonObject group = m_sim.deviceCommand(
        0, "createGroup", {{"name", kLongGroup}, {"members", QJsonArray{QStringLiteral("zr-user-0002")}}});
    QCOMPARE(group.value("code").toInt(), 1);
    QVERIFY(pointClient(m_local.filePath(QStringLiteral("downloads"))));
    // The retries of a broken transfer follow each other at once.
    QVTransferTask::setRetryDelayMs(20);
    QVERIFY(startClient());
    user().window->resize(1000, 700);
}

void TestReadRoads::cleanupTestCase()
{
    endRoad();
    QVTransferTask::setRetryDelayMs(0);
}

void TestReadRoads::cleanup()
{
    stepEnded();
    m_sim.clearFaults();
}

bool TestReadRoads::everyCutTextHasItsTip() const
{
    const WindowUser& u = m_client->user;
    QSet<QObject*> tipped;
    for (QQuickItem* item : PageHost::itemsUnder(u.window->contentItem())) {
        if (WindowUser::isType(item, "SKCutTextTip"))
            tipped.insert(item->property("source").value<QObject*>());
    }
    const QRectF window(0, 0, u.window->width(), u.window->height());
    QStringList out;
    for (QQuickItem* item : u.shown()) {
        if (!item->inherits("QQuickText") || item->property("elide").toInt() == kTextElideNone
            || item->property("text").toString().isEmpty() || item->width() <= 0 || tipped.contains(item)
            || tipsItself(item))
            continue;
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        if (!window.intersects(at) || !FilePages::inView(item))
            continue;
        // Texts of Qt's own controls (a field's placeholder) are the style's.
        const QQmlContext* context = qmlContext(item);
        const QUrl where = context ? context->baseUrl() : QUrl();
        if (where.scheme() != QLatin1String("qrc"))
            continue;
        out << QStringLiteral("%1 (%2)").arg(item->property("text").toString(), where.fileName());
    }
    out.removeDuplicates();
    if (!out.isEmpty())
        qWarning().noquote() << "cut with no tip:\n" + out.join(QLatin1Char('\n'));
    return out.isEmpty();
}

bool TestReadRoads::readsWholeUnderThePointer(QQuickItem* text)
{
    WindowUser& u = user();
    if (!text || !u.ready(text) || !text->property("truncated").toBool()) {
        qWarning() << "not a cut text:" << (text ? text->property("text") : QVariant());
        return false;
    }
    const QString whole = text->property("text").toString();
    const QPoint at = u.centre(text);
    QTest::mouseMove(u.window, at - QPoint(0, 60));
    QTest::mouseMove(u.window, at);
    // The tip of that text, once it has opened with the whole text.
    QObject* tip = nullptr;
    const bool opened = QTest::qWaitFor([&] {
        for (QQuickItem* item : PageHost::itemsUnder(u.window->contentItem())) {
            QObject* its = WindowUser::isType(item, "SKCutTextTip") && item->property("source").value<QObject*>() == text
                ? item->property("tip").value<QObject*>()
                : nullptr;
            if (its && its->property("opened").toBool() && its->property("text") == whole)
                tip = its;
        }
        return tip != nullptr;
    }, kWait);
    if (!opened) {
        qWarning() << "no tool tip reads" << whole;
        return false;
    }
    u.drawn();
    auto* content = tip->property("contentItem").value<QQuickItem*>();
    const QRectF shown = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
    const bool whole_ = !content->property("truncated").toBool()
        && QRectF(0, 0, u.window->width(), u.window->height()).contains(shown);
    QTest::mouseMove(u.window, at - QPoint(0, 60));
    return whole_;
}

QQuickItem* TestReadRoads::textUnder(QQuickItem* root, const QString& content) const
{
    const WindowUser& u = m_client->user;
    return root ? u.first([&](QQuickItem* i) {
        return i->inherits("QQuickText") && root->isAncestorOf(i) && i->property("text").toString() == content;
    })
                : nullptr;
}

bool TestReadRoads::openGroups()
{
    WindowUser& u = user();
    return m_client->showDevice(m_sim.deviceId(0)) && m_client->openDeviceManager() && u.click(u.awaitNamed("userManagerTab")) && u.click(u.awaitNamed("groupTab"));
}

QString TestReadRoads::question() const
{
    QObject* alert = m_client->find("sg_alert");
    return alert && QTest::qWaitFor([&] { return alert->property("isShow").toBool(); }, kWait)
        ? alert->property("massage").toString()
        : QString();
}

bool TestReadRoads::dismissQuestion() const
{
    QObject* alert = m_client->find("sg_alert");
    return alert && m_client->user.click(alert->property("cancelButton").value<QQuickItem*>())
        && QTest::qWaitFor([&] { return !alert->property("isShow").toBool(); }, kWait);
}

QObject* TestReadRoads::trayIcon() const
{
    QList<QObject*> all = m_client->window->findChildren<QObject*>();
    all += m_client->window->contentItem()->findChildren<QObject*>();
    for (QObject* o : qAsConst(all)) {
        if (QString::fromLatin1(o->metaObject()->className()).contains(QLatin1String("SystemTrayIcon")))
            return o;
    }
    return nullptr;
}

void TestReadRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

// A folder of files, one of whose names no column shows whole: every text the
// page may cut has its tip, and the long name reads whole under the pointer.
void TestReadRoads::filesCutNoTextWithoutItsTip()
{
    const FilePages& p = files();
    QVERIFY(p.openHomeEntry(QStringLiteral("all")));
    QVERIFY(p.openFolder(QStringLiteral("Documents")));
    QVERIFY(p.shows(kLongFile));
    QVERIFY(user().drawn());
    shot(QStringLiteral("files"));
    QVERIFY(everyCutTextHasItsTip());
    QVERIFY(readsWholeUnderThePointer(textUnder(p.row(kLongFile), kLongFile)));
}

// A folder download whose every file breaks off: Detail> lists its files,
// whose long name the column cuts; where the pointer rests on it, it reads
// whole, and no text of the list is cut without its tip.
void TestReadRoads::failedFilesReadTheirNamesWhole()
{
    WindowUser& u = user();
    DeviceSimFixture::Fault drop;
    drop.path = QStringLiteral("/netsdk/file");
    drop.drop = true;
    drop.count = -1;
    QVERIFY(m_sim.scriptFault(drop));
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(files().openHomeEntry(QStringLiteral("all")));
    QVERIFY(files().backToTheRoot());
    QVERIFY(files().selectRow(QStringLiteral("Pack")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed("downFolderOk")));
    QVERIFY(openTransfers("ts_tab_download"));
    QQuickItem* folder = u.await([&]() -> QQuickItem* {
        for (QQuickItem* row : queueRows()) {
            if (row->property("fileName").toString().startsWith(QLatin1String("Pack"))
                && row->property("status").toInt() == 4)
                return row;
        }
        return nullptr;
    });
    QVERIFY(folder);
    QVERIFY(m_sim.clearFaults());
    QVERIFY(u.click(u.first([&](QQuickItem* i) { return i->objectName() == "ts_status" && folder->isAncestorOf(i); })));
    const QString name = kPackFile.mid(kPackFile.indexOf(QLatin1Char('/')) + 1);
    QQuickItem* named = u.await([&] { return textUnder(u.named(QStringLiteral("ts_fail_list")), name); });
    QVERIFY2(named, "the failed file's name does not show");
    QVERIFY(u.drawn());
    shot(QStringLiteral("failed_files"));
    QVERIFY(everyCutTextHasItsTip());
    QVERIFY(readsWholeUnderThePointer(named));
    u.key(Qt::Key_Escape);
    QObject* dialog = m_client->find("sg_failTask");
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("opened").toBool(), kWait);
}

// The failed copy's notice > Detail: the copy whose long name the column cuts
// reads whole where the pointer rests, and no text of the list is cut without
// its tip.
void TestReadRoads::failedCopiesReadTheirNamesWhole()
{
    WindowUser& u = user();
    QObject* dialog = m_client->find("copyFailList");
    QVERIFY(dialog);
    QVERIFY(u.click(u.awaitNamed("copyFailedText")));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), kWait);
    const QString name = kCopied.mid(kCopied.indexOf(QLatin1Char('/')) + 1);
    QQuickItem* named = u.await([&] { return textUnder(u.named(QStringLiteral("copyFailRows")), name); });
    QVERIFY2(named, "the failed copy's name does not show");
    QVERIFY(u.drawn());
    shot(QStringLiteral("failed_copies"));
    QVERIFY(everyCutTextHasItsTip());
    QVERIFY(readsWholeUnderThePointer(named));
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("opened").toBool(), kWait);
}

// The device's user groups, one with a long name, and Create Group's picker.
void TestReadRoads::groupPagesCutNoTextWithoutItsTip()
{
    WindowUser& u = user();
    QVERIFY(openGroups());
    QQuickItem* group = u.await([&] { return u.withText(kLongGroup); });
    QVERIFY(group);
    QVERIFY(u.drawn());
    QVERIFY(everyCutTextHasItsTip());
    QVERIFY(readsWholeUnderThePointer(group));
    QVERIFY(u.click(u.awaitNamed("createGroupButton")));
    QVERIFY(u.await([&] { return u.ofType("GroupUserListCellView"); }));
    QVERIFY(u.drawn());
    shot(QStringLiteral("create_group"));
    QVERIFY(everyCutTextHasItsTip());
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!u.named(QStringLiteral("sg_groupView")), kWait);
}

// A user group's Rename, from its menu: the dialog shows a group, as the
// lists draw one, not the "add member" sign.
void TestReadRoads::groupRenameShowsAGroup()
{
    WindowUser& u = user();
    QVERIFY(openGroups());
    QVERIFY(u.click(u.await([&] { return u.withText(kLongGroup); }), Qt::RightButton));
    QVERIFY(u.click(u.awaitNamed("groupMenu_rename")));
    QQuickItem* icon = u.awaitNamed(QStringLiteral("renameIcon"));
    QVERIFY(icon);
    QVERIFY(u.drawn());
    shot(QStringLiteral("group_rename"));
    QCOMPARE(icon->property("source").toUrl(), QUrl(QStringLiteral("qrc:/compoments/base/Image/cell/cell_group@2x.png")));
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!u.named(QStringLiteral("renameIcon")), kWait);
}

void TestReadRoads::trayTipSpeaksTheLanguage()
{
    QObject* tray = trayIcon();
    QVERIFY(tray);
    QTRY_COMPARE_WITH_TIMEOUT(tray->property("tooltip").toString(), QString::fromUtf8(words().trayTip), kWait);
}

// Create Group with one user ticked: its header counts as the file lists' does.
void TestReadRoads::createGroupCountsAsEveryList()
{
    WindowUser& u = user();
    QVERIFY(openGroups());
    QVERIFY(u.click(u.awaitNamed("createGroupButton")));
    QQuickItem* lin = u.await([&] {
        return u.first([](QQuickItem* i) {
            return WindowUser::isType(i, "GroupUserListCellView") && i->property("userName") == "Lin";
        });
    });
    QVERIFY(u.click(lin));
    QTRY_VERIFY_WITH_TIMEOUT(lin->property("selected").toBool(), kWait);
    QQuickItem* head = u.ofType("GroupUserListTitleView");
    QVERIFY(head);
    QTRY_VERIFY_WITH_TIMEOUT(textUnder(head, QString::fromUtf8(words().oneSelected)), kWait);
    shot(QStringLiteral("create_group_count_") + tag());
    u.key(Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!u.named(QStringLiteral("sg_groupView")), kWait);
}

// Two files of the recycle bin chosen, then Delete: the question counts them.
void TestReadRoads::binDeleteSaysHowMany()
{
    WindowUser& u = user();
    const FilePages& p = files();
    QVERIFY(m_client->showDevice(m_sim.deviceId(0)));
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(p.openHomeEntry(QStringLiteral("recycle")));
    QVERIFY(p.shows(QStringLiteral("old draft.txt")));
    QVERIFY(p.selectRow(QStringLiteral("old draft.txt")));
    QVERIFY(p.addToSelection(QStringLiteral("shopping 2022.txt")));
    QVERIFY(u.click(p.toolButton(QStringLiteral("delete"))));
    QCOMPARE(question(), QString::fromUtf8(words().binDeleteTwo));
    shot(QStringLiteral("bin_delete_") + tag());
    QVERIFY(dismissQuestion());
}

// A file of the family group chosen, then Delete: the question counts it.
void TestReadRoads::groupDeleteSaysHowMany()
{
    WindowUser& u = user();
    QVERIFY(m_client->showDevice(m_sim.deviceId(0)));
    QVERIFY(u.click(u.awaitNamed("publicEntry")));
    // The group's line in the list, not a crumb of the path bar.
    QVERIFY(u.doubleClick(u.await([&] {
        return u.first([](QQuickItem* i) {
            QQuickItem* list = FilePages::listOf(i);
            return i->property("text").toString() == QLatin1String("Family") && list
                && list->objectName() != QLatin1String("crumbList");
        });
    })));
    QQuickItem* page = u.awaitNamed(QStringLiteral("pubGroupFileListPage"));
    QVERIFY(page);
    QVERIFY(u.await([&] { return FilePages::rowUnder(page, QStringLiteral("Trip plan.md")); }));
    QVERIFY(u.click(FilePages::rowUnder(page, QStringLiteral("Trip plan.md"))));
    QQuickItem* tools = u.awaitNamed(QStringLiteral("pubFileTools"));
    QVERIFY(tools);
    QVERIFY(u.click(u.first([&](QQuickItem* i) {
        return tools->isAncestorOf(i) && i->property("iconName").toString() == QLatin1String("delete");
    })));
    QCOMPARE(question(), QString::fromUtf8(words().groupDeleteOne));
    shot(QStringLiteral("group_delete_") + tag());
    QVERIFY(dismissQuestion());
}

// A Samba folder of 150 entries: while pages are still to come, the total
// says more follow; once the wheel has brought them all, it is the true one.
void TestReadRoads::sambaTotalSaysMoreFollow()
{
    WindowUser& u = user();
    const FilePages& p = files();
    QVERIFY(m_client->showDevice(m_sim.deviceId(0)));
    QVERIFY(u.click(u.awaitNamed("homeEntry")));
    QVERIFY(p.openHomeEntry(QStringLiteral("samba")));
    // The page as it was left: back to its root by the path bar's first crumb.
    if (!u.await([&] { return p.row(QStringLiteral("Shared")); }, 2000)) {
        QVERIFY(u.click(u.await([&] {
            QQuickItem* crumbs = u.named(QStringLiteral("crumbList"));
            return crumbs ? u.first([&](QQuickItem* i) {
                return crumbs->isAncestorOf(i) && i->property("text").toString() == QLatin1String("Samba");
            })
                          : nullptr;
        })));
    }
    QVERIFY(p.shows(QStringLiteral("Shared")));
    QVERIFY(p.openFolder(QStringLiteral("Shared")));
    QVERIFY(p.shows(QStringLiteral("Many")));
    QVERIFY(p.openFolder(QStringLiteral("Many")));
    QVERIFY(p.shows(QStringLiteral("entry 000.txt")));
    // The rows loaded and the words under them, looked at together.
    int loaded = 0;
    QString said;
    const bool partial = QTest::qWaitFor([&] {
        const QList<QQuickItem*> rows = p.rows();
        loaded = rows.isEmpty() ? 0 : FilePages::listOf(rows.first())->property("count").toInt();
        said = p.status();
        return loaded > 0 && loaded < kSambaEntries && said == QString::fromUtf8(words().sambaPartial).arg(loaded);
    }, kWait);
    QVERIFY2(partial, qPrintable(QStringLiteral("%1 loaded: %2").arg(loaded).arg(said)));
    shot(QStringLiteral("samba_partial_") + tag());
    QVERIFY(p.scrollDownUntil([&] { return p.row(QStringLiteral("entry 149.txt")) != nullptr; }));
    QTRY_COMPARE_WITH_TIMEOUT(p.status(), QString::fromUtf8(words().sambaWhole), kWait);
    shot(QStringLiteral("samba_whole_") + tag());
}

void TestReadRoads::switchToChinese()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_client->find("sg_toast")->property("show").toBool(), kWait);
    QVERIFY(m_client->switchLanguage("languageChinese", QStringLiteral("zh_CN")));
}

QTEST_MAIN(TestReadRoads)
#include "tst_readroads.moc"
