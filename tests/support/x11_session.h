#pragma once

// What a viewer's desktop does to the program, for the end-to-end tests: run
// it, find its windows, type on the keyboard through XTEST, close windows as
// a window manager would, and read the screen back.

#include <X11/Xlib.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Rect {
  int x, y, width, height;
  bool operator==(const Rect&) const = default;
};

std::string ToString(const Rect& r);

class X11Session {
 public:
  X11Session();  // connects to $DISPLAY
  ~X11Session();
  X11Session(const X11Session&) = delete;
  X11Session& operator=(const X11Session&) = delete;

  Display* display() const { return display_; }

  // A top-level window with this title that is on screen, or 0.
  Window FindViewable(const std::string& title, int minWidth = 0, int maxWidth = 1 << 20);
  std::vector<Window> Children(Window window);
  Rect Geometry(Window window);  // relative to the screen
  bool Viewable(Window window);
  bool Resizable(Window window);

  // Structure changes of a window, and of its children, in the order the
  // server made them: "unmap <window>" and "destroy <window>".
  void WatchStructure(Window window);
  std::vector<std::string> StructureEvents(std::chrono::milliseconds timeout, size_t enough);

  // Gives the window the keyboard focus, once it is on screen, and returns
  // when the server has put it there; throws if it never gets there.
  void Focus(Window window);
  bool HasFocus(Window window);  // the focus is on the window or inside it
  void PressKeysym(const char* keysymName);
  void PressKeycode(unsigned keycode);
  void AskToClose(Window window);  // WM_DELETE_WINDOW, as a window manager sends it
  struct Cursor {
    int width = 0, height = 0, visiblePixels = 0;
    std::string name;
    bool Visible() const { return visiblePixels > 0; }
  };
  Cursor CursorShown();
  // Moves the pointer there, then waits until the cursor shown is visible or
  // blank as asked; returns the last one seen.
  Cursor WaitForCursorAt(int x, int y, bool visible,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // Luma (0..255) of the pixels of a part of the screen, addressed in
  // screen coordinates.
  struct Screen {
    Rect area{};
    std::vector<unsigned char> luma;
    bool Contains(int x, int y) const {
      return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
    }
    unsigned char At(int x, int y) const {
      return luma[static_cast<size_t>((y - area.y) * area.width + (x - area.x))];
    }
  };
  Screen Grab();  // the whole screen
  Screen Grab(const Rect& area);

 private:
  Display* display_;
};

std::string ToString(const X11Session::Cursor& cursor);

// The file time drawn into the frame shown in videoRect, in ms (steps of the
// video's time code unit, 100 ms unless it was made with another), or
// nothing when no frame of a test video is there.
std::optional<int64_t> ReadTimecode(const X11Session::Screen& screen, const Rect& videoRect,
                                    int64_t unitMs = 100);

// Polls until done() holds or the time runs out; returns done()'s last answer.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
             std::chrono::milliseconds poll = std::chrono::milliseconds(50));

// A program started with arguments and left to run; tessovar unless named.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args,
                   const std::vector<std::string>& extraEnvironment = {},
                   const std::string& binary = TessovarBinary());
  ~Program();  // kills it if it still runs
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Exit status once the program has ended by itself in time; nothing otherwise.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();
  // It has ended, though it may not be reaped yet: Linux keeps an exiting
  // process as a zombie while one of its threads waits in the kernel for a
  // read that storage (a FUSE server, a hard network mount) does not answer.
  bool Exited();
  void Stop();  // SIGTERM, then SIGKILL if it lingers; reaps it
  std::string Log() const;  // what it printed
  std::string Stacks() const;  // every thread's stack, from gdb, to show where it hangs
  pid_t Pid() const { return pid_; }
  // CPU seconds (user + system) and peak resident memory in KiB, once ended.
  double CpuSeconds() const;
  long PeakRssKib() const;

  static std::string TessovarBinary();

 private:
  pid_t pid_;
  std::optional<int> status_;
  struct rusage usage_ {};
  std::string logPath_;
};
