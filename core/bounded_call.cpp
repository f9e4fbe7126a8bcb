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

std::string AnswerWithinBound(std::function<std::string()> ask, int boundMs) {
  struct Asked {
    std::function<std::string()> ask;
    std::string answer;
  };
  auto* asked = new Asked{std::move(ask), ""};  // left to the asking thread when it outlives the wait
  const bool answered = CallWithinBound(
      [](void* a) {
        auto* r = static_cast<Asked*>(a);
        r->answer = r->ask();
      },
      asked, boundMs);
  if (!answered) return "";
  std::string answer = std::move(asked->answer);
  delete asked;
  return answer;
}
