// The real program against what a viewer might throw at it: bad arguments,
// a storm of keys, a file that changes under it, no display at all.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "e2e_support.h"

namespace {

namespace fs = std::filesystem;

enum class Outcome { Dialog, Message, Plays };

struct BadInput {
  std::string name;
  std::vector<std::string> args;
  Outcome outcome;
};

void PrintTo(const BadInput& b, std::ostream* out) { *out << b.name; }

class Robustness : public EndToEnd {
 protected:
  static fs::path Scratch() {
    const fs::path dir = fs::path(testing::TempDir()) / ("tessovar-robust-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
  }

  // A link to a real test video whose whole path is exactly length bytes.
  static std::string LinkWithPathLength(size_t length, const std::string& target) {
    const std::string dir = Scratch().string() + "/";
    const std::string path = dir + std::string(length - dir.size() - 4, 'n') + ".mp4";
    fs::remove(path);
    fs::create_symlink(target, path);
    return path;
  }

  void SeeThrough(Outcome outcome) {
    switch (outcome) {
      case Outcome::Dialog: {
        Window dialog = 0;
        ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; },
                            10s))
            << "no dialog\n" << program_->Log();
        x_->Focus(dialog);
        x_->PressKeysym("Escape");
        AnswerMessageBox();
        break;
      }
      case Outcome::Message: AnswerMessageBox(); break;
      case Outcome::Plays: {
        const Window form = WaitForMainWindow();
        ASSERT_NE(form, 0u) << "did not play\n" << program_->Log();
        x_->AskToClose(form);
        break;
      }
    }
    ExpectCleanExit();
  }
};

std::vector<BadInput> BadInputs() {
  const fs::path dir = fs::path(testing::TempDir()) / ("tessovar-bad-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string empty = (dir / "empty.mp4").string();
  std::ofstream{empty};
  const std::string cut = (dir / "cut.mp4").string();
  {
    std::ifstream whole(TestMedia("programme.mp4"), std::ios::binary);
    std::string head(100 * 1024, '\0');
    whole.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(cut, std::ios::binary) << head;
  }
  const std::string notUtf8 = (dir / "clip-\xff\xfe.mp4").string();
  fs::remove(notUtf8);
  fs::create_symlink(TestMedia("v640x480.mp4"), notUtf8);
  std::vector<std::string> many;
  for (int i = 0; i < 1000; ++i) {
    many.push_back(i % 2 ? TestMedia("v640x480.mp4") : std::to_string(i * 7919 - 500000));
  }
  many.push_back(TenSecondsFit);

  return {
      {"MissingFile", {(dir / "missing.mp4").string()}, Outcome::Dialog},
      {"Directory", {dir.string()}, Outcome::Dialog},
      {"EmptyFile", {empty}, Outcome::Message},
      {"CutShort", {cut}, Outcome::Message},
      {"NotUtf8Path", {notUtf8, TenSecondsFit}, Outcome::Plays},
      {"HugeOffset", {TestMedia("programme.mp4"), "99999999999999999999"}, Outcome::Message},
      {"HugeNegativeOffset", {"-99999999999999999999", TestMedia("programme.mp4")}, Outcome::Message},
      {"ManyArguments", many, Outcome::Plays},
  };
}

class BadArguments : public Robustness, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadArguments, EndInTheirMessageOrDialogAndStatusZero) {
  Launch(GetParam().args);
  SeeThrough(GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadArguments, ::testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return info.param.name; });

TEST_F(Robustness, PathsOf199BytesPlayAndOf200OpenTheDialog) {
  Launch({LinkWithPathLength(199, TestMedia("v640x480.mp4")), TenSecondsFit});
  SeeThrough(Outcome::Plays);
  Launch({LinkWithPathLength(200, TestMedia("v640x480.mp4")), TenSecondsFit});
  SeeThrough(Outcome::Dialog);
}

TEST_F(Robustness, NoDisplayIsReportedNotACrash) {
  Launch({TestMedia("programme.mp4")}, {"DISPLAY=:4242"});
  const auto status = program_->WaitForExit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 1);
  EXPECT_NE(program_->Log().find("cannot open the X display"), std::string::npos) << program_->Log();
}

class PlayingRobustness : public Robustness {
 protected:
  void Play(const std::string& file, std::vector<std::string> options = {}) {
    options.insert(options.begin(), file);
    Launch(options);
    form_ = WaitForMainWindow();
    ASSERT_NE(form_, 0u) << program_->Log();
    video_ = x_->Geometry(Panel(form_));
    ASSERT_TRUE(WaitForFrame(video_, [](int64_t) { return true; }));
    x_->Focus(form_);
  }
  Window form_ = 0;
  Rect video_{};
};

