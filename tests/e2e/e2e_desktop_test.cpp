// What a desktop sees of the real program on a private session bus: the
// screen saver held off while the picture moves (a stand-in
// org.freedesktop.ScreenSaver of the tests' own, and the X server's own
// saver with a short timeout), and MPRIS, spoken to with gdbus.
#include <regex>

#include "e2e_programme.h"
#include "e2e_support.h"
#include "session_bus.h"

#include <X11/extensions/scrnsaver.h>  // after gtest: Xlib's macros clash with it

namespace {

using namespace e2e;

const std::string Mpris = "org.mpris.MediaPlayer2.tessovar";

class DesktopEndToEnd : public EndToEnd {
 protected:
  std::string BusEnvironment() const { return "DBUS_SESSION_BUS_ADDRESS=" + bus_.Address(); }

  Program& Play(const std::vector<std::string>& args) {
    Launch(args, {BusEnvironment()});
    form_ = WaitForMainWindow();
    EXPECT_NE(form_, 0u);
    video_ = x_->Geometry(Panel(form_));
    EXPECT_TRUE(WaitForFrame(video_, [](int64_t) { return true; })) << "no first frame";
    x_->Focus(form_);
    return *program_;
  }

  // gdbus on the test's bus; what it printed.
  std::string Gdbus(const std::string& args) {
    std::string out;
    if (std::FILE* p = popen(("DBUS_SESSION_BUS_ADDRESS='" + bus_.Address() + "' gdbus " + args + " 2>&1").c_str(), "r")) {
      char buffer[1024];
      while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
      pclose(p);
    }
    return out;
  }
  std::string Call(const std::string& method, const std::string& args = "", const std::string& name = Mpris) {
    return Gdbus("call --session --dest " + name + " --object-path /org/mpris/MediaPlayer2 --method " +
                 method + " " + args);
  }
  std::string Property(const std::string& name) {
    return Call("org.freedesktop.DBus.Properties.Get", "org.mpris.MediaPlayer2.Player " + name);
  }
  bool NameOwned(const std::string& name) {
    return Gdbus("call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus --method "
                 "org.freedesktop.DBus.NameHasOwner " + name)
               .find("true") != std::string::npos;
  }

  // The signals the program sends, as gdbus monitor prints them.
  Program& Monitor() {
    monitor_ = std::make_unique<Program>(std::vector<std::string>{"monitor", "--session", "--dest", Mpris},
                                         std::vector<std::string>{BusEnvironment()}, "gdbus");
    WaitFor([&] { return monitor_->Log().find("is owned by") != std::string::npos; }, 5s);
    return *monitor_;
  }

  std::optional<int64_t> Held() { return EndToEnd::Held(video_, 3s); }
  bool Moving() { return MovesOn(video_); }

