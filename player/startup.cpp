#include "startup.h"

#include <vlc/vlc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "bind_video_output.h"
#include "bounded_call.h"
#include "copy_container.h"
#include "copy_keyframes.h"
#include "display_size.h"
#include "hold_point_watcher.h"
#include "length_hint.h"
#include "libvlc_arguments.h"
#include "options.h"
#include "picture_clock.h"
#include "playback_state.h"
#include "ps_seek_point.h"
#include "programme.h"
#include "run_up.h"
#include "shell.h"

namespace {

// The measuring wait ends once the length and the size are known; a file
// the player has finished opening without them (damaged, or no video) gets
// its answer after SettleMs; a slow disk gets up to GiveUpMs from the
// opening's start, the read of its head included.
constexpr int64_t SettleMs = 1000;
constexpr int64_t GiveUpMs = 10000;
constexpr int PollMs = 10;

void AppendVlcError(const char* text) {
  const std::size_t used = std::strlen(Playback.VlcErrorText);
  std::snprintf(Playback.VlcErrorText + used, sizeof Playback.VlcErrorText - used, "%s", text);
}

void Fail(int32_t code, const char* vlcStep = nullptr) {
  Playback.ErrorCode = code;
  if (vlcStep) AppendVlcError(vlcStep);
}

bool Failed() { return Playback.ErrorCode != outcome::Success; }

// A path is taken whole or not at all: cut short, it could name another file.
bool CopyPathIfItFits(const char* path, std::size_t length, char (&videoPath)[MessageCapacity]) {
  if (length == 0 || length >= sizeof videoPath || std::memchr(path, '\0', length)) return false;
  std::memcpy(videoPath, path, length);
  videoPath[length] = '\0';
  return true;
}

// Every argument is the video (an existing file whose path fits), an option
// word, or the offset; a later one of either kind wins. Returns whether an
// offset was given.
bool ReadCommandLine(char (&videoPath)[MessageCapacity]) {
  bool offsetGiven = false;
  for (int i = 1; i <= ShellArgCount(); ++i) {
    const char* arg = ShellArg(i);
    if (ShellIsExistingFile(arg) && CopyPathIfItFits(arg, std::strlen(arg), videoPath)) continue;
    if (IsOptionWord(arg)) continue;  // read before the display was opened
    Playback.StartOffset = ParseOffset(arg);
    offsetGiven = true;
  }
  return offsetGiven;
}

constexpr std::size_t HeadBytes = 1 << 20;

// Milliseconds left of the opening's bound, counted from openingStartUs.
int64_t OpeningLeftMs(int64_t openingStartUs) {
  return std::max<int64_t>(GiveUpMs - (libvlc_clock() - openingStartUs) / 1000, 0);
}

// The copy's first bytes, read within the opening's bound: a slow disk
// still gives them; storage that never answers is left to libVLC to find
// out, as it would be without them.
std::string ReadHead(const char* videoPath, int64_t openingStartUs) {
  const std::string path = videoPath;
  return AnswerWithinBound([path] { return ShellReadFileAt(path.c_str(), 0, HeadBytes); },
                           static_cast<int>(OpeningLeftMs(openingStartUs)));
}

void OpenInstance() {
  std::vector<const char*> arguments =
      LibVlcArguments(Playback.VlcVerbose, Playback.VlcOpenGlOff, Playback.ShellKeepsScreenOn);
  Playback.VlcInstance = libvlc_new(static_cast<int>(arguments.size()), arguments.data());
  if (!Playback.VlcInstance && Playback.VlcOpenGlOff) {
    // A libVLC without one of the OpenGL plugins refuses its option: its default, then.
    if (Playback.VlcVerbose) std::fprintf(stderr, "tessovar: libVLC refused --gl=none --gles2=none\n");
    Playback.VlcOpenGlOff = 0;
    arguments = LibVlcArguments(Playback.VlcVerbose, false, Playback.ShellKeepsScreenOn);
    Playback.VlcInstance = libvlc_new(static_cast<int>(arguments.size()), arguments.data());
  }
  if (!Playback.VlcInstance) return Fail(outcome::VlcFailed, "libvlc_new() failed!");
  if (Playback.VlcVerbose) ShellRouteVlcLog(Playback.VlcInstance);
}

// Reads how the copy's container keeps time, then opens the copy with it.
void OpenPlayer(const char* videoPath, int64_t openingStartUs) {
  const std::string head = ReadHead(videoPath, openingStartUs);
  const CopyClock clock = ReadCopyClock(head);
  PictureClockLead(clock.leadMs);
  const bool byEstimate = SeeksByEstimate(clock.kind);
  if (byEstimate) PlanPsSeekPoints(head);
  PlanRunUps(RunUpMs(clock.kind), byEstimate, byEstimate ? ReadKeyframeGrid(head) : KeyframeGrid{},
             byEstimate ? PsSeekPointBefore : nullptr);
  // TS alone for now: through avformat a PS seek asked for just before a
  // keyframe landed up to 3 s before it (median 1.9 s from the key, against
  // 1.0 s by the fixed run-up).
  const bool fromKeyframes = clock.kind == ContainerKind::TransportStream && PlanCopyKeyframes(clock.kind, head);
  PlanKeyframeRunUps(fromKeyframes ? CopyKeyframeBefore : nullptr);
  if (Playback.VlcVerbose && clock.leadMs != 0) {
    std::fprintf(stderr, "tessovar: the picture's time is libVLC's less %lld ms in this copy\n",
                 static_cast<long long>(clock.leadMs));
  }
  libvlc_media_t* media = libvlc_media_new_path(Playback.VlcInstance, videoPath);
  if (!media) return Fail(outcome::VlcFailed, "libvlc_media_new_path() failed!");
  if (const char* demux = DemuxOption(clock.kind)) libvlc_media_add_option(media, demux);
  Playback.VlcPlayer = libvlc_media_player_new_from_media(media);
  if (!Playback.VlcPlayer) Fail(outcome::VlcFailed, "libvlc_media_player_new_from_media() failed!");
  libvlc_media_release(media);
}

bool SizeKnown(libvlc_media_player_t* player) {
  unsigned width = 0, height = 0;
  return libvlc_video_get_size(player, 0, &width, &height) == 0 && width > 0 && height > 0;
}

bool StillOpening(libvlc_media_player_t* player) {
  const libvlc_state_t state = libvlc_media_player_get_state(player);
  return state == libvlc_NothingSpecial || state == libvlc_Opening || state == libvlc_Buffering;
}

// Polls until the copy is measured, the player has settled without it, or
// the opening's bound, which the head read has had its share of, is spent.
void WaitUntilMeasurable(libvlc_media_player_t* player, int64_t openingStartUs) {
  const int64_t start = libvlc_clock();
  for (;;) {
    ShellSleep(PollMs);
    if (libvlc_media_player_get_length(player) > 0 && SizeKnown(player)) return;
    const int64_t waitedMs = (libvlc_clock() - start) / 1000;
    if (OpeningLeftMs(openingStartUs) == 0 || (waitedMs >= SettleMs && !StillOpening(player))) return;
  }
}

// The speed at which the file's length holds the programme at the offset,
// the programme's own wherever it fits; a wrong length where none does.
void TakeTheCopysSpeed() {
  const int speed = FittingSpeed(Playback.StartOffset, Playback.VideoLength,
                                 Playback.SpeedGiven ? Playback.SpeedIndex : -1);
  if (speed < 0) return Fail(outcome::WrongLength);
  Playback.SpeedIndex = static_cast<uint8_t>(speed);
  Playback.SpeedNoteDue = speed != programme::OwnSpeed;
  if (Playback.VlcVerbose) {
    const programme::SpeedRatio& ratio = programme::Speeds[Playback.SpeedIndex];
    std::fprintf(stderr, "tessovar: speed %lld/%lld: the length %lld ms lies in %lld to %lld ms\n",
                 static_cast<long long>(ratio.Numerator), static_cast<long long>(ratio.Denominator),
                 static_cast<long long>(Playback.VideoLength),
                 static_cast<long long>(Playback.StartOffset + LengthWindowLow(ratio)),
                 static_cast<long long>(Playback.StartOffset + LengthWindowHigh(ratio)));
  }
}

// Starts the player paused, waits until it has opened the file, and reads
// the video's size and length. Returns whether the size is known.
bool Measure(uint32_t& videoWidth, uint32_t& videoHeight, int64_t openingStartUs) {
  libvlc_media_player_t* player = Playback.VlcPlayer;
  BindVideoOutput(player, ShellViewWindow());
  libvlc_video_set_key_input(player, 0);
  PictureClockAttach(player);
  libvlc_media_player_play(player);
  libvlc_media_player_set_pause(player, 1);
  WaitUntilMeasurable(player, openingStartUs);
  const bool sizeKnown = ReadDisplaySize(player, videoWidth, videoHeight);
  Playback.VideoLength = libvlc_media_player_get_length(player);
  if (Playback.VideoLength < 1) {
    Fail(outcome::VlcFailed, "libvlc_media_player_get_length() failed!");
  } else {
    TakeTheCopysSpeed();
  }
  return sizeKnown;
}

void CollectAudioTracks() {
  Playback.AudioTrackCount = libvlc_audio_get_track_count(Playback.VlcPlayer);
  if (Playback.AudioTrackCount < 2) return;
  Playback.AudioTrackIds = new (std::nothrow) int32_t[Playback.AudioTrackCount]();
  Playback.AudioTrackNames = new (std::nothrow) char*[Playback.AudioTrackCount]();
  if (!Playback.AudioTrackIds || !Playback.AudioTrackNames) return Fail(outcome::OutOfMemory);
  libvlc_track_description_t* list = libvlc_audio_get_track_description(Playback.VlcPlayer);
  if (!list) {
    Playback.AudioTrackCount = 0;
    return;
  }
  int32_t filled = 0;
  for (const libvlc_track_description_t* d = list; d && filled < Playback.AudioTrackCount;
       d = d->p_next) {
    Playback.AudioTrackNames[filled] = d->psz_name ? strdup(d->psz_name) : nullptr;
    Playback.AudioTrackIds[filled++] = d->i_id;
  }
  Playback.AudioTrackListed = filled;
  libvlc_track_description_list_release(list);
}

void ReportFailure(bool offsetGiven) {
  char message[MessageCapacity];
  FormatOutcomeMessage(Playback.ErrorCode, Playback.VlcErrorText, message, sizeof message);
  std::string text = message;
  if (Playback.ErrorCode == outcome::WrongLength) {
    text += '\n';
    text += LengthHint(Playback.VideoLength, offsetGiven, Playback.StartOffset,
                       Playback.SpeedGiven ? Playback.SpeedIndex : -1);
  }
  Playback.Playing = 0;
  ShellHideMainForm();
  SayInABox(text);
  ShellTerminate();
  Playback.ErrorCode = outcome::Success;
}

}  // namespace

