#include "copy_keyframes.h"

#include <cstdlib>
#include <optional>

#include "bounded_call.h"
#include "playback_state.h"
#include "shell.h"
#include "ts_keyframes.h"

namespace {

constexpr std::size_t BlockBytes = 32768;
constexpr int BoundMs = 300;
constexpr int64_t LookBackMs = 5000;  // a broadcast's groups are 0.5 to 2 s long

struct Plan {
  PicturesInBlock picturesIn;
  int64_t originTicks = 0;
};
std::optional<Plan> Planned;

}  // namespace

bool PlanCopyKeyframes(ContainerKind kind, const std::string& head) {
  Planned.reset();
  if (kind == ContainerKind::TransportStream) {
    if (const auto origin = ReadTsVideoOrigin(head)) {
      const std::size_t stride = origin->stride;
      Planned = Plan{[stride](const std::string& block) { return TsPicturesIn(block, stride); }, origin->ticks};
    }
  } else if (kind == ContainerKind::ProgramStream) {
    const auto origin = EarliestVideoTicks(head);
    const auto frame = PsFrameTicks(head);
    if (origin && frame) {
      const int64_t ticks = *frame;
      Planned = Plan{[ticks](const std::string& block) { return PsPicturesIn(block, ticks); }, *origin};
    }
  }
  return Planned.has_value();
}

int64_t CopyKeyframeBefore(int64_t ms) {
  if (!Planned || ms <= 0) return -1;
  const std::string path = Playback.VideoPath;
  const Plan plan = *Planned;
  const std::string answer = AnswerWithinBound(
      [path, plan, ms] {
        const int64_t size = ShellFileSize(path.c_str());
        if (size <= 0) return std::string();
        const auto keyframe = KeyframeAtOrBefore(
            [&](int64_t at) { return ShellReadFileAt(path.c_str(), at, BlockBytes); }, size, plan.picturesIn,
            plan.originTicks, ms, LookBackMs);
        return keyframe ? std::to_string(*keyframe) : std::string();
      },
      BoundMs);
  return answer.empty() ? -1 : std::strtoll(answer.c_str(), nullptr, 10);
}
