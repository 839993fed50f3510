// What the window says when something goes wrong, on roads a user takes in the
// client's real main window (qrc:/main.qml with the application object)
// against the test device server, under Xvfb, driven only by clicks and keys:
// a Rename, a New Folder, a New Label, a share link and a user group the
// device refuses with a code of its own and no words, in English and,
// switched to Chinese in Settings, in Chinese: the toast names the action, and
// the dialog stays open with what was typed until OK goes through; a New
// Label whose name is taken, whose dialog stays open with the name typed; a
// Delete, a Favourite and a Move the device refuses read the same way, or
// give the device's own words; a New Folder waits for its own answer, not for
// another answer of its list; the transfer list's size column at 1600 px; the
// forum with no browser on this computer. Screenshots go to $ZR_TEST_ARTIFACTS (e2e_words_*.png,
// e2e_words_failed_<step>.png).
#include "roadclient.h"

#include "devicesimfixture.h"
#include "upgradetestsupport.h"
#include "utils/utils.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

using upgradetest::DesktopLauncher;

namespace {

constexpr int kWait = WindowUser::kWaitMs;
// A download whose row reads as wide as sizes get: "976.56 KB/1023.44 KB".
constexpr int kWideSize = 1047999;
constexpr qint64 kWideCut = 1000000;

// What the window shows for a text of the QML file of that name, in the
// language of the moment.
QString shown(const char* file, const char* source)
{
    return QCoreApplication::translate(file, source);
}

// An action the device refuses with a code of its own and no words: the row,
// the action, the command refused, its code, and the action's name as each
// language shows it.
struct Refusal {
    const char* row;
    const char* action;
    const char* command;
    int code;
    const char* english;
    const char* chinese;
};

// What the toast says, word for word: which action failed, then that the
// device could not carry it out, with its code.
QString saidOf(const Refusal& r, bool chinese)
{
    const QString tail = chinese ? QStringLiteral("失败：设备未能完成此请求（代码 %1）。")
                                 : QStringLiteral(" failed: the device could not carry out this request (code %1).");
    return QString::fromUtf8(chinese ? r.chinese : r.english) + tail.arg(r.code);
}

} // namespace

class TestWordRoads : public RoadTest {
    Q_OBJECT
public:
    TestWordRoads()
        : RoadTest(QStringLiteral("e2e_words_"))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void signInAndOpenTheDevice();
    void failuresWithoutWords_data();
    void failuresWithoutWords();
    void takenLabelNameKeepsTheDialog();
    void actionFailuresReadOneWay_data() { actionFailureRows(false); }
    void actionFailuresReadOneWay();
    void newFolderWaitsForItsOwnAnswer();
    void sizeColumnShowsWholeAt1600();
    void forumWithoutBrowserSaysSo_data();
    void forumWithoutBrowserSaysSo();
    void switchToChinese();
    void failuresWithoutWordsInChinese_data();
    void failuresWithoutWordsInChinese();
    void actionFailuresReadOneWayInChinese_data() { actionFailureRows(true); }
    void actionFailuresReadOneWayInChinese() { actionFailuresReadOneWay(); }

private:
    // The rows of both languages for the actions without a name dialog: the
    // action, the command refused, its code and words, and what the toast says.
    void actionFailureRows(bool chinese);
    // The rows of both languages: the action, the command the device
    // refuses, its code, the name typed, and what the toast says.
    void failureRows(bool chinese);
    void failureWithoutWords();
    // The action a user takes, up to the OK of its dialog (the answer to come).
    bool act(const QString& action, const QString& name);
    // Keys typed into the field of the name dialog that proposes that text.
    bool typeName(const QString& proposal, const QString& name);
    // Keys typed into a field found by its name.
    bool typeInto(QQuickItem* field, const QString& name);
    // The dialog an action opened, while it shows, and the text of its field.
    QObject* dialogOf(const QString& action) const;
    QString typedIn(const QString& action) const;
    // The OK of that dialog.
    QQuickItem* okOf(const QString& action);
    // What the action made on the device, by the name typed.
    bool madeOnDevice(const QString& action, const QString& name);
    // The device manager's Group tab, from the device's home page.
    bool openGroups();
    // The error toast that follows the action, in its words.
    QString errorAfter(const std::function<bool()>& action);

    std::unique_ptr<DesktopLauncher> m_launcher;
};