void RunStartup() {
  const ScreenSize screen = ShellScreenSize();
  char videoPath[MessageCapacity] = "";
  const bool offsetGiven = ReadCommandLine(videoPath);
  std::string chosen;
  if (videoPath[0] == '\0' && ShellRunOpenDialog(chosen)) {
    CopyPathIfItFits(chosen.data(), chosen.size(), videoPath);
  }
  if (videoPath[0] == '\0') Fail(outcome::NoVideoPath);

  if (!Failed()) {
    std::memcpy(Playback.VideoPath, videoPath, sizeof Playback.VideoPath);
    OpenInstance();
  }
  // One bound for reading the copy's head and measuring it: libVLC's clock
  // is there once its instance is (on Windows not before).
  const int64_t openingStartUs = Failed() ? 0 : libvlc_clock();
  if (!Failed()) OpenPlayer(videoPath, openingStartUs);
  uint32_t videoWidth = 0, videoHeight = 0;
  bool sizeKnown = false;
  if (!Failed()) sizeKnown = Measure(videoWidth, videoHeight, openingStartUs);
  if (!Failed()) CollectAudioTracks();
  if (Failed()) return ReportFailure(offsetGiven);

  if (!sizeKnown) {  // no size to go by: fill the screen
    videoWidth = 0;
    videoHeight = static_cast<uint32_t>(screen.Height);
  }
  Playback.VideoWidth = videoWidth;
  Playback.VideoHeight = videoHeight;
  PlaceView(screen.Width, screen.Height);
  libvlc_media_player_set_time(Playback.VlcPlayer, 0);
  PictureSeeked(0);
  libvlc_media_player_play(Playback.VlcPlayer);
  Playback.Playing = 1;
}

