#include "subtitle_cycle.h"

#include <vlc/vlc.h>

#include <vector>

#include "on_screen_feedback.h"
#include "playback_state.h"

std::size_t NextSubtitleIndex(const int* ids, std::size_t count, int current) {
  for (std::size_t i = 0; i < count; ++i) {
    if (ids[i] == current) return (i + 1) % count;
  }
  return 0;
}

void CycleSubtitles() {
  libvlc_media_player_t* player = Playback.VlcPlayer;
  libvlc_track_description_t* list = libvlc_video_get_spu_description(player);
  std::vector<const libvlc_track_description_t*> entries;
  std::vector<int> ids;
  for (const libvlc_track_description_t* d = list; d; d = d->p_next) {
    entries.push_back(d);
    ids.push_back(d->i_id);
  }
  bool hasTrack = false;
  for (int id : ids) hasTrack = hasTrack || id != DisabledTrackId;
  if (hasTrack) {
    const std::size_t next = NextSubtitleIndex(ids.data(), ids.size(), libvlc_video_get_spu(player));
    libvlc_video_set_spu(player, ids[next]);
    const char* name = entries[next]->psz_name;
    ShowOnPicture(ids[next] == DisabledTrackId ? "Subtitles off" : name ? name : "Subtitles");
  }
  if (list) libvlc_track_description_list_release(list);
}
