#pragma once

#include "types/transferstate.h"
#include "qvtransfertask.h"
#include "transfertypes.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QThread>

#include <atomic>
#include <chrono>
#include <climits>
#include <deque>
#include <functional>
#include <memory>

class DBHelp;
class Zandoril;

// The database side of a queue, one specialisation per row type
// (queuestore.h): the reads and writes the queue makes, scoped by the
// (accessId, deviceId) pair of the session's current device.
template <typename Row>
struct QueueStore;

// Bytes per second over the last few seconds, from a running count of bytes
// sampled whenever it changes: a folder of small files moves on faster than
// the second a single file's transfer needs to give a speed of its own.
class RecentRate {
public:
    static constexpr qint64 kWindowMs = 3000;

    void reset()
    {
        m_samples.clear();
        m_rate = 0;
    }

    // The count bytes at nowMs (a steady clock); the rate since the oldest
    // sample of the window.
    int add(qint64 nowMs, qint64 bytes)
    {
        // A count that goes back starts again (a transfer started over).
        if (!m_samples.empty() && bytes < m_samples.back().second)
            reset();
        m_samples.emplace_back(nowMs, bytes);
        // The oldest sample kept is the newest one at least a window old.
        while (m_samples.size() > 2 && nowMs - m_samples[1].first >= kWindowMs)
            m_samples.pop_front();
        const qint64 span = nowMs - m_samples.front().first;
        if (span > 0)
            m_rate = qBound<qint64>(0, (bytes - m_samples.front().second) * 1000 / span, INT_MAX);
        return int(m_rate);
    }

private:
    std::deque<std::pair<qint64, qint64>> m_samples;
    qint64 m_rate = 0;
};

// The queue both transfer managers run: rows kept in the local database, a
// few of them read at a time, up to capacity() tasks running, folders worked
// through sub row by sub row, every change written back and reported. What
// differs between uploads and downloads comes in through the hooks below. All
// of it runs on the manager's thread.
template <typename Row>
class TransferQueue {
public:
    using Store = QueueStore<Row>;

    virtual ~TransferQueue() = default;

    bool isRunFlag() const { return m_run.load(); }
    int rowCount() const { return m_count.load(); }
    bool finishedSome() const { return m_finished.load(); }

protected:
    enum class RowEvent { Start, Progress, Finish, Pause, Error };
    enum class Relist { NotNeeded, Listed, Failed };

    // ---- Hooks ---------------------------------------------------------------
    virtual Zandoril* session() const = 0;
    virtual DBHelp* db() const = 0;
    // How many tasks may run at once.
    virtual int capacity() = 0;
    // A reason to fail the row before it runs (empty: none).
    virtual QString refuseRow(const Row& row) { Q_UNUSED(row) return QString(); }
    // A reason to fail a folder row before its sub rows run (empty: none).
    virtual QString refuseFolder(const Row& folder) { Q_UNUSED(folder) return QString(); }
    // A folder with no sub rows left: whether it must be listed (again) first.
    virtual Relist relistFolder(Row& folder, QString& message)
    {
        Q_UNUSED(folder) Q_UNUSED(message) return Relist::NotNeeded;
    }
    // Before a row's task starts (outside the lock): the local or remote folder
    // it goes into. False fails the row with message.
    virtual bool prepareLaunch(Row& row, QString& message) = 0;
    // Creates, connects and starts the task of a row on host, a thread the
    // queue lends it.
    virtual QVTransferTask* createTask(Row& row, QThread* host) = 0;
    // Whether tasks run on the queue's own thread rather than a lent one: a
    // task that only waits for the library then costs no hand-off to a thread
    // of its own and back per file. Its reports must reach the queue queued.
    virtual bool tasksOnQueueThread() const { return false; }
    // Starts a row's transfer (the queue's own launch, under its name).
    virtual void launchRow(const Row& row) = 0;
    // A sub row about to run for its folder.
    virtual void prepareSubRow(Row& sub) { Q_UNUSED(sub) }
    // The queue ran dry; finishedSomething: a file finished and no row is left.
    virtual void drained(bool finishedSomething) = 0;
    // The row its task is at now (progress included).
    virtual Row taskRow(QVTransferTask* task) const = 0;
    // A row was deleted by the user.
    virtual void rowDeleted(const Row& row) { Q_UNUSED(row) }
    // Every row of the scope was deleted by the user.
    virtual void allDeleted() {}
    // The rows read ahead were dropped: rows may have changed under the queue.
    virtual void cachesCleared() {}
    // A finished row's end is in the file.
    virtual void finishCommitted(const Row& row) { Q_UNUSED(row) }
    // A folder ended failed: every sub row it has left failed.
    virtual void folderFailed(const Row& folder) { Q_UNUSED(folder) }
    // Whether the manager keeps the step of a file's end open while the next
    // file runs, and calls settle() itself within ms; false: it ends now.
    virtual bool holdStep(int ms) { Q_UNUSED(ms) return false; }

