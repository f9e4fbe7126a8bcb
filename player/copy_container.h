#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "keyframe_search.h"
#include "run_up.h"

// What the first bytes of a copy say about how libVLC plays it: the
// container, and how far libVLC's time runs ahead of the picture on screen.
//
// Measured here (Debian 12's libVLC 3.0.24, the 10 fps test copies, the
// frame's own time code read as each frame is shown; docs/containers.md):
// - MPEG-TS: VLC's own demuxer counts from the first clock reference (PCR),
//   which comes before the first picture's time stamp by the multiplexer's
//   delay and the pictures' reordering: 900 ms in ffmpeg's files, 0.5 to
//   1 s in broadcast recordings. Its seeks land on the first keyframe at or
//   after the target.
// - MPEG-PS: VLC's own demuxer seeks by an estimate of the byte rate,
//   seconds off, and counts from the first clock reference (SCR), some
//   600 ms ahead (where it plays them, on Windows, that lead is read as
//   TS's is, from the first pack's SCR). Its avformat demuxer seeks by time stamps, landing on the
//   first keyframe at or after the target, and its time trails the picture
//   by some 20 ms.
// - AVI has no presentation times: VLC's time is the decoding order's, a
//   frame ahead of the picture where the video has B-frames.
// - MP4, MOV, Matroska and WebM count from the first picture and land on
//   the target's frame.
enum class ContainerKind { Other, TransportStream, ProgramStream, Avi };

struct CopyClock {
  ContainerKind kind = ContainerKind::Other;
  int64_t leadMs = 0;  // libVLC's time less the time of the picture on screen
  bool operator==(const CopyClock&) const = default;
};

// Reads the container and the lead from head, the copy's first bytes (a
// megabyte or so); a container it cannot tell, or a clock it cannot find,
// gives Other or a lead of 0: libVLC's time as it comes.
CopyClock ReadCopyClock(const std::string& head);

// An MPEG-PS head's first pack clock (MPEG-2's SCR) against the earliest of
// its first video time stamps: how far libVLC's own PS demuxer's time runs
// ahead of the picture at the copy's start. 0 where either is missing.
int64_t PackClockLead(const std::string& head);

// Where an MPEG-PS copy's keyframes lie, from the groups of pictures in
// head: their time stamps, moved to the group's keyframe by its place in
// the display order. Nothing where head holds fewer than two whole groups.
KeyframeGrid ReadKeyframeGrid(const std::string& head);

// The earliest of an MPEG-PS head's first video time stamps (as many as the
// reordering of the first pictures takes), in 90 kHz ticks: where the
// picture's time is 0.
std::optional<int64_t> EarliestVideoTicks(const std::string& head);

// A picture's duration in an MPEG-PS head, in 90 kHz ticks; nothing where
// no group in it has two time-stamped pictures.
std::optional<int64_t> PsFrameTicks(const std::string& head);

// The time-stamped pictures of a block of an MPEG-PS copy, from its first
// pack on (keyframe_search.h): a keyframe is an intra picture, and one
// stored without a stamp takes its time from another of its group, by
// their places in the display order, frameTicks apart.
std::vector<StoredPicture> PsPicturesIn(const std::string& block, int64_t frameTicks);

// In an MPEG-PS copy of size bytes, the last offset, to within 4 KB, after
// which the video's first time stamp lies before beforeMs of the picture's
// time (originTicks being its 0): read from there, the video shown from
// beforeMs on is read whole. readAt(offset) gives some tens of KB of the
// copy from offset on. Nothing where a block holds no pack and video.
std::optional<int64_t> OffsetBeforeTime(const std::function<std::string(int64_t)>& readAt, int64_t size,
                                        int64_t originTicks, int64_t beforeMs);

// How far before its target a jump starts in this container, in ms
// (timeline/run_up.h): 0 where libVLC lands on the target's frame.
int64_t RunUpMs(ContainerKind kind);

// Whether libVLC seeks such a copy by an estimate of its byte rate: MPEG-PS
// through its own demuxer (on Windows).
bool SeeksByEstimate(ContainerKind kind);

// The media option the copy plays with: libVLC's avformat demuxer for
// MPEG-PS (on Linux); nullptr for libVLC's own choice.
const char* DemuxOption(ContainerKind kind);
