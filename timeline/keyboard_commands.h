#pragma once

#include <cstdint>

// Carries out the command bound to a platform key code; other codes do nothing.
void RunKeyCommand(uint16_t key);
