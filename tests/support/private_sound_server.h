#pragma once

// A PulseAudio of a test's own, with a null sink whose monitor tells what
// is played into it, on a socket of its own: started, and killed with
// SIGKILL as a crashed server is, then started again on the same socket.
// The tests' sounds are sines, told apart by their frequency.
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "x11_session.h"

class PrivateSoundServer {
 public:
  // keepsStreams: with module-stream-restore, which keeps each application's
  // stream volume and mute for its next start, as desktops have it.
  explicit PrivateSoundServer(bool keepsStreams = false) : keepsStreams_(keepsStreams) {
    char folder[] = "/tmp/tessovar-pulse-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("no folder for the sound server");
    folder_ = folder;
  }
  ~PrivateSoundServer() {
    Kill();
    std::filesystem::remove_all(folder_);
  }

  std::string Address() const { return "unix:" + (folder_ / "native").string(); }

  // Started, and answering.
  bool Start() {
    using namespace std::chrono_literals;
    const std::string home = folder_.string();
    std::vector<std::string> args{"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                  "--disable-shm=yes", "-L",
                                  "module-native-protocol-unix socket=" + (folder_ / "native").string() +
                                      " auth-anonymous=1",
                                  "-L", "module-null-sink sink_name=tessovar_null"};
    if (keepsStreams_) args.insert(args.end(), {"-L", "module-stream-restore"});
    server_ = std::make_unique<Program>(
        args, std::vector<std::string>{"HOME=" + home, "XDG_RUNTIME_DIR=" + home, "XDG_CONFIG_HOME=" + home},
        "pulseaudio");
    return WaitFor([&] { return Command("pactl info", nullptr) == 0; }, 10s);
  }
  // As a crash takes it: no goodbye to its clients.
  void Kill() {
    using namespace std::chrono_literals;
    if (!server_) return;
    kill(server_->Pid(), SIGKILL);
    server_->WaitForExit(5s);
    server_.reset();
  }

  int Command(const std::string& command, std::string* output) const {
    const std::string line = "PULSE_SERVER='" + Address() + "' " + command + " 2>/dev/null";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    std::string text;
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    if (output) *output = text;
    return pclose(pipe);
  }

  // The loudness (RMS) and main frequency of what the sink plays, over 0.4 s.
  struct Sound {
    double rms = 0, hertz = 0;
  };
  Sound Listen() const {
    constexpr int Rate = 22050;
    std::string raw;
    Command("timeout 0.4 parec -d tessovar_null.monitor --raw --format=s16le --channels=1 --rate=" +
                std::to_string(Rate),
            &raw);
    Sound sound;
    const size_t samples = raw.size() / 2;
    if (samples < Rate / 10) return sound;
    double sum = 0;
    int crossings = 0;
    int16_t previous = 0;
    for (size_t i = 0; i < samples; ++i) {
      const int16_t s = static_cast<int16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                             static_cast<unsigned char>(raw[2 * i + 1]) << 8);
      sum += double(s) * s;
      if (i > 0 && (previous < 0) != (s < 0)) ++crossings;
      previous = s;
    }
    sound.rms = std::sqrt(sum / samples);
    sound.hertz = crossings / 2.0 / (double(samples) / Rate);
    return sound;
  }
  bool Hears(double hertz) const {
    const Sound sound = Listen();
    return sound.rms > 300 && std::abs(sound.hertz - hertz) < hertz * 0.1;
  }

  // The one stream playing, muted or not, as the server has it; false for none.
  bool StreamMuted() const {
    std::string text;
    Command("pactl list sink-inputs", &text);
    return text.find("Mute: yes") != std::string::npos;
  }
  // The viewer mutes the one stream playing in the desktop's mixer.
  bool MuteStream() const {
    std::string index;
    Command("pactl list short sink-inputs | cut -f1 | head -n1", &index);
    return !index.empty() && Command("pactl set-sink-input-mute " + index.substr(0, index.find('\n')) + " 1", nullptr) == 0;
  }

  // The volume of the one stream playing, as the server has it; -1 for none.
  long StreamVolume() const {
    std::string text;
    Command("pactl list sink-inputs", &text);
    const size_t at = text.find("Volume: front-left: ");
    return at == std::string::npos ? -1 : std::stol(text.substr(at + 20));
  }

 private:
  bool keepsStreams_;
  std::filesystem::path folder_;
  std::unique_ptr<Program> server_;
};

