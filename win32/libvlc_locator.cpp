#include "libvlc_locator.h"

#include <windows.h>
#include <delayimp.h>

#include <vector>

#include "pe_architecture.h"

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

// VLC's installer records its folder in the registry view of its own
// architecture: a 32-bit VLC under WOW6432Node on 64-bit Windows.
std::optional<std::wstring> RegisteredInstallDir(Architecture view) {
  DWORD bytes = 0;
  const DWORD flags =
      RRF_RT_REG_SZ | (view == Architecture::X64 ? RRF_SUBKEY_WOW6464KEY : RRF_SUBKEY_WOW6432KEY);
  const wchar_t* key = L"SOFTWARE\\VideoLAN\\VLC";
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"InstallDir", flags, nullptr, nullptr, &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"InstallDir", flags, nullptr, value.data(), &bytes) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value.data());
}

std::wstring RegistryKeyName(Architecture view) {
  return std::wstring(L"HKLM\\SOFTWARE\\VideoLAN\\VLC (") + BitsName(view) + L" view)";
}

// Loads the candidate and keeps it if it is libVLC 3; says what it found.
// A DLL of the other architecture is never handed to the loader, which
// would map it before refusing it.
bool TryLibVlc(const std::wstring& folder, LibVlcSearch& search) {
  const std::wstring path = LibVlcIn(folder);
  std::wstring& found = search.places;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    found += path + L": not there\n";
    return false;
  }
  const Architecture architecture = ArchitectureOfFile(path);
  if (architecture != Architecture::Unknown && architecture != ProgramArchitecture) {
    found += path + L": a " + BitsName(architecture) + L" DLL, not loaded\n";
    if (architecture == OtherArchitecture && search.otherArchitectureFolder.empty())
      search.otherArchitectureFolder = folder;
    return false;
  }
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                  LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) {
    const DWORD error = GetLastError();
    found += path + L": cannot be loaded (error " + std::to_wstring(error) +
             (error == ERROR_BAD_EXE_FORMAT ? L"; not a DLL for this program's architecture)\n"
                                            : L"; libvlccore.dll missing?)\n");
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

namespace {

// The folder a registry view names, if it may be used; says why not.
std::optional<std::wstring> UsableInstallDir(Architecture view, std::wstring& found) {
  const std::optional<std::wstring> installDir = RegisteredInstallDir(view);
  if (!installDir) {
    found += RegistryKeyName(view) + L": no InstallDir\n";
    return std::nullopt;
  }
  if (!IsAbsoluteFolder(*installDir)) {
    found += RegistryKeyName(view) + L": InstallDir \"" + *installDir +
             L"\" is not an absolute path, not used\n";
    return std::nullopt;
  }
  return installDir;
}

}  // namespace

bool LoadViewersLibVlc(LibVlcSearch& search) {
  search = {};
  if (TryLibVlc(ProgramFolder(), search)) return true;
  if (const std::optional<std::wstring> own = UsableInstallDir(ProgramArchitecture, search.places);
      own && TryLibVlc(*own, search)) {
    return true;
  }
  // The other architecture's VLC is looked at only to tell the viewer of it.
  if (search.otherArchitectureFolder.empty()) {
    if (const std::optional<std::wstring> other = UsableInstallDir(OtherArchitecture, search.places)) {
      const std::wstring path = LibVlcIn(*other);
      if (ArchitectureOfFile(path) == OtherArchitecture) {
        search.places += path + L": a " + std::wstring(BitsName(OtherArchitecture)) + L" DLL, not loaded\n";
        search.otherArchitectureFolder = *other;
      } else {
        search.places += path + L": no " + std::wstring(BitsName(OtherArchitecture)) + L" libVLC there\n";
      }
    }
  }
  return false;
}

// On one line: the installer's script reads it from here, to say the same;
// {bits} is the program's architecture, "64" or "32".
const wchar_t* const MissingVlcText = L"Tessovar needs VLC 3.0 ({bits}-bit). Install it, or put libvlc.dll, libvlccore.dll and the plugins folder beside tessovar.exe.";

std::wstring MissingLibVlcMessage(const LibVlcSearch& search) {
  const std::wstring bits = BitsName(ProgramArchitecture);
  if (!search.otherArchitectureFolder.empty()) {
    return L"Tessovar needs VLC 3.0 (" + bits + L"), and found a " + BitsName(OtherArchitecture) +
           L" VLC in " + search.otherArchitectureFolder + L"; install the " + bits +
           L" VLC 3.0, or use Tessovar's " + BitsName(OtherArchitecture) + L" build.\n" + search.places;
  }
  std::wstring text = MissingVlcText;
  text.replace(text.find(L"{bits}-bit"), 10, bits);
  return text + L"\n" + search.places;
}