    // The database stopped taking writes (message: why, and what to do).
    virtual void storeFault(const QString& message) = 0;

    // Reports.
    virtual void emitRow(RowEvent event, const Row& row) = 0;
    virtual void emitStarted() = 0;
    virtual void emitStopped() = 0;
    virtual void emitTotal(bool ok, int count) = 0;
    virtual void emitPage(int ok, const QList<Row>& rows) = 0;
    virtual void runFlagChanged() = 0;
    virtual void countChanged() = 0;

    // ---- Queue work (manager's thread) -------------------------------------------
    void qStart()
    {
        settle();
        qCount();
        if (m_run) {
            emitStarted();
            qNext();
            return;
        }
        // What the file refused while the queue stood still (the pauses that
        // stopped it, say) is not the answer to this start: it tries again.
        QString stale;
        Store::takeFault(*db(), stale);
        m_finished = false;
        setRun(true);
        clearCaches();
        const bool select = run();
        emitStarted();
        if (select)
            qNext();
    }

    void qStop(bool isDelete)
    {
        settle();
        setRun(false);
        stopTasks([](const Running&) { return true; }, isDelete);
        emitStopped();
    }

    // Stops everything without deleting; the tasks' pause reports follow.
    void qStopAll()
    {
        settle();
        setRun(false);
        stopTasks([](const Running&) { return true; }, false);
        clearCaches();
    }

    // The database refused a write for a reason of the file itself (its disk
    // full, the file damaged or read-only): the queue stops at once and says
    // so once, instead of running rows again and again whose new state cannot
    // be kept. What the file holds stays as it was; the next start goes on
    // from there.
    bool storeRefused()
    {
        QString message;
        if (!Store::takeFault(*db(), message))
            return false;
        settle();
        setRun(false);
        stopTasks([](const Running&) { return true; }, false);
        clearCaches();
        storeFault(message);
        emitStopped();
        return true;
    }

    void qCount()
    {
        int n = 0;
        const bool ok = Store::count(*db(), scopeAccess(), scopeDevice(), n);
        m_count = ok ? n : 0;
        m_countStale = !ok;
        countChanged();
        emitTotal(ok, m_count);
    }

    // The count between two steps of the selection: only top rows coming,
    // going or finishing change it, and each of those marks it stale; a
    // count per file would cost a query and two reports per file for nothing.
    void qCountIfStale()
    {
        if (m_countStale)
            qCount();
    }
    void countIsStale() { m_countStale = true; }

    void qPage(int pageIndex, int pageSize)
    {
        QList<Row> rows;
        const bool ok = Store::page(*db(), pageIndex, pageSize, scopeAccess(), scopeDevice(), rows);
        for (Row& r : rows) {
            if (r.isFolder)
                r.num = Store::subCount(*db(), r.fId);
        }
        emitPage(ok ? 1 : 0, rows);
    }

    // The selection: launches rows until the capacity is reached or nothing
    // is left to run. A loop, not recursion: a long run of skipped rows never
    // deepens the stack.
    void qNext()
    {
        if (m_selecting) {
            m_selectAgain = true;
            return;
        }
        m_selecting = true;
        do {
            m_selectAgain = false;
            while (selectOne()) {
            }
        } while (m_selectAgain);
        m_selecting = false;
    }

    void qStartOne(Row row)
    {
        settle();
        startClears(row);
        row.fileState = TransferState::Waiting;
        Store::write(*db(), row, false);
        if (row.isFolder)
            row.num = Store::subCount(*db(), row.fId);
        report(RowEvent::Start, row);
        qStart();
    }

    void qStartMany(QList<Row> rows)
    {
        settle();
        for (Row& row : rows) {
            startClears(row);
            row.fileState = TransferState::Waiting;
            Store::write(*db(), row, false);
        }
        qStart();
    }

