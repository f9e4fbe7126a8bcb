/*
 * Each function logs its call, apart from the clock and the event functions, and answers at once
 * from the shared script, so a test sets the script, runs the program's code and then reads the
 * log. Setters for time, track, subtitle and volume write back into the script, so a later getter
 * returns what was set. Handles are blank blocks of memory whose number is tracked, which lets a
 * test find objects that were not released. Events reach the program only through Fire, and a
 * scripted stop can block its thread until ReleaseHeldCalls or Reset lets it go.
 */
#include "fake_libvlc.h"

#include <condition_variable>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "journal.h"

namespace fakevlc {

Script script;
std::vector<Call> calls;

namespace {
// A whole track array or a whole description list counts as one object here. Reset leaves the
// number alone, so objects left over from before it still show.
int live = 0;
// Keyed by event type alone, so attaching a second callback for the same type replaces the first.
std::map<libvlc_event_type_t, std::pair<libvlc_callback_t, void*>> attached;
// Only its address is used, as the event manager handle; nothing reads the value.
char eventManager = 0;

template <typename Handle>
Handle* Make() {
  ++live;
  // The bytes are never read as a Handle; the block only gives the caller a distinct non-null
  // address. Free has to cast back to char* so that delete[] matches this new[].
  return reinterpret_cast<Handle*>(new char[16]);
}

template <typename Handle>
void Free(Handle* handle) {
  --live;
  delete[] reinterpret_cast<char*>(handle);
}

// Journal gets the name alone; the argument and text are kept only in calls. Reset empties calls
// but not Journal.
void Log(const char* name, int64_t arg = 0, std::string text = {}) {
  calls.push_back({name, arg, std::move(text)});
  Journal.push_back(name);
}
}  // namespace

namespace {
std::mutex heldGuard;
std::condition_variable heldLetGo;
uint64_t letGo = 0;  // counts the times held calls were let go
}  // namespace

void ReleaseHeldCalls() {
  const std::lock_guard<std::mutex> lock(heldGuard);
  ++letGo;
  heldLetGo.notify_all();
}

void Reset() {
  ReleaseHeldCalls();
  script = Script{};
  calls.clear();
  attached.clear();
}

// Runs the callback on the calling thread and returns after it. The state changes even if nothing
// is attached for the type.
void Fire(libvlc_event_type_t type, int64_t newTime) {
  // libVLC sets the player's state before it sends the event.
  switch (type) {
    case libvlc_MediaPlayerPlaying: script.state = libvlc_Playing; break;
    case libvlc_MediaPlayerPaused: script.state = libvlc_Paused; break;
    case libvlc_MediaPlayerStopped: script.state = libvlc_Stopped; break;
    case libvlc_MediaPlayerEndReached: script.state = libvlc_Ended; break;
    case libvlc_MediaPlayerEncounteredError: script.state = libvlc_Error; break;
    default: break;
  }
  libvlc_event_t event{};
  event.type = type;
  event.u.media_player_time_changed.new_time = newTime;
  // Looking up with [] instead would insert an empty entry, which AttachedEvents would count.
  const auto found = attached.find(type);
  if (found != attached.end()) found->second.first(&event, found->second.second);
}

int AttachedEvents() { return static_cast<int>(attached.size()); }

int LiveObjects() { return live; }

std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const Call& call : calls) names.push_back(call.name);
  return names;
}

std::vector<Call> CallsNamed(const std::string& name) {
  std::vector<Call> found;
  for (const Call& call : calls)
    if (call.name == name) found.push_back(call);
  return found;
}

}  // namespace fakevlc

using fakevlc::Log;
using fakevlc::script;

