#include "sound_return.h"

#include <algorithm>
#include <thread>

#include "private_sound_server.h"
#include "tessovar_session.h"

using namespace std::chrono_literals;

namespace {

constexpr double ToneHz = 330;  // the benchmark video's one audio track

// The longest a frame stays on screen over the time given, ms.
double LongestFrame(Session& session, std::chrono::milliseconds over) {
  const auto start = std::chrono::steady_clock::now();
  auto changed = start;
  std::optional<int64_t> last;
  double longest = 0;
  while (std::chrono::steady_clock::now() - start < over) {
    const auto now = session.Time();
    if (now && now != last) {
      longest = std::max(longest, MsSince(changed));
      changed = std::chrono::steady_clock::now();
      last = now;
    }
    std::this_thread::sleep_for(5ms);
  }
  return longest;
}

}  // namespace

SoundReturn MeasureSoundReturn(const std::string& video, int trials) {
  SoundReturn result;
  PrivateSoundServer sound;
  if (!sound.Start()) return result;
  char runtime[] = "/tmp/tessovar-runtime-XXXXXX";
  if (!mkdtemp(runtime)) return result;
  Session session(video, {}, {"PULSE_SERVER=" + sound.Address(), std::string("XDG_RUNTIME_DIR=") + runtime});
  if (session.Ready() && WaitFor([&] { return sound.Hears(ToneHz); }, 10s)) {
    for (int i = 0; i < trials; ++i) {
      result.ordinaryGapMs.push_back(LongestFrame(session, 3s));
      sound.Kill();
      std::this_thread::sleep_for(1500ms);
      if (!sound.Start()) break;
      const auto back = std::chrono::steady_clock::now();
      // The picture first, while the sound comes back; then when it was heard.
      std::thread picture([&] { result.returnGapMs.push_back(LongestFrame(session, 3s)); });
      if (WaitFor([&] { return sound.Hears(ToneHz); }, 10s, 1ms)) result.heardAgainMs.push_back(MsSince(back));
      picture.join();
    }
  }
  std::filesystem::remove_all(runtime);
  return result;
}
