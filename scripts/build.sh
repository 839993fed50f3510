#!/usr/bin/env bash
# Configures and builds into ${ZR_BUILD_DIR:-build}. Extra arguments go to CMake;
# ZR_TARGETS (space-separated) builds only those targets.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZR_BUILD_DIR:-$root/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zandoril-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Paths relative to the checkout, so that several checkouts share one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# Without these ccache refuses every source compiled against a precompiled header.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
if [ ! -f "$build/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S "$root" -B "$build" -G Ninja -Wno-dev "$@" >/dev/null
fi
read -r -a targets <<< "${ZR_TARGETS:-}"
cmake --build "$build" ${targets[@]+--target "${targets[@]}"} -- -j"${ZR_JOBS:-$(nproc)}"
