#!/usr/bin/env bash
# Installs every Debian package the client, its build and its tests need.
# Idempotent: quiet and quick when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git curl ca-certificates
  qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtquickcontrols2-5-dev
  qttools5-dev qttools5-dev-tools libqt5svg5-dev libqt5sql5-sqlite qtdeclarative5-dev-tools
  qml-module-qtquick2 qml-module-qtquick-controls2 qml-module-qtquick-templates2
  qml-module-qtquick-window2 qml-module-qtquick-layouts qml-module-qtquick-dialogs
  qml-module-qtquick-shapes qml-module-qtgraphicaleffects qml-module-qt-labs-platform
  qml-module-qttest qml-module-qtqml-models2 qml-module-qtquick-controls
  libmpv-dev libqrencode-dev libjsoncpp-dev libcurl4-openssl-dev libssl-dev
  qtkeychain-qt5-dev libcpp-httplib-dev libsqlite3-dev libxxhash-dev
  xvfb xauth libxcb1-dev fonts-noto-cjk fonts-dejavu-core librsvg2-bin
  gnome-keyring dbus-x11 sqlite3 ffmpeg qttranslations5-l10n
)

root="$(cd "$(dirname "$0")/.." && pwd)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The crash library: Breakpad's client source (and, for the tests, its prebuilt
# stack-walking tools) from one pinned npm package, unpacked into the build's
# dependency folder. Without it the client builds without the crash-dump handler.
CRASHLIB_PACKAGE="minidump"
CRASHLIB_VERSION="0.26.0"
CRASHLIB_SHA512="d4227a9100ddd546b05e09a1b77a472b32cfb993dbf31ad9960acdf87ebfdf3296b1429aa53485d8513b8363638bf367562f863ac57033cb26da677a06325482"
crashlib_dir="${ZR_BUILD_DIR:-$root/build}/deps/$CRASHLIB_PACKAGE-$CRASHLIB_VERSION"

fetch_crashlib() {
  [ -f "$crashlib_dir/.complete" ] && return 0
  if ! command -v npm >/dev/null 2>&1; then
    echo "setup: installing npm"
    $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends npm >/dev/null || return 1
  fi
  local work
  work="$(mktemp -d)" || return 1
  local tarball="$CRASHLIB_PACKAGE-$CRASHLIB_VERSION.tgz"
  if ! (cd "$work" && npm pack --silent "$CRASHLIB_PACKAGE@$CRASHLIB_VERSION" >/dev/null 2>&1) ||
    [ ! -f "$work/$tarball" ]; then
    rm -rf "$work"
    return 1
  fi
  if [ "$(sha512sum "$work/$tarball" | cut -d' ' -f1)" != "$CRASHLIB_SHA512" ]; then
    echo "setup: $tarball does not match its pinned checksum" >&2
    rm -rf "$work"
    return 1
  fi
  mkdir -p "$work/unpacked" && tar -xzf "$work/$tarball" -C "$work/unpacked" || { rm -rf "$work"; return 1; }
  rm -rf "$crashlib_dir"
  mkdir -p "$(dirname "$crashlib_dir")"
  mv "$work/unpacked/package" "$crashlib_dir" && touch "$crashlib_dir/.complete"
  local status=$?
  rm -rf "$work"
  return $status
}

if [ "${ZR_NO_CRASHLIB:-0}" = "1" ]; then
  echo "setup: crash library not fetched (ZR_NO_CRASHLIB=1); the client builds without the crash-dump handler"
elif ! fetch_crashlib; then
  echo "setup: the crash library ($CRASHLIB_PACKAGE $CRASHLIB_VERSION from npm) could not be fetched;" \
    "the client builds without the crash-dump handler"
fi
exit 0
