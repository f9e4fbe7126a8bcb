#include "screen_change.h"

#include <cstdlib>
#include <thread>

#include "tessovar_session.h"

using namespace std::chrono_literals;

namespace {

constexpr int Changes = 5;

}  // namespace

std::vector<double> MeasureScreenChange(const std::string& video) {
  std::vector<double> ms;
  Xvfb outer("1280x1024x24");
  Xvfb nested(Xvfb::Xephyr, "800x600");
  X11Session x;
  Program program({video});
  Window form = 0;
  if (!WaitFor([&] { return (form = x.FindViewable("Tessovar", 800, 800)) != 0; }, 15s)) return ms;
  std::this_thread::sleep_for(1s);
  for (int i = 0; i < Changes; ++i) {
    const bool larger = i % 2 == 0;
    const Rect wanted = larger ? Rect{0, 0, 1024, 768} : Rect{0, 0, 800, 600};
    const auto changed = std::chrono::steady_clock::now();
    if (std::system(larger ? "xrandr -s 1024x768" : "xrandr -s 800x600") != 0) continue;
    if (WaitFor([&] { return x.Geometry(form) == wanted; }, 5s, 2ms)) ms.push_back(MsSince(changed));
    std::this_thread::sleep_for(1s);
  }
  return ms;
}
