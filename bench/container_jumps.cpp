#include "container_jumps.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "copy_container.h"
#include "keyframe_search.h"
#include "tessovar_session.h"
#include "ts_keyframes.h"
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
constexpr int64_t HoldBeforeStage7 = 2828036;

int64_t FrameAt(int64_t time) { return time / FrameMs * FrameMs; }

// One jump, timed by this process, which asks for it (a key through XTEST,
// or mpv's IPC) and reads only the picture's top strip, where the time code
// is, as fast as it reads: the first frame within a minute of the target
// is the landing (the other target lies half an hour away).
template <typename Ask>
void MeasureJump(X11Session& x, const Rect& video, const Jump& jump, Ask ask, JumpLandings& out) {
  const Rect strip{video.x, video.y, video.width, video.height / 15};
  const int64_t targetFrame = FrameAt(jump.target);
  // Anything but the picture from before the key (it may go on a frame as
  // the key goes) and the target's frame or the next: black, or a frame of
  // the way there.
  const std::optional<int64_t> before = ReadTimecode(x.Grab(strip), video);
  bool other = false;
  const auto judge = [&](const std::optional<int64_t>& t) {
    const bool held = t && before && *t >= *before && *t <= *before + FrameMs;
    const bool target = t && *t >= targetFrame && *t <= targetFrame + FrameMs;
    other = other || !(held || target);
    return t;
  };
  std::optional<int64_t> seen;
  const auto near = [&](int64_t t) { return t >= jump.target - 60000 && t <= jump.target + 60000; };
  const auto asked = Clock::now();
  ask(jump);
  if (!WaitFor([&] { return (seen = judge(ReadTimecode(x.Grab(strip), video))) && near(*seen); }, 10s, 0ms)) {
    std::fprintf(stderr, "  %s: no landing near %lld in 10 s, last seen %lld\n", out.player.c_str(),
                 static_cast<long long>(jump.target), static_cast<long long>(seen.value_or(-1)));
    return;
  }
  const auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - asked).count(); };
  out.keyToPictureMs.push_back(since());
  out.framesPast.push_back(static_cast<double>(*seen - FrameAt(jump.target)) / FrameMs);
  // On to the target's frame or the next, unless the picture passes them.
  WaitFor([&] {
    if (*seen >= targetFrame) return true;
    const auto now = judge(ReadTimecode(x.Grab(strip), video));
    if (now && near(*now)) seen = now;
    return *seen >= targetFrame;
  }, 5s, 0ms);
  if (*seen >= targetFrame && *seen <= targetFrame + FrameMs) {
    out.keyToTargetMs.push_back(since());
  } else {
    ++out.misses;
  }
  out.showedOther += other;
  std::this_thread::sleep_for(1500ms);  // played on a while, as a viewer would before the next key
}

// The window's rectangle once it shows a picture at the copy's 320x240.
std::optional<Rect> PictureOf(X11Session& x, const std::function<Window()>& find) {
  Rect video{};
  const bool shown = WaitFor(
      [&] {
        const Window w = find();
        if (!w) return false;
        video = x.Geometry(w);
        return video.width == 320 && video.height == 240 && ReadTimecode(x.Grab(), video).has_value();
      },
      15s);
  if (!shown) return std::nullopt;
  return video;
}

// The digit keys pressed into the focused window, both jumps each round.
void PressJumps(X11Session& x, Window focus, const Rect& video, JumpLandings& out) {
  x.Focus(focus);
  std::this_thread::sleep_for(1000ms);
  for (int i = 0; i < Rounds; ++i)
    for (const Jump& jump : Jumps) MeasureJump(x, video, jump, [&](const Jump& j) { x.PressKeysym(j.key); }, out);
}

