#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

// A private Xvfb server for one test program; sets DISPLAY while it runs.
// Two other servers for what Xvfb cannot do. Xephyr runs nested in the
// display DISPLAY names, resizable: its screen changes size with xrandr -s.
// Xorg with the dummy driver (its configuration file given) has RandR
// outputs that xrandr turns on and off, as screens plugged in and out.
class Xvfb {
 public:
  explicit Xvfb(const std::string& screen = "800x600x24");
  enum Kind { Xephyr, DummyXorg };
  Xvfb(Kind kind, const std::string& screenOrConfig);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& Display() const { return display_; }

 private:
  void Start(const std::vector<std::string>& args);

  pid_t pid_ = -1;
  std::string display_;
  std::string outer_;  // the display a nested server runs in, given back after
};

// Path of a generated test video, from the folder the build renders them into.
std::string TestMedia(const std::string& name);
