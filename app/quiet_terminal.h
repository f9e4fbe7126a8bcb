#pragma once

// While the programme plays, libraries under libVLC write to standard error
// themselves, past libVLC's quiet log: libvdpau, on every start where no
// VDPAU driver is installed ("Failed to open VDPAU backend ..."), libmpg123
// on some MP3 tracks. Without --verbose, this points standard error at
// /dev/null from libVLC's start to the program's end, and gives it back
// then. Decoding is left as libVLC chooses it, hardware decoding included.
// The sanitizers' reports, where the program is built with them, still
// reach the terminal.
class QuietTerminal {
 public:
  explicit QuietTerminal(bool verbose);
  ~QuietTerminal();
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;

 private:
  int terminal_ = -1;  // standard error as it was, while quieted
};
