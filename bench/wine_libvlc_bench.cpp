// The Windows programs under wine through the real libVLC 3 for Windows
// (tests/wine/windows_libvlc.h), on the benchmark video: launch to the first
// frame on screen, a stage key to its new position on screen, and the frame
// ordinary playback holds on against the hold point, for the 64-bit and the
// 32-bit program; then in each container's 10 fps test copy beside the
// video, the frame a jump to stage 3 or 7 first shows against its target's
// and the time from the key to it, and the frame the hold before stage 7
// stops on against its own (only those with "containers"); with "exits N",
// only the exit statuses of N runs of each way out of the 64-bit program on
// the MPEG-TS copy (wine_exits.h). Figures only: nothing here passes or
// fails.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "container_jumps.h"
#include "interaction.h"
#include "tessovar_session.h"
#include "wine_exits.h"
#include "windows_libvlc.h"
#include "wine_support.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int Launches = 5;

void Row(const std::string& what, std::vector<double> v) {
  if (v.empty()) return std::printf("  %-38s no readings\n", what.c_str()), void();
  std::sort(v.begin(), v.end());
  std::printf("  %-38s min %7.0f  median %7.0f  max %7.0f  (n=%zu)\n", what.c_str(), v.front(), v[v.size() / 2],
              v.back(), v.size());
}

// Launches after a first one, which is not counted: a prefix's first start
// of the program builds wine's caches (the font just installed among them).
std::vector<double> LaunchToFirstFrame(const std::string& video, const Runner& runner) {
  std::vector<double> ms;
  for (int i = 0; i <= Launches; ++i) {
    Xvfb server;
    X11Session x;
    const Rect screen = x.Geometry(DefaultRootWindow(x.display()));
    const auto launched = std::chrono::steady_clock::now();
    {
      std::vector<std::string> args(runner.command.begin() + 1, runner.command.end());
      args.push_back(video);
      Program program(args, runner.environment, runner.command.front());
      const auto shown = [&] {
        return ReadTimecode(x.Grab({0, 0, screen.width, screen.height / 15}), screen, BenchFrameMs).has_value();
      };
      if (WaitFor(shown, 60s, 5ms) && i > 0) ms.push_back(MsSince(launched));
    }
    CleanUp(runner);
  }
  return ms;
}

void MeasureOnTheBenchmarkVideo(const std::string& video, const Runner& runner, int bits) {
  std::fprintf(stderr, "measuring the %d-bit program's launch...\n", bits);
  Row("launch to first frame, ms", LaunchToFirstFrame(video, runner));
  std::fprintf(stderr, "measuring the %d-bit program's stage keys...\n", bits);
  Row("stage key to its frame on screen, ms", MeasureKeyToFrame(video, {}, runner));
  std::fprintf(stderr, "measuring the %d-bit program's holds...\n", bits);
  std::vector<double> all;
  for (const HoldStops& h : MeasureHoldOvershoot(video, {}, runner)) {
    Row("hold overshoot, ms: " + h.hold, h.overshootMs);
    all.insert(all.end(), h.overshootMs.begin(), h.overshootMs.end());
  }
  Row("hold overshoot, ms: all", all);
}

void PrintExits(const char* way, const std::map<int, int>& statuses) {
  std::printf("  %-24s", way);
  for (const auto& [status, runs] : statuses) std::printf("  status %d: %d", status, runs);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // With "containers", only the jumps in the copies beside VIDEO; with
  // "exits N", only the ways out.
  const bool onlyJumps = argc == 3 && std::string(argv[2]) == "containers";
  const int exitRuns = argc == 4 && std::string(argv[2]) == "exits" ? std::atoi(argv[3]) : 0;
  if (argc != 2 && !onlyJumps && exitRuns <= 0) {
    std::fprintf(stderr, "usage: wine_libvlc_bench VIDEO [containers | exits N]\n");
    return 2;
  }
  if (WindowsLibVlcRoot().empty()) {
    std::printf("no libVLC for Windows to measure with: set TESSOVAR_WINDOWS_LIBVLC\n");
    return 0;
  }
  const std::string video = WindowsPath(fs::absolute(argv[1]));
  const fs::path prefix = fs::temp_directory_path() / ("tessovar-wine-libvlc-bench-" + std::to_string(getpid()));
  std::printf("\nthe Windows programs under wine, through libVLC for Windows (GDI output), on %s:\n",
              fs::path(argv[1]).filename().c_str());
  for (const auto& [bits, exe] : {std::pair{64, TESSOVAR_EXE_64}, {32, TESSOVAR_EXE_32}}) {
    if (bits == 32)
      if (const std::string why = WhyNo32BitWine(); !why.empty()) {
        std::printf("%d-bit: not measured: %s", bits, why.c_str());
        continue;
      }
    if (!WhatWindowsLibVlcLacks(bits).empty() || !InstallWindowsLibVlc(prefix, bits)) {
      std::printf("%d-bit: not measured: %s\n", bits, WhatWindowsLibVlcLacks(bits).c_str());
      continue;
    }
    const Runner runner{{WINE_RUN, exe},
                        {"WINEPREFIX=" + prefix.string(), "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="},
                        "WINEPREFIX='" + prefix.string() + "' wineserver -k 2>/dev/null; WINEPREFIX='" + prefix.string() +
                            "' wineserver -w"};
    CleanUp(runner);  // its desktop comes up on each run's own screen
    std::printf("%d-bit tessovar.exe, libVLC %s:\n", bits, WindowsLibVlcVersion(prefix, bits).c_str());
    if (exitRuns > 0) {
      const fs::path ts = fs::path(argv[1]).parent_path() / "programme.ts";
      const ExitCounts exits = CountExits(WindowsPath(fs::absolute(ts)), runner, exitRuns);
      PrintExits("the copy's own end:", exits.copysEnd);
      PrintExits("Escape while playing:", exits.escape);
      break;  // the 64-bit program
    }
    if (!onlyJumps) MeasureOnTheBenchmarkVideo(video, runner, bits);
    std::fprintf(stderr, "measuring the %d-bit program's jumps in each container...\n", bits);
    const fs::path media = fs::path(argv[1]).parent_path();
    const auto jumps = [&](const fs::path& copy) {
      return MeasureJumpsThrough(runner, copy.string(), WindowsPath(fs::absolute(copy)));
    };
    // The prefix's first start of each program builds wine's caches: without the launches above, a run not counted.
    if (onlyJumps) jumps(media / "programme.avi");
    for (const char* container : {"ts", "m2ts", "mpg", "vob", "avi", "mov", "mkv", "webm"}) {
      const JumpLandings j = jumps(media / ("programme." + std::string(container)));
      Row(std::string(container) + " jumps: frames from the target's", j.framesPast);
      Row(std::string(container) + " jumps: key to that frame, ms", j.keyToPictureMs);
      Row(std::string(container) + " jumps: key to the target's frame or next, ms", j.keyToTargetMs);
      std::printf("%s jumps: showing anything but the picture from before the key first: %d of %zu\n", container,
                  j.showedOther, j.framesPast.size());
      Row(std::string(container) + " holds: frames from the hold's", j.holdFramesPast);
    }
  }
  EndWine(prefix);
  fs::remove_all(prefix);
  return 0;
}