void TestWordRoads::initTestCase()
{
    // Nothing on this computer opens a web address.
    m_launcher.reset(new DesktopLauncher());
    for (const char* browser : {"BROWSER", "DEFAULT_BROWSER"})
        qunsetenv(browser);
    DeviceSimFixture::Options options;
    options.devices = 1;
    options.sample = true;
    QVERIFY(startServer(options));
    QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Documents/wide.bin"), pattern(kWideSize, 'w')));
    // More than a page of files: the folder's second page comes when asked.
    for (int i = 0; i < 70; ++i)
        QVERIFY(m_sim.writeDeviceFile(0, QStringLiteral("Many/m%1.txt").arg(i, 2, 10, QLatin1Char('0')), "m"));
    // What each language's Rename and share link act on.
    for (const char* name : {"Documents/english.txt", "Documents/chinese.txt"})
        QVERIFY(m_sim.writeDeviceFile(0, QString::fromLatin1(name), "words"));
    QVERIFY(pointClient(m_local.filePath(QStringLiteral("downloads"))));
    QVERIFY(startClient());
}

void TestWordRoads::cleanupTestCase()
{
    endRoad();
    m_launcher.reset();
}

void TestWordRoads::init()
{
    stepStarted();
}

void TestWordRoads::cleanup()
{
    m_sim.clearFaults();
    stepEnded();
}

void TestWordRoads::signInAndOpenTheDevice()
{
    QVERIFY(m_client->signIn(m_sim));
    QVERIFY(m_client->openDevice(m_sim.deviceSn(0), QStringLiteral("Documents")));
}

bool TestWordRoads::typeName(const QString& proposal, const QString& name)
{
    WindowUser& u = user();
    // The field of the dialog just opened, known by what it proposes.
    return typeInto(u.await([&] {
                        return u.first([&](QQuickItem* i) {
                            return i->inherits("QQuickTextInput") && i->property("text").toString() == proposal;
                        });
                    }),
                    name);
}

bool TestWordRoads::typeInto(QQuickItem* field, const QString& name)
{
    WindowUser& u = user();
    // A click puts the caret in it, as a user makes sure of before typing.
    if (!field || !u.click(field) || !QTest::qWaitFor([&] { return u.hasFocus(field); }, kWait))
        return false;
    u.key(Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : name)
        QTest::keyClick(u.window, ch.toLatin1());
    return QTest::qWaitFor([&] { return field->property("text").toString() == name; }, kWait);
}

bool TestWordRoads::openGroups()
{
    WindowUser& u = user();
    return m_client->openDeviceManager() && u.click(u.awaitNamed("userManagerTab"))
        && u.click(u.awaitNamed("groupTab"));
}

bool TestWordRoads::act(const QString& action, const QString& name)
{
    WindowUser& u = user();
    const FilePages& p = files();
    // The device's home page, wherever the step before left the tab.
    if (action != QLatin1String("group") && !u.named(QStringLiteral("homePage"))
        && !(u.click(u.awaitNamed(QStringLiteral("homeEntry"))) && u.awaitNamed(QStringLiteral("homePage"))))
        return false;
    if (action == QLatin1String("label")) {
        if (!p.openHomeEntry(QStringLiteral("tag")) || !u.await([&] { return p.row(QStringLiteral("Holiday")); }))
            return false;
        if (!u.click(u.await([&] { return u.withText(shown("LabelPage", "New Label")); }))
            || !typeName(shown("PG_DataPanel", "New Label"), name))
            return false;
        return u.click(p.dialogYes());
    }
    if (action == QLatin1String("group")) {
        // Create Group: a name and one user ticked.
        if (!openGroups() || !u.click(u.awaitNamed("createGroupButton"))
            || !typeInto(u.awaitNamed("groupNameField"), name))
            return false;
        QQuickItem* lin = u.await([&] {
            return u.first([](QQuickItem* i) {
                return WindowUser::isType(i, "GroupUserListCellView") && i->property("userName") == "Lin";
            });
        });
        return u.click(lin) && QTest::qWaitFor([&] { return lin->property("selected").toBool(); }, kWait)
            && u.click(okOf(action));
    }
    // The Documents folder, where the step before may have left the page.
    if (!p.openHomeEntry(QStringLiteral("all")))
        return false;
    if (!p.row(QStringLiteral("wide.bin"))
        && !(p.shows(QStringLiteral("Documents")) && p.openFolder(QStringLiteral("Documents"))))
        return false;
    if (!p.shows(QStringLiteral("wide.bin")))
        return false;
    if (action == QLatin1String("link")) {
        return p.selectRow(QStringLiteral("notes.md")) && u.click(p.toolButton(QStringLiteral("link")))
            && typeInto(u.awaitNamed("titleField"), name) && u.click(okOf(action));
    }
    // Each language renames a file of its own: a Rename that goes through
    // takes it away.
    const QString own = m_client->sdk->property("language").toString() == QLatin1String("zh_CN")
        ? QStringLiteral("chinese.txt")
        : QStringLiteral("english.txt");
    QString proposal = own.left(own.indexOf(QLatin1Char('.')));
    if (action == QLatin1String("rename")) {
        if (!u.click(u.await([&] { return p.row(own); }), Qt::RightButton)
            || !u.click(p.menuEntry(shown("AllRightMenu", "Rename"))))
            return false;
    } else if (!u.click(u.awaitNamed(QStringLiteral("pageAction")))) {
        return false;
    } else {
        proposal = shown("PG_DataPanel", "New Folder");
    }
    return typeName(proposal, name) && u.click(okOf(action));
}

