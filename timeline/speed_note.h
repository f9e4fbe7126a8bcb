#pragma once

#include <string>

// A copy at another speed than the programme's own says so in the corner of
// the picture for SpeedNoteMs at the start, once its picture moves and its
// video output exists: the marquee draws into that output, and one asked
// for before it exists shows nothing there (libVLC for Windows makes it
// well after playing starts).
constexpr int SpeedNoteMs = 3000;

// "This copy runs 4 % fast (24 to 25 fps):" and on a second line "the
// programme's moments are placed for it", for a speed's Runs.
std::string SpeedNote(const char* runs);

// Called at each tick while playing: shows the note when one is due
// (Playback.SpeedNoteDue, set by start-up) and the picture can carry it.
void SaySpeedOnceThePictureMoves();
