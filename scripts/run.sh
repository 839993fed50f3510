#!/usr/bin/env bash
# Installs what is missing, builds, and starts the client.
#   scripts/run.sh          the client against the configured service
#   scripts/run.sh --demo   the client against a local test device server with a sample folder
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build="${ZR_BUILD_DIR:-$root/build}"

# App links ("quorvella://...") start the client, or reach the running one, with
# "--argument <link>". Best effort: a desktop without these tools still runs.
install_desktop_entry() {
  local apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
  local entry="zandoril-quorvella.desktop"
  mkdir -p "$apps" || return 0
  sed "s|@ZR_CLIENT@|$build/bin/zandoril|g" "$root/packaging/$entry" >"$apps/$entry" || return 0
  if command -v xdg-mime >/dev/null 2>&1; then
    xdg-mime default "$entry" x-scheme-handler/quorvella || true
  fi
  if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database "$apps" || true
  fi
}
install_desktop_entry >/dev/null 2>&1 || true
if [ "${1:-}" = "--demo" ]; then
  shift
  exec bash "$root/scripts/demo.sh" "$build" "$@"
fi
exec "$build/bin/zandoril" "$@"
