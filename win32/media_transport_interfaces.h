#pragma once

// The few Windows Runtime interfaces of the System Media Transport Controls
// (Windows 10 and later) that the program drives, declared from Microsoft's
// published interface definitions (Windows.Media.idl and
// systemmediatransportcontrolsinterop.idl), since Debian's mingw-w64
// declares none of them. Each interface lists its methods in their vtable
// order; the ones the program never calls keep their slot with a plain
// signature.

#include <eventtoken.h>
#include <hstring.h>
#include <inspectable.h>
#include <windows.h>

namespace smtc {

enum class PlaybackStatus : int { Closed = 0, Changing = 1, Stopped = 2, Playing = 3, Paused = 4 };
enum class PlaybackType : int { Unknown = 0, Music = 1, Video = 2, Image = 3 };
enum class Button : int {
  Play = 0, Pause = 1, Stop = 2, Record = 3, FastForward = 4, Rewind = 5, Next = 6, Previous = 7,
  ChannelUp = 8, ChannelDown = 9,
};

constexpr wchar_t RuntimeClass[] = L"Windows.Media.SystemMediaTransportControls";

// {DDB0472D-C911-4A1F-86D9-DC3D71A95F5A}
constexpr GUID IID_Interop{0xddb0472d, 0xc911, 0x4a1f, {0x86, 0xd9, 0xdc, 0x3d, 0x71, 0xa9, 0x5f, 0x5a}};
// {99FA3FF4-1742-42A6-902E-087D41F965EC}
constexpr GUID IID_Controls{0x99fa3ff4, 0x1742, 0x42a6, {0x90, 0x2e, 0x08, 0x7d, 0x41, 0xf9, 0x65, 0xec}};
// {8ABBC53E-FA55-4ECF-AD8E-C984E5DD1550}
constexpr GUID IID_DisplayUpdater{0x8abbc53e, 0xfa55, 0x4ecf, {0xad, 0x8e, 0xc9, 0x84, 0xe5, 0xdd, 0x15, 0x50}};
// {5609FDB1-5D2D-4872-8170-45DEE5BC2F5C}
constexpr GUID IID_VideoProperties{0x5609fdb1, 0x5d2d, 0x4872, {0x81, 0x70, 0x45, 0xde, 0xe5, 0xbc, 0x2f, 0x5c}};
// {B7F47116-A56F-4DC8-9E11-92031F4A87C2}
constexpr GUID IID_ButtonPressedArgs{0xb7f47116, 0xa56f, 0x4dc8, {0x9e, 0x11, 0x92, 0x03, 0x1f, 0x4a, 0x87, 0xc2}};
// TypedEventHandler<SystemMediaTransportControls, SystemMediaTransportControlsButtonPressedEventArgs>
// {0557E996-7B23-5BAE-AA81-EA0D671143A4}
constexpr GUID IID_ButtonPressedHandler{0x0557e996, 0x7b23, 0x5bae, {0xaa, 0x81, 0xea, 0x0d, 0x67, 0x11, 0x43, 0xa4}};
// {94EA2B94-E9CC-49E0-C0FF-EE64CA8F5B90}: callable from any thread, as the handler is
constexpr GUID IID_AgileObject{0x94ea2b94, 0xe9cc, 0x49e0, {0xc0, 0xff, 0xee, 0x64, 0xca, 0x8f, 0x5b, 0x90}};

struct IVideoDisplayProperties : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Title(HSTRING* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Title(HSTRING value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Subtitle(HSTRING* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Subtitle(HSTRING value) = 0;
};

struct IDisplayUpdater : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Type(PlaybackType* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Type(PlaybackType value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_AppMediaId(HSTRING* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_AppMediaId(HSTRING value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Thumbnail(IUnknown** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Thumbnail(IUnknown* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MusicProperties(IInspectable** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_VideoProperties(IVideoDisplayProperties** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ImageProperties(IInspectable** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyFromFileAsync(int type, IUnknown* file, IUnknown** operation) = 0;
  virtual HRESULT STDMETHODCALLTYPE ClearAll() = 0;
  virtual HRESULT STDMETHODCALLTYPE Update() = 0;
};

struct IButtonPressedArgs : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Button(Button* value) = 0;
};

struct IControls;

// The delegate the controls call, on a thread of the system's pool.
struct IButtonPressedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IControls* sender, IButtonPressedArgs* args) = 0;
};

struct IControls : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_PlaybackStatus(PlaybackStatus* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_PlaybackStatus(PlaybackStatus value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DisplayUpdater(IDisplayUpdater** value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SoundLevel(int* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsPlayEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsPlayEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsStopEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsStopEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsPauseEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsPauseEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsRecordEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsRecordEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsFastForwardEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsFastForwardEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsRewindEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsRewindEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsPreviousEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsPreviousEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsNextEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsNextEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsChannelUpEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsChannelUpEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_IsChannelDownEnabled(boolean* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsChannelDownEnabled(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_ButtonPressed(IButtonPressedHandler* handler,
                                                      EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_ButtonPressed(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_PropertyChanged(IUnknown* handler, EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_PropertyChanged(EventRegistrationToken token) = 0;
};

// What RoGetActivationFactory gives for the runtime class: the controls of a
// desktop program's window.
struct IInterop : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE GetForWindow(HWND window, REFIID riid, void** controls) = 0;
};

}  // namespace smtc