    void qPauseOne(Row row)
    {
        settle();
        pauseRow(row);
        clearCaches();
        if (row.isFolder)
            row.num = Store::subCount(*db(), row.fId);
        report(RowEvent::Pause, row);
        stopTaskOf(row, false);
    }

    void qPauseMany(QList<Row> rows)
    {
        settle();
        for (Row& row : rows) {
            pauseRow(row);
            stopTaskOf(row, false);
        }
        clearCaches();
        qStart();
    }

    void qDeleteOne(const Row& row)
    {
        settle();
        Store::remove(*db(), row);
        countIsStale();
        rowDeleted(row);
        clearCaches();
        report(RowEvent::Finish, row);
        stopTaskOf(row, true);
    }

    void qDeleteMany(const QList<Row>& rows)
    {
        settle();
        countIsStale();
        for (const Row& row : rows) {
            Store::remove(*db(), row);
            stopTaskOf(row, true);
            rowDeleted(row);
        }
        clearCaches();
        qStart();
    }

    void qAllStart()
    {
        settle();
        Store::allToWaiting(*db(), scopeAccess(), scopeDevice());
        qStart();
    }

    void qAllPause()
    {
        settle();
        clearCaches();
        ++m_pauses;
        Store::allToPaused(*db(), scopeAccess(), scopeDevice());
        qStop(false);
    }

    void qAllDelete()
    {
        settle();
        Store::removeAll(*db(), scopeAccess(), scopeDevice());
        countIsStale();
        markAllDeleted();
        clearCaches();
        allDeleted();
        qStop(true);
    }

    // ---- Task reports ------------------------------------------------------------
    // A report that does not come from the task running for that row (a late
    // report of a task already gone) is dropped; so is anything a deleted row's
    // task still reports, apart from ending it.
    void qTaskProgress(QObject* task, Row row)
    {
        if (!isTaskOf(task, row) || isDeleted(row))
            return;
        if (row.isSubItem) {
            Row folder;
            if (!folderOf(row, folder))
                return;
            if (folder.fId == m_bytesOf) {
                m_subWritten[row.fId] = row.fileWriteLen;
                showFolderFigures(folder);
            } else {
                folder.speed = row.speed;
            }
            folder.fileState = TransferState::Running;
            keepFolder(folder);
            report(RowEvent::Progress, folder);
        } else {
            report(RowEvent::Progress, row);
        }
    }

    // Keeps what a running row has sent in the database, for a restart that
    // finds it there.
    void qTaskKeepProgress(QObject* task, Row row)
    {
        settle();
        if (!isTaskOf(task, row) || isDeleted(row))
            return;
        row.fileState = TransferState::Running;
        Store::write(*db(), row, false);
    }

    void qTaskFinish(QObject* task, Row row)
    {
        if (!isTaskOf(task, row))
            return;
        if (row.isSubItem)
            m_subWritten.remove(row.fId);
        if (!isDeleted(row)) {
            // The file's end and the next file's start are one commit.
            const bool pausedMeanwhile = pausedSinceLaunch(task, row);
            beginStep();
            row.fileState = TransferState::Finished;
            const bool written = stepWrite(row, false);
            if (written)
                m_ended.append(row);
            if (row.isSubItem)
                subRowGone(row.pId, written);
            else
                countIsStale();
            Row folder;
            if (row.isSubItem && folderOf(row, folder)) {
                if (folder.fId == m_bytesOf) {
                    if (written && !row.isFolder)
                        m_folderDone += row.fileSize;
                    showFolderFigures(folder);
                }
                // Only a pause since the file started can have paused its
                // folder; the queue makes every pause itself.
                Row stored;
                if (pausedMeanwhile && Store::readTop(*db(), row.pId, stored) &&
                    stored.fileState == TransferState::Paused) {
                    folder.fileState = TransferState::Paused;
                    keepFolder(folder);
                    report(RowEvent::Pause, folder);
                } else {
                    folder.fileState = TransferState::Running;
                    folder.num = subRowsLeft(folder.fId);
                    keepFolder(folder);
                    report(RowEvent::Start, folder);
                }
            } else if (!row.isSubItem) {
                report(RowEvent::Finish, row);
            }
            m_finished = true;
        }
        removeTask(row);
        qNext();
        settleOrHold(runningCount() > 0);
    }

