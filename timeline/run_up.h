#pragma once

#include <cstdint>

// libVLC 3's MPEG-TS and MPEG-PS demuxers land a jump on the first keyframe
// at or after its target, never on the target's frame (docs/containers.md).
// So in such a copy a jump starts a run-up before its target, with the
// picture covered and the sound off (run_up_silence.h), and libVLC plays
// on to the target:
// the cover goes once the picture underneath reaches it. Meanwhile the
// program's time says the target (the seek text, Enter, MPRIS), and the
// timeline holds nothing and notes nothing. A run-up that lands after its
// target is lengthened by the miss and started again, and the copy's later
// jumps start that much earlier.
//
// Measured with libVLC 3.0.24 (the test copies, keyframes 1 s apart): a TS
// jump from 2 s before its target reached it in 24 of 24, from 1 s before
// in 15 of 24, every picture on the way clean; PS through avformat lands on
// the first keyframe at or after where it was asked for.

// Where a copy's keyframes lie, in the picture's time: every everyUs from
// firstMs where regular, else at most everyUs apart; everyUs 0: not known.
struct KeyframeGrid {
  int64_t firstMs = 0;
  int64_t everyUs = 0;
  bool regular = false;
  bool operator==(const KeyframeGrid&) const = default;
};

// The copy's first run-up, in ms; 0 for a copy whose jumps land on their
// target (start-up, from the copy's container). byEstimate: libVLC seeks
// this copy by an estimate of its byte rate (its own MPEG-PS demuxer),
// seconds off, and shows its first picture from the first keyframe after
// where it reads from. So such a run-up is aimed before the keyframe at or
// before the target (keyframes, or the run-up's length where they are not
// known), and a landing after that keyframe, or far before it, is asked
// for again, moved by the miss.
// seekPoint, where given, finds in the copy libVLC's time from which it
// reads the video shown from ms on whole (-1: not found); a run-up by
// estimate seeks there first.
void PlanRunUps(int64_t ms, bool byEstimate, KeyframeGrid keyframes = {}, int64_t (*seekPoint)(int64_t ms) = nullptr);

// keyframeBefore, where given, finds in the copy the picture's time of the
// keyframe at or before ms (-1: not found in time): a run-up then starts
// just before it, libVLC landing on it, in place of the fixed run-up
// before the target.
void PlanKeyframeRunUps(int64_t (*keyframeBefore)(int64_t ms));

// Every jump the program makes goes through here: straight to target, or
// through a run-up to it. A jump during a run-up replaces it, and one made
// while the last jump has not landed goes covered to its target: libVLC
// would show the earlier one's picture first. One made while the viewer
// asked for the picture to stand plays to its target out of sight in
// every container, and pauses there. No hold point between
// where it left and its target pauses the programme (hold_point_watcher.h).
void JumpTo(int64_t target);

// A pause asked for while the program's last plain jump has not landed:
// libVLC shows no picture of a seek it is paused right after, so the jump
// goes on covered and pauses on its target. Whether it was such a jump.
bool PauseOnceJumpLands();

bool RunningUp();

// The hold timer fired during a run-up; the tick calls it too, so that a
// run-up always ends.
void RunUpDue();

// A pause asked for (pause true) or taken back during a run-up. libVLC
// shows no picture of a seek it is paused right after (the cover's black,
// or a picture from before it, stays), so the run-up goes on out of sight
// and pauses once the picture underneath is on its target. A later jump
// under the same cover pauses on its own target.
void PauseRunUpOnTarget(bool pause);
bool RunUpPausesOnTarget();
