#!/usr/bin/env bash
# Installs what is missing, builds, and starts the client.
#   scripts/run.sh          the client against the configured service
#   scripts/run.sh --demo   the client against a local test device server with a sample folder
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build="${ZR_BUILD_DIR:-$root/build}"
if [ "${1:-}" = "--demo" ]; then
  shift
  exec bash "$root/scripts/demo.sh" "$build" "$@"
fi
exec "$build/bin/zandoril" "$@"
