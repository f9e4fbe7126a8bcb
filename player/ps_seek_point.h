#pragma once

#include <cstdint>
#include <string>

// libVLC's own MPEG-PS demuxer (Windows) seeks by an estimate of the copy's
// byte rate, seconds off, and starts the picture at the first keyframe it
// reads. So a run-up there finds in the copy itself, by its time stamps,
// where to read from: the copy is read at a few offsets (some 15 blocks of
// 32 KB), and libVLC is asked for the time its estimate puts at that offset.

// From the copy's head, at start-up: where its picture's time is 0.
void PlanPsSeekPoints(const std::string& head);

// libVLC's time from which its demuxer reads the video shown from ms on
// whole; -1 where the copy does not tell within 300 ms (storage that
// stalls), or libVLC has no length for it.
int64_t PsSeekPointBefore(int64_t ms);
