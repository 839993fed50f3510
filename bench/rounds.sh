#!/usr/bin/env bash
# Takes the download figures again with one command: every case of the download
# table, this build against older builds of the same benchmark source (A for
# large files, E for small ones and the kept part's check), in rounds with the
# order rotated, in each machine state:
#   quiet  nothing added;
#   cpu    stress-ng --cpu on the benchmark's processors;
#   mem    stress-ng --memcpy on the other processors (a memory-bandwidth neighbour);
#   build  a clean build of the project on the other processors, again each
#          time it ends (compilers and a churning page cache), ccache off.
# Each case prints its rounds, each figure's median per build and the ratios
# head / older build per round and of medians (../shared/tools/bench-rounds);
# curl's figures are printed by each build's run, so the head's ratio to curl
# is its median over curl's in the same rounds.
#
#   bench/rounds.sh HEAD_BUILD A_BUILD E_BUILD [rounds, default 7] [states, default "quiet cpu mem build"] [cases]
#
# The builds are build folders holding bench/netsdk/bench_netsdk_download and
# bench/transfer/bench_transfer_download (and bench_transfer_keptcheck for HEAD
# and E). cases, default all: netsdk netsdk-md5 queue-big queue-many keptcheck.
# ZR_BENCH_CORES (default 4-7) are the benchmark's processors; ZR_JOBS (default
# 3) the beside build's compile jobs; ZR_BENCH_FILES (default 10000) the small
# files' count; BENCH_ROUNDS the tool, when not beside the checkout;
# ZR_BENCH_BEFORE a build of the head before a change, run as a third side
# ("before") in the cases ZR_BENCH_BEFORE_CASES names (default: all but the
# kept part's check), so that the change is measured against it in the same
# rounds.
set -euo pipefail

if [ $# -lt 3 ]; then
  sed -n '2,/^set -e/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'
  exit 2
fi
head=$(cd "$1" && pwd)
old_a=$(cd "$2" && pwd)
old_e=$(cd "$3" && pwd)
rounds=${4:-7}
states=${5:-quiet cpu mem build}
cases=${6:-netsdk netsdk-md5 queue-big queue-many keptcheck}
src=$(cd "$(dirname "$0")/.." && pwd)
tool=${BENCH_ROUNDS:-$src/../shared/tools/bench-rounds}
cores=${ZR_BENCH_CORES:-4-7}
files=${ZR_BENCH_FILES:-10000}
beside_dir=${TMPDIR:-/tmp}/zr-beside
beside="rm -rf $beside_dir && CCACHE_DISABLE=1 cmake -S $src -B $beside_dir -G Ninja -Wno-dev >/dev/null \
&& CCACHE_DISABLE=1 cmake --build $beside_dir -- -j${ZR_JOBS:-3} >/dev/null"

netsdk=bench/netsdk/bench_netsdk_download
queue=bench/transfer/bench_transfer_download
kept=bench/transfer/bench_transfer_keptcheck
# Figures as the benchmarks print them (the last match, their median line).
lib_figures=(--figure 'MiB/s=library ([0-9.]+) MiB/s' --figure 'CPU s/GiB=library [0-9.]+ MiB/s ([0-9.]+) CPU'
             --figure 'curl MiB/s=, curl[ +a-z0-9]* ([0-9.]+) MiB/s'
             --figure 'curl CPU=, curl[ +a-z0-9]* [0-9.]+ MiB/s ([0-9.]+) CPU')
queue_figures=(--figure 'rate=: queue ([0-9.]+), curl' --figure 'curl rate=, curl ([0-9.]+) (?:MiB|files)/s'
               --figure 'CPU=CPU queue ([0-9.]+)' --figure 'curl CPU=CPU queue [0-9.]+, curl ([0-9.]+)')
kept_figures=(--figure 'check s=checked ([0-9.]+) s' --figure 'md5sum s=md5sum ([0-9.]+) s')

run_case() {
  local state=$1 name=$2
  local load=(--load none)
  case $state in
    quiet) ;;
    cpu) load=(--load cpu) ;;
    mem) load=(--load mem) ;;
    build) load=(--beside "$beside") ;;
    *) echo "unknown state: $state" >&2; exit 2 ;;
  esac
  local args
  local before=()
  if [ -n "${ZR_BENCH_BEFORE:-}" ] && [ "$name" != keptcheck ] &&
     [[ " ${ZR_BENCH_BEFORE_CASES:-$name} " == *" $name "* ]]; then
    local dir
    dir=$(cd "$ZR_BENCH_BEFORE" && pwd)
    case $name in
      netsdk) before=("before=$dir/$netsdk 1024 1") ;;
      netsdk-md5) before=("before=$dir/$netsdk 1024 1 --md5") ;;
      queue-big) before=("before=$dir/$queue big 1024 1") ;;
      queue-many) before=("before=$dir/$queue many $files 1") ;;
    esac
  fi
  case $name in
    netsdk) args=("${lib_figures[@]}" "A=$old_a/$netsdk 1024 1" "head=$head/$netsdk 1024 1") ;;
    netsdk-md5) args=("${lib_figures[@]}" "A=$old_a/$netsdk 1024 1 --md5" "head=$head/$netsdk 1024 1 --md5") ;;
    queue-big) args=("${queue_figures[@]}" "A=$old_a/$queue big 1024 1" "head=$head/$queue big 1024 1") ;;
    queue-many) args=("${queue_figures[@]}" "E=$old_e/$queue many $files 1" "head=$head/$queue many $files 1") ;;
    keptcheck) args=("${kept_figures[@]}" "E=$old_e/$kept 300 1" "head=$head/$kept 300 1") ;;
    *) echo "unknown case: $name" >&2; exit 2 ;;
  esac
  echo "=== $name, state $state"
  "$tool" -n "$rounds" --cores "$cores" "${load[@]}" "${args[@]}" "${before[@]}"
}

for state in $states; do
  for name in $cases; do
    run_case "$state" "$name"
  done
done
