#include "ps_seek_point.h"

#include <vlc/vlc.h>

#include <cstdlib>
#include <optional>

#include "bounded_call.h"
#include "copy_container.h"
#include "playback_state.h"
#include "shell.h"

namespace {

constexpr std::size_t BlockBytes = 32768;
constexpr int BoundMs = 300;

std::optional<int64_t> OriginTicks;

}  // namespace

void PlanPsSeekPoints(const std::string& head) { OriginTicks = EarliestVideoTicks(head); }

int64_t PsSeekPointBefore(int64_t ms) {
  const int64_t length = libvlc_media_player_get_length(Playback.VlcPlayer);
  if (!OriginTicks || length <= 0 || ms <= 0) return -1;
  const std::string path = Playback.VideoPath;
  const int64_t origin = *OriginTicks;
  // libVLC seeks its time t to t / length of the copy's bytes. The search
  // runs on a thread of its own, and answers that time as text.
  const std::string answer = AnswerWithinBound(
      [path, origin, ms, length] {
        const int64_t size = ShellFileSize(path.c_str());
        const auto offset = OffsetBeforeTime(
            [&](int64_t at) { return ShellReadFileAt(path.c_str(), at, BlockBytes); }, size, origin, ms);
        if (!offset || size <= 0) return std::string();
        const double share = static_cast<double>(*offset) / static_cast<double>(size);
        return std::to_string(static_cast<int64_t>(share * static_cast<double>(length)));
      },
      BoundMs);
  return answer.empty() ? -1 : std::strtoll(answer.c_str(), nullptr, 10);
}
