// Storage that fails under the programme: a picture that stands is said on
// the picture, an end well before the copy's end is named as a copy that can
// no longer be read, and libVLC's stop and release, which a read that never
// returns can hold for ever, are waited for within one bound.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "bounded_call.h"

#include "hold_point_watcher.h"
#include "keyboard_commands.h"
#include "picture_clock.h"
#include "ps_head.h"
#include "ts_head.h"
#include "copy_keyframes.h"
#include "ps_seek_point.h"
#include "teardown.h"
#include "teardown_bound.h"
#include "test_support.h"
#include "unreadable_copy.h"
#include "virtual_keys.h"
#include "waiting_note.h"

namespace {

using Names = std::vector<std::string>;

class StorageFaultsTest : public FreshState {
 protected:
  void SetUp() override {
    FreshState::SetUp();
    Programme();
  }
  // A tick after ms of libVLC's clock, the player's time where it was.
  Names TickAfter(int ms) {
    fakevlc::script.clockUs += int64_t{ms} * 1000;
    fakevlc::calls.clear();
    WatchHoldPoints();
    Names shown;
    for (const fakevlc::Call& c : fakevlc::CallsNamed("marquee_string")) shown.push_back(c.text);
    return shown;
  }
};

TEST_F(StorageFaultsTest, APictureThatStandsWhilePlayingIsSaidUntilItMoves) {
  fakevlc::script.time = 2000000;
  PictureTime();
  EXPECT_EQ(TickAfter(1400), Names{}) << "a picture may stand a moment between libVLC's steps";
  EXPECT_EQ(TickAfter(200), Names{WaitingNote});
  EXPECT_EQ(TickAfter(400), Names{WaitingNote}) << "renewed while it stands";
  fakevlc::script.time = 2000250;
  fakevlc::Fire(libvlc_MediaPlayerTimeChanged, 2000250);
  EXPECT_EQ(TickAfter(100), Names{""}) << "gone as the picture moves";
  EXPECT_EQ(TickAfter(400), Names{});
}

// The time libVLC reports again and again, unchanged, is no movement.
TEST_F(StorageFaultsTest, TheSameTimeReportedAgainIsStillStanding) {
  fakevlc::script.time = 2000000;
  PictureTime();
  for (int i = 0; i < 4; ++i) {
    fakevlc::script.clockUs += 400000;
    fakevlc::Fire(libvlc_MediaPlayerTimeChanged, 2000000);
  }
  EXPECT_EQ(TickAfter(0), Names{WaitingNote});
}

TEST_F(StorageFaultsTest, APauseAHoldOrTheFinaleGateNeverShowIt) {
  fakevlc::script.time = 2000000;
  PictureTime();
  fakevlc::Fire(libvlc_MediaPlayerPaused);  // Space, or the decision's pause at the gate
  EXPECT_EQ(TickAfter(5000), Names{});
  fakevlc::Fire(libvlc_MediaPlayerPlaying);
  PictureHeld(2828036);  // the hold timer's pause, before libVLC confirms it
  fakevlc::script.state = libvlc_Paused;
  EXPECT_EQ(TickAfter(400), Names{});
  Playback.Playing = 0;  // the programme over
  fakevlc::script.state = libvlc_Playing;
  EXPECT_EQ(TickAfter(5000), Names{});
}

// The stand while the player finds the picture after the program's own
// seek, or after going on, is the player's: the note waits for the landing
// (a new time), or for 5 s without one, before it counts the stand.
TEST_F(StorageFaultsTest, AStandAfterASeekOrGoingOnIsNotTheStorages) {
  const struct Case {
    const char* name;
    std::function<void()> act;  // at 2000000, the picture moving
    int standMs;                // before libVLC reports a new time; -1: never
  } cases[] = {
      {"a TS jump standing 1.6 s", [] { RunKeyCommand(vk::Digit0 + 3); }, 1600},
      {"Enter's jump standing 1.6 s", [] { RunKeyCommand(vk::Return); }, 1600},
      {"going on after a 5 s pause, its event first",
       [] {
         fakevlc::Fire(libvlc_MediaPlayerPaused);
         fakevlc::script.clockUs += 5000000;
         fakevlc::Fire(libvlc_MediaPlayerPlaying);
       },
       400},
      {"going on after a 5 s pause, its state first",
       [] {
         fakevlc::Fire(libvlc_MediaPlayerPaused);
         PictureTime();
         fakevlc::script.clockUs += 5000000;
         fakevlc::script.state = libvlc_Playing;  // its event still on the way
         PictureTime();
       },
       400},
      {"a seek that never lands", [] { RunKeyCommand(vk::Right); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::SetUp();
    Programme();
    fakevlc::script.time = 2000000;
    PictureTime();
    c.act();
    if (c.standMs < 0) {
      EXPECT_EQ(TickAfter(4900), Names{}) << "still the player's, 4.9 s on";
      EXPECT_EQ(TickAfter(200), Names{WaitingNote}) << "5 s on, the storage's";
      continue;
    }
    EXPECT_EQ(TickAfter(c.standMs), Names{});
    fakevlc::script.time += 250;  // the picture comes
    fakevlc::Fire(libvlc_MediaPlayerTimeChanged, fakevlc::script.time);
    EXPECT_EQ(TickAfter(400), Names{});
    // Past the landing the stand counts as ever: storage that stalls now is said.
    EXPECT_EQ(TickAfter(1200), Names{WaitingNote});
  }
}

// The note leaves the corner to a key's text shown since; its own it clears.
TEST_F(StorageFaultsTest, TheNoteClearsOnlyItself) {
  fakevlc::script.time = 2000000;
  PictureTime();
  ASSERT_EQ(TickAfter(1600), Names{WaitingNote});
  RunKeyCommand(vk::Right);  // the viewer seeks during the stall: "0:33:30 / 1:12:36"
  EXPECT_EQ(TickAfter(400), Names{}) << "the position text stays";
  ASSERT_EQ(TickAfter(4800), Names{WaitingNote});
  fakevlc::script.time += 250;
  fakevlc::Fire(libvlc_MediaPlayerTimeChanged, fakevlc::script.time);
  EXPECT_EQ(TickAfter(100), Names{""});
}

TEST_F(StorageFaultsTest, AStopThatNeverReturnsEndsTheProcessWithinTheBound) {
  fakevlc::script.stopNeverReturns = true;
  RunKeyCommand(vk::Escape);
  EXPECT_EQ(Journal, (Names{"hide", "give back", "stop", "exit now 0", "terminate"}));
  EXPECT_EQ(recshell::waitBoundsMs, std::vector<int>{TeardownBoundMs});
  fakevlc::ReleaseHeldCalls();
}

// One bound for stop and release together, counted from the first; the exit
// status is the one the program ends with.
TEST_F(StorageFaultsTest, StopAndReleaseShareOneBound) {
  Playback.VlcInstance = libvlc_new(0, nullptr);
  libvlc_media_t* media = libvlc_media_new_path(Playback.VlcInstance, "/v.mp4");
  Playback.VlcPlayer = libvlc_media_player_new_from_media(media);
  libvlc_media_release(media);
  Playback.ExitStatus = 1;  // the box of a copy that can no longer be read was answered
  EndPlayback();
  fakevlc::script.clockUs += 2400000;  // the stop took 2.4 s
  ReleasePlayer();
  EXPECT_EQ(recshell::waitBoundsMs, (std::vector<int>{TeardownBoundMs, 100, 100}));
  EXPECT_EQ(fakevlc::LiveObjects(), 0);
  EXPECT_EQ(std::count(recshell::events.begin(), recshell::events.end(), "exit now 1"), 0);

  // Past the bound: a call not made by then is not made at all.
  fakevlc::script.clockUs += 200000;
  Programme();
  fakevlc::calls.clear();
  EndPlayback();
  EXPECT_EQ(recshell::waitBoundsMs.size(), 3u);
  EXPECT_TRUE(fakevlc::calls.empty());
  EXPECT_EQ(recshell::events.back(), "exit now 1");
}

// The viewer's key starts the bound, before the window goes: hiding it can
// take 2 s under wine, and the stop gets only what is left.
TEST_F(StorageFaultsTest, TheBoundCountsFromTheKeyNotFromTheHide) {
  recshell::setup.onHide = [] { fakevlc::script.clockUs += 2000000; };
  RunKeyCommand(vk::Escape);
  EXPECT_EQ(recshell::waitBoundsMs, std::vector<int>{TeardownBoundMs - 2000});
}

// The reason is asked for a second at the most: storage that answers later
// leaves the box without it, and the box comes at once.
TEST_F(StorageFaultsTest, AReasonThatComesLateIsNotWaitedFor) {
  std::snprintf(Playback.VideoPath, sizeof Playback.VideoPath, "/mnt/share/Tessovar.mkv");
  recshell::setup.unreadableBecause = "Input/output error";
  recshell::setup.onWhyUnreadable = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); };
  ReportUnreadableCopy(1000000);
  const auto box = std::find_if(recshell::events.begin(), recshell::events.end(),
                                [](const std::string& e) { return e.starts_with("message "); });
  ASSERT_NE(box, recshell::events.end());
  EXPECT_EQ(*box, "message Tessovar|The video can no longer be read:\n/mnt/share/Tessovar.mkv");
  EXPECT_EQ(Playback.ExitStatus, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the late answer comes, to nobody
}

// What a run-up reads in the copy is looked up within 300 ms: where a PS
// jump reads from (else libVLC's estimate) and the keyframe a TS run-up
// starts from (else the fixed run-up). Storage that holds a read back
// longer is not waited for.
TEST_F(StorageFaultsTest, WhatARunUpReadsTheStorageHoldsBackIsNotWaitedFor) {
  std::vector<TsPicture> video;
  for (int64_t t = 0; t < 60000; t += 100) video.push_back({1600 + t, t % 1000 ? TsPicture::None : TsPicture::RandomAccess});
  const struct {
    const char* path;
    std::string copy;
    std::function<void()> plan;
    int64_t (*lookUp)(int64_t ms);
  } cases[] = {
      {"/mnt/share/Tessovar.vob", PsHead(std::vector<PsGroup>(40, {12, 2}), 3000),
       [] { PlanPsSeekPoints(recshell::setup.fileStart); }, PsSeekPointBefore},
      {"/mnt/share/Tessovar.ts", TsVideo(video),
       [] { PlanCopyKeyframes(ContainerKind::TransportStream, recshell::setup.fileStart); }, CopyKeyframeBefore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SetUp();
    std::snprintf(Playback.VideoPath, sizeof Playback.VideoPath, "%s", c.path);
    recshell::setup.fileStart = c.copy;
    c.plan();
    const int64_t at5s = c.lookUp(5000);
    EXPECT_GT(at5s, 0) << "found at once";
    EXPECT_GT(c.lookUp(9000), at5s) << "a later time lies further on in the copy";
    static std::atomic<bool> held;
    held = false;
    recshell::setup.onReadFile = [] {
      if (!held.exchange(true)) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    EXPECT_EQ(c.lookUp(5000), -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the late answer comes, to nobody
  }
}

// An answer in time is given; one too late is dropped, and what its asking
// held is freed once it comes (under AddressSanitizer: no leak, and no
// write into a freed answer).
TEST(BoundedCall, ALateAnswerIsFreedByWhicheverSideEndsLast) {
  const auto held = std::make_shared<int>(0);
  EXPECT_EQ(AnswerWithinBound([held] { return std::string("in time"); }, 1000), "in time");
  std::promise<void> letGo;
  std::shared_future<void> gate = letGo.get_future().share();
  EXPECT_EQ(AnswerWithinBound(
                [held, gate] {
                  gate.wait();
                  return std::string(4096, 'x');
                },
                50),
            "");
  EXPECT_EQ(held.use_count(), 2) << "the late ask still runs";
  letGo.set_value();
  for (int i = 0; i < 500 && held.use_count() > 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(held.use_count(), 1) << "the late answer and its ask are freed";
}

TEST(UnreadableCopy, TheBoxNamesTheCopyAndTheSystemsReason) {
  EXPECT_EQ(UnreadableCopyText("/mnt/share/Tessovar.mkv", "Input/output error"),
            "The video can no longer be read:\n/mnt/share/Tessovar.mkv\nInput/output error");
  EXPECT_EQ(UnreadableCopyText("/mnt/share/Tessovar.mkv", ""),
            "The video can no longer be read:\n/mnt/share/Tessovar.mkv");
}

}  // namespace
