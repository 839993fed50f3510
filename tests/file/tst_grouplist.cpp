// The date-grouped media list and its day sections against the test device
// server: pages sorted into one section per day, a day that continues into the
// next page, the combined selection past section 127, the operations on it
// with their rows found by id (an answer acts on the files its request was
// sent for, whatever the user clicked meanwhile), and the operations a section
// cannot run saying so.

#include "listprobe.h"

#include "models/file/grouplistmodel.h"
#include "models/file/medialistmodel.h"
#include "types/toastcode.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>

namespace {

// The row of a section that lists the file, or -1.
int rowOfFile(MediaListModel* section, qint64 id)
{
    for (int row = 0; row < section->rowCount(); ++row) {
        if (section->rows().at(row).id == id)
            return row;
    }
    return -1;
}

// The file of day d (0 = today), at noon less minutes.
QDateTime dayTime(int day, int minutes = 0)
{
    return QDateTime(QDate::currentDate().addDays(-day), QTime(12, 0)).addSecs(-60 * minutes);
}

} // namespace

class TestGroupList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_kit.start(), qPrintable(m_kit.m_sim.errorString())); }
    // The device's jobs log: they end before the test logger closes.
    void cleanupTestCase() { m_kit.end(); }
    void init();
    void cleanup();

    void pagesIntoDaySections();
    void keysRoundTrip_data();
    void keysRoundTrip();
    void deletePastSection127();
    void selectionAcrossSections();
    void renameKeepsTheExtension_data();
    void renameKeepsTheExtension();
    void favouritesMarkTheirRows();
    void answerActsOnItsOwnFiles_data();
    void answerActsOnItsOwnFiles();
    void renameOfAFileNoLongerListed();
    void unsupportedOperationsSaySo();
    void failedAndEmptyPages();

private:
    // Writes one picture per day for days 0..days-1 (and a second one on each
    // day of extra), then loads every page.
    void pictures(int days, const QList<int>& extra = {});
    void watch();
    bool loadAll();
    bool answered();
    int rowOfSection(const QString& name) const;
    // Runs operation with its device reply held until after has run, then
    // waits for the operation's answer.
    bool heldUntilAnswered(const QString& command, const std::function<void()>& operation,
                           const std::function<void()>& after);

    ListTestKit m_kit;
    std::unique_ptr<GroupListModel> m_group;
    std::unique_ptr<Feedback> m_feedback;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

void TestGroupList::init()
{
    QVERIFY(m_kit.reset());
    m_group.reset(new GroupListModel());
    m_group->setModelType(Common::FT_Image);
    m_group->setZr(m_kit.device());
    m_feedback.reset(new Feedback(m_group.get()));
}

void TestGroupList::watch()
{
    // Made once the device holds the test's files: the tester asks for a page
    // as soon as it watches, and again on every reset.
    m_tester.reset(new QAbstractItemModelTester(m_group.get(), QAbstractItemModelTester::FailureReportingMode::QtTest));
}

void TestGroupList::cleanup()
{
    m_tester.reset();
    m_feedback.reset();
    m_group.reset();
}

