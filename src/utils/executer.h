#pragma once

#include <QtCore/QRunnable>

#include <functional>
#include <memory>

class JobGate;
class QObject;
class QThreadPool;

// One job: no arguments, no result.
using exec_func_call = std::function<void()>;

// Runs one job on a pool thread; the pool deletes it afterwards.
class ExecuteAsync : public QRunnable {
public:
    explicit ExecuteAsync(const exec_func_call& job);
    void run() override;

private:
    exec_func_call m_job;
};

// Hands jobs to a worker pool. The services derive from it and adopt the shared
// pool of Utils::gThreadPool().
class Executer {
public:
    explicit Executer(QObject* parent = nullptr);
    virtual ~Executer();

    // Adopts pool (not owned); without one, creates and owns a pool of twice the
    // ideal thread count.
    Executer* setPool(QThreadPool* pool = nullptr);
    QThreadPool* pool() const { return m_pool; }

    // Starts job on the pool; an empty job or a missing pool runs nothing.
    void invoke(const exec_func_call& job);
    // For an owner about to go: jobs not yet begun never run, and this returns
    // once the ones under way have ended. Later invokes run nothing.
    void closeJobs();
    // As closeJobs, without waiting for the jobs under way.
    void refuseJobs();

private:
    QThreadPool* m_pool = nullptr;
    bool m_ownPool = false;
    std::shared_ptr<JobGate> m_jobs;
};