QObject* TestWordRoads::dialogOf(const QString& action) const
{
    const char* name = action == QLatin1String("label") ? "newLabelDialog"
        : action == QLatin1String("link")              ? "createExtlinkAlert"
        : action == QLatin1String("group")             ? "sg_groupView"
                                                       : "sg_renameView";
    QObject* dialog = m_client->find(name);
    if (!dialog)
        return nullptr;
    // A pop-up shows while visible; an overlay of the main page while isShow.
    const bool popup = dialog->metaObject()->indexOfProperty("opened") >= 0;
    return (popup ? dialog->property("visible") : dialog->property("isShow")).toBool() ? dialog : nullptr;
}

QString TestWordRoads::typedIn(const QString& action) const
{
    const char* field = action == QLatin1String("label") ? "nameField"
        : action == QLatin1String("link")              ? "titleField"
                                                       : nullptr;
    QObject* dialog = dialogOf(action);
    if (!dialog)
        return QStringLiteral("(no dialog)");
    if (field)
        return dialog->property(field).value<QObject*>()->property("text").toString();
    if (action == QLatin1String("group"))
        return dialog->property("groupName").toString();
    return dialog->property("field").value<QObject*>()->property("text").toString();
}

QQuickItem* TestWordRoads::okOf(const QString& action)
{
    WindowUser& u = m_client->user;
    if (action == QLatin1String("label"))
        return files().dialogYes();
    if (action == QLatin1String("link")) {
        QObject* dialog = m_client->find("createExtlinkAlert");
        return dialog ? dialog->property("okButton").value<QQuickItem*>() : nullptr;
    }
    return files().dialogYes(u.named(action == QLatin1String("group") ? QStringLiteral("sg_groupView")
                                                                    : QStringLiteral("sg_renameView")));
}

bool TestWordRoads::madeOnDevice(const QString& action, const QString& name)
{
    if (action == QLatin1String("rename"))
        return m_sim.deviceFileExists(0, QStringLiteral("Documents/%1.txt").arg(name));
    if (action == QLatin1String("folder"))
        return m_sim.deviceFileExists(0, QStringLiteral("Documents/") + name);
    const auto listed = [&](const char* command, const QJsonObject& body, const char* list, const char* key) {
        const QJsonObject page = m_sim.deviceCommand(0, command, body);
        for (const QJsonValue v : page.value("data").toObject().value(QLatin1String(list)).toArray()) {
            if (v.toObject().value(QLatin1String(key)).toString() == name)
                return true;
        }
        return false;
    };
    if (action == QLatin1String("link"))
        return listed("getExternalLinkList", {{"pageNo", 1}, {"pageSize", 60}}, "linkList", "name");
    if (action == QLatin1String("group"))
        return listed("getGroupList", {{"pageNo", 1}}, "list", "gName");
    return listed("getLabelList2", {{"pageNo", 1}, {"pageSize", 60}}, "Labels", "name");
}

QString TestWordRoads::errorAfter(const std::function<bool()>& action)
{
    const QString error = QStringLiteral("error: ");
    const QString toast = m_client->toasts->firstAfter(action);
    return toast.startsWith(error) ? toast.mid(error.size()) : QStringLiteral("(no error, but '%1')").arg(toast);
}

