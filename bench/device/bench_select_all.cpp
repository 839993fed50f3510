// "Select all" on the All page's list over a big folder on the test device
// server, on a display (xvfb-run): the folder is opened, its first page shown,
// then the head box's action runs. Figures: the time from select all to the
// selection confirmed (every item selected, nothing left to page in), and the
// GUI thread's longest gap meanwhile, read by a timer on it that fires every
// millisecond when the thread is free (and when in the run that gap ended), and
// the frames the window drew. While it waits for the selection the window's
// thread sleeps between events, as the client's does (a loop that polled the
// events kept one of the two processors busy and took the time it measures).
//
//   xvfb-run -a bench_select_all [entries, default 30000]    one run
//   xvfb-run -a bench_select_all --growth [runs, default 3]  runs over 3,000, 10,000 and 30,000 entries
// Prints "select-all-ms X gap-ms Y per-1000-ms Z frames F gap-at-ms A" per run. Built, not run by CI.
#include "devicesession.h"
#include "devicesimfixture.h"
#include "homepagehost.h"
#include "../median.h"
#include "quickitems.h"

#include "models/file/alllistmodel.h"
#include "storages/qmlregistration.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "zrresources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kWaitMs = 15 * 60 * 1000;

using QuickItems::collect;
using QuickItems::waitFor;
using QuickItems::spin;

QList<AllListModel*> allLists(QQuickWindow* window)
{
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    QList<AllListModel*> out;
    for (QQuickItem* item : items) {
        if (!QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("AllDataView")))
            continue;
        if (auto* list = qobject_cast<AllListModel*>(item->property("ml").value<QObject*>()))
            out << list;
    }
    return out;
}

QQuickItem* viewOf(QQuickWindow* window, AllListModel* list)
{
    QList<QQuickItem*> items;
    collect(window->contentItem(), items);
    for (QQuickItem* item : items) {
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("AllDataView"))
            && item->property("ml").value<QObject*>() == list)
            return item;
    }
    return nullptr;
}

// The GUI thread's longest time away from its event loop: a timer of 1 ms
// whose firings are read apart; with where in the run that gap ended.
struct GapWatch {
    QTimer timer;
    QElapsedTimer since;
    QElapsedTimer run;
    qint64 longestNs = 0;
    qint64 longestEndNs = 0;
    void note()
    {
        const qint64 gap = since.nsecsElapsed();
        if (gap > longestNs) {
            longestNs = gap;
            longestEndNs = run.nsecsElapsed();
        }
    }
    void start()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            note();
            since.restart();
        });
        longestNs = 0;
        longestEndNs = 0;
        run.start();
        since.start();
        timer.start();
    }
    double stopMs()
    {
        timer.stop();
        note();
        return longestNs / 1e6;
    }
    double longestAtMs() const { return longestEndNs / 1e6; }
};

