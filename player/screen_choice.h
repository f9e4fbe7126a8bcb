#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A screen as the window system lists it, in physical pixels.
struct ScreenInfo {
  std::string name;  // X11: the output's name (HDMI-1); Windows: the device's, DISPLAY2
  int32_t left, top, width, height;
  bool primary;
};

// The screens in the program's numbering: the primary first, then the
// others in the order the system lists them.
std::vector<ScreenInfo> NumberedScreens(std::vector<ScreenInfo> listed);

// The screen --screen=VALUE names among numbered screens: a number from 1
// (1 is the primary), else a name; -1 for none.
int ChooseScreen(const std::vector<ScreenInfo>& numbered, const std::string& value);

// What --screens prints: a line a screen, "2 HDMI-1 1920x1080+1920+0",
// " primary" after the primary's.
std::string ScreenListText(const std::vector<ScreenInfo>& numbered);

// The one line said for a value that names no screen, with the screens there are.
std::string NoSuchScreenText(const std::string& value, const std::vector<ScreenInfo>& numbered);
