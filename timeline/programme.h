#pragma once

#include <array>
#include <cstdint>
#include <span>

// The programme's fixed timeline. Every position here is nominal: ms on the
// programme's own clock, 0 at its first frame. ResolvePosition turns one into
// a playback time in the viewer's file; nothing else holds a timeline number.
// A copy may run at another speed than the programme's own (a 24 fps
// programme on a 25 fps medium, or 23.976 against 24): every moment then sits
// at its nominal position scaled by the one ratio, file time over programme
// time.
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

// The speeds a copy may have, as file time over programme time; the
// programme's own first, the one a copy is taken at whenever it fits.
// Only the 4 % speeds are taken from the length alone: they lie 174 s from
// the programme's own length, where so much other material is rare. A 0.1 %
// copy is 4.4 s longer or shorter, as a copy with a few seconds of other
// material or a missing start is, so it is taken only on the viewer's word.
struct SpeedRatio {
  int64_t Numerator, Denominator;
  const char* Word;      // how fast the copy runs against the programme: --speed=<Word>
  bool FromLengthAlone;  // taken whenever the length fits, without --speed
  const char* Runs;      // how the copy runs, for the viewer; none for the programme's own speed
};
constexpr std::array<SpeedRatio, 5> Speeds = {{
    {1, 1, "1", true, nullptr},
    {24, 25, "25/24", true, "runs 4 % fast (24 to 25 fps)"},
    {25, 24, "24/25", true, "runs 4 % slow (25 to 24 fps)"},
    {1000, 1001, "1001/1000", false, "runs 0.1 % fast (24 against 23.976 fps)"},
    {1001, 1000, "1000/1001", false, "runs 0.1 % slow (23.976 against 24 fps)"},
}};
constexpr std::size_t OwnSpeed = 0;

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

// Nominal position -> playback time, against StartOffset, the copy's SpeedIndex
// and VideoLength: StartOffset + round(nominal * ratio), never below 0, never
// later than VideoLength - EndMargin (file time).
int64_t ResolvePosition(int64_t nominal);

// Playback time -> programme time, the other way: (time - StartOffset) / ratio.
int64_t ProgrammeTime(int64_t fileTime);

// The rate at which programme time runs against the copy's own: the
// ratio's inverse (25/24 for a 24/25 copy), as a desktop's clock runs it.
double ProgrammeTimeRate();

// The lowest and highest rate said beside it: a desktop's media controls
// take the lowest as 1.0 or less and the highest as 1.0 or more.
double LowestProgrammeTimeRate();
double HighestProgrammeTimeRate();

// How long a nominal duration lasts in a copy at this speed, rounded half
// up to the ms.
int64_t NominalAtSpeed(int64_t nominal, const programme::SpeedRatio& speed);

// Whether a video of this length holds the programme at this offset and
// speed: StartOffset + ExpectedLengthLow * ratio <= length <=
// StartOffset + ExpectedLengthHigh * ratio.
bool LengthFitsProgramme(int32_t startOffset, int64_t videoLength,
                         const programme::SpeedRatio& speed = programme::Speeds[programme::OwnSpeed]);

// The shortest and the longest length that hold the programme at this speed
// at offset 0: ExpectedLengthLow * ratio rounded up, ExpectedLengthHigh *
// ratio rounded down.
int64_t LengthWindowLow(const programme::SpeedRatio& speed);
int64_t LengthWindowHigh(const programme::SpeedRatio& speed);

// The index in speeds of the speed at which the video holds the programme
// at this offset, of those taken from the length alone: the programme's own
// wherever it fits, else the first in the table that does; -1 for none. With givenSpeed (an
// index, the viewer's --speed), that speed alone is tried.
int FittingSpeed(int32_t startOffset, int64_t videoLength, int givenSpeed = -1,
                 std::span<const programme::SpeedRatio> speeds = programme::Speeds);

// The index in programme::Speeds of the speed --speed=<word> names; -1 for none.
int SpeedNamed(const char* word);
