// The Windows programs playing for real: tessovar.exe under wine on a
// private Xvfb, through a real libVLC 3 for Windows registered as VLC's
// installer registers it (windows_libvlc.h), with a private PulseAudio for
// wine to play the sound to. What a viewer sees and hears is read back: the
// time code in every frame of the test videos, the text drawn on the
// picture, the tone on the sound server's monitor. Every test runs the
// 64-bit and the 32-bit program, each through the libVLC of its own
// architecture; the 32-bit one is skipped where wine cannot run 32-bit
// programs, and all of them where no libVLC for Windows is given.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <thread>

#include "e2e_containers.h"
#include "e2e_copy_speeds.h"
#include "e2e_key_storms.h"
#include "e2e_programme.h"
#include "wine_dialog.h"
#include "e2e_support.h"
#include "failing_storage.h"
#include "ocr.h"
#include "private_sound_server.h"
#include "windows_libvlc.h"
#include "wine_support.h"

namespace fs = std::filesystem;

namespace {

using namespace e2e;

// What Windows says of a read that fails, as wine gives it: wine takes
// Linux's EIO for a device not ready (ERROR_NOT_READY).
constexpr const char* UnreadableOnWine = "Not ready.";

// Where the panel lies on the 800x600 screen for the test videos' sizes.
constexpr Rect Panel320x240{240, 180, 320, 240};
constexpr Rect Panel640x480{80, 60, 640, 480};

struct Build {
  const char* name;
  int bits;
  const char* exe;
};
const Build Builds[] = {{"win64", 64, TESSOVAR_EXE_64}, {"win32", 32, TESSOVAR_EXE_32}};

void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

const fs::path Prefix = WINE_LIBVLC_PREFIX;

class WineLibVlc : public EndToEnd, public ::testing::WithParamInterface<Build> {
 protected:
  void SetUp() override {
    const int bits = GetParam().bits;
    if (WindowsLibVlcRoot().empty())
      GTEST_SKIP() << "No libVLC for Windows to test with: set TESSOVAR_WINDOWS_LIBVLC to a folder with win64/ "
                      "and win32/ as VLC lays them out.";
    if (bits == 32)
      if (const std::string why = WhyNo32BitWine(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_EQ(WhatWindowsLibVlcLacks(bits), "") << "the libVLC for Windows given is not whole";
    // The screen first: wine's desktop, started by the first program in the
    // prefix, lives on the display that program was given.
    EndToEnd::SetUp();
    ASSERT_TRUE(InstallWindowsLibVlc(Prefix, bits)) << "VLC not registered in " << Prefix;
    const std::string version = WindowsLibVlcVersion(Prefix, bits);
    ASSERT_EQ(version.rfind("3.", 0), 0u) << "not a libVLC 3: \"" << version << "\"";
    std::cout << "libVLC " << version << " (" << WindowsLibVlcFolder(bits).string() << ")" << std::endl;
    ASSERT_TRUE(sound_.Start()) << "no private PulseAudio";
    char folder[] = "/tmp/tessovar-wine-libvlc-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    // Each test's videos in a folder of their own: libVLC takes up any .srt
    // of a similar name beside a video by itself.
    fs::copy_file(GetParam().exe, folder_ / "tessovar.exe");
  }
  void TearDown() override {
    program_.reset();
    EndWine(Prefix);
    EndToEnd::TearDown();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // A test video in the test's folder under a name of the test's choosing.
  std::string Video(const std::string& media, const std::string& name) {
    fs::create_symlink(TestMedia(media), folder_ / name);
    return WindowsPath(folder_ / name);
  }

  // Runs tessovar.exe with the arguments until its first frame shows in
  // the panel, and focuses it; false, with a failure, when it does not.
  bool Play(const std::vector<std::string>& args, const Rect& panel) {
    std::vector<std::string> argv{(folder_ / "tessovar.exe").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    program_ = std::make_unique<Program>(
        argv,
        std::vector<std::string>{"WINEPREFIX=" + Prefix.string(), "WINEDEBUG=-all",
                                 "WINEDLLOVERRIDES=mscoree,mshtml=", "PULSE_SERVER=" + sound_.Address()},
        WINE_RUN);
    panel_ = panel;
    if ((form_ = WaitForMainWindow(30s)) == 0) return false;
    if (!WaitForFrame(panel_, [](int64_t) { return true; }, 30s)) {
      ADD_FAILURE() << "no picture in the panel " << ToString(panel) << "\n" << program_->Log();
      return false;
    }
    x_->Focus(form_);
    return true;
  }

  // A frame at or up to slack after target.
  bool Near(int64_t target, int64_t slack = 2500) {
    const std::optional<int64_t> seen =
        WaitForFrame(panel_, [&](int64_t t) { return t >= target && t <= target + slack; });
    EXPECT_TRUE(seen && *seen >= target && *seen <= target + slack)
        << "wanted " << target << ", saw " << (seen ? *seen : -1);
    return seen && *seen >= target && *seen <= target + slack;
  }
  std::optional<int64_t> Held(std::chrono::milliseconds timeout, int64_t from = 0) {
    return EndToEnd::Held(panel_, timeout, from);
  }

  void Press(const char* key) { x_->PressKeysym(key); }
  void Press(std::initializer_list<const char*> keys) {
    for (const char* key : keys) Press(key);
  }

  Rect Corner() const { return TextCorner(panel_); }
  // The text drawn in the corner, once something is drawn there after the key; an earlier text is
  // let go first, so that it is not read as this one. For a key that jumps,
  // the frame the text comes with is the first one read with it that lies
  // outside the second from the frame before the key: the text is set at the
  // key, and on a loaded machine it was once drawn on the picture before it
  // for a moment (frame 100, then stage 3's).
  std::string PressAndRead(const char* key, bool jumps = false) {
    const Rect corner = Corner();
    const auto bright = [&] { return TextDrawn(corner); };
    WaitFor([&] { return !bright(); }, 5s);
    frameBeforeKey_ = ReadTimecode(x_->Grab(), panel_);
    const auto beforeTheJump = [&](int64_t t) {
      return jumps && frameBeforeKey_ && t >= *frameBeforeKey_ && t < *frameBeforeKey_ + 1000;
    };
    Press(key);
    frameWhenShown_.reset();
    // The frame the text came with first, at once: OCR can take seconds on a loaded machine.
    WaitFor(
        [&] {
          if (!bright()) return false;
          frameWhenShown_ = ReadTimecode(x_->Grab(), panel_);
          return frameWhenShown_ && !beforeTheJump(*frameWhenShown_);
        },
        5s, 5ms);
    std::string text;
    WaitFor(
        [&] {
          text = std::regex_replace(ReadScreenText(*x_, corner, true), std::regex("\\s+"), " ");
          return !text.empty() && text != " ";
        },
        5s, 100ms);
    return text;
  }
  // The frame PressAndRead saw its text come with lies at or up to slack after target.
  bool ShownNear(int64_t target, int64_t slack = 2500) {
    const bool near = frameWhenShown_ && *frameWhenShown_ >= target && *frameWhenShown_ <= target + slack;
    EXPECT_TRUE(near) << "wanted " << target << ", the text came with " << frameWhenShown_.value_or(-1);
    return near;
  }
  std::optional<int64_t> frameBeforeKey_, frameWhenShown_;

  PrivateSoundServer sound_;
  fs::path folder_;
  Window form_ = 0;
  Rect panel_{};
};

bool Says(const std::string& text, const std::string& pattern) { return std::regex_search(text, std::regex(pattern)); }

// A path no ANSI code page holds; the picture at its own size in the
// panel, the black form around it.
TEST_P(WineLibVlc, AUtf8PathPlaysInThePanelAtItsSize) {
  ASSERT_TRUE(Play({Video("programme.mp4", "Тессовар 日本語 ✓.mp4")}, Panel320x240));
  const X11Session::Screen screen = x_->Grab();
  const Rect& p = panel_;
  for (const auto& [x, y] : {std::pair{p.x - 3, p.y + 100}, {p.x + p.width + 2, p.y + 100}, {p.x + 100, p.y - 3},
                             {p.x + 100, p.y + p.height + 2}, {5, 5}, {795, 595}})
    EXPECT_LT(screen.At(x, y), 30) << "not black around the panel at " << x << "," << y;
}

TEST_P(WineLibVlc, StageSeekAndEnterKeysLandWhereTheySay) {
  ASSERT_TRUE(Play({Video("programme.mp4", "programme.mp4")}, Panel320x240));
  const std::string stage = PressAndRead("3", true);
  EXPECT_TRUE(ShownNear(Stage3));
  EXPECT_TRUE(Says(stage, "Stage 3")) << stage;
  const std::string landed = PressAndRead("Right", true);
  ASSERT_TRUE(frameBeforeKey_);
  // From the program's time at the key, which may lie a moment before the
  // frame read just before it: libVLC puts each picture up a little ahead
  // of its time (seen: 811900 for a key read on 802000, on a loaded machine).
  EXPECT_TRUE(ShownNear(*frameBeforeKey_ + 10000 - FrameMs, 3000 + FrameMs)) << "Right: 10 s on";
  EXPECT_TRUE(Says(landed, "0:13:[0-9][0-9] ?/ ?1:12:36")) << landed;
  Press("Return");
  EXPECT_TRUE(Near(ExitSegment3)) << "Enter in stage 3: exit segment 3";
}

// The keys to the hold sent at once, then at a viewer's pace: libVLC for
// Windows does a seek only once it has filled up after the last one, and
// meanwhile reports where that one landed; each step still counts from the
// step before.
TEST_P(WineLibVlc, PlaybackHoldsOnTheHoldPointsFrameAndSpaceGoesOn) {
  ASSERT_TRUE(Play({Video("programme.mp4", "programme.mp4")}, Panel320x240));
  for (const auto gap : {0ms, 200ms}) {
    SCOPED_TRACE(gap.count());
    // Stage 6, then 10 min, 3 min and 30 s on: about 6 s before the hold.
    const auto keys = {"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"};
    for (const char* key : keys) {
      Press(key);
      std::this_thread::sleep_for(gap);
    }
    ASSERT_TRUE(Near(Stage6 + 600000 + 180000 + 30000 + static_cast<int64_t>(keys.size() - 1) * gap.count()));
    const std::optional<int64_t> held = Held(15s, HoldBeforeStage7 - 2000);
    ASSERT_TRUE(held) << "did not hold";
    EXPECT_GE(*held, HoldBeforeStage7 - FrameMs);
    EXPECT_LE(*held, HoldBeforeStage7 + FrameMs) << "overshot the hold point";
    Press("space");
    EXPECT_TRUE(Near(*held + 500, 3000)) << "Space did not go on";
  }
}

TEST_P(WineLibVlc, TheFinaleGateHoldsWithoutTheDecisionAndOpensWithIt) {
  const std::string video = Video("programme.mp4", "programme.mp4");
  // Stage 7, 11 min and 30 s on: inside the last decision window; Enter
  // there decides in time, and pauses. Without it: 12 min and 40 s on,
  // past the window and 12 s before the gate.
  {
    SCOPED_TRACE("no decision");
    ASSERT_TRUE(Play({video}, Panel320x240));
    Press({"7", "Prior", "Up", "Up", "Right", "Right", "Right", "Right"});
    ASSERT_TRUE(Near(Stage7 + 600000 + 120000 + 40000));
    const std::optional<int64_t> held = Held(25s, FinaleGate - 2000);
    ASSERT_TRUE(held) << "did not hold at the gate";
    EXPECT_NEAR(*held, FinaleGate, FrameMs);
    Press("Escape");
    ExpectCleanExit(20s);
  }
  {
    SCOPED_TRACE("decided in time");
    ASSERT_TRUE(Play({video}, Panel320x240));
    Press({"7", "Prior", "Up", "Right", "Right", "Right"});
    ASSERT_TRUE(Near(Stage7 + 600000 + 60000 + 30000));
    Press("Return");
    EXPECT_TRUE(Held(5s)) << "the decision did not pause";
    // On through the end of stage 7: one minute, then 20 s, then play.
    Press({"Up", "Right", "Right", "space"});
    EXPECT_TRUE(Near(FinaleStart, 6000));
  }
}

// Keypad + and -, heard in the level of the tone and shown on the picture;
// keypad * through the tracks (a 330 Hz and a 550 Hz sine) and off.
TEST_P(WineLibVlc, VolumeAndTrackKeysAreHeardAndShown) {
  ASSERT_TRUE(Play({Video("programme_tracks.mkv", "programme_tracks.mkv")}, Panel320x240));
  ASSERT_TRUE(WaitFor([&] { return sound_.Hears(330); }, 10s)) << "the first track is not heard";
  const double full = sound_.Listen().rms;
  const std::string down = PressAndRead("KP_Subtract");
  // OCR reads the 1 and 0s of 100 as it likes; the % shows the text reached
  // the marquee escaped.
  const std::string shown = "Volume [^ ]{2,3} ?%";
  EXPECT_TRUE(Says(down, shown)) << down;
  EXPECT_TRUE(WaitFor([&] { return sound_.Listen().rms < full * 0.95; }, 5s)) << "not quieter than " << full;
  const double lowered = sound_.Listen().rms;
  const std::string up = PressAndRead("KP_Add");
  EXPECT_TRUE(Says(up, shown)) << up;
  EXPECT_TRUE(WaitFor([&] { return sound_.Listen().rms > lowered * 1.05; }, 5s)) << "not louder than " << lowered;

  // The player's list: Disable, the 330 Hz track, the 550 Hz one; the
  // cycle starts at its first entry.
  EXPECT_TRUE(Says(PressAndRead("KP_Multiply"), "Track 1"));
  const std::string second = PressAndRead("KP_Multiply");
  EXPECT_TRUE(Says(second, "Track 2")) << second;
  EXPECT_TRUE(WaitFor([&] { return sound_.Hears(550); }, 5s)) << "the second track is not heard";
  const std::string off = PressAndRead("KP_Multiply");
  EXPECT_TRUE(Says(off, "Audio off")) << off;
  EXPECT_TRUE(WaitFor([&] { return sound_.Listen().rms < 100; }, 5s)) << "still heard";
}

TEST_P(WineLibVlc, ASubtitleFileBesideTheVideoIsDrawn) {
  Video("side.mp4", "side.mp4");
  fs::copy_file(TestMedia("side.srt"), folder_ / "side.srt");
  ASSERT_TRUE(Play({WindowsPath(folder_ / "side.mp4"), "-4326000"}, Panel640x480));
  const Rect lower{panel_.x, panel_.y + panel_.height * 2 / 3, panel_.width, panel_.height / 3};
  std::string seen;
  const auto shows = [&] {
    seen = ReadScreenText(*x_, lower, true);
    return Says(seen, "CHARLIE");
  };
  // libVLC may show it from the start; otherwise it is one of the first presses.
  bool shown = WaitFor(shows, 4s, 200ms);
  for (int press = 0; press < 2 && !shown; ++press) {
    Press("KP_Divide");
    shown = WaitFor(shows, 4s, 200ms);
  }
  EXPECT_TRUE(shown) << seen;
}

TEST_P(WineLibVlc, EscapeAndACloseRequestEndThePlayingProgram) {
  const std::string video = Video("programme.mp4", "programme.mp4");
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "a close request");
    ASSERT_TRUE(Play({video}, Panel320x240));
    if (escape) Press("Escape");
    else x_->AskToClose(form_);
    ExpectCleanExit(20s);
  }
}

// The copy on storage that fails under the programme, through a FUSE view
// seen at Z:\ (failing_storage.h). B: reads that never return, then Escape:
// the window goes and the process ends within 3 s. C: reads that fail, as a
// pulled-out stick's do: the box names the copy and the system's reason, then
// status 1.
TEST_P(WineLibVlc, StorageThatFailsUnderTheProgramme) {
  FailingStorage storage({TestMedia("programme.mp4")});
  if (!storage.WhyNot().empty()) GTEST_SKIP() << storage.WhyNot();
  const std::string video = WindowsPath(storage.Path("programme.mp4"));
  {
    SCOPED_TRACE("reads that never return");
    ASSERT_TRUE(Play({video}, Panel320x240));
    Press("6");
    ASSERT_TRUE(WaitForFrame(panel_, [](int64_t t) { return t >= Stage6 && t < Stage6 + 2000; }));
    storage.Stall();
    ASSERT_TRUE(storage.ReadWaiting(60s)) << "libVLC never read again";
    ASSERT_TRUE(WaitFor([&] { return StillFor(panel_, 1000ms).has_value(); }, 60s)) << "the picture never stood";
    x_->WatchStructure(form_);
    Press("Escape");
    const auto pressed = std::chrono::steady_clock::now();
    EXPECT_FALSE(x_->StructureEvents(3s, 1).empty()) << "the window stayed";
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(pressed + 3s - std::chrono::steady_clock::now());
    EXPECT_TRUE(WaitFor([&] { return program_->Exited(); }, left)) << "still running 3 s after Escape";
    std::printf("ended %lld ms after Escape\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                      std::chrono::steady_clock::now() - pressed)
                                                                      .count()));
    storage.Serve();  // the kernel lets the last thread go once its read is answered
    const std::optional<int> status = program_->WaitForExit(20s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
    program_.reset();
    EndWine(Prefix);
  }
  {
    SCOPED_TRACE("reads that fail");
    ASSERT_TRUE(Play({video}, Panel320x240));
    Press("3");
    ASSERT_TRUE(WaitForFrame(panel_, [](int64_t t) { return t >= Stage3 && t < Stage3 + 2000; }));
    storage.Fail();
    const std::optional<DialogText> box = ReadDialog(Prefix, "Tessovar", 60s);
    ASSERT_TRUE(box) << "no box";
    EXPECT_EQ(box->Of("Static"), "The video can no longer be read:\n" + video + "\n" + UnreadableOnWine)
        << box->Of("Static");
    AnswerMessageBox();
    const std::optional<int> status = program_->WaitForExit(20s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 1);
  }
}

// Right 10.3 s before the end lands just before it, and libVLC may play
// that out before the next tick (an MPEG-TS seek past the last keyframe
// goes straight to the end): the copy's own end, status 0, no box. An end
// within 5 s of the key shows that the key was taken.
TEST_P(WineLibVlc, RightJustBeforeTheEndEndsAsTheCopysEnd) {
  for (const char* copy : {"programme.mp4", "programme.ts"}) {
    SCOPED_TRACE(copy);
    ASSERT_TRUE(Play({Video(copy, copy)}, Panel320x240));
    Press({"End", "Left"});
    ASSERT_TRUE(PressOnFrame(panel_, Length - 10300, "Right")) << program_->Log();
    const std::optional<int> status = program_->WaitForExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running 5 s after Right: a box, or Right refused";
    // Over 128: wine's own process was killed by that signal less 128.
    EXPECT_EQ(*status, 0) << program_->Log();
    program_.reset();
    EndWine(Prefix);
  }
}

// A broadcast recording (MPEG-TS) and an AVI with B-frames: a digit key
// lands where the container lets it and says its stage there, the hold before stage 7 stops on its
// frame, Enter goes by the frame on screen and the decision in time opens
// the finale. (Windows keeps libVLC's own MPEG-PS demuxer, which seeks by
// estimate: docs/containers.md.)
TEST_P(WineLibVlc, TsAndAviCopiesLandAndHoldOnTheirFrames) {
  for (const char* name : {"ts", "avi"}) {
    const Container& copy = *std::find_if(std::begin(Containers), std::end(Containers),
                                          [&](const Container& c) { return std::string(c.name) == name; });
    SCOPED_TRACE(copy.name);
    ASSERT_TRUE(Play({Video(copy.file, copy.file)}, Panel320x240));
    const auto landed = [&](int64_t target) {
      const auto seen = WaitForFrame(panel_, [&](int64_t t) { return t >= target - 60000; });
      EXPECT_TRUE(seen && LandsWithin(*seen, target, copy.landingSlackMs))
          << "wanted the frame at " << FrameAt(target) << ", saw " << seen.value_or(-1);
    };
    Press("3");
    landed(Stage3);
    // The stage is still said most of its time after the landing: none of
    // it was spent under a run-up's cover.
    std::this_thread::sleep_for(900ms);
    const std::string stage = ReadScreenText(*x_, Corner(), true);
    EXPECT_TRUE(Says(stage, "Stage 3")) << "0.9 s after the landing: " << stage;
    Press({"6", "Prior", "Up", "Up", "Up", "Right", "Right", "Right"});  // about 6 s before the hold
    const std::optional<int64_t> held = Held(20s, HoldBeforeStage7 - 2000);
    EXPECT_EQ(held.value_or(-1), FrameAt(HoldBeforeStage7));
    Press({"space", "2", "Up", "Up", "Up", "Up", "Up", "Up", "Right"});  // 4.9 s before the end of window 2
    ASSERT_TRUE(PressOnFrame(panel_, EndOfExitWindow2 + 212, "Return"));
    landed(ExitSegment3);
    Press({"7", "Prior", "Up", "Right", "Right", "Right"});  // inside decision window 8
    ASSERT_TRUE(WaitForFrame(panel_, [](int64_t t) { return t >= Stage7 + 690000 && t < Stage7 + 692500; }));
    Press("Return");  // decides, and pauses
    EXPECT_TRUE(Held(5s)) << "the decision did not pause";
    Press({"Up", "Right", "Right", "space"});
    landed(FinaleStart);
    Press("Escape");
    ExpectCleanExit(20s);
  }
}

// From the key to the landing, as fast as the screen reads: the picture
// before the key, the cover, or the target's frame and on, in every
// container; the first near the target its frame or the next (one more on a
// loaded machine: a webm jump first showed 2834200 for 2834000). MPEG-PS
// plays through libVLC's own demuxer here, which seeks by an estimate of the
// byte rate: its run-up reads from where the copy's own time stamps say.
TEST_P(WineLibVlc, AJumpShowsNothingOfItsWayToTheTarget) {
  for (const Container& copy : Containers) {
    SCOPED_TRACE(copy.name);
    ASSERT_TRUE(Play({Video(copy.file, copy.file)}, Panel320x240));
    const Rect strip{panel_.x, panel_.y, panel_.width, panel_.height / 15};
    for (const auto& [key, target] : {std::pair{"3", Stage3}, {"7", Stage7}}) {
      SCOPED_TRACE(key);
      const auto before = ReadTimecode(x_->Grab(strip), panel_);
      ASSERT_TRUE(before);
      const JumpTrail trail = PressAndFollowJump(panel_, key, target);
      ASSERT_TRUE(trail.landed) << "never near " << target << ":" << trail.text << "\n" << WhereTheProgramIs();
      EXPECT_TRUE(LandsWithin(*trail.landed, target, copy.landingSlackMs))
          << "first near " << FrameAt(target) << ": " << *trail.landed << ";" << trail.text;
      for (int64_t t : trail.seen)
        EXPECT_TRUE(t < *before + 60000 || t >= FrameAt(target) - 4 * FrameMs) << t << ":" << trail.text;
      std::this_thread::sleep_for(1500ms);  // played on a while, as a viewer would before the next key
    }
    program_.reset();
    EndWine(Prefix);
  }
}

// Space a moment after a digit key, during the run-up of a TS copy and of
// a PS one (found in the copy): the picture holds within a second of the
// target, not on black or a picture from before the key. Left then, while
// paused: the picture shows 10 s before, still paused (PS: not by libVLC's
// estimate, seconds off). Space goes on from there.
TEST_P(WineLibVlc, APauseJustAfterAJumpAndAJumpWhilePausedShowTheirTargets) {
  for (const char* name : {"programme.ts", "programme.mpg"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Play({Video(name, name)}, Panel320x240));
    Press("3");
    std::this_thread::sleep_for(300ms);
    Press("space");
    const std::optional<int64_t> held = Held(10s);
    ASSERT_TRUE(held) << "no still picture";
    EXPECT_GE(*held, FrameAt(Stage3));
    EXPECT_LE(*held, FrameAt(Stage3) + 1000);
    Press("Left");
    ASSERT_TRUE(WaitForFrame(panel_, [&](int64_t t) { return t < *held - 5000; }, 8s)) << "the picture stayed";
    const std::optional<int64_t> back = Held(10s);
    ASSERT_TRUE(back) << "no still picture";
    EXPECT_NEAR(*back, *held - 10000, 300) << "Left while paused";
    Press("space");
    EXPECT_TRUE(Near(*back + FrameMs, 3000)) << "Space did not go on";
    program_.reset();
    EndWine(Prefix);
  }
}

// Copies at another speed: the corner says so at the start, and the keys,
// the windows, the holds and the finale land where the copy's speed puts
// them; --speed=1 refuses such a copy with the box of a wrong length.
TEST_P(WineLibVlc, CopiesAtAnotherSpeedPlayOnTheScaledTimeline) {
  for (const SpeedCopy& copy : SpeedCopies) {
    SCOPED_TRACE(copy.name);
    const std::string video = Video(copy.file, copy.file);
    std::vector<std::string> args{video};
    for (const std::string& word : SpeedArguments(copy)) args.push_back(word);
    ASSERT_TRUE(Play(args, Panel320x240));
    const Rect upper{panel_.x, panel_.y + panel_.height / 15 + 2, panel_.width, panel_.height / 3};
    std::string said;
    EXPECT_TRUE(WaitFor(
        [&] {
          said = std::regex_replace(ReadScreenText(*x_, upper, true), std::regex("\\s+"), " ");
          return Says(said, copy.note);
        },
        3s, 100ms))
        << said;
    Press("3");
    EXPECT_TRUE(JumpedTo(panel_, copy.stage3));
    Press(copy.toHold);
    const std::optional<int64_t> held = Held(20s, copy.holdBeforeStage7 - 2000);
    EXPECT_TRUE(held && *held >= copy.holdBeforeStage7 - FrameMs && *held <= copy.holdBeforeStage7 + FrameMs)
        << "held at " << held.value_or(-1) << ", the hold point at " << copy.holdBeforeStage7;
    Press("space");
    Press(copy.toWindow2Edge);
    ASSERT_TRUE(PressOnFrame(panel_, copy.outsideWindow2, "Return")) << "never saw " << copy.outsideWindow2;
    EXPECT_TRUE(JumpedTo(panel_, copy.exitSegment3)) << "Enter just past the end of exit window 2";
    Press(copy.toDecision);
    ASSERT_TRUE(WaitForFrame(panel_, [&](int64_t t) { return t >= copy.decisionAt && t < copy.decisionAt + 2500; }));
    Press("Return");  // decides, and pauses
    EXPECT_TRUE(Held(5s)) << "the decision did not pause";
    Press(copy.decisionToGate);
    Press("space");
    EXPECT_TRUE(JumpedTo(panel_, copy.finaleStart, 20s)) << "the gate some 10 s on, then the finale";
    Press("Escape");
    ExpectCleanExit(20s);

    program_ = std::make_unique<Program>(
        std::vector<std::string>{(folder_ / "tessovar.exe").string(), video, "--speed=1"},
        std::vector<std::string>{"WINEPREFIX=" + Prefix.string(), "WINEDEBUG=-all"}, WINE_RUN);
    const std::optional<DialogText> box = ReadDialog(Prefix, "Tessovar");
    ASSERT_TRUE(box) << "no box";
    EXPECT_EQ(box->Of("Static").rfind("ERROR: Video Length Not 1h12:36 !\nThe file is ", 0), 0u) << box->Of("Static");
    EXPECT_EQ(box->Of("Static").find("If the copy runs"), std::string::npos) << box->Of("Static");
    AnswerMessageBox();
    ExpectCleanExit(20s);
  }
}

// Without the viewer's word a 0.1 % copy is refused with both readings; a
// copy at the programme's own speed with 4.4 s of other material first is
// refused at 0 and holds on its frame at its offset.
TEST_P(WineLibVlc, The01PercentSpeedIsTheViewersWordAndALeadInPlaysAtItsOffset) {
  for (const auto& [file, says] :
       {std::pair{"programme_slow01.mp4", std::string(Slow01WithoutItsSpeed)},
        {LeadIn4400File, std::string(Slow01WithoutItsSpeed)}}) {
    SCOPED_TRACE(file);
    program_ = std::make_unique<Program>(
        std::vector<std::string>{(folder_ / "tessovar.exe").string(), Video(file, file)},
        std::vector<std::string>{"WINEPREFIX=" + Prefix.string(), "WINEDEBUG=-all"}, WINE_RUN);
    const std::optional<DialogText> box = ReadDialog(Prefix, "Tessovar");
    ASSERT_TRUE(box) << "no box";
    EXPECT_EQ(box->Of("Static").substr(0, says.size()), says);
    AnswerMessageBox();
    ExpectCleanExit(20s);
  }
  ASSERT_TRUE(Play({WindowsPath(folder_ / LeadIn4400File), "4400"}, Panel320x240));
  Press(LeadIn4400ToHold);
  const std::optional<int64_t> held = Held(20s, LeadIn4400HoldBeforeStage7 - 2000);
  EXPECT_TRUE(held && *held >= LeadIn4400HoldBeforeStage7 - FrameMs && *held <= LeadIn4400HoldBeforeStage7 + FrameMs)
      << "held at " << held.value_or(-1) << ", the hold point at " << LeadIn4400HoldBeforeStage7;
  Press("Escape");
  ExpectCleanExit(20s);
}

// Keys pressed fast, in seeded storms (e2e_key_storms.h), judged on the
// screen after each: libVLC for Windows takes keys up later than Debian's,
// and shows no picture of a seek made while paused. The 64-bit program.
TEST_P(WineLibVlc, KeyStormsEndAsTheKeysAsked) {
  if (GetParam().bits == 32) GTEST_SKIP() << "the storms are played on the 64-bit program";
  ASSERT_TRUE(Play({Video("programme.mp4", "programme.mp4")}, Panel320x240));
  const StormScreen screen{
      [&](const std::string& key) { Press(key.c_str()); },
      [&] { return ReadTimecode(x_->Grab(), panel_); },
      [&](std::chrono::milliseconds timeout) { return Held(timeout); },
  };
  bool moving = true;  // as the program starts
  for (const std::string& fault : PlayStorms(4, 8, screen, moving)) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Architectures, WineLibVlc, ::testing::ValuesIn(Builds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
