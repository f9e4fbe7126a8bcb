#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "screen_choice.h"

// The monitors in the program's numbering, in physical pixels (the program
// is per-monitor DPI aware). Their names are the devices' without the
// "\\.\" prefix: DISPLAY2.
std::vector<ScreenInfo> Win32Screens();

// The rectangle of the monitor of that name, else the primary's; the
// primary's for an empty name.
RECT MonitorRectOrPrimary(const std::string& name);
