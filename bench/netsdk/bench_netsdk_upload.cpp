// Uploads one file to the test device server in 1 MiB chunks through the
// library (LAN address) and with the curl command-line tool sending the same
// chunks (the same headers, signed ahead of time) to the same server over one
// connection, alternating, and prints the median throughput and CPU seconds
// per GiB (user + system: the library's threads; the signing done here and the
// curl process) of each and their ratios. Each side is timed from an upload
// task that exists (the library from its task callback, curl from its start)
// until the finish reply, so all time the same requests: every chunk, then the
// finish. Two curl sides: "signed" reads and signs every chunk inside its
// timing, before it sends the first (the library signs each chunk inside its
// own timing too, the next one while one is on the wire); "pre-signed" has its
// signatures made before its timing starts, the sending alone. The server
// checks every signature. Built, not run by CI.
//
//   bench_netsdk_upload [size in MiB, default 256] [runs, default 5] [--stress]
// --stress: on processors 0-3 beside stress-ng's four workers there.
#include "benchsession.h"
#include "uploadobserver.h"

#include <netsdk/crypto.h>
#include <netsdk/zandoril_network_sdk.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace sdk::cores;

namespace {

const qint64 kChunk = 1024 * 1024;
const char kAppId[] = "bench";
const char kAppKey[] = "bench-key";

bool fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return false;
}

// The file to send, and its chunks as files of their own for curl.
bool makeFiles(const QTemporaryDir& dir, qint64 size, QStringList& chunks)
{
    QFile whole(dir.filePath("source.bin"));
    if (!whole.open(QIODevice::WriteOnly))
        return fail("cannot write the source file");
    QRandomGenerator rng(12);
    QByteArray block(int(kChunk), '\0');
    for (qint64 at = 0; at < size; at += kChunk) {
        const int n = int(std::min(kChunk, size - at));
        rng.fillRange(reinterpret_cast<quint32*>(block.data()), int(kChunk / 4));
        const QByteArray part = block.left(n);
        QFile chunk(dir.filePath(QString("chunk%1").arg(chunks.size(), 5, 10, QChar('0'))));
        if (whole.write(part) != n || !chunk.open(QIODevice::WriteOnly) || chunk.write(part) != n)
            return fail("cannot write a chunk file");
        chunks << chunk.fileName();
    }
    return true;
}

// The chunk files' signatures, read and computed as the library does it.
bool signChunks(const QStringList& chunks, std::vector<std::string>& signs)
{
    signs.clear();
    const std::string id = kAppId, key = kAppKey;
    for (const QString& name : chunks) {
        QFile chunk(name);
        if (!chunk.open(QIODevice::ReadOnly))
            return false;
        const QByteArray part = chunk.readAll();
        std::string sign;
        crypto::sha1_pieces({{id.data(), id.size()}, {"\n", 1}, {"\n", 1}, {part.constData(), size_t(part.size())},
                             {"\n", 1}, {key.data(), key.size()}},
                            sign);
        signs.push_back(sign);
    }
    return true;
}

// A new upload task on the device, made with curl (not timed).
QString createTask(DeviceSimFixture& sim, const QString& token, const QString& name, qint64 size, qint64 dirId)
{
    const QByteArray body = QJsonDocument(QJsonObject{{"taskId", ""}, {"fileName", name}, {"fileSize", size},
                                                      {"dirId", dirId}, {"isCover", 1}})
                                .toJson(QJsonDocument::Compact);
    QProcess curl;
    curl.start("curl", {"-s", "-H", "Content-Type: application/json", "-H", "X-Zr-Device-Token: " + token,
                        "--data-binary", QString::fromUtf8(body), sim.deviceUrl(0) + "/netsdk/upload/create"});
    if (!curl.waitForFinished(30000))
        return QString();
    const QJsonObject reply = QJsonDocument::fromJson(curl.readAllStandardOutput()).object();
    return reply.value("data").toObject().value("taskId").toString();
}

// curl's config: every chunk, then the finish, one transfer after another on
// the connection curl keeps open.
bool writeCurlConfig(const QString& path, const QString& base, const QString& token, const QString& taskId,
                     const QStringList& chunks, const std::vector<std::string>& signs)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = "silent\n";
    const QByteArray common = "header = \"X-Zr-Cmd:\"\nheader = \"X-Zr-App-Id: " + QByteArray(kAppId)
        + "\"\nheader = \"X-Zr-Device-Token: " + token.toUtf8() + "\"\nheader = \"Expect:\"\noutput = \"/dev/null\"\n";
    for (int i = 0; i < chunks.size(); ++i) {
        text += "url = \"" + base.toUtf8() + "/netsdk/upload/chunk?taskId=" + taskId.toUtf8()
            + "&offset=" + QByteArray::number(i * kChunk) + "\"\n";
        // A PUT of the file as it is read, as the library sends it.
        text += "upload-file = \"" + chunks[i].toUtf8() + "\"\n";
        text += "header = \"Content-Type: application/octet-stream\"\nheader = \"X-Zr-Sign: "
            + QByteArray::fromStdString(signs[size_t(i)]) + "\"\n" + common + "next\n";
    }
    // The finish is signed as well: the server checks every request.
    const QByteArray finish = "{\"taskId\":\"" + taskId.toUtf8() + "\"}";
    std::string finishSign;
    const std::string id = kAppId, key = kAppKey;
    crypto::sha1_pieces({{id.data(), id.size()}, {"\n", 1}, {"\n", 1}, {finish.constData(), size_t(finish.size())},
                         {"\n", 1}, {key.data(), key.size()}},
                        finishSign);
    text += "url = \"" + base.toUtf8() + "/netsdk/upload/finish\"\n";
    text += "data-binary = \"{\\\"taskId\\\":\\\"" + taskId.toUtf8() + "\\\"}\"\n";
    text += "header = \"Content-Type: application/json\"\nheader = \"X-Zr-Sign: " + QByteArray::fromStdString(finishSign)
        + "\"\n" + common;
    return f.write(text) == text.size();
}

