// Copies at another speed than the programme's own: which speed a length
// is taken at, where the programme's moments land in such a copy, the seek
// text in programme time, the hint for a length that fits only with an
// offset, start-up taking the speed, and the note on the picture. The
// expected numbers are worked out by hand (round(nominal * ratio)).
#include <algorithm>
#include <tuple>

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

class CopySpeedTest : public FreshState {};

TEST_F(CopySpeedTest, EachSpeedsLengthWindowHasInclusiveEdgesAndMovesWithTheOffset) {
  struct Window {
    int speed;
    int64_t low, high;  // ceil(4355564 * r) and floor(4356564 * r)
  } windows[] = {
      {Own, 4355564, 4356564},    {Fast4, 4181342, 4182301},  {Slow4, 4537046, 4538087},
      {Fast01, 4351213, 4352211}, {Slow01, 4359920, 4360920},
  };
  for (const Window& w : windows) {
    // Without --speed only the programme's own and the 4 % speeds are taken.
    const int byItself = programme::Speeds[w.speed].FromLengthAlone ? w.speed : None;
    for (const int32_t offset : {0, 2500, -30000}) {
      SCOPED_TRACE("speed " + std::to_string(w.speed) + ", offset " + std::to_string(offset));
      EXPECT_EQ(FittingSpeed(offset, offset + w.low - 1), None);
      EXPECT_EQ(FittingSpeed(offset, offset + w.low), byItself);
      EXPECT_EQ(FittingSpeed(offset, offset + w.high), byItself);
      EXPECT_EQ(FittingSpeed(offset, offset + w.high + 1), None);
      // --speed=S: that speed alone, the 0.1 % ones too.
      EXPECT_EQ(FittingSpeed(offset, offset + w.low, w.speed), w.speed);
      EXPECT_EQ(FittingSpeed(offset, offset + w.high + 1, w.speed), None);
      for (int other = Own; other <= Slow01; ++other) {
        if (other == w.speed) continue;
        EXPECT_EQ(FittingSpeed(offset, offset + w.low, other), None) << "given " << other;
      }
    }
  }
  EXPECT_FALSE(programme::Speeds[Fast01].FromLengthAlone);
  EXPECT_FALSE(programme::Speeds[Slow01].FromLengthAlone);
}

// The windows lie apart at 1:12:36; where two overlap, the programme's own
// speed wins, wherever it stands in the table.
TEST_F(CopySpeedTest, TheProgrammesOwnSpeedWinsWhereWindowsOverlap) {
  // 1.0001 moves the window 436 ms, less than its 1000 ms width: both hold 4356200.
  const programme::SpeedRatio near{10001, 10000, "10001/10000", true, "runs 0.01 % slow"};
  const programme::SpeedRatio own{1, 1, "1", true, nullptr};
  const programme::SpeedRatio nearFirst[] = {near, own}, ownFirst[] = {own, near};
  ASSERT_TRUE(LengthFitsProgramme(0, 4356200, own) && LengthFitsProgramme(0, 4356200, near));
  EXPECT_EQ(FittingSpeed(0, 4356200, -1, nearFirst), 1);
  EXPECT_EQ(FittingSpeed(0, 4356200, -1, ownFirst), 0);
  // Past the programme's own window, the other one.
  EXPECT_EQ(FittingSpeed(0, 4356800, -1, nearFirst), 0);
  EXPECT_EQ(FittingSpeed(0, 4356800, -1, ownFirst), 1);
  // The viewer's word holds against the rule.
  EXPECT_EQ(FittingSpeed(0, 4356200, 0, nearFirst), 0);
}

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
  const int64_t lengths[] = {4356000, 4181760, 4537500, 4351648, 4360356};
  for (int speed = Own; speed <= Slow01; ++speed) {
    for (const int32_t offset : {0, 2000}) {
      Playback.SpeedIndex = static_cast<uint8_t>(speed);
      Playback.StartOffset = offset;
      Playback.VideoLength = offset + lengths[speed];
      for (const Moment& m : moments)
        EXPECT_EQ(ResolvePosition(m.nominal), offset + m.at[speed])
            << m.name << " at speed " << speed << ", offset " << offset;
    }
  }
  // Half a ms rounds up: 12 * 25/24 = 12.5, 2828500 * 1001/1000 = 2831328.5.
  for (const auto& [speed, nominal, at] : {std::tuple{Slow4, 12, 13}, {Slow4, 36, 38}, {Slow01, 2828500, 2831329}}) {
    Playback.SpeedIndex = static_cast<uint8_t>(speed);
    Playback.StartOffset = 0;
    Playback.VideoLength = lengths[speed];
    EXPECT_EQ(ResolvePosition(nominal), at) << nominal << " at speed " << speed;
  }
  // Still capped in file time: 10 s before the end of this copy.
  Playback.SpeedIndex = Fast4;
  Playback.StartOffset = 0;
  Playback.VideoLength = 4090000;
  EXPECT_EQ(ResolvePosition(4257883), 4080000);
}

