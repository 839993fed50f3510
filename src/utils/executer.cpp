/*
 * Runs jobs on a borrowed or own thread pool, each behind a JobGate shared by one Executer's jobs.
 * The gate is asked when a pool thread reaches the job, not when it is queued, so closing it also
 * stops jobs already waiting. setPool() must come before the first invoke().
 */
#include "executer.h"

#include "utils/handoff.h"
#include "utils/jobgate.h"
#include "utils/logcategories.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

ExecuteAsync::ExecuteAsync(const exec_func_call& job)
    : m_job(job)
{
}

void ExecuteAsync::run()
{
    // The pool's queue hands the job over inside Qt.
    handoff::take(this);
    if (m_job)
        m_job();
}

Executer::Executer(QObject*)
    : m_jobs(std::make_shared<JobGate>())
{
}

Executer::~Executer()
{
    // An own pool's threads end with it, here, after the jobs under way: no
    // job of this object outlives it.
    m_jobs->close();
    if (m_ownPool)
        delete m_pool;
    m_pool = nullptr;
    m_ownPool = false;
}

Executer* Executer::setPool(QThreadPool* pool)
{
    if (m_ownPool && m_pool != pool) {
        delete m_pool;
        m_ownPool = false;
    }
    if (pool) {
        m_pool = pool;
        m_ownPool = false;
        return this;
    }
    m_pool = new QThreadPool();
    m_pool->setMaxThreadCount(2 * QThread::idealThreadCount());
    m_ownPool = true;
    qCDebug(lcUtils) << "Executer::setPool - ideal thread count " << QThread::idealThreadCount() << ", max threads "
             << m_pool->maxThreadCount();
    return this;
}

void Executer::invoke(const exec_func_call& job)
{
    if (!job) {
        qCWarning(lcUtils) << "Executer::invoke - no need call pool invoke.";
        return;
    }
    if (!m_pool) {
        qCWarning(lcUtils) << "Executer::invoke - need first set new pool.";
        return;
    }
    // The task shares ownership of the gate and captures no this: in a borrowed pool it may come
    // up after the Executer is gone.
    std::shared_ptr<JobGate> gate = m_jobs;
    auto* task = new ExecuteAsync([gate, job] {
        JobGate::Pass pass(*gate);
        if (pass)
            job();
    });
    // Must precede start(): a pool thread may run and delete the task at once.
    handoff::give(task);
    m_pool->start(task, 0);
}

void Executer::closeJobs()
{
    refuseJobs();
    m_jobs->waitIdle();
}

void Executer::refuseJobs()
{
    m_jobs->close();
}
