// Prints the programme's segments, worked out from its own tables, one a
// line: start ms, end ms, title, key hint (tab-separated). The demo
// renderer draws them into the demo programme.
#include <cstdio>
#include <string>
#include <vector>

#include "programme.h"

namespace {

struct Segment {
  int64_t start, end;
  std::string title, hint;
};

// The middle of the window the length check accepts.
constexpr int64_t DemoLength = (programme::ExpectedLengthLow + programme::ExpectedLengthHigh) / 2;

std::vector<Segment> Segments() {
  using namespace programme;
  const int64_t gate = HoldPoints[FinaleGate];
  const int64_t holdBeforeStage7 = HoldPoints[1];
  const ExitWindow& early = ExitWindows[6];
  const ExitWindow& inTime = ExitWindows[7];
  const int64_t inTimeOpens = early.UpperBound;
  std::vector<Segment> segments;
  auto add = [&](int64_t start, int64_t end, std::string title, std::string hint) {
    if (end > start) segments.push_back({start, end, std::move(title), std::move(hint)});
  };

  add(0, StageStarts[0], "Opening", "Keys 1-7 jump to a stage - Space pauses - Esc quits");
  for (std::size_t s = 0; s + 1 < StageStarts.size(); ++s) {
    const int64_t end = s + 2 == StageStarts.size() ? holdBeforeStage7 : StageStarts[s + 1];
    const std::string n = std::to_string(s + 1);
    // Enter leaves a stage for the exit segment of the window it is in;
    // the windows lag the stage starts slightly.
    add(StageStarts[s], end, "Stage " + n, "Enter leaves for an exit segment - 1-7 stages - arrows seek");
  }
  add(holdBeforeStage7, StageStarts[6], "Hold before stage 7", "Playback pauses here - Space goes on");
  add(StageStarts[6], inTimeOpens, "Stage 7", "Enter now decides too early - Space pauses");
  add(inTimeOpens, inTime.UpperBound, "Stage 7 - decide now",
      "Enter now decides in time: the finale will play");
  add(inTime.UpperBound, gate, "Stage 7", "Playback pauses at the end unless decided in time");
  int64_t previousEnd = gate;
  for (std::size_t e = 0; e < 6; ++e) {
    const int64_t start = ExitWindows[e].ExitTarget;
    const int64_t end = HoldPoints[e + 2];
    add(previousEnd, start, "Between segments", "Space goes on");
    add(start, end, "Exit segment " + std::to_string(e + 1),
        "Pauses at its end - Space goes on - 7 back to stage 7");
    previousEnd = end;
  }
  add(previousEnd, FinaleStart, "Between segments", "Space goes on");
  add(FinaleStart, DemoLength, "Finale", "Plays to the end - Esc quits");
  return segments;
}

}  // namespace

int main() {
  std::printf("%lld\n", static_cast<long long>(DemoLength));
  for (const Segment& s : Segments()) {
    std::printf("%lld\t%lld\t%s\t%s\n", static_cast<long long>(s.start),
                static_cast<long long>(s.end), s.title.c_str(), s.hint.c_str());
  }
  return 0;
}
