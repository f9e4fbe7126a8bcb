#pragma once

#include <cstdint>

// The top-row digit (0 to 9) that the X key code carries on any shift level
// of the event's keyboard group, or -1. This finds the digit keys by the
// physical key, as on layouts whose top row types other characters unshifted.
int DigitOnKey(uint32_t xKeyCode, uint32_t xState);
