// Program entry: tessovar [video] [offset] [--help | --version | --verbose]
#include "application.h"
#include "main_form.h"
#include "opengl_probe.h"
#include "options.h"
#include "playback_state.h"
#include "quiet_alsa.h"
#include "quiet_terminal.h"
#include "screens.h"
#include "shell.h"
#include "startup.h"

#include <X11/Xlib.h>  // after Qt: Xlib defines macros that clash with it
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

namespace {

// libVLC draws only into X11 windows, and the placement of the video panel
// is worked out in physical pixels, so Qt must neither pick another platform
// nor scale.
void PrepareQtEnvironment() {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
}

bool XDisplayReachable() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

// Where OpenGL runs in software, libVLC draws through its X11 output.
void ChooseLibVlcOutput(const ProgramOptions& options, std::optional<OpenGlProbe>& probe) {
  const auto waited = std::chrono::steady_clock::now();
  std::string detail = "not asked";
  const OpenGlRenderer renderer = probe ? probe->Answer(detail) : OpenGlRenderer::Unknown;
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - waited;
  const VideoOutputChoice choice = ChooseVideoOutput(options.videoOutput, renderer);
  Playback.VlcOpenGlOff = choice.openGlOff ? 1 : 0;
  if (options.verbose) {
    std::fprintf(stderr, "tessovar: video output: %s; OpenGL here: %s; start-up waited %.0f ms for it\n",
                 choice.reason.c_str(), detail.c_str(), took.count());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Answered without a display: they work over ssh too.
  const ProgramOptions options = ReadOptions(argc, argv, ShellIsExistingFile);
  if (!options.error.empty()) return std::fprintf(stderr, "%s\n", options.error.c_str()), 2;
  if (options.help) return std::fputs(HelpText(), stdout), 0;
  if (options.version) return std::fputs(VersionText().c_str(), stdout), 0;
  Playback.VlcVerbose = options.verbose ? 1 : 0;
  if (options.speed >= 0) {
    Playback.SpeedIndex = static_cast<uint8_t>(options.speed);
    Playback.SpeedGiven = 1;
  }
  if (!options.verbose) SilenceAlsaErrors();

  XInitThreads();  // libVLC's video output talks to X from its own threads
  PrepareQtEnvironment();
  if (!XDisplayReachable()) {
    std::fprintf(stderr,
                 "tessovar: cannot open the X display \"%s\"; it needs an X11 session "
                 "(or XWayland)\n",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return 1;
  }
  std::optional<OpenGlProbe> probe;  // asked while Qt starts
  if (options.videoOutput == VideoOutputOption::Auto) probe.emplace();
  ShellApplication application(argc, argv);
  Application = &application;
  try {
    application.SetTitle(ProgrammeTitle);
    // The screens: listed, or the one named checked, before anything else.
    const std::vector<ScreenInfo> screens = QtScreens();
    if (options.listScreens) {
      std::fputs(ScreenListText(screens).c_str(), stdout);
      return 0;
    }
    const int chosen = options.screen.empty() ? 0 : ChooseScreen(screens, options.screen);
    if (chosen < 0) {
      std::fprintf(stderr, "%s\n", NoSuchScreenText(options.screen, screens).c_str());
      return 2;
    }
    // From libVLC's start to after its release with the form.
    const QuietTerminal quiet(options.verbose);
    TrfMain form;
    rfMain = &form;
    if (!options.screen.empty()) form.UseScreen(QString::fromStdString(screens[chosen].name));
    ChooseLibVlcOutput(options, probe);
    Playback.ShellKeepsScreenOn = 1;  // under the program's own name, not libVLC's
    form.FormCreate();
    if (Playback.Playing == 1) form.StartDesktopIntegration(options.verbose);
    application.Run();
  } catch (const std::exception& error) {
    application.ShowException(error.what());
  } catch (...) {
    application.ShowException("");
  }
  rfMain = nullptr;
  Application = nullptr;
  return Playback.ExitStatus;
}
