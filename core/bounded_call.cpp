#include "bounded_call.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Runs work on a thread of its own, which owns it (and so all it holds)
// until it returns, however long after the wait that may be.
bool RunWithinBound(std::function<void()> work, int boundMs) {
  struct Outcome {
    std::mutex guard;
    std::condition_variable returned;
    bool done = false;
  };
  const auto outcome = std::make_shared<Outcome>();
  std::thread([outcome, work = std::move(work)] {
    work();
    const std::lock_guard<std::mutex> lock(outcome->guard);
    outcome->done = true;
    outcome->returned.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(outcome->guard);
  return outcome->returned.wait_for(lock, std::chrono::milliseconds(boundMs), [&] { return outcome->done; });
}

}  // namespace

bool CallWithinBound(void (*call)(void*), void* argument, int boundMs) {
  return RunWithinBound([call, argument] { call(argument); }, boundMs);
}

std::string AnswerWithinBound(std::function<std::string()> ask, int boundMs) {
  // Shared by the asking thread and this wait: whichever ends last frees it.
  const auto answer = std::make_shared<std::string>();
  if (!RunWithinBound([ask = std::move(ask), answer] { *answer = ask(); }, boundMs)) return "";
  return std::move(*answer);
}
