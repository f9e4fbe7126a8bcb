#include "run_up.h"

#include <vlc/vlc.h>

#include <algorithm>

#include "hold_point_watcher.h"
#include "on_screen_feedback.h"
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
// A seek by estimate is aimed this far before the keyframe at or before its
// target, and counts as landed before that keyframe where libVLC first
// reports at least KeyframeGuardMs before it: the data of a keyframe's group
// also carries pictures shown before it.
constexpr int64_t AimBeforeKeyframeMs = 400;
constexpr int64_t KeyframeGuardMs = 200;
// A seek found in the copy reads from this far before the keyframe's time:
// the pictures stored before a keyframe are shown before it.
constexpr int64_t ReadBeforeKeyframeMs = 300;
// A seek by estimate that lands further than this before where it was
// aimed is asked for again, corrected.
constexpr int64_t FarBeforeMs = 2000;

void PlainJump(int64_t target) {
  libvlc_media_player_set_time(Playback.VlcPlayer, target);
  PictureSeeked(target);
}

// The keyframe at or before t, in the picture's time, as far as the copy
// tells; where it does not, a run-up's length before t.
int64_t KeyframeAtOrBefore(int64_t t) {
  const int64_t first = Playback.KeyframeFirstMs, every = Playback.KeyframeEveryUs;
  if (every <= 0) return t - Playback.RunUpMs;
  if (!Playback.KeyframesRegular || t < first) return t - every / 1000;
  return first + (t - first) * 1000 / every * every / 1000;
}

// Where a seek by estimate would land, were the estimate right: in libVLC's
// own time, which through its own PS demuxer, just after a seek, is that of
// the time stamps it reads, the next keyframe's data lying ahead.
int64_t EstimateAim() { return KeyframeAtOrBefore(Playback.RunUpTarget) - AimBeforeKeyframeMs; }

// Where a jump's first seek by estimate is found in the copy; -1: not.
int64_t SeekPointFromCopy() {
  if (!Playback.RunUpSeekPoint || Playback.RunUpRetries > 0) return -1;
  return Playback.RunUpSeekPoint(KeyframeAtOrBefore(Playback.RunUpTarget) - ReadBeforeKeyframeMs);
}

// libVLC is asked in its own time: by estimate, where the copy says, or
// aimed and moved by this jump's misses; elsewhere the container's lead
// ahead of the picture.
void SeekForRunUp() {
  const int64_t target = Playback.RunUpTarget;
  const int64_t fromCopy = Playback.RunUpByEstimate ? SeekPointFromCopy() : -1;
  Playback.RunUpFromCopy = fromCopy >= 0;
  const int64_t asked = fromCopy >= 0                ? fromCopy
                        : Playback.RunUpByEstimate ? EstimateAim() - Playback.RunUpShiftMs
                                                   : target - Playback.RunUpMs + PictureLeadMs();
  const int64_t start = std::max<int64_t>(asked, 0);
  Playback.RunUpLanded = 0;
  libvlc_media_player_set_time(Playback.VlcPlayer, start);
  PictureSeeked(start);
  PictureCovered(target);
  ShellStartHoldTimer(PollMs);
}

// Whether a seek by estimate that first reported libVLC's time `landed`
// missed: after the keyframe before the target, or far before the aim. A
// miss moves this jump's next seek back by how far it landed from the aim:
// the estimate's error changes little between nearby seeks.
bool EstimateMissed(int64_t landed) {
  const int64_t aim = EstimateAim();
  const bool missed = landed > aim + AimBeforeKeyframeMs - KeyframeGuardMs || landed < aim - FarBeforeMs;
  if (missed) Playback.RunUpShiftMs += landed - aim;
  return missed;
}

// Whether a run-up whose picture first came at `landed` came past the
// target; if so the copy's run-ups grow by the miss, the keyframe before
// lying further back.
bool LandedPast(int64_t landed) {
  const bool past = landed > Playback.RunUpTarget;
  if (past) Playback.RunUpMs += landed - Playback.RunUpTarget + RetryMarginMs;
  return past;
}

// Where the run-up first landed (the picture's time under the cover): if it
// missed, it starts again, twice at the most. Whether it did.
bool StartedAgainAfterLanding(int64_t under) {
  if (Playback.RunUpFromCopy) return false;  // read from where the copy said
  const bool missed = Playback.RunUpByEstimate ? EstimateMissed(under + PictureLeadMs()) : LandedPast(under);
  if (!missed || Playback.RunUpRetries >= MostRetries) return false;
  ++Playback.RunUpRetries;
  SeekForRunUp();
  return true;
}

void Uncover() {
  Playback.RunningUp = 0;
  PictureCovered(-1);
  ShellCoverPicture(false);
  libvlc_audio_set_mute(Playback.VlcPlayer, 0);
  ShowTextKeptUnderCover();
  // Ordinary playback from here on: no crossing from before the jump.
  Playback.LastTime = PictureTime();
  Playback.LastSeeks = PictureSeeks();
  if (Playback.RunUpPauses) {
    Playback.RunUpPauses = 0;
    DisarmHoldPoint();
    libvlc_media_player_set_pause(Playback.VlcPlayer, 1);
    PictureAskedToMove(false);
  } else {
    ArmHoldPoint(Playback.LastTime);
  }
}

}  // namespace

void PlanRunUps(int64_t ms, bool byEstimate, KeyframeGrid keyframes, int64_t (*seekPoint)(int64_t ms)) {
  Playback.RunUpMs = ms;
  Playback.RunUpByEstimate = byEstimate;
  Playback.KeyframeFirstMs = keyframes.firstMs;
  Playback.KeyframeEveryUs = keyframes.everyUs;
  Playback.KeyframesRegular = keyframes.regular;
  Playback.RunUpSeekPoint = seekPoint;
}

bool RunningUp() { return Playback.RunningUp == 1; }

void PauseRunUpOnTarget(bool pause) { Playback.RunUpPauses = RunningUp() && pause; }

bool RunUpPausesOnTarget() { return Playback.RunUpPauses == 1; }

void JumpTo(int64_t target) {
  Playback.CoveredTextMs = 0;  // a text kept under a cover spoke of the jump this one replaces
  const bool paused = !PictureMeantToMove();  // Space just before may not have been taken up yet
  const bool runUp = Playback.RunUpMs > 0 && target > 0 && (!paused || Playback.Playing == 1);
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
  // A jump while paused plays its run-up out of sight too, and pauses on
  // its target: paused, libVLC would show nothing of where it went.
  if (paused) {
    Playback.RunUpPauses = 1;
    libvlc_media_player_set_pause(Playback.VlcPlayer, 0);
    PictureAskedToMove(true);
  }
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
