#pragma once

#include <cstdint>

struct libvlc_media_player_t;

// The time of the frame on screen, in ms of file time, at any moment.
//
// libVLC 3 gives no call for it; libvlc_media_player_get_time() moves in
// steps of about 250 ms (sometimes 500 ms on mp4) and stays put in between,
// so it trails the picture by up to a step. What was measured here (Debian 12,
// libVLC 3.0.24, Xvfb, 10 fps test video, a frame's time code read off the
// screen every few ms, against libvlc_clock()):
// - While playing, each new value V arrives with a TimeChanged event, and the
//   frame at V appears 0 to 10 ms after that event: V + (time since the
//   event) is the picture's time, a few ms ahead of it at most.
// - set_time(x) raises TimeChanged with x at once and get_time reads x at
//   once; frame x was on screen 14 ms later, and the next update came 466 ms
//   after the seek, 16 ms behind x + elapsed.
// - Pausing takes effect at once: set_pause(1) sent when the estimate
//   reaches a frame's time still shows that frame; sent 5 ms or more before,
//   the frame before it stays. The Paused event follows within 1 ms, and
//   get_time keeps its last stepped value, not the frame on screen.
// - Going on again: the Playing event comes within 1 ms and the next frame
//   is on screen when it is due from the paused frame's time.
// So the clock keeps an anchor (a file time and the libvlc_clock() moment it
// was true) moved by TimeChanged, Playing and Paused events and by the
// program's own seeks, and extrapolates from it at the player's rate while
// playing. It stops extrapolating StallMs after the last anchor, so a player
// that stalls (buffering, a slow disk) is not run ahead of for long.
//
// Every read also looks at get_time() and get_state(): a value or a state the
// events have not brought yet is taken up at once. So while libvlc_clock()
// stands still the clock reads exactly what the player reports.
//
// libVLC for Windows (3.0.14, under wine) does a seek only once it has
// filled up after the one before, and meanwhile reports that one's landing
// (its target less 10 ms), over and over: keys 200 ms apart each counted
// from an earlier key's target and lost their steps. So for a while after a
// seek, a report from about where libVLC was when the seek was asked for is
// not taken up (picture_clock.cpp).
//
// In the benchmark (800x600, 25 fps, llvmpipe) a pause sent when a hold
// point's frame was due still let the frame after it show, about 45 ms
// later: the video output prepares a picture ahead. The watcher sends its
// hold a little early for that (see hold_point_watcher.cpp).
//
// Events arrive on libVLC's threads; everything else runs on the GUI thread.

// How far libVLC's time runs ahead of the picture in this copy's container
// (player/copy_container.h): every time libVLC reports is taken less it,
// but for the echo of a seek the program asked for, which libVLC reports
// at once and which the picture takes up as it is. Set before Attach.
void PictureClockLead(int64_t ms);
int64_t PictureLeadMs();  // the lead set

// Starts following the player's events; Detach stops before it is released.
void PictureClockAttach(libvlc_media_player_t* player);
void PictureClockDetach(libvlc_media_player_t* player);

// notify is called on libVLC's thread after each event that may start or
// stop the picture, so that the desktop hears of a pause at once and not at
// the next tick, which could miss a pause and its going on in between
// (nullptr: nobody is told). It must only hand the news to the GUI thread.
void PictureClockOnMoves(void (*notify)());

// The picture's time now; reads the player's reported time. While the
// picture is covered, the time it will be uncovered at.
int64_t PictureTime();

// PictureTime() from what libVLC has reported so far, without asking it:
// for the keys that do not read the time.
int64_t PictureTimeSoFar();

// A jump runs up to target out of sight (run_up.h): until called again
// with -1, PictureTime() says target, whatever plays underneath.
void PictureCovered(int64_t target);

// The time of the picture that plays under the cover: PictureTime() as it
// would be without it.
int64_t PictureUnderCover();

// Whether libVLC has reported a time of its own since the program's last
// seek, which it first reports back as it was asked.
bool PictureLanded();

// Whether this libVLC does a seek only once it is done with the one before:
// it reported from before a seek well after the seek was asked (libVLC for
// Windows under wine does; Debian's does a seek within milliseconds).
bool PictureSeeksInTurn();

// Whether the picture is moving (playing, not paused, stopped or ended), as
// libVLC's state says; what the viewer asked for is viewer_account.h's.
bool PictureMoving();

// While it is meant to move, how long its time has stood still (the player
// waiting for its input: storage that stalls), in ms; 0 when paused, held,
// stopped or ended. After the program's own seek, or going on, a stand
// counts only once a new time has come, or once 5 s have passed without
// one: until then the player is still finding the picture.
int64_t PictureStandingMs();

// Milliseconds of real time the picture takes from one time to a later one,
// at the rate the last reading found (0 when to is not later).
int64_t PictureDelay(int64_t from, int64_t to);

// The program has just asked the player to seek to target: the picture
// takes it up from now on.
void PictureSeeked(int64_t target);

// How many seeks the program has made: the desktop's media controls are told
// of each one.
uint64_t PictureSeeks();

// The target of the program's last seek; -1 before the first.
int64_t PictureLastSeek();

// The program has just paused the player on the frame at time (a hold
// point): the picture holds there, whatever libVLC's last stepped time said,
// until it goes on. If no Paused event confirms it within HeldConfirmMs, the
// player's own state counts again.
void PictureHeld(int64_t time);

// Back to a clock with no player and nothing seen, for a fresh program state.
void PictureClockReset();
