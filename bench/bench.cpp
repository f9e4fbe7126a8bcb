// Measures tessovar against a bare libVLC player and cvlc on the same
// generated full-length video, on a private Xvfb, and prints a table.
// Figures only: nothing here passes or fails.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "container_jumps.h"
#include "interaction.h"
#include "mpris_position.h"
#include "screen_change.h"
#include "sound_return.h"
#include "stalled_desktop.h"
#include "x11_session.h"
#include "xvfb.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto PlaybackWindow = 20s;
constexpr auto ScreenPoll = 5ms;
constexpr int Rounds = 3;  // reading the strip takes about as long again

struct Player {
  std::string name, binary;
  std::vector<std::string> args, env;
};

struct Cost {
  double firstFrameMs = -1, cpuSeconds = 0;
  long peakRssKib = 0;
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The time code anywhere across the top of the screen (the video fills it).
std::optional<int64_t> TimeOnScreen(X11Session& x, const Rect& screen) {
  return ReadTimecode(x.Grab({0, 0, screen.width, screen.height / 15}), screen, BenchFrameMs);
}

Cost MeasurePlayback(const Player& player, const std::string& screenSpec = "800x600x24") {
  Xvfb server(screenSpec);
  X11Session x;
  const Rect screen = x.Geometry(DefaultRootWindow(x.display()));
  Cost cost;
  const auto launched = Clock::now();
  Program program(player.args, player.env, player.binary);
  if (WaitFor([&] { return TimeOnScreen(x, screen).has_value(); }, 15s, ScreenPoll)) {
    cost.firstFrameMs = MsSince(launched);
  }
  std::this_thread::sleep_until(launched + std::chrono::milliseconds(static_cast<int>(
                                                std::max(0.0, cost.firstFrameMs))) + PlaybackWindow);
  program.Stop();
  cost.cpuSeconds = program.CpuSeconds();
  cost.peakRssKib = program.PeakRssKib();
  return cost;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

Cost MedianCost(const std::vector<Cost>& runs) {
  std::vector<double> frame, cpu, rss;
  for (const Cost& c : runs) {
    frame.push_back(c.firstFrameMs);
    cpu.push_back(c.cpuSeconds);
    rss.push_back(static_cast<double>(c.peakRssKib));
  }
  return {Median(frame), Median(cpu), static_cast<long>(Median(rss))};
}

// Rounds interleave the players so that drift on the machine hits all alike.
std::vector<Cost> MeasureRounds(const std::vector<Player>& players, const std::string& screenSpec) {
  std::vector<std::vector<Cost>> runs(players.size());
  for (int round = 1; round <= Rounds; ++round) {
    for (size_t i = 0; i < players.size(); ++i) {
      std::fprintf(stderr, "measuring %s on %s, round %d of %d...\n", players[i].name.c_str(),
                   screenSpec.c_str(), round, Rounds);
      runs[i].push_back(MeasurePlayback(players[i], screenSpec));
    }
  }
  std::vector<Cost> costs;
  for (const std::vector<Cost>& r : runs) costs.push_back(MedianCost(r));
  return costs;
}

// A table against players[base].
void PrintPlayback(const std::vector<Player>& players, const std::vector<Cost>& costs, size_t baseIndex = 1) {
  const Cost& base = costs[baseIndex];
  std::printf("\n%-26s %14s %12s %10s %12s %9s %16s\n", "player", "first frame ms", "frame / bare",
              "CPU s", "CPU / bare", "peak MB", "RSS - bare MB");
  for (size_t i = 0; i < players.size(); ++i) {
    const Cost& c = costs[i];
    std::printf("%-26s %14.0f %12.2f %10.2f %12.3f %9.1f %16.1f\n", players[i].name.c_str(),
                c.firstFrameMs, c.firstFrameMs / base.firstFrameMs, c.cpuSeconds,
                c.cpuSeconds / base.cpuSeconds, c.peakRssKib / 1024.0,
                (c.peakRssKib - base.peakRssKib) / 1024.0);
  }
  std::printf("(medians of %d runs; CPU and memory over launch, first frame, then %lld s of playback)\n\n",
              Rounds, static_cast<long long>(PlaybackWindow.count()));
}

}  // namespace

// What each output costs where OpenGL runs in software: 1280x720 and
// 1920x1080 copies on a 1280x720 screen, tessovar's choice against OpenGL,
// the bare player both ways and mpv both ways.
void MeasureOutputs(const std::vector<std::string>& videos, const std::string& bare) {
  const std::string screen = "1280x720x24";
  for (const std::string& video : videos) {
    const std::vector<Player> players = {
        {"tessovar (auto)", Program::TessovarBinary(), {video}, {}},
        {"tessovar opengl", Program::TessovarBinary(), {video, "--video-output=opengl"}, {}},
        {"bare libVLC (default)", bare, {video}, {}},
        {"bare libVLC (OpenGL off)", bare, {video, "--no-opengl"}, {}},
        {"mpv", "mpv", {"--really-quiet", "--fs", "--no-osc", video}, {}},
        {"mpv --vo=x11", "mpv", {"--really-quiet", "--fs", "--no-osc", "--vo=x11", video}, {}},
    };
    const std::vector<Cost> costs = MeasureRounds(players, screen);
    std::printf("\n%s on a %s screen (against the bare player's default):",
                std::filesystem::path(video).filename().c_str(), screen.c_str());
    PrintPlayback(players, costs, 2);
  }
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: bench VIDEO BARE_PLAYER [--outputs VIDEO720 VIDEO1080] "
                 "[playback|keys|holds|edges|outputs|mpris|stall|screens|sound|containers ...]\n");
    return 2;
  }
  const std::string video = argv[1], bare = argv[2];
  std::vector<std::string> outputVideos;
  int next = 3;
  if (argc > 5 && std::string(argv[3]) == "--outputs") {
    outputVideos = {argv[4], argv[5]};
    next = 6;
  }
  // The parts to measure; all of them unless named.
  const std::vector<std::string> named(argv + next, argv + argc);
  auto part = [&](const char* name) {
    return named.empty() || std::find(named.begin(), named.end(), name) != named.end();
  };
  // cvlc will not run as root; it runs as nobody on a copy nobody can read.
  const std::string shared = "/tmp/tessovar-bench-" + std::to_string(getpid()) + ".mp4";
  std::filesystem::copy_file(video, shared, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(shared, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  std::vector<Player> players = {
      {"tessovar", Program::TessovarBinary(), {shared}, {}},
      {"bare libVLC", bare, {shared}, {}},
  };
  if (geteuid() == 0) {
    players.push_back({"cvlc", "setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                                           "cvlc", "--quiet", "--no-video-title-show", shared},
                       {"HOME=/tmp"}});
  } else {
    players.push_back({"cvlc", "cvlc", {"--quiet", "--no-video-title-show", shared}, {}});
  }

  std::vector<Cost> costs;
  if (part("playback")) costs = MeasureRounds(players, "800x600x24");
  std::vector<double> keyToFrame;
  // Holds on the output tessovar chooses here (X11, OpenGL being llvmpipe) and on OpenGL.
  const TessovarOptions automatic, openGl{"--video-output=opengl"};
  std::vector<HoldStops> holds, holdsOpenGl;
  std::vector<EdgePress> edges;
  if (part("keys")) {
    std::fprintf(stderr, "measuring keys...\n");
    keyToFrame = MeasureKeyToFrame(shared, automatic);
  }
  if (part("holds")) {
    std::fprintf(stderr, "measuring hold points...\n");
    holds = MeasureHoldOvershoot(shared, automatic);
    std::fprintf(stderr, "measuring hold points on OpenGL...\n");
    holdsOpenGl = MeasureHoldOvershoot(shared, openGl);
  }
  if (part("edges")) {
    std::fprintf(stderr, "measuring decision edges...\n");
    edges = MeasureDecisionEdges(shared, automatic);
  }
  std::vector<double> mprisPosition;
  if (part("mpris")) {
    std::fprintf(stderr, "measuring MPRIS Position...\n");
    mprisPosition = MeasureMprisPosition(shared);
  }
  std::vector<double> keyAnswering, keyUnanswered, holdAfterStall;
  if (part("stall")) {
    std::fprintf(stderr, "measuring a key after going on, the screen saver answering...\n");
    keyAnswering = MeasureKeyAfterGoingOn(shared, SCREEN_SAVER_STANDIN, true);
    std::fprintf(stderr, "measuring a key after going on, the screen saver never answering...\n");
    keyUnanswered = MeasureKeyAfterGoingOn(shared, SCREEN_SAVER_STANDIN, false);
    std::fprintf(stderr, "measuring a hold after a stall...\n");
    holdAfterStall = MeasureHoldAfterStall(shared, SCREEN_SAVER_STANDIN);
  }
  std::vector<double> screenChange;
  if (part("screens")) {
    std::fprintf(stderr, "measuring screen changes...\n");
    screenChange = MeasureScreenChange(shared);
  }
  SoundReturn soundReturn;
  if (part("sound")) {
    std::fprintf(stderr, "measuring the sound server's return...\n");
    soundReturn = MeasureSoundReturn(shared, 5);
  }
  std::vector<JumpLandings> jumps;
  if (part("containers")) {
    // The 10 fps test copies beside the benchmark video (tests/media/make_test_media.sh).
    const std::filesystem::path media = std::filesystem::path(video).parent_path();
    std::vector<std::string> copies;
    for (const char* container : {"mp4", "ts", "m2ts", "mpg", "vob", "avi", "mov", "mkv", "webm"})
      copies.push_back((media / ("programme." + std::string(container))).string());
    jumps = MeasureContainerJumps(copies);
  }
  std::filesystem::remove(shared);
  if (part("playback")) PrintPlayback(players, costs);
  auto row = [](const std::string& what, const std::vector<double>& v, double unit = 1) {
    if (v.empty()) return std::printf("%-34s no readings\n", what.c_str()), void();
    std::vector<double> scaled;
    for (double x : v) scaled.push_back(x / unit);
    std::printf("%-34s min %7.2f  median %7.2f  max %7.2f  (n=%zu)\n", what.c_str(),
                *std::min_element(scaled.begin(), scaled.end()), Median(scaled),
                *std::max_element(scaled.begin(), scaled.end()), scaled.size());
  };
  if (part("keys")) row("key to frame, ms", keyToFrame);
  if (part("mpris")) row("MPRIS Position - picture, ms", mprisPosition);
  if (part("screens")) row("screen change to window on it, ms", screenChange);
  if (part("sound")) {
    std::printf("\na private PulseAudio killed and started again on its socket:\n");
    row("heard again after the return, ms", soundReturn.heardAgainMs);
    row("longest frame on screen then, ms", soundReturn.returnGapMs);
    row("  in ordinary playback, ms", soundReturn.ordinaryGapMs);
  }
  if (part("stall")) {
    std::printf("\nthe screen saver's service, on a private session bus:\n");
    row("Right after going on, ms: answers", keyAnswering);
    row("Right after going on, ms: silent", keyUnanswered);
    row("hold 1.4 s after going on, silent:", holdAfterStall);
    row("  overshoot in frames of 40 ms", holdAfterStall, BenchFrameMs);
  }
  auto holdRows = [&](const std::string& output, const std::vector<HoldStops>& stops) {
    std::printf("\nhold points, tessovar %s:\n", output.c_str());
    std::vector<double> all;
    for (const HoldStops& h : stops) {
      row("overshoot, ms: " + h.hold, h.overshootMs);
      all.insert(all.end(), h.overshootMs.begin(), h.overshootMs.end());
    }
    row("overshoot, ms: all", all);
    row("overshoot, frames of 40 ms: all", all, BenchFrameMs);
  };
  if (part("holds")) {
    holdRows("(auto)", holds);
    holdRows("--video-output=opengl", holdsOpenGl);
  }
  if (part("edges")) {
    std::printf("\n%-34s %7s %8s  %s\n", "Enter near a bound", "frames", "side", "what it did");
    for (const EdgePress& e : edges) {
      std::printf("%-34s %7d %8s  %s\n", e.edge.c_str(), e.frames, e.inside ? "inside" : "outside",
                  e.did.c_str());
    }
  }
  if (part("containers")) {
    std::printf("\njumps to stage 3 and stage 7 (key or IPC seek), 10 fps copies, 3 rounds:\n");
    std::printf("%-6s %-22s %26s %28s %42s %s\n", "copy", "player", "first frame from the target's",
                "key to that frame, ms", "key to the target's frame or next, ms", "showed other");
    for (const JumpLandings& j : jumps) {
      if (j.framesPast.empty()) {
        std::printf("%-6s %-22s no readings\n", j.copy.c_str(), j.player.c_str());
        continue;
      }
      std::printf("%-6s %-22s min %3.0f median %3.0f max %3.0f   min %5.0f median %5.0f max %5.0f", j.copy.c_str(),
                  j.player.c_str(), *std::min_element(j.framesPast.begin(), j.framesPast.end()), Median(j.framesPast),
                  *std::max_element(j.framesPast.begin(), j.framesPast.end()),
                  *std::min_element(j.keyToPictureMs.begin(), j.keyToPictureMs.end()), Median(j.keyToPictureMs),
                  *std::max_element(j.keyToPictureMs.begin(), j.keyToPictureMs.end()));
      if (j.keyToTargetMs.empty()) {
        std::printf("   %-39s", ("none of " + std::to_string(j.misses)).c_str());
      } else {
        std::printf("   min %5.0f median %5.0f max %5.0f, missed %d",
                    *std::min_element(j.keyToTargetMs.begin(), j.keyToTargetMs.end()), Median(j.keyToTargetMs),
                    *std::max_element(j.keyToTargetMs.begin(), j.keyToTargetMs.end()), j.misses);
      }
      std::printf("   %d of %zu\n", j.showedOther, j.framesPast.size());
    }
  }
  if (part("outputs") && !outputVideos.empty()) MeasureOutputs(outputVideos, bare);
  return 0;
}
