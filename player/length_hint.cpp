#include "length_hint.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int64_t NominalLength = 4356000;  // 1:12:36, the length the message names

std::string Seconds(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(std::llabs(ms)) / 1000.0);
  return text;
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

std::string LengthHint(int64_t videoLength, bool offsetGiven, int32_t offset) {
  std::string hint = "The file is " + FormatClock(videoLength) + " long";
  hint += offsetGiven ? ", which does not fit the offset " + std::to_string(offset) + " that was given.\n"
                      : ".\n";
  const int64_t fitting = FittingOffset(videoLength);
  if (fitting > std::numeric_limits<int32_t>::max()) return hint;  // no offset reaches that far
  const std::string command = "tessovar <file> " + std::to_string(fitting);
  if (fitting > 0) {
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
