#include "hold_point_watcher.h"

#include <vlc/vlc.h>

#include "picture_clock.h"
#include "playback_state.h"
#include "programme.h"
#include "run_up.h"
#include "speed_note.h"
#include "shell.h"
#include "teardown_bound.h"
#include "unreadable_copy.h"
#include "viewer_account.h"
#include "waiting_note.h"

namespace {

// Far enough ahead that a late tick still arms the hold before it is due.
constexpr int64_t Lookahead = 1000;
// The hold is sent this much before its frame is due: libVLC's video output
// has the next picture ready ahead of time, and in the benchmark a pause
// sent when a frame was due still let the frame after it show, some 45 ms
// later; at 320x240 one sent 5 ms early did not. 10 ms keeps the stop within
// a frame of the hold point in both.
constexpr int64_t HoldLeadMs = 10;

constexpr int NotArmed = -1;

// A hold point counts as crossed when the time went from below it to at or
// past it, and one of the two samples lies close to it, so that ordinary
// playback stops there but a long seek over it does not.
bool Crossed(int64_t last, int64_t hold, int64_t now) {
  return last < hold && hold <= now &&
         (hold - last < programme::HoldTolerance || now - hold <= programme::HoldTolerance);
}

bool PlaybackOver(libvlc_state_t state) {
  return state == libvlc_Stopped || state == libvlc_Ended || state == libvlc_Error;
}

bool FinaleOpens(std::size_t hold) {
  return hold == programme::FinaleGate && Playback.Verdict == programme::InTime;
}

// A hold point between where the program's last jump left and its target
// belongs to the timeline the jump went over: it pauses nothing, however
// late libVLC reports the jump (under wine on a loaded machine, Enter in
// stage 2 was followed by a pause on the hold point 1167 ms below its
// target). The finale gate still opens the finale for a decision made in
// time: the viewer asked for it.
bool PassedByLastJump(std::size_t hold) {
  const int64_t point = ResolvePosition(programme::HoldPoints[hold]);
  return !FinaleOpens(hold) && Playback.JumpFromMs < point && point <= Playback.JumpTargetMs;
}

void JumpToFinale() {
  Playback.Verdict = programme::FinaleTaken;
  JumpTo(ResolvePosition(programme::FinaleStart));
}

// Pauses at a hold point that the picture has already gone past, and brings
// it back to the hold point's own frame, the designed still.
void HoldOnFrame(int64_t point) {
  HoldPictureHere();
  libvlc_media_player_set_time(Playback.VlcPlayer, point);
  PictureSeeked(point);
  PictureHeld(point);
}

// The first hold point ordinary playback carried the picture across since
// the last reading, however long ago that was (the GUI thread held up by a
// stalled desktop service, a loaded machine): the earliest, or on a tie the
// first in the table. -1 for none.
int FirstPassed(int64_t now) {
  int first = NotArmed;
  int64_t earliest = 0;
  for (std::size_t i = 0; i < programme::HoldPoints.size(); ++i) {
    const int64_t hold = ResolvePosition(programme::HoldPoints[i]);
    if (hold <= Playback.LastTime || hold > now || PassedByLastJump(i)) continue;
    if (first == NotArmed || hold < earliest) {
      first = static_cast<int>(i);
      earliest = hold;
    }
  }
  return first;
}

// Acts on the hold points the picture went across since the last reading;
// whether it acted. After a seek of the program's own, the crossing rule
// decides, in the table's order; in ordinary playback every hold point
// passed is honoured, and one passed long ago (readings further apart than
// the crossing rule allows) is held on its own frame, which now becomes.
bool ActOnHoldPoints(int64_t& now) {
  const bool sought = PictureSeeks() != Playback.LastSeeks;
  for (std::size_t i = 0; sought && i < programme::HoldPoints.size(); ++i) {
    if (!Crossed(Playback.LastTime, ResolvePosition(programme::HoldPoints[i]), now) || PassedByLastJump(i)) continue;
    if (FinaleOpens(i)) {
      JumpToFinale();
    } else {
      HoldPictureHere();
    }
    return true;
  }
  if (sought) return false;
  const int passed = FirstPassed(now);
  if (passed == NotArmed) return false;
  const int64_t point = ResolvePosition(programme::HoldPoints[static_cast<std::size_t>(passed)]);
  if (FinaleOpens(static_cast<std::size_t>(passed))) {
    JumpToFinale();
  } else if (Crossed(Playback.LastTime, point, now)) {
    HoldPictureHere();
  } else {
    HoldOnFrame(point);
    now = point;
  }
  return true;
}

// The hold point ordinary playback reaches first from time, within the
// lookahead; on a tie the table's order decides. -1 for none.
int NextHoldPoint(int64_t time) {
  int next = NotArmed;
  int64_t nearest = 0;
  for (std::size_t i = 0; i < programme::HoldPoints.size(); ++i) {
    const int64_t hold = ResolvePosition(programme::HoldPoints[i]);
    if (hold <= time || hold - time > Lookahead || PassedByLastJump(i)) continue;
    if (next == NotArmed || hold < nearest) {
      next = static_cast<int>(i);
      nearest = hold;
    }
  }
  return next;
}

void ArmFor(int hold, int64_t time) {
  Playback.HoldArmed = hold + 1;
  const int64_t due = ResolvePosition(programme::HoldPoints[hold]) - HoldLeadMs;
  ShellStartHoldTimer(static_cast<int>(PictureDelay(time, due)));
}

}  // namespace

