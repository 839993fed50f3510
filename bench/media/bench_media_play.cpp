// Times the player on a video fetched from the test device server, in turn:
//   stream  the player's own road: a streamed play through its segments;
//   http    the yardstick: the same player item loading the same file's address,
//           read by libmpv's own HTTP client.
// Both go through the cloud relay over https, as a received share link's file
// does. For each run it measures the play request to the first decoded frame
// (libmpv's playback restart), a seek to the middle until playback restarts,
// and the resident memory once playback has resumed; it prints the medians
// and the stream/http ratios. Built, not run by CI.
//
//   xvfb-run -a bench_media_play [--runs N] [--mode both|stream|http] [--seconds S] [--latency MS]
//
// A single mode plays that road alone (to compare whole-process peak memory).
// --latency delays the start of every download by MS, as over a slow link.

#include "clientwindow.h"
#include "devicesimfixture.h"
#include "../procstatus.h"

#include "media/mpvlibrary.h"
#include "media/zrmediaplayer.h"
#include "storages/qmlregistration.h"
#include "storages/zandorilsdk.h"


#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickView>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char kView[] = R"(
import QtQuick 2.15
import Zandoril.Media 1.0
Rectangle {
    width: 640
    height: 360
    color: "black"
    ZrMediaPlayer {
        objectName: "player"
        anchors.fill: parent
        zr2: zrSdk
        dataMode: ZrMediaPlayer.STREAM
    }
}
)";

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts libmpv's playback restarts (the first frame after a load or a seek)
// on a client of its own, so the player's own event queue is left alone.
class RestartProbe {
public:
    explicit RestartProbe(mpv_handle* core)
        : m_client(MpvLibrary::loaded()->create_client(core, "bench"))
    {
        m_thread = std::thread([this] {
            while (m_client) {
                mpv_event* e = MpvLibrary::loaded()->wait_event(m_client, 0.5);
                if (e->event_id == MPV_EVENT_SHUTDOWN || m_quit.load())
                    break;
                if (e->event_id == MPV_EVENT_PLAYBACK_RESTART) {
                    m_last.store(Clock::now().time_since_epoch().count());
                    m_count.fetch_add(1);
                }
            }
        });
    }
    ~RestartProbe()
    {
        m_quit.store(true);
        if (m_client)
            MpvLibrary::loaded()->wakeup(m_client);
        m_thread.join();
        if (m_client)
            MpvLibrary::loaded()->destroy(m_client);
    }
    int count() const { return m_count.load(); }
    Clock::time_point last() const { return Clock::time_point(Clock::duration(m_last.load())); }

private:
    mpv_handle* m_client;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    std::atomic<int> m_count{0};
    std::atomic<Clock::duration::rep> m_last{0};
};

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Run {
    double firstFrameMs = -1;
    double seekMs = -1;
    qint64 rssKiB = 0;
};

// One play of the video; start() issues the play request.
Run playOnce(ZrMediaPlayer* player, RestartProbe& probe, const std::function<void()>& start)
{
    Run run;
    player->stop();
    waitFor([&] { return player->position() == 0; }, 5000);
    const int before = probe.count();
    const Clock::time_point t0 = Clock::now();
    start();
    if (!waitFor([&] { return probe.count() > before; }, 30000))
        return run;
    run.firstFrameMs = std::chrono::duration<double, std::milli>(probe.last() - t0).count();
    if (!waitFor([&] { return player->position() >= 1 && player->duration() > 0; }, 30000))
        return run;
    const qint64 middle = player->duration() / 2;
    const int seeks = probe.count();
    const Clock::time_point t1 = Clock::now();
    player->setPosition(middle);
    if (!waitFor([&] { return probe.count() > seeks; }, 30000))
        return run;
    run.seekMs = std::chrono::duration<double, std::milli>(probe.last() - t1).count();
    waitFor([&] { return player->position() >= middle + 1; }, 30000);
    run.rssKiB = procStatusKiB("VmRSS:");
    return run;
}

