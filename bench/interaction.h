#pragma once

// What the viewer sees of tessovar's timing, read off the screen of the
// benchmark video, whose time code numbers its 25 fps frames.

#include <cstdint>
#include <string>
#include <vector>

constexpr int64_t BenchFrameMs = 40;

// Each measurement runs tessovar on the video with these options besides it
// (such as --video-output=opengl).
using TessovarOptions = std::vector<std::string>;

// What runs tessovar in place of the Linux program: a command and its first
// arguments (tools/wine_run.sh and tessovar.exe), settings for it, and a
// shell command run once each run has ended (wineserver -k). Empty: the
// Linux program itself.
struct Runner {
  std::vector<std::string> command, environment;
  std::string cleanUp;
};

// Digit key to the new position on screen, ms.
std::vector<double> MeasureKeyToFrame(const std::string& video, const TessovarOptions& options,
                                      const Runner& runner = {});

// The frame ordinary playback stops on at a hold point, less the hold
// point's time, ms; over several approaches to each of several hold points
// and the gate.
struct HoldStops {
  std::string hold;
  std::vector<double> overshootMs;
};
std::vector<HoldStops> MeasureHoldOvershoot(const std::string& video, const TessovarOptions& options,
                                            const Runner& runner = {});

// Enter pressed while the screen shows a frame a few frames inside or
// outside a window bound, and what the program did.
struct EdgePress {
  std::string edge;  // which bound
  int frames;        // how far from it, in whole frames on screen
  bool inside;       // on the window's side of the bound
  std::string did;
};
std::vector<EdgePress> MeasureDecisionEdges(const std::string& video, const TessovarOptions& options);
