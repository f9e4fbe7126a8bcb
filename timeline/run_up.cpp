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
// Past this, counted from the key, the jump goes straight to its target: a
// copy that never gets there is not kept out of sight.
constexpr int64_t RunUpBoundMs = 4000;
constexpr int64_t RetryMarginMs = 500;  // added to a miss: the next keyframe before is further back
constexpr int MostRetries = 2;
// A seek by estimate that lands further than this before the run-up's start
// is asked for again, corrected.
constexpr int64_t FarBeforeMs = 2000;

void PlainJump(int64_t target) {
  libvlc_media_player_set_time(Playback.VlcPlayer, target);
  PictureSeeked(target);
}

// libVLC is asked in its own time, which runs the container's lead ahead
// of the picture: the picture sets off RunUpMs before the target, less what
// the byte-rate estimate was seen to miss by.
void SeekForRunUp() {
  const int64_t asked = Playback.RunUpTarget - Playback.RunUpMs - Playback.RunUpShiftMs;
  Playback.RunUpAsked = asked;
  Playback.RunUpLanded = 0;
  const int64_t start = std::max<int64_t>(asked + PictureLeadMs(), 0);
  libvlc_media_player_set_time(Playback.VlcPlayer, start);
  PictureSeeked(start);
  PictureCovered(Playback.RunUpTarget);
  ShellStartHoldTimer(PollMs);
}

// Where the run-up first landed: past the target, or, for seeks by
// estimate, so far before it that the run-up would outlast its bound, it
// starts again. Whether it did.
bool StartedAgainAfterLanding(int64_t landed) {
  const int64_t target = Playback.RunUpTarget;
  const bool past = landed > target;
  const bool farBefore = Playback.RunUpByEstimate && landed < target - Playback.RunUpMs - FarBeforeMs;
  if (!past && !farBefore) return false;
  if (Playback.RunUpByEstimate) {
    Playback.RunUpShiftMs += landed - Playback.RunUpAsked;  // this jump only: the estimate's miss here
  } else {
    Playback.RunUpMs += landed - target + RetryMarginMs;  // the keyframe before lies further back
  }
  if (Playback.RunUpRetries >= MostRetries) return false;
  ++Playback.RunUpRetries;
  SeekForRunUp();
  return true;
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

void PlanRunUps(int64_t ms, bool byEstimate) {
  Playback.RunUpMs = ms;
  Playback.RunUpByEstimate = byEstimate;
}

bool RunningUp() { return Playback.RunningUp == 1; }

void JumpTo(int64_t target) {
  const bool runUp = Playback.RunUpMs > 0 && target > 0 && PictureMoving();
  if (!runUp) {
    const bool wasRunningUp = RunningUp();
    PlainJump(target);  // seek first, so the uncovered panel shows no more of the run-up
    if (wasRunningUp) Uncover();
    return;
  }
  if (!RunningUp()) {
    ShellCoverPicture(true);
    libvlc_audio_set_mute(Playback.VlcPlayer, 1);
  }
  Playback.RunningUp = 1;
  Playback.RunUpTarget = target;
  Playback.RunUpRetries = 0;
  Playback.RunUpShiftMs = 0;
  Playback.RunUpSinceUs = libvlc_clock();
  SeekForRunUp();
}

void RunUpDue() {
  if (!RunningUp()) return;
  const int64_t target = Playback.RunUpTarget;
  const int64_t elapsedMs = (libvlc_clock() - Playback.RunUpSinceUs) / 1000;
  if (elapsedMs >= RunUpBoundMs) return EndRunUpAtTarget();  // its own pictures are never shown
  const int64_t under = PictureUnderCover();  // takes up what libVLC reports
  if (!PictureLanded()) return ShellStartHoldTimer(PollMs);
  if (!Playback.RunUpLanded) {
    Playback.RunUpLanded = 1;
    if (StartedAgainAfterLanding(under)) return;
  }
  if (under >= target) return Uncover();
  ShellStartHoldTimer(static_cast<int>(std::clamp<int64_t>(PictureDelay(under, target), 1, LongestWaitMs)));
}

void EndRunUpAtTarget() {
  if (!RunningUp()) return;
  PlainJump(Playback.RunUpTarget);
  Uncover();
}
