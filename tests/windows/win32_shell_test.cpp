// The Win32 shell's own parts, under wine: keys and close reaching the
// program through the real window procedure, the hold timer, and where
// libvlc.dll may be looked for. libVLC is the recording fake.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "application.h"
#include "fake_libvlc.h"
#include "hold_timer.h"
#include "libvlc_locator.h"
#include "main_form.h"
#include "playback_state.h"
#include "picture_clock.h"
#include "test_support.h"
#include "win32_form_fixture.h"

namespace {

// The fixture starts the programme and then empties the call list, so the calls a test finds are
// those its own messages caused.
class Win32Form : public Win32FormTest {
 protected:
  // Gives the recorded jump targets in the order they were made, so a test can check the sequence
  // as well as the values.
  std::vector<int64_t> Seeks() {
    std::vector<int64_t> seeks;
    for (const fakevlc::Call& c : fakevlc::CallsNamed("set_time")) seeks.push_back(c.arg);
    return seeks;
  }

  // The filter lets through WM_QUIT alone, and PM_REMOVE takes it off the queue, so a second call
  // would answer false.
  bool QuitPosted() {
    MSG m;
    return PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
  }
};

TEST_F(Win32Form, VirtualKeyCodesReachTheKeyCommands) {
  fakevlc::script.time = 500000;
  Key('4');
  Key(VK_RIGHT);
  // Right's 1072187 is 10000 past the target of '4', not past the 500000 scripted above: quick
  // presses add up. In the flags here, the low 1 is the repeat count and bit 24 tells the keypad's
  // Enter from the main one.
  Key(VK_RETURN, 1 | (1 << 24));  // keypad Enter: VK_RETURN, extended; in exit window 4
  EXPECT_EQ(Seeks(), (std::vector<int64_t>{1062187, 1072187, 3871538}));
  Key(VK_ADD);
  EXPECT_EQ(fakevlc::CallsNamed("audio_set_volume").at(0).arg, 60);
  fakevlc::Fire(libvlc_MediaPlayerTimeChanged, 3871538 + 250);  // Enter's jump has landed
  Key(VK_SPACE);
  ASSERT_EQ(fakevlc::CallsNamed("set_pause").size(), 1u);
  EXPECT_EQ(fakevlc::CallsNamed("set_pause").at(0).arg, 1) << "an explicit pause";
}

TEST_F(Win32Form, KeysWithoutACommandDoNothing) {
  // The main block's plus and minus have codes of their own, distinct from the keypad's VK_ADD,
  // which does change the volume.
  for (WPARAM code : {WPARAM{VK_OEM_PLUS}, WPARAM{VK_OEM_MINUS}, WPARAM{'0'}, WPARAM{'8'},
                      WPARAM{VK_F5}, WPARAM{VK_TAB}, WPARAM{'A'}, WPARAM{VK_NUMPAD1}}) {
    Key(code);
  }
  // The streamed name is evaluated only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(fakevlc::calls.empty()) << fakevlc::calls.front().name;
}

TEST_F(Win32Form, EscapeHidesStopsAndEnds) {
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(form_->Handle()));
  EXPECT_EQ(fakevlc::CallsNamed("stop").size(), 1u);
  EXPECT_EQ(Playback.Playing, 0);
  EXPECT_TRUE(QuitPosted());
}

