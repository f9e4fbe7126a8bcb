#pragma once

// The words of a dialog on wine's desktop (a message box, the open-file
// dialog, the installer's boxes), read exactly by window_text.exe, run in
// the dialog's prefix: no reading off the screen, so no line wraps, fonts
// or icons in the way.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct DialogText {
  std::string caption;
  // Each control that holds text, in the dialog's order: class and text.
  std::vector<std::pair<std::string, std::string>> controls;

  // The texts of the controls of one class ("Static", "Button", "ComboBox"),
  // one a line.
  std::string Of(const std::string& windowClass) const;
};

// Waits for a visible dialog with this caption in the prefix; nothing when
// none comes in time.
std::optional<DialogText> ReadDialog(const std::string& prefix, const std::string& caption,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(20));
