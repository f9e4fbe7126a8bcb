#include <vlc/vlc.h>

#include "bind_video_output.h"

void BindVideoOutput(libvlc_media_player_t* player, NativeWindow window) {
  libvlc_media_player_set_xwindow(player, static_cast<uint32_t>(window));
}
