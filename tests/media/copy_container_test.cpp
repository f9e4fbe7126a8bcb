// The container and the lead of libVLC's clock read off the first bytes of
// the generated copies, and off heads too short or too odd to tell.
#include <gtest/gtest.h>

#include <fstream>

#include "copy_container.h"
#include "ps_head.h"
#include "ts_head.h"
#include "xvfb.h"

namespace {

std::string Head(const std::string& file, std::size_t bytes = 1 << 20) {
  std::ifstream in(TestMedia(file), std::ios::binary);
  std::string head(bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(bytes));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

struct Case {
  const char* file;
  ContainerKind kind;
  int64_t leadMs;
};

TEST(CopyClock, TheGeneratedCopiesTellTheirContainerAndLead) {
  // ffmpeg's TS: first PCR at 700 ms, first picture at 1600 ms. The AVI's
  // MPEG-4 video has B-frames, at 10 fps.
  const Case cases[] = {
      {"programme.ts", ContainerKind::TransportStream, 900},
      {"programme.m2ts", ContainerKind::TransportStream, 900},
      {"programme.mpg", ContainerKind::ProgramStream, -20},
      {"programme.vob", ContainerKind::ProgramStream, -20},
      {"programme.avi", ContainerKind::Avi, 100},
      {"programme.mp4", ContainerKind::Other, 0},
      {"programme.mov", ContainerKind::Other, 0},
      {"programme.mkv", ContainerKind::Other, 0},
      {"programme.webm", ContainerKind::Other, 0},
  };
  for (const Case& c : cases) {
    const CopyClock clock = ReadCopyClock(Head(c.file));
    EXPECT_EQ(clock.kind, c.kind) << c.file;
    EXPECT_EQ(clock.leadMs, c.leadMs) << c.file;
  }
  EXPECT_STREQ(DemuxOption(ContainerKind::ProgramStream), ":demux=avformat");
  // What libVLC's own PS demuxer would run ahead by (Windows plays it):
  // ffmpeg's first SCR at 0, its first picture at 600 ms.
  EXPECT_EQ(PackClockLead(Head("programme.mpg")), 600);
  EXPECT_EQ(PackClockLead(Head("programme.ts")), 0) << "no pack header";
  for (ContainerKind other : {ContainerKind::TransportStream, ContainerKind::Avi, ContainerKind::Other})
    EXPECT_EQ(DemuxOption(other), nullptr);
}

// A head cut before the clock or the first picture: libVLC's time as it comes.
TEST(CopyClock, AHeadWithoutBothClocksLeavesTheTimeAsItIs) {
  const std::string ts = Head("programme.ts");
  for (std::size_t bytes : {std::size_t{0}, std::size_t{3}, 3 * std::size_t{188}}) {
    EXPECT_EQ(ReadCopyClock(ts.substr(0, bytes)).leadMs, 0) << bytes << " bytes";
  }
  EXPECT_EQ(ReadCopyClock(ts.substr(0, 3 * 188)).kind, ContainerKind::TransportStream);
  EXPECT_EQ(ReadCopyClock(Head("programme.avi", 200)).leadMs, 0) << "no movi list yet";
  // An AVI whose first VOPs are all I and P has no reordering to make up.
  std::string noBFrames = Head("programme.avi", 65536);
  const std::size_t movi = noBFrames.find("movi");
  ASSERT_NE(movi, std::string::npos);
  noBFrames = noBFrames.substr(0, movi + 4) + std::string("\0\0\1\xb6\x40", 5) + std::string("\0\0\1\xb6\x00", 5);
  EXPECT_EQ(ReadCopyClock(noBFrames), (CopyClock{ContainerKind::Avi, 0}));
}

// A lead is one copy's delay up to 5 s; a clock further off, or behind
// the picture, is none.
TEST(CopyClock, ATransportStreamsLeadIsTakenUpToItsLimit) {
  const struct {
    int64_t pcrMs, ptsMs, leadMs;
  } cases[] = {
      {700, 1600, 900}, {0, 4900, 4900}, {100, 5100, 5000}, {0, 5001, 0}, {1600, 700, 0}, {1000, 1000, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadCopyClock(TsHead(c.pcrMs, c.ptsMs)), (CopyClock{ContainerKind::TransportStream, c.leadMs}))
        << "PCR " << c.pcrMs << ", PTS " << c.ptsMs;
  }
}

// Where a PS copy's keyframes lie, for the run-ups of libVLC's own PS
// demuxer: the generated copies have one each second from the first
// picture; DVD-like groups of 12 at 25 fps show two pictures before their
// keyframe; groups of unequal length give the longest.
TEST(KeyframeGrid, TheGroupsOfPicturesTellWhereKeyframesLie) {
  EXPECT_EQ(ReadKeyframeGrid(Head("programme.mpg")), (KeyframeGrid{0, 1000000, true}));
  EXPECT_EQ(ReadKeyframeGrid(Head("programme.vob")), (KeyframeGrid{0, 1000000, true}));
  const struct {
    const char* name;
    std::vector<PsGroup> groups;
    KeyframeGrid grid;
  } cases[] = {
      {"DVD-like", {{12, 2}, {12, 2}, {12, 2}}, {80, 480000, true}},
      {"closed groups", {{12, 0}, {12, 0}, {12, 0}}, {0, 480000, true}},
      {"unequal", {{12, 0}, {15, 0}, {12, 0}, {12, 0}}, {0, 600000, false}},
      {"one whole group", {{12, 0}, {12, 0}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadKeyframeGrid(PsHead(c.groups)), c.grid) << c.name;
  const std::string dvd = PsHead({{12, 2}, {12, 2}, {12, 2}});
  EXPECT_EQ(ReadKeyframeGrid(dvd.substr(0, dvd.size() / 3)), KeyframeGrid{}) << "cut in its second group";
  EXPECT_EQ(ReadKeyframeGrid(Head("programme.ts")), KeyframeGrid{}) << "not PS";
}

// Where libVLC's own PS demuxer is to read from to show a keyframe's group
// whole, found by the copy's time stamps: from the offset found for 300 ms
// before the keyframe, the first group read is the keyframe's own. A copy
// without packs and video, or one that cannot be read, tells nothing.
TEST(KeyframeGrid, AKeyframesGroupIsFoundInTheCopy) {
  const std::string copy = PsHead(std::vector<PsGroup>(40, {12, 2}), 3000);
  const std::string groupHeader("\0\0\1\xb8", 4);
  std::vector<std::size_t> groups;
  for (std::size_t at = copy.find(groupHeader); at != std::string::npos; at = copy.find(groupHeader, at + 1))
    groups.push_back(at);
  ASSERT_EQ(groups.size(), 40u);
  const auto readAt = [&](int64_t at) { return copy.substr(static_cast<std::size_t>(at), 32768); };
  for (const int group : {0, 1, 7, 20, 39}) {
    const int64_t keyframeMs = group * 480 + 80;  // groups of 12 at 25 fps, two pictures shown before their keyframe
    const auto offset = OffsetBeforeTime(readAt, static_cast<int64_t>(copy.size()), 90000, keyframeMs - 300);
    ASSERT_TRUE(offset) << "group " << group;
    EXPECT_EQ(copy.find(groupHeader, static_cast<std::size_t>(*offset)), groups[group]) << "group " << group;
  }
  EXPECT_EQ(EarliestVideoTicks(copy), 90000);
  const auto zeros = [](int64_t) { return std::string(32768, '\0'); };
  const auto nothing = [](int64_t) { return std::string(); };
  EXPECT_FALSE(OffsetBeforeTime(zeros, 1 << 20, 0, 5000)) << "no packs";
  EXPECT_FALSE(OffsetBeforeTime(nothing, 1 << 20, 0, 5000)) << "unreadable";
}

}  // namespace
