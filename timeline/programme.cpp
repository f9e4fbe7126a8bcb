#include "programme.h"

#include "playback_state.h"

int64_t ResolvePosition(int64_t nominal) {
  const int64_t target = static_cast<int64_t>(Playback.StartOffset) + nominal;
  if (target < 0) return 0;
  const int64_t latest = Playback.VideoLength - programme::EndMargin;
  if (latest < target) return latest;
  return target;
}

bool LengthFitsProgramme(int32_t startOffset, int64_t videoLength) {
  const int64_t offset = startOffset;
  return offset + programme::ExpectedLengthLow <= videoLength &&
         videoLength <= offset + programme::ExpectedLengthHigh;
}
