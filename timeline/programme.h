#pragma once

#include <array>
#include <cstdint>

// The programme's fixed timeline. Every position here is nominal: ms on the
// programme's own clock, 0 at its first frame. ResolvePosition turns one into
// a playback time in the viewer's file; nothing else holds a timeline number.
namespace programme {

constexpr int64_t EndMargin = 10000;      // nothing resolves later than length - this
constexpr int64_t HoldTolerance = 500;
constexpr int64_t ExpectedLengthLow = 4355564;   // 1:12:35.564
constexpr int64_t ExpectedLengthHigh = 4356564;  // 1:12:36.564

// Starts of stages 1 to 7, the targets of the digit keys.
constexpr std::array<int64_t, 7> StageStarts = {
    113280, 423173, 800551, 1062187, 1538789, 2012137, 2834084};

enum class ExitAction { SeekToExit, DecideEarly, DecideInTime };

struct ExitWindow {
  int64_t UpperBound;  // exclusive; each window starts at the previous bound
  ExitAction Action;
  int64_t ExitTarget;  // for SeekToExit: start of the exit segment
};

// The Enter key's table. The first window opens after the start of stage 1.
constexpr int64_t FirstExitWindowOpens = StageStarts[0];
constexpr std::array<ExitWindow, 8> ExitWindows = {{
    {423340, ExitAction::SeekToExit, 3610152},
    {798088, ExitAction::SeekToExit, 3698156},
    {1055806, ExitAction::SeekToExit, 3783825},
    {1526735, ExitAction::SeekToExit, 3871538},
    {2006965, ExitAction::SeekToExit, 3991450},
    {2755255, ExitAction::SeekToExit, 4122456},
    {3517309, ExitAction::DecideEarly, 0},
    {3532751, ExitAction::DecideInTime, 0},
}};

// Hold points in the order the watcher tests them; the first is the finale gate.
constexpr std::array<int64_t, 8> HoldPoints = {
    3606148,  // finale gate: end of stage 7
    2828036,  // hold before stage 7
    3696989,  // end of exit segment 1
    3780113,  // end of exit segment 2
    3869995,  // end of exit segment 3
    3987237,  // end of exit segment 4
    4119453,  // end of exit segment 5
    4255589,  // end of exit segment 6
};
constexpr std::size_t FinaleGate = 0;
constexpr int64_t FinaleStart = 4257883;

// The final-stage decision.
enum Verdict : int32_t {
  Undecided = 0,
  Early = -1,
  InTime = 1,
  FinaleTaken = 2,
};

}  // namespace programme

// Nominal position -> playback time, against StartOffset and VideoLength:
// never below 0, never later than VideoLength - EndMargin.
int64_t ResolvePosition(int64_t nominal);

// Whether a video of this length holds the programme at this offset.
bool LengthFitsProgramme(int32_t startOffset, int64_t videoLength);