void FormatOutcomeMessage(int32_t code, const char* vlcErrorText, char* out, int capacity) {
  const std::size_t size = static_cast<std::size_t>(capacity);
  switch (code) {
    case outcome::NoVideoPath: std::snprintf(out, size, "USAGE: tessovar <filename>"); break;
    case outcome::OutOfMemory: std::snprintf(out, size, "ERROR: Out Of Memory!"); break;
    case outcome::VlcFailed: std::snprintf(out, size, "VLC ERROR: %s", vlcErrorText); break;
    case outcome::WrongLength: std::snprintf(out, size, "ERROR: Video Length Not 1h12:36 !"); break;
    default: std::snprintf(out, size, "ERROR # %d", static_cast<int>(code)); break;
  }
}

int32_t ParseOffset(const char* text) {
  constexpr int64_t Max = std::numeric_limits<int32_t>::max();
  constexpr int64_t Min = std::numeric_limits<int32_t>::min();
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t magnitude = 0;  // saturates just past the 32-bit range
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (magnitude <= Max) magnitude = magnitude * 10 + (*p - '0');
  }
  const int64_t value = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(value > Max ? Max : value < Min ? Min : value);
}

bool ReadDisplaySize(libvlc_media_player_t* player, uint32_t& width, uint32_t& height) {
  unsigned stored = 0, rows = 0;
  if (libvlc_video_get_size(player, 0, &stored, &rows) != 0) return false;
  // Shown at its display size: an anamorphic copy's pixels are not square.
  unsigned sarNum = 0, sarDen = 0;
  ReadSampleAspect(player, stored, rows, sarNum, sarDen);
  width = DisplayWidth(stored, sarNum, sarDen);
  height = rows;
  return true;
}

