// The picture as the file means it: anamorphic copies at their display
// size, and subtitles the viewer chooses with keypad /.
#include <regex>

#include "e2e_support.h"
#include "ocr.h"

namespace {

struct Anamorphic {
  const char* file;
  const char* screen;
  int screenWidth;
  Rect panel;
  const char* output = "";  // a --video-output option, or libVLC's choice
};

void PrintTo(const Anamorphic& a, std::ostream* out) {
  *out << a.file << " on " << a.screen << " " << a.output;
}

class AnamorphicPlacement : public EndToEnd, public ::testing::WithParamInterface<Anamorphic> {};

TEST_P(AnamorphicPlacement, PanelHasTheDisplaySizeCentred) {
  const Anamorphic& a = GetParam();
  UseScreen(a.screen, a.screenWidth);
  std::vector<std::string> args{TestMedia(a.file), TenSecondsFit};
  if (*a.output) args.push_back(a.output);
  Launch(args);
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u);
  const Rect panel = x_->Geometry(Panel(form));
  EXPECT_EQ(ToString(panel), ToString(a.panel));
  // Shown at its own size, the picture fills the panel: a frame is read there.
  if (a.panel.width < a.screenWidth) {
    EXPECT_TRUE(WaitForFrame(panel, [](int64_t) { return true; }));
  }
  x_->AskToClose(form);
  ExpectCleanExit();
}

INSTANTIATE_TEST_SUITE_P(
    Copies, AnamorphicPlacement,
    ::testing::Values(Anamorphic{"ana720x576.mp4", "1280x720x24", 1280, {128, 72, 1024, 576}},
                      Anamorphic{"ana720x480.mp4", "1280x720x24", 1280, {213, 120, 853, 480}},
                      // shown 1024 wide: larger than an 800x600 screen, so it fills it
                      Anamorphic{"ana720x576.mp4", "800x600x24", 800, {0, 0, 800, 600}},
                      Anamorphic{"ana720x576.mp4", "1280x720x24", 1280, {128, 72, 1024, 576},
                                 "--video-output=opengl"}),
    [](const auto& info) {
      return std::string(info.param.file).substr(0, 10) + "_on_" + std::to_string(info.param.screenWidth) +
             (*info.param.output ? "_opengl" : "");
    });

class SubtitlesEndToEnd : public EndToEnd {
 protected:
  void Start(const std::string& file) {
    Launch({file, "-4326000"});  // the 30 s copies hold the programme at this offset
    const Window form = WaitForMainWindow();
    ASSERT_NE(form, 0u);
    video_ = x_->Geometry(Panel(form));
    ASSERT_TRUE(WaitForFrame(video_, [](int64_t) { return true; }));
    x_->Focus(form);
  }
  // The subtitle text in the lower part of the picture, as read; "" for none.
  std::string Subtitle() {
    const Rect lower{video_.x, video_.y + video_.height * 2 / 3, video_.width, video_.height / 3};
    if (BrightPixels(lower) == 0) return "";
    return std::regex_replace(ReadScreenText(*x_, lower, true), std::regex("\\s+"), " ");
  }
  // After key, waits until the subtitle says pattern (or, for "", shows none).
  std::string AfterKey(const char* key, const std::string& pattern) {
    if (key) x_->PressKeysym(key);
    std::string seen;
    WaitFor([&] {
      seen = Subtitle();
      return pattern.empty() ? seen.empty() : std::regex_search(seen, std::regex(pattern));
    }, 4s, 100ms);
    return seen;
  }
  Rect video_{};
};

TEST_F(SubtitlesEndToEnd, KeypadSlashGoesThroughTheTracksAndOff) {
  Start(TestMedia("subs2.mkv"));
  EXPECT_EQ(AfterKey(nullptr, ""), "") << "no subtitle until the viewer asks";
  EXPECT_TRUE(std::regex_search(AfterKey("KP_Divide", "ALPHA"), std::regex("ALPHA")));
  EXPECT_TRUE(std::regex_search(AfterKey("KP_Divide", "BRAVO"), std::regex("BRAVO")));
  EXPECT_EQ(AfterKey("KP_Divide", ""), "") << "wrapped round to none";
  EXPECT_TRUE(std::regex_search(AfterKey("KP_Divide", "ALPHA"), std::regex("ALPHA")));
}

TEST_F(SubtitlesEndToEnd, ASubtitleFileBesideTheVideoIsListed) {
  Start(TestMedia("side.mp4"));
  // libVLC may show it from the start; otherwise it is one of the first presses.
  std::string seen = AfterKey(nullptr, "CHARLIE");
  for (int press = 0; press < 2 && !std::regex_search(seen, std::regex("CHARLIE")); ++press) {
    seen = AfterKey("KP_Divide", "CHARLIE");
  }
  EXPECT_TRUE(std::regex_search(seen, std::regex("CHARLIE"))) << seen;
}

}  // namespace
