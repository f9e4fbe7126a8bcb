#include "run_up.h"

#include <vlc/vlc.h>

#include <algorithm>

#include "hold_point_watcher.h"
#include "picture_clock.h"
#include "playback_state.h"
#include "shell.h"

namespace {

constexpr int PollMs = 20;          // while libVLC has shown nothing of the run-up yet
constexpr int LongestWaitMs = 200;  // between looks while the picture plays up to the target
// Past this the cover goes whatever plays underneath: a copy that never
// gets there is not kept out of sight.
constexpr int64_t RunUpBoundMs = 4000;
constexpr int64_t RetryMarginMs = 500;  // added to a miss: the next keyframe before is further back
constexpr int MostRetries = 2;

void PlainJump(int64_t target) {
  libvlc_media_player_set_time(Playback.VlcPlayer, target);
  PictureSeeked(target);
}

// libVLC is asked in its own time, which runs the container's lead ahead
// of the picture: the picture sets off RunUpMs before the target.
void SeekForRunUp() {
  const int64_t start = std::max<int64_t>(Playback.RunUpTarget - Playback.RunUpMs + PictureLeadMs(), 0);
  Playback.RunUpSinceUs = libvlc_clock();
  Playback.RunUpLanded = 0;
  libvlc_media_player_set_time(Playback.VlcPlayer, start);
  PictureSeeked(start);
  PictureCovered(Playback.RunUpTarget);
  ShellStartHoldTimer(PollMs);
}

void Uncover() {
  Playback.RunningUp = 0;
  PictureCovered(-1);
  ShellCoverPicture(false);
  libvlc_audio_set_mute(Playback.VlcPlayer, 0);
  // Ordinary playback from here on: no crossing from before the jump.
  Playback.LastTime = PictureTime();
  Playback.LastSeeks = PictureSeeks();
  ArmHoldPoint(Playback.LastTime);
}

}  // namespace

void PlanRunUps(int64_t ms) { Playback.RunUpMs = ms; }

bool RunningUp() { return Playback.RunningUp == 1; }

void JumpTo(int64_t target) {
  const bool runUp = Playback.RunUpMs > 0 && target > 0 && PictureMoving();
  if (!runUp) {
    if (RunningUp()) Uncover();
    return PlainJump(target);
  }
  if (!RunningUp()) {
    ShellCoverPicture(true);
    libvlc_audio_set_mute(Playback.VlcPlayer, 1);
  }
  Playback.RunningUp = 1;
  Playback.RunUpTarget = target;
  Playback.RunUpRetries = 0;
  SeekForRunUp();
}

void RunUpDue() {
  if (!RunningUp()) return;
  const int64_t target = Playback.RunUpTarget;
  const int64_t elapsedMs = (libvlc_clock() - Playback.RunUpSinceUs) / 1000;
  if (elapsedMs >= RunUpBoundMs) return Uncover();
  const int64_t under = PictureUnderCover();  // takes up what libVLC reports
  if (!PictureLanded()) return ShellStartHoldTimer(PollMs);
  if (!Playback.RunUpLanded) {
    Playback.RunUpLanded = 1;
    if (under > target) {  // past the target: start earlier, this time and from now on
      Playback.RunUpMs += under - target + RetryMarginMs;
      if (Playback.RunUpRetries++ < MostRetries) return SeekForRunUp();
    }
  }
  if (under >= target) return Uncover();
  ShellStartHoldTimer(static_cast<int>(std::clamp<int64_t>(PictureDelay(under, target), 1, LongestWaitMs)));
}

void EndRunUpAtTarget() {
  if (!RunningUp()) return;
  PlainJump(Playback.RunUpTarget);
  Uncover();
}
