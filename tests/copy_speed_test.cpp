// Copies at another speed than the programme's own: which speed a length
// is taken at, where the programme's moments land in such a copy, the seek
// text in programme time, the hint for a length that fits only with an
// offset, start-up taking the speed, and the note on the picture. The
// expected numbers are worked out by hand (round(nominal * ratio)).
#include <algorithm>

#include "hold_point_watcher.h"
#include "keyboard_commands.h"
#include "length_hint.h"
#include "on_screen_feedback.h"
#include "options.h"
#include "programme.h"
#include "speed_note.h"
#include "startup.h"
#include "teardown.h"
#include "test_support.h"
#include "virtual_keys.h"

namespace {

// Indices into programme::Speeds.
constexpr int Own = 0, Fast4 = 1, Slow4 = 2, Fast01 = 3, Slow01 = 4, None = -1;

// The tests write Playback and fakevlc::script directly, so they build on FreshState, whose SetUp
// gives every test its own starting state.
class CopySpeedTest : public FreshState {};

// The edges round inward, since only whole milliseconds inside the scaled window fit. At 24/25 the
// low edge 4181341.44 becomes 4181342 and the high edge 4182301.44 becomes 4182301.
TEST_F(CopySpeedTest, EachSpeedsLengthWindowHasInclusiveEdgesAndMovesWithTheOffset) {
  struct Window {
    int speed;
    int64_t low, high;  // ceil(4355564 * r) and floor(4356564 * r)
  } windows[] = {
      {Own, 4355564, 4356564},    {Fast4, 4181342, 4182301},  {Slow4, 4537046, 4538087},
      {Fast01, 4351213, 4352211}, {Slow01, 4359920, 4360920},
  };
  for (const Window& w : windows) {
    // The offset is in the file's own time and is added unscaled: with 2500 the Fast4 window
    // starts at 4183842. A negative offset stands for a missing start, so the fitting file is
    // shorter by that much.
    for (const int32_t offset : {0, 2500, -30000}) {
      SCOPED_TRACE("speed " + std::to_string(w.speed) + ", offset " + std::to_string(offset));
      // One millisecond outside a window has to give None and not a neighbouring speed. The
      // closest windows, Fast01's and the programme's own, still lie 3353 ms apart.
      EXPECT_EQ(FittingSpeed(offset, offset + w.low - 1, false), None);
      EXPECT_EQ(FittingSpeed(offset, offset + w.low, false), w.speed);
      EXPECT_EQ(FittingSpeed(offset, offset + w.high, false), w.speed);
      EXPECT_EQ(FittingSpeed(offset, offset + w.high + 1, false), None);
      // --speed=1: the programme's own alone.
      EXPECT_EQ(FittingSpeed(offset, offset + w.low, true), w.speed == Own ? Own : None);
    }
  }
}

// The windows lie apart at 1:12:36; where two would overlap, the first in
// the list wins, and the programme's own speed heads it.
TEST_F(CopySpeedTest, TheProgrammesOwnSpeedIsTriedFirst) {
  EXPECT_EQ(programme::Speeds[programme::OwnSpeed].Numerator, 1);
  EXPECT_EQ(programme::Speeds[programme::OwnSpeed].Denominator, 1);
  // The index has to be 0 because the constants above and the columns of the tables below count
  // from it.
  EXPECT_EQ(programme::OwnSpeed, 0u);
  // 1.0001 moves the window 436 ms, less than its 1000 ms width: both hold 4356200.
  const programme::SpeedRatio own{1, 1, nullptr}, near{10001, 10000, "runs 0.01 % slow"};
  // At 1.0001 the window runs from 4356000 to 4356999, the programme's own from 4355564 to
  // 4356564, so 4356200 lies in the part they share.
  ASSERT_TRUE(LengthFitsProgramme(0, 4356200, own));
  ASSERT_TRUE(LengthFitsProgramme(0, 4356200, near));
  EXPECT_EQ(FittingSpeed(0, 4356000, false), Own);
}

// A position is scaled first, rounded to the nearest millisecond, and then moved by the offset.
// Stage 1 at 24/25 is 113280 * 0.96 = 108748.8, so 108749, and 110749 with an offset of 2000.
TEST_F(CopySpeedTest, MomentsLandAtTheirPositionsScaledByTheCopysSpeed) {
  struct Moment {
    const char* name;
    int64_t nominal;
    int64_t at[5];  // at each speed, in the order of programme::Speeds
  } moments[] = {
      {"stage 1", 113280, {113280, 108749, 118000, 113167, 113393}},
      {"stage 3", 800551, {800551, 768529, 833907, 799751, 801352}},
      {"end of exit window 1", 423340, {423340, 406406, 440979, 422917, 423763}},
      {"end of decision window 8", 3532751, {3532751, 3391441, 3679949, 3529222, 3536284}},
      {"exit segment 2", 3698156, {3698156, 3550230, 3852246, 3694462, 3701854}},
      {"hold before stage 7", 2828036, {2828036, 2714915, 2945871, 2825211, 2830864}},
      {"finale gate", 3606148, {3606148, 3461902, 3756404, 3602545, 3609754}},
      {"finale start", 4257883, {4257883, 4087568, 4435295, 4253629, 4262141}},
  };
  // The programme's 4356000 ms at each speed, in the order of programme::Speeds. They are long
  // enough that the cap 10 s before the end touches none of the moments: the finale at Fast4 is
  // 4087568, the cap 4171760.
  const int64_t lengths[] = {4356000, 4181760, 4537500, 4351648, 4360356};
  for (int speed = Own; speed <= Slow01; ++speed) {
    for (const int32_t offset : {0, 2000}) {
      Playback.Speed = static_cast<uint8_t>(speed);
      Playback.StartOffset = offset;
      Playback.VideoLength = offset + lengths[speed];
      for (const Moment& m : moments)
        EXPECT_EQ(ResolvePosition(m.nominal), offset + m.at[speed])
            << m.name << " at speed " << speed << ", offset " << offset;
    }
  }
  // Still capped in file time: 10 s before the end of this copy.
  Playback.Speed = Fast4;
  Playback.StartOffset = 0;
  // The finale would scale to 4087568, only 2432 ms before this end, so the cap of 4080000 takes
  // over. It must be applied after scaling; capping first would give 3916800.
  Playback.VideoLength = 4090000;
  EXPECT_EQ(ResolvePosition(4257883), 4080000);
}

TEST_F(CopySpeedTest, DigitAndEnterKeysGoToTheScaledPositions) {
  Programme();
  Playback.Speed = Fast4;
  Playback.VideoLength = 4181760;
  fakevlc::script.time = 1000;
  // Digit 3 seeks to stage 3: 800551 * 0.96 = 768528.96, so 768529.
  RunKeyCommand(vk::Digit0 + 3);
  EXPECT_EQ(fakevlc::CallsNamed("set_time").back().arg, 768529);
  // Enter 1 ms before and at the scaled end of exit window 1 (406406).
  for (const auto& [time, exit] : {std::pair{406405, 3465746}, {406406, 3550230}}) {
    // The window's end is exclusive, so 406406 already takes the second exit. That time is still
    // below the unscaled end 423340, so a comparison without the speed would wrongly pick the
    // first exit here.
    fakevlc::script.time = time;
    RunKeyCommand(vk::Return);
    EXPECT_EQ(fakevlc::CallsNamed("set_time").back().arg, exit) << time;
  }
}

// The offset comes off before the speed is undone: (801201 - 2000) * 1.001 is about 800000 ms, or
// 0:13:20. The Fast01 length comes back as 4355999.648 ms, so cutting off the fraction would show
// 1:12:35.
TEST_F(CopySpeedTest, TheSeekTextIsInProgrammeTime) {
  const struct {
    int speed;
    int32_t offset;
    int64_t length, fileTime;
  } cases[] = {
      {Fast4, 0, 4181760, 768000},      // 800000 programme ms
      {Slow4, 0, 4537500, 833334},
      {Slow01, 0, 4360356, 800800},
      {Fast01, 2000, 2000 + 4351648, 2000 + 799201},
  };
  for (const auto& c : cases) {
    Playback.Speed = static_cast<uint8_t>(c.speed);
    Playback.StartOffset = c.offset;
    Playback.VideoLength = c.length;
    EXPECT_EQ(SeekPositionText(c.fileTime), "0:13:20 / 1:12:36") << "speed " << c.speed;
  }
}

// Only the 4 % speeds are guessed from a near miss. 4359000 is closer to the 0.1 % slow length
// 4360356 than to 4356000, yet the hint measures from the latter. A given offset is judged first:
// 4181760 - 700 falls short of the window at 4181342, while no offset fits.
TEST(CopySpeedHint, ALengthNearA4PercentCopysNamesThatSpeedAndItsOffset) {
  const struct {
    int64_t length;
    bool offsetGiven;
    int32_t offset;
    bool onlyOwnSpeed;
    const char* last;  // the hint's last line
  } cases[] = {
      {4181760 + 2000, false, 0, false,
       "If it is a copy that runs 4 % fast (24 to 25 fps) and the extra 2.0 s come before the programme, "
       "start it with the offset 2000: tessovar <file> 2000"},
      {4181760 - 30000, false, 0, false,
       "It looks like a copy that runs 4 % fast (24 to 25 fps), 30.0 s shorter; if its start is missing: "
       "tessovar <file> -30000"},
      {4537500 + 1500, false, 0, false,
       "If it is a copy that runs 4 % slow (25 to 24 fps) and the extra 1.5 s come before the programme, "
       "start it with the offset 1500: tessovar <file> 1500"},
      {4181760, true, 700, false, "It holds a copy that runs 4 % fast (24 to 25 fps) with no offset: tessovar <file>"},
      // --speed=1: as ever, the programme's own speed.
      {4181760, false, 0, true, "174.2 s shorter than the programme; if its start is missing: tessovar <file> -174240"},
      // A few seconds off: extra material, not a 0.1 % copy.
      {4359000, false, 0, false,
       "If the extra 3.0 s come before the programme, start it with the offset 3000: tessovar <file> 3000"},
      // Far from every speed: the programme's own.
      {60000, false, 0, false, "4296.0 s shorter than the programme; if its start is missing: tessovar <file> -4296000"},
  };
  for (const auto& c : cases) {
    const std::string hint = LengthHint(c.length, c.offsetGiven, c.offset, c.onlyOwnSpeed);
    // The first line is cut off here. Without a line break find gives npos, npos + 1 wraps to 0,
    // and the whole hint is compared.
    EXPECT_EQ(hint.substr(hint.find('\n') + 1), c.last) << c.length;
  }
}

// A wrong or absent value is an error and leaves the restriction off, while --speedy is another
// word altogether and raises no error.
TEST(CopySpeedOption, Speed1AloneHoldsACopyToTheProgrammesOwnSpeed) {
  const struct {
    const char* word;
    bool onlyOwnSpeed, error;
  } cases[] = {{"--speed=1", true, false}, {"--speed=2", false, true}, {"--speed", false, true},
               {"--speed=1.0", false, true}, {"--speedy", false, false}};
  for (const auto& c : cases) {
    const char* argv[] = {"tessovar", "f.mp4", c.word};
    const ProgramOptions options = ReadOptions(3, argv, [](const char*) { return false; });
    EXPECT_EQ(options.onlyOwnSpeed, c.onlyOwnSpeed) << c.word;
    EXPECT_EQ(!options.error.empty(), c.error) << c.word << ": " << options.error;
  }
}

class CopySpeedStartup : public FreshState {
 protected:
  // The length, arguments and files must be in place before RunStartup, which reads and measures
  // them within that one call.
  void Start(int64_t length, std::vector<std::string> args = {"/v.mp4"}) {
    fakevlc::script.length = length;
    recshell::setup.args = std::move(args);
    recshell::setup.files = {"/v.mp4"};
    RunStartup();
  }
};

// The note waits for two things, a moving picture and an existing video output. The test supplies
// them one at a time, with a WatchHoldPoints tick after each, so either condition going missing
// shows up as an early note.
TEST_F(CopySpeedStartup, StartUpTakesTheSpeedTheLengthFitsAndSaysItOnceThePictureMoves) {
  Start(4181760);
  ASSERT_EQ(Playback.Playing, 1);
  EXPECT_EQ(Playback.Speed, Fast4);

  // Calls made during start-up are dropped, so the checks below see just what the ticks do.
  fakevlc::calls.clear();
  WatchHoldPoints();
  EXPECT_TRUE(fakevlc::CallsNamed("marquee_string").empty()) << "said before the picture moves";
  fakevlc::Fire(libvlc_MediaPlayerPlaying);
  fakevlc::script.time = 250;
  fakevlc::Fire(libvlc_MediaPlayerTimeChanged);
  fakevlc::script.vouts = 0;
  WatchHoldPoints();
  EXPECT_TRUE(fakevlc::CallsNamed("marquee_string").empty()) << "said before the video output exists";
  fakevlc::script.vouts = 1;
  WatchHoldPoints();
  const auto said = fakevlc::CallsNamed("marquee_string");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text, "This copy runs 4 % fast (24 to 25 fps):\nthe programme's moments are placed for it");
  std::map<std::string, int64_t> marquee;
  // A later call for the same marquee option overwrites an earlier one, leaving the value in
  // force. An option that was never set reads as 0 below.
  for (const fakevlc::Call& c : fakevlc::CallsNamed("marquee_int")) marquee[c.text] = c.arg;
  EXPECT_EQ(marquee[std::to_string(libvlc_marquee_Timeout)], SpeedNoteMs);
  fakevlc::calls.clear();
  WatchHoldPoints();
  EXPECT_TRUE(fakevlc::CallsNamed("marquee_string").empty()) << "said once";
  ReleasePlayer();
}

TEST_F(CopySpeedStartup, ACopyAtItsOwnSpeedSaysNothingAndSpeed1RefusesAnother) {
  Start(4356000);
  EXPECT_EQ(Playback.Speed, Own);
  EXPECT_EQ(Playback.SpeedNoteDue, 0);
  ReleasePlayer();

  // A second start in one test: the first player is released before the state is reset, and
  // OnlyOwnSpeed is set after the reset but before Start, where the length is judged.
  FreshState::SetUp();
  Playback.OnlyOwnSpeed = 1;
  Start(4181760);
  EXPECT_EQ(Playback.Playing, 0);
  // The same length that plays at Fast4 is now measured against 4356000: 4181760 - 4356000 =
  // -174240, shown as 174.2 s.
  EXPECT_NE(std::find(recshell::events.begin(), recshell::events.end(),
                      "message Tessovar|ERROR: Video Length Not 1h12:36 !\nThe file is 1:09:41.760 long.\n"
                      "174.2 s shorter than the programme; if its start is missing: tessovar <file> -174240"),
            recshell::events.end());
  ReleasePlayer();
}

}  // namespace
