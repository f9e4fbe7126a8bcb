#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

struct pa_context;
struct pa_threaded_mainloop;
struct pa_time_event;

// libVLC's PulseAudio output keeps the connection it made at the start:
// once the sound server goes away (restarted by an update, a settings fix,
// a crash) the programme stays silent to its end. This watches the server
// on connections of its own and calls onReturn when it is back after a
// loss, on a thread of its own: what onReturn does may wait for the server,
// never the GUI thread. While the server is gone it tries again five times
// a second. With no server at the start (libVLC then plays through ALSA, or
// not at all) it gives up at once.
class SoundServerWatch {
 public:
  SoundServerWatch(bool verbose, std::function<void()> onReturn);
  ~SoundServerWatch();
  SoundServerWatch(const SoundServerWatch&) = delete;
  SoundServerWatch& operator=(const SoundServerWatch&) = delete;

 private:
  static void OnState(pa_context* context, void* self);
  void Connect();      // on the mainloop's thread, or with it locked
  void RetryLater();
  void RunReturns();   // the worker thread

  const bool verbose_;
  const std::function<void()> onReturn_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_time_event* retry_ = nullptr;
  bool everReady_ = false;  // the mainloop's own, like the two above
  bool lost_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool returned_ = false, quit_ = false;
  std::thread worker_;
};
