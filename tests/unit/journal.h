#pragma once

#include <string>
#include <vector>

// Every call the fakes saw, libVLC's and the shell's, in the order they came.
extern std::vector<std::string> Journal;
