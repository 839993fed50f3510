// The All page's grid view over a folder of 10,000 entries on the test device
// server, on a display with OpenGL (xvfb-run): the folder is opened in the grid
// and, each time a page of rows arrives, the view is moved to its end as a user
// scrolling down does, which makes the list ask for the next page, until every
// row is loaded. For each page: the time from the file service handing on the
// device's reply to the first frame drawn after its rows were inserted and the
// view moved to them. After the last page: the process's resident memory.
// The memory's yardstick is a bare Qt Quick window (bench_bare_window --rss),
// started in turn with this one; medians of each and their ratio.
//
//   xvfb-run -a bench_grid_scroll [pairs, default 5]   both in turn, medians and ratios
//   xvfb-run -a bench_grid_scroll --once [entries]     one run of the page alone
//   xvfb-run -a bench_grid_scroll --growth [runs]      --once over 1,000, 10,000 and 50,000 entries
// Built, not run by CI.
#include "devicesession.h"
#include "devicesimfixture.h"
#include "homepagehost.h"
#include "../procstatus.h"
#include "../median.h"
#include "quickitems.h"

#include "models/file/alllistmodel.h"
#include "storages/qmlregistration.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "zrresources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using QuickItems::collect;
using QuickItems::spin;

QList<QQuickItem*> itemsOfType(QQuickWindow* window, const char* prefix)
{
    QList<QQuickItem*> all;
    collect(window->contentItem(), all);
    QList<QQuickItem*> out;
    for (QQuickItem* item : all)
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String(prefix)))
            out << item;
    return out;
}

AllListModel* listOf(QQuickItem* view)
{
    return qobject_cast<AllListModel*>(view->property("ml").value<QObject*>());
}