    void qTaskPause(QObject* task, Row row)
    {
        settle();
        if (!isTaskOf(task, row))
            return;
        if (row.isSubItem)
            m_subWritten.remove(row.fId);
        if (!isDeleted(row))
            applyPause(row);
        removeTask(row);
        qNext();
    }

    void qTaskError(QObject* task, Row row)
    {
        settle();
        if (!isTaskOf(task, row))
            return;
        if (row.isSubItem)
            m_subWritten.remove(row.fId);
        if (!isDeleted(row))
            applyError(row);
        removeTask(row);
        qNext();
    }

    // ---- Shared state --------------------------------------------------------------
    QString scopeAccess() const
    {
        QMutexLocker lock(&m_scopeLock);
        return m_scopeAccess;
    }
    QString scopeDevice() const
    {
        QMutexLocker lock(&m_scopeLock);
        return m_scopeDevice;
    }
    // The scope of every query: the session's current device, taken on the
    // caller's thread by every request (the session's record is not read from
    // the manager's thread).
    void setScope(const QString& accessId, const QString& deviceId)
    {
        QMutexLocker lock(&m_scopeLock);
        m_scopeAccess = accessId;
        m_scopeDevice = deviceId;
    }

    void setRun(bool run)
    {
        m_run = run;
        runFlagChanged();
    }

    void clearCaches()
    {
        m_pending.clear();
        m_buffer.clear();
        m_subCountOf = 0;
        m_bytesOf = 0;
        countIsStale();
        cachesCleared();
    }

    // For the destructor, on the queue's thread: every running task deleted
    // and the threads lent to them ended. Each row a task ran is written
    // paused first, as its pause report would have done, since that report
    // can no longer arrive. A folder row keeps its state: its paused sub row
    // runs again when the folder does.
    void releaseTasks()
    {
        settle();
        m_run = false;
        QList<Running> left;
        {
            QMutexLocker lock(&m_lock);
            left = m_running.values();
            m_running.clear();
        }
        for (const Running& r : qAsConst(left)) {
            if (!r.deleted) {
                Row row = taskRow(r.task);
                row.fileState = TransferState::Paused;
                // Its row says why it waits when the tab opens again: its
                // tab closed, the client quit or the user logged out.
                if (!row.isSubItem)
                    row.msg = QLatin1String(TransferEnd::noteSince(m_made));
                Store::write(*db(), row, false);
            }
            delete r.task;
        }
        m_threads.end();
    }

    // The number of sub rows a folder has in its table, kept for the folder
    // the queue works through and lowered as its sub rows finish: counting
    // them for every file made a large folder quadratic.
    int subRowsLeft(int folderId)
    {
        if (m_subCountOf != folderId || folderId == 0) {
            m_subCount = Store::subCount(*db(), folderId);
            m_subCountOf = folderId;
        }
        return m_subCount;
    }

    int runningCount()
    {
        QMutexLocker lock(&m_lock);
        return m_running.size();
    }

    const Row& currentFolder() const { return m_folder; }

    // Starts a row's task on a lent thread and enters it in the running map.
    void launch(Row row)
    {
        // Before anything that may wait (a remote folder made, a transfer
        // started): the step's writes are in the file and reported, unless
        // the manager holds it while the transfer runs.
        settleOrHold(true);
        if (!m_run)
            return;
        QString message;
        if (!prepareLaunch(row, message)) {
            // A stop that cut the preparation short (a wait for the device)
            // leaves the row to the next start.
            if (m_run)
                failBeforeRun(row, message);
            return;
        }
        QThread* host = tasksOnQueueThread() ? QThread::currentThread() : m_threads.take();
        QVTransferTask* task = createTask(row, host);
        if (!task) {
            m_threads.give(host);
            return;
        }
        QMutexLocker lock(&m_lock);
        Running r;
        r.task = task;
        r.host = host;
        r.isSub = row.isSubItem;
        r.fId = row.fId;
        r.pId = row.pId;
        r.pauses = m_pauses;
        m_running.insert(keyOf(row), r);
    }

