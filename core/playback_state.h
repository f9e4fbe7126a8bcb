#pragma once

#include <cstdint>

struct libvlc_instance_t;
struct libvlc_media_player_t;

// The program's whole working state: one record, zero at start, shared by
// start-up, the timer tick and the key handler. Everything runs on the GUI
// thread, so nothing here is locked.
struct PlaybackState {
  int32_t StartOffset;                // where the programme starts in the file, ms
  uint8_t SpeedIndex;                 // the copy's speed, an index into programme::Speeds; 0: the programme's own
  uint8_t SpeedGiven;                 // 1: SpeedIndex is the viewer's word (--speed), the one speed tried
  uint8_t SpeedNoteDue;               // 1: the copy's speed is yet to be said on the picture
  int64_t VideoLength;                // measured at start-up, ms
  libvlc_instance_t* VlcInstance;
  libvlc_media_player_t* VlcPlayer;
  int32_t AudioTrackCount;            // as the player reports it
  int32_t* AudioTrackIds;             // in the order of the player's track list
  char** AudioTrackNames;             // the list's names for the same entries
  int32_t AudioTrackListed;           // entries of AudioTrackIds the list filled
  int32_t AudioTrackIndex;            // last entry chosen by the cycle key
  uint8_t Playing;                    // the tick acts only while this is 1
  uint8_t ViewerPaused;               // 1: the viewer, or a hold, asked for the picture to stand (viewer_account.h)
  uint8_t TickBusy;                   // guards the tick against re-entry
  int64_t LastTime;                   // playback time seen by the previous tick
  int64_t JumpFromMs;                 // where the program's last jump left, in the picture's time
  int64_t JumpTargetMs;               // and where it went: no hold point between them pauses
  uint64_t LastSeeks;                 // the program's seeks made before that reading
  int32_t HoldArmed;                  // 1 + the hold point the hold timer waits for; 0: none
  int32_t Verdict;                    // see timeline/programme.h
  uint32_t VideoWidth;                // as shown, measured at start-up; 0: unknown, the panel fills
  uint32_t VideoHeight;               // as measured at start-up; the screen's when unknown
  uint8_t VlcVerbose;                 // 1: libVLC logs to standard error
  uint8_t VlcOpenGlOff;               // 1: libVLC starts with its OpenGL outputs off
  uint8_t ShellKeepsScreenOn;         // 1: the shell keeps the screen on, not libVLC
  int32_t ErrorCode;                  // start-up outcome, 0 = success
  int32_t ExitStatus;                 // the process's, once the programme ends
  int64_t TeardownDeadline;           // libvlc_clock() by which libVLC's stop and release must be done; 0: not begun
  uint64_t CornerTexts;               // texts shown in the picture's corner so far
  uint64_t WaitingNoteShown;          // CornerTexts when the waiting note last took the corner; 0: not shown
  char CoveredText[256];              // the last text given while the picture was covered, shown when it goes
  int32_t CoveredTextMs;              // how long that text shows; 0: none waits
  int64_t RunUpMs;                    // how far before its target a jump starts, learned from the copy; 0: straight
  int64_t RunUpTarget;                // the target of the jump running up
  int64_t RunUpSinceUs;               // libvlc_clock() when the jump began
  int64_t RunUpShiftMs;               // this jump's correction of a seek by estimate
  uint8_t RunUpByEstimate;            // 1: libVLC seeks this copy by an estimate of its byte rate
  int64_t KeyframeFirstMs;            // the copy's first keyframe, in the picture's time
  int64_t KeyframeEveryUs;            // how far apart its keyframes lie, at most; 0: not known
  uint8_t KeyframesRegular;           // 1: exactly KeyframeEveryUs apart
  int64_t (*RunUpSeekPoint)(int64_t ms);  // by estimate: libVLC's time from which it reads ms on whole, or -1
  uint8_t RunUpFromCopy;              // 1: the run-up's seek was found in the copy, not estimated
  int64_t (*RunUpKeyframeBefore)(int64_t ms);  // the keyframe at or before ms, read from the copy, or -1
  uint8_t RunningUp;                  // 1: the picture is covered while libVLC plays up to RunUpTarget
  uint8_t RunUpLanded;                // 1: the run-up's landing has been judged
  uint8_t RunUpRetries;               // times this jump started again, from further back
  uint8_t RunUpPauses;                // 1: a pause was asked for during the run-up: it pauses on its target
  uint8_t RunUpStraight;              // 1: past its bound, the run-up went straight to its target, still covered
  uint8_t RunUpSeekWaits;             // 1: the covered jump's seek waits for the program's last seek to land
  uint8_t RunUpSilenced;              // 1: the run-up turned the audio track off (run_up_silence.h)
  int32_t SilencedTrack;              // the track it turned off, given back when the picture shows
  char VideoPath[200];                // the copy played, as the viewer named it
  char VlcErrorText[200];             // the libVLC step that failed
};

extern PlaybackState Playback;
