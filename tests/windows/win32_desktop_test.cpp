// The Win32 shell on a Windows desktop, under wine: media keys as
// WM_APPCOMMAND, Windows' media controls through a recording fake of the
// declared SMTC interfaces (wine has none), and the display request
// through recorded power calls. libVLC is the recording fake.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include "display_kept_on.h"
#include "media_transport.h"
#include "programme.h"
#include "win32_form_fixture.h"

namespace {

// The fakes are called from the GUI thread and from others: the media controls off it, the power
// calls on whichever thread makes them. Once a test runs, the journal is therefore reached through
// Note and Noted, which hold this lock.
std::mutex journalGuard;
std::vector<std::string> journal;  // what the fakes were asked, in order

void Note(const std::string& line) {
  std::lock_guard<std::mutex> lock(journalGuard);
  journal.push_back(line);
}

// Hands back a copy, so a test can search or count lines without holding the lock while another
// thread goes on noting.
std::vector<std::string> Noted() {
  std::lock_guard<std::mutex> lock(journalGuard);
  return journal;
}

std::string Text(HSTRING text) {
  using Raw = PCWSTR(WINAPI*)(HSTRING, UINT32*);
  // Looked up once, at the first call, and by name, so the test program does not import
  // combase.dll. Without the function each text reads as empty, and a check of a title then fails
  // instead of crashing.
  static const Raw raw = reinterpret_cast<Raw>(reinterpret_cast<void*>(
      GetProcAddress(LoadLibraryW(L"combase.dll"), "WindowsGetStringRawBuffer")));
  UINT32 length = 0;
  const wchar_t* wide = raw ? raw(text, &length) : L"";
  return std::string(wide, wide + length);  // ASCII
}

// COM plumbing shared by the fakes: one reference count, IUnknown only.
template <typename Interface>
struct Fake : Interface {
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // Counts down without ever deleting: the fakes are members of other objects or locals of a test,
  // so their lifetime is not the count's.
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE GetIids(ULONG*, IID**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel*) override { return E_NOTIMPL; }
  // Starts at 1 for the owner that holds the fake as a plain object; a count back at 1 means that
  // every AddRef was matched by a Release. Atomic because references are taken and given back on
  // several threads.
  std::atomic<ULONG> references{1};
};

struct FakeVideo : Fake<smtc::IVideoDisplayProperties> {
  HRESULT STDMETHODCALLTYPE get_Title(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Title(HSTRING value) override {
    Note("title " + Text(value));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Subtitle(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Subtitle(HSTRING) override { return E_NOTIMPL; }
};

struct FakeUpdater : Fake<smtc::IDisplayUpdater> {
  HRESULT STDMETHODCALLTYPE get_Type(smtc::PlaybackType*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Type(smtc::PlaybackType value) override {
    Note("type " + std::to_string(static_cast<int>(value)));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AppMediaId(HSTRING*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AppMediaId(HSTRING) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Thumbnail(IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Thumbnail(IUnknown*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_MusicProperties(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_VideoProperties(smtc::IVideoDisplayProperties** value) override {
    // An interface handed out through a pointer carries a reference that the caller must release,
    // even though the object is a member here.
    video.AddRef();
    *value = &video;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ImageProperties(IInspectable**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyFromFileAsync(int, IUnknown*, IUnknown**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ClearAll() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Update() override {
    Note("update");
    return S_OK;
  }
  FakeVideo video;
};

struct FakeArgs : Fake<smtc::IButtonPressedArgs> {
  explicit FakeArgs(smtc::Button b) : button(b) {}
  HRESULT STDMETHODCALLTYPE get_Button(smtc::Button* value) override {
    *value = button;
    return S_OK;
  }
  smtc::Button button;
};

struct FakeControls : Fake<smtc::IControls> {
// Each use makes one getter and setter pair, and #Name turns the flag's name into the journal
// line: put_IsPlayEnabled(true) notes "IsPlayEnabled on". These are overrides, so the order of the
// uses below does not affect the method table; the interface's declaration sets it.
#define TESSOVAR_FLAG(Name)                                                                   \
  HRESULT STDMETHODCALLTYPE get_##Name(boolean*) override { return E_NOTIMPL; }               \
  HRESULT STDMETHODCALLTYPE put_##Name(boolean value) override {                              \
    Note(std::string(#Name " ") + (value ? "on" : "off"));                                    \
    return S_OK;                                                                              \
  }
  TESSOVAR_FLAG(IsEnabled)
  TESSOVAR_FLAG(IsPlayEnabled)
  TESSOVAR_FLAG(IsStopEnabled)
  TESSOVAR_FLAG(IsPauseEnabled)
  TESSOVAR_FLAG(IsRecordEnabled)
  TESSOVAR_FLAG(IsFastForwardEnabled)
  TESSOVAR_FLAG(IsRewindEnabled)
  TESSOVAR_FLAG(IsPreviousEnabled)
  TESSOVAR_FLAG(IsNextEnabled)
  TESSOVAR_FLAG(IsChannelUpEnabled)
  TESSOVAR_FLAG(IsChannelDownEnabled)
#undef TESSOVAR_FLAG
  HRESULT STDMETHODCALLTYPE get_PlaybackStatus(smtc::PlaybackStatus*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_PlaybackStatus(smtc::PlaybackStatus value) override {
    // Indexed by the enumeration's number, so the order matters and the value must lie between 0
    // and 4: Paused is 4 and gives the last name.
    static const char* const names[] = {"Closed", "Changing", "Stopped", "Playing", "Paused"};
    Note(std::string("status ") + names[static_cast<int>(value)]);
    // A second line for each status, telling which thread made the call; the tests demand that
    // "yes" never turns up.
    Note(std::string("on the GUI thread: ") + (GetCurrentThreadId() == guiThread ? "yes" : "no"));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_DisplayUpdater(smtc::IDisplayUpdater** value) override {
    updater.AddRef();
    *value = &updater;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SoundLevel(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_ButtonPressed(smtc::IButtonPressedHandler* value,
                                              EventRegistrationToken* token) override {
    // The handler is kept past this call, so it needs a reference of its own, which
    // remove_ButtonPressed gives back. Nothing is invoked here: the test plays the system later,
    // from a thread of its own.
    value->AddRef();
    handler = value;
    // An arbitrary number that comes back in "buttons removed 42", which shows that the same token
    // was returned.
    token->value = 42;
    Note("buttons added");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_ButtonPressed(EventRegistrationToken token) override {
    Note("buttons removed " + std::to_string(token.value));
    // The pointer is cleared after the release, so a second removal would be noted but would not
    // release twice.
    if (handler) handler->Release();
    handler = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE add_PropertyChanged(IUnknown*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_PropertyChanged(EventRegistrationToken) override { return E_NOTIMPL; }

  FakeUpdater updater;
  smtc::IButtonPressedHandler* handler = nullptr;
  // Taken when the fixture is constructed, which happens on the test's thread, the one that also
  // pumps the form's messages.
  DWORD guiThread = GetCurrentThreadId();
};

HANDLE WINAPI CreateRequest(PREASON_CONTEXT context) {
  Note("power request " + std::string(context->Reason.SimpleReasonString,
                                      context->Reason.SimpleReasonString + wcslen(context->Reason.SimpleReasonString)));
  // Not a real handle, only a mark that CloseRequest recognises; it must never reach the system's
  // own calls.
  return reinterpret_cast<HANDLE>(0x1234);
}
BOOL WINAPI SetRequest(HANDLE, POWER_REQUEST_TYPE type) {
  // Another request type gets a line of its own, so it shows up as a missing "display on" and not
  // as a success.
  Note(type == PowerRequestDisplayRequired ? "display on" : "set something else");
  return TRUE;
}
BOOL WINAPI ClearRequest(HANDLE, POWER_REQUEST_TYPE type) {
  Note(type == PowerRequestDisplayRequired ? "display free" : "cleared something else");
  return TRUE;
}
BOOL WINAPI CloseRequest(HANDLE handle) {
  Note(handle == reinterpret_cast<HANDLE>(0x1234) ? "power request closed" : "closed something else");
  return TRUE;
}

class Win32Desktop : public Win32FormTest {
 protected:
  void SetUp() override {
    // Cleared before the form is made, so anything noted while it is set up still counts for this
    // test.
    journal.clear();
    Win32FormTest::SetUp();
  }

  void StartIntegration() {
    // Kept apart from SetUp because the tests of keys and commands run without the media controls
    // and the display request.
    form_->StartDesktopIntegration(
        std::make_unique<MediaTransport>(
            [this] {
              // The transport receives a reference it owns; the fixture keeps the first one, so
              // the count ends at 1 when the transport has released its own.
              controls_.AddRef();
              return static_cast<smtc::IControls*>(&controls_);
            },
            form_->Handle(), TrfMain::MediaButtonMessage),
        std::make_unique<DisplayKeptOn>(PowerCalls{CreateRequest, SetRequest, ClearRequest, CloseRequest}));
  }

  static void Pump(int milliseconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    MSG m;
    // Drains the queue at least once, even for 0 ms. The null window takes messages for every
    // window of this thread, and Sleep(1) keeps the wait from using a whole processor.
    do {
      while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
      Sleep(1);
    } while (GetTickCount64() < end);
  }
  // Pumps until the fakes have noted line after the first skip lines.
  static bool NotedSoon(const std::string& line, size_t skip = 0) {
    // At most 200 rounds of 10 ms, so a line that never comes fails after about two seconds.
    // Pumping between looks lets the form handle what other threads post to it.
    for (int i = 0; i < 200; ++i) {
      const std::vector<std::string> noted = Noted();
      // The skip is held to the journal's length so the search cannot start past its end. With 20
      // lines noted and a skip of 20, only the 21st line onwards can match, so an older line of
      // the same text does not count.
      if (std::find(noted.begin() + static_cast<long>(std::min(skip, noted.size())), noted.end(), line) !=
          noted.end())
        return true;
      Pump(10);
    }
    return false;
  }
  static size_t Count(const std::string& line) {
    const std::vector<std::string> noted = Noted();
    return static_cast<size_t>(std::count(noted.begin(), noted.end(), line));
  }

  // The player pauses or goes on as libVLC reports it, on one of its threads.
  static void PlayerNow(libvlc_state_t state) {
    // The state is set before the event is fired, so a listener that asks for it during the event
    // sees the new one.
    fakevlc::script.state = state;
    fakevlc::Fire(state == libvlc_Playing ? libvlc_MediaPlayerPlaying : libvlc_MediaPlayerPaused);
  }

  LRESULT AppCommand(int command) {
    // Sent, not posted: the form has acted by the time this returns, and the result is its answer.
    // The high word holds the command with the device in its top four bits, and FAPPCOMMAND_KEY is
    // 0, so command 14 gives 0x000E0000.
    return SendMessageW(form_->Handle(), WM_APPCOMMAND, reinterpret_cast<WPARAM>(form_->Handle()),
                        MAKELPARAM(0, FAPPCOMMAND_KEY | command));
  }
  // Counts pausing and going on alike, since both are calls of set_pause.
  size_t Pauses() { return fakevlc::CallsNamed("set_pause").size(); }

  FakeControls controls_;
};

TEST_F(Win32Desktop, MediaAppCommandsActAsTheMediaKeys) {
  EXPECT_EQ(AppCommand(APPCOMMAND_MEDIA_PLAY), TRUE) << "taken";
  EXPECT_EQ(Pauses(), 0u) << "play while playing changes nothing";
  EXPECT_EQ(AppCommand(APPCOMMAND_MEDIA_PAUSE), TRUE);
  EXPECT_EQ(Pauses(), 1u);
  // The script decides what state the player reports, so the next command meets a paused player
  // only because of this.
  PlayerNow(libvlc_Paused);
  AppCommand(APPCOMMAND_MEDIA_PAUSE);
  EXPECT_EQ(Pauses(), 1u) << "pause while paused changes nothing";
  AppCommand(APPCOMMAND_MEDIA_PLAY_PAUSE);
  EXPECT_EQ(Pauses(), 2u);
  EXPECT_EQ(AppCommand(APPCOMMAND_VOLUME_UP), FALSE) << "not the program's: left to the desktop";
  AppCommand(APPCOMMAND_MEDIA_STOP);
  EXPECT_EQ(fakevlc::CallsNamed("stop").size(), 1u) << "stop as Escape";
  EXPECT_FALSE(IsWindowVisible(form_->Handle()));
  EXPECT_EQ(Playback.Playing, 0);
}

// One press may come as the key and as the command, in either order: it
// acts once. Alone, either acts.
TEST_F(Win32Desktop, AMediaKeyThatIsAlsoAnAppCommandActsOnce) {
  Key(VK_MEDIA_PLAY_PAUSE);
  EXPECT_EQ(Pauses(), 1u) << "the key alone";
  AppCommand(APPCOMMAND_MEDIA_PLAY_PAUSE);
  EXPECT_EQ(Pauses(), 1u) << "its command";
  // The pair above is used up, so the same command straight after it is a new press and brings the
  // count to 2.
  AppCommand(APPCOMMAND_MEDIA_PLAY_PAUSE);
  EXPECT_EQ(Pauses(), 2u) << "the command alone";
  Key(VK_MEDIA_PLAY_PAUSE);
  EXPECT_EQ(Pauses(), 2u) << "its key";
  Sleep(150);
  // Posted because a posted message is stamped with the time of its posting, here at least 150 ms
  // after the pair. The lParam of 1 is a repeat count of one with the previous-state bit clear: a
  // fresh press, not a held key.
  PostMessageW(form_->Handle(), WM_KEYDOWN, VK_MEDIA_PLAY_PAUSE, 1);  // a later press, with its own time
  Pump(20);
  EXPECT_EQ(Pauses(), 3u);
}

TEST_F(Win32Desktop, TheMediaControlsShowTheProgrammeAndFollowThePicture) {
  StartIntegration();
  // The lines below are counted at once, without waiting, so this wait also relies on the status
  // being noted after them.
  ASSERT_TRUE(NotedSoon("status Playing")) << "playing at the start";
  for (const char* line : {"IsEnabled on", "IsPlayEnabled on", "IsPauseEnabled on", "IsStopEnabled on",
                           "IsNextEnabled off", "IsPreviousEnabled off", "IsFastForwardEnabled off",
                           "IsRewindEnabled off", "type 2", "title Tessovar", "update", "buttons added"})
    EXPECT_EQ(Count(line), 1u) << line;
  EXPECT_EQ(Count("on the GUI thread: yes"), 0u) << "the controls are called off the GUI thread";

  // Space; libVLC reports the pause on its own thread.
  Key(VK_SPACE);
  PlayerNow(libvlc_Paused);
  EXPECT_TRUE(NotedSoon("status Paused"));
  // Marks the journal's end before the key, because "status Playing" is already in it from the
  // start.
  size_t seen = Noted().size();
  Key(VK_SPACE);
  PlayerNow(libvlc_Playing);
  EXPECT_TRUE(NotedSoon("status Playing", seen));

  // A hold point, crossed between two ticks: paused on it.
  const int64_t hold = programme::HoldPoints[1];
  // The last tick saw the picture 336 ms before the hold and this one finds it 64 ms past it, so
  // the hold lies inside a step of 400 ms.
  Playback.LastTime = hold - 336;
  fakevlc::script.time = hold + 64;
  seen = Noted().size();
  SendMessageW(form_->Handle(), WM_TIMER, 1, 0);
  // The two presses of Space made two calls, and the hold makes the third.
  EXPECT_EQ(Pauses(), 3u);
  PlayerNow(libvlc_Paused);
  EXPECT_TRUE(NotedSoon("status Paused", seen)) << "a hold is a pause";

  // Space goes on from the hold; the finale: a seek, the picture moving on.
  Key(VK_SPACE);
  PlayerNow(libvlc_Playing);
  ASSERT_TRUE(NotedSoon("status Playing", seen));
  // With this verdict, crossing the first hold point leads to the finale instead of a pause.
  Playback.Verdict = programme::InTime;
  Playback.LastTime = programme::HoldPoints[0] - 300;
  fakevlc::script.time = programme::HoldPoints[0] + 50;
  seen = Noted().size();
  SendMessageW(form_->Handle(), WM_TIMER, 1, 0);
  EXPECT_EQ(Playback.Verdict, programme::FinaleTaken);
  // A line that must not come cannot be waited for, so a wrong "Paused" is given time to arrive
  // before the count. The two expected are Space and the hold.
  Pump(100);
  EXPECT_EQ(Count("status Paused") , 2u) << "the finale jump is no pause";

  // A button pressed once the finale's jump has landed: on a pool thread,
  // acted on as the media keys on the GUI thread.
  fakevlc::Fire(libvlc_MediaPlayerTimeChanged, programme::FinaleStart + 250);
  FakeArgs pause(smtc::Button::Pause);
  // The GUI thread stands in join while Invoke runs, so a handler that waited for the form to
  // answer would never return. The button takes effect only in the pump that follows.
  std::thread([&] { controls_.handler->Invoke(&controls_, &pause); }).join();
  Pump(100);
  // Three up to the hold, the fourth from Space going on, the fifth from the button; the finale's
  // jump added none.
  EXPECT_EQ(Pauses(), 5u);
  PlayerNow(libvlc_Paused);
  FakeArgs stop(smtc::Button::Stop);
  std::thread([&] { controls_.handler->Invoke(&controls_, &stop); }).join();
  Pump(100);
  EXPECT_EQ(fakevlc::CallsNamed("stop").size(), 1u) << "stop as Escape";
  EXPECT_TRUE(NotedSoon("status Closed")) << "told at the end";
  EXPECT_EQ(Count("buttons removed 42"), 1u);
  EXPECT_EQ(controls_.references, 1u) << "every reference given back";
}

TEST_F(Win32Desktop, TheDisplayIsKeptOnWhileThePictureMovesUnderTheProgramsName) {
  StartIntegration();
  // Counted without pumping first: the request must exist, under its reason, by the time
  // StartDesktopIntegration returns.
  EXPECT_EQ(Count("power request Playing the programme"), 1u);
  EXPECT_EQ(Count("display on"), 1u) << "playing at the start";
  EXPECT_EQ(SendMessageW(form_->Handle(), WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);

  Key(VK_SPACE);
  PlayerNow(libvlc_Paused);
  EXPECT_TRUE(NotedSoon("display free")) << "a pause";
  Key(VK_SPACE);
  PlayerNow(libvlc_Playing);
  // Waiting for "display on" would succeed at once on the line from the start, so the test pumps
  // for a fixed time and counts.
  Pump(50);
  EXPECT_EQ(Count("display on"), 2u);

  const int64_t hold = programme::HoldPoints[2];
  Playback.LastTime = hold - 300;
  fakevlc::script.time = hold + 10;
  SendMessageW(form_->Handle(), WM_TIMER, 1, 0);
  PlayerNow(libvlc_Paused);
  Pump(50);
  EXPECT_EQ(Count("display free"), 2u) << "a hold";
  Key(VK_SPACE);
  PlayerNow(libvlc_Playing);
  Pump(50);
  EXPECT_EQ(Count("display on"), 3u);

  Key(VK_ESCAPE);
  // The third release matches the third "display on", although the player reports no pause here:
  // leaving must free the display by itself and then close the request.
  EXPECT_EQ(Count("display free"), 3u) << "exit";
  EXPECT_EQ(Count("power request closed"), 1u);
}

TEST(DisplayKeptOnCommands, TheScreenSaverAndTheMonitorOffAreTheOnesRefused) {
  EXPECT_TRUE(TurnsTheScreenOff(SC_SCREENSAVE, 0));
  EXPECT_TRUE(TurnsTheScreenOff(SC_MONITORPOWER, 2)) << "off";
  EXPECT_TRUE(TurnsTheScreenOff(SC_MONITORPOWER, 1)) << "low power";
  EXPECT_FALSE(TurnsTheScreenOff(SC_MONITORPOWER, -1)) << "on";
  // Windows uses the low four bits of the command itself, so they must be masked off before
  // comparing: 0xF143 has to count as SC_SCREENSAVE, 0xF140.
  EXPECT_TRUE(TurnsTheScreenOff(SC_SCREENSAVE | 3, 0)) << "the low four bits are the system's";
  EXPECT_FALSE(TurnsTheScreenOff(SC_CLOSE, 0));
}

}  // namespace
