#include "message_box.h"

#include <cstdio>

#include "playback_state.h"
#include "shell.h"

void SayInABox(const std::string& text) {
  if (Playback.VlcVerbose) std::fprintf(stderr, "tessovar: %s\n", text.c_str());
  ShellMessageBox(text.c_str(), ProgrammeTitle);
}
