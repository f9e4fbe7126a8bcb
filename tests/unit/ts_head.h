#pragma once

#include <cstdint>
#include <string>

// The first three packets of an MPEG-TS copy: one whose adaptation field
// carries the first clock reference at pcrMs, one that starts a video PES
// with its time stamp at ptsMs, and a null packet.
inline std::string TsHead(int64_t pcrMs, int64_t ptsMs) {
  const auto byte = [](int64_t v) { return static_cast<char>(v & 0xff); };
  std::string pcr(188, '\xff');
  const int64_t base = pcrMs * 90;
  pcr.replace(0, 12, {'\x47', '\x01', '\x00', '\x20', byte(183), '\x10', byte(base >> 25), byte(base >> 17),
                      byte(base >> 9), byte(base >> 1), byte((base & 1) << 7 | 0x7e), '\x00'});
  std::string pes(188, '\xff');
  const int64_t pts = ptsMs * 90;
  pes.replace(0, 18, {'\x47', '\x41', '\x00', '\x10', '\x00', '\x00', '\x01', '\xe0', '\x00', '\x00', '\x80', '\x80',
                      '\x05', byte(0x21 | (pts >> 30 & 7) << 1), byte(pts >> 22), byte((pts >> 15 & 0x7f) << 1 | 1),
                      byte(pts >> 7), byte((pts & 0x7f) << 1 | 1)});
  std::string null(188, '\xff');
  null.replace(0, 4, {'\x47', '\x1f', '\xff', '\x10'});
  return pcr + pes + null;
}
