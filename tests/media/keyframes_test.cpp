// The keyframe at or before a moment, read from the generated TS, M2TS and
// PS copies' own packets, against where ffprobe puts their keyframes.
#include "copy_container.h"
#include "keyframe_search.h"
#include "ts_keyframes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "xvfb.h"

namespace {

std::string ReadAt(const std::string& path, int64_t at, std::size_t bytes) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(at);
  std::string block(bytes, '\0');
  in.read(block.data(), static_cast<std::streamsize>(bytes));
  block.resize(static_cast<std::size_t>(in.gcount()));
  return block;
}

// What ffprobe prints of the copy's video for entries, one number a line.
std::vector<double> Ffprobe(const std::string& path, const std::string& entries) {
  const std::string command = "ffprobe -v error -select_streams v:0 -skip_frame nokey -show_entries " + entries +
                              " -of csv=p=0:nk=1 '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<double> numbers;
  char line[256];
  while (pipe && std::fgets(line, sizeof line, pipe)) {
    if (line[0] >= '0' && line[0] <= '9') numbers.push_back(std::atof(line));
  }
  if (pipe) pclose(pipe);
  return numbers;
}

// The keyframes' times as ffprobe reads them, from the video's start, in ms.
std::vector<int64_t> KeyframesByFfprobe(const std::string& path) {
  const std::vector<double> start = Ffprobe(path, "stream=start_time");
  std::vector<int64_t> keyframes;
  if (start.empty()) return keyframes;
  for (double t : Ffprobe(path, "frame=pts_time")) keyframes.push_back(std::llround((t - start.front()) * 1000));
  return keyframes;
}

TEST(CopyKeyframes, TheKeyframeFoundIsWhereFfprobePutsIt) {
  for (const char* file : {"programme.ts", "programme.m2ts", "programme.mpg", "programme.vob"}) {
    SCOPED_TRACE(file);
    const std::string path = TestMedia(file);
    const std::vector<int64_t> keyframes = KeyframesByFfprobe(path);
    ASSERT_GT(keyframes.size(), 1000u) << "ffprobe read no keyframes";
    const std::string head = ReadAt(path, 0, 1 << 20);
    const auto ts = ReadTsVideoOrigin(head);
    const auto origin = ts ? std::optional<int64_t>(ts->ticks) : EarliestVideoTicks(head);
    ASSERT_TRUE(origin);
    const PicturesInBlock picturesIn = ts ? PicturesInBlock([stride = ts->stride](const std::string& block) {
      return TsPicturesIn(block, stride);
    })
                                          : PicturesInBlock([frame = PsFrameTicks(head).value_or(0)](
                                                                const std::string& block) {
                                              return PsPicturesIn(block, frame);
                                            });
    const int64_t size = static_cast<int64_t>(std::filesystem::file_size(path));
    std::vector<int64_t> targets = {800551, 2834084, 113280, 1538789, keyframes[2000], keyframes[3000] - 1};
    std::mt19937 random(7);
    for (int i = 0; i < 12; ++i) targets.push_back(std::uniform_int_distribution<int64_t>(2000, 4350000)(random));
    for (const int64_t target : targets) {
      const auto expected = std::prev(std::upper_bound(keyframes.begin(), keyframes.end(), target));
      const auto found = KeyframeAtOrBefore([&](int64_t at) { return ReadAt(path, at, 32768); }, size, picturesIn,
                                            *origin, target, 5000);
      ASSERT_TRUE(found) << target;
      EXPECT_EQ(*found, *expected) << target;
    }
  }
}

}  // namespace