extern "C" {

libvlc_instance_t* libvlc_new(int argc, const char* const* argv) {
  std::string arguments;
  bool refused = false;
  for (int i = 0; i < argc; ++i) {
    if (i) arguments += ' ';
    arguments += argv[i];
    // The whole argument must match. The loop goes on after a refusal so that the log still holds
    // the full command line.
    refused = refused || script.refusedOption == argv[i];
  }
  Log("new", argc, arguments);
  // A failed creation is logged like a successful one but adds nothing to the live objects.
  return script.failNew || refused ? nullptr : fakevlc::Make<libvlc_instance_t>();
}

void libvlc_release(libvlc_instance_t* instance) {
  Log("release");
  fakevlc::Free(instance);
}

libvlc_media_t* libvlc_media_new_path(libvlc_instance_t*, const char* path) {
  Log("media_new_path", 0, path);
  return script.failMediaNew ? nullptr : fakevlc::Make<libvlc_media_t>();
}

void libvlc_media_add_option(libvlc_media_t*, const char* option) { Log("media_add_option", 0, option); }

void libvlc_media_release(libvlc_media_t* media) {
  Log("media_release");
  fakevlc::Free(media);
}

libvlc_media_player_t* libvlc_media_player_new_from_media(libvlc_media_t*) {
  Log("player_new_from_media");
  return script.failPlayerNew ? nullptr : fakevlc::Make<libvlc_media_player_t>();
}

void libvlc_media_player_release(libvlc_media_player_t* player) {
  Log("player_release");
  fakevlc::Free(player);
}

void libvlc_media_player_set_xwindow(libvlc_media_player_t*, uint32_t window) {
  Log("set_xwindow", window);
}

void libvlc_media_player_set_hwnd(libvlc_media_player_t*, void* window) {
  Log("set_hwnd", static_cast<int64_t>(reinterpret_cast<uintptr_t>(window)));
}

void libvlc_video_set_key_input(libvlc_media_player_t*, unsigned on) { Log("set_key_input", on); }

// Play, pause and stop leave script.state as it is; it changes when Fire delivers an event or a
// test sets it.
int libvlc_media_player_play(libvlc_media_player_t*) {
  Log("play");
  return 0;
}

void libvlc_media_player_set_pause(libvlc_media_player_t*, int pause) { Log("set_pause", pause); }

void libvlc_media_player_pause(libvlc_media_player_t*) { Log("pause"); }

void libvlc_media_player_stop(libvlc_media_player_t*) {
  Log("stop");
  if (!fakevlc::script.stopNeverReturns) return;
  std::unique_lock<std::mutex> lock(fakevlc::heldGuard);
  // The wait ends only when the counter moves past the value seen here, so an earlier release does
  // not count. If it is 3 on entry, the call returns once it is 4 or more, and a spurious wakeup
  // at 3 goes back to waiting.
  const uint64_t held = fakevlc::letGo;
  fakevlc::heldLetGo.wait(lock, [&] { return fakevlc::letGo != held; });
}

int libvlc_video_get_size(libvlc_media_player_t*, unsigned num, unsigned* width, unsigned* height) {
  Log("video_get_size", num);
  // With any other result the caller's variables stay untouched.
  if (script.sizeResult == 0) {
    *width = script.width;
    *height = script.height;
  }
  return script.sizeResult;
}

libvlc_time_t libvlc_media_player_get_length(libvlc_media_player_t*) {
  Log("get_length");
  return script.length;
}

unsigned libvlc_media_player_has_vout(libvlc_media_player_t*) {
  Log("has_vout");
  return script.vouts;
}

libvlc_time_t libvlc_media_player_get_time(libvlc_media_player_t*) {
  Log("get_time");
  return script.time;
}

void libvlc_media_player_set_time(libvlc_media_player_t*, libvlc_time_t time) {
  Log("set_time", time);
  // Takes effect at once and is not limited to script.length.
  script.time = time;
}

libvlc_state_t libvlc_media_player_get_state(libvlc_media_player_t*) {
  Log("get_state");
  return script.state;
}

int libvlc_audio_get_track_count(libvlc_media_player_t*) {
  Log("audio_get_track_count");
  return script.trackCount;
}

namespace fakevlc {
namespace {
libvlc_track_description_t* DescriptionList(const std::vector<int>& ids, const std::string& kind) {
  libvlc_track_description_t* head = nullptr;
  // Walks the ids backwards because each node is put in front of the last: {1, 2} makes node 2
  // first, then node 1 pointing to it, so the list reads 1, 2.
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
    const std::string name = kind + " " + std::to_string(*id);
    // The name comes from strdup and the node from new, so the release function must use free for
    // one and delete for the other.
    head = new libvlc_track_description_t{*id, strdup(name.c_str()), head};
  }
  if (head) ++live;
  return head;
}
}  // namespace
}  // namespace fakevlc

libvlc_track_description_t* libvlc_audio_get_track_description(libvlc_media_player_t*) {
  Log("audio_get_track_description");
  return fakevlc::DescriptionList(script.trackIds, "track");
}

libvlc_track_description_t* libvlc_video_get_spu_description(libvlc_media_player_t*) {
  Log("video_get_spu_description");
  return fakevlc::DescriptionList(script.subtitleIds, "subtitle");
}

int libvlc_video_get_spu(libvlc_media_player_t*) {
  Log("video_get_spu");
  return script.subtitle;
}

