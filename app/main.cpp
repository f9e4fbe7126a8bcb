// Program entry: tessovar [video] [offset] [--help | --version | --verbose]
#include "application.h"
#include "main_form.h"
#include "options.h"
#include "playback_state.h"
#include "shell.h"
#include "startup.h"

#include <X11/Xlib.h>  // after Qt: Xlib defines macros that clash with it
#include <cstdio>
#include <cstdlib>
#include <exception>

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

}  // namespace

int main(int argc, char** argv) {
  // Answered without a display: they work over ssh too.
  const ProgramOptions options = ReadOptions(argc, argv, ShellIsExistingFile);
  if (options.help) return std::fputs(HelpText(), stdout), 0;
  if (options.version) return std::fputs(VersionText().c_str(), stdout), 0;
  Playback.VlcVerbose = options.verbose ? 1 : 0;

  XInitThreads();  // libVLC's video output talks to X from its own threads
  PrepareQtEnvironment();
  if (!XDisplayReachable()) {
    std::fprintf(stderr,
                 "tessovar: cannot open the X display \"%s\"; it needs an X11 session "
                 "(or XWayland)\n",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return 1;
  }
  ShellApplication application(argc, argv);
  Application = &application;
  try {
    application.SetTitle(ProgrammeTitle);
    TrfMain form;
    rfMain = &form;
    form.FormCreate();
    application.Run();
  } catch (const std::exception& error) {
    application.ShowException(error.what());
  } catch (...) {
    application.ShowException("");
  }
  rfMain = nullptr;
  Application = nullptr;
  return 0;
}
