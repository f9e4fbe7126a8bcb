/*
 * Checks the path from the video output option and the renderer's name to the options libVLC is
 * started with. The first tests call the choosing, naming and parsing functions directly with
 * tables of cases. The fixture's tests set flags in the shared Playback state, run the whole
 * start-up against the fake libVLC and compare the option text of each instance it asked for.
 */
#include "video_output.h"

#include "options.h"
#include "startup.h"
#include "teardown.h"
#include "test_support.h"

namespace {

using Output = VideoOutputOption;
using Renderer = OpenGlRenderer;

TEST(VideoOutput, ChoiceFromTheRendererAndTheOption) {
  // The option outranks the renderer: NoOpenGl turns OpenGL off even on an accelerated one, and
  // OpenGl keeps it on even on a software one. Under Auto only a known software renderer turns it
  // off; Unknown leaves it on.
  const struct {
    Output option;
    Renderer renderer;
    bool openGlOff;
  } cases[] = {
      {Output::Auto, Renderer::Accelerated, false}, {Output::Auto, Renderer::Software, true},
      {Output::Auto, Renderer::Unknown, false},     {Output::OpenGl, Renderer::Software, false},
      {Output::OpenGl, Renderer::Unknown, false},   {Output::NoOpenGl, Renderer::Accelerated, true},
      {Output::NoOpenGl, Renderer::Unknown, true},
  };
  for (const auto& c : cases) {
    const VideoOutputChoice choice = ChooseVideoOutput(c.option, c.renderer);
    EXPECT_EQ(choice.openGlOff, c.openGlOff)
        << static_cast<int>(c.option) << " " << static_cast<int>(c.renderer);
    // A reason is due for either outcome, also where OpenGL stays on.
    EXPECT_FALSE(choice.reason.empty());
  }
}

TEST(VideoOutput, SoftwareRenderersByName) {
  // Matching ignores case and finds the name anywhere in the string, as "SWRAST" and "Mesa swrast"
  // show.
  for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa swrast",
                           "Software Rasterizer", "SWRAST"}) {
    EXPECT_TRUE(NamesSoftwareRenderer(name)) << name;
  }
  for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi)",
                           "NVIDIA GeForce GTX 1060/PCIe/SSE2", "virgl", ""}) {
    EXPECT_FALSE(NamesSoftwareRenderer(name)) << name;
  }
}

TEST(VideoOutput, OptionValues) {
  // Stands for a disk without files, so that no argument can be taken for an existing video.
  auto none = [](const char*) { return false; };
  const struct {
    const char* arg;
    Output output;
    bool error;
  } cases[] = {
      {"--video-output=auto", Output::Auto, false},
      {"--video-output=opengl", Output::OpenGl, false},
      {"--video-output=no-opengl", Output::NoOpenGl, false},
      {"--video-output", Output::Auto, true},
      {"--video-output=", Output::Auto, true},
      {"--video-output=x11", Output::Auto, true},
      {"--video-output=OpenGL", Output::Auto, true},
  };
  for (const auto& c : cases) {
    const char* args[] = {"tessovar", c.arg};
    const ProgramOptions options = ReadOptions(2, args, none);
    // A refused value leaves the output at Auto; values are case-sensitive, so "OpenGL" is
    // refused.
    EXPECT_EQ(options.videoOutput, c.output) << c.arg;
    EXPECT_EQ(!options.error.empty(), c.error) << c.arg;
    if (c.error) {
      EXPECT_NE(options.error.find("auto, opengl and no-opengl"), std::string::npos) << options.error;
    }
    EXPECT_TRUE(IsOptionWord(c.arg)) << c.arg << " is never read as the offset";
  }
  EXPECT_FALSE(IsOptionWord("--video-outputs"));
  const char* named[] = {"tessovar", "--video-output=x11"};
  EXPECT_TRUE(ReadOptions(2, named, [](const char*) { return true; }).error.empty())
      << "an existing file of that name is the video";
}

class LibVlcStart : public FreshState {
 protected:
  std::vector<std::string> Starts() {
    // Drops the calls of an earlier start, so that a test can call this twice and compare each
    // start alone.
    fakevlc::calls.clear();
    recshell::setup.args = {"/v.mp4"};
    recshell::setup.files = {"/v.mp4"};
    RunStartup();
    std::vector<std::string> starts;
    for (const fakevlc::Call& c : fakevlc::CallsNamed("new")) starts.push_back(c.text);
    ReleasePlayer();
    return starts;
  }
};

TEST_F(LibVlcStart, WithOpenGlOffItsProvidersAreTurnedOff) {
  Playback.VlcOpenGlOff = 1;
  EXPECT_EQ(Starts(), (std::vector<std::string>{"--quiet --gl=none --gles2=none --swscale-mode=0"}));
  Playback.VlcOpenGlOff = 0;
  Playback.VlcVerbose = 1;
  // With the verbose flag set, --quiet goes too, which leaves no options at all.
  EXPECT_EQ(Starts(), (std::vector<std::string>{""}));
}

TEST_F(LibVlcStart, LibVlcsScreenSaverInhibitionIsOffWhereTheShellKeepsTheScreenOn) {
  Playback.ShellKeepsScreenOn = 1;
  EXPECT_EQ(Starts(), (std::vector<std::string>{"--quiet --no-disable-screensaver"}));
}

TEST_F(LibVlcStart, RefusedOpenGlOptionsStartLibVlcWithoutThem) {
  Playback.VlcOpenGlOff = 1;
  fakevlc::script.refusedOption = "--gles2=none";  // its plugin is missing
  // Two starts are expected: the refused one, then a second without the three OpenGL-related
  // options but still with --quiet.
  EXPECT_EQ(Starts(),
            (std::vector<std::string>{"--quiet --gl=none --gles2=none --swscale-mode=0", "--quiet"}));
  EXPECT_EQ(Playback.Playing, 1);
  // The flag is cleared after the fallback, so the state matches the instance that runs.
  EXPECT_EQ(Playback.VlcOpenGlOff, 0);
}

}  // namespace
