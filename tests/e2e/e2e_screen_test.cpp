// The screen played on: chosen by number or name, listed, and followed when
// it changes size while playing (Xephyr nested in an Xvfb: its screen
// changes size with xrandr -s, as a real one does) or goes away (Xorg with
// the dummy driver, two RandR outputs side by side).
#include <regex>

#include "e2e_programme.h"
#include "e2e_support.h"

namespace {

using namespace e2e;


// Checks, through X itself, which screen the program's window covers and where the picture sits in
// it. Two fixtures replace the base class's display with their own: one has a single screen that
// can be resized, the other two outputs that can be switched off and on. The tests launch the
// program, find its window and panel by geometry, and read time codes from the picture to show
// that playback went on. A server must be up before the session that inspects it is made.
class ScreenEndToEnd : public EndToEnd {
 protected:
  void SetUp() override {
    // Started first, because Xephyr is itself an X client and needs a display to open its window
    // on.
    outer_ = std::make_unique<Xvfb>("1280x1024x24");
    server_ = std::make_unique<Xvfb>(Xvfb::Xephyr, "800x600");
    x_ = std::make_unique<X11Session>();
  }
  void TearDown() override {
    EndToEnd::TearDown();
    // Goes last, since the nested server is drawn on it. Left to the destructors, this derived
    // member would be destroyed before the base class's server_.
    outer_.reset();
  }

  // Runs tessovar with args to its end; its status, and what it printed.
  std::pair<int, std::string> RunToEnd(const std::vector<std::string>& args) {
    Launch(args);
    const std::optional<int> status = program_->WaitForExit(10s);
    // A run that has not ended within 10 s gives -1, which matches neither of the statuses
    // expected below, 0 and 2.
    return {status.value_or(-1), program_->Log()};
  }

  std::unique_ptr<Xvfb> outer_;
};

TEST_F(ScreenEndToEnd, ScreensAreListedAndAWrongOneRefused) {
  const auto [listed, screens] = RunToEnd({"--screens"});
  EXPECT_EQ(listed, 0);
  std::smatch first;
  // The first group lets the line stand at the start of the log or after other output, so the
  // output's name is the second group.
  ASSERT_TRUE(std::regex_search(screens, first, std::regex(R"((^|\n)1 (\S+) 800x600\+0\+0 primary\n)"))) << screens;
  const std::string name = first[2];
  EXPECT_EQ(screens.find("\n2 "), std::string::npos) << "one screen";

  for (const std::string& wrong : {std::string("2"), std::string("no-such-output")}) {
    const auto [status, said] = RunToEnd({"--screen=" + wrong, TestMedia("programme.mp4")});
    EXPECT_EQ(status, 2) << wrong;
    // The refusal has to list the screen under the name that --screens printed, so the two outputs
    // are checked against each other.
    const std::string line = "tessovar: --screen=" + wrong + ": no such screen; the screens are 1 " + name +
                             " 800x600+0+0 primary\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
  }
  for (const std::string& right : {std::string("1"), name}) {
    Launch({"--screen=" + right, TestMedia("programme.mp4")});
    EXPECT_NE(WaitForMainWindow(), 0u) << right;
    program_.reset();
  }
}

TEST_F(ScreenEndToEnd, ThePictureFollowsItsScreenWhenItChangesSize) {
  Launch({TestMedia("programme.mp4")});
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u);
  const Window panel = Panel(form);
  // Centred: (800 - 320) / 2 = 240 and (600 - 240) / 2 = 180.
  EXPECT_EQ(x_->Geometry(panel), (Rect{240, 180, 320, 240})) << "320x240 on 800x600";
  ASSERT_EQ(std::system("xrandr -s 1024x768 >/dev/null 2>&1"), 0);
  EXPECT_TRUE(WaitFor([&] { return x_->Geometry(form) == Rect{0, 0, 1024, 768}; }, 5s))
      << ToString(x_->Geometry(form));
  // The video keeps its size and is centred anew: (1024 - 320) / 2 = 352 and (768 - 240) / 2 =
  // 264.
  EXPECT_TRUE(WaitFor([&] { return x_->Geometry(panel) == Rect{352, 264, 320, 240}; }, 5s))
      << ToString(x_->Geometry(panel));
  const Rect video = x_->Geometry(panel);
  // Any readable time code will do as a start; one more than 300 ms later then proves that the
  // picture moves and is not a last frame left standing.
  const auto before = WaitForFrame(video, [](int64_t) { return true; });
  ASSERT_TRUE(before.has_value()) << "no picture after the change";
  EXPECT_TRUE(WaitForFrame(video, [&](int64_t t) { return t > *before + 300; }, 5s)) << "the picture stopped";