void TestWordRoads::failureRows(bool chinese)
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said");

    const Refusal rows[] = {
        {"Rename", "rename", "modifyFile2", 7444, "Rename", "重命名"},
        {"New Folder", "folder", "createDir", 7555, "New folder", "新建文件夹"},
        {"New Label", "label", "createLabel", 7666, "New label", "新建标签"},
        {"Create share link", "link", "createExternalLink", 7777, "Create share link", "创建分享链接"},
        {"Create Group", "group", "createGroup", 7888, "Create group", "创建分组"},
    };
    for (const auto& r : rows) {
        const QString name = QLatin1String(r.action) + QLatin1String(chinese ? "Zh" : "En");
        QTest::newRow(r.row) << r.action << r.command << r.code << name << saidOf(r, chinese);
    }
}

// The device refuses with a code the client does not know, and no words: the
// toast says which action could not be done, and the code. The dialog stays
// open with what was typed; OK again, once the device takes it, does it and
// closes the dialog.
void TestWordRoads::failureWithoutWords()
{
    QFETCH(QString, action);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(QString, said);
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode(command, code, 1, QString())));
    QCOMPARE(errorAfter([&] { return act(action, name); }), said);
    QVERIFY(user().drawn());
    shot(QStringLiteral("%1_%2_%3").arg(action).arg(code).arg(m_client->sdk->property("language").toString()));
    QVERIFY2(dialogOf(action), "the dialog went with the refusal");
    QCOMPARE(typedIn(action), name);
    QVERIFY(!madeOnDevice(action, name));

    QVERIFY(m_sim.clearFaults());
    QVERIFY(user().click(okOf(action)));
    QTRY_VERIFY_WITH_TIMEOUT(!dialogOf(action), kWait);
    QVERIFY(madeOnDevice(action, name));
}
void TestWordRoads::failuresWithoutWords_data()
{
    failureRows(false);
}

void TestWordRoads::failuresWithoutWords()
{
    failureWithoutWords();
}

// Tag › New Label with the name of a label the device has: the dialog stays
// open with that name and the device's words; another name then makes it.
void TestWordRoads::takenLabelNameKeepsTheDialog()
{
    WindowUser& u = user();
    const FilePages& p = files();
    const QString toast = m_client->toasts->firstAfter([&] { return act(QStringLiteral("label"), "Holiday"); });
    QVERIFY2(toast.endsWith(QStringLiteral(": A label of that name exists.")), qPrintable(toast));
    QObject* dialog = m_client->find("newLabelDialog");
    QVERIFY(dialog);
    QVERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("nameField").value<QQuickItem*>()->property("text").toString(), QStringLiteral("Holiday"));
    shot("label_taken");

    QVERIFY(typeName(QStringLiteral("Holiday"), QStringLiteral("Trips")));
    QVERIFY(u.click(p.dialogYes()));
    QTRY_VERIFY_WITH_TIMEOUT(!m_client->find("newLabelDialog"), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("Trips")), kWait);
}

void TestWordRoads::actionFailureRows(bool chinese)
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("said");

    const Refusal rows[] = {
        {"Delete", "delete", "deleteDirOrFile", 7101, "Delete", "删除"},
        {"Favourite", "favourite", "MyLove2", 7102, "Changing favourites", "收藏操作"},
        {"Move", "move", "movieFiles", 7103, "Move", "移动"},
    };
    for (const auto& r : rows) {
        QTest::newRow(r.row) << r.action << r.command << r.code << QString() << saidOf(r, chinese);
    }
    // The device's own words, in whatever language it has them.
    QTest::newRow("Delete, with the device's words")
        << "delete" << "deleteDirOrFile" << 7104 << "disk is read-only" << "Disk is read-only.";
}

// Delete, Favourite and Move on a file the device refuses them for: the toast
// reads as every other action's does, in the window's language, or gives the
// device's words; the file stays.
void TestWordRoads::actionFailuresReadOneWay()
{
    QFETCH(QString, action);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, words);
    QFETCH(QString, said);
    WindowUser& u = user();
    const FilePages& p = files();
    const QString file = QStringLiteral("wide.bin");
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("homeEntry"))));
    QVERIFY(p.openHomeEntry(QStringLiteral("all")));
    QVERIFY(p.row(file) || (p.shows(QStringLiteral("Documents")) && p.openFolder(QStringLiteral("Documents"))));
    QVERIFY(p.shows(file));
    QVERIFY(m_sim.scriptFault(DeviceSimFixture::Fault::replyCode(command, code, 1, words)));
    const auto act = [&] {
        if (action == QLatin1String("favourite"))
            return u.click(p.row(file), Qt::RightButton) && u.click(p.menuEntry(shown("AllRightMenu", "Collect")));
        if (!p.selectRow(file))
            return false;
        if (action == QLatin1String("move"))
            return u.click(p.toolButton(QStringLiteral("move"))) && p.pick(QString(), QStringLiteral("Documents"));
        QObject* question = m_client->find("sg_alert");
        return u.click(p.toolButton(QStringLiteral("delete"))) && question
            && u.click(question->property("okButton").value<QQuickItem*>());
    };
    QCOMPARE(errorAfter(act), said);
    QVERIFY(u.drawn());
    shot(QStringLiteral("%1_%2_%3").arg(action).arg(code).arg(m_client->sdk->property("language").toString()));
    QVERIFY(!m_sim.requests(command).isEmpty());
    QVERIFY(m_sim.deviceFileExists(0, QStringLiteral("Documents/") + file));
}

