#pragma once

#include <cstdint>

struct libvlc_media_player_t;

// The width a video is shown at: its stored width times its sample aspect
// ratio, rounded to whole pixels. An unknown ratio (a zero in it) counts as
// square pixels. A DVD-sourced 720x576 at 64:45 is shown 1024 wide.
uint32_t DisplayWidth(uint32_t storedWidth, unsigned sarNum, unsigned sarDen);

// The sample aspect ratio of the player's video track of this stored size,
// from the media's track list; 0:0 when there is none to go by.
void ReadSampleAspect(libvlc_media_player_t* player, uint32_t width, uint32_t height,
                      unsigned& sarNum, unsigned& sarDen);
