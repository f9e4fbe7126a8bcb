/*
 * Stands in for the window system: each Shell function answers from setup and leaves a trace of
 * what it was asked in events, viewBounds or waitBoundsMs, or simply answers. Events also go to
 * Journal. A test fills setup first, runs the program's code, then reads the traces; hooks in
 * setup let it act in the middle of a call.
 */
#include "recording_shell.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "bounded_call.h"
#include "journal.h"

namespace recshell {
Setup setup;
std::vector<std::string> events;
std::vector<Bounds> viewBounds;
std::vector<int> waitBoundsMs;

// Journal is not cleared here, so it can hold events from before the reset.
void Reset() {
  setup = Setup{};
  events.clear();
  viewBounds.clear();
  waitBoundsMs.clear();
}
}  // namespace recshell

using recshell::events;

namespace {
void Record(std::string event) {
  // Journal takes its copy first, because the move on the next line leaves the string without a
  // dependable value.
  Journal.push_back(event);
  events.push_back(std::move(event));
}
}  // namespace
using recshell::setup;

void ShellHideMainForm() {
  Record("hide");
  // Recorded before the hook runs, so whatever the hook records comes after "hide".
  if (setup.onHide) setup.onHide();
}

// Only recorded: the call returns, and the code after it runs on.
void ShellTerminate() { Record("terminate"); }

void ShellMessageBox(const char* text, const char* caption) {
  Record(std::string("message ") + caption + "|" + text);
}

ScreenSize ShellScreenSize() { return setup.screen; }

int ShellArgCount() { return static_cast<int>(setup.args.size()); }

// Index 1 is the first argument after the program's name. Index 0 becomes a huge unsigned number,
// at which at() throws.
const char* ShellArg(int index) { return setup.args.at(static_cast<std::size_t>(index - 1)).c_str(); }

bool ShellIsExistingFile(const char* path) {
  if (!setup.realFileSystem) return setup.files.count(path) > 0;
  struct stat info;
  return stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

bool ShellRunOpenDialog(std::string& chosenPath) {
  Record("dialog");
  // A cancelled dialog leaves the caller's path as it was.
  if (setup.dialogConfirms) chosenPath = setup.dialogPath;
  return setup.dialogConfirms;
}

NativeWindow ShellViewWindow() { return setup.viewWindow; }

void ShellSetViewBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  Record("bounds");
  recshell::viewBounds.push_back({left, top, width, height});
}

void ShellSleep(int milliseconds) {
  Record("sleep " + std::to_string(milliseconds));
  if (setup.realSleep) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  // The hook runs whether or not time really passes, so a fake clock can move on without a wait.
  if (setup.onSleep) setup.onSleep(milliseconds);
}

bool ShellCallWaitingForLibVlc(void (*call)(void*), void* argument, int boundMs) {
  // The bound is kept apart from events, but the call itself is really made, under that bound.
  recshell::waitBoundsMs.push_back(boundMs);
  return CallWithinBound(call, argument, boundMs);
}

void ShellGiveBackDesktop() { Record("give back"); }

void ShellCoverPicture(bool covered) { Record(covered ? "cover" : "uncover"); }

void ShellExitNow(int status) { Record("exit now " + std::to_string(status)); }

std::string ShellWhyUnreadable(const char* path, double fraction) {
  // The percentage is cut, not rounded: 0.5 gives 50%, 0.29 gives 28%, as the product falls just
  // short of 29.
  Record("why unreadable " + std::string(path) + " " + std::to_string(static_cast<int>(fraction * 100)) + "%");
  // Taken before the hook: a test may be over by the time an answer that comes late does.
  const std::string because = setup.unreadableBecause;
  if (const auto hook = setup.onWhyUnreadable) hook();
  return because;
}

std::string ShellReadFileAt(const char* path, int64_t offset, std::size_t most) {
  // A copy of the hook, so that a Reset during the call does not destroy the function being run.
  if (const auto hook = setup.onReadFile) hook();
  if (!setup.realFileSystem) {
    const auto at = static_cast<std::size_t>(offset);
    // substr throws for a start past the end, hence the check. Of 10 bytes, 4 asked for at 8 give
    // 2, and at 10 none.
    return at < setup.fileStart.size() ? setup.fileStart.substr(at, most) : "";
  }
  std::ifstream file(path, std::ios::binary);
  file.seekg(offset);
  std::string bytes(most, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(most));
  // Cut to what was read: fewer bytes at the end of the file, none if it could not be opened.
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

int64_t ShellFileSize(const char* path) {
  if (!setup.realFileSystem) return static_cast<int64_t>(setup.fileStart.size());
  std::error_code error;
  // With the error code given, a missing file yields -1 below and not an exception.
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<int64_t>(size);
}

void ShellRouteVlcLog(libvlc_instance_t*) { Record("route log"); }

// No timer runs; a test calls HoldPointDue itself when the time has come.
void ShellStartHoldTimer(int milliseconds) { Record("hold timer " + std::to_string(milliseconds)); }

void ShellStopHoldTimer() { Record("hold timer off"); }
