#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_libvlc.h"
#include "journal.h"
#include "picture_clock.h"
#include "playback_state.h"
#include "recording_shell.h"

// Frees what start-up allocated and zeroes the program state.
inline void ClearProgramState() {
  for (int32_t i = 0; Playback.AudioTrackNames && i < Playback.AudioTrackListed; ++i) {
    free(Playback.AudioTrackNames[i]);
  }
  delete[] Playback.AudioTrackNames;
  delete[] Playback.AudioTrackIds;
  Playback = PlaybackState{};
  PictureClockReset();
}

// The programme at the offset in a file exactly 1:12:36 longer, playing on the
// given stand-in player, with the picture clock following it.
inline void PlayProgramme(libvlc_media_player_t* player, int32_t offset = 0) {
  Playback.StartOffset = offset;
  Playback.VideoLength = 4356000 + offset;
  Playback.VlcPlayer = player;
  Playback.Playing = 1;
  PictureClockAttach(Playback.VlcPlayer);
  fakevlc::Fire(libvlc_MediaPlayerPlaying);
}

// libVLC steps its reported time to time and says so with an event.
inline void PlayerReports(int64_t time) {
  fakevlc::script.time = time;
  fakevlc::Fire(libvlc_MediaPlayerTimeChanged, time);
}

// libVLC has done the program's last seek and played on a step from where
// it landed: what it reports next is where the picture is, not a report of
// where it was before that seek.
inline void LastSeekLanded() { fakevlc::Fire(libvlc_MediaPlayerTimeChanged, fakevlc::script.time + 250); }

// Each test starts from a fresh program state, fake player and recorder.
class FreshState : public ::testing::Test {
 protected:
  void SetUp() override {
    Clear();
    // Sleeping moves libVLC's clock as it would the real one.
    recshell::setup.onSleep = [](int ms) { fakevlc::script.clockUs += int64_t{ms} * 1000; };
  }
  void TearDown() override { Clear(); }

  void Programme(int32_t offset = 0) {
    PlayProgramme(reinterpret_cast<libvlc_media_player_t*>(&playerHandle_), offset);
  }

 private:
  static void Clear() {
    ClearProgramState();
    fakevlc::Reset();
    recshell::Reset();
    Journal.clear();
  }
  char playerHandle_ = 0;
};

// The programme playing, the picture 100 s in, libVLC's clock moved by
// hand.
class PlayingState : public FreshState {
 protected:
  void SetUp() override {
    FreshState::SetUp();
    Programme();
    fakevlc::script.time = 100000;
    PictureTime();
  }
  static void After(int64_t ms) { fakevlc::script.clockUs += ms * 1000; }
};
