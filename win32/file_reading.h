#pragma once

#include <string>

// Why a file can no longer be read, in the system's words: it is opened and
// a block read near fraction (0 to 1) of its length. Empty when it reads.
// Blocks as long as the storage does.
std::string WhyUnreadable(const char* path, double fraction);
