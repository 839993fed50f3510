#!/usr/bin/env bash
# Starts the test device server with sample folders and runs the client against it.
#   scripts/demo.sh <build-dir> [client args...]
# ZR_DEMO_UPGRADE=1: the server also offers a newer client version (a sample
# package of a few MiB), so the upgrade offer, download and hand-over can be tried.
# The server and its state folder are removed when the client exits.
set -euo pipefail

build="${1:?usage: demo.sh <build-dir> [client args...]}"
shift
sim="$build/bin/zr-devicesim"
client="$build/bin/zandoril"
for exe in "$sim" "$client"; do
  [ -x "$exe" ] || { echo "demo: $exe is not built" >&2; exit 1; }
done

state="$(mktemp -d "${TMPDIR:-/tmp}/zandoril-demo.XXXXXX")"
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
    kill -TERM "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server's stderr reaches this terminal: bind codes arrive there, as an SMS would.
"$sim" --root "$state/server" --devices 2 --port 0 --sample --ready-file "$state/ready.json" >/dev/null &
sim_pid=$!

# Wait (at most 10 s) for the server to write its ready file.
for _ in $(seq 100); do
  [ -s "$state/ready.json" ] && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "demo: zr-devicesim ended early" >&2; exit 1; }
  sleep 0.1
done
[ -s "$state/ready.json" ] || { echo "demo: zr-devicesim was not ready in time" >&2; exit 1; }

