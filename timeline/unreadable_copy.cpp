#include "unreadable_copy.h"

#include <algorithm>

#include "bounded_call.h"
#include "message_box.h"
#include "picture_clock.h"
#include "playback_state.h"
#include "run_up.h"
#include "shell.h"

namespace {

constexpr int ReasonBoundMs = 1000;

std::string Reason(int64_t pictureTime) {
  const double fraction =
      Playback.VideoLength > 0 ? std::clamp(static_cast<double>(pictureTime) / Playback.VideoLength, 0.0, 1.0) : 0.0;
  const std::string path = Playback.VideoPath;
  return AnswerWithinBound([path, fraction] { return ShellWhyUnreadable(path.c_str(), fraction); }, ReasonBoundMs);
}

}  // namespace

bool EndedBeforeTheCopysEnd(int64_t pictureTime) {
  // A covered jump's seek may still wait for the one before it to land.
  const int64_t asked = RunningUp() ? std::max(PictureLastSeek(), Playback.RunUpTarget) : PictureLastSeek();
  const int64_t furthest = std::max(pictureTime, asked);
  return furthest + PictureLeadMs() < Playback.VideoLength - EarlyEndMs;
}

std::string UnreadableCopyText(const char* path, const std::string& why) {
  std::string text = "The video can no longer be read:\n";
  text.append(path);
  if (!why.empty()) text.append("\n").append(why);
  return text;
}

void ReportUnreadableCopy(int64_t pictureTime) {
  Playback.Playing = 0;
  Playback.ExitStatus = 1;
  ShellHideMainForm();
  ShellGiveBackDesktop();
  SayInABox(UnreadableCopyText(Playback.VideoPath, Reason(pictureTime)));
  ShellTerminate();
}