TEST_F(CopySpeedTest, DigitAndEnterKeysGoToTheScaledPositions) {
  Programme();
  Playback.SpeedIndex = Fast4;
  Playback.VideoLength = 4181760;
  fakevlc::script.time = 1000;
  RunKeyCommand(vk::Digit0 + 3);
  EXPECT_EQ(fakevlc::CallsNamed("set_time").back().arg, 768529);
  // Enter 1 ms before and at the scaled end of exit window 1 (406406).
  for (const auto& [time, exit] : {std::pair{406405, 3465746}, {406406, 3550230}}) {
    LastSeekLanded();
    fakevlc::script.time = time;
    RunKeyCommand(vk::Return);
    EXPECT_EQ(fakevlc::CallsNamed("set_time").back().arg, exit) << time;
  }
}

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
    Playback.SpeedIndex = static_cast<uint8_t>(c.speed);
    Playback.StartOffset = c.offset;
    Playback.VideoLength = c.length;
    EXPECT_EQ(SeekPositionText(c.fileTime), "0:13:20 / 1:12:36") << "speed " << c.speed;
  }
}

TEST_F(CopySpeedTest, ProgrammeTimeRunsAtTheInverseOfTheCopysRatio) {
  // MPRIS's Rate: a client's clock then keeps up with its Position.
  const double rates[] = {1.0, 25.0 / 24.0, 24.0 / 25.0, 1001.0 / 1000.0, 1000.0 / 1001.0};
  const int64_t lengths[] = {4356000, 4181760, 4537500, 4351648, 4360356};
  for (int speed = Own; speed <= Slow01; ++speed) {
    Playback.SpeedIndex = static_cast<uint8_t>(speed);
    Playback.VideoLength = lengths[speed];
    EXPECT_DOUBLE_EQ(ProgrammeTimeRate(), rates[speed]) << speed;
    // MPRIS's bounds around it: the lowest at 1.0 or less, the highest at 1.0 or more.
    EXPECT_DOUBLE_EQ(LowestProgrammeTimeRate(), std::min(1.0, rates[speed])) << speed;
    EXPECT_DOUBLE_EQ(HighestProgrammeTimeRate(), std::max(1.0, rates[speed])) << speed;
    // A minute of the copy's own time is that much programme time.
    const int64_t from = ResolvePosition(800000), to = from + 60000;
    EXPECT_NEAR(static_cast<double>(ProgrammeTime(to) - ProgrammeTime(from)), 60000 * rates[speed], 1.0) << speed;
  }
}

