/*
 * Runs programs against a live X display and reads back what they show. A Program is spawned with
 * its output going to a log file; polling it also reaps it, which fills in the exit status and
 * resource usage that later calls report. X11Session finds windows, gives them the focus, sends
 * keys and grabs pixels, from which ReadTimecode works out the file time. Waiting with a time
 * limit goes through WaitFor, and requests that the server must have handled before a method
 * returns are followed by XSync, since Xlib buffers them.
 */
#include "x11_session.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

std::string ToString(const Rect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
         "+" + std::to_string(r.y);
}

namespace {

// Xlib has one error handler for the whole process, so this is shared by all sessions; it receives
// the errors that are not about vanished windows.
XErrorHandler defaultHandler = nullptr;

// The program's windows come and go while a test looks at them: one listed a
// moment ago may be gone when its name or geometry is asked for. Xlib's own
// handler ends the process on that; here it only makes the answer empty.
int IgnoreVanishedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return defaultHandler ? defaultHandler(display, error) : 0;
}

}  // namespace

X11Session::X11Session() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("cannot open the X display");
  XErrorHandler previous = XSetErrorHandler(IgnoreVanishedWindows);
  // A second session gets IgnoreVanishedWindows itself back as the previous handler. Storing that
  // would make it call itself without end.
  if (previous != IgnoreVanishedWindows) defaultHandler = previous;
}

X11Session::~X11Session() { XCloseDisplay(display_); }

std::vector<Window> X11Session::Children(Window window) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> found;
  if (XQueryTree(display_, window, &root, &parent, &children, &count)) {
    // With no children the list is null and the count 0, which gives an empty vector and nothing
    // to free.
    found.assign(children, children + count);
    if (children) XFree(children);
  }
  return found;
}

bool X11Session::Viewable(Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, window, &attributes) &&
         attributes.map_state == IsViewable;
}

Window X11Session::FindViewable(const std::string& title, int minWidth, int maxWidth) {
  // Only direct children of the root are searched. XQueryTree lists them from the bottom of the
  // stack up, so of two matches the lower one is returned.
  for (Window window : Children(DefaultRootWindow(display_))) {
    char* name = nullptr;
    if (!XFetchName(display_, window, &name) || !name) continue;
    const bool same = title == name;
    XFree(name);
    if (!same || !Viewable(window)) continue;
    const int width = Geometry(window).width;
    if (width >= minWidth && width <= maxWidth) return window;
  }
  return 0;
}

Rect X11Session::Geometry(Window window) {
  XWindowAttributes attributes{};  // all 0 for a window that has gone
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child;
  // The x and y in the attributes are relative to the parent, so the window's own origin is
  // translated to root coordinates instead.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

bool X11Session::Resizable(Window window) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(display_, window, &hints, &supplied)) return true;
  // Only a window that states both limits can be fixed in size: minimum and maximum both 400x300
  // give false, while a maximum of 500x300 gives true.
  if (!(hints.flags & PMaxSize) || !(hints.flags & PMinSize)) return true;
  return hints.max_width > hints.min_width || hints.max_height > hints.min_height;
}

void X11Session::WatchStructure(Window window) {
  // This replaces the mask this connection had on the window. The sync puts the selection in force
  // before the caller sets off any change, since earlier changes are not reported.
  XSelectInput(display_, window, StructureNotifyMask | SubstructureNotifyMask);
  XSync(display_, False);
}

std::vector<std::string> X11Session::StructureEvents(std::chrono::milliseconds timeout,
                                                     size_t enough) {
  std::vector<std::string> events;
  WaitFor(
      [&] {
        // XNextEvent blocks on an empty queue, which would outlast the timeout, so it is called
        // only while XPending counts events. Other event types are taken off the queue and
        // dropped.
        while (XPending(display_)) {
          XEvent event;
          XNextEvent(display_, &event);
          if (event.type == UnmapNotify)
            events.push_back("unmap " + std::to_string(event.xunmap.window));
          if (event.type == DestroyNotify)
            events.push_back("destroy " + std::to_string(event.xdestroywindow.window));
        }
        // The queue is emptied before this check, so more events than asked for may come back;
        // after a timeout there may be fewer.
        return events.size() >= enough;
      },
      timeout);
  return events;
}

bool X11Session::HasFocus(Window window) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // Climbs from the focus window through its parents, because the focus may sit on a child of the
  // window asked about. Neither 0 nor PointerRoot is a real window that could be queried.
  for (Window w = focus; w != 0 && w != PointerRoot;) {
    if (w == window) return true;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (w == root) return false;
    w = parent;
  }
  return false;
}