// Where each of Rounds approaches to the hold before stage 7 stops: the
// frame that stood still for half a second once the picture was seen on
// its way there, less the hold's frame. Each next approach goes on from the
// hold and back 10 s while playing, as a viewer would; keys at once while
// paused would time the jump's first picture, not the hold.
void MeasureHolds(X11Session& x, const Rect& video, JumpLandings& out) {
  const Rect strip{video.x, video.y, video.width, video.height / 15};
  const auto approaching = [](int64_t t) { return t >= HoldBeforeStage7 - 12000 && t < HoldBeforeStage7 - 2000; };
  for (const char* key : {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"})  // to 6 s before it
    x.PressKeysym(key);
  for (int i = 0; i < Rounds; ++i) {
    std::optional<int64_t> previous, held;
    bool onItsWay = false;
    WaitFor([&] {
      const auto now = ReadTimecode(x.Grab(strip), video);
      onItsWay = onItsWay || (now && approaching(*now));
      if (onItsWay && now && previous && *now == *previous && *now >= HoldBeforeStage7 - 2000) held = now;
      previous = now;
      return held.has_value();
    }, 30s, 500ms);
    if (!held) {
      std::fprintf(stderr, "  %s: no hold in 30 s, last seen %lld\n", out.player.c_str(),
                   static_cast<long long>(previous.value_or(-1)));
      return;
    }
    out.holdFramesPast.push_back(static_cast<double>(*held - FrameAt(HoldBeforeStage7)) / FrameMs);
    x.PressKeysym("space");
    std::this_thread::sleep_for(300ms);
    x.PressKeysym("Left");
  }
}

JumpLandings Named(const std::string& copy, const std::string& player) {
  JumpLandings named;
  named.copy = copy;
  named.player = player;
  return named;
}

// libVLC's time just before the keyframe at or before target, as
// tessovar's run-up asks for it, read from a TS or PS copy; nothing for
// other containers.
std::optional<int64_t> AskedBeforeKeyframe(const std::string& copy, int64_t target) {
  const auto readAt = [&](int64_t at) {
    std::ifstream in(copy, std::ios::binary);
    in.seekg(at);
    std::string block(32768, '\0');
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    block.resize(static_cast<std::size_t>(in.gcount()));
    return block;
  };
  const std::string head = readAt(0) + readAt(32768) + readAt(65536);
  const CopyClock clock = ReadCopyClock(head);
  std::optional<int64_t> origin;
  PicturesInBlock picturesIn;
  if (const auto ts = ReadTsVideoOrigin(head); ts && clock.kind == ContainerKind::TransportStream) {
    origin = ts->ticks;
    picturesIn = [stride = ts->stride](const std::string& block) { return TsPicturesIn(block, stride); };
  } else if (const auto frame = PsFrameTicks(head); frame && clock.kind == ContainerKind::ProgramStream) {
    origin = EarliestVideoTicks(head);
    picturesIn = [ticks = *frame](const std::string& block) { return PsPicturesIn(block, ticks); };
  }
  if (!origin) return std::nullopt;
  const auto keyframe = KeyframeAtOrBefore(readAt, static_cast<int64_t>(std::filesystem::file_size(copy)),
                                           picturesIn, *origin, target, 5000);
  if (!keyframe) return std::nullopt;
  return std::max<int64_t>(*keyframe - 150, 0);
}

std::string Extension(const std::string& copy) { return std::filesystem::path(copy).extension().string().substr(1); }

JumpLandings Tessovar(const std::string& copy) {
  JumpLandings out = Named(Extension(copy), "tessovar");
  Xvfb server;
  X11Session x;
  Program program({copy});
  Window form = 0;
  if (!WaitFor([&] { return (form = x.FindViewable("Tessovar", 800, 800)) != 0; }, 15s)) return out;
  // The panel fills the screen until libVLC has a picture to measure, and
  // takes the copy's size at the next tick.
  const auto video = PictureOf(x, [&] {
    for (Window child : x.Children(form))
      if (x.Viewable(child)) return child;
    return Window{0};
  });
  if (!video) return std::fprintf(stderr, "  tessovar: no picture\n"), out;
  PressJumps(x, form, *video, out);
  return out;
}

// A bare libVLC embedder's set_time for each jump: to its target, or where
// asked gives the time asked for in its place.
JumpLandings BareEmbedder(const std::string& copy, const std::string& player = "bare libVLC",
                          const std::vector<int64_t>& asked = {}) {
  JumpLandings out = Named(Extension(copy), player);
  Xvfb server;
  X11Session x;
  std::vector<std::string> args{copy, "--jumps"};
  for (const int64_t ms : asked) args.push_back("--ask=" + std::to_string(ms));
  Program program(args, {}, BARE_PLAYER);
  Window window = 0;
  const auto video = PictureOf(x, [&] { return window = x.FindViewable("bare_player", 1, 800); });
  if (!video) return std::fprintf(stderr, "  bare libVLC: no picture\n"), out;
  PressJumps(x, window, *video, out);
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
  JumpLandings out = Named(Extension(copy), "mpv --hr-seek=yes");
  const std::string socketPath = "/tmp/tessovar-bench-mpv-" + std::to_string(getpid());
  Xvfb server;
  X11Session x;
  // At the copy's own size in the middle of the 800x600 screen, as the others.
  Program program({"--really-quiet", "--geometry=320x240+240+180", "--no-osc", "--no-audio", "--hr-seek=yes",
                   "--input-ipc-server=" + socketPath, copy},
                  {}, "/usr/bin/mpv");
  const Rect video{240, 180, 320, 240};
  if (!WaitFor([&] { return ReadTimecode(x.Grab(), video).has_value(); }, 15s)) {
    std::fprintf(stderr, "  mpv: no picture\n");
    return out;
  }
  std::this_thread::sleep_for(1000ms);
  for (int i = 0; i < Rounds; ++i)
    for (const Jump& jump : Jumps)
      MeasureJump(x, video, jump, [&](const Jump& j) {
        char line[96];
        std::snprintf(line, sizeof line, "{\"command\":[\"seek\",\"%.3f\",\"absolute\"]}\n", j.target / 1000.0);
        SendToMpv(socketPath, line);
      }, out);
  std::filesystem::remove(socketPath);
  return out;
}

}  // namespace

JumpLandings MeasureJumpsThrough(const Runner& runner, const std::string& copy, const std::string& path) {
  JumpLandings out = Named(Extension(copy), "tessovar");
  {
    Xvfb server;
    X11Session x;
    std::vector<std::string> args(runner.command.begin() + 1, runner.command.end());
    args.push_back(path);
    Program program(args, runner.environment, runner.command.front());
    const Rect video{240, 180, 320, 240};
    Window form = 0;
    if (!WaitFor([&] { return (form = x.FindViewable("Tessovar", 800, 800)) != 0; }, 60s) ||
        !WaitFor([&] { return ReadTimecode(x.Grab(), video).has_value(); }, 30s)) {
      std::fprintf(stderr, "  tessovar: no picture\n");
    } else {
      PressJumps(x, form, video, out);
      MeasureHolds(x, video, out);
    }
  }
  CleanUp(runner);
  return out;
}

std::vector<JumpLandings> MeasureContainerJumps(const std::vector<std::string>& copies) {
  std::vector<JumpLandings> all;
  for (const std::string& copy : copies) {
    std::fprintf(stderr, "measuring jumps in %s...\n", copy.c_str());
    all.push_back(Tessovar(copy));
    all.push_back(BareEmbedder(copy));
    std::vector<int64_t> fromKeyframes;
    for (const Jump& jump : Jumps) {
      if (const auto asked = AskedBeforeKeyframe(copy, jump.target)) fromKeyframes.push_back(*asked);
    }
    if (fromKeyframes.size() == std::size(Jumps)) all.push_back(BareEmbedder(copy, "bare, keyframe before", fromKeyframes));
    all.push_back(Mpv(copy));
  }
  return all;
}
