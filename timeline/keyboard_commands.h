#pragma once

#include <cstdint>

// Carries out the command bound to a platform key code; other codes do nothing.
// Besides the programme's keys, the media keys: play/pause as Space, play
// and pause as their own state, stop as Escape.
void RunKeyCommand(uint16_t key);

// The volume the keypad's keys would set, bounds and feedback alike, from a
// percentage; for the desktop's media controls.
void SetVolumePercent(int volume);