TEST(CopySpeedHint, EveryReadingTheLengthAllowsNearestFirst) {
  const struct {
    const char* name;
    int64_t length;
    int given;  // --speed's index, or None
    std::vector<LengthReading> readings;
  } cases[] = {
      {"a 0.1 % slow copy, or 4.4 s of lead-in", 4360356, None, {{Slow01, 0}, {Own, 4356}}},
      // At 10 fps a 0.1 % slow copy is 4360400 ms: no offset, since none fits.
      {"4.4 s of lead-in, or a 0.1 % slow copy", 4360400, None, {{Slow01, 0}, {Own, 4400}}},
      {"a 0.1 % slow copy 1.4 s short", 4359000, None, {{Slow01, -1356}, {Own, 3000}}},
      {"a 0.1 % fast copy, or 4.4 s missing", 4351648, None, {{Fast01, 0}, {Own, -4352}}},
      {"174.24 s of lead-in, or a 4 % slow copy", 4530240, None, {{Slow4, -7260}, {Own, 174240}}},
      {"a 4 % fast copy with 2 s of lead-in", 4183760, None, {{Fast4, 2000}, {Own, -172240}}},
      {"half the way to a 0.1 % copy is the programme's own", 4358178, None, {{Own, 2178}}},
      {"just inside half the way", 4358179, None, {{Slow01, -2177}, {Own, 2179}}},
      {"far from every speed", 60000, None, {{Own, -4296000}}},
      {"--speed=1: the programme's own alone", 4181760, Own, {{Own, -174240}}},
      {"--speed=1000/1001: that speed alone", 4356000, Slow01, {{Slow01, -4356}}},
      {"--speed=25/24, far off", 4356000, Fast4, {{Fast4, 174240}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LengthReadings(c.length, c.given), c.readings) << c.name;
    // An offset the viewer gave that fits at a reading's speed is kept.
    if (c.readings.front().offset != 0) {
      const int32_t kept = static_cast<int32_t>(c.readings.front().offset) + 100;
      EXPECT_EQ(LengthReadings(c.length, c.given, kept).front().offset, kept) << c.name;
    }
    for (const LengthReading& r : c.readings)
      EXPECT_TRUE(LengthFitsProgramme(static_cast<int32_t>(r.offset), c.length, programme::Speeds[r.speed]))
          << c.name << ": the offset proposed does not fit";
  }
}

TEST(CopySpeedHint, EachReadingSaysWhatToType) {
  const struct {
    int64_t length;
    bool offsetGiven;
    int32_t offset;
    int given;
    const char* lines;  // after the first, which gives the length
  } cases[] = {
      {4360356, false, 0, None,
       "If the copy runs 0.1 % slow (23.976 against 24 fps): tessovar <file> --speed=1000/1001\n"
       "If 4.4 s of other material come before the programme: tessovar <file> 4356"},
      {4351648 + 1500, false, 0, None,
       "If the copy runs 0.1 % fast (24 against 23.976 fps) and 1.5 s of other material come before the programme: "
       "tessovar <file> 1500 --speed=1001/1000\n"
       "If 2.9 s of its start are missing: tessovar <file> -2852"},
      {4530240, false, 0, None,
       "If the copy runs 4 % slow (25 to 24 fps) and 7.3 s of its start are missing: tessovar <file> -7260\n"
       "If 174.2 s of other material come before the programme: tessovar <file> 174240"},
      {4360400, false, 0, None,
       "If the copy runs 0.1 % slow (23.976 against 24 fps): tessovar <file> --speed=1000/1001\n"
       "If 4.4 s of other material come before the programme: tessovar <file> 4400"},
      // Under a second: in ms. An offset given that fits a 0.1 % copy is kept.
      {4361400, true, 1000, None,
       "If the copy runs 0.1 % slow (23.976 against 24 fps) and 1.0 s of other material come before the programme: "
       "tessovar <file> 1000 --speed=1000/1001\n"
       "If 5.4 s of other material come before the programme: tessovar <file> 5400"},
      {4359700, false, 0, None,
       "If the copy runs 0.1 % slow (23.976 against 24 fps) and 656 ms of its start are missing: "
       "tessovar <file> -656 --speed=1000/1001\n"
       "If 3.7 s of other material come before the programme: tessovar <file> 3700"},
      // A 4 % copy given a wrong offset: the length alone takes it at 0.
      {4181760, true, 700, None,
       "If the copy runs 4 % fast (24 to 25 fps): tessovar <file>\n"
       "If 174.2 s of its start are missing: tessovar <file> -174240"},
      // The programme's own length with a wrong offset.
      {4356000, true, 3000, None, "It holds the programme with no offset: tessovar <file>"},
      // The viewer's word: a hint at that speed alone.
      {4181760, false, 0, Own, "If 174.2 s of its start are missing: tessovar <file> -174240"},
      {4356000, false, 0, Slow01,
       "If the copy runs 0.1 % slow (23.976 against 24 fps) and 4.4 s of its start are missing: "
       "tessovar <file> -4356 --speed=1000/1001"},
  };
  for (const auto& c : cases) {
    const std::string hint = LengthHint(c.length, c.offsetGiven, c.offset, c.given);
    EXPECT_EQ(hint.substr(hint.find('\n') + 1), c.lines) << c.length;
  }
}

TEST(CopySpeedOption, SpeedNamesHowFastTheCopyRunsAgainstTheProgramme) {
  const struct {
    const char* word;
    int speed;
    bool error;
  } cases[] = {{"--speed=1", Own, false},          {"--speed=25/24", Fast4, false},
               {"--speed=24/25", Slow4, false},    {"--speed=1000/1001", Slow01, false},
               {"--speed=1001/1000", Fast01, false}, {"--speed=2", None, true},
               {"--speed", None, true},            {"--speed=1.0", None, true},
               {"--speed=", None, true},           {"--speedy", None, false}};
  for (const auto& c : cases) {
    const char* argv[] = {"tessovar", "f.mp4", c.word};
    const ProgramOptions options = ReadOptions(3, argv, [](const char*) { return false; });
    EXPECT_EQ(options.speed, c.speed) << c.word;
    EXPECT_EQ(!options.error.empty(), c.error) << c.word << ": " << options.error;
  }
}

class CopySpeedStartup : public FreshState {
 protected:
  static std::string MessageShown() {
    for (const std::string& event : recshell::events)
      if (event.rfind("message ", 0) == 0) return event;
    return "(no message)";
  }
  void Start(int64_t length, std::vector<std::string> args = {"/v.mp4"}) {
    fakevlc::script.length = length;
    recshell::setup.args = std::move(args);
    recshell::setup.files = {"/v.mp4"};
    RunStartup();
  }
};

TEST_F(CopySpeedStartup, StartUpTakesTheSpeedTheLengthFitsAndSaysItOnceThePictureMoves) {
  Start(4181760);
  ASSERT_EQ(Playback.Playing, 1);
  EXPECT_EQ(Playback.SpeedIndex, Fast4);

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
  for (const fakevlc::Call& c : fakevlc::CallsNamed("marquee_int")) marquee[c.text] = c.arg;
  EXPECT_EQ(marquee[std::to_string(libvlc_marquee_Timeout)], SpeedNoteMs);
  fakevlc::calls.clear();
  WatchHoldPoints();
  EXPECT_TRUE(fakevlc::CallsNamed("marquee_string").empty()) << "said once";
  ReleasePlayer();
}

TEST_F(CopySpeedStartup, ACopyAtItsOwnSpeedSaysNothingAndSpeed1RefusesAnother) {
  Start(4356000);
  EXPECT_EQ(Playback.SpeedIndex, Own);
  EXPECT_EQ(Playback.SpeedNoteDue, 0);
  ReleasePlayer();

  FreshState::SetUp();
  Playback.SpeedIndex = Own;
  Playback.SpeedGiven = 1;
  Start(4181760);
  EXPECT_EQ(Playback.Playing, 0);
  EXPECT_EQ(MessageShown(), "message Tessovar|ERROR: Video Length Not 1h12:36 !\nThe file is 1:09:41.760 long.\n"
                            "If 174.2 s of its start are missing: tessovar <file> -174240");
  ReleasePlayer();
}

// The length alone never takes a 0.1 % copy: it is also the length of one
// at the programme's own speed with 4.4 s of other material first.
TEST_F(CopySpeedStartup, A01PercentCopyPlaysOnlyOnTheViewersWord) {
  Start(4360356);
  EXPECT_EQ(Playback.Playing, 0);
  EXPECT_EQ(MessageShown(), "message Tessovar|ERROR: Video Length Not 1h12:36 !\nThe file is 1:12:40.356 long.\n"
                            "If the copy runs 0.1 % slow (23.976 against 24 fps): tessovar <file> --speed=1000/1001\n"
                            "If 4.4 s of other material come before the programme: tessovar <file> 4356");
  ReleasePlayer();

  FreshState::SetUp();
  Playback.SpeedIndex = Slow01;
  Playback.SpeedGiven = 1;
  Start(4360356);
  ASSERT_EQ(Playback.Playing, 1);
  EXPECT_EQ(Playback.SpeedIndex, Slow01);
  EXPECT_EQ(ResolvePosition(800551), 801352);
  ReleasePlayer();

  // 4.4 s of lead-in at the programme's own speed: refused at 0, placed at 4400.
  for (const auto& [args, playing] : {std::pair{std::vector<std::string>{"/v.mp4"}, 0},
                                      {std::vector<std::string>{"/v.mp4", "4400"}, 1}}) {
    FreshState::SetUp();
    Start(4360400, args);
    EXPECT_EQ(Playback.Playing, playing) << args.size();
    if (playing) {
      EXPECT_EQ(ResolvePosition(2828036), 4400 + 2828036);
    }
    ReleasePlayer();
  }
}

}  // namespace
