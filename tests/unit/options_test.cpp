/*
 * Runs command lines through ReadOptions and then through the whole of start-up, and checks the
 * length hint both as text and as the message start-up shows. Input goes in through
 * recshell::setup and the fake libVLC's script; results are read back from Playback, the recorded
 * shell events and the fake's calls. These are shared globals, so they are set before RunStartup,
 * and the tests that start a player let go of it with ReleasePlayer.
 */
#include "options.h"

#include <algorithm>

#include "length_hint.h"
#include "programme.h"
#include "startup.h"
#include "teardown.h"
#include "test_support.h"

namespace {

using Args = std::vector<std::string>;

// One command line and what both readings of it must give. An existing file wins over an option
// word of the same name, and the last existing file is the video: f.mp4 and --verbose both
// existing give --verbose.
struct OptionCase {
  Args args;
  std::set<std::string> files;  // what exists
  bool help, version, verbose;
  std::string video;  // empty: the dialog opens
  int32_t offset;
};

class OptionsTest : public FreshState {};

TEST_F(OptionsTest, OptionWordsAgainstExistingFilesAndTheOffset) {
  const std::string f = "f.mp4";
  const OptionCase cases[] = {
      {{"--help"}, {}, true, false, false, "", 0},
      {{"--version"}, {}, false, true, false, "", 0},
      {{f, "5200", "--verbose"}, {f}, false, false, true, f, 5200},  // keeps 5200
      {{"--verbose", f, "-300"}, {f}, false, false, true, f, -300},
      {{"--help"}, {"--help"}, false, false, false, "--help", 0},  // a file of that name is the video
      {{f, "--verbose"}, {f, "--verbose"}, false, false, false, "--verbose", 0},
      {{"--helpme"}, {}, false, false, false, "", 0},  // not an option: an offset, as ever
      {{"-v"}, {}, false, false, false, "", 0},
      {{"12", "--verbose", "x"}, {}, false, false, true, "", 0},  // a later non-number still resets
  };
  for (const OptionCase& c : cases) {
    FreshState::SetUp();
    // The program's name fills argv[0] here, while setup.args below leaves it out, since ShellArg
    // counts from 1.
    std::vector<const char*> argv{"tessovar"};
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    // Static because the lambda below captures nothing and can name only a variable of static
    // storage; it is therefore refilled for each case.
    static std::set<std::string> exists;
    exists = c.files;
    const ProgramOptions options = ReadOptions(static_cast<int>(argv.size()), argv.data(),
                                               [](const char* path) { return exists.count(path) > 0; });
    const std::string context = ::testing::PrintToString(c.args);
    EXPECT_EQ(options.help, c.help) << context;
    EXPECT_EQ(options.version, c.version) << context;
    EXPECT_EQ(options.verbose, c.verbose) << context;

    recshell::setup.args = c.args;
    recshell::setup.files = c.files;
    RunStartup();
    const auto opened = fakevlc::CallsNamed("media_new_path");
    // The recorded dialog is not confirmed by default, so a command line without a video opens no
    // media and counts as "".
    EXPECT_EQ(opened.empty() ? "" : opened[0].text, c.video) << context;
    EXPECT_EQ(Playback.StartOffset, c.offset) << context;
    ReleasePlayer();
  }
}

TEST_F(OptionsTest, VerboseLetsLibVlcLog) {
  recshell::setup.args = {"/v.mp4"};
  recshell::setup.files = {"/v.mp4"};
  // Set by hand, as the command line holds only the file.
  Playback.VlcVerbose = 1;
  RunStartup();
  EXPECT_EQ(fakevlc::CallsNamed("new").at(0).arg, 0) << "no quiet option";
  EXPECT_EQ(std::count(recshell::events.begin(), recshell::events.end(), "route log"), 1)
      << "the shell is given the instance to route its log";
  ReleasePlayer();
}

TEST(LengthHint, ProposesTheOffsetThatFits) {
  struct Case {
    int64_t length, offset;
  } cases[] = {
      {4361200, 5200},    // 5.2 s of other material first
      {4354000, -2000},   // 2 s of the start missing
      {4356000, 0},
      {4356564 + 2500, 3064},  // a copy with an offset given, still too long
      {1000, -4355000},
  };
  // The offset proposed is the length less the programme's 4356000 ms: 4361200 gives 5200, and
  // 1000 gives -4355000.
  for (const Case& c : cases) {
    // The programme's own reading, and the line of the hint that proposes it.
    const auto readings = LengthReadings(c.length);
    EXPECT_NE(std::find(readings.begin(), readings.end(), LengthReading{programme::OwnSpeed, c.offset}),
              readings.end())
        << c.length;
    EXPECT_TRUE(LengthFitsProgramme(static_cast<int32_t>(c.offset), c.length)) << c.length;
    std::string line = ": tessovar <file>";  // appended: GCC 12 warns falsely on "literal" + temporary
    if (c.offset) line.append(" ").append(std::to_string(c.offset));
    // The added newline lets the hint's last line match as well, and matching up to a line's end
    // keeps 5200 from being found in 52001.
    const std::string hint = LengthHint(c.length, false, 0) + "\n";
    EXPECT_NE(hint.find(line.append("\n")), std::string::npos) << hint;
  }
  EXPECT_EQ(FormatClock(4361200), "1:12:41.200");
  EXPECT_EQ(FormatClock(59999), "0:00:59.999");
}

TEST(LengthHint, SaysWhichOffsetWasGivenAndWritesNoPath) {
  // The proposal replaces the offset given and is not added to it: with 2500 given, 4361200 still
  // proposes 5200.
  const std::string hint = LengthHint(4361200, true, 2500);
  EXPECT_NE(hint.find("1:12:41.200"), std::string::npos) << hint;
  EXPECT_NE(hint.find("offset 2500"), std::string::npos) << hint;
  EXPECT_NE(hint.find("tessovar <file> 5200"), std::string::npos) << hint;
}

TEST_F(OptionsTest, TheLongerHintIsNotCut) {
  // A long offset and length make a text past the 200-byte message buffer.
  recshell::setup.args = {"/v.mp4", "-2147483648"};
  recshell::setup.files = {"/v.mp4"};
  fakevlc::script.length = 4361200;
  RunStartup();
  // The message is the last event but one. With fewer than two events the unsigned index wraps
  // round, and at() throws instead of reading outside the vector.
  const std::string& message = recshell::events.at(recshell::events.size() - 2);
  EXPECT_GT(message.size(), 200u);
  // The proposal is 20 characters long and ends the text, so a text cut short would lose it.
  EXPECT_EQ(message.substr(message.size() - 20), "tessovar <file> 5200") << message;
  ReleasePlayer();
}

}  // namespace
