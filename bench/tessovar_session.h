#pragma once

// tessovar on a private screen, playing the benchmark video, and what the
// benchmark does to it: keys, and frames read off the screen.

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "interaction.h"
#include "x11_session.h"
#include "xvfb.h"

// Runs a runner's clean-up once a run has ended; one that finds nothing
// left to clean up fails, and that is as good.
inline void CleanUp(const Runner& runner) {
  if (runner.cleanUp.empty() || std::system(runner.cleanUp.c_str()) == 0) return;
}

inline double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// tessovar on a private screen, playing the benchmark video.
class Session {
 public:
  Session(const std::string& video, const TessovarOptions& options,
          const std::vector<std::string>& environment = {}, const Runner& runner = {})
      : runner_(runner),
        program_(Arguments(video, options, runner), Environment(environment, runner),
                 runner.command.empty() ? Program::TessovarBinary() : runner.command.front()) {
    screen_ = x_.Geometry(DefaultRootWindow(x_.display()));
    Window form = 0;
    WaitFor([&] { return (form = x_.FindViewable("Tessovar", 800, 800)) != 0; }, std::chrono::seconds(15));
    ready_ = form && WaitFor([&] { return Time().has_value(); }, std::chrono::seconds(15));
    if (ready_) x_.Focus(form);
  }
  ~Session() {
    program_.Stop();
    CleanUp(runner_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  bool Ready() const { return ready_; }

  std::optional<int64_t> Time() {
    return ReadTimecode(x_.Grab({0, 0, screen_.width, screen_.height / 15}), screen_, BenchFrameMs);
  }
  void Press(const char* key) { x_.PressKeysym(key); }
  void Keys(std::initializer_list<const char*> keys) {
    for (const char* key : keys) Press(key);
  }
  // Presses key the moment the frame at time is on screen; false when that
  // frame was never seen (the player dropped it, or the approach missed it).
  bool PressOnFrame(int64_t time, const char* key) {
    std::optional<int64_t> seen;
    // First the approach: the seek that leads there has landed.
    if (!WaitFor([&] { return (seen = Time()) && *seen < time && *seen > time - 10000; }, std::chrono::seconds(5), std::chrono::milliseconds(1))) {
      return false;
    }
    if (!WaitFor([&] { return (seen = Time()) && *seen >= time; }, std::chrono::seconds(20), std::chrono::milliseconds(1)) || *seen != time) return false;
    Press(key);
    return true;
  }
  // Waits for a frame within [from, to]; the one seen, or nothing. Polled
  // every 5 ms: reading the screen faster takes CPU time from the player.
  std::optional<int64_t> WaitBetween(int64_t from, int64_t to, std::chrono::milliseconds timeout) {
    std::optional<int64_t> seen;
    return WaitFor([&] { return (seen = Time()) && *seen >= from && *seen <= to; }, timeout, std::chrono::milliseconds(5))
               ? seen
               : std::nullopt;
  }
  // The frame playback holds on once it has stood still for half a second.
  std::optional<int64_t> Held(std::chrono::milliseconds timeout) {
    std::optional<int64_t> previous, held;
    WaitFor([&] {
      const auto now = Time();
      if (now && previous && *now == *previous) held = now;
      previous = now;
      return held.has_value();
    }, timeout, std::chrono::milliseconds(500));
    return held;
  }

 private:
  static std::vector<std::string> Arguments(const std::string& video, const TessovarOptions& options,
                                            const Runner& runner) {
    std::vector<std::string> args;
    if (!runner.command.empty()) args.assign(runner.command.begin() + 1, runner.command.end());
    args.push_back(video);
    args.insert(args.end(), options.begin(), options.end());
    return args;
  }
  static std::vector<std::string> Environment(std::vector<std::string> environment, const Runner& runner) {
    environment.insert(environment.end(), runner.environment.begin(), runner.environment.end());
    return environment;
  }

  Runner runner_;
  Xvfb server_;
  X11Session x_;
  Program program_;
  Rect screen_{};
  bool ready_ = false;
};

