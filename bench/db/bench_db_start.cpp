// The start of the application object on a local database of 2,000,000 finished
// records, with the file's pages dropped from memory before each run (cold) and
// read into memory before it (warm):
//  - ready: from the start of the local database (the object's initialisation,
//    as after the window's first frame) until the window may check it
//    (isDBOpened), which the end of the look at the whole file decides;
//  - check: the look at the whole file itself, to its end, as the database
//    logs it (builds that log it);
//  - longest gap: the longest stretch in which the GUI thread answered nothing
//    (a 1 ms timer on it), from just before the start until 200 ms after ready;
//    apart, the start call itself (the file opened and made ready on the GUI
//    thread, the check handed to its own) and the longest gap after it, while
//    the check runs.
// The reference is SQLite's own look at the same file, unbounded, on a
// connection and a thread of its own (PRAGMA quick_check(1)), the GUI thread
// ticking meanwhile: what reading the whole file costs, and the GUI thread's
// longest gap the machine gives without the client. The sides run in turn, the side that starts changing from run to run;
// medians and the ratios of medians are printed. On a file with a damaged page
// (overwrite one in a copy made with --make) the runs that reported the damage
// are counted, and the check's time is the time until it did.
//   bench_db_start <dir> --make       once: the data folder and its file (~560 MB)
//   bench_db_start <dir> [runs]       QT_QPA_PLATFORM=offscreen; runs default 5
// Only public calls of the application object are used, so the same source
// builds against an older client to give the figures before a change.

#include "../median.h"
#include "storages/dbhelp.h"
#include "storages/zandorilsdk.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kRecords = 2000000;
constexpr int kTickMs = 1;
constexpr int kAfterReadyMs = 200;

QString dbPathIn(const QString& dir)
{
    return dir + QStringLiteral("/quorvella.db");
}

// Drops the file (and its side files) from the page cache, or reads it into it.
void setCache(const QString& path, bool warm)
{
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QByteArray native = QFile::encodeName(path + QLatin1String(suffix));
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (warm) {
            std::vector<char> block(1 << 20);
            while (::read(fd, block.data(), block.size()) > 0) {
            }
        } else {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        }
        ::close(fd);
    }
}

QString g_lastCheck;
QtMessageHandler g_previous = nullptr;

void keepCheckLine(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("DBHelp::checkIntact - whole")) ||
        message.contains(QLatin1String("DBHelp::checkIntact - not looked at whole")) ||
        message.contains(QLatin1String("DBHelp::checkIntact - the file is damaged")))
        g_lastCheck = message;
    if (type == QtFatalMsg && g_previous)
        g_previous(type, context, message);
}

struct Run {
    double readyMs = 0;
    double gapMs = 0;
    double startCallMs = 0;
    double gapAfterStartMs = 0;
    double checkMs = -1;
    bool whole = false;
    bool damaged = false;
};

// One start of the application object on the file.
Run clientRun()
{
    Run run;
    g_lastCheck.clear();
    auto* sdk = new ZandorilSdk(nullptr);
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    bool started = false;
    qint64 readyAt = -1;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double gap = sinceTick.nsecsElapsed() / 1e6;
        run.gapMs = std::max(run.gapMs, gap);
        if (started)
            run.gapAfterStartMs = std::max(run.gapAfterStartMs, gap);
        sinceTick.start();
        if (!started) {
            // The start, from a turn of the event loop as after the first frame.
            started = true;
            clock.start();
            sdk->init(nullptr);
            run.startCallMs = clock.nsecsElapsed() / 1e6;
            return;
        }
        if (readyAt < 0 && sdk->isDBOpened())
            readyAt = clock.elapsed();
        if (readyAt >= 0 && clock.elapsed() > readyAt + kAfterReadyMs)
            loop.quit();
    });
    sinceTick.start();
    tick.start();
    loop.exec();
    tick.stop();
    run.readyMs = double(readyAt);
    delete sdk;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+) ms")).match(g_lastCheck);
    if (m.hasMatch())
        run.checkMs = m.captured(1).toDouble();
    run.whole = g_lastCheck.contains(QLatin1String("checkIntact - whole"));
    run.damaged = g_lastCheck.contains(QLatin1String("the file is damaged"));
    return run;
}

// SQLite's own look at the whole file, unbounded, on a thread of its own
// while the GUI thread ticks as in a client run: its time, and the longest gap
// of the GUI thread meanwhile (what the machine's load alone costs it).
struct Reference {
    double ms = -1;
    double gapMs = 0;
};

Reference referenceRun(const QString& path)
{
    Reference ref;
    std::atomic<bool> done{false};
    QElapsedTimer clock;
    clock.start();
    std::thread check([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
            sqlite3_finalize(stmt);
            ref.ms = clock.nsecsElapsed() / 1e6;
        } else {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        }
        sqlite3_close(db);
        done = true;
    });
    QElapsedTimer sinceTick;
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ref.gapMs = std::max(ref.gapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.start();
        if (done)
            loop.quit();
    });
    sinceTick.start();
    tick.start();
    loop.exec();
    tick.stop();
    check.join();
    return ref;
}

