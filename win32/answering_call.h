#pragma once

// Runs a call that may wait for another thread's window messages (libVLC's
// video window thread destroying its window inside the panel) on a worker
// thread, while the calling GUI thread answers the messages sent to its
// windows until the call returns, boundMs at the most. Posted messages
// (keys, timer ticks) stay queued meanwhile: nothing of the programme acts
// while it waits. False when the call has not returned in time; it is left
// to run on (argument must outlive it).
bool CallAnsweringSentMessages(void (*call)(void*), void* argument, int boundMs);