// Frame bookkeeping across the GUI and render threads: rows inserted (GUI),
// then a synchronisation that took them (render thread), then the swap of
// that frame, which is when they are on screen.
struct FrameWatch {
    enum { Idle, Inserted, Synced };
    std::atomic<int> state{Idle};
    std::atomic<Clock::rep> reply{0};
    std::atomic<Clock::rep> shown{0};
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
    // Files of several kinds (their type icons), no pictures: the figure is the
    // page's, not the thumbnail fetches'.
    const char* kinds[] = {"txt", "pdf", "docx", "mp3", "zip", "xlsx"};
    for (int i = 0; i < entries; ++i) {
        if (!sim.writeDeviceFile(0, QStringLiteral("Big/entry-%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(kinds[i % 6]),
                                 QByteArray("x"))) {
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
    FrameWatch watch;
    QObject::connect(&device, &ZandorilDevice::rFilelist, &device,
                     [&](ZR_HANDLE, DirPathResp) { watch.reply.store(Clock::now().time_since_epoch().count()); },
                     Qt::DirectConnection);

    // The home page as a device tab holds it.
    HomePageHost host;
    auto* window = host.open(&device, &thumbs) ? qobject_cast<QQuickWindow*>(host.window.get()) : nullptr;
    if (!window) {
        std::fprintf(stderr, "the home page did not open\n");
        return 1;
    }
    QObject::connect(window, &QQuickWindow::afterSynchronizing, window, [&] {
        int inserted = FrameWatch::Inserted;
        watch.state.compare_exchange_strong(inserted, FrameWatch::Synced);
    }, Qt::DirectConnection);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (watch.state.load() == FrameWatch::Synced) {
            watch.shown.store(Clock::now().time_since_epoch().count());
            watch.state.store(FrameWatch::Idle);
        }
    }, Qt::DirectConnection);

    // The root of the first disk, then the grid, then the big folder.
    AllListModel* top = nullptr;
    if (!spin([&] {
            const auto views = itemsOfType(window, "AllDataView");
            top = views.isEmpty() ? nullptr : listOf(views.first());
            return top && top->rowCount() > 0;
        }, 60000)) {
        std::fprintf(stderr, "the All page listed nothing\n");
        return 1;
    }
    for (QQuickItem* panel : itemsOfType(window, "PG_MenuPanel"))
        panel->setProperty("isGrid", true);
    int bigRow = -1;
    for (int i = 0; i < top->rowCount(); ++i)
        if (top->rows().at(i).name == QLatin1String("Big"))
            bigRow = i;
    QQuickItem* topView = itemsOfType(window, "AllDataView").first();
    if (bigRow < 0 || !QMetaObject::invokeMethod(topView, "doubleClicked", Q_ARG(QVariant, bigRow))) {
        std::fprintf(stderr, "no folder to open\n");
        return 1;
    }
    AllListModel* big = nullptr;
    QQuickItem* grid = nullptr;
    if (!spin([&] {
            for (QQuickItem* v : itemsOfType(window, "AllDataView"))
                if (listOf(v) != top)
                    big = listOf(v);
            const auto grids = itemsOfType(window, "CellGridView");
            grid = grids.isEmpty() ? nullptr : grids.last();
            return big && grid && grid->property("model").value<QObject*>() == big;
        }, 60000)) {
        std::fprintf(stderr, "the folder did not open in the grid\n");
        return 1;
    }

    std::vector<double> pageMs, takenMs;
    Clock::rep pageReply = 0;
    // Reply to rows in the model: the share of the page time before the view.
    const auto taken = [&] {
        pageReply = watch.reply.load();
        takenMs.push_back(std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()
                                                                    - Clock::duration(pageReply)).count());
    };
    // Rows came: the view moves to the end, as a user scrolling down, once it
    // has taken them; the frame drawn after that shows them.
    const auto scrollToEnd = [&] {
        QTimer::singleShot(0, grid, [&] {
            QMetaObject::invokeMethod(grid, "positionViewAtEnd");
            watch.state.store(FrameWatch::Inserted);
            window->update();
        });
    };
    QObject::connect(big, &QAbstractItemModel::rowsInserted, window, [&] {
        taken();
        scrollToEnd();
    });
    QObject::connect(big, &QAbstractItemModel::modelReset, window, [&] {
        if (big->rowCount() > 0) {
            taken();
            scrollToEnd();
        }
    });
    QElapsedTimer total;
    total.start();
    // A first page that came in before the watch was set only needs the scroll.
    if (big->rowCount() > 0)
        scrollToEnd();
    const bool loaded = spin([&] {
        const Clock::rep shown = watch.shown.exchange(0);
        if (shown && pageReply)
            pageMs.push_back(std::chrono::duration<double, std::milli>(Clock::duration(shown - pageReply)).count());
        return big->rowCount() >= entries && watch.state.load() == FrameWatch::Idle && !shown;
    }, 10 * 60 * 1000);
    if (!loaded || pageMs.empty()) {
        std::fprintf(stderr, "loaded %d of %d rows (%d pages)\n", big->rowCount(), entries, int(pageMs.size()));
        return 1;
    }
    const double allMs = total.nsecsElapsed() / 1e6;
    const qint64 rss = procStatusKiB("VmRSS:");
    const double worst = *std::max_element(pageMs.begin(), pageMs.end());
    std::vector<double> sorted = pageMs;
    std::sort(sorted.begin(), sorted.end());
    const double p90 = sorted[size_t(sorted.size() * 0.9)];
    // The pages of the first and of the last tenth of the folder: a page that
    // costs more as the rows before it grow shows here.
    const size_t tenth = std::max<size_t>(1, pageMs.size() / 10);
    const double firstTenth = median(std::vector<double>(pageMs.begin(), pageMs.begin() + long(tenth)));
    const double lastTenth = median(std::vector<double>(pageMs.end() - long(tenth), pageMs.end()));
    std::printf("rows %d pages %d page-ms median %.2f p90 %.2f max %.2f in-model-ms %.2f all-rows-ms %.0f rss-kib %lld "
                "hwm-kib %lld first-tenth-ms %.2f last-tenth-ms %.2f\n", big->rowCount(), int(pageMs.size()),
                median(pageMs), p90, worst, median(takenMs), allMs, rss, procStatusKiB("VmHWM:"), firstTenth,
                lastTenth);
    std::fflush(stdout);
    return 0;
}

