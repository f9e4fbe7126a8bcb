// What the viewer asked for, kept by the program: keys judged by it while
// libVLC's Playing and Paused come late, a pause that waits for a jump's
// picture, the programme's own holds, and the holds a jump goes over.
#include "viewer_account.h"

#include <map>
#include <sstream>

#include "hold_point_watcher.h"
#include "keyboard_commands.h"
#include "programme.h"
#include "run_up.h"
#include "test_support.h"
#include "virtual_keys.h"

namespace {

using Names = std::vector<std::string>;

constexpr int64_t Stage3 = 800551, Stage4 = 1062187, Stage7 = 2834084;
constexpr int64_t Hold = 2828036;  // the hold before stage 7

class ViewerAccountTest : public PlayingState {
 protected:
  // The pauses (1) and go-ons (0) sent to libVLC.
  static std::vector<int64_t> Sent() {
    std::vector<int64_t> sent;
    for (const fakevlc::Call& c : fakevlc::CallsNamed("set_pause")) sent.push_back(c.arg);
    return sent;
  }
  // One step of a sequence, as the viewer and libVLC make it, 20 ms apart.
  static void Step(const std::string& step) {
    After(20);
    static const std::map<std::string, uint16_t> keys = {
        {"space", vk::Space}, {"enter", vk::Return}, {"right", vk::Right}, {"play", vk::Play},
        {"pause", vk::Pause}, {"3", vk::Digit0 + 3}, {"4", vk::Digit0 + 4}, {"7", vk::Digit0 + 7}};
    if (const auto key = keys.find(step); key != keys.end()) return RunKeyCommand(key->second);
    if (step == "paused") return fakevlc::Fire(libvlc_MediaPlayerPaused);
    if (step == "playing") return fakevlc::Fire(libvlc_MediaPlayerPlaying);
    if (step == "lands") return LastSeekLanded();  // libVLC has done the last seek, a step on
    if (step == "stage3-landed") return fakevlc::Fire(libvlc_MediaPlayerTimeChanged, Stage3 + 250);
    if (step == "look") return HoldPointDue();  // the hold timer the cover set
    if (step == "ts") return PlanRunUps(1500, false);
    if (step == "hold") {  // playback reaches the hold point before stage 7, by the hold timer
      Playback.LastTime = Hold - 700;
      PlayerReports(Hold - 300);
      WatchHoldPoints();
      After(290);
      return HoldPointDue();
    }
    if (step == "decision") {  // Enter in decision window 7
      fakevlc::script.time = 3000000;
      return RunKeyCommand(vk::Return);
    }
    FAIL() << "no step " << step;
  }
};

TEST_F(ViewerAccountTest, KeysGoByWhatTheViewerAskedNotByLibVlcsLateState) {
  const struct {
    const char* name;
    const char* steps;
    std::vector<int64_t> sent;
    bool moving;
    int64_t shows = -1;  // the picture's time at the end, where it matters
  } cases[] = {
      {"Space twice before libVLC takes up either: as it was", "space space", {1, 0}, true},
      {"three Spaces, libVLC's events after them", "space space space paused playing paused", {1, 0, 1}, false},
      {"Space, libVLC pauses, Space", "space paused space", {1, 0}, true},
      {"play and pause as asked, not as libVLC says", "pause play play pause pause", {1, 0, 1}, false},
      {"Enter's decision, then Space before the Paused event", "decision space", {1, 0}, true},
      {"3 then Space at once: paused once the jump lands", "3 space", {}, false, Stage3},
      {"3 then Space, landed", "3 space lands look", {1}, false},
      {"3, 4 30 ms apart, Space: stage 3's landing is not stage 4's", "3 4 space stage3-landed look", {}, false,
       Stage4},
      {"3, 4, Space, then 4 lands: paused on stage 4", "3 4 space stage3-landed look lands look", {1}, false},
      {"3, Space, Space: the jump plays on", "3 space space lands look", {}, true},
      {"the hold's pause, then 3 before the Paused event: pauses on stage 3", "hold 3", {1, 0}, false, Stage3},
      {"the hold's pause, Space, 3: plays on from stage 3", "hold space 3", {1, 0}, true},
      {"TS: 3, then Space during the run-up: paused from the key", "ts 3 space", {}, false, Stage3},
      {"TS: 3, Space, Space", "ts 3 space space", {}, true, Stage3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fakevlc::calls.clear();
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) Step(step);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(ViewerAskedToMove(), c.moving) << "what the desktop hears (MPRIS, the screen saver)";
    if (c.shows >= 0) {
      EXPECT_EQ(PictureTime(), c.shows);
    }
  }
}

// A hold point between where a jump left and its target pauses nothing,
// however late and from however far below the target libVLC first reports
// the jump (under wine on a loaded machine); one past the target still
// holds once ordinary playback reaches it.
TEST_F(ViewerAccountTest, NoHoldPointAJumpWentOverPausesTheProgramme) {
  constexpr int64_t ExitSegment2 = 3698156, EndOfExit2 = 3780113;
  const struct {
    const char* name;
    int64_t from;
    uint16_t key;
    std::vector<int64_t> reports;  // libVLC's, one a tick, after the jump
    bool pauses;
  } cases[] = {
      {"Enter in stage 2, first heard of 700 ms below its target", 500000, vk::Return,
       {ExitSegment2 - 700, ExitSegment2 - 300, ExitSegment2 + 100}, false},
      {"Enter in stage 2, heard of from below the hold point", 500000, vk::Return,
       {ExitSegment2 - 1700, ExitSegment2 - 1100, ExitSegment2 - 700, ExitSegment2}, false},
      {"7 from stage 6, across the hold before stage 7", 2500000, vk::Digit0 + 7,
       {Hold - 100, Hold + 300, Stage7 + 100}, false},
      {"Right from 300 ms before the hold", Hold - 300, vk::Right, {Hold + 200, Hold + 9800}, false},
      {"exit segment 2 plays on to its own end", 500000, vk::Return,
       {ExitSegment2 + 200, EndOfExit2 - 300, EndOfExit2 + 100}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PlayerReports(c.from);
    WatchHoldPoints();
    RunKeyCommand(c.key);
    fakevlc::calls.clear();
    for (int64_t reported : c.reports) {
      After(400);
      PlayerReports(reported);
      WatchHoldPoints();
      HoldPointDue();
    }
    EXPECT_EQ(!Sent().empty(), c.pauses);
    EXPECT_EQ(ViewerAskedToMove(), !c.pauses);
  }
}

}  // namespace
