/*
 * Runs a helper in the wine prefix and parses the "name: text" lines it prints into a DialogText,
 * undoing the helper's escapes in each text.
 */
#include "wine_dialog.h"

#include <sstream>

#include "wine_support.h"

namespace {

// Makes one shell word: a quote inside closes the string, adds an escaped quote and reopens it, so
// it's becomes 'it'\''s'.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// window_text.exe writes a line break as \n and a backslash as \\.
std::string Unescaped(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both characters of a pair are consumed together, so an escaped backslash before an n stays a
    // backslash and an n; a lone backslash at the end is kept.
    if (text[i] == '\\' && i + 1 < text.size()) {
      plain += text[i + 1] == 'n' ? '\n' : text[i + 1];
      ++i;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

}  // namespace

std::string DialogText::Of(const std::string& windowClass) const {
  std::string texts;
  for (const auto& [name, text] : controls)
    if (name == windowClass) texts += (texts.empty() ? "" : "\n") + text;
  return texts;
}

std::optional<DialogText> ReadDialog(const std::string& prefix, const std::string& caption,
                                     std::chrono::milliseconds timeout) {
  std::string output;
  if (WineIn(prefix, "'" WINDOW_TEXT_EXE "' " + Quoted(caption) + " " + std::to_string(timeout.count()), &output) != 0)
    return std::nullopt;
  DialogText dialog;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // Splits at the first ": ", so the text may hold more of them.
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon), text = Unescaped(line.substr(colon + 2));
    if (name == "caption") dialog.caption = text;
    else dialog.controls.emplace_back(name, text);
  }
  return dialog;
}
