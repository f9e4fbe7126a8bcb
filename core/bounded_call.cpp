#include "bounded_call.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

bool CallWithinBound(void (*call)(void*), void* argument, int boundMs) {
  // Shared with the thread, which may outlive this wait.
  struct Outcome {
    std::mutex guard;
    std::condition_variable returned;
    bool done = false;
  };
  const auto outcome = std::make_shared<Outcome>();
  std::thread([outcome, call, argument] {
    call(argument);
    const std::lock_guard<std::mutex> lock(outcome->guard);
    outcome->done = true;
    outcome->returned.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(outcome->guard);
  return outcome->returned.wait_for(lock, std::chrono::milliseconds(boundMs), [&] { return outcome->done; });
}
