// Hold points acted on at the moment their frame is due, between ticks.
#include <tuple>

#include "hold_point_watcher.h"
#include "keyboard_commands.h"
#include "programme.h"
#include "test_support.h"
#include "virtual_keys.h"

namespace {

using Names = std::vector<std::string>;

constexpr int64_t Hold = 2828036;  // the hold before stage 7
constexpr int64_t Gate = 3606148;
constexpr int64_t EndOfExit1 = 3696989, ExitSegment2 = 3698156;

class HoldSchedulingTest : public FreshState {
 protected:
  void SetUp() override {
    FreshState::SetUp();
    Programme();
  }
  static void After(int64_t ms) { fakevlc::script.clockUs += ms * 1000; }
  // A tick with the player reporting time (a fresh step), as in ordinary playback.
  void TickAt(int64_t time) {
    PlayerReports(time);
    Reset();
    WatchHoldPoints();
  }
  static void Reset() {
    fakevlc::calls.clear();
    recshell::events.clear();
  }
  static Names Acts() {  // what was done to the player, without the readings
    Names names;
    for (const fakevlc::Call& c : fakevlc::calls) {
      if (c.name == "set_pause" || c.name == "set_time") names.push_back(c.name + " " + std::to_string(c.arg));
      if (c.name == "pause") names.push_back("pause");
    }
    return names;
  }
};

TEST_F(HoldSchedulingTest, ArmsForTheFramesMomentAndPausesThereOnce) {
  // Sent 10 ms before the frame is due: the video output has the next
  // picture ready ahead.
  Playback.LastTime = Hold - 700;
  TickAt(Hold - 300);
  EXPECT_EQ(recshell::events, Names{"hold timer 290"});
  EXPECT_TRUE(Acts().empty());

  After(290);
  Reset();
  HoldPointDue();
  EXPECT_EQ(Acts(), Names{"set_pause 1"}) << "an explicit pause, never the toggle";
  EXPECT_EQ(Playback.LastTime, Hold);
  EXPECT_EQ(PictureTime(), Hold) << "the picture holds the hold point's frame";

  // The player pauses there; the tick after it leaves the crossing alone.
  After(5);
  fakevlc::Fire(libvlc_MediaPlayerPaused);
  Reset();
  WatchHoldPoints();
  EXPECT_EQ(Playback.LastTime, Hold);
  EXPECT_TRUE(Acts().empty());
  EXPECT_TRUE(recshell::events.empty()) << "nothing armed while paused";
  // Going on: nothing is re-armed for the hold point already passed.
  RunKeyCommand(vk::Space);
  EXPECT_EQ(Acts(), Names{"set_pause 0"});
  EXPECT_TRUE(recshell::events.empty());
}

TEST_F(HoldSchedulingTest, ArmsOnlyWithinTheLookahead) {
  struct Case {
    int64_t at;
    Names events;
  } cases[] = {
      {Hold - 1001, {}}, {Hold - 1000, {"hold timer 990"}}, {Hold - 11, {"hold timer 1"}},
      {Hold - 1, {"hold timer 0"}},  // due already
      {Hold, {}},  // on it: the crossing rule's business
  };
  for (const Case& c : cases) {
    Playback.HoldArmed = 0;
    Playback.LastTime = c.at - 400;
    TickAt(c.at);
    EXPECT_EQ(recshell::events, c.events) << c.at - Hold;
  }
}

TEST_F(HoldSchedulingTest, FiredEarlyItWaitsForTheFrame) {
  Playback.LastTime = Hold - 700;
  TickAt(Hold - 300);
  After(280);
  Reset();
  HoldPointDue();
  EXPECT_TRUE(Acts().empty());
  EXPECT_EQ(recshell::events, Names{"hold timer 10"});
  After(10);
  HoldPointDue();
  EXPECT_EQ(Acts(), Names{"set_pause 1"});
}

TEST_F(HoldSchedulingTest, APauseOrASeekByTheViewerDisarmsIt) {
  for (uint16_t key : {vk::Space, vk::Right, uint16_t{vk::Digit0 + 3}, vk::Home}) {
    FreshState::SetUp();
    Programme();
    Playback.LastTime = Hold - 700;
    TickAt(Hold - 300);
    ASSERT_EQ(Playback.HoldArmed, 2) << key;
    Reset();
    RunKeyCommand(key);
    EXPECT_EQ(recshell::events, Names{"hold timer off"}) << key;
    After(300);
    fakevlc::calls.clear();
    HoldPointDue();  // a timeout already on its way does nothing
    EXPECT_TRUE(Acts().empty()) << key;
  }
}

// A jump from just before a hold point over it leaves the hold point to
// the timeline it went over: no pause, on the next tick or later. The
// finale gate still opens the finale for a decision made in time.
TEST_F(HoldSchedulingTest, AJumpFromJustBeforeAHoldPointOverItDoesNotPause) {
  for (const auto& [hold, verdict, acts] :
       {std::tuple{Hold, programme::Undecided, Names{}}, {Gate, programme::Undecided, Names{}},
        {Gate, programme::InTime, Names{"set_time 4257883"}}}) {
    FreshState::SetUp();
    Programme();
    Playback.Verdict = verdict;
    Playback.LastTime = hold - 700;
    TickAt(hold - 300);
    RunKeyCommand(vk::Right);  // 10 s on, over the hold point
    Reset();
    WatchHoldPoints();
    EXPECT_EQ(Acts(), acts) << hold << " " << verdict;
    LastSeekLanded();
    After(400);
    Reset();
    WatchHoldPoints();
    if (acts.empty()) {
      EXPECT_TRUE(Acts().empty()) << hold << ", the tick after";
    }
  }
}

TEST_F(HoldSchedulingTest, GoingOnAgainRearms) {
  Playback.LastTime = Hold - 1000;
  TickAt(Hold - 600);
  RunKeyCommand(vk::Space);  // the viewer pauses 600 ms before the hold point
  EXPECT_EQ(Playback.HoldArmed, 0);
  fakevlc::Fire(libvlc_MediaPlayerPaused);
  After(5000);
  Reset();
  RunKeyCommand(vk::Space);  // and goes on
  EXPECT_EQ(Acts(), Names{"set_pause 0"});
  EXPECT_EQ(recshell::events, Names{"hold timer 590"});
}

TEST_F(HoldSchedulingTest, TheGateUnderEachVerdict) {
  struct Case {
    int32_t verdict;
    Names acts;
    int32_t after;
  } cases[] = {
      {programme::InTime, {"set_time 4257883"}, programme::FinaleTaken},
      {programme::Undecided, {"set_pause 1"}, programme::Undecided},
      {programme::Early, {"set_pause 1"}, programme::Early},
      {programme::FinaleTaken, {"set_pause 1"}, programme::FinaleTaken},
  };
  for (const Case& c : cases) {
    FreshState::SetUp();
    Programme();
    Playback.Verdict = c.verdict;
    Playback.LastTime = Gate - 500;
    TickAt(Gate - 100);
    After(100);
    Reset();
    HoldPointDue();
    EXPECT_EQ(Acts(), c.acts) << c.verdict;
    EXPECT_EQ(Playback.Verdict, c.after);
    // The tick after it acts on nothing: neither the gate nor hold point 8,
    // 2294 ms before the finale.
    Reset();
    WatchHoldPoints();
    EXPECT_TRUE(Acts().empty()) << c.verdict;
    EXPECT_TRUE(recshell::events.empty()) << c.verdict;
  }
}

TEST_F(HoldSchedulingTest, ExitSegment2StartsClearOfTheHoldBeforeIt) {
  // Paused at the end of exit segment 1; then Enter in stage 2 lands 1167 ms
  // after that hold point: neither the tick nor the timer acts on it.
  Playback.LastTime = EndOfExit1 - 400;
  TickAt(EndOfExit1 - 50);
  After(50);
  HoldPointDue();
  fakevlc::Fire(libvlc_MediaPlayerPaused);
  RunKeyCommand(vk::Space);  // on again, and then in stage 2
  fakevlc::Fire(libvlc_MediaPlayerPlaying);
  fakevlc::script.time = 500000;
  RunKeyCommand(vk::Return);
  ASSERT_EQ(fakevlc::CallsNamed("set_time").back().arg, ExitSegment2);
  for (int tick = 0; tick < 3; ++tick) {
    After(400);
    Reset();
    WatchHoldPoints();
    EXPECT_TRUE(Acts().empty());
    EXPECT_TRUE(recshell::events.empty());
  }
}

TEST_F(HoldSchedulingTest, EnterIsJudgedByThePictureNotTheStep) {
  // The player last reported a time before the window's bound; the picture
  // has since moved past it.
  struct Case {
    int64_t reported, since;
    int32_t verdict;
  } cases[] = {
      {3517309 - 200, 150, programme::Early},   // 50 ms before window 8 opens
      {3517309 - 200, 291, programme::InTime},  // 91 ms into it
      {3532751 - 100, 99, programme::InTime},   // 1 ms before it closes
      {3532751 - 100, 249, programme::Undecided},  // closed 149 ms ago: nothing
  };
  for (const Case& c : cases) {
    FreshState::SetUp();
    Programme();
    Playback.Verdict = programme::Undecided;
    fakevlc::script.time = c.reported;
    fakevlc::Fire(libvlc_MediaPlayerTimeChanged, c.reported);
    After(c.since);
    RunKeyCommand(vk::Return);
    EXPECT_EQ(Playback.Verdict, c.verdict) << c.reported << " + " << c.since;
  }
  // An exit window's bound likewise: 112 ms past window 2's end is window 3.
  fakevlc::calls.clear();
  fakevlc::script.time = 798088 - 100;
  fakevlc::Fire(libvlc_MediaPlayerTimeChanged, 798088 - 100);
  After(212);
  RunKeyCommand(vk::Return);
  EXPECT_EQ(fakevlc::CallsNamed("set_time").back().arg, 3783825);
}

}  // namespace
