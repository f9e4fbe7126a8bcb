#include "wine_exits.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "tessovar_session.h"

using namespace std::chrono_literals;

namespace {

// One run: started, playing for 2 s, then keys; the exit status, or -1 when
// it never came.
int OneRun(const std::string& copy, const Runner& runner, std::initializer_list<const char*> keys) {
  Xvfb server;
  X11Session x;
  std::vector<std::string> args(runner.command.begin() + 1, runner.command.end());
  args.push_back(copy);
  Program program(args, runner.environment, runner.command.front());
  Window form = 0;
  int status = -1;
  if (WaitFor([&] { return (form = x.FindViewable("Tessovar", 800, 800)) != 0; }, 30s)) {
    std::this_thread::sleep_for(2s);  // playing
    x.Focus(form);
    for (const char* key : keys) x.PressKeysym(key);
    status = program.WaitForExit(60s).value_or(-1);
    if (status == -1) std::fprintf(stderr, "still running 60 s after the keys\n%s\n", program.Log().c_str());
  } else {
    std::fprintf(stderr, "no window\n");
  }
  program.Stop();
  CleanUp(runner);
  return status;
}

}  // namespace

ExitCounts CountExits(const std::string& copy, const Runner& runner, int runs) {
  ExitCounts counts;
  OneRun(copy, runner, {"Escape"});  // not counted: a prefix's first start builds wine's caches
  for (int i = 0; i < runs; ++i) {
    std::fprintf(stderr, "exit run %d of %d...\n", i + 1, runs);
    ++counts.copysEnd[OneRun(copy, runner, {"End"})];  // 10 s before the end: played out
    ++counts.escape[OneRun(copy, runner, {"Escape"})];
  }
  return counts;
}
