// A stand-in libvlc.dll for the end-to-end tests of tessovar.exe under wine,
// where no Windows build of libVLC can be had. It plays nothing: it answers
// what the test asks for through the environment and writes every call that
// changes something, one line each, to the log file the test names.
//
//   TESSOVAR_STANDIN_LOG      the log file (required for a log)
//   TESSOVAR_STANDIN_LENGTH   the video's length in ms (4356000)
//   TESSOVAR_STANDIN_SIZE     its size, WxH (640x480)
//   TESSOVAR_STANDIN_AUDIO    its number of audio tracks (1)
//   TESSOVAR_STANDIN_VERSION  what libvlc_get_version says (3.0.21 Vetinari)
//   TESSOVAR_STANDIN_STOP_MS  how long its video output takes to wind down at stop (0)
//
// Where the shell depends on it, it behaves as libVLC 3 for Windows does:
// - Its video output is a thread of its own that creates the video window
//   as a child of the panel once playback starts and destroys it when the
//   player stops (or ends), asking the panel's thread to repaint the panel
//   before it returns; stop waits for that thread. Messages between windows
//   of two threads are synchronous, so a stop called on the panel's thread
//   while that thread answers no messages never returns.
// - The marquee's text goes through strftime() on that thread, as libVLC's
//   marquee does (so that it may show the time), retried with a larger
//   buffer while strftime() gives nothing: a format Windows' C runtime
//   rejects (a lone %) hangs the video output, and with it the next marquee
//   call and stop. The text logged is the text shown.
//
// The panel is black on black and wine draws a child window inside its
// top-level, so its place cannot be read off the screen: set_hwnd and play
// log the bound window's rectangle in its parent, "left,top,width,height",
// and set_hwnd the styles of that parent, the main form.
// Time moves with the real clock while "playing", from where set_time put it.
#include <windows.h>
#include <vlc/vlc.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex guard;

std::string Setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

void Log(const std::string& line) {
  std::lock_guard<std::mutex> lock(guard);
  const std::string path = Setting("TESSOVAR_STANDIN_LOG", "");
  if (path.empty()) return;
  if (FILE* log = std::fopen(path.c_str(), "ab")) {
    std::fprintf(log, "%s\n", line.c_str());
    std::fclose(log);
  }
}

int64_t NowUs() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return now.QuadPart / frequency.QuadPart * 1000000 +
         now.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

// The video output: its thread, its window and the marquee's pending text.
struct VideoOutput {
  HANDLE thread = nullptr;
  HWND panel = nullptr;
  HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<bool> closing{false};
  std::mutex filter;  // held while the marquee formats, as libVLC's filter lock is
  std::string text;
  bool textPending = false;
};

struct Player {
  libvlc_state_t state = libvlc_NothingSpecial;
  int64_t time = 0;       // ms, at startedUs while playing
  int64_t startedUs = 0;
  int volume = 50;
  int audioTrack = 1;
  int64_t seekedUs = -1;  // when the program last sought
  int64_t length = std::atoll(Setting("TESSOVAR_STANDIN_LENGTH", "4356000").c_str());
  HWND window = nullptr;
  libvlc_media_t* media = nullptr;
  VideoOutput* video = nullptr;
};

struct Media {
  int references = 1;
};

// The player's time now; playing on past the end ends it.
int64_t CurrentTime(Player* p) {
  if (p->state == libvlc_Stopped) return -1;
  if (p->state != libvlc_Playing) return p->time;
  const int64_t now = p->time + (NowUs() - p->startedUs) / 1000;
  if (now < p->length) return now;
  p->time = p->length;
  p->state = libvlc_Ended;
  return p->time;
}

void Hold(Player* p, libvlc_state_t state) {
  p->time = CurrentTime(p);
  if (p->state == libvlc_Playing) p->state = state;
}

void Go(Player* p) {
  if (p->state == libvlc_Ended || p->state == libvlc_Stopped) return;
  p->time = CurrentTime(p);
  p->startedUs = NowUs();
  p->state = libvlc_Playing;
}

