#include "run_up.h"

#include <vlc/vlc.h>

#include <algorithm>

#include "hold_point_watcher.h"
#include "on_screen_feedback.h"
#include "picture_clock.h"
#include "playback_state.h"
#include "run_up_silence.h"
#include "shell.h"
#include "viewer_account.h"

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
// A run-up from a keyframe read in the copy asks libVLC for a moment this
// far before it: the first keyframe at or after that is the one.
constexpr int64_t AskBeforeKeyframeMs = 150;

// Whether a jump to target starts before it: in a copy whose jumps land
// past their target, and not at the start, where the first keyframe is.
// Any other jump under the cover goes straight to its target.
bool JumpRunsUp(int64_t target) { return Playback.RunUpMs > 0 && target > 0; }

// Whether the program's last seek has not landed yet.
bool LastSeekOnItsWay() { return PictureLastSeek() >= 0 && !PictureLanded(); }

// Whether libVLC may still show a picture from an earlier jump: one runs
// up under the cover, or the last seek has not landed in a libVLC that
// does a seek asked for meanwhile only once it is done with that one, whose
// picture it shows first (under wine, keys 5, 4 and Up pressed within half
// a second showed stage 5 half a second after Up). Debian's libVLC shows a
// seek's picture within milliseconds but reports its landing only a step
// (250 to 500 ms) later: covered until then, an MP4 jump there would show
// its first picture that much late.
bool EarlierJumpOnItsWay() {
  return Playback.Playing == 1 && (RunningUp() || (PictureSeeksInTurn() && LastSeekOnItsWay()));
}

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

// Where a run-up starts, in the picture's time, from the keyframe at or
// before the target as the copy tells it; -1 where it does not, and for a
// jump started again after a miss, which goes from further back.
int64_t KeyframeRunUpStart(int64_t target) {
  if (!Playback.RunUpKeyframeBefore || Playback.RunUpRetries > 0) return -1;
  const int64_t keyframe = Playback.RunUpKeyframeBefore(target);
  return keyframe < 0 || keyframe > target ? -1 : std::max<int64_t>(keyframe - AskBeforeKeyframeMs, 0);
}

// libVLC is asked in its own time: by estimate, where the copy says, or
// aimed and moved by this jump's misses; from just before the keyframe at
// or before the target, at that keyframe's picture time (libVLC's TS
// demuxer seeks to where its clock reference says, and a picture's data is
// stored ahead of its showing by the multiplexer's delay, which is the
// lead: 800750 for stage 3's keyframe at 800000 landed on the next one);
// else the copy's fixed run-up before the target, plus the lead.
void SeekForRunUp() {
  const int64_t target = Playback.RunUpTarget;
  const int64_t fromCopy = Playback.RunUpByEstimate ? SeekPointFromCopy() : -1;
  Playback.RunUpFromCopy = fromCopy >= 0;
  const int64_t keyframeStart = JumpRunsUp(target) && !Playback.RunUpByEstimate ? KeyframeRunUpStart(target) : -1;
  const int64_t asked = !JumpRunsUp(target)          ? target
                        : fromCopy >= 0              ? fromCopy
                        : Playback.RunUpByEstimate ? EstimateAim() - Playback.RunUpShiftMs
                        : keyframeStart >= 0       ? keyframeStart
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
  // Read from where the copy said, or straight to the target.
  if (Playback.RunUpFromCopy || !JumpRunsUp(Playback.RunUpTarget)) return false;
  const bool missed = Playback.RunUpByEstimate ? EstimateMissed(under + PictureLeadMs()) : LandedPast(under);
  if (!missed || Playback.RunUpRetries >= MostRetries) return false;
  ++Playback.RunUpRetries;
  SeekForRunUp();
  return true;
}

void Uncover() {
  Playback.RunningUp = 0;
  Playback.RunUpSeekWaits = 0;
  PictureCovered(-1);
  ShellCoverPicture(false);
  GiveBackRunUpSound();
  ShowTextKeptUnderCover();
  // Ordinary playback from here on: no crossing from before the jump.
  Playback.LastTime = PictureTime();
  Playback.LastSeeks = PictureSeeks();
  if (Playback.RunUpPauses) {
    Playback.RunUpPauses = 0;
    DisarmHoldPoint();
    libvlc_media_player_set_pause(Playback.VlcPlayer, 1);
  } else {
    ArmHoldPoint(Playback.LastTime);
  }
}

// Covers the picture for a jump to target, from now on.
void Cover(int64_t target) {
  if (!RunningUp()) ShellCoverPicture(true);
  Playback.RunningUp = 1;
  Playback.RunUpTarget = target;
  Playback.RunUpRetries = 0;
  Playback.RunUpShiftMs = 0;
  Playback.RunUpSinceUs = libvlc_clock();
  Playback.RunUpStraight = 0;
}

