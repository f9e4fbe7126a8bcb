// The real program playing the full-length test programme under Xvfb, driven
// through the keyboard as a viewer would. Positions come back from the time
// code in the frame on screen.
#include <cstdlib>

#include "e2e_programme.h"
#include "e2e_support.h"

namespace {

using namespace e2e;

class PlaybackEndToEnd : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    std::vector<std::string> args{TestMedia("programme.mp4")};
    if (!output_.empty()) args.push_back(output_);
    Launch(args);
    form_ = WaitForMainWindow();
    ASSERT_NE(form_, 0u) << program_->Log();
    video_ = x_->Geometry(Panel(form_));
    ASSERT_TRUE(WaitForFrame(video_, [](int64_t t) { return t < 5000; })) << "no first frame";
    x_->Focus(form_);
  }

  void Press(const char* key) { x_->PressKeysym(key); }

  // Waits for a frame at or up to slack after target.
  std::optional<int64_t> WaitNear(int64_t target, int64_t slack = 2500) {
    return WaitForFrame(video_, [&](int64_t t) { return t >= target && t <= target + slack; });
  }


  bool PressOnFrame(int64_t time, const char* key) { return EndToEnd::PressOnFrame(video_, time, key); }

  void HoldStopsOnItsFrameAndSpaceGoesOn();
  void EnterIsJudgedByTheFrame();

  std::string output_;  // a --video-output option, or libVLC's choice
  Window form_ = 0;
  Rect video_{};
};

// The same on libVLC's OpenGL output, which machines with a GPU get.
class OpenGlPlaybackEndToEnd : public PlaybackEndToEnd {
 protected:
  OpenGlPlaybackEndToEnd() { output_ = "--video-output=opengl"; }
};

#define EXPECT_NEAR_FRAME(target, ...)                                          \
  do {                                                                          \
    const auto seen = WaitNear(target __VA_OPT__(, ) __VA_ARGS__);              \
    EXPECT_TRUE(seen && *seen >= (target)) << "wanted " << (target) << ", saw " \
                                           << (seen ? *seen : -1);              \
  } while (0)

TEST_F(PlaybackEndToEnd, DigitKeyLandsAtItsStage) {
  Press("3");
  EXPECT_NEAR_FRAME(Stage3);
  Press("7");
  EXPECT_NEAR_FRAME(Stage7);
}

TEST_F(PlaybackEndToEnd, EnterInStage2LandsAtExitSegment2) {
  Press("2");
  // Window 1 reaches 167 ms into stage 2: wait until playback is past it.
  EXPECT_NEAR_FRAME(Stage2 + 500);
  Press("Return");
  EXPECT_NEAR_FRAME(ExitSegment2);
}

void PlaybackEndToEnd::HoldStopsOnItsFrameAndSpaceGoesOn() {
  // Stage 6, then 10 min, 3 min and 30 s on: about 6 s before the hold.
  Press("6");
  Press("Prior");
  for (int i = 0; i < 3; ++i) Press("Up");
  for (int i = 0; i < 3; ++i) Press("Right");
  const int64_t approach = Stage6 + 600000 + 180000 + 30000;
  EXPECT_NEAR_FRAME(approach);
  ASSERT_LT(approach, HoldBeforeStage7);

  // The picture stops on the frame that holds the hold point (10 fps: the
  // frame at 2828000 is on screen from 2828000 to 2828100), or at worst the next.
  const std::optional<int64_t> found = Held(video_, 15s, HoldBeforeStage7 - FrameMs);
  ASSERT_TRUE(found) << "did not pause at the hold point";
  const int64_t held = *found;
  EXPECT_LE(held, HoldBeforeStage7 + FrameMs) << "overshot the hold point";

  Press("space");
  EXPECT_NEAR_FRAME(held + 500, 3000);
}

TEST_F(PlaybackEndToEnd, PlaybackPausesAtAHoldPointAndSpaceGoesOn) { HoldStopsOnItsFrameAndSpaceGoesOn(); }
TEST_F(OpenGlPlaybackEndToEnd, PlaybackPausesAtAHoldPointAndSpaceGoesOn) {
  HoldStopsOnItsFrameAndSpaceGoesOn();
}

