#include "playback_state.h"

PlaybackState Playback{};
