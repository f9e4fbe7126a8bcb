// Start-up on the real libVLC with real generated files. Only the window
// system is recorded; libVLC opens its own window on a private Xvfb.
#include <fstream>
#include <random>

#include "startup.h"
#include "teardown.h"
#include "test_support.h"
#include "xvfb.h"

namespace {

using Names = std::vector<std::string>;

class MediaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new Xvfb(); }
  static void TearDownTestSuite() { delete server_; }

  void SetUp() override { Clear(); }
  void TearDown() override {
    ReleasePlayer();
    Clear();
  }

  void Start(std::vector<std::string> args) {
    recshell::setup.args = std::move(args);
    recshell::setup.realFileSystem = true;
    recshell::setup.realSleep = true;
    recshell::setup.viewWindow = 0;  // libVLC makes a window of its own
    RunStartup();
  }

  std::string Message() {
    for (const std::string& e : recshell::events)
      if (e.rfind("message ", 0) == 0) return e.substr(8);
    return "";
  }

 private:
  static void Clear() {
    ClearProgramState();
    recshell::Reset();
    Journal.clear();
  }
  static Xvfb* server_;
};
Xvfb* MediaTest::server_ = nullptr;

const std::string ShortFits = "-4296000";  // a 60 s file holds the programme

TEST_F(MediaTest, FullLengthProgrammeStartsPlaying) {
  Start({TestMedia("programme.mp4")});
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(Playback.Playing, 1);
  EXPECT_EQ(Playback.VideoLength, 4356000);
  EXPECT_EQ(recshell::viewBounds, (std::vector<recshell::Bounds>{{240, 180, 320, 240}}));
  EXPECT_EQ(Playback.AudioTrackCount, 0);
}

TEST_F(MediaTest, AudioTracksAsThePlayerListsThem) {
  struct Case {
    const char* file;
    int count;
    std::vector<int> ids;
  } cases[] = {
      {"fit_0.mp4", 0, {}},
      {"fit_1.mkv", 2, {-1, 1}},  // "Disable" comes first and counts
      {"fit_3.mkv", 4, {-1, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    TearDown();
    Start({TestMedia(c.file), ShortFits});
    EXPECT_EQ(Message(), "") << c.file;
    EXPECT_EQ(Playback.Playing, 1) << c.file;
    EXPECT_EQ(Playback.AudioTrackCount, c.count) << c.file;
    const std::vector<int> ids(Playback.AudioTrackIds,
                               Playback.AudioTrackIds + Playback.AudioTrackListed);
    EXPECT_EQ(ids, c.ids) << c.file;
    EXPECT_NEAR(static_cast<double>(Playback.VideoLength), 60000, 200) << c.file;
  }
}

// The box's first line is the refusal; the lines after it say what was
// measured and the offset that fits, counted against 1:12:36.
TEST_F(MediaTest, LengthJustOutsideTheWindowIsRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* rest;
  } cases[] = {
      {{ShortFits, TestMedia("below.mp4")},
       "The file is 0:00:59.400 long, which does not fit the offset -4296000 that was given.\n"
       "If 4296.6 s of its start are missing: tessovar <file> -4296600"},
      {{ShortFits, TestMedia("above.mp4")},
       "The file is 0:01:00.800 long, which does not fit the offset -4296000 that was given.\n"
       "If 4295.2 s of its start are missing: tessovar <file> -4295200"},
      {{TestMedia("fit_0.mp4")},  // no offset: a minute is far too short
       "The file is 0:01:00.000 long.\n"
       "If 4296.0 s of its start are missing: tessovar <file> -4296000"},
  };
  for (const Case& c : cases) {
    TearDown();
    Start(c.args);
    EXPECT_EQ(Message(), std::string("Tessovar|ERROR: Video Length Not 1h12:36 !\n") + c.rest);
    EXPECT_EQ(Playback.Playing, 0);
  }
}

TEST_F(MediaTest, UnplayableFilesHaveNoLength) {
  const std::string dir = testing::TempDir();
  const std::string random = dir + "/random.mp4";
  const std::string empty = dir + "/empty.mp4";
  const std::string cut = dir + "/cut.mp4";
  {
    std::mt19937 bytes(7);
    std::ofstream out(random, std::ios::binary);
    for (int i = 0; i < 100000; ++i) out.put(static_cast<char>(bytes()));
    std::ofstream{empty};
    std::ifstream whole(TestMedia("programme.mp4"), std::ios::binary);
    std::string head(100000, '\0');
    whole.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(cut, std::ios::binary) << head;
  }
  for (const std::string& file : {random, empty, cut}) {
    TearDown();
    Start({file});
    EXPECT_EQ(Message(), "Tessovar|VLC ERROR: libvlc_media_player_get_length() failed!") << file;
    EXPECT_EQ(recshell::events.back(), "terminate");
  }
}

}  // namespace
