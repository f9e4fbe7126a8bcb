#pragma once

#include <string>
#include <vector>

// MPRIS's Position against the frame on screen: over 20 readings while the
// bench video plays on a private session bus, Position (ms) less the time
// of the frame shown between the screen reads just before and just after
// the call (the midpoint of the two).
std::vector<double> MeasureMprisPosition(const std::string& video);
