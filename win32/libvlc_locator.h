#pragma once

#include <optional>
#include <string>

// Tessovar uses the viewer's VLC. Before anything calls libVLC, this finds
// libvlc.dll beside tessovar.exe, else in the folder VLC's installer
// recorded (HKLM\SOFTWARE\VideoLAN\VLC, InstallDir, in the registry view of
// the program's own architecture), loads it
// by its absolute path with its own folder searched for libvlccore.dll, and
// accepts it only if libvlc_get_version() says 3.x: libVLC 4 changed
// functions the program calls. The program's delay-loaded imports of
// libvlc.dll then resolve to the module loaded here.
//
// A libvlc.dll of the other architecture is told from its PE header and
// never loaded; the other architecture's registry view is read only to say
// where such a VLC is.
struct LibVlcSearch {
  std::wstring places;                   // a line per place looked at, what was found there
  std::wstring otherArchitectureFolder;  // where a VLC of the other architecture is, if any
};
bool LoadViewersLibVlc(LibVlcSearch& search);

// The text of the box shown when no usable libVLC was found.
std::wstring MissingLibVlcMessage(const LibVlcSearch& search);

// Where a folder named in the registry may be trusted: an absolute path
// with a drive ("C:\...") or a network share ("\\server\share..."); a
// relative one would be looked up from the current folder.
bool IsAbsoluteFolder(const std::wstring& folder);

// The libvlc.dll inside a folder, with or without a closing backslash.
std::wstring LibVlcIn(const std::wstring& folder);
