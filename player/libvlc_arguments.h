#pragma once

#include <vector>

// The arguments libvlc_new is given. verbose: libVLC may log; openGlOff: its
// OpenGL providers are off (see video_output.h), and the software scaling of
// the output it falls back to is the cheapest; shellKeepsScreenOn: its own
// screen saver inhibition is off, as the shell does that under the program's
// own name.
std::vector<const char*> LibVlcArguments(bool verbose, bool openGlOff, bool shellKeepsScreenOn);
