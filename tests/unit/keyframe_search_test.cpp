// The keyframe at or before a moment in a TS or PS copy, found in crafted
// packets: how keyframes are marked, the packets' layout, pictures stored
// out of display order, keyframes out of reach, and a copy that stops
// answering.
#include "keyframe_search.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "copy_container.h"
#include "ps_head.h"
#include "ts_head.h"
#include "ts_keyframes.h"

namespace {

constexpr int64_t StartMs = 1600;  // the first picture's time stamp, as ffmpeg writes it

// 10 fps for seconds, a keyframe every groupMs; stored I P B B P B B...
// where reordered, each P before the two B shown before it.
std::vector<TsPicture> Video(int64_t seconds, int64_t groupMs, TsPicture::Mark mark, bool reordered = false) {
  std::vector<TsPicture> pictures;
  for (int64_t t = 0; t < seconds * 1000; t += 100) {
    pictures.push_back({StartMs + t, t % groupMs == 0 ? mark : TsPicture::None});
  }
  if (reordered) {
    for (std::size_t i = 1; i + 2 < pictures.size(); i += 3) {
      if (pictures[i + 2].mark == TsPicture::None) std::rotate(&pictures[i], &pictures[i + 2], &pictures[i + 3]);
    }
  }
  return pictures;
}

std::optional<int64_t> Search(const std::function<std::string(int64_t)>& readAt, const std::string& copy,
                              const TsVideoOrigin& origin, int64_t target) {
  const std::size_t stride = origin.stride;
  return KeyframeAtOrBefore(
      readAt, static_cast<int64_t>(copy.size()),
      [stride](const std::string& block) { return TsPicturesIn(block, stride); }, origin.ticks, target, 5000);
}

TEST(TsKeyframes, TheLastKeyframeAtOrBeforeTheTarget) {
  const struct {
    const char* name;
    std::vector<TsPicture> video;
    bool m2ts;
    int64_t target;
    std::optional<int64_t> keyframe;
  } cases[] = {
      {"before the target", Video(60, 1000, TsPicture::RandomAccess), false, 30550, 30000},
      {"the target on a keyframe", Video(60, 1000, TsPicture::RandomAccess), false, 30000, 30000},
      {"a frame before the next", Video(60, 1000, TsPicture::RandomAccess), false, 30999, 30000},
      {"marked by its IDR picture alone", Video(60, 1000, TsPicture::Idr), false, 12345, 12000},
      {"192-byte packets", Video(60, 1000, TsPicture::RandomAccess), true, 41700, 41000},
      {"stored out of display order", Video(60, 1000, TsPicture::RandomAccess, true), false, 20950, 20000},
      {"groups of 2 s", Video(60, 2000, TsPicture::RandomAccess), false, 33900, 32000},
      {"in the first group", Video(60, 1000, TsPicture::RandomAccess), false, 400, 0},
      {"none within 5 s", Video(60, 8000, TsPicture::RandomAccess), false, 45500, std::nullopt},
      {"none marked", Video(60, 1000, TsPicture::None), false, 30550, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string copy = TsVideo(c.video, c.m2ts);
    const auto origin = ReadTsVideoOrigin(copy.substr(0, 1 << 16));
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->stride, c.m2ts ? 192u : 188u);
    EXPECT_EQ(origin->ticks, StartMs * 90);
    int reads = 0;
    const auto readAt = [&](int64_t at) {
      ++reads;
      return copy.substr(static_cast<std::size_t>(at), 32768);
    };
    EXPECT_EQ(Search(readAt, copy, *origin, c.target), c.keyframe);
    EXPECT_LE(reads, 40) << "read the copy a block at a time, not whole";
  }
}

// In PS a keyframe is an intra picture, its time its own stamp, or where
// it has none, that of another picture of its group moved by their places
// in the display order (groups of 12 at 25 fps, each keyframe third).
TEST(PsKeyframes, TheLastKeyframeAtOrBeforeTheTarget) {
  const auto keyframeOfGroup = [](int64_t g) { return g * 480 + 80; };
  for (const bool stamped : {true, false}) {
    SCOPED_TRACE(stamped ? "keyframes stamped" : "keyframes without stamps");
    const std::string copy = PsHead(std::vector<PsGroup>(200, {12, 2}), 400, stamped);
    const auto origin = EarliestVideoTicks(copy.substr(0, 1 << 16));
    const auto frame = PsFrameTicks(copy.substr(0, 1 << 16));
    ASSERT_TRUE(origin && frame);
    EXPECT_EQ(*frame, 3600);
    for (const auto& [target, keyframe] : {std::pair<int64_t, int64_t>{20000, keyframeOfGroup(41)},
                                           {keyframeOfGroup(100), keyframeOfGroup(100)},
                                           {keyframeOfGroup(100) - 1, keyframeOfGroup(99)}}) {
      const auto found = KeyframeAtOrBefore(
          [&](int64_t at) { return copy.substr(static_cast<std::size_t>(at), 32768); },
          static_cast<int64_t>(copy.size()), [&](const std::string& block) { return PsPicturesIn(block, *frame); },
          *origin, target, 5000);
      EXPECT_EQ(found, keyframe) << target;
    }
  }
}

// A copy that stops answering (a read that fails) ends the search with
// nothing, wherever it stops; so does a head with no video time stamps.
TEST(TsKeyframes, ACopyThatStopsAnsweringTellsNothing) {
  const std::string copy = TsVideo(Video(60, 1000, TsPicture::RandomAccess));
  const auto origin = ReadTsVideoOrigin(copy);
  ASSERT_TRUE(origin);
  const auto search = [&](int answered, int& reads) {
    reads = 0;
    const auto readAt = [&](int64_t at) {
      return reads++ < answered ? copy.substr(static_cast<std::size_t>(at), 32768) : std::string();
    };
    return Search(readAt, copy, *origin, 30550);
  };
  int whole = 0;
  ASSERT_EQ(search(1000, whole), 30000);
  for (int answered : {0, whole / 2, whole - 1}) {
    SCOPED_TRACE(answered);
    int reads = 0;
    EXPECT_EQ(search(answered, reads), std::nullopt);
  }
  EXPECT_FALSE(ReadTsVideoOrigin(std::string(188 * 8, '\xff')));
  EXPECT_FALSE(ReadTsVideoOrigin(TsVideo({}) + std::string(188 * 3, '\x47')));
}

}  // namespace
