#!/usr/bin/env bash
# Installs every Debian package the client, its build and its tests need.
# Idempotent: quiet and quick when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git curl ca-certificates
  qtbase5-dev qtbase5-dev-tools qtdeclarative5-dev qtquickcontrols2-5-dev
  qttools5-dev qttools5-dev-tools libqt5svg5-dev libqt5sql5-sqlite
  qml-module-qtquick2 qml-module-qtquick-controls2 qml-module-qtquick-templates2
  qml-module-qtquick-window2 qml-module-qtquick-layouts qml-module-qtquick-dialogs
  qml-module-qtquick-shapes qml-module-qtgraphicaleffects qml-module-qt-labs-platform
  qml-module-qttest qml-module-qtqml-models2 qml-module-qtquick-controls
  libmpv-dev libqrencode-dev libjsoncpp-dev libcurl4-openssl-dev libssl-dev
  qtkeychain-qt5-dev libcpp-httplib-dev libsqlite3-dev
  xvfb xauth fonts-noto-cjk fonts-dejavu-core librsvg2-bin
  gnome-keyring dbus-x11 sqlite3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