int runOnce(int entries)
{
    DeviceSimFixture sim;
    DeviceSession session;
    QTemporaryDir cache;
    if (!sim.start() || !session.connect(sim)) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    for (int i = 0; i < entries; ++i) {
        if (!sim.writeDeviceFile(0, QStringLiteral("Big/entry-%1.txt").arg(i, 5, 10, QLatin1Char('0')), "x")) {
            std::fprintf(stderr, "cannot fill the folder\n");
            return 1;
        }
    }
    zrInitResources();
    registerZandorilQmlTypes();
    ZandorilDevice device;
    device.setWakeupWaitMs(0);
    device.init(&session, nullptr);
    ZandorilThumb thumbs;
    thumbs.init(&session, cache.path());
    thumbs.start();
    struct StopThumbs {
        ZandorilThumb& t;
        ~StopThumbs() { t.stop(); }
    } stopThumbs{thumbs};

    HomePageHost host;
    auto* window = host.open(&device, &thumbs) ? qobject_cast<QQuickWindow*>(host.window.get()) : nullptr;
    if (!window) {
        std::fprintf(stderr, "the home page did not open\n");
        return 1;
    }
    AllListModel* top = nullptr;
    if (!spin([&] {
            const auto lists = allLists(window);
            top = lists.isEmpty() ? nullptr : lists.first();
            return top && top->rowCount() > 0;
        }, 60000)) {
        std::fprintf(stderr, "the All page listed nothing\n");
        return 1;
    }
    int bigRow = -1;
    for (int i = 0; i < top->rowCount(); ++i)
        if (top->rows().at(i).name == QLatin1String("Big"))
            bigRow = i;
    if (bigRow < 0 || !QMetaObject::invokeMethod(viewOf(window, top), "doubleClicked", Q_ARG(QVariant, bigRow))) {
        std::fprintf(stderr, "no folder to open\n");
        return 1;
    }
    AllListModel* big = nullptr;
    if (!spin([&] {
            for (AllListModel* l : allLists(window))
                if (l != top)
                    big = l;
            return big && big->rowCount() > 0;
        }, 60000)) {
        std::fprintf(stderr, "the folder did not open\n");
        return 1;
    }
    // Settled: the first page's frames are drawn before the clock starts.
    spin([] { return false; }, 300);

    GapWatch gaps;
    // Frames drawn meanwhile, counted on the render thread.
    std::atomic<int> frames{0};
    const QMetaObject::Connection counting = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; }, Qt::DirectConnection);
    gaps.start();
    QElapsedTimer clock;
    clock.start();
    // What the head box's click runs.
    QMetaObject::invokeMethod(big, "allSelect");
    const bool whole = waitFor([&] {
        return !big->fetchingAll() && big->rowCount() >= entries
            && big->property("selectNum").toInt() >= entries;
    }, kWaitMs);
    const double allMs = clock.nsecsElapsed() / 1e6;
    const double gapMs = gaps.stopMs();
    QObject::disconnect(counting);
    if (!whole) {
        std::fprintf(stderr, "selected %d of %d (rows %d)\n", big->property("selectNum").toInt(), entries,
                     big->rowCount());
        return 1;
    }
    std::printf("entries %d select-all-ms %.0f gap-ms %.1f per-1000-ms %.1f frames %d gap-at-ms %.0f\n", entries,
                allMs, gapMs, allMs * 1000.0 / entries, frames.load(), gaps.longestAtMs());
    std::fflush(stdout);
    return 0;
}

// The numbers after the given words in one child's output.
QMap<QString, double> runChild(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    QMap<QString, double> out;
    if (!p.waitForFinished(kWaitMs + 60000) || p.exitCode() != 0)
        return out;
    const QStringList words = QString::fromLocal8Bit(p.readAllStandardOutput()).simplified().split(' ');
    for (int i = 0; i + 1 < words.size(); ++i) {
        bool ok = false;
        const double v = words.at(i + 1).toDouble(&ok);
        if (ok)
            out.insert(words.at(i), v);
    }
    return out;
}

// The cost per 1,000 items as the folder grows: flat when the work is
// proportional to the items.
int runGrowth(const QString& self, int runs)
{
    const int sizes[] = {3000, 10000, 30000};
    std::printf("%-8s %14s %10s %16s\n", "entries", "select-all-ms", "gap-ms", "ms-per-1000");
    for (int entries : sizes) {
        std::vector<double> all, gap;
        for (int r = 0; r < runs; ++r) {
            const QMap<QString, double> once = runChild(self, {QString::number(entries)});
            if (!once.contains("select-all-ms")) {
                std::fprintf(stderr, "a run over %d entries failed\n", entries);
                return 1;
            }
            all.push_back(once.value("select-all-ms"));
            gap.push_back(once.value("gap-ms"));
        }
        std::printf("%-8d %14.0f %10.1f %16.1f\n", entries, median(all), median(gap),
                    median(all) * 1000.0 / entries);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--growth"))
        return runGrowth(app.applicationFilePath(), args.size() > 2 ? qMax(1, args.at(2).toInt()) : 3);
    return runOnce(args.size() > 1 ? qMax(1, args.at(1).toInt()) : 30000);
}