void X11Session::Focus(Window window) {
  // Only a window on the screen takes the focus (anything else is an X error
  // that ends the test): one found a moment ago may be on its way there.
  if (!WaitFor([&] { return Viewable(window); }, std::chrono::seconds(10)))
    throw std::runtime_error("window " + std::to_string(window) + " never came on screen to take the focus");
  XRaiseWindow(display_, window);
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
  // The server queues FocusIn ahead of any key sent after it, so the program
  // sees the focus before the keys once the server has it there.
  if (!WaitFor([&] { return HasFocus(window); }, std::chrono::seconds(5), std::chrono::milliseconds(10)))
    throw std::runtime_error("the focus did not stay on window " + std::to_string(window));
}

void X11Session::PressKeycode(unsigned keycode) {
  // XTEST keys go through the server like typed ones and reach whichever window has the focus, so
  // Focus comes first. The release follows at once, or the key would stay down.
  XTestFakeKeyEvent(display_, keycode, True, 0);
  XTestFakeKeyEvent(display_, keycode, False, 0);
  XSync(display_, False);
}

void X11Session::PressKeysym(const char* keysymName) {
  const KeySym sym = XStringToKeysym(keysymName);
  // The code is 0 when no key of the current layout carries the symbol. No modifier is pressed
  // along with the key.
  const KeyCode code = XKeysymToKeycode(display_, sym);
  if (sym == NoSymbol || code == 0) throw std::runtime_error(std::string("no key for ") + keysymName);
  PressKeycode(code);
}

void X11Session::AskToClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  // Format 32 means the data is 32-bit items, which Xlib takes from the longs in data.l.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window. It is only a
  // request: the window stays until that program acts on it.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

X11Session::Cursor X11Session::CursorShown() {
  Cursor seen;
  XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
  if (!cursor) return seen;
  seen.width = cursor->width;
  seen.height = cursor->height;
  if (cursor->name) seen.name = cursor->name;
  // The top byte of each pixel is its alpha. A blank cursor still has a size: 16x16 pixels with
  // alpha 0 throughout count as 0 visible.
  for (int i = 0; i < cursor->width * cursor->height; ++i) seen.visiblePixels += (cursor->pixels[i] >> 24) != 0;
  XFree(cursor);
  return seen;
}

X11Session::Cursor X11Session::WaitForCursorAt(int x, int y, bool visible, std::chrono::milliseconds timeout) {
  // Screen -1 stands for the one the pointer is on already.
  XTestFakeMotionEvent(display_, -1, x, y, 0);
  XSync(display_, False);
  Cursor seen;
  WaitFor([&] { return (seen = CursorShown()).Visible() == visible; }, timeout);
  return seen;
}

std::string ToString(const X11Session::Cursor& cursor) {
  return std::to_string(cursor.width) + "x" + std::to_string(cursor.height) + " cursor \"" + cursor.name +
         "\" with " + std::to_string(cursor.visiblePixels) + " visible pixels";
}

X11Session::Screen X11Session::Grab() { return Grab(Geometry(DefaultRootWindow(display_))); }

X11Session::Screen X11Session::Grab(const Rect& area) {
  Screen screen;
  // The area must lie wholly on the screen. Otherwise the server answers BadMatch, which
  // IgnoreVanishedWindows passes on to the earlier handler.
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (!image) return screen;
  screen.area = area;
  screen.luma.resize(static_cast<size_t>(area.width * area.height));
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
      // The weights add up to 1000, so white stays 255; pure red gives 255 * 299 / 1000 = 76.
      screen.luma[static_cast<size_t>(y * area.width + x)] =
          static_cast<unsigned char>((r * 299 + g * 587 + b * 114) / 1000);
    }
  }
  XDestroyImage(image);
  return screen;
}

