#pragma once

#include "shell.h"

struct libvlc_media_player_t;

// Sends the player's video into the panel's native window, through the
// binding call of the system the program is built for.
void BindVideoOutput(libvlc_media_player_t* player, NativeWindow window);
