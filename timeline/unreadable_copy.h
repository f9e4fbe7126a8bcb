#pragma once

#include <cstdint>
#include <string>

// Playback that ends (libVLC's EndReached or EncounteredError) this much or
// more before the copy's end did not play the copy to its end: the copy can
// no longer be read (a stick pulled out, a share gone). Judged on libVLC's
// own time, the picture's plus the container's lead, against libVLC's own
// length: the picture of a copy whose time runs ahead never reaches it.
constexpr int64_t EarlyEndMs = 5000;

// Whether an end is such a read failure, with the picture last seen at
// pictureTime: an end within the margin by it, or by the program's last
// seek (a seek that lands just before the end can be played out before
// the next tick reads the picture), is the copy's own.
bool EndedBeforeTheCopysEnd(int64_t pictureTime);

// "The video can no longer be read:", the copy's path and, where the system
// gives one, its reason.
std::string UnreadableCopyText(const char* path, const std::string& why);

// Says so in a box, the desktop given back first, and ends the program
// with status 1 once it is acknowledged. The reason is asked for on a thread
// of its own, a second at the most: the storage may not answer at all.
void ReportUnreadableCopy(int64_t pictureTime);
