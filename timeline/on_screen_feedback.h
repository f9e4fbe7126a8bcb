#pragma once

#include <cstdint>
#include <string>

// Says on the picture what a key did that cannot be seen, such as the
// volume or the audio track chosen: a short line in the top right corner,
// drawn by libVLC's marquee into the video itself (no window covers the
// panel), gone after FeedbackMs. A new text replaces the old one at once. It
// shows while paused too.
constexpr int FeedbackMs = 1500;

// The id of the "Disable" entry that heads libVLC's audio and subtitle
// lists; its name is translated, so the keys go by the id.
constexpr int DisabledTrackId = -1;

// Shows text exactly as given, for milliseconds: see MarqueeText. Each text
// shown counts in Playback.CornerTexts, so that a caller can tell whether
// the corner still shows its own. While a jump runs up under its cover the
// text waits (the last one given), as it would be spent unseen there: the
// stage or the seek's landing is said with the picture that shows it.
void ShowOnPicture(const char* text, int milliseconds = FeedbackMs);

// The cover has gone: the text that waited for it shows, for its full time.
void ShowTextKeptUnderCover();

// libVLC's marquee reads its text as a strftime() format, so that it may show
// the time: "%d" in a track's name would show the day. Each % is doubled, so
// that what shows is the text itself. A lone % is not merely shown wrongly:
// Windows' C runtime rejects it, and libVLC 3 then retries the format for
// ever on its video output's thread ("Volume 90%" froze the picture there).
std::string MarqueeText(const char* text);

// Where a seek landed, in programme time against the programme's length in
// the file, whole seconds rounded down: "0:13:20 / 1:12:36", the same moment
// in a copy at any speed. Before the programme's start it reads 0:00:00.
std::string SeekPositionText(int64_t fileTime);
