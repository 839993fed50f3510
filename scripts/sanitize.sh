#!/usr/bin/env bash
# Runs the tests under the sanitizers, each kind in a build folder of its own:
#   asan  AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer over
#         the whole suite, in build-asan;
#   tsan  ThreadSanitizer over every test that runs the client's code, and so
#         may start its threads (labelled "threads" by what it links, see
#         tests/CMakeLists.txt), in build-tsan.
# Only the tests a kind runs are built (with ccache, as scripts/build.sh does).
# A report ends its test with a failure. Reports from inside system libraries
# are suppressed (tests/sanitizers/*.supp); none of ours ever is.
# Qt is not built for ThreadSanitizer: the tests of a tsan build link
# tests/sanitizers/tsan_qtlocks.cpp, which tells it of Qt's locks, and our code
# marks the hand-offs Qt makes inside itself (src/utils/handoff.h).
#   scripts/sanitize.sh [asan|tsan|all] [runs]    default: all, 1 run
# Extra ctest arguments go in ZR_CTEST_ARGS (e.g. "-R tst_netsdk"). The builds
# are heavy: ZR_JOBS (default 3) bounds the compile jobs, ZR_TEST_JOBS (default
# 3) the tests run at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:-all}"
runs="${2:-1}"
jobs="${ZR_JOBS:-3}"
test_jobs="${ZR_TEST_JOBS:-3}"
# Split as the shell splits words, quotes included, without running anything:
# ZR_CTEST_ARGS="-R 'tst_transfer|tst_netsdk'" gives ctest -R and the regex.
ctest_args=()
if [ -n "${ZR_CTEST_ARGS:-}" ]; then
  mapfile -d '' -t ctest_args < <(printf '%s' "$ZR_CTEST_ARGS" | xargs printf '%s\0')
fi
tsan_labels='^threads$'

case "$kind" in
  asan|tsan|all) ;;
  *) echo "usage: $0 [asan|tsan|all] [runs]" >&2; exit 2 ;;
esac
case "$runs" in
  ''|*[!0-9]*) echo "usage: $0 [asan|tsan|all] [runs]" >&2; exit 2 ;;
esac

# Every finding fails its test, with a stack (UBSan would only print it).
# The tests append their suppressions to LSAN_OPTIONS and TSAN_OPTIONS.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-second_deadlock_stack=1}"

# Configures <dir> with the given options and builds the test server and the
# executables of the tests that the ctest selection <args...> names (each
# area's tests run from its zr_tests_<area>).
build() {
  local dir="$1"; shift
  local -a options=() selection=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  selection=("$@")
  # The crash library goes into each build folder (the crash tests need it).
  ZR_BUILD_DIR="$dir" bash "$root/scripts/setup.sh"
  cmake -S "$root" -B "$dir" -G Ninja -Wno-dev -DZR_BUILD_BENCH=OFF -DZR_FUZZ=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  local -a names targets
  mapfile -t names < <(cd "$dir" && ctest -N "${selection[@]}" "${ctest_args[@]}" 2>/dev/null |
                       sed -n 's/^ *Test *#[0-9]*: *//p')
  # Each test's executable as CTest registered it (it need not exist yet).
  mapfile -t targets < <(for name in "${names[@]}"; do
                           grep -rhF --include=CTestTestfile.cmake "add_test([=[$name]=] " "$dir/tests"
                         done | grep -o 'bin/zr_tests_[A-Za-z0-9_]*' | sed 's|^bin/||' | sort -u)
  if [ ${#targets[@]} -eq 0 ]; then
    echo "sanitize: no test selected in $dir" >&2
    exit 2
  fi
  ZR_BUILD_DIR="$dir" ZR_JOBS="$jobs" ZR_TARGETS="zr-devicesim ${targets[*]}" bash "$root/scripts/build.sh"
}

failed=0
run_suite() {
  local dir="$1"; shift
  local i
  for ((i = 1; i <= runs; i++)); do
    echo "== $(basename "$dir"): run $i of $runs"
    (cd "$dir" && ctest --output-on-failure -j"$test_jobs" "$@" "${ctest_args[@]}") || failed=1
  done
}

if [ "$kind" = asan ] || [ "$kind" = all ]; then
  build "$root/build-asan" -DZR_SANITIZE=ON -DZR_TSAN=OFF --
  run_suite "$root/build-asan"
fi
if [ "$kind" = tsan ] || [ "$kind" = all ]; then
  build "$root/build-tsan" -DZR_TSAN=ON -DZR_SANITIZE=OFF -- -L "$tsan_labels"
  run_suite "$root/build-tsan" -L "$tsan_labels"
fi
exit "$failed"
