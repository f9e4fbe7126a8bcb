#pragma once

#include <cstdint>
#include <string>

// What the program logic asks of the window system. The application layer
// provides these on Qt; the unit tests provide a recorder.

struct ScreenSize {
  int32_t Width;
  int32_t Height;
};

void ShellHideMainForm();
void ShellTerminate();  // ends the message loop, or keeps it from starting
void ShellMessageBox(const char* text, const char* caption);
ScreenSize ShellScreenSize();  // primary screen, physical pixels

int ShellArgCount();           // arguments after the program name
const char* ShellArg(int index);  // 1-based, the bytes as given
bool ShellIsExistingFile(const char* path);  // follows links; a directory is not a file

// Shows the open-file dialog; on confirm gives the chosen path's bytes.
bool ShellRunOpenDialog(std::string& chosenPath);

uint32_t ShellViewWindow();    // native X11 window of the video panel
void ShellSetViewBounds(int32_t left, int32_t top, int32_t width, int32_t height);
void ShellSleep(int milliseconds);  // blocks the GUI thread

// A one-shot timer, precise to the millisecond, that calls HoldPointDue()
// once it fires. Starting it again replaces the pending one.
void ShellStartHoldTimer(int milliseconds);
void ShellStopHoldTimer();
