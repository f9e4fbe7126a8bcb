// The programme in each container a viewer's copy comes in, played by the
// real program: its jumps land on their target's frame, Enter goes by the
// frame on screen, playback holds on the hold point's frame and the decision
// in time opens the finale. The copies carry the same frames in each
// container (tools/make_test_video.sh), their file time in every frame.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "e2e_containers.h"
#include "e2e_programme.h"
#include "e2e_support.h"
#include "ocr.h"

namespace {

using namespace e2e;

class ContainerEndToEnd : public EndToEnd, public ::testing::WithParamInterface<Container> {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    Launch({TestMedia(GetParam().file)});
    form_ = WaitForMainWindow();
    ASSERT_NE(form_, 0u) << program_->Log();
    // Where libVLC has no picture while start-up measures it paused (MPEG-TS
    // on a loaded machine) the panel fills the screen until the picture
    // comes, and takes the copy's 320x240 at the next tick.
    ASSERT_TRUE(WaitFor(
        [&] {
          video_ = x_->Geometry(Panel(form_));
          const auto first = ReadTimecode(x_->Grab(), video_);
          return video_.width == 320 && video_.height == 240 && first && *first < 5000;
        },
        8s))
        << "no first frame in a 320x240 panel: " << ToString(video_);
    x_->Focus(form_);
  }
  void Press(std::initializer_list<const char*> keys) {
    for (const char* key : keys) x_->PressKeysym(key);
  }
  // A jump of a minute or more: the first frame seen near target is the
  // frame that holds it, or one within the container's slack after it.
  void ExpectLandsOn(int64_t target) {
    const auto seen = WaitForFrame(video_, [&](int64_t t) { return t >= target - 60000; });
    EXPECT_TRUE(seen && LandsWithin(*seen, target, GetParam().landingSlackMs))
        << "wanted the frame at " << FrameAt(target) << ", saw " << (seen ? *seen : -1);
  }

  Window form_ = 0;
  Rect video_{};
};

TEST_P(ContainerEndToEnd, DigitKeysLandOnTheirStagesFrame) {
  Press({"3"});
  ExpectLandsOn(Stage3);
  Press({"7"});
  ExpectLandsOn(Stage7);
}

// From the key to the landing, as fast as the screen reads: the first
// picture near the target is its frame, or within the slack. Where the
// jump runs up out of sight every picture before it is the one from
// before the key, held, never black; elsewhere the picture before it may
// still be on its way from the jump before (libVLC's MP4 demuxer shows
// 800200 and then 800500 for stage 3), never on the way to this target.
TEST_P(ContainerEndToEnd, AJumpShowsNothingOfItsWayToTheTarget) {
  const Rect strip{video_.x, video_.y, video_.width, video_.height / 15};
  for (const auto& [key, target] : {std::pair{"3", Stage3}, {"7", Stage7}}) {
    SCOPED_TRACE(key);
    const auto before = ReadTimecode(x_->Grab(strip), video_);
    ASSERT_TRUE(before);
    const JumpTrail trail = PressAndFollowJump(video_, key, target);
    ASSERT_TRUE(trail.landed) << "never near " << target << ":" << trail.text << "\n" << WhereTheProgramIs();
    EXPECT_TRUE(LandsWithin(*trail.landed, target, GetParam().landingSlackMs))
        << "first near " << FrameAt(target) << ": " << *trail.landed << ";" << trail.text;
    if (GetParam().runsUp) {
      EXPECT_EQ(trail.text.find('-'), std::string::npos) << "no picture before the landing:" << trail.text;
      // The picture may go on a frame between the reading and the key.
      for (std::size_t i = 0; i + 1 < trail.seen.size(); ++i)
        EXPECT_TRUE(trail.seen[i] >= *before && trail.seen[i] <= *before + FrameMs) << trail.seen[i] << ":" << trail.text;
    } else {
      for (int64_t t : trail.seen)
        EXPECT_TRUE(t < *before + 60000 || t >= FrameAt(target) - 4 * FrameMs) << t << ":" << trail.text;
    }
  }
}

