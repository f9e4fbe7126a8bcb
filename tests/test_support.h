#pragma once

#include <gtest/gtest.h>

#include "fake_libvlc.h"
#include "journal.h"
#include "playback_state.h"
#include "recording_shell.h"

// Each test starts from a fresh program state, fake player and recorder.
class FreshState : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  // The programme at offset 0 in a file of exactly 1:12:36, playing.
  void Programme(int32_t offset = 0) {
    Playback.StartOffset = offset;
    Playback.VideoLength = 4356000 + offset;
    Playback.VlcPlayer = reinterpret_cast<libvlc_media_player_t*>(&playerHandle_);
    Playback.Playing = 1;
  }

 private:
  static void Clear() {
    delete[] Playback.AudioTrackIds;
    Playback = PlaybackState{};
    fakevlc::Reset();
    recshell::Reset();
    Journal.clear();
  }
  char playerHandle_ = 0;
};