    // The task of a row by its id alone, as the queue's callers know it: a
    // sub row and a top row may share an id, and the task that is reporting
    // (reporter) goes first, then a top row's, then a sub row's.
    bool removeTaskById(int fId, QObject* reporter)
    {
        QVTransferTask* task = nullptr;
        QThread* host = nullptr;
        {
            QMutexLocker lock(&m_lock);
            auto found = m_running.end();
            for (auto it = m_running.begin(); it != m_running.end(); ++it) {
                if (it->fId != fId)
                    continue;
                if (reporter && it->task == reporter) {
                    found = it;
                    break;
                }
                if (found == m_running.end() || (found->isSub && !it->isSub))
                    found = it;
            }
            if (found == m_running.end())
                return false;
            task = found->task;
            host = found->host;
            m_running.erase(found);
        }
        disposeTask(task);
        m_threads.give(host);
        return true;
    }

    // Whether task (null: any) is the one running for the row; reports of
    // others are late and dropped.
    bool isTaskOf(QObject* task, const Row& row)
    {
        QMutexLocker lock(&m_lock);
        auto it = m_running.constFind(keyOf(row));
        return it != m_running.constEnd() && (!task || it->task == task);
    }

    // Whether the row's task runs on for a row the user deleted.
    bool isDeleted(const Row& row)
    {
        QMutexLocker lock(&m_lock);
        auto it = m_running.constFind(keyOf(row));
        return it != m_running.constEnd() && it->deleted;
    }

    // A row's report, held back while a step's writes are not in the file
    // yet: a listener that reads the database on it finds what it says.
    void report(RowEvent event, const Row& row)
    {
        if (m_step)
            m_held.append(qMakePair(event, row));
        else
            emitRow(event, row);
    }

    // Opens a step: the writes up to settle() go in one commit, unless a
    // read of the queue's own puts them in the file before (see stepWrite).
    void beginStep()
    {
        if (!m_step) {
            m_step.reset(new StepOf<typename Store::Batch>(*db()));
            m_step->setOnWritten([this](bool inFile) { stepWritten(inFile); });
            m_stepOpened.start();
        }
    }

    // A row's state, written in the step open: kept in memory until the step
    // ends, so the write lock is not held while the next file starts (its
    // temporary file made on a busy disk) or runs. Any other use of the
    // database on this thread puts what is kept in the file first. True:
    // the write is taken (a failure shows when the step is put in the file).
    bool stepWrite(const Row& row, bool folderOnly)
    {
        if (!m_step)
            return Store::write(*db(), row, folderOnly);
        DBHelp* store = db();
        m_step->add([store, row, folderOnly] { return Store::write(*store, row, folderOnly); });
        return true;
    }

    // What the step kept went to the file, or was rolled back: the files it
    // ended are let go only once their ends are in the file.
    void stepWritten(bool inFile)
    {
        if (inFile)
            m_endedInFile.append(m_ended);
        else
            m_stepLost = true;
        m_ended.clear();
    }

    // Ends the step, or, while a transfer runs and the manager lets it (hook
    // holdStep), keeps it open for the ends of the next files, up to
    // kHoldStepMs from its start: a folder of small files then commits a few
    // times a second instead of once per file, each commit followed by its
    // reports. Anything else the queue is asked for ends it first. A run
    // killed meanwhile loses no file: a placed file keeps its temporary name
    // until its end is committed, and the next run finds it placed by it.
    void settleOrHold(bool transferRuns)
    {
        if (!m_step)
            return;
        const qint64 left = kHoldStepMs - m_stepOpened.elapsed();
        if (!transferRuns || !m_run || left <= 0 || !holdStep(int(left)))
            settle();
    }

    // Ends the step: its writes committed, then its reports sent. A commit
    // that failed lost them: what was read ahead no longer matches the file.
    void settle()
    {
        if (!m_step)
            return;
        m_step->commit();
        m_step.reset();
        const QList<Row> ended = std::move(m_endedInFile);
        m_endedInFile.clear();
        m_ended.clear();
        if (m_stepLost)
            clearCaches();
        m_stepLost = false;
        for (const Row& row : ended)
            finishCommitted(row);
        const QList<QPair<RowEvent, Row>> held = std::move(m_held);
        m_held.clear();
        for (const auto& r : held)
            emitRow(r.first, r.second);
    }

private:
    // The database's batch of a step, behind a type the queue can hold before
    // its store is known.
    struct Step {
        virtual ~Step() = default;
        virtual void add(std::function<bool()> write) = 0;
        virtual void setOnWritten(std::function<void(bool)> onWritten) = 0;
        virtual bool commit() = 0;
    };
    template <typename Batch>
    struct StepOf : Step {
        explicit StepOf(DBHelp& db) : batch(db) {}
        void add(std::function<bool()> write) override { batch.add(std::move(write)); }
        void setOnWritten(std::function<void(bool)> onWritten) override { batch.setOnWritten(std::move(onWritten)); }
        bool commit() override { return batch.commit(); }
        Batch batch;
    };