// Runs one child and returns the numbers after the given words in its output.
QMap<QString, double> runChild(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    QMap<QString, double> out;
    if (!p.waitForFinished(15 * 60 * 1000) || p.exitCode() != 0)
        return out;
    const QStringList words = QString::fromLocal8Bit(p.readAllStandardOutput()).simplified().split(' ');
    for (int i = 0; i + 1 < words.size(); ++i) {
        bool ok = false;
        const double v = words.at(i + 1).toDouble(&ok);
        if (ok && !out.contains(words.at(i)))
            out.insert(words.at(i), v);
    }
    return out;
}

// The page's cost as the folder grows: runs of --once over 1,000, 10,000 and
// 50,000 entries, medians of each size, and the growth of each figure per row.
int runGrowth(const QString& self, int runs)
{
    const int sizes[] = {1000, 10000, 50000};
    std::printf("%-8s %14s %14s %14s %14s %16s\n", "entries", "page-ms", "first-10%-ms", "last-10%-ms",
                "all-rows-ms", "all-rows-us/row");
    double lastPerRow = 0;
    for (int entries : sizes) {
        std::vector<double> page, first, last, all;
        for (int r = 0; r < runs; ++r) {
            const QMap<QString, double> once = runChild(self, {"--once", QString::number(entries)});
            if (!once.contains("all-rows-ms")) {
                std::fprintf(stderr, "a run over %d entries failed\n", entries);
                return 1;
            }
            page.push_back(once.value("median"));
            first.push_back(once.value("first-tenth-ms"));
            last.push_back(once.value("last-tenth-ms"));
            all.push_back(once.value("all-rows-ms"));
        }
        const double perRow = median(all) * 1000.0 / entries;
        std::printf("%-8d %14.2f %14.2f %14.2f %14.0f %10.1f", entries, median(page), median(first), median(last),
                    median(all), perRow);
        if (lastPerRow > 0)
            std::printf(" (x%.2f)", perRow / lastPerRow);
        std::printf("\n");
        std::fflush(stdout);
        lastPerRow = perRow;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--once"))
        return runOnce(args.size() > 2 ? args.at(2).toInt() : 10000);
    if (args.value(1) == QLatin1String("--growth"))
        return runGrowth(app.applicationFilePath(), args.size() > 2 ? qMax(1, args.at(2).toInt()) : 3);

    const int pairs = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 5;
    std::vector<double> modelMs, medianMs, p90Ms, maxMs, allMs, rssPage, rssBare, ratios;
    for (int i = 0; i < pairs; ++i) {
        // Alternate which goes first, so drift in the machine's load hits both.
        QMap<QString, double> page, bare;
        for (int k = 0; k < 2; ++k) {
            if ((i + k) % 2 == 0)
                page = runChild(app.applicationFilePath(), {"--once"});
            else
                bare = runChild(QStringLiteral(ZR_BARE_WINDOW_PATH), {"--rss"});
        }
        if (!page.contains("rss-kib") || !bare.contains("rss-kib")) {
            std::fprintf(stderr, "pair %d failed\n", i);
            return 1;
        }
        modelMs.push_back(page.value("in-model-ms"));
        medianMs.push_back(page.value("median"));
        p90Ms.push_back(page.value("p90"));
        maxMs.push_back(page.value("max"));
        allMs.push_back(page.value("all-rows-ms"));
        rssPage.push_back(page.value("rss-kib") / 1024);
        rssBare.push_back(bare.value("rss-kib") / 1024);
        ratios.push_back(rssPage.back() / rssBare.back());
        std::printf("pair %d: %d pages, page median %.2f ms, max %.2f ms, all rows %.0f ms; rss %.1f MiB, bare %.1f MiB\n",
                    i + 1, int(page.value("pages")), medianMs.back(), maxMs.back(), allMs.back(), rssPage.back(),
                    rssBare.back());
        std::fflush(stdout);
    }
    std::printf("medians over %d pairs: reply -> rows shown per page %.2f ms (p90 %.2f, max %.2f; reply -> rows in the "
                "model %.2f ms); all rows %.0f ms; resident memory %.1f MiB vs bare window %.1f MiB, ratio of medians %.2f "
                "(median of pair ratios %.2f)\n",
                pairs, median(medianMs), median(p90Ms), median(maxMs), median(modelMs), median(allMs), median(rssPage),
                median(rssBare), median(rssPage) / median(rssBare), median(ratios));
    return 0;
}
