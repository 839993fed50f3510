// What a download's writes cost by their size, with no project code: 1 GiB
// arriving in 16 KiB pieces (libcurl's largest write callback) out of a 1 MiB
// receive buffer, written to a file in the given folder piece by piece, or
// gathered into blocks of each size first. Prints the CPU seconds of each,
// per round, the sizes in turn (the order rotated each round, and the disk
// given the bytes before each, so that no size always follows the same one or
// finds the dirty pages of the one before), then the medians. No network, no
// server: the download's own benchmark has the last word (bench/README.md).
//
//   bench_write_blocks FOLDER [rounds, default 5] [block sizes in KiB, default 0 64 128 256 1024]
// (0: each piece written as it comes)
#include "../median.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const size_t kPiece = 16 * 1024;
const size_t kReceive = 1024 * 1024;
const size_t kTotal = size_t(1) << 30;

double cpuSeconds()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + 1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}

bool writeAll(int fd, const char* p, size_t len)
{
    while (len > 0) {
        const ssize_t n = ::write(fd, p, len);
        if (n <= 0)
            return false;
        p += n;
        len -= size_t(n);
    }
    return true;
}

// CPU seconds of one GiB written with blocks of block bytes (0: per piece), or -1.
double writeGiB(const std::string& path, size_t block)
{
    std::vector<char> received(kReceive);
    std::vector<char> gathered(block > 0 ? block : 1);
    size_t held = 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    bool ok = true;
    const double start = cpuSeconds();
    for (size_t done = 0; ok && done < kTotal; done += kReceive) {
        // What the kernel's receive copy does to the buffer.
        std::memset(received.data(), int(done >> 20), received.size());
        for (size_t at = 0; ok && at < kReceive; at += kPiece) {
            if (block == 0) {
                ok = writeAll(fd, received.data() + at, kPiece);
                continue;
            }
            std::memcpy(gathered.data() + held, received.data() + at, kPiece);
            held += kPiece;
            if (held == block) {
                ok = writeAll(fd, gathered.data(), held);
                held = 0;
            }
        }
    }
    if (ok && held > 0)
        ok = writeAll(fd, gathered.data(), held);
    const double spent = cpuSeconds() - start;
    ::close(fd);
    ::unlink(path.c_str());
    return ok ? spent : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [rounds] [block sizes in KiB...]\n", argv[0]);
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/bench_write_blocks.bin";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<size_t> blocks;
    for (int i = 3; i < argc; ++i)
        blocks.push_back(size_t(std::atol(argv[i])) * 1024);
    if (blocks.empty())
        blocks = {0, 64 * 1024, 128 * 1024, 256 * 1024, 1024 * 1024};
    for (size_t b : blocks) {
        if (b % kPiece != 0) {
            std::fprintf(stderr, "a block size is a whole number of 16 KiB pieces\n");
            return 2;
        }
    }
    std::map<size_t, std::vector<double>> spent;
    for (int r = 1; r <= rounds; ++r) {
        std::printf("round %d:", r);
        for (size_t i = 0; i < blocks.size(); ++i) {
            const size_t b = blocks[(i + size_t(r - 1)) % blocks.size()];
            ::sync();
            const double s = writeGiB(path, b);
            if (s < 0) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                return 1;
            }
            spent[b].push_back(s);
            std::printf(" %s %.3f", b == 0 ? "per piece" : (std::to_string(b / 1024) + " KiB").c_str(), s);
        }
        std::printf(" CPU s/GiB\n");
    }
    std::printf("median over %d rounds, CPU s/GiB:", rounds);
    for (size_t b : blocks)
        std::printf(" %s %.3f", b == 0 ? "per piece" : (std::to_string(b / 1024) + " KiB").c_str(), median(spent[b]));
    std::printf("\n");
    return 0;
}