    struct Running {
        QVTransferTask* task = nullptr;
        QThread* host = nullptr;   // lent by m_threads
        bool isSub = false;
        int fId = 0;
        int pId = 0;
        bool deleted = false;   // the row went while its task still ran
        quint64 pauses = 0;     // m_pauses when it started
    };

    bool pausedSinceLaunch(QObject* task, const Row& row)
    {
        QMutexLocker lock(&m_lock);
        auto it = m_running.constFind(keyOf(row));
        return it == m_running.constEnd() || it->task != task || it->pauses != m_pauses;
    }

    // Top rows and sub rows number their ids apart: both kinds share the map
    // under keys that cannot meet.
    static qint64 keyOf(bool isSub, int fId) { return (qint64(isSub ? 1 : 0) << 32) | quint32(fId); }
    static qint64 keyOf(const Row& row) { return keyOf(row.isSubItem, row.fId); }

    bool isRunning(const Row& row)
    {
        QMutexLocker lock(&m_lock);
        return m_running.contains(keyOf(row));
    }

    void markAllDeleted()
    {
        QMutexLocker lock(&m_lock);
        for (Running& r : m_running)
            r.deleted = true;
    }

    template <typename Pred>
    void stopTasks(Pred pred, bool isDelete)
    {
        QMutexLocker lock(&m_lock);
        for (Running& r : m_running) {
            if (!pred(r))
                continue;
            if (isDelete)
                r.deleted = true;
            r.task->stopTask(isDelete);
        }
    }

    // The row's own task, and for a folder the tasks of its sub rows.
    void stopTaskOf(const Row& row, bool isDelete)
    {
        const bool sub = row.isSubItem;
        const int fId = row.fId;
        const bool folder = row.isFolder && !sub;
        stopTasks(
            [&](const Running& r) { return (r.isSub == sub && r.fId == fId) || (folder && r.isSub && r.pId == fId); },
            isDelete);
    }

    void removeTask(const Row& row)
    {
        QVTransferTask* task = nullptr;
        QThread* host = nullptr;
        {
            QMutexLocker lock(&m_lock);
            auto it = m_running.find(keyOf(row));
            if (it == m_running.end())
                return;
            task = it->task;
            host = it->host;
            m_running.erase(it);
        }
        // Its report was the last thing it had to say; its thread goes on to
        // the next task.
        disposeTask(task);
        m_threads.give(host);
    }

    // A task on a lent thread goes on that thread, after what it still has
    // queued there and before the next task's start: deleting it from here
    // would wait for a round trip to that thread per file.
    static void disposeTask(QVTransferTask* task)
    {
        if (task->thread() == QThread::currentThread())
            delete task;
        else
            task->deleteLater();
    }

    // A sub row of folderId left the table (written: its removal is in the
    // file) or may have.
    void subRowGone(int folderId, bool written)
    {
        if (m_subCountOf != folderId)
            return;
        if (written && m_subCount > 0)
            --m_subCount;
        else
            m_subCountOf = 0;
    }

    static void dropCloseNote(Row& row)
    {
        for (const char* note : {TransferState::PausedOnClose, TransferState::PausedOnQuit,
                                 TransferState::PausedOnLogout}) {
            if (row.msg == QLatin1String(note))
                row.msg.clear();
        }
    }

    // A row that starts (again) says nothing of an earlier failure or pause
    // while it runs, nor when it ends.
    static void startClears(Row& row) { row.msg.clear(); }

    void pauseRow(Row& row)
    {
        ++m_pauses;
        dropCloseNote(row);
        row.fileState = TransferState::Paused;
        Store::write(*db(), row, false);
    }

    // The folder a sub row belongs to: the current folder when it is that one,
    // else its row as stored (the queue may have moved on meanwhile).
    bool folderOf(const Row& sub, Row& folder)
    {
        if (m_folder.fId != 0 && m_folder.fId == sub.pId) {
            folder = m_folder;
            return true;
        }
        return Store::readTop(*db(), sub.pId, folder);
    }

    void keepFolder(const Row& folder)
    {
        if (folder.fId == m_folder.fId)
            m_folder = folder;
    }

