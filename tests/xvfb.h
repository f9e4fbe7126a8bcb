#pragma once

#include <string>
#include <sys/types.h>

// A private Xvfb server for one test program; sets DISPLAY while it runs.
class Xvfb {
 public:
  explicit Xvfb(const std::string& screen = "800x600x24");
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Path of a generated test video, from the folder the build renders them into.
std::string TestMedia(const std::string& name);
