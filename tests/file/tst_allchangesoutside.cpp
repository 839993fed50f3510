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

QTEST_MAIN(TestAllChangesOutside)
#include "tst_allchangesoutside.moc"
