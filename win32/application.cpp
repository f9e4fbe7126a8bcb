#include "application.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "main_form.h"
#include "startup.h"
#include "utf.h"

ShellApplication* Application = nullptr;

std::vector<std::string> Utf8CommandLine() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; wide && i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

ShellApplication::ShellApplication() : args_(Utf8CommandLine()) {
  // The open-file dialog hosts shell extensions, which want a COM apartment.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

ShellApplication::~ShellApplication() { CoUninitialize(); }

void ShellApplication::Run() {
  if (terminateRequested_) return;
  if (rfMain) rfMain->ShowMaximised();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void ShellApplication::Terminate() {
  terminateRequested_ = true;
  PostQuitMessage(0);
}

void ShellApplication::ShowMessage(const std::string& text, const std::string& caption) {
  MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), MB_OK);
}

void ShellApplication::ShowException(const char* message) { ShowMessage(message, ProgrammeTitle); }
