// Copies at another speed than the programme's own, played by the real
// program: the keys, the windows, the holds and the finale land where the
// copy's speed puts them, the corner says the speed at the start, and
// --speed=1 refuses such a copy as ever. A 0.1 % copy plays on the viewer's
// word alone; a copy with 4.4 s of other material, nearly its length, at its offset. Positions come back from the file
// time in the frame on screen.
#include <regex>

#include "e2e_copy_speeds.h"
#include "e2e_programme.h"
#include "e2e_support.h"
#include "ocr.h"

namespace {

using e2e::FrameMs;

class CopySpeedEndToEnd : public EndToEnd, public ::testing::WithParamInterface<SpeedCopy> {
 protected:
  // Plays the copy until its first frame; the corner's text read meanwhile.
  void Start() {
    std::vector<std::string> args{TestMedia(GetParam().file)};
    for (const std::string& word : SpeedArguments(GetParam())) args.push_back(word);
    Launch(args);
    form_ = WaitForMainWindow();
    ASSERT_NE(form_, 0u);
    video_ = x_->Geometry(Panel(form_));
    ASSERT_TRUE(WaitForFrame(video_, [](int64_t t) { return t < 5000; })) << "no first frame";
    x_->Focus(form_);
  }
  void Press(std::initializer_list<const char*> keys) {
    for (const char* key : keys) x_->PressKeysym(key);
  }
  // The jumps land within half a second of their targets, not where the
  // programme's own speed would put them, 0.8 s to 4 s earlier in these copies.
  bool JumpedTo(int64_t target, std::chrono::milliseconds timeout = 8s) {
    return EndToEnd::JumpedTo(video_, target, timeout);
  }

  Window form_ = 0;
  Rect video_{};
};

TEST_P(CopySpeedEndToEnd, TheCornerSaysTheSpeedAndADigitLandsOnTheScaledStage) {
  Start();
  // The picture's upper half below the time code: the note is two lines.
  const Rect upper{video_.x, video_.y + video_.height / 15 + 2, video_.width, video_.height / 3};
  std::string said;
  EXPECT_TRUE(WaitFor(
      [&] {
        said = std::regex_replace(ReadScreenText(*x_, upper, true), std::regex("\\s+"), " ");
        return std::regex_search(said, std::regex(GetParam().note));
      },
      3s, 100ms))
      << said;
  Press({"3"});
  EXPECT_TRUE(JumpedTo(GetParam().stage3));
}

// Enter on each side of the scaled end of exit window 2, judged by the frame.
TEST_P(CopySpeedEndToEnd, EnterAtTheScaledWindowEdgeGoesToTheScaledExitSegment) {
  const SpeedCopy& copy = GetParam();
  Start();
  for (const auto& [frame, exit] : {std::pair{copy.insideWindow2, copy.exitSegment2},
                                    {copy.outsideWindow2, copy.exitSegment3}}) {
    Press(copy.toWindow2Edge);
    ASSERT_TRUE(PressOnFrame(video_, frame, "Return")) << "never saw frame " << frame;
    EXPECT_TRUE(JumpedTo(exit)) << "Enter on frame " << frame << ", the bound at " << copy.endOfExitWindow2;
  }
}

TEST_P(CopySpeedEndToEnd, PlaybackHoldsOnTheScaledHoldPointsFrame) {
  const SpeedCopy& copy = GetParam();
  Start();
  Press(copy.toHold);
  const std::optional<int64_t> held = Held(video_, 20s, copy.holdBeforeStage7 - 2000);
  ASSERT_TRUE(held) << "did not hold";
  EXPECT_GE(*held, copy.holdBeforeStage7 - FrameMs);
  EXPECT_LE(*held, copy.holdBeforeStage7 + FrameMs);
}

TEST_P(CopySpeedEndToEnd, TheDecisionInTimeOpensTheScaledFinale) {
  const SpeedCopy& copy = GetParam();
  Start();
  Press(copy.toDecision);
  ASSERT_TRUE(WaitForFrame(video_, [&](int64_t t) { return t >= copy.decisionAt && t < copy.decisionAt + 2500; }));
  x_->PressKeysym("Return");  // decides, and pauses
  EXPECT_TRUE(Held(video_, 5s)) << "the decision did not pause";
  Press(copy.decisionToGate);
  x_->PressKeysym("space");
  EXPECT_TRUE(JumpedTo(copy.finaleStart, 20s)) << "the gate some 10 s on, then the finale";
}

// --speed=1: the box and hint of a wrong length, as for any copy that is not
// at the programme's own speed; --verbose writes its text.
TEST_P(CopySpeedEndToEnd, Speed1RefusesTheCopy) {
  Launch({TestMedia(GetParam().file), "--speed=1", "--verbose"});
  AnswerMessageBox();
  ExpectCleanExit();
  const std::string log = program_->Log();
  EXPECT_NE(log.find("tessovar: ERROR: Video Length Not 1h12:36 !\nThe file is "), std::string::npos) << log;
  EXPECT_EQ(log.find("If the copy runs"), std::string::npos) << "the hint names no other speed:\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Copies, CopySpeedEndToEnd, ::testing::ValuesIn(SpeedCopies),
                         [](const auto& info) { return std::string(info.param.name); });

// The length cannot tell a 0.1 % copy from one with 4.4 s of other material:
// without the viewer's word both are refused, with both readings in the box.
class SpeedChoiceEndToEnd : public EndToEnd {};

TEST_F(SpeedChoiceEndToEnd, A01PercentCopyWithoutItsSpeedGetsBothReadings) {
  Launch({TestMedia("programme_slow01.mp4"), "--verbose"});
  AnswerMessageBox();
  ExpectCleanExit();
  EXPECT_NE(program_->Log().find(std::string("tessovar: ") + Slow01WithoutItsSpeed + "\n"), std::string::npos)
      << program_->Log();
}

TEST_F(SpeedChoiceEndToEnd, ALeadInOf4Point4SecondsIsRefusedAtZeroAndHoldsOnItsFrameAtItsOffset) {
  Launch({TestMedia(LeadIn4400File), "--verbose"});
  AnswerMessageBox();
  ExpectCleanExit();
  EXPECT_NE(program_->Log().find("If 4.4 s of other material come before the programme: tessovar <file> 4400\n"),
            std::string::npos)
      << program_->Log();

  Launch({TestMedia(LeadIn4400File), "4400"});
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u);
  const Rect video = x_->Geometry(Panel(form));
  ASSERT_TRUE(WaitForFrame(video, [](int64_t) { return true; })) << "no first frame";
  x_->Focus(form);
  for (const char* key : LeadIn4400ToHold) x_->PressKeysym(key);
  const std::optional<int64_t> held = Held(video, 20s, LeadIn4400HoldBeforeStage7 - 2000);
  ASSERT_TRUE(held) << "did not hold";
  EXPECT_GE(*held, LeadIn4400HoldBeforeStage7 - FrameMs);
  EXPECT_LE(*held, LeadIn4400HoldBeforeStage7 + FrameMs);
  x_->PressKeysym("Escape");
  ExpectCleanExit();
}

}  // namespace
