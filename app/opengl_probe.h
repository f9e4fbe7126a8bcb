#pragma once

#include <string>
#include <sys/types.h>

#include "video_output.h"

// Asks the X display whether its OpenGL is accelerated, before libVLC
// starts: the Mesa renderer query's "accelerated" flag where the server
// offers GLX_MESA_query_renderer, else the renderer string of a throwaway
// context. Loading the OpenGL driver to ask takes a few hundred ms with
// llvmpipe, so it is asked in a child process while Qt starts, and none of
// the driver's memory or threads stays in the program.
class OpenGlProbe {
 public:
  OpenGlProbe();  // starts asking; call before any thread is started
  ~OpenGlProbe();
  OpenGlProbe(const OpenGlProbe&) = delete;
  OpenGlProbe& operator=(const OpenGlProbe&) = delete;

  // Waits for the answer. detail says what was found, for --verbose.
  OpenGlRenderer Answer(std::string& detail);

 private:
  pid_t child_ = -1;
  int answer_ = -1;  // the pipe's end the child's answer comes through
};
