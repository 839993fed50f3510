// A client process for the tests that kill a transfer in the middle: it opens
// the given database, connects to a device of a running test device server,
// queues what it is told and runs until it is killed.
//
//   zr-transfer-child <down|up> key=value...
//     keys: cloudUrl cloudHost accessId deviceId deviceSn port db retryMs
//           netState (as the session reports it; left out: as the connection is)
//           pc=1: the device is of the PC type
//           md5Limit: the size above which such a device takes a file without its MD5
//           down: save id name size folder(0|1)
//                 noAttributes=1: as on a file system without extended attributes
//                 stallCopyAfter=N: a copy to another disk stops for good after
//                 N bytes (the process is killed in the middle of it)
//                 dieBetweenParts=N: the process kills itself in the commit
//                 of the second part of the folder's N listed rows, and
//                 prints "WHOLE" and ends (status 6) when they were stored
//                 in one
//           up:   path (local files or folders to upload, to the device root,
//                 separated by "|")
//                 dieBetweenParts=N: as for down, for the N rows of a
//                 folder's content
//                 an empty path: no new rows, the queue starts with what it holds
//                 exitWhenDone=1: ends (status 0, or 4 when a row failed) once the queue stops
// It prints "QUEUED" once the rows are stored.
//
//   zr-transfer-child log key=value...: no device; see logcut.h

#include "logcut.h"
#include "queuesession.h"

#include "manager/downloadfile.h"
#include "manager/qvdownloadmanager.h"
#include "manager/qvuploadmanager.h"
#include "manager/qvuploadtask.h"
#include "manager/qvtransfertask.h"
#include "manager/transfertypes.h"
#include "storages/dbhelp.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMap>
#include <QtCore/QTextStream>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

#include <sqlite3.h>
#include <unistd.h>

