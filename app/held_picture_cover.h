#pragma once

// While a jump runs up out of sight, the panel's last picture from before
// the key stands in its place, held still, instead of the form's black. It
// is a window of the program's own over the panel's place, whose
// background is a copy the X server makes of the panel as it stands: made
// and shown without waiting for the server's answer, and nothing of it
// read back into the program. libVLC's window inside the panel is painted
// black by the server where the cover leaves it until libVLC draws its
// next picture; told to keep what stands there instead, the held picture
// gives way to the target's with nothing between.
class HeldPictureCover {
 public:
  // The copy of panel (a child of form, at its place there) taken now and
  // shown; the panel may be taken off the screen after it.
  void Show(unsigned long form, unsigned long panel, int left, int top, int width, int height);
  // Taken off again once the panel shows its picture once more.
  void Hide();

 private:
  unsigned long window_ = 0;  // made on first use, a child of the form's window
  // The panel's children asked of the server as the cover goes up, their
  // answer taken when it comes down: 0 when none is asked.
  unsigned int childrenAsked_ = 0;
};
