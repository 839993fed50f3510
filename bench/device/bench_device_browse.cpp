// A device folder listed page by page through the file service, and small
// thumbnails fetched through the thumbnail cache, each against curl sending
// the very requests the client sent (taken from the server's request log) to
// the same test device server, alternating run by run; the median of each and
// their ratio. Built, not run by CI.
//
//   bench_device_browse list   [entries, default 10000] [runs, default 5]
//   bench_device_browse thumbs [pictures, default 1000] [runs, default 5]
#include "devicesession.h"
#include "devicesimfixture.h"

#include "storages/thumb/thumbinfo.h"
#include "storages/thumb/zandorilthumb.h"
#include "storages/zandorildevice.h"
#include "manager/networkshare.h"
#include "utils/zrhandles.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPageSize = 60;
constexpr int kRunLimitMs = 10 * 60 * 1000;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the event loop until done() holds or the limit passes. It sleeps
// between events: processEvents with a time limit never waits for one, and a
// wait for an answer that never came kept a processor busy.
bool spin(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    QTimer tick; // wakes the wait so that the limit is seen
    tick.start(50);
    while (!done()) {
        if (t.elapsed() > kRunLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QByteArray picture(int seed)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(seed * 37 % 360, 180, 200));
    QPainter(&image).drawText(20, 120, QString::number(seed));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// Every entry of the folder, page after page as a file list asks for them; the
// seconds it took, or -1.
double listThroughService(ZandorilDevice& device, ZR_HANDLE h, qint64 folderId, qint64 total)
{
    qint64 received = 0;
    bool failed = false;
    bool waiting = false;
    QObject scope;
    QObject::connect(&device, &ZandorilDevice::rFilelist, &scope, [&](ZR_HANDLE, DirPathResp r) {
        waiting = false;
        failed = r.code != 1 || r.list.isEmpty();
        received += r.list.size();
    });
    QElapsedTimer t;
    t.start();
    while (received < total && !failed) {
        waiting = true;
        // The offset of the first entry travels as the page number.
        if (!device.getFilelist(h, QString(), folderId, received, kPageSize, false, 0)
            || !spin([&] { return !waiting; }))
            return -1;
    }
    return failed ? -1 : t.nsecsElapsed() / 1e9;
}

double thumbsThroughCache(DeviceSession& session, const QString& cacheDir, const QList<qint64>& ids)
{
    QDir(cacheDir).removeRecursively();
    QDir().mkpath(cacheDir);
    ZandorilThumb thumb;
    thumb.init(&session, cacheDir);
    thumb.start();
    int done = 0;
    int failed = 0;
    QObject scope;
    QObject::connect(&thumb, &ZandorilThumb::sFinished, &scope, [&](ThumbInfo, int code, QString) {
        ++done;
        failed += code != 1 && code != 100310; // both mean the picture is in place
    });
    QElapsedTimer t;
    t.start();
    for (qint64 id : ids)
        thumb.get(NetworkShare(0), Common::MT_Image, id, QString(), QString(), 0);
    const bool ended = spin([&] { return done >= ids.size(); });
    const double seconds = t.nsecsElapsed() / 1e9;
    thumb.stop();
    if (!ended || failed)
        std::fprintf(stderr, "thumbnails: %d of %d done, %d failed\n", done, int(ids.size()), failed);
    return ended && !failed ? seconds : -1;
}

// A curl configuration that sends the recorded requests again, in order, over
// one kept-alive connection, with their headers and bodies.
bool writeReplay(const QJsonArray& requests, const QString& base, const QString& config, const QString& outDir)
{
    QFile cfg(config);
    if (!cfg.open(QIODevice::WriteOnly))
        return false;
    QTextStream s(&cfg);
    s << "silent\nfail\n";
    int n = 0;
    for (const QJsonValue& v : requests) {
        const QJsonObject r = v.toObject();
        QString url = base + r.value("path").toString();
        if (!r.value("query").toString().isEmpty())
            url += "?" + r.value("query").toString();
        s << "next\nurl = \"" << url << "\"\noutput = \"" << outDir << "/" << n++ << "\"\n";
        const QJsonObject headers = r.value("headers").toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            s << "header = \"" << it.key() << ": " << it.value().toString() << "\"\n";
        if (r.value("method").toString() == "POST") {
            QString body = r.value("body").toString();
            body.replace("\\", "\\\\").replace("\"", "\\\"");
            s << "data-binary = \"" << body << "\"\n";
        }
    }
    return n > 0;
}

double throughCurl(const QString& config, const QString& outDir)
{
    QDir(outDir).removeRecursively();
    QDir().mkpath(outDir);
    QElapsedTimer t;
    t.start();
    const int rc = QProcess::execute("curl", {"-K", config});
    return rc == 0 ? t.nsecsElapsed() / 1e9 : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString mode = argc > 1 ? argv[1] : "list";
    const bool thumbs = mode == "thumbs";
    const int amount = argc > 2 ? QByteArray(argv[2]).toInt() : (thumbs ? 1000 : 10000);
    const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 5;

    DeviceSimFixture sim;
    DeviceSession session;
    QTemporaryDir out;
    if (!sim.start() || !session.connect(sim) || !out.isValid()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    QList<qint64> ids;
    for (int i = 0; i < amount; ++i) {
        const QString rel = QString("bench/folder/p%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        if (!sim.writeDeviceFile(0, rel, thumbs ? picture(i) : QByteArray("x"))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(rel));
            return 1;
        }
        if (thumbs)
            ids << sim.fileId(0, rel);
    }
    const qint64 folderId = sim.fileId(0, "bench/folder");

    ZandorilDevice device;
    device.init(&session, nullptr);
    // A list model's handle: the service checks it as each answer goes out.
    ZrHandle requester;
    const QString cacheDir = out.filePath("cache");
    auto ours = [&] {
        return thumbs ? thumbsThroughCache(session, cacheDir, ids)
                      : listThroughService(device, requester.value(), folderId, amount);
    };

    // Run 0 warms up both sides and records the requests curl sends again.
    sim.clearRequests();
    if (ours() <= 0) {
        std::fprintf(stderr, "the client's warm-up run failed\n");
        return 1;
    }
    const QString config = out.filePath("curl.cfg");
    const QString curlOut = out.filePath("curl");
    const QJsonArray sent = thumbs ? sim.requests(QString(), "/netsdk/file") : sim.requests("getDirPath");
    if (!writeReplay(sent, sim.deviceUrl(0), config, curlOut) || throughCurl(config, curlOut) <= 0) {
        std::fprintf(stderr, "curl's warm-up run failed\n");
        return 1;
    }
    std::vector<double> clientRates, curlRates;
    for (int i = 1; i <= runs; ++i) {
        double c = 0;
        double q = 0;
        if (i % 2) {
            q = ours();
            c = throughCurl(config, curlOut);
        } else {
            c = throughCurl(config, curlOut);
            q = ours();
        }
        if (q <= 0 || c <= 0) {
            std::fprintf(stderr, "a run failed: client %.3f s, curl %.3f s\n", q, c);
            return 1;
        }
        clientRates.push_back(amount / q);
        curlRates.push_back(amount / c);
        std::printf("run %d: client %.0f, curl %.0f %s/s\n", i, clientRates.back(), curlRates.back(),
                    thumbs ? "thumbnails" : "entries");
        std::fflush(stdout);
    }
    const double cm = median(clientRates);
    const double km = median(curlRates);
    std::printf("median over %d runs (%s %d, %d requests): client %.0f, curl %.0f %s/s, ratio %.2f\n", runs,
                qPrintable(mode), amount, int(sent.size()), cm, km, thumbs ? "thumbnails" : "entries", cm / km);
    return 0;
}
