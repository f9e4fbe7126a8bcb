#pragma once

#include <cstdint>

// Storage that keeps the copy waiting (a share that stalls, a disk that
// spins up) stops the picture while the programme plays. Once it has stood
// for WaitingNoteAfterMs the corner says so, and the note goes as soon as
// the picture moves again. A pause, a hold point or the finale gate never
// shows it: there the player is paused and the picture still by design.
// Nor does a seek or going on that the player takes a while to show
// (PictureStandingMs): that stand is the player's, not the storage's.
constexpr int64_t WaitingNoteAfterMs = 1500;
constexpr const char* WaitingNote = "Waiting for the video\u2026";

// Called at every tick, after the picture's time has been read.
void NoteWhileThePictureStands();
