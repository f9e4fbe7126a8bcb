#pragma once

#include <string>

// The program's option words: --help, --version and --verbose. They are
// read before the X display is opened, so that --help and --version work
// without one. An argument that names an existing file is the video even
// when it reads like an option.
struct ProgramOptions {
  bool help = false;
  bool version = false;
  bool verbose = false;  // let libVLC log to standard error
};

bool IsOptionWord(const char* arg);

// args[1] to args[count - 1], as the program was given them.
ProgramOptions ReadOptions(int count, const char* const* args, bool (*isExistingFile)(const char*));

const char* HelpText();
std::string VersionText();  // "tessovar <version>" and a newline
