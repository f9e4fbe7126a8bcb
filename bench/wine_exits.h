#pragma once

// How each way out of the program ends under wine: the copy played to its
// own end, and Escape while it plays, run after run, each exit status
// counted. Wine's own audio driver once faulted (status 139) while the
// process ended with libVLC's audio output still open.

#include <map>
#include <string>

#include "interaction.h"

struct ExitCounts {
  std::map<int, int> copysEnd;  // exit status -> runs
  std::map<int, int> escape;
};

// copy: the Windows path of the video; runs of each way out.
ExitCounts CountExits(const std::string& copy, const Runner& runner, int runs);