int libvlc_video_set_spu(libvlc_media_player_t*, int id) {
  Log("video_set_spu", id);
  script.subtitle = id;
  return 0;
}

libvlc_media_t* libvlc_media_player_get_media(libvlc_media_player_t*) {
  Log("player_get_media");
  // Each successful call makes a new handle, which the caller has to release.
  return script.noMedia ? nullptr : fakevlc::Make<libvlc_media_t>();
}

unsigned libvlc_media_tracks_get(libvlc_media_t*, libvlc_media_track_t*** tracks) {
  Log("media_tracks_get");
  auto* video = new libvlc_video_track_t{};
  video->i_width = script.width;
  video->i_height = script.height;
  video->i_sar_num = script.sarNum;
  video->i_sar_den = script.sarDen;
  auto* audio = new libvlc_media_track_t{};
  audio->i_type = libvlc_track_audio;
  auto* track = new libvlc_media_track_t{};
  track->i_type = libvlc_track_video;
  track->video = video;
  *tracks = new libvlc_media_track_t*[2]{audio, track};
  ++fakevlc::live;
  return 2;
}

void libvlc_media_tracks_release(libvlc_media_track_t** tracks, unsigned count) {
  Log("media_tracks_release");
  for (unsigned i = 0; i < count; ++i) {
    // Only the video track owns a separate description; the audio track's pointer is null.
    if (tracks[i]->i_type == libvlc_track_video) delete tracks[i]->video;
    delete tracks[i];
  }
  delete[] tracks;
  --fakevlc::live;
}

void libvlc_track_description_list_release(libvlc_track_description_t* list) {
  Log("track_description_list_release");
  // A null list, as given for no ids, was never counted, so its release is logged without lowering
  // the number.
  if (list) --fakevlc::live;
  while (list) {
    libvlc_track_description_t* next = list->p_next;
    free(list->psz_name);
    delete list;
    list = next;
  }
}

int libvlc_audio_get_track(libvlc_media_player_t*) {
  Log("audio_get_track");
  return script.audioTrack;
}

int libvlc_audio_set_track(libvlc_media_player_t*, int track) {
  Log("audio_set_track", track);
  script.audioTrack = track;
  return 0;
}

float libvlc_media_player_get_rate(libvlc_media_player_t*) {
  Log("get_rate");
  return script.rate;
}

int64_t libvlc_clock(void) { return script.clockUs; }

libvlc_event_manager_t* libvlc_media_player_event_manager(libvlc_media_player_t*) {
  return reinterpret_cast<libvlc_event_manager_t*>(&fakevlc::eventManager);
}

int libvlc_event_attach(libvlc_event_manager_t*, libvlc_event_type_t type, libvlc_callback_t callback,
                        void* data) {
  fakevlc::attached[type] = {callback, data};
  return 0;
}

void libvlc_event_detach(libvlc_event_manager_t*, libvlc_event_type_t type, libvlc_callback_t,
                         void*) {
  // The type alone decides; the callback and data passed in are not compared.
  fakevlc::attached.erase(type);
}

void libvlc_video_set_marquee_int(libvlc_media_player_t*, unsigned option, int value) {
  // Here the value is the number and the option becomes the text: option 4 with value 80 is logged
  // as 80 and "4". The string variant below logs the option as the number.
  Log("marquee_int", value, std::to_string(option));
}

// Recorded as the marquee shows it: libVLC passes the text through
// strftime(), so that "%H:%M" shows the time. A format the C runtime rejects
// (Windows' does a lone %) shows nothing; the real libVLC hangs on it there.
void libvlc_video_set_marquee_string(libvlc_media_player_t*, unsigned option, const char* text) {
  const std::time_t now = std::time(nullptr);
  char shown[1024];
  const size_t length = std::strftime(shown, sizeof shown, text, std::localtime(&now));
  // strftime returns 0 both for an empty result and for a failure, so an empty input is told apart
  // by its first character. Text that does not fit the buffer also counts as rejected.
  Log("marquee_string", option, length || !*text ? std::string(shown, length) : "(format rejected)");
}

int libvlc_audio_get_volume(libvlc_media_player_t*) {
  Log("audio_get_volume");
  return script.volume;
}

int libvlc_audio_set_volume(libvlc_media_player_t*, int volume) {
  Log("audio_set_volume", volume);
  script.volume = volume;
  return 0;
}


// The callback is dropped, so no log message ever reaches it.
void libvlc_log_set(libvlc_instance_t*, libvlc_log_cb, void*) { Log("log_set"); }

}  // extern "C"
