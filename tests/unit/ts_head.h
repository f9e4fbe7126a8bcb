#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A picture of a crafted TS video: its time stamp, how it is marked as a
// keyframe, and how many more packets its data fills.
struct TsPicture {
  int64_t ptsMs;
  enum Mark { None, RandomAccess, Idr } mark = None;
  int morePackets = 3;
};

// The video's packets, each picture a PES that starts in a packet with an
// adaptation field (its random-access flag set where so marked) and an
// H.264 access unit (delimiter, then an IDR or other slice); 192-byte
// packets with their time codes where m2ts.
inline std::string TsVideo(const std::vector<TsPicture>& pictures, bool m2ts = false) {
  const auto byte = [](int64_t v) { return static_cast<char>(v & 0xff); };
  std::string ts;
  const auto add = [&](std::string packet) {
    packet.resize(188, '\xff');
    if (m2ts) ts.append(4, '\0');
    ts += packet;
  };
  for (const TsPicture& picture : pictures) {
    const int64_t pts = picture.ptsMs * 90;
    add({'\x47', '\x41', '\x00', '\x30', '\x01', picture.mark == TsPicture::RandomAccess ? '\x40' : '\x00',
         '\x00', '\x00', '\x01', '\xe0', '\x00', '\x00', '\x80', '\x80', '\x05',
         byte(0x21 | (pts >> 30 & 7) << 1), byte(pts >> 22), byte((pts >> 15 & 0x7f) << 1 | 1), byte(pts >> 7),
         byte((pts & 0x7f) << 1 | 1), '\x00', '\x00', '\x00', '\x01', '\x09', '\xf0', '\x00', '\x00', '\x00', '\x01',
         picture.mark == TsPicture::Idr ? '\x65' : '\x41'});
    for (int i = 0; i < picture.morePackets; ++i) add({'\x47', '\x01', '\x00', '\x10'});
  }
  return ts;
}
