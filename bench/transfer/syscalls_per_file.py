#!/usr/bin/env python3
"""System calls of a transfer benchmark's first side, per file.

    strace -f -o trace.txt bench_transfer_download many 2000 0
    syscalls_per_file.py trace.txt 2000

Counts the calls made by the benchmark's own threads (not the test server's nor
curl's, nor the main thread that only waits for the queue) between its first two
sync() calls: with 0 runs that window is the warm-up run of the queue alone.
"""
import collections
import re
import sys

LINE = re.compile(r'^(\d+)\s+(?:<\.\.\. (\w+) resumed>|(\w+)\()')
RETURNED = re.compile(r'=\s*(\d+)\s*$')


def main(path, files):
    root = None
    mine = set()
    cloning = set()   # threads inside a clone of a thread, not yet returned
    syncs = 0
    counts = collections.Counter()
    with open(path, errors='replace') as trace:
        for raw in trace:
            raw = raw.rstrip('\n')
            m = LINE.match(raw)
            if not m:
                continue
            tid = int(m.group(1))
            if root is None:
                root = tid
                mine.add(tid)
            resumed = m.group(2) is not None
            name = m.group(2) or m.group(3)
            if name in ('clone', 'clone3') and tid in mine:
                if not resumed and 'CLONE_THREAD' in raw:
                    if '<unfinished' in raw:
                        cloning.add(tid)
                    elif RETURNED.search(raw):
                        mine.add(int(RETURNED.search(raw).group(1)))
                elif resumed and tid in cloning:
                    cloning.discard(tid)
                    if RETURNED.search(raw):
                        mine.add(int(RETURNED.search(raw).group(1)))
            if tid not in mine or resumed:
                continue
            if name == 'sync':
                syncs += 1
                continue
            if tid != root and syncs == 1:
                counts[name] += 1
    total = sum(counts.values())
    print(f"{total} calls, {total / files:.1f} per file")
    for name, n in counts.most_common(25):
        print(f"  {name:16s} {n:8d} {n / files:7.2f}")


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]))
