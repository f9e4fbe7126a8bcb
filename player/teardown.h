#pragma once

// The form is closing: stop playback.
void StopPlayer();

// The form is going away: release the player, then the libVLC instance.
void ReleasePlayer();
