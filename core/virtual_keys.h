#pragma once

#include <cstdint>

// The platform key codes the key handler speaks.
namespace vk {
constexpr uint16_t Return = 13;
constexpr uint16_t Pause = 19;  // the Pause key, and the media keys' pause
constexpr uint16_t Escape = 27;
constexpr uint16_t Space = 32;
constexpr uint16_t Prior = 33;  // Page Up
constexpr uint16_t Next = 34;   // Page Down
constexpr uint16_t End = 35;
constexpr uint16_t Home = 36;
constexpr uint16_t Left = 37;
constexpr uint16_t Up = 38;
constexpr uint16_t Right = 39;
constexpr uint16_t Down = 40;
constexpr uint16_t Digit0 = 48;  // the top-row digits are 48 to 57
constexpr uint16_t Numpad0 = 96;  // keypad digits 96 to 105
constexpr uint16_t Multiply = 106;
constexpr uint16_t Add = 107;
constexpr uint16_t Subtract = 109;
constexpr uint16_t Decimal = 110;
constexpr uint16_t Divide = 111;
constexpr uint16_t MediaStop = 178;
constexpr uint16_t MediaPlayPause = 179;
constexpr uint16_t Play = 250;
}  // namespace vk
