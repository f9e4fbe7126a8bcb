// Program entry on Windows: tessovar.exe [video] [offset] [--help | --version | --verbose]
#include <windows.h>

#include <exception>

#include "application.h"
#include "console.h"
#include "libvlc_locator.h"
#include "main_form.h"
#include "options.h"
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

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // No DLL comes from the current folder (a dropped video's) or from PATH.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);

  const std::vector<std::string> args = Utf8CommandLine();
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const ProgramOptions options =
      ReadOptions(static_cast<int>(argv.size()), argv.data(), ShellIsExistingFile);
  if (!options.error.empty()) return Answer(options.error + "\n", 2);
  if (options.help) return Answer(HelpText(), 0);
  if (options.version) return Answer(VersionText(), 0);
  Playback.VlcVerbose = options.verbose ? 1 : 0;
  // libVLC's own choice of output stays, unless the viewer turns OpenGL off.
  Playback.VlcOpenGlOff =
      ChooseVideoOutput(options.videoOutput, OpenGlRenderer::Unknown).openGlOff ? 1 : 0;

  // A missing dependency, not a start-up outcome: status 1, as on Linux
  // without a display.
  std::wstring found;
  if (!LoadViewersLibVlc(found)) {
    MessageBoxW(nullptr, MissingLibVlcMessage(found).c_str(), WideFromUtf8(ProgrammeTitle).c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
  }

  ShellApplication application;
  Application = &application;
  try {
    TrfMain form;
    rfMain = &form;
    form.FormCreate();
    application.Run();
    rfMain = nullptr;
  } catch (const std::exception& error) {
    application.ShowException(error.what());
  } catch (...) {
    application.ShowException("");
  }
  rfMain = nullptr;
  Application = nullptr;
  return 0;
}
