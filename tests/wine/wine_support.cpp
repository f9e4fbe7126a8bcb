#include "wine_support.h"

#include <cstdio>

std::string WindowsPath(const std::filesystem::path& path) {
  std::string windows = "Z:" + path.string();
  for (char& c : windows)
    if (c == '/') c = '\\';
  return windows;
}

int InPrefix(const std::filesystem::path& prefix, const std::string& command, std::string* output, bool withErrors) {
  const std::string line = "WINEPREFIX='" + prefix.string() + "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' " +
                           command + (withErrors ? " 2>&1" : " 2>/dev/null");
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::string text;
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  if (output) *output = text;
  return pclose(pipe);
}

int WineIn(const std::filesystem::path& prefix, const std::string& command, std::string* output) {
  return InPrefix(prefix, "'" WINE_RUN "' " + command, output);
}

void EndWine(const std::filesystem::path& prefix) { InPrefix(prefix, "wineserver -k; wineserver -w"); }

std::string WhyNo32BitWine() {
  FILE* pipe = popen("'" WINE_RUN "' --can-run-32-bit", "r");
  char line[512] = "";
  if (pipe && !std::fgets(line, sizeof line, pipe)) line[0] = '\0';
  return pipe && pclose(pipe) == 0 ? "" : line;
}

int RegisterVlc(const std::filesystem::path& prefix, int bits, const std::string& windowsFolder) {
  const std::string key = "'HKLM\\SOFTWARE\\VideoLAN\\VLC'", view = " /reg:" + std::to_string(bits);
  const std::string command = windowsFolder.empty()
                                  ? "reg delete " + key + " /f" + view
                                  : "reg add " + key + " /v InstallDir /t REG_SZ /d '" + windowsFolder + "' /f" + view;
  // Once, in a whole run of the suite, reg failed at a test's start right
  // after the last test had ended its prefix's wineserver, and said nothing
  // we kept. Now what wine says is shown, and reg is given one more try once
  // any server of the prefix has gone; a registration that cannot be made
  // still fails.
  std::string said;
  int status = InPrefix(prefix, "'" WINE_RUN "' " + command, &said, true);
  if (status != 0 && !windowsFolder.empty()) {
    std::fprintf(stderr, "%s: exit status %d, wine said: %s\n", command.c_str(), status, said.c_str());
    EndWine(prefix);
    status = WineIn(prefix, command);
  }
  return status;
}
