#include "copy_container.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "mpeg_stamps.h"

namespace {

constexpr std::size_t TsPacket = 188;
constexpr int64_t Ticks90kHzPerMs = 90;
constexpr int64_t LongestLeadMs = 5000;  // past this a clock is not one copy's delay
constexpr int VideoHeadersLooked = 16;   // covers the reordering of the first pictures
// Found by holds: at 0 playback held on the frame after the hold point's,
// at -40 on the one before, at -20 on its own (tests/e2e/e2e_container_test.cpp).
constexpr int64_t AvformatPsLeadMs = -20;
// The Windows libVLC tested (3.0.14) gives no length for MPEG-PS through
// its avformat demuxer, which would refuse the copy: its own demuxer stays.
#ifdef _WIN32
constexpr bool AvformatForPs = false;
#else
constexpr bool AvformatForPs = true;
#endif

// The 33-bit base of a PCR in an adaptation field, starting at i, in ms.
int64_t PcrMs(const std::string& s, std::size_t i) {
  const int64_t base = (static_cast<int64_t>(At(s, i)) << 25) | (static_cast<int64_t>(At(s, i + 1)) << 17) |
                       (static_cast<int64_t>(At(s, i + 2)) << 9) | (static_cast<int64_t>(At(s, i + 3)) << 1) |
                       (At(s, i + 4) >> 7);
  return base / Ticks90kHzPerMs;
}

// The same in ms.
std::optional<int64_t> PesPts(const std::string& s, std::size_t i) {
  const auto ticks = PesPtsTicks(s, i);
  if (!ticks) return std::nullopt;
  return *ticks / Ticks90kHzPerMs;
}

int64_t Lead(std::optional<int64_t> picture, std::optional<int64_t> clock) {
  if (!picture || !clock) return 0;
  const int64_t lead = *picture - *clock;
  return lead > 0 && lead <= LongestLeadMs ? lead : 0;
}

// First PCR, and the earliest of the first video time stamps.
int64_t TsLead(const std::string& s, std::size_t stride, std::size_t offset) {
  std::optional<int64_t> pcr, picture;
  int videoHeaders = 0;
  for (std::size_t p = offset; p + TsPacket <= s.size() && videoHeaders < VideoHeadersLooked; p += stride) {
    if (At(s, p) != 0x47) break;
    const bool unitStart = At(s, p + 1) & 0x40;
    const unsigned control = At(s, p + 3) >> 4 & 3;
    std::size_t payload = p + 4;
    if (control & 2) {
      const std::size_t length = At(s, p + 4);
      if (!pcr && length >= 7 && (At(s, p + 5) & 0x10)) pcr = PcrMs(s, p + 6);
      payload = p + 5 + length;
    }
    if (!(control & 1) || !unitStart || payload + 14 > p + TsPacket) continue;
    if (!StartCode(s, payload) || !VideoStream(At(s, payload + 3))) continue;
    if (const auto pts = PesPts(s, payload)) {
      picture = picture ? std::min(*picture, *pts) : *pts;
      ++videoHeaders;
    }
  }
  return Lead(picture, pcr);
}

uint32_t Le32(const std::string& s, std::size_t i) {
  return At(s, i) | At(s, i + 1) << 8 | At(s, i + 2) << 16 | static_cast<uint32_t>(At(s, i + 3)) << 24;
}

// A frame where the MPEG-4 Part 2 video has B-frames (a VOP coded as B
// among the first ones after the movi list begins), else 0.
int64_t AviLead(const std::string& s) {
  const std::size_t header = s.find("avih");
  const std::size_t movi = s.find("movi");
  if (header == std::string::npos || movi == std::string::npos || header + 12 > s.size()) return 0;
  const int64_t frameMs = (Le32(s, header + 8) + 500) / 1000;  // dwMicroSecPerFrame
  int vops = 0;
  for (std::size_t i = movi; i + 4 < s.size() && vops < VideoHeadersLooked; ++i) {
    if (!StartCode(s, i) || At(s, i + 3) != 0xB6) continue;
    if ((At(s, i + 4) >> 6) == 2) return frameMs > 0 && frameMs <= LongestLeadMs ? frameMs : 0;
    ++vops;
  }
  return 0;
}

// An MPEG-2 picture as the head shows it: its group of pictures, its place
// in that group's display order, whether it is a keyframe, and its time stamp
// where it is the first picture to start in a PES that carries one.
struct Picture {
  int group;
  int order;
  bool keyframe;
  std::optional<int64_t> ticks;
};

// A video PES's time stamp, and where its data begins in the video.
struct Stamp {
  std::size_t at;
  std::optional<int64_t> ticks;
};

// The video of an MPEG-PS head, its PES packets' data put together (a
// picture's header may run across two), and their time stamps.
std::string VideoOf(const std::string& s, std::vector<Stamp>& stamps) {
  std::string video;
  for (std::size_t i = 0; i + 9 < s.size();) {
    if (!StartCode(s, i)) {
      ++i;
      continue;
    }
    const unsigned char code = At(s, i + 3);
    const std::size_t end = std::min(s.size(), i + 6 + (static_cast<std::size_t>(At(s, i + 4)) << 8 | At(s, i + 5)));
    if (code == 0xBA) {  // a pack header, and its stuffing
      i += 14 + (i + 13 < s.size() ? At(s, i + 13) & 7 : 0);
    } else if (VideoStream(code) && (At(s, i + 6) & 0xC0) == 0x80) {
      stamps.push_back({video.size(), PesPtsTicks(s, i)});
      video.append(s, std::min(end, i + 9 + At(s, i + 8)), end - std::min(end, i + 9 + At(s, i + 8)));
      i = end;
    } else if (code >= 0xBB) {  // sound, subtitles, padding
      i = end;
    } else {
      ++i;
    }
  }
  return video;
}

// The pictures of an MPEG-PS head's video, in the order they are stored;
// those before its first group of pictures are in group -1.
// A time stamp belongs to the first picture that starts in its PES, with
// the sequence and group headers before it: a keyframe's stamp is in the
// PES where its sequence header begins, its own header maybe in the next.
std::vector<Picture> PicturesOf(const std::string& s) {
  std::vector<Stamp> stamps;
  const std::string video = VideoOf(s, stamps);
  std::vector<Picture> pictures;
  std::optional<int64_t> stamp, headersStamp;  // the PES's, not yet taken; the headers' picture's
  bool headersBegun = false;
  std::size_t nextStamp = 0;
  int group = -1;
  for (std::size_t i = 0; i + 5 < video.size(); ++i) {
    if (!StartCode(video, i)) continue;
    for (; nextStamp < stamps.size() && stamps[nextStamp].at <= i; ++nextStamp) stamp = stamps[nextStamp].ticks;
    const unsigned char code = At(video, i + 3);
    if ((code == 0xB3 || code == 0xB8) && !headersBegun) {
      headersBegun = true;
      headersStamp = std::exchange(stamp, std::nullopt);
    }
    if (code == 0xB8) ++group;
    if (code == 0x00) {
      const std::optional<int64_t> ticks = headersBegun ? headersStamp : std::exchange(stamp, std::nullopt);
      headersBegun = false;
      pictures.push_back(
          {group, At(video, i + 4) << 2 | At(video, i + 5) >> 6, (At(video, i + 5) >> 3 & 7) == 1, ticks});
    }
  }
  return pictures;
}

// A picture's duration in ticks, from two time-stamped pictures of one group.
std::optional<int64_t> FrameTicks(const std::vector<Picture>& pictures) {
  for (std::size_t a = 0; a < pictures.size(); ++a) {
    for (std::size_t b = a + 1; b < pictures.size() && pictures[b].group == pictures[a].group; ++b) {
      const Picture &p = pictures[a], &q = pictures[b];
      if (p.ticks && q.ticks && q.order != p.order) return (*q.ticks - *p.ticks) / (q.order - p.order);
    }
  }
  return std::nullopt;
}

// Each whole group's keyframe time, in ticks: a time-stamped picture of the
// group moved by its distance in display order from the keyframe.
std::vector<int64_t> KeyframeTicks(const std::vector<Picture>& pictures, int64_t frame) {
  std::vector<int64_t> keyframes;
  const int groups = pictures.empty() ? 0 : pictures.back().group;  // the last one may be cut off
  for (int g = 0; g < groups; ++g) {
    std::optional<int> keyframe;
    std::optional<int64_t> time;
    for (const Picture& p : pictures) {
      if (p.group != g) continue;
      if (p.keyframe && !keyframe) keyframe = p.order;
      if (p.ticks && keyframe) time = *p.ticks + (*keyframe - p.order) * frame;
      if (time) break;
    }
    if (time) keyframes.push_back(*time);
  }
  return keyframes;
}

}  // namespace

