// Prints what libvlc_get_version() of a libVLC for Windows says, so that a
// test under wine can say which engine it ran against:
//
//   libvlc_version.exe FOLDER
//
// FOLDER holds libvlc.dll and libvlccore.dll, as VLC's own folder does; the
// DLL is loaded by its absolute path, its own folder searched for what it
// imports. Exit status 1, with the reason, when it cannot be loaded.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: libvlc_version.exe FOLDER\n", stdout);
    return 2;
  }
  const std::wstring dll = std::wstring(argv[1]) + L"\\libvlc.dll";
  HMODULE module = LoadLibraryExW(dll.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) {
    std::printf("cannot load libvlc.dll (error %lu)\n", GetLastError());
    return 1;
  }
  using Version = const char* (*)();
  const auto version = reinterpret_cast<Version>(reinterpret_cast<void*>(GetProcAddress(module, "libvlc_get_version")));
  if (!version) {
    std::fputs("libvlc.dll has no libvlc_get_version\n", stdout);
    return 1;
  }
  std::printf("%s\n", version());
  return 0;
}
