/*
 * Starts dbus-daemon through a pipe, reads its address and then its pid from the two lines it
 * prints, and ends that process with SIGTERM on destruction.
 */
#include "session_bus.h"

#include <csignal>
#include <cstdio>
#include <stdexcept>

SessionBus::SessionBus() {
  std::FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
  if (!daemon) throw std::runtime_error("cannot start dbus-daemon");
  char address[512] = "", pid[32] = "";
  const bool read = std::fgets(address, sizeof address, daemon) && std::fgets(pid, sizeof pid, daemon);
  pclose(daemon);
  if (!read) throw std::runtime_error("dbus-daemon did not say where it listens");
  address_ = address;
  // fgets keeps the newline, which is no part of the address.
  address_.erase(address_.find_last_not_of('\n') + 1);
  pid_ = static_cast<pid_t>(std::stol(pid));
}

SessionBus::~SessionBus() {
  if (pid_ > 0) kill(pid_, SIGTERM);
}
