#include "main_form.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <vector>

#include "application.h"
#include "hold_point_watcher.h"
#include "keyboard_commands.h"
#include "picture_clock.h"
#include "viewer_account.h"
#include "screens.h"
#include "shell.h"
#include "virtual_keys.h"
#include "playback_state.h"
#include "startup.h"
#include "teardown.h"
#include "teardown_bound.h"
#include "utf.h"

TrfMain* rfMain = nullptr;

namespace {

constexpr UINT_PTR rrTimerId = 1;
constexpr UINT_PTR ScreenSettleTimerId = 2;
constexpr UINT ScreenSettleMs = 300;  // displays change in bursts: placed once they settle
constexpr UINT TickMs = 400;
constexpr UINT HoldDueMessage = WM_APP + 1;
constexpr UINT FollowPictureMessage = WM_APP + 3;  // libVLC's news of a pause or play
constexpr const wchar_t* FormClass = L"TessovarMain";
constexpr const wchar_t* PanelClass = L"TessovarView";
constexpr int IconResource = 1;

void RegisterClasses(HINSTANCE instance, WNDPROC formProcedure) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = formProcedure;
  form.hInstance = instance;
  form.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IconResource));
  form.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  form.lpszClassName = FormClass;  // no class cursor: nothing to point at while watching
  RegisterClassExW(&form);
  WNDCLASSEXW panel = form;
  panel.lpfnWndProc = DefWindowProcW;
  panel.hIcon = nullptr;
  panel.lpszClassName = PanelClass;
  RegisterClassExW(&panel);
  registered = true;
}

}  // namespace

TrfMain::TrfMain() {
  Playback.VlcErrorText[0] = '\0';
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterClasses(instance, &WindowProcedure);
  window_ = CreateWindowExW(WS_EX_APPWINDOW, FormClass, WideFromUtf8(ProgrammeTitle).c_str(),
                            WS_POPUP | WS_CLIPCHILDREN, 0, 0, 651, 338, nullptr, nullptr, instance,
                            this);
  rrView = CreateWindowExW(0, PanelClass, L"", WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS |
                                                   WS_CLIPCHILDREN,
                           104, 64, 385, 217, window_, nullptr, instance, nullptr);
  SetTimer(window_, rrTimerId, TickMs, nullptr);
  rrHoldTimer = std::make_unique<HoldTimer>(window_, HoldDueMessage);
  surfaceFlush_ = std::make_unique<WineSurfaceFlush>();
}

namespace {

// The media keys and buttons by the key codes the key handler takes.
uint16_t KeyForAppCommand(int command) {
  switch (command) {
    case APPCOMMAND_MEDIA_PLAY_PAUSE: return vk::MediaPlayPause;
    case APPCOMMAND_MEDIA_PLAY: return vk::Play;
    case APPCOMMAND_MEDIA_PAUSE: return vk::Pause;
    case APPCOMMAND_MEDIA_STOP: return vk::MediaStop;
    default: return 0;
  }
}

uint16_t KeyForButton(smtc::Button button) {
  switch (button) {
    case smtc::Button::Play: return vk::Play;
    case smtc::Button::Pause: return vk::Pause;
    case smtc::Button::Stop: return vk::MediaStop;
    default: return 0;
  }
}

// A media key can come as WM_KEYDOWN, as WM_APPCOMMAND or as both, in either
// order, from one press: the second of a pair within this time does nothing.
constexpr LONG SamePressMs = 100;

// The taskbar keeps below a window it knows to be full screen. ITaskbarList
// talks to the shell: asked from a thread of its own.
DWORD WINAPI MarkFullscreen(void* window) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ITaskbarList2* taskbar = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList2,
                                 reinterpret_cast<void**>(&taskbar)))) {
    if (SUCCEEDED(taskbar->HrInit())) taskbar->MarkFullscreenWindow(static_cast<HWND>(window), TRUE);
    taskbar->Release();
  }
  CoUninitialize();
  return 0;
}

const UINT TaskbarButtonCreated = RegisterWindowMessageW(L"TaskbarButtonCreated");

}  // namespace

TrfMain::~TrfMain() {
  PictureClockOnMoves(nullptr);
  mediaTransport_.reset();
  displayKeptOn_.reset();
  ReleasePlayer();
  surfaceFlush_.reset();
  rrHoldTimer.reset();
  if (IsWindow(window_)) DestroyWindow(window_);
}

void TrfMain::GiveBackDesktop() {
  if (displayKeptOn_) displayKeptOn_->Follow(false);
  if (mediaTransport_) mediaTransport_->Follow(false);
}

void TrfMain::FormCreate() { RunStartup(); }

void TrfMain::StartDesktopIntegration(std::unique_ptr<MediaTransport> mediaTransport,
                                      std::unique_ptr<DisplayKeptOn> displayKeptOn) {
  mediaTransport_ = std::move(mediaTransport);
  displayKeptOn_ = std::move(displayKeptOn);
  // Posted: the form drops what is still queued when it goes, and the
  // player's events are detached before that.
  PictureClockOnMoves([] {
    if (rfMain) PostMessageW(rfMain->Handle(), FollowPictureMessage, 0, 0);
  });
  FollowPicture();
}

