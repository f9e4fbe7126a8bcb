/*
 * Finds the Windows libVLC of either architecture under one root, lists what its folder lacks,
 * registers it in a wine prefix and asks its version there.
 */
#include "windows_libvlc.h"

#include <cstdlib>
#include <system_error>

#include "wine_support.h"

namespace fs = std::filesystem;

fs::path WindowsLibVlcRoot() {
  const char* given = std::getenv("TESSOVAR_WINDOWS_LIBVLC");
  // A variable set but empty counts as unset.
  return given && *given ? fs::path(given) : fs::path(WINDOWS_LIBVLC);
}

fs::path WindowsLibVlcFolder(int bits) { return WindowsLibVlcRoot() / (bits == 64 ? "win64" : "win32"); }

// Gives an empty string when both libraries and the plugins folder are there, otherwise every
// missing path, not just the first.
std::string WhatWindowsLibVlcLacks(int bits) {
  const fs::path folder = WindowsLibVlcFolder(bits);
  std::string lacks;
  for (const char* file : {"libvlc.dll", "libvlccore.dll"})
    if (!fs::is_regular_file(folder / file)) lacks += (folder / file).string() + " is missing; ";
  if (!fs::is_directory(folder / "plugins")) lacks += (folder / "plugins").string() + " is missing; ";
  return lacks;
}

bool InstallWindowsLibVlc(const fs::path& prefix, int bits) {
  if (RegisterVlc(prefix, bits, WindowsPath(WindowsLibVlcFolder(bits))) != 0) return false;
  const fs::path fonts = prefix / "drive_c/windows/Fonts";
  std::error_code error;
  fs::create_directories(fonts, error);
  // Overwriting lets the same prefix be set up again. If the folder could not be made, this copy
  // fails too, so the last error is enough.
  fs::copy_file(LIBERATION_SANS, fonts / "arial.ttf", fs::copy_options::overwrite_existing, error);
  return !error;
}

// Gives an empty string when the command fails; otherwise its output without trailing line ends,
// Windows' \r included.
std::string WindowsLibVlcVersion(const fs::path& prefix, int bits) {
  std::string version;
  if (WineIn(prefix, std::string("'") + (bits == 64 ? LIBVLC_VERSION_64 : LIBVLC_VERSION_32) + "' '" +
                         WindowsPath(WindowsLibVlcFolder(bits)) + "'",
             &version) != 0)
    return "";
  while (!version.empty() && (version.back() == '\n' || version.back() == '\r')) version.pop_back();
  return version;
}
