#pragma once

// Shared ground for the end-to-end tests: a private 800x600 Xvfb for each
// test, the real program, and the ways a viewer sees and drives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "x11_session.h"
#include "xvfb.h"

using namespace std::chrono_literals;

// The 10 s test videos hold the programme at this offset.
inline const std::string TenSecondsFit = "-4346000";

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<Xvfb>();
    x_ = std::make_unique<X11Session>();
  }
  void TearDown() override {
    program_.reset();
    x_.reset();
    server_.reset();
  }

  // Another screen size for this test, in place of 800x600.
  void UseScreen(const std::string& screen, int width) {
    x_.reset();
    server_ = std::make_unique<Xvfb>(screen);
    x_ = std::make_unique<X11Session>();
    screenWidth_ = width;
  }

  Program& Launch(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    program_ = std::make_unique<Program>(args, env);
    return *program_;
  }

  // The program's main window, once it covers the screen; 0, with a failure
  // that says where the program is, when it does not come.
  Window WaitForMainWindow(std::chrono::milliseconds timeout = 10s) {
    Window form = 0;
    if (!WaitFor([&] { return (form = x_->FindViewable("Tessovar", screenWidth_, screenWidth_)) != 0; },
                 timeout))
      ADD_FAILURE() << "no main window\n" << WhereTheProgramIs();
    return form;
  }

  // What the program printed, and then its exit status once it has ended,
  // or every thread's stack while it runs.
  std::string WhereTheProgramIs() {
    const std::optional<int> status = program_->Running() ? std::nullopt : program_->WaitForExit(0ms);
    return program_->Log() + "\n" +
           (!status ? program_->Stacks() : "(it has ended, exit status " + std::to_string(*status) + ")");
  }

  // The video panel: the main window's native child.
  Window Panel(Window form) {
    for (Window child : x_->Children(form))
      if (x_->Viewable(child)) return child;
    return 0;
  }

  // The panel's rectangle once a picture of the width given shows in it: a
  // TS copy's panel fills the screen until libVLC shows its first picture.
  std::optional<Rect> PanelOnceThePictureComes(Window form, int width, std::chrono::milliseconds timeout = 8s) {
    Rect video{};
    const bool shown = WaitFor(
        [&] {
          video = x_->Geometry(Panel(form));
          return video.width == width && ReadTimecode(x_->Grab(), video).has_value();
        },
        timeout);
    return shown ? std::optional<Rect>(video) : std::nullopt;
  }

  // Where the program draws its texts on the picture: the top right quarter,
  // below the time code strip.
  static Rect TextCorner(const Rect& video) {
    return {video.x + video.width / 2, video.y + video.height / 15 + 2, video.width / 2, video.height / 4};
  }
  // The pixels bright enough to be a text's (the test videos' corners are dark).
  int BrightPixels(const Rect& area) {
    const auto screen = x_->Grab(area);
    return static_cast<int>(
        std::count_if(screen.luma.begin(), screen.luma.end(), [](unsigned char l) { return l > 200; }));
  }
  // Whether a text is drawn there: more than a stray bright pixel or two.
  bool TextDrawn(const Rect& area) { return BrightPixels(area) > 20; }

  // Waits for a frame whose time code satisfies accept; returns the last one read.
  std::optional<int64_t> WaitForFrame(const Rect& video, const std::function<bool(int64_t)>& accept,
                                      std::chrono::milliseconds timeout = 8s) {
    std::optional<int64_t> seen;
    WaitFor(
        [&] {
          seen = ReadTimecode(x_->Grab(), video);
          return seen && accept(*seen);
        },
        timeout);
    return seen;
  }

  // The frame shown, when every reading over the span shows that same frame.
  // Stillness is the absence of a change, so it takes the whole span to see.
  std::optional<int64_t> StillFor(const Rect& video, std::chrono::milliseconds span) {
    const auto first = ReadTimecode(x_->Grab(), video);
    if (!first) return std::nullopt;
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(50ms);
      if (ReadTimecode(x_->Grab(), video) != first) return std::nullopt;
    }
    return first;
  }

  // The picture holds, on that frame: still for 1.2 s. A pause asked for a
  // moment ago may still let the frame prepared ahead through, so the first
  // still span counts.
  // With from, only a frame at or after it counts: a picture that stalls on
  // its way there (a loaded machine) is not the hold.
  std::optional<int64_t> Held(const Rect& video, std::chrono::milliseconds timeout, int64_t from = 0) {
    std::optional<int64_t> held;
    WaitFor(
        [&] {
          const auto still = StillFor(video, 1200ms);
          if (still && *still >= from) held = still;
          return held.has_value();
        },
        timeout);
    return held;
  }

  // The picture moves on from the frame shown now, within the timeout.
  bool MovesOn(const Rect& video, std::chrono::milliseconds timeout = 3s) {
    const auto now = ReadTimecode(x_->Grab(), video);
    return now && WaitForFrame(video, [&](int64_t t) { return t > *now; }, timeout) > now;
  }

  // A jump to target, a minute or more from where the picture was: the
  // first frame seen near it lies within half a second of target (libVLC
  // may show a frame or four before it first).
  bool JumpedTo(const Rect& video, int64_t target, std::chrono::milliseconds timeout = 8s) {
    const auto seen = WaitForFrame(video, [&](int64_t t) { return t >= target - 60000; }, timeout);
    const bool landed = seen && *seen > target - 500 && *seen <= target + 1000;
    EXPECT_TRUE(landed) << "wanted " << target << ", saw " << (seen ? *seen : -1);
    return landed;
  }

  // Every frame read from a key to the jump's landing, as fast as the screen
  // reads (its top strip only): the landing is the first frame within a
  // minute of target.
  struct JumpTrail {
    std::optional<int64_t> landed;
    std::vector<int64_t> seen;  // in the order read: each frame once, and again after the cover
    std::string text;           // the same, with "-" where no time code could be read (the cover)
  };
  JumpTrail PressAndFollowJump(const Rect& video, const char* key, int64_t target) {
    const Rect strip{video.x, video.y, video.width, video.height / 15};
    JumpTrail trail;
    x_->PressKeysym(key);
    bool unreadable = false;
    WaitFor(
        [&] {
          const auto t = ReadTimecode(x_->Grab(strip), video);
          if (!t) {
            if (!unreadable) trail.text += " -";
            unreadable = true;
            return false;
          }
          if (trail.seen.empty() || trail.seen.back() != *t || unreadable) {
            trail.seen.push_back(*t);
            trail.text += " " + std::to_string(*t);
          }
          unreadable = false;
          if (*t >= target - 60000) trail.landed = *t;
          return trail.landed.has_value();
        },
        8s, 1ms);
    return trail;
  }

  // Waits until the frame at time is on screen and presses key at once.
  // When it never shows, the failure says the frames read on the way.
  bool PressOnFrame(const Rect& video, int64_t time, const char* key) {
    const Rect strip{video.x, video.y, video.width, video.height / 15};
    std::vector<int64_t> read;
    const bool shown = WaitFor(
        [&] {
          const auto t = ReadTimecode(x_->Grab(strip), video);
          if (t && (read.empty() || read.back() != *t)) read.push_back(*t);
          return t == time;
        },
        15s, 1ms);
    if (shown) {
      x_->PressKeysym(key);
    } else {
      std::string frames;
      for (int64_t t : read) frames += " " + std::to_string(t);
      ADD_FAILURE() << "the frame at " << time << " never showed; read:" << frames;
    }
    return shown;
  }

  // Dismisses the modal message box, which must appear, with its OK button.
  void AnswerMessageBox(std::chrono::milliseconds timeout = 10s) {
    Window box = 0;
    ASSERT_TRUE(WaitFor([&] { return (box = x_->FindViewable("Tessovar", 1, 799)) != 0; }, timeout))
        << "no message box captioned Tessovar";
    x_->Focus(box);
    x_->PressKeysym("Return");
  }

  void ExpectCleanExit(std::chrono::milliseconds timeout = 10s) {
    const std::optional<int> status = program_->WaitForExit(timeout);
    ASSERT_TRUE(status.has_value()) << "still running\n" << program_->Log();
    EXPECT_EQ(*status, 0) << program_->Log();
  }

  std::unique_ptr<Xvfb> server_;
  std::unique_ptr<X11Session> x_;
  std::unique_ptr<Program> program_;
  int screenWidth_ = 800;
};
