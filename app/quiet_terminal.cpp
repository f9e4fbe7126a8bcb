#include "quiet_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

QuietTerminal::QuietTerminal(bool verbose) {
  if (verbose) return;
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;
  std::fflush(stderr);
  // Kept out of the children libVLC may start, as the program's own.
  terminal_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (terminal_ >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
    close(terminal_);
    terminal_ = -1;
  }
  close(nowhere);
#if defined(__SANITIZE_ADDRESS__)
  if (terminal_ >= 0) __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(terminal_)));
#endif
}

QuietTerminal::~QuietTerminal() {
  if (terminal_ < 0) return;
  std::fflush(stderr);
  dup2(terminal_, STDERR_FILENO);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(STDERR_FILENO)));
#endif
  close(terminal_);
}