// The strip across the top fifteenth of each frame: 20 cells, white, 17 bits
// of time code units (least significant first), black, white.
std::optional<int64_t> ReadTimecode(const X11Session::Screen& screen, const Rect& video,
                                    int64_t unitMs) {
  if (screen.luma.empty() || video.width < 20 || video.height < 30) return std::nullopt;
  // Half of a fifteenth is a thirtieth, so this is the middle row of the strip: row 20 of 40 in a
  // video 600 high.
  const int y = video.y + video.height / 30;
  auto bit = [&](int cell) {
    // The centre of the cell, away from blurred edges: in a video 800 wide, cell 0 is read at 20
    // and cell 19 at 780.
    const int x = video.x + (2 * cell + 1) * video.width / 40;
    if (!screen.Contains(x, y)) return -1;
    const unsigned char luma = screen.At(x, y);
    if (luma > 200) return 1;
    if (luma < 55) return 0;
    // Greys from 55 to 200 are neither bit, so a blended or unrelated picture gives no time rather
    // than a wrong one.
    return -1;
  };
  if (bit(0) != 1 || bit(18) != 0 || bit(19) != 1) return std::nullopt;
  int64_t units = 0;
  // Cell 17 holds the highest bit, so it is read first. With only cells 1 and 3 white the result
  // is 5 units, or 500 ms at the default unit.
  for (int cell = 17; cell >= 1; --cell) {
    const int b = bit(cell);
    if (b < 0) return std::nullopt;
    units = units * 2 + b;
  }
  return units * unitMs;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
             std::chrono::milliseconds poll) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(poll);
  }
  // Asked once more after the deadline, so a condition met during the last sleep still counts and
  // a timeout of 0 gets one check.
  return done();
}

std::string Program::TessovarBinary() { return TESSOVAR_BINARY; }

Program::Program(const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnvironment, const std::string& binary) {
  // The pid and the run number together keep the logs of parallel test processes, and of several
  // programs within one, apart.
  static int runs = 0;
  logPath_ = "/tmp/tessovar-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".log";

  // The extra variables replace any of the same name.
  auto named = [](const std::string& a, const std::string& b) {
    return a.substr(0, a.find('=')) == b.substr(0, b.find('='));
  };
  std::vector<std::string> env(extraEnvironment);
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const std::string& extra : extraEnvironment) replaced = replaced || named(*e, extra);
    if (!replaced) env.emplace_back(*e);
  }
  // No sound server, as the test machines have none, unless a test names
  // one of its own: PulseAudio is installed for those tests, and libpulse
  // must not start it by itself for the others.
  const std::string noServer = "PULSE_SERVER=unix:/nonexistent/tessovar-tests/native";
  if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return named(e, noServer); }))
    env.push_back(noServer);
  // Both arrays point into env, binary and args, so none of those strings may change or move
  // before the spawn.
  std::vector<char*> envp, argv{const_cast<char*>(binary.c_str())};
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The actions run in the order they are added. Duplicating stdout into stderr makes both share
  // one file offset, so neither overwrites the other.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, logPath_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (posix_spawnp(&pid_, binary.c_str(), &files, nullptr, argv.data(), envp.data()) != 0)
    throw std::runtime_error("cannot start the program");
  posix_spawn_file_actions_destroy(&files);
}

Program::~Program() {
  // Once Running() is false the child has been reaped and its pid may belong to another process,
  // so it must not be signalled.
  if (Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(logPath_.c_str());
}

bool Program::Running() {
  if (status_) return false;
  int status = 0;
  if (wait4(pid_, &status, WNOHANG, &usage_) != pid_) return true;
  // Signals are reported as a shell does: exit code 3 gives 3, while death by SIGKILL (9) gives
  // 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

bool Program::Exited() {
  if (!Running()) return true;
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string pid, name, state;
  stat >> pid >> name >> state;  // the name is in parentheses, without spaces for these programs
  return state == "Z";
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds timeout) {
  // The poll does the reaping, since Running() fills status_ when the program ends; at a timeout
  // status_ is still empty.
  WaitFor([this] { return !Running(); }, timeout);
  return status_;
}

void Program::Stop() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  if (WaitForExit(std::chrono::seconds(5))) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // This wait has no time limit. It uses wait4 so that CpuSeconds and PeakRssKib have figures for
  // a killed program too.
  wait4(pid_, &status, 0, &usage_);
  status_ = 128 + SIGKILL;
}

std::string Program::Stacks() const {
  // gdb halts the program while it reads the stacks and lets go of it at the end. Its error output
  // is kept, so a failed attach shows in the text.
  const std::string command =
      "gdb -p " + std::to_string(pid_) + " -batch -ex 'thread apply all bt 20' 2>&1";
  std::string stacks;
  if (std::FILE* gdb = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, gdb)) stacks += line;
    pclose(gdb);
  }
  return stacks;
}

double Program::CpuSeconds() const {
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  // The usage is filled in when the program is reaped; until then this and PeakRssKib give 0.
  return seconds(usage_.ru_utime) + seconds(usage_.ru_stime);
}

long Program::PeakRssKib() const { return usage_.ru_maxrss; }

std::string Program::Log() const {
  // This can be read while the program runs, but output still in the program's own buffers is not
  // in it yet.
  std::ifstream in(logPath_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
