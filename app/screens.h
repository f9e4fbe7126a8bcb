#pragma once

#include <QString>
#include <vector>

#include "screen_choice.h"

class QScreen;

// Qt's screens in the program's numbering, in physical pixels (the program
// turns Qt's scaling off). Their names are the outputs' (RandR's).
std::vector<ScreenInfo> QtScreens();

// The screen of that name, else the primary; the primary for an empty name.
QScreen* ScreenOrPrimary(const QString& name);
