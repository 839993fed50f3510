// Every line the log writes passes the secret masking: this prints, for each
// kind of line the client writes, the median time to format a record with the
// masking and the time of the masking alone, in microseconds per line; then
// the masking of very long lines (1 MiB and 10 MiB of characters) of several
// kinds, in milliseconds per line, which shows that its work grows with the
// line's length and no more. Built, not run by CI.
//
//   bench_logmask [lines per run, default 20000] [runs, default 7]
//   bench_logmask sizes [runs, default 5] [hostile|ordinary, default both]
//   bench_logmask held [values, default 1000] [runs, default 5]
//   bench_logmask cookie [pairs, default 128]
//
// "held" masks short and 1 MiB lines, ordinary and hostile, while the client
// holds that many more secret values; "cookie" adds a cookie of that many
// pairs of 1,000 characters while another thread logs, and prints how long
// the adding took and the longest the other thread's line waited.
//
// "sizes" masks a hostile line (the forms an attacker would pile up: keys
// that never get a value, separators of every kind, quotes and blocks that
// never close, encodings within encodings) and an ordinary one (prose, JSON,
// key=value, Chinese) of 1, 4 and 16 MiB, with the secret values a signed-in
// client holds, and prints the median milliseconds per MiB of each (wall
// time, then the thread's CPU time): about the same at every size where the
// work grows with the line and no more. The same source builds against the
// head before a change (without the value registry), so
// ../shared/tools/bench-rounds can take both in turn:
//
//   bench-rounds -n 7 --figure 'hostile 16=hostile 16 MiB: ([0-9.]+)'
//       'head=build/bench/logs/bench_logmask sizes'
//       'before=../before/build/bench/logs/bench_logmask sizes'
// (one command line)
#include "median.h"

// The masking lived in storages/ before it moved beside the log, and held no
// values before the registry came (there "sizes" masks by the keys alone).
#if __has_include("utils/secretmask.h")
#include "utils/secretmask.h"
#include "utils/secretvalues.h"
#elif __has_include("storages/secretvalues.h")
#include "storages/secretmask.h"
#include "storages/secretvalues.h"
#else
#include "storages/secretmask.h"
struct SecretValues {
    static void add(const QString&) {}
    static void addCookie(const QString&) {}
};
#endif
#include "utils/loghandler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QStringList>

#include <cstdio>
#include <ctime>
#include <atomic>
#include <thread>
#include <functional>
#include <utility>
#include <vector>

namespace {

struct Kind {
    const char* name;
    QString line;
};

double microsPerLine(int lines, int runs, const std::function<void()>& once)
{
    std::vector<double> samples;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < lines; ++i)
            once();
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0 / lines);
    }
    return median(samples);
}

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// A line of `size` characters made of `piece` over and over.
QString repeated(const QString& piece, int size)
{
    QString line = piece.repeated(size / piece.size() + 1);
    line.truncate(size);
    return line;
}

void shortLines(int lines, int runs)
{
    const std::vector<Kind> kinds = {
        {"plain words", QStringLiteral("ZandorilTab::onConnectState - connected, local network 1 device zd-0001")},
        {"a request body", QStringLiteral("ZandorilNet::apiReqest - getFileList /device/directTransfer.json "
                                          "{\"pageNo\":1,\"pageSize\":60,\"parentId\":4711,\"orderBy\":3}")},
        {"a reply with secrets", QStringLiteral("ZandorilExtlink::apiReqest - answered true code 1 "
                                                "{\"deviceToken\":\"***\",\"code\":\"k7Q2\",\"userId\":\"1\"}")},
        {"Qt's browser warning", QStringLiteral("Unable to detect a web browser to launch 'http://service.weibo.com/share/"
                                                "share.php?url=Report link%0Ahttps%3A%2F%2Fs.quorvella.net%2Fshare%3F"
                                                "shareId%3Dzs1%0ACode%3A%0Ak7Q2&title=Share link -&pic=x'")},
    };
    const QMessageLogContext context("zandorilsdk.cpp", 42, "void ZandorilSdk::f()", "zandoril.app");
    std::printf("%-24s %14s %14s\n", "line", "record us", "masking us");
    for (const Kind& kind : kinds) {
        const double record = microsPerLine(lines, runs, [&] {
            volatile int size = LogHandler::formatRecord(QtDebugMsg, context, kind.line).size();
            (void)size;
        });
        const double mask = microsPerLine(lines, runs, [&] {
            volatile int size = SecretMask::line(kind.line).size();
            (void)size;
        });
        std::printf("%-24s %14.2f %14.2f\n", kind.name, record, mask);
    }
}

