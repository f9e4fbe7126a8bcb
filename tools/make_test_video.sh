#!/usr/bin/env bash
# Renders a test video with ffmpeg.
#
#   make_test_video.sh OUTPUT LENGTH_MS WIDTHxHEIGHT AUDIO_TRACKS [LEAD_IN_MS [FPS [UNIT_MS [SAR]]]]
#
# Every frame carries the file time twice: as text, and as a strip of 20 cells
# along its top edge that a test reads back from a screenshot. Cell 0 and
# cell 19 are white, cell 18 is black (they tell a real frame from an empty
# screen); cells 1 to 17 hold the file time in units of UNIT_MS (100 unless
# given: tenths of a second; one frame's length numbers the frames), least
# significant bit first, white for 1. SAR (such as 64/45) makes the pixels
# other than square, as in DVD-sourced copies. LEAD_IN_MS shows a red lead-in before
# the programme's start, so an offset can be seen working. The container
# follows the output's extension, with the codecs viewers' copies in it have:
# H.264 and AAC in .mp4, .mov and .mkv; H.264 and AC-3 in MPEG-TS (.ts, and
# .m2ts and .mts with their 4-byte time codes), as a broadcast recording;
# MPEG-2 and MP2 in MPEG-PS (.mpg, .vob), as a DVD; MPEG-4 Part 2 with two
# B-frames, a keyframe every 10 s, and MP3 in .avi; VP9 and Opus in .webm.
# An existing OUTPUT is left as it is.
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 OUTPUT LENGTH_MS WIDTHxHEIGHT AUDIO_TRACKS [LEAD_IN_MS [FPS [UNIT_MS [SAR]]]]" >&2
  exit 2
fi
out=$1 length_ms=$2 size=$3 tracks=$4 lead_in_ms=${5:-0} fps=${6:-5} unit_ms=${7:-100} sar=${8:-1}
[ -s "$out" ] && exit 0

width=${size%x*} height=${size#*x}
seconds=$(awk "BEGIN { printf \"%.3f\", $length_ms / 1000 }")
lead_in=$(awk "BEGIN { printf \"%.3f\", $lead_in_ms / 1000 }")
strip_h=$(( height / 15 < 16 ? 16 : height / 15 ))
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf
font_size=$(( height / 8 ))

# x264 takes odd frame sizes only without chroma subsampling.
pix_fmt=yuv420p
if (( width % 2 || height % 2 )); then pix_fmt=yuv444p; fi

strip="color=c=black:s=20x1:r=$fps:d=$seconds,format=gray,\
geq=lum='st(0,X);st(1,floor(T*1000/$unit_ms+0.5));\
if(eq(ld(0),0)+eq(ld(0),19),255,if(eq(ld(0),18),0,255*mod(floor(ld(1)/pow(2,ld(0)-1)),2)))',\
scale=${width}:${strip_h}:flags=neighbor,format=$pix_fmt[strip]"
body="color=c=0x303040:s=${width}x$(( height - strip_h )):r=$fps:d=$seconds,\
drawbox=c=0x802020:t=fill:enable='lt(t,$lead_in)',\
drawtext=fontfile=$font:fontsize=$font_size:fontcolor=white:x=(w-tw)/2:y=(h-th)/2:\
text='%{pts\:hms}',format=$pix_fmt[body]"

inputs=()
maps=(-map "[v]")
for ((i = 0; i < tracks; i++)); do
  inputs+=(-f lavfi -i "sine=frequency=$(( 330 + 220 * i )):sample_rate=44100:duration=$seconds")
  maps+=(-map "$i:a")
done

h264=(-c:v libx264 -preset veryfast -tune stillimage -pix_fmt "$pix_fmt" -g "$fps")
ext=${out##*.}
case "$ext" in
  ts) codecs=("${h264[@]}" -c:a ac3 -b:a 96k -f mpegts) ;;
  m2ts | mts) codecs=("${h264[@]}" -c:a ac3 -b:a 96k -f mpegts -mpegts_m2ts_mode 1) ;;
  mpg | vob) codecs=(-c:v mpeg2video -q:v 4 -g "$fps" -c:a mp2 -b:a 96k -f vob) ;;
  avi) codecs=(-c:v mpeg4 -q:v 4 -bf 2 -g $(( fps * 10 )) -c:a libmp3lame -b:a 64k) ;;
  webm) codecs=(-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 200k -g "$fps" -c:a libopus -b:a 48k) ;;
  *) codecs=("${h264[@]}" -c:a aac -b:a 48k) ;;
esac

tmp="$out.part.$ext"
ffmpeg -nostdin -loglevel error -y "${inputs[@]}" \
  -filter_complex "$strip;$body;[strip][body]vstack=inputs=2,setsar=$sar[v]" "${maps[@]}" \
  "${codecs[@]}" -t "$seconds" "$tmp"
mv "$tmp" "$out"
