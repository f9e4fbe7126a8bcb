#include "mpris_position.h"

#include <cstdio>
#include <thread>

#include "interaction.h"
#include "session_bus.h"
#include "x11_session.h"
#include "xvfb.h"

using namespace std::chrono_literals;

namespace {

constexpr int Readings = 20;

// Position in ms through gdbus, or -1.
double PositionMs(const std::string& bus) {
  const std::string command =
      "DBUS_SESSION_BUS_ADDRESS='" + bus +
      "' gdbus call --session --dest org.mpris.MediaPlayer2.tessovar --object-path /org/mpris/MediaPlayer2 "
      "--method org.freedesktop.DBus.Properties.Get org.mpris.MediaPlayer2.Player Position 2>/dev/null";
  long long us = -1;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    if (std::fscanf(p, "(<int64 %lld>,)", &us) != 1) us = -1;
    pclose(p);
  }
  return us < 0 ? -1 : static_cast<double>(us) / 1000.0;
}

}  // namespace

std::vector<double> MeasureMprisPosition(const std::string& video) {
  std::vector<double> differences;
  Xvfb server;
  X11Session x;
  SessionBus bus;
  const Rect screen = x.Geometry(DefaultRootWindow(x.display()));
  Program program({video}, {"DBUS_SESSION_BUS_ADDRESS=" + bus.Address()});
  auto shown = [&] {
    return ReadTimecode(x.Grab({0, 0, screen.width, screen.height / 15}), screen, BenchFrameMs);
  };
  if (!WaitFor([&] { return shown().has_value(); }, 15s)) return differences;
  std::this_thread::sleep_for(1s);
  for (int i = 0; i < Readings; ++i) {
    const auto before = shown();
    const double position = PositionMs(bus.Address());
    const auto after = shown();
    if (before && after && position >= 0) differences.push_back(position - (*before + *after) / 2.0);
    std::this_thread::sleep_for(300ms);
  }
  return differences;
}
