// The copy on storage that fails under the programme, played by the real
// program from a FUSE view of its folder (failing_storage.h): a share that
// stalls, one that never answers, a stick pulled out.
#include <regex>

#include "e2e_programme.h"
#include "e2e_support.h"
#include "failing_storage.h"
#include "ocr.h"
#include "session_bus.h"

namespace {

using namespace e2e;

class StorageEndToEnd : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    storage_ = std::make_unique<FailingStorage>(std::vector<std::string>{TestMedia("programme.mp4")});
    if (!storage_->WhyNot().empty()) GTEST_SKIP() << storage_->WhyNot();
  }
  void TearDown() override {
    // Reads answered first: the kernel keeps a program whose read is still
    // waiting until it is, so that it could be neither reaped nor unmounted.
    if (storage_) storage_->Serve();
    program_.reset();
    storage_.reset();
    EndToEnd::TearDown();
  }
  void Play(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    args.insert(args.begin(), storage_->Path("programme.mp4"));
    Launch(args, env);
    form_ = WaitForMainWindow();
    ASSERT_NE(form_, 0u);
    video_ = x_->Geometry(Panel(form_));
    ASSERT_TRUE(WaitForFrame(video_, [](int64_t) { return true; })) << "no first frame";
    x_->Focus(form_);
  }
  // Stalls the storage at stage 6 and waits for the picture to stand: a read
  // waits, and what libVLC had read ahead has played out.
  void StallInStage6() {
    x_->PressKeysym("6");
    ASSERT_TRUE(WaitForFrame(video_, [](int64_t t) { return t >= Stage6 && t < Stage6 + 2000; }));
    storage_->Stall();
    ASSERT_TRUE(storage_->ReadWaiting(60s)) << "libVLC never read again";
    ASSERT_TRUE(WaitFor([&] { return StillFor(video_, 1000ms).has_value(); }, 60s)) << "the picture never stood";
  }
  // What the top right corner says, below the time code strip.
  std::string Corner() {
    const Rect corner{video_.x + video_.width / 3, video_.y + video_.height / 15 + 2, video_.width * 2 / 3,
                      video_.height / 4};
    return std::regex_replace(ReadScreenText(*x_, corner, true), std::regex("\\s+"), " ");
  }
  bool CornerSays(const std::string& pattern, std::chrono::milliseconds timeout) {
    std::string said;
    const bool says = WaitFor([&] { return std::regex_search(said = Corner(), std::regex(pattern)); }, timeout, 100ms);
    if (!says) std::printf("the corner said \"%s\"\n", said.c_str());
    return says;
  }

  std::unique_ptr<FailingStorage> storage_;
  Window form_ = 0;
  Rect video_{};
};

// A: reads stall for 8 s. The corner says so while the picture stands and
// not after, and the programme holds on its frame as ever.
TEST_F(StorageEndToEnd, TheViewerIsToldWhileTheCopyKeepsThemWaiting) {
  Play({});
  StallInStage6();
  const auto stalled = std::chrono::steady_clock::now();
  EXPECT_TRUE(CornerSays("Waiting for the video", 4s));
  std::this_thread::sleep_until(stalled + 8s);  // the stall lasts its 8 s, whatever was seen
  storage_->Serve();
  EXPECT_TRUE(MovesOn(video_, 10s)) << "the picture did not go on";
  EXPECT_TRUE(WaitFor([&] { return Corner().find("Waiting") == std::string::npos; }, 2s, 100ms))
      << "the note stayed: " << Corner();

  for (const char* key : {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"}) x_->PressKeysym(key);
  const std::optional<int64_t> held = Held(video_, 20s, HoldBeforeStage7 - 2000);
  ASSERT_TRUE(held) << "did not hold";
  EXPECT_GE(*held, HoldBeforeStage7 - FrameMs);
  EXPECT_LE(*held, HoldBeforeStage7 + FrameMs);
}

// B: reads never come back, then Escape. The window goes at once, the
// desktop is given back at once, and the process ends within 3 s, whatever
// libVLC's stop does.
TEST_F(StorageEndToEnd, EscapeEndsTheProgramWhenReadsNeverReturn) {
  SessionBus bus;
  const std::string busEnvironment = "DBUS_SESSION_BUS_ADDRESS=" + bus.Address();
  Program saver({}, {busEnvironment}, SCREEN_SAVER_STANDIN);
  ASSERT_TRUE(WaitFor([&] { return saver.Log().find("ready") != std::string::npos; }, 5s));
  const auto nameOwned = [&] {
    std::string out;
    const std::string command = "DBUS_SESSION_BUS_ADDRESS='" + bus.Address() +
                                "' gdbus call --session --dest org.freedesktop.DBus --object-path "
                                "/org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner "
                                "org.mpris.MediaPlayer2.tessovar 2>&1";
    if (std::FILE* p = popen(command.c_str(), "r")) {
      char buffer[256];
      while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
      pclose(p);
    }
    return out.find("true") != std::string::npos;
  };
  Play({}, {busEnvironment});
  ASSERT_TRUE(WaitFor(nameOwned, 5s)) << "MPRIS never took its name";
  StallInStage6();
  ASSERT_TRUE(WaitFor([&] { return saver.Log().find("Inhibit /") != std::string::npos; }, 5s)) << saver.Log();

  x_->WatchStructure(form_);
  x_->PressKeysym("Escape");
  const auto pressed = std::chrono::steady_clock::now();
  const auto events = x_->StructureEvents(1s, 1);
  EXPECT_FALSE(events.empty()) << "the window stayed";
  EXPECT_TRUE(WaitFor([&] { return saver.Log().find("UnInhibit") != std::string::npos; }, 1s))
      << "the screen saver was not let go at once:\n" << saver.Log();
  EXPECT_TRUE(WaitFor([&] { return !nameOwned(); }, 1s)) << "the MPRIS name was kept";
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(pressed + 3s - std::chrono::steady_clock::now());
  // No stacks from gdb here: it cannot attach while a thread waits on the storage.
  ASSERT_TRUE(WaitFor([&] { return program_->Exited(); }, left)) << "still running 3 s after Escape";
  // The kernel lets the last thread go once its read is answered.
  storage_->Serve();
  const std::optional<int> status = program_->WaitForExit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

// C: every read fails, as a pulled-out stick's do. The box names the copy
// and the system's reason; after OK the program ends with status 1.
TEST_F(StorageEndToEnd, ACopyThatCanNoLongerBeReadIsNamed) {
  Play({"--verbose"});
  x_->PressKeysym("3");
  ASSERT_TRUE(WaitForFrame(video_, [](int64_t t) { return t >= Stage3 && t < Stage3 + 2000; }));
  storage_->Fail();
  AnswerMessageBox(60s);
  const std::optional<int> status = program_->WaitForExit(10s);
  ASSERT_TRUE(status.has_value()) << "still running\n" << program_->Log();
  EXPECT_EQ(*status, 1);
  const std::string said = "tessovar: The video can no longer be read:\n" + storage_->Path("programme.mp4") +
                           "\nInput/output error\n";
  EXPECT_NE(program_->Log().find(said), std::string::npos) << said << "\nin\n" << program_->Log();
}

}  // namespace
