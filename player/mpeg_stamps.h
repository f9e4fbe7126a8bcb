#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

// The pieces of MPEG-TS and MPEG-PS that tell time: start codes, PES time
// stamps and the TS packets' layout, read from bytes of a copy.

inline unsigned char At(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

inline bool StartCode(const std::string& s, std::size_t i) {
  return i + 3 < s.size() && At(s, i) == 0 && At(s, i + 1) == 0 && At(s, i + 2) == 1;
}

inline bool VideoStream(unsigned char id) { return id >= 0xE0 && id <= 0xEF; }

// The PTS of an MPEG-2 PES header starting at i, when it has one, in 90 kHz ticks.
std::optional<int64_t> PesPtsTicks(const std::string& s, std::size_t i);

// The distance between a TS copy's packets' sync bytes and where the first
// one lies: 188 bytes, or 192 with the 4-byte time codes of .m2ts and .mts.
std::optional<std::pair<std::size_t, std::size_t>> TsLayout(const std::string& s);
