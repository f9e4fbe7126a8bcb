#include "options.h"

#include <cstring>

#include "programme.h"

namespace {

constexpr const char* Help =
    "Usage: tessovar [VIDEO] [OFFSET] [--verbose] [--video-output=auto|opengl|no-opengl]\n"
    "                [--screen=N|NAME] [--screens] [--speed=S]\n"
    "Plays your copy of the programme \"Tessovar\" (1 h 12 min 36 s) full screen.\n"
    "\n"
    "VIDEO is the path of the file; without one a file dialog opens.\n"
    "OFFSET is where the programme starts in the file, in milliseconds (negative\n"
    "if the copy lacks its start); the file must be the programme's length\n"
    "shifted by it. A copy at another speed (25 fps from the 24 fps programme)\n"
    "plays with the programme's moments placed for it.\n"
    "The arguments may come in either order.\n"
    "\n"
    "Options:\n"
    "  --help      print this and exit\n"
    "  --version   print the version and exit\n"
    "  --verbose   let libVLC write its log to standard error, and say which\n"
    "              video output was chosen and why\n"
    "  --video-output=auto|opengl|no-opengl\n"
    "              how libVLC draws: auto (the default) turns OpenGL off where it\n"
    "              runs in software, as on machines without a graphics driver,\n"
    "              and uses libVLC's X11 output there, which costs far less\n"
    "  --screen=N|NAME\n"
    "              the screen to play on: 1 is the primary, then the others as\n"
    "              the system lists them; or the output's name (HDMI-1, DISPLAY2).\n"
    "              The picture follows it when it changes or comes back\n"
    "  --screens   list the screens, one a line, and exit\n"
    "  --speed=S   how fast the copy runs against the programme; only that\n"
    "              speed is tried:\n"
    "              1          the programme's own speed only\n"
    "              25/24      a 25 fps copy of the 24 fps programme (4 % fast;\n"
    "                         taken by itself too when the length fits)\n"
    "              24/25      the other way (4 % slow; also taken by itself)\n"
    "              1000/1001  23.976 against 24 fps (0.1 % slow)\n"
    "              1001/1000  24 against 23.976 fps (0.1 % fast)\n"
    "              A 0.1 % copy plays only with its --speed: its length is\n"
    "              also that of a copy with 4.4 s of other material\n"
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
    "  Escape               quit\n"
    "  media keys           play/pause, play, pause; stop quits\n"
    "\n"
    "A seek shows where it landed, as 0:13:20 / 1:12:36; a digit, its stage.\n"
    "On Linux, while the picture moves, the screen saver is held off (as\n"
    "\"Tessovar\"), and the desktop's media controls reach it through MPRIS\n"
    "(org.mpris.MediaPlayer2.tessovar); their stop ends the programme.\n";

}  // namespace

namespace {

constexpr const char* VideoOutputWord = "--video-output";
constexpr const char* ScreenWord = "--screen=";
constexpr const char* SpeedWord = "--speed";

bool IsVideoOutputWord(const char* arg) {
  const std::size_t length = std::strlen(VideoOutputWord);
  return std::strncmp(arg, VideoOutputWord, length) == 0 && (arg[length] == '\0' || arg[length] == '=');
}

// The value of --video-output=VALUE; false for the word alone or another value.
bool ReadVideoOutput(const char* arg, VideoOutputOption& option) {
  const char* value = std::strchr(arg, '=');
  if (!value) return false;
  ++value;
  if (std::strcmp(value, "auto") == 0) option = VideoOutputOption::Auto;
  else if (std::strcmp(value, "opengl") == 0) option = VideoOutputOption::OpenGl;
  else if (std::strcmp(value, "no-opengl") == 0) option = VideoOutputOption::NoOpenGl;
  else return false;
  return true;
}

}  // namespace

bool IsSpeedWord(const char* arg) {
  const std::size_t length = std::strlen(SpeedWord);
  return std::strncmp(arg, SpeedWord, length) == 0 && (arg[length] == '\0' || arg[length] == '=');
}

bool IsScreenWord(const char* arg) {
  return std::strcmp(arg, "--screen") == 0 || std::strncmp(arg, ScreenWord, std::strlen(ScreenWord)) == 0;
}

bool IsOptionWord(const char* arg) {
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0 ||
         std::strcmp(arg, "--verbose") == 0 || std::strcmp(arg, "--screens") == 0 ||
         IsVideoOutputWord(arg) || IsScreenWord(arg) || IsSpeedWord(arg);
}

ProgramOptions ReadOptions(int count, const char* const* args, bool (*isExistingFile)(const char*)) {
  ProgramOptions options;
  for (int i = 1; i < count; ++i) {
    const char* arg = args[i];
    if (!IsOptionWord(arg) || isExistingFile(arg)) continue;
    if (std::strcmp(arg, "--help") == 0) options.help = true;
    if (std::strcmp(arg, "--version") == 0) options.version = true;
    if (std::strcmp(arg, "--verbose") == 0) options.verbose = true;
    if (std::strcmp(arg, "--screens") == 0) options.listScreens = true;
    if (IsScreenWord(arg)) {
      const char* value = std::strchr(arg, '=');
      options.screen = value ? value + 1 : "";
      if (options.screen.empty()) {
        options.error = std::string("tessovar: ") + arg +
                        ": name the screen by its number (1 is the primary) or its name, as --screen=2";
      }
    }
    if (IsSpeedWord(arg)) {
      const char* value = std::strchr(arg, '=');
      options.speed = value ? SpeedNamed(value + 1) : -1;
      if (options.speed < 0)
        options.error = std::string("tessovar: ") + arg +
                        ": the speed is one of 1, 25/24, 24/25, 1000/1001 and 1001/1000, as --speed=1";
    }
    if (IsVideoOutputWord(arg) && !ReadVideoOutput(arg, options.videoOutput)) {
      options.error = std::string("tessovar: ") + arg +
                      ": the video output is one of auto, opengl and no-opengl, as --video-output=auto";
    }
  }
  return options;
}

const char* HelpText() { return Help; }

std::string VersionText() { return std::string("tessovar ") + TESSOVAR_VERSION + "\n"; }
