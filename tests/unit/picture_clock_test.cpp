#include "picture_clock.h"

#include <functional>

#include "test_support.h"

namespace {

class PictureClockTest : public FreshState {
 protected:
  void SetUp() override {
    FreshState::SetUp();
    Programme();  // attached, and the Playing event seen
  }
  static void After(int64_t ms) { fakevlc::script.clockUs += ms * 1000; }
};

TEST_F(PictureClockTest, ReadsThePlayersTimeWhileTheClockStandsStill) {
  for (int64_t reported : {0, 12345, 9000, -1}) {
    fakevlc::script.time = reported;
    EXPECT_EQ(PictureTime(), reported);
  }
}

TEST_F(PictureClockTest, RunsOnBetweenTheQuarterSecondSteps) {
  // The reported time steps every 250 ms; the picture moves every millisecond.
  PlayerReports(10000);
  for (int64_t ms : {0, 40, 130, 249}) {
    SCOPED_TRACE(ms);
    fakevlc::script.clockUs = 1000000 + ms * 1000;
    EXPECT_EQ(PictureTime(), 10000 + ms);
  }
  fakevlc::script.clockUs = 1000000 + 250 * 1000;
  PlayerReports(10250);
  After(100);
  EXPECT_EQ(PictureTime(), 10350);
}

TEST_F(PictureClockTest, AValueWithoutItsEventCountsFromWhenItIsFirstSeen) {
  PlayerReports(5000);
  After(200);
  fakevlc::script.time = 5250;  // read before its event arrived
  EXPECT_EQ(PictureTime(), 5250);
  After(30);
  EXPECT_EQ(PictureTime(), 5280);
}

// An MPEG-TS copy's clock runs 900 ms ahead of its pictures: every time
// libVLC reports is taken less that, but for the echo of the program's own
// seek, which is where the picture lands.
TEST_F(PictureClockTest, TakesLibVlcsTimeLessTheCopysLead) {
  PictureClockLead(900);
  PlayerReports(10900);
  EXPECT_EQ(PictureTime(), 10000);
  fakevlc::script.time = 11150;  // read before its event
  EXPECT_EQ(PictureTime(), 10250);
  PictureSeeked(800551);
  PlayerReports(800551);
  EXPECT_EQ(PictureTime(), 800551);
  After(100);
  EXPECT_EQ(PictureTime(), 800651);
  PlayerReports(801700);  // on from the landing, the lead back in libVLC's time
  EXPECT_EQ(PictureTime(), 800800);
  PlayerReports(800551);  // no longer the echo
  EXPECT_EQ(PictureTime(), 799651);
  PlayerReports(500);  // before the first picture
  EXPECT_EQ(PictureTime(), 0);
  PictureClockLead(-20);  // MPEG-PS through avformat trails the picture
  PlayerReports(5000);
  EXPECT_EQ(PictureTime(), 5020);
}

TEST_F(PictureClockTest, AStalledPlayerIsNotRunAheadOfForLong) {
  PlayerReports(20000);
  After(400);
  EXPECT_EQ(PictureTime(), 20400);
  After(5000);  // no update: buffering, a slow disk
  EXPECT_EQ(PictureTime(), 20600);
}

TEST_F(PictureClockTest, HoldsTheFrameWhilePausedAndGoesOnFromIt) {
  PlayerReports(30000);
  After(120);
  fakevlc::Fire(libvlc_MediaPlayerPaused);
  EXPECT_FALSE(PictureMoving());
  After(3000);
  // get_time still says 30000, its last step; the frame on screen is 30120.
  EXPECT_EQ(PictureTime(), 30120);
  fakevlc::Fire(libvlc_MediaPlayerPlaying);
  EXPECT_TRUE(PictureMoving());
  After(80);
  EXPECT_EQ(PictureTime(), 30200);
}

// After the program's seek, or going on after a 5 s pause, the stand is
// the player's until a new time comes or 5 s have passed; then it counts
// from the seek or from going on, never from before them.
TEST_F(PictureClockTest, AStandCountsFromTheSeekOrGoingOnOnceItsGraceIsOver) {
  const struct {
    const char* name;
    bool paused;  // for the 5 s before; else the picture stood, playing
    std::function<void()> setOff;
  } cases[] = {
      {"the Playing event", true, [] { fakevlc::Fire(libvlc_MediaPlayerPlaying); }},
      {"the playing state, its event still on the way", true,
       [] {
         fakevlc::script.state = libvlc_Playing;
         PictureTime();
       }},
      {"the program's seek", false, [] { PictureSeeked(900000); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshState::SetUp();
    Programme();
    PlayerReports(30000);
    if (c.paused) fakevlc::Fire(libvlc_MediaPlayerPaused);
    PictureTime();
    After(5000);
    c.setOff();
    After(4900);
    EXPECT_EQ(PictureStandingMs(), 0);
    After(300);
    EXPECT_EQ(PictureStandingMs(), 5200);
    PlayerReports(fakevlc::script.time + 250);  // a new time: the stand counts from it
    After(100);
    EXPECT_EQ(PictureStandingMs(), 100);
  }
}

TEST_F(PictureClockTest, TakesUpASeekAtOnce) {
  PlayerReports(40000);
  After(200);
  fakevlc::script.time = 1000;  // set_time reads back at once
  PictureSeeked(1000);
  EXPECT_EQ(PictureTime(), 1000);
  After(50);
  EXPECT_EQ(PictureTime(), 1050);
  // Paused, a seek lands and stays.
  fakevlc::Fire(libvlc_MediaPlayerPaused);
  fakevlc::script.time = 7000;
  PictureSeeked(7000);
  After(500);
  EXPECT_EQ(PictureTime(), 7000);
}

// Keys in quick succession: libVLC reports an earlier seek's landing, over
// and over, after the next seek was asked for. Such a report is not where
// the picture goes; a report near the latest target, far from every earlier
// one, or long after, is.
TEST_F(PictureClockTest, ALandingOfAnEarlierSeekInABurstIsNotTakenUp) {
  const struct {
    const char* name;
    std::vector<int64_t> seeks;  // in order, 250 ms apart; the last is the target
    int64_t laterMs;             // from the last seek to the report
    int64_t report;              // as an event, or read back with no event
    bool taken;
  } cases[] = {
      {"the first seek's landing", {2016537, 2616537}, 10, 2016527, false},
      {"the second of three", {2016537, 2616537, 2676537}, 10, 2616527, false},
      {"the first of three, 1.4 s on", {2016537, 2616537, 2676537}, 1400, 2016527, false},
      {"the picture before the burst, played on", {2016537}, 10, 1300, false},
      {"the latest seek's landing", {2016537, 2616537}, 10, 2616527, true},
      {"near the latest and an earlier one", {50000, 50500}, 10, 49990, true},
      {"a landing far from all of them (MPEG-PS)", {2016537, 2616537}, 10, 2625000, true},
      {"a jump's landing before where an earlier one landed (a run-up again)", {2000000, 2003000}, 10, 1999000,
       true},
      {"the first seek's landing, 3 s after the last", {2016537, 2616537}, 3000, 2016527, true},
  };
  for (const bool asEvent : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (asEvent ? ", its event" : ", read back"));
      FreshState::SetUp();
      Programme();
      PlayerReports(1000);
      for (std::size_t i = 0; i < c.seeks.size(); ++i) {
        if (i > 0) After(250);
        fakevlc::script.time = c.seeks[i];
        PictureSeeked(c.seeks[i]);
      }
      After(c.laterMs);
      if (asEvent) {
        PlayerReports(c.report);
      } else {
        fakevlc::script.time = c.report;
      }
      const int64_t underway = std::min<int64_t>(c.laterMs, 600);  // a stand is not run ahead of for long
      EXPECT_EQ(PictureTime(), c.taken ? c.report : c.seeks.back() + underway);
      EXPECT_EQ(PictureLanded(), c.taken);
    }
  }
}

TEST_F(PictureClockTest, AHoldKeepsItsFrameOverStaleStepsAndUntilConfirmed) {
  PlayerReports(70000);
  After(190);
  PictureHeld(70200);  // paused a little ahead of the frame's moment
  EXPECT_EQ(PictureTime(), 70200);
  PlayerReports(70150);  // a step from before the pause, arriving late
  fakevlc::Fire(libvlc_MediaPlayerPlaying);
  After(100);
  EXPECT_EQ(PictureTime(), 70200) << "still held: the state says playing until the pause lands";
  fakevlc::Fire(libvlc_MediaPlayerPaused);
  After(2000);
  EXPECT_EQ(PictureTime(), 70200);
  fakevlc::Fire(libvlc_MediaPlayerPlaying);
  After(40);
  EXPECT_EQ(PictureTime(), 70240) << "on from the held frame";

  // A hold no Paused event confirms gives way to the player's state.
  PictureHeld(80000);
  After(600);
  EXPECT_TRUE(fakevlc::script.state == libvlc_Playing);
  PictureTime();
  EXPECT_TRUE(PictureMoving());
}

TEST_F(PictureClockTest, EndOfPlaybackStopsIt) {
  for (libvlc_event_type_t end :
       {libvlc_MediaPlayerEndReached, libvlc_MediaPlayerStopped, libvlc_MediaPlayerEncounteredError}) {
    fakevlc::Fire(libvlc_MediaPlayerPlaying);
    PlayerReports(50000);
    After(100);
    fakevlc::Fire(end);
    After(400);
    EXPECT_EQ(PictureTime(), 50100) << end;
  }
}

TEST_F(PictureClockTest, FollowsThePlayersRate) {
  fakevlc::script.rate = 2.0f;
  PlayerReports(60000);
  After(100);
  EXPECT_EQ(PictureTime(), 60200);
  EXPECT_EQ(PictureDelay(60200, 60300), 50);
  EXPECT_EQ(PictureDelay(60300, 60200), 0);
}

TEST_F(PictureClockTest, TellsTheShellWhenThePictureMayHaveStartedOrStopped) {
  // What the clock says when the shell is told (and that asking it then is safe).
  static std::vector<bool> told;
  told.clear();
  PictureClockOnMoves([] { told.push_back(PictureMoving()); });
  PlayerReports(70000);  // a new time alone: no news
  fakevlc::Fire(libvlc_MediaPlayerPaused);
  fakevlc::Fire(libvlc_MediaPlayerPlaying);
  fakevlc::Fire(libvlc_MediaPlayerEndReached);
  EXPECT_EQ(told, (std::vector<bool>{false, true, false}));
  PictureClockOnMoves(nullptr);
  fakevlc::Fire(libvlc_MediaPlayerPlaying);
  EXPECT_EQ(told.size(), 3u);
}

TEST_F(PictureClockTest, DetachLetsGoOfTheEvents) {
  EXPECT_GT(fakevlc::AttachedEvents(), 0);
  PictureClockDetach(Playback.VlcPlayer);
  EXPECT_EQ(fakevlc::AttachedEvents(), 0);
}

}  // namespace
