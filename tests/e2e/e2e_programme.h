#pragma once

// The programme's moments as the end-to-end tests look for them in the
// frames of the full-length test videos (ms of programme time), written
// out by hand rather than taken from the program's own tables.

#include <cstdint>

namespace e2e {

constexpr int64_t Stage2 = 423173;
constexpr int64_t Stage3 = 800551;
constexpr int64_t Stage6 = 2012137;
constexpr int64_t Stage7 = 2834084;
constexpr int64_t EndOfExitWindow2 = 798088;
constexpr int64_t HoldBeforeStage7 = 2828036;
constexpr int64_t ExitSegment2 = 3698156;
constexpr int64_t ExitSegment3 = 3783825;
constexpr int64_t FinaleGate = 3606148;
constexpr int64_t FinaleStart = 4257883;
constexpr int64_t Length = 4356000;
constexpr int64_t FrameMs = 100;  // the programme test videos run at 10 fps

}  // namespace e2e
