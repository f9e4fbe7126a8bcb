#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Why a file can no longer be read, in the system's words: it is opened and
// a block read near fraction (0 to 1) of its length. Empty when it reads.
// Blocks as long as the storage does.
std::string WhyUnreadable(const char* path, double fraction);

// Up to most of the file's bytes from offset on; empty when it cannot be read.
std::string ReadFileAt(const char* path, int64_t offset, std::size_t most);

// The file's size in bytes; -1 when it cannot be told.
int64_t FileSize(const char* path);
