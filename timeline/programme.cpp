#include "programme.h"

#include "playback_state.h"

namespace {

const programme::SpeedRatio& CopySpeed() { return programme::Speeds[Playback.Speed]; }

}  // namespace

int64_t Scaled(int64_t nominal, const programme::SpeedRatio& speed) {
  // Round half up; nominal positions and lengths are never negative.
  return (2 * nominal * speed.Numerator + speed.Denominator) / (2 * speed.Denominator);
}

int64_t ResolvePosition(int64_t nominal) {
  const int64_t target = static_cast<int64_t>(Playback.StartOffset) + Scaled(nominal, CopySpeed());
  if (target < 0) return 0;
  const int64_t latest = Playback.VideoLength - programme::EndMargin;
  if (latest < target) return latest;
  return target;
}

int64_t ProgrammeTime(int64_t fileTime) {
  // To the nearest ms, as Scaled: a copy's rounded length reads as the programme's own.
  const programme::SpeedRatio& speed = CopySpeed();
  const int64_t inFile = fileTime - Playback.StartOffset;
  const int64_t unsignedResult = Scaled(inFile < 0 ? -inFile : inFile, {speed.Denominator, speed.Numerator, nullptr});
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

int FittingSpeed(int32_t startOffset, int64_t videoLength, bool onlyOwnSpeed) {
  const std::size_t tried = onlyOwnSpeed ? 1 : programme::Speeds.size();
  for (std::size_t i = 0; i < tried; ++i)
    if (LengthFitsProgramme(startOffset, videoLength, programme::Speeds[i])) return static_cast<int>(i);
  return -1;
}
