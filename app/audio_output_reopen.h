#pragma once

// Has libVLC open its audio output afresh, through its PulseAudio module,
// at the audio track and volume the viewer has: once the sound server is
// back after a loss. libVLC 3 keeps an output while a track uses it, and
// its statistics go on counting buffers played into the lost connection,
// so the track is let go, the output made anew, and the track taken up
// again; the new output starts at full volume, so the volume is set again.
// It seeks nothing: the picture clock and the hold points are untouched.
// It waits for the server while the new output connects: call it off the
// GUI thread.
void ReopenAudioOutput();
