#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in their own build folder
# and runs each of them in turn:
#   zr_fuzz_records    every record reader (seeds: the protocol fixtures)
#   zr_fuzz_envelope   the network library's reply envelope
#   zr_fuzz_push       the push channel's reply reader
#   zr_fuzz_discovery  the LAN discovery's reply reader
# Seeds of the last three are in tests/fuzz/seeds/<name> (hostile numbers,
# invalid UTF-8, deep nesting, wrong types). A crash stops the script; its
# input is left in <build>/fuzz/<target>/artifacts.
#   scripts/fuzz.sh [seconds] [target...]   seconds per target, default 300;
#                                           targets by name, default all four
# Environment: ZR_FUZZ_BUILD_DIR (default build-fuzz), ZR_JOBS (default 4),
# ZR_FUZZ_WORKERS (parallel fuzzing jobs per target, default 1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
secs="${1:-300}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(zr_fuzz_records zr_fuzz_envelope zr_fuzz_push zr_fuzz_discovery)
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
cmake --build "$build" --target "${targets[@]}" -- -j"$jobs"

extra=()
if [ "$workers" -gt 1 ]; then
  extra=(-jobs="$workers" -workers="$workers")
fi
for target in "${targets[@]}"; do
  # Seeds are copied in; what the fuzzer finds goes to the corpus folder.
  work="$build/fuzz/$target"
  corpus="$work/corpus"
  seeds="$work/seeds"
  artifacts="$work/artifacts"
  mkdir -p "$corpus" "$seeds" "$artifacts"
  if [ "$target" = zr_fuzz_records ]; then
    fixtures="$root/tests/fixtures/protocol"
    if [ -d "$fixtures" ]; then
      find "$fixtures" -name '*.json' -exec cp -f {} "$seeds/" \;
    fi
  else
    cp -f "$root/tests/fuzz/seeds/${target#zr_fuzz_}/"* "$seeds/"
  fi
  fuzzer="$(find "$build" -name "$target" -type f -perm -u+x | head -n1)"
  echo "== $target: $secs s"
  (cd "$artifacts" && "$fuzzer" -max_total_time="$secs" -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "${extra[@]}" "$corpus" "$seeds")
done
