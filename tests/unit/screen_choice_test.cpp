/*
 * Checks how a --screen value picks an entry from the numbered list of screens, how the options
 * that carry it are read, and how the panel is placed when the screen size changes. The first two
 * tests pass plain values in and compare what comes back. The last one sets the video size in the
 * shared Playback, calls PlaceView, and reads the bounds that the recording shell noted.
 */
#include "screen_choice.h"

#include <gtest/gtest.h>

#include "options.h"
#include "playback_state.h"
#include "recording_shell.h"
#include "startup.h"
#include "test_support.h"

namespace {

// A laptop's panel and a television beside it, listed television first.
const std::vector<ScreenInfo> Listed = {
    {"HDMI-1", 1920, 0, 1920, 1080, false},
    {"eDP-1", 0, 0, 1920, 1200, true},
    {"DP-2", -1280, 0, 1280, 1024, false},
};

TEST(ScreenChoice, ThePrimaryIsOneThenTheSystemsOrder) {
  const std::vector<ScreenInfo> numbered = NumberedScreens(Listed);
  const struct {
    const char* value;
    // Index from 0 into the numbered list, one less than the number typed: "2" gives 1, HDMI-1. It
    // is -1 when no number or whole name, case included, matches.
    int chosen;
  } cases[] = {
      {"1", 0}, {"2", 1}, {"3", 2}, {"4", -1}, {"0", -1}, {"eDP-1", 0}, {"HDMI-1", 1},
      {"DP-2", 2}, {"hdmi-1", -1}, {"HDMI", -1}, {"-1", -1}, {"99999999999", -1}, {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseScreen(numbered, c.value), c.chosen) << c.value;
  EXPECT_EQ(ScreenListText(numbered),
            "1 eDP-1 1920x1200+0+0 primary\n2 HDMI-1 1920x1080+1920+0\n3 DP-2 1280x1024-1280+0\n");
  EXPECT_EQ(NoSuchScreenText("3x", NumberedScreens({Listed[1]})),
            "tessovar: --screen=3x: no such screen; the screens are 1 eDP-1 1920x1200+0+0 primary");
}

TEST(ScreenChoice, ScreenOptionsAreRead) {
  auto read = [](std::vector<const char*> argv) {
    argv.insert(argv.begin(), "tessovar");
    return ReadOptions(static_cast<int>(argv.size()), argv.data(), [](const char*) { return false; });
  };
  EXPECT_EQ(read({"--screen=2", "v.mp4"}).screen, "2");
  EXPECT_EQ(read({"--screen=HDMI-1"}).screen, "HDMI-1");
  EXPECT_TRUE(read({"--screens"}).listScreens);
  EXPECT_EQ(read({}).screen, "") << "the primary";
  EXPECT_NE(read({"--screen="}).error, "");
  EXPECT_NE(read({"--screen"}).error, "");
  EXPECT_EQ(read({"--screen=1"}).error, "");
}

// The panel placed again by the start-up rule when the screen changes size.
TEST_F(FreshState, ThePanelIsPlacedAgainForANewScreenSize) {
  Playback.VideoWidth = 640;
  Playback.VideoHeight = 480;
  recshell::viewBounds.clear();
  // The video is centred: (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60. A screen of exactly
  // 640x480 is filled.
  PlaceView(800, 600);
  PlaceView(1024, 768);
  PlaceView(640, 480);
  Playback.VideoWidth = 0;  // not measured: it fills
  PlaceView(1024, 768);
  std::vector<std::string> placed;
  for (const auto& b : recshell::viewBounds) {
    placed.push_back(std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.width) +
                     "," + std::to_string(b.height));
  }
  EXPECT_EQ(placed, (std::vector<std::string>{"80,60,640,480", "192,144,640,480", "0,0,640,480",
                                              "0,0,1024,768"}));
}

}  // namespace
