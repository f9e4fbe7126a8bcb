#include "speed_note.h"

#include <vlc/vlc.h>

#include "on_screen_feedback.h"
#include "picture_clock.h"
#include "playback_state.h"
#include "programme.h"

std::string SpeedNote(const char* runs) {
  return std::string("This copy ") + runs + ":\nthe programme's moments are placed for it";
}

void SaySpeedOnceThePictureMoves() {
  if (!Playback.SpeedNoteDue || !PictureMoving() || libvlc_media_player_has_vout(Playback.VlcPlayer) == 0) return;
  Playback.SpeedNoteDue = 0;
  if (const char* runs = programme::Speeds[Playback.SpeedIndex].Runs)
    ShowOnPicture(SpeedNote(runs).c_str(), SpeedNoteMs);
}
