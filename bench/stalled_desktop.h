#pragma once

// tessovar on a private session bus whose screen-saver service answers, or
// takes calls and never answers (a wedged desktop component): what the
// viewer sees of the keys and the holds either way.

#include <string>
#include <vector>

// Right pressed the moment after going on from a pause (each going on asks
// the service to hold the screen saver off), to its new position on
// screen, ms.
std::vector<double> MeasureKeyAfterGoingOn(const std::string& video, const std::string& saver, bool answers);

// The frame playback holds on at the hold before stage 7, less the hold
// point's time, ms, when the picture went on from a pause less than 1.5 s
// before it with the service not answering.
std::vector<double> MeasureHoldAfterStall(const std::string& video, const std::string& saver);
