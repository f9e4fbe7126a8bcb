#include "length_hint.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "programme.h"

namespace {

constexpr int64_t NominalLength = 4356000;  // 1:12:36, the length the message names

// "4.4 s"; under a second in ms, which tenths would show as 0.0 s.
std::string Seconds(int64_t ms) {
  char text[32];
  if (std::llabs(ms) < 1000) return std::to_string(std::llabs(ms)) + " ms";
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(std::llabs(ms)) / 1000.0);
  return text;
}

// The lines are built by appending: GCC 12 warns falsely (-Wrestrict) about
// a literal put in front of a temporary string.

// What an offset means: other material before the programme, or a missing start.
std::string OffsetMeaning(int64_t offset) {
  return Seconds(offset) + (offset > 0 ? " of other material come before the programme" : " of its start are missing");
}

std::string Command(int64_t videoLength, const LengthReading& reading) {
  std::string command = "tessovar <file>";
  if (reading.offset != 0) command.append(" ").append(std::to_string(reading.offset));
  const int32_t offset = static_cast<int32_t>(reading.offset);
  if (FittingSpeed(offset, videoLength) != static_cast<int>(reading.speed))
    command.append(" --speed=").append(programme::Speeds[reading.speed].Word);
  return command;
}

std::string Line(int64_t videoLength, const LengthReading& reading) {
  const char* runs = programme::Speeds[reading.speed].Runs;
  std::string line;
  if (runs) {
    line.append("If the copy ").append(runs);
    if (reading.offset != 0) line.append(" and ").append(OffsetMeaning(reading.offset));
  } else if (reading.offset != 0) {
    line.append("If ").append(OffsetMeaning(reading.offset));
  } else {
    line.append("It holds the programme with no offset");
  }
  return line.append(": ").append(Command(videoLength, reading));
}

}  // namespace

std::vector<LengthReading> LengthReadings(int64_t videoLength, int givenSpeed, std::optional<int32_t> givenOffset) {
  struct Found {
    LengthReading reading;
    int64_t distance;  // from that copy's length: how near the reading is
  };
  std::vector<Found> found;
  for (std::size_t i = 0; i < programme::Speeds.size(); ++i) {
    const programme::SpeedRatio& speed = programme::Speeds[i];
    const int64_t length = NominalAtSpeed(NominalLength, speed);
    const int64_t exact = videoLength - length;
    if (exact < std::numeric_limits<int32_t>::min() || exact > std::numeric_limits<int32_t>::max()) continue;
    const bool read = givenSpeed >= 0 ? static_cast<int>(i) == givenSpeed
                                      : i == programme::OwnSpeed ||
                                            std::llabs(exact) < std::llabs(length - NominalLength) / 2;
    if (!read) continue;
    // The offset the viewer gave, or none, where it fits at this speed; a
    // copy's length is rounded to its frames.
    int64_t offset = exact;
    if (LengthFitsProgramme(0, videoLength, speed)) offset = 0;
    if (givenOffset && LengthFitsProgramme(*givenOffset, videoLength, speed)) offset = *givenOffset;
    found.push_back({{i, offset}, std::llabs(exact)});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.distance < b.distance; });
  std::vector<LengthReading> readings;
  for (const Found& f : found) readings.push_back(f.reading);
  return readings;
}

std::string FormatClock(int64_t ms) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld", static_cast<long long>(ms / 3600000),
                static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                static_cast<long long>(ms % 1000));
  return text;
}

std::string LengthHint(int64_t videoLength, bool offsetGiven, int32_t offset, int givenSpeed) {
  std::string hint = "The file is ";
  hint.append(FormatClock(videoLength)).append(" long");
  if (offsetGiven) hint.append(", which does not fit the offset ").append(std::to_string(offset)).append(" that was given");
  hint.append(".");
  const std::optional<int32_t> given = offsetGiven ? std::optional<int32_t>(offset) : std::nullopt;
  for (const LengthReading& reading : LengthReadings(videoLength, givenSpeed, given))
    hint.append("\n").append(Line(videoLength, reading));
  return hint;
}
