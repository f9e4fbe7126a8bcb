#pragma once

/* The media overlay's controls as C code written the SDK's way, with what
 * their methods were called with (stdcall_controls.c). */
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct StdcallHandler StdcallHandler;

struct StdcallCalls {
  void* controls;       /* the object the methods belong to */
  int sameObject;       /* every method was called on it */
  int count;            /* methods called */
  const char* method;   /* the last of them */
  const GUID* iid;
  int status;
  int flag;
  long long token;
  HRESULT invokeResult; /* what the program's handler answered */
};
extern struct StdcallCalls stdcallCalls;

/* Fresh controls, and a fresh record of the calls. */
void* StdcallControls(void);

#ifdef __cplusplus
}
#endif
