// The real program built with AddressSanitizer, LeakSanitizer and
// UndefinedBehaviorSanitizer, through start-up, playback, keys and every way
// it ends: each run must end with status 0 and no sanitizer report.
//
// The runs get a session bus, as on a desktop. Without one, Qt and libVLC
// each fork a helper to start a bus, and under the sanitizers such a child,
// forked from a process with many threads, was seen to hang for good with
// Qt's D-Bus thread waiting on it and the window never shown.
#include "e2e_support.h"
#include "session_bus.h"

namespace {

class Sanitized : public EndToEnd {
 protected:
  Program& Run(const std::vector<std::string>& args) {
    return Launch(args, {"DBUS_SESSION_BUS_ADDRESS=" + bus_.Address(),
                         "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:abort_on_error=0",
                         "LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS,
                         "UBSAN_OPTIONS=print_stacktrace=1",
                         "LD_PRELOAD=" KEEP_PLUGINS_LOADED});
  }

  void ExpectNoReport() {
    const std::string log = program_->Log();
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
      EXPECT_EQ(log.find(report), std::string::npos) << log;
  }

  SessionBus bus_;

  Window Playing() {
    const Window form = WaitForMainWindow(30s);  // the sanitizers slow start-up
    if (form) x_->Focus(form);
    return form;
  }
};

TEST_F(Sanitized, PlaybackKeysAndEscape) {
  Run({TestMedia("v640x480.mp4"), TenSecondsFit});
  ASSERT_NE(Playing(), 0u);
  for (const char* key : {"Right", "space", "space", "Left", "3", "Return", "KP_Add", "KP_Subtract",
                          "KP_Multiply", "Home", "Escape"})
    x_->PressKeysym(key);
  ExpectCleanExit(20s);
  ExpectNoReport();
}

TEST_F(Sanitized, RunningOutAtTheEnd) {
  Run({TestMedia("programme.mp4")});
  ASSERT_NE(Playing(), 0u);
  x_->PressKeysym("End");
  ExpectCleanExit(30s);
  ExpectNoReport();
}

TEST_F(Sanitized, ClosedByTheWindowManager) {
  Run({TestMedia("v640x480.mp4"), TenSecondsFit});
  const Window form = Playing();
  ASSERT_NE(form, 0u);
  x_->AskToClose(form);
  ExpectCleanExit(20s);
  ExpectNoReport();
}

TEST_F(Sanitized, StartUpFailures) {
  const std::string random = testing::TempDir() + "/random-sanitized.mp4";
  {
    std::FILE* out = std::fopen(random.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 100000; ++i) std::fputc((i * 7919 + i / 13) & 0xff, out);
    std::fclose(out);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{TestMedia("v640x480.mp4")}, std::vector<std::string>{random}}) {
    Run(args);
    AnswerMessageBox();
    ExpectCleanExit(20s);
    ExpectNoReport();
  }
  Run({});
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; }, 20s));
  x_->Focus(dialog);
  x_->PressKeysym("Escape");
  AnswerMessageBox();
  ExpectCleanExit(20s);
  ExpectNoReport();
}

}  // namespace
