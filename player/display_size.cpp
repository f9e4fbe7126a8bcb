#include "display_size.h"

#include <vlc/vlc.h>

#include <limits>

uint32_t DisplayWidth(uint32_t storedWidth, unsigned sarNum, unsigned sarDen) {
  if (sarNum == 0 || sarDen == 0) return storedWidth;
  const uint64_t scaled = (uint64_t{storedWidth} * sarNum * 2 + sarDen) / (uint64_t{sarDen} * 2);
  return scaled > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(scaled);
}

void ReadSampleAspect(libvlc_media_player_t* player, uint32_t width, uint32_t height,
                      unsigned& sarNum, unsigned& sarDen) {
  sarNum = sarDen = 0;
  // The player's own reference to its media: start-up released the one it made.
  libvlc_media_t* media = libvlc_media_player_get_media(player);
  if (!media) return;
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(media, &tracks);
  for (unsigned i = 0; i < count; ++i) {
    const libvlc_media_track_t* track = tracks[i];
    if (track->i_type != libvlc_track_video || !track->video) continue;
    if (track->video->i_width != width || track->video->i_height != height) continue;
    sarNum = track->video->i_sar_num;
    sarDen = track->video->i_sar_den;
    break;
  }
  if (tracks) libvlc_media_tracks_release(tracks, count);
  libvlc_media_release(media);
}
