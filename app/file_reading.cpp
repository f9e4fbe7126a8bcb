/*
 * Finds out why a place in a file cannot be read, and reads bytes and sizes, opening the path or
 * asking its status afresh on each call.
 */
#include "file_reading.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string WhyUnreadable(const char* path, double fraction) {
  constexpr off_t Block = 4096;
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::strerror(errno);
  std::string why;
  struct stat status {};
  if (fstat(file, &status) != 0) {
    why = std::strerror(errno);
  } else {
    // Rounded down to a whole block: half of 10000 bytes is 5000, so the read starts at 4096.
    const off_t at = static_cast<off_t>(static_cast<double>(status.st_size) * fraction) / Block * Block;
    // Asks the kernel to drop its cached copy of the block, so that the read below can meet the
    // disk's own error.
    posix_fadvise(file, at, Block, POSIX_FADV_DONTNEED);
    char buffer[Block];
    if (pread(file, buffer, sizeof buffer, at) < 0) why = std::strerror(errno);
  }
  close(file);
  return why;
}

std::string ReadFileAt(const char* path, int64_t offset, std::size_t most) {
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return "";
  std::string bytes(most, '\0');
  std::size_t filled = 0;
  while (filled < most) {
    // One read may give less than asked, so the rest is asked for again; the end of the file or an
    // error keeps what came before.
    const ssize_t got = pread(file, bytes.data() + filled, most - filled, static_cast<off_t>(offset + filled));
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  close(file);
  bytes.resize(filled);
  return bytes;
}

int64_t FileSize(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}
