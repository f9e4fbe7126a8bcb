// The Windows build end to end: the real tessovar.exe under wine on a
// private Xvfb, keys typed through XTEST, boxes read with tesseract, and the
// project's stand-in libvlc.dll beside it, whose log says what the program
// asked of libVLC (there is no Windows build of libVLC to play with).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "ocr.h"
#include "x11_session.h"
#include "xvfb.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string Programme = "4356000";  // a length that fits at offset 0

class Wine : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<Xvfb>();
    x_ = std::make_unique<X11Session>();
    char folder[] = "/tmp/tessovar-wine-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    fs::copy_file(TESSOVAR_EXE, folder_ / "tessovar.exe");
    fs::copy_file(STANDIN_LIBVLC, folder_ / "libvlc.dll");
    video_ = MakeFile("programme.mp4");
  }
  void TearDown() override {
    program_.reset();
    Wineserver("-k");  // whatever the launcher left behind
    x_.reset();
    server_.reset();
    fs::remove_all(folder_);
  }

  static void Wineserver(const std::string& how) {
    const std::string command = "WINEPREFIX='" WINE_PREFIX "' wineserver " + how + " 2>/dev/null";
    std::system(command.c_str());
  }

  // The path as a Windows program sees it: wine maps / to drive Z:.
  static std::string WindowsPath(const fs::path& path) {
    std::string windows = "Z:" + path.string();
    for (char& c : windows)
      if (c == '/') c = '\\';
    return windows;
  }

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
    env.push_back("WINEPREFIX=" WINE_PREFIX);
    env.push_back("WINEDEBUG=-all");
    env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    env.push_back("TESSOVAR_STANDIN_LOG=" + WindowsPath(folder_ / "calls.log"));
    program_ = std::make_unique<Program>(argv, env, "wine");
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

  // The text of the message box captioned Tessovar, once it is up.
  std::string MessageBoxText(Window& box) {
    if (!WaitFor([&] { return (box = x_->FindViewable("Tessovar", 1, 799)) != 0; }, 20s)) {
      ADD_FAILURE() << "no message box captioned Tessovar\n" << program_->Log();
      return "";
    }
    std::this_thread::sleep_for(500ms);  // drawn
    return ReadScreenText(*x_, x_->Geometry(box), false);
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

TEST_F(Wine, BorderlessWindowCoversTheScreenAndThePanelIsPlaced) {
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
    Wineserver("-k");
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

TEST_F(Wine, KeysReachTheKeyCommands) {
  Run({video_});
  const Window form = WaitForMainWindow();
  ASSERT_NE(form, 0u);
  ASSERT_TRUE(WaitForCall("set_time 0"));
  x_->Focus(form);
  x_->PressKeysym("3");
  ASSERT_TRUE(WaitForCall("set_time 800551", 0, 5s)) << "digit 3";
  const size_t afterDigit = Calls().size();
  x_->PressKeysym("Right");
  long long landed = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::vector<std::string> calls = Calls();
        return calls.size() > afterDigit &&
               std::sscanf(calls[afterDigit].c_str(), "set_time %lld", &landed) == 1;
      },
      5s));
  EXPECT_GE(landed, 810551) << "Right: 10 s on from stage 3, where playback went on";
  EXPECT_LT(landed, 813551);
  x_->PressKeysym("2");
  ASSERT_TRUE(WaitForCall("set_time 423173", 0, 5s));
  std::this_thread::sleep_for(400ms);  // past the end of exit window 1
  x_->PressKeysym("Return");
  EXPECT_TRUE(WaitForCall("set_time 3698156", 0, 5s)) << "Enter in stage 2: exit segment 2";
  x_->PressKeysym("space");
  EXPECT_TRUE(WaitForCall("pause", 0, 5s));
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
TEST_F(Wine, ACloseRequestWhilePlayingEndsTheProgram) {
  const Window form = RunUntilPlaying();
  ASSERT_NE(form, 0u);
  x_->AskToClose(form);
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(WaitForCall("stopped", 0, 1s)) << "stop did not return";
}

