// The Windows build end to end: the real tessovar.exe under wine on a
// private Xvfb, keys typed through XTEST, boxes read by window_text.exe, and the
// project's stand-in libvlc.dll beside it, whose log says what the program
// asked of libVLC (there is no Windows build of libVLC to play with). Every
// test runs the 64-bit and the 32-bit program, each with the stand-in of
// its own architecture; the 32-bit one is skipped where wine cannot run
// 32-bit programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "wine_dialog.h"
#include "wine_support.h"
#include "x11_session.h"
#include "xvfb.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string Programme = "4356000";  // a length that fits at offset 0

struct Build {
  const char* name;
  int bits;
  const char* exe;
  const char* standIn;       // libvlc.dll of the program's own architecture
  const char* otherStandIn;  // and of the other
};
const Build Builds[] = {{"win64", 64, TESSOVAR_EXE_64, STANDIN_LIBVLC_64, STANDIN_LIBVLC_32},
                        {"win32", 32, TESSOVAR_EXE_32, STANDIN_LIBVLC_32, STANDIN_LIBVLC_64}};

void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

class Wine : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    if (GetParam().bits == 32) {
      if (const std::string why = WhyNo32BitWine(); !why.empty()) GTEST_SKIP() << why;
    }
    server_ = std::make_unique<Xvfb>();
    x_ = std::make_unique<X11Session>();
    char folder[] = "/tmp/tessovar-wine-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    fs::copy_file(GetParam().exe, folder_ / "tessovar.exe");
    fs::copy_file(GetParam().standIn, folder_ / "libvlc.dll");
    video_ = MakeFile("programme.mp4");
  }
  void TearDown() override {
    program_.reset();
    EndWine();  // whatever the launcher left behind
    x_.reset();
    server_.reset();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  static void EndWine() { ::EndWine(WINE_PREFIX); }

  std::string MakeFile(const std::string& name) {
    std::ofstream(folder_ / name) << "stands in for a video";
    return WindowsPath(folder_ / name);
  }

  // Runs tessovar.exe from the test's folder; the stand-in answers as the
  // settings say (TESSOVAR_STANDIN_...).
  Program& Run(const std::vector<std::string>& args, std::vector<std::string> env = {},
               const fs::path& exe = {}) {
    std::vector<std::string> argv{(exe.empty() ? folder_ / "tessovar.exe" : exe).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // The caller's settings win over these.
    for (const std::string& setting :
         {std::string("WINEPREFIX=" WINE_PREFIX), std::string("WINEDEBUG=-all"),
          std::string("WINEDLLOVERRIDES=mscoree,mshtml="),
          "TESSOVAR_STANDIN_LOG=" + WindowsPath(folder_ / "calls.log")}) {
      const std::string name = setting.substr(0, setting.find('=') + 1);
      if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; }))
        env.push_back(setting);
    }
    program_ = std::make_unique<Program>(argv, env, WINE_RUN);
    return *program_;
  }

  std::vector<std::string> Calls() {
    std::vector<std::string> lines;
    std::ifstream log(folder_ / "calls.log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }

  // Waits for a call logged after the first skip lines; gives its index.
  std::optional<size_t> WaitForCall(const std::string& line, size_t skip = 0,
                                    std::chrono::milliseconds timeout = 10s) {
    std::optional<size_t> found;
    WaitFor(
        [&] {
          const std::vector<std::string> calls = Calls();
          for (size_t i = skip; i < calls.size(); ++i)
            if (calls[i] == line) return (found = i).has_value();
          return false;
        },
        timeout);
    return found;
  }

  Window WaitForMainWindow() {
    Window form = 0;
    if (!WaitFor([&] { return (form = x_->FindViewable("Tessovar", 800, 800)) != 0; }, 20s))
      ADD_FAILURE() << "no main window\n" << program_->Log();
    return form;
  }

  // The text of the message box captioned Tessovar, once it is up, and its
  // window on the X screen.
  std::string MessageBoxText(Window& box) {
    const std::optional<DialogText> dialog = ReadDialog(WINE_PREFIX, "Tessovar");
    if (!dialog) {
      ADD_FAILURE() << "no message box captioned Tessovar\n" << program_->Log();
      return "";
    }
    EXPECT_EQ(dialog->Of("Button"), "OK");
    if (!WaitFor([&] { return (box = x_->FindViewable("Tessovar", 1, 799)) != 0; }, 20s))
      ADD_FAILURE() << "the box is not on the screen";
    return dialog->Of("Static");
  }

  // The lines of a box's text.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
  static bool HasLine(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  void AnswerMessageBox(Window box) {
    x_->Focus(box);
    x_->PressKeysym("Return");
  }

  int ExitStatus() {
    const std::optional<int> status = program_->WaitForExit(20s);
    EXPECT_TRUE(status.has_value()) << "still running\n" << program_->Log();
    return status.value_or(-1);
  }

  // Plays the video until the stand-in's video window is up; gives the form, focused.
  Window RunUntilPlaying(std::vector<std::string> env = {}) {
    Run({video_}, std::move(env));
    const Window form = WaitForMainWindow();
    if (form == 0 || !WaitForCall("video window made", 0, 20s)) {
      ADD_FAILURE() << "not playing\n" << program_->Log();
      return 0;
    }
    x_->Focus(form);
    return form;
  }

  // Presses a key and gives where the seek it made landed: the first call
  // logged after it, a set_time.
  std::optional<long long> SeekAfterKey(const char* key) {
    const size_t before = Calls().size();
    x_->PressKeysym(key);
    long long landed = 0;
    if (!WaitFor(
            [&] {
              const std::vector<std::string> calls = Calls();
              return calls.size() > before && std::sscanf(calls[before].c_str(), "set_time %lld", &landed) == 1;
            },
            5s))
      return std::nullopt;
    return landed;
  }

  // The panel's rectangle when playing started, from the stand-in.
  std::string PanelWhenPlaying() {
    if (!WaitForCall("set_time 0")) return "never started";
    const std::vector<std::string> calls = Calls();
    const auto last = std::find(calls.rbegin(), calls.rend(), "set_time 0");
    return last != calls.rbegin() && (last - 1)->rfind("play ", 0) == 0 ? (last - 1)->substr(5)
                                                                        : "no play after set_time 0";
  }

  std::unique_ptr<Xvfb> server_;
  std::unique_ptr<X11Session> x_;
  std::unique_ptr<Program> program_;
  fs::path folder_;
  std::string video_;
};

TEST_P(Wine, BorderlessWindowCoversTheScreenAndThePanelIsPlaced) {
  const struct {
    const char* size;
    const char* panel;
  } cases[] = {{"640x480", "80,60,640,480"}, {"800x450", "0,0,800,600"}, {"639x479", "80,60,639,479"}};
  for (const auto& c : cases) {
    fs::remove(folder_ / "calls.log");
    Run({video_}, {std::string("TESSOVAR_STANDIN_SIZE=") + c.size});
    const Window form = WaitForMainWindow();
    ASSERT_NE(form, 0u);
    EXPECT_EQ(x_->Geometry(form), (Rect{0, 0, 800, 600}));
    EXPECT_EQ(PanelWhenPlaying(), c.panel) << c.size;
    program_.reset();
    EndWine();
  }
  // A popup with neither caption nor frame, on the task bar (WS_EX_APPWINDOW).
  const std::vector<std::string> calls = Calls();
  const auto styles = std::find_if(calls.begin(), calls.end(),
                                   [](const std::string& c) { return c.rfind("form style ", 0) == 0; });
  ASSERT_NE(styles, calls.end());
  unsigned long style = 0, extended = 0;
  ASSERT_EQ(std::sscanf(styles->c_str(), "form style %lx %lx", &style, &extended), 2);
  constexpr unsigned long Popup = 0x80000000, Caption = 0x00C00000, Frame = 0x00040000,
                          Border = 0x00800000, AppWindow = 0x00040000;
  EXPECT_EQ(style & Popup, Popup) << *styles;
  EXPECT_EQ(style & (Caption | Frame | Border), 0u) << *styles;
  EXPECT_EQ(extended & AppWindow, AppWindow) << *styles;
}

// libVLC on a loaded machine may first report a jump from below its
// target: Enter in stage 2 goes to exit segment 2, 1167 ms past the hold
// point below it, reported from 700 ms below for a while. The hold point
// lies between where the jump left and its target: nothing pauses.
TEST_P(Wine, AJumpReportedLateFromBelowHoldsNothingItWentOver) {
  Run({video_}, {"TESSOVAR_STANDIN_REPORTS_BELOW_MS=700"});
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u);
  ASSERT_TRUE(WaitForCall("set_time 0"));
  x_->Focus(form);
  x_->PressKeysym("2");
  ASSERT_TRUE(WaitForCall("set_time 423173", 0, 5s));
  ASSERT_TRUE(SeekAfterKey("Right"));  // inside exit window 2
  x_->PressKeysym("Return");
  const std::optional<size_t> jump = WaitForCall("set_time 3698156", 0, 5s);
  ASSERT_TRUE(jump) << "Enter in stage 2: exit segment 2";
  // The hold point is 1167 ms below the target: the reports from below
  // cross it within two ticks, and the program would have paused by 2 s.
  EXPECT_FALSE(WaitForCall("set_pause 1", *jump, 2500ms)) << "paused on a hold point the jump went over";
}

TEST_P(Wine, KeysReachTheKeyCommands) {
  Run({video_});
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u);
  ASSERT_TRUE(WaitForCall("set_time 0"));
  x_->Focus(form);
  x_->PressKeysym("3");
  ASSERT_TRUE(WaitForCall("set_time 800551", 0, 5s)) << "digit 3";
  const std::optional<long long> landed = SeekAfterKey("Right");
  ASSERT_TRUE(landed);
  EXPECT_GE(*landed, 810551) << "Right: 10 s on from stage 3, where playback went on";
  EXPECT_LT(*landed, 813551);
  x_->PressKeysym("2");
  ASSERT_TRUE(WaitForCall("set_time 423173", 0, 5s));
  // 10 s on, well past the end of exit window 1 (167 ms after the stage's
  // start), however long the machine takes.
  ASSERT_TRUE(SeekAfterKey("Right"));
  x_->PressKeysym("Return");
  EXPECT_TRUE(WaitForCall("set_time 3698156", 0, 5s)) << "Enter in stage 2: exit segment 2";
  x_->PressKeysym("space");
  EXPECT_TRUE(WaitForCall("set_pause 1", 0, 5s));
  x_->PressKeysym("KP_Add");
  EXPECT_TRUE(WaitForCall("audio_set_volume 60", 0, 5s));
  x_->PressKeysym("KP_Multiply");
  EXPECT_TRUE(WaitForCall("audio_set_track 1", 0, 5s));
  x_->PressKeysym("Escape");
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(WaitForCall("stop", 0, 1s));
  EXPECT_TRUE(WaitForCall("player_release", 0, 1s));
}

