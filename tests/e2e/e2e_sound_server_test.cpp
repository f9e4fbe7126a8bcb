// The sound server going away while the programme plays and coming back
// (tests/support/private_sound_server.h); what the program plays is read off the
// sink's monitor (the test tracks are sines of 330 and 550 Hz), the
// stream's volume off the server.
#include <signal.h>

#include <cstdio>
#include <filesystem>

#include "e2e_containers.h"
#include "e2e_programme.h"
#include "e2e_support.h"
#include "private_sound_server.h"

namespace {

using namespace e2e;


class SoundServerEndToEnd : public EndToEnd {
 protected:
  std::optional<int64_t> Now() { return ReadTimecode(x_->Grab(), video_); }
  Rect video_{};
};

TEST_F(SoundServerEndToEnd, TheProgrammeIsHeardAgainWhenTheServerReturns) {
  PrivateSoundServer sound;
  ASSERT_TRUE(sound.Start()) << "no private PulseAudio";
  char runtime[] = "/tmp/tessovar-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  Launch({TestMedia("programme_tracks.mkv")},
         {"PULSE_SERVER=" + sound.Address(), std::string("XDG_RUNTIME_DIR=") + runtime});
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u);
  video_ = x_->Geometry(Panel(form));
  x_->Focus(form);
  ASSERT_TRUE(WaitFor([&] { return sound.Hears(330); }, 10s)) << "the first track is not heard";
  // The player's list: Disable, the 330 Hz track, the 550 Hz one.
  x_->PressKeysym("KP_Multiply");
  x_->PressKeysym("KP_Multiply");
  ASSERT_TRUE(WaitFor([&] { return sound.Hears(550); }, 5s)) << "the second track is not heard";
  x_->PressKeysym("KP_Subtract");
  const auto turnedDown = [&] { return sound.StreamVolume() > 0 && sound.StreamVolume() < 65536; };
  ASSERT_TRUE(WaitFor(turnedDown, 5s)) << "the volume was not turned down: " << sound.StreamVolume();
  const long volume = sound.StreamVolume();

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    sound.Kill();
    const auto killed = std::chrono::steady_clock::now();
    const auto before = Now();
    ASSERT_TRUE(before);
    const auto during = WaitForFrame(video_, [&](int64_t t) { return t > *before + 1000; }, 5s);
    EXPECT_GT(during.value_or(-1), *before + 1000) << "the picture stopped while the server was gone";
    // The server stays away 2 s, as a restart takes, whatever the picture did.
    std::this_thread::sleep_until(killed + 2s);

    ASSERT_TRUE(sound.Start());
    const auto back = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitFor([&] { return sound.Hears(550); }, 5s)) << "not heard within 5 s of the return";
    std::printf("round %d: heard again %lld ms after the server's return\n", round,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - back)
                                           .count()));
    EXPECT_TRUE(WaitFor([&] { return sound.StreamVolume() == volume; }, 2s))
        << "volume " << sound.StreamVolume() << ", was " << volume;
  }

  // The hold points as ever: stage 6, then 10 min, 3 min and 30 s on, about
  // 6 s before the hold before stage 7, which stops on its frame. With its
  // sound played through a PulseAudio server the picture stops one frame
  // before the hold point's own, with or without a loss (measured): the
  // frame before is let through here.
  for (const char* key : {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"}) x_->PressKeysym(key);
  const std::optional<int64_t> held = Held(video_, 20s, HoldBeforeStage7 - 2 * FrameMs);
  ASSERT_TRUE(held) << "did not pause at the hold point; at " << Now().value_or(-1);
  EXPECT_LE(*held, HoldBeforeStage7 + FrameMs) << "overshot the hold point";
  std::filesystem::remove_all(runtime);
}

// A jump in an MPEG-TS copy runs up unheard. Killed 300 ms after the key,
// under the run-up's silence, the program leaves the sound server nothing
// to keep: with module-stream-restore, as desktops have it, the next start
// is heard. A mute the viewer sets in the desktop's mixer is the viewer's:
// the next start keeps it.
TEST_F(SoundServerEndToEnd, NothingOfTheRunUpsSilenceOutlivesTheProgram) {
  PrivateSoundServer sound(true);
  ASSERT_TRUE(sound.Start()) << "no private PulseAudio";
  char runtime[] = "/tmp/tessovar-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  const std::vector<std::string> env{"PULSE_SERVER=" + sound.Address(), std::string("XDG_RUNTIME_DIR=") + runtime};
  const auto start = [&] {
    Launch({TestMedia("programme.ts")}, env);
    const Window form = WaitForMainWindow();
    const std::optional<Rect> shown = form ? PanelOnceThePictureComes(form, 320) : std::nullopt;
    if (!shown) return false;
    video_ = *shown;
    x_->Focus(form);
    return true;
  };
  ASSERT_TRUE(start());
  ASSERT_TRUE(WaitFor([&] { return sound.Hears(330); }, 10s)) << "not heard at the start";
  x_->PressKeysym("3");
  const auto key = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(100ms);
  EXPECT_LT(sound.Listen().rms, 300) << "heard during the run-up";
  std::this_thread::sleep_until(key + 300ms);
  kill(program_->Pid(), SIGKILL);  // a crash, a logout, the out-of-memory killer
  program_->WaitForExit(5s);

  ASSERT_TRUE(start());
  EXPECT_TRUE(WaitFor([&] { return sound.Hears(330); }, 10s)) << "the next start is silent";
  EXPECT_FALSE(sound.StreamMuted());
  // The sound comes back with the jump's picture.
  x_->PressKeysym("3");
  const auto pressed = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitForFrame(video_, [](int64_t t) { return t >= FrameAt(Stage3); }, 8s)) << "no landing";
  const auto landed = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitFor([&] { return sound.Hears(330); }, 5s)) << "not heard after the jump";
  const auto ms = [](auto d) { return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };
  std::printf("stage 3: on its frame %lld ms after the key, heard again %lld ms after that\n", ms(landed - pressed),
              ms(std::chrono::steady_clock::now() - landed));

  ASSERT_TRUE(sound.MuteStream());
  x_->PressKeysym("Escape");
  EXPECT_EQ(program_->WaitForExit(10s), 0);
  ASSERT_TRUE(start());
  EXPECT_TRUE(WaitFor([&] { return sound.StreamMuted(); }, 10s)) << "the viewer's mute was undone";
  x_->PressKeysym("3");
  ASSERT_TRUE(WaitForFrame(video_, [](int64_t t) { return t >= FrameAt(Stage3); }, 8s)) << "no landing";
  // The stream the track opens again after the run-up: as the viewer left it.
  EXPECT_TRUE(WaitFor([&] { return sound.StreamMuted(); }, 5s)) << "muted by the viewer, unmuted by the jump";
  EXPECT_LT(sound.Listen().rms, 300) << "heard, muted";
  std::filesystem::remove_all(runtime);
}

}  // namespace
