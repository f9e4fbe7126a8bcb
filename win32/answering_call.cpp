#include "answering_call.h"

#include <windows.h>

namespace {

struct Work {
  void (*call)(void*);
  void* argument;
};

DWORD WINAPI RunWork(void* parameter) {
  const Work* work = static_cast<const Work*>(parameter);
  work->call(work->argument);
  return 0;
}

}  // namespace

void CallAnsweringSentMessages(void (*call)(void*), void* argument) {
  Work work{call, argument};
  HANDLE worker = CreateThread(nullptr, 0, RunWork, &work, 0, nullptr);
  if (!worker) {
    call(argument);
    return;
  }
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &worker, INFINITE, QS_SENDMESSAGE, 0);
    if (woken != WAIT_OBJECT_0 + 1) break;  // the call returned (or the wait failed)
    // Delivers the messages sent from other threads; removes nothing queued.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
}
