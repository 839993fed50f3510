// "Select all" while the list changes under it, against real folders of the
// test device server: another client adds a file on top, or deletes one the
// list holds, while the next page is on its way (the server holds the page
// until the change is made), in a folder, a search, group files, the recycle
// bin, the safe box, a label's files, the documents and the pictures (a list
// whose device gives no total); attached storage and shares are in
// tst_allchangesoutside. The gathering ends with every item
// of the list as it is now, each once, and the action that follows sends each id
// once and only ids that are there. A gathering that cannot end whole says
// so before anything is sent; a page that lands after the user's untick
// keeps the user's choice.

#include "changinglists.h"

#include "zrresources.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTranslator>

using namespace changing;

class TestAllChanges : public ChangingListsTest {
    Q_OBJECT

public:
    TestAllChanges()
        : ChangingListsTest({"folder", "search", "group files", "recycle bin", "safe box", "label", "documents",
                             "pictures"})
    {
    }

private slots:
    void pageBringingHeldEntriesAddsNoRow();
    void keepsChangingIsSaidBeforeAnythingIsSent();
    void failedPageSaysAllStopped_data();
    void failedPageSaysAllStopped();
    void untickWhileGatheringIsKept();
};

// Scrolling on after another client put a file on top: the entry the page
// brings again is no second row, and the next page asks on from where the
// device's listing is.
void TestAllChanges::pageBringingHeldEntriesAddsNoRow()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = folderShown(100);
    QVERIFY(list);
    auto& m = static_cast<FileListModel&>(*list);
    QVERIFY(addOnTop(k, QStringLiteral("n-new.txt")));
    m.fetchMore(QModelIndex());
    QTRY_VERIFY_WITH_TIMEOUT(!m.isLoading(), kWait);
    const QList<qint64> ids = idsOf(m);
    QCOMPARE(QSet<qint64>(ids.cbegin(), ids.cend()).size(), ids.size());
    QCOMPARE(ids.size(), 100); // the new file sits above the rows held: a refresh shows it
    QCOMPARE(m.fileNum(), qint64(101));
    QVERIFY(!m.canFetchMore(QModelIndex()));
    QCOMPARE(m_kit.lastBody(QStringLiteral("getDirPath")).value("offset").toInt(), kPage);
}

// A folder that changes at every gathering: gathered again a bounded number
// of times, then the user is told, before anything is sent, and the head box
// does not claim "all".
void TestAllChanges::keepsChangingIsSaidBeforeAnythingIsSent()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = folderShown(100);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    constexpr int kHolds = 8;
    QVERIFY(holdPages(k, kHolds));
    m_kit.m_sim.clearRequests();
    m.allSelect();
    int changes = 0;
    for (int i = 0; i < kHolds && fetchingAll(m); ++i) {
        const QString hold = QStringLiteral("h%1").arg(i);
        QVERIFY(QTest::qWaitFor([&] { return m_kit.m_sim.heldReplies(hold) == 1 || !fetchingAll(m); }, kWait));
        if (m_kit.m_sim.heldReplies(hold) == 1)
            QVERIFY(addOnTop(k, QStringLiteral("n-new%1.txt").arg(i)) && ++changes);
        QVERIFY(m_kit.m_sim.releaseHeldReplies(hold));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && !m.isLoading(), kWait);
    QVERIFY(changes > 1);
    const QString said = QStringLiteral("The list changed while all its items were loading: %1 of %2 items are "
                                        "selected. Check them before you act on them.")
                             .arg(m.selectNum())
                             .arg(m.fileNum());
    QCOMPARE(feedback.lastText(), said);
    QVERIFY(!m.isAll());
    // Three gatherings of two pages, the first one's first page shown before.
    QVERIFY(m_kit.sent(QStringLiteral("getDirPath")).size() <= 5);
    QCOMPARE(m_kit.sent(QStringLiteral("deleteDirOrFile")).size(), 0);
}