std::optional<int64_t> PsFrameTicks(const std::string& head) {
  std::vector<Picture> pictures = PicturesOf(head);
  std::erase_if(pictures, [](const Picture& p) { return p.group < 0; });
  const auto frame = FrameTicks(pictures);
  return frame && *frame > 0 ? frame : std::nullopt;
}

std::vector<StoredPicture> PsPicturesIn(const std::string& block, int64_t frameTicks) {
  std::size_t pack = 0;
  while (pack + 3 < block.size() && !(StartCode(block, pack) && At(block, pack + 3) == 0xBA)) ++pack;
  const std::vector<Picture> pictures = PicturesOf(block.substr(std::min(pack, block.size())));
  std::vector<StoredPicture> stamped;
  for (const Picture& p : pictures) {
    std::optional<int64_t> ticks = p.ticks;
    // A keyframe stored without a stamp of its own: from one of its group's
    // (the pictures before the block's first group header share one too).
    for (const Picture& q : pictures) {
      if (ticks || !p.keyframe) break;
      if (q.group == p.group && q.ticks) ticks = *q.ticks + (p.order - q.order) * frameTicks;
    }
    if (ticks) stamped.push_back({*ticks, p.keyframe});
  }
  return stamped;
}

std::optional<int64_t> EarliestVideoTicks(const std::string& head) {
  std::optional<int64_t> earliest;
  std::vector<Stamp> stamps;
  VideoOf(head, stamps);
  int looked = 0;
  for (const Stamp& stamp : stamps) {
    if (!stamp.ticks) continue;
    earliest = earliest ? std::min(*earliest, *stamp.ticks) : *stamp.ticks;
    if (++looked == VideoHeadersLooked) break;
  }
  return earliest;
}