  // Stage 6, then 10 min, 3 min and 30 s on: about 6 s before the hold before stage 7.
  void ApproachTheHold() {
    for (const char* key : {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"}) x_->PressKeysym(key);
  }

  SessionBus bus_;
  std::unique_ptr<Program> monitor_;
  Window form_ = 0;
  Rect video_{};
};

int Count(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST_F(DesktopEndToEnd, TheScreenStaysOnWhileThePictureMovesAndOnlyThen) {
  Program saver({}, {BusEnvironment()}, SCREEN_SAVER_STANDIN);
  ASSERT_TRUE(WaitFor([&] { return saver.Log().find("ready") != std::string::npos; }, 5s));
  Display* display = x_->display();
  XSetScreenSaver(display, 2, 2, DefaultBlanking, DefaultExposures);  // the X saver after 2 s idle
  auto xSaverOn = [&] {
    XScreenSaverInfo info{};
    XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info);
    return info.state == ScreenSaverOn;
  };
  const std::string held = "Inhibit /org/freedesktop/ScreenSaver Tessovar\\|Playing the programme";

  Play({TestMedia("programme.mp4")});
  ASSERT_TRUE(WaitFor([&] { return Count(saver.Log(), held) == 1; }, 5s)) << saver.Log();
  EXPECT_FALSE(WaitFor(xSaverOn, 4s)) << "the X screen saver came on while playing";
  EXPECT_EQ(saver.Log().find("|Playing some media"), std::string::npos) << "libVLC inhibits too";

  x_->PressKeysym("space");  // paused: the desktop's timeout applies again
  EXPECT_TRUE(WaitFor([&] { return Count(saver.Log(), "UnInhibit") == 1; }, 3s)) << saver.Log();
  EXPECT_TRUE(WaitFor(xSaverOn, 8s)) << "the X screen saver stayed off while paused";

  x_->PressKeysym("space");
  ASSERT_TRUE(WaitFor([&] { return Count(saver.Log(), held) == 2; }, 3s)) << saver.Log();
  ApproachTheHold();
  EXPECT_TRUE(WaitFor([&] { return Count(saver.Log(), "UnInhibit") == 2; }, 15s)) << "not released at the hold";

  x_->PressKeysym("space");
  ASSERT_TRUE(WaitFor([&] { return Count(saver.Log(), held) == 3; }, 3s)) << saver.Log();
  x_->PressKeysym("Escape");
  ExpectCleanExit();
  // The stand-in logs a call once the bus has brought it.
  WaitFor([&] { return Count(saver.Log(), "UnInhibit") >= 3; }, 3s);
  EXPECT_EQ(Count(saver.Log(), "UnInhibit"), 3) << "each released once:\n" << saver.Log();
  EXPECT_EQ(Count(saver.Log(), "(^|\n)Inhibit /"), 3) << saver.Log();
}

// A screen saver that takes calls and never answers, as a wedged desktop
// component does: the keys and the holds go on as if it answered.
TEST_F(DesktopEndToEnd, AScreenSaverThatNeverAnswersHoldsUpNothing) {
  Program saver({"--never-answer"}, {BusEnvironment()}, SCREEN_SAVER_STANDIN);
  ASSERT_TRUE(WaitFor([&] { return saver.Log().find("ready") != std::string::npos; }, 5s));
  Play({TestMedia("programme.mp4")});
  ApproachTheHold();
  // Paused and going on a few seconds before the hold: each going on asks
  // the saver again, and nothing may wait for its answer. The second Space
  // waits for the pause to show: libVLC's toggle reads a state its input
  // thread sets, so two toggles sent within the same instant both pause.
  ASSERT_TRUE(WaitForFrame(video_, [](int64_t t) { return t >= HoldBeforeStage7 - 3000; }, 15s));
  x_->PressKeysym("space");
  ASSERT_TRUE(Held()) << "Space did not pause";
  x_->PressKeysym("space");
  const std::optional<int64_t> held = Held();
  ASSERT_TRUE(held.has_value()) << "played on past the hold";
  EXPECT_NEAR(*held, HoldBeforeStage7, 100) << "not on the hold point's frame";
  EXPECT_GE(Count(saver.Log(), "Inhibit /"), 2) << "the saver was not asked:\n" << saver.Log();

  // Going on, then a seek at once: it shows as soon as a seek with no call
  // on its way does, not once an unanswered call has let go of the GUI
  // thread (2 s). The seek with no call is timed just before, under the
  // same load, three times each: on a busy machine one seek alone can take
  // 2 s to show, but a wait for the saver would slow every one after going on.
  const auto timeToSeek = [&] {
    const auto from = ReadTimecode(x_->Grab(), video_);
    x_->PressKeysym("Right");
    const auto pressed = std::chrono::steady_clock::now();
    EXPECT_TRUE(from && WaitForFrame(video_, [&](int64_t t) { return t >= *from + 9000; }, 8s))
        << "the seek never showed";
    return std::chrono::steady_clock::now() - pressed;
  };
  auto alone = std::chrono::steady_clock::duration::max(), afterGoingOn = alone;
  for (int round = 0; round < 3; ++round) {
    x_->PressKeysym("space");
    std::this_thread::sleep_for(2500ms);  // the unanswered call given up: no call on its way
    alone = std::min(alone, timeToSeek());
    x_->PressKeysym("space");
    ASSERT_TRUE(Held()) << "Space did not pause";
    x_->PressKeysym("space");
    afterGoingOn = std::min(afterGoingOn, timeToSeek());
    x_->PressKeysym("space");
    ASSERT_TRUE(Held()) << "Space did not pause";
  }
  EXPECT_LT(afterGoingOn, alone + 1500ms) << "the seek waited for the saver";

  x_->PressKeysym("Escape");
  ExpectCleanExit(3s);
}

// A 25 fps copy: programme time runs 25/24 as fast as the copy's own, so a
// client that counts on from Position at the Rate stays with the picture.
TEST_F(DesktopEndToEnd, MprisCountsProgrammeTimeAtTheCopysRate) {
  Play({TestMedia("programme_fast4.mp4")});
  // The bounds around the rate: MinimumRate at 1.0 or less, MaximumRate at 1.0 or more.
  for (const auto& [rate, want] : {std::pair{"Rate", 25.0 / 24.0}, {"MinimumRate", 1.0}, {"MaximumRate", 25.0 / 24.0}}) {
    double value = 0;
    std::sscanf(Property(rate).c_str(), "(<%lf>,)", &value);
    EXPECT_DOUBLE_EQ(value, want) << rate << ": " << Property(rate);
  }
  x_->PressKeysym("3");
  const auto shown = WaitForFrame(video_, [](int64_t t) { return t >= 768529 - 500; });
  ASSERT_TRUE(shown.has_value());
  long long us = -1;
  std::sscanf(Property("Position").c_str(), "(<int64 %lld>,)", &us);
  EXPECT_NEAR(us / 1000, *shown * 25 / 24, 600) << "the frame at " << *shown << " of the copy";
}

TEST_F(DesktopEndToEnd, MprisSpeaksForThePlayer) {
  Play({TestMedia("programme.mp4")});
  const std::string root = Call("org.freedesktop.DBus.Properties.GetAll", "org.mpris.MediaPlayer2");
  for (const char* want : {"'Identity': <'Tessovar'>", "'DesktopEntry': <'tessovar'>", "'CanQuit': <true>",
                           "'CanRaise': <false>", "'HasTrackList': <false>"}) {
    EXPECT_NE(root.find(want), std::string::npos) << want << " in " << root;
  }
  const std::string player = Call("org.freedesktop.DBus.Properties.GetAll", "org.mpris.MediaPlayer2.Player");
  for (const char* want : {"'PlaybackStatus': <'Playing'>", "'CanSeek': <false>", "'CanGoNext': <false>",
                           "'CanPause': <true>", "'Rate': <1.0>", "'mpris:length': <int64 4356000000>",
                           "'mpris:trackid': <objectpath '/org/tessovar/programme'>",
                           "'xesam:title': <'Tessovar'>"}) {
    EXPECT_NE(player.find(want), std::string::npos) << want << " in " << player;
  }
  Program& signals = Monitor();

  Call("org.mpris.MediaPlayer2.Player.PlayPause");
  EXPECT_TRUE(Held()) << "PlayPause did not pause the picture";
  EXPECT_NE(Property("PlaybackStatus").find("Paused"), std::string::npos);
  EXPECT_TRUE(WaitFor([&] { return signals.Log().find("'PlaybackStatus': <'Paused'>") != std::string::npos; }, 2s))
      << signals.Log();
  Call("org.mpris.MediaPlayer2.Player.Pause");
  EXPECT_TRUE(Held()) << "Pause while paused goes on";
  Call("org.mpris.MediaPlayer2.Player.Play");
  EXPECT_TRUE(Moving()) << "Play did not go on";
  EXPECT_NE(Property("PlaybackStatus").find("Playing"), std::string::npos);

  // Position is the picture's time; the benchmark measures how closely.
  const auto shown = ReadTimecode(x_->Grab(), video_);
  const std::string position = Property("Position");
  long long us = -1;
  std::sscanf(position.c_str(), "(<int64 %lld>,)", &us);
  ASSERT_TRUE(shown.has_value());
  EXPECT_NEAR(us / 1000, *shown, 600) << position;

  x_->PressKeysym("3");
  EXPECT_TRUE(WaitFor([&] { return std::regex_search(signals.Log(), std::regex("Seeked \\(int64 8005[0-9]{5}")); }, 3s))
      << "no Seeked after the digit key:\n" << signals.Log();

  // The volume as a fraction, written with the keypad's bounds.
  Gdbus("call --session --dest " + Mpris + " --object-path /org/mpris/MediaPlayer2 --method "
        "org.freedesktop.DBus.Properties.Set org.mpris.MediaPlayer2.Player Volume '<0.0>'");
  EXPECT_NE(Property("Volume").find("0.01"), std::string::npos) << Property("Volume");
  x_->PressKeysym("KP_Add");
  EXPECT_TRUE(WaitFor([&] { return signals.Log().find("'Volume': <0.11") != std::string::npos; }, 2s))
      << signals.Log();

  // The program's own hold is a pause too.
  ApproachTheHold();
  EXPECT_TRUE(WaitFor([&] { return Count(signals.Log(), "'PlaybackStatus': <'Paused'>") == 2; }, 15s))
      << signals.Log();
  EXPECT_NE(Property("PlaybackStatus").find("Paused"), std::string::npos);

  Call("org.mpris.MediaPlayer2.Quit");
  ExpectCleanExit();
}

TEST_F(DesktopEndToEnd, MediaKeysThatReachTheWindowAct) {
  Play({TestMedia("v640x480.mp4"), TenSecondsFit});
  // Pause is the shifted level of the play key here: xdotool presses Shift for it.
  auto pressPause = [] { return std::system("xdotool key XF86AudioPause"); };
  ASSERT_EQ(pressPause(), 0);
  EXPECT_TRUE(Held()) << "pause";
  pressPause();
  EXPECT_TRUE(Held()) << "pause again stays paused";
  x_->PressKeysym("XF86AudioPlay");
  EXPECT_TRUE(Moving()) << "play";
  x_->PressKeysym("XF86AudioStop");
  ExpectCleanExit();
}

TEST_F(DesktopEndToEnd, WithoutASessionBusItPlaysAndSaysWhyThereIsNoMpris) {
  Launch({TestMedia("v640x480.mp4"), TenSecondsFit, "--verbose"},
         {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus"});
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u);
  EXPECT_TRUE(WaitForFrame(x_->Geometry(Panel(form)), [](int64_t) { return true; }));
  EXPECT_NE(program_->Log().find("no MPRIS, no session bus"), std::string::npos) << program_->Log();
  x_->AskToClose(form);
  ExpectCleanExit();
}

TEST_F(DesktopEndToEnd, NothingOnTheBusUntilThePlayingStarts) {
  Launch({}, {BusEnvironment()});
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; }, 10s));
  EXPECT_FALSE(NameOwned(Mpris));
  EXPECT_NE(Call("org.mpris.MediaPlayer2.Player.PlayPause").find("Error"), std::string::npos);
  x_->Focus(dialog);
  x_->PressKeysym("Escape");
  AnswerMessageBox();
  ExpectCleanExit();
}

TEST_F(DesktopEndToEnd, StopEndsAndASecondTessovarTakesAnInstanceName) {
  Play({TestMedia("v640x480.mp4"), TenSecondsFit});
  Program second({TestMedia("v640x480.mp4"), TenSecondsFit}, {BusEnvironment()});
  const std::string instance = Mpris + ".instance" + std::to_string(second.Pid());
  EXPECT_TRUE(WaitFor([&] { return NameOwned(instance); }, 10s)) << "no " << instance;
  EXPECT_TRUE(NameOwned(Mpris));
  EXPECT_NE(Call("org.freedesktop.DBus.Properties.Get", "org.mpris.MediaPlayer2.Player PlaybackStatus", instance)
                .find("Playing"),
            std::string::npos);
  Call("org.mpris.MediaPlayer2.Player.Stop", "", instance);
  EXPECT_EQ(second.WaitForExit(10s), 0) << "Stop takes Escape's path";
  Call("org.mpris.MediaPlayer2.Player.Stop");
  ExpectCleanExit();
}

}  // namespace