// libVLC's video window lives on a thread of its own inside the panel, and
// its stop waits while that thread destroys the window and has the panel
// repainted: the form must go on answering meanwhile.
TEST_P(Wine, ACloseRequestWhilePlayingEndsTheProgram) {
  const Window form = RunUntilPlaying();
  ASSERT_NE(form, 0u);
  x_->AskToClose(form);
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(WaitForCall("stopped", 0, 1s)) << "stop did not return";
}

// A stop that takes 6 s, longer than the program waits for libVLC at its
// end (2.5 s): the window goes at once, and the program ends within 3 s of
// the key with its usual status, without the stop.
TEST_P(Wine, EscapeTakesTheWindowOffTheScreenBeforeThePlayerHasStopped) {
  const Window form = RunUntilPlaying({"TESSOVAR_STANDIN_STOP_MS=6000"});
  ASSERT_NE(form, 0u);
  x_->PressKeysym("Escape");
  const auto pressed = std::chrono::steady_clock::now();
  // Without a window manager wine waits 2 s for one to confirm the earlier
  // map before it unmaps a managed window; with one, and on Windows, no wait.
  EXPECT_TRUE(WaitFor([&] { return !x_->Viewable(form); }, 5s)) << "still on the screen";
  EXPECT_FALSE(WaitForCall("stopped", 0, 0s)) << "the window went only once the player had stopped";
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(pressed + 3s - std::chrono::steady_clock::now());
  const std::optional<int> status = program_->WaitForExit(left);
  ASSERT_TRUE(status.has_value()) << "still running 3 s after Escape\n" << program_->Log();
  EXPECT_EQ(*status, 0);
  EXPECT_FALSE(WaitForCall("stopped", 0, 0s)) << "the stop was waited for";
}

