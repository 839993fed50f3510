// The size of a download's writes: large while large writes cost no more than
// small ones, small within a bounded number of bytes once they do, large again
// once they no longer do; and the writes are timed only where a cost is taken.
// The costs are a model of the kernel's (a cost per call plus one per byte,
// large writes dearer per byte over a stretch of the file), not measured.

#include "write_sizer.h"

#include <QtTest>

#include <random>

using sdk::netsdk_detail::write_sizer;

namespace {

const qint64 kMiB = 1024 * 1024;
// What a write() costs whatever its size.
const double kCallNs = 1500;

// ns a byte of a write of each kind; large writes cost slowLarge over
// [slowFrom, slowTo) of the file.
struct Costs {
    double large = 0;
    double slowLarge = 0;
    double small = 0;
    qint64 slowFrom = 0;
    qint64 slowTo = 0;
    int spikeEvery = 0;   // every this many writes costs kSpike times as much (0: none)
};
// A write an interrupt or a page fault made dear.
const double kSpike = 20;

// Bytes written large and in all, within the dear stretch and outside it.
struct Tally {
    qint64 largeInSlow = 0;
    qint64 allInSlow = 0;
    qint64 largeElsewhere = 0;
    qint64 allElsewhere = 0;
    qint64 timed = 0;

    double slowShare() const { return allInSlow ? double(largeInSlow) / double(allInSlow) : 0; }
    double elsewhereShare() const { return allElsewhere ? double(largeElsewhere) / double(allElsewhere) : 1; }
};

// Writes total bytes as the sizer says; with cutShort, some writes are
// shorter than a block (a flush when the network had nothing more).
Tally writeFile(const Costs& c, qint64 total, bool cutShort)
{
    write_sizer sizer;
    std::mt19937 random(7);
    Tally t;
    int writes = 0;
    for (qint64 at = 0; at < total; ++writes) {
        qint64 n = qint64(sizer.block());
        const bool large = n == qint64(write_sizer::kLarge);
        if (cutShort && random() % 4 == 0)
            n = 1 + qint64(random() % quint32(n));
        const bool slow = at >= c.slowFrom && at < c.slowTo;
        const bool spike = c.spikeEvery > 0 && writes % c.spikeEvery == 0;
        const double perByte = (large ? (slow ? c.slowLarge : c.large) : c.small) * (spike ? kSpike : 1);
        const bool timed = sizer.timed();
        // An untimed write's figure must not count: give one far off.
        sizer.wrote(size_t(n), timed ? qint64(kCallNs + perByte * double(n)) : 1000000000LL);
        t.timed += timed ? n : 0;
        (slow ? t.allInSlow : t.allElsewhere) += n;
        if (large)
            (slow ? t.largeInSlow : t.largeElsewhere) += n;
        at += n;
    }
    return t;
}

} // namespace

class TestNetsdkWrites : public QObject {
    Q_OBJECT

private slots:
    void followsTheCheaperSize_data();
    void followsTheCheaperSize();
    void timesFewWritesWhileBackingOff();
};