int64_t PackClockLead(const std::string& s) {
  if (!StartCode(s, 0) || At(s, 3) != 0xBA || s.size() < 10 || (At(s, 4) >> 6) != 1) return 0;
  const int64_t base = (static_cast<int64_t>(At(s, 4) >> 3 & 7) << 30) | (static_cast<int64_t>(At(s, 4) & 3) << 28) |
                       (static_cast<int64_t>(At(s, 5)) << 20) | (static_cast<int64_t>(At(s, 6) >> 3) << 15) |
                       (static_cast<int64_t>(At(s, 6) & 3) << 13) | (static_cast<int64_t>(At(s, 7)) << 5) |
                       (At(s, 8) >> 3);
  const auto picture = EarliestVideoTicks(s);
  return Lead(picture ? std::optional<int64_t>(*picture / Ticks90kHzPerMs) : std::nullopt, base / Ticks90kHzPerMs);
}

std::optional<int64_t> OffsetBeforeTime(const std::function<std::string(int64_t)>& readAt, int64_t size,
                                            int64_t originTicks, int64_t beforeMs) {
  constexpr int64_t Precision = 4096;
  // The picture time of the first video time stamp after offset; none where
  // the block holds no pack header and video.
  const auto firstVideoMs = [&](int64_t offset) -> std::optional<int64_t> {
    const std::string block = readAt(offset);
    std::size_t pack = 0;
    while (pack + 3 < block.size() && !(StartCode(block, pack) && At(block, pack + 3) == 0xBA)) ++pack;
    std::vector<Stamp> stamps;
    VideoOf(block.substr(std::min(pack, block.size())), stamps);
    for (const Stamp& stamp : stamps)
      if (stamp.ticks) return (*stamp.ticks - originTicks) / Ticks90kHzPerMs;
    return std::nullopt;
  };
  int64_t before = 0, after = size;  // the first video there lies before beforeMs, and not
  while (after - before > Precision) {
    const int64_t middle = before + (after - before) / 2;
    const auto ms = firstVideoMs(middle);
    if (!ms) return std::nullopt;
    (*ms < beforeMs ? before : after) = middle;
  }
  return before;
}

