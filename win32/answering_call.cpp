#include "answering_call.h"

#include <windows.h>

namespace {

// The worker's own: it may outlive the wait.
struct Work {
  void (*call)(void*);
  void* argument;
};

DWORD WINAPI RunWork(void* parameter) {
  const Work* work = static_cast<const Work*>(parameter);
  work->call(work->argument);
  delete work;
  return 0;
}

}  // namespace

bool CallAnsweringSentMessages(void (*call)(void*), void* argument, int boundMs) {
  auto* work = new Work{call, argument};
  HANDLE worker = CreateThread(nullptr, 0, RunWork, work, 0, nullptr);
  if (!worker) {
    delete work;
    call(argument);
    return true;
  }
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(boundMs);
  bool returned = false;
  for (;;) {
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &worker, left, QS_SENDMESSAGE, 0);
    if (woken == WAIT_OBJECT_0) returned = true;
    if (woken != WAIT_OBJECT_0 + 1) break;  // returned, out of time, or the wait failed
    // Delivers the messages sent from other threads; removes nothing queued.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  CloseHandle(worker);
  return returned;
}