void DisarmHoldPoint() {
  if (Playback.HoldArmed == 0) return;
  Playback.HoldArmed = 0;
  ShellStopHoldTimer();
}

void ArmHoldPoint(int64_t time) {
  const int next = NextHoldPoint(time);
  if (next == NotArmed) return DisarmHoldPoint();
  ArmFor(next, time);
}

void WatchHoldPoints() {
  if (Playback.TickBusy) return;
  Playback.TickBusy = 1;
  if (Playback.Playing == 1) {
    const libvlc_state_t state = libvlc_media_player_get_state(Playback.VlcPlayer);
    if (PlaybackOver(state)) {
      DisarmHoldPoint();
      if (state != libvlc_Stopped && EndedBeforeTheCopysEnd(Playback.LastTime)) {
        ReportUnreadableCopy(Playback.LastTime);
      } else {
        // Stopped before the process ends, as Escape does: libVLC closes
        // its audio output then, not while wine ends the process.
        HideAndEndPlayback();
        ShellTerminate();
      }
    } else if (RunningUp()) {
      RunUpDue();  // the timeline waits for the target
    } else {
      SaySpeedOnceThePictureMoves();
      int64_t now = PictureTime();
      NoteWhileThePictureStands();
      const uint64_t seeks = PictureSeeks();  // at this reading: the act's own seek comes after it
      const bool acted = ActOnHoldPoints(now);
      Playback.LastTime = now;
      Playback.LastSeeks = seeks;
      // Armed afresh from this reading; off once this tick has acted.
      if (!acted && ViewerAskedToMove()) {
        ArmHoldPoint(now);
      } else {
        DisarmHoldPoint();
      }
    }
  }
  Playback.TickBusy = 0;
}

void HoldPointDue() {
  if (RunningUp()) return RunUpDue();
  const int hold = Playback.HoldArmed - 1;
  Playback.HoldArmed = 0;
  if (hold == NotArmed || Playback.Playing != 1 || !ViewerAskedToMove()) return;
  const int64_t point = ResolvePosition(programme::HoldPoints[hold]);
  const int64_t now = PictureTime();
  const uint64_t seeks = PictureSeeks();
  if (now < point - HoldLeadMs) return ArmFor(hold, now);  // fired a little early
  if (Playback.LastTime >= point || now - point > programme::HoldTolerance) return;
  if (FinaleOpens(static_cast<std::size_t>(hold))) {
    JumpToFinale();
  } else {
    HoldPictureHere();
    PictureHeld(point);
  }
  // At the hold point, so that the next tick does not act on it again.
  Playback.LastTime = point;
  Playback.LastSeeks = seeks;
}