bool make(const QString& dir)
{
    QDir().mkpath(dir);
    const QString path = dbPathIn(dir);
    QFile::remove(path);
    { DBHelp schema(0, path); }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
    db.setDatabaseName(path);
    if (!db.open())
        return false;
    QSqlQuery q(db);
    // Records as the finished list keeps them: two users' devices, names,
    // checksums and local paths.
    const bool ok =
        q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO qv_finish_file (fileId, isFolder, fileName, accessId, deviceId, fileMd5, filePath, "
            "usbFilePath, savePath, fileSize, isUp, createTime) SELECT 100000 + i, 0, printf('IMG_%08d.jpg', i), "
            "printf('%032x', i % 2), printf('%016x', i % 3), printf('%032x', i * 2654435761), "
            "printf('/home/user/Pictures/Camera/IMG_%08d.jpg', i), '', '/home/user/Pictures/Camera', "
            "1000000 + i % 7000000, i % 2, 1600000000000 + i * 1000 FROM n")
                   .arg(kRecords - 1)) &&
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    q.finish();
    db.close();
    return ok;
}

void report(const char* what, const std::vector<double>& client, const std::vector<double>& reference)
{
    std::printf("%-40s client %9.1f ms   reference %9.1f ms   ratio %.3f\n", what, median(client), median(reference),
                median(reference) > 0 ? median(client) / median(reference) : 0.0);
}

void reportOne(const char* what, const std::vector<double>& v)
{
    if (v.empty()) {
        std::printf("%-40s (not logged by this build)\n", what);
        return;
    }
    std::printf("%-40s median %9.1f ms   min %9.1f   max %9.1f   (%zu runs)\n", what, median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()), v.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_db_start <dir> [--make | runs]\n");
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // The client's data folder is the benchmark's; no service is reached.
    qputenv("ZR_DATA_DIR", QFile::encodeName(dir));
    qputenv("ZR_SERVICE_URL", "127.0.0.1:9");
    qputenv("ZR_SERVICE_WSURL", "https://127.0.0.1:9/push");
    QGuiApplication app(argc, argv);
    const QString path = dbPathIn(dir);
    if (argc > 2 && qstrcmp(argv[2], "--make") == 0)
        return make(dir) ? 0 : 1;
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "no %s: run with --make first\n", qPrintable(path));
        return 1;
    }
    {
        QSettings settings(dir + QStringLiteral("/config.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Environment/App"), 1);
    }
    DBHelp::setDefaultFilePath(path);
    g_previous = qInstallMessageHandler(keepCheckLine);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    std::printf("file %s, %.0f MB, %d runs per side and cache state\n", qPrintable(path),
                QFile(path).size() / 1e6, runs);
    for (const bool warm : {false, true}) {
        std::vector<double> ready, gap, startCall, gapAfterStart, check, reference, referenceGap;
        int whole = 0;
        int damaged = 0;
        for (int i = 0; i < runs; ++i) {
            for (int side = 0; side < 2; ++side) {
                const bool clientSide = (side + i) % 2 == 0;
                setCache(path, warm);
                if (clientSide) {
                    const Run r = clientRun();
                    ready.push_back(r.readyMs);
                    gap.push_back(r.gapMs);
                    startCall.push_back(r.startCallMs);
                    gapAfterStart.push_back(r.gapAfterStartMs);
                    if (r.checkMs >= 0)
                        check.push_back(r.checkMs);
                    whole += r.whole ? 1 : 0;
                    damaged += r.damaged ? 1 : 0;
                } else {
                    const Reference r = referenceRun(path);
                    reference.push_back(r.ms);
                    referenceGap.push_back(r.gapMs);
                }
            }
        }
        std::printf("-- %s page cache\n", warm ? "warm" : "cold");
        report("start to database ready (isDBOpened)", ready, reference);
        if (check.empty())
            std::printf("%-40s (not logged by this build)\n", "the check to its end (as logged)");
        else
            report("the check to its end (as logged)", check, reference);
        std::printf("%-40s whole %d, damage reported %d, of %d runs\n", "how the check ended", whole, damaged,
                    runs);
        reportOne("longest GUI-thread gap", gap);
        reportOne("  of which the start call itself", startCall);
        reportOne("  longest after it (the check running)", gapAfterStart);
        reportOne("reference: quick_check unbounded", reference);
        reportOne("reference: longest GUI-thread gap", referenceGap);
        report("GUI gap while checking, vs reference", gapAfterStart, referenceGap);
        std::fflush(stdout);
    }
    qInstallMessageHandler(g_previous);
    return 0;
}