void TakeUpALateVideoSize() {
  if (!Playback.Playing || Playback.VideoWidth != 0 || !Playback.VlcPlayer) return;
  uint32_t width = 0, height = 0;
  if (!ReadDisplaySize(Playback.VlcPlayer, width, height) || width == 0 || height == 0) return;
  Playback.VideoWidth = width;
  Playback.VideoHeight = height;
  const ScreenSize screen = ShellScreenSize();
  PlaceView(screen.Width, screen.Height);
}

void TimerTick() {
  TakeUpALateVideoSize();
  WatchHoldPoints();
}

void PlaceView(int32_t screenWidth, int32_t screenHeight) {
  const PanelBounds panel =
      Playback.VideoWidth == 0
          ? PanelBounds{0, 0, screenWidth, screenHeight}
          : PlacePanel(screenWidth, screenHeight, Playback.VideoWidth, Playback.VideoHeight);
  ShellSetViewBounds(panel.Left, panel.Top, panel.Width, panel.Height);
}

PanelBounds PlacePanel(int32_t screenWidth, int32_t screenHeight, uint32_t videoWidth,
                       uint32_t videoHeight) {
  const int64_t dw = static_cast<int64_t>(screenWidth) - videoWidth;
  if (dw > 0 && static_cast<int64_t>(videoHeight) < screenHeight) {
    const int32_t height = static_cast<int32_t>(videoHeight);
    return {static_cast<int32_t>(dw / 2), (screenHeight - height) / 2,
            static_cast<int32_t>(videoWidth), height};
  }
  return {0, 0, screenWidth, screenHeight};
}
