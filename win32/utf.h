#pragma once

#include <string>

// The program's text is UTF-8 throughout, as libVLC on Windows takes its
// paths; Windows speaks UTF-16. Invalid input converts with replacement
// characters, never fails.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
