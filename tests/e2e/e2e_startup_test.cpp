// The real program under Xvfb: window, panel, dialog and start-up failures.
#include <fstream>
#include <random>

#include "e2e_support.h"

namespace {

class StartupEndToEnd : public EndToEnd {};

struct Placement {
  const char* file;
  int videoWidth, videoHeight;  // names the case
  Rect panel;
  Rect picture;  // where libVLC draws the frame: fitted into the panel at its aspect
};

void PrintTo(const Placement& p, std::ostream* out) { *out << p.file; }

class PanelPlacement : public EndToEnd, public ::testing::WithParamInterface<Placement> {};

TEST_P(PanelPlacement, WindowCoversTheScreenAndPanelFollowsTheVideo) {
  const Placement& p = GetParam();
  Launch({TestMedia(p.file), TenSecondsFit});
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u) << program_->Log();
  EXPECT_EQ(x_->Geometry(form), (Rect{0, 0, 800, 600}));
  const Window panel = Panel(form);
  ASSERT_NE(panel, 0u);
  EXPECT_EQ(ToString(x_->Geometry(panel)), ToString(p.panel));

  const auto frame = WaitForFrame(p.picture, [](int64_t t) { return t <= 9000; });
  ASSERT_TRUE(frame.has_value()) << "no frame of the video in the panel";
  if (p.panel.x > 0) {  // around a smaller video the form is black
    EXPECT_LT(x_->Grab().At(p.panel.x / 2, p.panel.y / 2), 10);
  }

  x_->AskToClose(form);
  ExpectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PanelPlacement,
    ::testing::Values(Placement{"v640x480.mp4", 640, 480, {80, 60, 640, 480}, {80, 60, 640, 480}},
                      // fills the screen, letterboxed in it
                      Placement{"v800x450.mp4", 800, 450, {0, 0, 800, 600}, {0, 75, 800, 450}},
                      Placement{"v639x479.mkv", 639, 479, {80, 60, 639, 479}, {80, 60, 639, 479}}),
    [](const auto& info) {
      return std::to_string(info.param.videoWidth) + "x" + std::to_string(info.param.videoHeight);
    });

// Scaling asked of Qt by the desktop must not move the panel off the pixels
// the placement worked out.
TEST_F(StartupEndToEnd, PanelStaysInPhysicalPixelsWhenTheDesktopScales) {
  std::FILE* xrdb = popen("xrdb -merge", "w");
  ASSERT_NE(xrdb, nullptr);
  std::fputs("Xft.dpi: 192\n", xrdb);
  ASSERT_EQ(pclose(xrdb), 0);
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{}, std::vector<std::string>{"QT_SCALE_FACTOR=2"}}) {
    Launch({TestMedia("v640x480.mp4"), TenSecondsFit}, env);
    const Window form = WaitForMainWindow();
    ASSERT_NE(form, 0u) << program_->Log();
    EXPECT_EQ(x_->Geometry(Panel(form)), (Rect{80, 60, 640, 480})) << ::testing::PrintToString(env);
    x_->AskToClose(form);
    ExpectCleanExit();
  }
}

TEST_F(StartupEndToEnd, NoArgumentOpensTheDialogAndCancelShowsUsage) {
  Launch({});
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; }, 10s))
      << program_->Log();
  EXPECT_TRUE(x_->Resizable(dialog));
  const Rect area = x_->Geometry(dialog);
  const auto cursor = x_->WaitForCursorAt(area.x + area.width / 2, area.y + area.height / 2, true);
  EXPECT_TRUE(cursor.Visible()) << "the dialog keeps the pointer: " << ToString(cursor);
  x_->Focus(dialog);
  x_->PressKeysym("Escape");
  AnswerMessageBox();
  ExpectCleanExit();
}

// A disk that takes 3 s to give the file's first bytes does not make a good
// file look unplayable.
TEST_F(StartupEndToEnd, SlowStorageStillPlays) {
  const auto launched = std::chrono::steady_clock::now();
  Launch({TestMedia("v640x480.mp4"), TenSecondsFit},
         {std::string("LD_PRELOAD=") + SLOW_STORAGE, "SLOW_STORAGE_FIRST_MS=3000"});
  const Window form = WaitForMainWindow(20s);
  ASSERT_NE(form, 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - launched, 3s) << "the storage was not slow";
  EXPECT_TRUE(WaitForFrame(x_->Geometry(Panel(form)), [](int64_t t) { return t <= 9000; }))
      << "no frame";
  x_->AskToClose(form);
  ExpectCleanExit();
}

TEST_F(StartupEndToEnd, UnusableFilesEndInAMessageAndStatusZero) {
  const std::string random = testing::TempDir() + "/random-e2e.mp4";
  {
    std::mt19937 bytes(11);
    std::ofstream out(random, std::ios::binary);
    for (int i = 0; i < 200000; ++i) out.put(static_cast<char>(bytes()));
  }
  for (const std::string& file : {TestMedia("v640x480.mp4"), random}) {
    const auto launched = std::chrono::steady_clock::now();
    Launch({file});
    // A file the player has opened and cannot measure is answered about a
    // second after launch, not after the 10 s a slow disk may take.
    ASSERT_TRUE(WaitFor([&] { return x_->FindViewable("Tessovar", 1, 799) != 0; }, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - launched, 2s) << file;
    AnswerMessageBox();
    ExpectCleanExit();
    EXPECT_EQ(x_->FindViewable("Tessovar"), 0u) << "no window left behind";
  }
}

}  // namespace
