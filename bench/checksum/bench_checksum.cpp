// Hashes one large file with the file checksum task and with the md5sum
// command, alternating, and prints the median throughput of each and their
// ratio (task / md5sum). The in-memory speed of the two digest implementations
// at hand is printed first, to tell hashing cost from reading cost.
// Built, not run by CI.
//
//   bench_checksum [size in MiB, default 1024] [runs, default 5]
#include "utils/filemd5asyn.h"

#include <netsdk/crypto.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Taken by value so the sort leaves the caller's list in run order. The list must not be empty,
// which main ensures by rejecting runs below 1. With 5 runs the result is v[2], the third
// smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Bytes become MiB and nanoseconds become seconds: 1 GiB in 2,000,000,000 ns gives 512. A zero or
// negative time yields 0 instead of a division by zero.
double mibPerSecond(qint64 bytes, qint64 ns)
{
    return ns > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (double(ns) / 1e9) : 0.0;
}

// Non-zero pseudo-random bytes written for real, so nothing is sparse.
bool writeRandomFile(const QString& path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray chunk(4 * 1024 * 1024, Qt::Uninitialized);
    // The seed must not be zero, because the shifts and xors below would then yield zero forever.
    // Being fixed, it gives the same file content on every start of the program.
    uint64_t state = 0x9e3779b97f4a7c15ull;
    for (qint64 done = 0; done < bytes;) {
        auto* words = reinterpret_cast<uint64_t*>(chunk.data());
        for (int i = 0; i < chunk.size() / 8; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            words[i] = state | 0x0101010101010101ull; // no zero byte anywhere
        }
        // The last write is cut to what remains: 5 MiB goes out as 4 MiB and then 1 MiB. A short
        // write counts as failure.
        const qint64 n = qMin<qint64>(chunk.size(), bytes - done);
        if (f.write(chunk.constData(), n) != n)
            return false;
        done += n;
    }
    return f.flush();
}

// Reads the whole file once so every timed run reads from the page cache.
bool warm(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray buf(8 * 1024 * 1024, Qt::Uninitialized);
    while (f.read(buf.data(), buf.size()) > 0) {
    }
    return true;
}

QString runTask(FileMd5Asyn& task, const QString& path, qint64* ns)
{
    QString result;
    QEventLoop loop;
    // With the loop as context object the lambda runs in the loop's thread, so result needs no
    // lock even when the signal comes from a pool thread.
    const auto c = QObject::connect(&task, &FileMd5Asyn::resultFileMd5, &loop, [&](const QString& md5) {
        result = md5;
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    task.md5(path);
    loop.exec();
    *ns = t.nsecsElapsed();
    QObject::disconnect(c);
    // The clock has been read by now, so waiting for the pool to go idle adds nothing to the
    // figure. It keeps leftover pool work from running into the next timed run.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}

// The time covers starting the process as well as hashing. On failure the result is empty and *ns
// stays untouched; main then stops at the digest comparison.
QString runMd5sum(const QString& tool, const QString& path, qint64* ns)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(tool, {path});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    *ns = t.nsecsElapsed();
    // md5sum prints the digest first and the file name after it, so the first 32 characters are
    // the hex digits.
    return QString::fromLatin1(p.readAllStandardOutput().left(32));
}

void inMemorySpeed()
{
    // 256 MiB is a multiple of all three block sizes, so each loop ends exactly at the end of the
    // data and no call reads past it.
    const QByteArray data(256 * 1024 * 1024, '\x5a');
    for (int block : {4096, 65536, 1024 * 1024}) {
        QElapsedTimer t;
        t.start();
        QCryptographicHash qt(QCryptographicHash::Md5);
        for (int off = 0; off < data.size(); off += block)
            qt.addData(data.constData() + off, block);
        // Finishing the digest belongs to the timed work, as final() does for the library below.
        qt.result();
        const qint64 qtNs = t.nsecsElapsed();
        t.restart();
        sdk::cores::crypto::filemd5 lib;
        for (int off = 0; off < data.size(); off += block)
            lib.update(data.constData() + off, size_t(block));
        unsigned char digest[16];
        lib.final(digest);
        const qint64 libNs = t.nsecsElapsed();
        std::printf("in memory, %7d-byte blocks: QCryptographicHash %.0f MiB/s, library filemd5 %.0f MiB/s\n", block,
                    mibPerSecond(data.size(), qtNs), mibPerSecond(data.size(), libNs));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and so ends in the usage message.
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    if (mib <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: bench_checksum [size in MiB] [runs]\n");
        return 2;
    }
    const QString tool = QStandardPaths::findExecutable("md5sum");
    if (tool.isEmpty()) {
        std::fprintf(stderr, "md5sum not found\n");
        return 2;
    }
    // Only warnings and critical messages keep their text, so other log output does not mix with
    // the results.
    qSetMessagePattern("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}");
    QThreadPool::globalInstance()->setMaxThreadCount(3);

    inMemorySpeed();

    QTemporaryDir dir;
    const QString path = dir.filePath("bench.bin");
    const qint64 bytes = mib * 1024 * 1024;
    // The order matters: the folder must exist before the file is written, and the file must be
    // complete before it is read into the cache.
    if (!dir.isValid() || !writeRandomFile(path, bytes) || !warm(path)) {
        std::fprintf(stderr, "cannot write the test file under %s\n", qPrintable(dir.path()));
        return 1;
    }

    FileMd5Asyn task;
    // The task lives on the stack and serves every run, so a thread pool must not delete it after
    // running it.
    task.setAutoDelete(false);
    std::vector<double> taskRate, toolRate;
    for (int i = 0; i < runs; ++i) {
        qint64 taskNs = 0, toolNs = 0;
        const QString a = runTask(task, path, &taskNs);
        const QString b = runMd5sum(tool, path, &toolNs);
        // The length check also catches two empty results, which would otherwise compare as equal.
        if (a.size() != 32 || a != b) {
            std::fprintf(stderr, "digests differ: task %s, md5sum %s\n", qPrintable(a), qPrintable(b));
            return 1;
        }
        taskRate.push_back(mibPerSecond(bytes, taskNs));
        toolRate.push_back(mibPerSecond(bytes, toolNs));
        std::printf("run %d: task %.0f MiB/s, md5sum %.0f MiB/s\n", i + 1, taskRate.back(), toolRate.back());
    }
    const double t = median(taskRate), m = median(toolRate);
    std::printf("file %lld MiB, %d runs each, median: task %.0f MiB/s, md5sum %.0f MiB/s, ratio task/md5sum %.3f\n",
                static_cast<long long>(mib), runs, t, m, m > 0 ? t / m : 0.0);
    return 0;
}
