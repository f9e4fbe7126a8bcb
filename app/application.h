#pragma once

#include <memory>

class QApplication;

// The application object: owns Qt's application, runs the message loop and
// remembers a terminate request, which Qt alone would forget when it comes
// before the loop has started.
class ShellApplication {
 public:
  ShellApplication(int& argc, char** argv);
  ~ShellApplication();

  void SetTitle(const char* title);
  // Runs the message loop until terminate is requested; returns at once when
  // it already was. The main form is shown first.
  void Run();
  void Terminate();
  void MessageBox(const char* text, const char* caption);
  void ShowException(const char* message);

  int ArgCount() const { return argc_ - 1; }
  const char* Arg(int index) const { return argv_[index]; }

 private:
  std::unique_ptr<QApplication> qt_;
  int argc_;
  char** argv_;
  bool terminateRequested_ = false;
  const char* title_ = "";
};

extern ShellApplication* Application;
