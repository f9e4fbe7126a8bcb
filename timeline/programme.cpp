#include "programme.h"

#include <algorithm>
#include <cstring>

#include "playback_state.h"

namespace {

const programme::SpeedRatio& CopySpeed() { return programme::Speeds[Playback.SpeedIndex]; }

}  // namespace

int64_t NominalAtSpeed(int64_t nominal, const programme::SpeedRatio& speed) {
  // Round half up; nominal positions and lengths are never negative.
  return (2 * nominal * speed.Numerator + speed.Denominator) / (2 * speed.Denominator);
}

int64_t ResolvePosition(int64_t nominal) {
  const int64_t target = static_cast<int64_t>(Playback.StartOffset) + NominalAtSpeed(nominal, CopySpeed());
  if (target < 0) return 0;
  const int64_t latest = Playback.VideoLength - programme::EndMargin;
  if (latest < target) return latest;
  return target;
}

double ProgrammeTimeRate() {
  return static_cast<double>(CopySpeed().Denominator) / static_cast<double>(CopySpeed().Numerator);
}

double LowestProgrammeTimeRate() { return std::min(1.0, ProgrammeTimeRate()); }

double HighestProgrammeTimeRate() { return std::max(1.0, ProgrammeTimeRate()); }

int64_t ProgrammeTime(int64_t fileTime) {
  // To the nearest ms, as NominalAtSpeed: a copy's rounded length reads as the programme's own.
  const programme::SpeedRatio& speed = CopySpeed();
  const int64_t inFile = fileTime - Playback.StartOffset;
  const programme::SpeedRatio inverse{speed.Denominator, speed.Numerator, nullptr, false, nullptr};
  const int64_t unsignedResult = NominalAtSpeed(inFile < 0 ? -inFile : inFile, inverse);
  return inFile < 0 ? -unsignedResult : unsignedResult;
}

int64_t LengthWindowLow(const programme::SpeedRatio& speed) {
  return (programme::ExpectedLengthLow * speed.Numerator + speed.Denominator - 1) / speed.Denominator;
}

int64_t LengthWindowHigh(const programme::SpeedRatio& speed) {
  return programme::ExpectedLengthHigh * speed.Numerator / speed.Denominator;
}

bool LengthFitsProgramme(int32_t startOffset, int64_t videoLength, const programme::SpeedRatio& speed) {
  const int64_t held = videoLength - startOffset;
  return LengthWindowLow(speed) <= held && held <= LengthWindowHigh(speed);
}

int FittingSpeed(int32_t startOffset, int64_t videoLength, int givenSpeed,
                 std::span<const programme::SpeedRatio> speeds) {
  const auto fits = [&](std::size_t i) {
    const bool tried = givenSpeed < 0 ? speeds[i].FromLengthAlone : static_cast<int>(i) == givenSpeed;
    return tried && LengthFitsProgramme(startOffset, videoLength, speeds[i]);
  };
  // The programme's own speed first, wherever it stands in the table.
  const auto own = [&](std::size_t i) { return speeds[i].Numerator == speeds[i].Denominator; };
  for (const bool ownPass : {true, false})
    for (std::size_t i = 0; i < speeds.size(); ++i)
      if (own(i) == ownPass && fits(i)) return static_cast<int>(i);
  return -1;
}

int SpeedNamed(const char* word) {
  for (std::size_t i = 0; i < programme::Speeds.size(); ++i)
    if (std::strcmp(word, programme::Speeds[i].Word) == 0) return static_cast<int>(i);
  return -1;
}
