#pragma once

#include <cstdint>

#include "message_box.h"  // ProgrammeTitle, the shell's too

struct libvlc_media_player_t;

// Start-up outcome codes, kept in Playback.ErrorCode until reported.
namespace outcome {
constexpr int32_t Success = 0;
constexpr int32_t NoVideoPath = 1;
constexpr int32_t OutOfMemory = 2;
constexpr int32_t VlcFailed = 3;
constexpr int32_t WrongLength = 4;
}  // namespace outcome

constexpr int MessageCapacity = 200;  // also the capacity of the video path, Playback.VideoPath's

// Reads the command line (or asks for a file), opens and measures the video
// with libVLC, refuses one that does not hold the programme, collects the
// audio tracks, places the video panel and starts playback. A failure is
// shown in a message box and the application is told to terminate.
void RunStartup();

// The text shown for an outcome code; VlcErrorText fills in code 3.
void FormatOutcomeMessage(int32_t code, const char* vlcErrorText, char* out, int capacity);

// atoi's reading of an argument (leading white space, one sign, digits up to
// the first other character, none gives 0), clamped to the 32-bit range.
int32_t ParseOffset(const char* text);

struct PanelBounds {
  int32_t Left, Top, Width, Height;
};

// A video smaller than the screen both ways is shown at its own size,
// centred; anything else fills the screen.
PanelBounds PlacePanel(int32_t screenWidth, int32_t screenHeight, uint32_t videoWidth,
                       uint32_t videoHeight);

// Places the panel by that rule for the video measured at start-up, on a
// screen of this size: at start-up, and again when the screen changes.
void PlaceView(int32_t screenWidth, int32_t screenHeight);

// The video's display size (an anamorphic copy's pixels are not square);
// false while libVLC has no picture to measure.
bool ReadDisplaySize(libvlc_media_player_t* player, uint32_t& width, uint32_t& height);

// A tick's look at a size that was not known at start-up, when the panel
// filled the screen: the Windows libVLC shows an MPEG-TS copy's first
// picture only once it plays. Once the picture has a size, the panel takes it.
void TakeUpALateVideoSize();

// One tick of the shell's 400 ms timer: a late size, then the hold points.
void TimerTick();
