#include "screens.h"

#include "utf.h"

namespace {

std::string DeviceName(const wchar_t* device) {
  std::wstring name(device);
  const std::wstring prefix = L"\\\\.\\";
  if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
  return Utf8FromWide(name);
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM listed) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  reinterpret_cast<std::vector<ScreenInfo>*>(listed)->push_back(
      {DeviceName(info.szDevice), r.left, r.top, r.right - r.left, r.bottom - r.top,
       (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  return TRUE;
}

}  // namespace

std::vector<ScreenInfo> Win32Screens() {
  std::vector<ScreenInfo> listed;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&listed));
  return NumberedScreens(listed);
}

RECT MonitorRectOrPrimary(const std::string& name) {
  const std::vector<ScreenInfo> screens = Win32Screens();
  const ScreenInfo* chosen = nullptr;
  for (const ScreenInfo& s : screens) {
    if (!name.empty() && s.name == name) chosen = &s;
  }
  if (!chosen && !screens.empty()) chosen = &screens.front();  // the primary leads the list
  if (!chosen) return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return {chosen->left, chosen->top, chosen->left + chosen->width, chosen->top + chosen->height};
}
