#include "libvlc_arguments.h"

std::vector<const char*> LibVlcArguments(bool verbose, bool openGlOff, bool shellKeepsScreenOn) {
  std::vector<const char*> arguments;
  if (!verbose) arguments.push_back("--quiet");  // libVLC keeps its log to itself
  if (shellKeepsScreenOn) arguments.push_back("--no-disable-screensaver");
  if (openGlOff) {
    // Two plugins' options: the desktop and the embedded OpenGL providers.
    arguments.push_back("--gl=none");
    arguments.push_back("--gles2=none");
    // The X11 output scales in software: fast bilinear costs a quarter less
    // than libVLC's bicubic on a 1080p copy shown at 720p (measured).
    arguments.push_back("--swscale-mode=0");
  }
  return arguments;
}
