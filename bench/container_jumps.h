#pragma once

// Where a jump lands in each container, and how soon: tessovar's digit keys
// against mpv's precise seek (--hr-seek=yes) to the same targets, on the
// 10 fps test copies whose frames carry their file time.

#include <string>
#include <vector>

struct JumpLandings {
  std::string copy, player;
  std::vector<double> framesPast;    // the first frame shown near the target, less the target's frame
  std::vector<double> keyToPictureMs;
};

std::vector<JumpLandings> MeasureContainerJumps(const std::vector<std::string>& copies);
