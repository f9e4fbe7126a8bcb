#pragma once

// What the tests under wine share: paths as a Windows program sees them,
// commands in a prefix, whether 32-bit programs run here, and VLC
// registered as its installer registers it.

#include <filesystem>
#include <string>

// The path as a Windows program sees it: wine maps / to drive Z:.
std::string WindowsPath(const std::filesystem::path& path);

// A command with the prefix's environment, quietly; its exit status, and
// what it wrote to standard output when asked (withErrors: and to standard
// error).
int InPrefix(const std::filesystem::path& prefix, const std::string& command, std::string* output = nullptr,
             bool withErrors = false);
// A Windows program (reg, for one) through tools/wine_run.sh in the prefix.
int WineIn(const std::filesystem::path& prefix, const std::string& command, std::string* output = nullptr);

// Ends every program in the prefix and waits until its wineserver has
// gone: a prefix made next in a folder that reuses this one's inode, or the
// next program in this prefix, would otherwise reach the dying server.
void EndWine(const std::filesystem::path& prefix);

// Why 32-bit programs cannot run under this machine's wine, or "".
std::string WhyNo32BitWine();

// Sets, or with an empty folder deletes, VLC's InstallDir in the registry
// view of an architecture (64 or 32), as VLC's installer records it.
int RegisterVlc(const std::filesystem::path& prefix, int bits, const std::string& windowsFolder);
