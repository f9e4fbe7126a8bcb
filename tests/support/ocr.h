#pragma once

#include <string>

#include "x11_session.h"

// The text tesseract reads in a part of the screen. lightOnDark: the text is
// lighter than what is behind it (it is turned round for tesseract).
std::string ReadScreenText(X11Session& x, const Rect& area, bool lightOnDark);
