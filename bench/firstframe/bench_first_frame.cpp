// Time from a process's start to its first frame that shows its page: the
// client against a bare Qt Quick window, started in turn, the medians of each
// and their ratio (client / bare window); which side starts rotates from pair
// to pair. The scene graph reports each frame it rendered when its render-loop
// timing category is on, and, with its render-loop category, each frame it
// had to skip because the window could not be drawn into yet: under xcb the
// threaded render loop's first report is such a frame (render=0, swap=0),
// before anything is on the screen. The first reported frame that was not
// skipped is the page's, on both sides, and ends the run. Each run also reads
// the CPU time the process's threads have used and its resident memory at
// that frame (a busy machine moves the CPU figure far less than the time), and
// the resident memory again one second later (the login page, settled),
// against the bare window's read the same way.
// By default both run on the offscreen platform with the software renderer, so
// the figure is the start-up work, not the graphics driver's; "display" runs
// them on the display of $DISPLAY (xvfb-run, say) with the default renderer.
// The client keeps one data folder for all runs. Two series are run: "warm",
// where Qt's QML cache in the user's cache folder is kept from run to run (as
// on a user's second and later starts), and "cold", where every run starts
// with an empty cache folder (the first start after an install or an update,
// or a cache folder that cannot be written). Built, not run by CI.
//
//   bench_first_frame [pairs, default 15] [offscreen|display] [client executable] [other client executable]
// (the third to compare another build, e.g. one configured with
// -DZR_QML_AHEAD_OF_TIME=OFF, against the same yardstick; with a fourth, an
// older build say, the two clients and the bare window run in turn, and the
// ratios of the two clients are printed too).
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// The resident memory of a running process in MiB, or 0.
double residentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// CPU time (user + system) a running process's threads have used, in ms, or
// 0: the scheduler's nanosecond figure of each thread (the clock-tick figures
// of /proc/<pid>/stat are too coarse for the bare window's few tens of ms).
// A thread that has already ended is not counted.
double cpuMs(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ns = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

struct Run {
    double ms = -1;  // start to the page's first frame; negative when none came
    double cpuMs = 0;  // CPU time by then
    double rssMiB = 0;  // resident memory at that frame
    double settledMiB = 0;  // and one second after it
};

// Reads the scene graph's reports line by line and tells the first frame that
// was drawn: a "Frame rendered" report that follows "skipping render" (the
// same frame, on the render thread) is a frame that drew nothing.
class FrameReports {
public:
    // True once a report of a drawn frame has been read.
    bool read(const QByteArray& output)
    {
        m_pending += output;
        int end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            if (line.contains("skipping render")) {
                m_skipped = true;
            } else if (line.contains("Frame rendered")) {
                if (!m_skipped)
                    return true;
                m_skipped = false;
            }
        }
        return false;
    }

private:
    QByteArray m_pending;  // an incomplete last line
    bool m_skipped = false;
};