// libVLC's marquee formats its text with strftime(), which Windows' runtime
// refuses for a lone %: the text must reach it escaped, or the picture and
// then the whole program hang.
TEST_P(Wine, TheVolumeShowsAndThePlayerStillStops) {
  ASSERT_NE(RunUntilPlaying(), 0u);
  x_->PressKeysym("KP_Add");
  EXPECT_TRUE(WaitForCall("marquee Volume 60%", 0, 5s));
  x_->PressKeysym("KP_Subtract");
  EXPECT_TRUE(WaitForCall("marquee Volume 50%", 0, 5s));
  x_->PressKeysym("Escape");
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_P(Wine, TheWatcherHoldsAtAHoldPoint) {
  // The hold before stage 7 lies 2 s into the file.
  const int64_t offset = 2000 - 2828036;
  Run({video_, std::to_string(offset)},
      {"TESSOVAR_STANDIN_LENGTH=" + std::to_string(4356000 + offset)});
  const std::optional<size_t> started = WaitForCall("set_time 0", 0, 20s);
  ASSERT_TRUE(started);
  EXPECT_TRUE(WaitForCall("set_pause 1", *started, 6s)) << "no hold";
}

// A 25 fps copy of the programme: the program seeks to the programme's
// moments scaled by 24/25 and says the speed on the picture; --speed=1
// refuses the copy with the box of a wrong length.
TEST_P(Wine, ACopyAtAnotherSpeedPlaysOnTheScaledTimeline) {
  const std::string fast = "TESSOVAR_STANDIN_LENGTH=4181760";
  ASSERT_NE(RunUntilPlaying({fast}), 0u);
  EXPECT_TRUE(WaitForCall("marquee This copy runs 4 % fast (24 to 25 fps):", 0, 5s)) << "no note";
  x_->PressKeysym("3");
  EXPECT_TRUE(WaitForCall("set_time 768529", 0, 5s)) << "stage 3 at 24/25 of 800551";
  program_.reset();
  EndWine();

  Run({video_, "--speed=1"}, {fast});
  Window box = 0;
  EXPECT_EQ(MessageBoxText(box),
            "ERROR: Video Length Not 1h12:36 !\nThe file is 1:09:41.760 long.\n"
            "If 174.2 s of its start are missing: tessovar <file> -174240");
  AnswerMessageBox(box);
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_P(Wine, DialogThenUsageWhenCancelled) {
  Run({});
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; }, 20s))
      << program_->Log();
  EXPECT_TRUE(x_->Resizable(dialog));
  const std::optional<DialogText> shown = ReadDialog(WINE_PREFIX, "Tessovar - Open Video");
  ASSERT_TRUE(shown);
  const std::vector<std::string> lists = Lines(shown->Of("ComboBox"));
  EXPECT_NE(std::find(lists.begin(), lists.end(), "mp4 files"), lists.end())
      << "the first filter, selected:\n" << shown->Of("ComboBox");
  x_->Focus(dialog);
  x_->PressKeysym("Escape");
  Window box = 0;
  EXPECT_EQ(MessageBoxText(box), "USAGE: tessovar <filename>");
  AnswerMessageBox(box);
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(Calls().empty()) << "libVLC was touched: " << Calls().front();
}

