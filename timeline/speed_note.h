#pragma once

#include <string>

// A copy at another speed than the programme's own says so in the corner of
// the picture for SpeedNoteMs at the start, once its picture moves (the
// marquee draws into a video output that exists only from then on).
constexpr int SpeedNoteMs = 3000;

// "This copy runs 4 % fast (24 to 25 fps):" and on a second line "the
// programme's moments are placed for it", for a speed's Runs.
std::string SpeedNote(const char* runs);

// Called at each tick while playing: shows the note when one is due
// (Playback.SpeedNoteDue, set by start-up) and the picture moves.
void SaySpeedOnceThePictureMoves();
