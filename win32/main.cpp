// Program entry on Windows: tessovar.exe [video] [offset] [--help | --version | --verbose]
#include <windows.h>

#include <shobjidl.h>

#include <exception>

#include "application.h"
#include "console.h"
#include "libvlc_locator.h"
#include "main_form.h"
#include "options.h"
#include "screens.h"
#include "playback_state.h"
#include "shell.h"
#include "startup.h"
#include "utf.h"

namespace {

// --help, --version and a wrong option answer where the viewer typed them,
// or in a box.
int Answer(const std::string& text, int status) {
  if (!WriteToConsole(status ? ConsoleStream::Error : ConsoleStream::Output, text)) {
    MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(ProgrammeTitle).c_str(), MB_OK);
  }
  return status;
}

// The display request and Windows' media controls, once the programme plays.
void StartDesktopIntegration(TrfMain& form, bool verbose) {
  const HWND window = form.Handle();
  auto open = [window, verbose]() -> smtc::IControls* {
    std::string reason;
    smtc::IControls* controls = SystemMediaControlsFor(window, reason);
    if (!controls && verbose) WriteToConsole(ConsoleStream::Error, "tessovar: no media overlay: " + reason + "\n");
    return controls;
  };
  form.StartDesktopIntegration(std::make_unique<MediaTransport>(open, window, TrfMain::MediaButtonMessage),
                               std::make_unique<DisplayKeptOn>(SystemPowerCalls()));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // No DLL comes from the current folder (a dropped video's) or from PATH.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  // The name Windows groups the taskbar button and the media overlay under,
  // the one the installer gives the Start-menu shortcut.
  SetCurrentProcessExplicitAppUserModelID(L"org.tessovar.Tessovar");

  const std::vector<std::string> args = Utf8CommandLine();
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const ProgramOptions options =
      ReadOptions(static_cast<int>(argv.size()), argv.data(), ShellIsExistingFile);
  if (!options.error.empty()) return Answer(options.error + "\n", 2);
  if (options.help) return Answer(HelpText(), 0);
  if (options.version) return Answer(VersionText(), 0);
  const std::vector<ScreenInfo> screens = Win32Screens();
  if (options.listScreens) return Answer(ScreenListText(screens), 0);
  const int chosen = options.screen.empty() ? 0 : ChooseScreen(screens, options.screen);
  if (chosen < 0) return Answer(NoSuchScreenText(options.screen, screens) + "\n", 2);
  Playback.VlcVerbose = options.verbose ? 1 : 0;
  if (options.speed >= 0) {
    Playback.SpeedIndex = static_cast<uint8_t>(options.speed);
    Playback.SpeedGiven = 1;
  }
  // libVLC's own choice of output stays, unless the viewer turns OpenGL off.
  Playback.VlcOpenGlOff =
      ChooseVideoOutput(options.videoOutput, OpenGlRenderer::Unknown).openGlOff ? 1 : 0;

  // A missing dependency, not a start-up outcome: status 1, as on Linux
  // without a display.
  LibVlcSearch search;
  if (!LoadViewersLibVlc(search)) {
    MessageBoxW(nullptr, MissingLibVlcMessage(search).c_str(), WideFromUtf8(ProgrammeTitle).c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
  }

  ShellApplication application;
  Application = &application;
  try {
    TrfMain form;
    rfMain = &form;
    if (!options.screen.empty()) form.UseScreen(screens[chosen].name);
    Playback.ShellKeepsScreenOn = 1;  // under the program's own name, not libVLC's
    form.FormCreate();
    if (Playback.Playing == 1) StartDesktopIntegration(form, options.verbose);
    application.Run();
    rfMain = nullptr;
  } catch (const std::exception& error) {
    application.ShowException(error.what());
  } catch (...) {
    application.ShowException("");
  }
  rfMain = nullptr;
  Application = nullptr;
  return Playback.ExitStatus;
}