TEST_P(Wine, TheFileChosenInTheDialogIsPlayed) {
  Run({});
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; }, 20s));
  x_->Focus(dialog);
  std::system(("xdotool type --delay 5 '" + video_ + "'").c_str());
  x_->PressKeysym("Return");
  EXPECT_TRUE(WaitForCall("set_time 0", 0, 20s)) << program_->Log();
  ASSERT_NE(WaitForMainWindow(), 0u);
  const auto cursor = x_->WaitForCursorAt(400, 300, false);
  EXPECT_FALSE(cursor.Visible()) << "the pointer shows over the picture: " << ToString(cursor);
}

TEST_P(Wine, StartUpFailuresAreShownInABox) {
  const struct {
    const char* length;
    const char* message;
  } cases[] = {{"4355000",
                "ERROR: Video Length Not 1h12:36 !\nThe file is 1:12:35.000 long.\n"
                "If 1.0 s of its start are missing: tessovar <file> -1000"},
               {"0", "VLC ERROR: libvlc_media_player_get_length() failed!"}};
  for (const auto& c : cases) {
    Run({video_}, {std::string("TESSOVAR_STANDIN_LENGTH=") + c.length});
    Window box = 0;
    EXPECT_EQ(MessageBoxText(box), c.message);
    AnswerMessageBox(box);
    EXPECT_EQ(ExitStatus(), 0);
  }
}