KeyframeGrid ReadKeyframeGrid(const std::string& head) {
  if (!StartCode(head, 0) || At(head, 3) != 0xBA) return {};
  std::vector<Picture> pictures = PicturesOf(head);
  std::erase_if(pictures, [](const Picture& p) { return p.group < 0; });  // their place in a group is not known
  const auto frame = FrameTicks(pictures);
  if (!frame || *frame <= 0) return {};
  const std::vector<int64_t> keyframes = KeyframeTicks(pictures, *frame);
  if (keyframes.size() < 2) return {};
  int64_t earliest = keyframes.front();  // the picture shown first, at the time 0
  for (const Picture& p : pictures)
    if (p.ticks) earliest = std::min(earliest, *p.ticks);
  int64_t shortest = std::numeric_limits<int64_t>::max(), longest = 0;
  for (std::size_t k = 1; k < keyframes.size(); ++k) {
    shortest = std::min(shortest, keyframes[k] - keyframes[k - 1]);
    longest = std::max(longest, keyframes[k] - keyframes[k - 1]);
  }
  if (shortest <= 0) return {};
  // In µs, 100 to every 9 ticks: a group of 15 pictures at 29.97 fps is 500500 µs.
  return {(keyframes.front() - earliest) / Ticks90kHzPerMs, longest * 100 / 9, longest - shortest <= Ticks90kHzPerMs};
}

CopyClock ReadCopyClock(const std::string& head) {
  if (const auto layout = TsLayout(head)) {
    return {ContainerKind::TransportStream, TsLead(head, layout->first, layout->second)};
  }
  if (StartCode(head, 0) && At(head, 3) == 0xBA) {
    return {ContainerKind::ProgramStream, AvformatForPs ? AvformatPsLeadMs : PackClockLead(head)};
  }
  if (head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "AVI ") == 0) {
    return {ContainerKind::Avi, AviLead(head)};
  }
  return {};
}

const char* DemuxOption(ContainerKind kind) {
  return kind == ContainerKind::ProgramStream && AvformatForPs ? ":demux=avformat" : nullptr;
}

int64_t RunUpMs(ContainerKind kind) {
  switch (kind) {
    // From 1.5 s before its target a TS jump lands on it in 1.5 to 2.1 s (from
    // 2 s before, in 2.0 to 2.6 s); libVLC's time follows the run-up's
    // picture, so a landing past the target would be seen.
    case ContainerKind::TransportStream: return 1500;
    // Through avformat libVLC's time after a seek follows the sound, not the
    // picture, which waits for the first keyframe after where it was asked
    // for: a landing past the target is not seen, so the run-up covers a
    // whole second, a DVD's keyframes being half a second apart.
    case ContainerKind::ProgramStream: return 1000;
    default: return 0;
  }
}

bool SeeksByEstimate(ContainerKind kind) { return kind == ContainerKind::ProgramStream && !AvformatForPs; }
