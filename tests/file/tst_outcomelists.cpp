// Every batched action of every list, after "select all", when another client
// deleted one of the chosen files first (or, for a cancel of shares, cancelled
// its share): the device stops at it (a mark or a copy in one request, a
// move file by file, a restore or a move out of the safe box in batches, a
// group's delete, a share or a copy that checks every file first refused
// whole),
// yet every other chosen file is done, the one gone keeps nothing from being
// done, and the words count the chosen files by what the device then holds,
// in English and in Chinese. Lists with a device total (a folder, a label, a
// group folder, another user's shares, the safe box, the recycle bin) and
// without (pictures by date).

#include "changinglists.h"
#include "models/file/alllistmodel.h"
#include "models/file/perflistmodel.h"
#include "zrresources.h"

#include <QtCore/QTranslator>
#include <QtQml/QJSEngine>

using namespace changing;

namespace {

QString num(int n) { return QLocale().toString(n); }

// An action as the user takes it, what the device shows of it, and its words.
struct Action {
    QString verb; // as the English words say it
    QString chinese; // as the Chinese words say it
};

Action actionOf(const QString& name)
{
    static const QHash<QString, Action> actions{
        {"delete", {"deleted", "已删除"}},
        {"move", {"moved", "已移动"}},
        {"move out", {"moved", "已移动"}},
        {"restore", {"restored", "已还原"}},
        {"favourite", {"added to favourites", "已收藏"}},
        {"unfavourite", {"removed from favourites", "已取消收藏"}},
        {"add to label", {"added to the label", "已添加到标签"}},
        {"add to another label", {"added to the label", "已添加到标签"}},
        {"share", {"shared", "已分享"}},
        {"share with users", {"shared", "已分享"}},
        {"cancel share", {"no longer shared", "已取消分享"}},
        {"remove from label", {"removed from the label", "已从标签移除"}},
        {"safe box", {"moved to the safe box", "已移入保险箱"}},
        {"copy", {"copied", "已复制"}},
        {"copy to disk", {"copied", "已复制"}},
        {"copy to USB", {"copied", "已复制"}},
        {"copy to Samba", {"copied", "已复制"}},
    };
    return actions.value(name);
}

QString goneWords(int chosen, const QString& verb, int gone)
{
    return QStringLiteral("%1 chosen: %2 %3, %4 %5 already gone.")
        .arg(num(chosen), num(chosen - gone), verb, num(gone), gone == 1 ? "was" : "were");
}

QString chineseGoneWords(int chosen, const QString& verb, int gone)
{
    return QStringLiteral("已选 %1 项：%2 %3 项，%4 项此前已不存在。").arg(num(chosen), verb, num(chosen - gone), num(gone));
}

// The kinds of this table besides the shared ones: the All list and the
// run list in a Samba share (their deletes go by path).
Kind kindHere(const QString& name)
{
    if (name == QLatin1String("Perf list, Samba share")) {
        Kind k = kindOf(QStringLiteral("Samba folder"));
        k.make = [](ListTestKit&) -> BaseListModel* {
            auto* m = new PerfListModel;
            m->setModelType(Common::FT_Samb);
            m->setMy(QVariantMap{{"name", "Samba share"}, {"filePath", "/storage/samba"}, {"isSamba", true}});
            return m;
        };
        // Nothing is listed before a run starts.
        k.open = [](BaseListModel& m) {
            QJSEngine js;
            static_cast<PerfListModel&>(m).perf(QVariant::fromValue(js.evaluate(
                QStringLiteral("({perf: true, pending_count: 3, down_task_max_count: 1, name: 'run', id: 0})"))));
            return true;
        };
        return k;
    }
    if (name == QLatin1String("All list, Samba share")) {
        Kind k = kindOf(QStringLiteral("Samba folder"));
        k.open = nullptr;
        k.make = [](ListTestKit&) -> BaseListModel* {
            auto* m = new AllListModel;
            m->setModelType(Common::FT_Samb);
            m->setMy(QVariantMap{{"name", "Samba share"}, {"filePath", "/storage/samba"}, {"isSamba", true}});
            return m;
        };
        return k;
    }
    return kindOf(name);
}

} // namespace

