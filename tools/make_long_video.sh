#!/usr/bin/env bash
# Makes a full-length video quickly: a short clip rendered by
# make_test_video.sh (time code and all), repeated with ffmpeg's concat
# demuxer and stream copy.
#
#   make_long_video.sh OUTPUT LENGTH_MS WIDTHxHEIGHT FPS
#
# An existing OUTPUT is left as it is.
set -euo pipefail
out=$1 length_ms=$2 size=$3 fps=$4
[ -s "$out" ] && exit 0
clip_ms=60000
clip="${out%.*}.clip.mp4"
"$(dirname "$0")/make_test_video.sh" "$clip" "$clip_ms" "$size" 1 0 "$fps" 40
list="$out.list"
: >"$list"
for ((i = 0; i * clip_ms < length_ms + clip_ms; i++)); do echo "file '$(basename "$clip")'" >>"$list"; done
tmp="$out.part.mp4"
ffmpeg -nostdin -loglevel error -y -f concat -safe 0 -i "$list" -c copy \
  -t "$(awk "BEGIN { printf \"%.3f\", $length_ms / 1000 }")" "$tmp"
mv "$tmp" "$out"
rm -f "$list" "$clip"