// One upload through the library: its throughput and CPU time.
Figure libraryRun(DeviceSimFixture& sim, sdk::plugins::zandoril_network_sdk& net, const QString& source,
                  qint64 size, qint64 dirId)
{
    model::up_file_info info;
    info.file_name = "lib.bin";
    info.file_size = size;
    info.local_path = source.toStdString();
    info.dir_id = dirId;
    info.is_cover = 1;
    UploadObserver w;
    QElapsedTimer t;
    CpuSpan cpu;
    w.hook = [&t, &cpu](const char* what) {
        if (std::string(what) == "task") {
            t.start();
            cpu.start();
        }
    };
    Figure f;
    zandoril::upload* task = net.http_upload(info, &w);
    if (!task || !task->start())
        return fail("library upload did not start"), f;
    if (!w.waitForStatus(std::chrono::minutes(10)))
        return fail("library upload did not end"), f;
    const double secs = t.nsecsElapsed() / 1e9;
    f.cpuSeconds = cpu.seconds();
    net.release_upload(task);
    const QString landed = sim.deviceRoot(0) + "/bench/lib.bin";
    if (w.statuses.front() != zandoril::UPLOAD_FINISHED || QFileInfo(landed).size() != size) {
        std::fprintf(stderr, "library upload failed: %d %s\n", w.errCodes.front(), w.messages.front().c_str());
        return f;
    }
    QFile::remove(landed);
    f.mibPerSecond = size / secs / (1024.0 * 1024.0);
    return f;
}

// The same chunks sent by curl: its throughput and CPU time. Signed: every
// chunk is read and signed inside the timing, all before curl starts (the
// library signs the next chunk while one is on the wire). Pre-signed: the
// signatures are made before the timing starts, so only the sending counts.
Figure curlRun(DeviceSimFixture& sim, const QString& token, const QString& config, const QStringList& chunks,
               qint64 size, qint64 dirId, bool presigned)
{
    Figure f;
    const QString taskId = createTask(sim, token, "cli.bin", size, dirId);
    if (taskId.isEmpty())
        return fail("cannot create the curl upload"), f;
    std::vector<std::string> signs;
    const auto prepare = [&] {
        return signChunks(chunks, signs) && writeCurlConfig(config, sim.deviceUrl(0), token, taskId, chunks, signs);
    };
    if (presigned && !prepare())
        return fail("cannot prepare the curl upload"), f;
    CpuSpan cpu;
    QElapsedTimer t;
    t.start();
    if (!presigned && !prepare())
        return fail("cannot prepare the curl upload"), f;
    const int rc = QProcess::execute("curl", {"-K", config});
    const double secs = t.nsecsElapsed() / 1e9;
    f.cpuSeconds = cpu.seconds();
    const QString landed = sim.deviceRoot(0) + "/bench/cli.bin";
    if (rc != 0 || QFileInfo(landed).size() != size) {
        std::fprintf(stderr, "curl upload failed: %d\n", rc);
        return f;
    }
    QFile::remove(landed);
    f.mibPerSecond = size / secs / (1024.0 * 1024.0);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const StressLoad load(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 256;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    const qint64 size = mib * kChunk;

    DeviceSimFixture sim;
    if (!sim.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    if (!sim.writeDeviceFile(0, "bench/.keep", QByteArray()))
        return 1;
    const qint64 dirId = sim.fileId(0, "bench");
    QTemporaryDir tmp;
    QStringList chunks;
    sdk::plugins::zandoril_network_sdk net;
    if (!makeFiles(tmp, size, chunks) || !connectBenchDevice(sim, net, kAppId, kAppKey) ||
        !sim.setAppKey(kAppId, kAppKey))
        return 1;
    const QString token = sim.issueToken(0);

    return alternate(runs, mib,
                     {{"library", [&] { return libraryRun(sim, net, tmp.filePath("source.bin"), size, dirId); }},
                      {"curl signed", [&] {
                           return curlRun(sim, token, tmp.filePath("curl.conf"), chunks, size, dirId, false);
                       }},
                      {"curl pre-signed", [&] {
                           return curlRun(sim, token, tmp.filePath("curl.conf"), chunks, size, dirId, true);
                       }}});
}
