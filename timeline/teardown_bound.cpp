#include "teardown_bound.h"

#include <vlc/vlc.h>

#include "playback_state.h"
#include "shell.h"

void StartTeardownBound() {
  if (Playback.TeardownDeadline == 0) Playback.TeardownDeadline = libvlc_clock() + int64_t{TeardownBoundMs} * 1000;
}

void CallWithinTeardownBound(void (*call)(void*), void* argument) {
  StartTeardownBound();
  const int64_t leftMs = (Playback.TeardownDeadline - libvlc_clock()) / 1000;
  if (leftMs <= 0 || !ShellCallWaitingForLibVlc(call, argument, static_cast<int>(leftMs))) {
    ShellExitNow(Playback.ExitStatus);
  }
}

void HideAndEndPlayback() {
  StartTeardownBound();
  ShellHideMainForm();
  EndPlayback();
}

void EndPlayback() {
  Playback.Playing = 0;
  ShellGiveBackDesktop();
  if (!Playback.VlcPlayer) return;
  CallWithinTeardownBound([](void* player) { libvlc_media_player_stop(static_cast<libvlc_media_player_t*>(player)); },
                          Playback.VlcPlayer);
}
