#!/usr/bin/env bash
# Renders the videos the media and end-to-end tests play into DIR, once.
set -euo pipefail
dir=${1:?usage: make_test_media.sh DIR}
make_video="$(dirname "$0")/../../tools/make_test_video.sh"
mkdir -p "$dir"

# The programme's full length, for the keys and hold points, at 10 fps so
# that every frame's time code is exact; and a copy with 2 s of other
# material before the programme, played at offset 2000.
"$make_video" "$dir/programme.mp4" 4356000 320x240 0 0 10
"$make_video" "$dir/programme_lead_in.mp4" 4358000 320x240 0 2000
# Copies at another speed: a 25 fps copy of the 24 fps programme, 24/25 of
# its length, and a 23.976 fps one, 1001/1000 of it; and one at the
# programme's own speed with 4.4 s of other material first, nearly the
# 23.976 fps copy's length.
"$make_video" "$dir/programme_fast4.mp4" 4181760 320x240 0 0 10
"$make_video" "$dir/programme_slow01.mp4" 4360356 320x240 0 0 10
"$make_video" "$dir/programme_lead_in_4400.mp4" 4360400 320x240 0 4400 10
# The programme in the other containers viewers' copies come in, each with
# its codecs (tools/make_test_video.sh), rendered side by side.
renders=()
for container in ts m2ts mpg vob avi mov mkv webm; do
  "$make_video" "$dir/programme.$container" 4356000 320x240 1 0 10 &
  renders+=($!)
done
for render in "${renders[@]}"; do wait "$render"; done
# The programme with two audio tracks, sines of 330 and 550 Hz, for the
# sound server's tests.
if [ ! -s "$dir/programme_tracks.mkv" ]; then
  ffmpeg -nostdin -loglevel error -y -i "$dir/programme.mp4" \
    -f lavfi -i "sine=frequency=330:sample_rate=22050:duration=4356" \
    -f lavfi -i "sine=frequency=550:sample_rate=22050:duration=4356" \
    -map 0:v -map 1:a -map 2:a -c:v copy -c:a aac -b:a 32k -t 4356 "$dir/programme_tracks.part.mkv"
  mv "$dir/programme_tracks.part.mkv" "$dir/programme_tracks.mkv"
fi
# Short files, played with an offset that makes their length fit:
# at -4296000 the length window is 59564 to 60564 ms.
"$make_video" "$dir/fit_0.mp4" 60000 320x240 0
"$make_video" "$dir/fit_1.mkv" 60000 320x240 1
"$make_video" "$dir/fit_3.mkv" 60000 320x240 3
"$make_video" "$dir/below.mp4" 59400 320x240 0
"$make_video" "$dir/above.mp4" 60800 320x240 0
# Panel placement on an 800x600 screen; at -4346000 the window is 9564 to 10564 ms.
"$make_video" "$dir/v640x480.mp4" 10000 640x480 0
"$make_video" "$dir/v800x450.mp4" 10000 800x450 0
"$make_video" "$dir/v639x479.mkv" 10000 639x479 0
# Two audio tracks in a picture large enough to read the feedback text off.
"$make_video" "$dir/tracks_640x480.mkv" 10000 640x480 2
# The same with track names that hold %, which the marquee would read as
# time codes ("%m" the month) were they not escaped.
if [ ! -s "$dir/tracks_percent.mkv" ]; then
  ffmpeg -nostdin -loglevel error -y -i "$dir/tracks_640x480.mkv" -map 0 -c copy \
    -metadata:s:a:0 title="50%mix" -metadata:s:a:1 title="Mono 100%" "$dir/tracks_percent.part.mkv"
  mv "$dir/tracks_percent.part.mkv" "$dir/tracks_percent.mkv"
fi
# Anamorphic copies, as DVD sources are: 720x576 at 64:45 shows 1024x576,
# 720x480 at 32:27 shows 853x480.
"$make_video" "$dir/ana720x576.mp4" 10000 720x576 0 0 5 100 64/45
"$make_video" "$dir/ana720x480.mp4" 10000 720x480 0 0 5 100 32/27

# Subtitles: two SubRip tracks of known text, neither flagged default, and a
# .srt beside a copy, which libVLC finds by itself. A cue every second, so
# that a track chosen mid-way has something to show at once.
cues() {
  for ((s = 0; s < 30; s++)); do
    printf '%d\n00:00:%02d,000 --> 00:00:%02d,000\n%s\n\n' $((s + 1)) $s $((s + 1)) "$1"
  done
}
if [ ! -s "$dir/subs2.mkv" ]; then
  "$make_video" "$dir/subs_base.mp4" 30000 640x480 0
  cues "ALPHA ONE" > "$dir/alpha.srt"
  cues "BRAVO TWO" > "$dir/bravo.srt"
  ffmpeg -nostdin -loglevel error -y -i "$dir/subs_base.mp4" -i "$dir/alpha.srt" -i "$dir/bravo.srt" \
    -map 0:v -map 1 -map 2 -c:v copy -c:s srt -disposition:s:0 0 -disposition:s:1 0 \
    "$dir/subs2.part.mkv"
  mv "$dir/subs2.part.mkv" "$dir/subs2.mkv"
fi
"$make_video" "$dir/side.mp4" 30000 640x480 0
[ -s "$dir/side.srt" ] || cues "CHARLIE THREE" > "$dir/side.srt"