TEST_F(PlayingRobustness, StormOfKeysNeitherCrashesNorEnds) {
  Play(TestMedia("programme.mp4"));
  // Every key of the table but Escape, and keys that mean nothing.
  const std::vector<const char*> keys = {
      "Return", "space", "Prior", "Next", "End", "Home", "Left", "Up", "Right", "Down",
      "1", "2", "3", "4", "5", "6", "7", "KP_Multiply", "KP_Add", "KP_Subtract", "KP_Enter",
      "0", "8", "9", "a", "z", "Tab", "F1", "F5", "plus", "minus", "KP_1", "KP_Divide", "BackSpace"};
  std::mt19937 pick(2026);
  for (int i = 0; i < 10000; ++i) {
    x_->PressKeysym(keys[pick() % keys.size()]);
    if (i % 1000 == 999) {
      ASSERT_TRUE(program_->Running()) << "after " << i + 1 << " keys\n" << program_->Log();
    }
  }
  x_->PressKeysym("Home");
  x_->PressKeysym("space");  // paused or not, the frame at the start shows
  EXPECT_TRUE(WaitForFrame(video_, [](int64_t t) { return t < 5000; }, 10s)) << "no picture after the storm";
  ASSERT_TRUE(program_->Running());
  x_->PressKeysym("Escape");
  ExpectCleanExit();
}

// Right 10.3 s before the end lands some 300 ms before it, and libVLC can
// play that out before the program's next tick (an MPEG-TS seek past the
// last keyframe goes straight to the end): still the copy's own end, status
// 0 and no box, every time. The moment of the key is read off the picture;
// an end within 3 s of it shows that the key was taken.
TEST_F(PlayingRobustness, RightJustBeforeTheEndEndsAsTheCopysEnd) {
  for (const char* copy : {"programme.mp4", "programme.ts"}) {
    for (int attempt = 1; attempt <= 3; ++attempt) {
      SCOPED_TRACE(std::string(copy) + ", try " + std::to_string(attempt));
      Launch({TestMedia(copy), "--verbose"});
      form_ = WaitForMainWindow();
      ASSERT_NE(form_, 0u) << program_->Log();
      // A TS copy's panel may fill the screen until its picture comes.
      ASSERT_TRUE(WaitFor(
          [&] {
            video_ = x_->Geometry(Panel(form_));
            return video_.width == 320 && ReadTimecode(x_->Grab(), video_).has_value();
          },
          8s))
          << "no picture in a 320x240 panel\n" << program_->Log();
      x_->Focus(form_);
      x_->PressKeysym("End");
      x_->PressKeysym("Left");
      ASSERT_TRUE(PressOnFrame(video_, 4356000 - 10300, "Right")) << program_->Log();
      const std::optional<int> status = program_->WaitForExit(3s);
      ASSERT_TRUE(status.has_value()) << "still running 3 s after Right: a box, or Right refused\n" << program_->Log();
      EXPECT_EQ(*status, 0) << program_->Log();
      EXPECT_EQ(program_->Log().find("can no longer be read"), std::string::npos) << program_->Log();
    }
  }
}

// Playback then ends long before the copy's end: the box says the copy can
// no longer be read (a file cut short reads to its new end without an
// error, so the box gives no reason), and the program ends with status 1.
TEST_F(PlayingRobustness, FileCutShortWhilePlayingIsNamed) {
  const std::string copy = (Scratch() / "truncated.mp4").string();
  fs::copy_file(TestMedia("programme.mp4"), copy, fs::copy_options::overwrite_existing);
  Play(copy, {"--verbose"});
  fs::resize_file(copy, 100000);
  x_->PressKeysym("5");  // what the player had read ahead is not enough now
  AnswerMessageBox(15s);
  const std::optional<int> status = program_->WaitForExit(10s);
  ASSERT_TRUE(status.has_value()) << "still running";
  EXPECT_EQ(*status, 1);
  EXPECT_NE(program_->Log().find("tessovar: The video can no longer be read:\n" + copy + "\n"), std::string::npos)
      << program_->Log();
}

TEST_F(PlayingRobustness, FileRemovedWhilePlayingKeepsPlaying) {
  const std::string copy = (Scratch() / "removed.mp4").string();
  fs::copy_file(TestMedia("programme.mp4"), copy, fs::copy_options::overwrite_existing);
  Play(copy);
  fs::remove(copy);  // the open file stays readable until it is closed
  x_->PressKeysym("5");
  EXPECT_TRUE(WaitForFrame(video_, [](int64_t t) { return t >= 1538789 && t < 1542000; }));
  x_->PressKeysym("Escape");
  ExpectCleanExit();
}

}  // namespace
