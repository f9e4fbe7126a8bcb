#include "libvlc_locator.h"

#include <windows.h>
#include <delayimp.h>

#include <vector>

namespace {

HMODULE loadedLibVlc = nullptr;

// The delay-load helper asks this before it would load libvlc.dll by its
// bare name; it gets the module already loaded instead.
FARPROC WINAPI HandOverLoadedLibVlc(unsigned notification, PDelayLoadInfo info) {
  if (notification == dliNotePreLoadLibrary && loadedLibVlc &&
      lstrcmpiA(info->szDll, "libvlc.dll") == 0) {
    return reinterpret_cast<FARPROC>(loadedLibVlc);
  }
  return nullptr;
}

std::wstring ProgramFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return L"";
    if (length < path.size()) break;
    path.resize(path.size() * 2);
  }
  std::wstring folder(path.data());
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::optional<std::wstring> RegisteredInstallDir() {
  DWORD bytes = 0;
  constexpr DWORD Flags = RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY;
  const wchar_t* key = L"SOFTWARE\\VideoLAN\\VLC";
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"InstallDir", Flags, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"InstallDir", Flags, nullptr, value.data(), &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value.data());
}

// Loads the candidate and keeps it if it is libVLC 3; says what it found.
bool TryLibVlc(const std::wstring& path, std::wstring& found) {
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    found += path + L": not there\n";
    return false;
  }
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) {
    found += path + L": cannot be loaded (error " + std::to_wstring(GetLastError()) +
             L"; a 32-bit VLC, or libvlccore.dll missing?)\n";
    return false;
  }
  using GetVersion = const char* (*)();
  auto getVersion = reinterpret_cast<GetVersion>(
      reinterpret_cast<void*>(GetProcAddress(module, "libvlc_get_version")));
  const char* version = getVersion ? getVersion() : nullptr;
  if (!version || version[0] != '3' || version[1] != '.') {
    std::wstring said;
    for (const char* c = version ? version : "none"; *c; ++c) said += static_cast<wchar_t>(*c);
    found += path + L": version " + said + L", not 3.x\n";
    FreeLibrary(module);
    return false;
  }
  loadedLibVlc = module;
  __pfnDliNotifyHook2 = HandOverLoadedLibVlc;
  return true;
}

}  // namespace

bool IsAbsoluteFolder(const std::wstring& folder) {
  const bool drive = folder.size() >= 3 && iswalpha(folder[0]) && folder[1] == L':' &&
                     (folder[2] == L'\\' || folder[2] == L'/');
  const bool share = folder.size() >= 3 && folder[0] == L'\\' && folder[1] == L'\\' &&
                     folder[2] != L'\\' && folder[2] != L'?' && folder[2] != L'.';
  return drive || share;
}

std::wstring LibVlcIn(const std::wstring& folder) {
  const bool closed = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/');
  return folder + (closed ? L"" : L"\\") + L"libvlc.dll";
}

bool LoadViewersLibVlc(std::wstring& found) {
  found.clear();
  if (TryLibVlc(LibVlcIn(ProgramFolder()), found)) return true;
  const std::optional<std::wstring> installDir = RegisteredInstallDir();
  if (!installDir) {
    found += L"HKLM\\SOFTWARE\\VideoLAN\\VLC: no InstallDir (VLC not installed, or 32-bit)\n";
  } else if (!IsAbsoluteFolder(*installDir)) {
    found += L"HKLM\\SOFTWARE\\VideoLAN\\VLC: InstallDir \"" + *installDir +
             L"\" is not an absolute path, not used\n";
  } else if (TryLibVlc(LibVlcIn(*installDir), found)) {
    return true;
  }
  return false;
}

// On one line: the installer's script reads it from here, to say the same.
const wchar_t* const MissingVlcText = L"Tessovar needs VLC 3.0 (64-bit). Install it, or put libvlc.dll, libvlccore.dll and the plugins folder beside tessovar.exe.";

std::wstring MissingLibVlcMessage(const std::wstring& found) {
  return std::wstring(MissingVlcText) + L"\n" + found;
}
