// The window-system operations the program logic calls, on Win32.
#include <windows.h>
#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>

#include "answering_call.h"
#include "application.h"
#include "file_reading.h"
#include "console.h"
#include "main_form.h"
#include "shell.h"
#include "utf.h"

void ShellHideMainForm() { rfMain->Hide(); }

void ShellTerminate() { Application->Terminate(); }

void ShellMessageBox(const char* text, const char* caption) {
  Application->ShowMessage(text, caption);
}

ScreenSize ShellScreenSize() {
  // Physical pixels: the manifest declares per-monitor DPI awareness.
  const RECT r = rfMain->ChosenScreen();
  return {r.right - r.left, r.bottom - r.top, r.left, r.top};
}

int ShellArgCount() { return Application->ArgCount(); }

const char* ShellArg(int index) { return Application->Arg(index); }

bool ShellIsExistingFile(const char* path) {
  // Opening follows links; a folder does not open without backup semantics.
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool isFile = GetFileInformationByHandle(file, &info) &&
                      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(file);
  return isFile;
}

bool ShellRunOpenDialog(std::string& chosenPath) { return rfMain->RunOpenDialog(chosenPath); }

NativeWindow ShellViewWindow() { return reinterpret_cast<NativeWindow>(rfMain->rrView); }

void ShellSetViewBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  MoveWindow(rfMain->rrView, left, top, width, height, TRUE);
}

// The panel hidden: the form's black shows, and libVLC's window inside it
// draws nothing that is seen until it is shown again.
void ShellCoverPicture(bool covered) { ShowWindow(rfMain->rrView, covered ? SW_HIDE : SW_SHOWNA); }

void ShellSleep(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

bool ShellCallWaitingForLibVlc(void (*call)(void*), void* argument, int boundMs) {
  return CallAnsweringSentMessages(call, argument, boundMs);
}

void ShellGiveBackDesktop() {
  if (rfMain) rfMain->GiveBackDesktop();
}

void ShellExitNow(int status) {
  // Not ExitProcess: that would call into libVLC's DLLs, whose threads are held.
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
}

std::string ShellWhyUnreadable(const char* path, double fraction) { return WhyUnreadable(path, fraction); }

std::string ShellReadFileAt(const char* path, int64_t offset, std::size_t most) {
  return ReadFileAt(path, offset, most);
}

int64_t ShellFileSize(const char* path) { return FileSize(path); }

namespace {

void WriteVlcLogLine(void*, int, const libvlc_log_t*, const char* format, va_list args) {
  char line[1024];
  std::vsnprintf(line, sizeof line, format, args);
  WriteToConsole(ConsoleStream::Error, std::string(line) + "\n");
}

}  // namespace

void ShellRouteVlcLog(libvlc_instance_t* instance) {
  if (HasConsole(ConsoleStream::Error)) libvlc_log_set(instance, WriteVlcLogLine, nullptr);
}

void ShellStartHoldTimer(int milliseconds) { rfMain->rrHoldTimer->Start(milliseconds); }

void ShellStopHoldTimer() { rfMain->rrHoldTimer->Stop(); }
