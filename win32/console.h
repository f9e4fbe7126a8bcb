#pragma once

#include <string>

// A GUI program has no console of its own. Text for the viewer goes to
// where standard output or error already leads (a pipe, a file, or the
// terminal wine was started from), else to the console of the program that
// started this one (cmd.exe, PowerShell), if any.
enum class ConsoleStream { Output, Error };

bool HasConsole(ConsoleStream stream);
// Writes UTF-8 text there; false when there is nowhere to write.
bool WriteToConsole(ConsoleStream stream, const std::string& text);
