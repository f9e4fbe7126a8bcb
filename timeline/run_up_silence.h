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
// Measured (libVLC 3.0.24, PulseAudio with module-stream-restore, an
// MPEG-TS copy): the sound of a track turned on again comes some 975 ms
// after the call, the demuxer's read-ahead, against at once for an unmute;
// so it is turned on that much before the picture reaches the target
// (run_up.cpp), not when the cover goes.

// Turns the playing track off, unless none plays (the viewer's "Audio off").
void SilenceRunUp();

// Turns the track back on, at the volume the viewer has: libVLC may set a
// stream that opens afresh back to 100.
void GiveBackRunUpSound();

// The audio track the viewer chose: while a run-up is silent it is the one
// given back, else it plays at once.
void ChooseAudioTrack(int32_t id);
