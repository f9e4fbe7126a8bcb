// The least a libVLC player can be: one X window covering the screen, the
// video in it, and the state and time polled every 400 ms as tessovar's
// timer does. The benchmark's yardstick. With --no-opengl, libVLC starts
// with its OpenGL providers off, as tessovar does where OpenGL runs in
// software. With --jumps (for the 320x240 test copies), the window is the
// copy's size in the middle of the screen, and the digit keys 3 and 7 are a
// set_time to the stages' starts (or, with --ask=MS twice, to the times
// given), nothing more: how soon libVLC itself shows a jump.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <vlc/vlc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool Given(int argc, char** argv, const char* option) {
  for (int i = 2; i < argc; ++i)
    if (std::strcmp(argv[i], option) == 0) return true;
  return false;
}

// What keys 3 and 7 ask libVLC for: the stages' starts, or the times given.
int64_t Asked[] = {800551, 2834084};

// The jump keys taken; whether the player has stopped.
bool TakeKeys(Display* display, libvlc_media_player_t* player) {
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != KeyPress) continue;
    const KeySym key = XLookupKeysym(&event.xkey, 0);
    if (key == XK_3) libvlc_media_player_set_time(player, Asked[0]);
    if (key == XK_7) libvlc_media_player_set_time(player, Asked[1]);
  }
  const libvlc_state_t state = libvlc_media_player_get_state(player);
  return state == libvlc_Stopped || state == libvlc_Ended || state == libvlc_Error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare_player VIDEO [--no-opengl] [--jumps [--ask=MS --ask=MS]]\n");
    return 2;
  }
  const bool openGlOff = Given(argc, argv, "--no-opengl") || Given(argc, argv, "--jumps");
  const bool jumps = Given(argc, argv, "--jumps");
  for (int i = 2, asked = 0; i < argc && asked < 2; ++i) {
    if (std::strncmp(argv[i], "--ask=", 6) == 0) Asked[asked++] = std::atoll(argv[i] + 6);
  }
  XInitThreads();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  const int screenWidth = DisplayWidth(display, screen), screenHeight = DisplayHeight(display, screen);
  const int width = jumps ? 320 : screenWidth, height = jumps ? 240 : screenHeight;
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), (screenWidth - width) / 2, (screenHeight - height) / 2,
                          static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, BlackPixel(display, screen));
  XStoreName(display, window, "bare_player");
  if (jumps) XSelectInput(display, window, KeyPressMask);
  XMapWindow(display, window);
  XSync(display, False);

  static const char* const NoOpenGl[] = {"--gl=none", "--gles2=none"};
  libvlc_instance_t* instance = openGlOff ? libvlc_new(2, NoOpenGl) : libvlc_new(0, nullptr);
  if (!instance) return 1;
  libvlc_media_t* media = libvlc_media_new_path(instance, argv[1]);
  if (!media) return 1;
  libvlc_media_player_t* player = libvlc_media_player_new_from_media(media);
  libvlc_media_release(media);
  if (!player) return 1;
  libvlc_media_player_set_xwindow(player, static_cast<uint32_t>(window));
  libvlc_video_set_key_input(player, 0);
  libvlc_media_player_play(player);

  if (jumps) {
    while (!TakeKeys(display, player)) usleep(1000);
  } else {
    for (;;) {
      usleep(400000);
      const libvlc_state_t state = libvlc_media_player_get_state(player);
      if (state == libvlc_Stopped || state == libvlc_Ended || state == libvlc_Error) break;
      libvlc_media_player_get_time(player);
    }
  }
  libvlc_media_player_release(player);
  libvlc_release(instance);
  XCloseDisplay(display);
  return 0;
}