class TestOutcomeLists : public QObject, public ChangingLists {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        zrInitResources();
        QVERIFY(m_english.load(QStringLiteral(":/i18n/zandoril_ui_en.qm")));
        QVERIFY(m_chinese.load(QStringLiteral(":/i18n/zandoril_ui_zh_CN.qm")));
        QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString()));
    }
    void cleanupTestCase() { m_kit.end(); }
    void init()
    {
        QVERIFY(m_kit.m_sim.releaseHeldReplies());
        QVERIFY(m_kit.reset());
        m_kit.m_session.deviceInfo().hasSafetyBoxCode = true;
        QVERIFY((s_group = pubgroupkit::createGroup(m_kit, QStringLiteral("many"))) != 0);
        QVERIFY((s_label = newLabel(m_kit)) != 0);
        QVERIFY((m_otherLabel = newLabel(m_kit, QStringLiteral("other"))) != 0);
        QVERIFY(m_kit.mkdir(QStringLiteral("dest")) && m_kit.mkdir(QStringLiteral("Copies")));
    }
    void cleanup()
    {
        QCoreApplication::removeTranslator(&m_english);
        QCoreApplication::removeTranslator(&m_chinese);
    }

    void goneItemKeepsOthersDone_data();
    void goneItemKeepsOthersDone();
    void refusedForAnotherReasonStops_data();
    void refusedForAnotherReasonStops();

private:
    void act(BaseListModel& m, const QString& action, const QVariant& held);
    // Another client takes the file out of what the list shows: deletes it,
    // or cancels its share where the list is of shares being cancelled.
    bool takeAway(const Kind& k, const QString& action, int i);
    // The account's shares as the device lists them now.
    QList<ZrFileInfo> myShares();
    // A mark (role) of each file of the kind's folder, as a list of the
    // folder read anew shows the device's marks.
    QList<bool> marksAnew(const Kind& k, int role);
    // What the device holds after the action, checked on its own: every file
    // but the gone one has what the action does.
    void everyOtherDone(const BaseListModel& m, const Kind& k, const QString& action, int files);
    // The folder a move or a copy to attached storage goes to, made after
    // "select all" so that it is never among the chosen.
    static QString destOf(const BaseListModel& m, const QString& action = QStringLiteral("move"));

    QTranslator m_english;
    QTranslator m_chinese;
    QJSEngine m_js;
    qint64 m_otherLabel = 0;
};

bool TestOutcomeLists::takeAway(const Kind& k, const QString& action, int i)
{
    if (action != QLatin1String("cancel share"))
        return deleteOne(k, nameOf(i, k.ext));
    const QList<qint64> id = m_kit.ids({k.dir + "/" + nameOf(i, k.ext)});
    const QVariantList r = asked(m_kit, &ZandorilDevice::rShareFileToCancel, [&](ZR_HANDLE h) {
        m_kit.device()->shareFileToCancel(h, id);
        return id.size() == 1;
    });
    return !r.isEmpty() && r.at(1).toInt() == 1;
}

QList<bool> TestOutcomeLists::marksAnew(const Kind& k, int role)
{
    Kind folder = kindOf(QStringLiteral("folder"));
    folder.make = [dir = k.dir](ListTestKit& kit) -> BaseListModel* {
        auto* m = new FileListModel;
        m->setMy(kit.folderMap(dir));
        return m;
    };
    QList<bool> marks;
    std::unique_ptr<BaseListModel> fresh = shown(folder);
    for (int row = 0; fresh && row < fresh->rowCount(); ++row)
        marks << fresh->data(fresh->index(row), role).toBool();
    return marks;
}

QList<ZrFileInfo> TestOutcomeLists::myShares()
{
    const QVariantList r = asked(m_kit, &ZandorilDevice::rGetUserShareFile, [&](ZR_HANDLE h) {
        m_kit.device()->getUserShareFile(h, 1, 0, false, m_kit.m_sim.accessId());
        return true;
    });
    return r.isEmpty() ? QList<ZrFileInfo>{ZrFileInfo()} : r.at(1).value<GetUserShareFileResp>().list;
}


QString TestOutcomeLists::destOf(const BaseListModel& m, const QString& action)
{
    if (action == QLatin1String("copy to USB"))
        return QStringLiteral("storage/usb/in");
    if (action == QLatin1String("copy to Samba"))
        return QStringLiteral("storage/samba");
    if (qobject_cast<const PubFileBaseModel*>(&m))
        return pubgroupkit::folderOf(s_group) + QStringLiteral("/dest");
    // A move inside the safe box goes to a folder of the box; a move out to
    // a folder of the disk.
    if (qobject_cast<const SafeBoxListModel*>(&m) && action == QLatin1String("move"))
        return QStringLiteral(".safebox/dest");
    return QStringLiteral("dest");
}

