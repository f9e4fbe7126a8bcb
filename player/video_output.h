#pragma once

#include <string>

// Which video output libVLC starts with. libVLC draws through OpenGL; where
// OpenGL is a software renderer (llvmpipe: virtual machines, remote
// desktops, no GPU driver) its threads cost far more than decoding, and
// libVLC's own X11 output (XVideo where the server has it) is much cheaper.
// libvlc_media_player_set_xwindow resets the player's choice of output, so
// --vout cannot pick it; turning libVLC's OpenGL providers off does.

enum class VideoOutputOption { Auto, OpenGl, NoOpenGl };  // --video-output=...

// What the shell found out about the display's OpenGL before libVLC starts.
enum class OpenGlRenderer { Accelerated, Software, Unknown };

struct VideoOutputChoice {
  bool openGlOff;
  std::string reason;  // for --verbose
};

VideoOutputChoice ChooseVideoOutput(VideoOutputOption option, OpenGlRenderer renderer);

// Whether an OpenGL renderer string names a software rasterizer.
bool NamesSoftwareRenderer(const std::string& renderer);

