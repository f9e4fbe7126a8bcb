#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct libvlc_instance_t;
struct libvlc_media_player_t;

// What the program logic asks of the window system. The application layer
// provides these on Qt; the unit tests provide a recorder.

struct ScreenSize {
  int32_t Width;
  int32_t Height;
  int32_t Left = 0;  // where the screen lies on the desktop
  int32_t Top = 0;
};

void ShellHideMainForm();
void ShellTerminate();  // ends the message loop, or keeps it from starting
void ShellMessageBox(const char* text, const char* caption);
ScreenSize ShellScreenSize();  // the screen played on (--screen, else the primary), physical pixels

int ShellArgCount();           // arguments after the program name
const char* ShellArg(int index);  // 1-based, the bytes as given
bool ShellIsExistingFile(const char* path);  // follows links; a directory is not a file

// Shows the open-file dialog; on confirm gives the chosen path's bytes.
bool ShellRunOpenDialog(std::string& chosenPath);

// The video panel's native window: an X11 window id on Linux, an HWND on
// Windows, as libVLC's binding call for the system takes it.
using NativeWindow = uintptr_t;
NativeWindow ShellViewWindow();
void ShellSetViewBounds(int32_t left, int32_t top, int32_t width, int32_t height);
void ShellSleep(int milliseconds);  // blocks the GUI thread

// Makes a libVLC call that waits for libVLC's threads (stop, and release,
// which stops a player still playing) on a thread of its own, with the
// window system still answered meanwhile: on Windows libVLC's video window
// lives on a thread of libVLC's own, which waits for the panel's thread to
// answer its messages while it destroys that window. Waits boundMs at the
// most: false when the call has not returned by then (a read on storage that
// never answers holds it), and it is left to run on.
bool ShellCallWaitingForLibVlc(void (*call)(void*), void* argument, int boundMs);

// Gives back at once what the program asked of the desktop: the screen kept
// on, the media controls' registration. Called when the programme ends, before
// libVLC is stopped, which may keep the process a while.
void ShellGiveBackDesktop();

// Ends the process at once with this status, without waiting for anything.
void ShellExitNow(int status);

// Why the file can no longer be read, in the system's words ("Input/output
// error"), trying a read near fraction (0 to 1) of its length; empty when it
// reads. Blocks as long as the storage does: called on a thread of its own.
std::string ShellWhyUnreadable(const char* path, double fraction);

// Up to most of the file's bytes from offset on; empty when it cannot be
// read. Blocks as long as the storage does: called on a thread of its own.
std::string ShellReadFileAt(const char* path, int64_t offset, std::size_t most);

// The file's size in bytes; -1 when it cannot be told. Called as the above.
int64_t ShellFileSize(const char* path);

// With --verbose, where libVLC's log goes once the instance exists: on
// Linux libVLC writes to standard error by itself; a Windows program has no
// standard error of its own and sends it to the console it started from.
void ShellRouteVlcLog(libvlc_instance_t* instance);

// Covers the video panel (black), or shows it again: a jump's run-up plays
// out of sight (timeline/run_up.h).
void ShellCoverPicture(bool covered);

// A one-shot timer, precise to the millisecond, that calls HoldPointDue()
// once it fires. Starting it again replaces the pending one.
void ShellStartHoldTimer(int milliseconds);
void ShellStopHoldTimer();
