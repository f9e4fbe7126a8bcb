#pragma once

// One tick of the 400 ms timer: pauses where ordinary playback has just
// passed a hold point, opens the finale for a decision made in time, and
// ends the program once the player has stopped, ended or failed.
void WatchHoldPoints();
