#include "options.h"

#include <cstring>

namespace {

constexpr const char* Help =
    "Usage: tessovar [VIDEO] [OFFSET] [--verbose]\n"
    "Plays your copy of the programme \"Tessovar\" (1 h 12 min 36 s) full screen.\n"
    "\n"
    "VIDEO is the path of the file; without one a file dialog opens.\n"
    "OFFSET is where the programme starts in the file, in milliseconds (negative\n"
    "if the copy lacks its start); the file must be the programme's length\n"
    "shifted by it. The arguments may come in either order.\n"
    "\n"
    "Options:\n"
    "  --help      print this and exit\n"
    "  --version   print the version and exit\n"
    "  --verbose   let libVLC write its log to standard error\n"
    "\n"
    "Keys:\n"
    "  Space                pause / go on\n"
    "  Left / Right         back / forward 10 s\n"
    "  Down / Up            back / forward 1 min\n"
    "  Page Down / Page Up  back / forward 10 min\n"
    "  Home / End           to the start / to 10 s before the end\n"
    "  1 to 7 (top row)     to the start of stage 1 to 7\n"
    "  Enter                during a stage: leave it for its exit segment;\n"
    "                       near the end of stage 7: the final decision (pauses)\n"
    "  keypad + / -         volume up / down\n"
    "  keypad *             next audio track\n"
    "  keypad /             next subtitle track, or none\n"
    "  Escape               quit\n";

}  // namespace

bool IsOptionWord(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0 ||
         std::strcmp(arg, "--verbose") == 0;
}

ProgramOptions ReadOptions(int count, const char* const* args, bool (*isExistingFile)(const char*)) {
  ProgramOptions options;
  for (int i = 1; i < count; ++i) {
    const char* arg = args[i];
    if (!IsOptionWord(arg) || isExistingFile(arg)) continue;
    if (std::strcmp(arg, "--help") == 0) options.help = true;
    if (std::strcmp(arg, "--version") == 0) options.version = true;
    if (std::strcmp(arg, "--verbose") == 0) options.verbose = true;
  }
  return options;
}

const char* HelpText() { return Help; }

std::string VersionText() { return std::string("tessovar ") + TESSOVAR_VERSION + "\n"; }