void TestGroupList::pictures(int days, const QList<int>& extra)
{
    auto put = [&](const QString& rel, const QDateTime& when) {
        QVERIFY(m_kit.write(rel));
        QFile f(m_kit.root() + "/" + rel);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    for (int d = 0; d < days; ++d)
        put(QStringLiteral("pics/d%1.jpg").arg(d, 3, 10, QLatin1Char('0')), dayTime(d));
    for (int d : extra)
        put(QStringLiteral("pics/d%1-b.jpg").arg(d, 3, 10, QLatin1Char('0')), dayTime(d, 5));
    watch();
}

bool TestGroupList::answered()
{
    QSignalSpy done(m_group.get(), &BaseModel::sg_cancelLading);
    return done.wait(20000);
}

bool TestGroupList::loadAll()
{
    for (int guard = 0; guard < 20 && m_group->canFetchMore(QModelIndex()); ++guard) {
        m_group->fetchGroup();
        if (!answered())
            return false;
    }
    return !m_group->canFetchMore(QModelIndex());
}

void TestGroupList::pagesIntoDaySections()
{
    // Day 59 holds the 60th and the 61st file: it continues on page 2.
    pictures(130, {59});
    m_group->fetchGroup();
    QVERIFY(answered());
    QCOMPARE(m_group->rowCount(), 60);
    QCOMPARE(m_group->section(59)->rowCount(), 1);
    QSignalSpy changed(m_group.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(loadAll());
    QCOMPARE(m_group->rowCount(), 130);
    QCOMPARE(m_group->loadFileNum(), qint64(131));
    QCOMPARE(m_group->loadedCount(), qint64(131));
    const QJsonArray sent = m_kit.sent("getFileFromClassForDate3");
    QCOMPARE(sent.size(), 3);
    QCOMPARE(bodyOf(sent.at(1)).value("offset").toInt(), 60);
    QCOMPARE(bodyOf(sent.at(2)).value("offset").toInt(), 120);
    MediaListModel* day59 = m_group->section(59);
    QCOMPARE(day59->rowCount(), 2);
    QCOMPARE(day59->data(day59->index(1), BaseListModel::FileNameRole).toString(), QStringLiteral("d059-b.jpg"));
    bool headerAnnounced = false;
    for (const QList<QVariant>& args : changed)
        headerAnnounced |= args.at(0).toModelIndex().row() == 59;
    QVERIFY(headerAnnounced);
    // Each section is one day, in the device's order, and its header text
    // says day, row, count and whether it is all selected.
    const QString key = QString::number(QDateTime(QDate::currentDate().addDays(-59), QTime(0, 0)).toMSecsSinceEpoch());
    QCOMPARE(day59->sectionName(), key);
    QCOMPARE(m_group->data(m_group->index(59), BaseListModel::SectionNameRole).toString(), key + "_59_2_0");
    day59->allSelect();
    QCOMPARE(m_group->data(m_group->index(59), BaseListModel::SectionNameRole).toString(), key + "_59_2_1");
    QCOMPARE(m_group->data(m_group->index(59), 259).toInt(), 2);
    QCOMPARE(m_group->getItem(59), day59);
    QAbstractItemModelTester sectionTester(day59, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m_feedback->lastState(), int(BaseModel::DS_Normal));
    // A refresh drops every section and starts again at offset 0.
    const int asked = m_kit.sent("getFileFromClassForDate3").size();
    m_group->refreshData();
    m_group->fetchGroup();
    QVERIFY(answered());
    QCOMPARE(m_group->rowCount(), 60);
    QCOMPARE(bodyOf(m_kit.sent("getFileFromClassForDate3").at(asked)).value("offset").toInt(), 0);
}

void TestGroupList::keysRoundTrip_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("key");
    QTest::newRow("first") << 0 << 0 << qint64(0);
    QTest::newRow("section 127, row 5") << 127 << 5 << qint64(2130706437);
    QTest::newRow("section 128") << 128 << 3 << (qint64(128) << 24) + 3;
    QTest::newRow("section 1000, last row") << 1000 << 0xFFFFFF << (qint64(1000) << 24) + 0xFFFFFF;
}

void TestGroupList::keysRoundTrip()
{
    watch();
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(qint64, key);
    QCOMPARE(GroupListModel::keyOf(section, row), key);
    const auto split = GroupListModel::groupItems({{key, 77}});
    QCOMPARE(split.size(), 1);
    QCOMPARE(split.firstKey(), section);
    QCOMPARE(split.first().firstKey(), row);
    QCOMPARE(split.first().first(), qint64(77));
}

void TestGroupList::deletePastSection127()
{
    pictures(131);
    QVERIFY(loadAll());
    QCOMPARE(m_group->rowCount(), 131);
    m_group->fileDelete();
    QCOMPARE(m_feedback->lastText(), QStringLiteral("not selected item."));
    // One file of day 2, one of day 128 and one of day 130.
    m_group->section(2)->multiSelect(0);
    m_group->section(128)->multiSelect(0);
    m_group->section(130)->multiSelect(0);
    QCOMPARE(m_group->selectNum(), qint64(3));
    const QMap<qint64, qint64> keys = m_group->selectedKeys();
    QVERIFY(keys.contains(GroupListModel::keyOf(128, 0)));
    QVERIFY(keys.contains(GroupListModel::keyOf(130, 0)));
    QCOMPARE(GroupListModel::groupItems(keys).keys(), (QList<int>{2, 128, 130}));
    QCOMPARE(m_group->selectedItems().size(), 3);
    m_group->fileDelete();
    QVERIFY(answered());
    QCOMPARE(m_feedback->lastToast(), 100230);
    for (int day : {2, 128, 130}) {
        QCOMPARE(m_group->section(day)->rowCount(), 0);
        QVERIFY(!m_kit.exists(QStringLiteral("pics/d%1.jpg").arg(day, 3, 10, QLatin1Char('0'))));
    }
    QVERIFY(m_kit.exists("pics/d129.jpg"));
    QCOMPARE(m_group->section(129)->rowCount(), 1);
    // Sections stay as rows; the next page starts 3 files earlier.
    QCOMPARE(m_group->rowCount(), 131);
    QCOMPARE(m_group->loadedCount(), qint64(128));
    QCOMPARE(m_group->selectNum(), qint64(0));
}

void TestGroupList::selectionAcrossSections()
{
    QVERIFY(!m_group->isAll());
    pictures(3, {0, 1});
    QVERIFY(loadAll());
    MediaListModel* a = m_group->section(0);
    MediaListModel* b = m_group->section(1);
    // Three files in two sections: a plain click on one clears both.
    a->multiSelect(0);
    a->multiSelect(1);
    b->multiSelect(0);
    QCOMPARE(m_group->selectNum(), qint64(3));
    QCOMPARE(m_group->currentSelected(), qint64(1));
    a->singleSelect(1);
    QCOMPARE(m_group->selectNum(), qint64(0));
    // A right click selects that file alone and makes it current.
    a->multiSelect(0);
    b->singleSelect(1, true);
    QCOMPARE(m_group->selectNum(), qint64(1));
    QCOMPARE(m_group->get(-1).value("name").toString(), QStringLiteral("d001-b.jpg"));
    b->singleSelect(1, true);
    QCOMPARE(m_group->selectNum(), qint64(1));
    // Select all: every section not yet full becomes full; again clears all.
    // The device gives no total: "all" holds once the list has been read
    // again and named the same files, in days of its own.
    m_group->allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!m_group->fetchingAll(), 20000);
    QVERIFY(m_group->isAll());
    QCOMPARE(m_group->selectNum(), qint64(5));
    QCOMPARE(m_group->rowCount(), 3);
    a = m_group->section(0);
    b = m_group->section(1);
    m_group->allSelect();
    QCOMPARE(m_group->selectNum(), qint64(0));
    // A day's header box toggles that day only.
    m_group->multiSelect(1);
    QCOMPARE(b->selectNum(), qint64(2));
    QCOMPARE(a->selectNum(), qint64(0));
    m_group->multiSelect(1);
    QCOMPARE(b->selectNum(), qint64(0));
    m_group->multiSelect(9);
    QCOMPARE(m_group->selectNum(), qint64(0));
}

