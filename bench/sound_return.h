#pragma once

// tessovar playing through a private PulseAudio that is killed and started
// again on the same socket (tests/support/private_sound_server.h): how soon the
// programme is heard again, and what the picture does meanwhile.

#include <string>
#include <vector>

struct SoundReturn {
  std::vector<double> heardAgainMs;     // from the server answering again to the tone heard
  std::vector<double> returnGapMs;      // the longest time one frame stayed on screen then
  std::vector<double> ordinaryGapMs;    // the same over as long a time of ordinary playback
};

SoundReturn MeasureSoundReturn(const std::string& video, int trials);
