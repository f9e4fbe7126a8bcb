#include "keyboard_commands.h"

#include <vlc/vlc.h>

#include <cstdio>

#include "hold_point_watcher.h"
#include "on_screen_feedback.h"
#include "picture_clock.h"
#include "playback_state.h"
#include "programme.h"
#include "run_up.h"
#include "run_up_silence.h"
#include "subtitle_cycle.h"
#include "shell.h"
#include "teardown_bound.h"
#include "viewer_account.h"
#include "virtual_keys.h"

namespace {

constexpr int64_t ShortStep = 10000;
constexpr int64_t MediumStep = 60000;
constexpr int64_t LongStep = 600000;
constexpr int VolumeStep = 10;
constexpr int VolumeMin = 1;
constexpr int VolumeMax = 100;

// The time of the frame the viewer sees: on an idle GUI thread the handler
// runs within milliseconds of the key going down.
int64_t Now() { return PictureTime(); }

void SeekTo(int64_t time) {
  DisarmHoldPoint();
  JumpTo(time);
}

// The viewer's own seeks say where they landed; Enter's and the finale's do not.
void SeekSaying(int64_t time) {
  SeekTo(time);
  ShowOnPicture(SeekPositionText(time).c_str());
}

void SeekBack(int64_t step) {
  const int64_t t = Now();
  SeekSaying(t <= step ? 0 : t - step);
}

// Forward by a minute or ten: nothing once inside the end margin; a step that
// would pass length - step lands on the end margin instead.
void SeekForward(int64_t step) {
  const int64_t t = Now();
  const int64_t length = Playback.VideoLength;
  if (t >= length - programme::EndMargin) return;
  SeekSaying(t < length - step ? t + step : length - programme::EndMargin);
}

void SeekForwardShort() {
  const int64_t t = Now();
  if (t + ShortStep >= Playback.VideoLength) return;
  SeekSaying(t + ShortStep);
}

// Pausing takes the armed hold point off; going on from a paused picture
// arms it again. Paused or moving is what the viewer last asked for
// (viewer_account.h), whatever libVLC's state has come to yet.
void SetPictureMoving(bool moving) {
  DisarmHoldPoint();
  AskPictureToMove(moving);
  if (moving && Playback.Playing == 1 && !RunningUp()) ArmHoldPoint(PictureTime());
}

void TogglePause() { SetPictureMoving(!ViewerAskedToMove()); }

// The media keys' play and pause: each only when it changes something.
void Play() {
  if (!ViewerAskedToMove()) SetPictureMoving(true);
}

void Pause() {
  if (ViewerAskedToMove()) SetPictureMoving(false);
}

void Decide(programme::Verdict verdict) {
  TogglePause();
  if (Playback.Verdict == programme::Undecided) Playback.Verdict = verdict;
}

// Enter: leave the current stage for its exit segment, or make the decision
// of the final stage. Each bound is resolved only when the walk reaches it.
void DispatchExitWindow() {
  const int64_t t = Now();
  if (t <= ResolvePosition(programme::FirstExitWindowOpens)) return;
  for (const programme::ExitWindow& window : programme::ExitWindows) {
    if (ResolvePosition(window.UpperBound) <= t) continue;
    switch (window.Action) {
      case programme::ExitAction::SeekToExit: SeekTo(ResolvePosition(window.ExitTarget)); break;
      case programme::ExitAction::DecideEarly: Decide(programme::Early); break;
      case programme::ExitAction::DecideInTime: Decide(programme::InTime); break;
    }
    return;
  }
}

// Keypad *: the next track of the player's list. Entries the list never
// filled are skipped by wrapping early.
void CycleAudioTrack() {
  if (Playback.AudioTrackCount < 2) return;
  ++Playback.AudioTrackIndex;
  if (Playback.AudioTrackIndex >= Playback.AudioTrackCount ||
      Playback.AudioTrackIndex >= Playback.AudioTrackListed) {
    Playback.AudioTrackIndex = 0;
  }
  const int32_t id = Playback.AudioTrackIds[Playback.AudioTrackIndex];
  ChooseAudioTrack(id);
  const char* name = Playback.AudioTrackNames ? Playback.AudioTrackNames[Playback.AudioTrackIndex] : nullptr;
  char text[64];
  if (id == DisabledTrackId) {
    ShowOnPicture("Audio off");
  } else if (name) {
    ShowOnPicture(name);
  } else {
    std::snprintf(text, sizeof text, "Track %d", static_cast<int>(id));
    ShowOnPicture(text);
  }
}

void ChangeVolume(int delta) { SetVolumePercent(libvlc_audio_get_volume(Playback.VlcPlayer) + delta); }

void Quit() {
  Playback.Playing = 0;
  HideAndEndPlayback();
  ShellTerminate();
}

}  // namespace

// Shows the volume set: reading it back can give -1 or lag behind.
void SetVolumePercent(int volume) {
  if (volume > VolumeMax) volume = VolumeMax;
  if (volume < VolumeMin) volume = VolumeMin;
  libvlc_audio_set_volume(Playback.VlcPlayer, volume);
  char text[32];
  std::snprintf(text, sizeof text, "Volume %d%%", volume);
  ShowOnPicture(text);
}

void RunKeyCommand(uint16_t key) {
  constexpr uint16_t FirstStageKey = vk::Digit0 + 1;
  constexpr uint16_t LastStageKey = vk::Digit0 + programme::StageStarts.size();
  if (key >= FirstStageKey && key <= LastStageKey) {
    SeekTo(ResolvePosition(programme::StageStarts[key - FirstStageKey]));
    char stage[16];
    std::snprintf(stage, sizeof stage, "Stage %d", key - FirstStageKey + 1);
    ShowOnPicture(stage);
    return;
  }
  switch (key) {
    case vk::Return: DispatchExitWindow(); break;
    case vk::Escape: Quit(); break;
    case vk::Space: TogglePause(); break;
    case vk::Prior: SeekForward(LongStep); break;
    case vk::Next: SeekBack(LongStep); break;
    case vk::End: SeekSaying(Playback.VideoLength - programme::EndMargin); break;
    case vk::Home: SeekSaying(0); break;
    case vk::Left: SeekBack(ShortStep); break;
    case vk::Up: SeekForward(MediumStep); break;
    case vk::Right: SeekForwardShort(); break;
    case vk::Down: SeekBack(MediumStep); break;
    case vk::Multiply: CycleAudioTrack(); break;
    case vk::Divide: CycleSubtitles(); break;
    case vk::Add: ChangeVolume(VolumeStep); break;
    case vk::Subtract: ChangeVolume(-VolumeStep); break;
    case vk::MediaPlayPause: TogglePause(); break;
    case vk::Play: Play(); break;
    case vk::Pause: Pause(); break;
    case vk::MediaStop: Quit(); break;
    default: break;
  }
}
