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
//                 dieBetweenParts=N: a writer of another thread waits for the
//                 lock all along; the process kills itself once that writer is
//                 in while the folder's N listed rows are partly stored, and
//                 prints "WHOLE" and ends (status 6) when it never was
//           up:   path (local files or folders to upload, to the device root,
//                 separated by "|")
//                 dieBetweenParts=N: as for down, while the N rows of a
//                 folder's content are partly stored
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
#include <QtCore/QThread>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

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

// Takes the write lock again and again through a DBHelp of its own thread,
// letting the queue's waiting writes go first, until the folder's rows (of
// table) are stored; dies at once when it holds the lock while they are
// partly stored.
void dieBetweenParts(const QString& table, int rows, const std::atomic<bool>& stored)
{
    DBHelp writer(0, nullptr);
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cutter"));
        raw.setDatabaseName(DBHelp::defaultFilePath());
        raw.open();
        while (!stored.load()) {
            if (DBHelp::writerWaiting()) {
                QThread::usleep(200);
                continue;
            }
            DBHelp::Batch batch(writer);
            QSqlQuery q(raw);
            const int n = q.exec(QStringLiteral("SELECT count(1) FROM %1").arg(table)) && q.next()
                              ? q.value(0).toInt() : 0;
            if (n > 0 && n < rows)
                std::raise(SIGKILL);
            q.finish();
            batch.commit();
            QThread::usleep(200);
        }
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cutter"));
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

    std::atomic<bool> stored{false};
    std::unique_ptr<QThread> cutter;   // waited for before it goes
    // With dieBetweenParts: a thread kills the client between two parts of
    // table's rows; if the queue says it stored them all first, the client
    // says so and ends.
    auto cutBetweenParts = [&](const QString& table, auto* queue, auto added) {
        if (!kv.contains("dieBetweenParts"))
            return;
        const int rows = kv.value("dieBetweenParts").toInt();
        cutter.reset(QThread::create([table, rows, &stored] { dieBetweenParts(table, rows, stored); }));
        QObject::connect(queue, added, [&app, &stored, &cutter] {
            stored = true;
            cutter->wait();
            std::printf("WHOLE\n");
            std::fflush(stdout);
            app.exit(6);
        });
        cutter->start();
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
        cutBetweenParts(QStringLiteral("qv_down_sub_file"), &down, &QVDownloadManager::rAddDownFiles);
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
        cutBetweenParts(QStringLiteral("qv_upload_sub_file"), &up, &QVUploadManager::rAddUpFiles);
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
