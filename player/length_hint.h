#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One way a file of the wrong length may hold the programme: a copy at one
// of programme::Speeds with the programme starting at offset in it.
struct LengthReading {
  std::size_t speed;  // index into programme::Speeds
  int64_t offset;     // ms; negative for a missing start
  bool operator==(const LengthReading&) const = default;
};

// The readings a length allows, the nearest to that copy's length first.
// With givenSpeed (an index, the viewer's --speed) only that speed is read.
// Otherwise the programme's own speed always, and another speed where the
// length is nearer that copy's length than the programme's own, by less
// than half the way between the two. The offset of each is the one given,
// or none, where that fits at its speed, else the length's difference from
// that copy's.
std::vector<LengthReading> LengthReadings(int64_t videoLength, int givenSpeed = -1,
                                          std::optional<int32_t> givenOffset = std::nullopt);

// Lines for the wrong-length message: the length measured, the offset given
// if one was, and each reading with the command that plays it (with --speed
// where the length alone would not take that speed at that offset). The
// file is written "<file>": a path can be long and need quoting.
std::string LengthHint(int64_t videoLength, bool offsetGiven, int32_t offset, int givenSpeed = -1);

// h:mm:ss.mmm
std::string FormatClock(int64_t ms);
