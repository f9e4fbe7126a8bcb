#include "mpeg_stamps.h"

namespace {

constexpr std::size_t TsPacket = 188;

// A 33-bit time stamp in the five bytes of a PES header's PTS field.
int64_t PesTicks(const std::string& s, std::size_t i) {
  return (static_cast<int64_t>(At(s, i) >> 1 & 7) << 30) | (static_cast<int64_t>(At(s, i + 1)) << 22) |
         (static_cast<int64_t>(At(s, i + 2) >> 1) << 15) | (static_cast<int64_t>(At(s, i + 3)) << 7) |
         (At(s, i + 4) >> 1);
}

}  // namespace

std::optional<int64_t> PesPtsTicks(const std::string& s, std::size_t i) {
  if (i + 14 > s.size() || (At(s, i + 6) & 0xC0) != 0x80 || !(At(s, i + 7) & 0x80)) return std::nullopt;
  return PesTicks(s, i + 9);
}

std::optional<std::pair<std::size_t, std::size_t>> TsLayout(const std::string& s) {
  for (const auto& [stride, offset] : {std::pair<std::size_t, std::size_t>{TsPacket, 0}, {192, 4}}) {
    if (s.size() < offset + 3 * stride) continue;
    if (At(s, offset) == 0x47 && At(s, offset + stride) == 0x47 && At(s, offset + 2 * stride) == 0x47)
      return std::pair{stride, offset};
  }
  return std::nullopt;
}