TEST_P(Wine, PathsReachLibVlcAsUtf8) {
  // Cyrillic, CJK and a symbol: no ANSI code page holds all three.
  const std::string name = "Тессовар 日本語 ✓.mp4";
  const std::string path = MakeFile(name);
  std::string hex;
  char pair[3];
  for (unsigned char byte : path) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    hex += pair;
  }
  Run({path});
  EXPECT_TRUE(WaitForCall("media_new_path " + hex, 0, 20s));
}

TEST_P(Wine, PathsUpTo199BytesArePlayed) {
  // Z:\tmp\tessovar-wine-XXXXXX\ then the name: 199 and 200 bytes in all.
  const size_t base = WindowsPath(folder_).size() + 1;
  const std::string fits = MakeFile(std::string(199 - base - 4, 'a') + ".mp4");
  const std::string tooLong = MakeFile(std::string(200 - base - 4, 'b') + ".mp4");
  ASSERT_EQ(fits.size(), 199u);
  ASSERT_EQ(tooLong.size(), 200u);

  Run({fits});
  EXPECT_TRUE(WaitForCall("set_time 0", 0, 20s)) << "199 bytes";
  program_.reset();
  EndWine();

  Run({tooLong});
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; }, 20s))
      << "200 bytes: not a video, so the dialog";
  // Chosen in the dialog, it does not fit either: the usage box.
  x_->Focus(dialog);
  std::system(("xdotool type --delay 5 '" + tooLong + "'").c_str());
  x_->PressKeysym("Return");
  Window box = 0;
  EXPECT_EQ(MessageBoxText(box), "USAGE: tessovar <filename>");
  AnswerMessageBox(box);
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_P(Wine, WithoutLibVlcItSaysWhatItNeeds) {
  const std::string bits = std::to_string(GetParam().bits) + "-bit";
  const std::string beside = WindowsPath(folder_ / "libvlc.dll");
  const struct {
    bool standIn;
    const char* version;
    std::string found;
  } cases[] = {{true, "4.0.0 Otto Chriek", beside + ": version 4.0.0 Otto Chriek, not 3.x"},
               {false, "", beside + ": not there"}};
  for (const auto& c : cases) {
    if (!c.standIn) fs::remove(folder_ / "libvlc.dll");
    Run({video_}, {std::string("TESSOVAR_STANDIN_VERSION=") + c.version});
    Window box = 0;
    const std::string text = MessageBoxText(box);
    EXPECT_EQ(FirstLine(text), "Tessovar needs VLC 3.0 (" + bits +
                                     "). Install it, or put libvlc.dll, libvlccore.dll and the plugins "
                                     "folder beside tessovar.exe.")
        << text;
    EXPECT_TRUE(HasLine(text, c.found)) << text;
    AnswerMessageBox(box);
    EXPECT_EQ(ExitStatus(), 1);
    EXPECT_TRUE(Calls().empty()) << "libVLC was called: " << Calls().front();
  }
}

