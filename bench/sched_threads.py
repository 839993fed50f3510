#!/usr/bin/env python3
"""Per thread of a benchmark's own process: CPU time, waits (voluntary switches) and preemptions.

Reads `perf script -F comm,pid,tid,time,event,trace` of a recording of the scheduler's switch and runtime events
on the benchmark's processors, and takes the process whose threads' name starts with the given prefix (the test
server, curl and md5sum are processes of their own, so they are left out):

  taskset -c 4-7 perf record -q -o sched.data -e sched:sched_switch -e sched:sched_stat_runtime -a -C 4-7 -- \\
      bench/netsdk/bench_netsdk_download 1024 0 --md5
  perf script -i sched.data -F comm,pid,tid,time,event,trace | bench/sched_threads.py bench_netsdk
"""
import collections
import re
import sys


def main():
    prefix = sys.argv[1] if len(sys.argv) > 1 else "bench_"
    rows = sys.stdin.read().splitlines()
    pids = collections.Counter()
    for line in rows:
        m = re.match(r"\s*(\S+)\s+(\d+)/(\d+)", line)
        if m and m.group(1).startswith(prefix):
            pids[m.group(2)] += 1
    if not pids:
        sys.exit("no thread named %s*" % prefix)
    pid = pids.most_common(1)[0][0]
    waits, preempted, runtime = collections.Counter(), collections.Counter(), collections.Counter()
    for line in rows:
        m = re.match(r"\s*(\S+)\s+(\d+)/(\d+)\s+\S+:\s+(\S+):\s*(.*)", line)
        if not m or m.group(2) != pid:
            continue
        tid, event, trace = m.group(3), m.group(4), m.group(5)
        if event == "sched:sched_switch":
            state = re.search(r"prev_state=(\S+)", trace)
            (preempted if state and state.group(1).startswith("R") else waits)[tid] += 1
        elif event == "sched:sched_stat_runtime":
            ran = re.search(r"runtime=(\d+)", trace)
            if ran:
                runtime[tid] += int(ran.group(1))
    tids = sorted(set(waits) | set(preempted) | set(runtime), key=lambda t: -runtime[t])
    print("process %s, threads by CPU time (the one whose id is the process's is its main thread):" % pid)
    for tid in tids:
        print("  %s: CPU %.2f s, waited %d, preempted %d" % (tid, runtime[tid] / 1e9, waits[tid], preempted[tid]))


if __name__ == "__main__":
    main()
