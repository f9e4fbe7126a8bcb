/*
 * Runs an X server as a child process and points DISPLAY at it, so that clients opened afterwards
 * connect there. Both constructors build a command line for Start, which blocks until the server
 * has written its display number to a pipe. The destructor ends the server and, for a nested one,
 * puts the outer DISPLAY back.
 */
#include "xvfb.h"

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

Xvfb::Xvfb(const std::string& screen) {
  Start({"Xvfb", "-displayfd", "", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
}

Xvfb::Xvfb(Kind kind, const std::string& screenOrConfig) {
  // Read before Start overwrites DISPLAY.
  const char* outer = std::getenv("DISPLAY");
  if (kind == DummyXorg) {
    const std::string log = "/tmp/tessovar-xorg-" + std::to_string(getpid()) + ".log";
    Start({"Xorg", "-displayfd", "", "-config", screenOrConfig, "-logfile", log, "-nolisten", "tcp",
           "-noreset", "-novtswitch", "-sharevts"});
    return;
  }
  outer_ = outer ? outer : "";
  Start({"Xephyr", "-displayfd", "", "-screen", screenOrConfig, "-resizeable", "-nolisten", "tcp",
         "-noreset"});
}

// args[2] is left for the descriptor the server writes its number to once
// it accepts clients.
void Xvfb::Start(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    std::vector<std::string> line = args;
    line[2] = std::to_string(fds[1]);
    std::vector<char*> argv;
    for (std::string& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (line[0] == "Xorg") {  // it reports its whole start-up; the log file keeps it
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDERR_FILENO);
    }
    execvp(argv[0], argv.data());
    // Ending here closes the pipe, so the parent reads an empty number and throws.
    _exit(127);
  }
  // With the parent's write end still open, the read below would never see end of file if the
  // server died.
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) throw std::runtime_error(args[0] + " did not start");
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
}

Xvfb::~Xvfb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!outer_.empty()) setenv("DISPLAY", outer_.c_str(), 1);
}

std::string TestMedia(const std::string& name) { return std::string(TEST_MEDIA_DIR) + "/" + name; }