TEST_P(Wine, LibVlcIsFoundThroughVlcsInstallDir) {
  const fs::path vlc = folder_ / "VideoLAN VLC";
  const fs::path program = folder_ / "program";
  fs::create_directories(vlc);
  fs::create_directories(program);
  fs::rename(folder_ / "libvlc.dll", vlc / "libvlc.dll");
  fs::rename(folder_ / "tessovar.exe", program / "tessovar.exe");
  ASSERT_EQ(RegisterVlc(WINE_PREFIX, GetParam().bits, WindowsPath(vlc)), 0);
  Run({video_}, {}, program / "tessovar.exe");
  const bool played = WaitForCall("set_time 0", 0, 20s).has_value();
  program_.reset();
  EndWine();
  RegisterVlc(WINE_PREFIX, GetParam().bits, "");
  EXPECT_TRUE(played) << "not started through the registry";
}

TEST_P(Wine, ScreensAreListedAndAWrongOneRefused) {
  Run({"--screens"});
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_NE(program_->Log().find("1 DISPLAY1 800x600+0+0 primary\n"), std::string::npos) << program_->Log();
  Run({"--screen=2", video_});
  EXPECT_EQ(ExitStatus(), 2);
  EXPECT_NE(program_->Log().find("tessovar: --screen=2: no such screen; the screens are 1 DISPLAY1"),
            std::string::npos)
      << program_->Log();
  EXPECT_TRUE(Calls().empty()) << "libVLC was touched";
  Run({"--screen=DISPLAY1", video_});
  EXPECT_TRUE(WaitForCall("set_time 0", 0, 20s)) << "by its name";
}

// Wine takes its monitors from X's RandR when a program starts: on Xephyr
// resized with xrandr -s, the program lists, and covers, the new size.
class WineOnXephyr : public Wine {
 protected:
  void SetUp() override {
    Wine::SetUp();
    if (IsSkipped()) return;
    x_.reset();
    nested_ = std::make_unique<Xvfb>(Xvfb::Xephyr, "800x600");
    x_ = std::make_unique<X11Session>();
  }
  void TearDown() override {
    program_.reset();
    EndWine();
    x_.reset();
    nested_.reset();
    Wine::TearDown();
  }
  std::unique_ptr<Xvfb> nested_;
};

TEST_P(WineOnXephyr, TheScreenIsTheOneRandRGives) {
  Run({"--screens"});
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_NE(program_->Log().find("1 DISPLAY1 800x600+0+0 primary"), std::string::npos) << program_->Log();
  ASSERT_EQ(std::system("xrandr -s 1024x768 >/dev/null 2>&1"), 0);
  Run({"--screens"});
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_NE(program_->Log().find("1 DISPLAY1 1024x768+0+0 primary"), std::string::npos) << program_->Log();
  Run({"--screen=DISPLAY1", video_});
  Window form = 0;
  ASSERT_TRUE(WaitFor([&] { return (form = x_->FindViewable("Tessovar", 1024, 1024)) != 0; }, 20s))
      << program_->Log();
  EXPECT_EQ(x_->Geometry(form), (Rect{0, 0, 1024, 768}));
  EXPECT_EQ(PanelWhenPlaying(), "192,144,640,480");
}

