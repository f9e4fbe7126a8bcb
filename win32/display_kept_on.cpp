#include "display_kept_on.h"

PowerCalls SystemPowerCalls() { return {PowerCreateRequest, PowerSetRequest, PowerClearRequest, CloseHandle}; }

DisplayKeptOn::DisplayKeptOn(const PowerCalls& calls) : calls_(calls) {
  static wchar_t reason[] = L"Playing the programme";
  REASON_CONTEXT context{};
  context.Version = POWER_REQUEST_CONTEXT_VERSION;
  context.Flags = POWER_REQUEST_CONTEXT_SIMPLE_STRING;
  context.Reason.SimpleReasonString = reason;
  request_ = calls_.create(&context);
  if (request_ == INVALID_HANDLE_VALUE) request_ = nullptr;
}

DisplayKeptOn::~DisplayKeptOn() {
  Follow(false);
  if (request_) calls_.close(request_);
}

void DisplayKeptOn::Follow(bool pictureMoving) {
  if (!request_ || pictureMoving == held_) return;
  if (pictureMoving) calls_.set(request_, PowerRequestDisplayRequired);
  else calls_.clear(request_, PowerRequestDisplayRequired);
  held_ = pictureMoving;
}

bool TurnsTheScreenOff(WPARAM command, LPARAM argument) {
  switch (command & 0xFFF0) {
    case SC_SCREENSAVE: return true;
    case SC_MONITORPOWER: return argument != -1;  // -1 switches it on
    default: return false;
  }
}