void longLines(int runs)
{
    const std::vector<Kind> pieces = {
        {"prose", QStringLiteral("the device answered, 3 files listed in folder 4711: photos, notes; ")},
        {"key=value", QStringLiteral("name=a&password=S3cr&token: t-1 pageNo=1,")},
        {"JSON", QStringLiteral("{\"pageNo\":1,\"deviceToken\":\"t-1\",\"newPassword\":\"S3cr\",\"name\":\"a b\"},")},
        {"qDebug containers", QStringLiteral("QMap((\"password\", QVariant(QString, \"S3cr\"))(\"n\", QVariant(int, 1))) ")},
        {"encoded", QStringLiteral("%2525%22pass%E2%81%A3word%22%3A&amp;quot;S&#61;1 ")},
        {"hostile", QStringLiteral("pass_\\u00&amp;%25'\"::(\"<password [a_Token ")},
        {"Chinese", QString::fromUtf8("链接：https://s.example/share?shareId=s-1 提取码：k7Q2，请妥善保管。")},
    };
    std::printf("\n%-20s %8s %12s\n", "long line", "MiB", "masking ms");
    for (const int mebibytes : {1, 10}) {
        for (const Kind& piece : pieces) {
            const QString line = repeated(piece.line, mebibytes << 20);
            const double ms = microsPerLine(1, runs, [&] {
                volatile int size = SecretMask::line(line).size();
                (void)size;
            }) / 1000.0;
            std::printf("%-20s %8d %12.1f\n", piece.name, mebibytes, ms);
        }
    }
}

// What a signed-in client holds: a password, its digest, cookies, tokens,
// codes (sixteen values, none of them in the lines).
void holdValues()
{
    SecretValues::add(QStringLiteral("hunter2-typed"));
    SecretValues::add(QStringLiteral("F3A1D1C3B9A0C0A8A6A7E5D3F1B2C4D6E8F0A1B2"));
    SecretValues::addCookie(QStringLiteral("zr_session=q1w2e3r4t5y6u7i8o9p0; lang=en; dcs=Zx9Cv8Bn7Mm6"));
    SecretValues::add(QStringLiteral("k7Q2"));
    SecretValues::add(QStringLiteral("493817"));
    for (int i = 0; i < 10; ++i)
        SecretValues::add(QStringLiteral("tok-%1-a8f7d6s5a4").arg(i));
}

