/* The media overlay's controls written as Windows' SDK declares COM and
 * WinRT methods in C: a table of __stdcall functions taking the object
 * first. The calling-convention test calls them through the program's own
 * C++ declarations; on 32-bit Windows a method of another convention takes
 * its arguments from the wrong places. */
#include <windows.h>
#include <eventtoken.h>
#include <rpcndr.h>

#include "stdcall_controls.h"

struct StdcallCalls stdcallCalls;

typedef struct Controls Controls;
typedef struct {
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(Controls* This, REFIID riid, void** object);
  ULONG(STDMETHODCALLTYPE* AddRef)(Controls* This);
  ULONG(STDMETHODCALLTYPE* Release)(Controls* This);
  void* inspectable[3]; /* GetIids, GetRuntimeClassName, GetTrustLevel */
  void* getPlaybackStatus;
  HRESULT(STDMETHODCALLTYPE* put_PlaybackStatus)(Controls* This, int value);
  void* getDisplayUpdaterAndSoundLevelAndIsEnabled[3];
  HRESULT(STDMETHODCALLTYPE* put_IsEnabled)(Controls* This, boolean value);
  void* getIsPlayEnabled;
  HRESULT(STDMETHODCALLTYPE* put_IsPlayEnabled)(Controls* This, boolean value);
  void* playStopPauseRecordForwardRewindPreviousNextChannels[18];
  HRESULT(STDMETHODCALLTYPE* add_ButtonPressed)(Controls* This, StdcallHandler* handler,
                                                EventRegistrationToken* token);
  HRESULT(STDMETHODCALLTYPE* remove_ButtonPressed)(Controls* This, EventRegistrationToken token);
} ControlsVtbl;
struct Controls {
  const ControlsVtbl* lpVtbl;
};

/* The handler the program gives, called back as the system would. */
typedef struct {
  HRESULT(STDMETHODCALLTYPE* QueryInterface)(StdcallHandler* This, REFIID riid, void** object);
  ULONG(STDMETHODCALLTYPE* AddRef)(StdcallHandler* This);
  ULONG(STDMETHODCALLTYPE* Release)(StdcallHandler* This);
  HRESULT(STDMETHODCALLTYPE* Invoke)(StdcallHandler* This, void* sender, void* args);
} HandlerVtbl;
struct StdcallHandler {
  const HandlerVtbl* lpVtbl;
};

static void Record(Controls* This, const char* method) {
  stdcallCalls.sameObject = stdcallCalls.sameObject && This == stdcallCalls.controls;
  stdcallCalls.method = method;
  ++stdcallCalls.count;
}

static HRESULT STDMETHODCALLTYPE QueryInterface(Controls* This, REFIID riid, void** object) {
  Record(This, "QueryInterface");
  stdcallCalls.iid = riid;
  *object = This;
  return S_OK;
}
static ULONG STDMETHODCALLTYPE AddRef(Controls* This) {
  Record(This, "AddRef");
  return 2;
}
static ULONG STDMETHODCALLTYPE Release(Controls* This) {
  Record(This, "Release");
  return 1;
}
static HRESULT STDMETHODCALLTYPE PutPlaybackStatus(Controls* This, int value) {
  Record(This, "put_PlaybackStatus");
  stdcallCalls.status = value;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE PutIsEnabled(Controls* This, boolean value) {
  Record(This, "put_IsEnabled");
  stdcallCalls.flag = value;
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE PutIsPlayEnabled(Controls* This, boolean value) {
  Record(This, "put_IsPlayEnabled");
  stdcallCalls.flag = value;
  return 0x12345678;
}
static HRESULT STDMETHODCALLTYPE AddButtonPressed(Controls* This, StdcallHandler* handler,
                                                  EventRegistrationToken* token) {
  Record(This, "add_ButtonPressed");
  token->value = 0x0123456789abcdefLL;
  /* The system calls the handler back, with the controls and its arguments. */
  stdcallCalls.invokeResult = handler->lpVtbl->Invoke(handler, This, &stdcallCalls);
  return S_OK;
}
static HRESULT STDMETHODCALLTYPE RemoveButtonPressed(Controls* This, EventRegistrationToken token) {
  Record(This, "remove_ButtonPressed");
  stdcallCalls.token = token.value;
  return S_OK;
}

static const ControlsVtbl controlsVtbl = {
    .QueryInterface = QueryInterface,
    .AddRef = AddRef,
    .Release = Release,
    .put_PlaybackStatus = PutPlaybackStatus,
    .put_IsEnabled = PutIsEnabled,
    .put_IsPlayEnabled = PutIsPlayEnabled,
    .add_ButtonPressed = AddButtonPressed,
    .remove_ButtonPressed = RemoveButtonPressed,
};
static Controls controls = {&controlsVtbl};

void* StdcallControls(void) {
  static const struct StdcallCalls fresh = {.sameObject = 1};
  stdcallCalls = fresh;
  stdcallCalls.controls = &controls;
  return &controls;
}
