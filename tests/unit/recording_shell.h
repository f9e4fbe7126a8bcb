#pragma once

// A recorder for the window-system operations, linked into the unit and
// media tests in place of the Qt application layer.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shell.h"

namespace recshell {

struct Setup {
  std::vector<std::string> args;  // the command line after the program name
  std::set<std::string> files;    // what counts as an existing file
  bool realFileSystem = false;    // ask the file system instead of files
  bool dialogConfirms = false;
  std::string dialogPath;
  ScreenSize screen{800, 600};
  NativeWindow viewWindow = 0x2a00001;
  bool realSleep = false;
  std::function<void(int)> onSleep;  // what else a sleep moves, such as a fake clock
  std::string unreadableBecause;     // what ShellWhyUnreadable says
  std::string fileStart;             // the file ShellReadFileAt reads, but from the real file system
  // What else hiding the form, reading the head and asking why take, such
  // as time; the last two run on the bounded call's own thread.
  std::function<void()> onHide, onReadFile, onWhyUnreadable;
};

struct Bounds {
  int32_t left, top, width, height;
  bool operator==(const Bounds&) const = default;
};

extern Setup setup;
// "hide", "terminate", "dialog", "sleep 10", "message <caption>|<text>", "bounds",
// "hold timer <ms>", "hold timer off", "give back", "exit now <status>", "cover", "uncover",
// "why unreadable <path> <percent>%".
extern std::vector<std::string> events;
extern std::vector<Bounds> viewBounds;
extern std::vector<int> waitBoundsMs;  // how long each libVLC call was waited for at the most

void Reset();

}  // namespace recshell
