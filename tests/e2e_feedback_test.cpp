// What the volume and track keys set, said on the picture by the real
// program, read back off the screen.
#include <regex>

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
  // The top right quarter of the picture, below the time code strip.
  Rect Corner() const {
    return {video_.x + video_.width / 2, video_.y + video_.height / 15 + 2, video_.width / 2,
            video_.height / 4};
  }
  int BrightPixels() {
    const auto screen = x_->Grab(Corner());
    return static_cast<int>(std::count_if(screen.luma.begin(), screen.luma.end(),
                                          [](unsigned char l) { return l > 200; }));
  }
  // Presses key and reads the text that appears in the corner, once it is there.
  std::string PressAndRead(const char* key) {
    x_->PressKeysym(key);
    pressed_ = std::chrono::steady_clock::now();
    if (!WaitFor([&] { return BrightPixels() > 20; }, 2s, 10ms)) return "(nothing appeared)";
    std::this_thread::sleep_for(150ms);  // a replaced text is redrawn within the marquee's refresh
    return ReadScreenText(*x_, Corner(), true);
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

  const std::string volume = PressAndRead("KP_Add");
  EXPECT_TRUE(Says(volume, "Volume [0-9]+ ?%")) << volume;
  const double gone = SecondsUntilGone();
  EXPECT_GT(gone, 1.0) << "gone too soon";
  EXPECT_LT(gone, 2.5) << "stayed";

  // Paused now: the player's list is Disable, Track 1, Track 2, and the
  // cycle starts at its first entry. Each text replaces the one before.
  x_->PressKeysym("space");
  const std::string first = PressAndRead("KP_Multiply");
  EXPECT_TRUE(Says(first, "Track 1")) << first;
  const std::string second = PressAndRead("KP_Multiply");
  EXPECT_TRUE(Says(second, "Track 2")) << second;
  const std::string off = PressAndRead("KP_Multiply");
  EXPECT_TRUE(Says(off, "Audio off")) << off;
  EXPECT_GT(SecondsUntilGone(), 1.0);
}

// The marquee reads its text as a strftime() format: a name with % shows as
// the file gives it, not with the month for its "%m".
TEST_F(FeedbackEndToEnd, TrackNamesWithPercentSignsShowAsTheFileGivesThem) {
  Start({TestMedia("tracks_percent.mkv"), TenSecondsFit});
  x_->PressKeysym("space");
  const std::string first = PressAndRead("KP_Multiply");
  EXPECT_TRUE(Says(first, "50 ?% ?mix")) << first;
  const std::string second = PressAndRead("KP_Multiply");
  EXPECT_TRUE(Says(second, "Mono 100 ?%")) << second;
}

TEST_F(FeedbackEndToEnd, SeeksSayWhereTheyLanded) {
  Start({TestMedia("programme.mp4")});
  const std::string stage = PressAndRead("3");
  EXPECT_TRUE(Says(stage, "Stage 3")) << stage;
  SecondsUntilGone();  // so that the next text is not read as this one
  const std::string landed = PressAndRead("Right");
  EXPECT_TRUE(Says(landed, "0:13:3[0-9] ?/ ?1:12:36")) << landed;
}

TEST_F(FeedbackEndToEnd, ShowsOnTheOpenGlOutputToo) {
  Start({TestMedia("tracks_640x480.mkv"), TenSecondsFit, "--video-output=opengl"});
  const std::string volume = PressAndRead("KP_Add");
  EXPECT_TRUE(Says(volume, "Volume [0-9]+ ?%")) << volume;
}

TEST_F(FeedbackEndToEnd, ShowsWhilePausedAtAHoldPoint) {
  Start({TestMedia("programme.mp4")});
  for (const char* key : {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"}) x_->PressKeysym(key);
  // Held once two readings a second apart agree, past the hold before stage 7.
  ASSERT_TRUE(WaitFor([&] {
    const auto a = ReadTimecode(x_->Grab(), video_);
    std::this_thread::sleep_for(1s);
    const auto b = ReadTimecode(x_->Grab(), video_);
    return a && b && *a == *b && *a >= 2828036 - 100;
  }, 15s)) << "did not hold";
  EXPECT_EQ(BrightPixels(), 0);
  EXPECT_NE(PressAndRead("KP_Subtract"), "(nothing appeared)") << "no text while held";
  EXPECT_GT(SecondsUntilGone(), 1.0);
}

}  // namespace
