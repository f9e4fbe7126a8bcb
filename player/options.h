#pragma once

#include <string>

#include "video_output.h"

// The program's option words: --help, --version, --verbose,
// --video-output=VALUE, --screen=VALUE, --screens and --speed=S. They are read before the X display is opened, so
// that --help, --version and a wrong option work without one. An argument
// that names an existing file is the video even when it reads like an
// option.
struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool verbose = false;  // let libVLC log to standard error
  VideoOutputOption videoOutput = VideoOutputOption::Auto;
  std::string screen;        // --screen=N or NAME; empty: the primary screen
  bool listScreens = false;  // --screens
  int speed = -1;  // --speed=S: the one speed to try, an index into programme::Speeds; -1: none given
  std::string error;  // a wrong option, said in one line; the program exits with 2
};

bool IsOptionWord(const char* arg);

// args[1] to args[count - 1], as the program was given them.
ProgramOptions ReadOptions(int count, const char* const* args, bool (*isExistingFile)(const char*));

const char* HelpText();
std::string VersionText();  // "tessovar <version>" and a newline
