#!/usr/bin/env bash
# Builds the record-reader fuzz target (libFuzzer, clang, ASan + UBSan) in its own
# build folder and runs it.
#   scripts/fuzz.sh [seconds]          default 600
# Environment: ZR_FUZZ_BUILD_DIR (default build-fuzz), ZR_JOBS (default 4),
# ZR_FUZZ_WORKERS (parallel fuzzing jobs, default 1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-600}"
build="${ZR_FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${ZR_JOBS:-4}"
workers="${ZR_FUZZ_WORKERS:-1}"

if ! command -v clang >/dev/null 2>&1 || ! dpkg -s libclang-rt-14-dev >/dev/null 2>&1; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get install -y --no-install-recommends clang-14 libclang-rt-14-dev
  command -v clang >/dev/null 2>&1 || export PATH="/usr/lib/llvm-14/bin:$PATH"
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zandoril-ccache}"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -Wno-dev \
    -DZR_FUZZ=ON -DZR_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
fi
cmake --build "$build" --target zr_fuzz_records -- -j"$jobs"

# The protocol fixtures are the seeds; new finds go to the corpus folder.
corpus="$build/fuzz/corpus"
seeds="$build/fuzz/seeds"
artifacts="$build/fuzz/artifacts"
mkdir -p "$corpus" "$seeds" "$artifacts"
if [ -d "$root/tests/fixtures/protocol" ]; then
  find "$root/tests/fixtures/protocol" -name '*.json' -exec cp -f {} "$seeds/" \;
fi

fuzzer="$(find "$build" -name zr_fuzz_records -type f -perm -u+x | head -n1)"
extra=()
if [ "$workers" -gt 1 ]; then
  extra=(-jobs="$workers" -workers="$workers")
fi
cd "$artifacts"
exec "$fuzzer" -max_total_time="$secs" -print_final_stats=1 -artifact_prefix="$artifacts/" \
  "${extra[@]}" "$corpus" "$seeds"