TEST_P(Wine, HelpAndVerboseWriteWhereTheProgramWasStarted) {
  Run({"--help"});
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_NE(program_->Log().find("Usage: tessovar"), std::string::npos) << program_->Log();

  Run({video_, "--verbose"});
  EXPECT_TRUE(WaitForCall("set_time 0", 0, 20s));
  EXPECT_TRUE(WaitFor([&] { return program_->Log().find("stand-in libVLC 3.0") != std::string::npos; },
                      5s))
      << "libVLC's log did not reach standard error:\n"
      << program_->Log();
  EXPECT_EQ(Calls().at(0), "new --no-disable-screensaver")
      << "no --quiet with --verbose; the display is kept on by the program, not libVLC";
  // Wine has no System Media Transport Controls: said only with --verbose.
  EXPECT_TRUE(WaitFor([&] { return program_->Log().find("no media overlay") != std::string::npos; }, 5s))
      << program_->Log();
  program_.reset();
  EndWine();

  Run({video_});
  EXPECT_TRUE(WaitForCall("video window made", 0, 20s));
  std::this_thread::sleep_for(1s);  // for a check that nothing is said: with --verbose it was said by now
  EXPECT_EQ(program_->Log().find("media overlay"), std::string::npos) << program_->Log();
}

// A VLC of the other architecture is named in the box, with what to do,
// and never reaches the loader (wine's module trace would show it looked).
TEST_P(Wine, TheOtherArchitecturesVlcIsNamedAndNeverLoaded) {
  const std::string other = GetParam().bits == 64 ? "32-bit" : "64-bit";
  const int otherBits = GetParam().bits == 64 ? 32 : 64;
  const fs::path program = folder_ / "TessovarProgram", registered = folder_ / "VLC";
  fs::create_directories(program);
  fs::create_directories(registered);
  fs::rename(folder_ / "tessovar.exe", program / "tessovar.exe");
  fs::remove(folder_ / "libvlc.dll");
  fs::copy_file(GetParam().otherStandIn, program / "libvlc.dll");
  fs::copy_file(GetParam().otherStandIn, registered / "libvlc.dll");
  const struct {
    const char* where;
    bool beside;
  } cases[] = {{"beside the program", true}, {"registered in its own view", false}};
  for (const auto& c : cases) {
    if (!c.beside) {
      fs::remove(program / "libvlc.dll");
      ASSERT_EQ(RegisterVlc(WINE_PREFIX, otherBits, WindowsPath(registered)), 0);
    }
    Run({video_}, {"WINEDEBUG=+module"}, program / "tessovar.exe");
    Window box = 0;
    const std::string text = MessageBoxText(box);
    const std::string own = std::to_string(GetParam().bits) + "-bit";
    EXPECT_EQ(FirstLine(text), "Tessovar needs VLC 3.0 (" + own + "), and found a " + other + " VLC in " +
                                     WindowsPath(c.beside ? program : registered) + "; install the " + own +
                                     " VLC 3.0, or use Tessovar's " + other + " build.")
        << c.where << "\n" << text;
    AnswerMessageBox(box);
    EXPECT_EQ(ExitStatus(), 1);
    const std::string log = program_->Log();
    for (size_t at = 0; (at = log.find("libvlc.dll", at)) != std::string::npos; ++at) {
      const size_t start = log.rfind('\n', at) + 1;
      const std::string line = log.substr(start, log.find('\n', at) - start);
      EXPECT_EQ(line.find("trace:module"), std::string::npos) << c.where << ": handed to the loader\n" << line;
    }
    EXPECT_TRUE(Calls().empty());
  }
  RegisterVlc(WINE_PREFIX, otherBits, "");
}

INSTANTIATE_TEST_SUITE_P(Architectures, Wine, ::testing::ValuesIn(Builds),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Architectures, WineOnXephyr, ::testing::ValuesIn(Builds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