void TestGroupList::renameKeepsTheExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::newRow("extension kept") << "a.jpg" << "b" << "b.jpg";
    QTest::newRow("typed with it") << "a.jpg" << "b.jpg" << "b.jpg.jpg";
    QTest::newRow("leading dot") << ".profile.png" << "x" << "x.png";
}

void TestGroupList::renameKeepsTheExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QVERIFY(m_kit.write("pics/" + name));
    watch();
    QVERIFY(loadAll());
    QCOMPARE(m_group->rowCount(), 1);
    MediaListModel* day = m_group->section(0);
    day->singleSelect(0, true);
    m_group->fileRename(0, typed);
    QVERIFY(answered());
    QCOMPARE(m_kit.lastBody("modifyFile2").value("newFileName").toString(), sent);
    QCOMPARE(m_feedback->lastToast(), 100220);
    QCOMPARE(day->data(day->index(0), BaseListModel::FileNameRole).toString(), sent);
    QVERIFY(m_kit.exists("pics/" + sent));
}

void TestGroupList::favouritesMarkTheirRows()
{
    pictures(2, {0});
    QVERIFY(loadAll());
    MediaListModel* today = m_group->section(0);
    today->multiSelect(1);
    m_group->section(1)->multiSelect(0);
    m_group->fileCollect();
    QVERIFY(answered());
    QCOMPARE(m_feedback->lastToast(), 100260);
    QCOMPARE(today->data(today->index(1), BaseListModel::FileIsLoveRole).toBool(), true);
    QCOMPARE(today->data(today->index(0), BaseListModel::FileIsLoveRole).toBool(), false);
    QCOMPARE(m_group->section(1)->data(m_group->section(1)->index(0), BaseListModel::FileIsLoveRole).toBool(), true);
    QCOMPARE(m_group->selectNum(), qint64(0));
}

