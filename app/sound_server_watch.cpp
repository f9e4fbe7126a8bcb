#include "sound_server_watch.h"

#include <pulse/context.h>
#include <pulse/mainloop-api.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <cstdio>

namespace {

constexpr pa_usec_t RetryUsec = 200 * PA_USEC_PER_MSEC;

}  // namespace

SoundServerWatch::SoundServerWatch(bool verbose, std::function<void()> onReturn)
    : verbose_(verbose), onReturn_(std::move(onReturn)) {
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) return;
  pa_threaded_mainloop_lock(loop_);
  Connect();
  pa_threaded_mainloop_unlock(loop_);
  if (pa_threaded_mainloop_start(loop_) < 0) {
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    return;
  }
  worker_ = std::thread([this] { RunReturns(); });
}

SoundServerWatch::~SoundServerWatch() {
  if (loop_) {
    pa_threaded_mainloop_lock(loop_);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    if (retry_) api->time_free(retry_);
    if (context_) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
  }
  if (worker_.joinable()) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    worker_.join();
  }
}

void SoundServerWatch::Connect() {
  if (context_) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_unref(context_);
  }
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Tessovar");
  if (!context_) return;
  pa_context_set_state_callback(context_, OnState, this);
  // Never starts a server of its own: the desktop's is the one watched.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    if (everReady_) RetryLater();
  }
}

void SoundServerWatch::RetryLater() {
  if (retry_) return;
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  timeval when;
  pa_timeval_add(pa_gettimeofday(&when), RetryUsec);
  retry_ = api->time_new(
      api, &when,
      [](pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self) {
        auto* watch = static_cast<SoundServerWatch*>(self);
        api->time_free(event);
        watch->retry_ = nullptr;
        watch->Connect();
      },
      this);
}

void SoundServerWatch::OnState(pa_context* context, void* self) {
  auto* watch = static_cast<SoundServerWatch*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      watch->everReady_ = true;
      if (watch->lost_) {
        watch->lost_ = false;
        if (watch->verbose_) std::fprintf(stderr, "tessovar: the sound server is back: reopening the audio output\n");
        {
          const std::lock_guard<std::mutex> lock(watch->mutex_);
          watch->returned_ = true;
        }
        watch->wake_.notify_one();
      }
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      if (!watch->everReady_) break;  // no server at the start: nothing to watch
      if (!watch->lost_ && watch->verbose_) std::fprintf(stderr, "tessovar: the sound server went away\n");
      watch->lost_ = true;
      watch->RetryLater();
      break;
    default:
      break;
  }
}

void SoundServerWatch::RunReturns() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return returned_ || quit_; });
    if (quit_) return;
    returned_ = false;
    lock.unlock();
    onReturn_();
    lock.lock();
  }
}
