// Every line the log writes passes the secret masking: this prints, for each
// kind of line the client writes, the median time to format a record with the
// masking and the time of the masking alone, in microseconds per line; then
// the masking of very long lines (1 MiB and 10 MiB of characters) of several
// kinds, in milliseconds per line, which shows that its work grows with the
// line's length and no more. Built, not run by CI.
//
//   bench_logmask [lines per run, default 20000] [runs, default 7]
#include "median.h"

#include "storages/secretmask.h"
#include "utils/loghandler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <cstdio>
#include <functional>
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 20000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    shortLines(lines, runs);
    longLines(runs);
    return 0;
}
