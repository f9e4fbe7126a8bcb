#pragma once

// Says on the picture what a key did that cannot be seen, such as the
// volume or the audio track chosen: a short line in the top right corner,
// drawn by libVLC's marquee into the video itself (no window covers the
// panel), gone after FeedbackMs. A new text replaces the old one at once. It
// shows while paused too.
constexpr int FeedbackMs = 1500;

// The id of the "Disable" entry that heads libVLC's audio and subtitle
// lists; its name is translated, so the keys go by the id.
constexpr int DisabledTrackId = -1;

void ShowOnPicture(const char* text);
