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
  // The offset and the size, as "offset size": the search runs on a thread of its own.
  const std::string answer = AnswerWithinBound(
      [path, origin, ms] {
        const int64_t size = ShellFileSize(path.c_str());
        const auto offset = OffsetBeforeTime(
            [&](int64_t at) { return ShellReadFileAt(path.c_str(), at, BlockBytes); }, size, origin, ms);
        return offset && size > 0 ? std::to_string(*offset) + " " + std::to_string(size) : std::string();
      },
      BoundMs);
  if (answer.empty()) return -1;
  char* rest = nullptr;
  const long long offset = std::strtoll(answer.c_str(), &rest, 10);
  const long long size = std::strtoll(rest, nullptr, 10);
  // libVLC seeks its time t to t / length of the copy's bytes.
  return size > 0 ? static_cast<int64_t>(static_cast<double>(offset) * static_cast<double>(length) / static_cast<double>(size)) : -1;
}
