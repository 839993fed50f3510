// The library's background thread (push channel, device watch): it can be
// stopped from several threads at once, from inside itself, and started again.

#include "background_loop.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using sdk::netsdk_detail::background_loop;

// Checks what stop() promises to a body running on a background_loop. Each body parks in wait() on
// a condition that is never true, so only a stop lets it go on, and it leaves its trace in atomics
// declared before the loop, which are read once stop() has returned.
class TestNetsdkLoop : public QObject {
    Q_OBJECT

private slots:
    void stopsFromManyThreadsAtOnce_data();
    void stopsFromManyThreadsAtOnce();
    void stopFromInsideOnlyAsks();
    void rearmedLoopRunsAgain();
};

void TestNetsdkLoop::stopsFromManyThreadsAtOnce_data()
{
    QTest::addColumn<int>("stoppers");
    QTest::newRow("two") << 2;
    QTest::newRow("eight") << 8;
}

// Every caller returns only once the thread has ended; none throws (two joins
// of one thread would).
void TestNetsdkLoop::stopsFromManyThreadsAtOnce()
{
    QFETCH(int, stoppers);
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> ended{false};
        std::atomic<int> early{0};
        std::atomic<int> failed{0};
        {
            background_loop loop;
            loop.start([&] {
                loop.wait(-1, [] { return false; });
                ended = true;
            });
            std::atomic<bool> go{false};
            std::vector<std::thread> threads;
            for (int i = 0; i < stoppers; ++i) {
                threads.emplace_back([&] {
                    // Holds the stoppers until all are created, so that their stop() calls
                    // overlap.
                    while (!go.load()) {
                    }
                    try {
                        loop.stop();
                        // The body sets ended last: still false here, this stop() returned before
                        // the thread was done.
                        if (!ended.load())
                            ++early;
                    } catch (...) {
                        // An exception leaving a thread's function would terminate the whole
                        // process, so it is counted instead.
                        ++failed;
                    }
                });
            }
            go = true;
            for (std::thread& t : threads)
                t.join();
        }
        QCOMPARE(failed.load(), 0);
        QCOMPARE(early.load(), 0);
        QVERIFY(ended.load());
    }
}

void TestNetsdkLoop::stopFromInsideOnlyAsks()
{
    std::atomic<bool> ended{false};
    background_loop loop;
    loop.start([&] {
        loop.stop();
        // The stop is already asked for, so wait() returns false and ended becomes true.
        ended = !loop.wait(-1, [] { return false; });
    });
    loop.stop();
    QVERIFY(ended.load());
    QVERIFY(loop.stopping());
}

void TestNetsdkLoop::rearmedLoopRunsAgain()
{
    std::atomic<int> runs{0};
    background_loop loop;
    auto body = [&] {
        ++runs;
        loop.wait(-1, [] { return false; });
    };
    loop.start(body);
    loop.stop();
    loop.start(body);   // stopped: not started
    // stop() may come before the new thread reaches the body, so the count of 1 also needs a
    // started body to run regardless.
    QCOMPARE(runs.load(), 1);
    loop.rearm();
    QVERIFY(!loop.stopping());
    loop.start(body);
    loop.stop();
    QCOMPARE(runs.load(), 2);
}

QTEST_GUILESS_MAIN(TestNetsdkLoop)
#include "tst_netsdk_loop.moc"