namespace {
// Bytes a copy to another disk may still write before it stops for good.
std::atomic<long> g_copyRoom{-1};
long writeThenStall(int fd, const void* data, unsigned long size)
{
    const long room = g_copyRoom.load();
    if (room <= 0) {
        for (;;)
            ::pause();
    }
    const long n = static_cast<long>(::write(fd, data, qMin<unsigned long>(size, static_cast<unsigned long>(room))));
    if (n > 0)
        g_copyRoom -= n;
    return n;
}

// With dieBetweenParts: the table whose rows are stored in parts. Its rows
// the open transaction of this thread added, and whether an earlier one of
// them is in the file.
QByteArray g_cutTable;
thread_local int t_partRows = 0;
thread_local bool t_partStored = false;

void countPartRow(void*, int op, const char*, const char* table, sqlite3_int64)
{
    if (op == SQLITE_INSERT && g_cutTable == table)
        ++t_partRows;
}

// Runs before the commit is in the file: the commit of a second part kills
// the client then, and the file holds the first part alone, however the
// threads happen to be scheduled.
int commitPart(void*)
{
    if (t_partRows == 0)
        return 0;
    t_partRows = 0;
    if (t_partStored)
        std::raise(SIGKILL);
    t_partStored = true;
    return 0;
}

void dropPart(void*)
{
    t_partRows = 0;
}

int watchParts(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_update_hook(db, &countPartRow, nullptr);
    sqlite3_commit_hook(db, &commitPart, nullptr);
    sqlite3_rollback_hook(db, &dropPart, nullptr);
    return SQLITE_OK;
}

// Every connection the process opens from now on watches table's parts;
// before the first one that may store them.
void dieBetweenParts(const char* table)
{
    g_cutTable = table;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchParts));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 2;
    QMap<QString, QString> kv;
    for (const QString& a : args.mid(2)) {
        const int eq = a.indexOf('=');
        if (eq > 0)
            kv.insert(a.left(eq), a.mid(eq + 1));
    }
    registerTransferMetaTypes();
    if (kv.contains("dieBetweenParts"))
        dieBetweenParts(args.at(1) == QLatin1String("down") ? "qv_down_sub_file" : "qv_upload_sub_file");
    DBHelp::setDefaultFilePath(kv.value("db"));
    // The tables, for a database file that is new.
    DBHelp schema(0, nullptr);
    if (args.at(1) == QLatin1String("log"))
        return runLogCut(kv);
    QVTransferTask::setRetryDelayMs(kv.value("retryMs").toInt());

    QueueSession session;
    DeviceSession::Target target;
    target.cloudUrl = kv.value("cloudUrl");
    target.cloudHost = kv.value("cloudHost");
    target.accessId = kv.value("accessId");
    target.deviceId = kv.value("deviceId");
    target.deviceSn = kv.value("deviceSn");
    target.port = quint16(kv.value("port").toUInt());
    if (!session.connect(target))
        return 3;
    if (kv.contains("netState"))
        session.setNetState(kv.value("netState").toInt());
    session.setPCDevice(kv.value("pc") == QLatin1String("1"));
    QVUploadTask::setMd5SizeLimit(kv.value("md5Limit").toLongLong());

    // With dieBetweenParts: if the queue says it stored a folder's rows
    // without a cut between two parts, the client says so and ends.
    auto cutBetweenParts = [&](auto* queue, auto added) {
        if (!kv.contains("dieBetweenParts"))
            return;
        QObject::connect(queue, added, [&app] {
            std::printf("WHOLE\n");
            std::fflush(stdout);
            app.exit(6);
        });
    };
    QVDownloadManager down;
    QVUploadManager up;
    if (args.at(1) == QLatin1String("down")) {
        DownloadFile::CopySeam seam;
        seam.noAttributes = kv.value("noAttributes") == QLatin1String("1");
        if (kv.contains("stallCopyAfter")) {
            g_copyRoom = kv.value("stallCopyAfter").toLong();
            seam.write = &writeThenStall;
        }
        DownloadFile::setCopySeam(seam);
        down.init(&session);
        QObject::connect(&down, &QVDownloadManager::rAddDownFiles, [](ZR_HANDLE, bool ok) {
            std::printf(ok ? "QUEUED\n" : "FAILED\n");
            std::fflush(stdout);
        });
        cutBetweenParts(&down, &QVDownloadManager::rAddDownFiles);
        ZrFileInfo entry;
        entry.id = kv.value("id").toLongLong();
        entry.name = kv.value("name");
        entry.isFile = kv.value("folder") != QLatin1String("1");
        entry.fileLen = kv.value("size").toLongLong();
        down.addDownFiles(1, kv.value("save"), {entry});
    } else if (args.at(1) == QLatin1String("up")) {
        up.init(&session);
        const bool exitWhenDone = kv.value("exitWhenDone") == QLatin1String("1");
        QObject::connect(&up, &QVUploadManager::rAddUpFiles, [&app, exitWhenDone](bool ok) {
            std::printf(ok ? "QUEUED\n" : "FAILED\n");
            std::fflush(stdout);
            if (!ok && exitWhenDone)
                app.exit(5);
        });
        auto failed = std::make_shared<bool>(false);
        QObject::connect(&up, &QVUploadManager::rUploadError, [failed](UploadFileInfo) { *failed = true; });
        QObject::connect(&up, &QVUploadManager::rStop, [&up, &app, exitWhenDone, failed] {
            if (up.isRun())
                return;
            std::printf("STOPPED\n");
            std::fflush(stdout);
            if (exitWhenDone)
                app.exit(*failed ? 4 : 0);
        });
        cutBetweenParts(&up, &QVUploadManager::rAddUpFiles);
        if (kv.value("path").isEmpty()) {
            up.start();
        } else {
            ZrFolderInfo root;
            QList<QUrl> urls;
            for (const QString& path : kv.value("path").split(QLatin1Char('|'), Qt::SkipEmptyParts))
                urls.append(QUrl::fromLocalFile(path));
            up.addUpFiles(root, urls, true);
        }
    } else {
        return 2;
    }
    return app.exec();
}
