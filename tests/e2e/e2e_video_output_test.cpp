// Which output libVLC draws through: Xvfb's OpenGL is llvmpipe, so the
// program's own choice is libVLC's X11 output, and --video-output overrides.
#include <filesystem>
#include <fstream>
#include <regex>

#include "e2e_support.h"

namespace {

// Threads of the process that llvmpipe, Mesa's software OpenGL, started.
int LlvmpipeThreads(pid_t pid) {
  int count = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ignored)) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name.rfind("llvmpipe", 0) == 0) ++count;
  }
  return count;
}

class VideoOutputEndToEnd : public EndToEnd {
 protected:
  // Plays the 640x480 copy until its picture moves; the panel's place.
  Rect PlayMoving(const std::vector<std::string>& options) {
    std::vector<std::string> args{TestMedia("v640x480.mp4"), TenSecondsFit, "--verbose"};
    args.insert(args.end(), options.begin(), options.end());
    Launch(args);
    const Window form = WaitForMainWindow();
    if (!form) return {};
    const Rect panel = x_->Geometry(Panel(form));
    const std::optional<int64_t> first = WaitForFrame(panel, [](int64_t) { return true; });
    EXPECT_TRUE(first) << "no picture\n" << program_->Log();
    if (first) {
      EXPECT_TRUE(WaitForFrame(panel, [&](int64_t t) { return t > *first; })) << "not moving";
    }
    return panel;
  }
};

TEST_F(VideoOutputEndToEnd, AutoTurnsOpenGlOffWhereItRunsInSoftware) {
  EXPECT_EQ(ToString(PlayMoving({})), ToString(Rect{80, 60, 640, 480}));
  EXPECT_EQ(LlvmpipeThreads(program_->Pid()), 0);
  EXPECT_TRUE(std::regex_search(program_->Log(),
                                std::regex("video output: OpenGL off: it runs in software.*llvmpipe")))
      << program_->Log();

  EXPECT_EQ(ToString(PlayMoving({"--video-output=opengl"})), ToString(Rect{80, 60, 640, 480}));
  EXPECT_GT(LlvmpipeThreads(program_->Pid()), 0) << "asked for, OpenGL draws";
  EXPECT_NE(program_->Log().find("video output: OpenGL, as asked"), std::string::npos);

  EXPECT_EQ(ToString(PlayMoving({"--video-output=no-opengl"})), ToString(Rect{80, 60, 640, 480}));
  EXPECT_EQ(LlvmpipeThreads(program_->Pid()), 0);
}

TEST_F(VideoOutputEndToEnd, AWrongValueIsSaidAndEndsWithStatus2) {
  for (const char* option : {"--video-output=x11", "--video-output=", "--video-output"}) {
    Launch({TestMedia("v640x480.mp4"), option}, {"DISPLAY="});  // said before any display is opened
    EXPECT_EQ(program_->WaitForExit(5s), 2) << option;
    const std::string said = program_->Log();
    EXPECT_NE(said.find("auto, opengl and no-opengl"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
  }
}

}  // namespace
