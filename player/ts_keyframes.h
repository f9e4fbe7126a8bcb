#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keyframe_search.h"

// An MPEG-TS copy's pictures as keyframe_search.h reads them. A keyframe is
// a video PES whose packet is marked for random access (the adaptation
// field's flag, which ffmpeg and broadcasters set), or whose picture is an
// H.264 IDR or an MPEG-2 intra picture or group start.

// The packets' layout (188 bytes, or 192 in .m2ts/.mts, each 4 bytes of
// time code first) and the earliest of the first video time stamps, in
// 90 kHz ticks: where the picture's time is 0.
struct TsVideoOrigin {
  std::size_t stride = 188;
  std::size_t offset = 0;  // of the first sync byte in a packet
  int64_t ticks = 0;
};

// From a copy's head; nothing where it is no TS with video time stamps.
std::optional<TsVideoOrigin> ReadTsVideoOrigin(const std::string& head);

// The video PES that start in a block of packets stride bytes apart, with
// their time stamps, in the order they are stored.
std::vector<StoredPicture> TsPicturesIn(const std::string& block, std::size_t stride);
