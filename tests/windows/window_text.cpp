// Prints the words of a dialog another program shows, exactly: a message box
// or a common dialog, found among the desktop's top-level windows by its
// class (#32770, every dialog's) and its caption. The tests under wine run it
// in the program's prefix, in place of reading the box off the screen.
//
//   window_text.exe CAPTION [TIMEOUT_MS]
//
// Waits until such a dialog is visible and has its controls, then writes
// one line for its caption and one for each control shown that holds text,
// "Class: text", as UTF-8, line breaks within a text written as \n and
// backslashes as \\. A combo box gives its selected item. Exit status 0, or
// 1 when no such dialog came in time.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "utf.h"

namespace {

struct Search {
  const wchar_t* caption;
  HWND found;
};

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

// WM_GETTEXT is answered by the window's own thread, and marshalled across
// processes for us; a hung program must not hang the test.
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return L"";
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 2000, &copied))
    return L"";
  text.resize(copied);
  return text;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM parameter) {
  Search& search = *reinterpret_cast<Search*>(parameter);
  if (IsWindowVisible(window) && ClassOf(window) == L"#32770" && TextOf(window) == search.caption &&
      GetWindow(window, GW_CHILD)) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// One line of UTF-8, its line breaks written as \n and its backslashes as \\.
std::string OneLine(const std::wstring& text) {
  std::wstring line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    if (text[i] == L'\n' || text[i] == L'\r') line += L"\\n";
    else if (text[i] == L'\\') line += L"\\\\";
    else line += text[i];
  }
  return Utf8FromWide(line);
}

void WriteLine(const std::string& line) {
  const std::string out = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

BOOL CALLBACK WriteControl(HWND control, LPARAM) {
  if (!IsWindowVisible(control)) return TRUE;  // a message box keeps the buttons it does not show
  const std::wstring text = TextOf(control);
  if (!text.empty()) WriteLine(OneLine(ClassOf(control)) + ": " + OneLine(text));
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    WriteLine("usage: window_text.exe CAPTION [TIMEOUT_MS]");
    return 2;
  }
  const DWORD timeout = argc > 2 ? static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)) : 10000;
  Search search{argv[1], nullptr};
  for (const DWORD start = GetTickCount();; Sleep(50)) {
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found || GetTickCount() - start > timeout) break;
  }
  if (!search.found) return 1;
  WriteLine("caption: " + OneLine(TextOf(search.found)));
  EnumChildWindows(search.found, WriteControl, 0);
  return 0;
}
