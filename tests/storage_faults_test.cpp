// Storage that fails under the programme: a picture that stands is said on
// the picture, an end well before the copy's end is named as a copy that can
// no longer be read, and libVLC's stop and release, which a read that never
// returns can hold for ever, are waited for within one bound.
#include <algorithm>

#include "hold_point_watcher.h"
#include "keyboard_commands.h"
#include "picture_clock.h"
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

TEST(UnreadableCopy, TheBoxNamesTheCopyAndTheSystemsReason) {
  EXPECT_EQ(UnreadableCopyText("/mnt/share/Tessovar.mkv", "Input/output error"),
            "The video can no longer be read:\n/mnt/share/Tessovar.mkv\nInput/output error");
  EXPECT_EQ(UnreadableCopyText("/mnt/share/Tessovar.mkv", ""),
            "The video can no longer be read:\n/mnt/share/Tessovar.mkv");
}

}  // namespace
