#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The keyframe at or before a moment of an MPEG-TS or MPEG-PS copy, read
// from its own time stamps: libVLC lands such a jump on the first keyframe
// at or after where it was asked for, so a run-up asked for just before
// the keyframe at or before its target plays up to it from there
// (timeline/run_up.h).

// A picture whose time stamp is stored with it, in 90 kHz ticks, and
// whether it is a keyframe.
struct StoredPicture {
  int64_t ticks;
  bool keyframe;
};

// The time-stamped pictures that start in a block of a copy, in the order
// they are stored; the container's own reading (ts_keyframes.h,
// copy_container.h).
using PicturesInBlock = std::function<std::vector<StoredPicture>(const std::string& block)>;

// In a copy of size bytes whose picture's time is 0 at originTicks: the
// picture's time, in ms, of the last keyframe at or before ms, looking back
// at most lookBackMs. readAt(offset) gives some tens of KB of the copy from
// offset on; an empty answer (a read that failed) ends the search. Nothing
// where no keyframe lies within reach.
std::optional<int64_t> KeyframeAtOrBefore(const std::function<std::string(int64_t)>& readAt, int64_t size,
                                          const PicturesInBlock& picturesIn, int64_t originTicks, int64_t ms,
                                          int64_t lookBackMs);
