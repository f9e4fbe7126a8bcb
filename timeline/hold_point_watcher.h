#pragma once

#include <cstdint>

// One tick of the 400 ms timer: pauses where ordinary playback has just
// passed a hold point, opens the finale for a decision made in time, and
// ends the program once the player has stopped, ended or failed, and says
// once that the copy runs at another speed (speed_note.h). While the
// picture moves towards a hold point less than a lookahead away, the tick
// also arms the hold timer for the moment its frame is due.
void WatchHoldPoints();

// The hold timer fired: act on the armed hold point if the picture is there.
void HoldPointDue();

// The viewer paused or sought: the armed act is off. The crossing rule
// still decides at the next tick.
void DisarmHoldPoint();

// Playback goes on from time: arm the next hold point if one is near.
void ArmHoldPoint(int64_t time);
