#pragma once

#include <optional>
#include <string>

// Tessovar uses the viewer's VLC. Before anything calls libVLC, this finds
// libvlc.dll beside tessovar.exe, else in the folder VLC's installer
// recorded (HKLM\SOFTWARE\VideoLAN\VLC, InstallDir, 64-bit view), loads it
// by its absolute path with its own folder searched for libvlccore.dll, and
// accepts it only if libvlc_get_version() says 3.x: libVLC 4 changed
// functions the program calls. The program's delay-loaded imports of
// libvlc.dll then resolve to the module loaded here.
//
// On failure gives a line per place looked at, saying what was found there.
bool LoadViewersLibVlc(std::wstring& whatWasFound);

// The text of the box shown when no usable libVLC was found.
std::wstring MissingLibVlcMessage(const std::wstring& whatWasFound);

// Where a folder named in the registry may be trusted: an absolute path
// with a drive ("C:\...") or a network share ("\\server\share..."); a
// relative one would be looked up from the current folder.
bool IsAbsoluteFolder(const std::wstring& folder);

// The libvlc.dll inside a folder, with or without a closing backslash.
std::wstring LibVlcIn(const std::wstring& folder);
