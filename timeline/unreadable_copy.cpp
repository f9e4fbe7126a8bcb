#include "unreadable_copy.h"

#include <algorithm>

#include "bounded_call.h"
#include "message_box.h"
#include "playback_state.h"
#include "shell.h"

namespace {

constexpr int ReasonBoundMs = 1000;

struct ReasonAsked {
  std::string path;
  double fraction;
  std::string why;
};

std::string Reason(int64_t pictureTime) {
  const double fraction =
      Playback.VideoLength > 0 ? std::clamp(static_cast<double>(pictureTime) / Playback.VideoLength, 0.0, 1.0) : 0.0;
  // Left to the asking thread when it outlives the wait.
  auto* asked = new ReasonAsked{Playback.VideoPath, fraction, ""};
  const bool answered = CallWithinBound(
      [](void* a) {
        auto* r = static_cast<ReasonAsked*>(a);
        r->why = ShellWhyUnreadable(r->path.c_str(), r->fraction);
      },
      asked, ReasonBoundMs);
  if (!answered) return "";
  const std::string why = asked->why;
  delete asked;
  return why;
}

}  // namespace

bool EndedBeforeTheCopysEnd(int64_t pictureTime) { return pictureTime < Playback.VideoLength - EarlyEndMs; }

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
