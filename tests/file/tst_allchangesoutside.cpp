// "Select all" while the list changes under it, as in tst_allchanges, on
// the lists beside the device's own folders: a Samba share's and a USB
// disk's folder, the pictures by date (no total from the device) and what
// another user shares (whose action copies).

#include "changinglists.h"

using namespace changing;

class TestAllChangesOutside : public ChangingListsTest {
    Q_OBJECT

public:
    TestAllChangesOutside()
        : ChangingListsTest({"Samba folder", "USB folder", "pictures by date", "shared files", "a user's shares",
                             "shared folder"})
    {
    }

private slots:
    void changeUnderTheReadingAgain_data();
    void changeUnderTheReadingAgain();
    void entryReplacedUnderEachReading_data();
    void entryReplacedUnderEachReading();
};

void TestAllChangesOutside::changeUnderTheReadingAgain_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"Samba folder", "USB folder", "pictures by date", "pictures"})
        QTest::newRow(kind) << kind;
}

// A list whose device gives no total, gathered whole; another client puts a
// file on top while page 2 of the reading again that is to confirm it is on
// its way (the page brings the last entry of page 1 again, the new file is
// above it). No entry is held twice, and "all" holds only for what the
// device holds now; else the user is told before anything is sent.
void TestAllChangesOutside::changeUnderTheReadingAgain()
{
    QFETCH(QString, kind);
    const Kind k = kindOf(kind);
    const int files = 2 * kPage + 10;
    std::unique_ptr<BaseListModel> list = fill(k, files) ? shown(k) : nullptr;
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    // Pages 2 and 3 of the gathering, then pages 1 and 2 read again.
    constexpr int kHolds = 4;
    QVERIFY(holdPages(k, kHolds));
    m.allSelect();
    for (int i = 0; i < kHolds; ++i) {
        const QString hold = QStringLiteral("h%1").arg(i);
        QVERIFY2(waitHeld(hold), qPrintable(hold));
        if (i == kHolds - 1)
            QVERIFY(addOnTop(k, QStringLiteral("n-new.") + k.ext));
        QVERIFY(m_kit.m_sim.releaseHeldReplies(hold));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && !m.isLoading(), kWait);

    const QSet<qint64> there = onDevice(k);
    QCOMPARE(there.size(), files + 1);
    const QList<qint64> ids = idsOf(m);
    const QSet<qint64> listed(ids.cbegin(), ids.cend());
    QCOMPARE(listed.size(), ids.size());
    if (m.isAll()) {
        QVERIFY2(listed == there, qPrintable(QStringLiteral("%1 on the device never listed").arg((there - listed).size())));
        QCOMPARE(m.selectNum(), qint64(there.size()));
    } else {
        QCOMPARE(feedback.lastText(), QStringLiteral("The list changed while all its items were loading: %1 items are "
                                                     "selected. Check them before you act on them.")
                                          .arg(m.selectNum()));
    }
}

void TestAllChangesOutside::entryReplacedUnderEachReading_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"Samba folder", "USB folder"})
        QTest::newRow(kind) << kind;
}

// Another client writes a file anew under a listed name while the gathering
// reads, and again while the reading that is to confirm it reads: the same
// paths both times, but not the same entries. "All" holds only where every
// row is the entry the device holds now; else the user is told.
void TestAllChangesOutside::entryReplacedUnderEachReading()
{
    QFETCH(QString, kind);
    const Kind k = kindOf(kind);
    const int files = 2 * kPage + 10;
    std::unique_ptr<BaseListModel> list = fill(k, files) ? shown(k) : nullptr;
    QVERIFY(list);
    BaseListModel& m = *list;
    Feedback feedback(&m);
    // Pages 2 and 3 of the gathering, then pages 1 to 3 read again.
    constexpr int kHolds = 5;
    QVERIFY(holdPages(k, kHolds));
    const QString rewritten = k.dir + "/" + nameOf(3);
    const QDateTime listed = QFileInfo(m_kit.root() + "/" + rewritten).lastModified().toUTC();
    m.allSelect();
    for (int i = 0; i < kHolds; ++i) {
        const QString hold = QStringLiteral("h%1").arg(i);
        QVERIFY2(waitHeld(hold), qPrintable(hold));
        // Its place by name stays; its size and time are another entry's.
        if (i == 0 || i == 3)
            QVERIFY(m_kit.write(rewritten, QByteArray(10 * (i + 1), 'r'))
                    && m_kit.age(rewritten, listed.addSecs(-(i + 1))));
        QVERIFY(m_kit.m_sim.releaseHeldReplies(hold));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!fetchingAll(m) && !m.isLoading(), kWait);

    if (!m.isAll()) {
        QCOMPARE(feedback.lastText(), QStringLiteral("The list changed while all its items were loading: %1 items are "
                                                     "selected. Check them before you act on them.")
                                          .arg(m.selectNum()));
        return;
    }
    const QVariantList rows = m.heldRows(m.selectionSnapshot());
    QCOMPARE(rows.size(), files);
    for (const QVariant& row : rows) {
        const QVariantMap f = row.toMap();
        const QString name = f.value(QStringLiteral("name")).toString();
        QCOMPARE(f.value(QStringLiteral("fileLen")).toLongLong(),
                 QFileInfo(m_kit.root() + "/" + k.dir + "/" + name).size());
    }
}

QTEST_MAIN(TestAllChangesOutside)
#include "tst_allchangesoutside.moc"