void TestOutcomeLists::act(BaseListModel& m, const QString& action, const QVariant& held)
{
    ZrFolderInfo dest;
    dest.fid = m_kit.id(QStringLiteral("dest"));
    dest.serialNo = QStringLiteral("DISK-1");
    const QVariantMap copies = copiesFolder(m_kit).toJsonValue();
    auto* files = qobject_cast<FileListModel*>(&m);
    // A group's files move inside the group only.
    const bool inGroup = qobject_cast<PubFileBaseModel*>(&m) != nullptr;
    auto* box = qobject_cast<SafeBoxListModel*>(&m);
    m.actOn(BaseModel::heldOf(held), [&] {
        if (action == QLatin1String("delete"))
            m.fileDelete();
        else if (action == QLatin1String("move") && inGroup)
            m.fileMove(m_kit.id(destOf(m)), dest.serialNo);
        else if (action == QLatin1String("move") && box)
            box->fileMoveInSafeBox(m_kit.id(destOf(m)), dest.serialNo);
        else if (action == QLatin1String("move out"))
            box->fileMove(m_kit.id(destOf(m, action)), dest.serialNo);
        else if (action == QLatin1String("move"))
            m.fileMove(dest.toJsonValue());
        else if (action == QLatin1String("copy to disk"))
            m.fileCopyTo2(m_kit.id(QStringLiteral("Copies")), dest.serialNo);
        else if (action == QLatin1String("copy to USB"))
            m.fileCopyTo2(2, "/" + destOf(m, action));
        else if (action == QLatin1String("copy to Samba")) // to the root of the share its serial names
            m.fileCopyTo2(3, QStringLiteral("SMB-") + m_kit.m_sim.deviceId(0));
        else if (action == QLatin1String("favourite"))
            m.fileCollect();
        else if (action == QLatin1String("unfavourite"))
            m.fileCancelCollect();
        else if (action == QLatin1String("add to label"))
            m.fileAddToLabel({int(s_label)});
        else if (action == QLatin1String("add to another label"))
            m.fileAddToLabel({int(m_otherLabel)});
        else if (action == QLatin1String("share"))
            m.fileSharing(m_js.evaluate(QStringLiteral("({isPublic: true})")));
        else if (action == QLatin1String("share with users"))
            m.fileSharing(m_js.evaluate(QStringLiteral("({isPublic: false, accessIds: ['%1']})").arg(kSharer)));
        else if (action == QLatin1String("cancel share"))
            m.fileCancelShare();
        else if (action == QLatin1String("remove from label"))
            files->fileDelFromLabel(s_label);
        else if (action == QLatin1String("safe box"))
            m.fileMoveToSafeBox();
        else if (action == QLatin1String("restore"))
            m.fileRestore();
        else if (action == QLatin1String("copy"))
            m.fileCopyTo(copies);
    });
}

void TestOutcomeLists::everyOtherDone(const BaseListModel& m, const Kind& k, const QString& action, int files)
{
    const auto count = [this](const QString& dir) {
        return QDir(m_kit.root() + "/" + dir).entryList(QDir::Files).size();
    };
    if (action.startsWith(QLatin1String("move")) || action.startsWith(QLatin1String("copy to ")))
        QCOMPARE(count(action == QLatin1String("copy to disk") ? QStringLiteral("Copies") : destOf(m, action)), files - 1);
    else if (action == QLatin1String("safe box"))
        QCOMPARE(count(QStringLiteral(".safebox")), files - 1);
    else if (action == QLatin1String("copy")) // each once: no copy of a copy
        QCOMPARE(count(QStringLiteral("Copies")), files - 1);
    else if (action == QLatin1String("restore")) // back where each was
        QCOMPARE(count(k.dir), files - 1);
    if (action == QLatin1String("delete") || action.startsWith(QLatin1String("move")) || action == QLatin1String("safe box")
        || action == QLatin1String("restore"))
        QVERIFY(onDevice(k).isEmpty());
    if (action == QLatin1String("favourite") || action == QLatin1String("unfavourite")) {
        const QList<bool> marks = marksAnew(k, BaseListModel::FileIsLoveRole);
        QCOMPARE(marks.size(), files - 1);
        QVERIFY(!marks.contains(action != QLatin1String("favourite")));
    }
    if (action == QLatin1String("add to label")) {
        std::unique_ptr<BaseListModel> label = shown(kindOf(QStringLiteral("label")));
        QVERIFY(label);
        QCOMPARE(label->rowCount(), files - 1);
    }
    if (action == QLatin1String("add to another label")) {
        Kind other = kindOf(QStringLiteral("label"));
        other.make = [id = m_otherLabel](ListTestKit&) -> BaseListModel* {
            auto* m = new LabelListModel;
            m->setModelType(Common::FT_Tag);
            m->setMy(QVariantMap{{"id", QString::number(id)}, {"name", "other"}});
            return m;
        };
        std::unique_ptr<BaseListModel> label = shown(other);
        QVERIFY(label);
        QCOMPARE(label->rowCount(), files - 1);
    }
    if (action.startsWith(QLatin1String("share"))) {
        const QList<bool> marks = marksAnew(k, BaseListModel::FileIsShareRole);
        QCOMPARE(marks.size(), files - 1);
        QVERIFY(!marks.contains(false));
        QCOMPARE(myShares().size(), files - 1);
    }
    if (action == QLatin1String("cancel share"))
        QVERIFY(myShares().isEmpty());
}