TEST_F(Wine, EscapeTakesTheWindowOffTheScreenBeforeThePlayerHasStopped) {
  const Window form = RunUntilPlaying({"TESSOVAR_STANDIN_STOP_MS=6000"});
  ASSERT_NE(form, 0u);
  x_->PressKeysym("Escape");
  // Without a window manager wine waits 2 s for one to confirm the earlier
  // map before it unmaps a managed window; with one, and on Windows, no wait.
  EXPECT_TRUE(WaitFor([&] { return !x_->Viewable(form); }, 4s)) << "still on the screen";
  EXPECT_FALSE(WaitForCall("stopped", 0, 0s)) << "the window went only once the player had stopped";
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(WaitForCall("stopped", 0, 1s));
}

// libVLC's marquee formats its text with strftime(), which Windows' runtime
// refuses for a lone %: the text must reach it escaped, or the picture and
// then the whole program hang.
TEST_F(Wine, TheVolumeShowsAndThePlayerStillStops) {
  ASSERT_NE(RunUntilPlaying(), 0u);
  x_->PressKeysym("KP_Add");
  EXPECT_TRUE(WaitForCall("marquee Volume 60%", 0, 5s));
  x_->PressKeysym("KP_Subtract");
  EXPECT_TRUE(WaitForCall("marquee Volume 50%", 0, 5s));
  x_->PressKeysym("Escape");
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(Wine, TheWatcherHoldsAtAHoldPoint) {
  // The hold before stage 7 lies 2 s into the file.
  const int64_t offset = 2000 - 2828036;
  Run({video_, std::to_string(offset)},
      {"TESSOVAR_STANDIN_LENGTH=" + std::to_string(4356000 + offset)});
  const std::optional<size_t> started = WaitForCall("set_time 0", 0, 20s);
  ASSERT_TRUE(started);
  EXPECT_TRUE(WaitForCall("set_pause 1", *started, 6s)) << "no hold";
}

TEST_F(Wine, DialogThenUsageWhenCancelled) {
  Run({});
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; }, 20s))
      << program_->Log();
  EXPECT_TRUE(x_->Resizable(dialog));
  std::this_thread::sleep_for(500ms);  // drawn
  const Rect g = x_->Geometry(dialog);  // the name and type rows, at its foot
  const std::string shown =
      ReadScreenText(*x_, {g.x, g.y + g.height * 3 / 4, g.width * 5 / 6, g.height / 4}, false);
  EXPECT_NE(shown.find("mp4 files"), std::string::npos) << "the first filter, selected:\n" << shown;
  x_->Focus(dialog);
  x_->PressKeysym("Escape");
  Window box = 0;
  const std::string text = MessageBoxText(box);
  EXPECT_NE(text.find("USAGE: tessovar <filename>"), std::string::npos) << text;
  AnswerMessageBox(box);
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(Calls().empty()) << "libVLC was touched: " << Calls().front();
}

TEST_F(Wine, TheFileChosenInTheDialogIsPlayed) {
  Run({});
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; }, 20s));
  x_->Focus(dialog);
  std::system(("xdotool type --delay 5 '" + video_ + "'").c_str());
  x_->PressKeysym("Return");
  EXPECT_TRUE(WaitForCall("set_time 0", 0, 20s)) << program_->Log();
  ASSERT_NE(WaitForMainWindow(), 0u);
  EXPECT_FALSE(x_->CursorVisibleAt(400, 300)) << "the pointer shows over the picture";
}

TEST_F(Wine, StartUpFailuresAreShownInABox) {
  const struct {
    const char* length;
    const char* message;
  } cases[] = {{"4355000", "ERROR: Video Length Not 1h12:36 !"},
               {"0", "media_player_get_length() failed!"}};  // OCR reads "libvlc" as "libvic"
  for (const auto& c : cases) {
    Run({video_}, {std::string("TESSOVAR_STANDIN_LENGTH=") + c.length});
    Window box = 0;
    const std::string text = MessageBoxText(box);
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    AnswerMessageBox(box);
    EXPECT_EQ(ExitStatus(), 0);
  }
}

