#pragma once

#include <cstdint>

// A jump that runs up out of sight (run_up.h) is not heard either, and its
// sound comes back with the picture. The silence must end with the program:
// libVLC's mute, and its volume, are the stream's at the sound server
// (PulseAudio, PipeWire), whose module-stream-restore keeps them for the
// application, so a program killed during a run-up under a mute left every
// later start silent. So the run-up turns its audio track off: libVLC
// closes its stream, and a stream that is not there leaves nothing behind.
// A mute the viewer set in the desktop's mixer stays as it was: the program
// never touches it.
//
// Measured (libVLC 3.0.24, PulseAudio, the 10 fps MPEG-TS test copy): the
// sound of a track turned on again comes some 975 ms after the call in
// steady playback, and later just after a seek: the decoder starts again
// from the demuxer's read-ahead, where an unmute is heard at once. So the
// run-up turns it on as soon as it has landed before its target, not when
// the cover goes: a stage key's tone was then heard again 856 ms after the
// target's frame showed (turned on 975 ms before the target: 1308 ms; an
// unmute at the cover's going: 403 ms; each by 0.4 s listening windows).

// Turns the playing track off, unless none plays (the viewer's "Audio off").
void SilenceRunUp();

// Turns the track back on, at the volume the viewer has: libVLC may set a
// stream that opens afresh back to 100.
void GiveBackRunUpSound();

// The audio track the viewer chose: while a run-up is silent it is the one
// given back, else it plays at once.
void ChooseAudioTrack(int32_t id);