void TestOutcomeLists::goneItemKeepsOthersDone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("gone"); // of 25 files, the one another client deleted
    QTest::addColumn<bool>("chinese");
    QTest::newRow("folder, favourite") << "folder" << "favourite" << 7 << false;
    QTest::newRow("folder, unfavourite, in Chinese") << "folder" << "unfavourite" << 7 << true;
    QTest::newRow("folder, add to label") << "folder" << "add to label" << 7 << false;
    QTest::newRow("folder, move to the safe box") << "folder" << "safe box" << 7 << false;
    QTest::newRow("folder, copy to") << "folder" << "copy" << 7 << false;
    QTest::newRow("folder, copy to, the first gone, in Chinese") << "folder" << "copy" << 0 << true;
    QTest::newRow("label, remove from label") << "label" << "remove from label" << 7 << false;
    QTest::newRow("group folder, delete") << "group files" << "delete" << 7 << false;
    QTest::newRow("group folder, delete, the first gone, in Chinese") << "group files" << "delete" << 0 << true;
    // Already on the outcome before these rows: they guard it.
    QTest::newRow("my shares, delete") << "my shares" << "delete" << 7 << false;
    QTest::newRow("my shares, delete, the first gone, in Chinese") << "my shares" << "delete" << 0 << true;
    QTest::newRow("All list, Samba share, delete") << "All list, Samba share" << "delete" << 7 << false;
    QTest::newRow("group folder, move") << "group files" << "move" << 7 << false;
    QTest::newRow("group folder, move, the first gone, in Chinese") << "group files" << "move" << 0 << true;
    QTest::newRow("group folder, copy to") << "group files" << "copy" << 7 << false;
    QTest::newRow("group folder, copy to, the last gone") << "group files" << "copy" << 24 << false;
    QTest::newRow("Samba folder, copy to") << "Samba folder" << "copy" << 7 << false;
    QTest::newRow("Samba folder, copy to the disk, in Chinese") << "Samba folder" << "copy to disk" << 7 << true;
    QTest::newRow("USB folder, copy to") << "USB folder" << "copy" << 7 << false;
    QTest::newRow("USB folder, copy to the disk") << "USB folder" << "copy to disk" << 7 << false;
    QTest::newRow("folder, copy to USB") << "folder" << "copy to USB" << 7 << false;
    QTest::newRow("folder, copy to Samba, in Chinese") << "folder" << "copy to Samba" << 7 << true;
    QTest::newRow("pictures by date, copy to USB") << "pictures by date" << "copy to USB" << 7 << false;
    QTest::newRow("a user's shares, copy to") << "a user's shares" << "copy" << 7 << false;
    QTest::newRow("pictures by date, move") << "pictures by date" << "move" << 7 << false;
    QTest::newRow("pictures by date, favourite") << "pictures by date" << "favourite" << 7 << false;
    QTest::newRow("pictures by date, add to label, in Chinese") << "pictures by date" << "add to label" << 7 << true;
    QTest::newRow("pictures by date, move to the safe box") << "pictures by date" << "safe box" << 7 << false;
    QTest::newRow("folder, share with everyone") << "folder" << "share" << 7 << false;
    QTest::newRow("folder, share with users, in Chinese") << "folder" << "share with users" << 7 << true;
    QTest::newRow("pictures by date, share with everyone") << "pictures by date" << "share" << 7 << false;
    QTest::newRow("pictures by date, share with users, the first gone") << "pictures by date" << "share with users" << 0 << false;
    QTest::newRow("my shares, cancel share") << "my shares" << "cancel share" << 7 << false;
    QTest::newRow("my shares, cancel share, the first gone, in Chinese") << "my shares" << "cancel share" << 0 << true;
    QTest::newRow("Perf list, Samba share, delete") << "Perf list, Samba share" << "delete" << 7 << false;
    QTest::newRow("label, add to another label") << "label" << "add to another label" << 7 << false;
    QTest::newRow("safe box, move inside it") << "safe box" << "move" << 7 << false;
    QTest::newRow("safe box, move out of it, in Chinese") << "safe box" << "move out" << 7 << true;
    QTest::newRow("safe box, move out of it, the first gone") << "safe box" << "move out" << 0 << false;
    QTest::newRow("safe box, move out of it, gone in the third batch") << "safe box" << "move out" << 22 << false;
    QTest::newRow("recycle bin, restore, gone in the second batch, in Chinese")
        << "recycle bin" << "restore" << 15 << true;
    QTest::newRow("recycle bin, restore, gone in the third batch") << "recycle bin" << "restore" << 22 << false;
}

