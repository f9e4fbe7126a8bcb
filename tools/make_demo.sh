#!/usr/bin/env bash
# Renders the demo programme once and prints its path.
#
#   make_demo.sh SEGMENTS_TOOL
#
# SEGMENTS_TOOL is the built demo_segments, which lays the programme out
# from its own tables. Every frame shows the segment, the nominal time and
# the keys that act there; two audio tracks (a tone and pink noise) let the
# track key be heard working. The result lives in the user's cache folder.
set -euo pipefail
segments_tool=${1:?usage: make_demo.sh SEGMENTS_TOOL}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tessovar
demo=$cache/demo.mp4
if [ -s "$demo" ]; then
  echo "$demo"
  exit 0
fi
mkdir -p "$cache"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf
{
  read -r length_ms
  filters="color=c=0x202838:s=640x360:r=5"
  i=0
  while IFS=$'\t' read -r start end title hint; do
    printf '%s' "$title" > "$work/title$i.txt"
    printf '%s' "$hint" > "$work/hint$i.txt"
    on="enable='gte(t\,$start/1000)*lt(t\,$end/1000)'"
    filters+=",drawtext=fontfile=$font:textfile=$work/title$i.txt:fontsize=44:fontcolor=white"
    filters+=":x=(w-tw)/2:y=h*0.22:$on"
    filters+=",drawtext=fontfile=$font:textfile=$work/hint$i.txt:fontsize=18:fontcolor=0xc0c8d8"
    filters+=":x=(w-tw)/2:y=h*0.78:$on"
    i=$((i + 1))
  done
} < <("$segments_tool")
filters+=",drawtext=fontfile=$mono:text='%{pts\:hms}':fontsize=40:fontcolor=0xffd860:x=(w-tw)/2:y=h*0.47"
seconds=$(awk "BEGIN { printf \"%.3f\", $length_ms / 1000 }")

echo "Rendering the demo programme once into $cache (a few minutes)..." >&2
ffmpeg -nostdin -loglevel error -y \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$seconds" \
  -f lavfi -i "anoisesrc=color=pink:amplitude=0.2:sample_rate=44100:duration=$seconds" \
  -filter_complex "${filters}[v]" -map "[v]" -map 0:a -map 1:a \
  -metadata:s:a:0 title="Tone" -metadata:s:a:1 title="Noise" \
  -c:v libx264 -preset veryfast -tune stillimage -pix_fmt yuv420p -g 10 \
  -c:a aac -b:a 64k -t "$seconds" -progress pipe:1 -nostats "$work/demo.mp4" |
  awk -v total="$length_ms" -F= '
    $1 == "out_time_us" && $2 + 0 > 0 { printf "\r  %3d%%", ($2 / 1000) * 100 / total > "/dev/stderr" }
    END { print "" > "/dev/stderr" }'
mv "$work/demo.mp4" "$demo"
echo "$demo"
