#include "run_up_silence.h"

#include <vlc/vlc.h>

#include "playback_state.h"

void SilenceRunUp() {
  if (Playback.RunUpSilenced) return;
  const int track = libvlc_audio_get_track(Playback.VlcPlayer);
  if (track < 0) return;
  Playback.SilencedTrack = track;
  Playback.RunUpSilenced = 1;
  libvlc_audio_set_track(Playback.VlcPlayer, -1);
}

void GiveBackRunUpSound() {
  if (!Playback.RunUpSilenced) return;
  Playback.RunUpSilenced = 0;
  const int volume = libvlc_audio_get_volume(Playback.VlcPlayer);
  libvlc_audio_set_track(Playback.VlcPlayer, Playback.SilencedTrack);
  if (volume >= 0) libvlc_audio_set_volume(Playback.VlcPlayer, volume);
}

void ChooseAudioTrack(int32_t id) {
  if (Playback.RunUpSilenced) {
    Playback.SilencedTrack = id;
  } else {
    libvlc_audio_set_track(Playback.VlcPlayer, id);
  }
}