// Many > page 2 on its way, then New Folder: the page fails ("Disk
// asleep.") while the folder is made. The dialog waits on for its own answer,
// which closes it; the folder is asked for once.
void TestWordRoads::newFolderWaitsForItsOwnAnswer()
{
    WindowUser& u = user();
    const FilePages& p = files();
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("homeEntry"))));
    QVERIFY(p.openHomeEntry(QStringLiteral("all")));
    QVERIFY(p.backToTheRoot());
    QVERIFY(p.shows(QStringLiteral("Many")) && p.openFolder(QStringLiteral("Many")));
    QTRY_VERIFY_WITH_TIMEOUT(p.status().contains(QStringLiteral("loaded 60")), kWait);
    QVERIFY(m_sim.clearRequests());
    DeviceSimFixture::Fault page = DeviceSimFixture::Fault::replyCode(QStringLiteral("getDirPath"), 2001, 1,
                                                                      QStringLiteral("Disk asleep."));
    page.holdName = QStringLiteral("page");
    QVERIFY(m_sim.scriptFault(page));
    DeviceSimFixture::Fault made;
    made.command = QStringLiteral("createDir");
    made.holdName = QStringLiteral("made");
    QVERIFY(m_sim.scriptFault(made));
    // The wheel down the list until its next page is asked for.
    QVERIFY(p.scrollDownUntil([&] { return m_sim.heldReplies(QStringLiteral("page")) == 1; }));

    // The user does not wait for the page: New Folder above the list while it
    // loads; the name typed over the one proposed (which has the keyboard),
    // and Enter.
    QQuickItem* action = u.awaitNamed(QStringLiteral("pageAction"));
    QVERIFY(action && u.drawn());
    QTest::mouseClick(u.window, Qt::LeftButton, Qt::NoModifier, u.centre(action));
    QTRY_VERIFY_WITH_TIMEOUT(dialogOf(QStringLiteral("folder")), kWait);
    QObject* dialog = dialogOf(QStringLiteral("folder"));
    auto* field = dialog->property("field").value<QQuickItem*>();
    QTRY_VERIFY_WITH_TIMEOUT(u.hasFocus(field), kWait);
    for (const QChar ch : QStringLiteral("Fresh"))
        QTest::keyClick(u.window, ch.toLatin1());
    QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QStringLiteral("Fresh"), kWait);
    u.key(Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.heldReplies(QStringLiteral("made")) == 1, kWait);
    QVERIFY(m_sim.deviceFileExists(0, QStringLiteral("Many/Fresh")));
    QVERIFY(dialog->property("waiting").toBool());

    const QString toast = m_client->toasts->firstAfter([&] { return m_sim.releaseHeldReplies(QStringLiteral("page")); });
    QCOMPARE(toast, QStringLiteral("error: Disk asleep."));
    QVERIFY(u.drawn());
    shot("new_folder_after_another_answer");
    QVERIFY2(dialogOf(QStringLiteral("folder")), "the dialog went with another answer");
    QVERIFY2(dialog->property("waiting").toBool(), "the dialog stopped waiting at another answer of its list");
    QVERIFY2(!okOf(QStringLiteral("folder"))->isEnabled(), "OK can send the folder again");

    QVERIFY(m_sim.releaseHeldReplies(QStringLiteral("made")));
    QTRY_VERIFY_WITH_TIMEOUT(!dialogOf(QStringLiteral("folder")), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(p.row(QStringLiteral("Fresh")), kWait);
    QCOMPARE(m_sim.requests(QStringLiteral("createDir")).size(), 1);
    // Back where the next steps start.
    QVERIFY(p.backToTheRoot());
}