    void applyPause(Row row)
    {
        row.fileState = TransferState::Paused;
        Store::write(*db(), row, false);
        if (!row.isSubItem) {
            report(RowEvent::Pause, row);
            return;
        }
        Row stored;
        Row folder;
        if (Store::readTop(*db(), row.pId, stored) && stored.fileState == TransferState::Paused &&
            folderOf(row, folder)) {
            folder.fileState = TransferState::Paused;
            keepFolder(folder);
            report(RowEvent::Pause, folder);
        }
    }

    void applyError(Row row)
    {
        row.fileState = TransferState::Failed;
        Store::write(*db(), row, false);
        if (row.isSubItem) {
            // The folder goes on with its other sub rows and reports the
            // failure when none is left.
            m_buffer.clear();
            return;
        }
        report(RowEvent::Error, row);
    }

    // Refill: reads the next top rows when none are pending. True when the
    // selection has something to look at; otherwise, with nothing running,
    // the queue ends.
    bool run()
    {
        if (!m_run)
            return false;
        if (m_pending.isEmpty()) {
            QList<Row> rows;
            Store::readNextTops(*db(), scopeAccess(), scopeDevice(), rows);
            for (const Row& r : qAsConst(rows)) {
                if (!isRunning(r))
                    m_pending.append(r);
            }
        }
        if (!m_pending.isEmpty())
            return true;
        if (runningCount() > 0)
            return false;
        settle();
        drained(m_count < 1 && m_finished);
        setRun(false);
        emitStopped();
        return false;
    }

    // Fills the sub-row buffer of the current folder; whether sub rows remain.
    bool fillBuffer()
    {
        if (!m_buffer.isEmpty())
            return true;
        QList<Row> rows;
        Store::readNextSubs(*db(), m_folder, rows);
        for (const Row& r : qAsConst(rows)) {
            if (!isRunning(r))
                m_buffer.append(r);
        }
        return !rows.isEmpty();
    }

    // One step of the selection; true when it should run again.
    bool selectOne()
    {
        qCountIfStale();
        if (m_pending.isEmpty())
            return run();
        if (!m_run || storeRefused())
            return false;
        if (runningCount() >= capacity())
            return false;
        Row head = m_pending.first();
        if (isRunning(head)) {
            m_pending.removeFirst();
            return true;
        }
        const QString refused = refuseRow(head);
        if (!refused.isEmpty()) {
            m_pending.removeFirst();
            failBeforeRun(head, refused);
            return true;
        }
        if (!head.isFolder) {
            m_pending.removeFirst();
            startClears(head);
            head.fileState = TransferState::Running;
            if (!stepWrite(head, false) && storeRefused())
                return false;
            report(RowEvent::Start, head);
            launchRow(head);
            return true;
        }
        const QString folderRefused = refuseFolder(head);
        if (!folderRefused.isEmpty()) {
            m_pending.removeFirst();
            failBeforeRun(head, folderRefused);
            return true;
        }
        return selectInFolder(head);
    }

    bool selectInFolder(const Row& head)
    {
        if (m_folder.fId != head.fId) {
            m_folder = head;
            m_subWritten.clear();
        }
        // Kept from an earlier run of the same folder, or read so.
        startClears(m_folder);
        const bool remain = fillBuffer();
        if (remain && !m_buffer.isEmpty()) {
            Row sub = m_buffer.takeFirst();
            if (isRunning(sub))
                return true;
            const QString refused = refuseRow(sub);
            if (!refused.isEmpty()) {
                failBeforeRun(sub, refused);
                return true;
            }
            m_folder.fileState = TransferState::Running;
            countFolderBytes(head);
            showFolderFigures(m_folder);
            m_folder.num = subRowsLeft(m_folder.fId);
            prepareSubRow(sub);
            if (!stepWrite(m_folder, true) && storeRefused())
                return false;
            report(RowEvent::Start, m_folder);
            launchRow(sub);
            return true;
        }
        if (remain) {
            // Every sub row left is running: nothing to do until one ends.
            m_folder.fileState = TransferState::Running;
            m_folder.num = subRowsLeft(m_folder.fId);
            report(RowEvent::Start, m_folder);
            return false;
        }
        m_pending.clear();
        endFolder(m_folder);
        return true;
    }

