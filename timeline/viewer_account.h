#pragma once

// What the viewer last asked for: the picture moving or standing still.
// Space, the media keys, Enter's decision, the desktop's play and pause and
// the programme's own holds all change it, and every key is judged by it,
// never by libVLC's state: libVLC takes each ask up on its own threads and
// only then changes its state, so under wine on a loaded machine a key
// pressed just after Space found the picture not yet paused, and two Spaces
// before libVLC had taken up the first both went on. A run-up that pauses
// on its target counts as paused from the ask on, though libVLC plays
// underneath (run_up.h). It starts as moving: start-up's last act is play.
bool ViewerAskedToMove();

// The picture is to move (true) or stand still: recorded, then libVLC is
// brought there with an explicit go-on or pause, never the toggle, which
// goes by libVLC's state. A pause asked for while a jump is still on its
// way waits for the jump's picture and pauses on it.
void AskPictureToMove(bool moving);

// The programme's own hold: the picture stands where it is, at once.
void HoldPictureHere();
