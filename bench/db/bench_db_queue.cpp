// Times the transfer-queue database where queues get long:
//  - queueing a local folder of many files for upload (walk and inserts, as the
//    upload queue does it, through DBHelp::addUploadFile);
//  - reading the next sub rows to run from a folder with many sub rows, for the
//    upload and the download queue, with the rows ahead of the runnable ones in
//    different states.
// Everything lives in a temporary application-data folder; log lines go to the
// program's own log file there, as in the application.
//
// Usage: bench_db_queue [--files N] [--subrows N] [--runs N] [--stderr-log]

#include "storages/dbhelp.h"
#include "utils/loghandler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void report(const QString& what, const std::vector<double>& ms)
{
    out() << QStringLiteral("%1: median %2 ms (min %3, max %4, %5 runs)\n")
                 .arg(what, -58)
                 .arg(median(ms), 0, 'f', 3)
                 .arg(*std::min_element(ms.begin(), ms.end()), 0, 'f', 3)
                 .arg(*std::max_element(ms.begin(), ms.end()), 0, 'f', 3)
                 .arg(ms.size());
    out().flush();
}

double timeMs(const std::function<void()>& fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return t.nsecsElapsed() / 1e6;
}

// A raw connection of its own for fixtures and query plans.
class Raw {
public:
    explicit Raw(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(path);
        db.open();
    }
    ~Raw()
    {
        QSqlDatabase::database(name(), false).close();
        QSqlDatabase::removeDatabase(name());
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name(), false); }
    bool exec(const QString& sql)
    {
        QSqlQuery q(db());
        if (q.exec(sql))
            return true;
        out() << "SQL failed: " << sql << ": " << q.lastError().text() << "\n";
        return false;
    }
    void plan(const QString& sql)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        for (int i = sql.count(QLatin1Char('?')); i > 0; --i)
            q.addBindValue(QVariant());
        if (!q.exec()) {
            out() << "  plan failed: " << q.lastError().text() << "\n";
            return;
        }
        while (q.next())
            out() << "    plan: " << q.value(3).toString() << "\n";
    }

private:
    static QString name() { return QStringLiteral("bench-raw"); }
};

bool makeFolder(const QString& root, int files)
{
    // Ten sub-folders, so the walk recurses as it does on real trees.
    const int perFolder = (files + 9) / 10;
    int made = 0;
    for (int d = 0; made < files; ++d) {
        const QString dir = QStringLiteral("%1/dir%2").arg(root).arg(d, 2, 10, QLatin1Char('0'));
        if (!QDir().mkpath(dir))
            return false;
        for (int i = 0; i < perFolder && made < files; ++i, ++made) {
            QFile f(QStringLiteral("%1/file%2.dat").arg(dir).arg(i, 5, 10, QLatin1Char('0')));
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write("x");
        }
    }
    return true;
}

UploadFileInfo folderRecord(const QString& path)
{
    UploadFileInfo r;
    r.fileName = QFileInfo(path).fileName();
    r.filePath = path;
    r.accessId = QStringLiteral("acc");
    r.deviceId = QStringLiteral("dev");
    r.fileState = 2;
    r.isFolder = true;
    r.upPath = QStringLiteral("/bench");
    return r;
}

void benchQueueFolder(const QString& dataDir, int files, int runs)
{
    const QString tree = dataDir + QStringLiteral("/tree");
    if (!makeFolder(tree, files)) {
        out() << "cannot build the folder\n";
        return;
    }
    out() << QStringLiteral("\nQueue a folder of %1 files for upload\n").arg(files);

    std::vector<double> walk;
    for (int r = 0; r < runs; ++r) {
        DBHelp db(0, dataDir + QStringLiteral("/walk.db"));
        QList<UploadFileInfo> list;
        walk.push_back(timeMs([&] { db.getFolderSubFiles(tree, list); }));
        if (list.size() != files)
            out() << "  walk listed " << list.size() << " entries\n";
    }
    report(QStringLiteral("  folder walk only (getFolderSubFiles)"), walk);

    std::vector<double> queue;
    for (int r = 0; r < runs; ++r) {
        const QString path = dataDir + QStringLiteral("/queue%1.db").arg(r);
        DBHelp db(1, path);
        {
            DBHelp schema(0, path);
        }
        QList<UploadFileInfo> batch{folderRecord(tree)};
        bool ok = false;
        queue.push_back(timeMs([&] { ok = db.addUploadFile(batch); }));
        const int rows = db.getUploadSubFileNum(1);
        if (!ok || rows != files)
            out() << "  addUploadFile ok=" << ok << " sub rows=" << rows << "\n";
        QFile::remove(path);
    }
    report(QStringLiteral("  walk and inserts (addUploadFile)"), queue);
}

