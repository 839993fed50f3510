// What the check of a download's kept bytes costs when it resumes, against
// md5sum reading the same bytes, alternating run by run, with the median of
// each and their ratios:
//   checked: the network library resumes a file after a kept part of the
//            given size, which it first reads back and checks against the
//            client's digest of it (kept_digest), timed from the start of the
//            transfer to the validator of the device's answer;
//   taken:   the same resume with the kept bytes taken as they are (no digest
//            named): the request and the device's answer alone;
//   md5sum:  md5sum of the kept part, as a process.
// checked - taken is the check itself. The kept part is a real file in
// $TMPDIR (its page cache warm after the first run for every side); the
// device's file is a sparse one on the test device server, named by size and
// time. Built, not run by CI.
//
//   bench_transfer_keptcheck [MiB kept, default 300] [runs, default 5]
#include "curlreplay.h"
#include "devicesimfixture.h"
#include "keptdigest.h"
#include "queuesession.h"
#include "transferenv.h"

#include "manager/networkshare.h"

#include <netsdk/zandoril_network_sdk.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Waits for the first answer of a transfer: its validator, or its failure.
class FirstAnswer : public sdk::cores::zandoril::download_observer {
public:
    void on_validator(const std::string& validator) override { answer(validator, true); }
    void on_status(int, const std::string&, int) override { answer(std::string(), false); }

    // The validator, or "" when the transfer failed or nothing came in time.
    std::string wait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_came.wait_for(lock, std::chrono::minutes(5), [this] { return m_done; });
        return m_ok ? m_validator : std::string();
    }

private:
    void answer(const std::string& validator, bool ok)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_done)
            return;
        m_done = true;
        m_ok = ok;
        m_validator = validator;
        m_came.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_came;
    bool m_done = false;
    bool m_ok = false;
    std::string m_validator;
};

// A resume of the device's file after the kept part: the seconds to the
// answer's validator (-1 when it failed), which out receives. The transfer
// is let go at once: nothing after the kept part is waited for.
double resume(QueueSession& session, sdk::cores::model::down_file_info info, std::string* out = nullptr)
{
    FirstAnswer answer;
    sdk::plugins::zandoril_network_sdk* owner = nullptr;
    sdk::cores::zandoril::download* task = nullptr;
    QElapsedTimer t;
    t.start();
    const bool started = session.device_online(NetworkShare(), [&](sdk::plugins::zandoril_network_sdk* s, bool) {
        owner = s;
        task = s ? s->http_download(info, &answer) : nullptr;
        return task && task->start();
    });
    const std::string validator = started ? answer.wait() : std::string();
    const double seconds = t.nsecsElapsed() / 1e9;
    if (owner && task)
        owner->release_download(task);
    if (out)
        *out = validator;
    return validator.empty() ? -1 : seconds;
}

// md5sum of the kept part (a resume may have added to the file since: cut
// back outside the timing).
double md5sum(const QString& path, qint64 kept)
{
    if (!QFile::resize(path, kept))
        return -1;
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("md5sum"), {path});
    if (!p.waitForFinished(5 * 60 * 1000) || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 300;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    const qint64 kept = mib * 1024 * 1024;

    TransferEnv env;
    DeviceSimFixture sim;
    if (!env.isValid() || !sim.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    QueueSession session;
    if (!session.connect(sim)) {
        std::fprintf(stderr, "cannot connect to the device\n");
        return 1;
    }
    // A sparse file past the server's MD5 bound: named by size and time.
    sim.writeDeviceFile(0, "bench/kept.bin", QByteArray());
    QFile remote(sim.deviceRoot(0) + "/bench/kept.bin");
    if (!remote.open(QIODevice::ReadWrite) || !remote.resize(kept + 1024 * 1024)) {
        std::fprintf(stderr, "cannot size the device's file\n");
        return 1;
    }
    remote.close();

    // The kept part, real bytes, and the client's digest of them.
    QTemporaryDir work;
    const QString path = work.filePath("kept.part");
    {
        QFile part(path);
        if (!part.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray block = TransferEnv::pattern(1024 * 1024, 7);
        for (qint64 i = 0; i < mib; ++i)
            part.write(block);
    }

    sdk::cores::model::down_file_info info;
    info.type = 0;
    info.file_id = sim.fileId(0, "bench/kept.bin");
    info.kind = 2;
    info.owner = sim.accessId().toStdString();
    info.save_path = path.toStdString();
    info.offset = kept;
    // The version the kept bytes belong to, as the device names it.
    if (resume(session, info, &info.validator) < 0 || info.validator.empty()) {
        std::fprintf(stderr, "the device did not answer the resume\n");
        return 1;
    }
    sdk::cores::model::down_file_info checked = info;
    checked.kept_digest = keptDigestOf(path, kept).toStdString();

    std::vector<double> checks, takes, sums;
    for (int i = 0; i <= runs; ++i) {
        // Run 0 warms the page cache and the connection for every side.
        const std::vector<std::function<double()>> sides{[&] { return resume(session, checked); },
                                                         [&] { return resume(session, info); },
                                                         [&] { return md5sum(path, kept); }};
        double t[3] = {0, 0, 0};
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t at = i % 2 ? k : sides.size() - 1 - k;
            t[at] = sides[at]();
        }
        if (t[0] < 0 || t[1] < 0 || t[2] < 0) {
            std::fprintf(stderr, "a run failed: checked %.3f s, taken %.3f s, md5sum %.3f s\n", t[0], t[1], t[2]);
            return 1;
        }
        if (i == 0)
            continue;
        checks.push_back(t[0]);
        takes.push_back(t[1]);
        sums.push_back(t[2]);
        std::printf("run %d: checked %.3f s, taken %.3f s, md5sum %.3f s\n", i, t[0], t[1], t[2]);
        std::fflush(stdout);
    }
    const double c = medianOf(checks), tk = medianOf(takes), m = medianOf(sums);
    std::printf("median over %d runs (%lld MiB kept): checked %.3f s, taken %.3f s, md5sum %.3f s; "
                "checked/md5sum %.2f, (checked - taken)/md5sum %.2f\n",
                runs, static_cast<long long>(mib), c, tk, m, c / m, (c - tk) / m);
    return 0;
}
