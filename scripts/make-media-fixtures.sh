#!/usr/bin/env bash
# Makes the media samples of the tests and the demo device from ffmpeg's own
# synthetic sources (a test pattern, tones): a short video with sound and a
# song. Their output is committed under tests/fixtures/media; run this again
# only to change them. Usage: scripts/make-media-fixtures.sh [out-dir] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/tests/fixtures/media}"
seconds="${2:-6}"
mkdir -p "$out"
ff=(ffmpeg -hide_banner -loglevel error -y)

# Video: a moving colour pattern with a running clock, a 440 Hz tone; one key
# frame a second so that seeks land quickly.
"${ff[@]}" -f lavfi -i "testsrc2=size=320x240:rate=25:duration=$seconds" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" \
  -c:v libx264 -preset veryfast -crf 30 -g 25 -pix_fmt yuv420p \
  -c:a aac -b:a 48k -movflags +faststart -metadata title="Test pattern" "$out/clip.mp4"

# Song: a few notes of a scale, one after the other.
notes="0.5*sin(2*PI*t*(262+mod(floor(t*2)\\,8)*37))"
"${ff[@]}" -f lavfi -i "aevalsrc=$notes:s=44100:d=$((seconds + 4))" \
  -c:a libmp3lame -b:a 64k -metadata title="Scale" -metadata artist="Zandoril tests" "$out/song.mp3"
ls -l "$out"
