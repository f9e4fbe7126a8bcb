#include "picture_clock.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <mutex>

#include "playback_state.h"

namespace {

constexpr int64_t StallMs = 600;  // longest step between updates seen, with room
constexpr int64_t HeldConfirmMs = 500;
// A seek of the program's own, or going on, may stand a while before the
// picture comes (an MPEG-TS seek stands up to 1.6 s, a loaded machine
// longer): that is the player's doing, not the storage's, so a stand
// counts only once a new time has come after it, or once this long has
// passed without one.
constexpr int64_t LandingGraceUs = 5000 * 1000;
// libVLC for Windows (3.0.14) reports where a seek landed over and over
// while it fills up after it, and a seek asked for meanwhile is done only
// after that: under wine, keys 120-250 ms apart were followed by reports of
// the earlier key's target less 10 ms, up to 1.4 s after the next key. So
// within StaleWindowUs of a seek, a report from StaleBackMs before to
// StaleAheadMs after where libVLC was when the seek was asked for (and
// further than that from where it went) is taken for one of those.
constexpr int64_t StaleBackMs = 100;
constexpr int64_t StaleAheadMs = 1000;
constexpr int64_t StaleWindowUs = 3000 * 1000;
// A report from before a seek that comes this long after it was asked
// shows a libVLC that does a seek only once it is done with the one before
// (Debian's does one within milliseconds, and a report of its own can only
// cross the seek).
constexpr int64_t SlowSeekUs = 300 * 1000;

struct SeekOrigin {
  int64_t reported = 0;  // when the seek was asked for: libVLC's last time, or the last seek's target
  int64_t clockUs = -1;  // when it was asked for; -1: none
};

struct Anchor {
  int64_t time = 0;      // file time, ms
  int64_t clockUs = 0;   // libvlc_clock() when it was true
  bool moving = false;
  int64_t reported = 0;  // the last player time taken up
  uint64_t events = 0;   // counts the events taken up
  bool held = false;     // paused by the program at a frame, not yet confirmed
  int64_t heldClockUs = 0;
  int64_t movedClockUs = 0;  // when the time last changed, or the picture set off
  int64_t graceUntilUs = 0;  // after a seek or going on: no stand counts before this, or before a new time
  int64_t echo = -1;     // the program's last seek target, until libVLC reports another time
  // Where the latest seeks left from: a burst of keys seeks several times
  // before libVLC has done the first.
  SeekOrigin origins[8];
  std::size_t nextOrigin = 0;
  bool seeksInTurn = false;  // a report from before a seek came well after it was asked
};

float lastRate = 1.0f;  // GUI thread only
int64_t leadMs = 0;     // set before the events are followed
uint64_t seeks = 0;     // GUI thread only
int64_t lastSeek = -1;  // GUI thread only: the program's last seek target
int64_t shownTarget = -1;  // GUI thread only: the time said while the picture is covered
std::mutex guard;  // the anchor is written by libVLC's event threads too
Anchor anchor;
libvlc_media_player_t* followed = nullptr;
std::atomic<void (*)()> movesNotify{nullptr};

// The picture's time at clockUs from anchor a (the anchor under guard, or a
// copy of it). Rate only matters while moving; reading it costs a call.
int64_t TimeAt(const Anchor& a, int64_t clockUs, float rate) {
  if (!a.moving) return a.time;
  int64_t elapsedUs = clockUs - a.clockUs;
  if (elapsedUs < 0) elapsedUs = 0;
  if (elapsedUs > StallMs * 1000) elapsedUs = StallMs * 1000;
  return a.time + static_cast<int64_t>(static_cast<double>(elapsedUs) * rate / 1000.0);
}

int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

// Whether a report, under guard, is from before the latest seeks (above).
bool FromBeforeASeek(Anchor& a, int64_t reported, int64_t now) {
  if (a.echo < 0 || Distance(reported, a.echo) <= StaleAheadMs) return false;
  for (const SeekOrigin& origin : a.origins) {
    if (origin.clockUs >= 0 && now - origin.clockUs < StaleWindowUs && reported >= origin.reported - StaleBackMs &&
        reported <= origin.reported + StaleAheadMs) {
      a.seeksInTurn = a.seeksInTurn || now - origin.clockUs > SlowSeekUs;
      return true;
    }
  }
  return false;
}

// The picture's time for a time libVLC reported, under guard.
int64_t PictureTimeOf(Anchor& a, int64_t reported) {
  if (reported < 0 || reported == a.echo) return reported;  // no time, or the program's own
  a.echo = -1;
  return std::max<int64_t>(reported - leadMs, 0);
}

void TakeUpEvent(const libvlc_event_t* event) {
  const int64_t now = libvlc_clock();
  std::lock_guard<std::mutex> lock(guard);
  ++anchor.events;
  switch (event->type) {
    case libvlc_MediaPlayerTimeChanged:
      if (FromBeforeASeek(anchor, event->u.media_player_time_changed.new_time, now)) break;
      if (event->u.media_player_time_changed.new_time != anchor.reported) {
        anchor.movedClockUs = now;
        anchor.graceUntilUs = 0;
      }
      anchor.reported = event->u.media_player_time_changed.new_time;
      if (anchor.held) break;  // a step from before the hold
      anchor.time = PictureTimeOf(anchor, anchor.reported);
      anchor.clockUs = now;
      break;
    case libvlc_MediaPlayerPlaying:
      if (anchor.held) break;  // still the playing before the hold
      if (!anchor.moving) {  // on from the frame that was held
        anchor.clockUs = anchor.movedClockUs = now;
        anchor.graceUntilUs = now + LandingGraceUs;
      }
      anchor.moving = true;
      break;
    case libvlc_MediaPlayerPaused:
    case libvlc_MediaPlayerStopped:
    case libvlc_MediaPlayerEndReached:
    case libvlc_MediaPlayerEncounteredError:
      // The rate cannot be asked for from libVLC's thread; the program never changes it.
      anchor.time = TimeAt(anchor, now, 1.0f);  // the held frame's time, if held
      anchor.clockUs = now;
      anchor.moving = false;
      anchor.held = false;
      break;
    default: break;
  }
}

void OnPlayerEvent(const libvlc_event_t* event, void*) {
  TakeUpEvent(event);
  if (event->type == libvlc_MediaPlayerTimeChanged) return;
  if (void (*notify)() = movesNotify.load()) notify();
}

constexpr libvlc_event_type_t FollowedEvents[] = {
    libvlc_MediaPlayerTimeChanged, libvlc_MediaPlayerPlaying,  libvlc_MediaPlayerPaused,
    libvlc_MediaPlayerStopped,     libvlc_MediaPlayerEndReached, libvlc_MediaPlayerEncounteredError,
};

}  // namespace