void report(const char* what, const std::vector<double>& a, const std::vector<double>& b, const char* unit)
{
    const double ma = median(a);
    const double mb = median(b);
    std::printf("%-28s stream %9.1f %s   http %9.1f %s   ratio %.2f\n", what, ma, unit, mb, unit,
                mb > 0 ? ma / mb : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const QString& name, const QString& fallback) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    const int runs = option(QStringLiteral("--runs"), QStringLiteral("7")).toInt();
    const QString mode = option(QStringLiteral("--mode"), QStringLiteral("both"));
    const int seconds = option(QStringLiteral("--seconds"), QStringLiteral("60")).toInt();
    const int latency = option(QStringLiteral("--latency"), QStringLiteral("0")).toInt();

    QTemporaryDir data;
    DeviceSimFixture sim;
    if (!sim.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    pointClientAt(sim, data);
    registerZandorilQmlTypes();

    // A 720p video with sound, made here from ffmpeg's synthetic sources.
    const QString video = data.filePath(QStringLiteral("bench.mp4"));
    const int made = QProcess::execute(QStringLiteral("ffmpeg"), {
        "-hide_banner", "-loglevel", "error", "-y",
        "-f", "lavfi", "-i", QStringLiteral("testsrc2=size=1280x720:rate=30:duration=%1").arg(seconds),
        "-f", "lavfi", "-i", QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
        "-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-g", "60", "-pix_fmt", "yuv420p",
        "-c:a", "aac", "-b:a", "96k", "-movflags", "+faststart", video });
    QFile file(video);
    if (made != 0 || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ffmpeg could not make the video\n");
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const QString rel = QStringLiteral("Videos/bench.mp4");
    if (!sim.writeDeviceFile(0, rel, bytes) || !sim.createShareLink("bench-share", "4242", 0)) {
        std::fprintf(stderr, "server set-up failed\n");
        return 1;
    }
    if (latency > 0) {
        DeviceSimFixture::Fault slow;
        slow.count = -1;
        slow.delayMs = latency;
        slow.path = QStringLiteral("/netsdk/file");
        sim.scriptFault(slow);
        slow.path = QStringLiteral("/static/") + rel;
        sim.scriptFault(slow);
    }
    ZrFileInfo info;
    info.id = sim.fileId(0, rel);
    info.name = QStringLiteral("bench.mp4");
    info.isFile = true;
    info.fileLen = bytes.size();
    info.fileMd5 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    info.mode = 1;
    info.shareId = QStringLiteral("bench-share");
    info.extractedCode = QStringLiteral("4242");
    const QString address = sim.relayUrl(0) + QStringLiteral("/static/") + rel;

    ZandorilSdk sdk(nullptr);
    QQuickView view;
    view.rootContext()->setContextProperty(QStringLiteral("zrSdk"), &sdk);
    QQmlComponent component(view.engine());
    component.setData(kView, QUrl(QStringLiteral("qrc:/bench/View.qml")));
    QObject* root = component.create(view.rootContext());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    view.setContent(QUrl(), &component, root);
    auto* player = root->findChild<ZrMediaPlayer*>(QStringLiteral("player"));
    if (!player) {
        std::fprintf(stderr, "no player\n");
        return 1;
    }
    view.show();
    player->setProperty(QStringLiteral("ao"), QStringLiteral("null"));
    if (!player->mpv()) {
        std::fprintf(stderr, "no player: %s\n", qPrintable(player->error()));
        return 1;
    }
    // The yardstick loads its file past the player's own wait for the render
    // context: both roads start once the window has made it.
    if (!waitFor([&] { return player->renderReady(); }, 10000)) {
        std::fprintf(stderr, "no render context\n");
        return 1;
    }
    player->setProperty(QStringLiteral("tls-ca-file"), sim.caPath());
    player->setProperty(QStringLiteral("tls-verify"), true);
    RestartProbe probe(player->mpv());

    const auto streamed = [&] {
        player->setSource(info.toJSValue());
        player->play();
    };
    const auto direct = [&] {
        player->command(QVariantList { QStringLiteral("loadfile"), address });
        player->resume();
    };
    std::vector<double> firstA, firstB, seekA, seekB, rssA, rssB;
    const auto streamRun = [&] {
        const Run a = playOnce(player, probe, streamed);
        firstA.push_back(a.firstFrameMs);
        seekA.push_back(a.seekMs);
        rssA.push_back(a.rssKiB / 1024.0);
    };
    const auto httpRun = [&] {
        const Run b = playOnce(player, probe, direct);
        firstB.push_back(b.firstFrameMs);
        seekB.push_back(b.seekMs);
        rssB.push_back(b.rssKiB / 1024.0);
    };
    for (int i = 0; i < runs; ++i) {
        // Which road goes first alternates: neither always finds the caches
        // and the machine's load the other left.
        const bool streamFirst = i % 2 == 0;
        if (streamFirst && mode != QLatin1String("http"))
            streamRun();
        if (mode != QLatin1String("stream"))
            httpRun();
        if (!streamFirst && mode != QLatin1String("http"))
            streamRun();
    }
    player->stop();
    std::printf("video %.1f MiB, %d s, %d runs, latency %d ms\n", bytes.size() / 1048576.0, seconds, runs, latency);
    report("play request -> first frame", firstA, firstB, "ms");
    report("seek to the middle", seekA, seekB, "ms");
    report("resident memory playing", rssA, rssB, "MiB");
    return 0;
}
