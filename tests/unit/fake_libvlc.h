#pragma once

// A recording stand-in for libVLC, linked into the unit tests in place of the
// real library: a scripted player and a log of every call.

#include <vlc/vlc.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fakevlc {

struct Script {
  bool failNew = false;
  std::string refusedOption;  // libvlc_new fails when given it, as for a missing plugin
  bool failMediaNew = false;
  bool failPlayerNew = false;
  int sizeResult = 0;  // what libvlc_video_get_size returns
  unsigned width = 640;
  unsigned height = 480;
  int64_t length = 4356000;
  int64_t time = 0;  // get_time returns this; set_time moves it
  libvlc_state_t state = libvlc_Playing;
  int trackCount = 0;
  std::vector<int> trackIds;  // the description list; empty gives none
  int volume = 50;
  int audioTrack = 1;  // libvlc_audio_get_track; set_track moves it, -1 off
  float rate = 1.0f;
  unsigned sarNum = 0, sarDen = 0;  // of the video track, in the media's track list
  bool noMedia = false;             // libvlc_media_player_get_media gives none
  std::vector<int> subtitleIds;     // libVLC's subtitle list; empty gives none
  int subtitle = -1;                // libvlc_video_get_spu; set_spu moves it
  int64_t clockUs = 1000000;  // libvlc_clock(); stands still unless a test moves it
  unsigned vouts = 1;         // libvlc_media_player_has_vout
  bool stopNeverReturns = false;  // stop waits, as on storage that never answers, until ReleaseHeldCalls
};

struct Call {
  std::string name;
  int64_t arg = 0;   // the one number the call takes, if any
  std::string text;  // new's arguments, media_new_path's path, the marquee's text or option
};

extern Script script;
extern std::vector<Call> calls;

void Reset();  // new script, empty log, held calls let go; objects still alive are reported by LiveObjects
void ReleaseHeldCalls();  // a stop that never returns returns now
int LiveObjects();  // instances, media, players and track lists not yet released
std::vector<std::string> CallNames();
std::vector<Call> CallsNamed(const std::string& name);

// Delivers a player event to whatever the program attached, as libVLC's own
// threads do, after setting the state it stands for; newTime is the
// TimeChanged value.
void Fire(libvlc_event_type_t type, int64_t newTime = 0);
int AttachedEvents();  // callbacks attached and not yet detached

}  // namespace fakevlc
