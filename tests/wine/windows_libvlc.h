#pragma once

// The real libVLC 3 for Windows that the tests under wine play through: a
// folder with win64/ and win32/, each laid out as VLC installs it
// (libvlc.dll, libvlccore.dll, plugins/). A test fixture only, never shipped.

#include <filesystem>
#include <string>

// The folder TESSOVAR_WINDOWS_LIBVLC names when the tests run, else the one
// the build was configured with; empty where there is none.
std::filesystem::path WindowsLibVlcRoot();

// The folder of one architecture (64 or 32) in it.
std::filesystem::path WindowsLibVlcFolder(int bits);

// What that folder lacks of a libVLC as VLC lays it out, or "".
std::string WhatWindowsLibVlcLacks(int bits);

// Makes the prefix a viewer's Windows with that VLC installed: its folder
// registered in the registry view of its architecture, as VLC's installer
// does, and a font that libVLC's text renderer finds ("Arial", here Debian's
// metric-compatible Liberation Sans). True once done.
bool InstallWindowsLibVlc(const std::filesystem::path& prefix, int bits);

// libvlc_get_version() of that libVLC, asked in the prefix by the helper
// of its architecture; "" when it cannot be loaded.
std::string WindowsLibVlcVersion(const std::filesystem::path& prefix, int bits);
