// Times the transfer-queue database where queues get long:
//  - queueing a local folder of many files for upload (walk and inserts, as the
//    upload queue does it, through DBHelp::addUploadFile);
//    beside a bare walk and one prepared insert per file;
//  - reading the next sub rows to run from a folder with many sub rows, for the
//    upload and the download queue, with the rows ahead of the runnable ones in
//    different states, beside the same statement prepared once.
// Each pair runs alternately in one process and the ratio of medians is printed.
// Everything lives in a temporary application-data folder; log lines go to the
// program's own log file there, as in the application.
//
//  - changing one row per commit, as the queues record each file's progress,
//    beside the same statement under SQLite's default journal and sync settings.
// With --growth: queueing and next-row reads at 1,000, 10,000 and 100,000 rows,
// and how their cost per item grows.
// Usage: bench_db_queue [--files N] [--subrows N] [--commits N] [--runs N] [--stderr-log] [--growth]

#include "storages/dbhelp.h"
#include "utils/loghandler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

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

// The yardstick for queueing: the same folder walked with a plain recursive
// iterator, then one top row and one prepared insert per file, in one
// transaction, on a bare connection. No logging.
bool bareQueue(const QString& dbPath, const QString& tree, int& rows)
{
    Raw raw(dbPath);
    QSqlDatabase db = raw.db();
    struct Entry {
        QString name;
        QString path;
        qint64 size;
    };
    std::vector<Entry> entries;
    QDirIterator it(tree, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        entries.push_back({fi.fileName(), fi.filePath(), fi.size()});
    }
    if (!raw.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    QSqlQuery top(db);
    top.prepare(QStringLiteral("INSERT INTO qv_upload_file (uId, name, filePath, accessId, deviceId, fileState, "
                               "isFolder) VALUES (?, ?, ?, 'acc', 'dev', 2, 1)"));
    top.addBindValue(QStringLiteral("0123456789abcdef0123456789abcdef"));
    top.addBindValue(QFileInfo(tree).fileName());
    top.addBindValue(tree);
    if (!top.exec())
        return false;
    const int pId = top.lastInsertId().toInt();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO qv_upload_sub_file ( pId, name, filePath, fileState, fileMd5, "
                             "fileWriteLen, fileSize, createTime, msg, progress, taskId, isFolder) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    const QString empty(QLatin1String(""));
    for (const Entry& e : entries) {
        q.addBindValue(pId);
        q.addBindValue(e.name);
        q.addBindValue(e.path);
        q.addBindValue(2);
        q.addBindValue(empty);
        q.addBindValue(qint64(0));
        q.addBindValue(e.size);
        q.addBindValue(QDateTime::currentMSecsSinceEpoch());
        q.addBindValue(empty);
        q.addBindValue(0.0);
        q.addBindValue(empty);
        q.addBindValue(false);
        if (!q.exec())
            return false;
    }
    rows = int(entries.size());
    return raw.exec(QStringLiteral("COMMIT"));
}

// The medians of DBHelp's figure and its yardstick's, in ms.
struct Medians {
    double ours = 0;
    double reference = 0;
};

Medians benchQueueFolder(const QString& dataDir, int files, int runs)
{
    const QString tree = dataDir + QStringLiteral("/tree%1").arg(files);
    if (!makeFolder(tree, files)) {
        out() << "cannot build the folder\n";
        return {};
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

    // DBHelp and the yardstick in turn, each on a fresh file with its schema
    // made beforehand; the order flips every run so drift hits both alike.
    std::vector<double> queue, bare;
    for (int r = 0; r < runs + 1; ++r) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool ours = (turn == 0) == (r % 2 == 0);
            const QString path = dataDir + QStringLiteral("/queue%1-%2.db").arg(r).arg(turn);
            {
                DBHelp schema(0, path);
            }
            double ms = 0;
            if (ours) {
                DBHelp db(1, path);
                QList<UploadFileInfo> batch{folderRecord(tree)};
                bool ok = false;
                ms = timeMs([&] { ok = db.addUploadFile(batch); });
                const int rows = db.getUploadSubFileNum(1);
                if (!ok || rows != files)
                    out() << "  addUploadFile ok=" << ok << " sub rows=" << rows << "\n";
            } else {
                int rows = 0;
                bool ok = false;
                ms = timeMs([&] { ok = bareQueue(path, tree, rows); });
                if (!ok || rows != files)
                    out() << "  bare queue ok=" << ok << " rows=" << rows << "\n";
            }
            if (r > 0)   // the first pair warms the page cache
                (ours ? queue : bare).push_back(ms);
            QFile::remove(path);
        }
    }
    report(QStringLiteral("  walk and inserts (addUploadFile)"), queue);
    report(QStringLiteral("  bare walk and one prepared insert"), bare);
    out() << QStringLiteral("  ratio of medians addUploadFile / bare: %1\n")
                 .arg(median(queue) / median(bare), 0, 'f', 2);
    QDir(tree).removeRecursively();
    return {median(queue), median(bare)};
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

// The yardstick for the next-rows reads: the same statement prepared once on a
// bare connection, columns found once, each read binding, running and filling
// one record per row.
class PreparedOnce {
public:
    PreparedOnce(Raw& raw, bool upload)
        : m_query(raw.db())
        , m_upload(upload)
    {
        m_query.prepare(upload ? QStringLiteral("select * from qv_upload_sub_file where pId = ? and fileState "
                                                "BETWEEN 1 AND 3 order by createTime limit ?, ? ")
                               : QStringLiteral("select * from qv_down_sub_file where pId = ? and fileState "
                                                "BETWEEN 1 AND 3 order by createTime limit ?, ?"));
    }
    int read(int pId)
    {
        m_query.addBindValue(pId);
        m_query.addBindValue(0);
        m_query.addBindValue(m_upload ? 5 : 2);
        if (!m_query.exec())
            return -1;
        if (m_cols.empty()) {
            const QSqlRecord rec = m_query.record();
            for (const char* name : {"fId", "pId", m_upload ? "filePath" : "downUrl", "fileState", "fileMd5",
                                     "fileWriteLen", "fileSize", "createTime", "msg", "progress", "taskId",
                                     "isFolder", m_upload ? "name" : "fileName"})
                m_cols.push_back(rec.indexOf(QLatin1String(name)));
        }
        int n = 0;
        QList<UploadFileInfo> up;
        QList<DownFileInfo> down;
        while (m_query.next()) {
            const auto v = [this](int i) { return m_query.value(m_cols[size_t(i)]); };
            if (m_upload) {
                UploadFileInfo r;
                r.fId = v(0).toInt();
                r.pId = v(1).toInt();
                r.filePath = v(2).toString();
                r.fileState = v(3).toInt();
                r.fileMd5 = v(4).toString();
                r.fileWriteLen = v(5).toLongLong();
                r.fileSize = v(6).toLongLong();
                r.createTime = v(7).toLongLong();
                r.msg = v(8).toString();
                r.progress = v(9).toFloat();
                r.taskId = v(10).toString();
                r.isFolder = v(11).toInt() != 0;
                r.fileName = v(12).toString();
                r.isSubItem = true;
                up.append(r);
            } else {
                DownFileInfo r;
                r.fId = v(0).toInt();
                r.pId = v(1).toInt();
                r.filePath = v(2).toString();
                r.fileState = v(3).toInt();
                r.fileMd5 = v(4).toString();
                r.fileWriteLen = v(5).toLongLong();
                r.fileSize = v(6).toLongLong();
                r.createTime = v(7).toLongLong();
                r.msg = v(8).toString();
                r.progress = v(9).toFloat();
                r.taskId = v(10).toString();
                r.isFolder = v(11).toInt() != 0;
                r.fileName = v(12).toString();
                r.isSubItem = true;
                down.append(r);
            }
            ++n;
        }
        return n;
    }

private:
    QSqlQuery m_query;
    bool m_upload;
    std::vector<int> m_cols;
};

// Per case and queue kind (upload cases first), the medians of one read.
std::vector<Medians> benchNextRows(const QString& dataDir, int subRows, int runs)
{
    std::vector<Medians> result;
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
            Raw raw(path);
            if (!fillSubRows(raw, upload, subRows, ahead, c.aheadState))
                return result;
            if (c.name == cases[0].name)
                raw.plan(upload ? QStringLiteral("select * from qv_upload_sub_file where pId = ? and "
                                                 "fileState BETWEEN 1 AND 3 order by createTime limit ?, ?")
                                : QStringLiteral("select * from qv_down_sub_file where pId = ? and "
                                                 "fileState BETWEEN 1 AND 3 order by createTime limit ?, ?"));
            PreparedOnce once(raw, upload);
            std::vector<double> ms, refMs;
            int got = -1, refGot = -1;
            const auto ours = [&] {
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
            };
            const auto reference = [&] {
                for (int i = 0; i < reads; ++i)
                    refGot = once.read(1);
            };
            for (int r = 0; r < runs + 1; ++r) {
                // Alternate which goes first; the first pair warms the
                // connections and the page cache.
                double a = 0, b = 0;
                if (r % 2 == 0) {
                    a = timeMs(ours);
                    b = timeMs(reference);
                } else {
                    b = timeMs(reference);
                    a = timeMs(ours);
                }
                if (r > 0) {
                    ms.push_back(a / reads);
                    refMs.push_back(b / reads);
                }
            }
            report(QStringLiteral("  %1, %2: %3 rows")
                       .arg(upload ? QStringLiteral("upload getTopUploadSubFileList")
                                   : QStringLiteral("download getTopDwonSubFileList"),
                            QLatin1String(c.name))
                       .arg(got),
                   ms);
            report(QStringLiteral("    statement prepared once: %1 rows").arg(refGot), refMs);
            out() << QStringLiteral("    ratio of medians: %1\n").arg(median(ms) / median(refMs), 0, 'f', 2);
            result.push_back({median(ms), median(refMs)});
        }
    }
    return result;
}

