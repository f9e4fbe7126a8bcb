#include "container_jumps.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "x11_session.h"
#include "xvfb.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int64_t FrameMs = 100;  // the test copies run at 10 fps
constexpr int Rounds = 3;
struct Jump {
  const char* key;
  int64_t target;
};
constexpr Jump Jumps[] = {{"3", 800551}, {"7", 2834084}};

int64_t FrameAt(int64_t time) { return time / FrameMs * FrameMs; }

// One jump: how it is asked for, and where the picture is read.
template <typename Ask>
void MeasureJump(X11Session& x, const Rect& video, const Jump& jump, Ask ask, JumpLandings& out) {
  const auto asked = Clock::now();
  ask(jump);
  std::optional<int64_t> seen;
  // The other target lies half an hour away: a frame within a minute is the landing.
  const auto near = [&](int64_t t) { return t >= jump.target - 60000 && t <= jump.target + 60000; };
  if (!WaitFor([&] { return (seen = ReadTimecode(x.Grab(), video)) && near(*seen); }, 10s, 2ms)) {
    std::fprintf(stderr, "  %s: no landing near %lld in 10 s, last seen %lld\n", out.player.c_str(),
                 static_cast<long long>(jump.target), static_cast<long long>(seen.value_or(-1)));
    return;
  }
  out.keyToPictureMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
  out.framesPast.push_back(static_cast<double>(*seen - FrameAt(jump.target)) / FrameMs);
  std::this_thread::sleep_for(1500ms);  // played on a while, as a viewer would before the next key
}

JumpLandings Tessovar(const std::string& copy) {
  JumpLandings out{std::filesystem::path(copy).extension().string().substr(1), "tessovar", {}, {}};
  Xvfb server;
  X11Session x;
  Program program({copy});
  Window form = 0;
  if (!WaitFor([&] { return (form = x.FindViewable("Tessovar", 800, 800)) != 0; }, 15s)) return out;
  // The panel fills the screen until libVLC has a picture to measure, and
  // takes the copy's size (smaller than the screen) at the next tick.
  Rect video{};
  const auto panel = [&] {
    for (Window child : x.Children(form))
      if (x.Viewable(child)) return x.Geometry(child);
    return Rect{};
  };
  if (!WaitFor([&] { return (video = panel()).width < 800 && ReadTimecode(x.Grab(), video).has_value(); }, 15s)) {
    std::fprintf(stderr, "  tessovar: no picture in %s\n", ToString(video).c_str());
    return out;
  }
  x.Focus(form);
  std::this_thread::sleep_for(1000ms);
  for (int i = 0; i < Rounds; ++i)
    for (const Jump& jump : Jumps) MeasureJump(x, video, jump, [&](const Jump& j) { x.PressKeysym(j.key); }, out);
  return out;
}

// Sends one command line to mpv's IPC socket.
bool SendToMpv(const std::string& socketPath, const std::string& line) {
  const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  const bool sent = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    write(s, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(s);
  return sent;
}

JumpLandings Mpv(const std::string& copy) {
  JumpLandings out{std::filesystem::path(copy).extension().string().substr(1), "mpv --hr-seek=yes", {}, {}};
  const std::string socketPath = "/tmp/tessovar-bench-mpv-" + std::to_string(getpid());
  Xvfb server;
  X11Session x;
  // No window manager to make it full screen: a window the size of the screen.
  Program program({"--really-quiet", "--geometry=800x600+0+0", "--no-osc", "--no-audio", "--hr-seek=yes",
                   "--input-ipc-server=" + socketPath, copy},
                  {}, "/usr/bin/mpv");
  const Rect screen = x.Geometry(DefaultRootWindow(x.display()));
  if (!WaitFor([&] { return ReadTimecode(x.Grab(), screen).has_value(); }, 15s)) {
    std::fprintf(stderr, "  mpv: no picture\n");
    return out;
  }
  std::this_thread::sleep_for(1000ms);
  for (int i = 0; i < Rounds; ++i)
    for (const Jump& jump : Jumps)
      MeasureJump(x, screen, jump, [&](const Jump& j) {
        char line[96];
        std::snprintf(line, sizeof line, "{\"command\":[\"seek\",\"%.3f\",\"absolute\"]}\n", j.target / 1000.0);
        SendToMpv(socketPath, line);
      }, out);
  std::filesystem::remove(socketPath);
  return out;
}

}  // namespace

std::vector<JumpLandings> MeasureContainerJumps(const std::vector<std::string>& copies) {
  std::vector<JumpLandings> all;
  for (const std::string& copy : copies) {
    std::fprintf(stderr, "measuring jumps in %s...\n", copy.c_str());
    all.push_back(Tessovar(copy));
    all.push_back(Mpv(copy));
  }
  return all;
}