bool TestGroupList::heldUntilAnswered(const QString& command, const std::function<void()>& operation,
                                      const std::function<void()>& after)
{
    DeviceSimFixture::Fault hold;
    hold.command = command;
    hold.holdName = QStringLiteral("answer");
    if (!m_kit.m_sim.scriptFault(hold))
        return false;
    // Every answer of an operation toasts; a page's answer (a reload meanwhile) does not.
    QSignalSpy answered(m_group.get(), &BaseModel::sg_notifyStatus);
    operation();
    if (!QTest::qWaitFor([&] { return m_kit.m_sim.heldReplies(hold.holdName) == 1; }, 20000))
        return false;
    after();
    return m_kit.m_sim.releaseHeldReplies(hold.holdName)
        && QTest::qWaitFor([&] { return !answered.isEmpty(); }, 20000);
}

void TestGroupList::answerActsOnItsOwnFiles_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("clickedDay");
    for (int day : {0, 1}) {
        const char* where = day == 0 ? "another file of the same day clicked" : "a file of another day clicked";
        QTest::addRow("rename, %s", where) << "rename" << "modifyFile2" << 100220 << day;
        QTest::addRow("delete, %s", where) << "delete" << "deleteDirOrFile" << 100230 << day;
        QTest::addRow("favourite, %s", where) << "favourite" << "MyLove2" << 100260 << day;
    }
}

// The user right-clicks a file, answers the dialog, and clicks another file
// before the device's answer comes: the answer acts on the file it was sent
// for, by id, says it succeeded, and the file clicked since stays as it is,
// selected and current.
void TestGroupList::answerActsOnItsOwnFiles()
{
    QFETCH(QString, operation);
    QFETCH(QString, command);
    QFETCH(int, done);
    QFETCH(int, clickedDay);
    pictures(2, {0});
    QVERIFY(loadAll());
    MediaListModel* today = m_group->section(0);
    MediaListModel* other = m_group->section(clickedDay);
    QCOMPARE(today->rowCount(), 2);
    const ZrFileInfo target = today->rows().first();
    const ZrFileInfo clicked = other->rows().last();
    QVERIFY(clicked.id != target.id);
    Feedback todayFeedback(today);
    Feedback yesterdayFeedback(m_group->section(1));
    today->singleSelect(0, true);

    QVERIFY(heldUntilAnswered(
        command,
        [&] {
            if (operation == QLatin1String("rename"))
                m_group->fileRename(0, QStringLiteral("renamed"));
            else if (operation == QLatin1String("delete"))
                m_group->fileDelete();
            else
                m_group->fileCollect();
        },
        [&] { other->singleSelect(other->rowCount() - 1); }));

    QCOMPARE(m_feedback->lastToast(), done);
    QCOMPARE(m_feedback->lastLevel(), int(ToastSuccess));
    const int acted = rowOfFile(today, target.id);
    if (operation == QLatin1String("rename")) {
        QVERIFY(acted >= 0);
        QCOMPARE(today->data(today->index(acted), BaseListModel::FileNameRole).toString(), QStringLiteral("renamed.jpg"));
        QVERIFY(m_kit.exists("pics/renamed.jpg"));
    } else if (operation == QLatin1String("delete")) {
        QCOMPARE(acted, -1);
        QCOMPARE(today->rowCount(), 1);
        QVERIFY(!m_kit.exists("pics/" + target.name));
    } else {
        QCOMPARE(today->data(today->index(acted), BaseListModel::FileIsLoveRole).toBool(), true);
    }
    // No section objects that its file is no longer the current one.
    QCOMPARE(todayFeedback.toasts.count(), 0);
    QCOMPARE(yesterdayFeedback.toasts.count(), 0);
    // The file clicked meanwhile: untouched, still the one selection, current.
    const int at = rowOfFile(other, clicked.id);
    QVERIFY(at >= 0);
    QCOMPARE(other->data(other->index(at), BaseListModel::FileNameRole).toString(), clicked.name);
    QCOMPARE(other->data(other->index(at), BaseListModel::FileIsLoveRole).toBool(), false);
    QCOMPARE(other->data(other->index(at), BaseListModel::SelectedRole).toBool(), true);
    QCOMPARE(m_group->selectNum(), qint64(1));
    QCOMPARE(m_group->selectedFileInfos().first().id, clicked.id);
    QCOMPARE(m_group->get(-1).value("name").toString(), clicked.name);
}

