// The least a libVLC player can be: one X window covering the screen, the
// video in it, and the state and time polled every 400 ms as tessovar's
// timer does. The benchmark's yardstick. With --no-opengl, libVLC starts
// with its OpenGL providers off, as tessovar does where OpenGL runs in
// software.
#include <X11/Xlib.h>
#include <vlc/vlc.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bare_player VIDEO [--no-opengl]\n");
    return 2;
  }
  XInitThreads();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(
      display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(DisplayWidth(display, screen)),
      static_cast<unsigned>(DisplayHeight(display, screen)), 0, 0, BlackPixel(display, screen));
  XStoreName(display, window, "bare_player");
  XMapWindow(display, window);
  XSync(display, False);

  static const char* const NoOpenGl[] = {"--gl=none", "--gles2=none"};
  const bool openGlOff = argc > 2 && std::strcmp(argv[2], "--no-opengl") == 0;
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

  for (;;) {
    usleep(400000);
    const libvlc_state_t state = libvlc_media_player_get_state(player);
    if (state == libvlc_Stopped || state == libvlc_Ended || state == libvlc_Error) break;
    libvlc_media_player_get_time(player);
  }
  libvlc_media_player_release(player);
  libvlc_release(instance);
  XCloseDisplay(display);
  return 0;
}
