#pragma once

#include <string>

constexpr const char* ProgrammeTitle = "Tessovar";

// A box captioned with the programme's title. With --verbose its text goes
// to standard error too, word for word, where it can be copied from or read
// by a script.
void SayInABox(const std::string& text);
