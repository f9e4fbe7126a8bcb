#include "waiting_note.h"

#include "on_screen_feedback.h"
#include "picture_clock.h"
#include "playback_state.h"

namespace {

// Renewed at every tick while the picture stands, so that it outlasts a
// late tick and comes back after another text took the corner.
constexpr int NoteRenewedForMs = 1500;

}  // namespace

void NoteWhileThePictureStands() {
  const bool standing = Playback.Playing == 1 && PictureStandingMs() > WaitingNoteAfterMs;
  if (standing) {
    ShowOnPicture(WaitingNote, NoteRenewedForMs);
    Playback.WaitingNoteShown = Playback.CornerTexts;
  } else if (Playback.WaitingNoteShown) {
    // Taken off only while it is the corner's text: a key's text since then stays.
    if (Playback.WaitingNoteShown == Playback.CornerTexts) ShowOnPicture("", 1);
    Playback.WaitingNoteShown = 0;
  }
}