// Sub rows of folder 1 (plus a second folder's rows), createTime rising with
// the row; the first `ahead` rows carry aheadState, the rest are waiting.
bool fillSubRows(Raw& raw, bool upload, int rows, int ahead, int aheadState)
{
    if (!raw.exec(QStringLiteral("BEGIN")))
        return false;
    QSqlQuery q(raw.db());
    q.prepare(upload ? QStringLiteral("INSERT INTO qv_upload_sub_file (pId, name, filePath, fileState, fileMd5, "
                                      "fileWriteLen, fileSize, createTime, msg, progress, taskId, isFolder) "
                                      "VALUES (?, ?, ?, ?, '', 0, 1000, ?, '', 0, '', 0)")
                     : QStringLiteral("INSERT INTO qv_down_sub_file (pId, pNamePath, fileId, ower, fileName, "
                                      "fileMd5, downUrl, usbFilePath, savePath, fileState, fileWriteLen, fileSize, "
                                      "createTime, msg, progress, taskId, isFolder, shareId, extractedCode) "
                                      "VALUES (?, '/a', 7, 'o', ?, '', ?, '', '/save', ?, 0, 1000, ?, '', 0, '', 0, "
                                      "'', '')"));
    const qint64 base = 1700000000000LL;
    for (int i = 0; i < rows; ++i) {
        const QString name = QStringLiteral("f%1").arg(i);
        // A second folder's rows interleave with the first's, as when two
        // folders were queued one after the other and both are long.
        q.addBindValue(i % 10 == 9 ? 2 : 1);
        q.addBindValue(name);
        q.addBindValue(QStringLiteral("/data/") + name);
        q.addBindValue(i < ahead ? aheadState : 2);
        q.addBindValue(base + i);
        if (!q.exec()) {
            out() << "fill failed: " << q.lastError().text() << "\n";
            return false;
        }
    }
    return raw.exec(QStringLiteral("COMMIT"));
}

void benchNextRows(const QString& dataDir, int subRows, int runs)
{
    out() << QStringLiteral("\nNext sub rows to run, %1 sub rows in the table (90% in the folder read)\n")
                 .arg(subRows);
    struct Case {
        const char* name;
        double aheadShare;   // share of rows, oldest first, in aheadState
        int aheadState;
    };
    const Case cases[] = {
        {"all waiting", 0.0, 2},
        {"oldest half failed", 0.5, 4},
        {"all but the newest 10 failed", -1.0, 4},
        {"all failed (nothing to run)", 1.0, 4},
    };
    const int reads = 200;   // reads per timed run; the figure is per read

    for (bool upload : {true, false}) {
        for (const Case& c : cases) {
            const QString path = dataDir + QStringLiteral("/next.db");
            QFile::remove(path);
            DBHelp schema(0, path);
            DBHelp db(upload ? 1 : 2, path);
            const int ahead = c.aheadShare < 0 ? subRows - 10 * 10 : int(subRows * c.aheadShare);
            {
                Raw raw(path);
                if (!fillSubRows(raw, upload, subRows, ahead, c.aheadState))
                    return;
                if (c.name == cases[0].name)
                    raw.plan(upload ? QStringLiteral("select * from qv_upload_sub_file where pId = ? and "
                                                     "fileState in (1, 2, 3) order by createTime limit ?, ?")
                                    : QStringLiteral("select * from qv_down_sub_file where pId = ? and "
                                                     "fileState in (1, 2, 3) order by createTime limit ?, ?"));
            }
            std::vector<double> ms;
            int got = -1;
            for (int r = 0; r < runs + 1; ++r) {
                const double t = timeMs([&] {
                    for (int i = 0; i < reads; ++i) {
                        if (upload) {
                            UploadFileInfo folder = folderRecord(QStringLiteral("/data"));
                            folder.fId = 1;
                            QList<UploadFileInfo> list;
                            db.getTopUploadSubFileList(folder, list);
                            got = list.size();
                        } else {
                            DownFileInfo folder;
                            folder.fId = 1;
                            QList<DownFileInfo> list;
                            db.getTopDwonSubFileList(folder, list);
                            got = list.size();
                        }
                    }
                });
                if (r > 0)   // the first run warms the connection and the page cache
                    ms.push_back(t / reads);
            }
            report(QStringLiteral("  %1, %2: %3 rows")
                       .arg(upload ? QStringLiteral("upload getTopUploadSubFileList")
                                   : QStringLiteral("download getTopDwonSubFileList"),
                            QLatin1String(c.name))
                       .arg(got),
                   ms);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dataDir;
    if (!dataDir.isValid())
        return 1;
    qputenv("ZR_DATA_DIR", QFile::encodeName(dataDir.path()));
    QCoreApplication app(argc, argv);

    int files = 10000, subRows = 100000, runs = 7;
    bool stderrLog = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--files") && i + 1 < args.size())
            files = args[++i].toInt();
        else if (args[i] == QLatin1String("--subrows") && i + 1 < args.size())
            subRows = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--stderr-log"))
            stderrLog = true;
    }
    if (!stderrLog)
        LogHandler::logging();

    out() << "data folder " << dataDir.path() << "\n";
    benchQueueFolder(dataDir.path(), files, runs);
    benchNextRows(dataDir.path(), subRows, runs);
    LogHandler::closeLog();
    return 0;
}
