#include "on_screen_feedback.h"

#include <vlc/vlc.h>

#include <cstdio>
#include <cstring>

#include "playback_state.h"
#include "programme.h"

namespace {

constexpr int RefreshMs = 100;  // how soon a new text replaces the old (libVLC's default: 1 s)
constexpr int TopRight = 4 | 2;
constexpr unsigned HeightsPerLine = 18;  // the text's height, as a part of the video's
constexpr unsigned HeightsPerMargin = 12;  // clear of the top edge and the corner

std::string Clock(int64_t ms) {
  const int64_t seconds = ms < 0 ? 0 : ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

void Draw(const char* text, int milliseconds) {
  libvlc_media_player_t* player = Playback.VlcPlayer;
  const unsigned height = Playback.VideoHeight;
  // Enabled at every press: it does nothing until the video output exists.
  libvlc_video_set_marquee_int(player, libvlc_marquee_Enable, 1);
  libvlc_video_set_marquee_int(player, libvlc_marquee_Position, TopRight);
  libvlc_video_set_marquee_int(player, libvlc_marquee_Size, static_cast<int>(height / HeightsPerLine));
  libvlc_video_set_marquee_int(player, libvlc_marquee_X, static_cast<int>(height / HeightsPerMargin));
  libvlc_video_set_marquee_int(player, libvlc_marquee_Y, static_cast<int>(height / HeightsPerMargin));
  libvlc_video_set_marquee_int(player, libvlc_marquee_Refresh, RefreshMs);
  libvlc_video_set_marquee_int(player, libvlc_marquee_Timeout, milliseconds);
  libvlc_video_set_marquee_string(player, libvlc_marquee_Text, MarqueeText(text).c_str());
}

// A text too long for the record is cut at a whole UTF-8 character.
void KeepForTheCover(const char* text, int milliseconds) {
  char* kept = Playback.CoveredText;
  size_t length = std::strlen(text);
  if (length >= sizeof Playback.CoveredText) {
    length = sizeof Playback.CoveredText - 1;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(kept, text, length);
  kept[length] = '\0';
  Playback.CoveredTextMs = milliseconds;
}

}  // namespace

std::string SeekPositionText(int64_t fileTime) {
  return Clock(ProgrammeTime(fileTime)) + " / " + Clock(ProgrammeTime(Playback.VideoLength));
}

std::string MarqueeText(const char* text) {
  std::string escaped;
  for (const char* c = text; *c; ++c) {
    escaped += *c;
    if (*c == '%') escaped += '%';
  }
  return escaped;
}

void ShowOnPicture(const char* text, int milliseconds) {
  ++Playback.CornerTexts;
  if (Playback.RunningUp) return KeepForTheCover(text, milliseconds);
  Draw(text, milliseconds);
}

void ShowTextKeptUnderCover() {
  if (Playback.CoveredTextMs == 0) return;
  Draw(Playback.CoveredText, Playback.CoveredTextMs);
  Playback.CoveredTextMs = 0;
}
