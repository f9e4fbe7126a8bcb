#pragma once

// libVLC's stop and release at the programme's end can wait for ever: on
// storage that never answers, a read holds libVLC's input thread and the
// stop waits for it. So they are made within one bound, counted from the
// first of them; past it the process ends without them, with the exit
// status it would have had (Playback.ExitStatus), the window gone and the
// desktop given back before.
constexpr int TeardownBoundMs = 2500;

// The bound counts from now, unless it has begun: the viewer's key, before
// the window is taken away (wine can take 2 s to hide it).
void StartTeardownBound();

// Makes the call within what is left of the bound, or ends the process.
void CallWithinTeardownBound(void (*call)(void*), void* argument);

// The viewer ends the programme (Escape, the media keys' stop, a close
// request): nothing plays on, the desktop is given back at once, and the
// player is stopped within the bound.
void EndPlayback();

// The same, with the window taken off the screen first, within the bound
// counted from now: libVLC's stop may take its whole bound.
void HideAndEndPlayback();
