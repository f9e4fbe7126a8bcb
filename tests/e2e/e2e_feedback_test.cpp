// What the volume and track keys set, said on the picture by the real
// program, read back off the screen.
#include <regex>

#include "e2e_programme.h"
#include "e2e_support.h"
#include "ocr.h"

namespace {

class FeedbackEndToEnd : public EndToEnd {
 protected:
  void Start(const std::vector<std::string>& args) {
    Launch(args);
    form_ = WaitForMainWindow();
    ASSERT_NE(form_, 0u);
    video_ = x_->Geometry(Panel(form_));
    ASSERT_TRUE(WaitForFrame(video_, [](int64_t) { return true; })) << "no first frame";
    x_->Focus(form_);
  }
  Rect Corner() const { return TextCorner(video_); }
  int BrightPixels() { return EndToEnd::BrightPixels(Corner()); }
  // Presses key and, once the corner has changed (a text replaced by
  // another is redrawn a moment after the key), reads it until its text
  // says pattern.
  void ExpectShown(const char* key, const std::string& pattern) {
    const std::vector<unsigned char> before = x_->Grab(Corner()).luma;
    x_->PressKeysym(key);
    pressed_ = std::chrono::steady_clock::now();
    std::string text = "(nothing appeared)";
    if (WaitFor([&] { return TextDrawn(Corner()) && x_->Grab(Corner()).luma != before; }, 2s, 10ms))
      WaitFor([&] { return Says(text = ReadScreenText(*x_, Corner(), true), pattern); }, 2s, 10ms);
    EXPECT_TRUE(Says(text, pattern)) << key << " showed " << text;
  }
  // Seconds a key's text stays, timed with nothing read meanwhile: OCR on
  // a loaded machine takes longer than the text stays.
  double SecondsShown(const char* key) {
    if (!WaitFor([&] { return BrightPixels() == 0; }, 5s)) return -1;
    x_->PressKeysym(key);
    pressed_ = std::chrono::steady_clock::now();
    if (!WaitFor([&] { return TextDrawn(Corner()); }, 2s, 10ms)) return -1;
    return SecondsUntilGone();
  }
  // Seconds from the last press until the text has gone from the corner, or -1.
  double SecondsUntilGone() {
    if (!WaitFor([&] { return BrightPixels() == 0; }, 5s)) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed_).count();
  }
  static bool Says(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
  }

  std::chrono::steady_clock::time_point pressed_;
  Window form_ = 0;
  Rect video_{};
};

TEST_F(FeedbackEndToEnd, VolumeAndTrackKeysSayWhatTheySetThenItGoes) {
  Start({TestMedia("tracks_640x480.mkv"), TenSecondsFit});
  EXPECT_EQ(BrightPixels(), 0) << "nothing on the picture before a key";

  ExpectShown("KP_Add", "Volume [0-9]+ ?%");
  const double gone = SecondsShown("KP_Add");
  EXPECT_GT(gone, 1.0) << "gone too soon";
  EXPECT_LT(gone, 2.5) << "stayed";

  // Paused now: the player's list is Disable, Track 1, Track 2, and the
  // cycle starts at its first entry. Each text replaces the one before.
  x_->PressKeysym("space");
  ExpectShown("KP_Multiply", "Track 1");
  ExpectShown("KP_Multiply", "Track 2");
  ExpectShown("KP_Multiply", "Audio off");
  EXPECT_GT(SecondsUntilGone(), 1.0);
}

// The marquee reads its text as a strftime() format: a name with % shows as
// the file gives it, not with the month for its "%m".
TEST_F(FeedbackEndToEnd, TrackNamesWithPercentSignsShowAsTheFileGivesThem) {
  Start({TestMedia("tracks_percent.mkv"), TenSecondsFit});
  x_->PressKeysym("space");
  ExpectShown("KP_Multiply", "50 ?% ?mix");
  ExpectShown("KP_Multiply", "Mono 100 ?%");
}

TEST_F(FeedbackEndToEnd, SeeksSayWhereTheyLanded) {
  Start({TestMedia("programme.mp4")});
  ExpectShown("3", "Stage 3");
  SecondsUntilGone();  // so that the next text is not read as this one
  ExpectShown("Right", "0:13:3[0-9] ?/ ?1:12:36");
}

TEST_F(FeedbackEndToEnd, ShowsOnTheOpenGlOutputToo) {
  Start({TestMedia("tracks_640x480.mkv"), TenSecondsFit, "--video-output=opengl"});
  ExpectShown("KP_Add", "Volume [0-9]+ ?%");
}

TEST_F(FeedbackEndToEnd, ShowsWhilePausedAtAHoldPoint) {
  Start({TestMedia("programme.mp4")});
  for (const char* key : {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"}) x_->PressKeysym(key);
  ASSERT_TRUE(Held(video_, 15s, e2e::HoldBeforeStage7 - 100)) << "did not hold";
  EXPECT_EQ(BrightPixels(), 0);
  ExpectShown("KP_Subtract", "Volume [0-9]+ ?%");
  EXPECT_GT(SecondsUntilGone(), 1.0);
}

}  // namespace
