#pragma once

// Keys as a viewer presses them fast: seeded storms of digits 1 to 6, the
// arrows and Space, 0 to 500 ms apart, each judged on the screen once it is
// over against what the keys asked for. Shared by the test of the Linux
// program and the one under wine.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "e2e_programme.h"

namespace e2e {

constexpr int64_t StageStarts[] = {113280, Stage2, Stage3, 1062187, 1538789, Stage6};

struct StormKey {
  std::string keysym;
  int gapMs;  // after the key before it
};

// A storm starts on a digit key, so that where it goes is known from the
// keys alone, and stays clear of the holds: from stage 6 even a dozen Ups
// end more than a minute before the first.
inline std::vector<StormKey> MakeStorm(std::mt19937& random) {
  static const char* const others[] = {"1", "2", "3", "4", "5", "6", "Left", "Right", "Up", "Down", "space", "space"};
  std::uniform_int_distribution<int> digit(1, 6), other(0, std::size(others) - 1), length(5, 11);
  // Half the gaps as close as a burst presses them, the rest a viewer's pace.
  std::uniform_int_distribution<int> close(0, 60), paced(61, 500), which(0, 1);
  std::vector<StormKey> storm{{std::to_string(digit(random)), 0}};
  for (int i = length(random); i > 0; --i) {
    storm.push_back({others[other(random)], which(random) ? close(random) : paced(random)});
  }
  return storm;
}

inline std::string Describe(const std::vector<StormKey>& storm) {
  std::string text;
  for (const StormKey& key : storm) text += " +" + std::to_string(key.gapMs) + " " + key.keysym;
  return text;
}

// What the keys asked for: the picture's time at the last key, moving or
// not, and how many relative seeks came after the last digit (each counts
// from the moment its key went down, read off the picture).
struct Asked {
  int64_t at = 0;
  bool moving = true;
  int relativeSeeks = 0;
};

inline Asked WhatTheKeysAsk(const std::vector<StormKey>& storm, bool movingBefore) {
  Asked asked{0, movingBefore, 0};
  for (const StormKey& key : storm) {
    if (asked.moving) asked.at += key.gapMs;
    const int64_t t = asked.at;
    if (key.keysym == "space") {
      asked.moving = !asked.moving;
      continue;
    }
    if (key.keysym.size() == 1) {
      asked.at = StageStarts[key.keysym[0] - '1'];
      asked.relativeSeeks = 0;
      continue;
    }
    ++asked.relativeSeeks;
    if (key.keysym == "Left") asked.at = t <= 10000 ? 0 : t - 10000;
    if (key.keysym == "Down") asked.at = t <= 60000 ? 0 : t - 60000;
    if (key.keysym == "Right" && t + 10000 < Length) asked.at = t + 10000;
    if (key.keysym == "Up" && t < Length - 10000) asked.at = t < Length - 60000 ? t + 60000 : Length - 10000;
  }
  return asked;
}

// How the test reads the program: a key pressed, the frame on screen now
// (none under a run-up's cover), the frame the picture holds still on
// (within a timeout).
struct StormScreen {
  std::function<void(const std::string&)> press;
  std::function<std::optional<int64_t>()> frame;
  std::function<std::optional<int64_t>(std::chrono::milliseconds)> held;
};

// The first frame read that accept takes, within the timeout.
inline std::optional<int64_t> FirstFrame(const StormScreen& screen, const std::function<bool(int64_t)>& accept,
                                         std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    if (const std::optional<int64_t> seen = screen.frame(); seen && accept(*seen)) return seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// Under a run-up's cover the program may hold the picture from before the
// key, still, until the target's shows (on Linux; black under wine). A
// frame that accept does not take is passed over once, if the picture then
// leaves it: what comes after it is judged. A wrong picture that stays, or
// moves on from the wrong place, is still what is judged.
inline std::optional<int64_t> PastAHeldPicture(const StormScreen& screen, std::optional<int64_t> seen,
                                               const std::function<bool(int64_t)>& accept,
                                               const std::function<std::optional<int64_t>()>& again,
                                               std::chrono::milliseconds timeout) {
  if (!seen || accept(*seen)) return seen;
  const int64_t held = *seen;
  if (!FirstFrame(screen, [&](int64_t t) { return t != held; }, timeout)) return seen;
  return again();
}

// Plays count storms of the seed, each followed by a digit key that must
// land on its frame, moving or standing as the storm left it; moving is
// the picture's state before, and after. Returns what went wrong, naming
// the seed, the storm and its keys; empty when all came out as asked.
inline std::vector<std::string> PlayStorms(unsigned seed, int count, const StormScreen& screen, bool& moving) {
  using namespace std::chrono_literals;
  using Clock = std::chrono::steady_clock;
  std::mt19937 random(seed);
  std::vector<std::string> faults;
  for (int n = 1; n <= count; ++n) {
    const std::vector<StormKey> storm = MakeStorm(random);
    const std::string name = "seed " + std::to_string(seed) + ", storm " + std::to_string(n) + ":" + Describe(storm);
    const Asked asked = WhatTheKeysAsk(storm, moving);
    Clock::time_point last;
    for (const StormKey& key : storm) {
      std::this_thread::sleep_for(std::chrono::milliseconds(key.gapMs));
      screen.press(key.keysym);
      last = Clock::now();
    }
    // Each relative seek counts from where the picture was read when its
    // key went down: a few frames either way, and a landing a report on.
    const int64_t slack = 700 + 200 * asked.relativeSeeks;
    const auto since = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last).count(); };
    const auto movesOn = [&](int64_t from) { return FirstFrame(screen, [&](int64_t t) { return t > from; }, 3s); };
    const auto standsAsAsked = [&](int64_t t) { return t >= asked.at - slack && t <= asked.at + slack; };
    if (!asked.moving) {
      const std::optional<int64_t> held =
          PastAHeldPicture(screen, screen.held(10s), standsAsAsked, [&] { return screen.held(10s); }, 10s);
      if (!held) {
        faults.push_back(name + ": asked to stand, the picture never held");
      } else if (!standsAsAsked(*held)) {
        faults.push_back(name + ": asked to stand at " + std::to_string(asked.at) + ", held on " + std::to_string(*held));
      }
    } else {
      // The first picture after any run-up's cover.
      std::this_thread::sleep_for(500ms);
      const auto any = [&] { return FirstFrame(screen, [](int64_t) { return true; }, 5s); };
      const int64_t ahead = since();
      const auto movesAsAsked = [&](int64_t t) { return t >= asked.at - slack && t <= asked.at + since() + slack; };
      const std::optional<int64_t> seen = PastAHeldPicture(screen, any(), movesAsAsked, any, 5s);
      if (!seen || !movesAsAsked(*seen)) {
        faults.push_back(name + ": asked to move on from " + std::to_string(asked.at) + ", " + std::to_string(ahead) +
                         " ms on: saw " + (seen ? std::to_string(*seen) : "nothing"));
      } else if (!movesOn(*seen)) {
        faults.push_back(name + ": asked to move, the picture stood on " + std::to_string(*seen));
      }
    }
    // A digit key now lands on its frame, moving or standing as before: a
    // stage more than a minute from where the storm left the picture, so
    // that no frame from before the key passes for the landing.
    int stage = 0;
    do {
      stage = 1 + static_cast<int>(random() % 6);
    } while (StageStarts[stage - 1] > asked.at - 60000 && StageStarts[stage - 1] < asked.at + 60000);
    const int64_t target = StageStarts[stage - 1];
    // libVLC's MP4 demuxer decodes from the keyframe before and may show
    // a frame or four before the target first; on a loaded machine the
    // pause asked for on the landing can stand on one of them.
    const int64_t targetFrame = target / FrameMs * FrameMs - 4 * FrameMs;
    const std::string then = name + ", then " + std::to_string(stage);
    screen.press(std::to_string(stage));
    if (!asked.moving) {
      const auto onTheStage = [&](int64_t t) { return t >= targetFrame && t <= target + 600; };
      const std::optional<int64_t> held =
          PastAHeldPicture(screen, screen.held(10s), onTheStage, [&] { return screen.held(10s); }, 10s);
      if (!held || !onTheStage(*held)) {
        faults.push_back(then + ": held on " + (held ? std::to_string(*held) : "nothing") + ", not stage " +
                         std::to_string(stage));
      }
    } else {
      const std::optional<int64_t> seen =
          FirstFrame(screen, [&](int64_t t) { return t >= targetFrame && t < target + 3000; }, 8s);
      if (!seen) {
        faults.push_back(then + ": never on stage " + std::to_string(stage));
      } else if (!movesOn(*seen)) {
        faults.push_back(then + ": stood on " + std::to_string(*seen));
      }
    }
    moving = asked.moving;
  }
  return faults;
}

}  // namespace e2e
