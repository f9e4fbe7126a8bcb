#!/usr/bin/env bash
# The demo's segments cover the whole programme without gaps or overlaps,
# end at a length the program accepts, and name every part of it.
set -euo pipefail
segments=$("${1:?usage: demo_segments_test.sh DEMO_SEGMENTS}")
echo "$segments" | awk -F'\t' '
  NR == 1 { length_ms = $1; if (length_ms < 4355564 || length_ms > 4356564) bad("length " length_ms); next }
  {
    if ($1 != at) bad("segment " $3 " starts at " $1 ", not " at)
    if ($2 <= $1) bad("segment " $3 " is empty")
    if ($4 == "") bad("segment " $3 " has no key hint")
    at = $2; seen[$3] = 1
  }
  END {
    if (failed) exit 1
    if (at != length_ms) bad("the last segment ends at " at)
    split("Opening|Stage 1|Stage 2|Stage 3|Stage 4|Stage 5|Stage 6|Hold before stage 7|Stage 7|" \
          "Stage 7 - decide now|Exit segment 1|Exit segment 2|Exit segment 3|Exit segment 4|" \
          "Exit segment 5|Exit segment 6|Finale", names, "|")
    for (i in names) if (!(names[i] in seen)) bad("no segment " names[i])
    print "demo segments: ok"
  }
  function bad(why) { print "demo segments: " why > "/dev/stderr"; failed = 1; exit 1 }'