void TestOutcomeLists::goneItemKeepsOthersDone()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(int, gone);
    QFETCH(bool, chinese);
    constexpr int files = 25;
    QCoreApplication::installTranslator(chinese ? &m_chinese : &m_english);
    const Kind k = kindHere(kind);
    std::unique_ptr<BaseListModel> list = allChosen(k, files);
    QVERIFY(list);
    BaseListModel& m = *list;
    QCOMPARE(m.selectNum(), qint64(files));
    QVERIFY(action != QLatin1String("unfavourite") || favourAll(k));
    Feedback feedback(&m);
    const QVariant held = m.selectionSnapshot();
    QVERIFY(takeAway(k, action, gone));
    if (action.startsWith(QLatin1String("move")) || action.startsWith(QLatin1String("copy to "))) {
        const QString dest = destOf(m, action);
        QVERIFY(m_kit.mkdir(dest) && (!dest.startsWith(QLatin1String(".pubgroups")) || pubgroupkit::pin(m_kit, dest)));
    }
    m_kit.m_sim.clearRequests();
    act(m, action, held);

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    const Action a = actionOf(action);
    QCOMPARE(feedback.lastText(), chinese ? chineseGoneWords(files, a.chinese, 1) : goneWords(files, a.verb, 1));
    QVERIFY(feedback.lastLevel() != int(ToastError));
    QCOMPARE(feedback.toasts.size(), 1);
    everyOtherDone(m, k, action, files);
    // The list shows what the device holds, and nothing stays ticked.
    QTRY_VERIFY_WITH_TIMEOUT(!m.isLoading(), kWait);
    QCOMPARE(m.selectNum(), qint64(0));
}

// No file gone: a refusal for another reason (the disk asleep) does
// nothing, is not sent again, says the device's words and keeps the choice,
// in a list of files and in one of days.
void TestOutcomeLists::refusedForAnotherReasonStops_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("command");
    QTest::newRow("folder, share with everyone") << "folder" << "share" << "shareFileToAll";
    QTest::newRow("folder, share with users") << "folder" << "share with users" << "shareFileToUsers";
    QTest::newRow("pictures by date, share with everyone") << "pictures by date" << "share" << "shareFileToAll";
    QTest::newRow("pictures by date, delete") << "pictures by date" << "delete" << "deleteDirOrFile";
}

void TestOutcomeLists::refusedForAnotherReasonStops()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(QString, command);
    constexpr int files = 25;
    QCoreApplication::installTranslator(&m_english);
    std::unique_ptr<BaseListModel> list = allChosen(kindHere(kind), files);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    QVERIFY(m_kit.fail(command, 2001, QStringLiteral("disk asleep")));
    m_kit.m_sim.clearRequests();
    act(m, action, m.selectionSnapshot());

    QTRY_VERIFY_WITH_TIMEOUT(!feedback.toasts.isEmpty() && !m.isLoading(), kWait);
    QCOMPARE(feedback.lastText(), QStringLiteral("Disk asleep."));
    QCOMPARE(feedback.lastLevel(), int(ToastError));
    QCOMPARE(m_kit.sent(command).size(), 1);
    QVERIFY(myShares().isEmpty());
    QCOMPARE(onDevice(kindHere(kind)).size(), files);
    QCOMPARE(m.selectNum(), qint64(files));
}

QTEST_MAIN(TestOutcomeLists)
#include "tst_outcomelists.moc"
