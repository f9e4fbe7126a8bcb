#pragma once

// The form is going away: release the player, then the libVLC instance,
// within the teardown bound (timeline/teardown_bound.h).
void ReleasePlayer();
