// The container and the lead of libVLC's clock read off the first bytes of
// the generated copies, and off heads too short or too odd to tell.
#include <gtest/gtest.h>

#include <fstream>

#include "copy_container.h"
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

}  // namespace