void lineSizes(int runs, const QByteArray& only)
{
    const QStringList hostile = {
        QStringLiteral("pass_\\u00&amp;%25'\"::(\"<password [a_Token "), QStringLiteral("password "),
        QStringLiteral("| password |"), QStringLiteral("password\t"), QString::fromUtf8("\u201Cpassword\u201D\uFF1A"),
        QString::fromUtf8("\u5BC6\u7801\u662F"), QStringLiteral("password: |"), QString::fromUtf8("p\u0430ssword "),
        QStringLiteral("smb://a:b/c/"), QString::fromUtf8("password \u21D2"), QStringLiteral("sign=%2525"),
        QStringLiteral("tok-1-a8f7d6s"), QStringLiteral("k7Q"), QStringLiteral("hunter2-type"),
    };
    const QStringList ordinary = {
        QStringLiteral("the device answered, 3 files listed in folder 4711: photos, notes; "),
        QStringLiteral("{\"pageNo\":1,\"pageSize\":60,\"parentId\":4711,\"name\":\"a b\"},"),
        QStringLiteral("name=a&size=3&pageNo=1 "),
        QString::fromUtf8("链接：https://s.example/share?shareId=s-1 已复制，请妥善保管。"),
    };
    holdValues();
    for (const auto& kind : {std::make_pair("hostile", hostile), std::make_pair("ordinary", ordinary)}) {
        if (!only.isEmpty() && only != kind.first)
            continue;
        for (const int mebibytes : {1, 4, 16}) {
            // Pieces in runs of 64, one kind after another, to the size.
            QString line;
            line.reserve(mebibytes << 20);
            for (int k = 0; line.size() < (mebibytes << 20); ++k)
                line += kind.second.at(k % kind.second.size()).repeated(64);
            line.truncate(mebibytes << 20);
            // Wall time, and the thread's own CPU time, which a busy machine
            // scatters less.
            std::vector<double> wall;
            std::vector<double> cpu;
            for (int run = 0; run < runs; ++run) {
                QElapsedTimer timer;
                timer.start();
                const double cpuStart = threadCpuMs();
                volatile int size = SecretMask::line(line).size();
                (void)size;
                cpu.push_back(threadCpuMs() - cpuStart);
                wall.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            std::printf("%s %d MiB: %.2f ms/MiB, cpu %.2f ms/MiB\n", kind.first, mebibytes,
                        median(wall) / mebibytes, median(cpu) / mebibytes);
            std::fflush(stdout);
        }
    }
}

// Lines masked while the client holds `values` secret values more than a
// signed-in client's sixteen: short lines in microseconds per line, and
// lines of 1 MiB in milliseconds, ordinary and hostile. Hostile here is what
// the held values' scan finds hardest: their beginnings without their ends,
// escapes of every writer, and values alike over most of their length.
void heldLines(int values, int runs)
{
    holdValues();
    for (int i = 0; i < values; ++i)
        SecretValues::add(QStringLiteral("held-%1-q8w7e6r5t4y3u2i1o0p9").arg(i));
    const QStringList ordinary = {
        QStringLiteral("ZandorilTab::onConnectState - connected, local network 1 device zd-0001"),
        QStringLiteral("ZandorilNet::apiReqest - getFileList /device/directTransfer.json "
                       "{\"pageNo\":1,\"pageSize\":60,\"parentId\":4711,\"orderBy\":3}"),
        QStringLiteral("SKImageReader::run - call source.  \"https://h.example/thumb/4711?size=256&name=a%20b\""),
        QString::fromUtf8("链接：https://s.example/share?shareId=s-1 已复制，请妥善保管。"),
    };
    const QStringList hostile = {
        QStringLiteral("held-1-q8w7e6r5t4y3u2i1o0p held-2-q8w7e6r5t4y3u2i1o held-3-q8w7e6r5t4y3u2i1 "),
        QStringLiteral("%25%25%2525\\\\x\\xC3\\xC3%C3%C3&amp;&amp;amp;&#&#x\\u00\\\\u00"),
        QStringLiteral("\\\"held-1-q8w7e6r5%74%34y3u2i1o0\\\" held%2d7%2dq8w7e6r5t4\\u0079"),
        QStringLiteral("tok-1-a8f7d6s tok-2-a8f7d6s5 hunter2-type zr_session=q1w2e3r4t5y6u7i8o9p"),
    };
    for (const auto& kind : {std::make_pair("ordinary", ordinary), std::make_pair("hostile", hostile)}) {
        int k = 0;
        const double perLine = microsPerLine(20000, runs, [&] {
            volatile int size = SecretMask::line(kind.second.at(k++ % kind.second.size())).size();
            (void)size;
        });
        QString line;
        for (int n = 0; line.size() < (1 << 20); ++n)
            line += kind.second.at(n % kind.second.size()).repeated(16);
        line.truncate(1 << 20);
        const double perMiB = microsPerLine(1, runs, [&] {
            volatile int size = SecretMask::line(line).size();
            (void)size;
        }) / 1000.0;
        std::printf("held %d %s: %.3f us/line, %.2f ms/MiB\n", values, kind.first, perLine, perMiB);
        std::fflush(stdout);
    }
}

// A cookie of `pairs` pairs of 1,000 characters (as a hostile device may
// send one) added while another thread logs: the time the adding took, and
// the longest the other thread's line waited meanwhile.
void longCookie(int pairs)
{
    holdValues();
    // Letters and digits drawn by a fixed generator: values that share little.
    const char* const kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    quint32 seed = 12345;
    QStringList parts;
    for (int i = 0; i < pairs; ++i) {
        QString value(1000, Qt::Uninitialized);
        for (QChar& c : value) {
            seed = seed * 1664525u + 1013904223u;
            c = QLatin1Char(kAlphabet[(seed >> 16) % 62]);
        }
        parts << QStringLiteral("k%1=").arg(i) + value;
    }
    const QString cookie = parts.join(QStringLiteral("; "));
    std::atomic<bool> done{false};
    double longest = 0;
    std::thread logger([&] {
        const QString line = QStringLiteral("ZandorilTab::onConnectState - connected, local network 1 device zd-0001");
        while (!done) {
            QElapsedTimer timer;
            timer.start();
            volatile int size = SecretMask::line(line).size();
            (void)size;
            longest = std::max(longest, double(timer.nsecsElapsed()) / 1e6);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    QElapsedTimer timer;
    timer.start();
    SecretValues::addCookie(cookie);
    const double added = double(timer.nsecsElapsed()) / 1e6;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    done = true;
    logger.join();
    std::printf("cookie %d pairs: added in %.1f ms, longest line %.3f ms\n", pairs, added, longest);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "sizes") {
        lineSizes(argc > 2 ? std::max(1, atoi(argv[2])) : 5, argc > 3 ? QByteArray(argv[3]) : QByteArray());
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "held") {
        heldLines(argc > 2 ? std::max(0, atoi(argv[2])) : 1000, argc > 3 ? std::max(1, atoi(argv[3])) : 5);
        return 0;
    }
    if (argc > 1 && QByteArray(argv[1]) == "cookie") {
        longCookie(argc > 2 ? std::max(1, atoi(argv[2])) : 128);
        return 0;
    }
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    shortLines(lines, runs);
    longLines(runs);
    return 0;
}