// The file leaves the device and the list is read again while its rename is
// out: nothing in the list is renamed, and the rename the device made is
// reported as done.
void TestGroupList::renameOfAFileNoLongerListed()
{
    pictures(1);
    QVERIFY(loadAll());
    m_group->section(0)->singleSelect(0, true);
    QSignalSpy toasts(m_group.get(), &BaseModel::sg_notifyStatus);
    QVERIFY(heldUntilAnswered(
        "modifyFile2", [&] { m_group->fileRename(0, QStringLiteral("renamed")); },
        [&] {
            QVERIFY(QFile::remove(m_kit.root() + "/pics/renamed.jpg"));
            m_group->refreshData();
        }));
    QTRY_VERIFY_WITH_TIMEOUT(!m_group->isLoading(), 20000);
    QCOMPARE(m_group->rowCount(), 0);
    QCOMPARE(toasts.count(), 1);
    QCOMPARE(toasts.first().at(0).toInt(), 100220);
    QCOMPARE(toasts.first().at(2).toInt(), int(ToastSuccess));
}

void TestGroupList::unsupportedOperationsSaySo()
{
    pictures(1);
    QVERIFY(loadAll());
    MediaListModel* day = m_group->section(0);
    Feedback sectionFeedback(day);
    m_group->sortRow();
    QCOMPARE(m_feedback->lastText(), QStringLiteral("No Support Now."));
    // A section asked to do what only the group does never claims success.
    day->fileDownload(QDir::tempPath());
    QCOMPARE(sectionFeedback.lastText(), QStringLiteral("not selected item."));
    day->singleSelect(0);
    for (const auto& operation : QList<std::function<void()>>{
             [&] { day->fileDownload(QDir::tempPath()); }, [&] { day->fileOpen(); },
             [&] { day->fileAddToLabel({1}); }, [&] { day->fileDelete(); }}) {
        sectionFeedback.clear();
        operation();
        QCOMPARE(sectionFeedback.lastText(), QStringLiteral("No Support Now."));
        QCOMPARE(sectionFeedback.lastLevel(), int(ToastError));
    }
    // A copy of a kind the device has no command for: said so, no loading left.
    m_feedback->clear();
    m_group->fileCopyTo2(7, "x");
    QCOMPARE(m_feedback->lastText(), QStringLiteral("No Support Now."));
    QCOMPARE(m_feedback->shown.count(), 0);
    // The download hand-off fails without a queue, and says so.
    m_group->fileDownload(QDir::tempPath());
    QCOMPARE(m_feedback->lastToast(), 303);
    QCOMPARE(m_feedback->hidden.count(), m_feedback->shown.count());
    QCOMPARE(m_kit.m_sim.requests().size(), 1); // the listing only
}

void TestGroupList::failedAndEmptyPages()
{
    QVERIFY(m_kit.fail("getFileFromClassForDate3", 2001));
    watch();
    m_group->fetchGroup();
    QVERIFY(answered());
    QCOMPARE(m_feedback->lastText(), QStringLiteral("Refused."));
    QVERIFY(m_group->canFetchMore(QModelIndex()));
    // Nothing on the device: no section, and the empty state.
    QVERIFY(loadAll());
    QCOMPARE(m_group->rowCount(), 0);
    QCOMPARE(m_feedback->lastState(), int(BaseModel::DS_Empty));
    QCOMPARE(m_feedback->lastStateText(), QStringLiteral("No File"));
    QCOMPARE(bodyOf(m_kit.sent("getFileFromClassForDate3").last()).value("offset").toInt(), 0);
}

QTEST_MAIN(TestGroupList)
#include "tst_grouplist.moc"
