#include "hold_point_watcher.h"

#include <functional>

#include "keyboard_commands.h"
#include "picture_clock.h"
#include "programme.h"
#include "test_support.h"
#include "unreadable_copy.h"
#include "virtual_keys.h"

namespace {

using Names = std::vector<std::string>;

class WatcherTest : public FreshState {
 protected:
  void SetUp() override {
    FreshState::SetUp();
    Programme();
  }
  // One tick from LastTime = last with the player at now, the program
  // having sought there in between (the crossing rule's case) or not.
  void Tick(int64_t last, int64_t now, bool sought = true) {
    Playback.LastTime = last;
    Playback.LastSeeks = PictureSeeks();
    fakevlc::script.time = now;
    if (sought) PictureSeeked(now);
    fakevlc::calls.clear();
    WatchHoldPoints();
  }
  Names Actions() {  // the calls beyond the samples every tick makes; a pause with its argument
    Names names;
    for (const fakevlc::Call& c : fakevlc::calls) {
      if (c.name == "get_state" || c.name == "get_time" || c.name == "get_rate") continue;
      names.push_back(c.name == "set_pause" ? "set_pause " + std::to_string(c.arg) : c.name);
    }
    return names;
  }
};

constexpr int64_t Hold = 2828036;  // the hold before stage 7

TEST_F(WatcherTest, CrossingRuleAtItsBoundaries) {
  struct Case {
    int64_t last, now;
    bool pauses;
  } cases[] = {
      {Hold - 336, Hold + 64, true},
      {Hold, Hold + 364, false},            // already at the hold point
      {Hold - 500, Hold + 500, true},        // now - hold = 500
      {Hold - 500, Hold + 501, false},       // neither sample close enough
      {Hold - 499, Hold + 60000, true},      // long jump from close below
      {Hold - 100000, Hold, true},           // lands exactly on it
      {Hold - 100000, Hold + 500, true},
      {Hold - 100000, Hold + 501, false},    // a seek over it
      {Hold - 1, Hold - 1, false},           // paused just before
      {Hold + 400, Hold - 100000, false},    // backwards never crosses
      {-1, -1, false},                       // no media
  };
  for (const Case& c : cases) {
    Tick(c.last, c.now);
    EXPECT_EQ(Actions(), c.pauses ? Names{"set_pause 1"} : Names{}) << c.last - Hold << " " << c.now - Hold;
    EXPECT_EQ(Playback.LastTime, c.now);
  }
}

TEST_F(WatcherTest, EveryHoldPointAfterTheGatePausesOnce) {
  for (std::size_t i = 1; i < programme::HoldPoints.size(); ++i) {
    const int64_t hold = programme::HoldPoints[i];
    Tick(hold - 200, hold + 200);
    EXPECT_EQ(Actions(), Names{"set_pause 1"}) << hold;
    Tick(hold + 200, hold + 200);  // paused there: no second pause
    EXPECT_EQ(Actions(), Names{}) << hold;
  }
}

TEST_F(WatcherTest, FinaleGateDependsOnTheVerdict) {
  const int64_t gate = programme::HoldPoints[programme::FinaleGate];
  struct Case {
    int32_t verdict;
    Names actions;
    int32_t after;
  } cases[] = {
      {programme::InTime, {"set_time"}, programme::FinaleTaken},
      {programme::Undecided, {"set_pause 1"}, programme::Undecided},
      {programme::Early, {"set_pause 1"}, programme::Early},
      {programme::FinaleTaken, {"set_pause 1"}, programme::FinaleTaken},
  };
  for (const Case& c : cases) {
    Playback.Verdict = c.verdict;
    Tick(gate - 300, gate + 100);
    EXPECT_EQ(Actions(), c.actions) << c.verdict;
    EXPECT_EQ(Playback.Verdict, c.after);
    if (c.verdict == programme::InTime) {
      EXPECT_EQ(fakevlc::CallsNamed("set_time")[0].arg, programme::FinaleStart);
      // The jump lands well past hold point 8: the next tick does not pause.
      Tick(gate + 100, programme::FinaleStart + 400);
      EXPECT_EQ(Actions(), Names{});
    }
  }
}

TEST_F(WatcherTest, FirstCrossedHoldPointInTableOrderWins) {
  // With this offset the gate and the hold before stage 7 both resolve to 0,
  // so one tick crosses both; only the gate acts.
  Programme(-3606148);
  Playback.Verdict = programme::InTime;
  Tick(-1, 0);
  EXPECT_EQ(Actions(), Names{"set_time"});
  EXPECT_EQ(fakevlc::CallsNamed("set_time")[0].arg, programme::FinaleStart - 3606148);
}

// Played to its end, or stopped: the program ends, status 0. Ended or in
// error well before the copy's end: the copy could not be read any more.
TEST_F(WatcherTest, EndOfPlaybackEndsTheProgram) {
  constexpr int64_t Length = 4356000;
  const struct {
    libvlc_state_t state;
    int64_t last;  // the picture's time at the tick before
    bool unreadable;
  } cases[] = {
      {libvlc_Ended, Length - 1000, false},      {libvlc_Error, Length - 1000, false},
      {libvlc_Ended, Length - EarlyEndMs, false}, {libvlc_Ended, Length - EarlyEndMs - 1, true},
      {libvlc_Error, 1234, true},                 {libvlc_Ended, 1234, true},
      {libvlc_Stopped, 1234, false},  // the viewer's own stop
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " after " + std::to_string(c.last));
    FreshState::SetUp();
    Programme();
    std::snprintf(Playback.VideoPath, sizeof Playback.VideoPath, "/media/stick/Tessovar.mp4");
    recshell::setup.unreadableBecause = "Input/output error";
    fakevlc::script.state = c.state;
    Tick(c.last, 5000);
    // The copy's own end stops the player before the process ends, as Escape does.
    EXPECT_EQ(fakevlc::CallNames(), c.unreadable ? Names{"get_state"} : (Names{"get_state", "stop"}));
    if (c.unreadable) {
      const int percent = static_cast<int>(static_cast<double>(c.last) / Length * 100);
      EXPECT_EQ(recshell::events,
                (Names{"hide", "give back", "why unreadable /media/stick/Tessovar.mp4 " + std::to_string(percent) + "%",
                       "message Tessovar|The video can no longer be read:\n/media/stick/Tessovar.mp4\n"
                       "Input/output error",
                       "terminate"}));
      EXPECT_EQ(Playback.ExitStatus, 1);
    } else {
      EXPECT_EQ(recshell::events, (Names{"hide", "give back", "terminate"}));
      EXPECT_EQ(Playback.ExitStatus, 0);
    }
    EXPECT_EQ(Playback.Playing, 0);
    EXPECT_EQ(Playback.LastTime, c.last);
    Tick(c.last, 5000);
    EXPECT_TRUE(fakevlc::calls.empty()) << "the tick is inert once playback ended";
  }
  for (libvlc_state_t state : {libvlc_NothingSpecial, libvlc_Opening, libvlc_Buffering,
                               libvlc_Playing, libvlc_Paused}) {
    Programme();
    fakevlc::script.state = state;
    recshell::events.clear();
    Tick(0, 400);
    EXPECT_TRUE(recshell::events.empty()) << state;
    EXPECT_EQ(Playback.Playing, 1);
  }
}