std::string PanelRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) +
         "," + std::to_string(r.bottom - r.top);
}

std::string Hex(const char* bytes) {
  std::string hex;
  char pair[3];
  for (const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes); *b; ++b) {
    std::snprintf(pair, sizeof pair, "%02x", *b);
    hex += pair;
  }
  return hex;
}

// strftime() as libVLC's vlc_strftime() calls it: a larger buffer while it
// gives nothing, for as long as that takes.
std::string FormatLikeTheMarquee(const std::string& format) {
  if (format.empty()) return format;
  const std::time_t now = std::time(nullptr);
  std::vector<char> shown(64);
  for (;;) {
    const size_t length = std::strftime(shown.data(), shown.size(), format.c_str(), std::localtime(&now));
    if (length) return std::string(shown.data(), length);
    if (shown.size() < 65536) shown.resize(shown.size() * 2);
    else Sleep(1);  // libVLC grows it on; the stand-in spins in place
  }
}

DWORD WINAPI RunVideoOutput(void* parameter) {
  auto* video = static_cast<VideoOutput*>(parameter);
  RECT area{};
  GetClientRect(video->panel, &area);
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, area.right, area.bottom,
                                video->panel, nullptr, GetModuleHandleW(nullptr), nullptr);
  Log(window ? "video window made" : "video window not made");
  while (!video->closing) {
    MsgWaitForMultipleObjects(1, &video->wake, FALSE, 40, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    std::lock_guard<std::mutex> lock(video->filter);
    if (video->textPending) {
      video->textPending = false;
      Log("marquee " + FormatLikeTheMarquee(video->text));
    }
  }
  DestroyWindow(window);
  RedrawWindow(video->panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  Sleep(static_cast<DWORD>(std::atoi(Setting("TESSOVAR_STANDIN_STOP_MS", "0").c_str())));
  return 0;
}

void OpenVideoOutput(Player* p) {
  if (p->video || !p->window) return;
  p->video = new VideoOutput;
  p->video->panel = p->window;
  p->video->thread = CreateThread(nullptr, 0, RunVideoOutput, p->video, 0, nullptr);
}

void CloseVideoOutput(Player* p) {
  if (!p->video) return;
  p->video->closing = true;
  SetEvent(p->video->wake);
  WaitForSingleObject(p->video->thread, INFINITE);
  CloseHandle(p->video->thread);
  CloseHandle(p->video->wake);
  delete p->video;
  p->video = nullptr;
}

int AudioTracks() { return std::atoi(Setting("TESSOVAR_STANDIN_AUDIO", "1").c_str()); }

char eventManager;
libvlc_log_cb logCallback = nullptr;
void* logData = nullptr;

void SayInLog(const char* format, ...) {
  if (!logCallback) return;
  va_list args;
  va_start(args, format);
  logCallback(logData, LIBVLC_NOTICE, nullptr, format, args);
  va_end(args);
}

}  // namespace

