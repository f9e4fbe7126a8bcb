/*
 * Checks how a moment of the programme becomes a position in a copy, and which copy lengths fit an
 * offset. ResolvePosition takes the offset and length from Playback, so they are set before each
 * call; LengthFitsProgramme gets both as arguments.
 */
#include "programme.h"

#include "test_support.h"

namespace {

class ProgrammeTest : public FreshState {};

struct ResolveCase {
  int32_t offset;
  int64_t length;
  int64_t nominal;
  int64_t expected;
};

// The expected position is nominal + offset, held between 0 and length - 10000: 3696989 - 3606148
// = 90841, while 4257883 in a copy of 4267882 is capped at 4257882.
TEST_F(ProgrammeTest, ResolvesAgainstOffsetAndLength) {
  const int64_t full = 4356000;
  // The lowest offset is written -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
  const ResolveCase cases[] = {
      {0, full, 800551, 800551},                       // stage 3, unshifted
      {0, full, 4257883, 4257883},                     // finale start, below the margin
      {-113280, full - 113280, 113280, 0},             // stage 1 lands on 0
      {-113281, full - 113281, 113280, 0},             // negative target clamps to 0
      {-3606148, full - 3606148, 3606148, 0},          // finale gate at 0...
      {-3606148, full - 3606148, 3696989, 90841},      // ...later holds shift down
      {2500, full + 2500, 1062187, 1064687},           // positive offset shifts up
      {0, 4267883, 4257883, 4257883},                  // exactly length - margin
      {0, 4267882, 4257883, 4257882},                  // one past: capped
      {2147483647, 100000, 1, 90000},                  // 64-bit sum, capped
      {-2147483647 - 1, full, 4257883, 0},             // most negative offset
  };
  for (const ResolveCase& c : cases) {
    Playback.StartOffset = c.offset;
    Playback.VideoLength = c.length;
    EXPECT_EQ(ResolvePosition(c.nominal), c.expected)
        << "offset " << c.offset << " length " << c.length << " nominal " << c.nominal;
  }
}

// Length less offset must lie from 4355564 to 4356564, both included. With offset 1000, 4356564
// just fits and 4357565 is one too long; with -4296000, a copy of 60000 stands for 4356000.
TEST_F(ProgrammeTest, LengthWindowIsInclusiveAndMovesWithTheOffset) {
  struct Case {
    int32_t offset;
    int64_t length;
    bool fits;
  } cases[] = {
      {0, 4355563, false}, {0, 4355564, true},  {0, 4356000, true},
      {0, 4356564, true},  {0, 4356565, false}, {0, 4355000, false},
      {1000, 4356564, true}, {1000, 4356563 + 1000 + 2, false}, {1000, 4356563, false},
      {-1000, 4354564, true}, {-1000, 4355565, false},
      {-4296000, 60000, true}, {-4296000, 59563, false},
      {2147483647, 4356000, false}, {-2147483647 - 1, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LengthFitsProgramme(c.offset, c.length), c.fits)
        << "offset " << c.offset << " length " << c.length;
  }
}

}  // namespace
