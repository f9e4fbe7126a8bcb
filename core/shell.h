#pragma once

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
// which stops a player still playing) with the window system still answered
// meanwhile: on Windows libVLC's video window lives on a thread of libVLC's
// own, which waits for the panel's thread to answer its messages while it
// destroys that window.
void ShellCallWaitingForLibVlc(void (*call)(libvlc_media_player_t*), libvlc_media_player_t* player);

// With --verbose, where libVLC's log goes once the instance exists: on
// Linux libVLC writes to standard error by itself; a Windows program has no
// standard error of its own and sends it to the console it started from.
void ShellRouteVlcLog(libvlc_instance_t* instance);

// A one-shot timer, precise to the millisecond, that calls HoldPointDue()
// once it fires. Starting it again replaces the pending one.
void ShellStartHoldTimer(int milliseconds);
void ShellStopHoldTimer();