// The stage's text comes with its target's frame and stays its full time
// from there: where the jump runs up out of sight, none of it is spent
// under the cover.
TEST_P(ContainerEndToEnd, AJumpsTextShowsWithItsTarget) {
  const Rect corner = TextCorner(video_);
  const auto lit = [&] { return TextDrawn(corner); };
  ASSERT_FALSE(lit()) << "a text before the key";
  x_->PressKeysym("3");
  ASSERT_TRUE(WaitForFrame(video_, [&](int64_t t) { return t >= Stage3 - 60000; }));
  const auto landed = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitFor(lit, 1s, 10ms)) << "no text with the target's frame";
  std::this_thread::sleep_until(landed + 900ms);
  const std::string text = ReadScreenText(*x_, corner, true);
  EXPECT_NE(text.find("Stage 3"), std::string::npos) << "0.9 s after the landing: \"" << text << "\"";
}

// A digit key held down: each repeat replaces the jump (and its run-up),
// and the last one ends on the target's frame.
TEST_P(ContainerEndToEnd, AKeyHeldDownEndsOnItsTarget) {
  for (int repeat = 0; repeat < 12; ++repeat) {
    x_->PressKeysym("3");
    std::this_thread::sleep_for(33ms);  // a keyboard's repeat rate
  }
  ExpectLandsOn(Stage3);
}

// Space a moment after a digit key, while a run-up may still be on its way
// to the target: the picture holds within a second of the target, not on
// black or a picture from before the key (held still under the cover
// until the target's shows, it is not the hold). Left then, while paused: the
// picture shows 10 s before, still paused; it plays there out of sight and
// pauses once libVLC reports it there, up to a report's step on (MP4: 500
// ms at most). Space goes on from there.
TEST_P(ContainerEndToEnd, APauseJustAfterAJumpAndAJumpWhilePausedShowTheirTargets) {
  Press({"3"});
  std::this_thread::sleep_for(300ms);
  Press({"space"});
  const std::optional<int64_t> held = Held(video_, 8s, FrameAt(Stage3) - 60000);
  ASSERT_TRUE(held) << "no still picture";
  EXPECT_GE(*held, FrameAt(Stage3));
  EXPECT_LE(*held, FrameAt(Stage3) + 1000);
  Press({"Left"});
  ASSERT_TRUE(WaitForFrame(video_, [&](int64_t t) { return t < *held - 5000; }, 8s)) << "the picture stayed";
  const std::optional<int64_t> back = Held(video_, 8s);
  ASSERT_TRUE(back) << "no still picture";
  EXPECT_GE(*back, *held - 10000 - 300) << "Left while paused";
  EXPECT_LE(*back, *held - 10000 + 600) << "Left while paused";
  Press({"space"});
  EXPECT_TRUE(MovesOn(video_));
}

// On each side of the bound between exit windows 2 and 3, a frame two
// frames clear of it.
TEST_P(ContainerEndToEnd, EnterIsJudgedByTheFrameOnScreen) {
  for (const auto& [frame, exit] : {std::pair{EndOfExitWindow2 - 288, ExitSegment2},
                                    {EndOfExitWindow2 + 212, ExitSegment3}}) {
    Press({"2", "Up", "Up", "Up", "Up", "Up", "Up", "Right"});  // 4.9 s before the bound
    ASSERT_TRUE(PressOnFrame(video_, frame, "Return")) << "never saw frame " << frame;
    ExpectLandsOn(exit);
  }
}

TEST_P(ContainerEndToEnd, PlaybackHoldsOnTheHoldPointsFrame) {
  Press({"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"});  // about 6 s before it
  const std::optional<int64_t> held = Held(video_, 20s, HoldBeforeStage7 - 2000);
  ASSERT_TRUE(held) << "did not hold";
  EXPECT_EQ(*held, FrameAt(HoldBeforeStage7));
}

TEST_P(ContainerEndToEnd, TheDecisionInTimeOpensTheFinale) {
  Press({"7", "Prior", "Up", "Right", "Right", "Right"});  // inside decision window 8
  const int64_t decision = Stage7 + 600000 + 60000 + 30000;
  ASSERT_TRUE(WaitForFrame(video_, [&](int64_t t) { return t >= decision && t < decision + 2500; }));
  Press({"Return"});  // decides, and pauses
  EXPECT_TRUE(Held(video_, 5s)) << "the decision did not pause";
  Press({"Up", "Right", "Right", "space"});  // on to some 10 s before the gate
  ExpectLandsOn(FinaleStart);
}

INSTANTIATE_TEST_SUITE_P(Containers, ContainerEndToEnd, ::testing::ValuesIn(Containers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