void PictureClockAttach(libvlc_media_player_t* player) {
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(player);
  for (libvlc_event_type_t type : FollowedEvents) libvlc_event_attach(events, type, OnPlayerEvent, nullptr);
  followed = player;
}

void PictureClockDetach(libvlc_media_player_t* player) {
  if (player != followed) return;
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(player);
  for (libvlc_event_type_t type : FollowedEvents) libvlc_event_detach(events, type, OnPlayerEvent, nullptr);
  followed = nullptr;
}

void PictureClockOnMoves(void (*notify)()) { movesNotify = notify; }

void PictureClockLead(int64_t ms) { leadMs = ms; }

int64_t PictureUnderCover() {
  libvlc_media_player_t* player = Playback.VlcPlayer;
  uint64_t eventsBefore;
  {
    std::lock_guard<std::mutex> lock(guard);
    eventsBefore = anchor.events;
  }
  const int64_t reported = libvlc_media_player_get_time(player);
  const bool playing = libvlc_media_player_get_state(player) == libvlc_Playing;
  const int64_t now = libvlc_clock();
  Anchor a;
  {
    std::lock_guard<std::mutex> lock(guard);
    if (anchor.held && now - anchor.heldClockUs > HeldConfirmMs * 1000) anchor.held = false;
    // The state is set before its event is sent: an event still on its way
    // is taken up here, at the moment it is first seen.
    if (!anchor.held && anchor.events == eventsBefore && playing != anchor.moving) {
      anchor.time = TimeAt(anchor, now, lastRate);
      anchor.clockUs = anchor.movedClockUs = now;
      anchor.graceUntilUs = now + LandingGraceUs;
      anchor.moving = playing;
    }
    // An event that came while get_time ran is newer than what it returned.
    if (anchor.held) {
      anchor.reported = reported;
    } else if (anchor.events == eventsBefore && reported != anchor.reported && !FromBeforeASeek(anchor, reported, now)) {
      anchor.reported = reported;
      anchor.time = PictureTimeOf(anchor, reported);
      anchor.clockUs = anchor.movedClockUs = now;
      anchor.graceUntilUs = 0;
    }
    a = anchor;
  }
  if (a.moving) {
    const float rate = libvlc_media_player_get_rate(player);
    lastRate = rate > 0 ? rate : 1.0f;
  }
  return TimeAt(a, now, a.moving ? lastRate : 1.0f);
}

