// A jump's run-up: when a jump runs up and from where, the picture covered
// and the sound muted until the picture underneath reaches the target, a
// run-up that lands past its target started again from further back, the
// timeline quiet meanwhile, and the keys that replace or end it.
#include "run_up.h"

#include <algorithm>
#include <functional>

#include "hold_point_watcher.h"
#include "keyboard_commands.h"
#include "picture_clock.h"
#include "programme.h"
#include "test_support.h"
#include "virtual_keys.h"
#include "waiting_note.h"

namespace {

using Names = std::vector<std::string>;

constexpr int64_t Stage3 = 800551;
constexpr int64_t Hold = 2828036;  // the hold before stage 7

class RunUpTest : public PlayingState {
 protected:
  // The run-up plan and lead of a copy, as start-up sets them.
  static void Copy(int64_t runUpMs, int64_t leadMs, bool byEstimate = false) {
    PlanRunUps(runUpMs, byEstimate);
    PictureClockLead(leadMs);
  }
  static std::vector<int64_t> Seeks() {
    std::vector<int64_t> targets;
    for (const fakevlc::Call& c : fakevlc::CallsNamed("set_time")) targets.push_back(c.arg);
    return targets;
  }
  // The audio track turned off (-1) and given back (the copy's track 1).
  static std::vector<int64_t> Tracks() {
    std::vector<int64_t> tracks;
    for (const fakevlc::Call& c : fakevlc::CallsNamed("audio_set_track")) tracks.push_back(c.arg);
    return tracks;
  }
  static int Seen(const std::string& event) {
    return static_cast<int>(std::count(recshell::events.begin(), recshell::events.end(), event));
  }
};

// Where the copy tells the keyframe at or before the target, a run-up asks
// libVLC for a moment just before it, at its picture time, where its data
// is stored in libVLC's time (a target on a keyframe too); where it tells nothing (no keyframe within reach, or not
// in time), the copy's fixed run-up. Either way a landing past the target
// starts again from further back, by the fixed run-up grown by the miss.
TEST_F(RunUpTest, ARunUpStartsJustBeforeTheKeyframeTheCopyTells) {
  static int64_t told;
  const struct {
    const char* name;
    int64_t keyframe;
    int64_t firstSeek;
  } cases[] = {
      {"the keyframe before", 800000, 800000 - 150},
      {"the target on a keyframe", Stage3, Stage3 - 150},
      {"nothing told", -1, Stage3 - 1500 + 900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Copy(1500, 900);
    told = c.keyframe;
    PlanKeyframeRunUps([](int64_t) { return told; });
    fakevlc::calls.clear();
    RunKeyCommand(vk::Digit0 + 3);
    EXPECT_EQ(Seeks(), std::vector<int64_t>{c.firstSeek});
    PlayerReports(Stage3 + 1000 + 900);  // landed a keyframe past the target
    HoldPointDue();
    EXPECT_EQ(Seeks(), (std::vector<int64_t>{c.firstSeek, Stage3 - (1500 + 1000 + 500) + 900}));
  }
}

// Which jumps run up, and from where: the target less the run-up, in
// libVLC's time, which runs the copy's lead ahead of the picture, with the
// audio track off. A jump while the viewer has the picture paused plays
// to its target under the cover in every container, and pauses there:
// paused is what the viewer last asked for, though libVLC's state may not
// have come to a Space pressed just before.
TEST_F(RunUpTest, AJumpRunsUpWhereTheCopyLandsPastItsTargets) {
  const struct {
    const char* name;
    int64_t runUpMs, leadMs;
    bool paused, spaceJustBefore;
    uint16_t key;
    std::vector<int64_t> seeks;
    bool covers, silent;
  } cases[] = {
      {"TS, stage 3", 1500, 900, false, false, vk::Digit0 + 3, {Stage3 - 1500 + 900}, true, true},
      {"PS, Right", 1000, -20, false, false, vk::Right, {110000 - 1000 - 20}, true, true},
      {"MP4: straight", 0, 0, false, false, vk::Digit0 + 3, {Stage3}, false, false},
      {"TS while paused", 1500, 900, true, false, vk::Digit0 + 3, {Stage3 - 1500 + 900}, true, true},
      {"MP4 while paused: straight, covered", 0, 0, true, false, vk::Digit0 + 3, {Stage3}, true, false},
      {"MP4 just after Space paused", 0, 0, false, true, vk::Digit0 + 3, {Stage3}, true, false},
      {"MP4 just after Space went on: straight", 0, 0, true, true, vk::Digit0 + 3, {Stage3}, false, false},
      {"TS, Home: straight", 1500, 900, false, false, vk::Home, {0}, false, false},
      {"TS while paused, Home: covered", 1500, 900, true, false, vk::Home, {0}, true, false},
      {"TS, just after Space went on", 1500, 900, true, true, vk::Digit0 + 3, {Stage3 - 1500 + 900}, true, true},
      {"TS, just after Space paused", 1500, 900, false, true, vk::Digit0 + 3, {Stage3 - 1500 + 900}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Copy(c.runUpMs, c.leadMs);
    if (c.paused) {
      RunKeyCommand(vk::Space);
      fakevlc::Fire(libvlc_MediaPlayerPaused);
    }
    if (c.spaceJustBefore) RunKeyCommand(vk::Space);  // libVLC's state and events not yet changed
    fakevlc::calls.clear();
    RunKeyCommand(c.key);
    EXPECT_EQ(Seeks(), c.seeks);
    EXPECT_EQ(Seen("cover"), c.covers ? 1 : 0);
    EXPECT_EQ(Tracks(), c.silent ? std::vector<int64_t>{-1} : std::vector<int64_t>{});
    EXPECT_EQ(RunningUp(), c.covers);
    const bool pausesOnTarget = c.paused != c.spaceJustBefore;
    EXPECT_EQ(RunUpPausesOnTarget(), pausesOnTarget);
    std::vector<int64_t> setPauses;
    for (const fakevlc::Call& call : fakevlc::CallsNamed("set_pause")) setPauses.push_back(call.arg);
    EXPECT_EQ(setPauses, pausesOnTarget ? std::vector<int64_t>{0} : std::vector<int64_t>{}) << "libVLC set going";
  }
}

// Covered until the picture underneath reaches the target, then shown
// with its sound; the program's time says the target all along.
TEST_F(RunUpTest, TheCoverGoesOnTheTargetsFrame) {
  Copy(1500, 900);
  RunKeyCommand(vk::Digit0 + 3);
  const int64_t start = Stage3 - 1500 + 900;
  EXPECT_EQ(PictureTime(), Stage3);
  After(300);
  HoldPointDue();  // nothing of the run-up reported yet
  EXPECT_EQ(recshell::events.back(), "hold timer 20");
  PlayerReports(start + 250);  // the picture underneath is 900 ms behind
  HoldPointDue();
  EXPECT_TRUE(RunningUp());
  EXPECT_EQ(PictureTime(), Stage3);
  EXPECT_EQ(Tracks(), (std::vector<int64_t>{-1, 1})) << "the track on again once the run-up has landed";
  EXPECT_EQ(recshell::events.back(), "hold timer 200") << "looks again within 200 ms";
  for (int step = 1; step <= 4; ++step) {  // libVLC's quarter-second steps
    After(250);
    PlayerReports(start + 250 + step * 250);
    HoldPointDue();
  }
  EXPECT_EQ(Tracks(), (std::vector<int64_t>{-1, 1})) << "on again once";
  After(240);
  fakevlc::calls.clear();
  HoldPointDue();  // 10 ms short of the target
  EXPECT_TRUE(RunningUp());
  EXPECT_EQ(recshell::events.back(), "hold timer 10");
  After(10);
  HoldPointDue();
  EXPECT_FALSE(RunningUp());
  EXPECT_EQ(Seen("uncover"), 1);
  EXPECT_TRUE(Tracks().empty()) << "given back once, before";
  EXPECT_EQ(PictureTime(), Stage3);
}

// A run-up that lands past its target (the first keyframe after where it
// was asked for lies beyond it) starts again from the miss further back,
// and so do the copy's later jumps; twice at the most, and never past the
// bound, does it stay covered.
TEST_F(RunUpTest, ALandingPastTheTargetStartsAgainFromFurtherBack) {
  Copy(1000, 0);
  RunKeyCommand(vk::Digit0 + 3);
  PlayerReports(Stage3 + 2000);  // 2 s past
  HoldPointDue();
  EXPECT_EQ(Seeks(), (std::vector<int64_t>{Stage3 - 1000, Stage3 - 3500}));
  EXPECT_TRUE(RunningUp());
  PlayerReports(Stage3 + 400);  // past again: once more, from 0.9 s further back
  HoldPointDue();
  EXPECT_EQ(Seeks(), (std::vector<int64_t>{Stage3 - 1000, Stage3 - 3500, Stage3 - 4400}));
  PlayerReports(Stage3 + 100);
  HoldPointDue();
  EXPECT_FALSE(RunningUp()) << "shown where it is after two tries";
  EXPECT_EQ(Seeks().size(), 3u);

  fakevlc::calls.clear();
  RunKeyCommand(vk::Digit0 + 5);
  EXPECT_EQ(Seeks(), std::vector<int64_t>{ResolvePosition(programme::StageStarts[4]) - 5000}) << "learned";
  After(4000);  // libVLC never reports
  fakevlc::calls.clear();
  HoldPointDue();
  EXPECT_FALSE(RunningUp()) << "uncovered at the bound";
  EXPECT_EQ(Seeks(), std::vector<int64_t>{ResolvePosition(programme::StageStarts[4])}) << "straight to the target";
}

// libVLC's own MPEG-PS demuxer seeks by an estimate of the byte rate and
// shows its first picture from the first keyframe after where it reads. So
// a run-up is aimed 400 ms before the keyframe at or before the target, in
// libVLC's time, which just after such a seek is that of the time stamps it
// reads; a landing in that keyframe's group or after it, or far before the
// aim, is asked for again, moved back by how far it landed from the aim,
// for this jump alone.
TEST_F(RunUpTest, ASeekByEstimateIsAimedBeforeTheKeyframeAndMovedByItsMiss) {
  const KeyframeGrid eachSecond{0, 1000000, true};
  constexpr int64_t Aim = 800000 - 400;  // stage 3's keyframe less the aim
  const struct {
    const char* name;
    KeyframeGrid keyframes;
    std::vector<int64_t> landings;  // libVLC's first time after each seek
    std::vector<int64_t> seeks;
  } cases[] = {
      {"before the keyframe", eachSecond, {Aim + 150}, {Aim}},
      {"in the keyframe's group", eachSecond, {Aim + 250}, {Aim, Aim - 250}},
      {"9.4 s past, then before the keyframe", eachSecond, {Aim + 9400, Aim + 100}, {Aim, Aim - 9400}},
      {"9.4 s past, then past again", eachSecond, {Aim + 9400, Aim + 300}, {Aim, Aim - 9400, Aim - 9700}},
      {"3.6 s before", eachSecond, {Aim - 3600}, {Aim, Aim + 3600}},
      {"2 s before: runs up from there", eachSecond, {Aim - 2000}, {Aim}},
      {"DVD-like groups", {80, 480000, true}, {}, {80 + (Stage3 - 80) / 480 * 480 - 400}},
      {"unequal groups: the longest before", {0, 600000, false}, {}, {Stage3 - 600 - 400}},
      {"keyframes not known: the run-up before", {}, {}, {Stage3 - 1000 - 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PlanRunUps(1000, true, c.keyframes);
    PictureClockLead(600);
    fakevlc::calls.clear();
    RunKeyCommand(vk::Digit0 + 3);
    for (const int64_t landed : c.landings) {
      PlayerReports(landed);
      HoldPointDue();
    }
    EXPECT_EQ(Seeks(), c.seeks);
    EXPECT_TRUE(RunningUp());
  }
  SetUp();
  PlanRunUps(1000, true, eachSecond);
  RunKeyCommand(vk::Digit0 + 3);
  PlayerReports(Aim + 9400);
  HoldPointDue();
  PlayerReports(Aim + 100);  // the second seek lands before the keyframe
  HoldPointDue();
  fakevlc::calls.clear();
  RunKeyCommand(vk::Digit0 + 3);
  EXPECT_EQ(Seeks(), std::vector<int64_t>{Aim}) << "the miss is not kept";
  EXPECT_EQ(Playback.RunUpMs, 1000);
}

// Where start-up can read a PS copy's own time stamps, a run-up by estimate
// seeks first where the copy says libVLC reads the video from 300 ms before
// the keyframe on, and takes its landing as it comes. Where the copy tells
// nothing, the estimate's way, the copy not asked again.
TEST_F(RunUpTest, ASeekFoundInTheCopyIsTakenAsItLands) {
  static std::vector<int64_t> asked;
  static int64_t answer;
  constexpr int64_t Aim = 800000 - 400;
  for (const int64_t found : {798646, -1}) {
    SCOPED_TRACE(found);
    SetUp();
    asked.clear();
    answer = found;
    PlanRunUps(1000, true, {0, 1000000, true}, [](int64_t ms) {
      asked.push_back(ms);
      return answer;
    });
    PictureClockLead(600);
    fakevlc::calls.clear();
    RunKeyCommand(vk::Digit0 + 3);
    PlayerReports(found >= 0 ? Aim - 2600 : Aim + 9400);  // either would be asked again by estimate
    HoldPointDue();
    EXPECT_EQ(asked, std::vector<int64_t>{800000 - 300});
    EXPECT_EQ(Seeks(), (found >= 0 ? std::vector<int64_t>{found} : std::vector<int64_t>{Aim, Aim - 9400}));
    EXPECT_TRUE(RunningUp());
  }
}

// While it runs up, the timeline says and does nothing of the run-up's own
// times: no hold, no finale gate, no waiting note; Enter goes by the target.
TEST_F(RunUpTest, TheTimelineIsQuietDuringARunUp) {
  const int64_t gate = ResolvePosition(programme::HoldPoints[programme::FinaleGate]);
  for (const int64_t point : {Hold, gate}) {
    SCOPED_TRACE(point);
    // Where Enter at just past the point goes, in a copy that jumps straight.
    SetUp();
    fakevlc::script.time = point + 500;
    RunKeyCommand(vk::Return);
    const std::vector<int64_t> straight = Seeks();
    const std::size_t straightPauses = fakevlc::CallsNamed("set_pause").size();

    SetUp();
    Copy(1500, 0);
    Playback.Verdict = programme::InTime;
    fakevlc::script.time = point - 100000;
    Playback.LastTime = PictureTime();
    Playback.LastSeeks = PictureSeeks();
    JumpTo(point + 500);  // the run-up plays across the point
    PlayerReports(point - 900);
    for (int i = 0; i < 8; ++i) {
      After(150);
      fakevlc::script.time += 150;
      WatchHoldPoints();
    }
    EXPECT_LT(PictureUnderCover(), point + 500);
    EXPECT_GT(PictureUnderCover(), point);
    EXPECT_TRUE(fakevlc::CallsNamed("set_pause").empty()) << "no hold on the run-up's times";
    EXPECT_TRUE(fakevlc::CallsNamed("marquee_string").empty()) << "no note";
    EXPECT_EQ(Seeks(), std::vector<int64_t>{point + 500 - 1500}) << "no jump to the finale";
    EXPECT_EQ(PictureTime(), point + 500);
    fakevlc::calls.clear();
    RunKeyCommand(vk::Return);
    // Enter does what it does at the target: a jump to the exit (running
    // up), or a decision (pausing once on the target), or nothing.
    EXPECT_TRUE(fakevlc::CallsNamed("set_pause").empty());
    EXPECT_EQ(RunUpPausesOnTarget(), straightPauses > 0);
    if (!straight.empty()) {
      EXPECT_EQ(Seeks(), std::vector<int64_t>{straight[0] - 1500}) << "Enter judged on the target";
    } else {
      EXPECT_TRUE(Seeks().empty());
    }
  }
}

// A key during a run-up: another jump replaces it under the same cover,
// its seek sent once the run-up's has landed (a digit key held down sends
// nothing more); a pause goes on out of sight and pauses on the target,
// and a second one takes it back; Escape ends the programme, with nothing
// to give back: the track off goes with the program. What a jump says
// waits for the cover to go, and a later jump drops what the one it
// replaced would have said.
TEST_F(RunUpTest, AKeyDuringARunUpReplacesOrEndsIt) {
  constexpr int64_t Stage7 = 2834084, ExitSegment3 = 3783825;
  const struct {
    const char* name;
    std::vector<uint16_t> keys;
    std::vector<int64_t> seeks;  // until the cover goes, each seek landing where it was sent
    std::vector<int64_t> tracks;
    Names said;  // once the cover has gone
    bool pausesOnTarget = false;
  } cases[] = {
      {"key 3 held down", {vk::Digit0 + 3, vk::Digit0 + 3, vk::Digit0 + 3}, {Stage3 - 1500}, {-1}, {"Stage 3"}},
      {"3, then 7", {vk::Digit0 + 3, vk::Digit0 + 7}, {Stage3 - 1500, Stage7 - 1500}, {-1}, {"Stage 7"}},
      {"3, then Enter", {vk::Digit0 + 3, vk::Return}, {Stage3 - 1500, ExitSegment3 - 1500}, {-1}, {}},
      {"3, then Space", {vk::Digit0 + 3, vk::Space}, {Stage3 - 1500}, {-1}, {"Stage 3"}, true},
      {"3, Space, 7", {vk::Digit0 + 3, vk::Space, vk::Digit0 + 7}, {Stage3 - 1500, Stage7 - 1500}, {-1}, {"Stage 7"}, true},
      {"3, then Space twice", {vk::Digit0 + 3, vk::Space, vk::Space}, {Stage3 - 1500}, {-1}, {"Stage 3"}},
      {"3, then Escape", {vk::Digit0 + 3, vk::Escape}, {Stage3 - 1500}, {-1}, {}},
      {"3, then Home", {vk::Digit0 + 3, vk::Home}, {Stage3 - 1500, 0}, {-1, 1}, {"0:00:00 / 1:12:36"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Copy(1500, 0);
    fakevlc::calls.clear();
    for (uint16_t key : c.keys) RunKeyCommand(key);
    EXPECT_EQ(Seeks(), std::vector<int64_t>{Stage3 - 1500}) << "one seek at a time";
    EXPECT_EQ(Seen("cover"), 1);
    EXPECT_EQ(Seen("uncover"), 0);
    EXPECT_EQ(Tracks(), c.tracks);
    if (Playback.Playing == 0) {
      EXPECT_EQ(Journal.back(), "terminate") << "nothing more after the end";
    } else {
      EXPECT_TRUE(fakevlc::CallsNamed("marquee_string").empty()) << "said under the cover";
      EXPECT_TRUE(fakevlc::CallsNamed("pause").empty() && fakevlc::CallsNamed("set_pause").empty())
          << "paused before the target";
      // Each seek lands a step past where it was sent, and the picture
      // plays on to the target.
      for (int landings = 0; landings < 2 && RunningUp(); ++landings) {
        PlayerReports(PictureLastSeek() + 100);
        HoldPointDue();
      }
      if (RunningUp()) PlayerReports(Playback.RunUpTarget);
      HoldPointDue();
      ASSERT_FALSE(RunningUp());
      EXPECT_EQ(Seen("uncover"), 1);
      const auto pauses = fakevlc::CallsNamed("set_pause");
      EXPECT_EQ(pauses.size() == 1 && pauses[0].arg == 1, c.pausesOnTarget);
    }
    EXPECT_EQ(Seeks(), c.seeks);
    Names said;
    for (const fakevlc::Call& call : fakevlc::CallsNamed("marquee_string")) said.push_back(call.text);
    EXPECT_EQ(said, c.said);
  }
}

// A run-up that is to pause on its target and has not reached it by its
// bound goes straight to the target, still covered, and pauses once there;
// past a second bound it shows whatever it has.
TEST_F(RunUpTest, APausingRunUpPastItsBoundGoesStraightUnderTheCover) {
  for (const bool lands : {true, false}) {
    SCOPED_TRACE(lands ? "lands" : "never lands");
    SetUp();
    Copy(1500, 0);
    RunKeyCommand(vk::Space);
    fakevlc::Fire(libvlc_MediaPlayerPaused);
    RunKeyCommand(vk::Digit0 + 3);
    fakevlc::calls.clear();
    After(4000);
    HoldPointDue();
    EXPECT_EQ(Seeks(), std::vector<int64_t>{Stage3}) << "straight to the target";
    EXPECT_TRUE(RunningUp()) << "still covered";
    EXPECT_TRUE(fakevlc::CallsNamed("set_pause").empty());
    if (lands) {
      After(300);
      PlayerReports(Stage3 + 250);
    } else {
      After(4000);
    }
    HoldPointDue();
    EXPECT_FALSE(RunningUp());
    EXPECT_EQ(Seeks(), std::vector<int64_t>{Stage3}) << "no seek of its own past the second bound";
    const auto pauses = fakevlc::CallsNamed("set_pause");
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].arg, 1);
  }
}

// In a copy whose jumps land on their target, jumps are plain while
// libVLC does each seek at once. Once it has reported from before a seek
// well after it was asked (it does a seek only when done with the one
// before), a jump made before the last one has landed goes covered to its
// own target: libVLC would show the earlier one's picture first. Later keys
// wait for that landing, and only the last key's target is sent. Reports
// from about the earlier landing leave the cover on; its own landing takes
// it off, on the target's frame. Once that has landed a jump is plain again.
TEST_F(RunUpTest, AJumpBeforeTheLastHasLandedIsCoveredWhereLibVlcSeeksInTurn) {
  constexpr int64_t Stage3 = 800551, Stage4 = 1062187, Stage5 = 1538789, Up = Stage4 + 60000;
  Copy(0, 0);
  RunKeyCommand(vk::Digit0 + 3);
  RunKeyCommand(vk::Digit0 + 4);
  EXPECT_FALSE(RunningUp()) << "libVLC has shown no seek done in turn";
  After(400);
  PlayerReports(Stage3 + 100);  // 3 done only well after 4 was asked for
  ASSERT_TRUE(PictureSeeksInTurn());
  PlayerReports(Stage4 + 250);
  fakevlc::calls.clear();
  RunKeyCommand(vk::Digit0 + 5);
  EXPECT_FALSE(RunningUp()) << "the first jump after a landing is plain";
  RunKeyCommand(vk::Digit0 + 4);
  RunKeyCommand(vk::Up);
  ASSERT_TRUE(RunningUp());
  EXPECT_EQ(Seeks(), std::vector<int64_t>{Stage5}) << "the later keys wait for its landing";
  PlayerReports(Stage5 - 10);  // where libVLC for Windows says 5 landed
  HoldPointDue();
  EXPECT_EQ(Seeks(), (std::vector<int64_t>{Stage5, Up})) << "the last key's target alone";
  PlayerReports(Stage5 + 240);  // 5 playing on, reported late
  HoldPointDue();
  EXPECT_TRUE(RunningUp()) << "uncovered on the earlier jump's picture";
  PlayerReports(Up - 10);
  HoldPointDue();
  EXPECT_TRUE(RunningUp()) << "uncovered before the target's frame";
  After(10);
  HoldPointDue();
  EXPECT_FALSE(RunningUp());
  EXPECT_EQ(Seen("cover"), 1);
  EXPECT_EQ(Seen("uncover"), 1);
  RunKeyCommand(vk::Digit0 + 5);
  EXPECT_FALSE(RunningUp()) << "a jump once the last has landed";
}

// Home during a run-up to just before a hold point: the hold timer is
// armed from where Home went, not from the target left behind.
TEST_F(RunUpTest, HomeDuringARunUpArmsNothingFromTheOldTarget) {
  Copy(1500, 0);
  PlayerReports(Hold - 10500);
  LastSeekLanded();
  RunKeyCommand(vk::Right);  // runs up to 500 ms before the hold
  ASSERT_TRUE(RunningUp());
  RunKeyCommand(vk::Home);
  EXPECT_EQ(Playback.HoldArmed, 0);
  EXPECT_EQ(PictureTime(), 0);
  // Covered until Home's own seek lands: libVLC may still show the run-up.
  ASSERT_TRUE(RunningUp());
  PlayerReports(Hold - 2000 + 100);  // the run-up's seek lands; Home's goes
  HoldPointDue();
  EXPECT_EQ(Playback.HoldArmed, 0);
  PlayerReports(250);
  HoldPointDue();
  EXPECT_FALSE(RunningUp());
  EXPECT_EQ(Playback.HoldArmed, 0);
}

}  // namespace