void TestNetsdkWrites::followsTheCheaperSize_data()
{
    QTest::addColumn<double>("large");
    QTest::addColumn<double>("slowLarge");
    QTest::addColumn<double>("small");
    QTest::addColumn<qint64>("slowFrom");
    QTest::addColumn<qint64>("slowTo");
    QTest::addColumn<int>("spikeEvery");
    QTest::addColumn<qint64>("total");
    // Bounds of the share of bytes written large, outside the dear stretch and in it.
    QTest::addColumn<double>("leastLargeElsewhere");
    QTest::addColumn<double>("leastLargeInSlow");
    QTest::addColumn<double>("mostLargeInSlow");

    // Large writes in their fast runs: small ones only to look at their cost.
    QTest::newRow("the same cost a byte")
        << 0.15 << 0.15 << 0.15 << qint64(0) << qint64(0) << 0 << 512 * kMiB << 0.97 << 0.0 << 0.0;
    QTest::newRow("large cheaper a byte")
        << 0.2 << 0.2 << 0.3 << qint64(0) << qint64(0) << 0 << 256 * kMiB << 0.97 << 0.0 << 0.0;
    // Now and then one write is dear, large or small: no reason to give way.
    QTest::newRow("a dear write now and then")
        << 0.15 << 0.15 << 0.15 << qint64(0) << qint64(0) << 5 << 512 * kMiB << 0.97 << 0.0 << 0.0;
    // A whole download while large writes take several times the CPU.
    QTest::newRow("large dearer throughout")
        << 0.15 << 1.2 << 0.15 << qint64(0) << 1024 * kMiB << 0 << 1024 * kMiB << 1.0 << 0.0 << 0.03;
    QTest::newRow("large dearer throughout, a dear write now and then")
        << 0.15 << 1.2 << 0.15 << qint64(0) << 1024 * kMiB << 7 << 1024 * kMiB << 1.0 << 0.0 << 0.03;
    // Dear from the start, then cheap: large again within the longest back-off.
    QTest::newRow("dear at first, then cheap")
        << 0.15 << 0.9 << 0.15 << qint64(0) << 300 * kMiB << 0 << 1024 * kMiB << 0.75 << 0.0 << 0.04;
    // Cheap, a dear stretch, cheap again.
    QTest::newRow("a dear stretch")
        << 0.15 << 0.6 << 0.15 << 200 * kMiB << 700 * kMiB << 0 << 1500 * kMiB << 0.85 << 0.0 << 0.03;
    // One dear window is no change of state: large writes go on.
    QTest::newRow("one dear window")
        << 0.15 << 2.0 << 0.15 << 100 * kMiB << 101 * kMiB << 0 << 512 * kMiB << 0.97 << 1.0 << 1.0;
    // Dearer a byte by a little only: 0.19 ns a byte and a call per 128 KiB
    // still cost less than 0.15 and a call per 16 KiB.
    QTest::newRow("large a little dearer a byte")
        << 0.15 << 0.19 << 0.15 << qint64(0) << 256 * kMiB << 0 << 256 * kMiB << 1.0 << 0.97 << 1.0;
}

void TestNetsdkWrites::followsTheCheaperSize()
{
    QFETCH(double, large);
    QFETCH(double, slowLarge);
    QFETCH(double, small);
    QFETCH(qint64, slowFrom);
    QFETCH(qint64, slowTo);
    QFETCH(int, spikeEvery);
    QFETCH(qint64, total);
    QFETCH(double, leastLargeElsewhere);
    QFETCH(double, leastLargeInSlow);
    QFETCH(double, mostLargeInSlow);
    const Costs costs {large, slowLarge, small, slowFrom, slowTo, spikeEvery};
    for (const bool cutShort : {false, true}) {
        const Tally t = writeFile(costs, total, cutShort);
        const QString shares = QString("cut short %1: large %2 of the cheap bytes, %3 of the dear ones")
                                   .arg(cutShort).arg(t.elsewhereShare()).arg(t.slowShare());
        QVERIFY2(t.elsewhereShare() >= leastLargeElsewhere, qPrintable(shares));
        QVERIFY2(t.slowShare() >= leastLargeInSlow && t.slowShare() <= mostLargeInSlow, qPrintable(shares));
    }
}

void TestNetsdkWrites::timesFewWritesWhileBackingOff()
{
    // Each timed write costs two clock reads: small writes, eight times as many
    // calls, are timed only in the window before a probe.
    const Costs costs {0.15, 1.2, 0.15, 0, 1024 * kMiB, 0};
    const Tally t = writeFile(costs, 1024 * kMiB, false);
    QVERIFY2(t.timed <= 40 * kMiB, qPrintable(QString("%1 MiB timed").arg(t.timed / kMiB)));
}

QTEST_GUILESS_MAIN(TestNetsdkWrites)
#include "tst_netsdk_writes.moc"
