/* Per-step counts for the transfer benchmarks, preloaded into the benchmark:
 *
 *   LD_PRELOAD=bench/transfer/libzr_bench_counts.so bench_transfer_download many 2000 0
 *
 * Counts, in the whole process, calls to malloc (calloc, realloc and
 * posix_memalign among them), SQLite statements stepped, transactions
 * committed (a commit hook on every connection opened), threads started, and
 * the context switches of all its threads (voluntary: a thread waited for
 * something; involuntary: it was preempted), ended threads included. The benchmark calls
 * sync() between its sides: each call prints the counts since the last one to
 * stderr, so the lines around a side give what that side cost. Built with the
 * benchmarks; never linked into the client.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <sys/resource.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef struct sqlite3 sqlite3;
typedef struct sqlite3_stmt sqlite3_stmt;

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

static atomic_long g_mallocs;
static atomic_long g_steps;
static atomic_long g_commits;
static atomic_long g_threads;
static long g_lastMallocs, g_lastSteps, g_lastCommits, g_lastThreads, g_lastVoluntary, g_lastInvoluntary;

void* malloc(size_t n)
{
    atomic_fetch_add_explicit(&g_mallocs, 1, memory_order_relaxed);
    return __libc_malloc(n);
}

void* calloc(size_t a, size_t b)
{
    atomic_fetch_add_explicit(&g_mallocs, 1, memory_order_relaxed);
    return __libc_calloc(a, b);
}

void* realloc(void* p, size_t n)
{
    atomic_fetch_add_explicit(&g_mallocs, 1, memory_order_relaxed);
    return __libc_realloc(p, n);
}

int posix_memalign(void** out, size_t align, size_t n)
{
    atomic_fetch_add_explicit(&g_mallocs, 1, memory_order_relaxed);
    void* p = __libc_memalign(align, n);
    if (!p)
        return 12; /* ENOMEM */
    *out = p;
    return 0;
}

static int onCommit(void* unused)
{
    (void)unused;
    atomic_fetch_add_explicit(&g_commits, 1, memory_order_relaxed);
    return 0;
}

static void hook(sqlite3* db)
{
    typedef void* (*CommitHook)(sqlite3*, int (*)(void*), void*);
    CommitHook set = (CommitHook)dlsym(RTLD_DEFAULT, "sqlite3_commit_hook");
    if (db && set)
        set(db, onCommit, NULL);
}

int sqlite3_open_v2(const char* name, sqlite3** db, int flags, const char* vfs)
{
    typedef int (*Open)(const char*, sqlite3**, int, const char*);
    Open real = (Open)dlsym(RTLD_NEXT, "sqlite3_open_v2");
    const int rc = real(name, db, flags, vfs);
    if (rc == 0)
        hook(*db);
    return rc;
}

int sqlite3_open16(const void* name, sqlite3** db)
{
    typedef int (*Open)(const void*, sqlite3**);
    Open real = (Open)dlsym(RTLD_NEXT, "sqlite3_open16");
    const int rc = real(name, db);
    if (rc == 0)
        hook(*db);
    return rc;
}

int sqlite3_step(sqlite3_stmt* stmt)
{
    typedef int (*Step)(sqlite3_stmt*);
    static Step real;
    if (!real)
        real = (Step)dlsym(RTLD_NEXT, "sqlite3_step");
    atomic_fetch_add_explicit(&g_steps, 1, memory_order_relaxed);
    return real(stmt);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*run)(void*), void* arg)
{
    typedef int (*Create)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static Create real;
    if (!real)
        real = (Create)dlsym(RTLD_NEXT, "pthread_create");
    atomic_fetch_add_explicit(&g_threads, 1, memory_order_relaxed);
    return real(thread, attr, run, arg);
}

void sync(void)
{
    typedef void (*Sync)(void);
    Sync real = (Sync)dlsym(RTLD_NEXT, "sync");
    const long m = atomic_load(&g_mallocs), s = atomic_load(&g_steps), c = atomic_load(&g_commits);
    const long t = atomic_load(&g_threads);
    struct rusage u;
    memset(&u, 0, sizeof u);
    getrusage(RUSAGE_SELF, &u);
    char line[240];
    const int n = snprintf(line, sizeof line,
                           "counts: mallocs %ld steps %ld commits %ld threads %ld switches %ld waited %ld preempted\n",
                           m - g_lastMallocs, s - g_lastSteps, c - g_lastCommits, t - g_lastThreads,
                           u.ru_nvcsw - g_lastVoluntary, u.ru_nivcsw - g_lastInvoluntary);
    if (n > 0)
        (void)!write(2, line, (size_t)n);
    g_lastMallocs = m;
    g_lastSteps = s;
    g_lastCommits = c;
    g_lastThreads = t;
    g_lastVoluntary = u.ru_nvcsw;
    g_lastInvoluntary = u.ru_nivcsw;
    real();
}
