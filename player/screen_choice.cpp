#include "screen_choice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

std::vector<ScreenInfo> NumberedScreens(std::vector<ScreenInfo> listed) {
  std::stable_partition(listed.begin(), listed.end(), [](const ScreenInfo& s) { return s.primary; });
  return listed;
}

int ChooseScreen(const std::vector<ScreenInfo>& numbered, const std::string& value) {
  const bool number = !value.empty() && value.size() <= 4 &&
                      std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (number) {
    const int index = std::atoi(value.c_str()) - 1;
    return index >= 0 && index < static_cast<int>(numbered.size()) ? index : -1;
  }
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    if (numbered[i].name == value) return static_cast<int>(i);
  }
  return -1;
}

namespace {

std::string Describe(const ScreenInfo& s, std::size_t index) {
  char geometry[64];
  std::snprintf(geometry, sizeof geometry, "%dx%d%+d%+d", static_cast<int>(s.width),
                static_cast<int>(s.height), static_cast<int>(s.left), static_cast<int>(s.top));
  std::string text = std::to_string(index + 1);
  text += ' ';
  text += s.name;
  text += ' ';
  text += geometry;
  if (s.primary) text += " primary";
  return text;
}

}  // namespace

std::string ScreenListText(const std::vector<ScreenInfo>& numbered) {
  std::string text;
  for (std::size_t i = 0; i < numbered.size(); ++i) text += Describe(numbered[i], i) + "\n";
  return text;
}

std::string NoSuchScreenText(const std::string& value, const std::vector<ScreenInfo>& numbered) {
  std::string text = "tessovar: --screen=";
  text += value;
  text += ": no such screen; the screens are";
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    text += i ? ", " : " ";
    text += Describe(numbered[i], i);
  }
  return text;
}