// Page 2 fails under select all: "all" ends with words that say so, with
// the device's reason and what is selected (a list with no device total
// cannot say of how many), in the window's language. What the words say is
// selected stays so when the view then asks for the next page, as a list
// view at the end of its rows does: the page lands unticked beside it.
void TestAllChanges::failedPageSaysAllStopped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reason"); // the device's words
    QTest::addColumn<QString>("words");
    const QString asleep = QStringLiteral("disk asleep");
    const QString asleepZh = QStringLiteral("磁盘已休眠");
    QTest::newRow("folder") << "folder" << "en" << asleep
                            << "Select all stopped: 60 of 99 items are selected. Disk asleep.";
    QTest::newRow("recycle bin") << "recycle bin" << "en" << asleep
                                 << "Select all stopped: 60 of 99 items are selected. Disk asleep.";
    QTest::newRow("pictures") << "pictures" << "en" << asleep
                              << "Select all stopped: 60 items are selected. Disk asleep.";
    QTest::newRow("Samba folder") << "Samba folder" << "en" << asleep
                                  << "Select all stopped: 60 items are selected. Disk asleep.";
    QTest::newRow("USB folder") << "USB folder" << "en" << asleep
                                << "Select all stopped: 60 items are selected. Disk asleep.";
    QTest::newRow("pictures by date") << "pictures by date" << "en" << asleep
                                      << "Select all stopped: 60 items are selected. Disk asleep.";
    // Chinese sentences follow each other without a space between them.
    QTest::newRow("folder, Chinese") << "folder" << "zh_CN" << asleepZh
                                     << QStringLiteral("全选已停止：共 99 项，已选中 60 项。磁盘已休眠。");
    QTest::newRow("recycle bin, Chinese") << "recycle bin" << "zh_CN" << asleepZh
                                          << QStringLiteral("全选已停止：共 99 项，已选中 60 项。磁盘已休眠。");
    QTest::newRow("Samba folder, Chinese") << "Samba folder" << "zh_CN" << asleepZh
                                           << QStringLiteral("全选已停止：已选中 60 项。磁盘已休眠。");
}

void TestAllChanges::failedPageSaysAllStopped()
{
    QFETCH(QString, kind);
    QFETCH(QString, language);
    QFETCH(QString, reason);
    QFETCH(QString, words);
    const Kind k = kindOf(kind);
    QVERIFY(fill(k, 99));
    std::unique_ptr<BaseListModel> list = shown(k);
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    zrInitResources();
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/i18n/zandoril_ui_") + language));
    QCoreApplication::installTranslator(&catalogue);
    const auto removeCatalogue = qScopeGuard([&] { QCoreApplication::removeTranslator(&catalogue); });
    QVERIFY(m_kit.fail(k.pageCommand, 2001, reason));
    m.allSelect();
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && !m.isLoading(), kWait);
    QCOMPARE(m.selectNum(), qint64(kPage));
    QVERIFY(!m.isAll());
    QCOMPARE(feedback.lastText(), words);
    QCOMPARE(feedback.lastLevel(), int(ToastError));

    // The next page, as the view asks for it once the cover has gone.
    const int pagesBefore = m_kit.sent(k.pageCommand).size();
    QVERIFY(m.canFetchMore(QModelIndex()));
    m.fetchMore(QModelIndex());
    QTRY_VERIFY_WITH_TIMEOUT(!m.isLoading(), kWait);
    QCOMPARE(m_kit.sent(k.pageCommand).size(), pagesBefore + 1);
    QCOMPARE(m.loadFileNum(), qint64(99));
    QCOMPARE(m.selectNum(), qint64(kPage));
    QVERIFY(!m.isAll());
    QCOMPARE(feedback.lastText(), words);
}

// The user unticks a row while page 2 is on its way: "all" ends there, and
// the page that lands keeps what the user left ticked.
void TestAllChanges::untickWhileGatheringIsKept()
{
    const Kind k = kindOf(QStringLiteral("folder"));
    std::unique_ptr<BaseListModel> list = folderShown(2 * kPage + 10);
    QVERIFY(list);
    BaseListModel& m = *list;
    QVERIFY(holdNextPage(k, QStringLiteral("next")));
    m.allSelect();
    QVERIFY(waitHeld(QStringLiteral("next")));
    m.multiSelect(3);
    QCOMPARE(m.selectNum(), qint64(kPage - 1));
    QVERIFY(m_kit.m_sim.releaseHeldReplies(QStringLiteral("next")));
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 2 * kPage, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!m.isLoading(), kWait);
    QCOMPARE(m.selectNum(), qint64(kPage - 1));
    for (int row = 0; row < kPage; ++row)
        QCOMPARE(m.selectedItems().contains(row), row != 3);
    QVERIFY(!m.isAll());
}

QTEST_MAIN(TestAllChanges)
#include "tst_allchanges.moc"