// A download cut part-way, its retry held: at 1600 px its row reads its bytes
// and size whole.
void TestWordRoads::sizeColumnShowsWholeAt1600()
{
    DeviceSimFixture::Fault cut;
    cut.path = QStringLiteral("/netsdk/file");
    cut.cutAfterBytes = kWideCut;
    QVERIFY(m_sim.scriptFault(cut));
    DeviceSimFixture::Fault retry;
    retry.path = QStringLiteral("/netsdk/file");
    retry.holdName = QStringLiteral("retry");
    QVERIFY(m_sim.scriptFault(retry));

    WindowUser& u = user();
    u.window->resize(1600, 900);
    QVERIFY(files().openHomeEntry(QStringLiteral("all")));
    QVERIFY(files().openFolder(QStringLiteral("Documents")));
    QVERIFY(files().selectRow(QStringLiteral("wide.bin")));
    QVERIFY(u.click(files().toolButton(QStringLiteral("download"))));
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("downFolderOk"))));
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.heldReplies(QStringLiteral("retry")), 1, kWait);

    QVERIFY(u.click(u.awaitNamed(QStringLiteral("transferEntry"))));
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("ts_tab_download"))));
    const QString expected = Utils::fileSizeFormat(kWideCut) + QLatin1Char('/') + Utils::fileSizeFormat(kWideSize);
    QCOMPARE(expected, QStringLiteral("976.56 KB/1023.44 KB"));
    QQuickItem* size = u.await([&] {
        QQuickItem* text = u.named(QStringLiteral("ts_size_text"));
        return text && text->property("text").toString() == expected ? text : nullptr;
    });
    QVERIFY(size);
    QVERIFY(u.drawn());
    shot("size_1600");
    QCOMPARE(u.window->width(), 1600);
    QVERIFY2(!size->property("truncated").toBool(), qPrintable(expected));

    // The download ends, and says so, before the next step looks for its toast.
    m_client->toasts->shown.clear();
    QVERIFY(m_sim.clearFaults());
    QVERIFY(m_sim.releaseHeldReplies());
    QTRY_COMPARE_WITH_TIMEOUT(readLocal(m_local.filePath(QStringLiteral("downloads/wide.bin"))).size(), kWideSize,
                              kWait);
    QTRY_VERIFY_WITH_TIMEOUT(m_client->toasts->shown.filter(QRegularExpression("^success: ")).size() == 1, kWait);
    QVERIFY(u.click(u.awaitNamed(QStringLiteral("homeEntry"))));
}

void TestWordRoads::forumWithoutBrowserSaysSo_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("device menu") << "device";
    QTest::newRow("side panel of the home tab") << "side";
}

// The forum, from the side panel or from the device's menu, with no browser
// on this computer: the window says which address nothing opened (its query,
// the session's cookie, left out).
void TestWordRoads::forumWithoutBrowserSaysSo()
{
    QFETCH(QString, where);
    WindowUser& u = user();
    const auto open = [&] {
        if (where == QLatin1String("side"))
            return u.click(u.awaitNamed(QStringLiteral("homeButton")))
                && u.click(u.awaitNamed(QStringLiteral("bbsEntry")));
        QObject* menu = m_client->find("deviceRightMenuView");
        return menu && u.click(u.awaitNamed(QStringLiteral("deviceButton")))
            && QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kWait)
            && u.click(u.awaitNamed(QStringLiteral("deviceMenu_bbs")));
    };
    const QString said = errorAfter(open);
    shot("forum_" + where);
    QVERIFY2(said.startsWith(QStringLiteral("No application on this computer could open the address http")),
             qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("cookie")), qPrintable(said));
}

void TestWordRoads::switchToChinese()
{
    WindowUser& u = user();
    QVERIFY(m_client->userMenu(QStringLiteral("Setting")));
    QVERIFY(u.click(u.awaitNamed("languageChinese")));
    QVERIFY(u.click(u.awaitNamed("settingsOk")));
    QTRY_VERIFY_WITH_TIMEOUT(!u.named("settingsOk"), kWait);
    QVERIFY(u.click(u.await([&] { return u.withProperty("deviceId", m_sim.deviceId(0)); })));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->sdk->property("language").toString(), QStringLiteral("zh_CN"), kWait);
}

void TestWordRoads::failuresWithoutWordsInChinese_data()
{
    failureRows(true);
}

void TestWordRoads::failuresWithoutWordsInChinese()
{
    failureWithoutWords();
}

QTEST_MAIN(TestWordRoads)
#include "tst_wordroads.moc"
