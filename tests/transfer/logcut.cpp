#include "logcut.h"

#include "models/transfer/finishfileinfo.h"
#include "storages/dbhelp.h"
#include "utils/logrestartvfs.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// Ends the rounds of a child that never reached its step (about 15 starts over).
constexpr int kMaxRows = 20000;
// A row of about a page, of another connection.
const char* const kSqueeze =
    "INSERT INTO qv_finish_file (fileId, fileName, filePath) VALUES (-1, 'squeezed', hex(randomblob(1700)))";

const char* const kSteps[] = {"copySynced", "voided", "voidSynced", "headerSpared", "headerPutBack"};

std::atomic<int> g_dieAt{-1};
std::atomic<bool> g_squeeze{false};
std::atomic<bool> g_squeezed{false};
std::atomic<bool> g_holdReader{false};
QByteArray g_path;
sqlite3* g_reader = nullptr;   // made on the copier's thread, kept to the end

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

sqlite3* openRaw()
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(g_path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_wal_autocheckpoint(db, 0);
    return db;
}

// A commit of another connection while the copy is between its file's sync
// and its header's voiding.
void squeezeRow()
{
    sqlite3* db = openRaw();
    if (db && sqlite3_exec(db, kSqueeze, nullptr, nullptr, nullptr) == SQLITE_OK)
        say("SQUEEZED");
    sqlite3_close(db);
}

// A reader of the log as it stands before the copy is recorded whole: the
// next commit cannot start the log over, and appends to it.
void holdReader()
{
    g_reader = openRaw();
    if (g_reader)
        sqlite3_exec(g_reader, "BEGIN; SELECT count(1) FROM qv_finish_file;", nullptr, nullptr, nullptr);
}

void atStep(LogRestartVfs::Step step)
{
    if (step == LogRestartVfs::Step::CopySynced && g_squeeze && !g_squeezed.exchange(true)) {
        squeezeRow();
        return;
    }
    if (step == LogRestartVfs::Step::VoidSynced && g_holdReader.exchange(false))
        holdReader();
    if (int(step) != g_dieAt.load() || (g_squeeze && !g_squeezed))
        return;
    say(QByteArray("STEP ") + kSteps[int(step)]);
    std::raise(SIGKILL);
}

} // namespace

int runLogCut(const QMap<QString, QString>& kv)
{
    g_path = QFile::encodeName(kv.value(QStringLiteral("db")));
    for (int i = 0; i < int(sizeof kSteps / sizeof kSteps[0]); ++i) {
        if (kv.value(QStringLiteral("dieAt")) == QLatin1String(kSteps[i]))
            g_dieAt = i;
    }
    if (g_dieAt < 0)
        return 2;
    g_squeeze = kv.value(QStringLiteral("squeeze")) == QLatin1String("1");
    g_holdReader = kv.value(QStringLiteral("reader")) == QLatin1String("1");
    LogRestartVfs::setStepHook(&atStep);

    DBHelp queue(2, nullptr);   // the download queue's: its commits ask the log's copier
    for (int i = 1; i <= kMaxRows; ++i) {
        FinishFileInfo row = pageRow(i);
        if (!queue.addFinishFile(row))
            return 5;
        say("COMMITTED " + QByteArray::number(i));
    }
    say("NEVER");
    return 6;
}
