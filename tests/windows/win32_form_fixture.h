#pragma once

// The real main form under wine, playing the programme on the recording
// libVLC: the ground of the Win32 shell's tests.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "application.h"
#include "fake_libvlc.h"
#include "main_form.h"
#include "playback_state.h"
#include "test_support.h"

class Win32FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProgramState();
    fakevlc::Reset();
    Application = &application_;
    form_ = std::make_unique<TrfMain>();
    rfMain = form_.get();
    ShowWindow(form_->Handle(), SW_SHOW);
    PlayProgramme(reinterpret_cast<libvlc_media_player_t*>(&player_));
    fakevlc::calls.clear();
  }
  void TearDown() override {
    Playback.VlcPlayer = nullptr;  // the fake's handle is not the form's to release
    form_.reset();
    rfMain = nullptr;
    Application = nullptr;
    ClearProgramState();
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  void Key(WPARAM code, LPARAM flags = 1) { SendMessageW(form_->Handle(), WM_KEYDOWN, code, flags); }

  ShellApplication application_;
  std::unique_ptr<TrfMain> form_;
  char player_ = 0;
};
