#include "interaction.h"

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "tessovar_session.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int64_t Stage3 = 800551, Stage5 = 1538789;
constexpr int64_t HoldBeforeStage7 = 2828036, Gate = 3606148, EndOfExit1 = 3696989,
                  EndOfExit2 = 3780113;
constexpr int64_t ExitSegment2 = 3698156, ExitSegment3 = 3783825, FinaleStart = 4257883;
constexpr int64_t Window8Opens = 3517309, Window8Closes = 3532751, EndOfExitWindow2 = 798088;
constexpr int ApproachesPerHold = 5;

}  // namespace

std::vector<double> MeasureKeyToFrame(const std::string& video, const TessovarOptions& options,
                                      const Runner& runner) {
  Session s(video, options, {}, runner);
  std::vector<double> ms;
  if (!s.Ready()) return ms;
  for (int i = 0; i < 6; ++i) {
    const bool three = i % 2 == 0;
    const int64_t target = three ? Stage3 : Stage5;
    const auto pressed = Clock::now();
    s.Press(three ? "3" : "5");
    if (s.WaitBetween(target - BenchFrameMs, target + 1000, 5s)) ms.push_back(MsSince(pressed));
    std::this_thread::sleep_for(700ms);
  }
  return ms;
}

std::vector<HoldStops> MeasureHoldOvershoot(const std::string& video, const TessovarOptions& options,
                                            const Runner& runner) {
  struct Approach {
    const char* name;
    int64_t hold;
    std::initializer_list<const char*> keys;  // to a few seconds before it
  } approaches[] = {
      {"hold before stage 7", HoldBeforeStage7, {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"}},
      {"finale gate, undecided", Gate, {"7", "Prior", "Up", "Up", "Right", "Right", "Right", "Right", "Right"}},
      {"end of exit segment 1", EndOfExit1, {"1", "Right", "Return", "Up", "Right", "Right"}},
      {"end of exit segment 2", EndOfExit2, {"2", "Right", "Return", "Up", "Right", "Right"}},
  };
  std::vector<HoldStops> stops;
  for (const Approach& a : approaches) {
    stops.push_back({a.name, {}});
    std::vector<double>& overshoot = stops.back().overshootMs;
    Session s(video, options, {}, runner);  // a new run each: the gate is only ever undecided once
    if (!s.Ready()) continue;
    for (const char* key : a.keys) s.Press(key);
    for (int i = 0; i < ApproachesPerHold; ++i) {
      const auto held = s.Held(30s);
      if (!held || *held < a.hold - 2000) break;
      overshoot.push_back(static_cast<double>(*held - a.hold));
      s.Keys({"Left", "space"});  // 10 s back, and on again
    }
  }
  return stops;
}

namespace {

constexpr int Tries = 3;  // a frame the player drops cannot be pressed on: go round again

// Enter at a frame near the bound between exit windows 2 and 3: where it lands.
std::string ExitBoundPress(Session& s, int64_t frame) {
  bool pressed = false;
  for (int i = 0; i < Tries && !pressed; ++i) {
    s.Keys({"2", "Up", "Up", "Up", "Up", "Up", "Up", "Right"});  // 4.9 s before the bound
    pressed = s.PressOnFrame(frame, "Return");
  }
  if (!pressed) return "frame never seen";
  const auto landed = s.WaitBetween(ExitSegment2 - 100, ExitSegment3 + 3000, 5s);
  if (!landed) return "did not land";
  return *landed >= (ExitSegment2 + ExitSegment3) / 2 ? "exit segment 3" : "exit segment 2";
}

// Enter at a frame near decision window 8 in a new run: whether it paused,
// and what the finale gate then did.
std::string DecisionPressOnce(const std::string& video, const TessovarOptions& options, int64_t frame) {
  Session s(video, options);
  if (!s.Ready()) return "no start";
  s.Keys({"7", "Prior", "Up", "Right", "Right"});  // to 3514084
  if (frame > Window8Opens + 5000) s.Press("Right");
  if (!s.PressOnFrame(frame, "Return")) return "frame not seen";
  std::this_thread::sleep_for(300ms);
  const auto a = s.Time();
  std::this_thread::sleep_for(300ms);
  const bool paused = a && s.Time() == a;
  if (!paused) return "nothing";
  // On to 3 to 10 s before the gate, and through it.
  s.Press("Up");
  for (int64_t at = frame + 70000; at <= Gate - 3000; at += 10000) s.Press("Right");
  s.Press("space");
  if (s.WaitBetween(FinaleStart - 100, FinaleStart + 3000, 15s)) return "paused; finale at the gate";
  return "paused; held at the gate";
}

std::string DecisionPress(const std::string& video, const TessovarOptions& options, int64_t frame) {
  for (int i = 0; i < Tries; ++i) {
    const std::string did = DecisionPressOnce(video, options, frame);
    if (did != "frame not seen") return did;
  }
  return "frame never seen";
}

}  // namespace

std::vector<EdgePress> MeasureDecisionEdges(const std::string& video, const TessovarOptions& options) {
  // The frame k frames inside or outside a bound: inside means the window's
  // side, so after a bound that opens the window, before one that closes it.
  auto frameNear = [](int64_t bound, int k, bool after) {
    const int64_t firstAfter = (bound + BenchFrameMs - 1) / BenchFrameMs * BenchFrameMs;
    const int64_t lastBefore = bound / BenchFrameMs * BenchFrameMs - BenchFrameMs;
    return after ? firstAfter + (k - 1) * BenchFrameMs : lastBefore - (k - 1) * BenchFrameMs;
  };
  std::vector<EdgePress> presses;
  {
    Session s(video, options);
    for (int k : {1, 2, 3, 5}) {
      for (bool inside : {true, false}) {
        const std::string did = s.Ready() ? ExitBoundPress(s, frameNear(EndOfExitWindow2, k, !inside))
                                          : "no start";
        presses.push_back({"exit window 2 ends (798088)", k, inside, did});
      }
    }
  }
  for (int k : {1, 2, 3, 5}) {
    for (bool inside : {true, false}) {
      presses.push_back({"decision window 8 opens (3517309)", k, inside,
                         DecisionPress(video, options, frameNear(Window8Opens, k, inside))});
      presses.push_back({"decision window 8 closes (3532751)", k, inside,
                         DecisionPress(video, options, frameNear(Window8Closes, k, !inside))});
    }
  }
  return presses;
}
