#include "media_transport.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>

namespace {

// combase's string and activation functions, looked up at run time: they
// are not there before Windows 8, where the program runs too.
struct Combase {
  HRESULT(WINAPI* createString)(LPCWSTR, UINT32, HSTRING*) = nullptr;
  HRESULT(WINAPI* deleteString)(HSTRING) = nullptr;
  HRESULT(WINAPI* activationFactory)(HSTRING, REFIID, void**) = nullptr;
};

const Combase& Runtime() {
  static const Combase runtime = [] {
    Combase found;
    HMODULE combase = LoadLibraryExW(L"combase.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!combase) return found;
    found.createString = reinterpret_cast<decltype(found.createString)>(
        reinterpret_cast<void*>(GetProcAddress(combase, "WindowsCreateString")));
    found.deleteString = reinterpret_cast<decltype(found.deleteString)>(
        reinterpret_cast<void*>(GetProcAddress(combase, "WindowsDeleteString")));
    found.activationFactory = reinterpret_cast<decltype(found.activationFactory)>(
        reinterpret_cast<void*>(GetProcAddress(combase, "RoGetActivationFactory")));
    return found;
  }();
  return runtime;
}

class String {
 public:
  explicit String(const wchar_t* text) {
    if (Runtime().createString) Runtime().createString(text, static_cast<UINT32>(wcslen(text)), &value_);
  }
  ~String() {
    if (value_) Runtime().deleteString(value_);
  }
  String(const String&) = delete;
  String& operator=(const String&) = delete;
  HSTRING get() const { return value_; }

 private:
  HSTRING value_ = nullptr;
};

std::string Hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
  return text;
}

// The delegate the controls call on a pool thread: it only posts the button.
class ButtonHandler : public smtc::IButtonPressedHandler {
 public:
  ButtonHandler(HWND window, UINT message) : window_(window), message_(message) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == smtc::IID_ButtonPressedHandler || iid == smtc::IID_AgileObject) {
      *object = static_cast<smtc::IButtonPressedHandler*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(smtc::IControls*, smtc::IButtonPressedArgs* args) override {
    smtc::Button button{};
    if (!args || FAILED(args->get_Button(&button))) return S_OK;
    PostMessageW(window_, message_, static_cast<WPARAM>(button), 0);
    return S_OK;
  }

 private:
  virtual ~ButtonHandler() = default;
  std::atomic<ULONG> references_{1};
  HWND window_;
  UINT message_;
};

void ShowTheProgramme(smtc::IControls* controls) {
  smtc::IDisplayUpdater* updater = nullptr;
  if (FAILED(controls->get_DisplayUpdater(&updater)) || !updater) return;
  updater->put_Type(smtc::PlaybackType::Video);
  smtc::IVideoDisplayProperties* video = nullptr;
  if (SUCCEEDED(updater->get_VideoProperties(&video)) && video) {
    const String title(L"Tessovar");
    video->put_Title(title.get());
    video->Release();
  }
  updater->Update();
  updater->Release();
}

}  // namespace

struct MediaTransport::State {
  Opener open;
  HWND window;
  UINT message;
  std::mutex guard;
  std::condition_variable changed;
  bool moving = false;
  bool ending = false;

  void Run() {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    smtc::IControls* controls = open();
    EventRegistrationToken token{};
    std::optional<bool> shownMoving;  // nothing shown yet
    if (controls) {
      controls->put_IsEnabled(true);
      controls->put_IsPlayEnabled(true);
      controls->put_IsPauseEnabled(true);
      controls->put_IsStopEnabled(true);
      controls->put_IsNextEnabled(false);
      controls->put_IsPreviousEnabled(false);
      controls->put_IsFastForwardEnabled(false);
      controls->put_IsRewindEnabled(false);
      ShowTheProgramme(controls);
      auto* handler = new ButtonHandler(window, message);
      controls->add_ButtonPressed(handler, &token);
      handler->Release();  // the controls keep theirs
    }
    std::unique_lock<std::mutex> lock(guard);
    for (;;) {
      changed.wait(lock, [&] { return ending || moving != shownMoving; });
      if (ending) break;
      shownMoving = moving;
      lock.unlock();
      if (controls) {
        controls->put_PlaybackStatus(*shownMoving ? smtc::PlaybackStatus::Playing
                                                  : smtc::PlaybackStatus::Paused);
      }
      lock.lock();
    }
    lock.unlock();
    if (controls) {
      controls->remove_ButtonPressed(token);
      controls->put_PlaybackStatus(smtc::PlaybackStatus::Closed);
      controls->put_IsEnabled(false);
      controls->Release();
    }
    CoUninitialize();
  }
};

namespace {

DWORD WINAPI RunTransport(void* parameter) {
  auto* owned = static_cast<std::shared_ptr<MediaTransport::State>*>(parameter);
  std::shared_ptr<MediaTransport::State> state = *owned;
  delete owned;
  state->Run();
  return 0;
}

}  // namespace

MediaTransport::MediaTransport(Opener open, HWND window, UINT message)
    : state_(std::make_shared<State>()) {
  state_->open = std::move(open);
  state_->window = window;
  state_->message = message;
  thread_ = CreateThread(nullptr, 0, RunTransport, new std::shared_ptr<State>(state_), 0, nullptr);
}

MediaTransport::~MediaTransport() {
  {
    std::lock_guard<std::mutex> lock(state_->guard);
    state_->ending = true;
  }
  state_->changed.notify_one();
  if (thread_) {
    WaitForSingleObject(thread_, 1000);  // the programme is over: a bounded wait, unseen
    CloseHandle(thread_);
  }
}

void MediaTransport::Follow(bool pictureMoving) {
  {
    std::lock_guard<std::mutex> lock(state_->guard);
    if (state_->moving == pictureMoving) return;
    state_->moving = pictureMoving;
  }
  state_->changed.notify_one();
}

smtc::IControls* SystemMediaControlsFor(HWND window, std::string& reason) {
  if (!Runtime().activationFactory || !Runtime().createString) {
    reason = "no Windows Runtime (combase.dll) before Windows 8";
    return nullptr;
  }
  const String name(smtc::RuntimeClass);
  smtc::IInterop* interop = nullptr;
  HRESULT result = Runtime().activationFactory(name.get(), smtc::IID_Interop, reinterpret_cast<void**>(&interop));
  if (FAILED(result) || !interop) {
    reason = "no System Media Transport Controls on this system (" + Hex(result) + ")";
    return nullptr;
  }
  smtc::IControls* controls = nullptr;
  result = interop->GetForWindow(window, smtc::IID_Controls, reinterpret_cast<void**>(&controls));
  interop->Release();
  if (FAILED(result) || !controls) {
    reason = "the System Media Transport Controls refused the window (" + Hex(result) + ")";
    return nullptr;
  }
  return controls;
}