// One start of the program to its page's first frame. A cold run gets a cache
// folder of its own, empty.
Run firstFrame(const QString& program, QProcessEnvironment env, bool cold)
{
    QTemporaryDir cache;
    if (cold)
        env.insert("XDG_CACHE_HOME", cache.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    FrameReports reports;
    QElapsedTimer clock;
    clock.start();
    process.start(program, QStringList());
    Run result;
    while (clock.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(100) || !reports.read(process.readAll()))
            continue;
        result.ms = double(clock.nsecsElapsed()) / 1e6;
        result.cpuMs = cpuMs(process.processId());
        result.rssMiB = residentMiB(process.processId());
        // The page settles (timers, first requests); its output is drained
        // meanwhile so that it never blocks on a full pipe.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1000 && process.state() == QProcess::Running) {
            process.waitForReadyRead(50);
            process.readAll();
        }
        result.settledMiB = residentMiB(process.processId());
        break;
    }
    process.kill();
    process.waitForFinished(10000);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? qMax(1, atoi(argv[1])) : 15;
    const bool onDisplay = argc > 2 && QByteArray(argv[2]) == "display";

    QTemporaryDir home;
    if (!home.isValid() || !QDir(home.path()).mkpath("data") || !QDir(home.path()).mkpath("run"))
        return 1;
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!onDisplay) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_QUICK_BACKEND", "software");
    }
    // Every frame's report, and each frame that could not be drawn.
    env.insert("QT_LOGGING_RULES", "qt.scenegraph.time.renderloop.debug=true;qt.scenegraph.renderloop.debug=true");
    env.insert("ZR_DATA_DIR", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    // The test service set, pointed at nothing that answers: no network wait
    // stands before the first frame.
    env.insert("ZR_SERVICE_URL", "127.0.0.1:9");
    env.insert("ZR_SERVICE_WSURL", "http://127.0.0.1:9/push");
    QFile ini(home.filePath("data/config.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Environment]\nApp=1\n") <= 0)
        return 1;
    ini.close();

    const QString client = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral(ZR_CLIENT_PATH);
    const QString other = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const QString bare = QStringLiteral(ZR_BARE_WINDOW_PATH);
    // Warm-up: the file caches, the client's first start (database, settings)
    // and the warm series' QML cache.
    QTemporaryDir warmCache;
    env.insert("XDG_CACHE_HOME", warmCache.path());
    if (firstFrame(client, env, false).ms < 0 || firstFrame(bare, env, false).ms < 0
        || (!other.isEmpty() && firstFrame(other, env, false).ms < 0)) {
        std::fprintf(stderr, "no first frame seen\n");
        return 1;
    }
    const char* mode = onDisplay ? "display" : "offscreen software";
    for (const bool cold : {false, true}) {
        std::vector<double> clientMs, otherMs, bareMs, ratios, clientRss, otherRss, bareRss, clientCpu, otherCpu, bareCpu,
            clientSettled, bareSettled, otherSettled;
        for (int i = 0; i < pairs; ++i) {
            // Which side starts rotates from pair to pair: none always runs
            // on the file caches and the machine's load another left.
            Run c, b, o{0, 0, 0, 0};
            std::vector<std::pair<const QString*, Run*>> sides{{&client, &c}, {&bare, &b}};
            if (!other.isEmpty())
                sides.insert(sides.begin() + 1, {&other, &o});
            std::rotate(sides.begin(), sides.begin() + i % int(sides.size()), sides.end());
            for (const auto& side : sides)
                *side.second = firstFrame(*side.first, env, cold);
            if (c.ms < 0 || o.ms < 0 || b.ms < 0) {
                std::fprintf(stderr, "pair %d: no first frame seen\n", i);
                return 1;
            }
            clientMs.push_back(c.ms);
            otherMs.push_back(o.ms);
            bareMs.push_back(b.ms);
            ratios.push_back(c.ms / b.ms);
            clientRss.push_back(c.rssMiB);
            otherRss.push_back(o.rssMiB);
            bareRss.push_back(b.rssMiB);
            clientSettled.push_back(c.settledMiB);
            otherSettled.push_back(o.settledMiB);
            bareSettled.push_back(b.settledMiB);
            clientCpu.push_back(c.cpuMs);
            otherCpu.push_back(o.cpuMs);
            bareCpu.push_back(b.cpuMs);
        }
        const double mc = median(clientMs);
        const double mb = median(bareMs);
        const char* cache = cold ? "cold" : "warm";
        std::printf("%s cache, %s: the page's first frame, median client %.1f ms, bare window %.1f ms; "
                    "ratio of medians %.2f (median of pair ratios %.2f, %d pairs)\n",
                    cache, mode, mc, mb, mc / mb, median(ratios), pairs);
        std::printf("%s cache, %s: resident memory at the page's first frame, median client %.1f MiB, "
                    "bare window %.1f MiB; ratio %.2f\n",
                    cache, mode, median(clientRss), median(bareRss), median(clientRss) / median(bareRss));
        std::printf("%s cache, %s: resident memory 1 s after it, median client %.1f MiB, bare window %.1f MiB; "
                    "ratio %.2f\n",
                    cache, mode, median(clientSettled), median(bareSettled),
                    median(clientSettled) / median(bareSettled));
        // CPU time counts the start-up's work, and less of the machine's load.
        std::printf("%s cache, %s: CPU time to the page's first frame, median client %.0f ms, bare window %.0f ms; "
                    "ratio %.2f\n",
                    cache, mode, median(clientCpu), median(bareCpu), median(clientCpu) / median(bareCpu));
        if (!other.isEmpty()) {
            std::printf("%s cache, %s: CPU time to the page's first frame, other client %.0f ms; client / other %.2f\n",
                        cache, mode, median(otherCpu), median(clientCpu) / median(otherCpu));
            const double mo = median(otherMs);
            std::printf("%s cache, %s: other client %.1f ms, ratio to the bare window %.2f; client / other %.2f; "
                        "resident memory other %.1f MiB, ratio to the bare window %.2f (1 s after: %.1f MiB, %.2f)\n",
                        cache, mode, mo, mo / mb, mc / mo, median(otherRss), median(otherRss) / median(bareRss),
                        median(otherSettled), median(otherSettled) / median(bareSettled));
        }
        std::fflush(stdout);
    }
    return 0;
}
