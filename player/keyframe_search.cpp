#include "keyframe_search.h"

#include <algorithm>

namespace {

constexpr int64_t TicksPerMs = 90;
constexpr int64_t Precision = 4096;  // of the search for where the target is stored
// Read back from there in steps a little shorter than a read, so that every
// packet lies whole in one of them.
constexpr int64_t StepBack = 32768 - 4096;
constexpr int MostStepsBack = 96;

}  // namespace

std::optional<int64_t> KeyframeAtOrBefore(const std::function<std::string(int64_t)>& readAt, int64_t size,
                                          const PicturesInBlock& picturesIn, int64_t originTicks, int64_t ms,
                                          int64_t lookBackMs) {
  const int64_t target = originTicks + ms * TicksPerMs, reach = target - lookBackMs * TicksPerMs;
  // Where the target is stored: the last offset after which the first
  // time-stamped picture comes before it.
  int64_t before = 0, after = size;
  while (after - before > Precision) {
    const int64_t middle = before + (after - before) / 2;
    const std::vector<StoredPicture> pictures = picturesIn(readAt(middle));
    if (pictures.empty()) return std::nullopt;
    (pictures.front().ticks < target ? before : after) = middle;
  }
  // From there back, the last keyframe at or before the target.
  for (int step = 0; step < MostStepsBack; ++step) {
    const int64_t at = std::max<int64_t>(before - step * StepBack, 0);
    const std::vector<StoredPicture> pictures = picturesIn(readAt(at));
    if (pictures.empty()) return std::nullopt;
    std::optional<int64_t> latest;
    for (const StoredPicture& picture : pictures) {
      if (picture.keyframe && picture.ticks <= target && (!latest || picture.ticks > *latest)) latest = picture.ticks;
    }
    if (latest) return *latest >= reach ? std::optional<int64_t>((*latest - originTicks) / TicksPerMs) : std::nullopt;
    if (pictures.front().ticks < reach || at == 0) return std::nullopt;
  }
  return std::nullopt;
}