TEST_F(Wine, PathsReachLibVlcAsUtf8) {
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

TEST_F(Wine, PathsUpTo199BytesArePlayed) {
  // Z:\tmp\tessovar-wine-XXXXXX\ then the name: 199 and 200 bytes in all.
  const size_t base = WindowsPath(folder_).size() + 1;
  const std::string fits = MakeFile(std::string(199 - base - 4, 'a') + ".mp4");
  const std::string tooLong = MakeFile(std::string(200 - base - 4, 'b') + ".mp4");
  ASSERT_EQ(fits.size(), 199u);
  ASSERT_EQ(tooLong.size(), 200u);

  Run({fits});
  EXPECT_TRUE(WaitForCall("set_time 0", 0, 20s)) << "199 bytes";
  program_.reset();
  Wineserver("-k");

  Run({tooLong});
  Window dialog = 0;
  ASSERT_TRUE(WaitFor([&] { return (dialog = x_->FindViewable("Tessovar - Open Video")) != 0; }, 20s))
      << "200 bytes: not a video, so the dialog";
  // Chosen in the dialog, it does not fit either: the usage box.
  x_->Focus(dialog);
  std::system(("xdotool type --delay 5 '" + tooLong + "'").c_str());
  x_->PressKeysym("Return");
  Window box = 0;
  EXPECT_NE(MessageBoxText(box).find("USAGE"), std::string::npos);
  AnswerMessageBox(box);
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(Wine, WithoutLibVlcItSaysWhatItNeeds) {
  const struct {
    bool standIn;
    const char* version;
    const char* found;
  } cases[] = {{true, "4.0.0 Otto Chriek", "version 4.0.0"}, {false, "", "not there"}};
  for (const auto& c : cases) {
    if (!c.standIn) fs::remove(folder_ / "libvlc.dll");
    Run({video_}, {std::string("TESSOVAR_STANDIN_VERSION=") + c.version});
    Window box = 0;
    const std::string text = MessageBoxText(box);
    EXPECT_NE(text.find("needs VLC 3.0"), std::string::npos) << text;
    EXPECT_NE(text.find(c.found), std::string::npos) << text;
    AnswerMessageBox(box);
    EXPECT_EQ(ExitStatus(), 1);
    EXPECT_TRUE(Calls().empty()) << "libVLC was called: " << Calls().front();
  }
}

TEST_F(Wine, LibVlcIsFoundThroughVlcsInstallDir) {
  const fs::path vlc = folder_ / "VideoLAN VLC";
  const fs::path program = folder_ / "program";
  fs::create_directories(vlc);
  fs::create_directories(program);
  fs::rename(folder_ / "libvlc.dll", vlc / "libvlc.dll");
  fs::rename(folder_ / "tessovar.exe", program / "tessovar.exe");
  auto reg = [](const std::string& what) {
    const std::string command = "WINEPREFIX='" WINE_PREFIX "' WINEDEBUG=-all wine reg " + what +
                                " /reg:64 >/dev/null 2>&1";
    return std::system(command.c_str());
  };
  ASSERT_EQ(reg("add 'HKLM\\SOFTWARE\\VideoLAN\\VLC' /v InstallDir /t REG_SZ /d '" +
                WindowsPath(vlc) + "' /f"),
            0);
  Run({video_}, {}, program / "tessovar.exe");
  const bool played = WaitForCall("set_time 0", 0, 20s).has_value();
  program_.reset();
  Wineserver("-k");
  reg("delete 'HKLM\\SOFTWARE\\VideoLAN\\VLC' /f");
  EXPECT_TRUE(played) << "not started through the registry";
}

TEST_F(Wine, ScreensAreListedAndAWrongOneRefused) {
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
    x_.reset();
    nested_ = std::make_unique<Xvfb>(Xvfb::Xephyr, "800x600");
    x_ = std::make_unique<X11Session>();
  }
  void TearDown() override {
    program_.reset();
    Wineserver("-k");
    x_.reset();
    nested_.reset();
    Wine::TearDown();
  }
  std::unique_ptr<Xvfb> nested_;
};

TEST_F(WineOnXephyr, TheScreenIsTheOneRandRGives) {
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

TEST_F(Wine, HelpAndVerboseWriteWhereTheProgramWasStarted) {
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
  Wineserver("-k");

  Run({video_});
  EXPECT_TRUE(WaitForCall("video window made", 0, 20s));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(program_->Log().find("media overlay"), std::string::npos) << program_->Log();
}

}  // namespace
