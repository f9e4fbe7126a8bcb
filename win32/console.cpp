#include "console.h"

#include <windows.h>

#include "utf.h"

namespace {

bool Usable(HANDLE handle) {
  return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The handle for the stream, attaching to the starting console the first
// time nothing is inherited.
HANDLE StreamHandle(ConsoleStream stream) {
  const DWORD which = stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  HANDLE handle = GetStdHandle(which);
  if (Usable(handle)) return handle;
  static bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  if (!attached) return nullptr;
  static HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr);
  return Usable(console) ? console : nullptr;
}

}  // namespace

bool HasConsole(ConsoleStream stream) { return StreamHandle(stream) != nullptr; }

bool WriteToConsole(ConsoleStream stream, const std::string& text) {
  HANDLE handle = StreamHandle(stream);
  if (!handle) return false;
  DWORD mode = 0;
  DWORD written = 0;
  if (GetConsoleMode(handle, &mode)) {  // a console shows UTF-16, whatever its code page
    const std::wstring wide = WideFromUtf8(text);
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  }
  return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
