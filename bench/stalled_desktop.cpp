#include "stalled_desktop.h"

#include <thread>

#include "session_bus.h"
#include "tessovar_session.h"

using namespace std::chrono_literals;

namespace {

constexpr int64_t HoldBeforeStage7 = 2828036, Stage3 = 800551;
constexpr int Presses = 10, Approaches = 5;

// The bus and the service, then tessovar on them.
struct OnABus {
  OnABus(const std::string& video, const std::string& saver, bool answers)
      : service(answers ? std::vector<std::string>{} : std::vector<std::string>{"--never-answer"},
                {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()}, saver),
        ready(WaitFor([&] { return service.Log().find("ready") != std::string::npos; }, 5s)),
        tessovar(video, {}, {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()}) {}
  SessionBus bus;
  Program service;
  bool ready;
  Session tessovar;
};

}  // namespace

std::vector<double> MeasureKeyAfterGoingOn(const std::string& video, const std::string& saver, bool answers) {
  OnABus desktop(video, saver, answers);
  Session& s = desktop.tessovar;
  std::vector<double> ms;
  if (!desktop.ready || !s.Ready()) return ms;
  for (int i = 0; i < Presses; ++i) {
    s.Press("3");  // from the same place each time, far from any hold point
    if (!s.WaitBetween(Stage3, Stage3 + 2000, 5s)) continue;
    s.Press("space");
    std::this_thread::sleep_for(500ms);
    const std::optional<int64_t> before = s.Time();
    if (!before) continue;
    s.Press("space");
    const auto pressed = std::chrono::steady_clock::now();
    s.Press("Right");
    if (s.WaitBetween(*before + 10000, *before + 13000, 8s)) ms.push_back(MsSince(pressed));
    std::this_thread::sleep_for(500ms);
  }
  return ms;
}

std::vector<double> MeasureHoldAfterStall(const std::string& video, const std::string& saver) {
  OnABus desktop(video, saver, false);
  Session& s = desktop.tessovar;
  std::vector<double> overshoot;
  if (!desktop.ready || !s.Ready()) return overshoot;
  for (int i = 0; i < Approaches; ++i) {
    // About 6 s before the hold, then paused and going on 1.4 s before it.
    s.Keys({"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"});
    if (i > 0) s.Press("space");  // held at the last approach's hold: going on
    if (!s.WaitBetween(HoldBeforeStage7 - 1400, HoldBeforeStage7 - 1000, 15s)) continue;
    s.Press("space");
    std::this_thread::sleep_for(300ms);
    s.Press("space");
    if (const std::optional<int64_t> held = s.Held(8s)) {
      overshoot.push_back(static_cast<double>(*held - HoldBeforeStage7));
    }
  }
  return overshoot;
}
