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

#include "interaction.h"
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

Cost MeasurePlayback(const Player& player) {
  Xvfb server;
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

void PrintPlayback(const std::vector<Player>& players, const std::vector<Cost>& costs) {
  const Cost& base = costs[1];
  std::printf("\n%-12s %14s %12s %10s %12s %9s %16s\n", "player", "first frame ms", "frame / bare",
              "CPU s", "CPU / bare", "peak MB", "RSS - bare MB");
  for (size_t i = 0; i < players.size(); ++i) {
    const Cost& c = costs[i];
    std::printf("%-12s %14.0f %12.2f %10.2f %12.3f %9.1f %16.1f\n", players[i].name.c_str(),
                c.firstFrameMs, c.firstFrameMs / base.firstFrameMs, c.cpuSeconds,
                c.cpuSeconds / base.cpuSeconds, c.peakRssKib / 1024.0,
                (c.peakRssKib - base.peakRssKib) / 1024.0);
  }
  std::printf("(medians of %d runs; CPU and memory over launch, first frame, then %lld s of playback)\n\n",
              Rounds, static_cast<long long>(PlaybackWindow.count()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench VIDEO BARE_PLAYER [playback|keys|holds|edges ...]\n");
    return 2;
  }
  const std::string video = argv[1], bare = argv[2];
  // The parts to measure; all of them unless named.
  const std::vector<std::string> named(argv + 3, argv + argc);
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

  // Rounds interleave the players so that drift on the machine hits all alike.
  std::vector<std::vector<Cost>> runs(players.size());
  for (int round = 1; round <= (part("playback") ? Rounds : 0); ++round) {
    for (size_t i = 0; i < players.size(); ++i) {
      std::fprintf(stderr, "measuring %s, round %d of %d...\n", players[i].name.c_str(), round, Rounds);
      runs[i].push_back(MeasurePlayback(players[i]));
    }
  }
  std::vector<Cost> costs;
  for (const std::vector<Cost>& r : runs) costs.push_back(MedianCost(r));
  std::vector<double> keyToFrame;
  std::vector<HoldStops> holds;
  std::vector<EdgePress> edges;
  if (part("keys")) {
    std::fprintf(stderr, "measuring keys...\n");
    keyToFrame = MeasureKeyToFrame(shared);
  }
  if (part("holds")) {
    std::fprintf(stderr, "measuring hold points...\n");
    holds = MeasureHoldOvershoot(shared);
  }
  if (part("edges")) {
    std::fprintf(stderr, "measuring decision edges...\n");
    edges = MeasureDecisionEdges(shared);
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
  if (part("holds")) {
    std::vector<double> all;
    for (const HoldStops& h : holds) {
      row("overshoot, ms: " + h.hold, h.overshootMs);
      all.insert(all.end(), h.overshootMs.begin(), h.overshootMs.end());
    }
    row("overshoot, ms: all", all);
    row("overshoot, frames of 40 ms: all", all, BenchFrameMs);
  }
  if (part("edges")) {
    std::printf("\n%-34s %7s %8s  %s\n", "Enter near a bound", "frames", "side", "what it did");
    for (const EdgePress& e : edges) {
      std::printf("%-34s %7d %8s  %s\n", e.edge.c_str(), e.frames, e.inside ? "inside" : "outside",
                  e.did.c_str());
    }
  }
  return 0;
}