// How the cost of queueing a folder and of reading the next rows grows with
// the rows: each figure per file or per read at every size, and its growth
// from one size to the next (1.00: linear for queueing, flat for reads).
void benchGrowth(const QString& dataDir, int runs)
{
    const int sizes[] = {1000, 10000, 100000};
    std::vector<Medians> queued;
    std::vector<std::vector<Medians>> reads;
    for (int n : sizes) {
        queued.push_back(benchQueueFolder(dataDir, n, runs));
        reads.push_back(benchNextRows(dataDir, n, runs));
    }
    out() << "\nCost growth (per file or per read, in microseconds; growth is the cost per item "
             "at a size over that at the size before)\n";
    const auto line = [](const QString& what, const std::vector<double>& perItem) {
        QString text = QStringLiteral("  %1").arg(what, -52);
        for (size_t i = 0; i < perItem.size(); ++i) {
            text += QStringLiteral(" %1").arg(perItem[i], 9, 'f', 2);
            if (i > 0)
                text += QStringLiteral(" (x%1)").arg(perItem[i] / perItem[i - 1], 0, 'f', 2);
        }
        out() << text << "\n";
    };
    out() << QStringLiteral("  %1 %2 %3 %4\n").arg(QString(), -52).arg(1000, 9).arg(10000, 17).arg(100000, 17);
    std::vector<double> ours, bare;
    for (size_t i = 0; i < queued.size(); ++i) {
        ours.push_back(queued[i].ours * 1000.0 / sizes[i]);
        bare.push_back(queued[i].reference * 1000.0 / sizes[i]);
    }
    line(QStringLiteral("queueing a folder, per file (addUploadFile)"), ours);
    line(QStringLiteral("  bare walk and prepared insert"), bare);
    const char* const kinds[] = {"upload", "download"};
    const char* const cases[] = {"all waiting", "oldest half failed", "all but the newest 10 failed",
                                 "all failed"};
    for (size_t c = 0; !reads.empty() && c < reads[0].size(); ++c) {
        std::vector<double> perRead, refRead;
        for (const auto& atSize : reads) {
            if (c < atSize.size()) {
                perRead.push_back(atSize[c].ours * 1000.0);
                refRead.push_back(atSize[c].reference * 1000.0);
            }
        }
        line(QStringLiteral("next rows, %1, %2").arg(QLatin1String(kinds[c / 4]), QLatin1String(cases[c % 4])),
             perRead);
        line(QStringLiteral("  statement prepared once"), refRead);
    }
}