TEST_F(Win32Form, CloseStopsThePlayerAndEnds) {
  // SendMessageW returns after the window procedure has finished, so the results can be checked
  // without pumping messages.
  SendMessageW(form_->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(fakevlc::CallsNamed("stop").size(), 1u);
  EXPECT_FALSE(IsWindow(form_->Handle()));
  EXPECT_TRUE(QuitPosted());
}

// The displays changed: once they settle the form covers its monitor again
// and the panel is placed by the start-up rule for its size.
TEST_F(Win32Form, ADisplayChangeCoversTheMonitorAgain) {
  Playback.VideoWidth = 320;
  Playback.VideoHeight = 240;
  // Moves the form off its monitor's bounds first; otherwise the check below could pass with
  // nothing done.
  SetWindowPos(form_->Handle(), nullptr, 10, 20, 300, 200, SWP_NOZORDER);
  SendMessageW(form_->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
  SendMessageW(form_->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));  // a burst
  // The form answers only after the changes settle, so messages must be dispatched meanwhile.
  const ULONGLONG end = GetTickCount64() + 700;
  MSG m;
  while (GetTickCount64() < end) {
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    Sleep(5);
  }
  const RECT monitor = form_->ChosenScreen();
  RECT form{}, panel{};
  GetWindowRect(form_->Handle(), &form);
  GetWindowRect(form_->rrView, &panel);
  EXPECT_TRUE(EqualRect(&form, &monitor)) << form.left << "," << form.top << " " << form.right << "," << form.bottom;
  const int width = monitor.right - monitor.left, height = monitor.bottom - monitor.top;
  // The panel is centred: on an 800 by 600 monitor it would sit at 240, 180 from the form's
  // corner.
  EXPECT_EQ(panel.left - form.left, (width - 320) / 2);
  EXPECT_EQ(panel.top - form.top, (height - 240) / 2);
  EXPECT_EQ(panel.right - panel.left, 320);
}

// Pumps the thread's messages for a while; counts the hold timer's expiries taken.
class HoldTimerTest : public ::testing::Test {
 protected:
  // A window procedure has no this, hence the static timer and count. Messages sent during window
  // creation arrive before the timer exists; testing for Due first keeps them from touching it.
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == Due && timer->TakeExpiry(wParam)) ++fired;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  void SetUp() override {
    WNDCLASSW type{};
    type.lpfnWndProc = Procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"HoldTimerTest";
    RegisterClassW(&type);
    // HWND_MESSAGE makes a message-only window: it is never shown, but can receive the timer's
    // message.
    window_ = CreateWindowW(L"HoldTimerTest", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                            type.hInstance, nullptr);
    timer = std::make_unique<HoldTimer>(window_, Due);
    fired = 0;
  }
  // The timer goes first, while the window it was given still exists.
  void TearDown() override {
    timer.reset();
    DestroyWindow(window_);
  }
  void Pump(int milliseconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    MSG m;
    while (GetTickCount64() < end) {
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      Sleep(1);
    }
  }
  static constexpr UINT Due = WM_APP + 7;
  static inline std::unique_ptr<HoldTimer> timer;
  static inline int fired = 0;
  HWND window_ = nullptr;
};

TEST_F(HoldTimerTest, FiresOnceOnTheGuiThread) {
  timer->Start(20);
  // Waits far beyond the 20 ms so that a second expiry would be counted too.
  Pump(300);
  EXPECT_EQ(fired, 1);
}

TEST_F(HoldTimerTest, StoppedOrReplacedExpiriesAreDropped) {
  timer->Start(20);
  timer->Stop();
  Pump(200);
  EXPECT_EQ(fired, 0) << "stopped";
  timer->Start(400);
  timer->Start(20);
  Pump(100);
  EXPECT_EQ(fired, 1) << "the replacement fires";
  // Brings the wait to about 600 ms, past the 400 ms of the first start.
  Pump(500);
  EXPECT_EQ(fired, 1) << "the replaced one does not";
}

// "C:VLC" and "\VLC" name a drive or a root but still depend on the current directory or drive, so
// they count as relative.
TEST(LibVlcLocator, TrustsOnlyAbsoluteFolders) {
  const struct {
    const wchar_t* folder;
    bool absolute;
  } cases[] = {
      {L"C:\\Program Files\\VideoLAN\\VLC", true}, {L"D:/VLC", true},
      {L"\\\\server\\share\\VLC", true},          {L"VLC", false},
      {L"..\\VLC", false},                         {L"C:VLC", false},
      {L"\\VLC", false},                           {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAbsoluteFolder(c.folder), c.absolute) << c.folder;
  // The separator is added only where the folder lacks one.
  EXPECT_EQ(LibVlcIn(L"C:\\VLC"), L"C:\\VLC\\libvlc.dll");
  EXPECT_EQ(LibVlcIn(L"C:\\VLC\\"), L"C:\\VLC\\libvlc.dll");
}

}  // namespace
