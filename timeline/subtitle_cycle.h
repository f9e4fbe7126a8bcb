#pragma once

#include <cstddef>

// Keypad /: the entry of libVLC's subtitle list after the one now shown,
// wrapping round ("Disable", id -1, comes first). The list is read at each
// press, so that a subtitle file found late counts; with no subtitle track
// the key does nothing. Says on the picture which one is chosen.
void CycleSubtitles();

// Index of the entry after the one with id current in ids (count entries),
// wrapping round; the first entry when current is not listed.
std::size_t NextSubtitleIndex(const int* ids, std::size_t count, int current);
