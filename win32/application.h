#pragma once

#include <string>
#include <vector>

// The application object on Win32: the command line as UTF-8, the message
// loop, and a terminate request remembered even when it comes before the
// loop has started (start-up failures ask for it from inside FormCreate).
class ShellApplication {
 public:
  ShellApplication();
  ~ShellApplication();
  ShellApplication(const ShellApplication&) = delete;
  ShellApplication& operator=(const ShellApplication&) = delete;

  // Shows the main form and dispatches messages until terminate is
  // requested; returns at once when it already was.
  void Run();
  void Terminate();
  void ShowMessage(const std::string& text, const std::string& caption);
  void ShowException(const char* message);

  int ArgCount() const { return static_cast<int>(args_.size()) - 1; }
  const char* Arg(int index) const { return args_.at(static_cast<size_t>(index)).c_str(); }

 private:
  std::vector<std::string> args_;  // from GetCommandLineW, in UTF-8
  bool terminateRequested_ = false;
};

extern ShellApplication* Application;

// The command line as Windows gives it, each argument in UTF-8.
std::vector<std::string> Utf8CommandLine();