ready="$(cat "$state/ready.json")"
field() { printf '%s' "$ready" | grep -o "\"$1\":\"[^\"]*\"" | head -n1 | cut -d'"' -f4; }
number() { printf '%s' "$ready" | grep -o "\"$1\":[0-9]*" | head -n1 | cut -d: -f2; }
cloud_url="$(field cloudUrl)"
ws_url="$(field wsUrl)"
ca_path="$(field caPath)"
cloud_host="${cloud_url#https://}"
udp_port="$(number udpPort)"
demo_phone="$(field phone)"
demo_password="$(printf '%s' "$ready" | grep -o '"demoAccount":{[^}]*}' | grep -o '"password":"[^"]*"' | cut -d'"' -f4)"

# The second device answers only through the service's relay, not on the LAN.
second_id="$(printf '%s' "$ready" | grep -o '"id":"[^"]*"' | sed -n 2p | cut -d'"' -f4)"
curl -s --cacert "$ca_path" -X POST -d "{\"deviceId\":\"$second_id\",\"reachable\":false}" \
  "$cloud_url/_sim/device/lan" >/dev/null || echo "demo: the second device stays on the LAN" >&2

# The client keeps its settings and data in a folder of its own for the demo,
# set to the test service set (App=1) pointing at the local server, with the
# demo account filled in and LAN discovery on the server's loopback port.
data_dir="$state/client"
mkdir -p "$data_dir"
# Downloads of the demo land in a folder that outlives it (ZR_DEMO_DOWNLOADS).
downloads="${ZR_DEMO_DOWNLOADS:-${TMPDIR:-/tmp}/zandoril-demo-downloads}"
mkdir -p "$downloads"
cat > "$data_dir/config.ini" <<INI
[Environment]
App=1
TestServiceUrl=$cloud_host
TestServiceWsUrl=$ws_url
UdpBroadcastAddress=127.0.0.1
UdpDevicePort=$udp_port
UdpLocalPort=0
DownPath=$downloads

[QuorVella]
account=$demo_phone
INI

echo "demo: service $cloud_url, push $ws_url"
echo "demo: sign in with account $demo_phone, password $demo_password"
echo "demo: the first login verifies this computer: click the three shapes in the order asked,"
echo "demo: then type the bind code that appears here (\"bind code for ...\")."
echo "demo: downloads (a file such as Documents/readme.txt, or the whole Documents folder) go to $downloads"
printf '%s' "$ready" | grep -o '"account":"[^"]*","id":"[^"]*"[^}]*"password":"[^"]*"' |
  sed -E 's/.*"account":"([^"]*)","id":"([^"]*)".*"password":"([^"]*)".*/demo: device \2, local account \1 \/ \3/' || true

first_id="$(printf '%s' "$ready" | grep -o '"id":"[^"]*"' | sed -n 1p | cut -d'"' -f4)"
echo "demo: double-click a device to open its tab: the first answers on the local network, the second"
echo "demo: only through the relay (its device menu, bottom left in the tab, shows how it is reached)."
echo "demo: in a device tab the home page opens on \"ALL\": the first disk's folders (the disk button right of the path"
echo "demo: switches disks). Double-click a folder to open it; the path bar and the back arrow go up again. The button"
echo "demo: left of refresh switches list and grid (Pictures/Holiday shows thumbnails); the column heads sort the list."
echo "demo: A click selects a row, its check box adds rows, the head's box selects all. Right-click a row for its menu,"
echo "demo: or use the bar at the bottom: New Folder (top bar), Rename (a file keeps its extension), Delete (to the"
echo "demo: recycle bin), Favourite, Download (to a folder you choose), Move to safe box, Create share link."
echo "demo: to see a tab lose its device and reconnect, take the first device away and bring it back:"
echo "demo:   curl -s --cacert $ca_path -d '{\"deviceId\":\"$first_id\",\"online\":false}' $cloud_url/_sim/device/online"
echo "demo:   curl -s --cacert $ca_path -d '{\"deviceId\":\"$first_id\",\"online\":true}' $cloud_url/_sim/device/online"

sim_control() {
  curl -fsS --cacert "$ca_path" -H 'Content-Type: application/json' -X POST "$cloud_url/_sim/$1" -d "$2" >/dev/null
}
# The QR-code panel comes first on the login page; these commands stand in for
# the phone application that scans the code shown and confirms the login.
echo "demo: QR-code login: scan the code with"
echo "demo:   curl -s --cacert $ca_path -X POST -d '{}' $cloud_url/_sim/qr/scan"
echo "demo: and confirm it with"
echo "demo:   curl -s --cacert $ca_path -X POST -d '{}' $cloud_url/_sim/qr/confirm"
echo "demo: (qr/cancel and qr/expire end the code instead)."
echo "demo: \"Offline account login\" lists the first device on the local network; a click opens its tab,"
echo "demo: which asks for the device's local account (above)."
echo "demo: \"Device Manager\" in a tab's device menu (bottom left) shows the device's details, rename, restart"
echo "demo: and security code, and its users (Lin, Mei, a bind request from Tao) and user groups."
echo "demo: the first device copies in the background (notice at the bottom right; one copy failed: click it to"
echo "demo: retry); Home > BT lists the downloads the device runs (Add Task asks for a link, then a folder)."
echo "demo: Move To / Copy To of a file page, and files dropped on the device page, ask for a folder in the picker."

if [ "${ZR_DEMO_UPGRADE:-0}" = "1" ]; then
  sim_control upgrade/package '{"name":"zandoril_quorvella.dmg","size":6291456}'
  sim_control upgrade/latest "{\"code\":1,\"data\":{\"version_code\":\"31320\",\"version_name\":\"3.1.3.20\",\"is_force\":false,
    \"update_url\":\"$cloud_url/upgrade/package/zandoril_quorvella.dmg\",
    \"descriptions\":\"Version 3.1.3.20 of the demo: a sample package from the test device server.\"}}"
  echo "demo: a newer client version is offered"
else
  echo "demo: ZR_DEMO_UPGRADE=1 also offers a newer client version"
fi

# ZR_DEMO_UPLOAD=<local folder>: the folder goes into the first device's root
# through the client's own upload queue (its nested folders made on the device
# first) before the client starts, and shows in that device's folder list.
if [ -n "${ZR_DEMO_UPLOAD:-}" ]; then
  first="$(printf '%s' "$ready" | grep -o '"devices":\[{[^}]*}')"
  dfield() { printf '%s' "$first" | grep -o "\"$1\":\"[^\"]*\"" | head -n1 | cut -d'"' -f4; }
  dport="$(printf '%s' "$first" | grep -o '"port":[0-9]*' | head -n1 | cut -d: -f2)"
  echo "demo: uploading $ZR_DEMO_UPLOAD into device $(dfield id) ..."
  if ZANDORIL_CA_BUNDLE="$ca_path" ZR_DATA_DIR="$state/uploader" timeout 600 "$build/bin/zr-transfer-child" up \
      "cloudUrl=$cloud_url" "cloudHost=$cloud_host" "accessId=$(field accessId)" "deviceId=$(dfield id)" \
      "deviceSn=$(dfield sn)" "port=$dport" "db=$state/upload.db" "retryMs=2000" \
      "path=$(realpath "$ZR_DEMO_UPLOAD")" exitWhenDone=1 >/dev/null; then
    echo "demo: uploaded; open device $(dfield name) to see $(basename "$ZR_DEMO_UPLOAD") in its folder list"
  else
    echo "demo: the upload of $ZR_DEMO_UPLOAD did not complete" >&2
  fi
else
  echo "demo: ZR_DEMO_UPLOAD=<folder> uploads a local folder into the first device before the client starts"
fi
# Transfers of the first device for its transfer page (ZR_DEMO_TRANSFERS=0 skips
# them): a finished upload and download, a folder whose upload partly failed,
# and uploads still running when the client starts (the device takes their
# chunks slowly for the first minute or so). They go through the client's own
# queues, in the client's database, under the demo account.
seed_transfers() {
  local first dport child_args db="$data_dir/quorvella.db" src="$state/transfers" id out pid
  first="$(printf '%s' "$ready" | grep -o '"devices":\[{[^}]*}')"
  dport="$(printf '%s' "$first" | grep -o '"port":[0-9]*' | head -n1 | cut -d: -f2)"
  child_args=("cloudUrl=$cloud_url" "cloudHost=$cloud_host" "accessId=$(field accessId)"
    "deviceId=$(printf '%s' "$first" | grep -o '"id":"[^"]*"' | head -n1 | cut -d'"' -f4)"
    "deviceSn=$(printf '%s' "$first" | grep -o '"sn":"[^"]*"' | head -n1 | cut -d'"' -f4)"
    "port=$dport" "db=$db" "retryMs=500")
  # timeout passes a kill on to the child it runs.
  child() { ZANDORIL_CA_BUNDLE="$ca_path" ZR_DATA_DIR="$data_dir" timeout "$1" "$build/bin/zr-transfer-child" "${@:2}" 2>>"$state/seed.log"; }
  mkdir -p "$src/Holiday" "$src/Reports" "$src/Camera"
  # Real pictures (the server's own samples), so the uploaded ones show thumbnails and open.
  local pics="$state/server/device0/files/Pictures/Holiday"
  for pair in beach:Meadow sunset:Sunset harbour:Harbour; do
    cp "$pics/${pair#*:}.jpg" "$src/Holiday/${pair%%:*}.jpg" 2>/dev/null ||
      head -c 150000 /dev/urandom >"$src/Holiday/${pair%%:*}.jpg"
  done
  for n in q1 q2 q3; do head -c 40000 /dev/urandom >"$src/Reports/report-$n.pdf"; done
  for n in 2041 2042 2043; do head -c 25000000 /dev/urandom >"$src/Camera/VID_$n.mp4"; done
  child 120 up "${child_args[@]}" "path=$src/Holiday" exitWhenDone=1 >/dev/null || return 1
  # Two files of a folder are refused (device full): the folder ends failed.
  sim_control fault '{"path":"/netsdk/upload/create","count":2,"code":2014,"info":"Capacity is full"}'
  child 120 up "${child_args[@]}" "path=$src/Reports" exitWhenDone=1 >/dev/null || true
  sim_control faults/clear '{}'
  # A folder of the device, downloaded.
  id="$(curl -fsS --cacert "$ca_path" -H 'Content-Type: application/json' -X POST "$cloud_url/_sim/fileId" \
    -d "{\"deviceId\":\"$(printf '%s' "${child_args[3]}" | cut -d= -f2)\",\"path\":\"Documents\"}" |
    grep -o '"idText":"[0-9]*"' | cut -d'"' -f4)"
  if [ -n "$id" ]; then
    ZANDORIL_CA_BUNDLE="$ca_path" ZR_DATA_DIR="$data_dir" timeout 20 "$build/bin/zr-transfer-child" down \
      "${child_args[@]}" "save=$downloads" "id=$id" name=Documents folder=1 >/dev/null 2>>"$state/seed.log" &
    pid=$!
    for _ in $(seq 100); do
      [ "$(sqlite3 "$db" 'select count(1) from qv_finish_file where isUp = 0' 2>/dev/null)" -gt 0 ] 2>/dev/null &&
        [ "$(sqlite3 "$db" 'select count(1) from qv_down_file' 2>/dev/null)" = "0" ] && break
      sleep 0.2
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  # Uploads that are still running: queued here, carried on by the client.
  sim_control fault '{"path":"/netsdk/upload/chunk","count":90,"delayMs":1500}'
  out="$state/camera.out"
  ZANDORIL_CA_BUNDLE="$ca_path" ZR_DATA_DIR="$data_dir" timeout 60 "$build/bin/zr-transfer-child" up \
    "${child_args[@]}" "path=$src/Camera" >"$out" 2>>"$state/seed.log" &
  pid=$!
  for _ in $(seq 100); do grep -q QUEUED "$out" 2>/dev/null && break; sleep 0.2; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
if [ "${ZR_DEMO_TRANSFERS:-1}" = "1" ]; then
  if seed_transfers; then
    echo "demo: the first device's transfer page (arrows, left bar) shows running, failed and finished transfers"
  else
    echo "demo: the sample transfers could not be made" >&2
  fi
fi


# A share link of the first device's Documents folder, protected by a code, as
# its owner would pass it on.
first_id="$(printf '%s' "$ready" | grep -o '"id":"[^"]*"' | sed -n 1p | cut -d'"' -f4)"
share_reply="$(curl -fsS --cacert "$ca_path" -H 'Content-Type: application/json' -X POST \
  "$cloud_url/_sim/sharelink/create" \
  -d "{\"deviceId\":\"$first_id\",\"path\":\"/Documents\",\"title\":\"Demo documents\",\"code\":\"d3mo\"}" || true)"
app_link="$(printf '%s' "$share_reply" | grep -o '"appLink":"[^"]*"' | cut -d'"' -f4)"
if [ -n "$app_link" ]; then
  echo "demo: a share link of the demo device (extraction code d3mo): $app_link"
  echo "demo: open it with the client running: xdg-open '$app_link',"
  echo "demo: or paste it under Links (left bar) > Add and type the code d3mo; browse it and download a file."
  echo "demo: the device's own links: open Device 1, then Share Links in its menu."
fi


export ZANDORIL_CA_BUNDLE="$ca_path"
export ZR_DATA_DIR="$data_dir"
export ZR_SERVICE_URL="$cloud_host"
export ZR_SERVICE_WSURL="$ws_url"
status=0
"$client" "$@" || status=$?
exit "$status"
