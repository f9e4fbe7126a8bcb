#include "length_hint.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "programme.h"

namespace {

constexpr int64_t NominalLength = 4356000;  // 1:12:36, the length the message names

// A speed is named in the hint only when a copy at it is further from the
// programme's own length than extra material before the programme or a
// missing start would put a copy at its own speed: the 4 % speeds, 174 s
// away. The 0.1 % speeds lie 4.4 s away, where a few seconds of other
// material are the likelier reading.
constexpr int64_t NamedSpeedGap = 60000;

std::string Seconds(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(std::llabs(ms)) / 1000.0);
  return text;
}

// The speed a file of this length is a copy at: one named speed when the
// length is nearer its length than the programme's own, by less than half
// the way between the two; otherwise the programme's own.
const programme::SpeedRatio& LikelySpeed(int64_t videoLength) {
  const programme::SpeedRatio& own = programme::Speeds[programme::OwnSpeed];
  for (const programme::SpeedRatio& speed : programme::Speeds) {
    const int64_t length = Scaled(NominalLength, speed);
    const int64_t gap = std::llabs(length - NominalLength);
    if (gap > NamedSpeedGap && std::llabs(videoLength - length) < gap / 2) return speed;
  }
  return own;
}

}  // namespace

int64_t FittingOffset(int64_t videoLength) { return videoLength - NominalLength; }

std::string FormatClock(int64_t ms) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld", static_cast<long long>(ms / 3600000),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                static_cast<long long>(ms % 1000));
  return text;
}

std::string LengthHint(int64_t videoLength, bool offsetGiven, int32_t offset, bool onlyOwnSpeed) {
  std::string hint = "The file is " + FormatClock(videoLength) + " long";
  hint += offsetGiven ? ", which does not fit the offset " + std::to_string(offset) + " that was given.\n"
                      : ".\n";
  const programme::SpeedRatio& speed =
      onlyOwnSpeed ? programme::Speeds[programme::OwnSpeed] : LikelySpeed(videoLength);
  const int64_t fitting = videoLength - Scaled(NominalLength, speed);
  if (fitting > std::numeric_limits<int32_t>::max()) return hint;  // no offset reaches that far
  const std::string command = "tessovar <file> " + std::to_string(fitting);
  if (speed.Runs) {
    const std::string copy = std::string("a copy that ") + speed.Runs;
    if (fitting > 0) {
      hint += "If it is " + copy + " and the extra " + Seconds(fitting) +
              " come before the programme, start it with the offset " + std::to_string(fitting) + ": " + command;
    } else if (fitting < 0) {
      hint += "It looks like " + copy + ", " + Seconds(fitting) + " shorter; if its start is missing: " + command;
    } else {
      hint += "It holds " + copy + " with no offset: tessovar <file>";
    }
  } else if (fitting > 0) {
    hint += "If the extra " + Seconds(fitting) +
            " come before the programme, start it with the offset " + std::to_string(fitting) +
            ": " + command;
  } else if (fitting < 0) {
    hint += Seconds(fitting) + " shorter than the programme; if its start is missing: " + command;
  } else {
    hint += "It holds the programme with no offset: tessovar <file>";
  }
  return hint;
}
