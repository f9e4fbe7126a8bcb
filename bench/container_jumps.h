#pragma once

// Where a jump lands in each container, and how soon: tessovar's digit keys
// against a bare libVLC embedder's set_time to the same targets, and for
// TS and PS to just before the keyframe at or before each, as tessovar's
// run-up asks (the floor), and mpv's precise seek (--hr-seek=yes), on the 10 fps test copies whose
// frames carry their file time, each picture at its own size in the middle
// of the screen, timed by the one process that asks and reads.

#include <string>
#include <vector>

struct JumpLandings {
  std::string copy, player;
  std::vector<double> framesPast;    // the first frame shown near the target, less the target's frame
  std::vector<double> keyToPictureMs;
  // To the target's frame or the next, where the picture came to it before
  // passing it; misses counts the jumps whose picture went past it.
  std::vector<double> keyToTargetMs;
  int misses = 0;
  // The jumps that showed anything between the key and the target's frame
  // but the picture from before the key: black, or a frame on the way.
  int showedOther = 0;
  // Only through a runner: the frame each approach to the hold before
  // stage 7 stops on, less the hold's own frame.
  std::vector<double> holdFramesPast;
};

std::vector<JumpLandings> MeasureContainerJumps(const std::vector<std::string>& copies);

struct Runner;
// Tessovar's digit keys in one copy, the program started by runner (the
// Windows program under wine) with the copy's path as it knows it. Wine
// makes no X window for the panel, which shows the copy at its 320x240 in
// the middle of the 800x600 screen. Then the hold before stage 7, approached
// by keys as a viewer would, and from 10 s before it again.
JumpLandings MeasureJumpsThrough(const Runner& runner, const std::string& copy, const std::string& path);