extern "C" {

const char* libvlc_get_version(void) {
  static const std::string version = Setting("TESSOVAR_STANDIN_VERSION", "3.0.21 Vetinari");
  return version.c_str();
}

libvlc_instance_t* libvlc_new(int argc, const char* const* argv) {
  std::string line = "new";
  for (int i = 0; i < argc; ++i) line += std::string(" ") + argv[i];
  Log(line);
  return reinterpret_cast<libvlc_instance_t*>(new char(0));
}

void libvlc_release(libvlc_instance_t* instance) {
  Log("release");
  delete reinterpret_cast<char*>(instance);
}

void libvlc_log_set(libvlc_instance_t*, libvlc_log_cb callback, void* data) {
  Log("log_set");
  logCallback = callback;
  logData = data;
  SayInLog("stand-in libVLC %s logging", libvlc_get_version());
}

int64_t libvlc_clock(void) { return NowUs(); }

libvlc_media_t* libvlc_media_new_path(libvlc_instance_t*, const char* path) {
  Log("media_new_path " + Hex(path));
  return reinterpret_cast<libvlc_media_t*>(new Media);
}

void libvlc_media_add_option(libvlc_media_t*, const char* option) { Log(std::string("media_add_option ") + option); }

void libvlc_media_release(libvlc_media_t* media) {
  auto* m = reinterpret_cast<Media*>(media);
  if (--m->references == 0) delete m;
}

unsigned libvlc_media_tracks_get(libvlc_media_t*, libvlc_media_track_t*** tracks) {
  *tracks = nullptr;
  return 0;  // no sample aspect known: square pixels
}

void libvlc_media_tracks_release(libvlc_media_track_t**, unsigned) {}

libvlc_media_player_t* libvlc_media_player_new_from_media(libvlc_media_t* media) {
  auto* p = new Player;
  p->media = media;
  ++reinterpret_cast<Media*>(media)->references;
  return reinterpret_cast<libvlc_media_player_t*>(p);
}

void libvlc_media_player_release(libvlc_media_player_t* player) {
  Log("player_release");
  auto* p = reinterpret_cast<Player*>(player);
  CloseVideoOutput(p);  // releasing a playing player stops it
  libvlc_media_release(p->media);
  delete p;
}

libvlc_media_t* libvlc_media_player_get_media(libvlc_media_player_t* player) {
  auto* p = reinterpret_cast<Player*>(player);
  ++reinterpret_cast<Media*>(p->media)->references;
  return p->media;
}

void libvlc_media_player_set_hwnd(libvlc_media_player_t* player, void* window) {
  auto* p = reinterpret_cast<Player*>(player);
  p->window = static_cast<HWND>(window);
  Log("set_hwnd " + PanelRect(p->window));
  // The window the panel sits in: its styles say whether it has a frame.
  HWND form = GetParent(p->window);
  char styles[64];
  std::snprintf(styles, sizeof styles, "form style %08lx %08lx",
                static_cast<unsigned long>(GetWindowLongW(form, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(form, GWL_EXSTYLE)));
  Log(styles);
}

void libvlc_video_set_key_input(libvlc_media_player_t*, unsigned on) {
  Log("set_key_input " + std::to_string(on));
}

int libvlc_media_player_play(libvlc_media_player_t* player) {
  auto* p = reinterpret_cast<Player*>(player);
  Log("play " + (p->window ? PanelRect(p->window) : std::string("no window")));
  if (p->state == libvlc_NothingSpecial) p->state = libvlc_Paused;  // opened: then set going
  Go(p);
  if (p->state == libvlc_Playing) OpenVideoOutput(p);
  return 0;
}

void libvlc_media_player_set_pause(libvlc_media_player_t* player, int pause) {
  auto* p = reinterpret_cast<Player*>(player);
  Log("set_pause " + std::to_string(pause));
  if (pause) Hold(p, libvlc_Paused);
  else if (p->state == libvlc_Paused) Go(p);
}

void libvlc_media_player_stop(libvlc_media_player_t* player) {
  auto* p = reinterpret_cast<Player*>(player);
  Log("stop");
  p->state = libvlc_Stopped;
  CloseVideoOutput(p);
  Log("stopped");
}

libvlc_state_t libvlc_media_player_get_state(libvlc_media_player_t* player) {
  auto* p = reinterpret_cast<Player*>(player);
  CurrentTime(p);
  return p->state;
}

unsigned libvlc_media_player_has_vout(libvlc_media_player_t* player) {
  return reinterpret_cast<Player*>(player)->video ? 1 : 0;
}

libvlc_time_t libvlc_media_player_get_length(libvlc_media_player_t* player) {
  return reinterpret_cast<Player*>(player)->length;
}

// As libVLC on a loaded machine may first report a jump: from below its
// target, for a while after it.
int64_t ReportsBelowMs() { return std::atoll(Setting("TESSOVAR_STANDIN_REPORTS_BELOW_MS", "0").c_str()); }
constexpr int64_t ReportsBelowForUs = 1200 * 1000;

libvlc_time_t libvlc_media_player_get_time(libvlc_media_player_t* player) {
  auto* p = reinterpret_cast<Player*>(player);
  const int64_t time = CurrentTime(p);
  if (time < 0 || p->seekedUs < 0 || NowUs() - p->seekedUs >= ReportsBelowForUs) return time;
  return std::max<int64_t>(time - ReportsBelowMs(), 0);
}

void libvlc_media_player_set_time(libvlc_media_player_t* player, libvlc_time_t time) {
  auto* p = reinterpret_cast<Player*>(player);
  Log("set_time " + std::to_string(time));
  if (p->state == libvlc_Ended || p->state == libvlc_Stopped || time >= p->length) return;
  p->time = time;
  p->startedUs = p->seekedUs = NowUs();
}

float libvlc_media_player_get_rate(libvlc_media_player_t*) { return 1.0f; }

int libvlc_video_get_size(libvlc_media_player_t*, unsigned, unsigned* width, unsigned* height) {
  const std::string size = Setting("TESSOVAR_STANDIN_SIZE", "640x480");
  if (std::sscanf(size.c_str(), "%ux%u", width, height) != 2) return -1;
  return 0;
}

int libvlc_audio_get_track_count(libvlc_media_player_t*) {
  return AudioTracks() > 0 ? AudioTracks() + 1 : 0;  // "Disable" counts too
}

libvlc_track_description_t* libvlc_audio_get_track_description(libvlc_media_player_t*) {
  libvlc_track_description_t* head = nullptr;
  for (int id = AudioTracks(); id >= -1 && AudioTracks() > 0; --id) {
    if (id == 0) continue;
    const std::string name = id == -1 ? "Disable" : "Track " + std::to_string(id);
    head = new libvlc_track_description_t{id, _strdup(name.c_str()), head};
  }
  return head;
}

void libvlc_track_description_list_release(libvlc_track_description_t* list) {
  while (list) {
    libvlc_track_description_t* next = list->p_next;
    std::free(list->psz_name);
    delete list;
    list = next;
  }
}

int libvlc_audio_get_track(libvlc_media_player_t* player) { return reinterpret_cast<Player*>(player)->audioTrack; }

int libvlc_audio_set_track(libvlc_media_player_t* player, int track) {
  Log("audio_set_track " + std::to_string(track));
  reinterpret_cast<Player*>(player)->audioTrack = track;
  return 0;
}

int libvlc_audio_get_volume(libvlc_media_player_t* player) {
  return reinterpret_cast<Player*>(player)->volume;
}

int libvlc_audio_set_volume(libvlc_media_player_t* player, int volume) {
  Log("audio_set_volume " + std::to_string(volume));
  reinterpret_cast<Player*>(player)->volume = volume;
  return 0;
}

libvlc_track_description_t* libvlc_video_get_spu_description(libvlc_media_player_t*) {
  return nullptr;
}

int libvlc_video_get_spu(libvlc_media_player_t*) { return -1; }

int libvlc_video_set_spu(libvlc_media_player_t*, int id) {
  Log("video_set_spu " + std::to_string(id));
  return 0;
}

void libvlc_video_set_marquee_int(libvlc_media_player_t*, unsigned, int) {}

void libvlc_video_set_marquee_string(libvlc_media_player_t* player, unsigned, const char* text) {
  VideoOutput* video = reinterpret_cast<Player*>(player)->video;
  if (!video) return;  // nothing to draw on yet
  std::lock_guard<std::mutex> lock(video->filter);
  video->text = text;
  video->textPending = true;
  SetEvent(video->wake);
}

libvlc_event_manager_t* libvlc_media_player_event_manager(libvlc_media_player_t*) {
  return reinterpret_cast<libvlc_event_manager_t*>(&eventManager);
}

int libvlc_event_attach(libvlc_event_manager_t*, libvlc_event_type_t, libvlc_callback_t, void*) {
  return 0;  // no events: the program reads the time and the state as it goes
}

void libvlc_event_detach(libvlc_event_manager_t*, libvlc_event_type_t, libvlc_callback_t, void*) {}

}  // extern "C"
