#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// An MPEG-PS head whose video is made of groups of pictures at 25 fps, each
// picture in a PES of its own with its time stamp: a group of `pictures`
// shows its keyframe at place `keyframeAt` of its display order and stores
// it first, then the pictures shown before it, then the rest. The first
// picture shown is at 1 s; a sound packet whose data looks like a picture's
// start code follows the first picture. A pack header comes before each
// picture, which carries pictureBytes of data.
struct PsGroup {
  int pictures;
  int keyframeAt;
};

// Where keyframesStamped is false, a keyframe's PES carries no time stamp.
inline std::string PsHead(const std::vector<PsGroup>& groups, std::size_t pictureBytes = 24,
                          bool keyframesStamped = true) {
  const auto byte = [](int64_t v) { return static_cast<char>(v & 0xff); };
  constexpr int64_t FrameTicks = 3600;
  const std::string pack{'\0', '\0', '\1', '\xba', '\x44', '\0', '\4', '\0', '\4', '\1', '\1', '\x89', '\xc3', '\xf8'};
  std::string s;
  const auto picture = [&](int64_t pts, int order, bool keyframe, bool groupStart) {
    s += pack;
    std::string payload;
    if (groupStart) payload += std::string{'\0', '\0', '\1', '\xb8', '\0', '\x08', '\0', '\0'};
    payload += std::string{'\0', '\0', '\1', '\0', byte(order >> 2), byte((order & 3) << 6 | (keyframe ? 1 : 2) << 3),
                           '\xff', '\xf8'};
    payload += std::string(pictureBytes, '\xaa');
    if (keyframe && !keyframesStamped) {
      const std::size_t length = 3 + payload.size();
      s += std::string{'\0', '\0', '\1', '\xe0', byte(length >> 8), byte(length), '\x80', '\x00', '\x00'};
      s += payload;
      return;
    }
    const std::size_t length = 3 + 5 + payload.size();
    s += std::string{'\0', '\0', '\1', '\xe0', byte(length >> 8), byte(length), '\x80', '\x80', '\x05',
                     byte(0x21 | (pts >> 30 & 7) << 1), byte(pts >> 22), byte((pts >> 15 & 0x7f) << 1 | 1),
                     byte(pts >> 7), byte((pts & 0x7f) << 1 | 1)};
    s += payload;
  };
  int64_t groupStart = 90000;
  bool sounded = false;
  for (const PsGroup& g : groups) {
    std::vector<int> stored{g.keyframeAt};
    for (int order = 0; order < g.pictures; ++order)
      if (order != g.keyframeAt) stored.push_back(order);
    for (const int order : stored) {
      picture(groupStart + order * FrameTicks, order, order == g.keyframeAt, order == g.keyframeAt);
      if (!std::exchange(sounded, true))
        s += std::string{'\0', '\0', '\1', '\xc0', '\0', '\x08', '\0', '\0', '\1', '\0', '\x20', '\x08', '\xff', '\xff'};
    }
    groupStart += g.pictures * FrameTicks;
  }
  return s;
}
