#pragma once

// The programme's test copies in each container a viewer's copy comes in
// (tests/media/make_test_media.sh renders them from the same frames, 10 fps, each
// carrying its file time), and how a jump may land in each.

#include <cstdint>
#include <ostream>

#include "e2e_programme.h"

namespace e2e {

struct Container {
  const char* name;
  const char* file;
  // How far past its target's frame a jump may first show: a frame, and one
  // more for the screen read between two. In MPEG-TS and MPEG-PS libVLC
  // lands on the first keyframe at or after where it is asked for, so the
  // program runs up to the target out of sight and shows it from its frame.
  int64_t landingSlackMs;
  // Whether its jumps run up under a cover, which on Linux holds the
  // picture from before the key until the target's shows.
  bool runsUp;
};

constexpr int64_t OnItsFrame = 2 * FrameMs;

inline const Container Containers[] = {
    {"ts", "programme.ts", OnItsFrame, true},     {"m2ts", "programme.m2ts", OnItsFrame, true},
    {"mpg", "programme.mpg", OnItsFrame, true},   {"vob", "programme.vob", OnItsFrame, true},
    {"avi", "programme.avi", OnItsFrame, false},  {"mov", "programme.mov", OnItsFrame, false},
    {"mkv", "programme.mkv", OnItsFrame, false},  {"webm", "programme.webm", OnItsFrame, false},
};

inline void PrintTo(const Container& c, std::ostream* out) { *out << c.name; }

// The frame on screen at time: 10 fps, each frame from its own time on.
constexpr int64_t FrameAt(int64_t time) { return time / FrameMs * FrameMs; }

// A landing seen: the frame that holds target, or one within the slack
// after it. libVLC may flash a frame or four before it first (its MP4
// demuxer decodes from the keyframe before: 800200 seen for 800500).
inline bool LandsWithin(int64_t seen, int64_t target, int64_t slackMs) {
  return seen >= FrameAt(target) - 4 * FrameMs && seen <= FrameAt(target) + slackMs;
}

}  // namespace e2e