// libVLC can reach the end before the next tick reads the picture: after a
// seek that lands just before it (one Right press, or a key-repeat burst),
// or in a copy whose time runs ahead of the picture by its container's
// lead. That is still the copy's own end; an end well before it, by the
// picture and by the last seek, is not.
TEST_F(WatcherTest, AnEndBeforeTheNextTickIsJudgedByTheLastSeekAndTheLead) {
  constexpr int64_t Length = 4356000;
  const struct Case {
    const char* name;
    int64_t picture;  // at the last tick
    int64_t leadMs;
    std::function<void()> keys;  // between that tick and the end
    bool unreadable;
  } cases[] = {
      {"Right 10.3 s before the end", Length - 10300, 0, [] { RunKeyCommand(vk::Right); }, false},
      {"Right held down from 30.3 s before the end", Length - 30300, 0,
       [] {
         for (int i = 0; i < 6; ++i) RunKeyCommand(vk::Right);  // the last three are refused
       },
       false},
      {"a TS copy with a lead of 4.9 s, played to its end", Length - 4900 - 400, 4900, [] {}, false},
      {"that copy ending 5.4 s before the end", Length - 4900 - 5400, 4900, [] {}, true},
      {"Right 16 s before the end, landing 6 s before it", Length - 16000, 0, [] { RunKeyCommand(vk::Right); },
       true},
      {"a stage key mid-programme, then an end", 2000000, 0, [] { RunKeyCommand(vk::Digit0 + 3); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::SetUp();
    Programme();
    PictureClockLead(c.leadMs);
    Tick(c.picture - 400, c.picture);
    c.keys();
    fakevlc::script.state = libvlc_Ended;
    WatchHoldPoints();
    EXPECT_EQ(Playback.ExitStatus, c.unreadable ? 1 : 0);
    const bool boxed = std::any_of(recshell::events.begin(), recshell::events.end(),
                                   [](const std::string& e) { return e.starts_with("message "); });
    EXPECT_EQ(boxed, c.unreadable);
    EXPECT_EQ(recshell::events.back(), "terminate");
  }
}

TEST_F(WatcherTest, InertWhileNotPlayingOrAlreadyTicking) {
  Playback.Playing = 0;
  Tick(Hold - 100, Hold + 100);
  EXPECT_TRUE(fakevlc::calls.empty());
  EXPECT_EQ(Playback.TickBusy, 0);

  Playback.Playing = 1;
  Playback.TickBusy = 1;
  Tick(Hold - 100, Hold + 100);
  EXPECT_TRUE(fakevlc::calls.empty());
  EXPECT_EQ(Playback.TickBusy, 1) << "a re-entered tick leaves the flag to its owner";
  EXPECT_EQ(Playback.LastTime, Hold - 100);
}

}  // namespace

// A stall: the GUI thread held up (a desktop service that never answers, a
// loaded machine) while ordinary playback went on, so that the readings lie
// further apart than the crossing rule allows. Every hold point passed is
// honoured, on its own frame; after a seek of the program's own the
// crossing rule decides as before.
TEST_F(WatcherTest, AHoldPointPassedDuringAStallStillHoldsOnItsFrame) {
  constexpr int64_t Gate = 3606148, Exit1End = 3696989, Exit2Start = 3698156, Exit2End = 3780113;
  struct Case {
    const char* what;
    int64_t last, now;
    bool sought;
    int32_t verdict;
    Names acts;
    int64_t lastAfter;
  } cases[] = {
      {"2.5 s stall across a hold", Hold - 1200, Hold + 1300, false, programme::Undecided,
       {"set_pause 1", "set_time 2828036"}, Hold},
      {"the same after a seek", Hold - 1200, Hold + 1300, true, programme::Undecided, {}, Hold + 1300},
      {"a stall into where exit segment 2 begins", Exit1End - 900, Exit2Start + 100, false,
       programme::Undecided, {"set_pause 1", "set_time 3696989"}, Exit1End},
      {"across the gate, in time", Gate - 1000, Gate + 1500, false, programme::InTime,
       {"set_time 4257883"}, Gate + 1500},
      {"across the gate, undecided", Gate - 1000, Gate + 1500, false, programme::Undecided,
       {"set_pause 1", "set_time 3606148"}, Gate},
      {"across the gate, early", Gate - 1000, Gate + 1500, false, programme::Early,
       {"set_pause 1", "set_time 3606148"}, Gate},
      {"across the gate, finale taken", Gate - 1000, Gate + 1500, false, programme::FinaleTaken,
       {"set_pause 1", "set_time 3606148"}, Gate},
      {"a stall across two hold points: the earlier holds", Exit1End - 1000, Exit2End + 1000, false,
       programme::Undecided, {"set_pause 1", "set_time 3696989"}, Exit1End},
      {"a short stall: the crossing rule's pause", Hold - 300, Hold + 300, false, programme::Undecided,
       {"set_pause 1"}, Hold + 300},
      {"nothing passed", Hold + 10, Hold + 5000, false, programme::Undecided, {}, Hold + 5000},
  };
  auto acts = [this] {
    Names named;
    for (const std::string& name : Actions()) {
      named.push_back(name == "set_time" ? "set_time " + std::to_string(fakevlc::CallsNamed("set_time").at(0).arg)
                                         : name);
    }
    return named;
  };
  for (const Case& c : cases) {
    SetUp();
    Playback.Verdict = c.verdict;
    Tick(c.last, c.now, c.sought);
    EXPECT_EQ(acts(), c.acts) << c.what;
    EXPECT_EQ(Playback.LastTime, c.lastAfter) << c.what;
    // The next reading acts on nothing more: the picture stands on the frame.
    fakevlc::calls.clear();
    WatchHoldPoints();
    EXPECT_EQ(Actions(), Names{}) << c.what << ", next tick";
  }
}

// Each tick records the seeks made before its reading: after a seek of the
// program's own and ordinary readings, a stall across a hold point is a
// stall like any other, honoured on the hold point's frame.
TEST_F(WatcherTest, AStallAfterASeekAndOrdinaryPlaybackStillHolds) {
  constexpr int64_t Start = Hold - 5000;
  fakevlc::script.time = Start;
  PictureSeeked(Start);  // a stage key, say
  WatchHoldPoints();
  for (int64_t t = Start + 400; t <= Hold - 1200; t += 400) {
    fakevlc::script.time = t;
    WatchHoldPoints();
  }
  fakevlc::script.time = Hold + 1300;
  fakevlc::calls.clear();
  WatchHoldPoints();
  EXPECT_EQ(Actions(), (Names{"set_pause 1", "set_time"}));
  ASSERT_EQ(fakevlc::CallsNamed("set_time").size(), 1u);
  EXPECT_EQ(fakevlc::CallsNamed("set_time").at(0).arg, Hold) << "back on the hold point's frame";
}