// The run-up's time bound: the picture goes to the target at once,
// uncovered, and the sound comes back. One that is to pause there goes to
// the target under the cover first, for as long again: libVLC shows no
// picture of a seek it is paused right after, and libVLC for Windows does
// a burst of seeks one after another, each once it has filled up after the
// last (under wine, keys 2 and 3 pressed 12 ms apart while paused, after
// Left, held on Left's picture at the bound).
void EndRunUpAtTarget() {
  if (!RunningUp()) return;
  Playback.RunUpSeekWaits = 0;
  if (Playback.RunUpPauses && !Playback.RunUpStraight) {
    Playback.RunUpStraight = 1;
    Playback.RunUpLanded = 1;  // straight to the target: a landing is not judged
    Playback.RunUpSinceUs = libvlc_clock();
    PlainJump(Playback.RunUpTarget);
    return ShellStartHoldTimer(PollMs);
  }
  if (!Playback.RunUpStraight) PlainJump(Playback.RunUpTarget);
  Uncover();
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

void PlanKeyframeRunUps(int64_t (*keyframeBefore)(int64_t ms)) { Playback.RunUpKeyframeBefore = keyframeBefore; }

bool RunningUp() { return Playback.RunningUp == 1; }

void PauseRunUpOnTarget(bool pause) { Playback.RunUpPauses = RunningUp() && pause; }

bool RunUpPausesOnTarget() { return Playback.RunUpPauses == 1; }

void JumpTo(int64_t target) {
  Playback.CoveredTextMs = 0;  // a text kept under a cover spoke of the jump this one replaces
  // A key held down: the seek to its target is on its way already.
  if (RunningUp() && target == Playback.RunUpTarget && !Playback.RunUpSeekWaits && LastSeekOnItsWay()) return;
  Playback.JumpFromMs = PictureTimeSoFar();
  Playback.JumpTargetMs = target;
  // Paused is what the viewer asked for: libVLC may not have taken a Space
  // pressed just before up yet.
  const bool paused = !ViewerAskedToMove();
  const bool covered = paused ? Playback.Playing == 1 : JumpRunsUp(target) || EarlierJumpOnItsWay();
  const bool wasRunningUp = RunningUp();  // libVLC plays under a cover
  if (!covered) {
    PlainJump(target);  // seek first, so the uncovered panel shows no more of the run-up
    if (wasRunningUp) Uncover();
    return;
  }
  Cover(target);
  if (JumpRunsUp(target)) {
    SilenceRunUp();
  } else {
    GiveBackRunUpSound();  // the run-up this one replaces was silent; this one plays its own target
  }
  // One seek at a time: one asked for before the last has landed waits
  // for it, and the burst's last target is the only one sent after it.
  // Queued in libVLC each would be done in turn, and a report from before
  // them could pass for the landing of a target near where it had been
  // (under wine: stage 3, Left, 2 and 3 again, paused, held on Left's).
  if (LastSeekOnItsWay()) {
    Playback.RunUpSeekWaits = 1;
    PictureCovered(target);
    ShellStartHoldTimer(PollMs);
  } else {
    SeekForRunUp();
  }
  // A jump while paused plays out of sight too, and pauses on its target:
  // paused, libVLC would show nothing of where it went (under wine in
  // every container, in TS and PS on Linux).
  if (paused) {
    Playback.RunUpPauses = 1;
    if (!wasRunningUp) libvlc_media_player_set_pause(Playback.VlcPlayer, 0);
  }
}

bool PauseOnceJumpLands() {
  const int64_t target = PictureLastSeek();
  if (Playback.Playing != 1 || RunningUp() || target < 0 || PictureLanded()) return false;
  Cover(target);
  Playback.RunUpLanded = 0;
  Playback.RunUpPauses = 1;
  PictureCovered(target);
  ShellStartHoldTimer(PollMs);
  return true;
}

void RunUpDue() {
  if (!RunningUp()) return;
  const int64_t target = Playback.RunUpTarget;
  const int64_t elapsedMs = (libvlc_clock() - Playback.RunUpSinceUs) / 1000;
  if (elapsedMs >= RunUpBoundMs) return EndRunUpAtTarget();  // its own pictures are never shown
  const int64_t under = PictureUnderCover();  // takes up what libVLC reports
  if (!PictureLanded()) return ShellStartHoldTimer(PollMs);
  if (Playback.RunUpSeekWaits) {  // the seek before has landed: now this one
    Playback.RunUpSeekWaits = 0;
    return SeekForRunUp();
  }
  if (!Playback.RunUpLanded) {
    Playback.RunUpLanded = 1;
    if (StartedAgainAfterLanding(under)) return;
    // Landed before the target: the track's sound takes longer to come
    // back than the picture takes to get there (run_up_silence.h).
    GiveBackRunUpSound();
  }
  if (under >= target) return Uncover();
  ShellStartHoldTimer(static_cast<int>(std::clamp<int64_t>(PictureDelay(under, target), 1, LongestWaitMs)));
}

