#pragma once

// tessovar on a screen that changes size while it plays (Xephyr nested in
// an Xvfb, resized with xrandr -s): from the change to the window covering
// the new size, ms, over several changes.

#include <string>
#include <vector>

std::vector<double> MeasureScreenChange(const std::string& video);
