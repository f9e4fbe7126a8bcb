#pragma once

// The programme's copies at another speed that the end-to-end tests play
// (tests/media/make_test_media.sh renders them, 10 fps, every frame carrying its
// file time), with where its moments lie in each, worked out by hand:
// round(nominal * ratio), file time. And the keys that take playback to a
// few seconds before each moment a test waits for.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct SpeedCopy {
  const char* name;
  const char* file;
  const char* speedWord;  // what plays it: nothing for a 4 % copy, --speed=... for a 0.1 % one
  const char* note;  // what the corner says at the start, as a pattern OCR matches
  int64_t stage3, endOfExitWindow2, exitSegment2, exitSegment3, holdBeforeStage7, finaleStart;
  // Frames two frames or so clear of the end of exit window 2, inside and outside.
  int64_t insideWindow2, outsideWindow2;
  int64_t decisionAt;  // where toDecision lands, in window 8
  std::initializer_list<const char*> toWindow2Edge, toHold, toDecision, decisionToGate;
};

inline const SpeedCopy SpeedCopies[] = {
    {"fast4", "programme_fast4.mp4", nullptr, "runs 4 ?% fast",  // 24/25: a 25 fps copy, 1:09:41.760
     768529, 766164, 3550230, 3632472, 2714915, 4087568, 765900, 766400, 3380721,
     {"2", "Up", "Up", "Up", "Up", "Up", "Right", "Right", "Right", "Right", "Right"},  // 406246 + 350 s
     {"6", "Prior", "Up", "Up", "Up"},                                                  // 1931652 + 780 s
     {"7", "Prior", "Up"},  // 2720721 + 660 s, in window 8: 3376617 to 3391441
     {"Up", "Right"}},      // about 10 s before the gate at 3461902
    {"slow01", "programme_slow01.mp4", "--speed=1000/1001", "runs [0O][.,]1 ?% slow",  // 1001/1000: 23.976 fps, 1:12:40.356
     801352, 798886, 3701854, 3787609, 2830864, 4262141, 798600, 799100, 3526918,
     {"2", "Up", "Up", "Up", "Up", "Up", "Up", "Right"},                    // 423596 + 370 s
     {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"},           // 2014149 + 810 s
     {"7", "Prior", "Up", "Right", "Right", "Right"},  // 2836918 + 690 s, in window 8: 3520826 to 3536284
     {"Up", "Right"}},                                 // about 11 s before the gate at 3609754
};

inline void PrintTo(const SpeedCopy& copy, std::ostream* out) { *out << copy.name; }

// The arguments that play the copy, after its path.
inline std::vector<std::string> SpeedArguments(const SpeedCopy& copy) {
  return copy.speedWord ? std::vector<std::string>{copy.speedWord} : std::vector<std::string>{};
}

// The 0.1 % slow copy started without its --speed: the box's text. At 10 fps
// the copy is 4360400 ms long, as long as the one with 4.4 s of other material.
constexpr const char* Slow01WithoutItsSpeed =
    "ERROR: Video Length Not 1h12:36 !\nThe file is 1:12:40.400 long.\n"
    "If the copy runs 0.1 % slow (23.976 against 24 fps): tessovar <file> --speed=1000/1001\n"
    "If 4.4 s of other material come before the programme: tessovar <file> 4400";

// A copy at the programme's own speed with 4.4 s of other material first,
// the length of a 0.1 % slow copy give or take 44 ms: its hold point, file
// time, and the keys to a few seconds before it (4400 + 2012137 + 810 s).
constexpr const char* LeadIn4400File = "programme_lead_in_4400.mp4";
constexpr int64_t LeadIn4400HoldBeforeStage7 = 4400 + 2828036;
inline const std::initializer_list<const char*> LeadIn4400ToHold = {"6", "Prior", "Up", "Up", "Up",
                                                                     "Right", "Right", "Right"};