int64_t PictureTime() {
  const int64_t underneath = PictureUnderCover();
  return shownTarget >= 0 ? shownTarget : underneath;
}

int64_t PictureTimeSoFar() {
  if (shownTarget >= 0) return shownTarget;
  const int64_t now = libvlc_clock();
  std::lock_guard<std::mutex> lock(guard);
  return TimeAt(anchor, now, anchor.moving ? lastRate : 1.0f);
}

void PictureCovered(int64_t target) { shownTarget = target; }

bool PictureLanded() {
  std::lock_guard<std::mutex> lock(guard);
  return anchor.echo < 0;
}

bool PictureSeeksInTurn() {
  std::lock_guard<std::mutex> lock(guard);
  return anchor.seeksInTurn;
}

bool PictureMoving() {
  std::lock_guard<std::mutex> lock(guard);
  return anchor.moving;
}

int64_t PictureStandingMs() {
  const int64_t now = libvlc_clock();
  std::lock_guard<std::mutex> lock(guard);
  if (!anchor.moving || now < anchor.graceUntilUs) return 0;
  return (now - anchor.movedClockUs) / 1000;
}

int64_t PictureDelay(int64_t from, int64_t to) {
  if (to <= from) return 0;
  return static_cast<int64_t>(static_cast<double>(to - from) / lastRate + 0.999);
}

void PictureSeeked(int64_t target) {
  ++seeks;
  lastSeek = target;
  const int64_t now = libvlc_clock();
  std::lock_guard<std::mutex> lock(guard);
  anchor.origins[anchor.nextOrigin] = {anchor.reported, now};
  anchor.nextOrigin = (anchor.nextOrigin + 1) % std::size(anchor.origins);
  anchor.time = anchor.reported = anchor.echo = target;
  anchor.clockUs = anchor.movedClockUs = now;
  anchor.graceUntilUs = now + LandingGraceUs;
  anchor.held = false;
}

uint64_t PictureSeeks() { return seeks; }

int64_t PictureLastSeek() { return lastSeek; }

int64_t PictureLeadMs() { return leadMs; }

void PictureHeld(int64_t time) {
  const int64_t now = libvlc_clock();
  std::lock_guard<std::mutex> lock(guard);
  anchor.time = time;
  anchor.clockUs = anchor.heldClockUs = now;
  anchor.moving = false;
  anchor.held = true;
}

void PictureClockReset() {
  std::lock_guard<std::mutex> lock(guard);
  anchor = Anchor{};
  followed = nullptr;
  movesNotify = nullptr;
  lastRate = 1.0f;
  leadMs = 0;
  seeks = 0;
  lastSeek = -1;
  shownTarget = -1;
}