// Row changes committed one at a time, as the queues record each file's start,
// task id and end: DBHelp's connection (its journal and sync settings) beside
// the same prepared statement on a file with SQLite's defaults (rollback
// journal, synchronous=FULL), which the database used before.
void benchRowCommits(const QString& dataDir, int commits, int runs)
{
    out() << QStringLiteral("\nOne row changed per commit, %1 commits\n").arg(commits);
    const QString oursPath = dataDir + QStringLiteral("/commits.db");
    const QString refPath = dataDir + QStringLiteral("/commits-default.db");
    for (const QString& path : {oursPath, refPath}) {
        DBHelp schema(0, path);
        Raw raw(path);
        if (!raw.exec(QStringLiteral("INSERT INTO qv_upload_file (fId, name, fileState) VALUES (1, 'a', 2)")))
            return;
    }
    DBHelp db(1, oursPath);
    Raw raw(refPath);
    if (!raw.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) || !raw.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return;
    QSqlQuery ref(raw.db());
    ref.prepare(QStringLiteral("UPDATE qv_upload_file SET taskId = ? WHERE fId = ?"));
    int serial = 0;
    bool failed = false;
    const auto ours = [&] {
        for (int i = 0; i < commits; ++i)
            failed |= !db.updateUploadFileTaskId(1, QString::number(++serial));
    };
    const auto reference = [&] {
        for (int i = 0; i < commits; ++i) {
            ref.addBindValue(QString::number(++serial));
            ref.addBindValue(1);
            failed |= !ref.exec();
        }
    };
    std::vector<double> ms, refMs;
    for (int r = 0; r < runs + 1; ++r) {
        double a = 0, b = 0;
        if (r % 2 == 0) {
            a = timeMs(ours);
            b = timeMs(reference);
        } else {
            b = timeMs(reference);
            a = timeMs(ours);
        }
        if (r > 0) {
            ms.push_back(a / commits);
            refMs.push_back(b / commits);
        }
    }
    if (failed)
        out() << "  an update failed\n";
    report(QStringLiteral("  DBHelp::updateUploadFileTaskId, per commit"), ms);
    report(QStringLiteral("  rollback journal, synchronous=FULL, per commit"), refMs);
    out() << QStringLiteral("  ratio of medians DBHelp / defaults: %1\n").arg(median(ms) / median(refMs), 0, 'f', 2);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dataDir;
    if (!dataDir.isValid())
        return 1;
    qputenv("ZR_DATA_DIR", QFile::encodeName(dataDir.path()));
    QCoreApplication app(argc, argv);

    int files = 10000, subRows = 100000, runs = 7, commits = 300;
    bool stderrLog = false;
    bool growth = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--files") && i + 1 < args.size())
            files = args[++i].toInt();
        else if (args[i] == QLatin1String("--subrows") && i + 1 < args.size())
            subRows = args[++i].toInt();
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--commits") && i + 1 < args.size())
            commits = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--stderr-log"))
            stderrLog = true;
        else if (args[i] == QLatin1String("--growth"))
            growth = true;
    }
    if (!stderrLog)
        LogHandler::logging();

    out() << "data folder " << dataDir.path() << "\n";
    if (growth) {
        benchGrowth(dataDir.path(), runs);
        LogHandler::closeLog();
        return 0;
    }
    benchQueueFolder(dataDir.path(), files, runs);
    benchNextRows(dataDir.path(), subRows, runs);
    benchRowCommits(dataDir.path(), commits, runs);
    LogHandler::closeLog();
    return 0;
}