    // A folder without sub rows to run: failed when a failed sub row is left,
    // listed (again) when its listing never completed, else finished.
    void endFolder(Row folder)
    {
        QList<Row> first;
        Store::readFirstSub(*db(), folder, first);
        if (!first.isEmpty()) {
            folder.fileState = first.first().fileState;
            folder.msg = first.first().msg;
            countFolderBytes(folder);
            showFolderBytes(folder);
            Store::write(*db(), folder, false);
            m_folder = folder;
            folderFailed(folder);
            report(RowEvent::Error, folder);
            return;
        }
        QString message;
        // A listing waits for the device: the step ends before it.
        settle();
        switch (relistFolder(folder, message)) {
        case Relist::Listed:
            m_subCountOf = 0;
            m_bytesOf = 0;
            return;   // its sub rows are stored now; the next refill picks it again
        case Relist::Failed:
            folder.fileState = TransferState::Failed;
            folder.msg = message;
            Store::write(*db(), folder, false);
            m_folder = folder;
            report(RowEvent::Error, folder);
            return;
        case Relist::NotNeeded:
            break;
        }
        folder.fileState = TransferState::Finished;
        Store::write(*db(), folder, false);
        countIsStale();
        m_subCountOf = 0;
        m_bytesOf = 0;
        m_folder = Row();
        report(RowEvent::Finish, folder);
    }

    // A folder row shows the whole folder: its size, and the bytes of its
    // finished files and of those running. The size is the row's own once it
    // covers what the sub rows still hold (rows of older versions kept one
    // file's size there); the sub rows gone before are what it exceeds that by.
    void countFolderBytes(const Row& folder)
    {
        if (m_bytesOf == folder.fId)
            return;
        const qint64 left = Store::subBytes(*db(), folder.fId);
        m_folderTotal = qMax(folder.fileSize, left);
        m_folderDone = m_folderTotal - left;
        m_bytesOf = folder.fId;
        m_folderRate.reset();
    }

    void showFolderBytes(Row& folder) const
    {
        qint64 done = m_folderDone;
        for (qint64 written : m_subWritten)
            done += written;
        folder.fileSize = m_folderTotal;
        folder.fileWriteLen = qBound<qint64>(0, done, m_folderTotal);
        folder.progress = m_folderTotal > 0 ? float(double(folder.fileWriteLen) / double(m_folderTotal)) : 0.0f;
    }

    // The figures of showFolderBytes and the speed of the folder's last seconds.
    void showFolderFigures(Row& folder)
    {
        showFolderBytes(folder);
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        folder.speed = m_folderRate.add(std::chrono::duration_cast<std::chrono::milliseconds>(now).count(),
                                        folder.fileWriteLen);
    }

    void failBeforeRun(Row row, const QString& message)
    {
        row.msg = message;
        row.fileState = TransferState::Failed;
        applyError(row);
    }

    std::atomic<bool> m_run{false};
    std::atomic<int> m_count{0};
    bool m_countStale = true;
    int m_subCountOf = 0;   // the folder whose sub rows m_subCount counts; 0: none
    int m_subCount = 0;
    TaskThreads m_threads;
    std::atomic<bool> m_finished{false};
    mutable QMutex m_scopeLock;
    QString m_scopeAccess;
    QString m_scopeDevice;
    QList<Row> m_pending;
    QList<Row> m_buffer;
    QMutex m_lock;   // the running map
    QMap<qint64, Running> m_running;
    Row m_folder;
    int m_bytesOf = 0;            // the folder whose bytes these are; 0: none
    qint64 m_folderTotal = 0;
    qint64 m_folderDone = 0;      // its sub rows finished
    QMap<int, qint64> m_subWritten;   // its sub rows running, by fId
    RecentRate m_folderRate;          // of its bytes
    std::unique_ptr<Step> m_step;                    // the step open, if any
    QElapsedTimer m_stepOpened;                      // when it opened
    static constexpr qint64 kHoldStepMs = 50;
    QList<QPair<RowEvent, Row>> m_held;              // its reports
    QList<Row> m_ended;                              // the rows it finished
    QList<Row> m_endedInFile;                        // those whose ends are in the file
    bool m_stepLost = false;                         // a part of it was rolled back
    quint64 m_pauses = 0;                            // pauses made so far
    const TransferEnd::Mark m_made = TransferEnd::now();   // when the queue was made
    bool m_selecting = false;
    bool m_selectAgain = false;
};