// Enter goes by the frame the viewer sees: on each side of the bound between
// exit windows 2 and 3, a frame two frames clear of it.
void PlaybackEndToEnd::EnterIsJudgedByTheFrame() {
  struct Case {
    int64_t frame, exitSegment;
  } cases[] = {
      {EndOfExitWindow2 - 288, ExitSegment2},  // on screen until 188 ms before the bound
      {EndOfExitWindow2 + 212, ExitSegment3},  // on screen from 212 ms after it
  };
  for (const Case& c : cases) {
    // Stage 2, then 6 min and 10 s on: 4.9 s before the bound.
    Press("2");
    for (int i = 0; i < 6; ++i) Press("Up");
    Press("Right");
    ASSERT_TRUE(PressOnFrame(c.frame, "Return")) << "never saw frame " << c.frame;
    EXPECT_NEAR_FRAME(c.exitSegment, 2000);
  }
}

TEST_F(PlaybackEndToEnd, EnterIsJudgedByTheFrameOnScreen) { EnterIsJudgedByTheFrame(); }
TEST_F(OpenGlPlaybackEndToEnd, EnterIsJudgedByTheFrameOnScreen) { EnterIsJudgedByTheFrame(); }

TEST_F(PlaybackEndToEnd, DecisionInTimeOpensTheFinale) {
  // Stage 7, 11 min and 30 s on: inside the second decision window.
  Press("7");
  Press("Prior");
  Press("Up");
  for (int i = 0; i < 3; ++i) Press("Right");
  const int64_t decision = Stage7 + 600000 + 60000 + 30000;
  EXPECT_NEAR_FRAME(decision);
  Press("Return");  // decides, and pauses
  EXPECT_TRUE(Held(video_, 5s)) << "the decision did not pause";

  // On through the end of stage 7: one minute, then 20 s, then play.
  Press("Up");
  Press("Right");
  Press("Right");
  Press("space");
  EXPECT_NEAR_FRAME(FinaleStart, 6000);
}

TEST_F(PlaybackEndToEnd, NoPointerOverThePicture) {
  for (const auto& [x, y] : {std::pair{video_.x + 10, video_.y + 10}, std::pair{5, 5} /* the black border */}) {
    const auto cursor = x_->WaitForCursorAt(x, y, false);
    EXPECT_FALSE(cursor.Visible()) << "the pointer shows at " << x << "," << y << ": " << ToString(cursor);
  }
}

TEST_F(PlaybackEndToEnd, EscapeHidesTheWindowThenEnds) {
  // The order of hide, stop and terminate is the key handler's (unit
  // tested); here the viewer's view: the window goes, the program ends.
  x_->WatchStructure(form_);
  Press("Escape");
  const auto events = x_->StructureEvents(5s, 1);
  ASSERT_FALSE(events.empty()) << "the window stayed";
  EXPECT_EQ(events.front(), "unmap " + std::to_string(form_));
  ExpectCleanExit();
}

TEST_F(PlaybackEndToEnd, EndThenRunningOutEndsTheProgram) {
  Press("End");
  EXPECT_NEAR_FRAME(Length - 10000);
  ExpectCleanExit(20s);
}

// A copy with 2 s of other material before the programme, played at offset
// 2000: every position moves with it.
class OffsetEndToEnd : public EndToEnd {};

TEST_F(OffsetEndToEnd, PositionsMoveWithTheOffset) {
  Launch({"2000", TestMedia("programme_lead_in.mp4")});
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u);
  const Rect video = x_->Geometry(Panel(form));
  x_->Focus(form);
  x_->PressKeysym("3");
  const auto seen = WaitForFrame(video, [](int64_t t) { return t >= Stage3 + 2000 && t <= Stage3 + 4500; });
  EXPECT_TRUE(seen && *seen >= Stage3 + 2000) << "saw " << (seen ? *seen : -1);
  x_->PressKeysym("Escape");
  ExpectCleanExit();
}

// On a layout whose top row types other characters without Shift, the
// physical digit keys still jump to the stages.
TEST_F(PlaybackEndToEnd, TopRowDigitsWorkOnAzerty) {
  ASSERT_EQ(std::system("setxkbmap -layout fr"), 0);
  x_->Focus(form_);
  Press("ampersand");  // the key that carries 1
  EXPECT_NEAR_FRAME(113280);
  Press("eacute");  // 2
  EXPECT_NEAR_FRAME(Stage2);
}

}  // namespace
