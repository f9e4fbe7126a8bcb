#pragma once

#include <string>
#include <sys/types.h>

// A private D-Bus session bus, as a desktop has, for the length of a test.
class SessionBus {
 public:
  SessionBus();
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  const std::string& Address() const { return address_; }

 private:
  std::string address_;
  pid_t pid_ = -1;
};