  // A hold point reached after the change still holds on its frame.
  x_->Focus(form);
  // Stage 6, then 10 min, three times 1 min and three times 10 s on, which lands shortly before
  // the hold point.
  for (const char* key : {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"}) x_->PressKeysym(key);
  ASSERT_TRUE(WaitForFrame(video, [](int64_t t) { return t >= HoldBeforeStage7 - 2000; }, 15s));
  const std::optional<int64_t> held = Held(video, 10s, HoldBeforeStage7 - 2000);
  // No hold at all counts as 0 and so fails here too.
  EXPECT_NEAR(held.value_or(0), HoldBeforeStage7, 100);
  x_->PressKeysym("Escape");
  ExpectCleanExit();
}

class TwoScreensEndToEnd : public EndToEnd {
 protected:
  void SetUp() override {
    server_ = std::make_unique<Xvfb>(Xvfb::DummyXorg, TWO_SCREENS_XORG_CONF);
    x_ = std::make_unique<X11Session>();
    // RandR sets a mode on an output only once the mode is in that output's list, so this comes
    // before PlugSecond.
    ASSERT_EQ(Xrandr("--addmode DUMMY1 800x600"), 0);
    ASSERT_EQ(PlugSecond(), 0);
  }
  static int Xrandr(const std::string& args) { return std::system(("xrandr " + args + " >/dev/null 2>&1").c_str()); }
  // To the right of an 800 pixel wide screen, the second one starts at x = 800. Also used to bring
  // the screen back after it was switched off.
  static int PlugSecond() { return Xrandr("--output DUMMY1 --mode 800x600 --right-of DUMMY0"); }

  // The main window, once it covers the area given.
  Window FormCovering(const Rect& area) {
    // Stays 0 if no viewable window of that name has exactly this area within 10 s, so callers
    // compare the result with 0.
    Window form = 0;
    WaitFor([&] {
      for (Window w : x_->Children(DefaultRootWindow(x_->display()))) {
        char* name = nullptr;
        if (!XFetchName(x_->display(), w, &name) || !name) continue;
        // Compared before XFree, as Xlib allocated the name and the caller must release it.
        const bool ours = std::string(name) == "Tessovar";
        XFree(name);
        if (ours && x_->Viewable(w) && x_->Geometry(w) == area) form = w;
      }
      return form != 0;
    }, 10s);
    return form;
  }
};

TEST_F(TwoScreensEndToEnd, TheSecondScreenByNumberOrNameAndAWrongOneRefused) {
  Launch({"--screens"});
  ASSERT_TRUE(program_->WaitForExit(10s).has_value());
  EXPECT_NE(program_->Log().find("1 DUMMY0 800x600+0+0 primary\n2 DUMMY1 800x600+800+0\n"), std::string::npos)
      << program_->Log();
  for (const char* chosen : {"--screen=2", "--screen=DUMMY1"}) {
    Launch({chosen, TestMedia("v640x480.mp4"), TenSecondsFit});
    const Window form = FormCovering({800, 0, 800, 600});
    ASSERT_NE(form, 0u) << chosen << " does not cover the second screen";
    // Root coordinates: 800 + (800 - 640) / 2 = 880 across and (600 - 480) / 2 = 60 down.
    EXPECT_EQ(x_->Geometry(Panel(form)), (Rect{880, 60, 640, 480})) << chosen << ": centred in it";
    program_.reset();
  }
  for (const char* wrong : {"--screen=3", "--screen=HDMI-1"}) {
    Launch({wrong, TestMedia("v640x480.mp4"), TenSecondsFit});
    const std::optional<int> status = program_->WaitForExit(10s);
    EXPECT_EQ(status.value_or(-1), 2) << wrong;
    EXPECT_NE(program_->Log().find("no such screen; the screens are 1 DUMMY0 800x600+0+0 primary, 2 DUMMY1"),
              std::string::npos)
        << program_->Log();
  }
}

TEST_F(TwoScreensEndToEnd, TheFormGoesToThePrimaryWhileItsScreenIsAwayAndBack) {
  Launch({"--screen=DUMMY1", TestMedia("programme.mp4")});
  ASSERT_NE(FormCovering({800, 0, 800, 600}), 0u);
  ASSERT_EQ(Xrandr("--output DUMMY1 --off"), 0);  // unplugged
  // Looked up afresh by area, and the panel from it, so the test does not depend on the window
  // keeping its id.
  const Window onPrimary = FormCovering({0, 0, 800, 600});
  ASSERT_NE(onPrimary, 0u) << "not on the primary once its screen went";
  EXPECT_EQ(x_->Geometry(Panel(onPrimary)), (Rect{240, 180, 320, 240}));
  const Rect video = x_->Geometry(Panel(onPrimary));
  const auto before = WaitForFrame(video, [](int64_t) { return true; });
  ASSERT_TRUE(before.has_value());
  EXPECT_TRUE(WaitForFrame(video, [&](int64_t t) { return t > *before + 300; }, 5s)) << "the picture stopped";
  ASSERT_EQ(PlugSecond(), 0);  // back
  EXPECT_NE(FormCovering({800, 0, 800, 600}), 0u) << "not back on its screen";
  program_.reset();
}

}  // namespace