void TrfMain::FollowPicture() {
  const bool playing = Playback.Playing == 1;
  const bool moving = playing && ViewerAskedToMove();
  if (displayKeptOn_) displayKeptOn_->Follow(moving);
  if (mediaTransport_) mediaTransport_->Follow(moving);
  if (!playing) {  // to the end of the programme, not after
    mediaTransport_.reset();
    displayKeptOn_.reset();
  }
}

RECT TrfMain::ChosenScreen() const { return MonitorRectOrPrimary(screenName_); }

void TrfMain::CoverChosenScreen() {
  const RECT r = ChosenScreen();
  SetWindowPos(window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (Playback.VlcPlayer) PlaceView(r.right - r.left, r.bottom - r.top);
}

void TrfMain::ShowMaximised() {
  // Borderless and maximised covers the whole monitor, task bar included.
  const RECT r = ChosenScreen();
  SetWindowPos(window_, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(window_);
}

void TrfMain::Hide() { ShowWindow(window_, SW_HIDE); }

bool TrfMain::RunOpenDialog(std::string& chosenPath) {
  std::vector<wchar_t> file(32768, L'\0');  // the longest path Windows has
  static const wchar_t Filter[] =
      L"mp4 files\0*.mp4\0"
      L"Video files\0*.mp4;*.mov;*.mkv;*.webm;*.ts;*.m2ts;*.mts;*.mpg;*.vob;*.avi\0"
      L"mkv files\0*.mkv\0avi files\0*.avi\0All files\0*.*\0";
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = Filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = L"Tessovar - Open Video";
  dialog.Flags = OFN_ENABLESIZING | OFN_EXPLORER;
  if (!GetOpenFileNameW(&dialog)) return false;
  chosenPath = Utf8FromWide(file.data());
  return true;
}

LRESULT CALLBACK TrfMain::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    static_cast<TrfMain*>(created)->window_ = window;
  }
  auto* form = reinterpret_cast<TrfMain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return form ? form->Handle(message, wParam, lParam)
              : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TrfMain::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == TaskbarButtonCreated) {
    if (HANDLE marker = CreateThread(nullptr, 0, MarkFullscreen, window_, 0, nullptr)) CloseHandle(marker);
    return 0;
  }
  switch (message) {
    case WM_TIMER:
      if (wParam == rrTimerId) {
        rrTimerTimer();
        FollowPicture();
      } else if (wParam == ScreenSettleTimerId) {
        KillTimer(window_, ScreenSettleTimerId);
        CoverChosenScreen();
      }
      return 0;
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:  // physical pixels stay: placed by the monitor's own rectangle
      SetTimer(window_, ScreenSettleTimerId, ScreenSettleMs, nullptr);
      return 0;
    case HoldDueMessage:
      if (rrHoldTimer->TakeExpiry(wParam)) HoldPointDue();
      FollowPicture();
      return 0;
    case FollowPictureMessage:
      FollowPicture();
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_MEDIA_PLAY_PAUSE || wParam == VK_MEDIA_STOP) {
        MediaKey(static_cast<uint16_t>(wParam), false);
        return 0;
      }
      // Windows' virtual-key codes are the key handler's own: the digit
      // keys carry 49 to 55 on any layout, the keypad keys their own codes.
      FormKeyDown(static_cast<uint16_t>(wParam));
      FollowPicture();
      return 0;
    case WM_APPCOMMAND:
      if (const uint16_t key = KeyForAppCommand(GET_APPCOMMAND_LPARAM(lParam))) {
        MediaKey(key, true);
        return TRUE;  // taken: no other program acts on it too
      }
      break;
    case MediaButtonMessage:
      if (const uint16_t key = KeyForButton(static_cast<smtc::Button>(wParam))) MediaCommand(key);
      return 0;
    case WM_SYSCOMMAND:
      // While the picture moves, no screen saver and no monitor switched off.
      if (TurnsTheScreenOff(wParam, lParam) && displayKeptOn_ && displayKeptOn_->Held()) return 0;
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT || reinterpret_cast<HWND>(wParam) == rrView) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_CLOSE:
      FormClose();
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      KillTimer(window_, rrTimerId);
      Application->Terminate();  // the main form's closing ends the application
      return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void TrfMain::FormClose() { HideAndEndPlayback(); }

void TrfMain::rrTimerTimer() { TimerTick(); }

void TrfMain::FormKeyDown(uint16_t key) { RunKeyCommand(key); }

void TrfMain::MediaCommand(uint16_t key) {
  FormKeyDown(key);
  FollowPicture();
}

void TrfMain::MediaKey(uint16_t key, bool asAppCommand) {
  const LONG now = GetMessageTime();
  const bool pairsTheLast = lastMediaKey_.key == key && lastMediaKey_.asAppCommand != asAppCommand &&
                            now - lastMediaKey_.time <= SamePressMs;
  if (pairsTheLast) {
    lastMediaKey_ = {};
    return;
  }
  lastMediaKey_ = {key, asAppCommand, now};
  MediaCommand(key);
}
