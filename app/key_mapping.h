#pragma once

#include <cstdint>

// The platform key code for a Qt key event. keypad: Qt marked the key as a
// keypad key. digitOnKey: the top-row digit the physical key carries in the
// current layout, whatever it types without Shift, or -1. Keys without a
// command map to 0.
uint16_t VirtualKeyFor(int qtKey, bool keypad, int digitOnKey);
