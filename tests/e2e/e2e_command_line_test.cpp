// The real program's command line: the options, libVLC's log, and the
// wrong-length message with what was measured.
#include <filesystem>
#include <regex>
#include <unistd.h>

#include "e2e_support.h"

namespace {

class CommandLineEndToEnd : public EndToEnd {
 protected:
  // Plays file until its first frame and until what it printed is complete,
  // then closes the window; what it printed.
  std::string PlayAndClose(std::vector<std::string> args, const std::vector<std::string>& env = {},
                           const std::function<bool(const std::string&)>& complete = {}) {
    Launch(args, env);
    const Window form = WaitForMainWindow();
    if (!form) return "";
    EXPECT_TRUE(WaitForFrame(x_->Geometry(Panel(form)), [](int64_t) { return true; }));
    if (complete)
      EXPECT_TRUE(WaitFor([&] { return complete(program_->Log()); }, 10s)) << program_->Log();
    else
      std::this_thread::sleep_for(1s);  // for a check that nothing is printed: libVLC has tried its audio output by now
    x_->AskToClose(form);
    ExpectCleanExit();
    return program_->Log();
  }
};

// libVLC's own lines look like "[000055d0f0de2ad0] main audio output error: ...".
bool HasLibVlcLine(const std::string& log) {
  return std::regex_search(log, std::regex("\\[[0-9a-f]{8,16}\\] [a-z_0-9 ]+ (error|warning|debug)"));
}

TEST_F(CommandLineEndToEnd, LibVlcAndAlsaKeepTheirLogsToThemselvesUnlessVerbose) {
  // The test machines have no sound server: libVLC has audio output errors to tell.
  // alsa-lib writes its own lines past libVLC's log ("ALSA lib pcm.c:...").
  const std::string quiet = PlayAndClose({TestMedia("tracks_640x480.mkv"), TenSecondsFit});
  EXPECT_FALSE(HasLibVlcLine(quiet)) << quiet;
  EXPECT_EQ(quiet.find("ALSA lib"), std::string::npos) << quiet;
  const auto libVlcAndAlsa = [](const std::string& log) {
    return HasLibVlcLine(log) && log.find("ALSA lib") != std::string::npos;
  };
  PlayAndClose({TestMedia("tracks_640x480.mkv"), TenSecondsFit, "--verbose"}, {}, libVlcAndAlsa);  // fails unless both
}

// Libraries under libVLC write to standard error themselves: libvdpau on
// every start where no VDPAU driver is installed, as on the test machines.
// Played as a viewer plays it (a desktop session's runtime folder), nothing
// reaches the terminal without --verbose; with it, they do.
TEST_F(CommandLineEndToEnd, NothingReachesTheTerminalWhilePlayingUnlessVerbose) {
  char runtime[] = "/tmp/tessovar-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);  // 0700, as a session's is
  const std::vector<std::string> session{std::string("XDG_RUNTIME_DIR=") + runtime};
  const std::string quiet = PlayAndClose({TestMedia("v640x480.mp4"), TenSecondsFit}, session);
  EXPECT_EQ(quiet, "");
  bool vdpauDriver = false;  // libvdpau_<driver>.so; libvdpau_trace is none
  std::error_code missing;
  for (const auto& file : std::filesystem::directory_iterator("/usr/lib/x86_64-linux-gnu/vdpau", missing)) {
    const std::string name = file.path().filename().string();
    vdpauDriver = vdpauDriver || (name.rfind("libvdpau_", 0) == 0 && name.rfind("libvdpau_trace", 0) != 0);
  }
  // Fails unless libVLC's log, and libvdpau's own line where it has no driver, reach the terminal.
  PlayAndClose({TestMedia("v640x480.mp4"), TenSecondsFit, "--verbose"}, session, [&](const std::string& log) {
    return HasLibVlcLine(log) && (vdpauDriver || log.find("Failed to open VDPAU backend") != std::string::npos);
  });
  std::filesystem::remove_all(runtime);
}

TEST_F(CommandLineEndToEnd, HelpAndVersionAnswerWithoutAWindowOrADisplay) {
  struct Case {
    std::vector<std::string> args, env;
    const char* says;
  } cases[] = {
      {{"--help"}, {}, "Usage: tessovar \\[VIDEO\\] \\[OFFSET\\]"},
      {{"--version"}, {}, "^tessovar [0-9]+\\.[0-9]+\n$"},
      {{TestMedia("v640x480.mp4"), "--help"}, {"DISPLAY="}, "Keys:"},
      {{"--version"}, {"DISPLAY=:999"}, "^tessovar "},
  };
  for (const Case& c : cases) {
    Launch(c.args, c.env);
    EXPECT_EQ(program_->WaitForExit(5s), 0) << c.args.back();
    EXPECT_TRUE(std::regex_search(program_->Log(), std::regex(c.says))) << program_->Log();
    EXPECT_EQ(x_->FindViewable("Tessovar"), 0u);
  }
}

TEST_F(CommandLineEndToEnd, AVideoNamedLikeAnOptionIsStillTheVideo) {
  const std::filesystem::path folder = testing::TempDir() + "/option-named";
  std::filesystem::create_directories(folder);
  std::filesystem::remove(folder / "--help");
  std::filesystem::create_symlink(TestMedia("v640x480.mp4"), folder / "--help");
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const std::string log = PlayAndClose({"--help", TenSecondsFit});
  std::filesystem::current_path(here);
  EXPECT_EQ(log.find("Usage:"), std::string::npos) << log;
}

// The box says what was measured and which offset would make the file fit;
// --verbose writes its text, word for word, where the program was started.
TEST_F(CommandLineEndToEnd, WrongLengthBoxShowsTheLengthAndTheOffsetThatFits) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{TestMedia("programme_lead_in.mp4")},
       "The file is 1:12:38.000 long.\n"
       "If 2.0 s of other material come before the programme: tessovar <file> 2000"},
      {{TestMedia("fit_0.mp4"), "2500"},
       "The file is 0:01:00.000 long, which does not fit the offset 2500 that was given.\n"
       "If 4296.0 s of its start are missing: tessovar <file> -4296000"},
  };
  for (Case& c : cases) {
    c.args.push_back("--verbose");
    Launch(c.args);
    AnswerMessageBox();
    ExpectCleanExit();
    const std::string said = "tessovar: ERROR: Video Length Not 1h12:36 !\n" + c.says + "\n";
    EXPECT_NE(program_->Log().find(said), std::string::npos) << said << "\nin\n" << program_->Log();
  }
}

}  // namespace
