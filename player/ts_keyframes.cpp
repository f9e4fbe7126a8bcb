#include "ts_keyframes.h"

#include <algorithm>

#include "mpeg_stamps.h"

namespace {

constexpr std::size_t TsPacket = 188;
constexpr int VideoHeadersLooked = 16;  // covers the reordering of the first pictures

// Whether the picture data from es on (to end) opens with a keyframe: the
// first start code tells the codec, an H.264 access unit delimiter or
// MPEG-2's sequence, group or picture header.
bool OpensWithKeyframe(const std::string& s, std::size_t es, std::size_t end) {
  std::size_t i = es;
  while (i + 5 < end && !StartCode(s, i)) ++i;
  if (i + 5 >= end) return false;
  const unsigned char first = At(s, i + 3);
  if (first == 0xB3 || first == 0xB8) return true;
  if (first == 0x00) return (At(s, i + 5) >> 3 & 7) == 1;  // an intra picture
  if ((first & 0x1F) != 9) return false;
  for (std::size_t j = i + 4; j + 3 < end; ++j) {  // the access unit's slices: IDR or not
    if (!StartCode(s, j)) continue;
    const unsigned nal = At(s, j + 3) & 0x1F;
    if (nal == 5) return true;
    if (nal == 1) return false;
  }
  return false;
}

}  // namespace

std::vector<StoredPicture> TsPicturesIn(const std::string& block, std::size_t stride) {
  std::vector<StoredPicture> starts;
  std::size_t p = 0;
  while (p + 2 * stride < block.size() &&
         !(At(block, p) == 0x47 && At(block, p + stride) == 0x47 && At(block, p + 2 * stride) == 0x47)) {
    ++p;
  }
  for (; p + TsPacket <= block.size() && At(block, p) == 0x47; p += stride) {
    const bool unitStart = At(block, p + 1) & 0x40;
    const unsigned control = At(block, p + 3) >> 4 & 3;
    bool randomAccess = false;
    std::size_t payload = p + 4;
    if (control & 2) {
      const std::size_t length = At(block, p + 4);
      randomAccess = length > 0 && (At(block, p + 5) & 0x40);
      payload = p + 5 + length;
    }
    if (!(control & 1) || !unitStart || payload + 14 > p + TsPacket) continue;
    if (!StartCode(block, payload) || !VideoStream(At(block, payload + 3))) continue;
    const auto ticks = PesPtsTicks(block, payload);
    if (!ticks) continue;
    const std::size_t es = payload + 9 + At(block, payload + 8);
    starts.push_back({*ticks, randomAccess || OpensWithKeyframe(block, es, p + TsPacket)});
  }
  return starts;
}

std::optional<TsVideoOrigin> ReadTsVideoOrigin(const std::string& head) {
  const auto layout = TsLayout(head);
  if (!layout) return std::nullopt;
  const std::vector<StoredPicture> starts = TsPicturesIn(head.substr(layout->second), layout->first);
  if (starts.empty()) return std::nullopt;
  const auto first = starts.begin() + std::min<std::ptrdiff_t>(starts.size(), VideoHeadersLooked);
  const int64_t earliest =
      std::min_element(starts.begin(), first, [](auto& a, auto& b) { return a.ticks < b.ticks; })->ticks;
  return TsVideoOrigin{layout->first, layout->second, earliest};
}
