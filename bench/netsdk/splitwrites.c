/* Preloaded into a download benchmark (never linked into the client): every
 * write() of exactly ZR_SPLIT_FROM_KIB KiB (default 128, the block the library
 * gathered before) is made as writes of ZR_SPLIT_KIB KiB each, so that one
 * build measures what the kernel's side of each write size costs, the rest of
 * the download alike. Other writes pass as they are.
 *
 *   LD_PRELOAD=bench/netsdk/libzr_bench_splitwrites.so ZR_SPLIT_KIB=64 bench_netsdk_download 1024 1
 */
#define _GNU_SOURCE
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

static size_t kib(const char* name, size_t fallback)
{
    const char* v = getenv(name);
    return (v && atol(v) > 0 ? (size_t)atol(v) : fallback) * 1024;
}

ssize_t write(int fd, const void* buf, size_t len)
{
    static size_t from, piece;
    if (!from) {
        from = kib("ZR_SPLIT_FROM_KIB", 128);
        piece = kib("ZR_SPLIT_KIB", 128);
    }
    if (len != from || piece >= len)
        return syscall(SYS_write, fd, buf, len);
    size_t done = 0;
    while (done < len) {
        const size_t n = piece < len - done ? piece : len - done;
        const ssize_t got = syscall(SYS_write, fd, (const char*)buf + done, n);
        if (got <= 0)
            return done ? (ssize_t)done : got;
        done += (size_t)got;
    }
    return (ssize_t)done;
}
