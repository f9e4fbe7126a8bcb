#include "video_output.h"

#include <algorithm>
#include <cctype>

VideoOutputChoice ChooseVideoOutput(VideoOutputOption option, OpenGlRenderer renderer) {
  switch (option) {
    case VideoOutputOption::OpenGl: return {false, "OpenGL, as asked (--video-output=opengl)"};
    case VideoOutputOption::NoOpenGl:
      return {true, "OpenGL off, as asked (--video-output=no-opengl)"};
    case VideoOutputOption::Auto: break;
  }
  switch (renderer) {
    case OpenGlRenderer::Software: return {true, "OpenGL off: it runs in software here"};
    case OpenGlRenderer::Accelerated: return {false, "OpenGL: it is accelerated here"};
    case OpenGlRenderer::Unknown: break;
  }
  return {false, "libVLC's default: whether OpenGL is accelerated here is unknown"};
}

bool NamesSoftwareRenderer(const std::string& renderer) {
  std::string lower = renderer;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}
