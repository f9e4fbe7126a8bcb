#pragma once

#include <cstdint>
#include <string>

// The offset at which a file of this length holds the programme, if the
// difference from the programme's nominal 1:12:36 is material before the
// programme (positive) or a missing start (negative).
int64_t FittingOffset(int64_t videoLength);

// Lines for the wrong-length message: the length measured, the offset given
// if one was, and the offset that would fit. A length near a 4 % copy's is
// taken for one: the offset proposed is that copy's, and the hint names its
// speed (never an offset at the programme's own speed, which would misplace
// every moment). onlyOwnSpeed: the programme's own speed alone (--speed=1).
// The file is written "<file>": a path can be long and need quoting.
std::string LengthHint(int64_t videoLength, bool offsetGiven, int32_t offset, bool onlyOwnSpeed = false);

// h:mm:ss.mmm
std::string FormatClock(int64_t ms);
