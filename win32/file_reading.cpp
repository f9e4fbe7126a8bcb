#include "file_reading.h"

#include <windows.h>

#include "utf.h"

namespace {

std::string SystemWords(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
  if (text) LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ')) words.pop_back();
  return Utf8FromWide(words);
}

}  // namespace

std::string WhyUnreadable(const char* path, double fraction) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return SystemWords(GetLastError());
  std::string why;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) {
    why = SystemWords(GetLastError());
  } else {
    constexpr LONGLONG Block = 4096;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(static_cast<double>(size.QuadPart) * fraction) / Block * Block;
    char buffer[Block];
    DWORD read = 0;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !ReadFile(file, buffer, sizeof buffer, &read, nullptr))
      why = SystemWords(GetLastError());
  }
  CloseHandle(file);
  return why;
}

std::string ReadFileAt(const char* path, int64_t offset, std::size_t most) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "";
  LARGE_INTEGER at{};
  at.QuadPart = offset;
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) {
    CloseHandle(file);
    return "";
  }
  std::string bytes(most, '\0');
  std::size_t filled = 0;
  DWORD got = 0;
  while (filled < most &&
         ReadFile(file, bytes.data() + filled, static_cast<DWORD>(most - filled), &got, nullptr) && got > 0) {
    filled += got;
  }
  CloseHandle(file);
  bytes.resize(filled);
  return bytes;
}

int64_t FileSize(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}
